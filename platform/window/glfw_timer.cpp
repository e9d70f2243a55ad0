// The window layer's clock: the monotonic clock in nanoseconds, counted from
// start-up or from the last glfwSetTime. Workers read it while the main thread
// may set it, so the base is atomic.
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/window/glfw.h"
#include "platform/window/glfw_thread_list.h"


namespace {
const double kResolution = 1e-9;  // seconds per tick
std::atomic<int64_t> g_base{0};

int64_t Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace

void glfw_StartThreadsTimer() { g_base.store(Now()); }

double glfwGetTime(void) {
  if (!glfw_ThreadsUsable()) return 0.0;
  return static_cast<double>(Now() - g_base.load()) * kResolution;
}

void glfwSetTime(double time) {
  if (!glfw_ThreadsUsable()) return;
  g_base.store(Now() - static_cast<int64_t>(time / kResolution));
}

// Milliseconds: t x 1000 + 0.5 truncated, at least 1 (and at most a day, so
// a wild argument cannot overflow).
void glfwSleep(double time) {
  if (!glfw_ThreadsUsable()) return;
  double ms = time * 1000.0 + 0.5;
  long long whole = 1;
  if (ms >= 86400000.0)
    whole = 86400000LL;
  else if (ms >= 1.0)
    whole = static_cast<long long>(ms);
  timespec left{static_cast<time_t>(whole / 1000), static_cast<long>((whole % 1000) * 1000000L)};
  while (nanosleep(&left, &left) == -1 && errno == EINTR) {
  }
}
