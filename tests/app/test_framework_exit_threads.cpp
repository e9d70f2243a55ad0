// Ending the program while worker threads run: workers are asked to stop
// before static destructors run; one that will not stop is not left running
// beneath them. Either way the process ends with status 0.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "app/framework.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/window/glfw_null_backend.h"
#include "platform/window/glfw_thread_list.h"

namespace {
// Made after the window layer starts, so destroyed before its own exit
// routine would stop the workers.
std::vector<int>& Shared() {
  static std::vector<int> values(4096, 1);
  return values;
}

std::atomic<int> g_started{0};

// Reads the shared values until asked to stop.
void PoliteWorker(void*) {
  g_started.fetch_add(1);
  volatile long sum = 0;
  for (size_t i = 0; !glfw_StopRequested(); ++i) sum = sum + Shared()[i % Shared().size()];
}

// Reads them forever.
void StubbornWorker(void*) {
  g_started.fetch_add(1);
  volatile long sum = 0;
  for (size_t i = 0;; ++i) sum = sum + Shared()[i % 4096];
}

void ExitWith(GLFWthreadfun worker, int count) {
  static glfw_NullBackend backend;
  glfw_SetBackend(&backend);
  if (!glfwInit()) std::_Exit(3);
  Shared();
  for (int i = 0; i < count; ++i)
    if (glfwCreateThread(worker, nullptr) < 0) std::_Exit(4);
  while (g_started.load() < count) glfwSleep(0.001);
  std::printf("before exit");
  doDivivivizExit();
}

TEST(FrameworkExitDeathTest, WorkersThatStopLetTheProcessEndCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWith(PoliteWorker, 3), ::testing::ExitedWithCode(0), "");
}

TEST(FrameworkExitDeathTest, AWorkerThatWillNotStopDoesNotCrashTheExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWith(StubbornWorker, 2), ::testing::ExitedWithCode(0), "");
}
}  // namespace
