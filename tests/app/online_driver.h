// A game process driven from inside by XTest, for the online display tests:
// the program's start-up and frames run in this process (as the program's
// main runs them) on the X server of DISPLAY, and the driver clicks and types
// into its own window. What it needs to know it reads from the screens and
// the deal's test-only trace, never writing the record.
// gtest before Xlib: Xlib defines None and Bool as macros.
#pragma once
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/framework.h"
#include "game/rules/card_codes.h"
#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/rules/game_record.h"
#include "game/layout/table_layout.h"
#include "game/project/item_access.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "game/screen/deal_frame.h"
#include "game/screen/game_session.h"
#include "game/screen/menu_game.h"
#include "game/rules/seats.h"
#include "menus/menus_classes.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/items/item_2d.h"
#include "scene/task/task.h"
#include "tests/app/deal_seen.h"
#include "tests/app/in_process_program.h"
#include "tests/app/person_aim.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"

namespace online {

// What the deal's trace shows the driver, copied each frame.
inline DealSeen g_Seen;
// Called with the record after each frame of the deal (the program's own copy).
inline void (*g_OnRecord)() = nullptr;

inline void Trace(const VivarDealScreen& s) {
  DealSeenUpdate(g_Seen, s);
  if (g_OnRecord) g_OnRecord();
}

// FNV-1a over the stored record past its checksum: two programs holding the
// same deal give the same number.
inline uint64_t RecordHash(const VivarGameRecord& record) {
  static uint8_t bytes[VivarRecordSize];
  VivarRecordToBytes(record, bytes);
  uint64_t h = 1469598103934665603ull;
  for (int i = 4; i < VivarRecordSize; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  return h;
}

// FNV-1a over what a collected trick settles: the deal's frame (dealer,
// contract, taker, seats, scores, chien), the won piles, and each seat's
// cards still in play (its hand with its card in the trick, in card order),
// which do not change while the next trick is played.
inline uint64_t SettledHash(const VivarGameRecord& g) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&h](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  add(&g.dealsPlayed, sizeof g.dealsPlayed);
  add(&g.dealer, sizeof g.dealer);
  add(&g.contract, 1);
  add(&g.taker, 1);
  add(g.seatNames, sizeof g.seatNames);
  add(g.seatIds, sizeof g.seatIds);
  add(g.scores, sizeof g.scores);
  add(g.chien, sizeof g.chien);
  add(g.wonPiles, sizeof g.wonPiles);
  add(g.pileCounts, sizeof g.pileCounts);
  for (int s = 0; s < 4; ++s) {
    uint8_t in[80] = {};
    for (int k = 0; k < 18; ++k) in[g.hands[s][k] % 80] = 1;
    if (g.trick[s] != VivarTrickEmpty) in[g.trick[s] % 80] = 1;
    in[0] = 0;
    add(in, sizeof in);
  }
  return h;
}

class Driver {
 public:
  // The program's start-up, as its main does it; false without a display.
  bool Start(const char* exePath) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    return StartProgramInProcess(exePath);
  }

  void Frames(int n) {
    FramesUntil([] { return false; }, n);
  }
  // Frames until done, or until seconds of the clock have gone and the
  // program has run at least kFloorFramesPerSecond frames for each of them:
  // what the program does in frames (a fade, a screen's build) gets its
  // frames however slowly a loaded machine draws them, and what it does in
  // time still gets the seconds.
  static constexpr double kFloorFramesPerSecond = 5.0;
  template <class Done>
  bool WaitFor(Done done, double seconds) {
    double end = glfwGetTime() + seconds;
    const double frames = seconds * kFloorFramesPerSecond;
    // The lobby sets the clock to the host's: follow a jump back.
    double last = glfwGetTime();
    for (long drawn = 0; !done(); ++drawn) {
      double now = glfwGetTime();
      if (now < last) end -= last - now;
      last = now;
      if (now > end && drawn >= frames) return false;
      doDivivivizFrame();
    }
    return true;
  }
  static zov_cTask* Current() { return g_MgrProject ? g_MgrProject->GetCurrentTask() : nullptr; }
  static bool Shown(const char* type) {
    zov_cTask* current = Current();
    return current && std::string(current->GetTypeName()) == type && g_MgrProject->GetSwitchStep() == 0 &&
           vivar_FadeSettled();
  }
  static std::string ShownName() {
    zov_cTask* current = Current();
    return current ? current->GetTypeName() : "";
  }
  static std::string Shot(const std::string& path) {
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    return vrWriteScreenshot(path, 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
  }

  Window ProgramWindow() { return FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6"); }

  // A click at a place of the virtual screen (3072 x 4096 over the window).
  void Click(float vx, float vy) {
    Window w = ProgramWindow();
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
    Frames(3);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    Frames(4);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
    Frames(6);
  }
  static bool Active(zov_cTask* item) { return item && gui_IsItemNodeActive(item); }
  // A click on an item where it stands now.
  void ClickItem(zov_cTask* item) {
    ASSERT_NE(item, nullptr);
    zov_c2DItem* node = item->GetRenderNode();
    ASSERT_NE(node, nullptr);
    Click(node->GetPosX(), node->GetPosY());
  }
  // A click at the middle of the visible part of the card item at `place`
  // (of the hand, or of the discard grid) as it is drawn now; false when
  // that item is not drawn.
  bool ClickDrawnCard(int place) {
    auto* game = dynamic_cast<MenuGame*>(Current());
    if (!game) return false;
    const std::vector<DrawnCard> cards = DrawnCards(game->handItems, VivarHandPlaces);
    for (size_t i = 0; i < cards.size(); ++i)
      if (cards[i].place == place) {
        const AimPoint at = VisibleMiddle(cards, i);
        Click(at.x, at.y);
        return true;
      }
    return false;
  }
  void ClickFixed(VivarFixedItem item) {
    VivarScaledPlace p = VivarFixedPlace(item, VivarPortrait);
    Click(static_cast<float>(p.x), static_cast<float>(p.y));
  }
  // A key held for a few frames (the program samples keys once a frame).
  void Key(const char* keysym) {
    KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    ASSERT_NE(code, 0) << keysym;
    Window w = ProgramWindow();
    ASSERT_NE(0u, w);
    XSetInputFocus(display_, w, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, 0);
    XFlush(display_);
    Frames(6);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    Frames(4);
  }

  // One move of the local seat's turn by clicks, as the trace shows it:
  // the bid `take` (a Garde, or a Garde sans) the first time it may be bid
  // when takeOnce (else a pass), the declarations' Ok, six low discards, the
  // first playable card, the result's and a shown poignée's Ok. The number
  // of clicks made.
  int Move(bool* takeOnce, int* cardsPlayed, VivarDealButton take = VivarButtonGarde) {
    int clicks = 0;
    uint32_t phase = g_Seen.phase;
    if (phase == VivarPhaseBidding && g_Seen.shown[VivarButtonPass]) {
      if (*takeOnce && g_Seen.shown[take]) {
        *takeOnce = false;
        ClickFixed(static_cast<VivarFixedItem>(VivarFixBid0 + (take - VivarButtonPass)));
      } else {
        ClickFixed(VivarFixBid0);
      }
      ++clicks;
    } else if (phase >= VivarPhaseDeclarationTurn && phase <= VivarPhaseDeclarationTurnLast &&
               g_Seen.shown[VivarButtonOk]) {
      ClickFixed(VivarFixDeclOk);
      ++clicks;
    } else if (phase == VivarPhaseDiscard) {
      for (int i = 0; i < 24 && g_Seen.selected < 6; ++i)
        if (VivarCardSortKey(g_Seen.discard[i]) < 63 && g_Seen.selected <= i && ClickDrawnCard(i)) ++clicks;
      if (g_Seen.shown[VivarButtonOk]) {
        ClickFixed(VivarFixDiscardOk);
        ++clicks;
      }
    } else if (phase == VivarPhasePlay) {
      // A person waits for a sliding hand to stop, then clicks the first
      // card it may play where it sees it, and again where it stands raised.
      auto* game = dynamic_cast<MenuGame*>(Current());
      if (game) FramesUntil([game] { return game->deal.strip.motion.speed == 0.0f; }, 300);
      const bool leading = g_Seen.leader == g_Seen.currentPlayer;
      for (const DrawnCard& c : game ? DrawnCards(game->handItems, VivarHandPlaces) : std::vector<DrawnCard>{})
        if (leading || VivarIsLegalPlay(g_VivarRules, c.card, g_LocalSeat & 3)) {
          if (ClickDrawnCard(c.place)) ++clicks;
          if (ClickDrawnCard(c.place)) ++clicks;
          ++*cardsPlayed;
          break;
        }
    } else if (phase >= VivarPhaseResult && phase <= VivarPhaseResultLast && g_Seen.shown[VivarButtonOk]) {
      ClickFixed(VivarFixResultOk);
      ++clicks;
    } else if (phase >= VivarPhasePoigneeSeen && phase <= VivarPhasePoigneeSeenLast && g_Seen.shown[VivarButtonOk]) {
      ClickFixed(VivarFixPoigneeOk);
      ++clicks;
    }
    return clicks;
  }

  // The local hand as drawn once its strip has come to rest (the screen's
  // own motion at 0, within 300 frames): every card of the hand drawn, each
  // showing a part at least 100 units wide inside the window. "" when so,
  // else what a person would see wrong.
  std::string HandSeenAtRest() {
    auto* game = dynamic_cast<MenuGame*>(Current());
    if (!game) return "not on the game screen";
    FramesUntil([game] { return game->deal.strip.motion.speed == 0.0f; }, 300);
    if (game->deal.strip.motion.speed != 0.0f) return "the hand never came to rest";
    std::vector<DrawnCard> cards = DrawnCards(game->handItems, VivarHandPlaces);
    const int held = VivarStripCardCount(g_VivarGame.hands[g_LocalSeat & 3]);
    std::string wrong;
    if (static_cast<int>(cards.size()) != held)
      wrong += std::to_string(cards.size()) + " cards drawn of " + std::to_string(held) + "; ";
    for (size_t i = 0; i < cards.size(); ++i)
      if (VisibleWidth(cards, i) < 100.0f)
        wrong += "card " + std::to_string(i) + " out of sight (" + std::to_string(static_cast<int>(cards[i].left)) +
                 ".." + std::to_string(static_cast<int>(cards[i].right)) + "); ";
    return wrong;
  }

  Display* display() const { return display_; }

 private:
  Display* display_ = nullptr;
};

}  // namespace online
