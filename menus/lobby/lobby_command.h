// The lobby's commands off the window's thread: the host's table made, a
// guest's join, the host's start, a seat given back, a table deleted, and
// the counts that go with them. The window keeps drawing while one runs
// and takes its result in the frame it ends.
//
// A command runs on a worker (menus/workers) as a lobby thread's cycle runs
// (lobby_thread_requests.h): each request waits for the lobby's patience at
// most, and lost answers are counted from none at the command's start by
// the one rule (lobby_CountAnswer). When the service counts as gone the
// lobby fails with the code whose words say the service does not answer,
// and the rest of the command sends nothing: its requests fail at once, so
// it ends on its own failure path, whose code comes after that one and is
// not kept. A command that asks for the lobby's clock (a guest's join takes
// its host's) has it set by the main thread at its next Poll.
//
// One command at a time, and never while the lobby thread runs (the screen
// stops the thread first). Main thread.
#pragma once
#include <functional>

#include "menus/workers/worker_copy.h"

// The main thread's side of a command's ask for the lobby's clock: sets it
// when one waits (lobby_request.cpp). Main thread.
void lobby_ServeClockAsk();

class LobbyCommand {
 public:
  // Starts job on a worker (its answer is the command's result); when no
  // worker can be had the job runs here, as it did before. False while a
  // command runs.
  bool Start(std::function<int()> job);
  bool Running() const { return m_Worker.Started() || m_HasResult; }
  // Every frame: serves the command's ask for the clock; once it ended,
  // gives its result, forgets it and answers true.
  bool Poll(int* result);
  // Leaves the command to end on its own: what is left of it sends nothing
  // and fails nothing; its result is dropped. Never waits.
  void Drop();

 private:
  MenuWorkerCopy<int> m_Worker;
  bool m_HasResult = false;  // a job run on the main thread
  int m_Result = 0;
};
