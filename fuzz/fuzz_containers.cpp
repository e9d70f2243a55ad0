// The DDS, KTX, PVR and XBX readers on arbitrary bytes (the first byte picks
// the reader): refusal or data inside the work buffer, and a conversion of
// what was read that stays inside the buffers.
#include "fuzz/picture_reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzPictureBuffers(64);
  if (size < 1 || size > 0xFFFFFF) return 0;
  static const picReader kReaders[4] = {picReadDds, picReadKtx, picReadPvr, picReadXbx};
  picImage r{};
  picMemorySource src;
  picInput in = picInputFromMemory(&src, data + 1, uint32_t(size - 1));
  if (kReaders[data[0] & 3](&in, &r, uint32_t(size - 1), 0)) {
    if (r.pixels != picWorkBuffer() || r.width < 1 || r.height < 1) __builtin_trap();
    picConvert(&r, 6);
  }
  return 0;
}
