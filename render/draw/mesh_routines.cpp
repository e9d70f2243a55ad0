// The packed-mesh routines: immediate, client arrays and buffer objects,
// with extra blended passes for the sets beyond the texture units.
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

namespace {
// base + offset as an address (base may be null: an offset into the bound
// buffer object).
const void* At(const uint8_t* base, uintptr_t offset) {
  // The sum is made on integers because arithmetic on a null pointer is undefined. At(nullptr, 16)
  // gives address 16, which GL reads as byte 16 of the bound buffer object.
  return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

const vadurov_PackedVertex* Vertices(const vadurov_MeshDesc* d) {
  return reinterpret_cast<const vadurov_PackedVertex*>(vadurov_DescData(d));
}

// A packed vertex holds the (s, t) of units 0 and 1; later sets reuse unit 1's.
void SetOf(const vadurov_PackedVertex& v, int set, float* s, float* t) {
  if (set == 0)
    *s = v.s0, *t = v.t0;
  else
    *s = v.s1, *t = v.t1;
}

// Gives -1 when the unit is out of range or the table is not allocated; the extra passes hand the
// result straight to vadurov_BindTexture.
int BoundIndex(int unit) {
  if (unit < 0 || static_cast<uint32_t>(unit) >= g_vadurov.unitCount || !g_vadurov.tables.boundIndex) return -1;
  return g_vadurov.tables.boundIndex[unit];
}

// The array draw shared by the packed-arrays and buffer-object routines: the
// arrays point at base (client memory, or offset 0 of the bound buffer).
void PackedArrayDraw(const vadurov_MeshDesc* d, int n, int kind, int first, int count, const uint8_t* base,
                     bool lock) {
  vrGL.glEnableClientState(VR_GL_VERTEX_ARRAY);
  // One packed vertex is 24 bytes: two shorts of position at 0, four colour bytes at 4, and the
  // coordinate pairs at 8 and 16.
  vrGL.glVertexPointer(2, VR_GL_SHORT, 24, At(base, 0));
  if (d->flags & VADUROV_DESC_COLOUR) {
    vrGL.glEnableClientState(VR_GL_COLOR_ARRAY);
    vrGL.glColorPointer(4, VR_GL_UNSIGNED_BYTE, 24, At(base, 4));
  }
  int sets = vadurov_DescSets(d), units = vadurov_UnitCount();
  // Limited to 2 because a packed vertex holds two pairs. With three sets and one unit, used is 1
  // and sets 1 and 2 are left to the extra passes.
  int used = (d->flags & VADUROV_DESC_TEXCOORD) ? std::min(std::min(sets, units), 2) : 0;
  for (int u = 0; u < used; ++u) {
    // glLoadMatrixf writes to the current matrix stack of the active unit, so both the mode and
    // the unit must be chosen before the load.
    vrGL.glMatrixMode(VR_GL_TEXTURE);
    vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vadurov_SetupTexGen(u);
    if (static_cast<uint32_t>(u) < g_vadurov.unitCount && g_vadurov.tables.texMatrices)
      vrGL.glLoadMatrixf(g_vadurov.tables.texMatrices + 16 * u);
    // GL keeps the client unit apart from the active one; the coordinate array calls below follow
    // the client unit.
    vadurov_glClientActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vrGL.glEnableClientState(VR_GL_TEXTURE_COORD_ARRAY);
    vrGL.glTexCoordPointer(2, VR_GL_FLOAT, 24, At(base, 8 + 8 * static_cast<uintptr_t>(u)));
  }
  if (lock) vadurov_glLockArrays(0, count);
  vrGL.glDrawArrays(vadurov_PrimitiveOf(kind), first, count);
  if (lock) vadurov_glUnlockArrays();
  vrGL.glDisableClientState(VR_GL_VERTEX_ARRAY);
  vrGL.glDisableClientState(VR_GL_COLOR_ARRAY);
  for (int u = 0; u < used; ++u) {
    // Each unit's coordinate array has to be switched off with that unit selected, or a later
    // array draw would still read it.
    vadurov_glClientActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(u));
    vadurov_ResetTexGen(u);
    vrGL.glDisableClientState(VR_GL_TEXTURE_COORD_ARRAY);
  }
  if (sets > units) vadurov_PackedExtraPasses(n, kind, first, count, units);
}
}  // namespace

// Draws the range again in immediate mode, once for each set from fromSet on, always through unit
// 0 and blended over what is there. With three sets and fromSet 1 it makes two passes. It reads
// client memory, so it also serves a mesh whose first pass came from a buffer object.
void vadurov_PackedExtraPasses(int n, int kind, int first, int count, int fromSet) {
  const vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  const vadurov_PackedVertex* v = d ? Vertices(d) : nullptr;
  if (!v) return;
  int sets = vadurov_DescSets(d);
  if (fromSet < 0) fromSet = 0;
  if (fromSet >= sets) return;
  int blendWas = vadurov_IsStateEnabled(VADUROV_STATE_BLEND);
  int depthWriteWas = vadurov_IsStateEnabled(VADUROV_STATE_DEPTH_WRITE);
  // Taken before the blend and depth functions change, because the old settings are decoded from
  // this word at the end.
  uint32_t mode = vadurov_GetModeWord();
  vadurov_EnableState(VADUROV_STATE_BLEND);
  vadurov_SetBlendFunc(4, 5);
  vadurov_DisableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_SetDepthFunc(2);
  int bound0 = BoundIndex(0), bound1 = BoundIndex(1), env0 = vadurov_GetTexEnv(0);
  vadurov_BindTexture(1, -1, 0);
  for (int s = fromSet; s < sets; ++s) {
    int env = vadurov_GetTexEnv(s);
    if (env >= 0) vadurov_SetTexEnv(0, env);
    vadurov_BindTexture(0, BoundIndex(s), 0);
    vadurov_SetupTexGen(s);
    vrGL.glBegin(vadurov_PrimitiveOf(kind));
    // The descriptor's count also ends the loop: first 4 and count 8 on a 10-vertex mesh draw
    // vertices 4 to 9.
    for (int i = first; i < first + count && i < d->count; ++i) {
      // Alpha is fixed at 128 of 255, about half, in place of the vertex's own alpha.
      vrGL.glColor4ub(v[i].red, v[i].green, v[i].blue, 128);
      float st[2];
      SetOf(v[i], s, &st[0], &st[1]);
      vrGL.glTexCoord2f(st[0], st[1]);
      vrGL.glVertex2i(v[i].x, v[i].y);
    }
    vrGL.glEnd();
    vadurov_ResetTexGen(s);
  }
  if (!blendWas) vadurov_DisableState(VADUROV_STATE_BLEND);
  if (depthWriteWas) vadurov_EnableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_SetDepthFunc(static_cast<int>((mode & VADUROV_MODE_DEPTH_MASK) >> VADUROV_MODE_DEPTH_SHIFT));
  vadurov_SetBlendFunc(static_cast<int>((mode & VADUROV_MODE_SRC_MASK) >> VADUROV_MODE_SRC_SHIFT),
                       static_cast<int>((mode & VADUROV_MODE_DST_MASK) >> VADUROV_MODE_DST_SHIFT));
  // Unit 0 carried every extra set in turn and unit 1 was unbound, so both get their earlier
  // textures back.
  if (env0 >= 0) vadurov_SetTexEnv(0, env0);
  vadurov_BindTexture(0, bound0, 0);
  vadurov_BindTexture(1, bound1, 0);
}

void vadurov_DrawPackedImmediate(int n, int kind, int first, int count) {
  const vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  const vadurov_PackedVertex* v = d ? Vertices(d) : nullptr;
  if (!v) return;
  bool sets = vadurov_DescSets(d) > 0;
  // Set-up and reset stay outside the glBegin and glEnd pair, where GL accepts little besides
  // vertex data.
  if (sets) vadurov_SetupTexGen(0);
  vrGL.glBegin(vadurov_PrimitiveOf(kind));
  for (int i = first; i < first + count && i < d->count; ++i) {
    if (d->flags & VADUROV_DESC_COLOUR) vrGL.glColor4ub(v[i].red, v[i].green, v[i].blue, v[i].alpha);
    if (sets) vrGL.glTexCoord2f(v[i].s0, v[i].t0);
    vrGL.glVertex2i(v[i].x, v[i].y);
  }
  vrGL.glEnd();
  if (sets) vadurov_ResetTexGen(0);
}

void vadurov_DrawPackedArrays(int n, int kind, int first, int count) {
  const vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  const uint8_t* data = d ? vadurov_DescData(d) : nullptr;
  if (!data) return;
  // vadurov_DrawPackedBufferObject leaves its buffer bound; while one is bound, GL would take the
  // client pointers below for offsets into it.
  if (g_vadurov.pathLevel == 4) vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, 0);
  PackedArrayDraw(d, n, kind, first, count, data, vadurov_HasLockArrays());
}

void vadurov_DrawPackedBufferObject(int n, int kind, int first, int count) {
  const vadurov_MeshDesc* d = vadurov_MeshDescAt(n);
  // Client data is required even for a resident mesh, because the extra passes read it.
  if (!d || !vadurov_DescData(d)) return;
  // A mesh that is not resident (begun non-static, three sets, or a failed
  // name) has no buffer object: it is drawn from its client memory.
  if (!(d->flags & VADUROV_DESC_RESIDENT) || !d->resident) {
    vadurov_DrawPackedArrays(n, kind, first, count);
    return;
  }
  // Must come before the pointer calls, which record the buffer bound at that moment; the null
  // base then turns each address into an offset.
  vadurov_glBindBuffer(VR_GL_ARRAY_BUFFER_ARB, d->resident);
  PackedArrayDraw(d, n, kind, first, count, nullptr, false);
}
