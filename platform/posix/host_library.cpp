/*
 * Wraps dlopen, dlsym and dlclose; a null library or name gives null, or no call, instead of
 * reaching the loader.
 */
#include "platform/posix/host_library.h"

#include <dlfcn.h>

host_Library host_LoadLibrary(const char* name) {
  if (!name || !*name) return nullptr;
  return dlopen(name, RTLD_NOW | RTLD_LOCAL);
}

host_Proc host_GetProcAddress(host_Library lib, const char* name) {
  if (!lib || !name) return nullptr;
  void* p = dlsym(lib, name);
  host_Proc proc;
  static_assert(sizeof proc == sizeof p, "function and object pointers differ");
  // The bits are copied because dlsym returns an object pointer while callers need a function
  // pointer.
  __builtin_memcpy(&proc, &p, sizeof proc);
  return proc;
}

void host_FreeLibrary(host_Library lib) {
  if (lib) dlclose(lib);
}
