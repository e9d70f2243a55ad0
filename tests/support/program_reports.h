// The test-only reports of a program run as a child with VIVAR_TEST_REPORT=1
// (menus/screens/test_report.h): lines on its standard output that say
// what it did, read in order from a place in what it has said. A display
// test waits on them where a picture cannot tell: the screen shown out of
// its switch, the support page's countdown, the frame a click or a key was
// read in. They never tell a test where to click. Header-only.
#pragma once
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_program.h"

// The environment variable that turns the reports on, and a test-only delay
// added to every frame of the program (milliseconds), which a test passes
// on from its own environment to slow the program on purpose.
inline const char kReportVariable[] = "VIVAR_TEST_REPORT";
inline const char kFrameDelayVariable[] = "VIVAR_TEST_FRAME_DELAY_MS";

// The variables a reporting child is started with: the reports on, and the
// frame delay the test itself was given, if any.
inline std::vector<std::pair<std::string, std::string>> ReportingEnvironment() {
  std::vector<std::pair<std::string, std::string>> env = {{kReportVariable, "1"}};
  if (const char* delay = std::getenv(kFrameDelayVariable)) env.push_back({kFrameDelayVariable, delay});
  return env;
}

// A reader of a program's reports from a place in its output on.
struct ProgramReports {
  ChildProgram* program = nullptr;
  size_t at = 0;  // where the next look starts in program->text

  // From now on: what the program said so far is passed over.
  void SkipToNow() {
    program->Drain();
    at = program->text.size();
  }
  // The rest of the next line that starts with prefix, and the place moved
  // past it; false when none came within limitSeconds (a limit for a
  // program that never gets there, no pause).
  bool Next(const std::string& prefix, double limitSeconds, std::string* rest = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (;;) {
      program->Drain();
      for (size_t line = at; line < program->text.size();) {
        const size_t eol = program->text.find('\n', line);
        if (eol == std::string::npos) break;
        if (program->text.compare(line, prefix.size(), prefix) == 0) {
          if (rest) *rest = program->text.substr(line + prefix.size(), eol - line - prefix.size());
          at = eol + 1;
          return true;
        }
        line = eol + 1;
      }
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  // The program says a screen of type shows out of its switch and fade
  // (screens it said it showed before are passed over).
  bool Shown(const std::string& type, double limitSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    std::string shown;
    while (Next("shown ", std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count(), &shown))
      if (shown == type) return true;
    return false;
  }
};
