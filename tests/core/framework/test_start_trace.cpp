// The start-up trace: silent unless the environment asks for it, then one
// line a mark on the monotonic clock, the environment read once.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/framework/start_trace.h"

namespace {
const char kVariable[] = "VIVAR_START_TRACE";

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Marks each phase with standard output captured; returns what it printed.
std::string Marks(const std::vector<const char*>& phases) {
  testing::internal::CaptureStdout();
  for (const char* p : phases) vrStartTrace(p);
  return testing::internal::GetCapturedStdout();
}

class StartTrace : public ::testing::Test {
 protected:
  void TearDown() override {
    unsetenv(kVariable);
    vrStartTraceReadEnvironment();
  }
};

TEST_F(StartTrace, SilentUnlessTheVariableHoldsAValue) {
  struct Case {
    const char* value;  // null: unset
    bool on;
  } cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"yes", true}};
  for (const Case& c : cases) {
    if (c.value)
      setenv(kVariable, c.value, 1);
    else
      unsetenv(kVariable);
    vrStartTraceReadEnvironment();
    EXPECT_EQ(vrStartTraceOn(), c.on) << (c.value ? c.value : "unset");
    const std::string out = Marks({"renderer"});
    EXPECT_EQ(out.empty(), !c.on) << out;
  }
}

TEST_F(StartTrace, PrintsEachMarkInOrderOnTheMonotonicClock) {
  setenv(kVariable, "1", 1);
  vrStartTraceReadEnvironment();
  const double before = NowMs();
  const std::string out = Marks({"program entered", "window layer started", "", "present 2"});
  const double after = NowMs();

  std::istringstream lines(out);
  std::string line;
  const char* expected[] = {"program entered", "window layer started", "", "present 2"};
  double last = before;
  int n = 0;
  while (std::getline(lines, line)) {
    ASSERT_LT(n, 4) << out;
    ASSERT_EQ(line.rfind("start-trace ", 0), 0u) << line;
    char* end = nullptr;
    const double ms = std::strtod(line.c_str() + 12, &end);
    ASSERT_EQ(*end, ' ') << line;
    EXPECT_EQ(std::string(end + 1), expected[n]) << line;
    // Between the readings around the marks, never going back.
    EXPECT_GE(ms, last - 0.001) << line;
    EXPECT_LE(ms, after + 0.001) << line;
    last = ms;
    ++n;
  }
  EXPECT_EQ(n, 4) << out;
}

TEST_F(StartTrace, TheEnvironmentIsReadOnceUntilAskedAgain) {
  unsetenv(kVariable);
  vrStartTraceReadEnvironment();
  setenv(kVariable, "1", 1);
  EXPECT_EQ(Marks({"sound layer"}), "");  // still off: the value was read before
  vrStartTraceReadEnvironment();
  EXPECT_NE(Marks({"sound layer"}).find(" sound layer\n"), std::string::npos);
}
}  // namespace
