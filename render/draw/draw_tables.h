// What the start-up, the state cache and the screen set-up ask of the draw
// code: stride tables, descriptor tables, draw tables by path level, display
// lists and buffer pools. The draw code comes with the drawing interface;
// until then these calls are empty (each says what it will do).
#pragma once

enum { VADUROV_DESCRIPTOR_SIZE = 16, VADUROV_LIST_NAME_SIZE = 4 };

// Fills the vertex-stride tables. Empty until the drawing interface lands.
void vadurov_FillVertexStrides();
// Clears the vertex-buffer and mesh descriptor tables. Empty until then.
void vadurov_ClearDescriptors();
// Resets the immediate interface's recording state. Empty until then.
void vadurov_ResetImmediateState();
// Fills the draw tables for the current path level. Empty until the draw
// routines land.
void vadurov_FillDrawTables();
// Compiles every vertex buffer into display lists (vertex path 1).
void vadurov_CompileVertexBufferLists();
// Drops the display lists compiled for vertex path 1.
void vadurov_DropVertexBufferLists();
// Frees every vertex-buffer descriptor that owns a display list.
void vadurov_FreeVertexBuffers();
// Releases the buffer objects of the vertex buffers.
void vadurov_ReleaseBufferObjects();
// Rebuilds the vertex-buffer pools (path levels 3 and 4).
void vadurov_RebuildVertexPools();
// Resets the vertex-pool words. Empty until the pools land.
void vadurov_ResetVertexPools();
// The vertex-array-range set-up of path level 3: never available here, 0.
int vadurov_SetupVertexArrayRange();
