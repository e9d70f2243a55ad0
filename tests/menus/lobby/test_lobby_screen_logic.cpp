// The lobby screen's decisions without its items: the chat line and its
// history, the host's full-and-ready announcement, a guest's states and the
// error screen asked for once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/chat/vivar_chat.h"
#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_screen_logic.h"
#include "menus/lobby/lobby_state.h"

namespace {

class LobbyScreenLogic : public testing::Test {
 protected:
  void SetUp() override {
    lobby_ResetState();
    g_NetEnabled = 0;
    g_LocalSeat = 0;
    std::strcpy(g_LobbyPlayerId, "LINUXme");
    std::strcpy(g_LobbyNickname, "Bruno");
    std::memset(g_VivarChat.history, 0, sizeof g_VivarChat.history);
  }
  void TearDown() override { lobby_ResetState(); }
  // The row as the thread would have read it, described into the seat names.
  static int Describe(const char* row) {
    char text[LobbyTextSize];
    return lobby_FormatOwnTableText(text, sizeof text, row);
  }
  LobbyScreenState screen;
};

TEST_F(LobbyScreenLogic, ChatLineTakesFortyCharactersAndSendsOnlyText) {
  LobbyChatInput input;
  lobby_ChatReset(&input);
  EXPECT_EQ(lobby_ChatEditKey(&input, 294), LobbyChatSend);
  EXPECT_EQ(lobby_ChatSendLine(&input), 0);  // a line of spaces sends nothing
  for (int i = 0; i < 41; ++i) lobby_ChatEditKey(&input, 'a' + i % 26);
  EXPECT_EQ(input.length, 40);
  EXPECT_EQ(std::string(input.text), std::string("abcdefghijklmnopqrstuvwxyzabcdefghijklmn"));
  EXPECT_EQ(lobby_ChatEditKey(&input, 295), LobbyChatChanged);
  EXPECT_EQ(input.length, 39);
  EXPECT_EQ(input.text[39], ' ');
  lobby_ChatReset(&input);
  for (int key : {int('O'), int('k'), int('~'), int('!'), 312, 316, int('<')}) lobby_ChatEditKey(&input, key);
  EXPECT_EQ(std::string(input.text, input.length), "Ok!/.");
}

TEST_F(LobbyScreenLogic, ASentLineMovesTheWholeHistoryDown) {
  for (int i = 0; i < VivarChat::HistoryLines; ++i) std::snprintf(g_VivarChat.history[i], 16, "line %d", i);
  LobbyChatInput input;
  lobby_ChatReset(&input);
  for (char c : std::string("salut")) lobby_ChatEditKey(&input, c);
  ASSERT_EQ(lobby_ChatSendLine(&input, [](const char*) { return "Moi"; }), 1);
  // No chat server here: the line did not go out, and the note above it says so.
  EXPECT_STREQ(g_VivarChat.history[0], "CHAT_01");
  EXPECT_STREQ(g_VivarChat.history[1], "<Moi> salut");
  for (int i = 2; i < VivarChat::HistoryLines; ++i)
    EXPECT_EQ(std::string(g_VivarChat.history[i]), "line " + std::to_string(i - 2)) << i;  // line 3 kept
  EXPECT_EQ(input.length, 0);
  EXPECT_EQ(std::string(input.text), std::string(40, ' '));
}

TEST_F(LobbyScreenLogic, HostHearsTheFullReadyTableOnceUntilItChanges) {
  g_LobbyHostMode = 1;
  lobby_NewTableRow(g_LobbyLocalRow, sizeof g_LobbyLocalRow, 1);
  g_LobbySeatedCount = 1;
  EXPECT_EQ(lobby_ScreenTick(&screen).sound, -1);
  g_LobbySeatedCount = 2;
  EXPECT_EQ(lobby_ScreenTick(&screen).sound, LobbySoundJoined);
  EXPECT_EQ(lobby_ScreenTick(&screen).sound, -1);
  for (int s = 1; s <= 3; ++s) lobby_FillWithRobots("LINUXme", s);
  g_LobbySeatedCount = 4;
  g_LobbyOwnReady = 0;
  EXPECT_EQ(lobby_ScreenTick(&screen).sound, LobbySoundJoined);
  EXPECT_EQ(screen.startShown, 0);
  g_LobbyOwnReady = 1;
  EXPECT_EQ(lobby_ScreenTick(&screen).sound, LobbySoundStart);
  EXPECT_EQ(screen.startShown, 1);
  EXPECT_EQ(lobby_ScreenTick(&screen).sound, -1);  // once
  g_LobbySeatedCount = 3;                           // someone left
  lobby_ScreenTick(&screen);
  EXPECT_EQ(screen.startShown, 0);
  g_LobbySeatedCount = 4;
  EXPECT_EQ(lobby_ScreenTick(&screen).sound, LobbySoundStart);  // and again
  g_LobbyState = LobbyNetworkFailure;
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickToError);
  char code[LobbyErrorSize];
  lobby_GetErrorCode(code, sizeof code);
  EXPECT_STREQ(code, LOBBY_ERR_HOST_STATE);
}

TEST_F(LobbyScreenLogic, GuestFreedByItsHostSeesTheErrorOnce) {
  g_LobbyState = LobbySeated;
  g_LocalSeat = 1;
  g_LobbySeatedCount = Describe("M41PAnnaIDhost2PBrunoID:me3PnoneID0x00004PnoneID0x0000");
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickStay);
  g_LobbySeatedCount = Describe("M41PAnnaIDhost2PnoneID:0x00003PnoneID0x00004PnoneID0x0000");
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickToError);
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickStay);
  char code[LobbyErrorSize];
  lobby_GetErrorCode(code, sizeof code);
  EXPECT_STREQ(code, LOBBY_ERR_HOST_FREED);
  EXPECT_EQ(g_LobbyState, LobbyNetworkFailure);
}

TEST_F(LobbyScreenLogic, GuestWaitsForTheStartAndFollowsTheAnswer) {
  g_LobbyState = LobbySeated;
  g_LocalSeat = 1;
  g_LobbySeatedCount = Describe("M41PAnnaIDhost2PBrunoID:me3PROBOT1ID:0xfffffffe4PROBOT2ID:0xfffffffd");
  lobby_ScreenTick(&screen);
  EXPECT_EQ(g_LobbyState, LobbySeated);  // not ready yet
  g_LobbyOwnReady = 1;
  lobby_ScreenTick(&screen);
  EXPECT_EQ(g_LobbyState, LobbyWaitingStart);
  g_LobbyPlaying = LobbyStillWaiting;
  lobby_ScreenTick(&screen);
  EXPECT_EQ(g_LobbyState, LobbySeated);
  g_LobbyState = LobbyWaitingStart;
  g_LobbyPlaying = LobbyStarted;
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickToGame);
  g_LobbyPlaying = LobbyStartFailed;
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickToError);
  char code[LobbyErrorSize];
  lobby_GetErrorCode(code, sizeof code);
  EXPECT_STREQ(code, LOBBY_ERR_START_CHECK);
}

// The host started between two of the guest's ticks: the row is gone (no
// seat read), and only the thread's start answer tells the seated guest.
TEST_F(LobbyScreenLogic, ASeatedReadyGuestFollowsAStartItsScreenDidNotSee) {
  g_LobbyState = LobbySeated;
  g_LocalSeat = 1;
  g_LobbySeatedCount = 0;
  g_LobbyPlaying = LobbyStarted;
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickStay);  // not ready: no game of its own
  g_LobbyOwnReady = 1;
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickToGame);
  EXPECT_EQ(g_LobbyState, LobbyWaitingStart);
}

TEST_F(LobbyScreenLogic, ChoosingGuestReadsTheList) {
  g_LobbyPlaying = LobbyStarted;
  EXPECT_EQ(lobby_ScreenTick(&screen).action, LobbyTickShowList);
  EXPECT_EQ(g_LobbyPlaying, 0);
  EXPECT_EQ(g_LobbyListRows[1][0], 0);  // without the service only the robots' slot
}

}  // namespace
