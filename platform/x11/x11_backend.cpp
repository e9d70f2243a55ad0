/*
 * Hands out the two halves of one static pair, built on first use; host precedes backend, which is
 * initialised with it.
 */
#include "platform/x11/x11_backend.h"

#include "platform/window/win_backend.h"
#include "platform/x11/x11_host.h"

namespace {
struct X11Backend {
  x11_Host host;
  glfw_WinBackend backend{host};
};
X11Backend& Instance() {
  static X11Backend instance;
  return instance;
}
}  // namespace

glfw_Backend* glfw_X11Backend() { return &Instance().backend; }

x11_Host* glfw_X11Host() { return &Instance().host; }
