// Shared libraries loaded by name at run time.
#pragma once

typedef void* host_Library;
typedef void (*host_Proc)();

host_Library host_LoadLibrary(const char* name);  // null when it cannot be loaded
host_Proc host_GetProcAddress(host_Library lib, const char* name);  // null when absent
void host_FreeLibrary(host_Library lib);
