// What the start-up, the state cache and the screen set-up ask of the draw
// code: stride tables, descriptor tables, draw tables by path level, display
// lists and buffer pools.
#pragma once

enum { VADUROV_DESCRIPTOR_SIZE = 16, VADUROV_LIST_NAME_SIZE = 4 };

// Fills the vertex-stride tables (20 + 8n, and 24 + 8n for the pool form).
void vadurov_FillVertexStrides();
// Clears both descriptor tables, their list slots and vertex-memory side
// arrays; allocation counts 0 and next-fit cursors -1.
void vadurov_ClearDescriptors();
// Forgets what recording was writing; no primitive open.
void vadurov_ResetImmediateState();
// Fills the draw tables for the current path level.
void vadurov_FillDrawTables();
// Vertex path 1: compiles a display list for every recorded buffer in use.
void vadurov_CompileVertexBufferLists();
// Leaving path 1: deletes those lists and stamps the current vertex path.
void vadurov_DropVertexBufferLists();
// Releases every buffer descriptor in use (and its lists).
void vadurov_FreeVertexBuffers();
// Path level 4: deletes the buffer objects of the vertex buffers in use.
void vadurov_ReleaseBufferObjects();
// Path levels 3 and 4: uploads every kept buffer and mesh again (a new GL
// context has none of the old buffer objects).
void vadurov_RebuildVertexPools();
// Resets the vertex-pool words.
void vadurov_ResetVertexPools();
// The vertex-array-range set-up of path level 3: never available here, 0.
int vadurov_SetupVertexArrayRange();
