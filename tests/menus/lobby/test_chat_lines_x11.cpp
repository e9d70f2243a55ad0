// The chat's lines inside the window, over the game's own fonts and
// sprites, in both orientations: the host's lobby with a full chat and the
// chat screen with the longest broadcast show every line from its place to
// no further than the window's right edge (a longer one ends in "..."); the
// guest's list, whose chat lines are short, shows the note that a line was
// not sent whole, inside the window and clear of every place of the list's
// buttons, its chat lines and the screen's other items, in all ten
// languages. Boxes are worked out from what the screens lay out, in their
// own units (all items are their children): a text is the frames of its
// letters' glyphs, an item the frame of its picture at its place and scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/game_state.h"
#include "game/netsync/net_service.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/chat/menu_chat.h"
#include "menus/connect/menu_request.h"
#include "menus/lobby/lobby_chat_lines.h"
#include "menus/lobby/lobby_places.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "scene/items/item_2d.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/resources/dictionary.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/text/text_item.h"
#include "tests/menus/lobby/lobby_drawn_boxes.h"
#include "tests/menus/lobby/lobby_offline_x11.h"
#include "tests/scene/game_data_x11.h"

namespace {
using namespace lobbyboxes;


// The longest broadcast the login keeps (its buffer's 1,023 characters),
// on history line 0 as the chat client writes it.
void PutLongBroadcast() {
  std::string words;
  while (words.size() < sizeof g_BroadcastText - 1) words += "Tournoi ce soir a 21 h, inscriptions ouvertes ! ";
  std::snprintf(g_BroadcastText, sizeof g_BroadcastText, "%s", words.c_str());
  std::snprintf(g_VivarChat.history[0], VivarChat::HistoryLineSize, "<admin> %s", g_BroadcastText);
}

class ChatLinesX11 : public GameDataX11Test {
 protected:
  static void SetUpTestSuite() {
    OpenStage([] {
      VivarRegisterClasses();
      core_RegisterCreator(&g_MenuLobbyCreator);
      core_RegisterCreator(&g_MenuChatCreator);
    });
  }
  void TearDown() override {
    lobbyoffline::Reset();
    GameDataX11Test::TearDown();
  }
  // The lobby offline in the orientation: a host's new table ("1") or the
  // guest's list ("0"), after its first tick.
  MenuLobby* OpenLobby(int create, int landscape) {
    MenuLobby* lobby = lobbyoffline::Open(GameDataScreen::s_live, create, landscape, "Anna");
    if (!lobby) return nullptr;
    page_.push_back(lobby);
    g_LobbyLastTick = -100000.0;
    lobby->Update();
    lobby->Update();
    return lobby;
  }
  void CloseLobby(MenuLobby* lobby) {
    lobby_StopThread();
    lobby->Destroy();
    page_.clear();
  }
  // The window drawn and read back (a few frames to settle, as a page is shown).
  static void Draw(GameDataPixels* pixels) {
    for (int i = 0; i < 2; ++i) Frame(), Present();
    Frame();
    pixels->Read();
    Present();
  }
  // The window pixels of a screen box that differ between two drawings (the
  // screen's centre at the window's, 4 units a pixel).
  static int Differing(const GameDataPixels& a, const GameDataPixels& b, const Box& box) {
    auto px = [](float x) { return std::clamp(static_cast<int>((x - 1536.0f) / 4 + kGameDataWidth / 2.0f), 0, kGameDataWidth); };
    auto py = [](float y) { return std::clamp(static_cast<int>((y - 2048.0f) / 4 + kGameDataHeight / 2.0f), 0, kGameDataHeight); };
    int differing = 0;
    for (int y = py(box.top); y < py(box.bottom) + 1 && y < kGameDataHeight; ++y)
      for (int x = px(box.left); x < px(box.right) + 1 && x < kGameDataWidth; ++x)
        differing += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
    return differing;
  }
  static std::string ShotName(const char* what, int landscape) {
    return std::string(what) + (landscape ? "_landscape" : "_portrait") + ".png";
  }
};

TEST_F(ChatLinesX11, AFullLobbyChatStaysInsideTheWindow) {
  for (int landscape : {0, 1}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    for (int k = 0; k < VivarChat::HistoryLines; ++k)
      std::snprintf(g_VivarChat.history[k], VivarChat::HistoryLineSize,
                    "<BRUNO%02d> WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", k);
    PutLongBroadcast();
    MenuLobby* lobby = OpenLobby(1, landscape);
    ASSERT_NE(lobby, nullptr);
    const Box window = ScreenWindow(landscape);
    for (int k = 0; k < LobbyChatShown; ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      const std::string shown = TextOf(lobby->chatLines[k]);
      EXPECT_TRUE(Inside(TextBox(lobby->chatLines[k]), window)) << shown;
      // Cut, its start kept: the sender and the line's first letters.
      EXPECT_EQ(shown.rfind(k == 0 ? "<admin> Tournoi" : "<BRUNO", 0), 0u) << shown;
      ASSERT_GE(shown.size(), 3u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
    }
    GameDataPixels pixels;
    ShowPage(ShotName("chat_lines_lobby_host", landscape).c_str(), &pixels);
    CloseLobby(lobby);
  }
}

TEST_F(ChatLinesX11, TheLongestBroadcastStaysInsideTheChatScreen) {
  for (int landscape : {0, 1}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    g_VivarContext.landscape = landscape;
    for (int k = 0; k < VivarChat::HistoryLines; ++k)
      std::snprintf(g_VivarChat.history[k], VivarChat::HistoryLineSize, "<BRUNO%02d> %s", k,
                    std::string(60, k % 2 ? 'W' : 'm').c_str());
    PutLongBroadcast();
    core_cParam none;
    auto* chat = dynamic_cast<MenuChat*>(GameDataScreen::s_live->CreateChild("Chat", "MenuChat", 1, &none, 1, 0));
    ASSERT_NE(chat, nullptr);
    page_.push_back(chat);
    chat->Update();
    chat->Update();
    const Box window = ScreenWindow(landscape);
    for (int k = 0; k < VivarChat::HistoryLines; ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      const std::string shown = TextOf(chat->lines[k]);
      EXPECT_TRUE(Inside(TextBox(chat->lines[k]), window)) << shown;
      ASSERT_GE(shown.size(), 3u);
      EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
    }
    EXPECT_EQ(TextOf(chat->lines[0]).rfind("<admin> Tournoi ce soir", 0), 0u);
    GameDataPixels pixels;
    ShowPage(ShotName("chat_lines_broadcast", landscape).c_str(), &pixels);
    chat->Destroy();
    page_.clear();
  }
}

// The guest's list with the chat down after a line was typed: the note,
// whole and inside the window, and nothing drawn over it: drawn with each
// of the items around it in turn (the list's button at each of the list's
// three places, the page buttons, the chat button and "Quit") the note's box
// shows the very pixels it shows without them. The typing field's box and
// the chat lines' are apart from it.
TEST_F(ChatLinesX11, TheNoteThatALineWasNotSentShowsWholeBesideTheList) {
  for (int landscape : {0, 1}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    MenuLobby* lobby = OpenLobby(0, landscape);
    ASSERT_NE(lobby, nullptr);
    zov_cTask* table = lobby->tableButtons[0];
    ASSERT_NE(table, nullptr) << "no list";
    const Box window = ScreenWindow(landscape);
    const Box field = PictureBox(lobby->textBox, 0, 0, 1);
    for (int language = 0; language < core_DicoLanguageCount(); ++language) {
      ASSERT_TRUE(core_DicoSelectLanguage(language));
      SCOPED_TRACE(core_DicoLanguageSuffix(language));
      const char* note = core_DicoGetText("CHAT_01");
      ASSERT_NE(note, nullptr);
      std::snprintf(g_VivarChat.history[1], VivarChat::HistoryLineSize, "<Anna> salut");
      std::snprintf(g_VivarChat.history[0], VivarChat::HistoryLineSize, "%s", note);
      g_LobbyLastTick = glfwGetTime() + 1e6;  // no tick while the items are moved here
      lobby->Update();
      ASSERT_TRUE(gui_IsItemNodeActive(lobby->noteText));
      EXPECT_EQ(TextOf(lobby->noteText), note);
      const Box shown = TextBox(lobby->noteText);
      EXPECT_TRUE(Inside(shown, window));
      EXPECT_FALSE(shown.Meets(field)) << "the typing field " << field << " meets the note " << shown;
      for (int k = 0; k < LobbyChatShown; ++k)
        if (gui_IsItemNodeActive(lobby->chatLines[k]))
          EXPECT_FALSE(shown.Meets(TextBox(lobby->chatLines[k])))
              << "chat line " << k << " " << TextBox(lobby->chatLines[k]) << " meets the note " << shown;
      zov_cTask* around[] = {table, lobby->up, lobby->down, lobby->forum, lobby->quitButton};
      for (zov_cTask* item : around) gui_SetItemActive(item, 0);
      GameDataPixels alone;
      Draw(&alone);
      if (language == 0) EXPECT_EQ(vrWriteScreenshot(ShotName("chat_lines_note", landscape).c_str(), 0, 0,
                                                     kGameDataWidth, kGameDataHeight), "");
      auto drawnOver = [&](zov_cTask* item, const std::string& what) {
        gui_SetItemActive(item, 1);
        GameDataPixels with;
        Draw(&with);
        gui_SetItemActive(item, 0);
        EXPECT_EQ(Differing(alone, with, shown), 0) << what << " is drawn over the note " << shown;
      };
      for (int slot = 0; slot < LobbyListSlots; ++slot) {
        gui_SetItemPosition(table, VivarScreenCentreX, LobbyListSlotY(landscape, slot));
        drawnOver(table, "the list's button at place " + std::to_string(slot));
      }
      gui_SetItemPosition(table, VivarScreenCentreX, LobbyListSlotY(landscape, 0));
      for (zov_cTask* item : {lobby->up, lobby->down, lobby->forum, lobby->quitButton})
        drawnOver(item, item->GetName().Text());
      for (zov_cTask* item : {table, lobby->forum, lobby->quitButton}) gui_SetItemActive(item, 1);
    }
    // A line said since (the chat is back): the note goes.
    std::snprintf(g_VivarChat.history[0], VivarChat::HistoryLineSize, "<Bruno> re");
    lobby->Update();
    EXPECT_FALSE(gui_IsItemNodeActive(lobby->noteText));
    core_DicoSelectLanguage(0);
    CloseLobby(lobby);
  }
}

}  // namespace
