// Runs independent jobs (picture encoding and file writing) on a few
// threads. The drawing stays on the calling thread: FreeType faces are not
// shared between threads.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace datamaker {

using Job = std::function<bool(std::string* error)>;
// Runs every job; false with the first failing job's message.
bool RunJobs(const std::vector<Job>& jobs, int threads, std::string* error);

}  // namespace datamaker
