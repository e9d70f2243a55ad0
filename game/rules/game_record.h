// The record of the game in progress: who plays, the scores, the phase of the
// deal, every hand, the chien, the trick, the won piles and the declarations.
// In memory it is a plain struct; as bytes (network, saved game) it is exactly
// VivarRecordSize bytes, little-endian, at the offsets of VivarRecordOffset.
#pragma once
#include <cstddef>
#include <cstdint>

enum { VivarRecordSize = 5079, VivarEndMarker = 231, VivarNameSize = 15, VivarIdSize = 1023 };
// Largest score a received record may carry: a whole game moves a score by far
// less, and one deal's count (at most about 10,200) can never overflow from here.
enum { VivarScoreLimit = 1000000 };

struct VivarGameRecord {
  uint32_t checksum;
  uint32_t playerCount;
  uint32_t endByScore;
  uint32_t dealsToPlay;
  uint32_t dealsPlayed;
  uint32_t targetScore;
  uint32_t defenceTricks;
  uint32_t takerOudlers;
  uint32_t takerPoints;
  uint32_t dealer;
  uint32_t currentPlayer;
  uint32_t phase;
  char seatNames[4][VivarNameSize];
  char seatIds[4][VivarIdSize];
  uint8_t leadSuit;
  uint8_t leader;
  int32_t takerMargin;
  uint32_t cardsLeft;
  int32_t scores[4];
  int32_t dealPoints[4];
  uint8_t hands[4][18];
  uint8_t chien[6];
  uint8_t trick[4];
  uint8_t excuseDebtor;
  uint8_t wonPiles[4][78];
  uint8_t pileCounts[4];
  uint8_t poigneeDeclared[4];
  uint8_t declarationCount;
  uint8_t declarationIndex;
  uint8_t declarationSeats[4];
  uint8_t shownCards[15];
  uint8_t declarationDone[4];
  double gameClock;
  uint32_t petitAuBoutTaker;
  uint32_t petitAuBoutDefence;
  uint8_t excuseHolder[4];
  uint8_t redealNotice[4];
  uint8_t contract;
  uint8_t taker;
  uint8_t chelemDeclared;
  uint8_t endMarker;
};

// Byte offsets of the stored form. The reserved areas (4200..4579 and 5077)
// are zero and never read.
namespace VivarRecordOffset {
constexpr size_t checksum = 0, playerCount = 4, endByScore = 8, dealsToPlay = 12, dealsPlayed = 16,
                 targetScore = 20, defenceTricks = 24, takerOudlers = 28, takerPoints = 32, dealer = 36,
                 currentPlayer = 40, phase = 44, seatNames = 48, seatIds = 108, reserved = 4200,
                 leadSuit = 4580, leader = 4581, takerMargin = 4582, cardsLeft = 4586, scores = 4590,
                 dealPoints = 4606, hands = 4622, chien = 4694, trick = 4700, excuseDebtor = 4704,
                 wonPiles = 4705, pileCounts = 5017, poigneeDeclared = 5021, declarationCount = 5025,
                 declarationIndex = 5026, declarationSeats = 5027, shownCards = 5031, declarationDone = 5046,
                 gameClock = 5050, petitAuBoutTaker = 5058, petitAuBoutDefence = 5062, excuseHolder = 5066,
                 redealNotice = 5070, contract = 5074, taker = 5075, chelemDeclared = 5076, reserved2 = 5077,
                 endMarker = 5078;
}  // namespace VivarRecordOffset

// A record as a new game starts: every field 0, the end marker 231.
constexpr VivarGameRecord VivarEmptyRecord() {
  VivarGameRecord r{};
  r.endMarker = VivarEndMarker;
  return r;
}

// Empties a record the way a new game starts: every byte 0, the end marker 231.
void VivarRecordClear(VivarGameRecord* record);

// Writes the stored form (VivarRecordSize bytes). The checksum field is written
// as it stands; VivarRecordSeal computes it.
void VivarRecordToBytes(const VivarGameRecord& record, uint8_t* out);

// Reads a stored form. Returns 0 and leaves *record untouched when the bytes do
// not hold a usable record: wrong end marker, or a seat, contract, count, card
// or declaration out of range (a record from the network or an old save is not
// trusted). The checksum is not tested here (see VivarRecordChecksumOk).
int VivarRecordFromBytes(VivarGameRecord* record, const uint8_t* bytes);

// Range checks of the fields that the rules use as indices; 1 when usable.
int VivarRecordIsValid(const VivarGameRecord& record);

// CRC-32 of bytes 4..5078 of a stored form.
uint32_t VivarRecordChecksum(const uint8_t* bytes);
// Stores the checksum into bytes 0..3.
void VivarRecordSeal(uint8_t* bytes);
// 1 when bytes 0..3 hold the checksum of the rest and the end marker is 231.
int VivarRecordChecksumOk(const uint8_t* bytes);
