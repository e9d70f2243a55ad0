// Mutexes (recursive, like the critical sections callers expect) and
// condition variables with timed waits, over pthreads. Both live on the C
// heap: workers create and destroy them too.
#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/window/glfw.h"
#include "platform/window/glfw_thread_list.h"


namespace {

struct Cond {
  pthread_mutex_t lock;  // guards the fields below, never held by a sleeper
  pthread_cond_t wake;
  int waiters;
  int signals;               // wake-ups owed to single waiters
  unsigned int generation;  // raised by each broadcast
};

timespec DeadlineAfterMs(long long ms) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  ts.tv_sec += static_cast<time_t>(ms / 1000);
  ts.tv_nsec += static_cast<long>((ms % 1000) * 1000000L);
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

}  // namespace

GLFWmutex glfwCreateMutex(void) {
  if (!glfw_ThreadsUsable()) return nullptr;
  auto* m = static_cast<pthread_mutex_t*>(std::malloc(sizeof(pthread_mutex_t)));
  if (!m) return nullptr;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  int rc = pthread_mutex_init(m, &attr);
  pthread_mutexattr_destroy(&attr);
  if (rc != 0) {
    std::free(m);
    return nullptr;
  }
  return m;
}

void glfwDestroyMutex(GLFWmutex mutex) {
  if (!mutex || !glfw_ThreadsUsable()) return;
  pthread_mutex_destroy(static_cast<pthread_mutex_t*>(mutex));
  std::free(mutex);
}

// Lock and unlock act on any non-null handle, initialised or not.
void glfwLockMutex(GLFWmutex mutex) {
  if (mutex) pthread_mutex_lock(static_cast<pthread_mutex_t*>(mutex));
}

void glfwUnlockMutex(GLFWmutex mutex) {
  if (mutex) pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex));
}

int glfwTryLockMutex(GLFWmutex mutex) {
  if (!mutex) return 1;
  return pthread_mutex_trylock(static_cast<pthread_mutex_t*>(mutex)) == 0 ? 1 : 0;
}

GLFWcond glfwCreateCond(void) {
  if (!glfw_ThreadsUsable()) return nullptr;
  Cond* c = static_cast<Cond*>(std::malloc(sizeof(Cond)));
  if (!c) return nullptr;
  c->waiters = 0;
  c->signals = 0;
  c->generation = 0;
  pthread_condattr_t attr;
  pthread_condattr_init(&attr);
  pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
  int rc = pthread_cond_init(&c->wake, &attr);
  pthread_condattr_destroy(&attr);
  if (rc != 0) {
    std::free(c);
    return nullptr;
  }
  if (pthread_mutex_init(&c->lock, nullptr) != 0) {
    pthread_cond_destroy(&c->wake);
    std::free(c);
    return nullptr;
  }
  return c;
}

void glfwDestroyCond(GLFWcond cond) {
  if (!cond || !glfw_ThreadsUsable()) return;
  Cond* c = static_cast<Cond*>(cond);
  pthread_cond_destroy(&c->wake);
  pthread_mutex_destroy(&c->lock);
  std::free(c);
}

// The caller holds mutex. Waits for a signal or a broadcast, at most
// timeout seconds (at least 1 ms) unless timeout >= GLFW_INFINITY.
void glfwWaitCond(GLFWcond cond, GLFWmutex mutex, double timeout) {
  if (!cond || !mutex || !glfw_ThreadsUsable()) return;
  Cond* c = static_cast<Cond*>(cond);
  bool bounded = timeout < GLFW_INFINITY;
  timespec deadline{};
  if (bounded) {
    double ms = timeout * 1000.0 + 0.5;
    deadline = DeadlineAfterMs(ms >= 1.0 ? static_cast<long long>(ms) : 1);
  }
  pthread_mutex_lock(&c->lock);
  ++c->waiters;
  unsigned int generation = c->generation;
  glfwUnlockMutex(mutex);
  for (;;) {
    if (c->signals > 0) {
      --c->signals;
      break;
    }
    if (c->generation != generation) break;
    int rc = bounded ? pthread_cond_timedwait(&c->wake, &c->lock, &deadline)
                     : pthread_cond_wait(&c->wake, &c->lock);
    if (rc == ETIMEDOUT) break;
  }
  // The last waiter out leaves no stale wake-up for the next one.
  if (--c->waiters == 0) c->signals = 0;
  pthread_mutex_unlock(&c->lock);
  glfwLockMutex(mutex);
}

void glfwSignalCond(GLFWcond cond) {
  if (!cond || !glfw_ThreadsUsable()) return;
  Cond* c = static_cast<Cond*>(cond);
  pthread_mutex_lock(&c->lock);
  if (c->waiters > c->signals) {
    ++c->signals;
    pthread_cond_signal(&c->wake);
  }
  pthread_mutex_unlock(&c->lock);
}

void glfwBroadcastCond(GLFWcond cond) {
  if (!cond || !glfw_ThreadsUsable()) return;
  Cond* c = static_cast<Cond*>(cond);
  pthread_mutex_lock(&c->lock);
  if (c->waiters > 0) {
    ++c->generation;
    pthread_cond_broadcast(&c->wake);
  }
  pthread_mutex_unlock(&c->lock);
}
