// The GL library and the entry points taken by name once a context exists.
#pragma once
#include "platform/gl/gl_table.h"

// The library name the engine asks for; on this host it is libGL.
#define VR_GL_SYSTEM_LIBRARY "opengl32.dll"
#define VR_GL_HOST_LIBRARY "libGL.so.1"

enum { VR_GL_LEVEL_1_1 = 0x101, VR_GL_LEVEL_1_2 = 0x102 };

extern host_Library g_vrGLLibrary;  // null until vrLoadGLLibrary
extern int g_vrGLOtherDriver;       // 1 when a library other than the system one was asked for
extern int g_vrGLLevel;             // 0x101, 0x102 once the multitexture group was found

// How entry points and the window system's extension list are found. The
// default goes through glXGetProcAddressARB of the loaded library; a test puts
// a fake in.
struct vrGLHost {
  vrGLProc (*getProcAddress)(const char* name);
  const char* (*windowSystemExtensions)();  // null when there is none
  // 1 for a host that stands in for the library as well (the test fake):
  // vrLoadGLLibrary then loads nothing and keeps the entry points in place.
  int standsInForLibrary;
};
void vrSetGLHost(const vrGLHost* host);  // null puts the library's own back

// Fills the extension table and loads the named library ("opengl32.dll" and
// "libGL.so.1" both name the system library). Returns the other-driver flag.
int vrLoadGLLibrary(const char* name);
// Loads the system library and reads its GL 1.1 entry points ahead, for a
// later vrLoadGLLibrary of it (which then looks nothing up); changes no
// other state. For a thread that is about to start the GL driver on another
// thread: every library load and symbol look-up in the process waits on one
// lock of the dynamic loader, which the driver's own load holds for tens of
// milliseconds. 1 when the library is loaded.
int vrPreloadGLSystemLibrary();
void vrUnloadGLLibrary();

// 1 when name is a whole word of list (bounded by the start, a blank or the
// end); 0 for a null or empty name, a name holding a blank, or a null list.
int vrGLExtInList(const char* name, const char* list);
// The extension test against the GL string, then the window system's string.
int vrGLExtSupported(const char* name);
// flags[i] = 1 when extension slot i is supported, else 0; null does nothing.
void vrGetGLExtFlags(unsigned char* flags);

// The address the host answers for a name, with no check of extensions.
vrGLProc vrGLGetProcAddress(const char* name);
// The window system's extension string of the current context, or null.
const char* vrGLWindowSystemExtensions();

int vrInitGLExtEntryPoints();
int vrInitGLVertexProgramARB();
int vrInitGLVertexArrayRangeNV();  // never succeeds with Mesa; nothing calls it
int vrInitGLObjectBufferATI();     // nothing calls it
