/*
 * Builds one frame's texts from the game record, the screen state and the heartbeat's departed
 * seats. Every seat first gets its plain name, then its bid where it has one, and the phase picks
 * one branch that fills the two lines and, in some phases, the result. The notices about departed
 * seats and an unsaved game come last and write over the bottom line, so a later one wins. The
 * functions take no lock themselves; VivarDealUpdate runs them under the record's.
 */
#include "game/screen/deal_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/rules/card_rules.h"
#include "game/rules/contracts.h"
#include "game/rules/deal_phases.h"
#include "game/rules/hand_rating.h"
#include "game/netsync/net_game_sync.h"
#include "game/screen/deal_frame.h"
#include "game/rules/seats.h"

namespace {
VivarGameRecord& G() { return g_VivarGame; }

struct Ids {
  VivarDicoLookup dico;
  // An id without an entry comes back as itself, so the result is never null and can go straight
  // to a %s.
  const char* operator()(const char* id) const {
    const char* t = dico ? dico(id) : nullptr;
    return t ? t : id;
  }
};

void Put(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Put(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(out, size, format, args);
  va_end(args);
}

// Appends to a buffer, cut quietly at its end.
void Add(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// The buffer must already hold a terminated string, since the end is found with strlen.
void Add(char* out, size_t size, const char* format, ...) {
  size_t used = std::strlen(out);
  if (used + 1 >= size) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(out + used, size - used, format, args);
  va_end(args);
}

// The mask folds any number into 0 to 3, so the index stays inside the table; 5 reads seat 1.
const char* Name(int seat) { return G().seatNames[seat & 3]; }

// "TR%03d" of contract + 8: "TR009" Petite .. "TR012" Garde contre.
const char* ContractName(const Ids& T, char (&id)[8]) {
  // The mask keeps the number at 15 or less, so the id is five characters and fits the buffer.
  std::snprintf(id, sizeof id, "TR%03d", static_cast<int>(G().contract & 7) + 8);
  // This may be the id buffer itself when the dictionary has no entry, which is why the caller
  // supplies it and must keep it alive while the name is used.
  return T(id);
}

// "TR048", the contract and the taker's name, or noContract with none.
void ContractLine(const Ids& T, char* out, size_t size, const char* noContract) {
  char id[8];
  if (G().contract == VivarContractNone)
    Put(out, size, "%s", noContract);
  else
    Put(out, size, "%s %s %s.", T("TR048"), ContractName(T, id), Name(G().taker));
}

// "%s %d: %s %s %s." with the taker as a seat, "TR048" and the contract.
void TakerLine(const Ids& T, char* out, size_t size) {
  char id[8];
  int taker = G().taker & 3;
  // Seats count from 0 in the record and from 1 on screen.
  Put(out, size, "%s %d: %s %s %s.", T("TR018"), taker + 1, Name(taker), T("TR048"), ContractName(T, id));
}

// Compared unmasked, so an out-of-range player is not folded onto a seat here.
bool LocalTurn() { return static_cast<int32_t>(G().currentPlayer) == g_LocalSeat; }
}  // namespace

void VivarBuildDealTexts(const VivarDealScreen& s, VivarDicoLookup dico, const double* seatTimes,
                         VivarDealTexts& out) {
  const Ids T{dico};
  char id[8];
  // Some branches leave a line alone, such as the bottom one on the local player's discard;
  // clearing here keeps the last frame's text out.
  out.partText[0] = out.partText2[0] = 0;
  out.partTextBlinks = out.partText2Blinks = 0;
  out.resultShown = 0;
  out.resultText[0] = 0;
  uint32_t phase = G().phase;
  int current = G().currentPlayer & 3;
  for (int seat = 0; seat < VivarSeatCount; ++seat) {
    Put(out.playerInfos[seat], sizeof out.playerInfos[seat], "%s", Name(seat));
    Put(out.playerScores[seat], sizeof out.playerScores[seat], "%s\n", Name(seat));
  }
  // The bids so far, from the dealer up to the seat on turn.
  int seat = G().dealer & 3;
  // With dealer 2 and seat 1 on turn, seats 2, 3 and 0 get a bid and seat 1 keeps its bare name.
  // When the dealer is on turn, no bid is listed.
  for (int k = 0; k < VivarSeatCount && seat != current; ++k, seat = (seat + 1) & 3) {
    // Only the record's present taker shows a contract; the other seats passed over show TR008,
    // whatever they bid before.
    bool taker = G().contract != VivarContractNone && seat == static_cast<int>(G().taker);
    Put(out.playerScores[seat], sizeof out.playerScores[seat], "%s :\n%s", Name(seat),
        taker ? ContractName(T, id) : T("TR008"));
  }
  if (phase == VivarPhaseBidding) {
    if (!g_GameSynced) {
      Put(out.partText, sizeof out.partText, "%s", T("TR032"));
      // Starts the list that Add extends below, one entry for each of the other seats.
      Put(out.resultText, sizeof out.resultText, "\n");
      for (int other = 0; other < VivarSeatCount; ++other) {
        if (other == g_LocalSeat) continue;
        // A time of 0.9 still counts as absent, because only the whole part is tested.
        bool absent = !seatTimes || VivarFloatToInt(static_cast<float>(seatTimes[other])) == 0;
        Add(out.resultText, sizeof out.resultText, "\n\n%s %d: %s %s...", T("TR018"), other + 1, Name(other),
            T(absent ? "TR050" : "TR051"));
      }
      out.resultShown = 1;
    } else if (LocalTurn()) {
      bool allPassed = s.table.allPassedNotice != 0;
      Put(out.partText, sizeof out.partText, "%s", T(allPassed ? "TR038" : "TR007"));
      out.partTextBlinks = allPassed;
      ContractLine(T, out.partText2, sizeof out.partText2, " ");
    } else {
      Put(out.partText, sizeof out.partText, "%s %d: %s %s.", T("TR018"), current + 1, Name(current), T("TR049"));
      ContractLine(T, out.partText2, sizeof out.partText2, T("TR028"));
    }
  } else if (phase <= VivarPhaseDeclarationTurnLast) {
    // Reached by any phase up to this bound except the bidding, so these tests rely on the order
    // of the phase values and of the branches.
    Put(out.partText, sizeof out.partText, "%s", T("TR014"));
    if (LocalTurn())
      Put(out.partText2, sizeof out.partText2, " ");
    else
      TakerLine(T, out.partText2, sizeof out.partText2);
    int petitSec = VivarFindPetitSec(g_VivarRules);
    // A seat found here replaces both lines just written, whoever is on turn; a negative result
    // means none.
    if (petitSec >= 0) {
      Put(out.partText, sizeof out.partText, "%s", T("TR038"));
      Put(out.partText2, sizeof out.partText2, "%s %d: %s %s", T("TR018"), petitSec + 1, Name(petitSec),
          T("TR039"));
    }
  } else if (phase == VivarPhaseDiscard) {
    int taker = G().taker & 3;
    if (LocalTurn()) {
      Put(out.partText, sizeof out.partText, "%s", T("TR015"));
    } else {
      Put(out.partText, sizeof out.partText, "%s %d: %s %s", T("TR018"), taker + 1, Name(taker), T("TR029"));
      TakerLine(T, out.partText2, sizeof out.partText2);
    }
  } else if (phase == VivarPhasePlay) {
    int taker = G().taker & 3;
    Put(out.partText, sizeof out.partText, "%s %d: %s\n%s %s %s %s", T("TR018"), taker + 1, Name(taker),
        T("TR016"), T("TR019"), ContractName(T, id), G().chelemDeclared ? "+ chelem\n" : "");
    int leader = G().leader & 3;
    // With no suit led yet, the leader keeps the plain name set at the top.
    if (G().leadSuit != 0) {
      char suit[8];
      // Suit 1 gives TR021; the mask caps the number at 27.
      std::snprintf(suit, sizeof suit, "TR%03d", static_cast<int>(G().leadSuit & 7) + 20);
      Put(out.playerInfos[leader], sizeof out.playerInfos[leader], "%s %s:\n%s", Name(leader), T("TR026"),
          T(suit));
    }
    if (LocalTurn()) {
      Put(out.partText2, sizeof out.partText2, "%s", T("TR030"));
      out.partText2Blinks = 1;
      // While it lasts, the save notice takes the place of the turn prompt and stops its blinking.
      if (s.saveNoticeFrames > 0 && !s.saveNoticeOff) {
        Put(out.partText2, sizeof out.partText2, "%s", T(s.saveFailed ? kVivarGameNotSavedKey : "TR145"));
        out.partText2Blinks = 0;
      }
    } else {
      Put(out.partText2, sizeof out.partText2, "%s", T("TR028"));
    }
  } else if (phase <= VivarPhaseTrickCollected) {
    int leader = G().leader & 3;
    Put(out.partText2, sizeof out.partText2, " ");
    Put(out.partText, sizeof out.partText, "%s %d: %s\n%s", T("TR018"), leader + 1, Name(leader), T("TR020"));
  } else if (phase <= VivarPhaseResultLast) {
    VivarFormatResultHeading(g_VivarRules, out.partText, sizeof out.partText, dico);
    VivarFormatResultText(g_VivarRules, out.resultText, sizeof out.resultText, dico);
    out.resultShown = 1;
    // Otherwise the bottom line stays empty, so a failed delete is told only to the player on
    // turn, and not once the network game is over.
    if (LocalTurn() && !g_NetGameOver)
      Put(out.partText2, sizeof out.partText2, "%s", s.deleteFailed ? T(kVivarNotDeletedKey) : " ");
  } else if (phase <= VivarPhasePoigneeSeenLast) {
    // Both masks matter: the first keeps the index within four entries, the second makes the entry
    // a valid seat.
    int declarer = G().declarationSeats[G().declarationIndex & 3] & 3;
    if (phase == VivarPhaseShowPoignee) {
      if (LocalTurn()) {
        Put(out.partText, sizeof out.partText, "%s", T("TR040"));
      } else {
        Put(out.partText, sizeof out.partText, "%s %d: %s %s", T("TR018"), declarer + 1, Name(declarer),
            T("TR041"));
        TakerLine(T, out.partText2, sizeof out.partText2);
      }
    } else {
      Put(out.partText, sizeof out.partText, "%s\n%s %d: %s", T("TR042"), T("TR018"), declarer + 1, Name(declarer));
      if (LocalTurn())
        Put(out.partText2, sizeof out.partText2, " ");
      else
        TakerLine(T, out.partText2, sizeof out.partText2);
    }
  }
  // Seats that left a network game, as the heartbeat marks them: an idle
  // seat (told to the others, and to its own player, by a seat other than
  // the host), a silent seat (told to everybody else).
  const bool othersRobots = VivarOthersAllRobots() != 0;
  int idle = g_DepartedSeat[VivarDepartedIdle].seat;
  if (VivarIsSeat(idle) && !g_PingFailed.load() && !othersRobots && g_LocalSeat != 0) {
    if (idle == g_LocalSeat)
      Put(out.partText2, sizeof out.partText2, "%s", T("TR116"));
    else
      Put(out.partText2, sizeof out.partText2, "%s %s", Name(idle), T("TR115"));
    // The play branch may have set the blink for the text just replaced.
    out.partText2Blinks = 0;
  }
  int silent = g_DepartedSeat[VivarDepartedSilent].seat;
  // Seat 0 is left out here, unlike the idle check. Coming second, this notice replaces the idle
  // one when both apply.
  if (silent > 0 && VivarIsSeat(silent) && !othersRobots && silent != g_LocalSeat) {
    Put(out.partText2, sizeof out.partText2, "%s %s", Name(silent), T("TR112"));
    out.partText2Blinks = 0;
  }
  // A leave held because the game is not saved says so, whatever the phase.
  if (s.saveFailed && s.leaveWarned) {
    Put(out.partText2, sizeof out.partText2, "%s", T(kVivarLeaveUnsavedKey));
    out.partText2Blinks = 0;
  }
}
