// The host's lobby, every seat taken, over the game's own fonts and
// sprites, in both orientations: each seat's line of the table text (the
// state, then a seat a line) stands on its seat's row, its middle within
// the height of the seat's platform tick and of its "+" and "-", and the
// text ends above the chat's typing field. Lines and boxes are worked out
// from what the screen lays out, in its own units (all are its children):
// a line is the rows of its letters' glyph frames (the font's line box),
// an item the rows of its sprite frame at its place and scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/game_state.h"
#include "game/netsync/net_service.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "game/project/vivar_project.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/connect/menu_request.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "scene/items/item_2d.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/text/text_item.h"
#include "tests/menus/lobby/lobby_offline_x11.h"
#include "tests/scene/game_data_x11.h"

namespace {


// A vertical extent on the screen, in its virtual units (y down).
struct Span {
  float top = 0, bottom = 0;
  float Middle() const { return (top + bottom) / 2; }
};

// The drawn rows of a frame set shown by a node at y with scale.
Span FrameRows(const zov_cFrameSetEx* frames, float y, float scale) {
  Span s;
  s.top = y - scale * frames->GetOffsetY();
  s.bottom = s.top + scale * frames->GetFrameHeight();
  return s;
}

// An animated item's picture, under a parent at (parentY, parentScale).
bool ItemRows(zov_cTask* item, float parentY, float parentScale, Span* out) {
  auto* ex = dynamic_cast<zov_c2DItemEx*>(item);
  auto* frames = ex ? dynamic_cast<zov_cFrameSetEx*>(ex->GetFrameSet()) : nullptr;
  if (!frames || !item->GetRenderNode()) return false;
  const zov_c2DItem* node = item->GetRenderNode();
  *out = FrameRows(frames, parentY + parentScale * node->GetPosY(), parentScale * node->GetScaleY());
  return true;
}

// A picture button's picture (its "Pause" part, below the button's place).
bool ButtonRows(zov_cTask* b, Span* out) {
  auto* button = dynamic_cast<VivarButton*>(b);
  if (!button || !b->GetRenderNode()) return false;
  return ItemRows(button->GetPart(), b->GetRenderNode()->GetPosY(), b->GetRenderNode()->GetScaleY(), out);
}

// The text's lines as laid out, top first: each the rows of its letters'
// glyph frames on the screen.
std::vector<Span> TextLines(zov_c2DText* text) {
  std::map<float, Span> byY;  // a line's letters share their y
  const zov_c2DItem* node = text->GetRenderNode();
  const float y = node->GetPosY(), scale = node->GetScaleY();
  for (int i = 0; i < text->GetLettersShown(); ++i) {
    zov_cRenderItem* letter = text->GetLetter(i);
    auto* glyph = letter ? dynamic_cast<zov_cFrameSetEx*>(letter->GetDevice()) : nullptr;
    if (!glyph) continue;
    const Span g = FrameRows(glyph, y + scale * letter->GetPosY(), scale * letter->GetScaleY());
    auto found = byY.find(letter->GetPosY());
    if (found == byY.end()) {
      byY[letter->GetPosY()] = g;
    } else {
      found->second.top = std::min(found->second.top, g.top);
      found->second.bottom = std::max(found->second.bottom, g.bottom);
    }
  }
  std::vector<Span> lines;
  for (const auto& entry : byY) lines.push_back(entry.second);
  return lines;
}

testing::AssertionResult Within(const Span& line, const Span& box, const char* what) {
  if (line.Middle() >= box.top && line.Middle() <= box.bottom) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the line's middle at " << line.Middle() << " is off its " << what << ", "
                                     << box.top << " to " << box.bottom;
}

class LobbyRowsX11 : public GameDataX11Test {
 protected:
  static void SetUpTestSuite() {
    OpenStage([] {
      VivarRegisterClasses();
      core_RegisterCreator(&g_MenuLobbyCreator);
    });
  }
  void TearDown() override {
    lobbyoffline::Reset();
    GameDataX11Test::TearDown();
  }
  // The host's new table, offline, in the orientation; every guest seat
  // taken by a robot through its "+", then each seat given a platform's
  // player (a robot shows no tick) and the screen shown once more.
  MenuLobby* OpenFullTable(int landscape) {
    MenuLobby* lobby = lobbyoffline::Open(GameDataScreen::s_live, 1, landscape, "Anna");
    if (!lobby) return nullptr;
    page_.push_back(lobby);
    for (int s = 0; s < 3; ++s) {
      lobby->OnButton(lobby->add[s]);
      for (int i = 0; i < 500 && lobby_RequestedSeat(g_LobbyRobotRequest) != LobbyNoSeat; ++i) glfwSleep(0.002);
    }
    for (int i = 0; i < 500 && g_LobbySeatedCount != 4; ++i) glfwSleep(0.002);
    if (g_LobbySeatedCount != 4) return nullptr;
    lobby_StopThread();  // the seats' players are set here from now on
    const char* ids[4] = {"LINUXtest", "WIN32a", "OSXb", "ANDc"};
    for (int s = 0; s < 4; ++s) std::snprintf(g_LobbySeatIds[s], sizeof g_LobbySeatIds[s], "%s", ids[s]);
    g_LobbyLastTick = -100000.0;  // the 4-second tick at once: the table text and the buttons
    lobby->Update();
    lobby->Update();  // the ticks of the seats' new players
    return lobby;
  }
};

TEST_F(LobbyRowsX11, EachSeatsLineStandsOnItsRowAboveTheTypingField) {
  for (int landscape : {0, 1}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    MenuLobby* lobby = OpenFullTable(landscape);
    ASSERT_NE(lobby, nullptr) << "no full table";
    auto* text = dynamic_cast<zov_c2DText*>(lobby->tableText);
    ASSERT_NE(text, nullptr);
    SCOPED_TRACE(text->GetText().Text());
    const std::vector<Span> lines = TextLines(text);
    ASSERT_EQ(lines.size(), 5u) << "the state and four seats";
    for (int seat = 0; seat < 4; ++seat) {
      SCOPED_TRACE("seat " + std::to_string(seat));
      const Span& line = lines[seat + 1];
      zov_cTask* tick = lobby->ticks[lobby_TickKind(g_LobbySeatIds[seat])][seat];
      ASSERT_TRUE(gui_IsItemNodeActive(tick));
      Span box;
      ASSERT_TRUE(ItemRows(tick, 0, 1, &box));
      EXPECT_TRUE(Within(line, box, "tick"));
      if (seat == 0) continue;
      EXPECT_TRUE(gui_IsItemNodeActive(lobby->sub[seat - 1]));
      for (zov_cTask* b : {lobby->add[seat - 1], lobby->sub[seat - 1]}) {
        ASSERT_TRUE(ButtonRows(b, &box));
        EXPECT_TRUE(Within(line, box, b == lobby->add[seat - 1] ? "\"+\"" : "\"-\""));
      }
    }
    Span field;
    ASSERT_TRUE(ItemRows(lobby->textBox, 0, 1, &field));
    EXPECT_LT(lines.back().bottom, field.top) << "the text runs into the typing field";
    lobby_StopThread();
    lobby->Destroy();
    page_.clear();
  }
}

}  // namespace
