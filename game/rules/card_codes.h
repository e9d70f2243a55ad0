// Card codes: a card is one byte. 1..14, 15..28, 29..42 and 43..56 are the
// four suits, each from its ace to its king (ace, 2 .. 10, jack, knight,
// queen, king); 57..77 are the trumps 1..21 (57 the Petit, 77 the 21); 78 is
// the Excuse. 0 is an empty slot of a hand, the chien or a pile, and 79 an
// empty place in the trick (never a card). These values are stored in the
// game record and travel with it: never renumber them.
#pragma once

enum VivarCardCode {
  VivarCardNone = 0,           // an empty slot
  VivarCardFirst = 1,          // the ace of suit 1
  VivarCardExcuseSubstitute = 1,  // the low card a won pile gets in the Excuse's place
  VivarCardLastOfSuits = 56,   // the king of suit 4; trumps and the Excuse follow
  VivarCardPetit = 57,         // trump 1
  VivarCardTwentyOne = 77,     // trump 21
  VivarCardExcuse = 78,
  VivarCardCount = 78,         // cards in the deck
  VivarTrickEmpty = 79,        // a place of the trick no card was played to
};

// Suit codes, as VivarCardSuit gives them and the record's leadSuit keeps
// them (where 0 means that no card was led yet and 6 that the Excuse was led,
// so the next card sets the suit asked).
enum VivarSuitCode {
  VivarSuitNone = 0,
  VivarSuitFirst = 1,  // suits 1..4 hold 14 cards each
  VivarSuitLast = 4,
  VivarSuitTrump = 5,
  VivarSuitExcuse = 6,
};

enum {
  VivarCardsPerSuit = 14,
  VivarTrumpBase = 56,  // trump n (1..21) is the card VivarTrumpBase + n
};

// Ranks within a suit: 1 the ace .. 10, then the four honours.
enum VivarRank {
  VivarRankAce = 1,
  VivarRankTen = 10,
  VivarRankJack = 11,
  VivarRankKnight = 12,
  VivarRankQueen = 13,
  VivarRankKing = 14,
};

// The byte before a suit's ace: the card of suit 1..4 and rank 1..14 is
// VivarSuitBase(suit) + rank.
constexpr int VivarSuitBase(int suit) { return (suit - 1) * VivarCardsPerSuit; }
constexpr int VivarSuitCard(int suit, int rank) { return VivarSuitBase(suit) + rank; }
// Trump 1..21.
constexpr int VivarTrump(int n) { return VivarTrumpBase + n; }

// A card of one of the four suits (1..56); a trump (57..77, the Excuse not
// included); a trump or the Excuse (57..78, what a poignée counts).
constexpr bool VivarIsSuitCard(int card) { return card >= VivarCardFirst && card <= VivarCardLastOfSuits; }
constexpr bool VivarIsTrump(int card) { return card >= VivarCardPetit && card <= VivarCardTwentyOne; }
constexpr bool VivarIsTrumpOrExcuse(int card) { return card >= VivarCardPetit && card <= VivarCardExcuse; }
// The Petit, the 21 and the Excuse.
constexpr bool VivarIsOudler(int card) {
  return card == VivarCardPetit || card == VivarCardTwentyOne || card == VivarCardExcuse;
}
