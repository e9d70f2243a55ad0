// The machine profile over arbitrary parameter-file bytes: the whole read,
// then the default bank. Memory entries stay within their three slots, their
// names terminated, and a bank is always there at the end.
#include <cstdint>
#include <cstring>

#include "core/params/param_file.h"
#include "core/params/profile.h"
#include "fuzz/param_file_start.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzParamFileStart();
  if (size > (1u << 20)) return 0;
  core_cParamFile file;
  if (!file.LoadFromMemory(data, static_cast<uint32_t>(size), 0)) return 0;
  core_cProfile profile;
  core_ProfileRead(&profile, file.GetRoot());
  core_ProfileEnsureBank(&profile);
  if (profile.m_MemEntryCount < 1 || profile.m_MemEntryCount > CORE_PROFILE_MAX_MEM_ENTRIES) __builtin_trap();
  bool bank = false;
  for (int32_t i = 0; i < profile.m_MemEntryCount; ++i) {
    const core_cProfileMemEntry& e = profile.m_MemEntries[i];
    if (!std::memchr(e.m_Name, 0, sizeof e.m_Name)) __builtin_trap();
    bank = bank || e.m_Type != CORE_MEM_TYPE_VRAM;
  }
  if (!bank) __builtin_trap();
  core_ProfileFitDesktop(&profile, 1 + data[0] * 8);
  return 0;
}
