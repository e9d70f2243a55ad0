// Shared helpers for the file layer tests: a scratch folder and file makers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file_layer_state.h"

namespace filetest {

// Bytes that compress a little (runs) or not at all (noise), reproducibly.
inline std::vector<uint8_t> Bytes(size_t n, uint32_t seed, bool compressible = false) {
  std::vector<uint8_t> v(n);
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1664525u + 1013904223u;
    v[i] = compressible ? static_cast<uint8_t>((i / 64) % 7 + (x >> 30)) : static_cast<uint8_t>(x >> 24);
  }
  return v;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A fresh folder under the build tree, removed afterwards. Checks that every
// test leaves no file open.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::absolute(std::string("scratch_") + info->test_suite_name() + "_" + info->name()).string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    EXPECT_EQ(vrFileLayerGetState().depth, 0) << "a file was left open";
    vrBigFileUnmountAll();
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

}  // namespace filetest
