// Threads of the window layer over pthreads. Records form a doubly linked
// list headed by the main thread's record (id 0); a worker's record goes when
// its function returns. Workers are detached: waiting means waiting for the
// record to leave the list. Records live on the C heap, not the engine heap,
// because workers free them while the main thread allocates.
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

#include "platform/window/glfw.h"
#include "platform/window/glfw_thread_list.h"
#include "platform/posix/host_output.h"

namespace {

struct ThreadRecord {
  ThreadRecord* prev;
  ThreadRecord* next;
  GLFWthread id;
  GLFWthreadfun fn;
  void* arg;
  pthread_t handle;
  int stopRequested;
};

// Never destroyed: a worker that outlives shutdown still unlinks itself.
pthread_mutex_t g_listLock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t g_listChanged;  // a record left the list (monotonic clock)
pthread_once_t g_listOnce = PTHREAD_ONCE_INIT;
ThreadRecord g_mainThread;  // head of the list
GLFWthread g_nextId = 1;
std::atomic<int> g_threadsUp{0};

void InitListCondition() {
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  pthread_cond_init(&g_listChanged, &attr);
  pthread_condattr_destroy(&attr);
}

// List walks: callers hold g_listLock.
ThreadRecord* FindById(GLFWthread id) {
  for (ThreadRecord* t = g_mainThread.next; t; t = t->next)
    if (t->id == id) return t;
  return nullptr;
}

ThreadRecord* FindSelf() {
  pthread_t self = pthread_self();
  for (ThreadRecord* t = &g_mainThread; t; t = t->next)
    if (pthread_equal(t->handle, self)) return t;
  return nullptr;
}

void Unlink(ThreadRecord* t) {
  if (t->prev) t->prev->next = t->next;
  if (t->next) t->next->prev = t->prev;
}

void* Trampoline(void*) {
  pthread_mutex_lock(&g_listLock);  // the creator holds it until we are listed
  ThreadRecord* self = FindSelf();
  GLFWthreadfun fn = self ? self->fn : nullptr;
  void* arg = self ? self->arg : nullptr;
  pthread_mutex_unlock(&g_listLock);
  if (!self) return nullptr;
  fn(arg);
  pthread_mutex_lock(&g_listLock);
  Unlink(self);
  self->~ThreadRecord();
  std::free(self);
  pthread_cond_broadcast(&g_listChanged);
  pthread_mutex_unlock(&g_listLock);
  return nullptr;
}

timespec DeadlineAfter(double seconds) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  long long ns = static_cast<long long>(seconds * 1e9);
  ts.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  ts.tv_nsec += static_cast<long>(ns % 1000000000LL);
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

}  // namespace


void glfw_StartThreadsAndTimer() {
  pthread_once(&g_listOnce, InitListCondition);
  pthread_mutex_lock(&g_listLock);
  g_mainThread.prev = nullptr;
  g_mainThread.id = 0;
  g_mainThread.fn = nullptr;
  g_mainThread.handle = pthread_self();
  g_mainThread.stopRequested = 0;
  // Workers left over from an earlier session keep their ids; ids are never
  // reused while one of them still runs.
  if (!g_mainThread.next) g_nextId = 1;
  pthread_mutex_unlock(&g_listLock);
  glfw_StartThreadsTimer();
  g_threadsUp.store(1);
}

int glfw_OnMainThread() {
  pthread_mutex_lock(&g_listLock);
  int main = pthread_equal(g_mainThread.handle, pthread_self()) != 0;
  pthread_mutex_unlock(&g_listLock);
  return main;
}

int glfw_StopAllThreads(double boundSeconds) {
  pthread_mutex_lock(&g_listLock);
  for (ThreadRecord* t = g_mainThread.next; t; t = t->next) t->stopRequested = 1;
  timespec deadline = DeadlineAfter(boundSeconds);
  while (g_mainThread.next) {
    if (pthread_cond_timedwait(&g_listChanged, &g_listLock, &deadline) == ETIMEDOUT) break;
  }
  int left = 0;
  for (ThreadRecord* t = g_mainThread.next; t; t = t->next) ++left;
  pthread_mutex_unlock(&g_listLock);
  g_threadsUp.store(0);
  if (left) {
    char text[96];
    std::snprintf(text, sizeof text, "window layer: %d thread(s) still running at shutdown\n",
                  left);
    host_DebugOutput(text);
  }
  return left;
}

int glfw_StopRequested() {
  pthread_mutex_lock(&g_listLock);
  ThreadRecord* self = FindSelf();
  int stop = self && self != &g_mainThread && self->stopRequested;
  pthread_mutex_unlock(&g_listLock);
  return stop;
}

int glfw_ThreadsUsable() { return g_threadsUp.load(); }

GLFWthread glfwCreateThread(GLFWthreadfun fun, void* arg) {
  if (!g_threadsUp.load() || !fun) return -1;
  void* mem = std::malloc(sizeof(ThreadRecord));
  if (!mem) return -1;
  ThreadRecord* t = new (mem) ThreadRecord{};
  t->fn = fun;
  t->arg = arg;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_mutex_lock(&g_listLock);
  int rc = pthread_create(&t->handle, &attr, Trampoline, nullptr);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    pthread_mutex_unlock(&g_listLock);
    t->~ThreadRecord();
    std::free(t);
    return -1;
  }
  t->id = g_nextId++;
  ThreadRecord* last = &g_mainThread;
  while (last->next) last = last->next;
  last->next = t;
  t->prev = last;
  GLFWthread id = t->id;
  pthread_mutex_unlock(&g_listLock);
  return id;
}

// A thread cannot be killed safely: it is asked to stop and goes when its
// function returns.
void glfwDestroyThread(GLFWthread id) {
  if (!g_threadsUp.load() || id < 1) return;
  pthread_mutex_lock(&g_listLock);
  if (ThreadRecord* t = FindById(id)) t->stopRequested = 1;
  pthread_mutex_unlock(&g_listLock);
}

int glfwWaitThread(GLFWthread id, int waitmode) {
  if (!g_threadsUp.load() || id < 1) return 1;
  pthread_mutex_lock(&g_listLock);
  if (!FindById(id)) {
    pthread_mutex_unlock(&g_listLock);
    return 1;  // ended already, or never existed
  }
  int result = 0;
  if (waitmode == GLFW_WAIT) {
    while (FindById(id)) pthread_cond_wait(&g_listChanged, &g_listLock);
    result = 1;
  }
  pthread_mutex_unlock(&g_listLock);
  return result;
}

GLFWthread glfwGetThreadID(void) {
  if (!g_threadsUp.load()) return 0;
  pthread_mutex_lock(&g_listLock);
  ThreadRecord* self = FindSelf();
  GLFWthread id = self ? self->id : -1;
  pthread_mutex_unlock(&g_listLock);
  return id;
}
