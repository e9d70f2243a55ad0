/*
 * Chooses and plays a card for a robot seat. VivarRobotPlayTurn checks turn, phase and pacing,
 * then calls the taker's or the defenders' chooser. Look gathers the seat's hand into a View, the
 * rules for its place in the trick try cards from best to worst, and VivarRobotPlayCard checks the
 * result, plays it and moves the turn on. The rules read the real hands of the other seats through
 * g_VivarGame, the record they share. A choice must be finished before the card is played, because
 * the View points into the live hand.
 */
#include "game/robot_play.h"

#include <algorithm>
#include <cstring>

#include "core/util/random.h"
#include "game/card_rules.h"
#include "game/deal_steps.h"

namespace {
VivarGameRecord& G() { return g_VivarGame; }
// Seats run 0 to 3 and the mask wraps them, so the seat after 3 is 0.
uint32_t Next(uint32_t seat) { return (seat + 1) & 3; }
// Card 78, the Excuse, falls outside this range, so trump searches do not return it; 57, the
// Petit, is the lowest trump.
bool IsTrump(int c) { return c >= 57 && c <= 77; }
bool IsHonour(int c) { return c && VivarCardRankValue(c) > 1; }
// In a trick, 79 marks a place with no card yet and must not count as a low card; 0 is a blank
// slot.
bool IsLow(int c) { return c && c != 79 && VivarCardRankValue(c) == 1; }

// What one robot sees when it chooses a card.
struct View {
  VivarTable* table;
  int r;                 // the robot's seat
  // A pointer into the game record, not a copy: playing a card changes what it shows.
  const uint8_t* hand;   // its 18 slots, sorted by card number
  int cards;
  int asked;             // leadSuit
  int trumps;
  bool hasSuit, hasTrump, hasExcuse, hasPetit, mostTrumps, onlyTrumps;

  // Relies on the hand being sorted: the first match from slot 0 is the lowest card number. Blank
  // slots are skipped, and 0 means no card passes, which TRY takes as "go on to the next rule".
  template <class Pred>
  int Lowest(Pred p) const {
    for (int i = 0; i < 18; ++i)
      if (hand[i] && p(hand[i])) return hand[i];
    return 0;
  }
  template <class Pred>
  int Highest(Pred p) const {
    for (int i = 17; i >= 0; --i)
      if (hand[i] && p(hand[i])) return hand[i];
    return 0;
  }
  int LowestTrump() const { return Lowest(IsTrump); }
  int HighestTrump() const { return Highest(IsTrump); }
  int LowestTrumpNotPetit() const {
    return Lowest([](int c) { return c >= 58 && c <= 77; });
  }
  int HighestTrumpNotPetit() const {
    return Highest([](int c) { return c >= 58 && c <= 77; });
  }
  // The bound is strict. With 58, 63 and 70 in hand and top 60 it gives 63; with top 70 it gives
  // 0.
  int LowestTrumpAbove(int top) const {
    return Lowest([top](int c) { return IsTrump(c) && c > top; });
  }
  int LowestTrumpNotPetitAbove(int top) const {
    return Lowest([top](int c) { return c >= 58 && c <= 77 && c > top; });
  }
  int LowestOfSuit(int s) const {
    return Lowest([s](int c) { return VivarCardSuit(c) == s; });
  }
  int HighestOfSuit(int s) const {
    return Highest([s](int c) { return VivarCardSuit(c) == s; });
  }
  // Compares rank value, not card number. The strict test keeps the first of equals, so a tie goes
  // to the lowest number. Only an empty hand gives 0, which makes this a fit last resort.
  int LowestValue() const {
    int best = 0;
    for (int i = 0; i < 18; ++i)
      if (hand[i] && (!best || VivarCardRankValue(hand[i]) < VivarCardRankValue(best))) best = hand[i];
    return best;
  }
  int Excuse() const { return hasExcuse ? 78 : 0; }
  int Petit() const { return hasPetit ? 57 : 0; }
  int HighestHonour() const { return Highest(IsHonour); }
  // The lowest card of the suit, the Excuse in place of an honour.
  int LowestOrExcuse(int s) const {
    // Gives 0 when the suit is not held, even with the Excuse in hand, so callers test hasSuit
    // first.
    int c = LowestOfSuit(s);
    if (c && IsHonour(c) && hasExcuse) return 78;
    return c;
  }
  // From the highest card of the suit asked down, the first passing p.
  template <class Pred>
  int HighestOfAskedWhere(Pred p) const {
    int s = asked;
    return Highest([s, &p](int c) { return VivarCardSuit(c) == s && p(c); });
  }
  // The ruff-safe trump of a variant: the lowest trump that passes its test.
  int RuffSafe(char variant) const {
    // The Petit may come out only if this gate opens: A and C need another seat to have most
    // trumps, B and D also need a non-trump in hand, and fewer than two trumps opens it for each
    // variant. A lone trump thus passes even when it is the Petit, and a seat with trumps gets a
    // card.
    bool firstCondition = (variant == 'A' || variant == 'C') ? !mostTrumps : (!mostTrumps && !onlyTrumps);
    bool allowPetit = false;
    if (firstCondition || trumps < 2) {
      // An asked suit above 6 is read at index 0 to stay inside the table.
      bool unruffed = g_RuffedSuits[asked <= 6 ? asked : 0] == 0;
      if (variant == 'B')
        allowPetit = true;
      else if (variant == 'A')
        allowPetit = asked == 5 || unruffed || trumps == 1;
      else
        allowPetit = asked == 5 || (unruffed && !onlyTrumps) || trumps == 1;
    }
    return Lowest([allowPetit](int c) { return IsTrump(c) && (c != 57 || allowPetit); });
  }
};

// Takes the facts once, before the play. Both hasSuit and the trump count come from the same pass
// over the 18 slots, with blanks skipped so that cards is the true hand size.
View Look(VivarTable& t, int r) {
  View v;
  v.table = &t;
  v.r = r;
  v.hand = G().hands[r];
  v.cards = 0;
  v.trumps = 0;
  v.asked = G().leadSuit;
  v.hasSuit = v.hasTrump = v.hasExcuse = v.hasPetit = false;
  for (int i = 0; i < 18; ++i) {
    int c = v.hand[i];
    if (!c) continue;
    ++v.cards;
    if (IsTrump(c)) ++v.trumps;
    if (VivarCardSuit(c) == v.asked) v.hasSuit = true;
    if (c == 78) v.hasExcuse = true;
    if (c == 57) v.hasPetit = true;
  }
  v.hasTrump = v.trumps > 0;
  v.mostTrumps = VivarSeatWithMostTrumps() == r;
  v.onlyTrumps = VivarHasOnlyTrumps(r);
  return v;
}

// Adds the rank values the other seats have put down, leaving out empty places. Three cards worth
// 1 each give 3, which is under the limit of 4 used when last to play, so the Excuse is spent
// there.
int TrickValue(int r) {
  int sum = 0;
  for (int s = 0; s < 4; ++s)
    if (s != r && G().trick[s] != 79 && G().trick[s]) sum += VivarCardRankValue(G().trick[s]);
  return sum;
}

int TopTrumpPlayed() {
  // With no trump in the trick the result stays 1, below every trump number, so LowestTrumpAbove
  // then accepts any trump, the Petit included.
  int top = 1;
  for (int s = 0; s < 4; ++s)
    if (IsTrump(G().trick[s]) && G().trick[s] > top) top = G().trick[s];
  return top;
}

bool TrickHasTrump() {
  for (int s = 0; s < 4; ++s)
    if (IsTrump(G().trick[s])) return true;
  return false;
}

bool TrickHas(int card) {
  for (int s = 0; s < 4; ++s)
    if (G().trick[s] == card) return true;
  return false;
}

// Greatest card number in the trick, the Excuse and empty places ignored.
int HighestInTrick() {
  int top = 0;
  for (int s = 0; s < 4; ++s) {
    int c = G().trick[s];
    if (c != 79 && c != 78 && c > top) top = c;
  }
  return top;
}

// Seats that have played in this trick, other than `except`.
int PlayedSeats(int* seats, int except) {
  int n = 0;
  for (int s = 0; s < 4; ++s)
    if (s != except && G().trick[s] != 79) seats[n++] = s;
  return n;
}

// Seats after r that are still to play in this trick.
int SeatsToPlay(int r, int* seats) {
  int n = 0;
  for (uint32_t s = Next(r); s != G().leader && n < 3; s = Next(s)) seats[n++] = static_cast<int>(s);
  return n;
}

bool SeatHoldsSuit(int seat, int suit) { return VivarHasSuit(G().hands[seat], 18, suit); }

// A card that beats `other` when the suit asked is followed: a greater
// strength, or `other` is not of the suit asked (trumps count as of it).
bool Beats(int c, int other, int asked) {
  return !VivarCardIsOfSuit(other, asked) || VivarCardStrengthKey(c) > VivarCardStrengthKey(other);
}

// Leaves the robot's own seat out, so the answer is who wins as the trick stands before its card.
int LikelyOverPlayed(int r) {
  int seats[4];
  int n = PlayedSeats(seats, r);
  return VivarLikelyTrickWinner(seats, n);
}

// Returns from the enclosing function with the first card that is not 0, so the order of TRY lines
// is the order of preference. The expression is evaluated once, and the do-while lets it stand as
// one statement in an unbraced if or else.
#define TRY(expr)        \
  do {                   \
    int c_ = (expr);     \
    if (c_) return c_;   \
  } while (0)

// Leads a master card first, then either trumps from the top or the long suit, depending on trump
// strength. The Excuse and the lowest-value card are kept for when these give nothing or the hand
// is short.
int TakerLead(const View& v) {
  const VivarTable& t = *v.table;
  // A master card: every other seat follows the suit and nobody beats it.
  for (int i = 17; i >= 0; --i) {
    int c = v.hand[i];
    if (!c || IsTrump(c)) continue;
    bool master = true;
    for (int s = 0; s < 4 && master; ++s) {
      if (s == v.r) continue;
      // A seat without the suit also spoils the card, as it need not follow.
      if (!SeatHoldsSuit(s, VivarCardSuit(c)) || VivarCanBeat(s, c)) master = false;
    }
    if (master) return c;
  }
  // The long suit is led only if the table has not marked the trumps as strong, the hand is not
  // all trumps, and a seat with most trumps still holds that suit.
  bool toLongSuit = !t.robotStrongTrumps && (!v.mostTrumps || SeatHoldsSuit(v.r, t.robotLongSuit)) && !v.onlyTrumps;
  if (!toLongSuit) {
    if (v.cards > 6) {
      TRY(v.HighestTrumpNotPetit());
    } else {
      // With six cards or fewer the Excuse goes before the high trumps.
      TRY(v.Excuse());
      TRY(v.HighestTrumpNotPetit());
    }
  }
  int longSuit = t.robotLongSuit;
  // With fewer than two trumps the top of the long suit goes out; otherwise only a card of value 1
  // is risked.
  if (v.trumps < 2)
    TRY(v.HighestOfSuit(longSuit));
  else
    TRY(v.Lowest([longSuit](int c) { return VivarCardSuit(c) == longSuit && IsLow(c); }));
  if (G().excuseHolder[v.r] && v.cards < 3) TRY(v.Excuse());
  TRY(v.LowestTrumpNotPetit());
  if (v.cards < 7) TRY(v.Excuse());
  return v.LowestValue();
}

// Plays fourth, so the three other cards are known and no later seat needs to be weighed.
int TakerLast(const View& v) {
  int asked = v.asked;
  int value = TrickValue(v.r);
  if (asked != 5 && v.hasSuit) {
    TRY(v.HighestOfAskedWhere([asked](int c) {
      for (int s = 0; s < 4; ++s) {
        int o = G().trick[s];
        // An equal strength also fails, so the card must be strictly stronger than each one that
        // counts as of the asked suit.
        if (o != 79 && VivarCardIsOfSuit(o, asked) && VivarCardStrengthKey(c) <= VivarCardStrengthKey(o)) return false;
      }
      return true;
    }));
    return v.LowestOrExcuse(asked);
  }
  if (!v.hasTrump) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  if (!TrickHasTrump()) {
    if (value < 4) TRY(v.Excuse());
    TRY(v.RuffSafe('A'));
  } else {
    if (value < 4) TRY(v.Excuse());
    // A trump is in the trick here, so the highest number is a trump and the search finds the
    // cheapest overtrump.
    TRY(v.LowestTrumpAbove(HighestInTrick()));
    TRY(v.Excuse());
    TRY(v.LowestTrumpNotPetit());
  }
  if (value < 4) TRY(v.Excuse());
  return v.LowestTrump();
}

// Plays with two seats still to come, and tests a card against their real hands before committing
// it.
int TakerSecond(const View& v) {
  int asked = v.asked;
  int lead = G().trick[G().leader];
  int later[3];
  int nLater = SeatsToPlay(v.r, later);
  auto nobodyLaterBeats = [&](int c) {
    for (int k = 0; k < nLater; ++k)
      if (VivarCanBeat(later[k], c)) return false;
    return true;
  };
  if (asked != 5 && v.hasSuit) {
    TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, lead, asked) && nobodyLaterBeats(c); }));
    return v.LowestOrExcuse(asked);
  }
  // Trumping is worth trying for the win only when neither later seat can follow the asked suit,
  // or when trumps were asked.
  bool laterHoldSuit = false;
  for (int k = 0; k < nLater; ++k)
    if (SeatHoldsSuit(later[k], asked)) laterHoldSuit = true;
  if (v.hasTrump && (!laterHoldSuit || asked == 5)) {
    bool leadIsTrump = IsTrump(lead);
    // First the lowest trump that no later seat can beat, then any that beats the lead. With lead
    // 60 and 58, 63, 70 in hand, 70 is played if only it holds against the later seats, and 63 if
    // neither does.
    TRY(v.Lowest([&](int c) { return IsTrump(c) && nobodyLaterBeats(c) && (!leadIsTrump || c > lead); }));
    TRY(v.Lowest([&](int c) { return IsTrump(c) && (!leadIsTrump || c > lead); }));
    TRY(v.Excuse());
    TRY(v.LowestTrumpNotPetit());
    return v.RuffSafe('A');
  }
  if (v.hasTrump) {
    TRY(v.RuffSafe('B'));
    TRY(v.LowestTrumpNotPetit());
    return v.RuffSafe('C');
  }
  TRY(v.Excuse());
  return v.LowestValue();
}

// Plays with one seat to come. When it can follow a plain suit it does not try to win, but gives
// its lowest card or the Excuse.
int TakerThird(const View& v) {
  int asked = v.asked;
  if (asked != 5 && v.hasSuit) return v.LowestOrExcuse(asked);
  if (!v.hasTrump) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  // The Petit lies in the trick, so the strongest trump is used to take it.
  if (TrickHas(57)) return v.HighestTrump();
  int top = TopTrumpPlayed();
  if (TrickValue(v.r) < 3) TRY(v.Excuse());
  TRY(v.LowestTrumpNotPetitAbove(top));
  // If the last seat can follow suit or a trump is already down, only an overtrump is tried, then
  // the Excuse, before a losing trump is given up.
  if (SeatHoldsSuit(Next(v.r), asked) || TrickHasTrump()) {
    TRY(v.LowestTrumpAbove(top));
    TRY(v.Excuse());
    TRY(v.LowestTrumpNotPetit());
    return v.RuffSafe('A');
  }
  TRY(v.RuffSafe('D'));
  TRY(v.Excuse());
  TRY(v.LowestTrumpNotPetit());
  return v.RuffSafe('A');
}

int TakerChoice(const View& v) {
  // An asked suit of 0 or 6 sets nothing to follow, so the seat chooses as if it led.
  bool leads = G().leader == v.r || v.asked == 6 || v.asked == 0;
  if (leads) return TakerLead(v);
  if (!v.hasSuit && v.hasExcuse && v.cards < 3 && G().excuseHolder[v.r]) return 78;
  // The place after the leader, wrapped by the mask: seat 0 with leader 3 gives -3 & 3, which is
  // 1, the second to play.
  int pos = (v.r - G().leader) & 3;
  if (pos == 3) return TakerLast(v);
  if (pos == 1) return TakerSecond(v);
  return TakerThird(v);
}

// Facts about the taker that a defender weighs.
struct TakerFacts {
  int taker;
  // petitAlive means a seat other than the taker still holds 57; takerVoid means the taker has no
  // trumps, not that a plain suit is missing.
  bool petitAlive, takerMostTrumps, takerHasPetit, takerVoid, allSuitsPlayed;
  bool holds[7];
  int longest;
};

TakerFacts LookAtTaker(const View& v) {
  TakerFacts f;
  f.taker = G().taker & 3;
  const uint8_t* th = G().hands[f.taker];
  f.petitAlive = false;
  for (int s = 0; s < 4; ++s)
    if (s != f.taker && VivarHasCard(G().hands[s], 18, 57)) f.petitAlive = true;
  int takerTrumps = VivarCountSuit(th, 18, 5);
  // A tie leaves this true; only a seat with strictly more trumps clears it.
  f.takerMostTrumps = true;
  for (int s = 0; s < 4; ++s)
    if (s != f.taker && VivarCountSuit(G().hands[s], 18, 5) > takerTrumps) f.takerMostTrumps = false;
  f.takerHasPetit = VivarHasCard(th, 18, 57);
  f.takerVoid = takerTrumps == 0;
  f.longest = 1;
  // Starting at -1 lets suit 1 be taken even at a count of 0, and the strict test keeps the lower
  // suit on a tie.
  int most = -1;
  for (int s = 0; s < 7; ++s) f.holds[s] = s >= 1 && VivarHasSuit(th, 18, s);
  for (int s = 1; s <= 4; ++s) {
    int n = VivarCountSuit(th, 18, s);
    if (n > most) {
      most = n;
      f.longest = s;
    }
  }
  const uint8_t* played = v.table->playedSuits;
  f.allSuitsPlayed = played[1] && played[2] && played[3] && played[4];
  return f;
}

// The first low card of suit s for which the suit is not risky.
int GoodLowCard(const View& v, int s) {
  if (VivarSuitRiskyForDefence(s)) return 0;
  return v.Lowest([s](int c) { return VivarCardSuit(c) == s && IsLow(c); });
}

// GoodLowCard by suit, each worked out once: the hands do not change while a
// defender draws suits, so the draws only look the answers up.
class GoodLowCards {
 public:
  explicit GoodLowCards(const View& v) : v_(v) {
    // -1 marks a suit not yet worked out. 0 cannot serve for that, since it is a valid answer: no
    // good card in the suit.
    for (int& c : card_) c = -1;
  }
  int operator()(int s) {
    int& c = card_[s];
    if (c < 0) c = GoodLowCard(v_, s);
    return c;
  }

 private:
  // Held by reference, so the View must outlive this object.
  const View& v_;
  int card_[7];
};

// Gives 0 to 4, and 5 only when the random number is 1.0 or more: 0.59 gives 2. Suit 0 finds no
// card and merely uses up a draw.
int DrawSuit() {
  double r = std::min(vrRandFloat(), 1.0);
  return static_cast<int>(5.0 * r);
}

// Tries sure cards first, then low cards of suits drawn at random, then fixed passes with fewer
// and fewer conditions, ending in the lowest-value card.
int DefenderLead(const View& v, const TakerFacts& f) {
  const uint8_t* played = v.table->playedSuits;
  if (VivarOldTrickHadTrump(*v.table) && f.takerHasPetit) TRY(v.HighestTrumpNotPetit());
  if (v.asked == 6) TRY(v.Highest([](int c) { return !IsTrump(c) && !IsLow(c); }));
  // A card of a suit already played that the taker must still follow and cannot beat.
  TRY(v.Highest([&](int c) {
    int s = VivarCardSuit(c);
    return !IsTrump(c) && played[s] && f.holds[s] && !VivarCanBeat(f.taker, c);
  }));
  if (v.onlyTrumps) TRY(v.HighestTrumpNotPetit());
  // While the taker has trumps every suit passes; once they are gone, only suits the taker no
  // longer holds.
  auto voidTest = [&](int s) { return !f.takerVoid || !f.holds[s]; };
  GoodLowCards good(v);
  // When the taker plays next, suits not yet played are opened first; from any other seat, suits
  // already played are preferred.
  if (Next(v.r) == static_cast<uint32_t>(f.taker)) {
    if (!f.allSuitsPlayed) {
      // Random draws vary the choice between suits that qualify. The count is bounded because none
      // may qualify, and then each loop ends without a card.
      for (int k = 0; k < 96; ++k) {
        int s = DrawSuit();
        if (!played[s] && s != f.longest) TRY(good(s));
      }
      for (int k = 0; k < 96; ++k) {
        int s = DrawSuit();
        if (!played[s]) TRY(good(s));
      }
    }
    for (int k = 0; k < 64; ++k) {
      int s = DrawSuit();
      if (voidTest(s) && s != f.longest) TRY(good(s));
    }
    for (int k = 0; k < 64; ++k) {
      int s = DrawSuit();
      if (voidTest(s)) TRY(good(s));
    }
    // A plain sweep, so that a good suit missed by the draws is still found.
    for (int s = 0; s <= 5; ++s)
      if (voidTest(s)) TRY(good(s));
  } else {
    for (int k = 0; k < 96; ++k) {
      int s = DrawSuit();
      if (played[s] && voidTest(s) && s != f.longest) TRY(good(s));
    }
    for (int k = 0; k < 96; ++k) {
      int s = DrawSuit();
      if (played[s] && voidTest(s)) TRY(good(s));
    }
    // Low trumps, 58 to 63, are led only if no defender holds the Petit and some defender has more
    // trumps than the taker.
    if (!f.petitAlive && !f.takerMostTrumps) TRY(v.Lowest([](int c) { return c >= 58 && c < 64; }));
  }
  if (f.takerVoid) {
    static const int kOrder[4] = {3, 4, 1, 2};
    for (int s : kOrder)
      if (!f.holds[s]) {
        TRY(v.LowestOfSuit(s));
        // Only the first suit the taker lacks is tried, even if the robot has no card of it.
        break;
      }
  }
  // Three passes, each dropping a condition: neither longest nor risky, then not risky, then not
  // the taker's longest.
  TRY(v.Lowest([&](int c) { int s = VivarCardSuit(c); return IsLow(c) && s != f.longest && !VivarSuitRiskyForDefence(s); }));
  TRY(v.Lowest([&](int c) { return IsLow(c) && !VivarSuitRiskyForDefence(VivarCardSuit(c)); }));
  TRY(v.Lowest([&](int c) { return IsLow(c) && VivarCardSuit(c) != f.longest; }));
  return v.LowestValue();
}

// Plays fourth, so the taker's card is known, and the choice turns on whether the taker is likely
// to win the trick.
int DefenderLast(const View& v, const TakerFacts& f) {
  int asked = v.asked;
  int takerCard = G().trick[f.taker];
  int likely = LikelyOverPlayed(v.r);
  if (asked != 5 && v.hasSuit) {
    TRY(v.HighestOfAskedWhere([&](int c) { return IsHonour(c) && Beats(c, takerCard, asked); }));
    bool allLow = true;
    // The robot's own place is still 79 and is skipped.
    for (int s = 0; s < 4; ++s)
      if (G().trick[s] != 79 && !IsLow(G().trick[s])) allLow = false;
    if (likely == f.taker && allLow) return v.LowestOfSuit(asked);
    if (Next(f.taker) != static_cast<uint32_t>(v.r))
      TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, takerCard, asked); }));
    // A trick going to the taker gets the lowest card; one going to the defence gets the highest.
    return likely == f.taker ? v.LowestOfSuit(asked) : v.HighestOfSuit(asked);
  }
  if (asked == 5 && v.hasTrump) {
    TRY(v.Excuse());
    TRY(v.LowestTrumpAbove(TopTrumpPlayed()));
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  if (!v.hasTrump) {
    if (likely == f.taker) {
      TRY(v.Excuse());
      return v.LowestValue();
    }
    // The taker is not the likely winner here, so an honour can go into the trick.
    TRY(v.HighestHonour());
    if (v.cards <= 6) TRY(v.Excuse());
    return v.LowestValue();
  }
  if (TrickValue(v.r) < 4) TRY(v.Excuse());
  TRY(v.LowestTrumpAbove(TopTrumpPlayed()));
  TRY(v.Petit());
  return v.LowestTrump();
}

int DefenderSecondAfterTaker(const View& v, const TakerFacts& f) {
  int asked = v.asked;
  int takerCard = G().trick[f.taker];
  if (v.hasSuit && asked != 5) {
    TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, takerCard, asked); }));
    return v.LowestOrExcuse(asked);
  }
  if (asked == 5 && v.hasTrump) {
    TRY(v.Excuse());
    // The Excuse is numbered above the trumps, so without this no trump would pass; 0 lets any
    // trump answer it.
    TRY(v.LowestTrumpAbove(takerCard == 78 ? 0 : takerCard));
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  if (!v.hasTrump) {
    int later[3];
    int n = SeatsToPlay(v.r, later);
    bool someoneBeats = false;
    // If no later defender can beat the taker's card, the trick is taken as lost and no honour is
    // put in it.
    for (int k = 0; k < n; ++k)
      if (VivarCanBeat(later[k], takerCard)) someoneBeats = true;
    if (!someoneBeats) {
      TRY(v.Excuse());
      return v.LowestValue();
    }
    TRY(v.HighestHonour());
    TRY(v.Excuse());
    return v.LowestValue();
  }
  TRY(v.Petit());
  return v.LowestTrump();
}

// Another defender led and the taker is still to play, so cards are measured against the taker's
// hand rather than a card on the table.
int DefenderSecondBeforeTaker(const View& v, const TakerFacts& f) {
  int asked = v.asked;
  int lead = G().trick[G().leader];
  const uint8_t* played = v.table->playedSuits;
  if (asked == 5 && v.hasTrump) {
    TRY(v.LowestTrumpAbove(IsTrump(lead) ? lead : 1));
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  if (v.hasSuit) {
    TRY(v.HighestOfAskedWhere([&](int c) { return played[asked] && !VivarCanBeat(f.taker, c); }));
    // If the taker can beat the lead, little is given; if not, the highest card of the suit goes
    // in.
    if (VivarCanBeat(f.taker, lead)) return v.LowestOrExcuse(asked);
    return v.HighestOfSuit(asked);
  }
  if (!v.hasTrump) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  if (!f.holds[asked <= 6 ? asked : 0]) return v.LowestTrump();
  TRY(v.Petit());
  return v.LowestTrump();
}

// A defender who must trump: over the highest trump played when it can;
// else, while the taker is void in the asked suit, any trump but the Petit.
int TrumpOverTheTop(const View& v, const TakerFacts& f, int asked) {
  // With 60 and 66 down and 58, 64, 70 in hand this gives 70; without the 70 it finds nothing and
  // the rules below decide.
  TRY(v.LowestTrumpAbove(TopTrumpPlayed()));
  if (!f.holds[asked <= 6 ? asked : 0]) {
    TRY(v.LowestTrumpNotPetit());
    return v.LowestTrump();
  }
  TRY(v.Petit());
  return v.LowestTrump();
}

int DefenderThirdBeforeTaker(const View& v, const TakerFacts& f) {
  int asked = v.asked;
  const uint8_t* played = v.table->playedSuits;
  if (!v.hasTrump && (!v.hasSuit || asked == 5)) {
    TRY(v.Excuse());
    return v.LowestValue();
  }
  if (v.hasTrump && (asked == 5 || !v.hasSuit)) return TrumpOverTheTop(v, f, asked);
  TRY(v.HighestOfAskedWhere([&](int c) { return played[asked] && !VivarCanBeat(f.taker, c); }));
  // One card the taker can beat is enough to hold back the high cards.
  bool takerBeatsSome = false;
  for (int s = 0; s < 4; ++s)
    if (s != v.r && G().trick[s] != 79 && VivarCanBeat(f.taker, G().trick[s])) takerBeatsSome = true;
  if (!takerBeatsSome) return v.HighestOfSuit(asked);
  return v.LowestOrExcuse(asked);
}

int DefenderThirdAfterTaker(const View& v, const TakerFacts& f) {
  int asked = v.asked;
  int takerCard = G().trick[f.taker];
  int likely = LikelyOverPlayed(v.r);
  if (v.hasSuit && asked != 5) {
    TRY(v.HighestOfAskedWhere([&](int c) { return Beats(c, takerCard, asked); }));
    return v.LowestOrExcuse(asked);
  }
  if (asked == 5 && v.hasTrump) {
    // The Petit is already in the trick, so the strongest trump goes in.
    if (TrickHas(57)) return v.HighestTrump();
    TRY(v.LowestTrumpAbove(HighestInTrick()));
    if (likely != f.taker) TRY(v.Petit());
    TRY(v.Excuse());
    return v.LowestTrump();
  }
  if (!v.hasTrump) {
    TRY(v.Excuse());
    if (likely == f.taker) return v.LowestValue();
    TRY(v.HighestHonour());
    return v.LowestValue();
  }
  return TrumpOverTheTop(v, f, asked);
}

// Picks the rule set by place in the trick and by whether the taker has played yet. Leading
// returns at once, so the check on the Petit below covers only the following places.
int DefenderChoice(const View& v) {
  TakerFacts f = LookAtTaker(v);
  bool leads = G().leader == v.r || v.asked == 6 || v.asked == 0;
  if (leads) return DefenderLead(v, f);
  int pos = (v.r - G().leader) & 3;
  int c;
  if (pos == 3)
    c = DefenderLast(v, f);
  else if (pos == 1)
    c = G().leader == f.taker ? DefenderSecondAfterTaker(v, f) : DefenderSecondBeforeTaker(v, f);
  else
    c = Next(v.r) == static_cast<uint32_t>(f.taker) ? DefenderThirdBeforeTaker(v, f) : DefenderThirdAfterTaker(v, f);
  // Never hand the Petit to a taker who is winning the trick with a trump.
  int takerCard = G().trick[f.taker];
  // 79 counts as well, since a taker still to play may yet trump. If the Petit is the only trump
  // held, it stays the choice.
  if (c == 57 && (IsTrump(takerCard) || takerCard == 79) && LikelyOverPlayed(v.r) == f.taker) {
    int other = v.LowestTrumpNotPetit();
    if (other) c = other;
  }
  return c;
}
#undef TRY
}  // namespace

// Judges an unfinished trick among the seats given, then compares the result with the taker, who
// is considered even when not in the list. The Excuse wins only in the special last-trick cases
// tested first.
int VivarLikelyTrickWinner(const int* seats, int count) {
  int taker = G().taker & 3;
  const uint8_t* trick = G().trick;
  int winner = -1;
  if (G().cardsLeft == 0 && VivarTakerWonNoTrick())
    for (int k = 0; k < count && winner < 0; ++k)
      if (trick[seats[k]] == 78) winner = seats[k];
  if (winner < 0 && G().cardsLeft == 0 && trick[taker] == 78 && (G().chelemDeclared || G().pileCounts[taker] == 74))
    winner = taker;
  int best = -1;
  if (winner < 0) {
    for (int k = 0; k < count; ++k) {
      int c = trick[seats[k]];
      int suit = VivarCardSuit(c);
      // Empty places and cards that are neither trumps nor of the suit asked cannot win.
      if (c == 79 || c == 0 || (suit != G().leadSuit && suit != 5)) continue;
      if (VivarCardIndexInSuit(c) >= best) {
        best = VivarCardIndexInSuit(c);
        winner = seats[k];
      }
    }
  } else {
    best = VivarCardIndexInSuit(trick[winner]);
  }
  if (winner < 0 || winner == taker) return taker;
  // A taker still to play is expected to take the trick.
  int takerIndex = trick[taker] == 79 ? 79 : VivarCardIndexInSuit(trick[taker]);
  if (takerIndex >= best) return taker;
  return winner;
}

// A suit is risky when the taker has none of it and at least one defender has no card of value 1
// in it. A suit the taker still holds is not risky.
bool VivarSuitRiskyForDefence(int suit) {
  int taker = G().taker & 3;
  if (VivarHasSuit(G().hands[taker], 18, suit)) return false;
  for (int s = 0; s < 4; ++s) {
    if (s == taker) continue;
    bool low = false;
    for (int i = 0; i < 18; ++i) {
      int c = G().hands[s][i];
      if (c && VivarCardSuit(c) == suit && VivarCardRankValue(c) == 1) low = true;
    }
    if (!low) return true;
  }
  return false;
}

bool VivarOldTrickHadTrump(const VivarTable& t) {
  for (int i = 0; i < 4; ++i)
    if (IsTrump(t.pastTricks[i])) return true;
  return false;
}

// Returns the card really played, or 0 with nothing changed when no card in the hand can be
// played. A choice that fails the check is replaced by the first playable card from slot 0.
int VivarRobotPlayCard(VivarTable& t, int card) {
  int seat = G().currentPlayer & 3;
  uint8_t* hand = G().hands[seat];
  // An empty trick has no suit to follow, so the legality test is skipped for its first card.
  bool opening = true;
  for (int s = 0; s < 4; ++s)
    if (G().trick[s] != 79) opening = false;
  auto playable = [&](int c) {
    if (c < 1 || c > 78 || !VivarHasCard(hand, 18, c)) return false;
    return opening || VivarIsLegalPlay(c, seat);
  };
  if (!playable(card)) {
    card = 0;
    for (int i = 0; i < 18 && !card; ++i)
      if (playable(hand[i])) card = hand[i];
    if (!card) return 0;
  }
  // Ends because playable has confirmed that the card is in the hand; it must run before the card
  // is removed.
  int slot = 0;
  while (hand[slot] != card) ++slot;
  int suit = VivarPlayCard(card, seat);
  VivarLockRecord(t);
  if (opening) {
    if (G().leadSuit == 0 || G().leadSuit == 6) G().leadSuit = static_cast<uint8_t>(suit);
  } else if (G().leadSuit >= 6 || (G().leadSuit == 0 && card != 78)) {
    G().leadSuit = static_cast<uint8_t>(suit);
  }
  uint8_t left = VivarRemoveCardFromHand(slot, seat);
  if (!opening) G().cardsLeft = left;
  G().currentPlayer = Next(G().currentPlayer);
  // The turn has come back to the leader, so the trick is complete. The winner leads the next one,
  // and the phase moves on, which stops VivarRobotPlayTurn, as it acts only in phase 6.
  if (!opening && G().currentPlayer == G().leader) {
    int winner = VivarTrickWinner();
    G().leader = static_cast<uint8_t>(winner);
    G().currentPlayer = static_cast<uint32_t>(winner);
    ++G().phase;
  }
  MenuGameMarkRecordChanged();
  VivarUnlockRecord(t);
  return card;
}

void VivarRobotChooseCardTaker(VivarTable& t) {
  View v = Look(t, G().currentPlayer & 3);
  VivarRobotPlayCard(t, TakerChoice(v));
}

void VivarRobotChooseCardDefender(VivarTable& t) {
  View v = Look(t, G().currentPlayer & 3);
  VivarRobotPlayCard(t, DefenderChoice(v));
  // Done after the play so that the robot's own card counts. Empty places pass through too, so the
  // suit given for 79 must be a valid index here.
  for (int s = 0; s < 4; ++s) t.playedSuits[VivarCardSuit(G().trick[s])] = 1;
}

// Meant to be called repeatedly: it returns without playing until the seat, the phase, the trick
// and the delay all allow a card.
void VivarRobotPlayTurn(VivarTable& t) {
  int a = t.actingSeat;
  if (a < 0 || a > 3 || static_cast<uint32_t>(a) != G().currentPlayer || G().phase != 6) return;
  if (g_SeatHasPlayed[a] && G().trick[a] == 0 && !g_RobotsInGame && !g_SoloGame) return;
  int empty = 0;
  for (int s = 0; s < 4; ++s)
    if (G().trick[s] == 79) ++empty;
  // On an empty trick only the leader may play, and a full one takes no more cards.
  if ((empty == 4 && static_cast<uint32_t>(a) != G().leader) || empty == 0) return;
  int robots = 0;
  for (int s = 0; s < 4; ++s) robots += VivarSeatIsRobot(s);
  // With robotDelay 0.5 the card waits until 0.766 after stepTime. The wait is skipped only when a
  // send is pending in a game that is neither solo nor has exactly three robots.
  if (g_SoloGame || robots == 3 || !g_SendPending) {
    if (t.now - t.stepTime < t.robotDelay + 0.266) return;
    t.stepTime = t.now;
  }
  if (G().trick[a] != 79) return;
  if (static_cast<uint32_t>(a) == G().taker)
    VivarRobotChooseCardTaker(t);
  else
    VivarRobotChooseCardDefender(t);
}
