// The vertex-buffer routines: immediate loops, display lists, client arrays
// on one or several units, and buffer objects in the 44-byte resident form.
#include <algorithm>
#include <cstring>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_routines.h"
#include "render/draw/gl_ext_calls.h"
#include "render/draw/tex_gen.h"
#include "render/mesh/mesh_internal.h"
#include "render/texture/texture.h"
#include "render/render_internal.h"
#include "render/state/render_states.h"
#include "render/texture/texture_record.h"

namespace {
// Forms a pointer from a base and a byte offset. With a null base it gives the bare offset that GL
// expects in place of a pointer while a buffer object is bound.
const void* At(const uint8_t* base, uintptr_t offset) {
  return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

// A short-lived view of one vertex buffer; it borrows the descriptor and the data and frees
// neither.
struct Buffer {
  const vadurov_MeshDesc* d;
  const uint8_t* data;
  int sets, stride;
};

// On false, sets and stride have not been filled in, so callers must return without using the
// view.
bool Open(int n, Buffer* b) {
  b->d = vadurov_BufferDesc(n);
  b->data = b->d ? vadurov_DescData(b->d) : nullptr;
  if (!b->data) return false;
  b->sets = vadurov_DescSets(b->d);
  b->stride = vadurov_VertexStride(b->sets);
  return true;
}

// Does not check i against the vertex count; the loops bound it through Last. The cast to size_t
// keeps the product from overflowing an int.
const vadurov_Vertex* VertexAt(const Buffer& b, int i) {
  return reinterpret_cast<const vadurov_Vertex*>(b.data + static_cast<size_t>(i) * b.stride);
}
// Texture coordinates follow 12 bytes of position, 4 of colour and 4 of normal, at two floats a
// set: set 0 starts at byte 20 of the vertex and set 1 at byte 28.
const float* SetAt(const Buffer& b, int i, int set) {
  return reinterpret_cast<const float*>(b.data + static_cast<size_t>(i) * b.stride + 20 + 8 * set);
}
// The end index of a range, cut to the buffer: first 90 and count 20 in a buffer of 100 vertices
// give 100. A first beyond the end makes the loops run zero times.
int Last(const Buffer& b, int first, int count) { return std::min(first + count, static_cast<int>(b.d->count)); }

int CurrentUnit() { return g_vadurov.currentUnit; }

// Gives -1 for a unit out of range or when there is no table, which PassAlpha turns into 255.
int BoundIndex(int unit) {
  if (unit < 0 || static_cast<uint32_t>(unit) >= g_vadurov.unitCount || !g_vadurov.tables.boundIndex) return -1;
  return g_vadurov.tables.boundIndex[unit];
}

// Alpha of the extra passes: 128 for a plain texture, 0 for an alpha-only
// one, 255 when the unit holds no record.
uint8_t PassAlpha(int unit) {
  int n = BoundIndex(unit);
  if (n < 0 || static_cast<uint32_t>(n) >= g_vadurov.textureCount || !g_vadurov.tables.textures) return 255;
  const vadurov_TextureRecord* rec = reinterpret_cast<const vadurov_TextureRecord*>(g_vadurov.tables.textures) + n;
  return (rec->desc.flags & (1u << 6)) ? 0 : 128;
}

// Blended passes for sets 1..sets-1 on unit 0, when there are 2 or more sets
// and they do not exceed the current unit + 1.
void ExtraPasses(const Buffer& b, int kind, int first, int count) {
  if (b.sets < 2 || b.sets > CurrentUnit() + 1) return;
  // The state is noted before the passes change it. The mode word packs the depth and blend
  // functions, which are unpacked from it at the end to put them back.
  int blendWas = vadurov_IsStateEnabled(VADUROV_STATE_BLEND);
  int depthWriteWas = vadurov_IsStateEnabled(VADUROV_STATE_DEPTH_WRITE);
  uint32_t mode = vadurov_GetModeWord();
  vadurov_EnableState(VADUROV_STATE_BLEND);
  vadurov_SetBlendFunc(4, 5);
  // The passes lie on geometry already drawn, so they leave its depth values alone.
  vadurov_DisableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_SetDepthFunc(2);
  int bound0 = BoundIndex(0);
  for (int s = 1; s < b.sets; ++s) {
    uint8_t alpha = PassAlpha(s);
    // The texture of unit s is moved to unit 0 because glTexCoord2f feeds that unit; this is why
    // bound0 was kept.
    vadurov_BindTexture(0, BoundIndex(s), 0);
    vrGL.glBegin(vadurov_PrimitiveOf(kind));
    for (int i = first; i < Last(b, first, count); ++i) {
      const vadurov_Vertex* v = VertexAt(b, i);
      // The vertex colour is kept but its alpha is replaced by the pass's own, which sets the
      // weight in the blend.
      vrGL.glColor4ub(v->red, v->green, v->blue, alpha);
      const float* st = SetAt(b, i, s);
      vrGL.glTexCoord2f(st[0], st[1]);
      vrGL.glVertex3f(v->x, v->y, v->z);
    }
    vrGL.glEnd();
  }
  // Blending is turned off again if it was off before, and depth writing on again if it was on.
  if (!blendWas) vadurov_DisableState(VADUROV_STATE_BLEND);
  if (depthWriteWas) vadurov_EnableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_SetDepthFunc(static_cast<int>((mode & VADUROV_MODE_DEPTH_MASK) >> VADUROV_MODE_DEPTH_SHIFT));
  vadurov_SetBlendFunc(static_cast<int>((mode & VADUROV_MODE_SRC_MASK) >> VADUROV_MODE_SRC_SHIFT),
                       static_cast<int>((mode & VADUROV_MODE_DST_MASK) >> VADUROV_MODE_DST_SHIFT));
  vadurov_BindTexture(0, bound0, 0);
}

void FaceNormalsAfter(int n, int kind, int first, int count) {
  if (g_vadurov.enableWord & VADUROV_BIT_STATE11) vadurov_DrawFaceNormals(n, kind, first, count);
}

// Arrays from client memory (units: how many texture-coordinate arrays).
void ArrayDraw(const Buffer& b, int n, int kind, int first, int count, int units) {
  // With a buffer object bound, GL would read the client pointers below as offsets into it.
  if (g_vadurov.pathLevel == 4) vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, 0);
  vrGL.glEnableClientState(VR_GL_VERTEX_ARRAY);
  vrGL.glVertexPointer(3, VR_GL_FLOAT, b.stride, b.data);
  if (b.d->flags & VADUROV_DESC_COLOUR) {
    vrGL.glEnableClientState(VR_GL_COLOR_ARRAY);
    vrGL.glColorPointer(4, VR_GL_UNSIGNED_BYTE, b.stride, b.data + 12);
  }
  if (b.d->flags & VADUROV_DESC_NORMAL) {
    vrGL.glEnableClientState(VR_GL_NORMAL_ARRAY);
    vrGL.glNormalPointer(VR_GL_BYTE, b.stride, b.data + 16);
  }
  // Sets beyond the given units get no array here: a buffer with two sets and one unit draws set 0
  // now and leaves set 1 to ExtraPasses.
  int used = std::min(b.sets, units);
  for (int u = 0; u < used; ++u) {
    // GL has two unit selectors: glActiveTexture directs the texture generation state,
    // glClientActiveTexture the coordinate array. Both must name unit u.
    vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vadurov_SetupTexGen(u);
    vadurov_glClientActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vrGL.glEnableClientState(VR_GL_TEXTURE_COORD_ARRAY);
    vrGL.glTexCoordPointer(2, VR_GL_FLOAT, b.stride, b.data + 20 + 8 * u);
  }
  bool lock = g_vadurov.pathLevel >= 1 && vadurov_HasLockArrays();
  if (lock) vadurov_glLockArrays(0, count);
  vrGL.glDrawArrays(vadurov_PrimitiveOf(kind), first, count);
  if (lock) vadurov_glUnlockArrays();
  // Disabling an array that was not enabled does no harm in GL, so the flags need not be tested
  // again. One left on would make a later draw read a stale pointer.
  vrGL.glDisableClientState(VR_GL_VERTEX_ARRAY);
  vrGL.glDisableClientState(VR_GL_COLOR_ARRAY);
  vrGL.glDisableClientState(VR_GL_NORMAL_ARRAY);
  for (int u = 0; u < used; ++u) {
    vadurov_glClientActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vadurov_ResetTexGen(u);
    vrGL.glDisableClientState(VR_GL_TEXTURE_COORD_ARRAY);
  }
  if (b.sets > used) ExtraPasses(b, kind, first, count);
  FaceNormalsAfter(n, kind, first, count);
}
}  // namespace

// Takes the same parameters as the drawing routines, so it can stand in for one where nothing is
// to be drawn.
void vadurov_DrawNone(int, int, int, int) {}

void vadurov_DrawBufferImmediate(int n, int kind, int first, int count) {
  Buffer b;
  if (!Open(n, &b)) return;
  // Unit 0 only.
  for (int u = 1; u < vadurov_UnitCount(); ++u) {
    // The loop below gives coordinates to unit 0 alone; a texture left enabled on another unit
    // would still be combined into the result.
    vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vrGL.glDisable(VR_GL_TEXTURE_CUBE_MAP_ARB);
    vrGL.glDisable(VR_GL_TEXTURE_2D);
    vrGL.glDisable(VR_GL_TEXTURE_3D);
  }
  // The texture matrix belongs to the active unit, so unit 0 is selected before its matrix, the
  // first in the table, is loaded.
  vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB);
  if (g_vadurov.unitCount > 0 && g_vadurov.tables.texMatrices) {
    vrGL.glMatrixMode(VR_GL_TEXTURE);
    vrGL.glLoadMatrixf(g_vadurov.tables.texMatrices);
  }
  if (b.sets) vadurov_SetupTexGen(0);
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < Last(b, first, count); ++i) {
    const vadurov_Vertex* v = VertexAt(b, i);
    if (b.d->flags & VADUROV_DESC_COLOUR) vrGL.glColor4ub(v->red, v->green, v->blue, v->alpha);
    if (b.sets) {
      const float* st = SetAt(b, i, 0);
      vrGL.glTexCoord2f(st[0], st[1]);
    }
    if (b.d->flags & VADUROV_DESC_NORMAL) vrGL.glNormal3b(v->nx, v->ny, v->nz);
    // The position comes last because glVertex3f emits the vertex with the colour, coordinates and
    // normal current at that moment.
    vrGL.glVertex3f(v->x, v->y, v->z);
  }
  vrGL.glEnd();
  if (b.sets) vadurov_ResetTexGen(0);
  ExtraPasses(b, kind, first, count);
  FaceNormalsAfter(n, kind, first, count);
}

// A list replays from its start, so a nonzero first draws nothing here. The list is called between
// glBegin and glEnd and must hold per-vertex commands alone; that leaves the primitive to be
// chosen by kind at each draw. The count does not shorten the list; it is passed on to the extra
// passes and face normals.
void vadurov_DrawBufferList(int n, int kind, int first, int count) {
  Buffer b;
  if (!Open(n, &b) || first != 0) return;
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  vrGL.glCallList(g_vadurov.tables.bufferLists[n]);
  vrGL.glEnd();
  ExtraPasses(b, kind, first, count);
  FaceNormalsAfter(n, kind, first, count);
}

// The list cannot start partway, so ranges with a nonzero first go through the immediate loop.
void vadurov_DrawBufferListOrImmediate(int n, int kind, int first, int count) {
  if (first == 0)
    vadurov_DrawBufferList(n, kind, first, count);
  else
    vadurov_DrawBufferImmediate(n, kind, first, count);
}

// One unit: further texture sets are left to the blended passes.
void vadurov_DrawBufferArrays(int n, int kind, int first, int count) {
  Buffer b;
  if (Open(n, &b)) ArrayDraw(b, n, kind, first, count, 1);
}

void vadurov_DrawBufferMultiArrays(int n, int kind, int first, int count) {
  Buffer b;
  if (Open(n, &b)) ArrayDraw(b, n, kind, first, count, vadurov_UnitCount());
}

void vadurov_DrawBufferObject(int n, int kind, int first, int count) {
  Buffer b;
  if (!Open(n, &b)) return;
  // A buffer without a resident copy is drawn from client memory instead.
  if (!(b.d->flags & VADUROV_DESC_RESIDENT) || !b.d->resident) {
    ArrayDraw(b, n, kind, first, count, vadurov_UnitCount());
    return;
  }
  // The resident vertex is 12 bytes of position, 12 of float normal, 4 of colour and two 8-byte
  // texture sets, 44 in all. It differs from the client layout, where the normal is in bytes and
  // follows the colour, so the offsets of ArrayDraw do not apply.
  const int stride = 44;
  vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, b.d->resident);
  vrGL.glEnableClientState(VR_GL_VERTEX_ARRAY);
  vrGL.glVertexPointer(3, VR_GL_FLOAT, stride, At(nullptr, 0));
  if (b.d->flags & VADUROV_DESC_NORMAL) {
    vrGL.glEnableClientState(VR_GL_NORMAL_ARRAY);
    vrGL.glNormalPointer(VR_GL_FLOAT, stride, At(nullptr, 12));
  }
  if (b.d->flags & VADUROV_DESC_COLOUR) {
    vrGL.glEnableClientState(VR_GL_COLOR_ARRAY);
    vrGL.glColorPointer(4, VR_GL_UNSIGNED_BYTE, stride, At(nullptr, 24));
  }
  // The resident form has room for two sets: a buffer with 4 sets on 8 units still uses 2.
  int used = std::min(std::min(b.sets, vadurov_UnitCount()), 2);
  for (int u = 0; u < used; ++u) {
    vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vadurov_SetupTexGen(u);
    vadurov_glClientActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vrGL.glEnableClientState(VR_GL_TEXTURE_COORD_ARRAY);
    // Set 0 is at byte 28 and set 1 at byte 36, ending exactly at the stride of 44.
    vrGL.glTexCoordPointer(2, VR_GL_FLOAT, stride, At(nullptr, 28 + 8 * static_cast<uintptr_t>(u)));
  }
  vrGL.glDrawArrays(vadurov_PrimitiveOf(kind), first, count);
  vrGL.glDisableClientState(VR_GL_VERTEX_ARRAY);
  vrGL.glDisableClientState(VR_GL_COLOR_ARRAY);
  vrGL.glDisableClientState(VR_GL_NORMAL_ARRAY);
  for (int u = 0; u < used; ++u) {
    vadurov_glClientActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vadurov_ResetTexGen(u);
    vrGL.glDisableClientState(VR_GL_TEXTURE_COORD_ARRAY);
  }
  // Unbound so that later array pointers into client memory are not taken as offsets into this
  // buffer.
  vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, 0);
}
