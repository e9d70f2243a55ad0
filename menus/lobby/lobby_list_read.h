// A choosing guest's list read, off the main thread, and the count of the
// service's lost answers.
//
// Each 4-second tick starts one read on a worker (menus/workers) and the
// screen shows its rows in the frame it ends, so that the window keeps
// drawing however long the service takes. A read that ends without an
// answer (a request failed to connect, send or receive), or that has had no
// answer for kLobbyReadPatience seconds (left to end on its own, its rows
// dropped), is one lost answer; then the next read starts
// kLobbyRetryPause seconds after the lost one began, without waiting for the
// tick. Any answer clears the count (a read that has answers coming is a
// slow service, not a silent one: it goes on). LobbyLostAnswersToFail lost
// answers in a row end the lobby with the code that says the service does
// not answer: a hung service within two patiences of the first read it
// leaves unanswered (at most a tick after it hung), a gone one within a
// retry pause; a single lost answer while the service is otherwise up does
// not end it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "menus/lobby/lobby_state.h"
#include "menus/workers/worker_copy.h"

enum { LobbyLostAnswersToFail = 2 };
// A service that answers each request within 6 s is never taken for a
// silent one; a hung one is told within two patiences and a tick.
constexpr double kLobbyReadPatience = 8.0;
constexpr double kLobbyRetryPause = 2.0;    // a service restarting is back within it

// The lost answers in a row: the list reader's, and the lobby thread's
// (lobby_thread_requests.h) by the same rule.
struct LobbyAnswerCount {
  int lostInRow = 0;
};
// Counts one answer (answered true) or one lost answer; true when the
// service counts as gone (LobbyLostAnswersToFail lost answers in a row).
bool lobby_CountAnswer(LobbyAnswerCount* count, bool answered);

// One read's requests and their answers; nothing in it is shared.
struct LobbyListRead {
  int offset;                               // the page read (g_LobbyListOffset)
  uint8_t withStart;                        // also the session's first reads
  char ownKey[LobbyTextSize];               // the player's identifier (withStart)
  uint8_t ownRowRead;                       // ownRow holds the player's own row
  char ownRow[LobbyRowSize];
  uint8_t answered;                         // every request had its answer
  uint8_t lost;                             // a request had none (the read ended there)
  char rows[LobbyListSlots][LobbyRowSize];  // the page's candidate rows, "" for none
};

// The requests of a read of out->offset (and the session's first reads when
// out->withStart): the rows that name a host whose heartbeat can be read.
// Stops at the first request without an answer (out->lost) or when run asks
// (MenuWorkerShouldStop). Each answer counts one in *answers (may be null).
// Any thread; touches nothing else shared.
void lobby_ReadListRows(LobbyListRead* out, const std::atomic<int>* run, std::atomic<int>* answers = nullptr);
// Describes a read's rows into the shared list texts and rows (a table with
// no free seat left out; on the first page from slot 1). Main thread.
void lobby_TakeListRows(const LobbyListRead& read);

// The screen's reads: one worker at a time. Main thread; now is the
// lobby's clock (lobby_Now), which does not go back while the list shows.
class LobbyListReader {
 public:
  enum Event {
    Nothing,  // no read ended
    Rows,     // a read answered: *out holds it (its page may have turned since: out->offset)
    Gone,     // the service counts as gone (no read runs any more)
  };
  // At a tick: starts a read of the page at offset (with the session's first
  // reads for ownKey when given) unless one runs.
  void OnTick(double now, int offset, const char* ownKey);
  // Every frame: what became of the read, and the retry after a lost answer.
  Event Poll(double now, LobbyListRead* out);
  // Drops the read under way (it ends on its own) and the count.
  void Stop();
  int LostInRow() const { return m_Count.lostInRow; }
  bool Reading() const { return m_Worker.Started(); }

 private:
  void Start(double now);
  Event Lost(double now);

  MenuWorkerCopy<LobbyListRead> m_Worker;
  LobbyAnswerCount m_Count;
  // The read under way: its page, its first reads' key, when it began and
  // when it last had an answer, and its answers (counted by the worker).
  int m_Offset = 0;
  std::string m_OwnKey;
  bool m_WithStart = false;
  double m_StartedAt = 0.0, m_AnsweredAt = 0.0;
  std::shared_ptr<std::atomic<int>> m_Answers;
  int m_AnswersSeen = 0;
  // After a lost answer, when the next read starts (-1: at the tick).
  double m_RetryAt = -1.0;
};
