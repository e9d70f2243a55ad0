// The GL window the display tests draw into, set up the way the program
// does it: the window layer over X11, the renderer over a memory block of
// the test's own, the picture library's buffer, the parameter pool and the
// profile's screen size. Header-only, so that only the tests that use it
// link the renderer.
//
// X11GlStartWindowLayer and X11GlStartRenderer are the two steps on their
// own, for tests that open the screen themselves (in a child process, say);
// X11GlSession does the whole set-up for a suite and undoes it.
#pragma once
// gtest before Xlib in the test: Xlib defines None and Bool as macros.
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/params/param.h"
#include "core/params/profile.h"
#include "picture/picture.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"

struct X11GlOptions {
  uint32_t textureHandles = 32;
  uint32_t uvChannels = 2;
  uint32_t displayLists2D = 0;
  uint32_t spareBytes = 0;     // added to the renderer's tables, as the profile's spare area
  size_t blockPadding = 32;    // bytes past the end of the block, never handed to the renderer
  uint32_t pictureSide = 1024; // the picture buffer's side in 32-bit pixels; 0: no picture library
  uint32_t paramPool = 0;      // parameter-pool entries; 0 leaves the pool alone
  int32_t profileWidth = 0;    // the profile's screen size; 0 leaves it alone
  int32_t profileHeight = 0;
};

// The window layer over X11, started. False when it can't start (no
// display).
inline bool X11GlStartWindowLayer() {
  glfw_SetBackend(glfw_X11Backend());
  return glfwInit() != 0;
}

// The renderer started over *block (sized here: its tables, the spare area
// and the padding, zeroed). The window is not opened yet.
inline void X11GlStartRenderer(const X11GlOptions& options, std::vector<uint8_t>* block) {
  vadurovParams params = {};
  params.textureHandles = options.textureHandles;
  params.uvChannels = options.uvChannels;
  params.displayLists2D = options.displayLists2D;
  vadurov_GetMemorySize(&params);
  params.memorySize += options.spareBytes;
  block->assign(params.memorySize + options.blockPadding, 0);
  params.memory = block->data();
  vadurov_Init(&params);
}

// A suite's whole set-up: the X connection (kept open while the suite runs,
// for reading windows and sending input), the window layer, the renderer,
// the picture library, the parameter pool and the profile size.
class X11GlSession {
 public:
  // False when there is no display or the window layer won't start; Close
  // undoes whatever was done either way.
  bool Open(const X11GlOptions& options) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    if (!X11GlStartWindowLayer()) return false;
    X11GlStartRenderer(options, &block_);
    if (options.pictureSide) {
      picSettings s = {};
      s.width = s.height = options.pictureSide;
      s.bytesPerPixel = 4;
      picGetBufferSize(&s);
      pictures_.assign(s.bufferSize, 0);
      s.memory = pictures_.data();
      picInit(&s);
    }
    if (options.paramPool) core_ParamPoolInit(options.paramPool, 0);
    if (options.profileWidth) g_Profile.m_Width = options.profileWidth;
    if (options.profileHeight) g_Profile.m_Height = options.profileHeight;
    return true;
  }
  // The window layer stopped, the blocks freed and the connection closed.
  // The renderer is the caller's to shut down first, if it opened a window.
  void Close() {
    glfwTerminate();
    std::vector<uint8_t>().swap(block_);
    std::vector<uint8_t>().swap(pictures_);
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
  }
  Display* display() const { return display_; }

 private:
  Display* display_ = nullptr;
  std::vector<uint8_t> block_;
  std::vector<uint8_t> pictures_;
};
