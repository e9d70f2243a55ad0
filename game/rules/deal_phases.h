// The phases of a deal, as the record's phase field keeps them (0..20). The
// phase is the deal's state: each step checks it and moves it on. A run of
// phases (declaration turns, trick seen, result, poignée seen) gives each seat
// its turn, one phase a seat, from its first phase to its last.
#pragma once

enum VivarDealPhase {
  VivarPhaseBidding = 0,            // each seat from the leader bids or passes
  VivarPhaseDeclarationTurn = 1,    // 1..4: each seat from the one after the taker
  VivarPhaseDeclarationTurnLast = 4,  //   sees the contract; the taker's turn is last
  VivarPhaseDiscard = 5,            // the taker lays 6 cards aside
  VivarPhasePlay = 6,               // the seat on turn plays a card into the trick
  VivarPhaseTrickSeen = 7,          // 7..10: each seat from the leader confirms
  VivarPhaseTrickSeenLast = 10,     //   the full trick
  VivarPhaseTrickCollected = 11,    // the leader collects the trick
  VivarPhaseResult = 12,            // 12..15: the deal's score is shown, each seat
  VivarPhaseResultLast = 15,        //   confirms, the last one deals again
  VivarPhaseShowPoignee = 16,       // the declaring seat picks the trumps it shows
  VivarPhasePoigneeSeen = 17,       // 17..20: each seat confirms the shown poignée
  VivarPhasePoigneeSeenLast = 20,
  VivarPhaseCount = 21,             // a phase from here on runs no step
};
