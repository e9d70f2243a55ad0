// Workers that outlive their screens: each one fills a private copy of its
// results, and the main thread takes the copy over once the worker is done,
// in code that outlasts the screen (the top task's per-frame upkeep). No
// field the main thread owns is ever written by a worker.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Workers still running (all kinds); the shutdown waits for this to reach 0.
int menus_WorkersRunning();
// Waits up to timeoutSeconds for every worker to end; true when none runs.
bool menus_WaitWorkers(double timeoutSeconds);

namespace menus_detail {
void WorkerStarted();
void WorkerEnded();
}  // namespace menus_detail

template <typename T>
class MenuWorkerCopy {
 public:
  MenuWorkerCopy() = default;
  MenuWorkerCopy(const MenuWorkerCopy&) = delete;
  MenuWorkerCopy& operator=(const MenuWorkerCopy&) = delete;

  // Starts job on a new thread over a fresh copy (value-initialised). The
  // job may read *run to learn that it was asked to stop. A copy not yet
  // taken over is dropped. False when the thread cannot be started.
  bool Start(std::function<void(T*, const std::atomic<int>* run)> job) {
    std::shared_ptr<State> state = std::make_shared<State>();
    m_State = state;
    menus_detail::WorkerStarted();
    try {
      std::thread([state, job] {
        job(&state->copy, &state->run);
        state->done.store(1, std::memory_order_release);
        menus_detail::WorkerEnded();
      }).detach();
    } catch (...) {
      menus_detail::WorkerEnded();
      m_State.reset();
      return false;
    }
    return true;
  }
  // Asks the worker to stop (it checks when it can); never waits.
  void Stop() {
    if (m_State) m_State->run.store(0);
  }
  bool Started() const { return m_State != nullptr; }
  bool Done() const { return m_State && m_State->done.load(std::memory_order_acquire); }
  // Once the worker is done: copies its results to *to, forgets it and
  // answers true. Before that (or with none started): false, *to untouched.
  bool TakeOver(T* to) {
    if (!Done()) return false;
    *to = m_State->copy;
    m_State.reset();
    return true;
  }

 private:
  struct State {
    std::atomic<int> run{1};
    std::atomic<int> done{0};
    T copy{};
  };
  std::shared_ptr<State> m_State;
};
