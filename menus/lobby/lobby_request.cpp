// One request to the service, the attempts around an operation's first read
// and the failure rule.
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/framework/frame_timer.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread_requests.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"

namespace {
std::atomic<double (*)()> s_Clock{nullptr};
std::atomic<void (*)(double)> s_Sleep{nullptr};
std::atomic<void (*)(double)> s_SetFrameTime{nullptr};
std::atomic<void (*)(const char*)> s_Trace{nullptr};
// A command's clock asked of the main thread (lobby_SetOwnClock).
std::atomic<int> s_ClockAsked{0};
std::atomic<double> s_ClockTo{0.0};
constexpr double kClockLookPause = 0.005;  // between two looks at the ask

void SetClockHere(double seconds) {
  void (*set)(double) = s_SetFrameTime.load();
  if (set)
    set(seconds);
  else
    vrSetFrameTime(seconds);
}
}  // namespace

void lobby_SetClock(double (*clock)()) { s_Clock = clock; }
void lobby_SetSleep(void (*sleep)(double)) { s_Sleep = sleep; }
void lobby_SetFrameTimeSetter(void (*set)(double)) { s_SetFrameTime = set; }
void lobby_SetCommandTrace(void (*trace)(const char*)) { s_Trace = trace; }

double lobby_Now() {
  double (*clock)() = s_Clock.load();
  return clock ? clock() : glfwGetTime();
}

void lobby_SleepFor(double seconds) {
  void (*sleep)(double) = s_Sleep.load();
  if (sleep)
    sleep(seconds);
  else
    glfwSleep(seconds);
}

void lobby_SetOwnClock(double seconds) {
  if (!lobby_OnCommandThread()) {
    SetClockHere(seconds);
    return;
  }
  // The window's clock and frame timer are the main thread's: it sets them
  // at its next frame (lobby_ServeClockAsk) while the command waits.
  s_ClockTo = seconds;
  s_ClockAsked = 1;
  while (s_ClockAsked.load() && !lobby_ThreadStopping()) glfwSleep(kClockLookPause);
  s_ClockAsked = 0;
}

void lobby_ServeClockAsk() {
  if (!s_ClockAsked.load()) return;
  SetClockHere(s_ClockTo.load());
  s_ClockAsked = 0;
}

bool lobby_Format(char* out, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(out, size, format, args);
  va_end(args);
  if (n < 0 || static_cast<size_t>(n) >= size) {
    if (size) out[0] = 0;
    return false;
  }
  return true;
}

int lobby_Request(const char* command, char* reply, size_t replySize) {
  if (void (*trace)(const char*) = s_Trace.load()) trace(command);
  if (reply && replySize) reply[0] = 0;
  if (lobby_InCycle()) return lobby_CycleRequest(command, reply, replySize);
  return vivar_NetRequest(command, reply, replySize);
}

bool lobby_Send(const char* command, char* reply, size_t replySize) {
  return lobby_Request(command, reply, replySize) == WEB_OK;
}

bool lobby_Answered(int result) { return result == WEB_OK || result == WEB_REFUSED_REPLY; }

bool lobby_ReadColumn(const char* key, const char* column, char* reply, size_t replySize) {
  char command[LobbyTextSize + 128];
  if (!lobby_Format(command, sizeof command, "doDivivivizGetEntrySQL(%s,%s,where identifier0='%s')", "lobby", column,
                    key))
    return false;
  return lobby_Send(command, reply, replySize);
}

bool lobby_WriteColumn(const char* key, const char* setPart) {
  static thread_local char command[LobbyRowSize + LobbyTextSize + 128];
  if (!lobby_Format(command, sizeof command, "doDivivivizUpdateSingleEntrySQL(%s,%s,identifier0='%s')", "lobby",
                    setPart, key))
    return false;
  return lobby_Send(command, nullptr, 0);
}

void lobby_Fail(const char* code) {
  if (lobby_ThreadStopping()) return;  // a stopped loop or a dropped command fails nothing
  g_NetFailed = 1;
  g_LobbyState = LobbyNetworkFailure;
  if (!code) return;
  lobby_Lock();
  if (!g_LobbyErrorCode[0]) std::snprintf(g_LobbyErrorCode, sizeof g_LobbyErrorCode, "%s", code);
  lobby_Unlock();
}

int lobby_WithRetries(const char* key, const char* code, bool (*attempt)(void*), void* context) {
  g_NetRetryCount = LobbyRetries;
  for (;;) {
    if (attempt(context)) return 1;
    // The thread asked to stop (the screen leaves or starts the game): what
    // is left of its cycle fails nothing.
    if (lobby_ThreadStopping()) return 0;
    // A guest whose host already turned the table into a game stops quietly.
    // The answer is kept: a guest still seated (its screen has not yet seen
    // the four seats) learns the start only here, the row being gone.
    if (g_LobbyHostMode == 0 && g_LobbyState >= LobbySeated && lobby_IsGamePlaying(key) == LobbyStarted) {
      g_LobbyPlaying = LobbyStarted;
      return 0;
    }
    if (--g_NetRetryCount > 0) continue;
    lobby_Fail(code);
    return 0;
  }
}

namespace {
struct ColumnRead {
  const char* key;
  const char* column;
  char* reply;
  size_t size;
};
bool ReadAttempt(void* context) {
  ColumnRead* r = static_cast<ColumnRead*>(context);
  return lobby_ReadColumn(r->key, r->column, r->reply, r->size);
}
}  // namespace

int lobby_ConfirmRow(const char* key, const char* column, char* reply, size_t replySize, const char* code) {
  ColumnRead read = {key, column, reply, replySize};
  return lobby_WithRetries(key, code, ReadAttempt, &read);
}

void lobby_RobotId(char out[16], int seat) {
  std::snprintf(out, 16, "0x%x", static_cast<unsigned>(-seat));
}

void lobby_RowFromSetPart(char* out, size_t size, const char* setPart) {
  const char* text = setPart + std::strlen("waiting='");
  size_t n = std::strlen(text);
  if (n && text[n - 1] == '\'') --n;
  if (n >= size) n = size - 1;
  std::memcpy(out, text, n);
  out[n] = 0;
}
