// The lobby screen under a real X server, in this process, without the
// web service: opened as the main menu's "Joindre" opens it, it shows the
// button of the game against the robots at the top of its list; a click on
// it through XTest deals a solo game and switches to the game screen.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/framework.h"
#include "game/chat/vivar_chat.h"
#include "game/project/item_access.h"
#include "scene/items/item_2d.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"
#include "game/widgets/vivar_widgets.h"
#include "game/game_state.h"
#include "game/rules/game_record.h"
#include "game/netsync/net_service.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/menus_classes.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

namespace {

class LobbyX11 : public testing::Test {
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
  }
  static bool Shown(const char* type) { return ModeShown(type); }
  static std::string Shot(const char* name) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // A place of the virtual screen (3072 x 4096, y down) in window pixels.
  static void ToWindow(float x, float y, int* wx, int* wy) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
    const float scale = std::min(w / 3072.0f, h / 4096.0f);
    *wx = static_cast<int>(w / 2 + (x - 1536.0f) * scale);
    *wy = static_cast<int>(h / 2 + (y - 2048.0f) * scale);
  }
  // Pixels of a box of the virtual screen: those of the typing field's dark
  // slate (grey, a little blue; the wood and shadows on it are brown) and light
  // ones (all channels above 200).
  struct Area {
    int field = 0, light = 0, total = 0;
  };
  static Area Pixels(float x0, float y0, float x1, float y1) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    int ax = 0, ay = 0, bx = 0, by = 0;
    ToWindow(x0, y0, &ax, &ay);
    ToWindow(x1, y1, &bx, &by);
    Area area;
    for (int y = ay; y < by; ++y)
      for (int x = ax; x < bx; ++x, ++area.total) {
        vrPixel p = vrReadPixel(x, static_cast<int>(mode.height) - 1 - y);
        area.field += p.r < 90 && p.g < 90 && p.b >= p.r + 5 && p.b <= p.r + 24;
        area.light += p.r > 200 && p.g > 200 && p.b > 200;
      }
    return area;
  }
  static int FieldOrLight(float x0, float y0, float x1, float y1) {
    Area a = Pixels(x0, y0, x1, y1);
    return a.field + a.light;
  }
  void Click(int x, int y) {
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX + x, rootY + y, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 3);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 4);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
  }
  // A key struck as a person types, 50 ms a key: held half of it, the
  // program's frames running meanwhile.
  void Type(const char* keysym) {
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    ASSERT_NE(code, 0) << keysym;
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    for (bool down : {true, false}) {
      XTestFakeKeyEvent(display_, code, down ? True : False, 0);
      XFlush(display_);
      const double until = glfwGetTime() + 0.025;
      int frames = 0;
      FramesUntil([&] { return frames++ >= 2 && glfwGetTime() >= until; });
    }
  }
  // The lobby opened offline once the program's first screens are up, as a
  // host's new table ("1") or the list ("0"); null when it never showed.
  MenuLobby* OpenLobby(const char* create) {
    g_NetEnabled = 0;
    FramesUntil([] { return Shown("MenuConnect") || Shown("MenuPrincipal") || Shown("MenuGame"); });
    if (!g_MgrProject) return nullptr;
    core_cParam params;
    params.SetField("Create", create);
    g_MgrProject->RequestMode("MenuLobby", &params, 0);
    FramesUntil([] { return Shown("MenuLobby"); });
    return Shown("MenuLobby") ? dynamic_cast<MenuLobby*>(g_MgrProject->GetCurrentTask()) : nullptr;
  }
  static std::string TextOf(zov_cTask* item) {
    auto* text = dynamic_cast<zov_c2DText*>(item);
    return text ? text->GetText().Text() : "";
  }
  static Display* display_;
  static bool ready_;
};
Display* LobbyX11::display_ = nullptr;
bool LobbyX11::ready_ = false;

TEST_F(LobbyX11, TheRobotsButtonLeadsToASoloGame) {
  g_NetEnabled = 0;
  FramesUntil([] { return Shown("MenuConnect"); });
  ASSERT_NE(g_MgrProject, nullptr);
  core_cParam params;
  params.SetField("Create", "0");
  g_MgrProject->RequestMode("MenuLobby", &params, 0);
  FramesUntil([] { return Shown("MenuLobby"); });
  ASSERT_TRUE(Shown("MenuLobby"));
  auto* lobby = dynamic_cast<MenuLobby*>(g_MgrProject->GetCurrentTask());
  ASSERT_NE(lobby, nullptr);
  FramesUntil([&] { return lobby->tableButtons[0] != nullptr; }, 60);
  ASSERT_NE(lobby->tableButtons[0], nullptr);
  for (int i = 0; i < 3; ++i) doDivivivizFrame();
  EXPECT_EQ("", Shot("lobby_list_x11.png"));
  EXPECT_GE(g_LobbyThread, 0);

  int x = 0, y = 0;
  ToWindow(1536.0f, 1100.0f, &x, &y);  // the first list button's place
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  // The blue button under the robots' caption, at its place (beside it, the
  // wooden table).
  vrPixel button = vrReadPixel(x - 200, static_cast<int>(mode.height) - 1 - (y + 20));
  EXPECT_GT(button.b, button.r + 40) << int(button.r) << "," << int(button.g) << "," << int(button.b);
  vrPixel table = vrReadPixel(10, static_cast<int>(mode.height) - 1 - (y + 20));
  EXPECT_GT(table.r, table.b);
  // The chat ("Forum") button at the bottom left: its white bubbles show on
  // the wood, which has no near-white pixel (its sprite was once misnamed and
  // nothing was drawn).
  int fx = 0, fy = 0;
  ToWindow(176.0f, 3540.0f, &fx, &fy);
  int white = 0;
  for (int dy = -16; dy <= 16; ++dy)
    for (int dx = -16; dx <= 16; ++dx) {
      vrPixel px = vrReadPixel(fx + dx, static_cast<int>(mode.height) - 1 - (fy + dy));
      white += px.r > 220 && px.g > 220 && px.b > 220;
    }
  EXPECT_GT(white, 20) << "no chat button at (" << fx << ", " << fy << ")";
  // Nothing of the seats' display in the list: the window's top-left corner
  // is wood, not a tick's white box.
  vrPixel corner = vrReadPixel(4, static_cast<int>(mode.height) - 1 - 4);
  EXPECT_FALSE(corner.r > 200 && corner.g > 200 && corner.b > 200)
      << int(corner.r) << "," << int(corner.g) << "," << int(corner.b);
  // The chat's typing field ("TextBox" at (1536, 2160), its 340 x 100-unit
  // sprite stretched across the screen, so the typed line fits in it): its
  // dark slate from side to side, nothing of it in a band above and below,
  // so it stays clear of the second table button's place above it (that
  // button's bottom edge lies at 2096).
  const Area field = Pixels(200, 2160 - 40, 3072 - 200, 2160 + 40);
  EXPECT_GT(field.field * 10, field.total * 9) << field.field << " of " << field.total;
  EXPECT_EQ(FieldOrLight(200, 2160 - 100, 3072 - 200, 2160 - 56), 0) << "above the field";
  EXPECT_EQ(FieldOrLight(200, 2160 + 56, 3072 - 200, 2160 + 100), 0) << "below the field";
  Click(x, y);
  FramesUntil([] { return Shown("MenuGame"); }, 300);
  ASSERT_TRUE(Shown("MenuGame"));
  EXPECT_EQ(g_LobbyThread, -1);
  EXPECT_STREQ(g_VivarGame.seatNames[1], "ROBOT0");
  int dealt = 0;
  for (int s = 0; s < 4; ++s) dealt += g_VivarGame.hands[s][0] != 0;
  EXPECT_EQ(dealt, 4);
  for (int i = 0; i < 10; ++i) doDivivivizFrame();
  EXPECT_EQ("", Shot("lobby_solo_game_x11.png"));
}

// A line typed in the lobby while the chat server cannot be reached (this
// suite's chat port holds nobody): on Enter it stays on the screen, under
// the note that it was not sent, and the typing line is empty again.
TEST_F(LobbyX11, ALineTypedWithTheChatDownShowsItWasNotSent) {
  MenuLobby* lobby = OpenLobby("0");
  ASSERT_NE(lobby, nullptr);
  ASSERT_FALSE(g_VivarChat.IsConnected());
  for (int k = 0; k < VivarChat::HistoryLines; ++k) g_VivarChat.history[k][0] = 0;
  for (const char* k : {"s", "a", "l", "u", "t"}) Type(k);
  EXPECT_EQ(TextOf(lobby->chatInputText).rfind("salut", 0), 0u) << TextOf(lobby->chatInputText);
  Type("Return");
  for (int i = 0; i < 5; ++i) doDivivivizFrame();
  const char* note = core_DicoGetText("CHAT_01");
  ASSERT_NE(note, nullptr);
  // The newest chat line is the note, cut to the list's chat column; the
  // note's own item under the list shows it whole.
  const std::string newest = TextOf(lobby->chatLines[0]);
  const std::string cut = newest.size() > 3 && newest.compare(newest.size() - 3, 3, "...") == 0
                              ? newest.substr(0, newest.size() - 3)
                              : newest;
  EXPECT_FALSE(cut.empty());
  EXPECT_EQ(std::string(note).rfind(cut, 0), 0u) << newest;
  ASSERT_TRUE(gui_IsItemNodeActive(lobby->noteText));
  EXPECT_EQ(TextOf(lobby->noteText), note);
  const std::string said = TextOf(lobby->chatLines[1]);
  ASSERT_GE(said.size(), 8u) << said;
  EXPECT_EQ(said.substr(said.size() - 7), "> salut") << said;
  EXPECT_EQ(said.front(), '<') << said;
  EXPECT_EQ(TextOf(lobby->chatInputText).find_first_not_of(' '), std::string::npos) << TextOf(lobby->chatInputText);
  EXPECT_EQ("", Shot("lobby_chat_not_sent_x11.png"));
  for (int k = 0; k < VivarChat::HistoryLines; ++k) g_VivarChat.history[k][0] = 0;
}

// The host's table with the chat full: twelve long lines over the seats'
// rows. Each guest seat's "+" and "-" show where they are drawn (their
// green or red disc, no letter of the chat over them) and take a click
// there: the "+" gives the seat to a robot, the "-" frees it again.
TEST_F(LobbyX11, TheSeatButtonsStayClearOfAFullChat) {
  MenuLobby* lobby = OpenLobby("1");
  ASSERT_NE(lobby, nullptr);
  for (int k = 0; k < VivarChat::HistoryLines; ++k)
    std::snprintf(g_VivarChat.history[k], VivarChat::HistoryLineSize,
                  "<BRUNO%02d> WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", k);
  FramesUntil([&] { return lobby->add[0] && gui_IsItemNodeActive(lobby->add[0]); }, 300);
  for (int i = 0; i < 10; ++i) doDivivivizFrame();
  EXPECT_EQ("", Shot("lobby_host_chat_full_x11.png"));
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  // The share of a button's disc, around its middle, that shows its own
  // colour (green for "+", red for "-").
  // A button's drawn box (its picture's frame at its and its picture's
  // scale) against each chat line's (from its place over its laid-out
  // width, a line's height above and below): apart.
  auto clearOfChat = [&](zov_cTask* b) {
    auto* button = dynamic_cast<VivarButton*>(b);
    auto* part = button ? dynamic_cast<zov_c2DItemEx*>(button->GetPart()) : nullptr;
    auto* frames = part ? dynamic_cast<zov_cFrameSetEx*>(part->GetFrameSet()) : nullptr;
    if (!frames || !part->GetRenderNode()) return testing::AssertionFailure() << "no picture";
    const float scale = b->GetRenderNode()->GetScaleX() * part->GetRenderNode()->GetScaleX();
    const float x = b->GetRenderNode()->GetPosX(), y = b->GetRenderNode()->GetPosY();
    const float w = frames->GetFrameWidth() * scale / 2, h = frames->GetFrameHeight() * scale / 2;
    for (zov_cTask* item : lobby->chatLines) {
      auto* line = dynamic_cast<zov_c2DText*>(item);
      if (!line || !line->GetRenderNode()) return testing::AssertionFailure() << "no chat line";
      const float s = line->GetRenderNode()->GetScaleX();
      const float lx = line->GetRenderNode()->GetPosX(), ly = line->GetRenderNode()->GetPosY();
      const float right = lx + line->GetTextWidth() * s, half = line->GetFontHeight() * s;
      if (x + w > lx && x - w < right && y + h > ly - half && y - h < ly + half)
        return testing::AssertionFailure() << "the button at (" << x << ", " << y << "), " << 2 * w
                                           << " wide, under the chat line at (" << lx << ", " << ly << ") to " << right;
    }
    if (x - w < -512 || x + w > 3584) return testing::AssertionFailure() << "off the screen at " << x;
    return testing::AssertionSuccess();
  };
  auto discShown = [&](zov_cTask* b, bool green) {
    int x = 0, y = 0, own = 0, total = 0;
    ToWindow(b->GetRenderNode()->GetPosX(), b->GetRenderNode()->GetPosY(), &x, &y);
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) {
        if (std::abs(dx) < 4 || std::abs(dy) < 4) continue;  // the white sign
        vrPixel p = vrReadPixel(x + dx, static_cast<int>(mode.height) - 1 - (y + dy));
        own += green ? (p.g > p.r + 40 && p.g > p.b + 20) : (p.r > p.g + 60 && p.r > p.b + 60);
        ++total;
      }
    return static_cast<double>(own) / total;
  };
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(s + 1);
    zov_cTask* add = lobby->add[s];
    ASSERT_TRUE(gui_IsItemNodeActive(add));
    EXPECT_TRUE(clearOfChat(add));
    EXPECT_GT(discShown(add, true), 0.9);
    int x = 0, y = 0;
    ToWindow(add->GetRenderNode()->GetPosX(), add->GetRenderNode()->GetPosY(), &x, &y);
    Click(x, y);
    FramesUntil([&] { return gui_IsItemNodeActive(lobby->sub[s]); }, 600);
    ASSERT_TRUE(gui_IsItemNodeActive(lobby->sub[s])) << "the robot never sat";
    for (int i = 0; i < 5; ++i) doDivivivizFrame();
    EXPECT_TRUE(clearOfChat(lobby->sub[s]));
    EXPECT_GT(discShown(lobby->sub[s], false), 0.9);
  }
  EXPECT_EQ("", Shot("lobby_host_robots_x11.png"));
  zov_cTask* sub = lobby->sub[1];
  int x = 0, y = 0;
  ToWindow(sub->GetRenderNode()->GetPosX(), sub->GetRenderNode()->GetPosY(), &x, &y);
  Click(x, y);
  FramesUntil([&] { return gui_IsItemNodeActive(lobby->add[1]); }, 600);
  EXPECT_TRUE(gui_IsItemNodeActive(lobby->add[1])) << "the seat was never freed";
  for (int k = 0; k < VivarChat::HistoryLines; ++k) g_VivarChat.history[k][0] = 0;
}

}  // namespace
