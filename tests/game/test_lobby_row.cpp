/*
 * Takes lobby rows apart and builds texts and new rows from them. A row is a head (M and a number
 * of deals, or P and a score) followed by up to four seat entries, each a seat number from 1, P,
 * the nickname, ID with or without a colon, and the identifier. The functions count seats from 0.
 * lobby_FormatSeatList also fills the global g_LobbySeatNames, which the tests read after the
 * call.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/lobby_row.h"

namespace {

TEST(LobbyRow, ParsesTheHead) {
  struct Row {
    const char* row;
    int result, target;
    const char* head;
  };
  // The digit before a seat's P belongs to the seat: M101P is 10 deals, then seat 1. In P500J41P
  // the target stops at the J, while the head keeps J4.
  const Row rows[] = {
      {"M101PAceID0123ab2PnoneID0x0000", 0, 10, "M10"},
      {"M41PAceID0123ab", 0, 4, "M4"},
      {"P10001PAceID0123ab", 1, 1000, "P1000"},
      {"P5001PAceID0123ab", 1, 500, "P500"},
      {"P500J41PROBOT0________ID0xffffffff", 1, 500, "P500J4"},
  };
  for (const Row& r : rows) {
    int target = -1;
    char head[32] = "";
    EXPECT_EQ(lobby_RowParseKind(head, sizeof head, &target, r.row), r.result) << r.row;
    EXPECT_EQ(target, r.target) << r.row;
    EXPECT_STREQ(head, r.head);
  }
  // An unknown kind returns 0, the same as a row counted in deals, so only the target left at 77
  // tells them apart.
  int target = 77;
  EXPECT_EQ(lobby_RowParseKind(nullptr, 0, &target, "X101PAceID1"), 0);
  EXPECT_EQ(target, 77);
  EXPECT_EQ(lobby_RowParseKind(nullptr, 0, &target, nullptr), 0);
  EXPECT_EQ(target, 77);
}

TEST(LobbyRow, SeatIdentifiers) {
  char id[64];
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, "M41PAceID0123ab2PnoneID0x0000", 0), 1);
  EXPECT_STREQ(id, "0123ab");
  const char* row = "M41PAceID0123ab2PBobID:WIN32aa3PROBOT1ID:0xfffffffe4PnoneID:0x0000";
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, row, 2), 1);
  EXPECT_STREQ(id, "0xfffffffe");
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, row, 1), 1);
  EXPECT_STREQ(id, "WIN32aa");
  char solo[512];
  std::snprintf(solo, sizeof solo, kLobbySoloRowFormat, "Ace", "WIN32aa");
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, solo, 1), 1);
  EXPECT_STREQ(id, "xffffffff");  // written without a colon: a robot is told by "xff"
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, kLobbyRobotRow, 3), 1);
  EXPECT_STREQ(id, "ree");
  // A missing seat or an entry without ID returns 0 and leaves the caller's buffer alone.
  std::strcpy(id, "untouched");
  EXPECT_EQ(lobby_RowGetSeatId(id, sizeof id, "M41PAceID0123ab", 2), 0);
  EXPECT_STREQ(id, "untouched");
  EXPECT_EQ(lobby_RowGetSeatId(id, sizeof id, "M41PAce", 0), 0);
  EXPECT_STREQ(id, "untouched");
}

TEST(LobbyRow, NicknamesHoldingIdOrASeatMark) {
  // Taking the first ID would split DIDIER into the name D and the identifier IERID0123ab; taking
  // the last 2P would shorten A2PB to B.
  const char* row = "M41PDIDIERID0123ab2PA2PBID:WIN32cc3PIDRISID:WIN32dd4PnoneID:0x0000";
  char id[64];
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, row, 0), 1);
  EXPECT_STREQ(id, "0123ab");
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, row, 1), 1);
  EXPECT_STREQ(id, "WIN32cc");
  ASSERT_EQ(lobby_RowGetSeatId(id, sizeof id, row, 2), 1);
  EXPECT_STREQ(id, "WIN32dd");
  char text[512];
  EXPECT_EQ(lobby_FormatSeatList(text, sizeof text, row), 3);
  EXPECT_STREQ(g_LobbySeatNames[0], "DIDIER");
  EXPECT_STREQ(g_LobbySeatNames[1], "A2PB");
  EXPECT_STREQ(g_LobbySeatNames[2], "IDRIS");
  EXPECT_STREQ(g_LobbySeatNames[3], "---");
}

TEST(LobbyRow, DescriptionTexts) {
  char text[512];
  // No dictionary is given, so the keys themselves appear in the text. The number after TR099 or
  // TR103 is the free seats, 4 - 2 = 2, while the return value counts the taken ones.
  const char* twoFree = "M101PAceID0123ab2PBobID:WIN32aa3PnoneID0x00004PnoneID0x0000";
  EXPECT_EQ(lobby_FormatTableText(text, sizeof text, twoFree), 2);
  EXPECT_STREQ(text, "TR045 TR099 2 TR100.\nAce\nBob\n---\n---\n");
  EXPECT_EQ(lobby_FormatOwnTableText(text, sizeof text, twoFree), 2);
  EXPECT_STREQ(text, "TR103 2 TR100.\nAce\nBob\n---\n---\n");
  const char* full = "M101PAceID0123ab2PBobID:WIN32aa3PCyID:LINbb4PDeeID:OSXcc";
  EXPECT_EQ(lobby_FormatOwnTableText(text, sizeof text, full), 4);
  EXPECT_STREQ(text, "TBL_01\nAce\nBob\nCy\nDee\n");  // not "waiting for 0"
  EXPECT_EQ(lobby_FormatSeatList(text, sizeof text, twoFree), 2);
  EXPECT_STREQ(text, "TR033\nAce\nBob\n---\n---");

  char solo[512];
  std::snprintf(solo, sizeof solo, kLobbySoloRowFormat, "Ace", "WIN32aa");
  EXPECT_EQ(lobby_FormatTableText(text, sizeof text, solo), 4);
  EXPECT_STREQ(text, "TR046 TR099 0 TR018.\nAce\nROBOT0\nROBOT1\nROBOT2\n");
  EXPECT_EQ(lobby_FormatTableText(text, sizeof text, kLobbyRobotRow), 3);
  EXPECT_STREQ(text, "TR046 TR099 1 TR018.\nROBOT0\nROBOT1\nROBOT2\n---\n");
  EXPECT_EQ(lobby_FormatTableText(text, sizeof text, "M41PAceID0123ab"), 1);
  EXPECT_STREQ(text, "TR044 TR099 3 TR100.\nAce\n---\n---\n---\n");
  EXPECT_EQ(lobby_FormatTableText(text, sizeof text, "P10001PAceID0123ab"), 1);
  EXPECT_EQ(std::string(text).substr(0, 5), "TR047");
  // A row cut short after seat 2's entry.
  EXPECT_EQ(lobby_FormatSeatList(text, sizeof text, "P5001PAceID0123ab2PBobID:WIN32aa3PCy"), 2);
  EXPECT_STREQ(g_LobbySeatNames[2], "---");
  EXPECT_STREQ(g_LobbySeatNames[3], "---");

  lobby_FormatRobotTableText(text, sizeof text);
  // Without a row the fourth seat's line is blank, where kLobbyRobotRow gave three dashes.
  EXPECT_STREQ(text, "TR046 TR099 1 TR018.\nROBOT0\nROBOT1\nROBOT2\n\n");
  auto dico = [](const char* id) -> const char* { return std::string(id) == "TR046" ? "500 points" : nullptr; };
  lobby_FormatRobotTableText(text, sizeof text, dico);
  EXPECT_EQ(std::string(text).substr(0, 10), "500 points");
}

TEST(LobbyRow, RewritingOneSeat) {
  const char* row = "M41PAceID0123ab2PnoneID0x00003PnoneID0x00004PnoneID0x0000";
  char out[512];
  // Index 2 is the third seat, and the new entry brings its own number 3. The result is wrapped as
  // waiting='...', so the buffer needs room for more than the row itself.
  ASSERT_EQ(lobby_RowSpliceSeat(out, sizeof out, row, 2, "3PBobID:WIN32aa"), 1);
  EXPECT_STREQ(out, "waiting='M41PAceID0123ab2PnoneID0x00003PBobID:WIN32aa4PnoneID0x0000'");
  // The last entry has no seat mark after it and runs to the end of the row.
  ASSERT_EQ(lobby_RowSpliceSeat(out, sizeof out, row, 3, "4PROBOT2ID:0xfffffffd"), 1);
  EXPECT_STREQ(out, "waiting='M41PAceID0123ab2PnoneID0x00003PnoneID0x00004PROBOT2ID:0xfffffffd'");
  EXPECT_EQ(lobby_RowSpliceSeat(out, sizeof out, "M41PAceID0123ab", 1, "2PBobID:1"), 0);  // entries missing
  EXPECT_EQ(lobby_RowSpliceSeat(out, 20, row, 1, "2PBobID:1"), 0);  // does not fit: nothing half-written
  EXPECT_STREQ(out, "");
}

TEST(LobbyRow, CutName) {
  char name[16];
  lobby_CutName(name, sizeof name, "ROBOT2________");
  EXPECT_STREQ(name, "ROBOT2");
  lobby_CutName(name, sizeof name, "Ace");
  EXPECT_STREQ(name, "Ace");
  // Size 4 leaves room for three letters and the terminator.
  lobby_CutName(name, 4, "Bartholomew");
  EXPECT_STREQ(name, "Bar");
}

}  // namespace
