// The every-screen tests' view of the program's error reports. The program
// runs in the test's process and hands every report (a file the resource
// archive lacks: "File missing: <name>", a frame set refused, an animation
// missing) to the installable error handler, which from its start-up on
// shows nothing. The recorder is put in front of that handler: it keeps
// each report and passes it on, so the program behaves as it would.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "core/util/diagnostics.h"

namespace screenstest {

class ErrorReports {
 public:
  // Puts the recorder in front of the handler the program has now.
  static void Install() {
    std::lock_guard<std::mutex> lock(Lock());
    if (core_FileGetErrorHandler() == &Record) return;
    Previous() = core_FileGetErrorHandler();
    core_FileSetErrorHandler(&Record);
  }
  // The reports since the last call, one a line.
  static std::string Since() {
    std::lock_guard<std::mutex> lock(Lock());
    std::string out;
    out.swap(Kept());
    return out;
  }
  // The lines of reports that tell of a missing resource.
  static std::string MissingResourceLines(const std::string& reports) {
    static const std::vector<std::string> texts = {"File missing:", "Animation missing:", "has no frames",
                                                   "zov_cFrameSetRes"};
    std::string found;
    size_t start = 0;
    while (start < reports.size()) {
      size_t end = reports.find('\n', start);
      if (end == std::string::npos) end = reports.size();
      const std::string line = reports.substr(start, end - start);
      for (const std::string& text : texts)
        if (line.find(text) != std::string::npos) {
          found += line + "\n";
          break;
        }
      start = end + 1;
    }
    return found;
  }

 private:
  static void Record(const char* text) {
    core_FileErrorHandler next;
    {
      std::lock_guard<std::mutex> lock(Lock());
      if (text) {
        Kept() += text;
        if (Kept().empty() || Kept().back() != '\n') Kept() += '\n';
      }
      next = Previous();
    }
    if (next) next(text);
  }
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::string& Kept() {
    static std::string kept;
    return kept;
  }
  static core_FileErrorHandler& Previous() {
    static core_FileErrorHandler previous = nullptr;
    return previous;
  }
};

}  // namespace screenstest
