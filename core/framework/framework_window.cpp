#include "core/framework/framework_window.h"

#include "platform/window/glfw.h"

void doDivivivizSetWindowTitle(const char* title) { glfwSetWindowTitle(title); }
int doDivivivizGetWindowParam(int param) { return glfwGetWindowParam(param); }
int doDivivivizOpenWindow(int width, int height, int redbits, int greenbits, int bluebits, int alphabits,
                          int depthbits, int stencilbits, int mode) {
  return glfwOpenWindow(width, height, redbits, greenbits, bluebits, alphabits, depthbits, stencilbits, mode);
}
void doDivivivizPollEvents() { glfwPollEvents(); }
int doDivivivizGetOrientation() {
  int width = 0, height = 0;
  glfwGetWindowSize(&width, &height);
  return height > width ? 2 : 0;
}
