// The GIF reader on arbitrary bytes (see picture_reader_fuzz.h).
#include "fuzz/picture_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzPictureReader(picReadGif, data, size);
}
