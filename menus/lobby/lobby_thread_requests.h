// The lobby thread's requests: the thread never waits on the service for
// more than the lobby's patience, and the window never waits on the thread
// for a request.
//
// During a cycle (lobby_ThreadCycle, in a LobbyCycleScope) each request is
// sent from a worker (menus/workers) and waited for up to kLobbyReadPatience
// on the lobby's clock; one without an answer by then (or that failed to
// connect, send or receive) is a lost answer, left to end on its own. The
// lost answers are counted by the list reader's rule (lobby_CountAnswer):
// when it says the service is gone the lobby fails with the code whose
// words say the service does not answer (kVivarReasonNoService), and the
// thread sends nothing more until the next session. A loop asked to stop
// (lobby_StopThread) sends nothing more and stops waiting at once, so the
// window's wait for the thread is a moment, not a request.
//
// A lobby command's worker (lobby_command.h) sends its requests the same
// way and stops as the loop does once its run flag is cleared.
#pragma once
#include <atomic>
#include <cstddef>

// Marks the calling thread as the lobby loop's (lobby_ThreadProc).
void lobby_MarkLoopThread();
// Marks the calling thread as a lobby command's worker whose run flag is
// run (MenuWorkerShouldStop).
void lobby_MarkCommandThread(const std::atomic<int>* run);
bool lobby_OnCommandThread();
// True on the loop's thread once it has been asked to stop, or on a
// command's worker once its command was dropped: what is left of its cycle
// or command sends nothing and fails nothing.
bool lobby_ThreadStopping();

// Requests made on the calling thread while one lives are the cycle's.
class LobbyCycleScope {
 public:
  LobbyCycleScope();
  ~LobbyCycleScope();
  LobbyCycleScope(const LobbyCycleScope&) = delete;
  LobbyCycleScope& operator=(const LobbyCycleScope&) = delete;
};
bool lobby_InCycle();

// Within one, lost answers are still counted (and once the service counts
// as gone nothing more is sent) but the lobby does not fail: requests whose
// failure never failed anything (the game start's statistics).
class LobbyQuietScope {
 public:
  LobbyQuietScope();
  ~LobbyQuietScope();
  LobbyQuietScope(const LobbyQuietScope&) = delete;
  LobbyQuietScope& operator=(const LobbyQuietScope&) = delete;
};

// One of the cycle's requests: lobby_Request's result, WEB_RECV_FAILED for
// one left without an answer, WEB_SEND_FAILED for one not sent (the service
// gone, the loop stopping).
int lobby_CycleRequest(const char* command, char* reply, size_t replySize);

// The cycles' (or the command's) lost answers in a row; their count back to
// none (a new session or command: no cycle or command may run meanwhile).
int lobby_CycleLostInRow();
void lobby_ResetCycleAnswers();
