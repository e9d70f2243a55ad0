#include "menus/lobby/lobby_thread.h"

#include <cstdlib>
#include <cstring>

#include "game/netsync/net_game_sync.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_silence.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread_requests.h"

void lobby_SleepFor(double seconds);

GLFWthread g_LobbyThread = -1;

namespace {

void HostCycle() {
  char key[LobbyTextSize];
  std::memcpy(key, g_LobbyPlayerId, sizeof key);
  const uint32_t robot = g_LobbyRobotRequest;
  const uint32_t free = g_LobbyFreeRequest;
  const int robotSeat = lobby_RequestedSeat(robot);
  const int freeSeat = lobby_RequestedSeat(free);
  if (robotSeat != LobbyNoSeat) lobby_FillWithRobots(key, robotSeat);
  if (freeSeat != LobbyNoSeat) lobby_FreeSeat(key, freeSeat);
  int n = lobby_ReadWaiting(key);
  g_LobbySeatedCount = n;
  if (robotSeat != LobbyNoSeat) lobby_ClearServed(g_LobbyRobotRequest, robot);
  if (freeSeat != LobbyNoSeat) lobby_ClearServed(g_LobbyFreeRequest, free);
  lobby_WriteHeartbeat(key, g_LobbyLastTick);
  lobby_HostCheckSeats(key);
  if (n > 0) lobby_ReadReadyFlags(key);
  if (g_LobbyOwnReady) lobby_SetReady(key);
}

void GuestPresence(const char* key) {
  lobby_WriteHeartbeat(key, g_LobbyLastTick);
  lobby_CheckHostAlive(key);
  lobby_ReadSeatIds(key);
  lobby_ReadReadyFlags(key);
  if (g_LobbyOwnReady) lobby_SetReady(key);
  // Asked by the screen's tick; served here, so that the window never
  // waits for the service.
  if (g_LobbyClearReadyAsked.exchange(0) && !g_LobbyOwnReady) LobbyClearReady(key);
}

void GuestCycle() {
  char key[LobbyTextSize];
  lobby_CopyShared(key, sizeof key, g_LobbyHostKey);
  switch (g_LobbyState.load()) {
    case LobbySeated:
      g_LobbySeatedCount = lobby_ReadWaiting(key);
      GuestPresence(key);
      break;
    case LobbyWaitingStart: {
      int answer = lobby_IsGamePlaying(key);
      if (lobby_ThreadStopping()) break;  // cut short: no answer
      g_LobbyPlaying = static_cast<int8_t>(answer);
      if (answer != LobbyStarted) GuestPresence(key);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void lobby_ThreadCycle() {
  LobbyCycleScope cycle;  // its requests wait for the lobby's patience at most
  if (g_LobbyHostMode != 0)
    HostCycle();
  else
    GuestCycle();
}

void lobby_ThreadProc(void*) {
  lobby_MarkLoopThread();
  // The session's pause before the first cycle, here so that the window
  // never waits for it; cut short when the thread is asked to stop.
  for (int slice = 0; slice < LobbyFirstCycleSlices && g_NetThreadRun; ++slice)
    lobby_SleepFor(kLobbyFirstCyclePause / LobbyFirstCycleSlices);
  while (g_NetThreadRun) {
    lobby_ThreadCycle();
    if (g_NetThreadRun) lobby_SleepFor(kLobbyCyclePause);
  }
  g_NetThreadRun = 0;
}

void lobby_StartSession() {
  g_LobbyRobotRequest = 0;
  g_LobbyFreeRequest = 0;
  g_LobbyPlaying = 0;
  g_LobbySeatedCount = 0;
  g_LobbyClearReadyAsked = 0;
  lobby_ResetCycleAnswers();
  lobby_ForgetHeartbeats();  // a new table or a new seat: nothing seen yet
  lobby_Lock();
  g_LobbyTableKey[0] = 0;
  g_LobbyOwnTableText[0] = 0;
  std::memset(g_LobbyListTexts, 0, sizeof g_LobbyListTexts);
  std::memset(g_LobbyListRows, 0, sizeof g_LobbyListRows);
  lobby_Unlock();
  g_NetThreadRun = 1;
  g_LobbyThread = glfwCreateThread(lobby_ThreadProc, nullptr);
  if (g_LobbyThread < 0) std::exit(0);
}

void lobby_StopThread() {
  g_NetThreadRun = 0;
  if (g_LobbyThread >= 0) glfwWaitThread(g_LobbyThread, GLFW_WAIT);
  g_LobbyThread = -1;
}
