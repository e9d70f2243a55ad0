/*
 * Serves allocations from up to two heaps, each formatted over an area taken with malloc. One
 * static record behind one mutex holds the areas, sizes and heaps. Set-up stores the sizes and
 * then makes the banks; after that a request on a bank first checks whether the engine allocator
 * runs on its area, and goes either to the engine or to the bank's own heap.
 */
#include "core/memory/mem_banks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/memory/allocator.h"

namespace {
struct Banks {
  std::mutex lock;
  uint32_t count;
  uint32_t size[VR_ALLOC_MAX_BANKS];
  void* area[VR_ALLOC_MAX_BANKS];  // as the C runtime heap returned it
  vrAllocBank bank[VR_ALLOC_MAX_BANKS];
};

Banks& State() {
  static Banks s;
  return s;
}

bool Valid(int bank) { return bank >= 0 && bank < VR_ALLOC_MAX_BANKS; }

// Whether the engine allocator runs on this bank's area (then it owns the chain).
bool EngineOwns(const Banks& s, int bank) {
  // A bank that is not made has a null start and must not count as owned, even if the engine
  // reports a null heap start.
  return s.bank[bank].heap.start && core_MemHeapStart() == s.bank[bank].heap.start;
}

void ReleaseAreas(Banks& s) {
  for (int i = 0; i < VR_ALLOC_MAX_BANKS; ++i) {
    // Freeing an area the engine runs on would take the memory from under the engine's blocks.
    if (!s.area[i] || EngineOwns(s, i)) continue;
    std::free(s.area[i]);
    s.area[i] = nullptr;
    std::memset(&s.bank[i], 0, sizeof s.bank[i]);
  }
}

struct StatsQuery {
  core_BlockHeapStats stats;
  bool walked;
};
void QueryEngine(core_BlockHeap* heap, void* context) {
  auto* q = static_cast<StatsQuery*>(context);
  q->stats = core_BlockHeapGetStats(heap);
  q->walked = core_BlockHeapWalk(heap);
}

// An invalid or unmade bank leaves the zeroed result as it is, so the counters give 0 and the walk
// reports failure.
StatsQuery Query(int bank) {
  StatsQuery q = {{0, 0, 0, 0, 0}, false};
  if (!Valid(bank)) return q;
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (EngineOwns(s, bank)) {
    // The visitor must not take s.lock: it is held here and std::mutex is not recursive.
    core_MemVisit(QueryEngine, &q);
  } else if (s.bank[bank].heap.start) {
    q.stats = core_BlockHeapGetStats(&s.bank[bank].heap);
    q.walked = core_BlockHeapWalk(&s.bank[bank].heap);
  }
  return q;
}

void* Take(int bank, uint32_t size, bool fromTop) {
  if (!Valid(bank)) return nullptr;
  Banks& s = State();
  std::unique_lock<std::mutex> guard(s.lock);
  if (!s.area[bank]) {
    // Printing happens without the lock, so slow output holds up no other thread.
    guard.unlock();
    std::printf("\nvrAlloc problem");
    std::fflush(stdout);
    return nullptr;
  }
  if (EngineOwns(s, bank)) {
    guard.unlock();
    return fromTop ? core_MemAllocFromTop(size) : core_MemAllocFromBottom(size);
  }
  if (fromTop) return core_BlockHeapAllocTop(&s.bank[bank].heap, size);
  void* p = core_BlockHeapAllocBottom(&s.bank[bank].heap, size);
  if (!p) {
    guard.unlock();
    std::printf("\nvrAllocHead no suitable block");
    std::fflush(stdout);
  }
  return p;
}
}  // namespace

int vrAllocCheckTable(const uint32_t* table) { return table != nullptr; }

int vrAllocInit(const uint32_t* table) {
  if (!table || table[0] > VR_ALLOC_MAX_BANKS) return 0;
  {
    Banks& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    ReleaseAreas(s);  // a second set-up must not leak the first one's areas
    s.count = table[0];
    for (uint32_t i = 0; i < VR_ALLOC_MAX_BANKS; ++i) s.size[i] = i < s.count ? table[1 + i] : 0;
  }
  // The block above has ended its lock by now; vrAllocMakeBanks takes the same mutex and would
  // otherwise hang.
  return vrAllocMakeBanks();
}

int vrAllocMakeBanks() {
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  for (uint32_t i = 0; i < s.count; ++i) {
    // Banks that already have an area are left alone, so the call can be repeated after a failure
    // or with an area the engine kept.
    if (s.area[i]) continue;
    // malloc(0) may return null, which would look like lack of memory; one byte leaves the size 0
    // case to core_BlockHeapFormat.
    void* area = std::malloc(s.size[i] ? s.size[i] : 1);
    if (!area) return 0;
    vrAllocBank& b = s.bank[i];
    std::memset(&b, 0, sizeof b);
    if (!core_BlockHeapFormat(&b.heap, area, static_cast<char*>(area) + s.size[i])) {
      std::free(area);  // too small for a heap: no bank rather than a broken one
      return 0;
    }
    // Recorded only after formatting succeeded, so a non-null area means a heap that can be used,
    // which Take and vrFree rely on.
    s.area[i] = area;
  }
  return 1;
}

void* vrAllocGetBankArea(int bank) {
  if (!Valid(bank)) return nullptr;
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.area[bank];
}

int vrAllocBankCount() {
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return static_cast<int>(s.count);
}

void* vrAlloc(int bank, uint32_t size) {
  // The flag is read under a short lock of its own because Take locks again. An invalid bank falls
  // through to Take, which returns null.
  bool fromTop = false;
  if (Valid(bank)) {
    Banks& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    fromTop = s.bank[bank].fromTop != 0;
  }
  return Take(bank, size, fromTop);
}

void* vrAllocHead(int bank, uint32_t size) { return Take(bank, size, false); }
void* vrAllocTail(int bank, uint32_t size) { return Take(bank, size, true); }

void vrFree(int bank, void* p) {
  if (!p) return;
  Banks& s = State();
  std::unique_lock<std::mutex> guard(s.lock);
  if (!Valid(bank) || !s.area[bank]) {
    guard.unlock();
    core_MemFree(p);  // no bank: the block came from the general heap
    return;
  }
  if (EngineOwns(s, bank)) {
    guard.unlock();
    core_MemFree(p);
    return;
  }
  // core_BlockHeapFree ignores addresses outside the bank and free blocks.
  core_BlockHeapFree(&s.bank[bank].heap, p);
}

void vrAllocFreeBanks() {
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  ReleaseAreas(s);
}

void vrAllocRelease() {
  vrAllocFreeBanks();
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  bool kept = false;
  for (int i = 0; i < VR_ALLOC_MAX_BANKS; ++i) kept = kept || s.area[i];
  // While an engine-run area is kept the count stays, so vrAllocBankCount and vrAllocMakeBanks
  // still cover it.
  if (!kept) s.count = 0;
}

uint32_t vrAllocUsedCount(int bank) { return Query(bank).stats.usedCount; }
uint32_t vrAllocUsedSize(int bank) { return Query(bank).stats.usedSize; }
uint32_t vrAllocFreeCount(int bank) { return Query(bank).stats.freeCount; }
uint32_t vrAllocFreeSize(int bank) { return Query(bank).stats.freeSize; }
uint32_t vrAllocLargestFree(int bank) { return Query(bank).stats.largestFree; }
int vrAllocWalk(int bank) { return Query(bank).walked ? 1 : 0; }

// Works from the block's header alone, without bank or lock, so p must be a block's address.
uint32_t vrAllocBlockSize(const void* p) { return p ? core_BlockHeader(p)->size : 0; }

void vrAllocSetFromTop(int bank, uint32_t flag) {
  if (!Valid(bank)) return;
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  // Making or releasing the bank clears this flag, so it has to be set after set-up. It steers
  // vrAlloc only; vrAllocHead and vrAllocTail choose their end themselves.
  s.bank[bank].fromTop = flag;
}

namespace {
struct ShrinkRequest {
  void* p;
  uint32_t newSize;
  bool done;
};
void ShrinkEngine(core_BlockHeap* heap, void* context) {
  auto* r = static_cast<ShrinkRequest*>(context);
  r->done = core_BlockHeapShrink(heap, r->p, r->newSize);
}
}  // namespace

int vrAllocShrink(int bank, void* p, uint32_t newSize) {
  if (!Valid(bank) || !p) return 0;
  Banks& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (EngineOwns(s, bank)) {
    ShrinkRequest r = {p, newSize, false};
    core_MemVisit(ShrinkEngine, &r);
    return r.done ? 1 : 0;
  }
  if (!s.bank[bank].heap.start) return 0;
  return core_BlockHeapShrink(&s.bank[bank].heap, p, newSize) ? 1 : 0;
}
