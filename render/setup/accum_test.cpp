// The accumulation test of the capability query (at once, or put off until
// the first frame is on screen), and the accumulation call.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"
#include "render/setup/accum_internal.h"
#include "render/setup/render_setup.h"
#include "render/texture/texture_internal.h"

namespace {
const GLenum kAccumOps[5] = {VR_GL_ACCUM, VR_GL_LOAD, VR_GL_ADD, VR_GL_MULT, VR_GL_RETURN};
const GLsizei kTestSize = 512;
bool g_deferTest = false;
bool g_testPending = false;

void SetAccumBit(int fast) {
  uint32_t& word = g_vadurov.caps.wordA;
  word = fast ? (word | VADUROV_CAPS_A_ACCUM_FAST) : (word & ~VADUROV_CAPS_A_ACCUM_FAST);
}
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

void vadurov_DeferAccumTest(int defer) { g_deferTest = defer != 0; }

int vadurov_AccumTestPending() { return g_testPending ? 1 : 0; }

int vadurov_PutOffAccumTest() {
  if (!g_deferTest) return 0;
  g_testPending = true;
  return 1;
}

void vadurov_DropPendingAccumTest() { g_testPending = false; }

int vadurov_RunPendingAccumTest() {
  g_deferTest = false;
  if (!g_testPending) return 0;
  g_testPending = false;
  if (!vrGL.glGetString(VR_GL_VENDOR)) return 0;  // no context any more
  GLint alignment = 4;
  vrGL.glGetIntegerv(VR_GL_UNPACK_ALIGNMENT, &alignment);
  vrGL.glPushAttrib(VR_GL_ENABLE_BIT | VR_GL_TEXTURE_BIT | VR_GL_ACCUM_BUFFER_BIT | VR_GL_PIXEL_MODE_BIT);
  // As on a window just opened: unit 0 selected, no scissor.
  vadurov_ActiveTexture(0);
  vrGL.glDisable(VR_GL_SCISSOR_TEST);
  SetAccumBit(vadurov_TestAccumSpeed());
  vrGL.glPopAttrib();
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, alignment);
  // Without an accumulation buffer the test raises GL errors; they are not
  // left for the frame's own checks to find.
  for (int i = 0; i < 8 && vrGL.glGetError() != VR_GL_NO_ERROR; ++i) {
  }
  return 1;
}
