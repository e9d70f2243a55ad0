/*
 * Checks how a game record becomes a flat byte image and is read back, using one sample record for
 * every test. Encoding puts fields at fixed little-endian offsets; decoding refuses an image
 * holding an out-of-range value and leaves its target alone. The checksum is a separate step on
 * bytes already encoded, so the order is encode, seal, verify.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/codecs/crc.h"
#include "game/rules/game_record.h"
#include "tests/game/rules/rules_fixture.h"

namespace {
namespace O = VivarRecordOffset;

// The top byte is widened to unsigned before its shift, since 0xA1 moved up 24 bits would not fit
// a signed int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// Fields not set here, such as the player count of 4 and the end marker, keep the values they
// already have. Several values are negative or sit in an array's last slot, so a lost sign or
// wrong stride shows. They must stay decodable, as other tests read this record back.
VivarGameRecord Sample() {
  VivarRules rules;
  StartGame(rules);
  VivarGameRecord& r = rules.game;
  r.checksum = 0xA1B2C3D4;
  r.endByScore = 1;
  r.dealsToPlay = 10;
  r.dealsPlayed = 3;
  r.targetScore = 1000;
  r.defenceTricks = 5;
  r.takerOudlers = 2;
  r.takerPoints = 47;
  r.dealer = 1;
  r.currentPlayer = 2;
  r.phase = 6;
  std::strcpy(r.seatNames[3], "ROBOT2");
  std::strcpy(r.seatIds[1], "xffffffff");
  r.leadSuit = 5;
  r.leader = 3;
  r.takerMargin = -7;
  r.cardsLeft = 11;
  r.scores[0] = -1234;
  r.scores[3] = 99;
  r.dealPoints[2] = -58;
  r.hands[1][17] = 78;
  r.chien[5] = 57;
  r.trick[2] = 79;
  r.excuseDebtor = 2;
  r.wonPiles[3][77] = 77;
  r.pileCounts[3] = 78;
  r.poigneeDeclared[1] = 3;
  r.declarationCount = 1;
  r.declarationIndex = 1;
  r.declarationSeats[0] = 1;
  r.shownCards[14] = 76;
  r.declarationDone[0] = 1;
  r.gameClock = 123.5;
  r.petitAuBoutTaker = 1;
  r.petitAuBoutDefence = 1;
  r.excuseHolder[2] = 1;
  r.redealNotice[3] = 1;
  r.contract = 4;
  r.taker = 2;
  r.chelemDeclared = 1;
  return r;
}

TEST(GameRecord, FieldsSitAtTheirOffsetsLittleEndian) {
  VivarGameRecord r = Sample();
  std::vector<uint8_t> b(VivarRecordSize);
  VivarRecordToBytes(r, b.data());
  EXPECT_EQ(Le32(b, O::checksum), 0xA1B2C3D4u);
  EXPECT_EQ(Le32(b, O::playerCount), 4u);
  EXPECT_EQ(Le32(b, O::endByScore), 1u);
  EXPECT_EQ(Le32(b, 12), 10u);
  EXPECT_EQ(Le32(b, 16), 3u);
  EXPECT_EQ(Le32(b, 20), 1000u);
  EXPECT_EQ(Le32(b, 24), 5u);
  EXPECT_EQ(Le32(b, 28), 2u);
  EXPECT_EQ(Le32(b, 32), 47u);
  EXPECT_EQ(Le32(b, 36), 1u);
  EXPECT_EQ(Le32(b, 40), 2u);
  EXPECT_EQ(Le32(b, 44), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[48 + 3 * 15])), "ROBOT2");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[108 + 1023])), "xffffffff");
  // Identifiers take 1023 bytes a seat from 108, so they end at 108 + 4 x 1023 = 4200. The bytes
  // from there to 4580 must come out as zero.
  for (size_t i = 4200; i < 4580; ++i) ASSERT_EQ(b[i], 0) << i;
  EXPECT_EQ(b[4580], 5);
  EXPECT_EQ(b[4581], 3);
  EXPECT_EQ(static_cast<int32_t>(Le32(b, 4582)), -7);
  EXPECT_EQ(Le32(b, 4586), 11u);
  EXPECT_EQ(static_cast<int32_t>(Le32(b, 4590)), -1234);
  EXPECT_EQ(static_cast<int32_t>(Le32(b, 4590 + 12)), 99);
  EXPECT_EQ(static_cast<int32_t>(Le32(b, 4606 + 8)), -58);
  EXPECT_EQ(b[4622 + 18 + 17], 78);
  EXPECT_EQ(b[4694 + 5], 57);
  EXPECT_EQ(b[4700 + 2], 79);
  EXPECT_EQ(b[4704], 2);
  EXPECT_EQ(b[4705 + 3 * 78 + 77], 77);
  EXPECT_EQ(b[5017 + 3], 78);
  EXPECT_EQ(b[5021 + 1], 3);
  EXPECT_EQ(b[5025], 1);
  EXPECT_EQ(b[5026], 1);
  EXPECT_EQ(b[5027], 1);
  EXPECT_EQ(b[5031 + 14], 76);
  EXPECT_EQ(b[5046], 1);
  double clock;
  // The clock's eight bytes are joined as an integer, low word first, then copied bit for bit into
  // the double.
  uint64_t bits = Le32(b, 5050) | (uint64_t(Le32(b, 5054)) << 32);
  std::memcpy(&clock, &bits, 8);
  EXPECT_EQ(clock, 123.5);
  EXPECT_EQ(Le32(b, 5058), 1u);
  EXPECT_EQ(Le32(b, 5062), 1u);
  EXPECT_EQ(b[5066 + 2], 1);
  EXPECT_EQ(b[5070 + 3], 1);
  EXPECT_EQ(b[5074], 4);
  EXPECT_EQ(b[5075], 2);
  EXPECT_EQ(b[5076], 1);
  EXPECT_EQ(b[5077], 0);
  EXPECT_EQ(b[5078], 231);
}

TEST(GameRecord, RoundTripsThroughBytes) {
  VivarGameRecord r = Sample();
  std::vector<uint8_t> a(VivarRecordSize), b(VivarRecordSize);
  VivarRecordToBytes(r, a.data());
  VivarGameRecord back;
  ASSERT_EQ(VivarRecordFromBytes(&back, a.data()), 1);
  VivarRecordToBytes(back, b.data());
  EXPECT_EQ(a, b);
  EXPECT_EQ(back.gameClock, 123.5);
  EXPECT_EQ(back.scores[0], -1234);
}

TEST(GameRecord, OutOfRangeIndicesAreRejected) {
  struct Row {
    size_t offset;
    uint8_t value;
  };
  // Each row spoils one byte, which in a four-byte field changes only part of the number: 0x40 on
  // top of the margin -7 (0xFFFFFFF9) gives 0x40FFFFF9, over a billion. A trick slot may hold 79
  // for empty, so 80 is its first bad value.
  const Row rows[] = {
      {O::endMarker, 230},       {O::currentPlayer, 4},   {O::dealer, 7},          {O::leader, 4},
      {O::taker, 4},             {O::contract, 5},        {O::leadSuit, 7},        {O::cardsLeft, 19},
      {O::pileCounts + 2, 79},   {O::declarationCount, 5}, {O::declarationIndex, 5}, {O::declarationSeats + 3, 4},
      {O::poigneeDeclared, 4},   {O::excuseDebtor, 4},    {O::hands + 5, 79},      {O::chien, 80},
      {O::trick, 80},            {O::wonPiles + 100, 79}, {O::shownCards, 79},
      // Figures the count multiplies: a huge margin or score would overflow it.
      {O::takerMargin, 92},      {O::takerMargin + 3, 0x40}, {O::takerPoints, 92},  {O::takerOudlers, 4},
      {O::scores + 7, 0x40},     {O::scores + 3, 0xC0},   {O::dealPoints + 15, 0x40},
  };
  VivarGameRecord good = Sample();
  std::vector<uint8_t> bytes(VivarRecordSize);
  for (const Row& r : rows) {
    VivarRecordToBytes(good, bytes.data());
    bytes[r.offset] = r.value;
    VivarGameRecord target = good;
    // This mark is not in the image, so a decode that stored the scores before refusing would be
    // noticed.
    target.scores[1] = 4242;
    EXPECT_EQ(VivarRecordFromBytes(&target, bytes.data()), 0) << "offset " << r.offset;
    EXPECT_EQ(target.scores[1], 4242) << "a rejected record changes nothing";
  }
  // Names and identifiers must end inside their fields.
  VivarRecordToBytes(good, bytes.data());
  std::memset(&bytes[O::seatNames], 'A', 15);
  VivarGameRecord target;
  EXPECT_EQ(VivarRecordFromBytes(&target, bytes.data()), 0);
  VivarRecordToBytes(good, bytes.data());
  // The image was encoded afresh, so seat 2's unterminated identifier is the only cause for
  // refusal.
  std::memset(&bytes[O::seatIds + 1023 * 2], 'B', 1023);
  EXPECT_EQ(VivarRecordFromBytes(&target, bytes.data()), 0);
}

TEST(GameRecord, ChecksumCoversBytesFourOnward) {
  VivarGameRecord r = Sample();
  std::vector<uint8_t> b(VivarRecordSize);
  VivarRecordToBytes(r, b.data());
  VivarRecordSeal(b.data());
  // The first four bytes hold the checksum itself; summing them too would let storing it change
  // its own input.
  EXPECT_EQ(Le32(b, 0), vrCrc32(0, b.data() + 4, VivarRecordSize - 4));
  EXPECT_EQ(VivarRecordChecksumOk(b.data()), 1);
  // Byte 2000 lies in seat 1's identifier field (1131 to 2153), past the end of its text: unused
  // bytes count too.
  b[2000] ^= 0x10;  // one bit off
  EXPECT_EQ(VivarRecordChecksumOk(b.data()), 0);
  b[2000] ^= 0x10;
  b[5078] = 230;
  VivarRecordSeal(b.data());  // a right checksum does not save a wrong marker
  EXPECT_EQ(VivarRecordChecksumOk(b.data()), 0);
}

}  // namespace
