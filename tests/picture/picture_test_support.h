// Shared pieces of the picture tests: a library set up over a heap block,
// fixture files, expected pixels from PPM / PAM files, and loads from memory.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "picture/pic_formats.h"
#include "picture/picture.h"

namespace pictest {

inline std::string FixturePath(const std::string& name) {
  return std::string(VIVAR_SOURCE_DIR) + "/tests/picture/fixtures/" + name;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline std::vector<uint8_t> Fixture(const std::string& name) {
  std::vector<uint8_t> b = ReadBytes(FixturePath(name));
  EXPECT_FALSE(b.empty()) << name;
  return b;
}

// Pixels of a PPM (P6) or PAM (P7) file as R, G, B, A bytes.
struct Expected {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

inline Expected ReadPnm(const std::string& path) {
  std::vector<uint8_t> b = ReadBytes(path);
  Expected e;
  std::string text(b.begin(), b.end());
  size_t data = 0;
  int depth = 3, maxval = 255;
  if (text.compare(0, 2, "P6") == 0) {
    std::istringstream in(text.substr(2));
    in >> e.width >> e.height >> maxval;
    data = 2 + size_t(in.tellg()) + 1;
  } else if (text.compare(0, 2, "P7") == 0) {
    size_t end = text.find("ENDHDR\n");
    std::istringstream in(text.substr(3, end - 3));
    std::string key;
    while (in >> key) {
      if (key == "WIDTH") in >> e.width;
      else if (key == "HEIGHT") in >> e.height;
      else if (key == "DEPTH") in >> depth;
      else if (key == "MAXVAL") in >> maxval;
      else if (key == "TUPLTYPE") in >> key;
    }
    data = end + 7;
  }
  EXPECT_EQ(maxval, 255) << path;
  const size_t n = size_t(e.width) * e.height;
  EXPECT_GE(b.size(), data + n * depth) << path;
  e.rgba.resize(n * 4);
  for (size_t i = 0; i < n && data + i * depth + depth <= b.size(); ++i) {
    const uint8_t* p = &b[data + i * depth];
    e.rgba[i * 4] = p[0];
    e.rgba[i * 4 + 1] = depth >= 3 ? p[1] : p[0];
    e.rgba[i * 4 + 2] = depth >= 3 ? p[2] : p[0];
    e.rgba[i * 4 + 3] = depth == 4 ? p[3] : depth == 2 ? p[1] : 255;
  }
  return e;
}

// Loads bytes as if from an open file of the given name.
inline int LoadBytes(const std::string& name, const std::vector<uint8_t>& bytes, picImage* r,
                     uint32_t target = 0, uint32_t forcedType = 0) {
  picMemorySource src;
  picInput in = picInputFromMemory(&src, bytes.data(), uint32_t(bytes.size()));
  return picLoadInput(name.c_str(), &in, uint32_t(bytes.size()), r, target, forcedType, false);
}

// Worst channel difference between a format-7 picture and expected pixels;
// 1000 when the sizes differ.
inline int MaxDifference(const picImage& r, const Expected& e, bool withAlpha = true) {
  if (r.width != e.width || r.height != e.height || r.format != PIC_FMT_ARGB32) return 1000;
  int worst = 0;
  for (size_t i = 0, n = size_t(e.width) * e.height; i < n; ++i) {
    const uint8_t* p = r.pixels + i * 4;  // B, G, R, A
    const uint8_t* q = &e.rgba[i * 4];
    const int d[4] = {p[2] - q[0], p[1] - q[1], p[0] - q[2], withAlpha ? p[3] - q[3] : 0};
    for (int k : d) worst = std::max(worst, std::abs(k));
  }
  return worst;
}

// The library over a heap block sized for pictures up to w x h x 4.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override { InitLibrary(512, 512, 4); }
  void InitLibrary(uint32_t w, uint32_t h, uint32_t bpp) {
    settings_ = picSettings{w, h, bpp, 0, nullptr};
    ASSERT_EQ(picGetBufferSize(&settings_), 1);
    block_.assign(settings_.bufferSize, 0xCD);
    settings_.memory = block_.data();
    ASSERT_EQ(picInit(&settings_), 1);
  }
  std::string TempPath(const std::string& name) {
    return std::string(VIVAR_BINARY_DIR) + "/picture_test_" + name;
  }
  picImage Blank() {
    picImage r;
    std::memset(&r, 0, sizeof r);
    return r;
  }
  picSettings settings_{};
  std::vector<uint8_t> block_;
};

}  // namespace pictest
