// Pictures of a program's window under a real X server, for the display
// tests that watch a game they run as a child process: what is drawn is the
// program's state they can see. A picture is taken whole (RGBA); the tests
// wait on what it shows, never on a pause: until a condition holds, or until
// the picture holds still over a number of pictures. Header-only.
#pragma once
// gtest before Xlib in the test: Xlib defines None and Bool as macros.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

// One picture of a window, RGBA.
struct WindowShot {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  bool Empty() const { return w <= 0 || h <= 0; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
  // The share of pixels in rows y0..y1 (fractions of the height) that pass.
  double Share(double y0, double y1, const std::function<bool(const uint8_t*)>& pass) const {
    size_t hit = 0, counted = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h) && y < h; ++y)
      for (int x = 0; x < w; ++x, ++counted) hit += pass(At(x, y)) ? 1 : 0;
    return counted ? static_cast<double>(hit) / counted : 0.0;
  }
  // How many pixels of rows y0..y1 differ clearly from another picture's
  // (every pixel when the sizes differ).
  size_t Differs(const WindowShot& o, double y0, double y1) const {
    size_t n = 0;
    for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h) && y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (o.w != w || o.h != h) {
          ++n;
          continue;
        }
        const uint8_t *a = At(x, y), *b = o.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++n;
      }
    return n;
  }
};

// The window as drawn now; empty when it cannot be read.
inline WindowShot GrabWindow(Display* d, Window win) {
  WindowShot s;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, win, &a)) return s;
  XImage* image = XGetImage(d, win, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return s;
  s.w = a.width;
  s.h = a.height;
  s.rgba.assign(static_cast<size_t>(a.width) * a.height * 4, 255);
  const int rs = __builtin_ctzl(image->red_mask), gs = __builtin_ctzl(image->green_mask),
            bs = __builtin_ctzl(image->blue_mask);
  // 32-bit pixels in the host's order are read from the rows as they are.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long p = direct ? reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line)[x]
                               : XGetPixel(image, x, y);
      uint8_t* o = &s.rgba[(static_cast<size_t>(y) * a.width + x) * 4];
      o[0] = static_cast<uint8_t>((p & image->red_mask) >> rs);
      o[1] = static_cast<uint8_t>((p & image->green_mask) >> gs);
      o[2] = static_cast<uint8_t>((p & image->blue_mask) >> bs);
    }
  XDestroyImage(image);
  return s;
}

// Pictures until one passes; the last one taken (which does not pass when
// the limit came first). The limit only ends a test whose program never
// gets there: it is no pause.
inline WindowShot GrabUntil(Display* d, Window win, double limitSeconds,
                            const std::function<bool(const WindowShot&)>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  WindowShot s = GrabWindow(d, win);
  while (!done(s) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    s = GrabWindow(d, win);
  }
  return s;
}

// A screen out of its fade: a picture that passes and that the next
// `stillPictures` pictures repeat (rows 0.55 to 0.75, which hold only the
// backdrop or fixed items on every screen, change by fewer than 20
// pixels). The condition tells the screen from its fade by colours that a
// fade whitens; the stillness leaves out the fade's last frames. For a
// picture only: a stalled program holds still too, so it never tells that a
// screen takes clicks; a click waits for the program's own report of the
// screen shown (tests/support/program_reports.h). The limit only ends a
// test whose program never gets there.
inline WindowShot GrabSettled(Display* d, Window win, double limitSeconds,
                              const std::function<bool(const WindowShot&)>& done, int stillPictures = 3) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  WindowShot before = GrabWindow(d, win), s = before;
  int still = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    s = GrabWindow(d, win);
    still = done(s) && done(before) && s.Differs(before, 0.55, 0.75) < 20 ? still + 1 : 0;
    if (still >= stillPictures) break;
    before = s;
  }
  return s;
}
