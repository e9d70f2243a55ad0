// Memory the program owns: given back to the system so that it reads as
// zero again without being written or read page by page, and asked to be
// held in large pages where a program is about to fill much of it.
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

// The size and alignment of a large page where the system has them (2 MiB
// on x86-64 Linux); a block meant for host_MemoryLargePages is best aligned
// to it.
const size_t HOST_LARGE_PAGE = size_t(2) << 20;

// Asks the system to back the whole large pages inside the n bytes at p with
// large pages when they are first used. Nothing is written or committed now;
// the bytes keep their values. A large page takes its whole size in memory
// at its first use, however little of it is used, and costs one fault where
// small pages cost one each 4 KiB: for blocks a program fills much of, not
// for sparse ones. The range is private anonymous memory the caller owns
// (as for host_MemoryZero). Returns the bytes asked for (0 where the system
// has no large pages or refuses: the range then simply stays in small pages).
size_t host_MemoryLargePages(void* p, size_t n);
