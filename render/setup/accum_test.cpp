// The accumulation test of the capability query, and the accumulation call.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "render/screen/screen.h"
#include "render/setup/render_setup.h"

namespace {
const GLenum kAccumOps[5] = {VR_GL_ACCUM, VR_GL_LOAD, VR_GL_ADD, VR_GL_MULT, VR_GL_RETURN};
const GLsizei kTestSize = 512;
}  // namespace

void vadurov_Accum(int op, float value) {
  if (op < 0 || op > 4) return;
  vrGL.glReadBuffer(VR_GL_BACK);
  vrGL.glAccum(kAccumOps[op], value);
}

int vadurov_TestAccumSpeed() {
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  GLuint texture = 0;
  vrGL.glGenTextures(1, &texture);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, texture);
  vrGL.glEnable(VR_GL_TEXTURE_2D);
  vrGL.glCopyTexImage2D(VR_GL_TEXTURE_2D, 0, VR_GL_RGBA, 0, 0, kTestSize, kTestSize, 0);

  double start = glfwGetTime();
  vadurov_ClearAccum(0.0f, 0.0f, 0.0f, 0.0f);
  vadurov_Clear(VADUROV_CLEAR_ACCUM);
  vadurov_Accum(0, 0.25f);
  vadurov_Accum(4, 1.0f);
  double accum = glfwGetTime() - start;

  start = glfwGetTime();
  vadurov_Clear(VADUROV_CLEAR_COLOUR);
  vrGL.glCopyTexSubImage2D(VR_GL_TEXTURE_2D, 0, 0, 0, 0, 0, kTestSize, kTestSize);
  double copy = glfwGetTime() - start;

  // The test's texture is deleted (which also unbinds it), so that opening
  // a window again does not leak one texture each time.
  vrGL.glDeleteTextures(1, &texture);
  return accum / 2 <= copy ? 1 : 0;
}
