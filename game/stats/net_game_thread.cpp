/*
 * Runs the network side of a game as a loop of cycles that ping the service, then, under the
 * game's mutex, send or fetch the record and write a heartbeat. Other code steers it through flags
 * such as g_SendPending, and it answers with g_PingFailed when the pings run out and
 * g_LeaveRequested when the game is over. The mutex must exist before the thread starts and
 * outlive vivar_NetThreadStop.
 */
#include "game/stats/net_game_thread.h"

#include <cstring>

#include "game/game_state.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "net/web_request.h"

GLFWmutex g_VivarGameMutex = nullptr;
GLFWthread g_NetThreadId = -1;
int32_t g_PingCredit = VivarPingCredit;
uint8_t g_SenderTurn = 0;
uint32_t g_LastSeenPlayer = VivarNoPlayerSeen;
int32_t g_HeartbeatSeat = 0;
std::atomic<uint8_t> g_LeaveRequested{0};

namespace {

void KeepAlive() {
  if (g_PingFailed.load()) {
    g_PingCredit = VivarPingCredit;
    return;
  }
  if (vivar_NetStopAsked()) return;
  char reply[64];
  // A good answer refills the credit, so only failures in a row count: a credit of 2 goes to 1, 0,
  // then -1, and the third failure turns the network off.
  if (vivar_NetRequest("ping", reply, sizeof reply) == WEB_OK) {
    g_PingCredit = VivarPingCredit;
  } else if (--g_PingCredit < 0) {
    g_NetEnabled = 0;
    g_PingFailed = 1;
  }
}

bool SeatNameIsRobot(uint32_t seat) {
  return seat < 4 && strnlen(g_SeatNames[seat], sizeof g_SeatNames[seat]) >= 3 &&
         std::strstr(g_SeatNames[seat], "xff") != nullptr;
}

}  // namespace

int vivar_NetGameCycle() {
  // The ping runs before the lock is taken, so waiting for its answer does not keep other threads
  // from the record.
  KeepAlive();
  glfwLockMutex(g_VivarGameMutex);
  const uint32_t current = g_VivarGame.currentPlayer;
  if (g_GameSynced) {
    g_SenderTurn = 0;
    if (current != g_LastSeenPlayer) {
      g_LastSeenPlayer = current;
      g_TurnStartTime = vivar_NetClock();
      if (g_LocalSeat != 0)
        for (VivarDepartedSeat& d : g_DepartedSeat) d = {VivarNoSeat, 0};
    }
    if (!g_SendPending) {
      if (g_NetGameOver) {
        g_LeaveRequested = 1;
        glfwUnlockMutex(g_VivarGameMutex);
        return 1;
      }
      // The host plays the robots' seats.
      int32_t acting = g_LocalSeat;
      // With local seat 0 and seat 2 to play, a robot's name there makes acting 2: nothing is
      // fetched, and the heartbeat goes out for seat 2.
      if (g_RobotsInGame && g_LocalSeat == 0 && SeatNameIsRobot(current)) acting = static_cast<int32_t>(current);
      if (acting != static_cast<int32_t>(current)) {
        g_ReceiveRequested = 0;
        vivar_NetGameReceiveRecord(g_SessionText);
      }
      g_SenderTurn = 1;
      g_HeartbeatSeat = acting;
    } else if (vivar_NetGameSendRecord(g_SessionText)) {
      g_SendPending = 0;
      if (g_NetGameOver) {
        g_LeaveRequested = 1;
        glfwUnlockMutex(g_VivarGameMutex);
        return 1;
      }
    }
    vivar_NetGameHeartbeat(g_HeartbeatSeat, vivar_NetClock());
  } else {
    // The mark is cleared only once the record went out, so a failed send
    // is tried again at the next cycle.
    if (g_SendPending && vivar_NetGameSendRecord(g_SessionText)) g_SendPending = 0;
    if (static_cast<int32_t>(current) == g_LocalSeat) {
      if (g_ReceiveRequested) {
        g_ReceiveRequested = 0;
        vivar_NetGameReceiveRecord(g_SessionText);
      }
    } else {
      g_ReceiveRequested = 0;
      vivar_NetGameReceiveRecord(g_SessionText);
    }
    vivar_NetGameHeartbeat(g_LocalSeat, vivar_NetClock());
  }
  glfwUnlockMutex(g_VivarGameMutex);
  return 0;
}

void vivar_NetGameThread(void* arg) {
  bool first = arg != nullptr;
  for (;;) {
    if (!g_NetThreadRun.load() && !first) break;
    // A first cycle asked for directly runs whole; the thread's own cycles
    // stop their tries as soon as they are asked to.
    vivar_NetSetStopWatch(!first);
    first = false;
    if (vivar_NetGameCycle()) break;
    if (g_NetThreadRun.load()) glfwSleep(0.1);
  }
  vivar_NetSetStopWatch(false);
}

GLFWthread vivar_NetThreadStart() {
  // Raised before the thread is created, since a thread that reads 0 here leaves its loop without
  // a cycle.
  g_NetThreadRun = 1;
  g_NetThreadId = glfwCreateThread(vivar_NetGameThread, nullptr);
  if (g_NetThreadId < 0) g_NetThreadRun = 0;
  return g_NetThreadId;
}

void vivar_NetThreadStop() {
  g_NetThreadRun = 0;
  // The wait lasts until the running cycle ends, and a cycle locks g_VivarGameMutex, so a caller
  // holding that mutex could wait forever.
  if (g_NetThreadId >= 0) glfwWaitThread(g_NetThreadId, GLFW_WAIT);
  g_NetThreadId = -1;
}

void vivar_NetThreadReset() {
  g_VivarGameMutex = nullptr;
  g_NetThreadId = -1;
  g_PingCredit = VivarPingCredit;
  g_SenderTurn = 0;
  g_LastSeenPlayer = VivarNoPlayerSeen;
  g_HeartbeatSeat = 0;
  g_LeaveRequested = 0;
}
