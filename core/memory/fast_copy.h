// Block fill and copy in fixed rounds, for the renderer's and the mixer's
// buffers. Sizes that are not a multiple of the round are finished bytewise.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes the 64-bit pattern count times (count 8-byte units).
void vrFastFill(void* block, uint64_t pattern, size_t count);
// 64 bytes a round.
void vrFastCopy(void* dst, const void* src, size_t bytes);
// 64 bytes a round, touching the source 64 bytes ahead first.
void vrFastCopyPrefetch(void* dst, const void* src, size_t bytes);
// 2 KB rounds through a 2 KB staging buffer.
void vrFastCopyStaged(void* dst, const void* src, size_t bytes);
