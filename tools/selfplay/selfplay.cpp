#include "tools/selfplay/selfplay.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "game/rules/card_rules.h"
#include "game/rules/deal_count.h"
#include "game/rules/deal_steps.h"
#include "game/rules/game_record.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/rules/hand_slots.h"
#include "game/rules/robot_play.h"
#include "game/rules/rules_state.h"

namespace {
const char* const kFourRobots =
    "P5001PROBOT0________ID0xffffffff2PROBOT1________ID:0xfffffffe3PROBOT2________ID:0xfffffffd"
    "4PROBOT3________ID:0xfffffffc";

// Successive deal seeds drawn from the run's seed (never 0, which would stall
// the engine's generator).
uint64_t g_SeedState;
uint32_t NextDealSeed() {
  uint64_t z = (g_SeedState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  uint32_t s = static_cast<uint32_t>(z ^ (z >> 31)) & 0x7FFFFFFF;
  return s ? s : 1;
}

// FNV-1a, 64 bits: a stable digest of the bytes fed in.
class Digest {
 public:
  void Add(const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001B3ull;
  }
  void Add(uint8_t tag, int32_t value) {
    Add(&tag, 1);
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                    static_cast<uint8_t>(value >> 24)};
    Add(b, 4);
  }
  uint64_t Value() const { return h_; }
  void Reset() { h_ = 0xCBF29CE484222325ull; }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

// kPrefixMaskSize bytes 0xFF then as many zeros: sixteen bytes read from
// kPrefixMaskSize - n + at mask the bytes at..at+15 of a run that lie below n.
constexpr int kPrefixMaskSize = 80;
struct PrefixMask {
  uint8_t bytes[2 * kPrefixMaskSize];
};
constexpr PrefixMask MakePrefixMask() {
  PrefixMask m{};
  for (int i = 0; i < kPrefixMaskSize; ++i) m.bytes[i] = 0xFF;
  return m;
}
constexpr PrefixMask kPrefixMask = MakePrefixMask();

// Deals shuffled together (the seeds are a fixed sequence).
constexpr int kDealsAhead = 256;

class Driver {
 public:
  Driver(VivarRules& rules, SelfPlayStats& stats, std::vector<uint64_t>* dealDigests)
      : rules_(rules), s_(stats), dealDigests_(dealDigests) {}

  void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    ++s_.failures;
    if (!s_.firstFailure.empty()) return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    char where[128];
    std::snprintf(where, sizeof where, " (deal %llu, phase %u, seat %u)", static_cast<unsigned long long>(s_.deals),
                  G().phase, G().currentPlayer);
    s_.firstFailure = std::string(text) + where;
  }

  void NewGame() {
    vivar_SetupFromLobbyRow(rules_, kFourRobots);
    for (int s = 0; s < 4; ++s) {  // each identifier cut to the names' 62 characters
      const size_t n = strnlen(G().seatIds[s], sizeof rules_.seatNames[s] - 1);
      std::memcpy(rules_.seatNames[s], G().seatIds[s], n);
      rules_.seatNames[s][n] = 0;
    }
    // The names stand for the whole game: which seats are robots is read once.
    for (int s = 0; s < 4; ++s) robots_[s] = VivarSeatIsRobot(rules_, s) != 0;
    rules_.soloGame = 1;
    rules_.robotsInGame = 0;
    rules_.gameSynced = 1;
    rules_.localSeat = -1;
    rules_.netGameOver = 0;
    rules_.replayRequested = 0;
    t_ = VivarTable();
    vivar_ShuffleAndDeal(rules_);
    G().leader = static_cast<uint8_t>(G().dealer);
    G().currentPlayer = G().dealer;
    dealsInGame_ = 0;
    NoteDealt();
  }

  // One frame of the deal state machine for the seat on turn.
  void Frame() {
    // A frame of the play or of a trick's count never deals (most frames are).
    const uint32_t phase = G().phase;
    Step();
    if (phase < 6 || phase > 11) NoteDealt();
  }

  bool Done(uint64_t deals) const { return s_.deals >= deals; }
  uint64_t framesInDeal = 0;

 private:
  VivarGameRecord& G() { return rules_.game; }
  const VivarGameRecord& G() const { return rules_.game; }

  void Step() {
    t_.now += 2.5;
    t_.actingSeat = static_cast<int>(G().currentPlayer);
    uint32_t phase = G().phase;
    if (phase == 0) {
      BiddingFrame();
    } else if (phase <= 4) {
      VivarDeclarationTurn(rules_, t_);
      if (G().phase == 0) ++s_.petitSecRedeals;
    } else if (phase == 5) {
      VivarRobotChooseDiscard(rules_, t_);
      if (G().phase >= 6) StartedPlay();
    } else if (phase == 6) {
      t_.trickShiftDone = 0;
      PlayFrame();
    } else if (phase <= 11) {
      MarkRuffedSuits();
      const bool owed = G().excuseDebtor < 4;  // settled by the count, if it counts
      VivarCountTrickStep(rules_, t_, t_.actingSeat);
      if (G().phase == 12) Counted(owed);
      else if (G().phase == 6) CheckCards("after a trick");
    } else if (phase <= 14) {
      VivarNextBidder(rules_, t_);
    } else if (phase == 15) {
      if (VivarIsGameOver(rules_) || dealsInGame_ > 400) {
        ++s_.games;
        NewGame();
        return;
      }
      VivarRedeal(rules_, t_);
    } else if (phase == 16) {
      G().declarationDone[G().declarationIndex & 3] = 1;
      std::memset(rules_.cardSelection, 0, sizeof rules_.cardSelection);
      G().phase = 17;
      MenuGameMarkRecordChanged(rules_);
    } else if (phase <= 20) {
      VivarEndDeclarations(rules_, t_);
    } else {
      Fail("phase %u out of range", phase);
    }
  }

  // The cards as dealt, after every shuffle (a frame deals at most once).
  void NoteDealt() {
    if (vivar_DealsDealt(rules_) == shuffles_) return;
    shuffles_ = vivar_DealsDealt(rules_);
    deal_.Add('D', static_cast<int32_t>(G().dealer));
    deal_.Add(G().hands, sizeof G().hands);
    deal_.Add(G().chien, sizeof G().chien);
  }
  void BiddingFrame() {
    // What the state machine does at every frame of the bidding.
    rules_.replayRequested = 0;
    for (int s = 1; s <= 4; ++s) t_.playedSuits[s] = 0;
    G().petitAuBoutDefence = G().petitAuBoutTaker = G().defenceTricks = 0;
    G().excuseDebtor = 255;
    std::memset(G().excuseHolder, 0, 4);
    std::memset(G().trick, 79, 4);
    t_.allPassedNotice = 0;
    uint32_t before = G().dealer;
    double stepBefore = t_.stepTime;
    uint32_t bidder = G().currentPlayer;
    VivarRobotChooseBid(rules_, t_);
    if (t_.stepTime != stepBefore) {  // the robot bid in this frame
      deal_.Add('B', static_cast<int32_t>(bidder));
      deal_.Add('c', G().contract);
      deal_.Add('t', G().taker);
    }
    if (t_.allPassedNotice) {
      ++s_.allPassRedeals;
      if (G().dealer != ((before + 1) & 3)) Fail("an all-pass redeal did not move the dealer");
      CheckDealt();
    }
    if (G().phase >= 6) StartedPlay();
  }

  void StartedPlay() {
    t_.trickCount = 0;
    std::memset(t_.pastTricks, 79, sizeof t_.pastTricks);
    if (G().declarationCount) ++s_.poignees;
    // The discard and the declarations.
    int taker = G().taker & 3;
    deal_.Add('C', taker);
    deal_.Add(G().wonPiles[taker], G().pileCounts[taker]);
    deal_.Add(G().hands[taker], 18);
    deal_.Add(G().poigneeDeclared, 4);
    deal_.Add('l', G().leader);
    CheckCards("at the start of the play");
  }

  // What the rules read of the record to judge a card: the seat's hand, the
  // trick, the suit asked and the cards left (kept from before the card).
  struct PlayView {
    uint8_t hand[18], trick[4], leadSuit;
    uint32_t cardsLeft;
  };
  PlayView Save(int seat) {
    PlayView v;
    std::memcpy(v.hand, G().hands[seat], 18);
    std::memcpy(v.trick, G().trick, 4);
    v.leadSuit = G().leadSuit;
    v.cardsLeft = G().cardsLeft;
    return v;
  }
  void Restore(int seat, const PlayView& v) {
    std::memcpy(G().hands[seat], v.hand, 18);
    std::memcpy(G().trick, v.trick, 4);
    G().leadSuit = v.leadSuit;
    G().cardsLeft = v.cardsLeft;
  }

  void PlayFrame() {
    int seat = static_cast<int>(G().currentPlayer);
    PlayView before = Save(seat);
    uint32_t playerBefore = G().currentPlayer;
    VivarRobotPlayTurn(rules_, t_);
    if (G().trick[seat] == before.trick[seat] && G().phase == 6 && G().currentPlayer == playerBefore) return;
    int card = G().trick[seat];
    ++s_.cards;
    deal_.Add('P', seat * 256 + card);
    if (!CardWasIn(before.hand, card)) Fail("seat %d played %d, which it did not hold", seat, card);
    bool opening = before.trick[0] == 79 && before.trick[1] == 79 && before.trick[2] == 79 && before.trick[3] == 79;
    if (!opening) {
      // Judged on the table as it was before the card.
      PlayView after = Save(seat);
      Restore(seat, before);
      bool legal = VivarIsLegalPlay(rules_, card, seat);
      Restore(seat, after);
      if (!legal) Fail("seat %d played %d against the rules (suit asked %d)", seat, card, before.leadSuit);
    }
    if (G().phase == 7) CheckCards("after the fourth card");
  }

  // Every slot compared (no early exit: where the card stood is random).
  static bool CardWasIn(const uint8_t* hand, int card) {
    const VivarBytes16 same = reinterpret_cast<VivarBytes16>(VivarLoad16(hand) == static_cast<uint8_t>(card));
    return card > 0 && card < 256 && (VivarAnyByte(same) || hand[16] == card || hand[17] == card);
  }

  void MarkRuffedSuits() {
    int a = t_.actingSeat;
    if (static_cast<uint32_t>(a) != G().currentPlayer || static_cast<uint32_t>(a) != G().taker) return;
    if (G().leadSuit >= 5 || a < 0 || a > 3 || !robots_[a]) return;
    for (int s = 0; s < 4; ++s) {
      int c = G().trick[s];
      if (s != a && c != 79 && (VivarCardSuit(c) == 5 || VivarCardSuit(c) == 6)) rules_.ruffedSuits[G().leadSuit] = 1;
    }
  }

  // Every card 1..78 exactly once over the hands and the chien.
  void CheckDealt() {
    int count[80] = {};
    for (int s = 0; s < 4; ++s)
      for (int i = 0; i < 18; ++i) ++count[G().hands[s][i]];
    for (int i = 0; i < 6; ++i) ++count[G().chien[i]];
    for (int c = 1; c <= 78; ++c)
      if (count[c] != 1) Fail("card %d dealt %d times", c, count[c]);
  }

  // Per card byte, its bit in the card masks below: 1..78 their own bit, 0
  // none (an empty slot), every other byte the top bit (never a card).
  using Bits = unsigned __int128;
  static constexpr int kOddBit = 127;
  struct ByteBits {
    Bits bit[256];
  };
  static ByteBits MakeCardBit() {
    ByteBits b{};
    for (int c = 1; c < 256; ++c) b.bit[c] = Bits(1) << (c <= 78 ? c : kOddBit);
    return b;
  }
  // Made once, before the run (a function's static would be guarded at every card).
  static const ByteBits kCardBit;
  static const ByteBits& CardBit() { return kCardBit; }
  // Cards 2..78 other than the low cards: each must be somewhere.
  static const Bits kNotLow;

  // The cards of some entries as masks: those seen, those seen more than
  // once, and the entries that hold a card.
  struct Cards {
    Bits seen = 0, twice = 0;
    int entries = 0;
    void Add(uint8_t c) {
      Bits b = CardBit().bit[c];
      twice |= seen & b;
      seen |= b;
      entries += c != 0;
    }
    void Add(const Cards& o) {
      twice |= o.twice | (seen & o.seen);
      seen |= o.seen;
      entries += o.entries;
    }
  };
  // The cards of a hand or a won pile as last read: a hand often stands as it
  // was at the last check, and a pile only grows (an entry given for the
  // Excuse changes in place), so only what differs is read again.
  struct Place {
    uint8_t bytes[78];
    int count = -1;
    Cards cards;
    // p holds kSize bytes, of which the first n count.
    template <int kSize>
    const Cards& Read(const uint8_t* p, int n) {
      int from = count;
      Cards c = cards;  // in registers: the byte stores below could be any member to the compiler
      if (from < 0 || n < from || !SamePrefix<kSize>(p, bytes, from)) {
        from = 0;
        c = Cards();
      }
      for (int i = from; i < n; ++i) {
        const uint8_t b = p[i];
        bytes[i] = b;
        if (b) c.Add(b);  // a hand's empty slots stand last
      }
      count = n;
      cards = c;
      return cards;
    }
    // A hand of 18 slots: most often it is the hand as last read with one
    // card played, the slots after it closed up; then that card leaves the
    // masks, when it was there once. Anything else is read again.
    const Cards& ReadHand(const uint8_t* p) {
      constexpr int kSlots = 18;
      if (count == kSlots) {
        const int k = FirstDifference18(p, bytes);
        if (k == kSlots) return cards;
        const uint8_t gone = bytes[k];
        const Bits b = CardBit().bit[gone];
        if (gone && !(cards.twice & b) && b != Bits(1) << kOddBit && IsClosedUp(p, bytes, k)) {
          std::memcpy(bytes, p, kSlots);  // the slots before k are the same: one fixed copy
          cards.seen &= ~b;
          --cards.entries;
          return cards;
        }
      }
      return Read<kSlots>(p, kSlots);
    }
  };

  // a[i] == b[i] for every i < n, where a and b hold kSize (16..255) bytes,
  // all read: sixteen at a time, the last sixteen again when kSize is not a
  // multiple, the bytes from n on masked off (no branch on n, which varies).
  template <int kSize>
  static bool SamePrefix(const uint8_t* a, const uint8_t* b, int n) {
    static_assert(kSize >= 16 && kSize <= kPrefixMaskSize, "sixteen bytes at least, masks for every byte");
    // The lanes of bytes at..at+15 below n: the mask's ones end at n.
    const uint8_t* ones = kPrefixMask.bytes + kPrefixMaskSize - (n < 0 ? 0 : n > kSize ? kSize : n);
    auto block = [&](int at) { return (VivarLoad16(a + at) ^ VivarLoad16(b + at)) & VivarLoad16(ones + at); };
    VivarBytes16 diff = block(kSize - 16);
    for (int at = 0; at + 16 <= kSize; at += 16) diff |= block(at);
    return !VivarAnyByte(diff);
  }

  // The 18 slots p are `bytes` with slot k taken out, the slots after it
  // closed up and the last one empty.
  static bool IsClosedUp(const uint8_t* p, const uint8_t* bytes, int k) {
    return VivarSameSlots(VivarSlotsClosedUp(bytes, k), p);
  }

  static uint64_t Word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }

  // The first of 18 bytes where a and b differ (18 when none does), by the
  // words at 0, 8 and 10: the lowest differing byte of a word is its lowest
  // set byte of the difference (little-endian).
  static int FirstDifference18(const uint8_t* a, const uint8_t* b) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte order of the words");
    static const int kAt[3] = {0, 8, 10};
    for (int at : kAt)
      if (uint64_t x = Word(a + at) ^ Word(b + at)) return at + __builtin_ctzll(x) / 8;
    return 18;
  }

  // Every hand and won pile as read at the last card check (between a
  // trick's last card and its count they mostly stand as they were): then
  // their cards are as read.
  bool PlacesAsRead() const {
    for (int s = 0; s < 4; ++s) {
      const int n = G().pileCounts[s];
      if (piles_[s].count != n || hands_[s].count != 18 || !SamePrefix<18>(G().hands[s], hands_[s].bytes, 18) ||
          !SamePrefix<78>(G().wonPiles[s], piles_[s].bytes, n))
        return false;
    }
    return true;
  }

  void CheckCards(const char* when) {
    // Card masks first; the counts below only when something is wrong.
    Cards all;
    if (placesRead_ && PlacesAsRead()) {
      all = places_;
    } else {
      placesRead_ = false;
      for (int s = 0; s < 4; ++s) {
        if (G().pileCounts[s] > 78) return CountCards(when);
        all.Add(hands_[s].ReadHand(G().hands[s]));
        all.Add(piles_[s].Read<78>(G().wonPiles[s], G().pileCounts[s]));
      }
      places_ = all;
      placesRead_ = true;
    }
    // A full trick is already in the winner's pile while it is shown.
    if (G().phase == 6)
      for (int s = 0; s < 4; ++s)
        if (G().trick[s] != 79) all.Add(G().trick[s]);
    static const Bits kCards2To78 = (~Bits(0) >> (127 - 78)) & ~Bits(3);
    Bits needed = kNotLow;
    if (G().excuseDebtor != 255) needed &= ~(Bits(1) << 78);
    int allowed = G().phase >= 12 ? 79 : 78;
    bool odd = (all.seen >> kOddBit) & 1;
    if (odd || (all.twice & kCards2To78) || (needed & ~all.seen) || all.entries < 78 || all.entries > allowed)
      CountCards(when);
  }

  // Every card is in one place: hand, trick or won pile. A low card may have
  // been handed over for the Excuse (a substitute 1 stands for it), and the
  // Excuse is in no pile while its holder owes that low card.
  void CountCards(const char* when) {
    int count[256] = {};
    int entries = 0;
    for (int s = 0; s < 4; ++s) {
      for (int i = 0; i < 18; ++i)
        if (G().hands[s][i]) ++count[G().hands[s][i]], ++entries;
      // A full trick is already in the winner's pile while it is shown.
      if (G().phase == 6 && G().trick[s] != 79 && G().trick[s]) ++count[G().trick[s]], ++entries;
      for (int i = 0; i < G().pileCounts[s]; ++i)
        if (G().wonPiles[s][i]) ++count[G().wonPiles[s][i]], ++entries;
    }
    for (int c = 2; c <= 78; ++c) {
      if (count[c] > 1) Fail("%s: card %d is in %d places", when, c, count[c]);
      if (count[c] == 0 && !VivarCardIsLow(c) && !(c == 78 && G().excuseDebtor != 255))
        Fail("%s: card %d is nowhere", when, c);
    }
    for (int c = 79; c < 256; ++c)
      if (count[c]) Fail("%s: card byte %d on the table", when, c);
    // After the count a settled Excuse debt leaves one substitute more.
    int allowed = G().phase >= 12 ? 79 : 78;
    if (entries < 78 || entries > allowed) Fail("%s: %d cards on the table", when, entries);
  }

  // owedAtCount: the Excuse was still owed a low card when the count began.
  void Counted(bool owedAtCount) {
    ++s_.deals;
    ++dealsInGame_;
    for (int s = 0; s < 4; ++s) {
      deal_.Add('S', G().dealPoints[s]);
      deal_.Add('s', G().scores[s]);
    }
    deal_.Add('m', G().takerMargin);
    uint64_t d = deal_.Value();
    deal_.Reset();
    if (dealDigests_) dealDigests_->push_back(d);
    for (int i = 0; i < 8; ++i) {
      uint8_t b = static_cast<uint8_t>(d >> (8 * i));
      run_.Add(&b, 1);
    }
    s_.digest = run_.Value();
    CheckCards("after the count");
    for (int s = 0; s < 4; ++s)
      for (int i = 0; i < 18; ++i)
        if (G().hands[s][i]) Fail("seat %d still holds %d after the last trick", s, G().hands[s][i]);
    constexpr int kPile = sizeof G().wonPiles[0];
    uint8_t all[4 * kPile];
    int n = 0;
    for (int s = 0; s < 4; ++s) {
      const int count = G().pileCounts[s];
      if (count <= kPile && n <= 3 * kPile) {
        // The whole pile in one fixed copy (the entries past its count are
        // written over or not counted): no copy loop sized at run time.
        std::memcpy(all + n, G().wonPiles[s], kPile);
        n += count;
      } else {
        for (int i = 0; i < count; ++i) all[n++] = G().wonPiles[s][i];
      }
    }
    // An Excuse still owed at the count goes back to its holder with no low
    // card given for it, so the piles keep the substitute's half point more:
    // it shows as a point when the entries are even (the last trick's
    // substitute and empty entry among them).
    const int expected = owedAtCount && n % 2 == 0 ? 92 : 91;
    int total = VivarCountPoints(all, n);
    if (total != expected) Fail("the piles count %d points", total);
    int sum = 0;
    for (int s = 0; s < 4; ++s) sum += G().dealPoints[s];
    bool bonus = G().takerMargin < 0 && VivarTakerWonNoTrick(rules_);
    if (bonus) ++s_.defenceBonusDeals;
    if (sum != (bonus ? 600 : 0)) Fail("the deal points sum to %d", sum);
    int c = G().contract;
    if (c < 1 || c > 4) {
      Fail("a deal was counted without a contract");
      return;
    }
    ++s_.taken[c];
    if (G().takerMargin >= 0) ++s_.made[c];
    s_.takerPoints[c] += G().dealPoints[G().taker & 3];
    if (G().defenceTricks == 0) ++s_.chelems;
    char text[4096];
    VivarFormatResultText(rules_, text, sizeof text, nullptr);
    if (std::string_view(text).find("TR074") == std::string_view::npos) Fail("the result text lacks the taker's total");
  }

  VivarRules& rules_;  // the game played: an instance of the run's own
  SelfPlayStats& s_;
  std::vector<uint64_t>* dealDigests_;
  VivarTable t_;
  uint64_t dealsInGame_ = 0;
  uint64_t shuffles_ = 0;
  Digest deal_, run_;
  Place hands_[4], piles_[4];
  bool robots_[4] = {};  // VivarSeatIsRobot by seat, as the game's names give it
  Cards places_;  // the cards of all of them, when placesRead_
  bool placesRead_ = false;
};
const Driver::ByteBits Driver::kCardBit = Driver::MakeCardBit();
const Driver::Bits Driver::kNotLow = [] {
  Bits b = 0;
  for (int c = 2; c <= 78; ++c)
    if (!VivarCardIsLow(c)) b |= Bits(1) << c;
  return b;
}();
}  // namespace

namespace {
void (*g_FrameHook)(VivarRules& rules, uint64_t deals) = nullptr;
}  // namespace

void SelfPlaySetFrameHook(void (*hook)(VivarRules& rules, uint64_t deals)) { g_FrameHook = hook; }

SelfPlayStats SelfPlayRun(uint32_t seed, uint64_t deals, std::vector<uint64_t>* dealDigests, bool oneByOne) {
  SelfPlayStats stats;
  // The run's games are played on a state of its own, made for the run (its
  // deals are shuffled ahead across games).
  std::unique_ptr<VivarRules> rules = std::make_unique<VivarRules>();
  g_SeedState = seed;
  vivar_SetDealSeedSource(*rules, NextDealSeed);
  vivar_SetDealAhead(*rules, oneByOne ? 1 : kDealsAhead);
  std::srand(seed);
  Driver driver(*rules, stats, dealDigests);
  driver.NewGame();
  uint64_t frames = 0, lastDeals = 0;
  while (!driver.Done(deals)) {
    driver.Frame();
    if (g_FrameHook) g_FrameHook(*rules, stats.deals);
    if (stats.deals != lastDeals) {
      lastDeals = stats.deals;
      frames = 0;
    } else if (++frames > 20000) {
      driver.Fail("a deal never ends");
      break;
    }
  }
  return stats;
}
