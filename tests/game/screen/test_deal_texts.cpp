// The deal's texts by phase, through a dictionary that brackets each id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/rules/deal_phases.h"
#include "game/netsync/net_game_sync.h"
#include "game/screen/deal_texts.h"
#include "tests/game/game_fixture.h"

namespace {

// Results live in eight static buffers used in turn, so one format call can take several of them
// at once; the ninth call overwrites the first. An id longer than 13 characters is cut, since the
// brackets and the terminator share the 16 bytes.
const char* Dico(const char* id) {
  static char buffers[8][16];
  static int next = 0;
  char* b = buffers[next++ & 7];
  std::snprintf(b, 16, "<%s>", id);
  return b;
}

class DealTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGame();
    const char* names[4] = {"Ann", "Bob", "Cy", "Dee"};
    // The size 15 keeps at most 14 characters and the terminator.
    for (int seat = 0; seat < 4; ++seat) std::snprintf(g_VivarGame.seatNames[seat], 15, "%s", names[seat]);
    g_LocalSeat = 0;
  }
  VivarDealScreen s;
  VivarDealTexts t;
};

// The texts number the seats from 1, so seat 0 reads "1: Ann". The local seat 1 is left out
// although it has a time of its own, 99.0. Seat 0 with 12.5 gets TR051, while 0.0 and 0.4 both get
// TR050: a time just above zero is treated like zero.
TEST_F(DealTexts, SeatsNotReadyListEveryOtherSeat) {
  g_GameSynced = 0;
  g_LocalSeat = 1;
  const double times[4] = {12.5, 99.0, 0.0, 0.4};
  VivarBuildDealTexts(s, Dico, times, t);
  EXPECT_STREQ(t.partText, "<TR032>");
  EXPECT_STREQ(t.resultText,
               "\n\n\n<TR018> 1: Ann <TR051>...\n\n<TR018> 3: Cy <TR050>...\n\n<TR018> 4: Dee <TR050>...");
  EXPECT_EQ(t.resultShown, 1);
}

// The phase is left as ResetGame sets it. A contract's text id is 8 plus its number: contract 2
// gives TR010 here, and the later tests get TR011 for 3 and TR009 for 1.
TEST_F(DealTexts, Bidding) {
  g_VivarGame.dealer = 3;
  g_VivarGame.currentPlayer = 1;
  g_VivarGame.contract = 2;
  g_VivarGame.taker = 0;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText, "<TR018> 2: Bob <TR049>.");
  EXPECT_STREQ(t.partText2, "<TR048> <TR010> Ann.");
  EXPECT_STREQ(t.playerScores[3], "Dee :\n<TR008>");
  EXPECT_STREQ(t.playerScores[0], "Ann :\n<TR010>");
  EXPECT_STREQ(t.playerScores[1], "Bob\n");
  // The local turn after everybody passed: the notice blinks.
  g_VivarGame.currentPlayer = 0;
  // With no contract there is no bid to name, so the second line becomes a single space, not an
  // empty string.
  g_VivarGame.contract = 0;
  s.table.allPassedNotice = 1;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText, "<TR038>");
  EXPECT_EQ(t.partTextBlinks, 1);
  EXPECT_STREQ(t.partText2, " ");
}

// The first line names the taker during the play, seat 2 as "3: Cy", but the leader once the trick
// is seen, seat 1 as "2: Bob".
TEST_F(DealTexts, PlayAndTrick) {
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.taker = 2;
  g_VivarGame.contract = 3;
  g_VivarGame.chelemDeclared = 1;
  g_VivarGame.leader = 1;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.leadSuit = 5;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText, "<TR018> 3: Cy\n<TR016> <TR019> <TR011> + chelem\n");
  EXPECT_STREQ(t.playerInfos[1], "Bob <TR026>:\n<TR025>");
  EXPECT_STREQ(t.playerInfos[0], "Ann");
  EXPECT_STREQ(t.partText2, "<TR030>");
  EXPECT_EQ(t.partText2Blinks, 1);
  s.saveNoticeFrames = 10;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText2, "<TR145>");
  // Just the phase changes before this build: the second line goes blank although the local seat
  // is still the current player.
  g_VivarGame.phase = VivarPhaseTrickSeen;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText, "<TR018> 2: Bob\n<TR020>");
  EXPECT_STREQ(t.partText2, " ");
}

TEST_F(DealTexts, DiscardPoigneeAndResult) {
  g_VivarGame.phase = VivarPhaseDiscard;
  g_VivarGame.taker = 3;
  g_VivarGame.contract = 1;
  g_VivarGame.currentPlayer = 3;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText, "<TR018> 4: Dee <TR029>");
  EXPECT_STREQ(t.partText2, "<TR018> 4: Dee <TR048> <TR009>.");
  g_VivarGame.phase = VivarPhasePoigneeSeen;
  g_VivarGame.declarationSeats[0] = 3;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText, "<TR042>\n<TR018> 4: Dee");
  g_VivarGame.phase = VivarPhaseResult;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.dealsToPlay = 5;
  // The number shown is dealsPlayed plus one, so 1 reads as 2.
  g_VivarGame.dealsPlayed = 1;
  VivarBuildDealTexts(s, Dico, nullptr, t);
  EXPECT_STREQ(t.partText, "<TR027> 2\n");
  EXPECT_EQ(t.resultShown, 1);
  EXPECT_NE(std::strstr(t.resultText, "<TR060>"), nullptr);
}

}  // namespace

namespace {
// Seats that left a network game on the bottom line: an idle seat for a
// program other than the host's (its own player reads "TR116"), a silent
// seat above 0 for everybody else; nothing when the others are robots or
// the game is already lost.
TEST_F(DealTexts, IdleAndSilentSeatsOnTheBottomLine) {
  // An idle or silent value of -1 means that no seat left in that way.
  struct Case {
    int local, idle, silent;
    uint8_t lost, robots;
    const char* line;
  };
  // TR028 is the ordinary line while another seat is on turn. In the first row the local seat is 1
  // and seat 2 is idle, so the line names Cy with TR115 instead.
  const Case cases[] = {
      {1, 2, -1, 0, 0, "Cy <TR115>"},
      {2, 2, -1, 0, 0, "<TR116>"},
      {0, 2, -1, 0, 0, "<TR028>"},  // the host is not told
      {1, 2, -1, 1, 0, "<TR028>"},  // the game is lost
      {1, -1, 3, 0, 0, "Dee <TR112>"},
      {0, -1, 3, 0, 0, "Dee <TR112>"},
      {3, -1, 3, 0, 0, "<TR028>"},  // its own player
      {1, -1, 0, 0, 0, "<TR028>"},  // seat 0 is never reported silent
      {1, -1, 3, 0, 1, "<TR028>"},  // the others are robots
  };
  for (const Case& c : cases) {
    ResetGame();
    const char* names[4] = {"Ann", "Bob", "Cy", "Dee"};
    for (int seat = 0; seat < 4; ++seat) {
      std::snprintf(g_VivarGame.seatNames[seat], 15, "%s", names[seat]);
      std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "%s", c.robots && seat != c.local ? "0xffffffff" : "id");
    }
    g_GameSynced = 1;
    g_LocalSeat = c.local;
    g_VivarGame.phase = VivarPhasePlay;
    // The turn must not be local, or the local player's own prompt would take the place of TR028.
    // The mask wraps the seat: local 3 gives 4 & 3 = 0.
    g_VivarGame.currentPlayer = static_cast<uint32_t>((c.local + 1) & 3);  // another seat's turn
    g_DepartedSeat[VivarDepartedIdle] = {c.idle, 0};
    g_DepartedSeat[VivarDepartedSilent] = {c.silent, 0};
    g_PingFailed = c.lost;
    VivarBuildDealTexts(s, Dico, nullptr, t);
    EXPECT_STREQ(t.partText2, c.line) << "local " << c.local << " idle " << c.idle << " silent " << c.silent;
  }
  g_PingFailed = 0;
}
}  // namespace
