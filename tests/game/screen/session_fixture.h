// The game module reset, the window layer up on its null back end (threads,
// locks and the clock), and the service host set to the loopback address.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/screen/game_session.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"

// The global stats player points at this fixture's own score and level, so a test reads them here
// directly, and both start at zero because googletest builds a new fixture for each test.
class SessionTest : public testing::Test {
 protected:
  void SetUp() override {
    glfw_SetBackend(&window);
    ASSERT_EQ(glfwInit(), 1);
    vivar_ResetGameState();
    vivar_NetSetServiceHost("127.0.0.1");
    g_NetThreadStartDelay = 0.0;
    g_VivarStatsPlayer = VivarStatsPlayer{};
    g_VivarStatsPlayer.playerId = "WIN3200:11:22:33:44:55";
    g_VivarStatsPlayer.nickname = "Alice";
    g_VivarStatsPlayer.score = &score;
    g_VivarStatsPlayer.level = &level;
  }
  void TearDown() override {
    // The thread goes first: the mutex and game state released next are ones it could still be
    // using.
    vivar_NetThreadStop();
    if (g_VivarGameMutex) glfwDestroyMutex(g_VivarGameMutex);
    vivar_ResetGameState();
    doDivivivizSetRequestTimeout(0);
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  static void RequestScreen(void*, const char* type) { screens().push_back(type); }
  // A function-local static, reachable from the captureless callback; it outlives each test, so
  // Open empties it.
  static std::vector<std::string>& screens() {
    static std::vector<std::string> list;
    return list;
  }
  // Only fills the request and starts nothing. The player id is read at the call, so a test
  // wanting another sets it beforehand.
  VivarSessionOpen Open(const char* session, int player = 0) {
    screens().clear();
    VivarSessionOpen open;
    open.session = session;
    open.player = player;
    open.playerId = g_VivarStatsPlayer.playerId;
    open.requestScreen = RequestScreen;
    return open;
  }

  glfw_NullBackend window;
  int32_t score = 0;
  int32_t level = 0;
};
