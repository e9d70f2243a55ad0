#include "core/memory/block_heap.h"

#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define BLOCK_HEAP_AVX2 1
#else
#define BLOCK_HEAP_AVX2 0
#endif

namespace {
constexpr uint32_t kNone = 0xFFFFFFFFu;

char* DataOf(core_MemBlockHeader* h) { return reinterpret_cast<char*>(h) + 32; }

void NewHeader(core_MemBlockHeader* h, uint32_t mark, uint32_t size) {
  std::memset(h, 0, 32);
  h->mark = mark;
  h->size = size;
  h->freePrev = kNone;
  h->freeNext = kNone;
}

// The index of free blocks: per size class a treap by address. Links are
// offsets from the first block (kNone for none); a node's priority is a hash
// of its offset.
constexpr int kLargeClass = core_BlockHeapClassCount - 1;
constexpr uint32_t kLargestExact = 32u * (kLargeClass - 1);  // 1024

int ClassOf(uint32_t size) { return size <= kLargestExact ? static_cast<int>(size / 32) : kLargeClass; }

core_MemBlockHeader* At(const core_BlockHeap* heap, uint32_t offset) {
  return reinterpret_cast<core_MemBlockHeader*>(reinterpret_cast<char*>(heap->start) + offset);
}
uint32_t Offset(const core_BlockHeap* heap, const core_MemBlockHeader* h) {
  return static_cast<uint32_t>(reinterpret_cast<const char*>(h) - reinterpret_cast<const char*>(heap->start));
}
uint32_t Priority(uint32_t offset) {
  uint32_t x = offset * 0x9E3779B1u;
  x ^= x >> 15;
  x *= 0x85EBCA77u;
  return x ^ (x >> 13);
}

// One class's tree. In the large class each node keeps the largest size of
// its subtree in data bytes 8..11.
struct Tree {
  const core_BlockHeap* heap;
  bool sized;

  core_MemBlockHeader* Node(uint32_t offset) const { return At(heap, offset); }
  static uint32_t& LargestField(core_MemBlockHeader* h) { return *reinterpret_cast<uint32_t*>(DataOf(h) + 8); }
  uint32_t Largest(uint32_t node) const { return node == kNone ? 0 : LargestField(Node(node)); }
  void Pull(core_MemBlockHeader* h) const {
    if (!sized) return;
    uint32_t m = h->size, l = Largest(h->freePrev), r = Largest(h->freeNext);
    if (l > m) m = l;
    if (r > m) m = r;
    LargestField(h) = m;
  }

  uint32_t Insert(uint32_t node, core_MemBlockHeader* h, uint32_t key) const {
    if (node == kNone) {
      h->freePrev = h->freeNext = kNone;
      Pull(h);
      return key;
    }
    core_MemBlockHeader* n = Node(node);
    uint32_t& side = key < node ? n->freePrev : n->freeNext;
    side = Insert(side, h, key);
    if (Priority(side) > Priority(node)) {  // the child rises above n
      uint32_t top = side;
      core_MemBlockHeader* t = Node(top);
      if (key < node) {
        n->freePrev = t->freeNext;
        t->freeNext = node;
      } else {
        n->freeNext = t->freePrev;
        t->freePrev = node;
      }
      Pull(n);
      Pull(t);
      return top;
    }
    Pull(n);
    return node;
  }

  // Joins two subtrees, every key of a below every key of b.
  uint32_t Join(uint32_t a, uint32_t b) const {
    if (a == kNone) return b;
    if (b == kNone) return a;
    if (Priority(a) > Priority(b)) {
      core_MemBlockHeader* n = Node(a);
      n->freeNext = Join(n->freeNext, b);
      Pull(n);
      return a;
    }
    core_MemBlockHeader* n = Node(b);
    n->freePrev = Join(a, n->freePrev);
    Pull(n);
    return b;
  }

  uint32_t Remove(uint32_t node, uint32_t key) const {
    if (node == kNone) return kNone;
    core_MemBlockHeader* n = Node(node);
    if (key == node) {
      uint32_t joined = Join(n->freePrev, n->freeNext);
      n->freePrev = n->freeNext = kNone;
      return joined;
    }
    if (key < node)
      n->freePrev = Remove(n->freePrev, key);
    else
      n->freeNext = Remove(n->freeNext, key);
    Pull(n);
    return node;
  }

  // A node's size changed: the largest sizes on its path are worked out again.
  void Resized(uint32_t node, uint32_t key) const {
    if (node == kNone) return;
    core_MemBlockHeader* n = Node(node);
    if (key < node)
      Resized(n->freePrev, key);
    else if (key > node)
      Resized(n->freeNext, key);
    Pull(n);
  }

  uint32_t Leftmost(uint32_t node) const {
    if (node == kNone) return kNone;
    while (Node(node)->freePrev != kNone) node = Node(node)->freePrev;
    return node;
  }
  uint32_t Rightmost(uint32_t node) const {
    if (node == kNone) return kNone;
    while (Node(node)->freeNext != kNone) node = Node(node)->freeNext;
    return node;
  }

  // The lowest (or highest) node of at least `need` bytes in a sized tree.
  core_MemBlockHeader* Fit(uint32_t node, uint32_t need, bool lowest) const {
    if (Largest(node) < need) return nullptr;
    for (;;) {
      core_MemBlockHeader* n = Node(node);
      uint32_t nearSide = lowest ? n->freePrev : n->freeNext;
      if (Largest(nearSide) >= need)
        node = nearSide;
      else if (n->size >= need)
        return n;
      else
        node = lowest ? n->freeNext : n->freePrev;  // its largest is big enough: n's is
    }
  }
};

Tree TreeOf(const core_BlockHeap* heap, int c) { return Tree{heap, c == kLargeClass}; }

// The exact classes keep no sizes: insertion and removal go top-down in one
// pass, without rotations (split below the new node, zip on removal).
void InsertPlain(const core_BlockHeap* heap, uint32_t* link, core_MemBlockHeader* h, uint32_t key) {
  const uint32_t priority = Priority(key);
  while (*link != kNone && Priority(*link) > priority) {
    core_MemBlockHeader* n = At(heap, *link);
    link = key < *link ? &n->freePrev : &n->freeNext;
  }
  uint32_t rest = *link;
  *link = key;
  uint32_t* low = &h->freePrev;
  uint32_t* high = &h->freeNext;
  while (rest != kNone) {
    core_MemBlockHeader* n = At(heap, rest);
    if (rest < key) {
      *low = rest;
      low = &n->freeNext;
      rest = n->freeNext;
    } else {
      *high = rest;
      high = &n->freePrev;
      rest = n->freePrev;
    }
  }
  *low = *high = kNone;
}

void RemovePlain(const core_BlockHeap* heap, uint32_t* link, uint32_t key) {
  while (*link != key) {
    if (*link == kNone) return;
    core_MemBlockHeader* n = At(heap, *link);
    link = key < *link ? &n->freePrev : &n->freeNext;
  }
  core_MemBlockHeader* h = At(heap, key);
  uint32_t a = h->freePrev, b = h->freeNext;
  while (a != kNone && b != kNone) {
    if (Priority(a) > Priority(b)) {
      *link = a;
      link = &At(heap, a)->freeNext;
      a = *link;
    } else {
      *link = b;
      link = &At(heap, b)->freePrev;
      b = *link;
    }
  }
  *link = a != kNone ? a : b;
  h->freePrev = h->freeNext = kNone;
}

// A sized class: its lowest blocks in the bin, from the highest down (the
// lowest, the one a bottom-up search takes, is last; the highest, the one a
// top-down search takes, first); the others, all above them, in the tree
// (only while the bin is full). The bin is a ring: its first entry sits at
// binHead, so a block enters or leaves at whichever end is nearer. The common
// steps are inline; the tree's are out of line.
constexpr int kBinMask = core_BlockHeapBinSize - 1;
static_assert((core_BlockHeapBinSize & kBinMask) == 0 && core_BlockHeapBinSize <= 128, "a power of two a byte counts");

// Entry i of a class's bin, from the highest.
inline uint32_t& BinEntry(core_BlockHeap* heap, int c, int i) { return heap->bin[c][(heap->binHead[c] + i) & kBinMask]; }
inline uint32_t BinEntry(const core_BlockHeap* heap, int c, int i) {
  return heap->bin[c][(heap->binHead[c] + i) & kBinMask];
}

// A full bin meets a new block: one above the bin goes to the tree (false),
// else the bin's highest moves to the tree to make room (true).
[[gnu::noinline]] bool BinSpill(core_BlockHeap* heap, int c, core_MemBlockHeader* h, uint32_t key) {
  const uint32_t highest = BinEntry(heap, c, 0);
  if (key > highest) {
    InsertPlain(heap, &heap->freeRoot[c], h, key);
    return false;
  }
  InsertPlain(heap, &heap->freeRoot[c], At(heap, highest), highest);
  heap->binHead[c] = static_cast<uint8_t>((heap->binHead[c] + 1) & kBinMask);
  heap->binCount[c] = core_BlockHeapBinSize - 1;
  return true;
}

// The bin lost a block while the tree holds some: the tree's lowest joins
// the bin, above the others.
[[gnu::noinline]] void BinRefill(core_BlockHeap* heap, int c) {
  uint32_t lowest = Tree{heap, false}.Leftmost(heap->freeRoot[c]);
  RemovePlain(heap, &heap->freeRoot[c], lowest);
  heap->binHead[c] = static_cast<uint8_t>((heap->binHead[c] - 1) & kBinMask);
  BinEntry(heap, c, 0) = lowest;
  ++heap->binCount[c];
}

// The highest block of a sized class, as an end (offset + 1, 0 when none).
[[gnu::noinline]] uint32_t SizedHighestEnd(const core_BlockHeap* heap, int c) {
  if (heap->freeRoot[c] != kNone) return Tree{heap, false}.Rightmost(heap->freeRoot[c]) + 1;
  return heap->binCount[c] ? BinEntry(heap, c, 0) + 1 : 0;
}

[[gnu::noinline]] void LargeInsert(core_BlockHeap* heap, core_MemBlockHeader* h, uint32_t key) {
  const int c = kLargeClass;
  heap->freeRoot[c] = TreeOf(heap, c).Insert(heap->freeRoot[c], h, key);
  if (key < heap->freeLowest[c]) heap->freeLowest[c] = key;
  if (key + 1 > heap->freeHighestEnd[c]) heap->freeHighestEnd[c] = key + 1;
}

[[gnu::noinline]] void LargeRemove(core_BlockHeap* heap, uint32_t key) {
  const int c = kLargeClass;
  Tree tree = TreeOf(heap, c);
  heap->freeRoot[c] = tree.Remove(heap->freeRoot[c], key);
  if (heap->freeLowest[c] == key) heap->freeLowest[c] = tree.Leftmost(heap->freeRoot[c]);
  if (heap->freeHighestEnd[c] == key + 1) heap->freeHighestEnd[c] = tree.Rightmost(heap->freeRoot[c]) + 1;
}

// A block of a sized class above its full bin leaves the tree.
[[gnu::noinline]] void SizedTreeRemove(core_BlockHeap* heap, int c, uint32_t key) {
  RemovePlain(heap, &heap->freeRoot[c], key);
  if (heap->freeHighestEnd[c] == key + 1) heap->freeHighestEnd[c] = SizedHighestEnd(heap, c);
}

// Enters a free block under its size (the size must not change while it is in).
[[gnu::always_inline]] inline void FreeInsert(core_BlockHeap* heap, core_MemBlockHeader* h) {
  const uint32_t key = Offset(heap, h);
  const uint32_t size = h->size;
  if (size > kLargestExact) return LargeInsert(heap, h, key);
  const int c = static_cast<int>(size / 32);
  h->freePrev = h->freeNext = kNone;
  if (heap->binCount[c] < core_BlockHeapBinSize || BinSpill(heap, c, h, key)) {
    uint32_t* bin = heap->bin[c];
    const int n = heap->binCount[c];
    int head = heap->binHead[c];
    if (n == 0 || key < bin[(head + ((n - 1) >> 1)) & kBinMask]) {
      // Below the middle entry: the lower entries move one place back.
      int i = n;
      for (; i > 0 && bin[(head + i - 1) & kBinMask] < key; --i) bin[(head + i) & kBinMask] = bin[(head + i - 1) & kBinMask];
      bin[(head + i) & kBinMask] = key;
    } else {
      // Above it: the bin starts one place earlier and the higher entries move up.
      head = (head - 1) & kBinMask;
      int i = 0;
      for (; i < n && bin[(head + i + 1) & kBinMask] > key; ++i) bin[(head + i) & kBinMask] = bin[(head + i + 1) & kBinMask];
      bin[(head + i) & kBinMask] = key;
      heap->binHead[c] = static_cast<uint8_t>(head);
    }
    heap->binCount[c] = static_cast<uint8_t>(n + 1);
    heap->freeLowest[c] = bin[(head + n) & kBinMask];
  }
  if (key + 1 > heap->freeHighestEnd[c]) heap->freeHighestEnd[c] = key + 1;
}

[[gnu::always_inline]] inline void FreeRemove(core_BlockHeap* heap, core_MemBlockHeader* h) {
  const uint32_t key = Offset(heap, h);
  const uint32_t size = h->size;
  if (size > kLargestExact) return LargeRemove(heap, key);
  const int c = static_cast<int>(size / 32);
  uint32_t* bin = heap->bin[c];
  int n = heap->binCount[c];
  int head = heap->binHead[c];
  if (n == 0 || key > bin[head]) return SizedTreeRemove(heap, c, key);
  auto entry = [&](int i) -> uint32_t& { return bin[(head + i) & kBinMask]; };
  if (key < entry((n - 1) >> 1)) {
    // In the lower half (a bottom-up search takes the last): the lower entries close up.
    int i = n - 1;
    while (i >= 0 && entry(i) < key) --i;
    if (i < 0 || entry(i) != key) return;  // not indexed
    for (; i < n - 1; ++i) entry(i) = entry(i + 1);
  } else {
    // In the upper half (a top-down search takes the first): the higher entries close up.
    int i = 0;
    while (i < n && entry(i) > key) ++i;
    if (i == n || entry(i) != key) return;
    for (; i > 0; --i) entry(i) = entry(i - 1);
    heap->binHead[c] = static_cast<uint8_t>((head + 1) & kBinMask);
  }
  heap->binCount[c] = static_cast<uint8_t>(--n);
  if (heap->freeRoot[c] != kNone) {
    BinRefill(heap, c);
    ++n;
  }
  heap->freeLowest[c] = n ? BinEntry(heap, c, n - 1) : kNone;
  if (heap->freeHighestEnd[c] == key + 1) heap->freeHighestEnd[c] = SizedHighestEnd(heap, c);
}

// A free block's size went from oldSize to its size now: within one class
// only the large tree's largest sizes change; else it changes class.
void FreeResized(core_BlockHeap* heap, core_MemBlockHeader* h, uint32_t oldSize) {
  int c = ClassOf(oldSize);
  if (c == ClassOf(h->size)) {
    if (c == kLargeClass) TreeOf(heap, c).Resized(heap->freeRoot[c], Offset(heap, h));
    return;
  }
  uint32_t size = h->size;
  h->size = oldSize;
  FreeRemove(heap, h);
  h->size = size;
  FreeInsert(heap, h);
}

// The lowest and the highest of the 36 words from v[k] on, without branches.
static_assert(core_BlockHeapClassSlots >= core_BlockHeapClassCount - 1 + 36, "a search from the last class reads 36 slots");
#if defined(__SSE2__)
// SSE2 compares signed words: the sign bits are flipped around the compares.
inline __m128i Flip(const uint32_t* v) {
  return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)), _mm_set1_epi32(INT32_MIN));
}
inline __m128i Min(__m128i a, __m128i b) {
  __m128i lower = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(lower, b), _mm_andnot_si128(lower, a));
}
inline __m128i Max(__m128i a, __m128i b) {
  __m128i higher = _mm_cmpgt_epi32(b, a);
  return _mm_or_si128(_mm_and_si128(higher, b), _mm_andnot_si128(higher, a));
}
inline uint32_t LowestFrom(const uint32_t* v) {
  __m128i a = Min(Min(Flip(v), Flip(v + 4)), Min(Flip(v + 8), Flip(v + 12)));
  __m128i b = Min(Min(Flip(v + 16), Flip(v + 20)), Min(Flip(v + 24), Flip(v + 28)));
  a = Min(Min(a, b), Flip(v + 32));
  a = Min(a, _mm_srli_si128(a, 8));
  a = Min(a, _mm_srli_si128(a, 4));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(a)) ^ 0x80000000u;
}
inline uint32_t HighestFrom(const uint32_t* v) {
  __m128i a = Max(Max(Flip(v), Flip(v + 4)), Max(Flip(v + 8), Flip(v + 12)));
  __m128i b = Max(Max(Flip(v + 16), Flip(v + 20)), Max(Flip(v + 24), Flip(v + 28)));
  a = Max(Max(a, b), Flip(v + 32));
  a = Max(a, _mm_srli_si128(a, 8));
  a = Max(a, _mm_srli_si128(a, 4));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(a)) ^ 0x80000000u;
}
#else
inline uint32_t LowestFrom(const uint32_t* v) {
  uint32_t best = kNone;
  for (int i = 0; i < 36; ++i) best = v[i] < best ? v[i] : best;
  return best;
}
inline uint32_t HighestFrom(const uint32_t* v) {
  uint32_t best = 0;
  for (int i = 0; i < 36; ++i) best = v[i] > best ? v[i] : best;
  return best;
}
#endif

// With AVX2 (most machines this runs on) the same in five unsigned 8-word
// steps. The choice is made once at start-up (a search before it takes the
// SSE2 pass) and tests can turn it off.
#if BLOCK_HEAP_AVX2
std::atomic<bool> g_Wide{(__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0)};

// Words 0..35: 28..31 are read twice, which changes neither answer.
[[gnu::target("avx2")]] inline __m256i Min36(const uint32_t* v) {
  const __m256i* w = reinterpret_cast<const __m256i*>(v);
  __m256i a = _mm256_min_epu32(_mm256_min_epu32(_mm256_loadu_si256(w), _mm256_loadu_si256(w + 1)),
                               _mm256_min_epu32(_mm256_loadu_si256(w + 2), _mm256_loadu_si256(w + 3)));
  return _mm256_min_epu32(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + 28)));
}
[[gnu::target("avx2")]] inline __m256i Max36(const uint32_t* v) {
  const __m256i* w = reinterpret_cast<const __m256i*>(v);
  __m256i a = _mm256_max_epu32(_mm256_max_epu32(_mm256_loadu_si256(w), _mm256_loadu_si256(w + 1)),
                               _mm256_max_epu32(_mm256_loadu_si256(w + 2), _mm256_loadu_si256(w + 3)));
  return _mm256_max_epu32(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + 28)));
}
[[gnu::target("avx2"), gnu::noinline]] uint32_t LowestFromWide(const uint32_t* v) {
  __m256i a = Min36(v);
  __m128i b = _mm_min_epu32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
  b = _mm_min_epu32(b, _mm_srli_si128(b, 8));
  b = _mm_min_epu32(b, _mm_srli_si128(b, 4));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(b));
}
[[gnu::target("avx2"), gnu::noinline]] uint32_t HighestFromWide(const uint32_t* v) {
  __m256i a = Max36(v);
  __m128i b = _mm_max_epu32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
  b = _mm_max_epu32(b, _mm_srli_si128(b, 8));
  b = _mm_max_epu32(b, _mm_srli_si128(b, 4));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(b));
}
inline uint32_t Lowest36(const uint32_t* v) {
  return g_Wide.load(std::memory_order_relaxed) ? LowestFromWide(v) : LowestFrom(v);
}
inline uint32_t Highest36(const uint32_t* v) {
  return g_Wide.load(std::memory_order_relaxed) ? HighestFromWide(v) : HighestFrom(v);
}
#else
inline uint32_t Lowest36(const uint32_t* v) { return LowestFrom(v); }
inline uint32_t Highest36(const uint32_t* v) { return HighestFrom(v); }
#endif

// The lowest free block of at least `need` (a multiple of 32) bytes, null when
// none: the lowest of the lowest blocks of the classes that fit.
core_MemBlockHeader* LowestFit(const core_BlockHeap* heap, uint32_t need) {
  int k = ClassOf(need);
  if (k == kLargeClass) return TreeOf(heap, k).Fit(heap->freeRoot[k], need, true);
  uint32_t best = Lowest36(heap->freeLowest + k);
  return best == kNone ? nullptr : At(heap, best);
}

core_MemBlockHeader* HighestFit(const core_BlockHeap* heap, uint32_t need) {
  int k = ClassOf(need);
  if (k == kLargeClass) return TreeOf(heap, k).Fit(heap->freeRoot[k], need, false);
  uint32_t best = Highest36(heap->freeHighestEnd + k);
  return best == 0 ? nullptr : At(heap, best - 1);
}

// Step 4 of the bottom-up search: the rover moves past a block just taken, to
// the first block after it that is not used. The rover was the lowest free
// block, so that is the lowest free block now.
void AdvanceRover(core_BlockHeap* heap, core_MemBlockHeader* taken) {
  if (heap->rover != taken) return;
  core_MemBlockHeader* lowest = LowestFit(heap, 32);
  heap->rover = lowest ? lowest : heap->end->prev;
}
}  // namespace

bool core_BlockHeapSetWideSearch(bool on) {
#if BLOCK_HEAP_AVX2
  const bool can = __builtin_cpu_supports("avx2") != 0;
  g_Wide.store(on && can, std::memory_order_relaxed);
  return on && can;
#else
  (void)on;
  return false;
#endif
}

uint32_t core_BlockHeapNeed(uint64_t n) {
  uint64_t need = (n + 31) & ~uint64_t(31);
  if (need > 0xFFFFFFE0u) return 0;
  return static_cast<uint32_t>(need);
}

bool core_BlockHeapFormat(core_BlockHeap* heap, void* rangeStart, void* rangeEnd) {
  std::memset(heap, 0, sizeof *heap);
  if (!rangeStart || !rangeEnd) return false;
  uintptr_t s = (reinterpret_cast<uintptr_t>(rangeStart) + 31) & ~uintptr_t(31);
  uintptr_t e = reinterpret_cast<uintptr_t>(rangeEnd) & ~uintptr_t(31);
  // A first block with at least 32 data bytes and the end block.
  if (e <= s || e - s < 96 || e - s > 0xFFFFFFE0u) return false;
  auto* first = reinterpret_cast<core_MemBlockHeader*>(s);
  auto* end = reinterpret_cast<core_MemBlockHeader*>(e - 32);
  NewHeader(first, CORE_MEM_PATTERN | CORE_MEM_FIRST, static_cast<uint32_t>(e - s - 64));
  NewHeader(end, CORE_MEM_PATTERN | CORE_MEM_END, 0);
  first->next = end;
  end->prev = first;
  heap->start = first;
  heap->length = static_cast<uint32_t>(e - s);
  heap->rover = first;
  heap->end = end;
  for (int c = 0; c < core_BlockHeapClassSlots; ++c) {
    if (c < core_BlockHeapClassCount) {
      heap->binCount[c] = 0;
      heap->binHead[c] = 0;
      heap->freeRoot[c] = kNone;
    }
    heap->freeLowest[c] = kNone;
    heap->freeHighestEnd[c] = 0;
  }
  FreeInsert(heap, first);
  return true;
}

bool core_BlockHeapContains(const core_BlockHeap* heap, const void* p) {
  if (!heap->start) return false;
  uintptr_t a = reinterpret_cast<uintptr_t>(p);
  uintptr_t s = reinterpret_cast<uintptr_t>(heap->start);
  return a >= s + 32 && a < s + heap->length;
}

void* core_BlockHeapAllocBottom(core_BlockHeap* heap, uint64_t n) {
  if (!heap->start) return nullptr;
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) return nullptr;
  if (need == 0) need = 32;  // a 0-byte request still gets a distinct block
  // Every block below the rover is used, so the rover is the lowest free
  // block, or a used one when nothing is free.
  core_MemBlockHeader* b = heap->rover;
  if (b == heap->end || core_BlockUsed(b)) return nullptr;
  b = LowestFit(heap, need);
  if (!b) return nullptr;
  FreeRemove(heap, b);
  b->mark |= CORE_MEM_USED;
  if (b->size > need + 32u) {
    auto* rest = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + need);
    NewHeader(rest, CORE_MEM_PATTERN, b->size - need - 32);
    rest->prev = b;
    rest->next = b->next;
    b->next->prev = rest;
    b->next = rest;
    b->size = need;
    FreeInsert(heap, rest);
  }
  AdvanceRover(heap, b);
  return DataOf(b);
}

void* core_BlockHeapAllocTop(core_BlockHeap* heap, uint64_t n) {
  if (!heap->start) return nullptr;
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) return nullptr;
  if (need == 0) need = 32;
  core_MemBlockHeader* b = HighestFit(heap, need);
  if (!b) return nullptr;
  core_MemBlockHeader* taken = b;
  if (b->size > need + 32u) {
    // Carved from the block's top; the rest of the block stays free in place.
    taken = reinterpret_cast<core_MemBlockHeader*>(reinterpret_cast<char*>(b) + b->size - need);
    NewHeader(taken, CORE_MEM_PATTERN, need);
    taken->prev = b;
    taken->next = b->next;
    b->next->prev = taken;
    b->next = taken;
    b->size -= need + 32;
    FreeResized(heap, b, b->size + need + 32);
  } else {
    FreeRemove(heap, b);
    AdvanceRover(heap, b);
  }
  taken->mark |= CORE_MEM_USED;
  return DataOf(taken);
}

void core_BlockHeapFree(core_BlockHeap* heap, void* p) {
  if (!p || !core_BlockHeapContains(heap, p)) return;
  core_MemBlockHeader* b = core_BlockHeader(p);
  if ((b->mark & 0xFFFFFFu) != CORE_MEM_PATTERN || !core_BlockUsed(b) || core_BlockIsEnd(b)) return;
  b->mark &= ~CORE_MEM_USED;
  std::memset(DataOf(b), 0xDD, b->size);
  if (b < heap->rover) heap->rover = b;
  core_MemBlockHeader* next = b->next;
  core_MemBlockHeader* prev = b->prev;
  const bool mergeNext = !core_BlockUsed(next) && !core_BlockIsEnd(next);
  const bool mergePrev = !core_BlockIsFirst(b) && prev && !core_BlockUsed(prev);
  if (mergeNext) {
    FreeRemove(heap, next);
    b->size += next->size + 32;
    b->next = next->next;
    next->next->prev = b;
    if (heap->rover == next) heap->rover = b;
    std::memset(next, 0xDD, 32);
  }
  if (mergePrev) {
    uint32_t oldSize = prev->size;
    prev->size += b->size + 32;
    prev->next = b->next;
    b->next->prev = prev;
    if (heap->rover == b || prev < heap->rover) heap->rover = prev;
    std::memset(b, 0xDD, 32);
    FreeResized(heap, prev, oldSize);
  } else {
    FreeInsert(heap, b);
  }
}

bool core_BlockHeapShrink(core_BlockHeap* heap, void* p, uint32_t newSize) {
  if (!p || !core_BlockHeapContains(heap, p)) return false;
  core_MemBlockHeader* b = core_BlockHeader(p);
  if (!core_BlockUsed(b)) return false;
  uint32_t keep = core_BlockHeapNeed(newSize);
  if (keep == 0) keep = 32;
  if (b->size < keep + 64u) return false;
  auto* tail = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + keep);
  NewHeader(tail, CORE_MEM_PATTERN, b->size - 32 - keep);
  tail->prev = b;
  tail->next = b->next;
  b->next->prev = tail;
  b->next = tail;
  b->size = keep;
  FreeInsert(heap, tail);
  if (tail < heap->rover) heap->rover = tail;
  return true;
}

core_BlockHeapStats core_BlockHeapGetStats(const core_BlockHeap* heap) {
  core_BlockHeapStats st = {0, 0, 0, 0, 0};
  if (!heap->start) return st;
  const uint32_t maxSteps = heap->length / 32;
  uint32_t steps = 0;
  for (const core_MemBlockHeader* b = heap->start; b && b != heap->end && steps < maxSteps; b = b->next, ++steps) {
    if (core_BlockUsed(b)) {
      ++st.usedCount;
      st.usedSize += b->size;
    } else {
      ++st.freeCount;
      st.freeSize += b->size;
      if (b->size > st.largestFree) st.largestFree = b->size;
    }
  }
  return st;
}

namespace {
// One class's tree read in address order; every offset is checked before it
// is followed.
struct IndexCheck {
  const core_BlockHeap* heap;
  int cls;
  uint32_t count, first, last;  // nodes seen, lowest and highest key
  bool any;
};
constexpr int kMaxIndexDepth = 512;

bool IsChainFreeBlock(const core_BlockHeap* heap, uint32_t node) {
  if (node % 32 || node >= heap->length || heap->length - node < 64) return false;
  const core_MemBlockHeader* n = At(heap, node);
  if ((n->mark & 0xFFFFFFu) != CORE_MEM_PATTERN || core_BlockUsed(n) || core_BlockIsEnd(n)) return false;
  if (n->size < 32 || n->size > heap->length - node - 64) return false;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(heap->start), hi = lo + heap->length;
  auto inRange = [&](const core_MemBlockHeader* b) {
    uintptr_t a = reinterpret_cast<uintptr_t>(b);
    return b && a >= lo && a + 32 <= hi;
  };
  if (!inRange(n->next) || n->next->prev != n) return false;
  if (core_BlockIsFirst(n)) return n == heap->start;
  return inRange(n->prev) && n->prev->next == n;
}

bool CheckIndex(IndexCheck& c, uint32_t node, int depth) {
  if (node == kNone) return true;
  if (depth > kMaxIndexDepth || !IsChainFreeBlock(c.heap, node)) return false;
  core_MemBlockHeader* n = At(c.heap, node);
  if (ClassOf(n->size) != c.cls) return false;
  if (!CheckIndex(c, n->freePrev, depth + 1)) return false;
  if (c.any && node <= c.last) return false;  // out of address order
  if (!c.any) c.first = node;
  c.any = true;
  c.last = node;
  ++c.count;
  if (!CheckIndex(c, n->freeNext, depth + 1)) return false;
  Tree tree = TreeOf(c.heap, c.cls);
  if (!tree.sized) return true;
  uint32_t m = n->size, l = tree.Largest(n->freePrev), r = tree.Largest(n->freeNext);
  if (l > m) m = l;
  if (r > m) m = r;
  return Tree::LargestField(n) == m;
}
}  // namespace

bool core_BlockHeapWalk(const core_BlockHeap* heap) {
  if (!heap->start) return false;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(heap->start);
  const uintptr_t hi = lo + heap->length;
  const core_MemBlockHeader* b = heap->start;
  uint32_t freeBlocks = 0;
  bool reachedEnd = false;
  for (uint32_t steps = 0; steps <= heap->length / 32; ++steps) {
    uintptr_t a = reinterpret_cast<uintptr_t>(b);
    if (!b || a < lo || a + 32 > hi) return false;
    if (core_BlockIsEnd(b)) {
      reachedEnd = b == heap->end;
      break;
    }
    if (!core_BlockUsed(b)) ++freeBlocks;
    b = b->next;
  }
  if (!reachedEnd) return false;
  // The classes' trees hold exactly the chain's free blocks, each in its class.
  uint32_t indexed = 0;
  for (int cls = 0; cls < core_BlockHeapClassCount; ++cls) {
    IndexCheck c{heap, cls, 0, 0, 0, false};
    // A sized class's bin: sorted, full while the tree holds anything.
    int n = heap->binCount[cls];
    if (n > core_BlockHeapBinSize || (n && (cls == 0 || cls == kLargeClass))) return false;
    for (int i = n - 1; i >= 0; --i) {
      uint32_t key = BinEntry(heap, cls, i);
      if (!IsChainFreeBlock(heap, key) || ClassOf(At(heap, key)->size) != cls || (c.any && key <= c.last))
        return false;
      if (!c.any) c.first = key;
      c.any = true;
      c.last = key;
      ++c.count;
    }
    if (heap->freeRoot[cls] != kNone && cls != kLargeClass && n != core_BlockHeapBinSize) return false;
    if (!CheckIndex(c, heap->freeRoot[cls], 0)) return false;
    if (heap->freeLowest[cls] != (c.any ? c.first : kNone)) return false;
    if (heap->freeHighestEnd[cls] != (c.any ? c.last + 1 : 0)) return false;
    indexed += c.count;
  }
  for (int cls = core_BlockHeapClassCount; cls < core_BlockHeapClassSlots; ++cls)
    if (heap->freeLowest[cls] != kNone || heap->freeHighestEnd[cls] != 0) return false;
  return indexed == freeBlocks;
}
