// Texts and a button on Mesa under a real X server: the game's viewport in a
// 768 x 1024 window, texts in each of the data maker's fonts drawn centred
// (one named by "Fnt") and read back at their glyphs' pixels, and a button
// under the viewport pressed, held and released through XTest. Each frame
// runs as the game's does (input, tree update, DrawLayers, BeginFrame) and
// is read back before the swap; screenshots are written beside the test.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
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
#include "scene/input/button.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/render_item.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task_messages.h"
#include "scene/text/font_list.h"
#include "scene/text/sprite_array.h"
#include "scene/text/text_item.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"
#include "tests/scene/game_view_x11.h"
#include "tests/scene/scene_files.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_gl_fixture.h"
#include "tests/support/x11_find_window.h"
#include "tools/datamaker/fonts.h"
#include "tools/datamaker/glyphs.h"

namespace {

const int kWidth = 768, kHeight = 1024;
const char* kTitle = "Pellucon 2.9.9.6";

// The screen under the mode manager: it logs what its children tell it and
// lets pointer messages go down to them.
class Screen : public zov_cTask {
 public:
  Screen(zov_cCreator* creator, const char* name, const core_cParam* params) : zov_cTask(creator, name, params) {}
  int Update() override { return 0; }
  bool Create(int restart) override {
    s_live = this;
    return MarkStarted(restart);
  }
  void Stop() override {
    if (s_live == this) s_live = nullptr;
    zov_cTask::Stop();
  }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (code >= ZOV_MSG_ZONE_ENTERED && code <= ZOV_MSG_BEFORE_CLICK) codes.push_back(code);
    return zov_cTask::OnMessage(code, a, b, c);
  }
  std::vector<int> codes;
  static Screen* s_live;
};
Screen* Screen::s_live = nullptr;
zov_cCreatorOf<Screen> g_screenCreator("TestScreen");

struct Rgb {
  int r, g, b;
};

class WidgetsX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    X11GlOptions options;
    options.textureHandles = 64;
    options.spareBytes = 16u << 20;
    options.pictureSide = 2048;
    options.paramPool = 8000;
    options.profileWidth = kWidth;
    options.profileHeight = kHeight;
    if (!gl_.Open(options)) return;
    // The data maker's fonts in a folder of their own, read from there.
    dir_ = std::string(::testing::TempDir()) + "scene_widgets_x11/";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::string error;
    if (!datamaker::GlyphsInit(&error) || !datamaker::MakeFonts(dir_, "", &fonts_, &error)) {
      std::fprintf(stderr, "fonts: %s\n", error.c_str());
      return;
    }
    datamaker::GlyphsDone();
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // A flat green button face, 100 x 50 texels, hotspot in its middle.
    std::vector<uint8_t> entries;
    scenefiles::Entry(&entries, 0, 0, 0, 100, 50, 50, 25);
    if (!scenefiles::WriteBytes("face.tga", scenefiles::Tga(128, 64, 32, [](int, int) { return 0xFF20C040u; })) ||
        !scenefiles::WriteTex("face.tex", {{"NbSprites", "1"}}, {"face.tga"}, entries))
      return;
    view_.OpenScene(&g_screenCreator);
    if (!core_FontListLoad("Fontes.bin")) return;
    if (!view_.OpenViewport("StartTaskType=TestScreen")) return;
    // The mode manager hands its screen over within a few frames.
    for (int i = 0; i < 4 && !Screen::s_live; ++i) GameViewFrame(), Present();
    ready_ = Screen::s_live != nullptr;
  }
  static void TearDownTestSuite() {
    view_.CloseScene();
    core_FontListFree();  // after the texts that use the fonts
    view_.CloseRegistry();
    if (!oldDir_.empty()) std::filesystem::current_path(oldDir_);
    gl_.Close();
  }
  void SetUp() override {
    if (!gl_.display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_) << "no window, viewport, fonts or screen";
  }
  template <class T>
  static T* Make(const char* type, const core_cParam& params) {
    return dynamic_cast<T*>(Screen::s_live->CreateChild("w", type, 1, &params, 1, 0));
  }
  static void Present() { vadurov_SwapBuffers(1); }
  static Rgb At(int x, int y) {
    vrPixel p = vrReadPixel(x, kHeight - 1 - y);
    return {p.r, p.g, p.b};
  }
  // Scene to window: camera at (0, 0), 4 scene units a pixel.
  static float WinX(float sx) { return kWidth / 2.0f + sx / 4; }
  static float WinY(float sy) { return kHeight / 2.0f + sy / 4; }
  // Beside the test (the suite works in its font folder).
  static void Shot(const char* name) {
    EXPECT_EQ(vrWriteScreenshot((oldDir_ / name).string().c_str(), 0, 0, kWidth, kHeight), "");
  }

  static X11GlSession gl_;
  static GameView view_;
  static std::vector<datamaker::FontMade> fonts_;
  static std::string dir_;
  static std::filesystem::path oldDir_;
  static bool ready_;
};
X11GlSession WidgetsX11::gl_;
GameView WidgetsX11::view_;
std::vector<datamaker::FontMade> WidgetsX11::fonts_;
std::string WidgetsX11::dir_;
std::filesystem::path WidgetsX11::oldDir_;
bool WidgetsX11::ready_ = false;

bool Near(int a, int b, int tolerance = 2) { return std::abs(a - b) <= tolerance; }
bool Bright(const Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 200; }
#define EXPECT_RGB(pixel, R, G, B)                                                                          \
  EXPECT_TRUE(Near((pixel).r, R) && Near((pixel).g, G) && Near((pixel).b, B))                              \
      << "(" << (pixel).r << ", " << (pixel).g << ", " << (pixel).b << ") for (" << (R) << ", " << (G) << ", " \
      << (B) << ")"

// Texels of a glyph in its ink (white, or the light grey of the plain font)
// with ink all round: they show bright whatever the filtering.
std::vector<std::pair<int, int>> SolidInk(const datamaker::Canvas& c) {
  std::vector<std::pair<int, int>> out;
  auto white = [&](int x, int y) {
    const datamaker::Color& p = c.At(x, y);
    return p.a > 0.99f && p.r > 0.85f && p.g > 0.85f && p.b > 0.85f;
  };
  for (int y = 1; y + 1 < c.Height(); ++y)
    for (int x = 1; x + 1 < c.Width(); ++x) {
      bool all = true;
      for (int dy = -1; dy <= 1 && all; ++dy)
        for (int dx = -1; dx <= 1 && all; ++dx) all = white(x + dx, y + dy);
      if (all) out.push_back({x, y});
    }
  return out;
}

TEST_F(WidgetsX11, TextsInEachFontCentredAtTheirGlyphs) {
  // One text per font, centred; the second one names its font by "Fnt".
  const char* keys[] = {"Fonte", "Fnt", "Fonte"};
  std::vector<zov_c2DText*> texts;
  for (size_t f = 0; f < fonts_.size(); ++f) {
    core_cParam p;
    p.SetField(keys[f], fonts_[f].label.c_str());
    p.SetField("JustifyX", "2");
    p.SetField("PosX", "0");
    p.SetField("PosY", std::to_string(-1200 + 1000 * static_cast<int>(f)).c_str());
    p.SetField("Scale", "4");  // one texel a pixel
    zov_c2DText* t = Make<zov_c2DText>("2DText", p);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetFontCount(), 1) << fonts_[f].label;
    t->SetText("Vivar 42", true);
    texts.push_back(t);
  }
  for (int i = 0; i < 2; ++i) GameViewFrame(), Present();
  GameViewFrame();
  for (size_t f = 0; f < texts.size(); ++f) {
    SCOPED_TRACE(fonts_[f].label);
    zov_c2DText* t = texts[f];
    ASSERT_EQ(t->GetLettersShown(), 7);  // the blank places no letter
    // Centred: the line runs from minus half its width.
    EXPECT_EQ(t->GetLetter(0)->GetPosX(), -(t->GetTextWidth() / 2));
    const float itemY = -1200.0f + 1000.0f * f;
    int checked = 0;
    for (int i = 0; i < t->GetLettersShown(); ++i) {
      zov_cRenderItem* letter = t->GetLetter(i);
      auto* glyph = dynamic_cast<zov_cFrameSetEx*>(letter->GetDevice());
      ASSERT_NE(glyph, nullptr);
      const datamaker::Canvas& picture = fonts_[f].frames[glyph->GetFrame()].picture;
      const std::vector<std::pair<int, int>> white = SolidInk(picture);
      ASSERT_FALSE(white.empty()) << "letter " << i;
      // A few solid texels of each letter, at the middle of their pixels.
      for (size_t k = 0; k < white.size(); k += white.size() / 3 + 1) {
        const float sx = (letter->GetPosX() + white[k].first - glyph->GetOffsetX() + 0.5f) * 4.0f;
        const float sy = itemY + (letter->GetPosY() + white[k].second - glyph->GetOffsetY() + 0.5f) * 4.0f;
        const Rgb p = At(static_cast<int>(WinX(sx)), static_cast<int>(WinY(sy)));
        EXPECT_TRUE(Bright(p)) << "letter " << i << " texel " << white[k].first << "," << white[k].second << ": "
                               << p.r << "," << p.g << "," << p.b;
        ++checked;
      }
    }
    EXPECT_GE(checked, 7);
    // Beside the line, left and right of it: the clear colour.
    const int half = t->GetTextWidth() / 2;
    EXPECT_RGB(At(static_cast<int>(WinX(0)) - half - 12, static_cast<int>(WinY(itemY))), 0, 64, 32);
    EXPECT_RGB(At(static_cast<int>(WinX(0)) + half + 12, static_cast<int>(WinY(itemY))), 0, 64, 32);
  }
  Shot("scene_widgets_texts.png");
  Present();
  for (zov_c2DText* t : texts) t->Destroy();
}

class ButtonX11 : public WidgetsX11 {
 protected:
  // The button at scene (0, 600): its face 100 x 50 pixels, its hit
  // rectangle the same.
  zov_cButton* MakeButton() {
    core_cParam p("Spr=face PosX=0 PosY=600 Scale=4 TLX=-200 TLY=-100 BRX=200 BRY=100");
    zov_cButton* b = Make<zov_cButton>("Button", p);
    if (b) b->SetScales(0.5f * 4, 0.5f * 4, 4, 4);
    return b;
  }
  void PointerTo(float sx, float sy) {
    Window w = FindNamedWindow(gl_.display(), DefaultRootWindow(gl_.display()), kTitle);
    ASSERT_NE(w, 0u);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(gl_.display(), w, DefaultRootWindow(gl_.display()), 0, 0, &rootX, &rootY, &child);
    XTestFakeMotionEvent(gl_.display(), -1, rootX + static_cast<int>(WinX(sx)), rootY + static_cast<int>(WinY(sy)), 0);
    XFlush(gl_.display());
  }
  void LeftButton(bool down) {
    XTestFakeButtonEvent(gl_.display(), 1, down ? True : False, 0);
    XFlush(gl_.display());
  }
  // Frames until the screen has heard n notices (or 5 s).
  void FramesUntil(size_t n) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Screen::s_live->codes.size() < n && std::chrono::steady_clock::now() < end) {
      GameViewFrame();
      Present();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

TEST_F(ButtonX11, PressHeldFrameAndReleaseInsideGive36Then40Once) {
  zov_cButton* button = MakeButton();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->GetInput(), nullptr);
  Screen::s_live->codes.clear();
  PointerTo(40, 620);
  for (int i = 0; i < 2; ++i) GameViewFrame(), Present();
  GameViewFrame();
  // The face at full size: green 45 pixels right of its centre.
  EXPECT_RGB(At(static_cast<int>(WinX(0)) + 45, static_cast<int>(WinY(600))), 32, 192, 64);
  Shot("scene_widgets_button_up.png");
  Present();
  LeftButton(true);
  FramesUntil(1);  // the press, then the held frame that enters the zone
  ASSERT_EQ(Screen::s_live->codes, std::vector<int>({ZOV_MSG_ZONE_ENTERED}));
  GameViewFrame();
  // Pressed: half size, so 45 pixels right of the centre is the background.
  EXPECT_RGB(At(static_cast<int>(WinX(0)) + 45, static_cast<int>(WinY(600))), 0, 64, 32);
  EXPECT_RGB(At(static_cast<int>(WinX(0)) + 20, static_cast<int>(WinY(600))), 32, 192, 64);
  Shot("scene_widgets_button_pressed.png");
  Present();
  LeftButton(false);
  FramesUntil(2);
  for (int i = 0; i < 3; ++i) GameViewFrame(), Present();
  EXPECT_EQ(Screen::s_live->codes, std::vector<int>({ZOV_MSG_ZONE_ENTERED, ZOV_MSG_BUTTON}));
  EXPECT_EQ(button->GetRenderNode()->GetScaleX(), 4.0f);
  button->Destroy();
}

// A click quicker than a frame still counts: the input update shows the
// button pressed, then held, then released, so the zone clicks once.
TEST_F(ButtonX11, PressAndReleaseInOneFrameGiveOneClick) {
  zov_cButton* button = MakeButton();
  ASSERT_NE(button, nullptr);
  PointerTo(-40, 590);
  for (int i = 0; i < 2; ++i) GameViewFrame(), Present();
  Screen::s_live->codes.clear();
  LeftButton(true);
  LeftButton(false);
  XSync(gl_.display(), False);
  FramesUntil(2);  // pressed, held (entering the zone), released inside
  for (int i = 0; i < 3; ++i) GameViewFrame(), Present();
  EXPECT_EQ(Screen::s_live->codes, std::vector<int>({ZOV_MSG_ZONE_ENTERED, ZOV_MSG_BUTTON}));
  button->Destroy();
}

}  // namespace
