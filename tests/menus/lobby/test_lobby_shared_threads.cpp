// The lobby thread and the screen at once, without the service: the thread
// rewrites the table's texts and serves the host's requests while the main
// thread reads the texts and the seat names under g_LobbyMutex and sets
// requests. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_thread_list.h"

namespace {

void NoSleep(double) {}

TEST(LobbyShared, ScreenReadsWhileTheThreadWrites) {
  glfw_StartThreadsAndTimer();
  lobby_ResetState();
  g_NetEnabled = 0;
  lobby_SetSleep(NoSleep);
  g_LobbyMutex = glfwCreateMutex();
  std::strcpy(g_LobbyPlayerId, "LINUXhost");
  std::strcpy(g_LobbyNickname, "Anna");
  g_LobbyHostMode = 1;
  g_LocalSeat = 0;
  ASSERT_EQ(lobby_CreateTable(2), 1);
  lobby_StartSession();
  ASSERT_GE(g_LobbyThread, 0);
  char text[LobbyTextSize], names[4][95], row[LobbyRowSize];
  int served = 0;
  for (int round = 0; round < 60; ++round) {
    int seat = 1 + round % 3;
    lobby_AskSeat(round % 2 == 0 ? g_LobbyRobotRequest : g_LobbyFreeRequest, seat);
    auto pending = [] {
      return lobby_RequestedSeat(g_LobbyRobotRequest) != LobbyNoSeat ||
             lobby_RequestedSeat(g_LobbyFreeRequest) != LobbyNoSeat;
    };
    for (int i = 0; i < 2000 && pending(); ++i) {
      lobby_CopyShared(text, sizeof text, g_LobbyOwnTableText);
      lobby_GetSeatNames(names);
      lobby_CopyShared(row, sizeof row, g_LobbyLocalRow);
      glfwSleep(0.0005);
    }
    if (!pending()) ++served;
  }
  lobby_StopThread();
  EXPECT_EQ(served, 60);
  EXPECT_EQ(g_LobbyThread, -1);
  EXPECT_EQ(g_NetThreadRun, 0);
  // The last six rounds: seat 1 robot, 2 free, 3 robot, 1 free, 2 robot, 3 free.
  lobby_CopyShared(row, sizeof row, g_LobbyLocalRow);
  EXPECT_STREQ(row, "M101PAnnaIDLINUXhost2PnoneID:0x00003PROBOT1ID:0xfffffffe4PnoneID:0x0000");
  EXPECT_EQ(lobby_ReadWaiting("LINUXhost"), 2);
  GLFWmutex mutex = g_LobbyMutex;
  g_LobbyMutex = nullptr;
  glfwDestroyMutex(mutex);
  lobby_SetSleep(nullptr);
  lobby_ResetState();
}

}  // namespace
