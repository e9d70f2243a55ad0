// Animation files (".ani") over arbitrary bytes: the whole-file check, then
// every record and frame entry of an accepted file read back and looked up
// by its name.
#include <cstdint>
#include <cstring>
#include <vector>

#include "scene/animators/ani_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // A copy of exactly the input's size, so a read past it is caught.
  std::vector<uint8_t> bytes(data, data + size);
  zov_cAniTable table;
  if (!table.Open(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    if (table.IsOpen() || table.GetRecordCount() != 0) __builtin_trap();
    return 0;
  }
  if (std::strlen(table.GetFrameSetName()) >= ZOV_ANI_NAME_SIZE) __builtin_trap();
  int32_t sum = 0;
  for (uint32_t i = 0; i < table.GetRecordCount(); ++i) {
    zov_AniRecord r = table.GetRecord(i);
    if (!r.bytes) __builtin_trap();
    for (uint32_t f = 0; f < r.frameCount; ++f) sum += r.Entry(f);
    char name[ZOV_ANI_RECORD_NAME_SIZE + 1];
    std::memcpy(name, r.Name(), ZOV_ANI_RECORD_NAME_SIZE);
    name[ZOV_ANI_RECORD_NAME_SIZE] = 0;
    int32_t found = table.Find(name);
    if (found < 0 || static_cast<uint32_t>(found) > i) __builtin_trap();
  }
  (void)sum;
  return 0;
}
