// The game's start-up under a real X server, in this process: it reaches
// its first screen (a line of text of the test's own, in the connect
// screen's row, as the menus are left out) through the top task's fade; a screen with a game button, clicked through XTest, gets the click
// in its OnButton and the button plays the valid sound (slot 6).
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/framework.h"
#include "app/game_services.h"
#include "core/files/file_layer.h"
#include "core/framework/framework_input.h"
#include "game/project/menu_base.h"
#include "platform/window/glfw_backend.h"
#include "platform/window/glfw.h"
#include "platform/x11/x11_backend.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "game/project/vivar_sound.h"
#include "game/widgets/vivar_widgets.h"
#include "render/vadurov.h"
#include "scene/items/item_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/text/text_item.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_xtest.h"

namespace {
std::vector<int> g_Played;
std::vector<std::string> g_Buttons;
int (*g_RealPlay)(int, int, int, int, int) = nullptr;

int RecordPlay(int slot, int loop, int panning, int volume, int frequency) {
  g_Played.push_back(slot);
  return g_RealPlay ? g_RealPlay(slot, loop, panning, volume, frequency) : -1;
}

// A screen with one captioned game button at its centre.
class ClickScreen : public MenuBase {
 public:
  using MenuBase::MenuBase;
  bool Create(int restart) override {
    MenuBase::Create(restart);
    core_cParam params;
    params.SetField("Text", "Valider");
    button = dynamic_cast<VivarMainButton*>(CreateChild("Ok", "VivarMainButton", 1, &params, 1, 0));
    if (button) button->GetRenderNode()->SetPos(1536.0f, 2048.0f);
    return true;
  }
  int OnButton(zov_cTask* clicked) override {
    g_Buttons.push_back(clicked ? clicked->GetName().Text() : "");
    return 1;
  }
  VivarMainButton* button = nullptr;
};
zov_cCreatorOf<ClickScreen> g_ClickScreenCreator("ClickScreen");

// The first screen without the menus: one line of light text across the middle.
class FirstScreen : public MenuBase {
 public:
  using MenuBase::MenuBase;
  bool Create(int restart) override {
    MenuBase::Create(restart);
    core_cParam params;
    params.SetField("Fnt", "fira");
    if (auto* text = dynamic_cast<zov_c2DText*>(CreateChild("Line", "2DText", 1, &params, 1, 0))) {
      text->SetJustify(2, 2);
      text->SetZoneSize(3000, 400);
      text->SetText("MenuConnect", false);
      gui_SetItemScale(text, 2.0f, 2.0f);
      gui_SetItemPosition(text, 1536.0f, 2048.0f);
    }
    return true;
  }
};
zov_cCreatorOf<FirstScreen> g_FirstScreenCreator("MenuConnect");

class GameX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    CopyResourcesBesideTest();
    VivarSetClassCreator("MenuConnect", &g_FirstScreenCreator);
    ready_ = StartProgramInProcess(VIVAR_BINARY_DIR "/app/vivar", false);
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_);
  }
  static bool SwitchedAndShown(const char* type) {
    return ModeShown(type);
  }
  // Pixels of the window's middle row band (y from the top) brighter than
  // the table green in every channel.
  static int LightPixelsNearMiddle() {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const int w = static_cast<int>(mode.width), h = static_cast<int>(mode.height);
    int n = 0;
    for (int y = h / 2 - 20; y < h / 2 + 20; ++y)
      for (int x = 0; x < w; x += 2) {
        vrPixel p = vrReadPixel(x, h - 1 - y);
        n += p.r > 150 && p.g > 150 && p.b > 150;
      }
    return n;
  }
  static vrPixel PixelFromTop(int x, int y) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrReadPixel(x, static_cast<int>(mode.height) - 1 - y);
  }
  static std::string Shot(const char* name) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  static Display* display_;
  static bool ready_;
};
Display* GameX11::display_ = nullptr;
bool GameX11::ready_ = false;

TEST_F(GameX11, SplashPictureFillsTheWindowAtStart) {
  // Drawn once into both buffers by the start task, before any frame.
  EXPECT_GE(g_SharedTexture, 0) << "loader.bmp not loaded";
  EXPECT_EQ("", Shot("game_splash_x11.png"));
  vrPixel middle = PixelFromTop(384, 480);
  EXPECT_FALSE(middle.r <= 2 && middle.g >= 60 && middle.g <= 66) << "the table green: no splash";
  EXPECT_FALSE(middle.r == 0 && middle.g == 0 && middle.b == 0) << "black: no splash";
}

TEST_F(GameX11, StartsToItsFirstScreenThroughTheFade) {
  FramesUntil([] { return SwitchedAndShown("MenuConnect"); });
  ASSERT_TRUE(SwitchedAndShown("MenuConnect"));
  EXPECT_FLOAT_EQ(0.0f, g_FadeLevel);
  EXPECT_NE(nullptr, g_GameKeyboard) << "the shared keyboard is made with the top task";
  EXPECT_FALSE(g_GameKeyboard->IsEnabled()) << "and hidden";
  doDivivivizFrame();
  EXPECT_EQ("", Shot("game_first_screen_x11.png"));
  // The first screen's line of text across the middle, on the table green.
  EXPECT_GT(LightPixelsNearMiddle(), 50);
  vrPixel corner = PixelFromTop(5, 5);
  EXPECT_LE(corner.r, 2);
  EXPECT_NEAR(corner.g, 64, 2);
}

TEST_F(GameX11, ClickOnAGameButtonReachesOnButtonAndPlaysSlot6) {
  FramesUntil([] { return SwitchedAndShown("MenuConnect"); });
  ASSERT_NE(nullptr, g_MgrProject);
  core_RegisterCreator(&g_ClickScreenCreator);
  g_MgrProject->RequestMode("ClickScreen", nullptr, 0);
  FramesUntil([] { return SwitchedAndShown("ClickScreen"); });
  ASSERT_TRUE(SwitchedAndShown("ClickScreen"));
  for (int i = 0; i < 3; ++i) doDivivivizFrame();
  EXPECT_EQ("", Shot("game_button_screen_x11.png"));
  // The red button sprite under its caption at the window's centre: its
  // glossy top band is light, so look down the middle for its red body.
  bool red = false;
  for (int y = 440; y <= 580 && !red; y += 2) {
    vrPixel sprite = PixelFromTop(384, y);
    red = sprite.r > 120 && sprite.g < 100;
  }
  EXPECT_TRUE(red);

  g_RealPlay = g_VivarSound.play;
  g_VivarSound.play = RecordPlay;
  Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
  ASSERT_NE(0u, w);
  XWindowAttributes a;
  XGetWindowAttributes(display_, w, &a);
  // The button sits at the screen's centre, which the viewport shows at
  // the window's centre.
  X11Click(
      display_, X11ToRoot(display_, w, {a.width / 2, a.height / 2}), [] { FramesUntil([] { return false; }, 3); },
      [] { FramesUntil([] { return false; }, 4); }, [] { FramesUntil([] { return !g_Buttons.empty(); }, 120); });
  g_VivarSound.play = g_RealPlay;
  ASSERT_EQ((std::vector<std::string>{"Ok"}), g_Buttons);
  ASSERT_FALSE(g_Played.empty());
  EXPECT_EQ(VivarSfxValid, g_Played.back());
}
}  // namespace
