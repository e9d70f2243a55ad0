// The screens behind the main menu under a real X server, in this process,
// with the local web service (1,000 players) and ngircd started by the test:
// the start screens lead to the main menu, and from there every screen is
// reached by clicks injected through XTest: the options, the table settings
// (a tile rebuilds them on the new backdrop), the orientation screen, the
// rankings with their table, the language (the next screen speaks it), both
// manuals page by page with "Next" and "Back", and the chat screen (a typed
// line reaches "#vivar", a line from another client shows, "Back" leaves).
// Screenshots of each screen are left in the test's folder.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/framework.h"
#include "core/framework/frame_figures.h"
#include "core/framework/frame_timer.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/mgr_project.h"
#include "game/project/service_texts.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/chat/menu_chat.h"
#include "menus/info/info_links.h"
#include "menus/menus_classes.h"
#include "menus/rankings/menu_classement.h"
#include "menus/rankings/rank_fetch.h"
#include "menus/tutorial/menu_tutorial.h"
#include "net/irc_client.h"
#include "platform/posix/host_open_url.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/sound/sound_samples.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"
#include "tests/net/net_peers.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

namespace {

std::vector<int> g_Exits;

// The program's frame without its pacing: the frame timer's waits go to a
// clock that does not sleep, and the frame's fixed sleep is left out, so the
// fades (counted in frames) pass as fast as the machine draws them.
void NoSleep(double) {}
const vrFrameClock kUnpacedClock = {glfwGetTime, NoSleep};
void Frame() {
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  const int windowed = mode.fullScreen == 0 ? 1 : 0;
  vrFrameTimerEndFrame(1, windowed, 1);
  core_SoundFadeUpdate();
  if (g_doDivivivizFrameCallback) g_doDivivivizFrameCallback();
  vrFrameFigures scratch;
  vrFrameTimerStep(&scratch, 0, 0, windowed ? 0 : 1, 1);
}
void RecordExit(int code) { g_Exits.push_back(code); }

// Another chat client on "#vivar".
class Listener : public IrcClient {
 public:
  void OnChannelMessage(const char* nick, const char* text) override {
    heard.push_back(std::string(nick) + ": " + text);
  }
  void OnMOTDEnd(const char*) override { registered = true; }
  void OnTopic(const char*, const char*) override { joined = true; }
  void OnNoUsers(const char*) override {}
  std::vector<std::string> heard;
  bool registered = false;
  bool joined = false;
};

std::string TextOf(zov_cTask* item) {
  zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
  return text ? text->GetText().Text() : std::string("(no text)");
}

class ScreensX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    service_ = new netpeers::ServicePeer();
    serviceUp_ = service_->Start();
    ircd_ = new netpeers::IrcdPeer();
    ircdUp_ = ircd_->Start();
    if (!serviceUp_ || !ircdUp_) return;
    // 1,000 players with scores 0 to 9,990, filled by a few senders at once.
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t)
      senders.emplace_back([t] {
        for (int i = t; i < 1000; i += 8) {
          char command[512], reply[WEB_REPLY_SIZE];
          std::snprintf(command, sizeof command,
                        "doDivivivizSqlQuery(INSERT INTO players3 VALUES('%s%04d','Joueur%04d','1','%d','1','1','%d',"
                        "'0','0','12-12-2026','0.0.0.0','01-01-1970','0','0','m','0','1','1'))",
                        i % 2 ? "AND" : "LIN", i, i, 1 + i % 4, 10 * i);
          doDivivivizSendRequest("127.0.0.1", command, reply, service_->Port());
        }
      });
    for (std::thread& s : senders) s.join();
    const std::string dir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    // A new player: the start screens ask for a nickname.
    std::filesystem::remove(dir + "/vivar.bin");
    std::error_code error;
    std::filesystem::copy_file(VIVAR_BINARY_DIR "/app/resource.dat", dir + "/resource.dat",
                               std::filesystem::copy_options::overwrite_existing, error);
    // Links go to a recorder, never to a browser.
    opened_ = dir + "/screens_opened.txt";
    std::filesystem::remove(opened_);
    static std::string opener = dir + "/screens_open_recorder";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << opened_ << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    host_SetOpenUrlProgram(opener.c_str());
    menus_SetProgramExit(&RecordExit);
    setenv("VIVAR_TEST_SERVICE_PORT", std::to_string(service_->Port()).c_str(), 1);
    setenv("VIVAR_TEST_CHAT_PORT", std::to_string(ircd_->Port()).c_str(), 1);
    static char path[] = VIVAR_BINARY_DIR "/app/vivar";
    static char* argv[] = {path, nullptr};
    glfw_SetBackend(glfw_X11Backend());
    menus_RegisterScreens();
    doDivivivizUserInit(1, argv);
    vrFrameTimerSetClock(&kUnpacedClock);
    ready_ = g_MgrProject != nullptr || g_TopItem != nullptr;
  }
  static void TearDownTestSuite() {
    vrFrameTimerSetClock(nullptr);
    host_SetOpenUrlProgram(nullptr);
    delete service_;
    delete ircd_;
    service_ = nullptr;
    ircd_ = nullptr;
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(serviceUp_) << "the local web service did not start";
    ASSERT_TRUE(ircdUp_) << "ngircd did not start";
    ASSERT_TRUE(ready_);
    FramesUntil([] { return g_MgrProject && g_MgrProject->GetCurrentTask(); });
    ASSERT_NE(g_MgrProject, nullptr);
    window_ = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, window_);
  }
  // Runs frames until done (at most limit frames); the listener, when
  // connected, answers the server meanwhile.
  template <class Done>
  static int FramesUntil(Done done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      Frame();
      if (listener_.IsConnected()) listener_.Poll();
      ++n;
    }
    return n;
  }
  static bool Shown(const char* type) {
    zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
    return current && std::string(current->GetTypeName()) == type && g_MgrProject->GetSwitchStep() == 0 &&
           vivar_FadeSettled();
  }
  static bool WaitShown(const char* type) {
    FramesUntil([type] { return Shown(type); });
    return Shown(type);
  }
  template <class Screen>
  static Screen* Current() {
    return dynamic_cast<Screen*>(g_MgrProject->GetCurrentTask());
  }
  static std::string Shot(const std::string& name) {
    FramesUntil([] { return false; }, 3);
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(name + ".png", 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // Clicks a place of the virtual screen (3072 x 4096, y down).
  void ClickAt(float vx, float vy) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
    const float scale = std::min(w / 3072.0f, h / 4096.0f);
    int x = static_cast<int>(w / 2 + (vx - 1536.0f) * scale);
    int y = static_cast<int>(h / 2 + (vy - 2048.0f) * scale);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX + x, rootY + y, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 2);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 3);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 2);
  }
  // Clicks and waits for the screen it leads to.
  bool ClickTo(float vx, float vy, const char* type) {
    ClickAt(vx, vy);
    return WaitShown(type);
  }
  void Key(const char* keysym) {
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    ASSERT_NE(code, 0) << keysym;
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 4);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 4);
  }
  static std::vector<std::string> Opened(size_t count) {
    std::vector<std::string> lines;
    for (int i = 0; i < 500; ++i) {
      lines.clear();
      std::ifstream in(opened_);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }
  static std::string Ask(const std::string& command) {
    char reply[WEB_REPLY_SIZE] = "";
    return doDivivivizSendRequest("127.0.0.1", command.c_str(), reply, service_->Port()) == WEB_OK ? reply : "";
  }
  // The main menu, from wherever the last test left the program.
  void BackToMainMenu() {
    if (!Shown("MenuPrincipal")) {
      core_cParam none;
      g_MgrProject->RequestMode("MenuPrincipal", &none, 0);
    }
    ASSERT_TRUE(WaitShown("MenuPrincipal"));
  }

  static Display* display_;
  static Window window_;
  static bool ready_, serviceUp_, ircdUp_;
  static netpeers::ServicePeer* service_;
  static netpeers::IrcdPeer* ircd_;
  static std::string opened_;
  static Listener listener_;
};
Display* ScreensX11::display_ = nullptr;
Window ScreensX11::window_ = 0;
bool ScreensX11::ready_ = false;
bool ScreensX11::serviceUp_ = false;
bool ScreensX11::ircdUp_ = false;
netpeers::ServicePeer* ScreensX11::service_ = nullptr;
netpeers::IrcdPeer* ScreensX11::ircd_ = nullptr;
std::string ScreensX11::opened_;
Listener ScreensX11::listener_;

// Main-menu places (portrait).
const float kOptionsY = 2448.0f;
const float kQuitY = 3496.0f;

// The first test: the player logs in (a new player chooses a nickname) and
// reaches the main menu; every later test starts there.
TEST_F(ScreensX11, StartScreensLeadToTheMainMenu) {
  FramesUntil([] { return Shown("MenuPseudo") || Shown("MenuDonate"); }, 1800);
  if (Shown("MenuPseudo")) {
    for (const char* k : {"v", "i", "v", "a"}) Key(k);
    Key("Return");
  }
  // A new player's nickname leads to the main menu; a known player passes
  // the donation page.
  FramesUntil([] { return Shown("MenuPrincipal") || Shown("MenuDonate"); });
  EXPECT_EQ(g_NetEnabled, 1u);
  if (Shown("MenuDonate")) ClickAt(1536.0f, 3448.0f);  // "Ok"
  ASSERT_TRUE(WaitShown("MenuPrincipal")) << g_MgrProject->GetCurrentTask()->GetTypeName();
  EXPECT_EQ("", Shot("screens_main_menu_x11"));
}

TEST_F(ScreensX11, TableSettingsAndOrientationScreenByClicks) {
  BackToMainMenu();
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  EXPECT_EQ("", Shot("screens_options_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 2288.0f, "MenuParameters"));
  EXPECT_EQ("", Shot("screens_parameters_x11"));
  const int32_t delay = g_VivarContext.robotDelay;
  const uint8_t sound = g_VivarContext.soundOn;
  ClickAt(160.0f, 1230.0f);  // "Sub": a slower pace
  EXPECT_EQ(g_VivarContext.robotDelay, std::min(delay + 1, 9));
  ClickAt(320.0f, 1550.0f);  // the sound box
  EXPECT_EQ(g_VivarContext.soundOn, sound ^ 1);
  ClickAt(320.0f, 1550.0f);
  EXPECT_EQ(g_VivarContext.soundOn, sound);
  // The blue tile: the screen is built again on the blue backdrop.
  ClickAt(1024.0f, 800.0f);
  FramesUntil([] { return g_VivarContext.backdrop == 1 && Shown("MenuParameters"); });
  ASSERT_EQ(g_VivarContext.backdrop, 1);
  EXPECT_EQ("", Shot("screens_parameters_blue_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 2976.0f, "MenuScreen"));  // "Screen"
  EXPECT_EQ("", Shot("screens_orientation_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, kQuitY, "MenuPrincipal"));
  EXPECT_EQ(g_VivarContext.landscape, 0u);
  EXPECT_EQ("", Shot("screens_main_menu_blue_x11"));
  EXPECT_TRUE(g_Exits.empty());
}

TEST_F(ScreensX11, RankingsByClicksWithAThousandPlayers) {
  BackToMainMenu();
  // The player stands 500th, between the scores 5,010 and 5,000.
  const std::string where = std::string("where id='") + g_VivarContext.playerId + "'";
  ASSERT_EQ(Ask("doDivivivizSqlQuery(UPDATE players3 SET score = '5005' " + where + ")").rfind("error", 0),
            std::string::npos);
  Ask("doDivivivizSqlQuery(UPDATE players3 SET level = '3' " + where + ")");
  Ask("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)");
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 1368.0f, "MenuClassement"));
  EXPECT_EQ("", Shot("screens_rankings_loading_x11"));
  FramesUntil([] { return g_RankBuilt != 0; }, 900);
  ASSERT_TRUE(g_RankBuilt);
  EXPECT_EQ(g_VivarContext.score, 5005);
  EXPECT_EQ(g_VivarContext.level, 3);
  EXPECT_EQ(g_VivarContext.rankPosition, 499);
  EXPECT_EQ(g_VivarContext.rankTop[0].score, 9990);
  EXPECT_STREQ(g_VivarContext.rankTop[0].name, "Joueur0999");
  EXPECT_EQ(g_VivarContext.rankTop[0].platform, 'A');
  EXPECT_EQ(g_VivarContext.rankTop[2].score, 9970);
  EXPECT_EQ(g_VivarContext.rankPrev.score, 5010);
  EXPECT_EQ(g_VivarContext.rankNext.score, 5000);
  auto* screen = Current<MenuClassement>();
  ASSERT_NE(screen, nullptr);
  EXPECT_NE(screen->levelItem, nullptr);
  EXPECT_EQ("", Shot("screens_rankings_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 3616.0f, "MenuPrincipal"));  // "Ok"
}

TEST_F(ScreensX11, LanguageChangeShowsOnTheNextScreen) {
  BackToMainMenu();
  auto caption = [] {
    auto* play = dynamic_cast<VivarCaptionButton*>(g_MgrProject->GetCurrentTask()->FindByName("Joindre"));
    return play ? TextOf(play->GetCaption()) : std::string("(no button)");
  };
  EXPECT_EQ(caption(), "Play");
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 1828.0f, "MenuLanguage"));  // "Screen": the language screen
  EXPECT_EQ("", Shot("screens_language_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 448.0f, "MenuPrincipal"));  // French
  EXPECT_EQ(g_VivarContext.language, 1);
  EXPECT_EQ(caption(), "Jouer");
  EXPECT_EQ("", Shot("screens_main_menu_french_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  EXPECT_EQ("", Shot("screens_options_french_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 1828.0f, "MenuLanguage"));
  ASSERT_TRUE(ClickTo(1536.0f, 888.0f, "MenuPrincipal"));  // English
  EXPECT_EQ(g_VivarContext.language, 2);
  EXPECT_EQ(caption(), "Play");
}

// Manual 0: "Next" from page 0 to 12, then "Back" down to 0.
TEST_F(ScreensX11, RulesManualByNextAndBack) {
  BackToMainMenu();
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 2748.0f, "MenuManualOptions"));  // "Tuto"
  EXPECT_EQ("", Shot("screens_manual_choice_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, 908.0f, "MenuTutorial"));
  auto* tutorial = Current<MenuTutorial>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->manual, 0);
  for (int page = 0; page <= 12; ++page) {
    ASSERT_EQ(tutorial->page, page);
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->backButton) != 0, page > 0) << page;
    char name[64];
    std::snprintf(name, sizeof name, "screens_rules_page%02d_x11", page);
    EXPECT_EQ("", Shot(name));
    if (page < 12) ClickAt(2752.0f, 3310.0f);  // "Next"
  }
  for (int page = 12; page > 0; --page) {
    ClickAt(320.0f, 3310.0f);  // "Back"
    ASSERT_EQ(tutorial->page, page - 1);
    // Page 3 shows the chien whichever way it is reached.
    if (page - 1 == 3) {
      EXPECT_TRUE(gui_IsItemNodeActive(tutorial->pictures[MenuTutorial::Chien]));
    }
  }
  ClickAt(320.0f, 3310.0f);  // "Back" on page 0 (not shown) changes nothing
  EXPECT_EQ(tutorial->page, 0);
  ASSERT_TRUE(ClickTo(160.0f, 140.0f, "MenuPrincipal"));  // "HomeButton"
}

// Manual 1: pages 0 to 3 and back; its store icons open the service's links.
TEST_F(ScreensX11, OnlineManualByNextAndBack) {
  BackToMainMenu();
  ASSERT_TRUE(ClickTo(1536.0f, kOptionsY, "MenuOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 2748.0f, "MenuManualOptions"));
  ASSERT_TRUE(ClickTo(1536.0f, 1368.0f, "MenuTutorial"));
  auto* tutorial = Current<MenuTutorial>();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->manual, 1);
  for (int page = 0; page <= 3; ++page) {
    ASSERT_EQ(tutorial->page, page);
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->backButton) != 0, page > 0) << page;
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->nextButton) != 0, page < 3) << page;
    EXPECT_EQ(gui_IsItemNodeActive(tutorial->storeIcons[0]) != 0, page == 0) << page;
    char name[64];
    std::snprintf(name, sizeof name, "screens_online_page%d_x11", page);
    EXPECT_EQ("", Shot(name));
    if (page < 3) ClickAt(2752.0f, 3310.0f);
  }
  ClickAt(2752.0f, 3310.0f);  // "Next" is not shown on the last page
  EXPECT_EQ(tutorial->page, 3);
  for (int page = 3; page > 0; --page) {
    ClickAt(320.0f, 3310.0f);
    ASSERT_EQ(tutorial->page, page - 1);
  }
  ClickAt(1536.0f, 244.0f);  // "AndroidIcon": the store link the login fetched
  ASSERT_NE(g_StoreLink[0][0], 0);
  EXPECT_EQ(Opened(1), std::vector<std::string>{g_StoreLink[0]});
  ASSERT_TRUE(ClickTo(160.0f, 140.0f, "MenuPrincipal"));
}

// The chat screen from the main menu's "Forum": a typed line reaches the
// channel, another client's line shows, and "Back" (below the on-screen
// keyboard) leaves.
TEST_F(ScreensX11, ChatScreenBothWaysAndBack) {
  BackToMainMenu();
  FramesUntil([] { return g_ChatLogged != 0; }, 600);
  ASSERT_TRUE(g_ChatLogged) << g_ChatStatus;
  IrcLogin login;
  std::snprintf(login.nick, sizeof login.nick, "Bob0042");
  std::snprintf(login.realname, sizeof login.realname, "pellucon");
  ASSERT_TRUE(listener_.Connect("127.0.0.1", ircd_->Port(), &login));
  FramesUntil([] { return listener_.registered; }, 600);
  ASSERT_TRUE(listener_.registered);
  ASSERT_TRUE(listener_.SendCommand("/join #vivar"));
  FramesUntil([] { return listener_.joined; }, 600);
  ASSERT_TRUE(listener_.joined);

  ASSERT_TRUE(ClickTo(1024.0f, 3540.0f, "MenuChat"));  // "Forum"
  auto* chat = Current<MenuChat>();
  ASSERT_NE(chat, nullptr);
  for (const char* k : {"s", "a", "l", "u", "t"}) Key(k);
  std::string typed = std::string(chat->typed.text).substr(0, 5);
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(typed, "salut") << chat->typed.text;
  Key("Return");
  FramesUntil([] { return !listener_.heard.empty(); }, 600);
  ASSERT_EQ(listener_.heard.size(), 1u);
  EXPECT_EQ(listener_.heard[0].substr(listener_.heard[0].find(": ") + 2, 5), "salut");
  ASSERT_TRUE(listener_.PrivMsg("#vivar", "bonjour Vivar"));
  FramesUntil([chat] { return TextOf(chat->lines[0]).find("bonjour") != std::string::npos; }, 600);
  // The other's nickname shows without its digits.
  EXPECT_EQ(TextOf(chat->lines[0]), "<Bob> bonjour Vivar");
  // One's own line, echoed at once under the dictionary's name for "me".
  EXPECT_EQ(TextOf(chat->lines[1]).substr(0, 10), std::string("<") + core_DicoGetText("TR110") + "> salut");
  EXPECT_EQ("", Shot("screens_chat_x11"));
  ASSERT_TRUE(ClickTo(1536.0f, kQuitY, "MenuPrincipal"));  // "Back"
  listener_.Disconnect();
}

}  // namespace
