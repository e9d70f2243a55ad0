/*
 * Paints a backdrop picture into a server-side pixmap of the window's size, and tells whether a
 * given visual can show such a pixmap. The picture is stretched strip by strip into one client
 * buffer, converted to the default visual's pixel layout where needed, and sent to the server. The
 * pixmap has the screen's default depth and channel masks, which is what the visual check compares
 * against. It is not freed here and passes to the caller.
 */
#include "platform/x11/x11_backdrop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/window/window_backdrop.h"

namespace {
// An 8-bit channel placed in a visual's channel mask.
unsigned long Channel(uint32_t value, unsigned long mask) {
  // Counting trailing zeros is undefined for a zero mask.
  if (!mask) return 0;
  const int shift = __builtin_ctzl(mask), bits = __builtin_popcountl(mask);
  // A narrow channel keeps the value's top bits: mask 0xF800 has 5 bits at shift 11, so 0xFF
  // becomes 31 and lands as 0xF800. A 10-bit channel shifts up instead, 255 giving 1020.
  const unsigned long v = bits <= 8 ? value >> (8 - bits) : static_cast<unsigned long>(value) << (bits - 8);
  return (v << shift) & mask;
}

// The size of one strip sent to the server.
const int kStripBytes = 64 * 1024;

bool Standard(const Visual* v) { return v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF; }
}  // namespace

unsigned long x11_MakeBackdropPixmap(void* display, int screen, const GLFWbackdrop& backdrop, int width,
                                     int height) {
  ::Display* d = static_cast<::Display*>(display);
  if (!d || width < 1 || height < 1 || !backdrop.pixels) return 0;
  Visual* v = DefaultVisual(d, screen);
  const int depth = DefaultDepth(d, screen);
  // In the other visual classes a pixel is not simply fixed channels placed by masks, so the
  // packing below would not hold.
  if (v->c_class != TrueColor) return 0;
  const Pixmap pixmap = XCreatePixmap(d, RootWindow(d, screen), static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), static_cast<unsigned>(depth));
  GC gc = XCreateGC(d, pixmap, 0, nullptr);
  // A strip at a time through one small buffer: a window-sized one would
  // cost a page fault for every 4 KiB of it.
  const int stripRows = std::max(1, std::min(height, kStripBytes / (width * 4)));
  std::vector<uint32_t> words(static_cast<size_t>(width) * stripRows);
  for (int first = 0; first < height; first += stripRows) {
    const int rows = std::min(stripRows, height - first);
    win_ScaleBackdropRows(backdrop, words.data(), width, height, first, rows);
    XImage* image = XCreateImage(d, v, static_cast<unsigned>(depth), ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                                 static_cast<unsigned>(rows), 32, 0);
    if (!image) break;
    // The usual layout takes the words as they are; any other is packed
    // pixel by pixel.
    const bool asIs = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && Standard(v) &&
                      image->bytes_per_line == width * 4;
    image->data = asIs ? reinterpret_cast<char*>(words.data())
                       : static_cast<char*>(std::malloc(static_cast<size_t>(image->bytes_per_line) * rows));
    if (!image->data) {
      XDestroyImage(image);
      break;
    }
    if (!asIs)
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
          const uint32_t p = words[static_cast<size_t>(y) * width + x];
          XPutPixel(image, x, y,
                    Channel(p >> 16 & 0xFF, v->red_mask) | Channel(p >> 8 & 0xFF, v->green_mask) |
                        Channel(p & 0xFF, v->blue_mask));
        }
    XPutImage(d, pixmap, gc, image, 0, 0, 0, first, static_cast<unsigned>(width), static_cast<unsigned>(rows));
    // XDestroyImage frees the image's data along with it. That suits the malloc buffer, but the
    // vector's memory must be detached first; it is also reused for the next strip.
    if (asIs) image->data = nullptr;  // the vector's
    XDestroyImage(image);
  }
  XFreeGC(d, gc);
  return pixmap;
}

bool x11_BackdropFits(void* display, int screen, const void* visualInfo) {
  ::Display* d = static_cast<::Display*>(display);
  const XVisualInfo* vi = static_cast<const XVisualInfo*>(visualInfo);
  if (!d || !vi) return false;
  const Visual* v = DefaultVisual(d, screen);
  // X wants a window's background pixmap to have the window's own depth, and equal masks keep the
  // colours right. A 32-bit visual on a screen of default depth 24 is refused.
  return vi->depth == DefaultDepth(d, screen) && vi->red_mask == v->red_mask && vi->green_mask == v->green_mask &&
         vi->blue_mask == v->blue_mask;
}
