// The draw calls of recorded geometry: counting, the model-view push, and the
// entry of the current vertex path (or an option routine).
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_routines.h"
#include "render/draw/tex_gen.h"
#include "render/draw/vector_ops.h"
#include "render/mesh/mesh_internal.h"
#include "render/render_internal.h"

namespace {
// Draws recorded buffers, packed meshes and indexed geometry. A typical call checks its index,
// pushes the model-view, adds to the frame counters, hands over to the routine chosen by vertex
// path or option bits, and pops again. The clipped draw and the visibility test share one walk
// over a buffer's triangles instead, and the clipped draw sends its triangles through the
// immediate calls.
enum { DRAW_BUFFERS = 5, DRAW_MESHES = 6, DRAW_VERTICES = 7 };

// Slots 0 to 4 count draws by kind, and the slots after them count calls and vertices. Kind 5 is
// folded into 2 and kind 6 is left out, since their own numbers would hit the call counters. count
// is an end position: first 3 and count 9 add 6 vertices.
void Count(int kind, int first, int count, int which) {
  uint32_t* c = g_vadurov.caps.drawCounters;
  ++c[which];
  if (kind == 5) kind = 2;
  if (kind >= 0 && kind <= 4) ++c[kind];
  c[DRAW_VERTICES] += static_cast<uint32_t>(count - first);
}

// Pushes even without a matrix, so that each Push can be matched by a Pop.
void Push(const float* matrix) {
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glPushMatrix();
  if (matrix) vrGL.glMultMatrixf(matrix);
}
void Pop() {
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glPopMatrix();
}
}  // namespace

void vadurov_DrawMesh(int n, int first, int count, int kind, const float* matrix) {
  if (!vadurov_MeshDescAt(n)) return;
  Push(matrix);
  Count(kind, first, count, DRAW_MESHES);
  int path = vadurov_VertexPath();
  if (path < 5) g_vadurovDraw.mesh[path](n, kind, first, count);
  Pop();
}

void vadurov_DrawBuffer(int n, int first, int count, int kind, const float* matrix, const uint8_t* colour,
                        uint16_t texture, uint32_t options) {
  if (!vadurov_BufferDesc(n)) return;
  Push(matrix);
  if (g_vadurov.tables.texGenMode && g_vadurov.unitCount > 0 && g_vadurov.tables.texGenMode[0] == 1 && matrix)
    vadurov_AffineMul(vadurov_EnvironmentMatrix(), matrix, g_vadurov.modelView);
  Count(kind, first, count, DRAW_BUFFERS);
  int path = vadurov_VertexPath();
  // The tests run in order and the first match wins, so options 0x44 draws skinned and its 0x4 bit
  // does not pick the projected light.
  if (options == 0) {
    if (path < 5) g_vadurovDraw.buffer[path](n, kind, first, count);
  } else if (options & 0x40) {
    vadurov_DrawSkinned(n, kind, first, count, colour, options, matrix);
  } else if (options & 0x4) {
    vadurov_DrawProjectedLight(n, kind, first, count, colour, options, texture);
  } else if (options & 0x18) {
    vadurov_DrawMirrored(n, kind, first, count, colour, options);
  } else {
    vadurov_DrawTinted(n, kind, first, count, colour, options);
  }
  Pop();
}

void vadurov_DrawIndexed(const vadurov_IndexedGeometry* g, int first, int end, int kind, const float* matrix,
                         const uint8_t* colour, int, uint32_t options) {
  if (!g) return;
  Count(kind, first, end, DRAW_BUFFERS);
  if (options == 0) {
    Push(matrix);
    g_vadurovDraw.indexed(g, kind, first, end, nullptr, 0);
    Pop();
    return;
  }
  // Tested before any push because this routine is handed the matrix itself.
  if (options & 0x80) {
    vadurov_DrawIndexedTransformed(g, kind, first, end, colour, options, matrix);
    return;
  }
  Push(nullptr);
  if (!(options & 0x40)) {
    if (matrix) vrGL.glMultMatrixf(matrix);
    if (!(options & 0x4) && !(options & 0x18)) g_vadurovDraw.indexed(g, kind, first, end, colour, options);
  } else {
    vadurov_DrawIndexedSkinned(g, kind, first, end, colour, options, (options & 0x100) ? 1 : 0);
  }
  Pop();
}

namespace {
// Walks the buffer's triangles; emit draws the ones with a vertex inside the
// side planes. Returns 1 at the first such triangle when not emitting.
int WalkTriangles(int n, int count, const float* matrix, bool emit) {
  vadurov_MeshDesc* d = vadurov_BufferDesc(n);
  const uint8_t* data = vadurov_DescData(d);
  if (!data || !matrix) return 0;
  int stride = vadurov_VertexStride(vadurov_DescSets(d));
  // Never walks past the vertices the descriptor holds.
  if (count > d->count) count = d->count;
  if (emit) vadurov_Begin(2, matrix);
  // One or two left-over vertices are ignored: a count of 7 gives two triangles.
  for (int i = 0; count >= 3; i += 3, count -= 3) {
    const vadurov_Vertex* v[3];
    bool inside = false;
    for (int k = 0; k < 3; ++k) {
      v[k] = reinterpret_cast<const vadurov_Vertex*>(data + static_cast<size_t>(i + k) * stride);
      // One corner inside is enough, but the loop goes on because drawing needs all three pointers
      // set.
      if (inside) continue;
      float p[3] = {v[k]->x, v[k]->y, v[k]->z};
      vadurov_TransformAffine(p, matrix);
      // vadurov_InsidePlanes takes no point, so it relies on this call having just been made for
      // the same corner.
      vadurov_PlaneVectors(p);
      inside = vadurov_InsidePlanes() != 0;
    }
    if (!inside) continue;
    if (!emit) return 1;
    for (int k = 0; k < 3; ++k) {
      // The primitive opened above is still open, so these calls reach GL and do not touch a
      // recording.
      vadurov_Color4ub(v[k]->alpha, v[k]->red, v[k]->green, v[k]->blue);
      vadurov_Vertex3f(v[k]->x, v[k]->y, v[k]->z);
    }
    g_vadurov.caps.drawCounters[DRAW_VERTICES] += 3;
  }
  if (emit) vadurov_End();
  // An emitting walk ends here whatever it drew, so only the visibility test gives a result with
  // meaning.
  return 0;
}
}  // namespace

int vadurov_DrawBufferClipped(int n, int count, const float* matrix) { return WalkTriangles(n, count, matrix, true); }
int vadurov_BufferVisible(int n, int count, const float* matrix) { return WalkTriangles(n, count, matrix, false); }
