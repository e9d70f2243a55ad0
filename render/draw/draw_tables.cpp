// The choice of draw routines by path level and unit count, and the display
// lists of vertex path 1.
#include "render/draw/draw_tables.h"

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_routines.h"
#include "render/mesh/mesh_internal.h"
#include "render/render_internal.h"

// Chooses which routine each draw entry calls and keeps the display lists of vertex path 1. The
// table starts with single-texture routines, so its entries can be called before the first
// selection; vadurov_SelectDrawRoutines then rewrites them from path level and unit count. The
// list functions share the buffer descriptors and the list slots: compiling fills a slot, dropping
// deletes and zeroes it, and both stamp the current vertex path into the descriptor flags. A later
// call reads that stamp to tell whether a slot belongs to path 1, so it is tested before it is
// rewritten.
vadurov_DrawTables g_vadurovDraw = {
    {vadurov_DrawBufferImmediate, vadurov_DrawBufferList, vadurov_DrawBufferArrays, vadurov_DrawBufferArrays,
     vadurov_DrawNone},
    vadurov_DrawIndexedOneSet,
    {vadurov_DrawPackedImmediate, vadurov_DrawPackedImmediate, vadurov_DrawPackedImmediate,
     vadurov_DrawPackedImmediate, vadurov_DrawNone}};

void vadurov_SelectDrawRoutines() {
  int level = g_vadurov.pathLevel;
  if (level < 0 || level >= 5) return;
  int units = vadurov_UnitCount();
  vadurov_DrawTables& t = g_vadurovDraw;
  t.buffer[0] = vadurov_DrawBufferImmediate;
  t.buffer[4] = vadurov_DrawNone;
  t.mesh[0] = t.mesh[1] = vadurov_DrawPackedImmediate;
  t.mesh[4] = vadurov_DrawNone;
  // Levels 1 and 2 need a second unit for the multitexture routines: level 2 with one unit stops
  // here, while level 3 with one unit goes on.
  if (level == 0 || (level <= 2 && units < 2)) {
    t.buffer[1] = vadurov_DrawBufferList;
    t.buffer[2] = t.buffer[3] = vadurov_DrawBufferArrays;
    t.indexed = vadurov_DrawIndexedOneSet;
    t.mesh[2] = t.mesh[3] = vadurov_DrawPackedImmediate;
    return;
  }
  t.buffer[1] = vadurov_DrawBufferListOrImmediate;
  t.indexed = vadurov_DrawIndexedMulti;
  t.mesh[2] = vadurov_DrawPackedArrays;
  if (level <= 2) {
    t.buffer[2] = t.buffer[3] = vadurov_DrawBufferMultiArrays;
    t.mesh[3] = vadurov_DrawPackedArrays;
  } else if (level == 3) {
    // The vertex pool is never set up on this host: its entries draw from
    // client memory.
    t.buffer[2] = t.buffer[3] = vadurov_DrawBufferMultiArrays;
    t.mesh[3] = vadurov_DrawPackedImmediate;
  } else {
    // The test above covers levels up to 2, so level 4 checks the units itself and uses plain
    // arrays when there are fewer than two.
    t.buffer[2] = units >= 2 ? vadurov_DrawBufferMultiArrays : vadurov_DrawBufferArrays;
    t.buffer[3] = units >= 2 ? vadurov_DrawBufferObject : vadurov_DrawBufferArrays;
    t.mesh[3] = vadurov_DrawPackedBufferObject;
  }
}

void vadurov_FillDrawTables() { vadurov_SelectDrawRoutines(); }

namespace {
int PathOf(const vadurov_MeshDesc* d) { return (d->flags & VADUROV_DESC_PATH_MASK) >> VADUROV_DESC_PATH_SHIFT; }
void StampPath(vadurov_MeshDesc* d) {
  d->flags = static_cast<uint16_t>((d->flags & ~VADUROV_DESC_PATH_MASK) |
                                   ((vadurov_VertexPath() & 7) << VADUROV_DESC_PATH_SHIFT));
}
}  // namespace

void vadurov_CompileVertexBufferLists() {
  for (uint32_t i = 0; i < g_vadurov.bufferCount; ++i) {
    vadurov_MeshDesc* d = vadurov_BufferDesc(static_cast<int>(i));
    const uint8_t* data = vadurov_DescData(d);
    if (!data || !(d->flags & VADUROV_DESC_IN_USE)) continue;
    uint32_t& slot = g_vadurov.tables.bufferLists[i];
    if (PathOf(d) == 1 && slot) vrGL.glDeleteLists(slot, d->count);
    StampPath(d);
    // The whole buffer is recorded under the first name of a range of count names, so the deletes
    // pass the same count to release the full range.
    GLuint first = vrGL.glGenLists(d->count);
    slot = first;
    vrGL.glNewList(first, VR_GL_COMPILE);
    int sets = vadurov_DescSets(d), stride = vadurov_VertexStride(sets);
    for (int v = 0; v < d->count; ++v) {
      const vadurov_Vertex* x = reinterpret_cast<const vadurov_Vertex*>(data + static_cast<size_t>(v) * stride);
      vrGL.glColor4ub(x->red, x->green, x->blue, x->alpha);
      vrGL.glNormal3b(x->nx, x->ny, x->nz);
      if (d->flags & VADUROV_DESC_TEXCOORD) {
        // Coordinates follow the 20-byte vertex: with two sets (stride 36), vertex 3 has its first
        // pair at byte 108 + 20 = 128.
        const float* st = reinterpret_cast<const float*>(data + static_cast<size_t>(v) * stride + 20);
        vrGL.glTexCoord2f(st[0], st[1]);
      }
      vrGL.glVertex3f(x->x, x->y, x->z);
    }
    vrGL.glEndList();
  }
}

void vadurov_DropVertexBufferLists() {
  for (uint32_t i = 0; i < g_vadurov.bufferCount; ++i) {
    vadurov_MeshDesc* d = vadurov_BufferDesc(static_cast<int>(i));
    if (!vadurov_DescData(d) || !(d->flags & VADUROV_DESC_IN_USE) || PathOf(d) != 1) continue;
    uint32_t& slot = g_vadurov.tables.bufferLists[i];
    if (slot) vrGL.glDeleteLists(slot, d->count);
    slot = 0;
    StampPath(d);
  }
}

void vadurov_FreeVertexBuffers() {
  for (uint32_t i = 0; i < g_vadurov.bufferCount; ++i) {
    vadurov_MeshDesc* d = vadurov_BufferDesc(static_cast<int>(i));
    // Vertex data is not asked for here, so a descriptor in use is released even when it has none.
    if (d && (d->flags & VADUROV_DESC_IN_USE)) vadurov_FreeBuffer(static_cast<int>(i), d->count);
  }
}
