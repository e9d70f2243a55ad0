#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/platform/window/glfw_fixture.h"
#include "platform/window/glfw_thread_list.h"

namespace {

class ThreadTest : public NullWindowTest {
 protected:
  ThreadTest() { openWindow = false; }
};

// A worker that runs until the test lets it go.
struct Gate {
  std::atomic<int> open{0};
  std::atomic<int> entered{0};
  std::atomic<int> finished{0};
  std::atomic<int> id{-2};
};

void GatedWorker(void* arg) {
  Gate* g = static_cast<Gate*>(arg);
  g->id = glfwGetThreadID();
  g->entered = 1;
  while (!g->open) glfwSleep(0.001);
  g->finished = 1;
}

void QuickWorker(void* arg) { static_cast<std::atomic<int>*>(arg)->fetch_add(1); }

TEST_F(ThreadTest, WaitWithAndWithoutBlocking) {
  Gate gate;
  GLFWthread id = glfwCreateThread(GatedWorker, &gate);
  ASSERT_GE(id, 1);
  while (!gate.entered) glfwSleep(0.001);
  EXPECT_EQ(gate.id.load(), id);
  EXPECT_EQ(glfwWaitThread(id, GLFW_NOWAIT), 0);  // running: no block
  EXPECT_EQ(glfwWaitThread(id, 0x40003), 0);      // unknown mode
  gate.open = 1;
  EXPECT_EQ(glfwWaitThread(id, GLFW_WAIT), 1);
  EXPECT_EQ(gate.finished.load(), 1);
  EXPECT_EQ(glfwWaitThread(id, GLFW_NOWAIT), 1);  // gone
  EXPECT_EQ(glfwWaitThread(id + 100, GLFW_WAIT), 1);  // never existed
  EXPECT_EQ(glfwWaitThread(0, GLFW_WAIT), 1);
}

TEST_F(ThreadTest, IdsCountUpAndAreNeverReused) {
  std::atomic<int> runs{0};
  GLFWthread a = glfwCreateThread(QuickWorker, &runs);
  EXPECT_EQ(glfwWaitThread(a, GLFW_WAIT), 1);
  GLFWthread b = glfwCreateThread(QuickWorker, &runs);
  EXPECT_EQ(glfwWaitThread(b, GLFW_WAIT), 1);
  EXPECT_EQ(a, 1);  // the first worker after start-up
  EXPECT_EQ(b, 2);
  EXPECT_EQ(runs.load(), 2);
  EXPECT_EQ(glfwGetThreadID(), 0);  // the main thread
  std::atomic<int> foreign{-2};
  std::thread other([&] { foreign = glfwGetThreadID(); });
  other.join();
  EXPECT_EQ(foreign.load(), -1);
  EXPECT_EQ(glfwCreateThread(nullptr, nullptr), -1);
}

TEST_F(ThreadTest, ManyWorkersShareARecursiveMutex) {
  struct Shared {
    GLFWmutex m;
    int counter = 0;
  } shared;
  shared.m = glfwCreateMutex();
  ASSERT_NE(shared.m, nullptr);
  auto work = [](void* arg) {
    Shared* s = static_cast<Shared*>(arg);
    for (int i = 0; i < 1000; ++i) {
      glfwLockMutex(s->m);
      glfwLockMutex(s->m);  // recursive
      ++s->counter;
      glfwUnlockMutex(s->m);
      glfwUnlockMutex(s->m);
    }
  };
  GLFWthread ids[4];
  for (GLFWthread& id : ids) id = glfwCreateThread(work, &shared);
  for (GLFWthread id : ids) EXPECT_EQ(glfwWaitThread(id, GLFW_WAIT), 1);
  EXPECT_EQ(shared.counter, 4000);
  glfwDestroyMutex(shared.m);
  glfwLockMutex(nullptr);  // null handles do nothing
  glfwUnlockMutex(nullptr);
  glfwDestroyMutex(nullptr);
}

// A try fails while another thread holds the mutex and takes it (again,
// recursively) on its own thread.
TEST_F(ThreadTest, TryLockFailsOnlyWhileAnotherThreadHoldsTheMutex) {
  struct Shared {
    GLFWmutex m;
    std::atomic<int> held{0};
    std::atomic<int> release{0};
  } shared;
  shared.m = glfwCreateMutex();
  ASSERT_NE(shared.m, nullptr);
  EXPECT_EQ(glfwTryLockMutex(shared.m), 1);
  EXPECT_EQ(glfwTryLockMutex(shared.m), 1) << "recursive on the same thread";
  glfwUnlockMutex(shared.m);
  glfwUnlockMutex(shared.m);
  GLFWthread id = glfwCreateThread(
      [](void* arg) {
        Shared* s = static_cast<Shared*>(arg);
        glfwLockMutex(s->m);
        s->held = 1;
        while (!s->release) glfwSleep(0.001);
        glfwUnlockMutex(s->m);
      },
      &shared);
  while (!shared.held) glfwSleep(0.001);
  EXPECT_EQ(glfwTryLockMutex(shared.m), 0);
  shared.release = 1;
  EXPECT_EQ(glfwWaitThread(id, GLFW_WAIT), 1);
  EXPECT_EQ(glfwTryLockMutex(shared.m), 1);
  glfwUnlockMutex(shared.m);
  glfwDestroyMutex(shared.m);
  EXPECT_EQ(glfwTryLockMutex(nullptr), 1) << "a null handle guards nothing";
}

TEST_F(ThreadTest, TimedConditionWaitEndsAfterItsTimeout) {
  GLFWmutex m = glfwCreateMutex();
  GLFWcond c = glfwCreateCond();
  ASSERT_NE(c, nullptr);
  glfwLockMutex(m);
  double t0 = glfwGetTime();
  glfwWaitCond(c, m, 0.0001);  // rounds to 0 ms: waits 1 ms at least
  double t1 = glfwGetTime();
  glfwWaitCond(c, m, 0.03);
  double t2 = glfwGetTime();
  glfwUnlockMutex(m);
  EXPECT_GE(t1 - t0, 0.001);
  EXPECT_GE(t2 - t1, 0.03);
  glfwSignalCond(c);  // no waiter: the signal is not kept
  glfwLockMutex(m);
  double t3 = glfwGetTime();
  glfwWaitCond(c, m, 0.02);
  EXPECT_GE(glfwGetTime() - t3, 0.02);
  glfwUnlockMutex(m);
  glfwWaitCond(nullptr, m, 1.0);
  glfwSignalCond(nullptr);
  glfwDestroyCond(c);
  glfwDestroyMutex(m);
}

// Returns once n threads have counted themselves under m; a waiter counted
// there is inside its wait, since the wait releases m.
void WaitForWaiters(GLFWmutex m, const int& waiting, int n) {
  for (;;) {
    glfwLockMutex(m);
    int now = waiting;
    glfwUnlockMutex(m);
    if (now == n) break;
    glfwSleep(0.001);
  }
}

struct CondCase {
  GLFWmutex m;
  GLFWcond c;
  int ready = 0;   // guarded by m
  int waiting = 0;  // guarded by m
  std::atomic<int> woken{0};
};

void CondWaiter(void* arg) {
  CondCase* s = static_cast<CondCase*>(arg);
  glfwLockMutex(s->m);
  ++s->waiting;
  while (!s->ready) glfwWaitCond(s->c, s->m, GLFW_INFINITY);
  glfwUnlockMutex(s->m);
  s->woken.fetch_add(1);
}

TEST_F(ThreadTest, SignalAndBroadcastWakeUntimedWaiters) {
  CondCase s;
  s.m = glfwCreateMutex();
  s.c = glfwCreateCond();
  GLFWthread ids[3];
  for (GLFWthread& id : ids) id = glfwCreateThread(CondWaiter, &s);
  WaitForWaiters(s.m, s.waiting, 3);
  glfwSleep(0.02);
  EXPECT_EQ(s.woken.load(), 0);  // infinite waits do not time out
  glfwLockMutex(s.m);
  s.ready = 1;
  glfwUnlockMutex(s.m);
  glfwSignalCond(s.c);  // one at least...
  glfwBroadcastCond(s.c);  // ...then all
  for (GLFWthread id : ids) EXPECT_EQ(glfwWaitThread(id, GLFW_WAIT), 1);
  EXPECT_EQ(s.woken.load(), 3);
  glfwDestroyCond(s.c);
  glfwDestroyMutex(s.m);
}

struct SignalCase {
  GLFWmutex m;
  GLFWcond c;
  int waiting = 0;  // guarded by m
  std::atomic<int> woken{0};
};

// A waiter that missed its signal sits out this time-out: woken waiters are
// back within half of it, with room for any busy machine.
const double kOneShotWaitSeconds = 120.0;

void OneShotWaiter(void* arg) {
  SignalCase* s = static_cast<SignalCase*>(arg);
  glfwLockMutex(s->m);
  ++s->waiting;
  glfwWaitCond(s->c, s->m, kOneShotWaitSeconds);  // no predicate: only a signal ends it early
  glfwUnlockMutex(s->m);
  s->woken.fetch_add(1);
}

TEST_F(ThreadTest, EachSignalWakesOneWaiter) {
  SignalCase s;
  s.m = glfwCreateMutex();
  s.c = glfwCreateCond();
  GLFWthread ids[2];
  for (GLFWthread& id : ids) id = glfwCreateThread(OneShotWaiter, &s);
  WaitForWaiters(s.m, s.waiting, 2);
  double start = glfwGetTime();
  glfwSignalCond(s.c);
  glfwSignalCond(s.c);  // two quick signals are not merged into one
  for (GLFWthread id : ids) EXPECT_EQ(glfwWaitThread(id, GLFW_WAIT), 1);
  EXPECT_EQ(s.woken.load(), 2);
  EXPECT_LT(glfwGetTime() - start, kOneShotWaitSeconds / 2);  // woken, not timed out
  glfwDestroyCond(s.c);
  glfwDestroyMutex(s.m);
}

TEST_F(ThreadTest, ClockSetAndSleep) {
  // The clock goes on from the value set: not below it, and not from an
  // earlier start (the clock set to 1000 s reads far below 2000 s however
  // long the machine keeps this thread waiting between the two calls).
  glfwSetTime(1000.0);
  double t = glfwGetTime();
  EXPECT_GE(t, 1000.0);
  EXPECT_LT(t, 2000.0);
  glfwSetTime(5.0);
  EXPECT_GE(glfwGetTime(), 5.0);
  double before = glfwGetTime();
  glfwSleep(0.0);  // one millisecond at least
  EXPECT_GE(glfwGetTime() - before, 0.001);
  before = glfwGetTime();
  glfwSleep(-3.0);
  EXPECT_GE(glfwGetTime() - before, 0.001);
  before = glfwGetTime();
  glfwSleep(0.02);
  EXPECT_GE(glfwGetTime() - before, 0.02);
}

TEST_F(ThreadTest, OnlyTheMainThreadCanTerminate) {
  std::thread other([] { glfwTerminate(); });
  other.join();
  EXPECT_EQ(host.shutdowns, 0);
  EXPECT_GE(glfwGetTime(), 0.0);
  std::atomic<int> runs{0};
  GLFWthread id = glfwCreateThread(QuickWorker, &runs);
  EXPECT_GE(id, 1);
  glfwWaitThread(id, GLFW_WAIT);
}

void PatientWorker(void* arg) {
  Gate* g = static_cast<Gate*>(arg);
  g->entered = 1;
  while (!glfw_StopRequested()) glfwSleep(0.001);
  g->finished = 1;
}

TEST_F(ThreadTest, ShutdownAsksWorkersToStopAndWaits) {
  Gate gate;
  GLFWthread id = glfwCreateThread(PatientWorker, &gate);
  ASSERT_GE(id, 1);
  while (!gate.entered) glfwSleep(0.001);
  EXPECT_EQ(glfw_StopRequested(), 0);  // never for the main thread
  glfwTerminate();
  EXPECT_EQ(gate.finished.load(), 1);
  EXPECT_EQ(host.shutdowns, 1);
}

TEST_F(ThreadTest, DestroyThreadAsksOneWorkerToStop) {
  Gate gate;
  GLFWthread id = glfwCreateThread(PatientWorker, &gate);
  while (!gate.entered) glfwSleep(0.001);
  glfwDestroyThread(id);
  EXPECT_EQ(glfwWaitThread(id, GLFW_WAIT), 1);
  EXPECT_EQ(gate.finished.load(), 1);
}

TEST_F(ThreadTest, AStuckWorkerIsLeftRunningAfterTheBound) {
  Gate gate;
  GLFWthread id = glfwCreateThread(GatedWorker, &gate);  // ignores stop requests
  ASSERT_GE(id, 1);
  while (!gate.entered) glfwSleep(0.001);
  EXPECT_EQ(glfw_StopAllThreads(0.02), 1);
  EXPECT_EQ(gate.finished.load(), 0);
  gate.open = 1;  // it ends by itself and leaves the list
  while (!gate.finished) std::this_thread::yield();
  glfw_StartThreadsAndTimer();  // usable again for the rest of the test
  EXPECT_EQ(glfwWaitThread(id, GLFW_WAIT), 1);
}

}  // namespace
