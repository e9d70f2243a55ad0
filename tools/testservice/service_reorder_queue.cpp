// The reorder thread: reorders wait in one queue and run one at a time, off
// the threads that answer the other requests. A run answers every reorder of
// its table, column and direction that waits when it begins, so a burst of
// game ends costs one or two runs, not one each.
#include <utility>
#include <vector>

#include "service_store.h"

namespace {
bool SameOrder(const ServiceRequest& a, const ServiceRequest& b) {
  return a.table == b.table && a.column == b.column && a.descending == b.descending;
}
}  // namespace

void ServiceStore::QueueReorder(const ServiceRequest& request, ReplyFn done) {
  {
    std::lock_guard<std::mutex> guard(m_ReorderQueueLock);
    if (!m_ReordersStopping) {
      if (!m_ReorderThread.joinable()) m_ReorderThread = std::thread([this] { ReorderThread(); });
      m_Reorders.push_back({request, std::move(done)});
      m_ReorderQueued.notify_one();
      return;
    }
  }
  done("error: the service is closing");
}

void ServiceStore::ReorderThread() {
  for (;;) {
    std::vector<ReplyFn> answered;
    ServiceRequest request;
    std::function<void(size_t)> before;
    {
      std::unique_lock<std::mutex> guard(m_ReorderQueueLock);
      m_ReorderQueued.wait(guard, [this] { return m_ReordersStopping || !m_Reorders.empty(); });
      if (m_ReordersStopping) return;
      // The oldest, and every later one it covers.
      request = m_Reorders.front().request;
      for (auto it = m_Reorders.begin(); it != m_Reorders.end();) {
        if (SameOrder(it->request, request)) {
          answered.push_back(std::move(it->done));
          it = m_Reorders.erase(it);
        } else {
          ++it;
        }
      }
      before = m_BeforeReorderRun;
    }
    if (before) before(answered.size());
    const std::string reply = RebuildSorted(request);
    for (ReplyFn& done : answered) done(reply);
  }
}

void ServiceStore::StopReorders() {
  std::deque<PendingReorder> left;
  {
    std::lock_guard<std::mutex> guard(m_ReorderQueueLock);
    m_ReordersStopping = true;
    left.swap(m_Reorders);
  }
  m_ReorderQueued.notify_all();
  if (m_ReorderThread.joinable()) m_ReorderThread.join();
  for (PendingReorder& p : left) p.done("error: the service is closing");
  std::lock_guard<std::mutex> guard(m_ReorderQueueLock);
  m_ReorderThread = std::thread();
  m_ReordersStopping = false;
}

void ServiceStore::SetBeforeReorderRun(std::function<void(size_t answered)> hook) {
  std::lock_guard<std::mutex> guard(m_ReorderQueueLock);
  m_BeforeReorderRun = std::move(hook);
}

size_t ServiceStore::ReordersWaiting() {
  std::lock_guard<std::mutex> guard(m_ReorderQueueLock);
  return m_Reorders.size();
}
