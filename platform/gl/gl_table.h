// The GL entry-point table. Every GL call of the engine goes through vrGL, so
// a recording fake (tests/support/gl_fake.h) can stand in for a driver and
// for a context in tests.
#pragma once
#include "platform/gl/gl_types.h"
#include "platform/posix/host_library.h"

typedef void (*vrGLProc)();

struct vrGLTable {
#define VR_GL_FUNC(ret, name, params, args) ret(*name) params;
#include "platform/gl/gl_functions.inl"
#undef VR_GL_FUNC
};

// Extension and later-version entry points, taken by name once a context
// exists; null until loaded or when the driver lacks them. Callers cast to
// the function's own type.
struct vrGLExtEntryPoints {
#define VR_GL_EXT_PROC(name, host, ext, other, version) vrGLProc name;
#include "platform/gl/gl_ext_procs.inl"
#undef VR_GL_EXT_PROC
};

extern vrGLTable vrGL;
extern vrGLExtEntryPoints vrGLExt;

// Fills vrGL from a loaded GL library; returns how many functions it lacks.
// A missing function is left as a stub that does nothing and returns zero, so
// a missing library shows as a blank picture rather than a crash.
int vrLoadGLCoreEntryPoints(host_Library lib);
// The same into another table (every slot written), leaving vrGL alone.
int vrReadGLCoreEntryPoints(host_Library lib, vrGLTable* table);
// Puts the do-nothing stubs in every vrGL slot and clears vrGLExt.
void vrClearGLEntryPoints();
