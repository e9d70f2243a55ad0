#include "platform/gl/gl_table.h"

namespace {
// One do-nothing stand-in per function, with the function's own signature.
#define VR_GL_FUNC(ret, name, params, args) \
  ret stub_##name params { return static_cast<ret>(0); }
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC
}  // namespace

// The stubs are in place from the start, so a call made before the library is
// loaded does nothing instead of jumping through null.
vrGLTable vrGL = {
#define VR_GL_FUNC(ret, name, params, args) stub_##name,
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC
};
vrGLExtEntryPoints vrGLExt;

void vrClearGLEntryPoints() {
#define VR_GL_FUNC(ret, name, params, args) vrGL.name = stub_##name;
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC
  vrGLExt = vrGLExtEntryPoints();
}

int vrReadGLCoreEntryPoints(host_Library lib, vrGLTable* table) {
  int missing = 0;
#define VR_GL_FUNC(ret, name, params, args)                \
  if (host_Proc p = host_GetProcAddress(lib, #name))       \
    table->name = reinterpret_cast<decltype(vrGL.name)>(p); \
  else                                                     \
    table->name = stub_##name, ++missing;
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC
  return missing;
}

int vrLoadGLCoreEntryPoints(host_Library lib) {
  vrClearGLEntryPoints();
  return vrReadGLCoreEntryPoints(lib, &vrGL);
}
