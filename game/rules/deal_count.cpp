/*
 * Closes a trick and then a deal on the game record, and writes the result as text. The step
 * function follows the record's phase: the seats confirm a full trick in turn, the leader collects
 * it after a delay, and once no cards are left the deal is counted before the result phase is set.
 * The count stores margin, points and scores in the record; the two formatters only read them, so
 * they need a counted deal. The result text works the score out again line by line, so its
 * arithmetic has to change together with the count.
 */
#include "game/rules/deal_count.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>

#include "game/rules/card_rules.h"
#include "game/rules/deal_phases.h"
#include "game/rules/seats.h"

namespace {
const char* T(VivarDicoLookup dico, const char* id) {
  const char* t = dico ? dico(id) : nullptr;
  return t ? t : id;
}

// Appends formatted text; stops quietly at the end of the buffer.
struct Appender {
  // With a nonzero size, used stays at most size - 1, which leaves room for the closing zero.
  char* out;
  size_t size;
  size_t used = 0;
  Appender(char* o, size_t s) : out(o), size(s) {
    if (size) out[0] = 0;
  }
  void operator()(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    // Also catches size 0, so nothing below writes to an empty buffer.
    if (used + 1 >= size) return;
    va_list args, again;
    va_start(args, format);
    // Format consumes args, so the vsnprintf fallback needs a copy that still starts at the first
    // argument.
    va_copy(again, args);
    const size_t start = used;
    if (!Format(format, args)) {  // a conversion of another kind: vsnprintf writes it all
      // Drops what Format had already put out, as vsnprintf writes the whole format again.
      used = start;
      int n = std::vsnprintf(out + used, size - used, format, again);
      // vsnprintf returns the length the full text would have had, so a cut text must be clamped
      // to the buffer.
      if (n > 0) used = std::min(size - 1, used + static_cast<size_t>(n));
    }
    va_end(again);
    va_end(args);
  }

 private:
  // The texts use %s, %d and %% only: those are written here, as vsnprintf
  // writes them (a result text a deal is counted), a character at a time:
  // the runs between conversions and the strings are a few characters long.
  void Put(char c) {
    if (used + 1 < size) out[used++] = c;
  }
  // False at a conversion other than %s, %d and %%.
  bool Format(const char* f, va_list args) {
    for (char c = *f; c; c = *++f) {
      if (c != '%') {
        Put(c);
        continue;
      }
      char kind = *++f;
      if (kind == 's') {
        const char* text = va_arg(args, const char*);
        if (!text) text = "(null)";
        for (; *text; ++text) Put(*text);
      } else if (kind == 'd') {
        int value = va_arg(args, int);
        char digits[12];
        int n = 0;
        // Negating as unsigned keeps the lowest int defined, whose magnitude does not fit an int.
        unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
          digits[n++] = static_cast<char>('0' + magnitude % 10);
          magnitude /= 10;
        } while (magnitude);
        if (value < 0) Put('-');
        while (n) Put(digits[--n]);
      } else if (kind == '%') {
        Put('%');
      } else {
        return false;
      }
    }
    out[used] = 0;
    return true;
  }
};

// Sums the bonuses of the declaring seats of both sides; the callers choose the sign from the
// taker's margin.
int PoigneeTotal(const VivarGameRecord& g) {
  int b = 0;
  for (int k = 0; k < g.declarationCount && k < VivarSeatCount; ++k)
    b += VivarPoigneeBonus(g.poigneeDeclared[g.declarationSeats[k] & 3]);
  return b;
}

// "TR008" .. "TR015".
void ContractName(char* id, int contract) {
  // VivarGardeContre (4) gives 12, hence "TR012".
  int n = (contract & 7) + 8;
  const char name[6] = {'T', 'R', '0', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), 0};
  std::memcpy(id, name, sizeof name);
}
}  // namespace

void VivarCountTrickStep(VivarRules& rules, VivarTable& t, int seat) {
  VivarGameRecord& g = rules.game;
  // Runs each frame, so the flag keeps the same trick from being shifted in twice. The oldest four
  // cards drop out and the newest trick lands in bytes 8..11.
  if (!t.trickShiftDone) {
    t.trickShiftDone = 1;
    std::memmove(t.pastTricks, t.pastTricks + 4, 8);
    std::memcpy(t.pastTricks + 8, g.trick, 4);
  }
  bool onTurn = seat >= 0 && static_cast<uint32_t>(seat) == g.currentPlayer;
  for (int s = 0; s < VivarSeatCount; ++s)
    if (g.trick[s] == VivarTrickEmpty && onTurn) {
      g.phase = VivarPhasePlay;
      return;
    }
  if (g.phase == VivarPhaseTrickCollected) {
    // The delay is kept in ticks and the clock in seconds. The wait runs from the last
    // confirmation, which set stepTime.
    if (t.now - t.stepTime <= static_cast<double>(t.trickDelay) / VivarTrickDelayTicksPerSecond) return;
    // Restarted even when this seat is not the leader, so such a program waits a full delay before
    // it looks again.
    t.stepTime = t.now;
    if (!onTurn || static_cast<uint32_t>(seat) != g.leader) return;
    std::memset(g.trick, VivarTrickEmpty, 4);
    g.leadSuit = VivarSuitNone;
    if (g.cardsLeft == 0) {
      // The count adds to the running scores, so it must run once a deal; leaving the collected
      // phase right after it ensures that.
      VivarCountDeal(rules);
      g.phase = VivarPhaseResult;
    } else {
      ++t.trickCount;
      g.phase = VivarPhasePlay;
    }
    MenuGameMarkRecordChanged(rules);
    return;
  }
  if (g.phase >= VivarPhaseTrickSeen && g.phase <= VivarPhaseTrickSeenLast && onTurn) {
    t.stepTime = t.now;
    ++t.trickCount;
    rules.seatHasPlayed[seat] = 0;
    VivarLockRecord(t);
    // Uses the phase before its increment: phase 7 passes the turn to leader + 1, and phase 10
    // gives leader + 4, the leader again, who must be on turn to collect in phase 11.
    g.currentPlayer = (g.leader + g.phase - VivarPhasePlay) & 3;
    ++g.phase;
    MenuGameMarkRecordChanged(rules);
    VivarUnlockRecord(t);
  }
}

// Values the deal once for the taker, then shares it out: the taker gets three times the value and
// each defender loses it once. With 2 oudlers and 45 points, 41 are needed and the margin is 4; a
// plain Garde with a defence trick gives (4 + 25) * 2 = 58, so +174 and three times -58.
void VivarCountDeal(VivarRules& rules) {
  VivarGameRecord& g = rules.game;
  int taker = g.taker & 3;
  // Asked before the Excuse is placed, since that can add a card to the taker's pile.
  bool noTrick = VivarTakerWonNoTrick(rules);
  // An Excuse still owed a low card at the end stays with its holder's side;
  // a taker who won nothing loses it to the defence.
  if (VivarIsSeat(g.excuseDebtor)) {
    int pile = g.excuseDebtor;
    if (pile == taker && noTrick) pile = static_cast<int>(VivarNextSeat(static_cast<uint32_t>(taker)));
    if (g.pileCounts[pile] < VivarCardCount) g.wonPiles[pile][g.pileCounts[pile]++] = VivarCardExcuse;
    g.excuseDebtor = VivarSeatByteNone;
  }
  uint8_t cards[VivarCardCount];
  int n = g.pileCounts[taker];
  // Counting sorts its input, so it works on a copy and the record's pile keeps its order.
  std::memcpy(cards, g.wonPiles[taker], n);
  int points = VivarCountPoints(cards, n);
  int oudlers = VivarCountOudlers(cards, n);
  g.takerPoints = static_cast<uint32_t>(points);
  g.takerOudlers = static_cast<uint32_t>(oudlers);
  int m = points - VivarPointsNeeded(oudlers);
  g.takerMargin = m;
  // The constants join the base 25 with the chelem: 200 undeclared, 400 declared and made, 200
  // lost when declared and missed. So 225 is 25 + 200, and -175 is 25 - 200.
  int v;
  if (m < 0)
    v = g.chelemDeclared ? m - 225 : m - 25;
  else if (!g.chelemDeclared)
    v = g.defenceTricks == 0 ? m + 225 : m + 25;
  else
    v = g.defenceTricks == 0 ? m + 425 : m - 175;
  int b = PoigneeTotal(g);
  if (m >= 1) v += b;
  if (m <= 0) v -= b;
  if (g.petitAuBoutTaker)
    v += 10;
  else if (g.petitAuBoutDefence)
    v -= 10;
  // Poignées and the Petit's 10 are already in v, so the contract multiplies them too.
  v *= VivarContractMultiplier(g.contract);
  for (int s = 0; s < VivarSeatCount; ++s) {
    if (s == taker) {
      g.dealPoints[s] = 3 * v;
      g.scores[s] += 3 * v;
      continue;
    }
    g.dealPoints[s] = 0;
    // A flat 200 for each defender, outside the contract's multiplier.
    if (m < 0 && noTrick) {
      g.scores[s] += 200;
      g.dealPoints[s] += 200;
    }
    g.scores[s] -= v;
    g.dealPoints[s] -= v;
  }
}

void VivarFormatResultHeading(const VivarRules& rules, char* out, size_t size, VivarDicoLookup dico) {
  const VivarGameRecord& g = rules.game;
  uint32_t deal = g.dealsPlayed + 1;
  // With a fixed number of deals, the number shown never passes the last one.
  if (!g.endByScore && deal > g.dealsToPlay) deal = g.dealsToPlay;
  char target[64] = "";
  if (g.endByScore) {
    // Starting from 0 shows 0 when every score is negative.
    int best = 0;
    for (int s = 0; s < VivarSeatCount; ++s) best = std::max(best, static_cast<int>(g.scores[s]));
    std::snprintf(target, sizeof target, "%d / %d pts", best, static_cast<int>(g.targetScore));
  }
  std::snprintf(out, size, "%s %d\n%s", T(dico, "TR027"), static_cast<int>(deal), target);
}

// Replays the count from the stored margin, with v as the running value each line prints before
// and after its step.
void VivarFormatResultText(const VivarRules& rules, char* out, size_t size, VivarDicoLookup dico) {
  const VivarGameRecord& g = rules.game;
  Appender add(out, size);
  int o = static_cast<int>(g.takerOudlers);
  int m = g.takerMargin;
  char contract[8];
  ContractName(contract, g.contract);
  add("\n%s %d %s %d / %d.", T(dico, "TR060"), o, T(dico, o <= 1 ? "TR149" : "TR061"),
      static_cast<int>(g.takerPoints), VivarPointsNeeded(o));
  int v;
  if (m >= 0) {
    v = m + 25;
    add("\n%s %s %s %d.\n%d + 25 = %d\n", T(dico, "TR059"), T(dico, contract), T(dico, "TR055"), m, m, v);
  } else {
    v = m - 25;
    add("\n%s %s %s %d.\n%d - 25 = %d\n", T(dico, "TR059"), T(dico, contract), T(dico, "TR058"), -m, m, v);
  }
  // Remembers whether a chelem line was written, which decides where the defence's 200 line goes:
  // right after it, or else below the poignées. That 200 never enters v, as it is not part of the
  // multiplied value.
  bool chelemLine = false;
  if (m >= 0) {
    if (!g.chelemDeclared && g.defenceTricks == 0) {
      add("\n%s %s! %d + 200 = %d", T(dico, "TR065"), T(dico, "TR066"), v, v + 200);
      v += 200;
      chelemLine = true;
    } else if (g.chelemDeclared && g.defenceTricks == 0) {
      add("\n%s %s! %d + 400 = %d", T(dico, "TR062"), T(dico, "TR063"), v, v + 400);
      v += 400;
      chelemLine = true;
    } else if (g.chelemDeclared) {
      add("\n%s %s! %d - 200 = %d", T(dico, "TR062"), T(dico, "TR064"), v, v - 200);
      v -= 200;
      chelemLine = true;
    }
  } else if (g.chelemDeclared) {
    add("\n%s: %d - 200 = %d", T(dico, "TR067"), v, v - 200);
    v -= 200;
    chelemLine = true;
  }
  bool defenceBonus = m < 0 && VivarTakerWonNoTrick(rules);
  if (defenceBonus && chelemLine) add("\n%s %s! +200 pts", T(dico, "TR078"), T(dico, "TR077"));
  if (g.petitAuBoutTaker) {
    add("\n%s! %d + 10 = %d", T(dico, "TR068"), v, v + 10);
    v += 10;
  } else if (g.petitAuBoutDefence) {
    add("\n%s! %d - 10 = %d", T(dico, "TR069"), v, v - 10);
    v -= 10;
  }
  if (g.declarationCount > 0) {
    int b = PoigneeTotal(g);
    int count = g.declarationCount;
    if (m <= 0) {
      add("\n%d pts %s %d %s %s!\n %d - %d = %d", b, T(dico, "TR075"), count, T(dico, "TR076"), T(dico, "TR077"), v,
          b, v - b);
      v -= b;
    } else {
      add("\n%d pts %s %d %s %s! %d + %d = %d", b, T(dico, "TR075"), count, T(dico, "TR091"), T(dico, "TR074"), v, b,
          v + b);
      v += b;
    }
  }
  if (defenceBonus && !chelemLine) add("\n%s %s! +200 pts", T(dico, "TR078"), T(dico, "TR077"));
  // These lines print v and its product, so v itself is multiplied only after the switch.
  switch (g.contract) {
    case VivarPetite: add("\n%s...", T(dico, "TR070")); break;
    case VivarGarde: add("\n%s %d*2 = %d", T(dico, "TR071"), v, 2 * v); break;
    case VivarGardeSans: add("\n%s %d*4 = %d", T(dico, "TR072"), v, 4 * v); break;
    case VivarGardeContre: add("\n%s %d*6 = %d", T(dico, "TR073"), v, 6 * v); break;
    default: break;
  }
  v *= VivarContractMultiplier(g.contract);
  add("\n\n %d * 3 = %d %s!\n", v, 3 * v, T(dico, "TR074"));
  int sorted[VivarSeatCount];
  for (int s = 0; s < VivarSeatCount; ++s) sorted[s] = g.scores[s];
  std::sort(sorted, sorted + VivarSeatCount, std::greater<int>());
  // Marks seats already listed, so equal scores do not repeat a seat; ties go to the lower seat
  // first. Scores 50, -20, 50, -80 list seats 1, 3, 2, 4.
  bool used[VivarSeatCount] = {false, false, false, false};
  for (int k = 0; k < VivarSeatCount; ++k) {
    int seat = 0;
    for (int s = 0; s < VivarSeatCount; ++s)
      if (!used[s] && g.scores[s] == sorted[k]) {
        seat = s;
        break;
      }
    used[seat] = true;
    add("\n%s %d: %s\n%s: %d Pts\n%s: %d Pts\n", T(dico, "TR018"), seat + 1, g.seatNames[seat], T(dico, "TR056"),
        g.dealPoints[seat], T(dico, "TR057"), g.scores[seat]);
  }
}
