// Stand-in for the coordinate-generation reset of the draw services: until
// those land, a unit's reset turns the S, T and R generation off for the
// modes that turn it on (1 and 3), with the unit selected first.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"

void vadurov_ResetTexGen(int unit) {
  if (unit < 0 || uint32_t(unit) >= g_vadurov.unitCount || !g_vadurov.tables.texGenMode) return;
  const int mode = g_vadurov.tables.texGenMode[unit];
  const int units = int((g_vadurov.caps.wordA >> VADUROV_CAPS_A_UNITS_SHIFT) & 7);
  if (vadurov_GetPathLevel() >= 1 && unit < units) vadurov_ActiveTexture(unit);
  if (mode != 1 && mode != 3) return;
  vrGL.glDisable(VR_GL_TEXTURE_GEN_S);
  vrGL.glDisable(VR_GL_TEXTURE_GEN_T);
  if (vadurov_GetPathLevel() >= 1) vrGL.glDisable(VR_GL_TEXTURE_GEN_R);
}
