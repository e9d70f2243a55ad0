// PNG pictures through LodePNG: decoded to 8-bit RGBA and kept as format 7
// (0xAARRGGBB words), encoded from format 7 with automatic colour type.
#include <lodepng.h>

#include <cstdlib>
#include <cstring>

#include "picture/pic_formats.h"
#include "picture/pic_pool.h"

int picReadPng(picInput* in, picImage* r, uint32_t size, uint32_t) {
  if (!r || !size || size > picWorkSize()) return 0;
  uint8_t* work = picWorkBuffer();
  // Pool 0 covers what the file leaves free of both work buffers.
  if (picPoolSetup(0, work + size, picSecondBuffer() + picWorkSize())) picPoolReset(0);
  if (!picRead(in, work, size)) return 0;
  r->fileType = PIC_FILE_PNG;
  // The header gives the size: a picture larger than the work buffer is
  // refused before LodePNG allocates anything for it.
  unsigned w = 0, h = 0;
  LodePNGState state;
  lodepng_state_init(&state);
  unsigned err = lodepng_inspect(&w, &h, &state, work, size);
  lodepng_state_cleanup(&state);
  if (err || w < 1 || h < 1 || !picFits(w, h, 1, 4)) return 0;
  unsigned char* rgba = nullptr;
  err = lodepng_decode_memory(&rgba, &w, &h, work, size, LCT_RGBA, 8);
  if (err || !rgba || !picFits(w, h, 1, 4)) {
    std::free(rgba);
    return 0;
  }
  r->width = int32_t(w);
  r->height = int32_t(h);
  r->depth = 1;
  const size_t n = size_t(w) * h;
  std::memcpy(work, rgba, n * 4);
  std::free(rgba);
  for (size_t i = 0; i < n; ++i) {  // R, G, B, A -> B, G, R, A
    uint8_t t = work[i * 4];
    work[i * 4] = work[i * 4 + 2];
    work[i * 4 + 2] = t;
  }
  r->pixels = work;
  r->palette = nullptr;
  r->bytesPerPixel = 4;
  r->format = PIC_FMT_ARGB32;
  return 1;
}

// Encodes the record's format-7 pixels; the caller frees *out.
static int EncodePng(picImage* r, unsigned char** out, size_t* outSize) {
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->bytesPerPixel < 1) return 0;
  if (!picFits(r->width, r->height, 1, 4)) return 0;
  uint8_t* rgba = picSecondBuffer();
  const uint8_t* s = r->pixels;
  const size_t n = size_t(r->width) * r->height;
  for (size_t i = 0; i < n; ++i) {
    rgba[i * 4] = s[i * 4 + 2];
    rgba[i * 4 + 1] = s[i * 4 + 1];
    rgba[i * 4 + 2] = s[i * 4];
    rgba[i * 4 + 3] = s[i * 4 + 3];
  }
  if (r->pixels != picWorkBuffer() && picPoolSetup(0, picWorkBuffer(), picWorkBuffer() + picWorkSize()))
    picPoolReset(0);
  LodePNGState state;
  lodepng_state_init(&state);
  state.info_raw.colortype = LCT_RGBA;
  state.info_raw.bitdepth = 8;
  state.encoder.auto_convert = 1;
  unsigned err = lodepng_encode(out, outSize, rgba, unsigned(r->width), unsigned(r->height), &state);
  lodepng_state_cleanup(&state);
  if (err) {
    std::free(*out);
    *out = nullptr;
    return 0;
  }
  return 1;
}

int picSavePng(const char* path, picImage* r) {
  if (!path) return 0;
  unsigned char* png = nullptr;
  size_t size = 0;
  if (!EncodePng(r, &png, &size)) return 0;
  unsigned err = lodepng_save_file(png, size, path);
  std::free(png);
  return err ? 0 : 1;
}

int picEncodePngMemory(picImage* r) {
  unsigned char* png = nullptr;
  size_t size = 0;
  int ok = EncodePng(r, &png, &size);
  std::free(png);
  return ok;
}
