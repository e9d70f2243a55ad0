// Coordinate generation and texture matrices per unit.
#include <cmath>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/draw/gl_ext_calls.h"
#include "render/draw/tex_gen.h"
#include "render/draw/vector_ops.h"
#include "render/maths/render_maths.h"
#include "render/render_internal.h"

namespace {
float g_environment[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Both entry points run this before ModeOf or MatrixOf index the per-unit tables; a null mode
// table makes them do nothing.
bool InTables(int unit) {
  return unit >= 0 && static_cast<uint32_t>(unit) < g_vadurov.unitCount && g_vadurov.tables.texGenMode;
}
int ModeOf(int unit) { return g_vadurov.tables.texGenMode[unit]; }
const float* MatrixOf(int unit) { return g_vadurov.tables.texMatrices + 16 * unit; }

// Works on the first coords entries of S, T, R, Q of the active unit, so 2 leaves R and Q
// untouched.
void EyeLinearOff(int coords) {
  static const GLenum kCoord[4] = {VR_GL_S, VR_GL_T, VR_GL_R, VR_GL_Q};
  static const GLenum kGen[4] = {VR_GL_TEXTURE_GEN_S, VR_GL_TEXTURE_GEN_T, VR_GL_TEXTURE_GEN_R, VR_GL_TEXTURE_GEN_Q};
  for (int i = 0; i < coords; ++i) {
    vrGL.glTexGeni(kCoord[i], VR_GL_TEXTURE_GEN_MODE, VR_GL_EYE_LINEAR);
    vrGL.glDisable(kGen[i]);
  }
}

void GenerationOff() {
  vrGL.glDisable(VR_GL_TEXTURE_GEN_S);
  vrGL.glDisable(VR_GL_TEXTURE_GEN_T);
  vrGL.glDisable(VR_GL_TEXTURE_GEN_R);
  vrGL.glDisable(VR_GL_TEXTURE_GEN_Q);
}

// Leaves the matrix mode at VR_GL_TEXTURE, so code that loads another matrix next must select its
// mode first.
void LoadTextureMatrix(const float* m) {
  vrGL.glMatrixMode(VR_GL_TEXTURE);
  vrGL.glLoadMatrixf(m);
}
}  // namespace

float* vadurov_EnvironmentMatrix() { return g_environment; }

void vadurov_SetupTexGen(int unit) {
  if (!InTables(unit)) return;
  int mode = ModeOf(unit);
  // On this path no unit is selected: the calls act on whichever unit is already active, and modes
  // other than plain change nothing.
  if (g_vadurov.pathLevel == 0) {
    if (mode != VADUROV_TEXGEN_PLAIN) return;
    EyeLinearOff(4);
    LoadTextureMatrix(MatrixOf(unit));
    return;
  }
  vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
  switch (mode) {
    case VADUROV_TEXGEN_PLAIN:
      GenerationOff();
      LoadTextureMatrix(MatrixOf(unit));
      break;
    case VADUROV_TEXGEN_ENVIRONMENT: {
      GenerationOff();
      float e0[3] = {g_environment[0], g_environment[1], g_environment[2]};
      float e1[3] = {g_environment[4], g_environment[5], g_environment[6]};
      vadurov_Normalize3(e0);
      vadurov_Normalize3(e1);
      // In column order, with w = 1, this gives s = -0.5 * (e0[0] * x + e1[0] * y) - 0.5, and t
      // likewise from elements 1 with -0.3. With the identity environment, x = 1 and y = 0 give s
      // = -1 and t = -0.3.
      const float m[16] = {e0[0] * -0.5f, e0[1] * -0.5f, 0, 0, e1[0] * -0.5f, e1[1] * -0.5f, 0, 0,
                           -0.0f,         -0.0f,         0, 0, -0.5f,         -0.3f,         0, 1.0f};
      LoadTextureMatrix(m);
      break;
    }
    case VADUROV_TEXGEN_REFLECTION: {
      vrGL.glTexGeni(VR_GL_S, VR_GL_TEXTURE_GEN_MODE, VR_GL_REFLECTION_MAP_ARB);
      vrGL.glTexGeni(VR_GL_T, VR_GL_TEXTURE_GEN_MODE, VR_GL_REFLECTION_MAP_ARB);
      vrGL.glTexGeni(VR_GL_R, VR_GL_TEXTURE_GEN_MODE, VR_GL_REFLECTION_MAP_ARB);
      vrGL.glEnable(VR_GL_TEXTURE_GEN_S);
      vrGL.glEnable(VR_GL_TEXTURE_GEN_T);
      vrGL.glEnable(VR_GL_TEXTURE_GEN_R);
      float m[16];
      vadurov_MatrixCopy(m, g_vadurov.texGenMatrix);
      for (int i = 0; i < 3; ++i) m[i] = -m[i];
      // A reflection vector is a direction, so the translation is cleared and must not shift it.
      m[12] = m[13] = m[14] = 0.0f;
      m[15] = 1.0f;
      LoadTextureMatrix(m);
      break;
    }
    default:
      break;
  }
}

void vadurov_ResetTexGen(int unit) {
  if (!InTables(unit)) return;
  int mode = ModeOf(unit);
  if (g_vadurov.pathLevel == 0) {
    if (mode == VADUROV_TEXGEN_ENVIRONMENT) EyeLinearOff(2);
    return;
  }
  vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
  vrGL.glMatrixMode(VR_GL_TEXTURE);
  // Setup enabled S, T and R for reflection, so three coordinates are disabled here. The mode is
  // read again from the table, so it must still be the one set up.
  if (mode == VADUROV_TEXGEN_ENVIRONMENT || mode == VADUROV_TEXGEN_REFLECTION) {
    if (mode == VADUROV_TEXGEN_REFLECTION) vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    EyeLinearOff(3);
  }
}
