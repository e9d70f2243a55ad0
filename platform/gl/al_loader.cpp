/*
 * Loads OpenAL once into a shared handle, which doubles as the loaded flag, and fills vrAL from
 * the al_procs.inl list.
 */
#include "platform/gl/al_loader.h"

#include "platform/posix/host_library.h"

vrALEntryPoints vrAL;

namespace {
host_Library g_library;
const char* g_name = VR_AL_LIBRARY;
}  // namespace

int vrLoadOpenAL() {
  if (g_library) return 1;
  g_library = host_LoadLibrary(g_name);
  if (!g_library) return 0;
#define VR_AL_PROC(name) vrAL.name = reinterpret_cast<vrALProc>(host_GetProcAddress(g_library, #name));
#include "platform/gl/al_procs.inl"
#undef VR_AL_PROC
  return 1;
}

void vrUnloadOpenAL() {
  host_FreeLibrary(g_library);
  g_library = nullptr;
  vrAL = vrALEntryPoints();
}

// Keeps the pointer itself, so the string must outlive later loads.
void vrSetOpenALLibraryName(const char* name) { g_name = name ? name : VR_AL_LIBRARY; }
