// A shared job index over a few threads.
#include "tools/datamaker/jobs.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace datamaker {

// Workers draw indices from one atomic counter, and the caller works too, so threads = 4 starts
// three more. A failure does not stop the rest; the message kept is the first reported, not the
// lowest index's.
bool RunJobs(const std::vector<Job>& jobs, int threads, std::string* error) {
  std::atomic<size_t> next{0};
  std::mutex lock;
  bool failed = false;
  auto work = [&]() {
    for (size_t i; (i = next++) < jobs.size();) {
      std::string message;
      if (!jobs[i](&message)) {
        std::lock_guard<std::mutex> guard(lock);
        if (!failed) *error = message;
        failed = true;
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return !failed;
}

}  // namespace datamaker
