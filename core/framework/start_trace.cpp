// Start-up trace: a kept on/off flag read from the environment once.
#include "core/framework/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
const char kVariable[] = "VIVAR_START_TRACE";
enum State { kUnread, kOff, kOn };
State g_state = kUnread;
}  // namespace

void vrStartTraceReadEnvironment() {
  const char* value = std::getenv(kVariable);
  g_state = value && *value ? kOn : kOff;
}

bool vrStartTraceOn() {
  if (g_state == kUnread) vrStartTraceReadEnvironment();
  return g_state == kOn;
}

void vrStartTrace(const char* phase) {
  if (!vrStartTraceOn()) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::printf("start-trace %.3f %s\n", ms, phase ? phase : "");
  std::fflush(stdout);
}
