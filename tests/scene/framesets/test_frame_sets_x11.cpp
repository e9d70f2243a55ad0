// Frame sets on Mesa under a real X server: a set written by the data maker
// is loaded through the frame-set manager, its page read back from GL
// equals the page picture, and each frame drawn with vrGL's own calls at
// its frame record's UVs shows that frame's pixels, and so does each frame
// drawn as a sprite through the drawing device; a 24-bit TGA page draws
// as its 32-bit twin.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on
#include <lodepng.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/framework_files.h"
#include "core/params/param.h"
#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/render_internal.h"
#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/objects/draw_packet.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/resources/res_registry.h"
#include "scene/textures/gl_texture.h"
#include "tests/scene/scene_files.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_gl_fixture.h"
#include "tools/datamaker/frameset.h"

namespace {

// Frame k: its left half one colour, its right half another, opaque.
struct Tile {
  int w, h;
  int left, right;  // 0xRRGGBB
};
const Tile kTiles[] = {{24, 16, 0xE03020, 0x20C040}, {16, 32, 0x2050E0, 0xF0F020},
                       {40, 12, 0x808080, 0x10E0E0}, {12, 12, 0xC020B0, 0x000000}};  // not magenta: the renderer keys it out

class FrameSetsX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    X11GlOptions options;
    options.paramPool = 4096;
    if (!gl_.Open(options)) return;
    opened_ = vadurov_SetScreen(640, 480, 24, 0, 0) == 1;
  }
  static void TearDownTestSuite() {
    if (opened_) vrRenderShutdown();
    gl_.Close();
  }
  void SetUp() override {
    if (!gl_.display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(opened_) << "no GL window";
    registry_ = new zov_cResRegistry2D();
    zov_cResRegistry::GetDevice()->MakeManagers2D();
    dir_ = std::string(::testing::TempDir()) + "scene_frame_sets_x11/";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    core_FileSetBaseFolder(dir_.c_str());
  }
  void TearDown() override {
    core_FileSetBaseFolder("");
    delete zov_cResRegistry::GetDevice();
    delete registry_;
  }
  zov_cFrameSetRes* Get(const char* name) { return zov_cResRegistry::GetDevice()->GetFrameSetRes(name, nullptr); }

  // Level 0 of record n as BGRA words.
  static std::vector<uint32_t> ReadLevel(int n, GLint* w, GLint* h) {
    vrGL.glBindTexture(VR_GL_TEXTURE_2D, vadurov_TextureRecordAt(n)->glName);
    vrGL.glGetTexLevelParameteriv(VR_GL_TEXTURE_2D, 0, VR_GL_TEXTURE_WIDTH, w);
    vrGL.glGetTexLevelParameteriv(VR_GL_TEXTURE_2D, 0, VR_GL_TEXTURE_HEIGHT, h);
    std::vector<uint32_t> words(size_t(*w) * size_t(*h), 0xDEADBEEF);
    vrGL.glPixelStorei(VR_GL_PACK_ALIGNMENT, 1);
    vrGL.glGetTexImage(VR_GL_TEXTURE_2D, 0, VR_GL_BGRA, VR_GL_UNSIGNED_BYTE, words.data());
    return words;
  }
  static void Begin2D() {
    vrGL.glViewport(0, 0, 640, 480);
    vrGL.glMatrixMode(VR_GL_PROJECTION);
    vrGL.glLoadIdentity();
    vrGL.glOrtho(0, 640, 0, 480, -1, 1);
    vrGL.glMatrixMode(VR_GL_MODELVIEW);
    vrGL.glLoadIdentity();
    vrGL.glDisable(VR_GL_DEPTH_TEST);
    vrGL.glDisable(VR_GL_CULL_FACE);
    vrGL.glDisable(VR_GL_LIGHTING);
    vrGL.glDisable(VR_GL_BLEND);
    vrGL.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
  }
  // Frame f of set at window (x, y) (bottom-left, GL's y), one pixel a
  // texel, its first texture row at the top.
  static void DrawFrame(const zov_cFrameSetRes* set, uint32_t f, int x, int y) {
    const zov_FrameRecord* r = set->GetFrame(f);
    vadurov_BindTexture(0, set->GetPage(r->texture / 4, 0)->GetTextureNumber(), 0);
    vrGL.glTexEnvi(VR_GL_TEXTURE_ENV, VR_GL_TEXTURE_ENV_MODE, VR_GL_REPLACE);
    const float x0 = float(x), y0 = float(y), x1 = float(x + r->width), y1 = float(y + r->height);
    vrGL.glBegin(VR_GL_QUADS);
    vrGL.glTexCoord2f(r->u0, r->v0);
    vrGL.glVertex2f(x0, y1);
    vrGL.glTexCoord2f(r->u1, r->v0);
    vrGL.glVertex2f(x1, y1);
    vrGL.glTexCoord2f(r->u1, r->v1);
    vrGL.glVertex2f(x1, y0);
    vrGL.glTexCoord2f(r->u0, r->v1);
    vrGL.glVertex2f(x0, y0);
    vrGL.glEnd();
    vadurov_BindTexture(0, -1, 0);
  }
  static void ExpectRgb(int x, int y, int rgb) {
    vrPixel p = vrReadPixel(x, y);
    EXPECT_EQ(p.r, rgb >> 16 & 255) << "at " << x << "," << y;
    EXPECT_EQ(p.g, rgb >> 8 & 255) << "at " << x << "," << y;
    EXPECT_EQ(p.b, rgb & 255) << "at " << x << "," << y;
  }

  static X11GlSession gl_;
  static bool opened_;
  zov_cResRegistry* registry_ = nullptr;
  std::string dir_;
};
X11GlSession FrameSetsX11::gl_;
bool FrameSetsX11::opened_ = false;

TEST_F(FrameSetsX11, DataMakerSetLoadsAndEachFrameDrawsItsPixels) {
  std::vector<datamaker::Frame> frames;
  for (const Tile& t : kTiles) {
    datamaker::Canvas c(t.w, t.h, datamaker::Rgb(t.left));
    for (int y = 0; y < t.h; ++y)
      for (int x = t.w / 2; x < t.w; ++x) c.At(x, y) = datamaker::Rgb(t.right);
    frames.push_back(datamaker::Centred(c));
  }
  std::string error;
  ASSERT_TRUE(datamaker::WriteFrameSet(dir_, "tiles", frames, &error)) << error;

  zov_cFrameSetRes* set = Get("tiles.tex");
  ASSERT_EQ(set->GetSpriteCount(), 4);
  zov_cGLTexture* page = set->GetPage(0, 0);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->GetTextureNumber(), 0);

  // The page in GL equals the page picture.
  std::vector<unsigned char> png;
  unsigned pw = 0, ph = 0;
  ASSERT_EQ(lodepng::decode(png, pw, ph, dir_ + "tiles.png"), 0u);
  GLint gw = 0, gh = 0;
  std::vector<uint32_t> words = ReadLevel(page->GetTextureNumber(), &gw, &gh);
  ASSERT_EQ(unsigned(gw), pw);
  ASSERT_EQ(unsigned(gh), ph);
  EXPECT_EQ(page->GetWidth(), gw);
  int differing = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const unsigned char* p = &png[4 * i];
    uint32_t want = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    if (words[i] != want) ++differing;
  }
  EXPECT_EQ(differing, 0);

  // Each frame drawn at its UVs shows its two halves, and its size and
  // hotspot are the data maker's.
  Begin2D();
  int x = 20;
  for (uint32_t k = 0; k < 4; ++k) {
    const Tile& t = kTiles[k];
    const zov_FrameRecord* r = set->GetFrame(k);
    EXPECT_EQ(r->width, t.w);
    EXPECT_EQ(r->height, t.h);
    EXPECT_EQ(r->hotspotX, t.w / 2);
    DrawFrame(set, k, x, 200);
    x += t.w + 20;
  }
  vrGL.glFinish();
  x = 20;
  for (const Tile& t : kTiles) {
    for (int y : {200 + 1, 200 + t.h / 2, 200 + t.h - 2}) {
      ExpectRgb(x + 1, y, t.left);
      ExpectRgb(x + t.w / 2 - 2, y, t.left);
      ExpectRgb(x + t.w / 2 + 1, y, t.right);
      ExpectRgb(x + t.w - 2, y, t.right);
    }
    x += t.w + 20;
  }

  // The same frames as sprites through the drawing device, each with its
  // hotspot at (100 + 60k, 300) in window pixels counted from the top.
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float ortho[16] = {2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  device->SetViewMatrix(identity);
  device->SetProjection(ortho);
  {
    zov_cFrameSetEx sprite("tiles", nullptr, nullptr);
    core_cParam p("FrameSet=tiles.tex");
    sprite.Init(p);
    ASSERT_EQ(sprite.GetFrameCount(), 4);
    for (int k = 0; k < 4; ++k) {
      sprite.SetFrame(k);
      const float place[6] = {1, 0, 0, 1, float(100 + 60 * k), 300};
      device->SetModelTransform(place);
      zov_cDrawPacket packet = {};
      packet.m_Alpha = 1.0f;
      ASSERT_TRUE(sprite.Draw(&packet));
      device->DrawItem(&packet);
    }
    vrGL.glFinish();
    for (int k = 0; k < 4; ++k) {
      const Tile& t = kTiles[k];
      const int cx = 100 + 60 * k, cy = 479 - 300;  // the hotspot, GL's y
      ExpectRgb(cx - t.w / 2 + 1, cy, t.left);
      ExpectRgb(cx - 2, cy, t.left);
      ExpectRgb(cx + 1, cy, t.right);
      ExpectRgb(cx + t.w / 2 - 2, cy + t.h / 2 - 1, t.right);
    }
  }
  std::string shot = vrWriteScreenshot("scene_frame_sets_x11.png", 0, 0, 640, 480);
  EXPECT_TRUE(shot.empty()) << shot;
  set->Release();
}

TEST_F(FrameSetsX11, TwentyFourBitPageDrawsAsItsThirtyTwoBitTwin) {
  ASSERT_TRUE(scenefiles::WriteBytes(dir_ + "rgb.tga", scenefiles::Tga(64, 32, 24)));
  ASSERT_TRUE(scenefiles::WriteBytes(dir_ + "rgba.tga", scenefiles::Tga(64, 32, 32)));
  std::vector<uint8_t> e;
  scenefiles::Entry(&e, 0, 4, 2, 48, 24, 0, 0);
  ASSERT_TRUE(scenefiles::WriteTex(dir_ + "rgb.tex", {{"NbSprites", "1"}}, {"rgb.tga"}, e));
  ASSERT_TRUE(scenefiles::WriteTex(dir_ + "rgba.tex", {{"NbSprites", "1"}}, {"rgba.tga"}, e));
  zov_cFrameSetRes* a = Get("rgb.tex");
  zov_cFrameSetRes* b = Get("rgba.tex");
  ASSERT_EQ(a->GetSpriteCount(), 1);
  ASSERT_EQ(b->GetSpriteCount(), 1);
  Begin2D();
  DrawFrame(a, 0, 100, 100);
  DrawFrame(b, 0, 300, 100);
  vrGL.glFinish();
  int differing = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 48; ++x) {
      vrPixel p = vrReadPixel(100 + x, 100 + y), q = vrReadPixel(300 + x, 100 + y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // And both show the source: texel (4 + 10, 2 + 5) of the picture.
  uint32_t want = scenefiles::Texel(14, 7);
  vrPixel p = vrReadPixel(100 + 10, 100 + 24 - 1 - 5);
  EXPECT_EQ(p.r, want >> 16 & 255);
  EXPECT_EQ(p.g, want >> 8 & 255);
  EXPECT_EQ(p.b, want & 255);
  std::string shot = vrWriteScreenshot("scene_frame_sets_tga_x11.png", 0, 0, 640, 480);
  EXPECT_TRUE(shot.empty()) << shot;
  a->Release();
  b->Release();
}

}  // namespace
