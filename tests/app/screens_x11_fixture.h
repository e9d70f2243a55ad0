// The fixture of the display tests that drive the program in this process
// from its start screens to the main menu and on by clicks injected through
// XTest, with the local web service (1,000 players) and ngircd started for
// the suite: frames without the program's pacing, clicks and keys at places
// of the virtual screen, screenshots, the links opened (a recorder stands in
// for the browser) and program exits recorded.
#pragma once
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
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
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/support/private_xserver.h"
#include "tests/net/irc_channel_listener.h"
#include "tests/net/net_peers.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_xtest.h"

namespace screenstest {

inline std::vector<int> g_Exits;

// The program's frame without its pacing: the frame timer's waits go to a
// clock that does not sleep, and the frame's fixed sleep is left out, so the
// fades (counted in frames) pass as fast as the machine draws them.
inline void NoSleep(double) {}
const vrFrameClock kUnpacedClock = {glfwGetTime, NoSleep};
inline void Frame() {
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  const int windowed = mode.fullScreen == 0 ? 1 : 0;
  vrFrameTimerEndFrame(1, windowed, 1);
  core_SoundFadeUpdate();
  if (g_doDivivivizFrameCallback) g_doDivivivizFrameCallback();
  vrFrameFigures scratch;
  vrFrameTimerStep(&scratch, 0, 0, windowed ? 0 : 1, 1);
}
inline void RecordExit(int code) { g_Exits.push_back(code); }

inline std::string TextOf(zov_cTask* item) {
  zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
  return text ? text->GetText().Text() : std::string("(no text)");
}

class ScreensX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Left to end with the process (the program holds its connection).
    (new PrivateXServer)->Start();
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
    // In the ranking's order, as a game's end leaves the table (the rows
    // written above stand in the order they came, which the rankings read
    // as it is: lowest scores first, the score-0 row as a gap at the top).
    char reply[WEB_REPLY_SIZE];
    doDivivivizSendRequest("127.0.0.1", "doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)", reply,
                           service_->Port());
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string dir = self.parent_path().string();
    // Files of this suite's own: the suites of this folder run at once.
    const std::string mine = dir + "/" + self.filename().string();
    // A new player: the start screens ask for a nickname (unless the suite
    // starts from what an earlier start of its own saved).
    if (!keepSave_) {
      std::filesystem::remove(dir + "/vivar.bin");
      std::filesystem::remove(dir + "/vivar.bin.prev");
    }
    std::error_code error;
    std::filesystem::copy_file(VIVAR_BINARY_DIR "/app/resource.dat", dir + "/resource.dat",
                               std::filesystem::copy_options::overwrite_existing, error);
    // Links go to a recorder, never to a browser.
    opened_ = mine + "_opened.txt";
    std::filesystem::remove(opened_);
    static std::string opener = mine + "_open_recorder";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << opened_ << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    host_SetOpenUrlProgram(opener.c_str());
    menus_SetProgramExit(&RecordExit);
    setenv("VIVAR_TEST_SERVICE_PORT", std::to_string(service_->Port()).c_str(), 1);
    setenv("VIVAR_TEST_CHAT_PORT", std::to_string(ircd_->Port()).c_str(), 1);
    ready_ = StartProgramInProcess(VIVAR_BINARY_DIR "/app/vivar");
    vrFrameTimerSetClock(&kUnpacedClock);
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
    return ::FramesUntil(done, limit, [] {
      Frame();
      if (listener_.IsConnected()) listener_.Poll();
    });
  }
  static bool Shown(const char* type) {
    return ModeShown(type);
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
    const X11Point p = VirtualFitted(static_cast<float>(mode.width), static_cast<float>(mode.height), vx, vy);
    X11Click(
        display_, X11ToRoot(display_, window_, p), [] { FramesUntil([] { return false; }, 2); },
        [] { FramesUntil([] { return false; }, 3); }, [] { FramesUntil([] { return false; }, 2); });
  }
  // Clicks and waits for the screen it leads to.
  bool ClickTo(float vx, float vy, const char* type) {
    ClickAt(vx, vy);
    return WaitShown(type);
  }
  void Key(const char* keysym) {
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    const auto frames = [] { FramesUntil([] { return false; }, 4); };
    ASSERT_TRUE(X11TapKey(display_, keysym, frames, frames)) << keysym;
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

  // The first step of each suite: the player logs in (a new player chooses
  // a nickname) and reaches the main menu.
  void LoginToTheMainMenu() {
    FramesUntil([] { return Shown("MenuPseudo") || Shown("MenuDonate") || Shown("MenuPrincipal"); }, 1800);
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
  }

  static inline Display* display_ = nullptr;
  static inline Window window_ = 0;
  static inline bool ready_ = false, serviceUp_ = false, ircdUp_ = false;
  static inline bool keepSave_ = false;
  static inline netpeers::ServicePeer* service_ = nullptr;
  static inline netpeers::IrcdPeer* ircd_ = nullptr;
  static inline std::string opened_;
  static inline IrcChannelListener listener_;
};

// Main-menu places (portrait).
const float kOptionsY = 2448.0f;
const float kQuitY = 3496.0f;
}  // namespace screenstest
