/*
 * Checks the card codes, the sorting and counting of cards, and the rules of a deal, from which
 * card may be played to when the game ends. The plain tests hand bytes straight to the functions;
 * the fixture tests write hands, tricks and contract into the game record and then ask the rules
 * about it. The sorts and the legality check also run on many generated hands beside a reference:
 * the library's sorts, and a slot-by-slot walk of the playing rule. The generators have fixed
 * seeds, so a failing round comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "game/rules/card_rules.h"
#include "tests/game/rules/rules_fixture.h"

namespace {

TEST(CardEncoding, SuitIndexValueAndKeys) {
  struct Row {
    int card, suit, index, value, sortKey, strength;
  };
  // In the sort key a jack or higher has 50 plus its index, so the plain trumps, 10 to 28, fall
  // below 60, while the Excuse and trumps 1 and 21 get 100. In the strength key a trump has its
  // code plus 12, so even the lowest, 57 + 12 = 69, passes a king's 63. An empty slot gets 255 in
  // both.
  const Row rows[] = {
      {1, 1, 0, 1, 0, 0},        {10, 1, 9, 1, 9, 9},       {11, 1, 10, 11, 60, 60}, {14, 1, 13, 14, 63, 63},
      {15, 2, 0, 1, 0, 0},       {28, 2, 13, 14, 63, 63},   {43, 4, 0, 1, 0, 0},     {56, 4, 13, 14, 63, 63},
      {57, 5, 57, 14, 100, 69},  {58, 5, 58, 1, 10, 70},    {76, 5, 76, 1, 28, 88},  {77, 5, 77, 14, 100, 89},
      {78, 6, 0, 14, 100, 100},  {0, 0, -1, 1, 255, 255},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.card);
    EXPECT_EQ(VivarCardSuit(r.card), r.suit);
    EXPECT_EQ(VivarCardIndexInSuit(r.card), r.index);
    EXPECT_EQ(VivarCardRankValue(r.card), r.value);
    EXPECT_EQ(VivarCardSortKey(r.card), r.sortKey);
    EXPECT_EQ(VivarCardStrengthKey(r.card), r.strength);
  }
  EXPECT_FALSE(VivarCardIsNotKing(42));
  EXPECT_TRUE(VivarCardIsNotKing(41));
  EXPECT_TRUE(VivarCardIsOfSuit(Trump(5), 3));  // a trump counts as of any suit asked
  EXPECT_FALSE(VivarCardIsOfSuit(kExcuse, 6));
  EXPECT_FALSE(VivarCardIsOfSuit(Card(2, 3), 1));
}

TEST(CardEncoding, ComparatorsNeverSayEqual) {
  uint8_t a = Card(1, 5), b = Card(3, 5);  // same sort key
  EXPECT_EQ(vivar_CompareCardKeys(&a, &b), 1);
  EXPECT_EQ(vivar_CompareCardKeys(&b, &a), 1);
  uint8_t low = 3, high = 60;
  EXPECT_EQ(vivar_CompareCardBytes(&low, &high), -1);
  EXPECT_EQ(vivar_CompareCardBytes(&high, &low), 1);
  uint8_t empty = 0, king = 14;
  EXPECT_EQ(vivar_CompareCardKeys(&king, &empty), -1);  // empty slots sort last
}

TEST(CountPoints, TheDeckIsWorth91AndPairsCount) {
  std::vector<uint8_t> deck;
  for (int c = 1; c <= 78; ++c) deck.push_back(static_cast<uint8_t>(c));
  // Reversed, so that the count has to bring the cards into order itself. The kings, queens,
  // knights, jacks and oudlers, 19 cards, bring 20 + 16 + 12 + 8 + 15 = 71, each paired with a low
  // card, and the other 20 pairs bring 1 apiece: 91.
  std::reverse(deck.begin(), deck.end());
  EXPECT_EQ(VivarCountPoints(deck.data(), deck.size()), 91);
  EXPECT_EQ(VivarCountOudlers(deck.data(), deck.size()), 3);

  struct Row {
    std::vector<uint8_t> cards;
    int points;
  };
  const Row rows[] = {
      {{Card(1, 14), Card(1, 2)}, 5},
      {{Card(1, 14), Card(2, 14)}, 5},  // two honours: only the front one counts
      {{Card(1, 2), Card(2, 3), Card(3, 4)}, 1},  // the middle card is not counted
      {{Card(1, 13), Card(4, 1)}, 4},
      {{Card(2, 12), Card(4, 1)}, 3},
      {{Card(2, 11), Trump(5)}, 2},
      {{kExcuse, Trump(5)}, 5},
      {{Trump(1), 0}, 5},  // an empty entry counts as a low card
      {{}, 0},
  };
  for (const Row& r : rows) {
    std::vector<uint8_t> cards = r.cards;
    EXPECT_EQ(VivarCountPoints(cards.data(), cards.size()), r.points);
  }
}

TEST(CountPoints, SortsItsInputByKey) {
  uint8_t cards[] = {kExcuse, Card(1, 14), Trump(3), Card(2, 1)};
  VivarCountPoints(cards, 4);
  EXPECT_EQ(cards[0], Card(2, 1));
  EXPECT_EQ(cards[1], Trump(3));
  EXPECT_EQ(cards[2], Card(1, 14));
  EXPECT_EQ(cards[3], kExcuse);
}

TEST(SortCards, AsTheLibrarySortsEveryKindOfHandAndPile) {
  // By byte value and, stably, by key: hands as dealt (distinct cards, empty
  // slots), hands with a card twice or a byte past 127 (a bad record), and
  // piles past a hand's size; each as std::sort and std::stable_sort give.
  uint32_t x = 12345;
  auto next = [&x](size_t n) {
    x = x * 1103515245u + 12345u;
    return static_cast<size_t>((x >> 8) & 0xFFFFu) % n;
  };
  // Cards of different suits share keys, such as 5 and 33 with key 4, so the stable sort fixes one
  // right order and VivarSortCardsByKey has to keep ties as they came.
  auto byKey = [](uint8_t a, uint8_t b) { return VivarCardSortKey(a) < VivarCardSortKey(b); };
  for (int round = 0; round < 400; ++round) {
    // Three rounds in four have 0 to 24 cards, the fourth 25 to 84; past 78 the deck is gone
    // through again from its start.
    size_t count = round % 4 == 3 ? 25 + next(60) : next(25);
    std::vector<uint8_t> cards;
    std::vector<uint8_t> deck(78);
    for (size_t c = 0; c < 78; ++c) deck[c] = static_cast<uint8_t>(c + 1);
    for (size_t c = 77; c > 0; --c) std::swap(deck[c], deck[next(c + 1)]);
    for (size_t i = 0; i < count; ++i) {
      // About one slot in twenty is empty; as many hold a byte from 128 up in every third round,
      // and a repeat of an earlier card in every fifth.
      size_t kind = next(20);
      if (kind == 0)
        cards.push_back(0);
      else if (kind == 1 && round % 3 == 0)
        cards.push_back(static_cast<uint8_t>(128 + next(128)));
      else if (kind == 2 && round % 5 == 0 && !cards.empty())
        cards.push_back(cards[next(cards.size())]);
      else
        cards.push_back(deck[i % 78]);
    }
    std::vector<uint8_t> value = cards, key = cards, wantValue = cards, wantKey = cards;
    std::sort(wantValue.begin(), wantValue.end());
    std::stable_sort(wantKey.begin(), wantKey.end(), byKey);
    VivarSortCards(value.data(), value.size(), 1);
    VivarSortCardsByKey(key.data(), key.size());
    ASSERT_EQ(value, wantValue) << round;
    ASSERT_EQ(key, wantKey) << round;
  }
}

TEST(Tables, NeededBonusAndMultiplier) {
  EXPECT_EQ(VivarPointsNeeded(0), 56);
  EXPECT_EQ(VivarPointsNeeded(1), 51);
  EXPECT_EQ(VivarPointsNeeded(2), 41);
  EXPECT_EQ(VivarPointsNeeded(3), 36);
  EXPECT_EQ(VivarPoigneeBonus(0), 0);
  EXPECT_EQ(VivarPoigneeBonus(1), 20);
  EXPECT_EQ(VivarPoigneeBonus(2), 30);
  EXPECT_EQ(VivarPoigneeBonus(3), 40);
  EXPECT_EQ(VivarContractMultiplier(1), 1);
  EXPECT_EQ(VivarContractMultiplier(2), 2);
  EXPECT_EQ(VivarContractMultiplier(3), 4);
  EXPECT_EQ(VivarContractMultiplier(4), 6);
}

class LegalPlay : public RulesTest {
 protected:
};

TEST_F(LegalPlay, FollowTrumpOvertrumpAndDiscard) {
  struct Row {
    const char* what;
    std::vector<uint8_t> hand;
    std::vector<uint8_t> trick;  // seats 0..3
    // Code of the suit asked: 1 to 4, 5 for trumps, 6 when the Excuse was led.
    int asked;
    uint8_t card;
    bool legal;
  };
  const uint8_t E = 79;
  // In the overtrump rows trump 8 lies on the table as code 64. Trump 12 is 68, so holding it
  // rules out trump 4, code 60; with only trumps 4 and 6, codes 60 and 62, nothing passes 64 and
  // any trump will do.
  const Row rows[] = {
      {"must follow suit", {Card(1, 3), Card(2, 5), Trump(4)}, {Card(1, 9), E, E, E}, 1, Card(2, 5), false},
      {"following suit", {Card(1, 3), Card(2, 5), Trump(4)}, {Card(1, 9), E, E, E}, 1, Card(1, 3), true},
      {"no trump while holding the suit", {Card(1, 3), Trump(4)}, {Card(1, 9), E, E, E}, 1, Trump(4), false},
      {"must trump without the suit", {Card(2, 5), Trump(4)}, {Card(1, 9), E, E, E}, 1, Card(2, 5), false},
      {"trumping without the suit", {Card(2, 5), Trump(4)}, {Card(1, 9), E, E, E}, 1, Trump(4), true},
      {"must overtrump", {Card(2, 5), Trump(4), Trump(12)}, {Card(1, 9), Trump(8), E, E}, 1, Trump(4), false},
      {"overtrumping", {Card(2, 5), Trump(4), Trump(12)}, {Card(1, 9), Trump(8), E, E}, 1, Trump(12), true},
      {"cannot overtrump: any trump", {Card(2, 5), Trump(4), Trump(6)}, {Card(1, 9), Trump(8), E, E}, 1, Trump(4), true},
      {"trumps asked: must go higher", {Trump(3), Trump(15)}, {Trump(9), E, E, E}, 5, Trump(3), false},
      {"trumps asked: higher", {Trump(3), Trump(15)}, {Trump(9), E, E, E}, 5, Trump(15), true},
      {"trumps asked, none higher", {Trump(3), Trump(5)}, {Trump(9), E, E, E}, 5, Trump(3), true},
      {"trumps asked, no trump: free", {Card(2, 5), Card(3, 1)}, {Trump(9), E, E, E}, 5, Card(3, 1), true},
      {"no suit, no trump: free", {Card(2, 5), Card(3, 1)}, {Card(1, 9), E, E, E}, 1, Card(3, 1), true},
      {"the Excuse is always legal", {Card(1, 3), kExcuse}, {Card(1, 9), E, E, E}, 1, kExcuse, true},
      {"after an Excuse lead anything", {Card(1, 3), Trump(2)}, {kExcuse, E, E, E}, 6, Trump(2), true},
      {"not a card", {Card(1, 3)}, {Card(1, 9), E, E, E}, 1, 0, false},
      {"not a card either", {Card(1, 3)}, {Card(1, 9), E, E, E}, 1, 79, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::memset(game.hands[1], 0, 18);
    std::copy(r.hand.begin(), r.hand.end(), game.hands[1]);
    std::copy(r.trick.begin(), r.trick.end(), game.trick);
    game.leadSuit = static_cast<uint8_t>(r.asked);
    EXPECT_EQ(VivarIsLegalPlay(rules, r.card, 1), r.legal);
  }
}

// The rule walked slot by slot, as written: the suit codes held (an empty
// slot holds none), then whether a slot's index in its suit passes the
// highest trump of the trick.
bool LegalBySlots(const VivarGameRecord& g, int c, int s) {
  // Whether seat s holds c is not asked; the random test below tries codes 0 to 80 whatever the
  // hand.
  if (c < 1 || c > 78) return false;
  // This has to come before the Excuse is let through below. It binds only the taker of a declared
  // chelem, as long as the defence has no trick and cardsLeft is not 1.
  if (g.chelemDeclared && g.defenceTricks == 0 && s == static_cast<int>(g.taker) && c == kExcuse && g.cardsLeft != 1)
    return false;
  int asked = g.leadSuit;
  if (asked == 6 || c == kExcuse) return true;
  unsigned held = 0;
  for (int i = 0; i < 18; ++i)
    if (g.hands[s][i]) held |= 1u << VivarCardSuit(g.hands[s][i]);
  bool hasTrump = (held >> 5) & 1, hasSuit = asked <= 6 && ((held >> asked) & 1);
  int high = 0;
  bool canOver = false;
  // The trick's highest trump matters only when a trump must be played: trumps asked and held, or
  // trumps held with the suit asked missing. Otherwise high stays 0 and canOver false.
  if ((asked == 5 && hasSuit) || (hasTrump && !hasSuit)) {
    for (int t = 0; t < 4; ++t)
      if (VivarIsTrump(g.trick[t]) && g.trick[t] > high) high = g.trick[t];
    // A trump's index is its own code, 57 to 77, so it compares directly with high, while a suit
    // card's is at most 13. With no trump in the trick high is 0 and a suit card can set canOver;
    // that does no harm, as the returns below also test high == 0 or c < high.
    for (int i = 0; i < 18; ++i)
      if (g.hands[s][i] && VivarCardIndexInSuit(g.hands[s][i]) > high) canOver = true;
  }
  if (VivarCardSuit(c) != asked) {
    if (VivarIsTrump(c) && !hasSuit) return high == 0 || !canOver || c >= high;
    return !(hasTrump || hasSuit);
  }
  return !(asked == 5 && canOver && c < high);
}

// Random hands, tricks and suits asked, with bytes that are no card in the
// slots and the trick (79, past 79) and suit codes past the Excuse.
TEST_F(LegalPlay, AsTheRuleWalkedSlotBySlot) {
  std::mt19937 random(7);
  auto byte = [&] {
    unsigned r = random() % 100;
    return static_cast<uint8_t>(r < 4 ? 79 : r < 7 ? 80 + random() % 176 : r < 30 ? 0 : 1 + random() % 78);
  };
  int legal = 0, cases = 0;
  for (int round = 0; round < 20000; ++round) {
    for (uint8_t& c : game.hands[1]) c = byte();
    if (round % 3 == 0) std::sort(game.hands[1], game.hands[1] + 18);
    for (uint8_t& c : game.trick) c = random() % 3 ? byte() : 79;
    if (round % 4 == 0) game.trick[random() % 4] = static_cast<uint8_t>(57 + random() % 21);
    game.leadSuit = static_cast<uint8_t>(random() % 9);
    game.chelemDeclared = static_cast<uint8_t>(random() % 2);
    game.defenceTricks = static_cast<uint8_t>(random() % 2);
    game.taker = static_cast<uint8_t>(random() % 4);
    // The chelem rule needs the flag, no defence trick, seat 1 as taker and two cards left: 1/2 x
    // 1/2 x 1/4 x 1/2, about 625 of the 20000 rounds.
    game.cardsLeft = 1 + random() % 2;
    for (int c = 0; c <= 80; ++c) {
      ASSERT_EQ(VivarIsLegalPlay(rules, c, 1), LegalBySlots(game, c, 1)) << "round " << round << ", card " << c;
      legal += LegalBySlots(game, c, 1);
      ++cases;
    }
  }
  // Agreement would prove little if nearly all answers were the same, so legal and illegal must
  // each have more than a tenth of the 1620000 cases.
  EXPECT_GT(legal, cases / 10);
  EXPECT_LT(legal, cases - cases / 10);
}

TEST_F(LegalPlay, DeclaredChelemKeepsTheTakersExcuseForTheEnd) {
  game.chelemDeclared = 1;
  game.taker = 1;
  game.leadSuit = 1;
  SetHand(1, {Card(1, 3), kExcuse});
  SetTrick({Card(1, 9), 79, 79, 79});
  // With five cards left the Excuse is held back; as the last card it may go, and one trick for
  // the defence lifts the rule even with five left.
  game.cardsLeft = 5;
  EXPECT_FALSE(VivarIsLegalPlay(rules, kExcuse, 1));
  game.cardsLeft = 1;
  EXPECT_TRUE(VivarIsLegalPlay(rules, kExcuse, 1));
  game.cardsLeft = 5;
  game.defenceTricks = 1;
  EXPECT_TRUE(VivarIsLegalPlay(rules, kExcuse, 1));
}

class TrickWinner : public RulesTest {
 protected:
  void SetUp() override {
    // The test below calls SetUp again for each row, so the piles filled by the row before have to
    // be cleared here.
    ResetGame();
    game.phase = 6;
    game.contract = 2;
    game.taker = 0;
    game.cardsLeft = 10;
    SetPile(0, {1, 2, 3, 4, 5, 6});
  }
};

TEST_F(TrickWinner, HighestOfTheSuitOrTrumpWinsAndTakesTheCards) {
  struct Row {
    std::vector<uint8_t> trick;
    int asked, winner;
  };
  const Row rows[] = {
      {{Card(2, 3), Card(2, 14), Card(2, 9), Card(3, 14)}, 2, 1},  // the king of the suit asked
      {{Card(2, 3), Card(2, 14), Trump(2), Card(3, 14)}, 2, 2},    // any trump beats the suit
      {{Card(2, 3), Trump(9), Trump(2), Trump(21)}, 2, 3},         // the highest trump
      {{kExcuse, Card(4, 2), Card(4, 1), Card(1, 14)}, 4, 1},      // the Excuse never wins
  };
  for (const Row& r : rows) {
    SetUp();
    std::copy(r.trick.begin(), r.trick.end(), game.trick);
    game.leadSuit = static_cast<uint8_t>(r.asked);
    int before = game.pileCounts[r.winner];
    EXPECT_EQ(VivarTrickWinner(rules), r.winner);
    // VivarTrickWinner does not only answer: it adds the trick to the winner's pile, all four
    // cards even where one is the Excuse.
    EXPECT_EQ(game.pileCounts[r.winner], before + 4);
  }
}

TEST_F(TrickWinner, DeclaredChelemLetsTheTakersExcuseTakeTheLastTrick) {
  game.chelemDeclared = 1;
  game.cardsLeft = 0;
  game.excuseHolder[0] = 1;
  SetTrick({kExcuse, Card(1, 3), Card(1, 4), Card(1, 5)});
  game.leadSuit = 1;
  EXPECT_EQ(VivarTrickWinner(rules), 0);
  EXPECT_EQ(game.wonPiles[0][6], kExcuse);
}

class Poignee : public RulesTest {};

TEST_F(Poignee, LevelsByTrumpsAndExcuse) {
  struct Row {
    int trumps;
    bool excuse;
    int level;
  };
  // The Excuse counts as a trump: 9 + 1 reaches the 10 of level 1 and 12 + 1 the 13 of level 2; 15
  // trumps give level 3.
  const Row rows[] = {{9, false, -1}, {9, true, 1}, {10, false, 1}, {12, true, 2}, {13, false, 2}, {15, false, 3}, {18, false, 3}};
  for (const Row& r : rows) {
    std::memset(game.hands[2], 0, 18);
    int i = 0;
    for (int t = 0; t < r.trumps; ++t) game.hands[2][i++] = Trump(t + 2 > 21 ? 1 : t + 2);
    if (r.excuse) game.hands[2][i++] = kExcuse;
    EXPECT_EQ(VivarPoigneeLevel(rules, 2), r.level) << r.trumps << (r.excuse ? " + Excuse" : "");
  }
  // The taker counts the chien once a contract is made.
  std::memset(game.hands[2], 0, 18);
  // Eight trumps in hand and two in the chien make 10, but they are added up only once the
  // contract is set; until then the answer is -1.
  for (int t = 0; t < 8; ++t) game.hands[2][t] = Trump(t + 2);
  std::memcpy(game.chien, std::vector<uint8_t>{Trump(15), Trump(16), 1, 2, 3, 4}.data(), 6);
  game.taker = 2;
  EXPECT_EQ(VivarPoigneeLevel(rules, 2), -1);
  game.contract = 1;
  EXPECT_EQ(VivarPoigneeLevel(rules, 2), 1);
}

class PetitSec : public RulesTest {};

TEST_F(PetitSec, OnlyADefenderWithThePetitAlone) {
  game.dealsToPlay = 4;
  game.taker = 0;
  game.contract = 1;
  SetHand(0, {Trump(3), Trump(4)});
  SetHand(2, {Card(1, 1), Card(2, 2), Trump(1)});
  EXPECT_EQ(VivarFindPetitSec(rules), 2);
  SetHand(2, {Card(1, 1), Trump(1), kExcuse});
  EXPECT_EQ(VivarFindPetitSec(rules), -1);  // the Excuse goes with it
  SetHand(2, {Card(1, 1)});
  SetHand(0, {Trump(1), Card(3, 3)});
  EXPECT_EQ(VivarFindPetitSec(rules), -1);  // never the taker
  SetHand(0, {Card(3, 3)});
  game.chien[0] = Trump(1);
  EXPECT_EQ(VivarFindPetitSec(rules), -1);  // in the chien the Petit is the taker's
  game.dealsPlayed = 4;
  SetHand(2, {Trump(1)});
  // The Petit leaves the chien again, so seat 2 would qualify as in the first case and only the
  // played-out game explains the -1.
  game.chien[0] = 1;
  EXPECT_EQ(VivarFindPetitSec(rules), -1);  // the game is over
}

class GameOver : public RulesTest {};

TEST_F(GameOver, ByDealsOrByScore) {
  game.dealsToPlay = 4;
  game.dealsPlayed = 3;
  EXPECT_FALSE(VivarIsGameOver(rules));
  game.dealsPlayed = 4;
  EXPECT_TRUE(VivarIsGameOver(rules));
  game.endByScore = 1;
  game.targetScore = 500;
  game.scores[3] = 510;
  game.phase = 6;
  // All four deals are played here, yet the answer is false: with endByScore set the deals no
  // longer decide.
  EXPECT_FALSE(VivarIsGameOver(rules));  // only once the deal is counted
  game.phase = 12;
  EXPECT_TRUE(VivarIsGameOver(rules));
  // One point short of the 500 asked; 510 at a single seat was enough.
  game.scores[3] = 499;
  EXPECT_FALSE(VivarIsGameOver(rules));
}

}  // namespace
