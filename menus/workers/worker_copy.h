// Workers that outlive their screens: each one fills a private copy of its
// results, and the main thread takes the copy over once the worker is done,
// in code that outlasts the screen (the top task's per-frame upkeep). No
// field the main thread owns is ever written by a worker.
//
// Workers are window-layer threads (glfwCreateThread): nobody joins them,
// and the engine's shutdown asks every one of them to stop and waits for it
// before the program ends. A worker that loops or chains requests checks
// MenuWorkerShouldStop between steps.
#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "platform/window/glfw.h"

// Workers still running (all kinds), for tests and diagnostics.
int menus_WorkersRunning();
// Waits up to timeoutSeconds for every worker to end; true when none runs.
// Tests only: the program never waits for its workers itself.
bool menus_WaitWorkers(double timeoutSeconds);

// True when the worker's own run flag was cleared (its screen asked it to
// stop) or the engine's shutdown asks the calling thread to stop.
bool MenuWorkerShouldStop(const std::atomic<int>* run);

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

  // Starts job on a new window-layer thread over a fresh copy
  // (value-initialised). The job may read *run (MenuWorkerShouldStop) to
  // learn that it was asked to stop. A copy not yet taken over is dropped.
  // False when the thread cannot be started.
  bool Start(std::function<void(T*, const std::atomic<int>* run)> job) {
    std::shared_ptr<State> state = std::make_shared<State>();
    Launch* launch = new Launch{state, std::move(job)};
    menus_detail::WorkerStarted();
    GLFWthread id = glfwCreateThread(&Run, launch);
    if (id < 0) {
      menus_detail::WorkerEnded();
      delete launch;
      m_State.reset();
      return false;
    }
    state->thread = id;
    m_State = state;
    return true;
  }
  // Asks the worker to stop (it checks when it can); never waits.
  void Stop() {
    if (m_State) m_State->run.store(0);
  }
  // Asks the worker to stop and forgets it: it ends on its own, and its
  // copy is dropped then. Never waits.
  void Drop() {
    Stop();
    m_State.reset();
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
    GLFWthread thread = -1;
    T copy{};
  };
  struct Launch {
    std::shared_ptr<State> state;
    std::function<void(T*, const std::atomic<int>*)> job;
  };
  static void Run(void* arg) {
    Launch* launch = static_cast<Launch*>(arg);
    launch->job(&launch->state->copy, &launch->state->run);
    launch->state->done.store(1, std::memory_order_release);
    delete launch;  // the copy lives on while its owner holds it
    menus_detail::WorkerEnded();
  }
  std::shared_ptr<State> m_State;
};
