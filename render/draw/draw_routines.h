// The draw routines and the two dispatch tables the path level fills: the
// buffer table (entries 0..4 by vertex path, 5 indexed geometry) and the
// mesh table (entries 0..4 by vertex path). A draw is one call through an
// entry; the choice is made once per path-level change.
#pragma once
#include <cstdint>

struct vadurov_IndexedGeometry;

typedef void (*vadurov_DrawRoutine)(int n, int kind, int first, int count);
typedef void (*vadurov_IndexedRoutine)(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                                       const uint8_t* colour, uint32_t options);

// Geometry given by index arrays (an in-memory record: its pointers are
// pointer-wide). Skin entries are 18 bytes: a weight count n (at most 4),
// then n pairs of bone field (bone = field >> 3) and compact-float weight.
struct vadurov_IndexedGeometry {
  uint16_t flags;  // bits 5-7: texture-coordinate sets
  const uint16_t* indexes;
  uint32_t spare0;
  const uint8_t* skin;
  uint32_t spare1;
  const float* texCoords;  // sets x 2 floats per drawn vertex
  uint32_t spare2;
  const float* positions;  // 4 floats each
  uint32_t spare3;
  const uint8_t* colours;  // red, green, blue, alpha per drawn vertex
  uint32_t spare4;
  const int8_t* normals;  // 4 per drawn vertex
};

struct vadurov_DrawTables {
  vadurov_DrawRoutine buffer[5];
  vadurov_IndexedRoutine indexed;
  vadurov_DrawRoutine mesh[5];
};
extern vadurov_DrawTables g_vadurovDraw;

// Fills both tables for the path level (5 or more leaves them as they are).
void vadurov_SelectDrawRoutines();

// The routines, for the tables and for tests that name them.
void vadurov_DrawNone(int n, int kind, int first, int count);
void vadurov_DrawBufferImmediate(int n, int kind, int first, int count);
void vadurov_DrawBufferList(int n, int kind, int first, int count);
void vadurov_DrawBufferListOrImmediate(int n, int kind, int first, int count);
void vadurov_DrawBufferArrays(int n, int kind, int first, int count);
void vadurov_DrawBufferMultiArrays(int n, int kind, int first, int count);
void vadurov_DrawBufferObject(int n, int kind, int first, int count);
void vadurov_DrawPackedImmediate(int n, int kind, int first, int count);
void vadurov_DrawPackedArrays(int n, int kind, int first, int count);
void vadurov_DrawPackedBufferObject(int n, int kind, int first, int count);
void vadurov_DrawIndexedOneSet(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                               const uint8_t* colour, uint32_t options);
void vadurov_DrawIndexedMulti(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                              const uint8_t* colour, uint32_t options);

// Option routines of the buffer draw.
void vadurov_DrawMirrored(int n, int kind, int first, int count, const uint8_t* colour, uint32_t options);
void vadurov_DrawTinted(int n, int kind, int first, int count, const uint8_t* colour, uint32_t options);
void vadurov_DrawSkinned(int n, int kind, int first, int count, const uint8_t* colour, uint32_t options,
                         const float* matrix);
void vadurov_DrawProjectedLight(int n, int kind, int first, int count, const uint8_t* colour, uint32_t options,
                                uint16_t texture);
// The face-normal overlay (enable-word flag of state 11), triangles only.
void vadurov_DrawFaceNormals(int n, int kind, int first, int count);
// Indexed routines of the skinned and software-transform options.
void vadurov_DrawIndexedSkinned(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                                const uint8_t* colour, uint32_t options, int rigid);
void vadurov_DrawIndexedTransformed(const vadurov_IndexedGeometry* g, int kind, int first, int end,
                                    const uint8_t* colour, uint32_t options, const float* matrix);

// Extra blended passes for the sets beyond the units (shared by routines).
void vadurov_PackedExtraPasses(int n, int kind, int first, int count, int fromSet);
