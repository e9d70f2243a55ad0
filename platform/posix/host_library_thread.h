// Threads the host starts to run a library's own start-up (the GL driver's
// load on the X11 host's warm-up thread). What such a library keeps (its
// static objects, its option tables) is no part of the program's memory
// budget, and it may be taken before the program has set up its heap or while
// it moves it: the engine allocator serves these threads from the C runtime.
#pragma once

inline thread_local bool t_hostLibraryThread = false;

// Marks the calling thread as one running a library's start-up (for good).
inline void host_MarkLibraryThread() { t_hostLibraryThread = true; }
// Whether the calling thread was marked.
inline bool host_OnLibraryThread() { return t_hostLibraryThread; }
