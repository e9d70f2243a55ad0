// Vertex-buffer pools: at path level 4 recorded buffers and meshes are copied
// into GL buffer objects so that the draw routines draw them from the server.
// Buffers go up in a 44-byte form (position, normal floats, colour, two
// sets); meshes as their 24-byte packed vertices. At path levels 0 to 2 the
// uploads only record the vertex memory. Path level 3's pool is never set up
// on this host.
#pragma once
#include <cstdint>

// The 44-byte resident form of a buffer vertex.
struct vadurov_ResidentVertex {
  float x, y, z;
  float nx, ny, nz;
  uint8_t red, green, blue, alpha;
  float s0, t0, s1, t1;
};
static_assert(sizeof(vadurov_ResidentVertex) == 44, "resident vertex is 44 bytes");

// Keeps the data in buffer descriptor n (flag 0x40 from isStatic) and, when
// not resident and kept resident (0x200), uploads it.
void vadurov_UploadBuffer(int n, void* data, int isStatic);
// The same for mesh descriptor n (its last word cleared).
void vadurov_UploadVertexBuffer(int n, void* data);
void vadurov_Nop(int n, void* data);
// Path level 4: deletes a kept-resident descriptor's buffer object.
void vadurov_FreeBufferObject(int n);
void vadurov_FreeMeshObject(int n);
// Path level 4: sends count x 24 bytes of new data to mesh n's buffer object.
void vadurov_RefreshMesh(int n, const void* data);
// Sends count x stride recorded bytes to buffer n's object, unconverted.
void vadurov_RefreshBuffer(int n, const void* data);
void* vadurov_GetBufferData(int n);
// The vertex-pool upkeep before an allocation (path level 3 only: nothing).
void vadurov_CompactBufferPool();
void vadurov_CompactMeshPool();
// Converts count recorded vertices of the given sets (at most 2) into the
// resident form; for tests and the upload.
void vadurov_ToResident(vadurov_ResidentVertex* out, const uint8_t* in, int count, int sets);
