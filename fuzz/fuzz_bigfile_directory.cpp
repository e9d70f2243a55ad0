// The older BigFile directory over arbitrary bytes: byte 0 the entry count
// (1..8), then that many 52-byte stored entries, then the BigFile itself,
// written to a file and every entry read (into a new block and into a
// buffer of its size), stored or LZSS-packed. The rest of the input is also
// unpacked straight into a buffer whose capacity the last byte sets.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/codecs/lzss.h"
#include "core/files/bigfile_directory.h"
#include "core/memory/allocator.h"
#include "fuzz/quiet_file_errors.h"

namespace {
// Declared sizes above this are cut in the target only: the reader asks the
// heap for what the entry declares, and a real BigFile's entries are small.
constexpr uint32_t kMaxUnpacked = 1u << 16;
std::string g_Path;

void Init() {
  fuzzQuietFileErrors();
  const std::string tag = "/fuzz_bigfile_directory_" + std::to_string(getpid()) + ".data";
  g_Path = "/dev/shm" + tag;
  if (std::FILE* probe = std::fopen(g_Path.c_str(), "wb")) std::fclose(probe);
  else g_Path = "/tmp" + tag;
  std::atexit([] { unlink(g_Path.c_str()); });
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_Path.empty()) Init();
  if (size < 2 || size > (1u << 20)) return 0;

  const uint32_t capacity = data[size - 1] * 97u;
  std::vector<uint8_t> out(capacity + 1, 0xA5);
  const uint32_t written = vrLzssDecode(data + 1, static_cast<int32_t>(size - 2), out.data(), capacity);
  if (written > capacity || out[capacity] != 0xA5) __builtin_trap();

  const int32_t count = 1 + data[0] % 8;
  if (size < 1 + size_t(count) * BIGFILE_ENTRY_SIZE) return 0;
  std::vector<doDivivivizBigFileEntry> entries(count);
  for (int32_t i = 0; i < count; ++i) {
    doDivivivizBigFileEntryRead(&entries[i], data + 1 + i * BIGFILE_ENTRY_SIZE);
    if (std::strlen(entries[i].name) > BIGFILE_NAME_LENGTH) __builtin_trap();
    if (entries[i].unpackedSize > kMaxUnpacked) entries[i].unpackedSize %= kMaxUnpacked;
  }
  const uint8_t* file = data + 1 + count * BIGFILE_ENTRY_SIZE;
  const size_t fileSize = size - 1 - count * BIGFILE_ENTRY_SIZE;
  std::FILE* f = std::fopen(g_Path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(file, 1, fileSize, f);
  std::fclose(f);

  doDivivivizBigFileSetDirectory(g_Path.c_str(), entries.data(), count);
  for (int32_t i = 0; i < count; ++i) {
    if (void* block = doDivivivizBigFileRead(i, nullptr)) core_MemFree(block);
    std::vector<uint8_t> buffer(entries[i].unpackedSize + 1, 0x5A);
    doDivivivizBigFileRead(i, buffer.data());
    if (buffer[entries[i].unpackedSize] != 0x5A) __builtin_trap();  // never past the declared size
    if (entries[i].name[0]) {
      if (void* block = doDivivivizBigFileLoad(entries[i].name, nullptr)) core_MemFree(block);
    }
  }
  // Out of range asks read nothing.
  if (doDivivivizBigFileRead(count, nullptr) || doDivivivizBigFileRead(-1, nullptr)) __builtin_trap();
  doDivivivizBigFileSetDirectory(nullptr, nullptr, 0);
  return 0;
}
