// Texture environment per unit: plain modes, or the combiner with a colour
// scale of 2 or 4.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/state/render_states.h"

namespace {
const GLenum kModes[8] = {VR_GL_REPLACE, VR_GL_MODULATE, VR_GL_MODULATE, VR_GL_MODULATE,
                          VR_GL_ADD,     VR_GL_ADD,      VR_GL_ADD,      VR_GL_BLEND};
typedef void (*ActiveTextureFn)(GLenum);

void Env(GLenum pname, GLenum value) { vrGL.glTexEnvi(VR_GL_TEXTURE_ENV, pname, static_cast<GLint>(value)); }

// Modes 2, 3, 5, 6 and 7: the primary colour combined with the texture.
// Mode 7's entry (GL_BLEND) is no combine function: GL refuses it and the
// unit keeps its previous one.
void Combiner(GLenum function, float scale) {
  Env(VR_GL_TEXTURE_ENV_MODE, VR_GL_COMBINE_ARB);
  Env(VR_GL_COMBINE_RGB_ARB, function);
  Env(VR_GL_SOURCE0_RGB_ARB, VR_GL_PRIMARY_COLOR_ARB);
  Env(VR_GL_OPERAND0_RGB_ARB, VR_GL_SRC_COLOR);
  Env(VR_GL_SOURCE1_RGB_ARB, VR_GL_TEXTURE);
  Env(VR_GL_OPERAND1_RGB_ARB, VR_GL_SRC_COLOR);
  Env(VR_GL_SOURCE2_RGB_ARB, VR_GL_TEXTURE);
  Env(VR_GL_OPERAND2_RGB_ARB, VR_GL_SRC_ALPHA);
  vrGL.glTexEnvf(VR_GL_TEXTURE_ENV, VR_GL_RGB_SCALE_ARB, scale);
}
}  // namespace

void vadurov_SetTexEnv(int unit, int mode) {
  if (mode < 0 || mode > 7) return;
  vadurovModule& r = g_vadurov;
  if (r.pathLevel == 0) {
    vrGL.glTexEnvf(VR_GL_TEXTURE_ENV, VR_GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(kModes[mode]));
    return;
  }
  // Bounded by the per-unit tables, not by the driver's unit count.
  if (unit < 0 || static_cast<uint32_t>(unit) >= r.unitCount || !r.tables.texEnvMode) return;
  r.tables.texEnvMode[unit] = mode;
  if (vrGLExt.glActiveTextureARB)
    reinterpret_cast<ActiveTextureFn>(vrGLExt.glActiveTextureARB)(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
  switch (mode) {
    case 0:
    case 1:
    case 4:
      vrGL.glTexEnvf(VR_GL_TEXTURE_ENV, VR_GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(kModes[mode]));
      vrGL.glTexEnvf(VR_GL_TEXTURE_ENV, VR_GL_RGB_SCALE_ARB, 1.0f);
      break;
    case 2:
    case 5: Combiner(kModes[mode], 2.0f); break;
    case 3:
    case 6: Combiner(kModes[mode], 4.0f); break;
    default: Combiner(kModes[mode], 1.0f); break;
  }
}

int vadurov_GetTexEnv(int unit) {
  const vadurovModule& r = g_vadurov;
  if (unit < 0 || static_cast<uint32_t>(unit) >= r.unitCount || !r.tables.texEnvMode) return -1;
  return r.tables.texEnvMode[unit];
}
