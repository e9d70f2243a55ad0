/*
 * Serves allocations from one block heap, or from malloc while core_MemInit has not yet supplied a
 * range. Both kinds of block carry the same 32-byte header in front of the data, so size queries
 * work alike on either, while a free must first find out where the block came from. The three
 * allocation entry points differ just in the direction they pass to Alloc. Exhaustion ends the
 * process, so callers get no null to test for.
 */
#include "core/allocator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/block_heap.h"
#include "core/diagnostics.h"

namespace {
// Fallback blocks (no heap set up yet) carry this mark so a free can tell them.
constexpr uint32_t kMallocMark = 0x555555u | CORE_MEM_USED;
constexpr int kMaxRetired = 4;

// The lock guards the other fields. It is not recursive, so code holding it must not call back
// into the core_Mem functions that take it.
struct EngineHeap {
  std::mutex lock;
  core_BlockHeap heap;
  // Ranges the heap was moved away from: their blocks stay where they are.
  uintptr_t retiredStart[kMaxRetired];
  uintptr_t retiredEnd[kMaxRetired];
  int retiredCount;
};

EngineHeap& State() {
  static EngineHeap s;  // constant-initialised: usable before main
  return s;
}

thread_local unsigned char t_AllocFromTop = 0;

[[noreturn]] void OutOfMemory(uint32_t size) {
  core_Assert(0, "Memory error, impossible d'allouer %d bytes\n", static_cast<int>(size));
  std::printf("Memory error, impossible d'allouer %d bytes\n", static_cast<int>(size));
  // _Exit runs no exit handlers and need not flush stdio, so the message is pushed out here.
  std::fflush(stdout);
  std::_Exit(70);
}

void* MallocBlock(uint64_t n) {
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0) need = 32;
  auto* h = static_cast<core_MemBlockHeader*>(std::malloc(static_cast<size_t>(need) + 32));
  if (!h) OutOfMemory(need);
  std::memset(h, 0, 32);
  h->mark = kMallocMark;
  h->size = need;
  return reinterpret_cast<char*>(h) + 32;
}

// Ranges are half-open: the start address belongs to the range, the end address does not.
bool InRetired(const EngineHeap& s, const void* p) {
  uintptr_t a = reinterpret_cast<uintptr_t>(p);
  for (int i = 0; i < s.retiredCount; ++i)
    if (a >= s.retiredStart[i] && a < s.retiredEnd[i]) return true;
  return false;
}

void* Alloc(uint32_t size, bool fromTop) {
  EngineHeap& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.heap.start) return MallocBlock(size);
  void* p = fromTop ? core_BlockHeapAllocTop(&s.heap, size) : core_BlockHeapAllocBottom(&s.heap, size);
  if (!p) OutOfMemory(core_BlockHeapNeed(size));
  return p;
}
}  // namespace

void core_MemInit(void* rangeStart, void* rangeEnd) {
  EngineHeap& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // Formatted into a local first, so a refused range leaves the state untouched.
  core_BlockHeap fresh;
  if (!core_BlockHeapFormat(&fresh, rangeStart, rangeEnd)) {
    // A null or too-small range leaves the current heap (or none) in service.
    core_Assert(0, "core_MemInit: unusable range %p..%p", rangeStart, rangeEnd);
    return;
  }
  if (s.heap.start && s.retiredCount < kMaxRetired) {
    s.retiredStart[s.retiredCount] = reinterpret_cast<uintptr_t>(s.heap.start);
    s.retiredEnd[s.retiredCount] = reinterpret_cast<uintptr_t>(s.heap.start) + s.heap.length;
    ++s.retiredCount;
  }
  s.heap = fresh;
}

void* core_MemAlloc(uint32_t size) { return Alloc(size, t_AllocFromTop != 0); }
void* core_MemAllocFromBottom(uint32_t size) { return Alloc(size, false); }
void* core_MemAllocFromTop(uint32_t size) { return Alloc(size, true); }

void core_MemFree(void* p) {
  if (!p) return;
  EngineHeap& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // The live heap is asked first, so an address in a range that was retired and then put to use
  // again goes to the current heap.
  if (core_BlockHeapContains(&s.heap, p)) {
    core_BlockHeapFree(&s.heap, p);
    return;
  }
  // Returns before the header is read, so memory of a retired range is not touched.
  if (InRetired(s, p)) return;
  core_MemBlockHeader* h = core_BlockHeader(p);
  if (h->mark == kMallocMark) {
    h->mark = 0;
    std::free(h);
  }
}

uint32_t core_MemBlockSize(const void* p) {
  if (!p) return 0;
  // The rounded size, not the one asked for: a heap block requested with 33 bytes reports 64.
  return core_BlockHeader(p)->size;
}

void core_MemSetAllocFromTop(unsigned char flag) { t_AllocFromTop = flag; }
