#include "platform/sound/sound_library_quiet.h"

#include "platform/posix/host_library.h"
#include "platform/posix/host_system.h"

namespace {
// The ALSA library's soname: the one OpenAL loads, so the handler set here
// is the one it uses.
const char kAlsaLibrary[] = "libasound.so.2";
// OpenAL Soft reads its log level from this variable when it starts.
const char kOpenALLogLevel[] = "ALSOFT_LOGLEVEL";
const char kOpenALLogNone[] = "0";

// ALSA's error handler type: file, line, function, error, format, ...
typedef void (*AlsaErrorHandler)(const char*, int, const char*, int, const char*, ...);
typedef int (*AlsaSetErrorHandler)(AlsaErrorHandler);

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool g_EnvironmentDone = false;
bool g_AlsaDone = false;
// Kept loaded: the handler lives as long as the library.
host_Library g_Alsa = nullptr;
}  // namespace

void vrSoundQuietEnvironment() {
  if (g_EnvironmentDone) return;
  g_EnvironmentDone = true;
  host_SetEnvDefault(kOpenALLogLevel, kOpenALLogNone);
}

void vrSoundQuietLibraries() {
  vrSoundQuietEnvironment();
  if (g_AlsaDone) return;
  g_AlsaDone = true;
  g_Alsa = host_LoadLibrary(kAlsaLibrary);
  if (!g_Alsa) return;
  auto set = reinterpret_cast<AlsaSetErrorHandler>(host_GetProcAddress(g_Alsa, "snd_lib_error_set_handler"));
  if (set) set(&SilentAlsaError);
}
