// The lobby under a real X server, in this process, with a web service that
// hangs: it takes every connection and never answers (as a stopped service
// does). The guest's list, and the host's lobby once its table is made, must
// keep drawing (the requests wait on workers and the lobby thread, never on
// the window) and, within 15 s, show the error screen whose words say that
// the service does not answer; that screen's Ok leads to the main menu.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/framework.h"
#include "game/netsync/net_service.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_project.h"
#include "menus/connect/menu_request.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "render/vadurov.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"
#include "tests/app/hung_service.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/app/person_aim.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

extern uint32_t g_vivarFrameCount;

namespace {

using Clock = std::chrono::steady_clock;

// Letters and digits only: the words as laid out (line breaks, spaces) and
// as the dictionary holds them compare alike.
std::string Letters(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      ++i;
      continue;
    }
    if (static_cast<unsigned char>(text[i]) > ' ') out += text[i];
  }
  return out;
}

class LobbyHungServiceX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    CopyResourcesBesideTest();
    PointPeersAtNothing();
    ready_ = StartProgramInProcess(VIVAR_BINARY_DIR "/app/vivar");
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_);
    ASSERT_TRUE(service_.Start());
  }
  void TearDown() override {
    // The reads left behind end at their own time limit once the service
    // closes their connections.
    service_.Stop();
    EXPECT_TRUE(menus_WaitWorkers(2 * doDivivivizGetRequestTimeout()));
  }
  static bool Shown(const char* type) { return ModeShown(type); }
  // A place of the virtual screen (3072 x 4096, y down) in window pixels.
  static void ToWindow(float x, float y, int* wx, int* wy) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
    const float scale = std::min(w / 3072.0f, h / 4096.0f);
    *wx = static_cast<int>(w / 2 + (x - 1536.0f) * scale);
    *wy = static_cast<int>(h / 2 + (y - 2048.0f) * scale);
  }
  // A press and its release in one frame, as a person clicks.
  void Click(float vx, float vy) {
    int x = 0, y = 0;
    ToWindow(vx, vy, &x, &y);
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX + x, rootY + y, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 3);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
  }
  static std::string Shot(const char* name) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // Online, the service's requests going to the fake; the lobby asked for.
  void OpenLobby(const char* create) {
    FramesUntil([] { return Shown("MenuConnect") || Shown("MenuPrincipal"); });
    ASSERT_NE(g_MgrProject, nullptr);
    menus_SetServicePorts(service_.Port(), service_.Port());
    doDivivivizSetRequestPorts(service_.Port(), service_.Port());
    g_NetEnabled = 1;
    core_cParam params;
    params.SetField("Create", create);
    g_MgrProject->RequestMode("MenuLobby", &params, 0);
  }
  // The error screen shows the words that the service does not answer.
  static bool Told() {
    const char* words = core_DicoGetText("ERR_38");
    zov_cTask* current = g_MgrProject->GetCurrentTask();
    auto* shown = dynamic_cast<zov_c2DText*>(Shown("MenuError") && current ? current->FindByName("Error") : nullptr);
    return words && shown && Letters(shown->GetText().Text()).find(Letters(words)) != std::string::npos;
  }
  static double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
  // Every frame timed until the words show (three times the limit at
  // most); the count of seconds starts at the first frame after which
  // begun() holds.
  struct Frames {
    double longest = 0.0, stalled = 0.0;
    int frames = 0;
    uint32_t counted = 0;
    bool begun = false;
    Clock::time_point from;
  };
  static Frames FramesUntilTold(const std::function<bool()>& begun) {
    Frames f;
    f.counted = g_vivarFrameCount;
    const Clock::time_point asked = Clock::now();
    f.from = asked;
    while (!Told() && Since(asked) < 3 * kLimit) {
      const Clock::time_point start = Clock::now();
      doDivivivizFrame();
      const double took = Since(start);
      f.longest = std::max(f.longest, took);
      if (took > 0.5) f.stalled += took;
      ++f.frames;
      if (!f.begun && begun()) {
        f.begun = true;
        f.from = Clock::now();
      }
    }
    return f;
  }
  // Told within the limit, frames kept coming (the program counted each one
  // run, none of them held for anything like a request's time limit, and
  // all the held ones together for less than one request's); then the error
  // screen's Ok, where it is drawn, leads to the main menu.
  void ExpectToldInTimeThenMainMenu(const Frames& f, const char* shot) {
    const double seconds = Since(f.from);
    std::printf("told %.1f s after the count began: %d frames, the longest %.2f s, %.2f s in frames over 0.5 s\n",
                seconds, f.frames, f.longest, f.stalled);
    ASSERT_TRUE(f.begun);
    ASSERT_TRUE(Told()) << "no word of the service " << seconds << " s after the count began";
    EXPECT_LT(seconds, kLimit);
    EXPECT_GT(service_.Accepted(), 0) << "the lobby never asked the service";
    EXPECT_EQ(g_vivarFrameCount - f.counted, static_cast<uint32_t>(f.frames));
    EXPECT_LT(f.longest, doDivivivizGetRequestTimeout() / 2) << f.frames << " frames";
    EXPECT_LT(f.stalled, doDivivivizGetRequestTimeout()) << f.frames << " frames";
    for (int i = 0; i < 5; ++i) doDivivivizFrame();
    EXPECT_EQ("", Shot(shot));
    zov_cTask* ok = g_MgrProject->GetCurrentTask()->FindByName("Ok");
    ASSERT_TRUE(Drawn(ok));
    const AimPoint at = DrawnPlace(ok);
    Click(at.x, at.y);
    FramesUntil([] { return Shown("MenuPrincipal"); }, 600);
    EXPECT_TRUE(Shown("MenuPrincipal"));
    g_NetEnabled = 0;
  }
  static constexpr double kLimit = 15.0;
  static Display* display_;
  static bool ready_;
  HungService service_;
};
Display* LobbyHungServiceX11::display_ = nullptr;
bool LobbyHungServiceX11::ready_ = false;

// A guest's list: the 15 s count from the first frame the lobby shows (the
// player is in the lobby, the service hung).
TEST_F(LobbyHungServiceX11, TheListKeepsDrawingAndTellsTheServiceDoesNotAnswer) {
  OpenLobby("0");
  const Frames f = FramesUntilTold([] { return Shown("MenuLobby"); });
  ExpectToldInTimeThenMainMenu(f, "lobby_hung_service_x11.png");
}

// A host: its table made while the service answers, which then hangs once
// the lobby shows with its thread running; the 15 s count from there.
TEST_F(LobbyHungServiceX11, TheHostsLobbyKeepsDrawingAndTellsTheServiceDoesNotAnswer) {
  service_.Answering(true);
  OpenLobby("1");
  HungService& service = service_;
  const Frames f = FramesUntilTold([&service] {
    if (!Shown("MenuLobby") || g_LobbyThread < 0) return false;
    service.Answering(false);
    return true;
  });
  ExpectToldInTimeThenMainMenu(f, "lobby_hung_service_host_x11.png");
}

}  // namespace
