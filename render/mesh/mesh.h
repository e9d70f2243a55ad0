// The drawing front: the immediate calls (begin a primitive, colour, normal,
// texture coordinates, vertex, end) and the recorded geometry the same calls
// fill when no primitive is open: vertex buffers and packed meshes, written
// into caller memory and drawn later through the draw table of the current
// vertex path. Kinds index the fixed primitive table: 0 points, 1 lines,
// 2 triangles, 3 triangle strip, 4 triangle fan, 5 triangles, 6 quads.
// Colours given as four values come alpha first.
#pragma once
#include <cstddef>
#include <cstdint>

// One buffer or mesh descriptor (16 bytes in the renderer's block). The
// vertex-data word is not a pointer: it is 0 without data, else the entry's
// index + 1 into the table's pointer-wide side array (vadurov_DescData reads
// it), so the descriptor keeps its size with 64-bit pointers.
struct vadurov_MeshDesc {
  uint16_t flags;
  uint16_t count;     // vertices: begin count; buffers: written count after end
  uint32_t data;      // side-array slot of the vertex memory (0: none)
  uint32_t resident;  // buffer-object name (0 until uploaded)
  uint32_t spare;     // cleared at upload, read by nothing
};
static_assert(sizeof(vadurov_MeshDesc) == 16, "descriptor is 16 bytes");

// Descriptor flag bits.
enum : uint16_t {
  VADUROV_DESC_COLOUR = 1u << 0,
  VADUROV_DESC_NORMAL = 1u << 1,
  VADUROV_DESC_TEXCOORD = 1u << 2,
  VADUROV_DESC_SETS_SHIFT = 3,  // bits 3-5: texture-coordinate sets
  VADUROV_DESC_SETS_MASK = 7u << 3,
  VADUROV_DESC_UPLOADED_STATIC = 1u << 6,
  VADUROV_DESC_RESIDENT = 1u << 7,
  VADUROV_DESC_IN_USE = 1u << 8,
  VADUROV_DESC_STATIC = 1u << 9,
  VADUROV_DESC_PATH_SHIFT = 10,  // bits 10-12: vertex path at begin
  VADUROV_DESC_PATH_MASK = 7u << 10,
  VADUROV_DESC_PACKED = 1u << 13,
};

// The recorded buffer vertex: stride 20 + 8n for n texture-coordinate sets,
// the sets' (s, t) floats following it.
struct vadurov_Vertex {
  float x, y, z;
  uint8_t red, green, blue, alpha;
  int8_t nx, ny, nz;
  uint8_t spare;
};
static_assert(sizeof(vadurov_Vertex) == 20, "buffer vertex is 20 bytes before its sets");
static_assert(offsetof(vadurov_Vertex, red) == 12 && offsetof(vadurov_Vertex, nx) == 16, "vertex layout");

// The packed mesh vertex: 16-bit x and y, colour bytes, two (s, t) sets.
struct vadurov_PackedVertex {
  int16_t x, y;
  uint8_t red, green, blue, alpha;
  float s0, t0, s1, t1;
};
static_assert(sizeof(vadurov_PackedVertex) == 24, "packed vertex is 24 bytes");
static_assert(offsetof(vadurov_PackedVertex, s0) == 8 && offsetof(vadurov_PackedVertex, s1) == 16, "packed layout");

enum { VADUROV_PRIMITIVE_KINDS = 7, VADUROV_MAX_SETS = 7 };

// Immediate calls. Begin: texture matrix to identity, model-view pushed, and
// with a matrix the cached view matrix times it; then glBegin.
void vadurov_Begin(int kind, const float* matrix);
void vadurov_End();  // nothing unless a primitive is open
// In a primitive they go to GL; else they write the vertex being recorded
// (nothing before a recording, nor past the count given at its begin).
void vadurov_Color4f(float a, float r, float g, float b);
void vadurov_Color4ub(uint8_t a, uint8_t r, uint8_t g, uint8_t b);
void vadurov_Normal3f(float x, float y, float z);
void vadurov_TexCoord2f(int unit, float s, float t);
void vadurov_Vertex3f(float x, float y, float z);
// Materials: param 0 diffuse, 1 ambient, 2 emission, 3 specular.
void vadurov_Material4f(float a, float r, float g, float b, int param);
void vadurov_Material4ub(int a, int r, int g, int b, int param);
void vadurov_Shininessf(float value);
void vadurov_Shininessi(uint8_t value);
int vadurov_PrimitiveOpen();

// Recording. Begin returns the descriptor index, or -1 for null memory, an
// open primitive or a full table. The memory must hold count vertices
// (vadurov_VertexStride(sets) x count for buffers, 24 x count for meshes);
// vertices past count are not written.
int vadurov_BeginBuffer(void* memory, int count, int isStatic);
int vadurov_EndBuffer();  // the number of vertices written
void vadurov_FreeBuffer(int n, int count);
int vadurov_BeginMesh(void* memory, int count, int isStatic);
void vadurov_EndMesh();
void vadurov_FreeMesh(int n);

// Drawing. Indexes outside the table draw and count nothing.
void vadurov_DrawMesh(int n, int first, int count, int kind, const float* matrix);
void vadurov_DrawBuffer(int n, int first, int count, int kind, const float* matrix, const uint8_t* colour,
                        uint16_t texture, uint32_t options);
struct vadurov_IndexedGeometry;
void vadurov_DrawIndexed(const vadurov_IndexedGeometry* record, int first, int end, int kind, const float* matrix,
                         const uint8_t* colour, int ignored, uint32_t options);
// Triangles of buffer n with a vertex inside the camera's side planes.
int vadurov_DrawBufferClipped(int n, int count, const float* matrix);
int vadurov_BufferVisible(int n, int count, const float* matrix);

// Small operations.
int vadurov_VertexStride(int sets);  // 20 + 8n for n = 0..7, else 0
int vadurov_AllocBuffer();           // next fit; -1 when full
int vadurov_AllocMesh();
int8_t vadurov_PackNormal(float v);  // -1 -> -128, 1 -> 127
// Offsets of the second set for the projected-light routine (normal unread).
void vadurov_ProjectTexCoord(const float* normal, float* vertex, const float* light, const float* uAxis,
                             const float* vAxis, float scale);

// Descriptor access for the draw routines, the pools and tests: null outside
// the tables.
vadurov_MeshDesc* vadurov_BufferDesc(int n);
vadurov_MeshDesc* vadurov_MeshDescAt(int n);
// The vertex memory a descriptor's data word names (null for none).
uint8_t* vadurov_DescData(const vadurov_MeshDesc* d);
int vadurov_DescSets(const vadurov_MeshDesc* d);
int vadurov_BufferAllocations();
int vadurov_MeshAllocations();
