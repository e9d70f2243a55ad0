// Stand-in for texture binding and the screen-to-texture copy, until the
// texture manager lands with the same names: it binds a record's GL name on
// a unit and keeps the per-unit tables, which the draw code reads.
#include "render/mesh/texture_binding_standin.h"

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/gl_ext_calls.h"
#include "render/draw/tex_gen.h"
#include "render/render_internal.h"
#include "render/texture/texture_record.h"

namespace {
// Binds texture records to units and copies screen pixels into them, keeping the per-unit tables
// in step with GL. A valid record number binds, and any other number unbinds the unit and those
// above it. A unit outside the tables is ignored.
vadurov_TextureRecord* Record(int n) {
  if (n < 0 || static_cast<uint32_t>(n) >= g_vadurov.textureCount || !g_vadurov.tables.textures) return nullptr;
  return reinterpret_cast<vadurov_TextureRecord*>(g_vadurov.tables.textures) + n;
}
bool UnitInTables(int unit) { return unit >= 0 && static_cast<uint32_t>(unit) < g_vadurov.unitCount; }
}  // namespace

void vadurov_BindTexture(int unit, int n, int mode) {
  vadurovModule& r = g_vadurov;
  if (!UnitInTables(unit) || !r.tables.boundIndex) return;
  vadurov_TextureRecord* rec = Record(n);
  if (rec) {
    ++r.caps.bindsThisFrame;
    // Keeps the highest unit used, plus one: binding unit 2 raises it to 3, and a later bind on
    // unit 0 leaves it there.
    if (static_cast<uint32_t>(unit) + 1 > r.caps.highestUnitPlus1) r.caps.highestUnitPlus1 = static_cast<uint32_t>(unit) + 1;
    if (r.pathLevel >= 1) vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    // At path level 0 no unit can be selected, so only unit 0 reaches GL; the tables are still
    // updated for the others.
    if (r.pathLevel >= 1 || unit == 0) {
      vrGL.glEnable(VR_GL_TEXTURE_2D);
      vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
    }
    r.tables.boundRecord[unit] = n;
    r.tables.boundIndex[unit] = n;
    r.tables.texGenMode[unit] = mode;
    r.currentUnit = unit;
    return;
  }
  // The unbind loop stores n itself in boundIndex, so repeating the same unbind stops here.
  if (n == r.tables.boundIndex[unit]) return;
  for (uint32_t u = static_cast<uint32_t>(unit); u < r.unitCount; ++u) {
    if (r.pathLevel >= 1) vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + u);
    vadurov_ResetTexGen(static_cast<int>(u));
    vrGL.glDisable(VR_GL_TEXTURE_2D);
    r.tables.boundRecord[u] = -1;
    r.tables.boundIndex[u] = n;
    r.tables.texGenMode[u] = 0;
  }
  r.currentUnit = unit;
}

void vadurov_CopyScreenToTexture(int n, int x, int y, int width, int height) {
  vadurov_TextureRecord* rec = Record(n);
  if (!rec) return;
  // The copy leaves this texture bound on unit 0, so the tables must say so too.
  if (g_vadurov.unitCount > 0 && g_vadurov.tables.boundIndex) {
    g_vadurov.tables.boundIndex[0] = n;
    g_vadurov.tables.boundRecord[0] = n;
  }
  if (g_vadurov.pathLevel >= 1) vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
  vrGL.glCopyTexSubImage2D(VR_GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

// No light setters yet: no position is kept.
const float* vadurov_LightPosition(int) { return nullptr; }
