// Display modes offered to a chooser.
#include "platform/window/glfw.h"
#include "render/screen/screen.h"

namespace {
// Hands display modes to a callback one at a time, each in a record that lives only for the call,
// until the list ends or the callback returns 0. Fixed sizes stand in when the window library
// lists fewer than two modes.
const int kMaxModes = 256;
}

int vadurov_ListDisplayModes(int (*callback)(const vadurov_DisplayMode* mode)) {
  if (!callback) return 1;
  static GLFWvidmode modes[kMaxModes];
  int count = glfwGetVideoModes(modes, kMaxModes);
  if (count < 2) {
    // Too few modes listed: the usual sizes with the first mode's depth.
    static const int kSizes[3][2] = {{640, 480}, {800, 300}, {800, 600}};
    // With count 0 this call filled no entry, so the depth is given as 0.
    int bits = count > 0 ? modes[0].RedBits + modes[0].GreenBits + modes[0].BlueBits : 0;
    for (const auto& s : kSizes) {
      vadurov_DisplayMode m = {s[0], s[1], 0, bits, 0, 0, 0};
      if (!callback(&m)) break;
    }
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    const GLFWvidmode& v = modes[i];
    int bits = v.RedBits + v.GreenBits + v.BlueBits;
    // A 5+6+5 mode gives 16 bits and passes.
    if (bits < 16 || v.Width > 4096 || v.Height > 2048) continue;
    vadurov_DisplayMode m = {v.Width, v.Height, 0, bits, 0, 0, 0};
    if (!callback(&m)) break;
  }
  return 1;
}
