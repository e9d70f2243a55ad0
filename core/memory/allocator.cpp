#include "core/memory/allocator.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/memory/block_heap.h"
#include "core/util/diagnostics.h"
#include "platform/posix/host_library_thread.h"
#include "platform/posix/host_single_thread.h"

namespace {
// Fallback blocks (no heap set up yet) carry this mark so a free can tell them.
constexpr uint32_t kMallocMark = 0x555555u | CORE_MEM_USED;
constexpr int kMaxRetired = 4;

// The heap's lock: held for a few dozen instructions at a time, so one
// atomic exchange to take it and a plain store to give it back (a mutex pays
// a second atomic step on release); a thread that finds it taken yields.
// While the process has one thread only, it is not taken at all: the
// exchange costs as much as the rest of a small allocation.
class HeapLock {
 public:
  void lock() {
    while (busy_.exchange(true, std::memory_order_acquire))
      while (busy_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { busy_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> busy_{false};
};

class HeapGuard {
 public:
  explicit HeapGuard(HeapLock& lock) : lock_(host_SingleThreaded() ? nullptr : &lock) {
    if (lock_) lock_->lock();
  }
  ~HeapGuard() {
    if (lock_) lock_->unlock();
  }
  HeapGuard(const HeapGuard&) = delete;
  HeapGuard& operator=(const HeapGuard&) = delete;

 private:
  HeapLock* lock_;
};

// Every member has its initial value, so the state is built at compile time
// (no first-use check on each call, and usable before main).
struct EngineHeap {
  HeapLock lock;
  core_BlockHeap heap{};
  // Ranges the heap was moved away from: their blocks stay where they are.
  uintptr_t retiredStart[kMaxRetired]{};
  uintptr_t retiredEnd[kMaxRetired]{};
  int retiredCount = 0;
};

EngineHeap& State() {
  static constexpr EngineHeap kInitial{};  // fails to build unless the state is constant
  (void)kInitial;
  static EngineHeap s;
  return s;
}

thread_local unsigned char t_AllocFromTop = 0;

void* MallocBlock(uint64_t n, bool mayFail) {
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) {
    if (mayFail) return nullptr;
    core_MemFatal(n);
  }
  if (need == 0) need = 32;
  // 32-byte aligned like the heap's own blocks.
  auto* h = static_cast<core_MemBlockHeader*>(std::aligned_alloc(32, static_cast<size_t>(need) + 32));
  if (!h) {
    if (mayFail) return nullptr;
    core_MemFatal(need);
  }
  std::memset(h, 0, 32);
  h->mark = kMallocMark;
  h->size = need;
  return reinterpret_cast<char*>(h) + 32;
}

bool InRetired(const EngineHeap& s, const void* p) {
  uintptr_t a = reinterpret_cast<uintptr_t>(p);
  for (int i = 0; i < s.retiredCount; ++i)
    if (a >= s.retiredStart[i] && a < s.retiredEnd[i]) return true;
  return false;
}

// With a lock to take, no heap yet, or the heap out of room. A thread that
// runs a library's start-up is served by the C runtime (a second thread is
// alive then, so it never takes the inline path).
[[gnu::noinline]] void* AllocSlow(uint32_t size, bool fromTop, bool mayFail) {
  if (host_OnLibraryThread()) return MallocBlock(size, mayFail);
  EngineHeap& s = State();
  bool noHeap;
  {
    HeapGuard guard(s.lock);
    noHeap = s.heap.start == nullptr;
    if (!noHeap) {
      void* p = fromTop ? core_BlockHeapAllocTop(&s.heap, size) : core_BlockHeapAllocBottom(&s.heap, size);
      if (p) return p;
    }
  }
  if (noHeap) return MallocBlock(size, mayFail);
  if (mayFail) return nullptr;
  // Reported outside the lock: the error handler may allocate.
  uint32_t need = core_BlockHeapNeed(size);
  core_MemFatal(need ? need : size);
}

// The common case inline: one thread (no lock) and a heap that has room.
[[gnu::always_inline]] inline void* Alloc(uint32_t size, bool fromTop, bool mayFail = false) {
  EngineHeap& s = State();
  const uint32_t need = core_BlockHeapNeed32(size);
  if (host_SingleThreaded() && s.heap.start && need) {
    void* p = (fromTop ? core_BlockHeapTakeTopStep : core_BlockHeapTakeBottomStep)
                  .load(std::memory_order_relaxed)(&s.heap, need);
    if (p) return p;
  }
  return AllocSlow(size, fromTop, mayFail);
}

[[gnu::noinline]] void FreeSlow(void* p) {
  if (!p) return;
  EngineHeap& s = State();
  {
    HeapGuard guard(s.lock);
    if (core_BlockHeapContains(&s.heap, p)) {
      core_BlockHeapFree(&s.heap, p);
      return;
    }
    if (InRetired(s, p)) return;
  }
  core_MemBlockHeader* h = core_BlockHeader(p);
  if (h->mark == kMallocMark) {
    h->mark = 0;
    std::free(h);
  }
}
}  // namespace

void core_MemFatal(uint64_t size) {
  static std::atomic<bool> reporting{false};
  const int shown = static_cast<int>(size);
  // A handler that allocates again must not loop back here.
  if (!reporting.exchange(true)) core_Assert(0, "Memory error, impossible d'allouer %d bytes\n", shown);
  std::printf("Memory error, impossible d'allouer %d bytes\n", shown);
  std::fflush(stdout);
  std::_Exit(70);
}

void core_MemInit(void* rangeStart, void* rangeEnd) {
  EngineHeap& s = State();
  core_BlockHeap fresh;
  if (!core_BlockHeapFormat(&fresh, rangeStart, rangeEnd)) {
    core_Assert(0, "core_MemInit: unusable range %p..%p", rangeStart, rangeEnd);
    return;
  }
  HeapGuard guard(s.lock);
  const uintptr_t lo = reinterpret_cast<uintptr_t>(fresh.start);
  const uintptr_t hi = lo + fresh.length;
  // Ranges the new heap covers are live again.
  for (int i = 0; i < s.retiredCount;) {
    if (s.retiredStart[i] < hi && lo < s.retiredEnd[i]) {
      --s.retiredCount;
      s.retiredStart[i] = s.retiredStart[s.retiredCount];
      s.retiredEnd[i] = s.retiredEnd[s.retiredCount];
    } else {
      ++i;
    }
  }
  if (s.heap.start && s.retiredCount < kMaxRetired) {
    uintptr_t oldLo = reinterpret_cast<uintptr_t>(s.heap.start);
    uintptr_t oldHi = oldLo + s.heap.length;
    if (oldHi <= lo || hi <= oldLo) {
      s.retiredStart[s.retiredCount] = oldLo;
      s.retiredEnd[s.retiredCount] = oldHi;
      ++s.retiredCount;
    }
  }
  s.heap = fresh;
}

void* core_MemAlloc(uint32_t size) { return Alloc(size, t_AllocFromTop != 0); }
void* core_MemAllocFromBottom(uint32_t size) { return Alloc(size, false); }
void* core_MemAllocFromTop(uint32_t size) { return Alloc(size, true); }
void* core_MemAllocOrNull(uint32_t size) { return Alloc(size, t_AllocFromTop != 0, true); }

void core_MemFree(void* p) {
  EngineHeap& s = State();
  if (host_SingleThreaded() && core_BlockHeapContains(&s.heap, p)) return core_BlockHeapFreeInside(&s.heap, p);
  FreeSlow(p);
}

uint32_t core_MemBlockSize(const void* p) {
  if (!p) return 0;
  return core_BlockHeader(p)->size;
}

void core_MemSetAllocFromTop(unsigned char flag) { t_AllocFromTop = flag; }

const void* core_MemHeapStart() {
  EngineHeap& s = State();
  HeapGuard guard(s.lock);
  return s.heap.start;
}

void core_MemVisit(void (*fn)(core_BlockHeap* heap, void* context), void* context) {
  EngineHeap& s = State();
  HeapGuard guard(s.lock);
  if (s.heap.start) fn(&s.heap, context);
}
