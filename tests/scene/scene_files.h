// Test files for the scene's loaders: pictures written byte by byte (TGA),
// frame-set descriptions through the parameter-file writer, and a renderer
// on the fake GL with the registry's device and its managers.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/util/diagnostics.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "tests/render/texture/texture_fixture.h"
#include "tools/paramfile/param_writer.h"

namespace scenefiles {

inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The colour of texel (x, y) of the test pictures: 0xAARRGGBB.
inline uint32_t Texel(int x, int y) {
  return 0xFF000000u | uint32_t(x * 7 & 0xFF) << 16 | uint32_t(y * 13 & 0xFF) << 8 | uint32_t((x ^ y) & 0xFF);
}

// An uncompressed TGA, top row first: 32 bits (alpha from alpha(x, y)), 24
// bits, or 8-bit grey (the alpha function's value).
inline std::vector<uint8_t> Tga(int w, int h, int bits, uint32_t (*colour)(int, int) = Texel,
                                uint8_t (*alpha)(int, int) = nullptr) {
  std::vector<uint8_t> b = {0, 0, uint8_t(bits == 8 ? 3 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), uint8_t(bits),
                            uint8_t(0x20 | (bits == 32 ? 8 : 0))};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = colour(x, y);
      uint8_t a = alpha ? alpha(x, y) : uint8_t(c >> 24);
      if (bits == 8) {
        b.push_back(a);
        continue;
      }
      b.push_back(uint8_t(c));
      b.push_back(uint8_t(c >> 8));
      b.push_back(uint8_t(c >> 16));
      if (bits == 32) b.push_back(a);
    }
  }
  return b;
}

// One 24-byte source entry.
inline void Entry(std::vector<uint8_t>* out, int32_t page, int32_t x, int32_t y, uint16_t w, uint16_t h, int16_t hx,
                  int16_t hy) {
  auto put32 = [out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [out](uint16_t v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
  };
  put32(uint32_t(page));
  put32(uint32_t(x));
  put32(uint32_t(y));
  put16(w);
  put16(h);
  put16(uint16_t(hx));
  put16(uint16_t(hy));
  put32(0xDDDDDDDDu);  // not read
}

// A frame-set description: root fields, one "GfxFile" node per picture, and
// the "Sprite" node holding the entries.
inline bool WriteTex(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields,
                     const std::vector<std::string>& pictures, const std::vector<uint8_t>& entries) {
  paramwriter::Node root;
  root.name = "FrameSet";
  root.fields = fields;
  for (const std::string& p : pictures) {
    paramwriter::Node page;
    page.name = "GfxFile";
    page.fields = {{"GfxFile", p}};
    root.children.push_back(page);
  }
  paramwriter::Node sprite;
  sprite.name = "Sprite";
  sprite.leaf = true;
  sprite.data = entries;
  root.children.push_back(sprite);
  std::vector<uint8_t> bytes;
  std::string error;
  return paramwriter::Write(root, paramwriter::Options(), &bytes, &error) && WriteBytes(path, bytes);
}

inline std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

inline void CollectReport(const char* text) { Reports().push_back(text ? text : ""); }

}  // namespace scenefiles

// The renderer on the fake GL, the picture library, the registry with its
// device and managers, a folder of its own for files, and reports collected.
class SceneFiles : public TextureFixture {
 protected:
  void SetUp() override {
    core_ParamPoolInit(4096, 0);
    StartTextures(64, 4, 0, false, false, 4, 1, MeshCount());
    registry_ = new zov_cResRegistry2D();
    // The managers alone: the device's start would open the main display.
    zov_cResRegistry::GetDevice()->MakeManagers2D();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::string(::testing::TempDir()) + "scene_files_" + info->test_suite_name() + "_" + info->name() + "/";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    scenefiles::Reports().clear();
    oldHandler_ = core_FileGetErrorHandler();
    core_FileSetErrorHandler(scenefiles::CollectReport);
  }
  void TearDown() override {
    core_FileSetErrorHandler(oldHandler_);
    delete zov_cResRegistry::GetDevice();
    delete registry_;
  }
  // Mesh descriptors the renderer is started with (none unless a suite asks).
  virtual uint32_t MeshCount() const { return 0; }
  zov_cGfxDevice* Device() { return zov_cResRegistry::GetDevice(); }
  std::string Path(const std::string& name) const { return dir_ + name; }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(scenefiles::WriteBytes(Path(name), bytes));
  }
  const std::vector<std::string>& Reports() const { return scenefiles::Reports(); }

  zov_cResRegistry* registry_ = nullptr;
  std::string dir_;
  core_FileErrorHandler oldHandler_ = nullptr;
};
