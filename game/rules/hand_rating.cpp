/*
 * Rates the local player's cards at the start of the play and turns a finished deal into a change
 * of score and ratios. VivarRobotEvaluateHand must run first: it leaves the points, the ratio and
 * a copy of the hand in the table, and VivarEvaluateDealEnd compares them with the cards won. The
 * basic ratio is the points the taker needs divided by the points the taker holds, so a lower one
 * means a stronger taker.
 */
#include "game/rules/hand_rating.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/rules/card_rules.h"
#include "game/rules/deal_steps.h"
#include "game/rules/seats.h"

namespace {
// A low card put beside each honour: counted by pairs, the pair gives the
// honour's points alone.
const uint8_t kLowCard = VivarSuitCard(1, VivarRankAce);

// A ratio that can scale the score: finite and not zero.
bool Usable(float r) { return std::isfinite(r) && r != 0.0f; }

void AddScore(VivarRules& rules, float value) {
  if (!std::isfinite(value)) return;
  rules.scoreGain += VivarFloatToInt(value);
  if (rules.scoreGain < 0) rules.scoreGain = 0;
}
}  // namespace

// The shift rounds down, so 2.75 gives 2 and -2.5 gives -3. NaN passes both comparisons, so
// callers must keep it out, as AddScore does.
int VivarFloatToInt(float value) {
  double scaled = static_cast<double>(value) * 65536.0;
  if (scaled >= 9.2e18 || scaled <= -9.2e18) return value > 0 ? INT32_MAX : INT32_MIN;
  return static_cast<int>(static_cast<int64_t>(scaled) >> 16);
}

void VivarRobotEvaluateHand(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  int L = rules.localSeat;
  if (!VivarIsSeat(L)) return;
  const uint8_t* hand = g.hands[L];
  uint8_t list[24];
  int n = 0;
  bool petit = false;
  std::memcpy(t.evalHands[L], hand, 18);
  for (int i = 0; i < 18; ++i)
    if (hand[i]) {
      list[n++] = hand[i];
      if (hand[i] == VivarCardPetit) petit = true;
    }
  std::memcpy(list + n, g.chien, 6);
  bool mostTrumps = VivarSeatWithMostTrumps(rules) == L;
  if (static_cast<uint32_t>(L) == g.taker) {
    int o = VivarCountOudlers(list, n + 6);
    t.evalPoints = static_cast<float>(VivarCountPoints(list, n + 6));
    bool longSuit = false;
    for (int s = VivarSuitFirst; s <= VivarSuitLast; ++s)
      if (VivarCountSuit(hand, 18, s) > 5) longSuit = true;
    // If 41 points are needed and 50 held, the ratio is 0.82; most trumps and a long suit together
    // bring it to about 0.66.
    t.evalRatio = t.evalPoints > 0 ? VivarPointsNeeded(o) / t.evalPoints : 0.0f;
    if (petit) t.evalRatio *= 1.1f;
    if (mostTrumps) t.evalRatio *= 0.9f;
    if (longSuit) t.evalRatio *= 0.9f;
  } else {
    // A defender's ratio comes from the taker's hand and the chien, while evalPoints counts the
    // defender's own honours.
    uint8_t taker[24];
    std::memcpy(taker, g.hands[g.taker & 3], 18);
    std::memcpy(taker + 18, g.chien, 6);
    int takerOudlers = VivarCountOudlers(taker, 24);
    int takerPoints = VivarCountPoints(taker, 24);
    uint8_t honours[36];
    int h = 0;
    for (int i = 0; i < 18; ++i)
      if (hand[i] && VivarCardRankValue(hand[i]) > 1) {
        honours[h++] = hand[i];
        honours[h++] = kLowCard;
      }
    t.evalPoints = static_cast<float>(VivarCountPoints(honours, h));
    t.evalRatio = takerPoints > 0 ? static_cast<float>(VivarPointsNeeded(takerOudlers)) / takerPoints : 0.0f;
  }
  t.evalDone = 1;
}

void VivarEvaluateDealEnd(VivarRules& rules, VivarTable& t) {
  VivarGameRecord& g = rules.game;
  if (rules.cardsRedealt || rules.replayRequested || rules.restoredGame) return;
  int robots = 0;
  for (int s = 0; s < VivarSeatCount; ++s) robots += VivarSeatIsRobot(rules, s);
  if (rules.soloGame) robots = VivarSeatCount - 1;
  // Cleared before the exits below, so a deal left unrated by them does not carry its flag into
  // the next.
  t.evalDone = 0;
  int L = rules.localSeat;
  int taker = g.taker & 3;
  if (!VivarIsSeat(L)) return;
  uint8_t pile[VivarCardCount];
  std::memcpy(pile, g.wonPiles[taker], g.pileCounts[taker]);
  int takerPile = g.pileCounts[taker];
  int oudlers = VivarCountOudlers(pile, takerPile);
  float takerPoints = static_cast<float>(VivarCountPoints(pile, takerPile));
  // An evaluation of 0 points (a defender without honours, say) gives no
  // ratio: the deal is not rated rather than scaled by infinity.
  if (!(t.evalPoints > 0.0f) || !Usable(t.evalRatio)) return;
  float dealPoints = static_cast<float>(g.dealPoints[L]);
  if (L == taker) {
    int margin = static_cast<int>(takerPoints) - VivarPointsNeeded(oudlers);
    float r = t.evalRatio;
    if (g.petitAuBoutTaker) r *= 1.25f;
    if (robots >= VivarSeatCount - 1) r *= 0.1f;  // the others are all robots
    // Points won against points expected: 60 won over 50, with a ratio of 0.82, makes 0.984.
    r = (takerPoints / t.evalPoints) * r;
    if (!Usable(r)) return;
    // With r at 0.5, a made contract worth 100 adds 50, and a failed one at -100 takes off 200.
    AddScore(rules, margin < 0 ? dealPoints / r : dealPoints * r);
    rules.ratioA *= r;
    t.evalRatio = rules.ratioA;
    return;
  }
  uint8_t list[VivarCardCount + 36];
  int n = g.pileCounts[L];
  std::memcpy(list, g.wonPiles[L], n);
  for (int d = 0; d < VivarSeatCount; ++d) {
    if (d == L || d == taker) continue;
    // Honours from the local hand that another defender won are counted for the player too.
    for (int i = 0; i < 18; ++i) {
      int c = t.evalHands[L][i];
      if (!c || VivarCardRankValue(c) <= 1 || !VivarHasCard(g.wonPiles[d], g.pileCounts[d], c)) continue;
      if (n + 2 <= static_cast<int>(sizeof list)) {
        list[n++] = static_cast<uint8_t>(c);
        list[n++] = kLowCard;
      }
    }
  }
  float p = static_cast<float>(VivarCountPoints(list, n));
  float r = t.evalRatio;
  // On a gain the taker's ratio is inverted: 0.8 becomes 1.25, so beating a stronger taker brings
  // more.
  if (dealPoints > 0) r = 1.0f / r;
  r = (p / t.evalPoints) * r;
  if (g.petitAuBoutDefence) r *= 1.25f;
  if (robots >= VivarSeatCount - 1) r *= 0.1f;
  if (!Usable(r)) return;
  AddScore(rules, dealPoints < 0 ? dealPoints / r : dealPoints * r);
  // ratioD is a running product over the rated deals, so one zero or infinite factor would spoil
  // it for good.
  rules.ratioD *= r;
  t.evalRatio = rules.ratioD;
}
