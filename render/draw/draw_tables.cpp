// The draw-code calls of start-up, the state cache and the screen set-up,
// empty until the drawing interface, the draw routines and the vertex-buffer
// pools land.
#include "render/draw/draw_tables.h"

void vadurov_FillVertexStrides() {}
void vadurov_ClearDescriptors() {}
void vadurov_ResetImmediateState() {}
void vadurov_FillDrawTables() {}
void vadurov_CompileVertexBufferLists() {}
void vadurov_DropVertexBufferLists() {}
void vadurov_FreeVertexBuffers() {}
void vadurov_ReleaseBufferObjects() {}
void vadurov_RebuildVertexPools() {}
void vadurov_ResetVertexPools() {}
// Path level 3 needs the NV vertex-array range, which this host never has.
int vadurov_SetupVertexArrayRange() { return 0; }
