// A whole deal on the game screen under a real X server, played by clicks:
// the record is set up from the solo row with a seeded deal (as the
// lobby's robot button does), the game project goes to "MenuGame" with the
// offline session, and a driver that learns the phase and its hand from the
// deal's test-only trace (never writing the record) clicks through XTest at
// the table's places: a Garde, the declarations' "Ok", six discards and
// "Ok", one card a turn, the result's "Ok", to the end-of-game switch.
// Screenshots of the bidding, the discard, the play, the result and the end
// (the screen after the switch).
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <string>

#include "app/framework.h"
#include "app/game_services.h"
#include "core/files/file_layer.h"
#include "game/card_rules.h"
#include "game/context/vivar_context.h"
#include "game/deal_phases.h"
#include "game/seats.h"
#include "game/game_setup.h"
#include "game/layout/table_layout.h"
#include "game/lobby_row.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "game/screen/deal_frame.h"
#include "game/screen/game_session.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/task/task.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

namespace {

// What the driver knows: copied from the trace each frame.
struct Seen {
  uint32_t phase = 99, currentPlayer = 9, leader = 9, taker = 9;
  uint8_t hand[18] = {};
  uint8_t discard[24] = {};
  uint8_t shown[VivarButtonCount] = {};
  int32_t stripStart = 0, stripSpacing = 0;
  int selected = 0;
  int frames = 0;
} g_Seen;

void Trace(const VivarDealScreen& s) {
  g_Seen.phase = g_VivarGame.phase;
  g_Seen.currentPlayer = g_VivarGame.currentPlayer;
  g_Seen.leader = g_VivarGame.leader;
  g_Seen.taker = g_VivarGame.taker;
  std::memcpy(g_Seen.hand, g_VivarGame.hands[g_LocalSeat & 3], 18);
  std::memcpy(g_Seen.discard, s.table.discardList, 24);
  std::memcpy(g_Seen.shown, s.shown, sizeof g_Seen.shown);
  g_Seen.stripStart = s.strip.stripStart;
  g_Seen.stripSpacing = s.strip.stripSpacing;
  g_Seen.selected = s.table.selectionCount;
  ++g_Seen.frames;
}

uint32_t Seed() {
  static uint32_t seed = 31337;
  return ++seed;
}

class DealX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    static char path[] = VIVAR_BINARY_DIR "/app/vivar";
    static char* argv[] = {path, nullptr};
    glfw_SetBackend(glfw_X11Backend());
    doDivivivizUserInit(1, argv);
    vrBigFileMount(VIVAR_BINARY_DIR "/app/resource.dat");
    ready_ = g_MgrProject != nullptr || g_TopItem != nullptr;
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_);
  }
  void TearDown() override { g_VivarDealTrace = nullptr; }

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
  static std::string Shot(const char* name) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // A click at a place of the virtual screen (3072 x 4096 stretched over
  // the window).
  void Click(float vx, float vy) {
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    int x = rootX + static_cast<int>(vx * a.width / 3072.0f);
    int y = rootY + static_cast<int>(vy * a.height / 4096.0f);
    XTestFakeMotionEvent(display_, -1, x, y, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 3);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 4);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
    FramesUntil([] { return false; }, 6);
  }
  void ClickFixed(VivarFixedItem item) {
    VivarScaledPlace p = VivarFixedPlace(item, VivarPortrait);
    Click(static_cast<float>(p.x), static_cast<float>(p.y));
  }

  static Display* display_;
  static bool ready_;
};
Display* DealX11::display_ = nullptr;
bool DealX11::ready_ = false;

TEST_F(DealX11, AWholeDealByClicksToTheEndOfTheGame) {
  FramesUntil([] { return Shown("MenuConnect"); });
  ASSERT_NE(nullptr, g_MgrProject);
  // The lobby's robot button: the solo row and a seeded deal of a one-deal game.
  vivar_SetDealSeedSource(Seed);
  char row[256];
  std::snprintf(row, sizeof row, kLobbySoloRowFormat, "Ace", g_VivarContext.playerId);
  vivar_SetupFromLobbyRow(row);
  g_VivarGame.endByScore = 0;
  g_VivarGame.dealsToPlay = 1;
  g_VivarGame.excuseDebtor = VivarSeatByteNone;
  vivar_ShuffleAndDeal();
  std::memset(g_VivarGame.trick, VivarTrickEmpty, 4);
  g_VivarDealTrace = Trace;
  core_cParam params;
  params.SetField("SessionID", "0xeeeeeeeb");
  params.SetField("Player", "0");
  g_MgrProject->RequestMode("MenuGame", &params, 0);
  params.Release();
  FramesUntil([] { return Shown("MenuGame"); });
  ASSERT_TRUE(Shown("MenuGame"));

  bool shotBid = false, shotDiscard = false, shotPlay = false, shotResult = false, tookOnce = false;
  int clicks = 0, cardsPlayed = 0;
  double start = glfwGetTime();
  for (int guard = 0; guard < 60 * 60 * 2 && !g_ScreenSwitchRequested; ++guard) {
    doDivivivizFrame();
    if (g_Seen.currentPlayer != 0) continue;
    uint32_t phase = g_Seen.phase;
    if (phase == VivarPhaseBidding && g_Seen.shown[VivarButtonPass]) {
      if (!shotBid) {
        EXPECT_EQ("", Shot("deal_bidding_x11.png"));
        shotBid = true;
      }
      // A Garde the first time it may be bid, else a pass.
      if (!tookOnce && g_Seen.shown[VivarButtonGarde]) {
        tookOnce = true;
        ClickFixed(VivarFixBid2);
      } else {
        ClickFixed(VivarFixBid0);
      }
      ++clicks;
    } else if (phase >= VivarPhaseDeclarationTurn && phase <= VivarPhaseDeclarationTurnLast &&
               g_Seen.shown[VivarButtonOk]) {
      ClickFixed(VivarFixDeclOk);
      ++clicks;
    } else if (phase == VivarPhaseDiscard) {
      VivarCardPlace places[24];
      VivarLayoutGridPlaces(g_Seen.discard, 24, VivarPortrait, nullptr, places);
      for (int i = 0; i < 24 && g_Seen.selected < 6; ++i)
        if (VivarCardSortKey(g_Seen.discard[i]) < 63 && g_Seen.selected <= i) {
          int before = g_Seen.selected;
          Click(places[i].x, places[i].y);
          ++clicks;
          if (g_Seen.selected == before) continue;
        }
      if (g_Seen.shown[VivarButtonOk]) {
        if (!shotDiscard) {
          EXPECT_EQ("", Shot("deal_discard_x11.png"));
          shotDiscard = true;
        }
        ClickFixed(VivarFixDiscardOk);
        ++clicks;
      }
    } else if (phase == VivarPhasePlay) {
      VivarCardPlace places[24];
      int n = VivarLayoutStripPlaces(g_Seen.hand, g_Seen.stripStart, g_Seen.stripSpacing, VivarPortrait, nullptr,
                                     false, places);
      bool leading = g_Seen.leader == g_Seen.currentPlayer;
      for (int k = 0; k < n; ++k) {
        uint8_t c = places[k].card;
        if (leading || VivarIsLegalPlay(c, 0)) {
          if (!shotPlay && cardsPlayed == 3) {
            EXPECT_EQ("", Shot("deal_play_x11.png"));
            shotPlay = true;
          }
          // Aim at the card's visible left part (a card is 600 units wide
          // at the strip's scale): the next card covers the rest.
          float x = places[k].x - 300.0f + g_Seen.stripSpacing / 2.0f;
          Click(x, places[k].y);
          Click(x, places[k].y - 80.0f);  // raised once selected
          clicks += 2;
          ++cardsPlayed;
          break;
        }
      }
    } else if (phase >= VivarPhaseResult && phase <= VivarPhaseResultLast && g_Seen.shown[VivarButtonOk]) {
      if (!shotResult) {
        FramesUntil([] { return false; }, 10);
        EXPECT_EQ("", Shot("deal_result_x11.png"));
        shotResult = true;
      }
      ClickFixed(VivarFixResultOk);
      ++clicks;
    }
  }
  // The end of the game asks once for the main menu (or the promotion
  // screen) and the game screen goes.
  FramesUntil([] { return !Shown("MenuGame"); }, 600);
  EXPECT_EQ(g_ScreenSwitchRequested, 1u);
  EXPECT_FALSE(Shown("MenuGame"));
  EXPECT_EQ("", Shot("deal_end_x11.png"));
  std::printf("deal by clicks: %d clicks, %d cards played, %.1f s, %d traced frames\n", clicks, cardsPlayed,
              glfwGetTime() - start, g_Seen.frames);
  EXPECT_TRUE(shotBid);
  EXPECT_TRUE(shotPlay);
  EXPECT_TRUE(shotResult);
  EXPECT_GE(cardsPlayed, 18);
  vivar_SetDealSeedSource(nullptr);
}

}  // namespace
