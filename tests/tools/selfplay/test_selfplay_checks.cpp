// Self-play's card checks against faults planted in the record between two
// frames: right after a trick's last card (the next check comes after the
// count, when the hands and piles mostly stand as they were) and right after
// a trick's count (the next check comes after the next trick's last card,
// when every hand has lost a card and a pile has grown).
#include <gtest/gtest.h>

#include <string>

#include "game/rules/card_codes.h"
#include "game/rules/card_rules.h"
#include "game/rules/game_record.h"
#include "game/rules/rules_state.h"
#include "tools/selfplay/selfplay.h"

namespace {

// Where a fault goes: the first seat's slot or pile entry holding a card that
// passes `wanted` (a card that must be somewhere: not a low card).
bool NotLow(int c) { return c >= VivarCardFirst && c <= VivarCardCount && !VivarCardIsLow(c); }
uint8_t* HandSlot(VivarGameRecord& g) {
  for (auto& hand : g.hands)
    for (uint8_t& c : hand)
      if (NotLow(c)) return &c;
  return nullptr;
}
// The last low card of the piles (a low card may be missing: given for the
// Excuse).
uint8_t* LowPileEntry(VivarGameRecord& g) {
  uint8_t* found = nullptr;
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < g.pileCounts[s]; ++i)
      if (VivarCardIsLow(g.wonPiles[s][i])) found = &g.wonPiles[s][i];
  return found;
}
uint8_t* EmptyHandSlot(VivarGameRecord& g) {
  for (auto& hand : g.hands)
    for (uint8_t& c : hand)
      if (c == VivarCardNone) return &c;
  return nullptr;
}
uint8_t* PileEntry(VivarGameRecord& g) {
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < g.pileCounts[s]; ++i)
      if (NotLow(g.wonPiles[s][i])) return &g.wonPiles[s][i];
  return nullptr;
}

struct Fault {
  const char* name;
  uint32_t phase;  // planted at the first frame ending in this phase, past the deals below
  void (*plant)(VivarGameRecord& g);
  const char* reported;  // in the first failure's text
};
const Fault* g_Fault = nullptr;
bool g_Planted = false;
constexpr uint64_t kDealsBefore = 3;

void PlantOnce(VivarRules& rules, uint64_t deals) {
  VivarGameRecord& g = rules.game;
  if (g_Planted || deals < kDealsBefore || g.phase != g_Fault->phase) return;
  // Mid-play only: a hand with a card and an empty slot, a pile with a card
  // and a low card after it.
  if (!HandSlot(g) || !EmptyHandSlot(g) || !PileEntry(g) || !LowPileEntry(g) || LowPileEntry(g) < PileEntry(g)) return;
  g_Fault->plant(g);
  g_Planted = true;
}

const Fault kFaults[] = {
    {"a hand's card copied into an empty slot, after the last card", 7, [](VivarGameRecord& g) { *EmptyHandSlot(g) = *HandSlot(g); },
     "in 2 places"},
    {"a hand's card copied into an empty slot, after the count", 6, [](VivarGameRecord& g) { *EmptyHandSlot(g) = *HandSlot(g); },
     "in 2 places"},
    {"a pile's card copied into a hand's empty slot, after the last card", 7,
     [](VivarGameRecord& g) { *EmptyHandSlot(g) = *PileEntry(g); }, "in 2 places"},
    {"a pile's card copied into a hand's empty slot, after the count", 6, [](VivarGameRecord& g) { *EmptyHandSlot(g) = *PileEntry(g); },
     "in 2 places"},
    {"a pile's card copied over a low card of a pile, after the last card", 7, [](VivarGameRecord& g) { *LowPileEntry(g) = *PileEntry(g); },
     "in 2 places"},
    {"a pile's card copied over a low card of a pile, after the count", 6, [](VivarGameRecord& g) { *LowPileEntry(g) = *PileEntry(g); },
     "in 2 places"},
    {"a hand's card gone, after the last card", 7, [](VivarGameRecord& g) { *HandSlot(g) = VivarCardNone; }, "is nowhere"},
    {"a hand's card gone, after the count", 6, [](VivarGameRecord& g) { *HandSlot(g) = VivarCardNone; }, "is nowhere"},
    {"a byte that is no card in a hand's empty slot, after the last card", 7, [](VivarGameRecord& g) { *EmptyHandSlot(g) = 200; },
     "card byte 200"},
    {"a byte that is no card in a hand's empty slot, after the count", 6, [](VivarGameRecord& g) { *EmptyHandSlot(g) = 200; },
     "card byte 200"},
};

TEST(SelfPlayChecks, AFaultPlantedBetweenTwoChecksIsReported) {
  for (const Fault& fault : kFaults) {
    g_Fault = &fault;
    g_Planted = false;
    SelfPlaySetFrameHook(PlantOnce);
    SelfPlayStats s = SelfPlayRun(11, kDealsBefore + 2);
    SelfPlaySetFrameHook(nullptr);
    ASSERT_TRUE(g_Planted) << fault.name;
    EXPECT_GT(s.failures, 0u) << fault.name;
    EXPECT_NE(s.firstFailure.find(fault.reported), std::string::npos) << fault.name << ": " << s.firstFailure;
    // By the very next check.
    const char* next = fault.phase == 7 ? "after a trick: " : "after the fourth card: ";
    EXPECT_EQ(s.firstFailure.rfind(next, 0), 0u) << fault.name << ": " << s.firstFailure;
  }
  // Without a fault the same run holds every invariant.
  SelfPlayStats clean = SelfPlayRun(11, kDealsBefore + 2);
  EXPECT_EQ(clean.failures, 0u) << clean.firstFailure;
}

}  // namespace

namespace {
// Seed 74's deal 1341: a defender plays the Excuse in the last trick, won by
// the taker, with no low card in its pile to give back: the taker's pile gets
// the substitute and an empty entry, and the count hands the Excuse back
// without a low card. The piles then count 92 (the half point owed), which is
// no broken invariant; a lost or doubled card would still be reported.
TEST(SelfPlayChecks, AnExcuseStillOwedAtTheCountKeepsItsHalfPoint) {
  uint64_t owedAtCount = 0;
  static uint64_t* seen;
  seen = &owedAtCount;
  SelfPlaySetFrameHook([](VivarRules& rules, uint64_t) {
    if (rules.game.excuseDebtor < 4 && rules.game.cardsLeft == 0) ++*seen;
  });
  SelfPlayStats s = SelfPlayRun(74, 1341);
  SelfPlaySetFrameHook(nullptr);
  EXPECT_GT(owedAtCount, 0u);  // the case came up
  EXPECT_EQ(s.deals, 1341u);
  EXPECT_EQ(s.failures, 0u) << s.firstFailure;
}
}  // namespace
