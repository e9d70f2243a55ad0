// Memory the program owns, given back to the system so that it reads as
// zero again without being written or read page by page.
#pragma once
#include <cstddef>

// Makes the n bytes at p read as zero. Every whole page inside the range is
// given back to the system, which hands out a fresh zero page at its next
// use and clears it only when it is first written: nothing is written to it
// or read from it now, and what it held stops counting towards the
// process's resident memory. The parts of pages at the range's two ends are
// written with zeros, and so is the whole range when the system refuses.
// The range must be private anonymous memory the caller owns: the heap
// (malloc, new) or a private anonymous mapping. Never a file's mapping or
// shared memory, whose pages would come back with the file's or the other
// side's bytes; no other thread may use the range meanwhile.
// Returns the bytes given back to the system (the rest was written).
size_t host_MemoryZero(void* p, size_t n);
