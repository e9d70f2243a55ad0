// Every screen of the program, under a real X server, in this process (the local web service and ngircd started for the
// suite): each is opened as its buttons open it, a screenshot of it is left
// in the test's folder, and its pixels are checked: no button caption
// crosses its button's pill, and on a screen with the logo nothing else
// draws over the logo's own pixels. A screen switch is captured frame by
// frame: the white comes and goes by the fade's steps, never at once. Every
// screen's backdrop reaches the window's edges in both orientations. The
// program reports no missing resource (a sprite, sound or file the archive
// lacks: "File missing: ...") on its way to any screen. The lobby's list is
// shown with more tables than a page holds, with its page buttons.
//
// The orientation is the program's start-up choice: the portrait start (a
// new player) ends by pressing "Format", which saves landscape. The
// landscape start (VIVAR_TEST_SECOND_START=1, a ctest entry of its own in a
// folder of its own, beside the portrait one) lays down its own landscape
// save first, by running this suite's "Format" case as a portrait start in
// its folder, then opens in landscape from it. Each start goes through the
// screens in two languages: French and German in portrait, English and
// German in landscape (German's captions are the longest; every language's
// captions are fitted to their buttons by test_game_caption_fit).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <functional>

#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/lobby_setup.h"
#include "game/project/vivar_project.h"
#include "game/rules/card_codes.h"
#include "game/rules/game_setup.h"
#include "game/rules/seats.h"
#include "game/screen/game_session.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/connect/connect_state.h"
#include "menus/language/language_choice.h"
#include "menus/lobby/menu_lobby.h"
#include "platform/gl/gl_table.h"
#include "scene/items/item_2d.h"
#include "scene/device/view_2d.h"
#include "tests/app/every_screen_reports.h"
#include "tests/app/screens_x11_fixture.h"
#include "tests/game/widgets/caption_pill.h"

namespace {
using screenstest::Frame;
using screenstest::ScreensX11;

// The window read back, top row first, RGB.
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
  bool Differs(const Pixels& o, int x, int y) const {
    const uint8_t *a = At(x, y), *b = o.At(x, y);
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 48;
  }
};

Pixels ReadWindow() {
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  Pixels s;
  s.w = static_cast<int>(mode.width);
  s.h = static_cast<int>(mode.height);
  std::vector<uint8_t> rgba(static_cast<size_t>(s.w) * s.h * 4);
  vrGL.glPixelStorei(0x0D05, 1);  // pack alignment
  vrGL.glReadPixels(0, 0, s.w, s.h, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, rgba.data());
  s.rgb.resize(static_cast<size_t>(s.w) * s.h * 3);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      for (int c = 0; c < 3; ++c)
        s.rgb[(static_cast<size_t>(y) * s.w + x) * 3 + c] = rgba[(static_cast<size_t>(s.h - 1 - y) * s.w + x) * 4 + c];
  return s;
}

// A rectangle of window pixels.
struct Box {
  int left, top, right, bottom;
  bool Holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Where an item's node is drawn, in window pixels: its world place is
// counted from the middle of the virtual screen, which the viewport
// stretches over its part of the window (the two axes apart in landscape).
void ItemPlace(zov_cTask* item, float* x, float* y) {
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  zov_c2DItem* node = item ? item->GetRenderNode() : nullptr;
  const float wx = node ? node->GetWorldX() : 0.0f, wy = node ? node->GetWorldY() : 0.0f;
  *x = static_cast<float>(mode.width) / 2.0f + wx * g_ViewportSize[0] / g_TargetSize[0];
  *y = static_cast<float>(mode.height) / 2.0f + wy * g_ViewportSize[1] / g_TargetSize[1];
}
// A length across and up of the virtual screen, in window pixels.
float PixelsAcross(float v) { return v * g_ViewportSize[0] / g_TargetSize[0]; }
float PixelsUp(float v) { return v * g_ViewportSize[1] / g_TargetSize[1]; }

Box ToBox(float cx, float cy, float halfW, float halfH) {
  return {static_cast<int>(cx - halfW), static_cast<int>(cy - halfH), static_cast<int>(cx + halfW),
          static_cast<int>(cy + halfH)};
}

// Every shown item under root (depth first).
void Walk(zov_cTask* root, const std::function<void(zov_cTask*)>& visit) {
  for (zov_cTask* c = root ? root->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
    if (!gui_IsItemNodeActive(c)) continue;
    visit(c);
    Walk(c, visit);
  }
}

std::string Sprite(zov_cTask* item) {
  core_cString s;
  gui_GetItemParamString(item, &s, "Spr", "");
  return s.Text();
}

class EveryScreenX11 : public ScreensX11 {
 protected:
  static void SetUpTestSuite() {
    secondStart_ = std::getenv(kSecondStartVariable) != nullptr;
    keepSave_ = secondStart_;
    if (secondStart_) LayDownALandscapeSave();
    ScreensX11::SetUpTestSuite();
    // Once the program has set its own handler: the start screens on count.
    screenstest::ErrorReports::Install();
  }

  // The landscape start's own save: this binary run again in its folder
  // as a portrait start that presses "Format" (the program saves beside
  // the binary).
  static void LayDownALandscapeSave() {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string flag = std::getenv(kSecondStartVariable);
    unsetenv(kSecondStartVariable);
    const std::string command = "'" + self + "' --gtest_filter=EveryScreenX11.FormatSavesTheOtherOrientation";
    landscapeSaved_ = std::system(command.c_str()) == 0;
    setenv(kSecondStartVariable, flag.c_str(), 1);
  }

  // No report the program made since the last look tells of a missing
  // resource.
  static void NothingMissing(const std::string& where) {
    using screenstest::ErrorReports;
    EXPECT_EQ("", ErrorReports::MissingResourceLines(ErrorReports::Since()))
        << where << ": the program reports a missing resource";
  }

  // Open tables of other hosts in the local service, each with a free
  // seat, as a host's lobby writes its row.
  static void OpenTables(int count) {
    for (int t = 0; t < count; ++t) {
      char id[16], row[160], command[400];
      std::snprintf(id, sizeof id, "0x7%03d", t);
      std::snprintf(row, sizeof row, "M41PHote%dID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000", t + 1, id);
      std::snprintf(command, sizeof command,
                    "doDivivivizCreateSingleEntrySQL(lobby,'%s','%s','free','free','free','%f','0','0','0','0','0',"
                    "'0','0')",
                    row, id, glfwGetTime());
      Ask(command);
    }
  }
  // The start this suite runs in: portrait on the first, landscape on the
  // second.
  bool MyStart() const { return g_VivarContext.landscape == (secondStart_ ? 1u : 0u); }

  // Frames with the current screen's own update held (as the pause key
  // holds it), so that what a check hides stays hidden.
  template <class Body>
  static void Held(Body body) {
    zov_cTask* screen = g_MgrProject->GetCurrentTask();
    gui_SetItemActiveByte(screen, 0);
    body();
    gui_SetItemActiveByte(screen, 1);
  }
  // A click at the middle of an item as drawn.
  void ClickItem(zov_cTask* item) {
    float px, py;
    ItemPlace(item, &px, &py);
    X11Click(
        display_, X11ToRoot(display_, window_, {static_cast<int>(px), static_cast<int>(py)}),
        [] { FramesUntil([] { return false; }, 2); }, [] { FramesUntil([] { return false; }, 3); },
        [] { FramesUntil([] { return false; }, 2); });
  }
  static std::string Orientation() { return g_VivarContext.landscape ? "_landscape" : "_portrait"; }
  static Pixels Drawn() {
    Frame();
    return ReadWindow();
  }

  // No caption's ink lies outside its button's pill: the ink is what the
  // caption adds (drawn without the captions, with them, and without them
  // again, so that what moves meanwhile does not count).
  static void CaptionsStayOnTheirButtons(const std::string& where) {
    struct Face {
      VivarCaptionButton* button;
      Box pill, around;
    };
    std::vector<Face> faces;
    Walk(g_MgrProject->GetCurrentTask(), [&](zov_cTask* item) {
      auto* button = dynamic_cast<VivarCaptionButton*>(item);
      if (!button || !button->GetCaption() || !gui_IsItemNodeActive(button->GetCaption())) return;
      int32_t w = 0, h = 0;
      if (!vivar_ItemFrameSize(button->GetPart(), &w, &h)) return;
      zov_c2DItem* part = button->GetPart()->GetRenderNode();
      float x, y;
      ItemPlace(button->GetPart(), &x, &y);
      // The pill at the sprite's scale as drawn (the rule the caption table
      // test keeps over the ten dictionaries).
      const captionrule::PillHalf pill = captionrule::PillOf(w, h, part->GetWorldScaleX(), part->GetWorldScaleY());
      const float halfW = PixelsAcross(pill.width), halfH = PixelsUp(pill.height);
      faces.push_back({button, ToBox(x, y, halfW, halfH), ToBox(x, y, halfW + 2.0f * halfH, 1.6f * halfH)});
    });
    if (faces.empty()) return;
    // A caption is taken out of sight by moving it off the screen: its
    // letters follow its node (they copy its shown flag only when laid out).
    const auto away = [&](float dx) {
      for (Face& f : faces) gui_MoveItemBy(f.button->GetCaption(), dx, 0.0f);
    };
    Pixels without, with, again;
    Held([&] {
      away(100000.0f);
      without = Drawn();
      away(-100000.0f);
      with = Drawn();
      away(100000.0f);
      again = Drawn();
      away(-100000.0f);
    });
    for (const Face& f : faces) {
      int inside = 0, outside = 0;
      for (int y = std::max(0, f.around.top); y <= std::min(with.h - 1, f.around.bottom); ++y)
        for (int x = std::max(0, f.around.left); x <= std::min(with.w - 1, f.around.right); ++x) {
          if (!with.Differs(without, x, y) || !with.Differs(again, x, y) || without.Differs(again, x, y)) continue;
          if (f.pill.Holds(x, y)) {
            ++inside;
            continue;
          }
          // Every caption moves at once: a neighbour's, inside its own pill
          // (the landscape list's rows stand close), is not this one's.
          const bool neighbours = std::any_of(faces.begin(), faces.end(),
                                              [&](const Face& g) { return &g != &f && g.pill.Holds(x, y); });
          if (!neighbours) ++outside;
        }
      SCOPED_TRACE(where + " \"" + screenstest::TextOf(f.button->GetCaption()) + "\"");
      EXPECT_GT(inside, 10) << "no caption drawn";
      EXPECT_LE(outside, 2) << "the caption crosses its button";
    }
  }

  // The window's edges show the screen's backdrop, never the view's clear
  // colour (a backdrop narrower than the view leaves flat bars of it at the
  // sides, as landscape's wider rows would show).
  static void BackdropReachesTheEdges(const std::string& where) {
    constexpr int kEdge = 3;  // window pixels looked at along each edge
    const float* clear = g_MainView->GetClearColor();
    uint8_t want[3];
    for (int c = 0; c < 3; ++c) want[c] = static_cast<uint8_t>(std::lround(clear[c] * 255.0f));
    const Pixels s = Drawn();
    int bare = 0, firstX = -1, firstY = -1;
    const auto look = [&](int x, int y) {
      const uint8_t* p = s.At(x, y);
      if (std::abs(p[0] - want[0]) > 2 || std::abs(p[1] - want[1]) > 2 || std::abs(p[2] - want[2]) > 2) return;
      if (bare++ == 0) firstX = x, firstY = y;
    };
    for (int y = 0; y < s.h; ++y)
      for (int i = 0; i < kEdge; ++i) look(i, y), look(s.w - 1 - i, y);
    for (int x = kEdge; x < s.w - kEdge; ++x)
      for (int i = 0; i < kEdge; ++i) look(x, i), look(x, s.h - 1 - i);
    EXPECT_EQ(bare, 0) << where << ": the clear colour at the window's edge, first at (" << firstX << ", " << firstY
                       << ")";
  }

  // On a screen with the logo, no other item draws over the logo's pixels.
  static void NothingOverTheLogo(const std::string& where, zov_cTask* waitFor = nullptr) {
    zov_cTask* logo = nullptr;
    std::vector<zov_cTask*> shown;
    Walk(g_MgrProject->GetCurrentTask(), [&](zov_cTask* item) {
      if (item->GetParent() != g_MgrProject->GetCurrentTask()) return;
      if (Sprite(item) == "logo") logo = item;
      shown.push_back(item);
    });
    if (!logo) return;
    // A blinking item is waited for until it shows.
    if (waitFor) FramesUntil([waitFor] { return gui_IsItemNodeActive(waitFor) != 0; }, 64);
    if (waitFor) EXPECT_TRUE(gui_IsItemNodeActive(waitFor)) << where;
    // Items are taken out of sight by moving them off the screen (a text's
    // letters follow its node, not its shown flag): the backdrop alone, the
    // logo on it, everything.
    const auto away = [&](float dx, bool withLogo) {
      for (zov_cTask* item : shown)
        if (item != shown.front() && (withLogo || item != logo)) gui_MoveItemBy(item, dx, 0.0f);
    };
    Pixels bare, logoOnly, all, allAgain;
    Held([&] {
      away(100000.0f, true);
      bare = Drawn();
      gui_MoveItemBy(logo, -100000.0f, 0.0f);
      logoOnly = Drawn();
      away(-100000.0f, false);
      all = Drawn();
      allAgain = Drawn();
    });
    int over = 0, logoPixels = 0;
    for (int y = 0; y < all.h; ++y)
      for (int x = 0; x < all.w; ++x) {
        if (!logoOnly.Differs(bare, x, y)) continue;
        ++logoPixels;
        over += all.Differs(logoOnly, x, y) && allAgain.Differs(logoOnly, x, y);
      }
    EXPECT_GT(logoPixels, 1000) << where << ": no logo drawn";
    EXPECT_LE(over, 4) << where << ": drawn over the logo";
  }

  // Opens a screen as a button of the program would, shows it settled,
  // writes its screenshot and checks it.
  void Visit(const char* type, const std::vector<std::pair<const char*, const char*>>& params,
             const std::string& name, std::function<void()> before = nullptr) {
    core_cParam list;
    for (const auto& p : params) list.SetField(p.first, p.second);
    g_MgrProject->RequestMode(type, &list, 0);
    ASSERT_TRUE(WaitShown(type)) << name;
    if (before) before();
    const std::string where = name + Orientation();
    EXPECT_EQ("", Shot("every_" + where + "_x11")) << where;
    NothingMissing(where);
    BackdropReachesTheEdges(where);
    CaptionsStayOnTheirButtons(where);
    NothingOverTheLogo(where, g_MgrProject->GetCurrentTask()->FindByName("VersionText"));
  }

  // Every screen in the language (1..10, the context's numbering).
  void EveryScreen(int32_t language, const char* tag) {
    ASSERT_TRUE(menus_ChooseLanguage(language, "Dico")) << tag;
    // The service tells of a newer version: the main menu shows its notice.
    g_ServiceVersion2 = 532;
    const std::string t = tag;
    Visit("MenuPrincipal", {}, t + "_main_menu");
    Visit("MenuOptions", {}, t + "_options");
    Visit("MenuManualOptions", {}, t + "_manual_choice");
    Visit("MenuParameters", {}, t + "_table_settings");
    Visit("MenuScreen", {}, t + "_orientation");
    Visit("MenuLanguage", {}, t + "_language");
    Visit("MenuCreation", {}, t + "_game_length");
    Visit("MenuClassement", {}, t + "_rankings", [] { FramesUntil([] { return g_RankBuilt != 0; }, 900); });
    Visit("MenuChat", {}, t + "_chat");
    // The list's first page, the robots and two tables, with "Up" to the
    // next; then the next page, with "Down" back.
    Visit("MenuLobby", {{"Create", "0"}}, t + "_lobby", [] {
      auto* lobby = Current<MenuLobby>();
      FramesUntil([lobby] { return lobby && lobby->up && gui_IsItemNodeActive(lobby->up); }, 3000);
    });
    if (auto* lobby = Current<MenuLobby>()) {
      ASSERT_TRUE(gui_IsItemNodeActive(lobby->up)) << t << ": no \"Up\" with more tables than a page";
      ClickItem(lobby->up);
      FramesUntil([lobby] { return lobby->down && gui_IsItemNodeActive(lobby->down) && lobby->tableButtons[0]; },
                  3000);
      EXPECT_TRUE(gui_IsItemNodeActive(lobby->down)) << t << ": no \"Down\" on the list's second page";
      const std::string where = t + "_lobby_page2" + Orientation();
      EXPECT_EQ("", Shot("every_" + where + "_x11")) << where;
      NothingMissing(where);
      CaptionsStayOnTheirButtons(where);
    }
    // The game table against the robots, in the bidding of a fresh deal,
    // once its hand has slid in.
    char row[256];
    std::snprintf(row, sizeof row, kLobbySoloRowFormat, "Ace", g_VivarContext.playerId);
    vivar_SetupFromLobbyRow(g_VivarRules, row);
    g_VivarGame.excuseDebtor = VivarSeatByteNone;
    vivar_ShuffleAndDeal(g_VivarRules);
    std::memset(g_VivarGame.trick, VivarTrickEmpty, sizeof g_VivarGame.trick);
    Visit("MenuGame", {{"SessionID", kVivarOfflineSession}, {"Player", "0"}}, t + "_game_table",
          [] { FramesUntil([] { return false; }, 150); });
    Visit("MenuSupport", {{"Create", "0"}}, t + "_support");
    Visit("MenuDonate", {}, t + "_donate");
    Visit("MenuMobile", {}, t + "_mobile");
    Visit("MenuAdblocker", {}, t + "_adblocker");
    Visit("MenuPromo", {}, t + "_promotion");
    Visit("MenuFriends", {}, t + "_friends");
    Visit("MenuOthers", {}, t + "_others");
    Visit("MenuVersion", {{"Error", "1"}}, t + "_version");
    Visit("MenuError", {{"Error", "4"}}, t + "_error");
    // The manuals: the online one's first page, and the rules page by page
    // by "Next", looked at where they show pictures and cards.
    Visit("MenuTutorial", {{"Page", "1"}}, t + "_online_manual");
    Visit("MenuTutorial", {{"Page", "0"}}, t + "_rules_page0");
    auto* tutorial = Current<MenuTutorial>();
    ASSERT_NE(tutorial, nullptr);
    for (int page = 1; page <= 12; ++page) {
      ClickItem(tutorial->nextButton);
      ASSERT_EQ(tutorial->page, page) << t;
      NothingMissing(t + "_rules_page" + std::to_string(page) + Orientation());
      if (page != 7 && page != 9 && page != 10 && page != 12) continue;
      const std::string where = t + "_rules_page" + std::to_string(page) + Orientation();
      EXPECT_EQ("", Shot("every_" + where + "_x11")) << where;
      CaptionsStayOnTheirButtons(where);
    }
    // The nickname screen shows the shared keyboard, which the main menu
    // hides again.
    Visit("MenuPseudo", {}, t + "_nickname");
    Visit("MenuPrincipal", {}, t + "_main_menu_again");
  }

  static constexpr const char* kSecondStartVariable = "VIVAR_TEST_SECOND_START";
  static inline bool secondStart_ = false;
  static inline bool landscapeSaved_ = false;  // the landscape start's save laid down
  static inline bool loggedIn_ = false;        // the suite's program reached the main menu once
};

// A switch from the main menu to the options, frame by frame: the fade's
// level moves by at most 1/30 a frame both ways, and the window's mean
// brightness follows it with no jump.
TEST_F(EveryScreenX11, ASwitchFadesToWhiteAndBackByItsSteps) {
  LoginToTheMainMenu();
  loggedIn_ = true;
  BackToMainMenu();
  zov_cTask* options = g_MgrProject->GetCurrentTask()->FindByName("Options");
  ASSERT_NE(options, nullptr);
  ClickItem(options);
  std::vector<float> levels, brightness;
  for (int frame = 0; frame < 200 && !Shown("MenuOptions"); ++frame) {
    Frame();
    const Pixels s = ReadWindow();
    double sum = 0;
    int n = 0;
    for (int py = 0; py < s.h; py += 16)
      for (int px = 0; px < s.w; px += 16, ++n) sum += (s.At(px, py)[0] + s.At(px, py)[1] + s.At(px, py)[2]) / 3.0;
    levels.push_back(g_FadeLevel);
    brightness.push_back(static_cast<float>(sum / n));
  }
  ASSERT_TRUE(Shown("MenuOptions")) << "switch step " << g_MgrProject->GetSwitchStep() << " after "
                                    << levels.size() << " frames, on " << g_MgrProject->GetCurrentTask()->GetTypeName();
  ASSERT_GE(levels.size(), 60u) << "a switch takes two fades of 30 frames";
  int white = 0;
  for (size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_LE(std::fabs(levels[i] - levels[i - 1]), 1.0f / 30.0f + 1e-4f);
    EXPECT_LE(std::fabs(brightness[i] - brightness[i - 1]), 16.0f) << "the window jumps in one frame";
    white += brightness[i] > 250.0f;
  }
  EXPECT_GE(white, 1) << "the switch passes through white";
  EXPECT_LE(white, 10) << "white held longer than the exchange";
}

TEST_F(EveryScreenX11, EveryScreenInTwoLanguages) {
  ASSERT_TRUE(MyStart()) << "the start is not in its orientation";
  BackToMainMenu();
  OpenTables(4);
  if (secondStart_) {
    EveryScreen(2, "english");
  } else {
    EveryScreen(1, "french");
  }
  EveryScreen(6, "german");
  menus_ChooseLanguage(2, "Dico");
}

// The portrait start ends on the orientation screen's "Format": a start from
// its save opens in landscape.
TEST_F(EveryScreenX11, FormatSavesTheOtherOrientation) {
  if (secondStart_) {
    EXPECT_TRUE(landscapeSaved_) << "the portrait start that lays down the landscape save failed";
    EXPECT_EQ(g_VivarContext.landscape, 1u) << "the portrait start did not save landscape";
    return;
  }
  // Run alone (the landscape start's save), the program logs in first.
  if (!loggedIn_) LoginToTheMainMenu();
  core_cParam none;
  g_MgrProject->RequestMode("MenuScreen", &none, 0);
  ASSERT_TRUE(WaitShown("MenuScreen"));
  zov_cTask* format = g_MgrProject->GetCurrentTask()->FindByName("Format");
  ASSERT_NE(format, nullptr);
  ClickItem(format);
  FramesUntil([] { return g_VivarContext.landscape != 0; }, 60);
  EXPECT_EQ(g_VivarContext.landscape, 1u);
}

}  // namespace
