// Window layer start, shutdown and information calls.

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/window/glfw_layer_state.h"
#include "platform/window/glfw_thread_list.h"

glfw_LayerState g_glfw;

namespace {
glfw_Backend* g_backend = nullptr;
// Outlives glfwTerminate, so starting the layer again does not register the exit routine twice.
bool g_exitRoutineSet = false;
// How long shutdown waits, in all, for workers it has asked to stop.
const double kThreadStopBound = 2.0;

void ExitRoutine() { glfwTerminate(); }

// 1 when word is a whole blank-separated word of list.
int HasWord(const char* list, const char* word) {
  if (!list) return 0;
  size_t n = std::strlen(word);
  // A hit inside a longer word is passed over whole. That loses nothing, since the word holds no
  // blank and so no other word can begin within the hit. The word must not be empty, or p would
  // not advance; glfwExtensionSupported refuses both cases.
  for (const char* p = list; (p = std::strstr(p, word)) != nullptr; p += n) {
    bool startOk = p == list || p[-1] == ' ';
    bool endOk = p[n] == ' ' || p[n] == '\0';
    if (startOk && endOk) return 1;
  }
  return 0;
}

// Moves the caller's pointer past the digits; with no digit there it gives 0 and leaves the
// pointer in place.
int ParseNumber(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return value;
}
}  // namespace

void glfw_SetBackend(glfw_Backend* backend) {
  if (!g_glfw.initialized) g_backend = backend;
}

glfw_Backend* glfw_GetBackend() { return g_backend; }

int glfwInit(void) {
  // Calls are not counted: one glfwTerminate ends the layer however often this succeeded.
  if (g_glfw.initialized) return 1;
  g_glfw.win.opened = 0;
  g_glfw.features.systemKeysDisabled = 0;
  g_glfw.hints = glfw_Hints{};
  // On failure the layer stays uninitialised, and a later call may try again.
  if (!g_backend || !g_backend->Start()) return 0;
  glfw_StartThreadsAndTimer();
  if (!g_exitRoutineSet) g_exitRoutineSet = std::atexit(ExitRoutine) == 0;
  g_glfw.initialized = 1;
  return 1;
}

// Only the thread that called glfwInit may shut the layer down.
void glfwTerminate(void) {
  if (!g_glfw.initialized || !glfw_OnMainThread()) return;
  // The initialized flag must stay set until the end, because glfwEnable does nothing without it
  // and system keys would stay blocked. The back end goes last, as the steps before it still use
  // it.
  glfwCloseWindow();
  glfw_StopAllThreads(kThreadStopBound);
  glfwEnable(GLFW_SYSTEM_KEYS);
  g_backend->Shutdown();
  g_glfw.initialized = 0;
}

void glfwGetVersion(int* major, int* minor, int* rev) {
  if (major) *major = GLFW_VERSION_MAJOR;
  if (minor) *minor = GLFW_VERSION_MINOR;
  if (rev) *rev = GLFW_VERSION_REVISION;
}

int glfwExtensionSupported(const char* extension) {
  if (!extension || !*extension || std::strchr(extension, ' ')) return 0;
  if (!g_backend) return 0;
  if (HasWord(g_backend->GetGLString(GLFW_GL_EXTENSIONS_STRING), extension)) return 1;
  return g_backend->PlatformExtensionSupported(extension);
}

void* glfwGetProcAddress(const char* procname) {
  return g_backend && procname ? g_backend->GetProcAddress(procname) : nullptr;
}

void glfwGetGLVersion(int* major, int* minor, int* rev) {
  if (!g_glfw.initialized || !g_glfw.win.opened) return;
  const char* p = g_backend->GetGLString(GLFW_GL_VERSION_STRING);
  if (!p) return;
  int parts[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    parts[i] = ParseNumber(p);
    // A version of "2.1 text" gives 2 and 1, then stops at the blank and leaves the revision 0.
    if (*p != '.') break;
    ++p;
  }
  if (major) *major = parts[0];
  if (minor) *minor = parts[1];
  if (rev) *rev = parts[2];
}

int glfwGetNumberOfProcessors(void) {
  if (!g_glfw.initialized) return 0;
  unsigned n = std::thread::hardware_concurrency();
  // The standard library may return 0 when the count is unknown.
  return n > 0 ? static_cast<int>(n) : 1;
}
