// Mounts arbitrary bytes as an archive (in memory and from a file) and reads
// every entry through the file layer with reads of mixed sizes and seeks.
// The first entries are given the keys of known names so that they can be
// opened.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/archive_format.h"
#include "core/files/file_layer.h"

namespace {
const char* const kNames[] = {"f0", "f1", "f2", "f3"};
std::vector<uint8_t> g_Memory;
std::string g_Path;

void Init() {
  vrBigFileSettings s = {64, 2, {16, 16}, 40, 0, nullptr};
  vrBigFileCheckSettings(&s);
  g_Memory.assign(s.memorySize, 0);
  s.memory = g_Memory.data();
  if (!vrBigFileInit(&s)) __builtin_trap();
  // A memory-backed folder when there is one: the file is rewritten per input.
  const std::string tag = "/fuzz_archive_" + std::to_string(getpid()) + ".data";
  g_Path = "/dev/shm" + tag;
  if (std::FILE* probe = std::fopen(g_Path.c_str(), "wb")) std::fclose(probe);
  else g_Path = "/tmp" + tag;
  std::atexit([] { unlink(g_Path.c_str()); });
  // Opens in memory archives are traced on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) __builtin_trap();
}

void ReadEverything(uint32_t seed) {
  uint8_t buf[40000];
  for (const char* name : kNames) {
    vrFile f = vrFileOpen(name);
    if (!f) continue;
    const uint32_t size = vrFileSize(f);
    uint32_t piece = 1 + seed % 40000;
    for (int i = 0; i < 64 && vrFileEof(f); ++i) {
      if (vrFileRead(buf, 1, piece, f) == 0) break;
      if (vrFileTell(f) > size) __builtin_trap();
      piece = 1 + (piece * 7919u + 13) % 40000;
    }
    if (vrFileSeek(&f, static_cast<uint32_t>(seed % (static_cast<uint64_t>(size) + 2)), seed & 1 ? 0 : 2) == 0 && f && vrFileTell(f) > size) __builtin_trap();
    if (f) vrFileGetc(f);
    if (f && vrFileClose(f) != 0) __builtin_trap();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_Memory.empty()) Init();
  std::vector<uint8_t> bytes(data, data + size);
  // Give the first entries the keys of the known names.
  for (uint32_t i = 0; i < 4; ++i) {
    size_t at = VR_BIGFILE_HEADER_SIZE + i * VR_BIGFILE_ENTRY_SIZE;
    if (at + 4 > bytes.size()) break;
    uint32_t key;
    vrBigFileKey(kNames[i], &key);
    vrStore32LE(bytes.data() + at, key);
  }
  const uint32_t seed = size >= 4 ? vrLoad32LE(data + size - 4) : 0;
  if (vrBigFileMountStatic(bytes.data(), static_cast<uint32_t>(bytes.size()))) ReadEverything(seed);
  vrBigFileUnmountAll();
  if (std::FILE* f = std::fopen(g_Path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (vrBigFileMount(g_Path.c_str())) ReadEverything(seed);
    vrBigFileUnmountAll();
  }
  return 0;
}
