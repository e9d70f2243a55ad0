// PNG pictures through LodePNG: decoded to 8-bit RGBA and kept as format 7
// (0xAARRGGBB words), encoded from format 7 with automatic colour type.
#include <lodepng.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "picture/pic_formats.h"
#include "picture/pic_pool.h"
#include "platform/posix/host_files.h"

namespace {

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A chunk's length, type and CRC around its data; the header's place.
const size_t kChunkFrame = 12;
const size_t kWidthAt = 16, kHeightAt = 20, kHeaderEnd = 33;
// LodePNG's error numbers that have a cause of their own here.
enum : unsigned {
  kPngTooShort = 27,
  kPngSignature = 28,
  kPngChunkPastEnd = 30,
  kPngBadCrc = 57,
  kPngBadAdler = 58,
  kPngTooManyPixels = 92,
  kPngEmptyFrame = 93,
};

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// How the chunks after the signature end: "" when an IEND chunk closes them
// within the file, else how the file is cut short; the first chunk whose
// CRC is wrong goes to *badCrc ("" when none).
std::string ChunkWalk(const uint8_t* png, size_t size, std::string* badCrc) {
  badCrc->clear();
  size_t at = sizeof kSignature;
  while (at < size) {
    if (size - at < kChunkFrame) return "the file ends inside a chunk's frame";
    const size_t length = Big32(png + at);
    std::string type(reinterpret_cast<const char*>(png + at + 4), 4);
    for (char& c : type)  // a damaged type is shown as such, never as raw bytes
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) c = '?';
    if (length > size - at - kChunkFrame) return "the " + type + " chunk runs past the end of the file";
    if (badCrc->empty() && lodepng_chunk_check_crc(png + at)) *badCrc = type;
    if (type == "IEND") return "";
    at += kChunkFrame + length;
  }
  return "no IEND chunk";
}

// The reason for LodePNG's error err on the file's bytes.
int Refusal(unsigned err, const uint8_t* png, size_t size) {
  const bool hasSignature = size >= sizeof kSignature && std::memcmp(png, kSignature, sizeof kSignature) == 0;
  if (err == kPngSignature || (size >= sizeof kSignature && !hasSignature)) return picRefuse("not a PNG file (its signature is wrong)");
  if (err == kPngTooShort) return picRefuse("truncated: shorter than a PNG header");
  if (err == kPngEmptyFrame && size >= kHeaderEnd)
    return picRefuse(Big32(png + kWidthAt) == 0 ? "width 0" : "height 0");
  if (err == kPngTooManyPixels && size >= kHeaderEnd)
    return picRefuse("too large: %u x %u pixels", Big32(png + kWidthAt), Big32(png + kHeightAt));
  std::string badCrc;
  const std::string cut = ChunkWalk(png, size, &badCrc);
  if (err == kPngBadCrc || !badCrc.empty())
    return picRefuse("bad CRC in the %s chunk", badCrc.empty() ? "?" : badCrc.c_str());
  if (err == kPngChunkPastEnd || !cut.empty()) return picRefuse("truncated: %s", cut.c_str());
  if (err == kPngBadAdler) return picRefuse("bad checksum (Adler-32) of the compressed pixels");
  return picRefuse("damaged PNG data (%s)", lodepng_error_text(err));
}

}  // namespace

int picReadPng(picInput* in, picImage* r, uint32_t size, uint32_t) {
  picClearError();
  if (!r) return picRefuse("no picture record");
  if (!size) return picRefuse("empty file");
  if (size > picWorkSize()) return picRefuse("file larger than the picture buffers");
  uint8_t* work = picWorkBuffer();
  // Pool 0 covers what the file leaves free of both work buffers.
  if (picPoolSetup(0, work + size, picSecondBuffer() + picWorkSize())) picPoolReset(0);
  if (!picRead(in, work, size)) return picRefuse("the file could not be read whole");
  r->fileType = PIC_FILE_PNG;
  // The header gives the size: a picture larger than the work buffer is
  // refused before LodePNG allocates anything for it.
  unsigned w = 0, h = 0;
  LodePNGState state;
  lodepng_state_init(&state);
  unsigned err = lodepng_inspect(&w, &h, &state, work, size);
  lodepng_state_cleanup(&state);
  if (err) return Refusal(err, work, size);
  if (w < 1 || h < 1) return picRefuse(w < 1 ? "width 0" : "height 0");
  if (!picFits(w, h, 1, 4)) return picRefuse("too large: %u x %u pixels", w, h);
  unsigned char* rgba = nullptr;
  err = lodepng_decode_memory(&rgba, &w, &h, work, size, LCT_RGBA, 8);
  if (err || !rgba || !picFits(w, h, 1, 4)) {
    std::free(rgba);
    return err ? Refusal(err, work, size) : picRefuse("too large: %u x %u pixels", w, h);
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
  if (!r || !r->pixels || r->width < 1 || r->height < 1 || r->bytesPerPixel < 1)
    return picRefuse("no picture to write");
  if (!picFits(r->width, r->height, 1, 4)) return picRefuse("too large: %d x %d pixels", r->width, r->height);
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
    return picRefuse("the PNG encoder failed (%s)", lodepng_error_text(err));
  }
  return 1;
}

int picSavePng(const char* path, picImage* r) {
  if (!path) return picRefuse("no file name");
  unsigned char* png = nullptr;
  size_t size = 0;
  if (!EncodePng(r, &png, &size)) return 0;
  // Through the host's stream layer, as the other writers: it refuses a
  // folder, and the system's error tells why a file cannot be created.
  errno = 0;
  vrHostFile* s = vrFileHostCreate(path);
  if (!s) {
    const int error = errno;
    std::free(png);
    return picRefuseCreate(path, error);
  }
  errno = 0;
  bool written = vrFileHostWrite(png, 1, size, s) == size;
  int error = errno;
  std::free(png);
  if (!written) {
    vrFileHostDiscard(s);  // the file keeps its old bytes
  } else if (vrFileHostClose(s)) {
    written = false;
    error = errno;
  }
  return written ? 1 : picRefuse("cannot write %s: %s", path, error ? std::strerror(error) : "short write");
}

int picEncodePngMemory(picImage* r) {
  unsigned char* png = nullptr;
  size_t size = 0;
  int ok = EncodePng(r, &png, &size);
  std::free(png);
  return ok;
}
