#include "platform/gl/gl_loader.h"

#include <cstdio>
#include <cstring>

#include "platform/gl/gl_ext_names.h"

host_Library g_vrGLLibrary;
int g_vrGLOtherDriver;
int g_vrGLLevel;

namespace {

struct ProcInfo {
  const char* name;   // engine name
  const char* host;   // name asked of this host, null when it has none
  const char* ext;    // extension that brings it
  const char* other;  // another extension that brings it
  int version;        // core version that brings it (0xMmm), 0 for none
  vrGLProc* slot;
};

const ProcInfo kProcs[] = {
#define VR_GL_EXT_PROC(name, host, ext, other, version) \
  {#name, host, ext, other, version, &vrGLExt.name},
#include "platform/gl/gl_ext_procs.inl"
#undef VR_GL_EXT_PROC
};
const int kProcCount = sizeof kProcs / sizeof kProcs[0];

// --- the library's own host: GLX entry points of the loaded library ---

typedef vrGLProc (*GetProcAddressFn)(const unsigned char*);
typedef void* (*GetCurrentFn)();
typedef int (*QueryContextFn)(void*, void*, int, int*);
typedef const char* (*QueryExtensionsStringFn)(void*, int);
const int kGLXScreen = 0x800C;

template <typename Fn>
Fn libraryProc(const char* name) {
  return reinterpret_cast<Fn>(host_GetProcAddress(g_vrGLLibrary, name));
}

vrGLProc libraryGetProcAddress(const char* name) {
  if (!g_vrGLLibrary || !name) return nullptr;
  if (auto get = libraryProc<GetProcAddressFn>("glXGetProcAddressARB"))
    return get(reinterpret_cast<const unsigned char*>(name));
  return reinterpret_cast<vrGLProc>(host_GetProcAddress(g_vrGLLibrary, name));
}

const char* libraryWindowSystemExtensions() {
  auto display = libraryProc<GetCurrentFn>("glXGetCurrentDisplay");
  auto context = libraryProc<GetCurrentFn>("glXGetCurrentContext");
  auto query = libraryProc<QueryContextFn>("glXQueryContext");
  auto extensions = libraryProc<QueryExtensionsStringFn>("glXQueryExtensionsString");
  if (!display || !context || !extensions) return nullptr;
  void* dpy = display();
  void* ctx = context();
  if (!dpy || !ctx) return nullptr;
  int screen = 0;
  if (query) query(dpy, ctx, kGLXScreen, &screen);
  return extensions(dpy, screen);
}

const vrGLHost kLibraryHost = {libraryGetProcAddress, libraryWindowSystemExtensions, 0};
const vrGLHost* g_host = &kLibraryHost;

// --- loading ---

// The context's GL version as 0xMmm, 0 when it cannot be read.
int contextVersion() {
  const char* v = reinterpret_cast<const char*>(vrGL.glGetString(VR_GL_VERSION));
  if (!v) return 0;
  int major = 0, minor = 0;
  while (*v >= '0' && *v <= '9') major = major * 10 + (*v++ - '0');
  if (*v == '.') {
    ++v;
    while (*v >= '0' && *v <= '9') minor = minor * 10 + (*v++ - '0');
  }
  if (major > 255) major = 255;
  if (minor > 255) minor = 255;
  return (major << 8) | minor;
}

bool available(const ProcInfo& p) {
  if (!p.ext && !p.other && !p.version) return true;
  if (p.ext && vrGLExtSupported(p.ext)) return true;
  if (p.other && vrGLExtSupported(p.other)) return true;
  return p.version && contextVersion() >= p.version;
}

bool take(int i) {
  const ProcInfo& p = kProcs[i];
  vrGLProc proc = nullptr;
  if (p.host && available(p)) proc = g_host->getProcAddress(p.host);
  *p.slot = proc;
  return proc != nullptr;
}

int indexOf(const char* name) {
  for (int i = 0; i < kProcCount; ++i)
    if (std::strcmp(kProcs[i].name, name) == 0) return i;
  return -1;
}

// Takes first..last in order. With stopAtMissing the first one missing ends
// the walk with 0 and leaves it and everything after it in the group null.
int takeGroup(const char* first, const char* last, bool stopAtMissing) {
  int a = indexOf(first), b = indexOf(last);
  if (a < 0 || b < a) return 0;
  for (int i = a; i <= b; ++i) {
    if (!take(i) && stopAtMissing) {
      for (int k = i; k <= b; ++k) *kProcs[k].slot = nullptr;
      return 0;
    }
  }
  return 1;
}

}  // namespace

void vrSetGLHost(const vrGLHost* host) { g_host = host ? host : &kLibraryHost; }

namespace {
// The system library once loaded, with its GL 1.1 entry points: loading it
// again hands these back without the dynamic loader, whose one lock a driver
// loading on another thread may hold for tens of milliseconds.
host_Library g_systemLibrary;
vrGLTable g_systemTable;

host_Library SystemLibrary() {
  if (!g_systemLibrary) {
    g_systemLibrary = host_LoadLibrary(VR_GL_HOST_LIBRARY);
    if (!g_systemLibrary) return nullptr;
    vrReadGLCoreEntryPoints(g_systemLibrary, &g_systemTable);
  }
  return g_systemLibrary;
}
}  // namespace

int vrPreloadGLSystemLibrary() { return SystemLibrary() ? 1 : 0; }

int vrLoadGLLibrary(const char* name) {
  vrInitGLExtTable();
  if (!name || !*name) {
    std::printf("\nvrLoadGLLibrary: no library name");
    std::fflush(stdout);
    return 0;
  }
  bool system = std::strcmp(name, VR_GL_SYSTEM_LIBRARY) == 0 ||
                std::strcmp(name, VR_GL_HOST_LIBRARY) == 0;
  g_vrGLOtherDriver = system ? 0 : 1;
  if (g_host->standsInForLibrary) {
    g_vrGLLevel = VR_GL_LEVEL_1_1;
    return g_vrGLOtherDriver;
  }
  if (g_vrGLLibrary && g_vrGLLibrary != g_systemLibrary) host_FreeLibrary(g_vrGLLibrary);
  g_vrGLLibrary = system ? SystemLibrary() : host_LoadLibrary(name);
  if (!g_vrGLLibrary) {
    std::printf("\nvrLoadGLLibrary: cannot load %s", system ? VR_GL_HOST_LIBRARY : name);
    std::fflush(stdout);
    g_vrGLLevel = 0;
    vrClearGLEntryPoints();
    return g_vrGLOtherDriver;
  }
  if (system) {
    vrClearGLEntryPoints();
    vrGL = g_systemTable;
  } else {
    vrLoadGLCoreEntryPoints(g_vrGLLibrary);
  }
  g_vrGLLevel = VR_GL_LEVEL_1_1;
  return g_vrGLOtherDriver;
}

// The library stays loaded for the life of the process: unloading libGL while
// the window system may still hold its contexts is not safe.
void vrUnloadGLLibrary() {}

int vrGLExtInList(const char* name, const char* list) {
  if (!name || !*name || !list) return 0;
  if (std::strchr(name, ' ')) return 0;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; ++p) {
    bool startOk = p == list || p[-1] == ' ';
    bool endOk = p[n] == ' ' || p[n] == 0;
    if (startOk && endOk) return 1;
  }
  return 0;
}

int vrGLExtSupported(const char* name) {
  if (!name || !*name || std::strchr(name, ' ')) return 0;
  const char* gl = reinterpret_cast<const char*>(vrGL.glGetString(VR_GL_EXTENSIONS));
  if (vrGLExtInList(name, gl)) return 1;
  return vrGLExtInList(name, vrGLWindowSystemExtensions());
}

void vrGetGLExtFlags(unsigned char* flags) {
  if (!flags) return;
  for (int i = 0; i < VR_GL_EXT_COUNT; ++i) flags[i] = vrGLExtSupported(vrGLExtName(i)) ? 1 : 0;
}

vrGLProc vrGLGetProcAddress(const char* name) { return name ? g_host->getProcAddress(name) : nullptr; }

const char* vrGLWindowSystemExtensions() {
  return g_host->windowSystemExtensions ? g_host->windowSystemExtensions() : nullptr;
}

int vrInitGLExtEntryPoints() {
  g_vrGLLevel = VR_GL_LEVEL_1_1;
  if (!takeGroup("glLockArraysEXT", "glUnlockArraysEXT", true)) return 0;
  takeGroup("glMultiDrawArraysEXT", "glGetColorTableParameterfvEXT", false);
  if (!takeGroup("glActiveTextureARB", "glMultiTexCoord4svARB", true)) return 0;
  takeGroup("glBlendColor", "glTexImage3D", false);
  g_vrGLLevel = VR_GL_LEVEL_1_2;
  return vrGLExt.glTexImage3D != nullptr;
}

int vrInitGLVertexProgramARB() {
  takeGroup("glVertexAttrib1sARB", "glCompressedTexSubImage2DARB", false);
  if (!takeGroup("glCompressedTexSubImage1DARB", "glGetCompressedTexImageARB", true)) return 0;
  // Every buffer function needs GL_ARB_vertex_buffer_object, so without it
  // the group stops at its first entry and gives 0.
  return takeGroup("glBindBufferARB", "glGetBufferPointervARB", true);
}

int vrInitGLVertexArrayRangeNV() {
  return takeGroup("wglAllocateMemoryNV", "glGetFinalCombinerInputParameterivNV", true);
}

int vrInitGLObjectBufferATI() {
  return takeGroup("glNewObjectBufferATI", "glGetVariantArrayObjectivATI", true);
}
