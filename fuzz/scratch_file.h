// Targets whose reader takes a file name: a per-process scratch folder in
// memory when there is one (else /tmp), removed with its files at exit.
#pragma once
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& fuzzScratchDir() {
  static const std::string dir = [] {
    const std::string tag = "/vivar_fuzz_" + std::to_string(getpid());
    std::error_code ec;
    std::string d = "/dev/shm" + tag;
    if (!std::filesystem::create_directories(d, ec) && !std::filesystem::is_directory(d)) {
      d = "/tmp" + tag;
      std::filesystem::create_directories(d, ec);
    }
    static std::string kept = d;
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(kept, e);
    });
    return d + "/";
  }();
  return dir;
}

// Writes the bytes to name in the scratch folder; its path, or "" on failure.
inline std::string fuzzWriteScratch(const char* name, const uint8_t* data, size_t size) {
  std::string path = fuzzScratchDir() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok ? path : "";
}
