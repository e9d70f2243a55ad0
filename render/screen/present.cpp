// Buffer clear, swap and finish: the frame timer's callbacks.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"

// Wraps the GL and window-library calls that clear, swap and finish a frame. Only the finish
// depends on renderer state.
void vadurov_Clear(int bits) {
  if (bits & VADUROV_CLEAR_COLOUR) vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
  if (bits & VADUROV_CLEAR_DEPTH) vrGL.glClear(VR_GL_DEPTH_BUFFER_BIT);
  if (bits & VADUROV_CLEAR_ACCUM) vrGL.glClear(VR_GL_ACCUM_BUFFER_BIT);
}

void vadurov_ClearAccum(float red, float green, float blue, float alpha) {
  vrGL.glClearAccum(red, green, blue, alpha);
}

void vadurov_SwapBuffers(int noVSync) {
  // Set before each swap, so noVSync can change from frame to frame.
  glfwSwapInterval(noVSync ? 0 : 1);
  glfwSwapBuffers();
}

void vadurov_Finish() {
  // glFlush returns without waiting for the drawing to complete; glFinish blocks until it has.
  if (g_vadurov.pathLevel == 4)
    vrGL.glFlush();
  else
    vrGL.glFinish();
}

void vadurov_EmptyCallback() {}
