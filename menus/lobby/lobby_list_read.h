// A choosing guest's list read, off the main thread, and the count of the
// service's lost answers across the screen's 4-second ticks.
//
// Each tick starts one read on a worker (menus/workers) and the screen shows
// its rows in the frame it ends, so that the window keeps drawing however
// long the service takes. A read that got no answer (a request failed to
// connect, send or receive), or that is still running at the next tick
// without a single answer since the last one (left to end on its own, its
// rows dropped), is one lost answer; an answer clears the count (a read
// still running that had answers meanwhile is a slow service, not a silent
// one: it goes on). LobbyLostAnswersToFail lost answers in a row end the
// lobby with the code that says the service does not answer: a gone or hung
// service ends it within two ticks of the first read it leaves unanswered,
// and a single lost answer while the service is otherwise up does not.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "menus/lobby/lobby_state.h"
#include "menus/workers/worker_copy.h"

enum { LobbyLostAnswersToFail = 2 };

// What one tick learnt of the service from the read started at the tick
// before.
enum LobbyTickAnswer {
  LobbyTickNoRead,    // no read was started (the first tick)
  LobbyTickAnswered,  // the read ended with every request answered
  LobbyTickLost,      // the read got no answer, or is still running
};

// The lost answers in a row.
struct LobbyAnswerCount {
  int lostInRow = 0;
};
// Counts one tick's answer; true when the service counts as gone
// (LobbyLostAnswersToFail lost answers in a row).
bool lobby_CountAnswer(LobbyAnswerCount* count, LobbyTickAnswer answer);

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

// The screen's reads: one worker at a time, left behind when it outlasts a
// tick. Main thread.
class LobbyListReader {
 public:
  // At a tick: counts the last read's answer, then starts a read of the
  // page at offset (with the session's first reads for ownKey when given).
  // True when the service counts as gone (no read is started then).
  bool OnTick(int offset, const char* ownKey);
  // Every frame: true with *out filled once a read answered (its page may
  // have been turned meanwhile: out->offset tells).
  bool Take(LobbyListRead* out);
  // Drops the read under way (it ends on its own) and the count.
  void Stop();
  int LostInRow() const { return m_Count.lostInRow; }
  bool Reading() const { return m_Worker.Started(); }

 private:
  MenuWorkerCopy<LobbyListRead> m_Worker;
  // The answers the read under way has had, and how many the last tick saw.
  std::shared_ptr<std::atomic<int>> m_Answers;
  int m_AnswersSeen = 0;
  LobbyAnswerCount m_Count;
  LobbyTickAnswer m_Last = LobbyTickNoRead;  // of the read ended since the last tick
};
