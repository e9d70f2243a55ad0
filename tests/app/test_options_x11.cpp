// The option screens under a real X server, in this process, with the local
// web service holding 1,000 players: the options screen, the table settings
// reached by a click (a tile click rebuilds them on the new backdrop), the
// language screen (a click changes the language), the rankings reached by a
// click with their table, the manual choice and the tutorial's first pages
// by clicks, the chat screen; screenshots of each.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <filesystem>
#include <string>

#include "app/framework.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "menus/connect/menu_request.h"
#include "menus/menus_classes.h"
#include "menus/rankings/menu_classement.h"
#include "menus/rankings/rank_fetch.h"
#include "menus/tutorial/menu_tutorial.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/resources/dictionary.h"
#include "tests/net/net_peers.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

namespace {

class OptionsX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    service_ = new netpeers::ServicePeer();
    serviceUp_ = service_->Start();
    if (serviceUp_) {
      for (int i = 0; i < 1000; ++i) {
        char command[512], reply[WEB_REPLY_SIZE];
        std::snprintf(command, sizeof command,
                      "doDivivivizSqlQuery(INSERT INTO players3 VALUES('%s%04d','Joueur%04d','1','%d','1','1','%d',"
                      "'0','0','12-12-2026','0.0.0.0','01-01-1970','0','0','m','0','1','1'))",
                      i % 2 ? "AND" : "LIN", i, i, 1 + i % 4, 10 * i);
        doDivivivizSendRequest("127.0.0.1", command, reply, service_->Port());
      }
      char reply[WEB_REPLY_SIZE];
      doDivivivizSendRequest("127.0.0.1", "doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)", reply,
                             service_->Port());
    }
    static char path[] = VIVAR_BINARY_DIR "/app/vivar";
    static char* argv[] = {path, nullptr};
    std::error_code error;
    std::filesystem::copy_file(VIVAR_BINARY_DIR "/app/resource.dat",
                               std::filesystem::read_symlink("/proc/self/exe").parent_path() / "resource.dat",
                               std::filesystem::copy_options::overwrite_existing, error);
    glfw_SetBackend(glfw_X11Backend());
    menus_RegisterScreens();
    doDivivivizUserInit(1, argv);
    ready_ = g_MgrProject != nullptr || g_TopItem != nullptr;
  }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_);
    // The start-up's first screen comes before any other is asked for.
    FramesUntil([] { return g_MgrProject && g_MgrProject->GetCurrentTask() && g_MgrProject->GetSwitchStep() == 0; });
    ASSERT_NE(g_MgrProject, nullptr);
  }
  template <class Done>
  static int FramesUntil(Done done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      doDivivivizFrame();
      ++n;
    }
    return n;
  }
  static bool Shown(const char* type) {
    zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
    return current && std::string(current->GetTypeName()) == type && g_MgrProject->GetSwitchStep() == 0 &&
           vivar_FadeSettled();
  }
  static void Open(const char* type, int page = -1) {
    core_cParam params;
    if (page >= 0) params.SetField("Page", page ? "1" : "0");
    g_MgrProject->RequestMode(type, &params, 0);
    FramesUntil([type] { return Shown(type); });
  }
  static std::string Shot(const char* name) {
    for (int i = 0; i < 3; ++i) doDivivivizFrame();
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // Clicks a place of the virtual screen (3072 x 4096, y down).
  void ClickAt(float vx, float vy) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
    const float scale = std::min(w / 3072.0f, h / 4096.0f);
    int x = static_cast<int>(w / 2 + (vx - 1536.0f) * scale);
    int y = static_cast<int>(h / 2 + (vy - 2048.0f) * scale);
    Window win = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, win);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, win, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX + x, rootY + y, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 3);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 4);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
  }
  static Display* display_;
  static bool ready_, serviceUp_;
  static netpeers::ServicePeer* service_;
};
Display* OptionsX11::display_ = nullptr;
bool OptionsX11::ready_ = false;
bool OptionsX11::serviceUp_ = false;
netpeers::ServicePeer* OptionsX11::service_ = nullptr;

TEST_F(OptionsX11, ParametersByClickAndATileRebuildsOnItsBackdrop) {
  g_NetEnabled = 0;
  g_VivarContext.backdrop = 0;
  Open("MenuOptions");
  ASSERT_TRUE(Shown("MenuOptions"));
  EXPECT_EQ("", Shot("options_x11.png"));
  ClickAt(1536.0f, 2288.0f);  // "Parameters"
  FramesUntil([] { return Shown("MenuParameters"); });
  ASSERT_TRUE(Shown("MenuParameters"));
  EXPECT_EQ("", Shot("parameters_x11.png"));
  ClickAt(1024.0f, 800.0f);  // the blue tile
  FramesUntil([] { return g_VivarContext.backdrop == 1 && Shown("MenuParameters"); });
  EXPECT_EQ(g_VivarContext.backdrop, 1);
  EXPECT_EQ("", Shot("parameters_blue_x11.png"));
}

TEST_F(OptionsX11, LanguageByClick) {
  Open("MenuOptions");
  ClickAt(1536.0f, 1828.0f);  // "Screen": the language screen
  FramesUntil([] { return Shown("MenuLanguage"); });
  ASSERT_TRUE(Shown("MenuLanguage"));
  EXPECT_EQ("", Shot("language_x11.png"));
  ClickAt(1536.0f, 448.0f);  // Francais
  FramesUntil([] { return g_VivarContext.language == 1; }, 60);
  EXPECT_EQ(g_VivarContext.language, 1);
  EXPECT_EQ(core_DicoGetLanguage(), 0);
  Open("MenuOptions");
  EXPECT_EQ("", Shot("options_french_x11.png"));
  // Back to English for the screens after this one.
  Open("MenuLanguage");
  ClickAt(1536.0f, 888.0f);
  FramesUntil([] { return g_VivarContext.language == 2; }, 60);
  EXPECT_EQ(g_VivarContext.language, 2);
}

TEST_F(OptionsX11, RankingsByClickWithAThousandPlayers) {
  if (!serviceUp_) GTEST_SKIP() << "the local web service did not start";
  g_NetEnabled = 1;
  vivar_NetSetServiceHost("127.0.0.1");
  menus_SetServicePorts(service_->Port(), service_->Port() + 1);
  std::snprintf(g_VivarContext.playerId, sizeof g_VivarContext.playerId, "LIN0500");
  std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "Joueur0500");
  Open("MenuOptions");
  ClickAt(1536.0f, 1368.0f);  // "Classement"
  FramesUntil([] { return Shown("MenuClassement"); });
  ASSERT_TRUE(Shown("MenuClassement"));
  FramesUntil([] { return g_RankBuilt != 0; }, 900);
  ASSERT_TRUE(g_RankBuilt);
  EXPECT_EQ(g_VivarContext.rankPosition, 499);
  EXPECT_EQ(g_VivarContext.rankPrev.score, 5010);
  EXPECT_EQ(g_VivarContext.rankNext.score, 4990);
  EXPECT_EQ(g_VivarContext.rankTop[0].score, 9990);
  EXPECT_EQ(g_VivarContext.level, 1);
  EXPECT_EQ("", Shot("rankings_x11.png"));
  g_NetEnabled = 0;
  menus_SetServicePorts(0, 0);
}

TEST_F(OptionsX11, TutorialPagesByClick) {
  Open("MenuManualOptions");
  ASSERT_TRUE(Shown("MenuManualOptions"));
  EXPECT_EQ("", Shot("manual_options_x11.png"));
  ClickAt(1536.0f, 908.0f);  // the rules
  FramesUntil([] { return Shown("MenuTutorial"); });
  ASSERT_TRUE(Shown("MenuTutorial"));
  EXPECT_EQ("", Shot("tutorial_page0_x11.png"));
  auto* tutorial = dynamic_cast<MenuTutorial*>(g_MgrProject->GetCurrentTask());
  ASSERT_NE(tutorial, nullptr);
  ClickAt(2752.0f, 3310.0f);  // "Next"
  FramesUntil([&] { return tutorial->page == 1; }, 30);
  EXPECT_EQ(tutorial->page, 1);
  EXPECT_EQ("", Shot("tutorial_page1_x11.png"));
}

TEST_F(OptionsX11, ChatAndOrientationScreens) {
  Open("MenuChat");
  ASSERT_TRUE(Shown("MenuChat"));
  EXPECT_EQ("", Shot("chat_x11.png"));
  Open("MenuScreen");
  ASSERT_TRUE(Shown("MenuScreen"));
  EXPECT_EQ("", Shot("orientation_x11.png"));
}

}  // namespace
