// Whether the process has run one thread only so far. While it has, no other
// thread can be inside a lock's guarded steps, so a lock taken on every
// allocation may be skipped (the C runtime's own heap does the same). The
// answer turns false for good when a second thread is started, before that
// thread runs, so a thread that reads true is alone.
#pragma once
#include <sys/single_threaded.h>

inline bool host_SingleThreaded() { return __libc_single_threaded != 0; }
