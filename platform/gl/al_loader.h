// OpenAL loaded by name at run time, so the game runs without it.
#pragma once

#define VR_AL_LIBRARY "libopenal.so.1"

typedef void (*vrALProc)();

// Null until loaded, and when the library lacks one. Callers cast to the
// function's own type.
struct vrALEntryPoints {
#define VR_AL_PROC(name) vrALProc name;
#include "platform/gl/al_procs.inl"
#undef VR_AL_PROC
};
extern vrALEntryPoints vrAL;

// 1 at once when loaded; otherwise loads the library and takes every entry
// point without checks; 0 when the library cannot be loaded.
int vrLoadOpenAL();
// Frees the library and forgets its handle and entry points.
void vrUnloadOpenAL();
// Changes the library name the next load asks for (null: the usual one), so
// that a missing library can be tried.
void vrSetOpenALLibraryName(const char* name);
