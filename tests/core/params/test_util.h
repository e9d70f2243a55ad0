// Shared bits of the parameter, profile and string-table tests: a captured
// assertion report and files written into a scratch folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/util/diagnostics.h"

namespace paramtest {

inline std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

inline void Capture(const char* text) {
  if (text) Reports().push_back(text);
}

inline bool Reported(const std::string& part) {
  for (const std::string& r : Reports())
    if (r.find(part) != std::string::npos) return true;
  return false;
}

inline std::string ScratchFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vivar_params";
  std::filesystem::create_directories(dir);
  std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace paramtest
