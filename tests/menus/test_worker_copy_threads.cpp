// Workers that outlive their screens: the worker fills its own copy, the
// main thread takes it over only when it is complete, and only once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "menus/workers/worker_copy.h"
#include "platform/window/glfw_thread_list.h"

namespace {
// The workers are window-layer threads.
class WorkerCopy : public testing::Test {
 protected:
  void SetUp() override { glfw_StartThreadsAndTimer(); }
};

struct Level {
  int level;
  int levelShown;
};
}  // namespace

TEST_F(WorkerCopy, TakenOverOnceWhenCompleteNeverHalfWritten) {
  // The main thread's own record, written only by the take-over.
  Level context{1, 1};
  MenuWorkerCopy<Level> worker;
  std::atomic<int> gate{0};
  ASSERT_TRUE(worker.Start([&gate](Level* copy, const std::atomic<int>*) {
    copy->level = 4;
    while (!gate.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    copy->levelShown = 4;
  }));
  // The main thread's upkeep, frame after frame, while the worker runs: the
  // context stays as it was (it could be saved at any of these frames).
  for (int frame = 0; frame < 20; ++frame) {
    EXPECT_FALSE(worker.TakeOver(&context));
    EXPECT_EQ(context.level, 1);
    EXPECT_EQ(context.levelShown, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  gate = 1;
  bool taken = false;
  for (int frame = 0; frame < 5000 && !taken; ++frame) {
    taken = worker.TakeOver(&context);
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(taken);
  EXPECT_EQ(context.level, 4);
  EXPECT_EQ(context.levelShown, 4);
  context.level = 2;
  EXPECT_FALSE(worker.TakeOver(&context));  // once
  EXPECT_EQ(context.level, 2);
  EXPECT_TRUE(menus_WaitWorkers(10.0));
  EXPECT_EQ(menus_WorkersRunning(), 0);
}

TEST_F(WorkerCopy, OutlivesItsOwnerAndSeesTheStopRequest) {
  std::atomic<int> sawStop{0};
  {
    MenuWorkerCopy<Level> worker;  // the screen that started it goes away
    ASSERT_TRUE(worker.Start([&sawStop](Level* copy, const std::atomic<int>* run) {
      while (run->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      sawStop = 1;
      copy->level = 3;  // its copy lives on with the worker
    }));
    EXPECT_EQ(menus_WorkersRunning(), 1);
    worker.Stop();
  }
  EXPECT_TRUE(menus_WaitWorkers(10.0));
  EXPECT_EQ(sawStop.load(), 1);
}

TEST_F(WorkerCopy, ARestartDropsTheOldCopy) {
  MenuWorkerCopy<Level> worker;
  Level out{0, 0};
  ASSERT_TRUE(worker.Start([](Level* copy, const std::atomic<int>*) { copy->level = 1; }));
  ASSERT_TRUE(worker.Start([](Level* copy, const std::atomic<int>*) { copy->level = 2; }));
  ASSERT_TRUE(menus_WaitWorkers(10.0));
  ASSERT_TRUE(worker.TakeOver(&out));
  EXPECT_EQ(out.level, 2);
}

// The engine's shutdown stops the workers: it asks every window-layer thread
// to stop and waits for it, so a worker that is never joined by its screen
// is gone before the program's end.
TEST_F(WorkerCopy, TheEnginesShutdownStopsAWorkerNobodyJoins) {
  std::atomic<int> sawStop{0};
  MenuWorkerCopy<Level> worker;
  ASSERT_TRUE(worker.Start([&sawStop](Level*, const std::atomic<int>* run) {
    while (!MenuWorkerShouldStop(run)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sawStop = 1;
  }));
  EXPECT_EQ(glfw_StopAllThreads(10.0), 0);
  EXPECT_EQ(sawStop.load(), 1);
  EXPECT_EQ(menus_WorkersRunning(), 0);
  EXPECT_TRUE(worker.Done());
}
