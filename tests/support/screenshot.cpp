/*
 * Reads rectangles of the current GL read buffer into tightly packed RGBA bytes and encodes them
 * as PNG. vrWriteScreenshot puts the rows and alpha in order, then hands over to vrWritePNG, which
 * checks the size. The reads go through the vrGL table, so it must be filled and a context current
 * beforehand.
 */
#include "tests/support/screenshot.h"

#include <lodepng.h>

#include <cstring>

#include "platform/gl/gl_table.h"

namespace {
const GLenum kPackAlignment = 0x0D05;
}

vrPixel vrReadPixel(int x, int y) {
  uint8_t p[4] = {0, 0, 0, 0};
  vrGL.glPixelStorei(kPackAlignment, 1);
  vrGL.glReadPixels(x, y, 1, 1, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

std::string vrWriteScreenshot(const std::string& path, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return "empty rectangle";
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  // An alignment of 8 would pad the rows of an odd width and overrun the buffer; the setting stays
  // at 1 afterwards.
  vrGL.glPixelStorei(kPackAlignment, 1);
  vrGL.glReadPixels(x, y, w, h, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, pixels.data());
  // GL's first row is the bottom one; a picture file starts at the top.
  std::vector<uint8_t> flipped(pixels.size());
  size_t row = static_cast<size_t>(w) * 4;
  // With h = 3, output row 0 takes GL row 2 and output row 2 takes GL row 0.
  for (int r = 0; r < h; ++r) std::memcpy(&flipped[r * row], &pixels[(h - 1 - r) * row], row);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // opaque, whatever the alpha bits
  return vrWritePNG(path, flipped, w, h);
}

std::string vrWritePNG(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
  if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * h * 4) return "size does not match the pixels";
  unsigned error = lodepng::encode(path, rgba, static_cast<unsigned>(w), static_cast<unsigned>(h));
  return error ? lodepng_error_text(error) : "";
}
