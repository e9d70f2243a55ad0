// The lobby with a full chat (twelve long lines, the newest the longest
// broadcast) in a window of the orientation's own shape (built twice:
// VIVAR_TEST_LANDSCAPE 0, a 768 x 1024 window; 1, a 1024 x 768 one), over
// the game's own fonts and sprites, in the ten languages and its three
// views: the guest's list, a seated guest's table and the host's table.
// Nothing is printed over anything: no chat line's box meets another text's
// box (the table text's lines, the hints, the line typed) or a button (the
// list's buttons at each of their three places, the page buttons, the seats'
// "+", "-" and ticks, the foot's buttons) or the typing field; the title,
// each seat's line (nicknames of 14 "W"s, the widest letter) and the ready
// hint are whole (not cut, inside the window, under no button); the newest
// four chat lines are shown, each from its start, inside the window, and in
// landscape the newest three show 40 characters or more; a line being typed
// is shown whole across its field, under no other button. Boxes are worked
// out from what the screen laid out (lobby_drawn_boxes.h); a screenshot of
// each view is left beside the test. The nickname screen, in the same
// window, shows the widest nickname whole inside the window, clear of its
// title.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "menus/connect/menu_request.h"
#include "menus/lobby/lobby_chat_lines.h"
#include "menus/lobby/lobby_places.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_screen_logic.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "menus/screens/menus_register.h"
#include "net/web_request.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "scene/resources/dictionary.h"
#include "tests/menus/lobby/lobby_drawn_boxes.h"
#include "tests/menus/lobby/lobby_offline_x11.h"
#include "tests/scene/game_data_x11.h"

#ifndef VIVAR_TEST_LANDSCAPE
#define VIVAR_TEST_LANDSCAPE 0
#endif

namespace {
using namespace lobbyboxes;

const int kLandscape = VIVAR_TEST_LANDSCAPE;
const int kWindowWidth = kLandscape ? kGameDataHeight : kGameDataWidth;
const int kWindowHeight = kLandscape ? kGameDataWidth : kGameDataHeight;
// The chat lines that stay readable in every view.
const int kNewestShown = 4;
// In landscape the newest three show at least this many characters (the
// sender's name with it).
const int kNewestReadable = 3;
const size_t kReadableCharacters = 40;
// A line being typed.
const char kTyped[] = "bonjour je tape ici";
// A pixel's change (the three channels' added) that is only a shadow.
const int kFaint = 48;



// The widest nicknames (the 14 characters a nickname holds, of its widest
// letter).
const char kWideHost[] = "WWWWWWWWWWWWWW";
const char kWideGuest[] = "WWWWWWWWWWWWWW";

// Twelve long lines, the newest the longest broadcast the login keeps (its
// buffer's 1,023 characters), as the chat client writes them.
void FillChat() {
  for (int k = 0; k < VivarChat::HistoryLines; ++k)
    std::snprintf(g_VivarChat.history[k], VivarChat::HistoryLineSize, "<BRUNO%02d> %s", k,
                  std::string(200, k % 2 ? 'W' : 'm').c_str());
  std::string words;
  while (words.size() < sizeof g_BroadcastText - 1) words += "Tournoi ce soir a 21 h, inscriptions ouvertes ! ";
  std::snprintf(g_BroadcastText, sizeof g_BroadcastText, "%s", words.c_str());
  std::snprintf(g_VivarChat.history[0], VivarChat::HistoryLineSize, "<admin> %s", g_BroadcastText);
}

enum View { GuestList, SeatedGuest, Host };
const char* const kViewNames[] = {"guest_list", "seated_guest", "host"};

// A drawn thing the chat lines keep clear of.
struct Obstacle {
  std::string what;
  Box box;
};

class LobbyFullChatX11 : public GameDataX11Test {
 protected:
  static void SetUpTestSuite() {
    OpenStage(
        [] {
          menus_RegisterStartScreens();  // the nickname screen, before the class table is registered
          VivarRegisterClasses();
          core_RegisterCreator(&g_MenuLobbyCreator);
        },
        kWindowWidth, kWindowHeight);
  }
  void TearDown() override {
    lobbyoffline::Reset();
    GameDataX11Test::TearDown();
  }
  // The lobby offline in the view, after its first tick; the chat full.
  MenuLobby* Open(View view) {
    MenuLobby* lobby =
        lobbyoffline::Open(GameDataScreen::s_live, view == Host ? 1 : 0, kLandscape, view == Host ? kWideHost : kWideGuest);
    if (!lobby) return nullptr;
    page_.push_back(lobby);
    g_LobbyLastTick = -100000.0;
    lobby->Update();
    if (view == SeatedGuest) Seat(lobby);
    FillChat();
    for (const char* c = kTyped; *c; ++c) lobby_ChatEditKey(&lobby->chatInput, *c);
    g_LobbyLastTick = glfwGetTime() + 1e6;  // no tick while the items are looked at
    lobby->Update();
    lobby->Update();
    return lobby;
  }
  // Seated at a table of a wide-named host, as a join leaves the screen:
  // the table's text shown, the list's buttons hidden, not yet ready.
  static void Seat(MenuLobby* lobby) {
    lobby->listReader.Stop();
    lobby_StopThread();  // offline it would read the (empty) local row over the seats set here
    char row[LobbyRowSize];
    std::snprintf(row, sizeof row, "M41P%sIDLINUXhost2P%sID:WIN32me3PnoneID:0x00004PnoneID:0x0000", kWideHost,
                  kWideGuest);
    g_LobbySeatedCount = lobby_TakeWaitingRow("LINUXhost", row);
    g_LocalSeat = 1;
    g_LobbyState = LobbySeated;
    lobby->ShowOwnTable();
    for (zov_cTask* t : lobby->tableButtons) gui_SetItemActive(t, 0);
  }
  void Close(MenuLobby* lobby) {
    lobby_StopThread();
    lobby->Destroy();
    page_.clear();
  }
  static bool Drawn(zov_cTask* item) { return item && gui_IsItemNodeActive(item); }

  // Every drawn text but the chat lines, each line of the table text apart.
  static std::vector<Obstacle> Texts(MenuLobby* lobby) {
    std::vector<Obstacle> texts;
    const std::vector<Box> lines = TextLineBoxes(lobby->tableText);
    for (size_t i = 0; i < lines.size(); ++i)
      texts.push_back({"the table text's line " + std::to_string(i), lines[i]});
    const struct {
      zov_cTask* item;
      const char* what;
    } others[] = {{lobby->readyHint, "the ready hint"},
                  {lobby->hintText, "the start hint"},
                  {lobby->chatInputText, "the line typed"},
                  {lobby->noteText, "the note"}};
    for (const auto& o : others)
      if (Drawn(o.item)) texts.push_back({o.what, TextBox(o.item)});
    return texts;
  }
  // The window drawn (a few frames to settle) and read back, top row first.
  static std::vector<uint8_t> DrawWindow() {
    for (int i = 0; i < 2; ++i) Frame(), Present();
    Frame();
    std::vector<uint8_t> bottomUp(static_cast<size_t>(kWindowWidth) * kWindowHeight * 4);
    vrGL.glPixelStorei(0x0D05, 1);  // pack alignment
    vrGL.glReadPixels(0, 0, kWindowWidth, kWindowHeight, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, bottomUp.data());
    Present();
    return bottomUp;
  }
  // What an item draws: the box, in the screen's units, of the window's
  // pixels that change when it is shown (4 units a pixel, the screen's
  // centre at the window's; faint shadows left out).
  static Box DrawnBox(zov_cTask* item) {
    const int was = gui_IsItemNodeActive(item) ? 1 : 0;
    gui_SetItemActive(item, 0);
    const std::vector<uint8_t> without = DrawWindow();
    gui_SetItemActive(item, 1);
    const std::vector<uint8_t> with = DrawWindow();
    gui_SetItemActive(item, was);
    Box box;
    for (int y = 0; y < kWindowHeight; ++y)
      for (int x = 0; x < kWindowWidth; ++x) {
        const size_t at = (static_cast<size_t>(y) * kWindowWidth + x) * 4;
        int change = 0;
        for (int c = 0; c < 3; ++c) change += std::abs(with[at + c] - without[at + c]);
        if (change <= kFaint) continue;
        Box pixel;
        pixel.left = (x - kWindowWidth / 2.0f) * 4 + VivarScreenCentreX;
        pixel.top = (kWindowHeight - 1 - y - kWindowHeight / 2.0f) * 4 + VivarScreenCentreY;
        pixel.right = pixel.left + 4, pixel.bottom = pixel.top + 4;
        pixel.empty = false;
        box.Add(pixel);
      }
    return box;
  }
  // Every drawn button and the typing field; the list's button (when there
  // is one) at each of its three places, and the page buttons shown.
  static std::vector<Obstacle> Buttons(MenuLobby* lobby, View view) {
    std::vector<Obstacle> buttons;
    auto add = [&](zov_cTask* item, const std::string& what) {
      if (Drawn(item)) buttons.push_back({what, DrawnBox(item)});
    };
    if (view == GuestList) {
      zov_cTask* table = lobby->tableButtons[0];
      EXPECT_TRUE(Drawn(table)) << "no list";
      for (int slot = 0; table && slot < LobbyListSlots; ++slot) {
        gui_SetItemPosition(table, VivarScreenCentreX, LobbyListSlotY(kLandscape, slot));
        add(table, "the list's button " + std::to_string(slot));
      }
      if (table) gui_SetItemPosition(table, VivarScreenCentreX, LobbyListSlotY(kLandscape, 0));
      for (zov_cTask* page : {lobby->up, lobby->down}) {
        gui_SetItemActive(page, 1);
        add(page, page->GetName().Text());
        gui_SetItemActive(page, 0);
      }
    }
    for (int s = 0; s < 3; ++s) {
      add(lobby->add[s], "seat " + std::to_string(s + 1) + "'s \"+\"");
      add(lobby->sub[s], "seat " + std::to_string(s + 1) + "'s \"-\"");
    }
    // A tick is shown again by every frame the screen draws: its picture's
    // frame at its place, not the pixels it changes.
    for (auto& family : lobby->ticks)
      for (int s = 0; s < 4; ++s)
        if (Drawn(family[s]))
          buttons.push_back({"seat " + std::to_string(s) + "'s tick", PictureBox(family[s], 0, 0, 1)});
    add(lobby->forum, "the chat button");
    add(lobby->quitButton, "\"Quit\"");
    add(lobby->startButton, "\"Play\"");
    add(lobby->textBox, "the typing field");
    return buttons;
  }
  // A text whole: not cut, inside the window, under no button.
  static void ExpectWhole(zov_cTask* item, const std::string& what, const std::vector<Obstacle>& buttons) {
    SCOPED_TRACE(what);
    auto* text = dynamic_cast<zov_c2DText*>(item);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(TextOf(item), text->GetUncutText()) << "cut";
    const Box window = ScreenWindow(kLandscape);
    for (const Box& line : TextLineBoxes(item)) {
      EXPECT_TRUE(Inside(line, window)) << TextOf(item);
      for (const Obstacle& b : buttons)
        EXPECT_FALSE(line.Meets(b.box)) << b.what << " " << b.box << " is over " << line << " of " << TextOf(item);
    }
  }
  // The characters a chat line shows of its history line (a cut one ends
  // in "...").
  static size_t ShownCharacters(zov_cTask* line) {
    const std::string shown = TextOf(line);
    const bool cut = shown.size() >= 3 && shown.compare(shown.size() - 3, 3, "...") == 0;
    return cut ? shown.size() - 3 : shown.size();
  }
  // The line being typed: drawn, whole, on one line across the middle of
  // the typing field, under no other button and clear of the other texts.
  static void ExpectTypedLineSeen(MenuLobby* lobby, const std::vector<Obstacle>& texts,
                                  const std::vector<Obstacle>& buttons) {
    SCOPED_TRACE("the line typed");
    ASSERT_TRUE(Drawn(lobby->chatInputText));
    ASSERT_TRUE(Drawn(lobby->textBox));
    EXPECT_EQ(TextOf(lobby->chatInputText).rfind(kTyped, 0), 0u) << TextOf(lobby->chatInputText);
    const std::vector<Box> lines = TextLineBoxes(lobby->chatInputText);
    ASSERT_EQ(lines.size(), 1u);
    const Box typed = lines[0];
    EXPECT_TRUE(Inside(typed, ScreenWindow(kLandscape)));
    for (const Obstacle& b : buttons) {
      const float middle = (typed.top + typed.bottom) / 2;
      if (b.what == "the typing field")
        EXPECT_TRUE(b.box.top < middle && middle < b.box.bottom) << "the field " << b.box << " is not behind " << typed;
      else
        EXPECT_FALSE(typed.Meets(b.box)) << b.what << " " << b.box << " is over " << typed;
    }
    for (const Obstacle& t : texts)
      if (t.what != "the line typed") EXPECT_FALSE(typed.Meets(t.box)) << t.what << " " << t.box << " meets " << typed;
  }
  static void Shot(const std::string& name) {
    for (int i = 0; i < 2; ++i) Frame(), Present();
    Frame();
    EXPECT_EQ(vrWriteScreenshot(name.c_str(), 0, 0, kWindowWidth, kWindowHeight), "");
    Present();
  }
};

TEST_F(LobbyFullChatX11, NoChatLineIsPrintedOverAnotherTextOrUnderAButton) {
  const Box window = ScreenWindow(kLandscape);
  for (View view : {GuestList, SeatedGuest, Host}) {
    SCOPED_TRACE(kViewNames[view]);
    for (int language = 0; language < core_DicoLanguageCount(); ++language) {
      ASSERT_TRUE(core_DicoSelectLanguage(language));
      SCOPED_TRACE(core_DicoLanguageSuffix(language));
      MenuLobby* lobby = Open(view);
      ASSERT_NE(lobby, nullptr);
      const std::vector<Obstacle> texts = Texts(lobby);
      const std::vector<Obstacle> buttons = Buttons(lobby, view);
      for (int k = 0; k < LobbyChatShown; ++k) {
        zov_cTask* line = lobby->chatLines[k];
        if (!Drawn(line) || TextBox(line).empty) {
          EXPECT_GE(k, kNewestShown) << "chat line " << k << " is not shown";
          continue;
        }
        SCOPED_TRACE("chat line " + std::to_string(k) + ": " + TextOf(line));
        const Box box = TextBox(line);
        EXPECT_TRUE(Inside(box, window));
        // Cut, never wrapped: one line, from its start.
        EXPECT_EQ(TextLineBoxes(line).size(), 1u);
        EXPECT_EQ(TextOf(line).substr(0, 6), std::string(g_VivarChat.history[k]).substr(0, 6));
        if (kLandscape && k < kNewestReadable) EXPECT_GE(ShownCharacters(line), kReadableCharacters);
        for (const Obstacle& t : texts) EXPECT_FALSE(box.Meets(t.box)) << "over " << t.what << " " << t.box << ": " << box;
        for (const Obstacle& b : buttons) EXPECT_FALSE(box.Meets(b.box)) << "under " << b.what << " " << b.box << ": " << box;
      }
      // (The portrait list keeps its field under its second place.)
      if (kLandscape || view != GuestList) ExpectTypedLineSeen(lobby, texts, buttons);
      ExpectWhole(lobby->tableText, view == GuestList ? "the title" : "the table text", buttons);
      EXPECT_EQ(TextLineBoxes(lobby->tableText).size(), view == GuestList ? 1u : 5u);
      if (view != GuestList) {
        EXPECT_TRUE(Drawn(lobby->readyHint));
        ExpectWhole(lobby->readyHint, "the ready hint", buttons);
        for (const Obstacle& t : texts)
          if (t.what != "the ready hint")
            EXPECT_FALSE(TextBox(lobby->readyHint).Meets(t.box))
                << "the ready hint " << TextBox(lobby->readyHint) << " meets " << t.what << " " << t.box;
      }
      if (language == 0 || language == 2)
        Shot(std::string("lobby_full_chat_") + kViewNames[view] + "_" + core_DicoLanguageSuffix(language) +
             (kLandscape ? "_landscape" : "_portrait") + ".png");
      Close(lobby);
    }
  }
}

// The nickname screen with the widest nickname: the name on one line, not
// cut, inside the window, clear of the title, in every language.
TEST_F(LobbyFullChatX11, TheWidestNicknameShowsWholeOnTheNicknameScreen) {
  vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
  std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "%s", kWideHost);
  g_VivarContext.landscape = kLandscape;
  zov_cTask* screen = GameDataScreen::s_live->CreateChild("Pseudo", "MenuPseudo", 1, nullptr, 1, 0);
  ASSERT_NE(screen, nullptr);
  page_.push_back(screen);
  auto child = [&](const char* name) -> zov_cTask* {
    for (zov_cTask* c = screen->GetFirstChild(); c; c = c->GetNextSibling())
      if (std::strcmp(c->GetName().Text(), name) == 0) return c;
    return nullptr;
  };
  zov_cTask* name = child("Text1");
  zov_cTask* title = child("Titre");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(title, nullptr);
  for (int language = 0; language < core_DicoLanguageCount(); ++language) {
    ASSERT_TRUE(core_DicoSelectLanguage(language));
    SCOPED_TRACE(core_DicoLanguageSuffix(language));
    if (auto* shown = dynamic_cast<zov_c2DText*>(title)) shown->Layout(core_DicoGetText("TR004"), false);
    screen->Update();
    screen->Update();
    EXPECT_EQ(TextOf(name), kWideHost);
    ASSERT_EQ(TextLineBoxes(name).size(), 1u);
    const Box box = TextBox(name);
    EXPECT_TRUE(Inside(box, ScreenWindow(kLandscape))) << "the nickname";
    EXPECT_FALSE(box.Meets(TextBox(title))) << "the title " << TextBox(title) << " meets the nickname " << box;
    if (language == 0 || language == 2)
      Shot(std::string("nickname_wide_") + core_DicoLanguageSuffix(language) +
           (kLandscape ? "_landscape" : "_portrait") + ".png");
  }
  screen->Destroy();
  page_.clear();
}

}  // namespace
