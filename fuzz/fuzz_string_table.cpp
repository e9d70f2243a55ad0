// String-table loading over arbitrary bytes, then column selection and look-ups.
#include <cstdint>
#include <cstring>

#include "core/text/string_table.h"
#include "fuzz/quiet_file_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  if (size < 2 || size > (1u << 20)) return 0;
  core_cStringTable table;
  if (!table.LoadFromMemory(data + 1, static_cast<uint32_t>(size - 1))) return 0;
  // The first byte sets how many columns are tried, from 4 to 11.
  for (uint32_t column = 0; column < 4u + data[0] % 8; ++column) {
    table.SelectColumn(column);
    for (uint32_t i = 0; i < table.Count() && i < 64; ++i) {
      char key[9] = {0};
      // The key comes from the input itself, 16 bytes apart after an 8-byte start: i = 2 copies
      // data[41] to data[48]. The ninth byte of key stays zero and ends it.
      std::memcpy(key, data + 1 + 8 + 16 * i, 8);
      const char* text = table.Find(key);
      if (text) (void)std::strlen(text);
    }
  }
  return 0;
}
