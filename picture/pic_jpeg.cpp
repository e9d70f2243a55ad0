// JPEG pictures: the file is read into the first work buffer and decoded in
// one pass to 24-bit R, G, B in the second buffer and format 7 in the first,
// which leaves both buffers and the last-picture record as a conversion from
// 24 bits would. The compressed data is held behind the 24-bit pixels while
// it is decoded, where it fits. There is no JPEG writer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "picture/jpeg_decoder.h"
#include "picture/pic_formats.h"

picImage* picLastPictureRecord();

static jpegState s_jpeg;

namespace {

// What picConvert gives a 24-bit picture as its colour count.
const uint32_t kRgb24ColourCount = 16000000;

// A refusal of the reader's own, its reason kept where the decoder keeps
// its own: every refusal says why.
int Refuse(const char* why) {
  std::snprintf(s_jpeg.errorText, sizeof s_jpeg.errorText, "%s", why);
  return 0;
}

}  // namespace

int picReadJpeg(picInput* in, picImage* r, uint32_t size, uint32_t) {
  std::memset(&s_jpeg, 0, sizeof s_jpeg);
  if (!r) return Refuse("no picture record");
  if (!size) return Refuse("empty file");
  if (size > picWorkSize()) return Refuse("file larger than the picture buffers");
  uint8_t* work = picWorkBuffer();
  if (!picRead(in, work, size)) return Refuse("the file could not be read whole");
  r->fileType = PIC_FILE_JPEG;
  if (jpegDecodeHeader(&s_jpeg, work, size) < 0) return 0;
  int32_t w = 0, h = 0;
  jpegGetSize(&s_jpeg, &w, &h);
  r->width = w;
  r->height = h;
  r->depth = 1;
  if (w < 1 || h < 1) return Refuse("the frame is empty (width or height 0)");
  if (!picFits(w, h, 1, 4)) {
    char why[sizeof s_jpeg.errorText];
    std::snprintf(why, sizeof why, "the frame (%d x %d) is larger than the picture buffers", int(w), int(h));
    return Refuse(why);
  }
  // The compressed data moves out of the work buffer, which then takes the
  // 32-bit pixels while the 24-bit ones go to the second buffer. It goes
  // behind the 24-bit pixels when it fits there (the library's own memory,
  // which a load's conversion then writes over anyway), else to the heap: a
  // heap block of a large picture's data is fresh pages, a fault each.
  uint8_t* second = picSecondBuffer();
  const size_t scanBytes = size_t(s_jpeg.streamEnd - s_jpeg.stream);
  const size_t rgbBytes = size_t(w) * size_t(h) * 3;
  const bool behind = scanBytes <= picWorkSize() - rgbBytes;
  uint8_t* scan = behind ? second + rgbBytes : static_cast<uint8_t*>(std::malloc(scanBytes ? scanBytes : 1));
  if (!scan) return Refuse("no memory for the compressed data");
  std::memcpy(scan, s_jpeg.stream, scanBytes);
  s_jpeg.stream = scan;
  s_jpeg.streamEnd = scan + scanBytes;
  const int decoded = jpegDecodeImageTo(&s_jpeg, second, work);
  s_jpeg.stream = s_jpeg.streamEnd = nullptr;
  if (!behind) std::free(scan);
  if (decoded < 0) return s_jpeg.errorText[0] ? 0 : Refuse("damaged compressed data");
  r->pixels = work;
  r->palette = nullptr;
  r->format = PIC_FMT_RGB24;
  r->bytesPerPixel = 3;
  *picLastPictureRecord() = *r;
  r->colourCount = kRgb24ColourCount;
  r->format = PIC_FMT_ARGB32;
  r->bytesPerPixel = 4;
  return 1;
}

const char* picJpegErrorText() { return s_jpeg.errorText; }

int picSaveJpeg(const char*, picImage*) { return 0; }
