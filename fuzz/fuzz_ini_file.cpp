// Ini parsing over arbitrary text, then section and key look-ups.
#include <cstdint>

#include "core/text/engine_string.h"
#include "core/text/ini_file.h"
#include "fuzz/quiet_file_errors.h"

// Parses up to 1 MiB of input as ini text, then queries it through both getters, with empty
// section and key names and an 8-byte buffer shorter than the 12-character default.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  if (size > (1u << 20)) return 0;
  core_cIniFile ini;
  ini.Parse(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  core_cString value;
  ini.GetString("Main", "x", "", &value, 0, 0);
  ini.GetString("", "", "", &value, 0, 1);
  char small[8];
  ini.GetValue("a", "b", "default text", small, sizeof small, 0, 0);
  return 0;
}
