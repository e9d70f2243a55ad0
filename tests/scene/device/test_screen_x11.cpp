// The game's viewport on Mesa under a real X server: a 768 x 1024 window
// opened through the drawing device, a root mode manager with a screen, the
// "ViewPortBook" viewport (target 3072 x 4096, scene camera at (0, 0) and a
// head-up camera), and sprites of flat colours at known scene positions.
// Each frame runs as the game's does (input, tree update, DrawLayers,
// BeginFrame) and is read back at the pixels where the sprites must show,
// before the swap; a screenshot of each case is written beside the test.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "core/framework/framework_input.h"
#include "core/params/param.h"
#include "core/params/profile.h"
#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/fade_words.h"
#include "scene/device/display_device.h"
#include "scene/objects/draw_packet.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task_messages.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"
#include "scene/primitives/frame_set_ex.h"
#include "tests/scene/game_view_x11.h"
#include "tests/scene/scene_files.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_gl_fixture.h"
#include "tests/support/x11_find_window.h"

namespace {

const int kWidth = 768, kHeight = 1024;

// The screen under the mode manager: it keeps the last pointer press.
class Screen : public zov_cTask {
 public:
  Screen(zov_cCreator* creator, const char* name, const core_cParam* params) : zov_cTask(creator, name, params) {}
  int Update() override { return 0; }
  bool Create(int restart) override {
    s_live = this;
    return MarkStarted(restart);
  }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (code == ZOV_MSG_POINTER_PRESSED) {
      ++presses;
      x = zov_IntOf(a);
      y = zov_IntOf(b);
      return 1;
    }
    return zov_cTask::OnMessage(code, a, b, c);
  }
  int presses = 0, x = 0, y = 0;
  static Screen* s_live;
};
Screen* Screen::s_live = nullptr;
zov_cCreatorOf<Screen> g_screenCreator("TestScreen");

// A sprite of one flat colour (no texture), its hotspot in its middle.
class FlatSprite : public zov_c2DMovable {
 public:
  FlatSprite(int w, int h, float r, float g, float b) {
    record = {};
    record.width = static_cast<int16_t>(w);
    record.height = static_cast<int16_t>(h);
    record.textures[0] = record.textures[1] = -1;
    record.hotspotX = w / 2;
    record.hotspotY = h / 2;
    for (auto& c : record.colours) {
      c[0] = r;
      c[1] = g;
      c[2] = b;
    }
    SetBounds(-w / 2.0f, -h / 2.0f, w / 2.0f, h / 2.0f);
  }
  bool Draw(zov_cDrawPacket* packet) override {
    packet->m_Kind = ZOV_KIND_SPRITE;
    packet->m_Object = this;
    packet->m_Sprite = &record;
    return true;
  }
  zov_cSpriteDraw record;
};

struct Rgb {
  int r, g, b;
};

class ScreenX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    X11GlOptions options;
    options.spareBytes = 8u << 20;
    options.paramPool = 4000;
    options.profileWidth = kWidth;
    options.profileHeight = kHeight;
    if (!gl_.Open(options)) return;
    view_.OpenScene(&g_screenCreator);
    if (!view_.OpenViewport("StartTaskType=TestScreen")) return;
    // Red and green in list 0, blue also in the bright list 3.
    AddSprite(-800, -1200, 400, 400, 1, 0, 0, 0);
    AddSprite(800, 1200, 400, 400, 0, 1, 0, 0);
    AddSprite(0, 0, 200, 200, 0, 0, 1, 1);
    AddFrameSetSprite();
    ready_ = true;
  }
  static void TearDownTestSuite() {
    // The frame-set sprite goes back to its creator with its last holder,
    // the render item the scene deletes.
    view_.CloseScene();
    frameSet_ = nullptr;
    sprites_.clear();
    view_.CloseRegistry();
    gl_.Close();
  }
  static void AddSprite(float x, float y, int w, int h, float r, float g, float b, uint32_t bright) {
    sprites_.push_back(std::make_unique<FlatSprite>(w, h, r, g, b));
    zov_cRenderItem* item = view_.scene->CreateLayer(x, y, 0, 1.0f, 1.0f);
    item->SetDevice(sprites_.back().get());
    item->SetVisible(true);
    item->SetDrawable(true);
    item->SetBright(bright);
    view_.scene->GetRootNode()->AddChild(item);
  }
  // A frame set read from its description file: one 64 x 64 frame of four
  // flat quarters (red, green / blue, white, top row first) with its
  // hotspot in the middle, drawn by a "FrameSetEx" sprite scaled by 4 at
  // scene (-800, 1200).
  static uint32_t Quarters(int x, int y) {
    static const uint32_t kQuarter[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
    return kQuarter[y >= 32][x >= 32];
  }
  static void AddFrameSetSprite() {
    const std::string dir = std::string(::testing::TempDir()) + "scene_screen_x11/";
    std::filesystem::create_directories(dir);
    if (!scenefiles::WriteBytes(dir + "quarters.tga", scenefiles::Tga(64, 64, 32, Quarters))) return;
    std::vector<uint8_t> entries;
    scenefiles::Entry(&entries, 0, 0, 0, 64, 64, 32, 32);
    if (!scenefiles::WriteTex(dir + "quarters.tex", {{"NbSprites", "1"}}, {dir + "quarters.tga"}, entries)) return;
    core_cParam params;
    params.SetField("FrameSet", (dir + "quarters.tex").c_str());
    frameSet_ = dynamic_cast<zov_cFrameSetEx*>(view_.scene->CreateFrameSetEx("quarters", &params, 0));
    if (!frameSet_) return;
    zov_cRenderItem* item = view_.scene->CreateLayer(-800, 1200, 0, 4.0f, 4.0f);
    item->SetDevice(frameSet_);
    item->SetVisible(true);
    item->SetDrawable(true);
    view_.scene->GetRootNode()->AddChild(item);
  }
  void SetUp() override {
    if (!gl_.display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_) << "no window or viewport";
    g_FadeLevel = 0.0f;
    g_FadeEnabled = 0;
    g_FadeColor = {0, 0, 0};
    g_BackdropTexture = -1;
    view_.viewport->GetView()->SetOverlay(0, 0, 0, 0, 0, 0);
  }
  static void Present() { vadurov_SwapBuffers(1); }
  // The pixel at (x, y) of the window, y from the top.
  static Rgb At(int x, int y) {
    vrPixel p = vrReadPixel(x, kHeight - 1 - y);
    return {p.r, p.g, p.b};
  }
  // The window pixel of a scene point (scene camera at (0, 0), 4 scene
  // units a pixel).
  static int WinX(float sx) { return static_cast<int>(kWidth / 2 + sx / 4); }
  static int WinY(float sy) { return static_cast<int>(kHeight / 2 + sy / 4); }
  static void Shot(const char* name) { EXPECT_EQ(vrWriteScreenshot(name, 0, 0, kWidth, kHeight), ""); }

  static X11GlSession gl_;
  static GameView view_;
  static std::vector<std::unique_ptr<FlatSprite>> sprites_;
  static zov_cFrameSetEx* frameSet_;
  static bool ready_;
};
zov_cFrameSetEx* ScreenX11::frameSet_ = nullptr;
X11GlSession ScreenX11::gl_;
GameView ScreenX11::view_;
std::vector<std::unique_ptr<FlatSprite>> ScreenX11::sprites_;
bool ScreenX11::ready_ = false;

bool Near(int a, int b, int tolerance = 2) { return std::abs(a - b) <= tolerance; }
#define EXPECT_RGB(pixel, R, G, B)                                                                          \
  EXPECT_TRUE(Near((pixel).r, R) && Near((pixel).g, G) && Near((pixel).b, B))                              \
      << "(" << (pixel).r << ", " << (pixel).g << ", " << (pixel).b << ") for (" << (R) << ", " << (G) << ", " \
      << (B) << ")"

TEST_F(ScreenX11, WindowOfTheProfileSizeWithItsTitle) {
  Window w = FindNamedWindow(gl_.display(), DefaultRootWindow(gl_.display()), "Pellucon 2.9.9.6");
  ASSERT_NE(w, 0u) << "no window titled Pellucon 2.9.9.6";
  XWindowAttributes a;
  ASSERT_TRUE(XGetWindowAttributes(gl_.display(), w, &a));
  EXPECT_EQ(a.width, kWidth);
  EXPECT_EQ(a.height, kHeight) << "the X screen must be taller than 1024 + 64 (run under a 1280 x 1200 Xvfb)";
  EXPECT_EQ(view_.device->GetWidth(), kWidth);
  EXPECT_EQ(view_.device->GetHeight(), kHeight);
}

TEST_F(ScreenX11, SpritesShowAtTheirScenePositions) {
  for (int i = 0; i < 4; ++i) {
    GameViewFrame();
    if (i < 3) Present();
  }
  EXPECT_RGB(At(WinX(-800), WinY(-1200)), 255, 0, 0);
  EXPECT_RGB(At(WinX(800), WinY(1200)), 0, 255, 0);
  EXPECT_RGB(At(WinX(0), WinY(0)), 0, 0, 255);
  // The blue one is drawn again from the bright list, after the scene was
  // re-framed: still through the camera, 200 units are 50 pixels.
  EXPECT_RGB(At(WinX(0) + 23, WinY(0)), 0, 0, 255);
  EXPECT_RGB(At(WinX(0) + 27, WinY(0)), 0, 64, 32);
  // A sprite is 400 units wide: 100 pixels, edges at +-50.
  EXPECT_RGB(At(WinX(-800) + 48, WinY(-1200)), 255, 0, 0);
  EXPECT_RGB(At(WinX(-800) + 52, WinY(-1200)), 0, 64, 32);
  // The background is the view's clear colour, corner to corner.
  EXPECT_RGB(At(0, 0), 0, 64, 32);
  EXPECT_RGB(At(kWidth - 1, kHeight - 1), 0, 64, 32);
  // The red and green sprites are drawn from list 0, before the scene was
  // re-framed for the bright list: they are still there at the frame's end.
  EXPECT_EQ(zov_cResRegistry::GetDevice()->GetSpriteCount(), 5u);  // blue twice: lists 0 and 3
  // The frame-set sprite: 64 texels scaled by 4 are 256 units, 64 pixels;
  // its quarters 32 pixels each around the hotspot.
  ASSERT_NE(frameSet_, nullptr);
  const int fx = WinX(-800), fy = WinY(1200);
  EXPECT_RGB(At(fx - 16, fy - 16), 255, 0, 0);
  EXPECT_RGB(At(fx + 16, fy - 16), 0, 255, 0);
  EXPECT_RGB(At(fx - 16, fy + 16), 0, 0, 255);
  EXPECT_RGB(At(fx + 16, fy + 16), 255, 255, 255);
  EXPECT_RGB(At(fx + 34, fy), 0, 64, 32);
  Shot("scene_screen_sprites.png");
  Present();
}

TEST_F(ScreenX11, HalfBlackFadeHalvesTheColoursOnce) {
  g_FadeLevel = 0.5f;
  g_FadeEnabled = 1;
  GameViewFrame();
  // Two camera entries (scene and head-up), one fade: halved, not quartered.
  EXPECT_RGB(At(WinX(-800), WinY(-1200)), 128, 0, 0);
  EXPECT_RGB(At(WinX(0), WinY(0)), 0, 0, 128);
  EXPECT_RGB(At(0, 0), 0, 32, 16);
  Shot("scene_screen_fade.png");
  Present();
}

TEST_F(ScreenX11, BackdropTextureFillsTheView) {
  std::vector<uint32_t> texels(1024 * 1024, 0xFF3296C8u);  // ARGB: (50, 150, 200)
  int n = vadurov_CreateTexture(texels.data(), 1024, 1024, 8, "backdrop", 0, 0, 0, 0, 0, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  g_BackdropTexture = n;
  view_.viewport->GetView()->SetOverlay(0, 1, 1, 0, 0, 0);
  GameViewFrame();
  for (auto corner : {std::pair<int, int>{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
    EXPECT_RGB(At(corner.first, corner.second), 50, 150, 200);
  // Sprites are drawn over it.
  EXPECT_RGB(At(WinX(800), WinY(1200)), 0, 255, 0);
  Shot("scene_screen_backdrop.png");
  Present();
  g_BackdropTexture = -1;
  vadurov_ReleaseTexture(n);
}

TEST_F(ScreenX11, PressOnASpriteReachesTheScreenAtItsSceneCoordinates) {
  // Three frames for the mode manager to hand input to its screen.
  for (int i = 0; i < 4; ++i) {
    GameViewFrame();
    Present();
  }
  ASSERT_NE(Screen::s_live, nullptr);
  Window w = FindNamedWindow(gl_.display(), DefaultRootWindow(gl_.display()), "Pellucon 2.9.9.6");
  ASSERT_NE(w, 0u);
  int rootX = 0, rootY = 0;
  Window child;
  XTranslateCoordinates(gl_.display(), w, DefaultRootWindow(gl_.display()), 0, 0, &rootX, &rootY, &child);
  XTestFakeMotionEvent(gl_.display(), -1, rootX + WinX(800), rootY + WinY(1200), 0);
  XTestFakeButtonEvent(gl_.display(), 1, True, 0);
  XFlush(gl_.display());
  const int before = Screen::s_live->presses;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Screen::s_live->presses == before && std::chrono::steady_clock::now() < end) {
    GameViewFrame();
    Present();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XTestFakeButtonEvent(gl_.display(), 1, False, 0);
  XFlush(gl_.display());
  ASSERT_GT(Screen::s_live->presses, before) << "no press reached the screen";
  EXPECT_NEAR(Screen::s_live->x, 800, 4);
  EXPECT_NEAR(Screen::s_live->y, 1200, 4);
  for (int i = 0; i < 2; ++i) {
    GameViewFrame();
    Present();
  }
}

}  // namespace
