// The music library's memory entry points over the sound pools: MikMod_malloc,
// MikMod_calloc, MikMod_realloc, MikMod_strdup and MikMod_free (declared by the
// library's header) allocate from the selected pool (0 or 1); the static
// entry points below always use pool 2 and serve the mixer's fixed tables.
// Every result is zero-filled. Every free, whichever pool is selected, returns
// the block to the pool whose area holds it; null is ignored.
// Running out sets the library's error code to 2 (out of memory), calls the
// library's error handler when one is set and gives null.
#pragma once
#include <cstddef>

extern "C" {
void* _mm_calloc_static(size_t count, size_t size);
void _mm_free_static(void* block);
// The mixer's sample data, from the selected pool.
void* _mm_malloc_sample(size_t size);
void _mm_free_sample(void* block);
}
