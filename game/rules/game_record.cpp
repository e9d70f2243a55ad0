/*
 * Converts a game record between the struct used in memory and its stored bytes, and judges
 * whether stored bytes can be used. Writing goes field by field to fixed offsets, so struct
 * padding never reaches the bytes. The checksum is a separate step: bytes are sealed after
 * writing, and again after any later change. Reading mirrors writing, but fills a local record,
 * checks its ranges and only then replaces the caller's; it does not test the checksum.
 */
#include "game/rules/game_record.h"

#include <cstring>

#include "core/codecs/crc.h"
#include "core/util/little_endian.h"
#include "game/rules/card_codes.h"
#include "game/rules/contracts.h"
#include "game/rules/seats.h"

namespace {
namespace O = VivarRecordOffset;

// Each field ends where the next begins: the stored form has no gaps.
static_assert(O::playerCount == O::checksum + 4, "layout");
static_assert(O::endByScore == O::playerCount + 4, "layout");
static_assert(O::dealsToPlay == O::endByScore + 4, "layout");
static_assert(O::dealsPlayed == O::dealsToPlay + 4, "layout");
static_assert(O::targetScore == O::dealsPlayed + 4, "layout");
static_assert(O::defenceTricks == O::targetScore + 4, "layout");
static_assert(O::takerOudlers == O::defenceTricks + 4, "layout");
static_assert(O::takerPoints == O::takerOudlers + 4, "layout");
static_assert(O::dealer == O::takerPoints + 4, "layout");
static_assert(O::currentPlayer == O::dealer + 4, "layout");
static_assert(O::phase == O::currentPlayer + 4, "layout");
static_assert(O::seatNames == O::phase + 4, "layout");
static_assert(O::seatIds == O::seatNames + 4 * VivarNameSize, "layout");
static_assert(O::reserved == O::seatIds + 4 * VivarIdSize, "layout");
static_assert(O::leadSuit == O::reserved + 380, "layout");
static_assert(O::leader == O::leadSuit + 1, "layout");
// From 4582 on, the four-byte fields no longer sit at multiples of four, so they are moved through
// byte helpers and never through a cast pointer.
static_assert(O::takerMargin == O::leader + 1, "layout");
static_assert(O::cardsLeft == O::takerMargin + 4, "layout");
static_assert(O::scores == O::cardsLeft + 4, "layout");
static_assert(O::dealPoints == O::scores + 16, "layout");
static_assert(O::hands == O::dealPoints + 16, "layout");
static_assert(O::chien == O::hands + 72, "layout");
static_assert(O::trick == O::chien + 6, "layout");
static_assert(O::excuseDebtor == O::trick + 4, "layout");
static_assert(O::wonPiles == O::excuseDebtor + 1, "layout");
static_assert(O::pileCounts == O::wonPiles + 312, "layout");
static_assert(O::poigneeDeclared == O::pileCounts + 4, "layout");
static_assert(O::declarationCount == O::poigneeDeclared + 4, "layout");
static_assert(O::declarationIndex == O::declarationCount + 1, "layout");
static_assert(O::declarationSeats == O::declarationIndex + 1, "layout");
static_assert(O::shownCards == O::declarationSeats + 4, "layout");
static_assert(O::declarationDone == O::shownCards + 15, "layout");
static_assert(O::gameClock == O::declarationDone + 4, "layout");
static_assert(O::petitAuBoutTaker == O::gameClock + 8, "layout");
static_assert(O::petitAuBoutDefence == O::petitAuBoutTaker + 4, "layout");
static_assert(O::excuseHolder == O::petitAuBoutDefence + 4, "layout");
static_assert(O::redealNotice == O::excuseHolder + 4, "layout");
static_assert(O::contract == O::redealNotice + 4, "layout");
static_assert(O::taker == O::contract + 1, "layout");
static_assert(O::chelemDeclared == O::taker + 1, "layout");
static_assert(O::reserved2 == O::chelemDeclared + 1, "layout");
static_assert(O::endMarker == O::reserved2 + 1, "layout");
static_assert(O::endMarker + 1 == VivarRecordSize, "the stored record is 5,079 bytes");
static_assert(sizeof(double) == 8, "the game clock is an IEEE double");

// The cast to unsigned keeps the two's complement pattern, so a score of -2 is stored as FE FF FF
// FF.
void PutI32s(uint8_t* p, const int32_t* v, int n) {
  for (int i = 0; i < n; ++i) vrStore32LE(p + 4 * i, static_cast<uint32_t>(v[i]));
}

void GetI32s(int32_t* v, const uint8_t* p, int n) {
  for (int i = 0; i < n; ++i) v[i] = static_cast<int32_t>(vrLoad32LE(p + 4 * i));
}

// Splits the bit pattern into two words, the low one first. The value 1.0 is 3FF0000000000000 in
// hex and is stored as six zero bytes, then F0 3F.
void PutDouble(uint8_t* p, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  vrStore32LE(p, static_cast<uint32_t>(bits));
  vrStore32LE(p + 4, static_cast<uint32_t>(bits >> 32));
}

double GetDouble(const uint8_t* p) {
  // The high word is widened before the shift; shifting it by 32 as a 32-bit value would be
  // undefined.
  uint64_t bits = vrLoad32LE(p) | (uint64_t(vrLoad32LE(p + 4)) << 32);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// Looks for a zero byte inside the field, so a 15-byte name holds at most 14 characters. Without
// one, code reading the field as a C string would run on into the next field.
bool Terminated(const char* text, size_t size) { return std::memchr(text, 0, size) != nullptr; }

// Only the upper limit is tested: the bytes are unsigned, and 0, an empty slot, passes.
bool CardsIn(const uint8_t* cards, size_t n, uint8_t highest) {
  for (size_t i = 0; i < n; ++i)
    if (cards[i] > highest) return false;
  return true;
}
}  // namespace

// The marker is set after the fill, which would otherwise wipe it. A cleared record passes
// VivarRecordIsValid.
void VivarRecordClear(VivarGameRecord* record) {
  std::memset(record, 0, sizeof(*record));
  record->endMarker = VivarEndMarker;
}

// The caller provides room for VivarRecordSize bytes. Each field written here needs its
// counterpart in VivarRecordFromBytes, at the same offset and width.
void VivarRecordToBytes(const VivarGameRecord& r, uint8_t* out) {
  // No line below writes the reserved areas, so this fill is what makes them zero and keeps the
  // checksum repeatable.
  std::memset(out, 0, VivarRecordSize);
  vrStore32LE(out + O::checksum, r.checksum);
  vrStore32LE(out + O::playerCount, r.playerCount);
  vrStore32LE(out + O::endByScore, r.endByScore);
  vrStore32LE(out + O::dealsToPlay, r.dealsToPlay);
  vrStore32LE(out + O::dealsPlayed, r.dealsPlayed);
  vrStore32LE(out + O::targetScore, r.targetScore);
  vrStore32LE(out + O::defenceTricks, r.defenceTricks);
  vrStore32LE(out + O::takerOudlers, r.takerOudlers);
  vrStore32LE(out + O::takerPoints, r.takerPoints);
  vrStore32LE(out + O::dealer, r.dealer);
  vrStore32LE(out + O::currentPlayer, r.currentPlayer);
  vrStore32LE(out + O::phase, r.phase);
  // Names and ids are copied whole, so bytes after the terminator count in the checksum as well.
  std::memcpy(out + O::seatNames, r.seatNames, sizeof(r.seatNames));
  std::memcpy(out + O::seatIds, r.seatIds, sizeof(r.seatIds));
  out[O::leadSuit] = r.leadSuit;
  out[O::leader] = r.leader;
  vrStore32LE(out + O::takerMargin, static_cast<uint32_t>(r.takerMargin));
  vrStore32LE(out + O::cardsLeft, r.cardsLeft);
  PutI32s(out + O::scores, r.scores, 4);
  PutI32s(out + O::dealPoints, r.dealPoints, 4);
  std::memcpy(out + O::hands, r.hands, sizeof(r.hands));
  std::memcpy(out + O::chien, r.chien, 6);
  std::memcpy(out + O::trick, r.trick, 4);
  out[O::excuseDebtor] = r.excuseDebtor;
  std::memcpy(out + O::wonPiles, r.wonPiles, sizeof(r.wonPiles));
  std::memcpy(out + O::pileCounts, r.pileCounts, 4);
  std::memcpy(out + O::poigneeDeclared, r.poigneeDeclared, 4);
  out[O::declarationCount] = r.declarationCount;
  out[O::declarationIndex] = r.declarationIndex;
  std::memcpy(out + O::declarationSeats, r.declarationSeats, 4);
  std::memcpy(out + O::shownCards, r.shownCards, 15);
  std::memcpy(out + O::declarationDone, r.declarationDone, 4);
  PutDouble(out + O::gameClock, r.gameClock);
  vrStore32LE(out + O::petitAuBoutTaker, r.petitAuBoutTaker);
  vrStore32LE(out + O::petitAuBoutDefence, r.petitAuBoutDefence);
  std::memcpy(out + O::excuseHolder, r.excuseHolder, 4);
  std::memcpy(out + O::redealNotice, r.redealNotice, 4);
  out[O::contract] = r.contract;
  out[O::taker] = r.taker;
  out[O::chelemDeclared] = r.chelemDeclared;
  out[O::endMarker] = r.endMarker;
}

// Stops at the first field out of range. Fields are judged one by one; agreement between them,
// such as cardsLeft with the filled slots of a hand, is not part of the test.
int VivarRecordIsValid(const VivarGameRecord& r) {
  if (r.endMarker != VivarEndMarker) return 0;
  // All four are unsigned, so a stored -1 reads as a large value and fails the same test.
  if (r.dealer >= VivarSeatCount || r.currentPlayer >= VivarSeatCount || r.leader >= VivarSeatCount ||
      r.taker >= VivarSeatCount)
    return 0;
  if (r.contract > VivarGardeContre || r.leadSuit > VivarSuitExcuse || r.cardsLeft > 18) return 0;
  if (r.excuseDebtor >= VivarSeatCount && r.excuseDebtor != VivarSeatByteNone) return 0;
  // At most one declaration a seat.
  if (r.declarationCount > VivarSeatCount || r.declarationIndex > VivarSeatCount) return 0;
  // Counted figures stay within what a deal can give, and scores far below the
  // point where the count's arithmetic would overflow.
  if (r.takerPoints > 91 || r.takerOudlers > 3 || r.takerMargin < -91 || r.takerMargin > 91) return 0;
  for (int s = 0; s < VivarSeatCount; ++s) {
    // pileCounts says how much of a wonPiles row is in use. VivarEvaluateDealEnd copies that many
    // bytes into a local array, so a count above 78 would overrun it.
    if (r.pileCounts[s] > VivarCardCount || r.poigneeDeclared[s] > 3 || r.declarationSeats[s] >= VivarSeatCount)
      return 0;
    if (r.scores[s] < -VivarScoreLimit || r.scores[s] > VivarScoreLimit) return 0;
    if (r.dealPoints[s] < -VivarScoreLimit || r.dealPoints[s] > VivarScoreLimit) return 0;
    if (!Terminated(r.seatNames[s], VivarNameSize) || !Terminated(r.seatIds[s], VivarIdSize)) return 0;
    if (!CardsIn(r.hands[s], 18, VivarCardExcuse) || !CardsIn(r.wonPiles[s], VivarCardCount, VivarCardExcuse))
      return 0;
  }
  // The trick has a higher limit than the hands, because an empty place in it has its own byte
  // above the card codes.
  return CardsIn(r.chien, 6, VivarCardExcuse) && CardsIn(r.trick, VivarSeatCount, VivarTrickEmpty) &&
         CardsIn(r.shownCards, 15, VivarCardExcuse);
}

// Reads at fixed offsets up to VivarRecordSize without a length to test, so the caller must supply
// that many bytes. Working in a local record keeps rejected input from leaving the caller's record
// half overwritten.
int VivarRecordFromBytes(VivarGameRecord* record, const uint8_t* in) {
  VivarGameRecord r;
  VivarRecordClear(&r);
  r.checksum = vrLoad32LE(in + O::checksum);
  r.playerCount = vrLoad32LE(in + O::playerCount);
  r.endByScore = vrLoad32LE(in + O::endByScore);
  r.dealsToPlay = vrLoad32LE(in + O::dealsToPlay);
  r.dealsPlayed = vrLoad32LE(in + O::dealsPlayed);
  r.targetScore = vrLoad32LE(in + O::targetScore);
  r.defenceTricks = vrLoad32LE(in + O::defenceTricks);
  r.takerOudlers = vrLoad32LE(in + O::takerOudlers);
  r.takerPoints = vrLoad32LE(in + O::takerPoints);
  r.dealer = vrLoad32LE(in + O::dealer);
  r.currentPlayer = vrLoad32LE(in + O::currentPlayer);
  r.phase = vrLoad32LE(in + O::phase);
  std::memcpy(r.seatNames, in + O::seatNames, sizeof(r.seatNames));
  std::memcpy(r.seatIds, in + O::seatIds, sizeof(r.seatIds));
  r.leadSuit = in[O::leadSuit];
  r.leader = in[O::leader];
  r.takerMargin = static_cast<int32_t>(vrLoad32LE(in + O::takerMargin));
  r.cardsLeft = vrLoad32LE(in + O::cardsLeft);
  GetI32s(r.scores, in + O::scores, 4);
  GetI32s(r.dealPoints, in + O::dealPoints, 4);
  std::memcpy(r.hands, in + O::hands, sizeof(r.hands));
  std::memcpy(r.chien, in + O::chien, 6);
  std::memcpy(r.trick, in + O::trick, 4);
  r.excuseDebtor = in[O::excuseDebtor];
  std::memcpy(r.wonPiles, in + O::wonPiles, sizeof(r.wonPiles));
  std::memcpy(r.pileCounts, in + O::pileCounts, 4);
  std::memcpy(r.poigneeDeclared, in + O::poigneeDeclared, 4);
  r.declarationCount = in[O::declarationCount];
  r.declarationIndex = in[O::declarationIndex];
  std::memcpy(r.declarationSeats, in + O::declarationSeats, 4);
  std::memcpy(r.shownCards, in + O::shownCards, 15);
  std::memcpy(r.declarationDone, in + O::declarationDone, 4);
  r.gameClock = GetDouble(in + O::gameClock);
  r.petitAuBoutTaker = vrLoad32LE(in + O::petitAuBoutTaker);
  r.petitAuBoutDefence = vrLoad32LE(in + O::petitAuBoutDefence);
  std::memcpy(r.excuseHolder, in + O::excuseHolder, 4);
  std::memcpy(r.redealNotice, in + O::redealNotice, 4);
  r.contract = in[O::contract];
  r.taker = in[O::taker];
  r.chelemDeclared = in[O::chelemDeclared];
  // Replaces the marker that VivarRecordClear set, so the test below judges the one in the bytes.
  r.endMarker = in[O::endMarker];
  if (!VivarRecordIsValid(r)) return 0;
  *record = r;
  return 1;
}

// The sum leaves out its own four bytes, since storing it would change what it covers. The other
// 5,075 include the reserved areas, so a change there is noticed although VivarRecordFromBytes
// ignores it.
uint32_t VivarRecordChecksum(const uint8_t* bytes) {
  return vrCrc32(0, bytes + 4, VivarRecordSize - 4);
}

void VivarRecordSeal(uint8_t* bytes) { vrStore32LE(bytes, VivarRecordChecksum(bytes)); }

// The marker is compared first, which spares the sum when it is wrong. A match says that the bytes
// agree with their checksum, not that the fields are in range; VivarRecordIsValid decides that.
int VivarRecordChecksumOk(const uint8_t* bytes) {
  return bytes[O::endMarker] == VivarEndMarker && vrLoad32LE(bytes) == VivarRecordChecksum(bytes);
}
