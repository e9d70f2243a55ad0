// The game screen under a real X server, played by clicks. The record is
// set up from the solo row with a seeded deal (as the lobby's robot button
// does) and the game project goes to "MenuGame"; a driver that learns the
// phase and its hand from the deal's test-only trace (never writing the
// record) clicks through XTest at the table's places: the bids, the
// declarations' "Ok", six discards and "Ok", one card a turn, the result's
// "Ok", to the end-of-game switch. The clock runs faster than the frames
// (the trick delays and the robots' pauses are timed), so a deal takes
// seconds. Cases: one whole deal of the offline session (screenshots of the
// bidding, the discard, the play, the result and the end); a saved game one
// deal from its end, resumed with the session "savedGame", saved again with
// "Disk" during the play and deleted with "Delete" at the result (the
// screenshots of its result and of the end). A whole game from its first
// deal runs only with VIVAR_DEAL_WHOLE_GAME=1 and prints its deal count and
// duration.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/framework.h"
#include "app/game_services.h"
#include "core/files/file_layer.h"
#include "core/framework/framework_input.h"
#include "game/card_rules.h"
#include "game/context/vivar_context.h"
#include "game/deal_phases.h"
#include "game/game_record.h"
#include "game/seats.h"
#include "menus/menus_classes.h"
#include "game/netsync/net_service.h"
#include "game/game_setup.h"
#include "game/layout/table_layout.h"
#include "game/lobby_row.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "game/screen/deal_frame.h"
#include "game/screen/game_session.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/task/task.h"
#include "scene/task/task_messages.h"
#include "tests/app/deal_seen.h"
#include "tests/app/in_process_program.h"
#include "tests/app/mode_shown.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_xtest.h"

namespace {

// What the driver knows: copied from the trace each frame.
DealSeen g_Seen;

void Trace(const VivarDealScreen& s) {
  DealSeenUpdate(g_Seen, s);
}

uint32_t Seed() {
  static uint32_t seed = 31337;
  return ++seed;
}

// Seconds the game's clock moves on beyond each frame's own time.
constexpr double kClockBoost = 1.0;

// What the driver does beside playing, and what it saw.
struct Drive {
  const char* shotPrefix = nullptr;  // screenshots "<prefix>_<phase>_x11.png"
  bool saveOnce = false;             // "Disk" once during the play
  bool deleteAtResult = false;       // "Delete" in place of the result's "Ok"
  int frameLimit = 60 * 60 * 2;
  // Seen:
  int clicks = 0, cardsPlayed = 0, deals = 0, saves = 0, saveTries = 0, deletes = 0;
  int resultTextPixels = -1;  // bright pixels where the result text stands
  int buttonBandPixels = -1;  // bright pixels beside the result buttons' captions
  int32_t bidStripStart = 0, bidStripBase = -1;  // the strip's place and rest in the bidding picture
  VivarGameRecord atSave{};   // the record when "Disk" was clicked
  int savedOk = 0;            // the context's saved game read back then equals it
  uint32_t playersAfterDelete = 99;  // the saved game's player count after "Delete"
  bool shotBid = false, shotDiscard = false, shotPlay = false, shotResult = false;
  double seconds = 0.0;
};

class DealX11 : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    CopyResourcesBesideTest();
    ready_ = StartProgramInProcess(VIVAR_BINARY_DIR "/app/vivar");
    vrBigFileMount(VIVAR_BINARY_DIR "/app/resource.dat");
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_);
    g_Seen = DealSeen();
  }
  void TearDown() override {
    g_VivarDealTrace = nullptr;
    vivar_SetDealSeedSource(nullptr);
  }

  static void Frame() {
    doDivivivizFrame();
    glfwSetTime(glfwGetTime() + kClockBoost);
  }
  template <class Done>
  static int FramesUntil(Done done, int limit = 600) {
    return ::FramesUntil(done, limit, Frame);
  }
  static bool Shown(const char* type) {
    return ModeShown(type);
  }
  static bool Settled() { return g_MgrProject && g_MgrProject->GetSwitchStep() == 0 && vivar_FadeSettled(); }
  static std::string ShownType() {
    zov_cTask* current = g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr;
    return current ? current->GetTypeName() : "";
  }
  static vrDisplayMode Mode() {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return mode;
  }
  static std::string Shot(const std::string& name) {
    vrDisplayMode mode = Mode();
    return vrWriteScreenshot(name, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }
  // Near-white pixels (letters) in a rectangle of the virtual screen, read
  // back in one go.
  static int BrightPixels(float x0, float y0, float x1, float y1) {
    vrDisplayMode mode = Mode();
    const int w = static_cast<int>(mode.width), h = static_cast<int>(mode.height);
    const int left = static_cast<int>(x0 * w / 3072), right = static_cast<int>(x1 * w / 3072);
    const int top = static_cast<int>(y0 * h / 4096), bottom = static_cast<int>(y1 * h / 4096);
    const int rw = right - left, rh = bottom - top;
    std::vector<uint8_t> rgba(static_cast<size_t>(rw) * rh * 4);
    vrGL.glPixelStorei(0x0D05, 1);  // pack alignment
    vrGL.glReadPixels(left, h - bottom, rw, rh, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, rgba.data());
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
      if (rgba[i] > 200 && rgba[i + 1] > 200 && rgba[i + 2] > 200) ++n;
    return n;
  }
  // A click at a place of the virtual screen (3072 x 4096 stretched over
  // the window).
  void Click(float vx, float vy) {
    Window w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    ASSERT_NE(0u, w);
    XWindowAttributes a;
    XGetWindowAttributes(display_, w, &a);
    // The move and the press, seen by the input poll, then one frame held
    // there (a zone tests the pointer only while it is held, so a press
    // and release that reach the program in one frame would click whatever
    // zone the pointer was last held in), then the release seen.
    X11Click(
        display_, X11ToRoot(display_, w, VirtualStretched(a.width, a.height, vx, vy)), [] {},
        [] {
          FramesUntil([] { return (g_InputDevices[0].current & ZOV_INPUT_POINTER_BIT) != 0; }, 60);
          FramesUntil([] { return false; }, 1);
        },
        [] { FramesUntil([] { return (g_InputDevices[0].current & ZOV_INPUT_POINTER_BIT) == 0; }, 60); });
  }
  void ClickFixed(VivarFixedItem item) {
    VivarScaledPlace p = VivarFixedPlace(item, VivarPortrait);
    Click(static_cast<float>(p.x), static_cast<float>(p.y));
  }
  std::string ShotName(const Drive& d, const char* what) { return std::string(d.shotPrefix) + "_" + what + "_x11.png"; }

  // The record of a new solo game from the solo row, dealt with a seed.
  static void SoloRecord() {
    vivar_SetDealSeedSource(Seed);
    char row[256];
    std::snprintf(row, sizeof row, kLobbySoloRowFormat, "Ace", g_VivarContext.playerId);
    vivar_SetupFromLobbyRow(row);
    g_VivarGame.excuseDebtor = VivarSeatByteNone;
    vivar_ShuffleAndDeal();
    std::memset(g_VivarGame.trick, VivarTrickEmpty, 4);
  }
  static void OpenGame(const char* session) {
    g_VivarDealTrace = Trace;
    core_cParam params;
    params.SetField("SessionID", session);
    params.SetField("Player", "0");
    g_MgrProject->RequestMode("MenuGame", &params, 0);
    params.Release();
    FramesUntil([] { return Shown("MenuGame"); });
  }

  // Plays by clicks on seat 0's turns until the game asks for its end switch.
  void Play(Drive& d) {
    double start = glfwGetTime();
    int startFrames = g_Seen.frames;
    uint32_t lastPhase = 99;
    for (int guard = 0; guard < d.frameLimit && !g_ScreenSwitchRequested; ++guard) {
      Frame();
      uint32_t phase = g_Seen.phase;
      if (phase >= VivarPhaseResult && phase <= VivarPhaseResultLast &&
          !(lastPhase >= VivarPhaseResult && lastPhase <= VivarPhaseResultLast))
        ++d.deals;
      lastPhase = phase;
      if (g_Seen.currentPlayer != 0) continue;
      if (phase == VivarPhaseBidding && g_Seen.shown[VivarButtonPass]) {
        if (d.shotPrefix && !d.shotBid) {
          // The strip slides in on the player's turn: the picture once it
          // is at rest.
          int32_t last = g_Seen.stripStart + 1;
          FramesUntil(
              [&last] {
                bool still = g_Seen.stripStart == last;
                last = g_Seen.stripStart;
                return still;
              },
              150);
          d.bidStripStart = g_Seen.stripStart;
          d.bidStripBase = g_Seen.stripBase;
          EXPECT_EQ("", Shot(ShotName(d, "bidding")));
          d.shotBid = true;
        }
        // A Garde once a deal when it may be bid, else a pass.
        ClickFixed(g_Seen.shown[VivarButtonGarde] ? VivarFixBid2 : VivarFixBid0);
        ++d.clicks;
      } else if (phase >= VivarPhaseDeclarationTurn && phase <= VivarPhaseDeclarationTurnLast &&
                 g_Seen.shown[VivarButtonOk]) {
        ClickFixed(VivarFixDeclOk);
        ++d.clicks;
      } else if (phase == VivarPhaseDiscard) {
        VivarCardPlace places[24];
        VivarLayoutGridPlaces(g_Seen.discard, 24, VivarPortrait, nullptr, places);
        for (int i = 0; i < 24 && g_Seen.selected < 6; ++i)
          if (VivarCardSortKey(g_Seen.discard[i]) < 63 && g_Seen.selected <= i) {
            // The card's visible left part: the next card of the row covers
            // the rest (a card is 592 units wide, the row's step 200).
            Click(places[i].x - (i % 12 == 11 ? 0.0f : 196.0f), places[i].y);
            ++d.clicks;
          }
        if (g_Seen.shown[VivarButtonOk]) {
          if (d.shotPrefix && !d.shotDiscard) {
            EXPECT_EQ("", Shot(ShotName(d, "discard")));
            d.shotDiscard = true;
          }
          ClickFixed(VivarFixDiscardOk);
          ++d.clicks;
        }
      } else if (phase == VivarPhasePlay) {
        // "Disk" is offered from the frame after the turn came.
        bool saveNow = d.saveOnce && d.saves == 0 && d.saveTries < 3 && d.cardsPlayed >= 2;
        if (saveNow) FramesUntil([] { return g_Seen.shown[VivarButtonSave] != 0; }, 3);
        if (saveNow && g_Seen.shown[VivarButtonSave]) {
          ++d.saveTries;
          d.atSave = g_VivarGame;
          ClickFixed(VivarFixSave);
          ++d.clicks;
          if (g_Seen.saveNotice == 0) continue;  // missed: tried again next frame
          ++d.saves;
          VivarGameRecord saved;
          if (VivarRecordFromBytes(&saved, g_VivarContext.savedGame)) {
            uint8_t a[VivarRecordSize], b[VivarRecordSize];
            VivarRecordToBytes(saved, a);
            VivarRecordToBytes(d.atSave, b);
            d.savedOk = std::memcmp(a, b, VivarRecordSize) == 0 && saved.phase == VivarPhasePlay;
          }
          continue;
        }
        VivarCardPlace places[24];
        int n = VivarLayoutStripPlaces(g_Seen.hand, g_Seen.stripStart, g_Seen.stripSpacing, VivarPortrait, nullptr,
                                       false, places);
        bool leading = g_Seen.leader == g_Seen.currentPlayer;
        for (int k = 0; k < n; ++k) {
          uint8_t c = places[k].card;
          if (leading || VivarIsLegalPlay(c, 0)) {
            if (d.shotPrefix && !d.shotPlay && d.cardsPlayed == 3) {
              EXPECT_EQ("", Shot(ShotName(d, "play")));
              d.shotPlay = true;
            }
            // Aim at the card's visible left part (a card is 592 units
            // wide at the hand's scale): the next card covers the rest.
            float x = places[k].x - 290.0f + g_Seen.stripSpacing / 2.0f;
            Click(x, places[k].y);
            Click(x, places[k].y - 80.0f);  // raised once selected
            d.clicks += 2;
            ++d.cardsPlayed;
            break;
          }
        }
      } else if (phase >= VivarPhaseResult && phase <= VivarPhaseResultLast && g_Seen.shown[VivarButtonOk]) {
        if (d.resultTextPixels < 0) {
          FramesUntil([] { return false; }, 10);
          // Left of the buttons, where only the score lines are light.
          d.resultTextPixels = BrightPixels(20, 400, 600, 2600);
          // Left of the captions, from the top of "Delete" to the foot of
          // "Ok": nothing light (no score line runs under the buttons).
          VivarScaledPlace del = VivarFixedPlace(VivarFixResultDelete, VivarPortrait);
          VivarScaledPlace ok = VivarFixedPlace(VivarFixResultOk, VivarPortrait);
          d.buttonBandPixels = BrightPixels(20, static_cast<float>(del.y - 110), 1250, static_cast<float>(ok.y + 110));
          if (d.shotPrefix) {
            EXPECT_EQ("", Shot(ShotName(d, "result")));
            d.shotResult = true;
          }
        }
        if (d.deleteAtResult && g_Seen.shown[VivarButtonDelete]) {
          ClickFixed(VivarFixResultDelete);
          ++d.deletes;
          std::memcpy(&d.playersAfterDelete, g_VivarContext.savedGame + VivarRecordOffset::playerCount, 4);
        } else {
          ClickFixed(VivarFixResultOk);
        }
        ++d.clicks;
      }
    }
    d.seconds = glfwGetTime() - start;
    std::printf("by clicks: %d deals, %d clicks, %d cards played, %.1f s of game clock, %d traced frames, %d light "
                "pixels in the result's place\n",
                d.deals, d.clicks, d.cardsPlayed, d.seconds, g_Seen.frames - startFrames, d.resultTextPixels);
  }

  // The end of the game asks once for the main menu (or the promotion
  // screen) and the game screen goes.
  void ExpectEndSwitch(const char* shot) {
    EXPECT_EQ(g_ScreenSwitchRequested, 1u);
    FramesUntil([] { return ShownType() != "MenuGame" && Settled(); }, 600);
    std::string now = ShownType();
    EXPECT_TRUE(now == "MenuPrincipal" || now == "MenuPromo") << now;
    if (shot) {
      EXPECT_EQ("", Shot(shot));
    }
  }

  static Display* display_;
  static bool ready_;
};
Display* DealX11::display_ = nullptr;
bool DealX11::ready_ = false;

TEST_F(DealX11, AWholeDealByClicksToTheEndOfTheGame) {
  g_NetEnabled = 0;
  FramesUntil([] { return Settled(); });
  ASSERT_NE(nullptr, g_MgrProject);
  SoloRecord();
  g_VivarGame.endByScore = 0;
  g_VivarGame.dealsToPlay = 1;
  OpenGame(kVivarOfflineSession);
  ASSERT_TRUE(Shown("MenuGame"));
  Drive d;
  d.shotPrefix = "deal";
  Play(d);
  ExpectEndSwitch("deal_end_x11.png");
  EXPECT_EQ(d.deals, 1);
  EXPECT_TRUE(d.shotBid);
  EXPECT_TRUE(d.shotPlay);
  EXPECT_TRUE(d.shotResult);
  EXPECT_GT(d.resultTextPixels, 400) << "the result's score lines are not on the screen";
  EXPECT_EQ(d.buttonBandPixels, 0) << "the result's lines run under its buttons";
  EXPECT_EQ(d.bidStripStart, d.bidStripBase) << "the bidding picture's strip is not at rest";
  EXPECT_GE(d.cardsPlayed, 18);
}

// A saved game one deal from its end: the player's resume ("savedGame")
// gives seats 1-3 to robots and goes on from the saved record; "Disk"
// during the play saves the record as it stands; "Delete" at the result
// empties the saved game and acknowledges; the game ends after that deal.
TEST_F(DealX11, ASavedGameResumedSavedAndDeletedToItsEnd) {
  FramesUntil([] { return Settled(); });
  ASSERT_NE(nullptr, g_MgrProject);
  SoloRecord();
  g_VivarGame.endByScore = 0;
  g_VivarGame.dealsToPlay = 3;
  g_VivarGame.dealsPlayed = 2;
  g_VivarGame.dealer = 2;
  g_VivarGame.leader = g_VivarGame.currentPlayer = 2;
  const int32_t scores[4] = {120, -40, -40, -40};
  std::memcpy(g_VivarGame.scores, scores, sizeof scores);
  // Seats named by another program's ids: the resume hands them to robots.
  std::snprintf(g_VivarGame.seatIds[1], sizeof g_VivarGame.seatIds[1], "%s", "somebody");
  VivarRecordToBytes(g_VivarGame, g_VivarContext.savedGame);
  VivarRecordClear(&g_VivarGame);
  OpenGame(kVivarSavedSession);
  ASSERT_TRUE(Shown("MenuGame"));
  EXPECT_EQ(g_RestoredGame, 1u);
  EXPECT_EQ(g_VivarGame.dealsPlayed, 2u);
  EXPECT_EQ(g_VivarGame.scores[0], 120);
  EXPECT_NE(nullptr, std::strstr(g_SeatNames[1], "xff"));
  Drive d;
  d.shotPrefix = "saved";
  d.saveOnce = true;
  d.deleteAtResult = true;
  Play(d);
  // The save during the play: the context's saved game is the record then.
  ASSERT_EQ(d.saves, 1);
  EXPECT_EQ(d.savedOk, 1);
  EXPECT_EQ(d.atSave.dealsPlayed, 2u);
  // Deleted at the result: the saved game's player count word is 0.
  ASSERT_EQ(d.deletes, 1);
  EXPECT_EQ(d.playersAfterDelete, 0u);
  uint32_t players = 1;
  std::memcpy(&players, g_VivarContext.savedGame + VivarRecordOffset::playerCount, 4);
  EXPECT_EQ(players, 0u) << "the saved game was written again after its deletion";
  ExpectEndSwitch("saved_end_x11.png");
  EXPECT_EQ(d.deals, 1);
  EXPECT_GT(d.resultTextPixels, 400);
  EXPECT_EQ(d.buttonBandPixels, 0) << "the result's lines run under its buttons";
}

// By hand: VIVAR_DEAL_WHOLE_GAME=1 plays a whole game of the solo row from
// its first deal (the row's end by score), printing its deals and time.
TEST_F(DealX11, AWholeGameFromItsFirstDeal) {
  const char* on = std::getenv("VIVAR_DEAL_WHOLE_GAME");
  if (!on || std::strcmp(on, "1") != 0) GTEST_SKIP() << "set VIVAR_DEAL_WHOLE_GAME=1 to play a whole game";
  FramesUntil([] { return Settled(); });
  SoloRecord();
  OpenGame(kVivarOfflineSession);
  ASSERT_TRUE(Shown("MenuGame"));
  Drive d;
  d.frameLimit = 60 * 60 * 60;
  const auto wallStart = std::chrono::steady_clock::now();
  Play(d);
  ExpectEndSwitch("game_end_x11.png");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("whole game: %d deals, %d cards played by the player, %.1f s of game clock, %.1f s wall\n", d.deals,
              d.cardsPlayed, d.seconds, wall);
  EXPECT_GE(d.deals, 1);
}

}  // namespace
