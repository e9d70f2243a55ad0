// JPEG pictures: the file is read into the first work buffer, decoded into the
// second as 24-bit R, G, B and ends as format 7. There is no JPEG writer.
#include <cstring>

#include "picture/jpeg_decoder.h"
#include "picture/pic_formats.h"

static jpegState s_jpeg;

int picReadJpeg(picInput* in, picImage* r, uint32_t size, uint32_t) {
  if (!r || !size || size > picWorkSize()) return 0;
  uint8_t* work = picWorkBuffer();
  if (!picRead(in, work, size)) return 0;
  r->fileType = PIC_FILE_JPEG;
  std::memset(&s_jpeg, 0, sizeof s_jpeg);
  if (jpegDecodeHeader(&s_jpeg, work, size) < 0) return 0;
  int32_t w = 0, h = 0;
  jpegGetSize(&s_jpeg, &w, &h);
  r->width = w;
  r->height = h;
  r->depth = 1;
  if (w < 1 || h < 1 || !picFits(w, h, 1, 3)) return 0;
  if (jpegDecodeImage(&s_jpeg, 0, picSecondBuffer()) < 0) return 0;
  memswap(work, picSecondBuffer(), uint32_t(w) * uint32_t(h) * 3);
  r->pixels = work;
  r->palette = nullptr;
  r->format = PIC_FMT_RGB24;
  r->bytesPerPixel = 3;
  return picConvert(r, 6);
}

const char* picJpegErrorText() { return s_jpeg.errorText; }

int picSaveJpeg(const char*, picImage*) { return 0; }
