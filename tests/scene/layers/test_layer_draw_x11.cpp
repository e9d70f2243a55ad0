// Tiled layers drawn on Mesa under a real X server through the drawing
// device's layer walk: a level made by the level writer (tiles of 16,
// clusters of 64 pixels) scrolls right one cluster width a step in a
// 512 x 384 window; each step locks exactly one new column of clusters and
// releases one, and the tile colours are read back at known pixels. A
// second level with two VRAM places shows a cluster uploaded into the place
// it took from another. Screenshots are written beside the test.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "core/params/profile.h"
#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/layers/layer_clusters.h"
#include "scene/layers/layer_gfx_ex.h"
#include "scene/layers/layer_item.h"
#include "scene/resources/res_registry.h"
#include "tests/support/screenshot.h"
#include "tools/layerfile/layer_writer.h"

namespace {

const int kWidth = 512, kHeight = 384;
const int kCluster = 64;  // pixels

struct Rgb {
  int r, g, b;
};

class LayerDrawX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    glfw_SetBackend(glfw_X11Backend());
    if (!glfwInit()) return;
    vadurovParams params = {};
    params.textureHandles = 64;
    params.uvChannels = 2;
    params.displayLists2D = 512;
    vadurov_GetMemorySize(&params);
    params.memorySize += 8u << 20;
    block_ = new std::vector<uint8_t>(params.memorySize + 32, 0);
    params.memory = block_->data();
    vadurov_Init(&params);
    picSettings s = {};
    s.width = s.height = 1024;
    s.bytesPerPixel = 4;
    picGetBufferSize(&s);
    pictures_ = new std::vector<uint8_t>(s.bufferSize, 0);
    s.memory = pictures_->data();
    picInit(&s);
    core_ParamPoolInit(4000, 0);
    g_Profile.m_Width = kWidth;
    g_Profile.m_Height = kHeight;
    registry_ = new zov_cResRegistry2D();
    main_ = registry_->InitDevice(nullptr);
    dir_ = std::string(::testing::TempDir()) + "scene_layer_draw_x11/";
    std::filesystem::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    if (registry_) {
      delete zov_cResRegistry::GetDevice();
      delete registry_;
    }
    glfwTerminate();
    delete block_;
    delete pictures_;
    if (display_) XCloseDisplay(display_);
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_NE(main_, nullptr) << "no window";
  }
  void TearDown() override {
    item_.reset();
    boo_.reset();
  }
  // A layer item over the level written under name.
  zov_c2DLayerItem* Load(const layerwriter::Level& level, const std::string& name, int maxVram, int maxLayer) {
    std::string error;
    EXPECT_TRUE(layerwriter::WriteLevel(level, dir_ + name, &error)) << error;
    boo_.reset(new core_cParamFile());
    if (!boo_->Load(core_cString((dir_ + name + ".boo").c_str()), 0)) return nullptr;
    core_cParam p;
    p.SetField("GfxFile", (dir_ + name).c_str()).SetField("ClusterFile", (dir_ + name).c_str());
    p.SetField("TextureWidth", "256").SetField("TextureHeight", "256");
    p.SetField("MaxVRamClusters", std::to_string(maxVram).c_str());
    p.SetField("MaxLayerClusters", std::to_string(maxLayer).c_str());
    p.SetHandle("FromBoo", boo_->GetRoot()->GetFirstChild());
    item_.reset(new zov_c2DLayerItem(name.c_str(), nullptr, &p));
    return item_->GetLayerClusters() ? item_.get() : nullptr;
  }
  // One frame: the view scrolled to x, the visibility update, the layer
  // walk through the device; the picture stays in the back buffer.
  static void Frame(zov_c2DLayerItem* item, float scroll, float width = kWidth) {
    zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
    vadurov_SetViewport(0, 0, kWidth, kHeight);
    vadurov_SetClearColor(1.0f, 0.0f, 0.25f, 0.125f);
    vadurov_Clear(3);
    vadurov_DisableState(ZOV_STATE_DEPTH_TEST);
    const float ortho[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetProjection(ortho);
    device->SetViewMatrix(identity);
    const float affine[6] = {1, 0, 0, 1, -scroll, 0};
    device->SetModelTransform(affine);
    item->UpdateVisible(scroll, 0, scroll + width, kHeight);
    device->DrawLayer(item, 1.0f, 0, 0);
    vrGL.glFinish();
  }
  static Rgb At(int x, int y) {
    vrPixel p = vrReadPixel(x, kHeight - 1 - y);
    return {p.r, p.g, p.b};
  }
  // The colour the pattern level shows at map pixel (mx, my).
  static Rgb Expected(int mx, int my, int columns, int vram) {
    const int k = (my / kCluster) * columns + mx / kCluster;
    const int i = ((my % kCluster) / 16) * 4 + (mx % kCluster) / 16;
    const uint32_t block = uint32_t((k % vram) * 16 + i);
    if (block == 0) return {0, 64, 32};  // an empty cell: the clear colour
    const uint32_t c = layerwriter::PatternColour(block);
    return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
  }
  static void Shot(const std::string& name) { EXPECT_EQ(vrWriteScreenshot(name, 0, 0, kWidth, kHeight), ""); }

  std::unique_ptr<core_cParamFile> boo_;
  std::unique_ptr<zov_c2DLayerItem> item_;
  static Display* display_;
  static std::vector<uint8_t>* block_;
  static std::vector<uint8_t>* pictures_;
  static zov_cResRegistry* registry_;
  static zov_cDisplayDevice* main_;
  static std::string dir_;
};
Display* LayerDrawX11::display_ = nullptr;
std::vector<uint8_t>* LayerDrawX11::block_ = nullptr;
std::vector<uint8_t>* LayerDrawX11::pictures_ = nullptr;
zov_cResRegistry* LayerDrawX11::registry_ = nullptr;
zov_cDisplayDevice* LayerDrawX11::main_ = nullptr;
std::string LayerDrawX11::dir_;

bool Near(int a, int b) { return std::abs(a - b) <= 2; }
#define EXPECT_RGB(pixel, want)                                                                                 \
  EXPECT_TRUE(Near((pixel).r, (want).r) && Near((pixel).g, (want).g) && Near((pixel).b, (want).b))            \
      << "(" << (pixel).r << ", " << (pixel).g << ", " << (pixel).b << ") for (" << (want).r << ", " << (want).g \
      << ", " << (want).b << ")"

TEST_F(LayerDrawX11, ScrollingOneClusterWidthAStepLocksOneColumnAndShowsItsTiles) {
  const int columns = 20, rows = 6, vram = 8;
  zov_c2DLayerItem* item = Load(layerwriter::PatternLevel(columns, rows, vram), "scroll", 16, 64);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->GetLayerGfx()->IsReady());
  for (int step = 0; step < 4; ++step) {
    const int scroll = step * kCluster;
    const uint32_t locks = item->GetLockCount(), releases = item->GetReleaseCount();
    Frame(item, float(scroll));
    if (step == 0) {
      EXPECT_EQ(item->GetLockCount(), uint32_t(8 * rows));  // eight columns of six
    } else {
      EXPECT_EQ(item->GetLockCount() - locks, uint32_t(rows)) << step;
      EXPECT_EQ(item->GetReleaseCount() - releases, uint32_t(rows)) << step;
    }
    // Tile centres across the window and at its edges.
    const int xs[] = {8, 24, 72, 200, 263, 330, 503};
    const int ys[] = {8, 40, 100, 190, 260, 375};
    for (int x : xs)
      for (int y : ys) EXPECT_RGB(At(x, y), Expected(x + scroll, y, columns, vram)) << x << "," << y << " step " << step;
    Shot("scene_layer_scroll_" + std::to_string(step) + ".png");
    vadurov_SwapBuffers(1);
  }
  // Half a cluster further: nine columns in view, the tiles still in place.
  Frame(item, float(4 * kCluster + 32));
  EXPECT_RGB(At(5, 5), Expected(4 * kCluster + 37, 5, columns, vram));
  EXPECT_RGB(At(kWidth - 3, 100), Expected(4 * kCluster + 32 + kWidth - 3, 100, columns, vram));
  Shot("scene_layer_scroll_half.png");
  vadurov_SwapBuffers(1);
}

TEST_F(LayerDrawX11, AClusterTakingAReleasedVramPlaceIsUploadedThere) {
  // Three layer clusters on VRAM clusters 0, 1, 2 (A, B, C), two places.
  const int columns = 3, rows = 1, vram = 3;
  zov_c2DLayerItem* item = Load(layerwriter::PatternLevel(columns, rows, vram), "evict", 2, 4);
  ASSERT_NE(item, nullptr);
  zov_c2DLayerGfxEx* gfx = item->GetLayerGfx();
  const uint16_t A = 0, B = 1, C = 2;
  gfx->LockClusters(&A, 1);
  gfx->LockClusters(&B, 1);
  const uint16_t placeA = gfx->PlaceOf(A);
  gfx->UnlockClusters(&A, 1);
  gfx->UnlockClusters(&B, 1);
  gfx->LockClusters(&C, 1);
  EXPECT_EQ(gfx->PlaceOf(C), placeA) << "C takes A's place, released first";
  // The view shows only the third map cluster (C's tiles): drawn from A's
  // old place on the page, in C's colours.
  Frame(item, float(2 * kCluster), float(kCluster));
  for (int x : {2 * kCluster + 8, 2 * kCluster + 40})
    for (int y : {8, 56}) EXPECT_RGB(At(x - 2 * kCluster, y), Expected(x, y, columns, vram)) << x << "," << y;
  EXPECT_RGB(At(kCluster + 8, 8), (Rgb{0, 64, 32}));  // outside the visible rectangle: nothing drawn
  Shot("scene_layer_evict.png");
  vadurov_SwapBuffers(1);
  gfx->UnlockClusters(&C, 1);
}

}  // namespace
