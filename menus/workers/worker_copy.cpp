/*
 * Counts running workers in one atomic, raised before a thread is created and lowered when it ends
 * or fails to start; the wait loop reads it every 5 ms.
 */
#include "menus/workers/worker_copy.h"

#include <chrono>
#include <thread>

#include "platform/window/glfw_thread_list.h"

namespace {
std::atomic<int> s_Running{0};
}

namespace menus_detail {
void WorkerStarted() { s_Running.fetch_add(1); }
void WorkerEnded() { s_Running.fetch_sub(1); }
}  // namespace menus_detail

int menus_WorkersRunning() { return s_Running.load(); }

bool menus_WaitWorkers(double timeoutSeconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (s_Running.load() > 0) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// With a null run flag, only the engine's stop request can answer true.
bool MenuWorkerShouldStop(const std::atomic<int>* run) {
  return (run && run->load() == 0) || glfw_StopRequested() != 0;
}
