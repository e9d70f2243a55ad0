#include "core/memory/block_heap.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define BLOCK_HEAP_AVX2 1
#else
#define BLOCK_HEAP_AVX2 0
#endif

// The index's word vectors never cross this file's functions by value in a
// way another file sees, so the vector ABI note does not concern us.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
constexpr uint32_t kNone = 0xFFFFFFFFu;

char* DataOf(core_MemBlockHeader* h) { return reinterpret_cast<char*>(h) + core_BlockHeapHeaderBytes; }

void NewHeader(core_MemBlockHeader* h, uint32_t mark, uint32_t size) {
  std::memset(h, 0, core_BlockHeapHeaderBytes);
  h->mark = mark;
  h->size = size;
  h->freePrev = kNone;
  h->freeNext = kNone;
}

// The index of free blocks: per size class a treap by address. Links are
// offsets from the first block (kNone for none); a node's priority is a hash
// of its offset.
constexpr int kLargeClass = core_BlockHeapClassCount - 1;
constexpr uint32_t kLargestExact = core_BlockHeapStep * (kLargeClass - 1);  // 1024

int ClassOf(uint32_t size) { return size <= kLargestExact ? static_cast<int>(size / core_BlockHeapStep) : kLargeClass; }

// A class's lowest word carries the class in its low five bits (offsets are
// multiples of the step, so the order is the offsets' order): the search then
// knows the class, and for the classes below 1024 bytes the size, of the block
// it found without waiting for that block's header. 1024 bytes and the large
// class share the last tag; kNone keeps its value.
constexpr uint32_t kTagMask = core_BlockHeapStep - 1;  // the bits an offset leaves 0
enum : int {
  kTagCount = kTagMask + 1,
  kLastTaggedClass = kTagCount - 1,  // the classes whose tag tells them apart
};
uint32_t Tagged(uint32_t key, int c) { return key | static_cast<uint32_t>((c > kTagCount ? kTagCount : c) - 1); }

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
// its subtree in its last four data bytes: far from the words a freed
// object's links sit in, which must keep reading 0xDD. When the block leaves
// the tree or grows, that word is filled with 0xDD again.
struct Tree {
  const core_BlockHeap* heap;
  bool sized;

  core_MemBlockHeader* Node(uint32_t offset) const { return At(heap, offset); }
  static uint32_t& LargestField(core_MemBlockHeader* h, uint32_t size) {
    return *reinterpret_cast<uint32_t*>(DataOf(h) + size - 4);
  }
  static uint32_t& LargestField(core_MemBlockHeader* h) { return LargestField(h, h->size); }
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

// Eight words at a time: the classes' lowest and highest words and the bins
// are read in aligned groups of eight, without branches; they are written a
// word at a time. The hot steps below are inline, and each public step has
// two copies, one built for AVX2 and a plain one (see Wide below).
typedef uint32_t Words __attribute__((vector_size(core_BlockHeapGroupBytes)));
typedef int32_t Lanes __attribute__((vector_size(core_BlockHeapGroupBytes)));
#define HOT [[gnu::always_inline]] inline

constexpr Lanes kLane = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kGroups = core_BlockHeapClassSlots / 8;
constexpr int kBinSlots = core_BlockHeapBinSize;
static_assert(core_BlockHeapClassSlots % 8 == 0 && kBinSlots % 8 == 0, "whole groups of eight");
static_assert(core_BlockHeapClassSlots >= core_BlockHeapClassCount, "a slot per class");

HOT Words Load(const uint32_t* group) { return *reinterpret_cast<const Words*>(group); }
// One word in every lane, written as a shuffle: from `Words{} + v` the
// compiler inserts the lanes one at a time rather than broadcast.
HOT Words Splat(uint32_t v) {
  const Words one = {v};
  return __builtin_shufflevector(one, one, 0, 0, 0, 0, 0, 0, 0, 0);
}
// Writes word i as a write of its whole group: a group read right after a
// one-word write to it waits until that write reaches the cache (a wide read
// cannot take a narrow write's value on its way), one after a whole-group
// write takes the value at once. For the classes' lowest words, which every
// bottom-up search reads.
// Lane masks read from a table rather than built from the lane number (one
// load in place of a broadcast and a compare): the eight words from
// kOneLane + 7 - i are all ones in lane i alone, those from kAllButLane + 7 - i
// in every lane but i.
alignas(64) constexpr uint32_t kOneLane[15] = {0, 0, 0, 0, 0, 0, 0, kNone, 0, 0, 0, 0, 0, 0, 0};
alignas(64) constexpr uint32_t kAllButLane[15] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, 0,
                                                  kNone, kNone, kNone, kNone, kNone, kNone, kNone};
typedef uint32_t LooseWords __attribute__((vector_size(core_BlockHeapGroupBytes), aligned(4)));
HOT Words LaneMask(const uint32_t* table, int i) {
  return *reinterpret_cast<const LooseWords*>(table + 7 - (i & 7));
}
HOT void Put(uint32_t* words, int i, uint32_t v) {
  Words& group = *reinterpret_cast<Words*>(words + (i & ~7));
  const Words lane = LaneMask(kOneLane, i);
  group = (Splat(v) & lane) | (group & ~lane);
}
HOT Words Lower(Words a, Words b) { return a < b ? a : b; }
HOT Words Higher(Words a, Words b) { return a > b ? a : b; }
HOT uint32_t LowestOf(Words w) {
  w = Lower(w, __builtin_shufflevector(w, w, 4, 5, 6, 7, 0, 1, 2, 3));
  w = Lower(w, __builtin_shufflevector(w, w, 2, 3, 0, 1, 6, 7, 4, 5));
  w = Lower(w, __builtin_shufflevector(w, w, 1, 0, 3, 2, 5, 4, 7, 6));
  return w[0];
}
HOT uint32_t HighestOf(Words w) {
  w = Higher(w, __builtin_shufflevector(w, w, 4, 5, 6, 7, 0, 1, 2, 3));
  w = Higher(w, __builtin_shufflevector(w, w, 2, 3, 0, 1, 6, 7, 4, 5));
  w = Higher(w, __builtin_shufflevector(w, w, 1, 0, 3, 2, 5, 4, 7, 6));
  return w[0];
}

// The lowest of the classes' lowest words from class k on (kNone when all
// are empty) and the highest of their highest ends: one pass over the
// groups, the classes below k masked out.
// (Each fold starts from the first group: one that starts from all ones or
// zeros keeps a step the compiler does not drop.)
HOT uint32_t LowestFrom(const uint32_t* words, int k) {
  Words best = Load(words) | reinterpret_cast<Words>(kLane < k);
#pragma GCC unroll 8
  for (int g = 1; g < kGroups; ++g)
    best = Lower(best, Load(words + 8 * g) | reinterpret_cast<Words>(kLane + 8 * g < k));
  return LowestOf(best);
}
HOT uint32_t HighestFrom(const uint32_t* words, int k) {
  Words best = Load(words) & ~reinterpret_cast<Words>(kLane < k);
#pragma GCC unroll 8
  for (int g = 1; g < kGroups; ++g)
    best = Higher(best, Load(words + 8 * g) & ~reinterpret_cast<Words>(kLane + 8 * g < k));
  return HighestOf(best);
}

// A sized class keeps up to 64 of its free blocks in its bin, in any order
// (slots 0..binCount-1; the others hold kNone), the rest in its tree. A
// block in the bin keeps its slot in its header's first spare word; it
// leaves by the last entry taking its slot. When it was the class's lowest
// or highest, the others' are read before the bin changes: a bin with at
// most 32 entries in four groups, a fuller one in all eight. (Bins hover
// around 16 entries, so a cut at 16 sent the branch the wrong way often;
// at 32 it is nearly always taken, which costs less than the extra groups.)
constexpr int kShortBin = 32;  // entries a bin holds at most to be read in its first groups
static_assert(kShortBin % 8 == 0 && kShortBin <= kBinSlots, "a short bin is whole groups of the bin");
struct BinEnds {
  uint32_t lowest;      // kNone when none (untagged from a bin, tagged in the class's words)
  uint32_t highestEnd;  // offset + 1, 0 when none
};
template <int Groups>
HOT BinEnds OthersIn(const uint32_t* bin, uint32_t key) {
  const Words k = Splat(key);
  const Words w0 = Load(bin);
  const Words hit0 = reinterpret_cast<Words>(w0 == k);
  Words lowest = w0 | hit0, highest = (w0 + 1) & ~hit0;  // an empty slot's end wraps to 0
#pragma GCC unroll 8
  for (int g = 1; g < Groups; ++g) {
    const Words w = Load(bin + 8 * g);
    const Words hit = reinterpret_cast<Words>(w == k);
    lowest = Lower(lowest, w | hit);
    highest = Higher(highest, (w + 1) & ~hit);
  }
  return BinEnds{LowestOf(lowest), HighestOf(highest)};
}
HOT BinEnds Others(const uint32_t* bin, int count, uint32_t key) {
  return count <= kShortBin ? OthersIn<kShortBin / 8>(bin, key) : OthersIn<kBinSlots / 8>(bin, key);
}
// The lowest of the others alone.
template <int Groups>
HOT uint32_t LowestOthers(const uint32_t* bin, uint32_t key) {
  const Words k = Splat(key);
  const Words w0 = Load(bin);
  Words lowest = w0 | reinterpret_cast<Words>(w0 == k);
#pragma GCC unroll 8
  for (int g = 1; g < Groups; ++g) {
    const Words w = Load(bin + 8 * g);
    lowest = Lower(lowest, w | reinterpret_cast<Words>(w == k));
  }
  return LowestOf(lowest);
}
HOT uint32_t LowestOthersIn(const uint32_t* bin, int count, uint32_t key) {
  return count <= kShortBin ? LowestOthers<kShortBin / 8>(bin, key) : LowestOthers<kBinSlots / 8>(bin, key);
}

[[gnu::noinline]] void LargeInsert(core_BlockHeap* heap, core_MemBlockHeader* h, uint32_t key) {
  const int c = kLargeClass;
  heap->freeRoot[c] = TreeOf(heap, c).Insert(heap->freeRoot[c], h, key);
  if (Tagged(key, c) < heap->freeLowest[c]) heap->freeLowest[c] = Tagged(key, c);
  if (key + 1 > heap->freeHighestEnd[c]) heap->freeHighestEnd[c] = key + 1;
}

[[gnu::noinline]] void LargeRemove(core_BlockHeap* heap, uint32_t key) {
  const int c = kLargeClass;
  Tree tree = TreeOf(heap, c);
  heap->freeRoot[c] = tree.Remove(heap->freeRoot[c], key);
  Tree::LargestField(At(heap, key)) = 0xDDDDDDDDu;
  if (heap->freeLowest[c] == Tagged(key, c)) heap->freeLowest[c] = Tagged(tree.Leftmost(heap->freeRoot[c]), c);
  if (heap->freeHighestEnd[c] == key + 1) heap->freeHighestEnd[c] = tree.Rightmost(heap->freeRoot[c]) + 1;
}

[[gnu::noinline]] void SizedTreeInsert(core_BlockHeap* heap, int c, core_MemBlockHeader* h, uint32_t key) {
  InsertPlain(heap, &heap->freeRoot[c], h, key);
}

// A sized class whose tree holds blocks lost one (from its bin, or from the
// tree when `fromTree`). When that block was one of the class's ends (`ends`
// not null), the new ends are the bin's others' and the tree's.
[[gnu::noinline]] void SizedTreeRemove(core_BlockHeap* heap, int c, uint32_t key, bool fromTree, BinEnds* ends) {
  if (fromTree) RemovePlain(heap, &heap->freeRoot[c], key);
  const uint32_t root = heap->freeRoot[c];
  if (!ends || root == kNone) return;
  const uint32_t lowest = Tagged(Tree{heap, false}.Leftmost(root), c);
  const uint32_t highestEnd = Tree{heap, false}.Rightmost(root) + 1;
  if (lowest < ends->lowest) ends->lowest = lowest;
  if (highestEnd > ends->highestEnd) ends->highestEnd = highestEnd;
}

// Enters a free block under its size (the size must not change while it is in).
HOT void FreeInsert(core_BlockHeap* heap, core_MemBlockHeader* h, uint32_t size) {
  const uint32_t key = Offset(heap, h);
  if (size > kLargestExact) return LargeInsert(heap, h, key);
  const int c = static_cast<int>(size / core_BlockHeapStep);
  const int n = heap->binCount[c];
  if (n < kBinSlots) {
    heap->bin[c][n] = key;
    h->freePrev = static_cast<uint32_t>(n);
    heap->binCount[c] = static_cast<uint8_t>(n + 1);
  } else {
    SizedTreeInsert(heap, c, h, key);
  }
  // Written either way (whether the block is a new end is a coin toss), and
  // as whole groups: the searches read them a group at a time.
  Words& lowest = *reinterpret_cast<Words*>(heap->freeLowest + (c & ~7));
  Words& highestEnd = *reinterpret_cast<Words*>(heap->freeHighestEnd + (c & ~7));
  lowest = Lower(lowest, Splat(Tagged(key, c)) | LaneMask(kAllButLane, c));
  highestEnd = Higher(highestEnd, Splat(key + 1) & LaneMask(kOneLane, c));
}

// Takes the free block h at key out of its class c's bin of n entries when it
// is there (the last entry moves to its slot); false when it is in the tree.
// A tree node's first spare word is a link, never the slot of its own key.
HOT bool TakeOutOfBin(core_BlockHeap* heap, int c, int n, uint32_t key, core_MemBlockHeader* h) {
  uint32_t* bin = heap->bin[c];
  const uint32_t slot = h->freePrev;
  const bool inBin = slot < static_cast<uint32_t>(n) && bin[slot] == key;
  if (inBin) {
    const uint32_t last = bin[n - 1];
    bin[slot] = last;
    At(heap, last)->freePrev = slot;
    bin[n - 1] = kNone;
    heap->binCount[c] = static_cast<uint8_t>(n - 1);
    h->freePrev = kNone;
  }
  return inBin;
}

HOT void FreeRemove(core_BlockHeap* heap, core_MemBlockHeader* h) {
  const uint32_t key = Offset(heap, h);
  const uint32_t size = h->size;
  if (size > kLargestExact) return LargeRemove(heap, key);
  const int c = static_cast<int>(size / core_BlockHeapStep);
  uint32_t* bin = heap->bin[c];
  const int n = heap->binCount[c];
  const bool atEnd = heap->freeLowest[c] == Tagged(key, c) || heap->freeHighestEnd[c] == key + 1;
  BinEnds ends = {heap->freeLowest[c], heap->freeHighestEnd[c]};
  if (atEnd) {
    ends = Others(bin, n, key);
    ends.lowest = Tagged(ends.lowest, c);
  }
  const bool inBin = TakeOutOfBin(heap, c, n, key, h);
  if (heap->freeRoot[c] != kNone) SizedTreeRemove(heap, c, key, !inBin, atEnd ? &ends : nullptr);
  Put(heap->freeLowest, c, ends.lowest);
  heap->freeHighestEnd[c] = ends.highestEnd;
}
HOT void FreeInsert(core_BlockHeap* heap, core_MemBlockHeader* h) { FreeInsert(heap, h, h->size); }

// AllocBottom's removal: the block at key is its class's lowest (the class,
// below 1024 bytes, came with the search, not from the header). It was the
// highest too only when it was the class's one block.
HOT void RemoveLowest(core_BlockHeap* heap, int c, uint32_t key, core_MemBlockHeader* h) {
  uint32_t* bin = heap->bin[c];
  const int n = heap->binCount[c];
  const uint32_t highestEnd = heap->freeHighestEnd[c];
  BinEnds ends = {Tagged(LowestOthersIn(bin, n, key), c), highestEnd == key + 1 ? 0 : highestEnd};
  const bool inBin = TakeOutOfBin(heap, c, n, key, h);
  if (heap->freeRoot[c] != kNone) SizedTreeRemove(heap, c, key, !inBin, &ends);
  Put(heap->freeLowest, c, ends.lowest);
  heap->freeHighestEnd[c] = ends.highestEnd;
}

// A free block's size went from oldSize to its size now: within one class
// only the large tree's largest sizes change; else it changes class.
HOT void FreeResized(core_BlockHeap* heap, core_MemBlockHeader* h, uint32_t oldSize) {
  int c = ClassOf(oldSize);
  if (c == ClassOf(h->size)) {
    if (c == kLargeClass) {
      Tree::LargestField(h, oldSize) = 0xDDDDDDDDu;  // the word moves to the new end
      TreeOf(heap, c).Resized(heap->freeRoot[c], Offset(heap, h));
    }
    return;
  }
  uint32_t size = h->size;
  h->size = oldSize;
  FreeRemove(heap, h);
  h->size = size;
  FreeInsert(heap, h);
}

// The lowest free block of at least `need` (a multiple of the step) bytes, null when
// none: the lowest of the lowest blocks of the classes that fit.
HOT core_MemBlockHeader* LowestFit(const core_BlockHeap* heap, uint32_t need) {
  int k = ClassOf(need);
  if (k == kLargeClass) return TreeOf(heap, k).Fit(heap->freeRoot[k], need, true);
  uint32_t best = LowestFrom(heap->freeLowest, k);
  return best == kNone ? nullptr : At(heap, best & ~kTagMask);
}

HOT core_MemBlockHeader* HighestFit(const core_BlockHeap* heap, uint32_t need) {
  int k = ClassOf(need);
  if (k == kLargeClass) return TreeOf(heap, k).Fit(heap->freeRoot[k], need, false);
  uint32_t best = HighestFrom(heap->freeHighestEnd, k);
  return best == 0 ? nullptr : At(heap, best - 1);
}

// Step 4 of the bottom-up search: the rover moves past a block just taken, to
// the first block after it that is not used. The rover was the lowest free
// block, so that is the lowest free block now: the rest of the block when it
// was split (it lies right above), else the lowest of the classes.
HOT void AdvanceRover(core_BlockHeap* heap, core_MemBlockHeader* taken, core_MemBlockHeader* rest) {
  if (heap->rover != taken) return;
  if (rest) {
    heap->rover = rest;
    return;
  }
  core_MemBlockHeader* lowest = LowestFit(heap, core_BlockHeapStep);
  heap->rover = lowest ? lowest : heap->end->prev;
}

// Fills a freed block's data with 0xDD, a word group (32 bytes) at a store.
// The data is step-aligned and a whole number of steps long, so of stores.
// Up to 320 bytes it takes ten stores without a branch: nine d apart from
// the start and one on the last 32 bytes, with d = (size - 32) / 9 rounded
// up: d <= 32 leaves no gap, the ninth store ends at 8d + 32 >= size - 32 and
// begins at 8d <= size - 32. Up to 512 bytes sixteen stores likewise
// (d = (size - 32) / 15 rounded up). The stores need not be aligned. (The cut
// at 320 keeps the common small blocks, up to 288 bytes asked, on one side of
// the one branch.)
constexpr uint32_t kStoreBytes = sizeof(Words);
static_assert(core_BlockHeapStep % kStoreBytes == 0, "a block's data is whole stores");
template <uint32_t Stores>
HOT void FillPieces(char* data, uint32_t size, Words dd) {
  typedef uint32_t Piece __attribute__((vector_size(kStoreBytes), aligned(1)));
  // Pointer-sized steps: 32-bit ones would be widened at every store.
  const size_t last = size - kStoreBytes;
  const size_t d = (last + Stores - 2) / (Stores - 1);
  char* at = data;
#pragma GCC unroll 16
  for (uint32_t i = 0; i < Stores - 1; ++i, at += d) *reinterpret_cast<Piece*>(at) = dd;
  *reinterpret_cast<Piece*>(data + last) = dd;
}
HOT void Fill(core_MemBlockHeader* b) {
  char* data = DataOf(b);
  const uint32_t size = b->size;
  const Words dd = Splat(0xDDDDDDDDu);
  if (size <= 320) return FillPieces<10>(data, size, dd);
  if (size <= 512) return FillPieces<16>(data, size, dd);
  for (uint32_t at = 0; at < size; at += kStoreBytes) *reinterpret_cast<Words*>(data + at) = dd;
}

HOT void* AllocBottom(core_BlockHeap* heap, uint32_t need) {
  // Every block below the rover is used, so the rover is the lowest free
  // block (or a used one when nothing is free): the lowest fit is the first
  // fit from the rover.
  core_MemBlockHeader* b;
  uint32_t size;
  const uint32_t best = need <= kLargestExact ? LowestFrom(heap->freeLowest, ClassOf(need)) : kNone;
  const int c = static_cast<int>(best & kTagMask) + 1;
  if (best != kNone && c <= kLastTaggedClass) {
    b = At(heap, best & ~kTagMask);
    size = core_BlockHeapStep * static_cast<uint32_t>(c);
    RemoveLowest(heap, c, best & ~kTagMask, b);
  } else {
    b = LowestFit(heap, need);
    if (!b) return nullptr;
    size = b->size;
    FreeRemove(heap, b);
  }
  b->mark |= CORE_MEM_USED;
  core_MemBlockHeader* rest = nullptr;
  if (size > need + core_BlockHeapHeaderBytes) {
    rest = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + need);
    NewHeader(rest, CORE_MEM_PATTERN, size - need - core_BlockHeapHeaderBytes);
    rest->prev = b;
    core_MemBlockHeader* next = b->next;
    rest->next = next;
    next->prev = rest;
    b->next = rest;
    b->size = need;
    FreeInsert(heap, rest, size - need - core_BlockHeapHeaderBytes);
  }
  AdvanceRover(heap, b, rest);
  return DataOf(b);
}

HOT void* AllocTop(core_BlockHeap* heap, uint32_t need) {
  core_MemBlockHeader* b = HighestFit(heap, need);
  if (!b) return nullptr;
  core_MemBlockHeader* taken = b;
  if (b->size > need + core_BlockHeapHeaderBytes) {
    // Carved from the block's top; the rest of the block stays free in place.
    taken = reinterpret_cast<core_MemBlockHeader*>(reinterpret_cast<char*>(b) + b->size - need);
    NewHeader(taken, CORE_MEM_PATTERN, need);
    taken->prev = b;
    taken->next = b->next;
    b->next->prev = taken;
    b->next = taken;
    b->size -= need + core_BlockHeapHeaderBytes;
    FreeResized(heap, b, b->size + need + core_BlockHeapHeaderBytes);
  } else {
    FreeRemove(heap, b);
    AdvanceRover(heap, b, nullptr);
  }
  taken->mark |= CORE_MEM_USED;
  return DataOf(taken);
}

HOT void Free(core_BlockHeap* heap, core_MemBlockHeader* b) {
  b->mark &= ~CORE_MEM_USED;
  Fill(b);
  core_MemBlockHeader* rover = heap->rover;
  heap->rover = b < rover ? b : rover;  // without a branch: it goes either way
  core_MemBlockHeader* next = b->next;
  core_MemBlockHeader* prev = b->prev;
  const bool mergeNext = !core_BlockUsed(next) && !core_BlockIsEnd(next);
  const bool mergePrev = !core_BlockIsFirst(b) && prev && !core_BlockUsed(prev);
  if (mergeNext) {
    FreeRemove(heap, next);
    b->size += next->size + core_BlockHeapHeaderBytes;
    b->next = next->next;
    next->next->prev = b;
    if (heap->rover == next) heap->rover = b;
    std::memset(next, 0xDD, core_BlockHeapHeaderBytes);
  }
  if (mergePrev) {
    uint32_t oldSize = prev->size;
    prev->size += b->size + core_BlockHeapHeaderBytes;
    prev->next = b->next;
    b->next->prev = prev;
    if (heap->rover == b || prev < heap->rover) heap->rover = prev;
    std::memset(b, 0xDD, core_BlockHeapHeaderBytes);
    FreeResized(heap, prev, oldSize);
  } else {
    FreeInsert(heap, b);
  }
}

HOT void Shrink(core_BlockHeap* heap, core_MemBlockHeader* b, uint32_t keep) {
  auto* tail = reinterpret_cast<core_MemBlockHeader*>(DataOf(b) + keep);
  NewHeader(tail, CORE_MEM_PATTERN, b->size - core_BlockHeapHeaderBytes - keep);
  tail->prev = b;
  tail->next = b->next;
  b->next->prev = tail;
  b->next = tail;
  b->size = keep;
  FreeInsert(heap, tail);
  if (tail < heap->rover) heap->rover = tail;
}

// Each step that touches the index in two copies: built for AVX2 (one
// instruction for each group of eight words) and plain; the choice is made
// once at start-up and tests can turn the wide copy off.
#define BLOCK_HEAP_STEPS(Suffix, ...)                                                                         \
  __VA_ARGS__ void* AllocBottom##Suffix(core_BlockHeap* heap, uint32_t need) { return AllocBottom(heap, need); } \
  __VA_ARGS__ void* AllocTop##Suffix(core_BlockHeap* heap, uint32_t need) { return AllocTop(heap, need); }       \
  __VA_ARGS__ void Free##Suffix(core_BlockHeap* heap, core_MemBlockHeader* b) { Free(heap, b); }                 \
  __VA_ARGS__ void Shrink##Suffix(core_BlockHeap* heap, core_MemBlockHeader* b, uint32_t keep) { Shrink(heap, b, keep); }
BLOCK_HEAP_STEPS(Plain, [[gnu::noinline]])
#if BLOCK_HEAP_AVX2
BLOCK_HEAP_STEPS(Wide, [[gnu::noinline, gnu::target("avx2")]])
// Off only when a test turns the wide copy off.
std::atomic<bool> g_WideOff{false};
bool Wide() {
  if (g_WideOff.load(std::memory_order_relaxed)) return false;
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
#define BLOCK_HEAP_PICK(Name) (Wide() ? Name##Wide : Name##Plain)
#else
#define BLOCK_HEAP_PICK(Name) Name##Plain
#endif
}  // namespace

// Each step starts as its first call, which puts the copy for this processor
// in its place: the pointers are set before any constructor runs, so an
// allocation from another file's start-up finds them.
namespace {
void* AllocBottomFirst(core_BlockHeap* heap, uint32_t need) {
  core_BlockHeapTakeBottomStep.store(BLOCK_HEAP_PICK(AllocBottom), std::memory_order_relaxed);
  return BLOCK_HEAP_PICK(AllocBottom)(heap, need);
}
void* AllocTopFirst(core_BlockHeap* heap, uint32_t need) {
  core_BlockHeapTakeTopStep.store(BLOCK_HEAP_PICK(AllocTop), std::memory_order_relaxed);
  return BLOCK_HEAP_PICK(AllocTop)(heap, need);
}
void FreeFirst(core_BlockHeap* heap, core_MemBlockHeader* b) {
  core_BlockHeapGiveStep.store(BLOCK_HEAP_PICK(Free), std::memory_order_relaxed);
  BLOCK_HEAP_PICK(Free)(heap, b);
}
}  // namespace
std::atomic<core_BlockHeapTake> core_BlockHeapTakeBottomStep{AllocBottomFirst};
std::atomic<core_BlockHeapTake> core_BlockHeapTakeTopStep{AllocTopFirst};
std::atomic<core_BlockHeapGive> core_BlockHeapGiveStep{FreeFirst};

bool core_BlockHeapSetWideSearch(bool on) {
#if BLOCK_HEAP_AVX2
  g_WideOff.store(!on, std::memory_order_relaxed);
#else
  (void)on;
#endif
  core_BlockHeapTakeBottomStep.store(BLOCK_HEAP_PICK(AllocBottom), std::memory_order_relaxed);
  core_BlockHeapTakeTopStep.store(BLOCK_HEAP_PICK(AllocTop), std::memory_order_relaxed);
  core_BlockHeapGiveStep.store(BLOCK_HEAP_PICK(Free), std::memory_order_relaxed);
#if BLOCK_HEAP_AVX2
  return Wide();
#else
  return false;
#endif
}

uint32_t core_BlockHeapNeed(uint64_t n) {
  constexpr uint64_t kBelowStep = core_BlockHeapStep - 1;
  uint64_t need = (n + kBelowStep) & ~kBelowStep;
  if (need > ~uint32_t(kBelowStep)) return 0;  // past the last whole step in 32 bits
  return static_cast<uint32_t>(need);
}

bool core_BlockHeapFormat(core_BlockHeap* heap, void* rangeStart, void* rangeEnd) {
  std::memset(heap, 0, sizeof *heap);
  if (!rangeStart || !rangeEnd) return false;
  constexpr uintptr_t kBelowStep = core_BlockHeapStep - 1;
  uintptr_t s = (reinterpret_cast<uintptr_t>(rangeStart) + kBelowStep) & ~kBelowStep;
  uintptr_t e = reinterpret_cast<uintptr_t>(rangeEnd) & ~kBelowStep;
  // A first block with at least one step of data and the end block.
  constexpr uintptr_t kTwoHeaders = 2 * core_BlockHeapHeaderBytes;
  if (e <= s || e - s < kTwoHeaders + core_BlockHeapStep || e - s > ~uint32_t(kBelowStep)) return false;
  auto* first = reinterpret_cast<core_MemBlockHeader*>(s);
  auto* end = reinterpret_cast<core_MemBlockHeader*>(e - core_BlockHeapHeaderBytes);
  NewHeader(first, CORE_MEM_PATTERN | CORE_MEM_FIRST, static_cast<uint32_t>(e - s - kTwoHeaders));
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
      heap->freeRoot[c] = kNone;
      for (uint32_t& slot : heap->bin[c]) slot = kNone;
    }
    heap->freeLowest[c] = kNone;
    heap->freeHighestEnd[c] = 0;
  }
  FreeInsert(heap, first);
  return true;
}

void* core_BlockHeapAllocBottom(core_BlockHeap* heap, uint64_t n) {
  if (!heap->start) return nullptr;
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) return nullptr;
  if (need == 0) need = core_BlockHeapStep;  // a 0-byte request still gets a distinct block
  return core_BlockHeapTakeBottomStep.load(std::memory_order_relaxed)(heap, need);
}

void* core_BlockHeapAllocTop(core_BlockHeap* heap, uint64_t n) {
  if (!heap->start) return nullptr;
  uint32_t need = core_BlockHeapNeed(n);
  if (need == 0 && n != 0) return nullptr;
  if (need == 0) need = core_BlockHeapStep;
  return core_BlockHeapTakeTopStep.load(std::memory_order_relaxed)(heap, need);
}

void core_BlockHeapFree(core_BlockHeap* heap, void* p) {
  if (core_BlockHeapContains(heap, p)) core_BlockHeapFreeInside(heap, p);
}

bool core_BlockHeapShrink(core_BlockHeap* heap, void* p, uint32_t newSize) {
  if (!p || !core_BlockHeapContains(heap, p)) return false;
  core_MemBlockHeader* b = core_BlockHeader(p);
  if (!core_BlockUsed(b)) return false;
  uint32_t keep = core_BlockHeapNeed(newSize);
  if (keep == 0) keep = core_BlockHeapStep;
  if (b->size < keep + core_BlockHeapHeaderBytes + core_BlockHeapStep) return false;  // the tail: a header and a step of data
  BLOCK_HEAP_PICK(Shrink)(heap, b, keep);
  return true;
}

core_BlockHeapStats core_BlockHeapGetStats(const core_BlockHeap* heap) {
  core_BlockHeapStats st = {0, 0, 0, 0, 0};
  if (!heap->start) return st;
  const uint32_t maxSteps = heap->length / core_BlockHeapHeaderBytes;  // no block is smaller than its header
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
  // The block and the end block after it take a header each.
  if (node % core_BlockHeapStep || node >= heap->length || heap->length - node < 2 * core_BlockHeapHeaderBytes) return false;
  const core_MemBlockHeader* n = At(heap, node);
  if ((n->mark & 0xFFFFFFu) != CORE_MEM_PATTERN || core_BlockUsed(n) || core_BlockIsEnd(n)) return false;
  if (n->size < core_BlockHeapStep || n->size > heap->length - node - 2 * core_BlockHeapHeaderBytes) return false;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(heap->start), hi = lo + heap->length;
  auto inRange = [&](const core_MemBlockHeader* b) {
    uintptr_t a = reinterpret_cast<uintptr_t>(b);
    return b && a >= lo && a + core_BlockHeapHeaderBytes <= hi;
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
// Whether a class's tree (checked already) holds the key.
bool InTree(const core_BlockHeap* heap, int cls, uint32_t key) {
  for (uint32_t node = heap->freeRoot[cls]; node != kNone;) {
    if (node == key) return true;
    const core_MemBlockHeader* n = At(heap, node);
    node = key < node ? n->freePrev : n->freeNext;
  }
  return false;
}
}  // namespace

bool core_BlockHeapWalk(const core_BlockHeap* heap) {
  if (!heap->start) return false;
  const uintptr_t lo = reinterpret_cast<uintptr_t>(heap->start);
  const uintptr_t hi = lo + heap->length;
  const core_MemBlockHeader* b = heap->start;
  uint32_t freeBlocks = 0;
  bool reachedEnd = false;
  for (uint32_t steps = 0; steps <= heap->length / core_BlockHeapHeaderBytes; ++steps) {
    uintptr_t a = reinterpret_cast<uintptr_t>(b);
    if (!b || a < lo || a + core_BlockHeapHeaderBytes > hi) return false;
    if (core_BlockIsEnd(b)) {
      reachedEnd = b == heap->end;
      break;
    }
    if (!core_BlockUsed(b)) ++freeBlocks;
    b = b->next;
  }
  if (!reachedEnd) return false;
  // The classes' bins and trees hold exactly the chain's free blocks, each
  // once and in its class.
  uint32_t indexed = 0;
  for (int cls = 0; cls < core_BlockHeapClassCount; ++cls) {
    IndexCheck c{heap, cls, 0, 0, 0, false};
    if (!CheckIndex(c, heap->freeRoot[cls], 0)) return false;
    uint32_t lowest = c.any ? c.first : kNone, highestEnd = c.any ? c.last + 1 : 0;
    // A sized class's bin: its first binCount slots, the others empty.
    const int n = heap->binCount[cls];
    if (n > kBinSlots || (n && (cls == 0 || cls == kLargeClass))) return false;
    const uint32_t* bin = heap->bin[cls];
    for (int i = 0; i < kBinSlots; ++i) {
      const uint32_t key = bin[i];
      if (i >= n) {
        if (key != kNone) return false;
        continue;
      }
      if (!IsChainFreeBlock(heap, key) || ClassOf(At(heap, key)->size) != cls || InTree(heap, cls, key) ||
          At(heap, key)->freePrev != static_cast<uint32_t>(i))
        return false;
      for (int j = 0; j < i; ++j)
        if (bin[j] == key) return false;
      lowest = key < lowest ? key : lowest;
      highestEnd = key + 1 > highestEnd ? key + 1 : highestEnd;
    }
    if (heap->freeLowest[cls] != (cls ? Tagged(lowest, cls) : lowest) || heap->freeHighestEnd[cls] != highestEnd) return false;
    indexed += c.count + static_cast<uint32_t>(n);
  }
  for (int cls = core_BlockHeapClassCount; cls < core_BlockHeapClassSlots; ++cls)
    if (heap->freeLowest[cls] != kNone || heap->freeHighestEnd[cls] != 0) return false;
  return indexed == freeBlocks;
}
