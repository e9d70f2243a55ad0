#include "menus/lobby/lobby_thread_requests.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/stats/failure_reasons.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_list_read.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"

namespace {

constexpr double kAnswerLookPause = 0.005;  // between two looks at a request under way

thread_local bool t_LoopThread = false;
thread_local const std::atomic<int>* t_CommandRun = nullptr;
thread_local int t_CycleDepth = 0;
thread_local int t_QuietDepth = 0;
// Touched by the cycles or a command only (one thread at a time: the screen
// stops the loop before a command and starts it after) and by a new session
// or command before it starts.
LobbyAnswerCount s_Count;

struct Answer {
  int result;
  char reply[LobbyRowSize];
};

// The request on a worker, waited for up to the patience; the loop's stop
// ends the wait at once (*stopped).
int WaitForAnswer(const char* command, char* reply, size_t replySize, bool* stopped) {
  const std::string sent = command;
  const size_t size = reply ? std::min(replySize, sizeof(Answer::reply)) : 0;
  const double began = lobby_Now();  // before the request can be on its way
  MenuWorkerCopy<Answer> worker;
  const bool started = worker.Start([sent, size](Answer* a, const std::atomic<int>*) {
    a->result = vivar_NetRequest(sent.c_str(), size ? a->reply : nullptr, size);
  });
  if (!started) return vivar_NetRequest(command, reply, replySize);  // no thread now: as before
  static thread_local Answer answer;
  for (;;) {
    if (worker.TakeOver(&answer)) {
      if (size) std::memcpy(reply, answer.reply, size);
      return answer.result;
    }
    if (lobby_ThreadStopping()) {
      *stopped = true;
      worker.Drop();
      return WEB_SEND_FAILED;
    }
    if (lobby_Now() - began > kLobbyReadPatience) {
      worker.Drop();
      return WEB_RECV_FAILED;
    }
    glfwSleep(kAnswerLookPause);
  }
}

}  // namespace

void lobby_MarkLoopThread() { t_LoopThread = true; }

void lobby_MarkCommandThread(const std::atomic<int>* run) { t_CommandRun = run; }
bool lobby_OnCommandThread() { return t_CommandRun != nullptr; }

bool lobby_ThreadStopping() {
  if (t_CommandRun) return MenuWorkerShouldStop(t_CommandRun);
  return t_LoopThread && g_NetThreadRun.load() == 0;
}

LobbyCycleScope::LobbyCycleScope() { ++t_CycleDepth; }
LobbyCycleScope::~LobbyCycleScope() { --t_CycleDepth; }
bool lobby_InCycle() { return t_CycleDepth > 0; }
LobbyQuietScope::LobbyQuietScope() { ++t_QuietDepth; }
LobbyQuietScope::~LobbyQuietScope() { --t_QuietDepth; }

int lobby_CycleRequest(const char* command, char* reply, size_t replySize) {
  if (lobby_ThreadStopping() || s_Count.lostInRow >= LobbyLostAnswersToFail) return WEB_SEND_FAILED;
  bool stopped = false;
  const int result = WaitForAnswer(command, reply, replySize, &stopped);
  if (stopped) return result;  // not the service's doing
  if (lobby_CountAnswer(&s_Count, lobby_Answered(result)) && t_QuietDepth == 0) lobby_Fail(kVivarReasonNoService);
  return result;
}

int lobby_CycleLostInRow() { return s_Count.lostInRow; }
void lobby_ResetCycleAnswers() { s_Count = LobbyAnswerCount(); }
