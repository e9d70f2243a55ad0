#include "game/rules/deal_shuffle.h"

#include <cstring>
#include <memory>

#include "core/util/random.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VIVAR_SHUFFLE_AVX2 1
#endif

namespace {
constexpr int kMaxTries = 100000;
constexpr uint32_t kModulus = 0x7FFFFFFFu;

// The number of passes from the first draw.
int Passes(uint32_t state) { return static_cast<int>(state / 2147483648.0 * 78.0) + 1; }

// A card that has missed kCycleCheck times may be stuck in a short cycle of
// the generator (it has some: lengths of 66 to 270 were seen), where it would
// draw the same few positions 100,000 times. The length of the cycle through
// s when s is on one no longer than kMaxCycle, else 0 (Brent's method).
constexpr int kCycleCheck = 1024;
constexpr uint32_t kMaxCycle = 1u << 16;

uint32_t CycleThrough(uint32_t s) {
  uint32_t power = 1, length = 1, tortoise = s, hare = vrRandStep(s);
  while (tortoise != hare) {
    if (power == length) {
      tortoise = hare;
      power *= 2;
      length = 0;
      if (power > kMaxCycle) return 0;
    }
    hare = vrRandStep(hare);
    ++length;
  }
  uint32_t x = s;
  for (uint32_t i = 0; i < length; ++i) x = vrRandStep(x);
  return x == s ? length : 0;
}

// A shuffle's generator once on a short cycle stays on it: `cycle` keeps its
// length (0 while none is known) and the next cards are checked at their
// first miss.
int CheckAt(uint32_t cycle) { return cycle ? 1 : kCycleCheck; }

// At a miss from state s: when s is on a short cycle and none of its
// positions is free, every draw up to the 100,000th misses too. Returns true
// with s moved to the state of that last draw (the draws are periodic); false
// when the card may still find a place (the draws go on one by one).
template <class IsFree>
bool SkipStuckCard(uint32_t& s, int tries, uint32_t& cycle, IsFree isFree) {
  if (!cycle) cycle = CycleThrough(s);
  uint32_t length = cycle;
  if (length == 0 || tries + length >= static_cast<uint32_t>(kMaxTries)) return false;
  uint32_t x = s;
  for (uint32_t j = 0; j < length; ++j) {
    x = vrRandStep(x);
    if (isFree(VivarDeckPosition(x))) return false;
  }
  for (uint32_t rest = (kMaxTries - tries - length) % length; rest; --rest) x = vrRandStep(x);
  s = x;
  return true;
}

// A pass that places the cards, under way: each card goes to its first free
// drawn position. Branch-free on the draw: a slot is taken by or-ing the card
// in (slot 78 is a sentinel that is never free).
struct Placing {
  uint32_t s;
  int card = 1, tries = 0;
  uint8_t slots[VivarDeckSize + 1] = {};
  explicit Placing(uint32_t state) : s(state) { slots[VivarDeckSize] = 0xFF; }
  void Draw() {
    s = vrRandStep(s);
    int p = VivarDeckPosition(s);
    int free = slots[p] == 0;
    slots[p] = static_cast<uint8_t>(slots[p] | (card & -free));
    card += free;
    tries = (tries + 1) & (free - 1);  // 0 on a hit
  }
  // Draws to the end of the pass, a stuck generator included; the deck and
  // the state of the last draw.
  uint32_t Finish(uint8_t* deck, uint32_t cycle) {
    while (card <= VivarDeckSize) {
      Draw();
      if (tries == CheckAt(cycle) && SkipStuckCard(s, tries, cycle, [&](int q) { return slots[q] == 0; }))
        tries = kMaxTries;
      if (tries == kMaxTries) {  // a stuck generator: the lowest free position
        int q = 0;
        while (slots[q]) ++q;
        slots[q] = static_cast<uint8_t>(card++);
        tries = 0;
      }
    }
    std::memcpy(deck, slots, VivarDeckSize);
    return s;
  }
};

uint32_t PlacingPass(uint32_t s, uint8_t* deck, uint32_t cycle = 0) { return Placing(s).Finish(deck, cycle); }

// The last passes of n decks, four at a time: their draws interleave, so one
// deck's generator step need not wait for the one before. They go together
// while every card is still to find its place in fewer misses than a stuck
// generator is looked for at; each is then finished on its own.
void PlacingPasses(const uint32_t* states, int n, uint8_t (*decks)[VivarDeckSize], uint32_t* after) {
  constexpr int kTogether = 4;
  int i = 0;
  for (; i + kTogether <= n; i += kTogether) {
    Placing d[kTogether] = {Placing(states[i]), Placing(states[i + 1]), Placing(states[i + 2]),
                            Placing(states[i + 3])};
    // The states, cards and misses in registers: a slot's byte store could
    // otherwise be any of them to the compiler.
    uint32_t st[kTogether];
    int card[kTogether], tries[kTogether];
    for (int k = 0; k < kTogether; ++k) st[k] = d[k].s, card[k] = 1, tries[k] = 0;
    for (;;) {
      bool all = true;
      for (int k = 0; k < kTogether; ++k) all &= card[k] <= VivarDeckSize && tries[k] < kCycleCheck - 1;
      if (!all) break;
      for (int k = 0; k < kTogether; ++k) {
        st[k] = vrRandStep(st[k]);
        int p = VivarDeckPosition(st[k]);
        int free = d[k].slots[p] == 0;
        d[k].slots[p] = static_cast<uint8_t>(d[k].slots[p] | (card[k] & -free));
        card[k] += free;
        tries[k] = (tries[k] + 1) & (free - 1);
      }
    }
    for (int k = 0; k < kTogether; ++k) {
      d[k].s = st[k], d[k].card = card[k], d[k].tries = tries[k];
      after[i + k] = d[k].Finish(decks[i + k], 0);
    }
  }
  for (; i < n; ++i) after[i] = PlacingPass(states[i], decks[i]);
}

// One pass before the last: it only needs its draws, and ends once all 78
// positions were drawn (a card that misses 100,000 times still takes the
// lowest free one). Returns the state of its last draw.
uint32_t CoveringPass(uint32_t s, uint32_t& cycle) {
  using Bits = unsigned __int128;
  Bits seen = ~Bits(0) << VivarDeckSize;  // positions 78.. are never free
  int tries = 0;
  while (seen != ~Bits(0)) {
    s = vrRandStep(s);
    Bits bit = Bits(1) << VivarDeckPosition(s);
    int hit = (seen & bit) == 0;
    tries = (tries + 1) & (hit - 1);  // 0 on a hit
    seen |= bit;
    if (tries == CheckAt(cycle) && SkipStuckCard(s, tries, cycle, [&](int q) { return !((seen >> q) & 1); }))
      tries = kMaxTries;
    if (tries == kMaxTries) {
      seen |= ~seen & (seen + 1);  // the lowest free position
      tries = 0;
    }
  }
  return s;
}

// Where the passes before the last end, by the state they start from. The
// generator's step is not one to one, so shuffles from different seeds soon
// run through the same states, and their passes line up with passes already
// seen: over a long run of batches most passes are found here (over 100,000
// self-play deals some nine in ten) rather than drawn again, some 400 draws
// each. A fixed table where a newer pass takes an older one's slot; only the
// batched shuffles use it.
class PassEnds {
 public:
  void Keep(uint32_t start, uint32_t end) {
    if (!slots_) {
      slots_.reset(new Slot[kSlots]);
      for (uint32_t i = 0; i < kSlots; ++i) slots_[i] = Slot{kNoState, 0};
    }
    slots_[Index(start)] = Slot{start, end};
  }
  // The end of the pass from `start`, when it is known.
  bool Find(uint32_t start, uint32_t& end) const {
    if (!slots_) return false;
    const Slot& e = slots_[Index(start)];
    end = e.end;
    return e.start == start;
  }

 private:
  static constexpr int kBits = 18;  // 2 MB
  static constexpr uint32_t kSlots = 1u << kBits;
  static constexpr uint32_t kNoState = 0xFFFFFFFFu;  // states are below 2^31
  struct Slot {
    uint32_t start, end;
  };
  static uint32_t Index(uint32_t start) { return (start * 0x9E3779B1u) >> (32 - kBits); }
  std::unique_ptr<Slot[]> slots_;
};
PassEnds g_PassEnds;

// The last passes' decks, by the state they start from: the passes before
// the last run through the same states again and again (see PassEnds), so
// most last passes start where one already started (over 100,000 self-play
// deals some eight in ten). A fixed table where a newer pass takes an older
// one's slot; only the batched shuffles use it.
class LastPasses {
 public:
  struct Slot {
    uint32_t start, end;
    uint8_t deck[VivarDeckSize];
  };
  // The slot for `start`, to look in or to fill.
  Slot& At(uint32_t start) {
    if (!slots_) {
      slots_.reset(new Slot[kSlots]);
      for (uint32_t i = 0; i < kSlots; ++i) slots_[i].start = kNoState;
    }
    return slots_[(start * 0x9E3779B1u) >> (32 - kBits)];
  }

 private:
  static constexpr int kBits = 15;  // 2.8 MB
  static constexpr uint32_t kSlots = 1u << kBits;
  static constexpr uint32_t kNoState = 0xFFFFFFFFu;  // states are below 2^31
  std::unique_ptr<Slot[]> slots_;
};
LastPasses g_LastPasses;

// The last passes of a batch: those known copied, the others placed (four at
// a time) and kept.
void LastPassesOf(const uint32_t* states, int n, uint8_t (*decks)[VivarDeckSize], uint32_t* after) {
  constexpr int kChunk = 256;
  uint32_t todo[kChunk];
  int which[kChunk];
  uint8_t placed[kChunk][VivarDeckSize];
  uint32_t ends[kChunk];
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const LastPasses::Slot& e = g_LastPasses.At(states[i]);
    if (e.start == states[i]) {
      std::memcpy(decks[i], e.deck, VivarDeckSize);
      after[i] = e.end;
    } else {
      todo[m] = states[i];
      which[m++] = i;
    }
  }
  PlacingPasses(todo, m, placed, ends);
  for (int j = 0; j < m; ++j) {
    LastPasses::Slot& e = g_LastPasses.At(todo[j]);
    e.start = todo[j];
    e.end = ends[j];
    std::memcpy(e.deck, placed[j], VivarDeckSize);
    std::memcpy(decks[which[j]], placed[j], VivarDeckSize);
    after[which[j]] = ends[j];
  }
}

#ifdef VIVAR_SHUFFLE_AVX2
// Passes before the last drawn side by side in 32-bit lanes: two groups of
// eight (AVX2) or of sixteen (AVX-512), each lane on a pass of its own from
// the list of start states, taking the next one once its pass ended (all 78
// positions drawn). A lane whose card misses kLaneTries times (a stuck
// generator) leaves its pass to CoveringPass, which follows the 100,000-miss
// rule.
constexpr int kLaneTries = 4096;
constexpr int kGroups = 2;

template <int kLanes>
struct alignas(64) LaneState {
  uint32_t s[kLanes], m0[kLanes], m1[kLanes], m2[kLanes], count[kLanes], tries[kLanes];
};

// Bits 14..31 of the third word: positions 78..95 never free.
constexpr uint32_t kWord2Full = 0xFFFFC000u;

template <int kLanes>
class Lanes {
 public:
  using State = LaneState<kLanes>;
  Lanes(const uint32_t* starts, int n, uint32_t* ends) : starts_(starts), n_(n), ends_(ends) {}

  // The groups' lane states, and each lane's pass (its index in the list).
  State g[kGroups];
  int job[kGroups][kLanes];

  // Fills every lane of every group with the first passes (a lane left
  // without one runs on idle); each group's mask of lanes at work in active.
  void Start(int (&active)[kGroups]) {
    for (int k = 0; k < kGroups; ++k) {
      active[k] = 0;
      std::memset(&g[k], 0, sizeof g[k]);
      for (int lane = 0; lane < kLanes; ++lane) {
        g[k].s[lane] = 1;  // an idle lane runs on harmlessly
        ResetPass(g[k], lane);
        if (Load(g[k], lane, job[k][lane])) active[k] |= 1 << lane;
      }
    }
  }
  // The lanes of group k whose pass ended (events, a lane mask) go through
  // Event, with the group's registers spilled to g[k] (rare: once in some
  // 24 draws). Returns the mask of those left without work.
  int Handle(int k, int events) {
    int done = 0;
    for (int lane = 0; lane < kLanes; ++lane)
      if ((events >> lane) & 1)
        if (!Event(g[k], lane, job[k][lane])) done |= 1 << lane;
    return done;
  }

 private:
  // Loads the next pass into the lane; false when none is left.
  bool Load(State& g, int lane, int& job) {
    if (next_ >= n_) {
      job = -1;
      return false;
    }
    job = next_++;
    g.s[lane] = starts_[job];
    ResetPass(g, lane);
    return true;
  }
  static void ResetPass(State& g, int lane) {
    g.m0[lane] = g.m1[lane] = 0;
    g.m2[lane] = kWord2Full;
    g.count[lane] = g.tries[lane] = 0;
  }
  // A lane's pass ended or its card missed too often. Returns false when the
  // lane has no more work.
  bool Event(State& g, int lane, int& job) {
    uint32_t cycle = 0;
    ends_[job] = g.tries[lane] >= static_cast<uint32_t>(kLaneTries) ? CoveringPass(starts_[job], cycle) : g.s[lane];
    return Load(g, lane, job);
  }

  const uint32_t* starts_;
  int n_;
  uint32_t* ends_;
  int next_ = 0;
};

struct Group {
  __m256i s, m0, m1, m2, count, tries;
};

__attribute__((target("avx2"))) inline Group LoadGroup(const LaneState<8>& g) {
  Group v;
  v.s = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.s));
  v.m0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.m0));
  v.m1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.m1));
  v.m2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.m2));
  v.count = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.count));
  v.tries = _mm256_load_si256(reinterpret_cast<const __m256i*>(g.tries));
  return v;
}

__attribute__((target("avx2"))) inline void StoreGroup(LaneState<8>& g, const Group& v) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(g.s), v.s);
  _mm256_store_si256(reinterpret_cast<__m256i*>(g.m0), v.m0);
  _mm256_store_si256(reinterpret_cast<__m256i*>(g.m1), v.m1);
  _mm256_store_si256(reinterpret_cast<__m256i*>(g.m2), v.m2);
  _mm256_store_si256(reinterpret_cast<__m256i*>(g.count), v.count);
  _mm256_store_si256(reinterpret_cast<__m256i*>(g.tries), v.tries);
}

// One draw in every lane of the group; returns the lanes whose pass ended or
// whose card missed kLaneTries times.
__attribute__((target("avx2"))) inline int Draw(Group& v) {
  const __m256i modulus = _mm256_set1_epi32(static_cast<int>(kModulus));
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i y = _mm256_mullo_epi32(v.s, _mm256_set1_epi32(8403));
  const __m256i t = _mm256_add_epi32(_mm256_and_si256(y, modulus), _mm256_srli_epi32(y, 31));
  v.s = _mm256_min_epu32(t, _mm256_sub_epi32(t, modulus));  // t - modulus when t >= modulus
  const __m256i p =
      _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(v.s), _mm256_set1_ps(78.0f / 2147483648.0f)));
  const __m256i bit = _mm256_sllv_epi32(one, _mm256_and_si256(p, _mm256_set1_epi32(31)));
  const __m256i w = _mm256_srli_epi32(p, 5);
  const __m256i sel0 = _mm256_cmpeq_epi32(w, zero);
  const __m256i sel1 = _mm256_cmpeq_epi32(w, one);
  const __m256i sel2 = _mm256_cmpeq_epi32(w, _mm256_set1_epi32(2));
  const __m256i word = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(v.m0, sel0), _mm256_and_si256(v.m1, sel1)),
                                       _mm256_and_si256(v.m2, sel2));
  const __m256i taken = _mm256_andnot_si256(word, bit);  // the bit when the position was free
  v.m0 = _mm256_or_si256(v.m0, _mm256_and_si256(taken, sel0));
  v.m1 = _mm256_or_si256(v.m1, _mm256_and_si256(taken, sel1));
  v.m2 = _mm256_or_si256(v.m2, _mm256_and_si256(taken, sel2));
  const __m256i missed = _mm256_cmpeq_epi32(taken, zero);  // all ones on a miss
  v.count = _mm256_add_epi32(v.count, _mm256_add_epi32(one, missed));
  v.tries = _mm256_and_si256(_mm256_add_epi32(v.tries, one), missed);
  const __m256i ended = _mm256_or_si256(_mm256_cmpeq_epi32(v.count, _mm256_set1_epi32(VivarDeckSize)),
                                        _mm256_cmpeq_epi32(v.tries, _mm256_set1_epi32(kLaneTries)));
  return _mm256_movemask_ps(_mm256_castsi256_ps(ended));
}

__attribute__((target("avx2"))) void CoverLanes8(const uint32_t* starts, int n, uint32_t* ends) {
  Lanes<8> work(starts, n, ends);
  int active[kGroups];
  work.Start(active);
  Group a = LoadGroup(work.g[0]), b = LoadGroup(work.g[1]);
  while (active[0] | active[1]) {
    int ea = Draw(a) & active[0];
    int eb = Draw(b) & active[1];
    if (__builtin_expect(ea != 0, 0)) {
      StoreGroup(work.g[0], a);
      active[0] &= ~work.Handle(0, ea);
      a = LoadGroup(work.g[0]);
    }
    if (__builtin_expect(eb != 0, 0)) {
      StoreGroup(work.g[1], b);
      active[1] &= ~work.Handle(1, eb);
      b = LoadGroup(work.g[1]);
    }
  }
}

// GCC 12's AVX-512 headers trip its own maybe-uninitialized warning
// (_mm512_undefined_epi32 inside the intrinsics).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

struct Group16 {
  __m512i s, m0, m1, m2, count, tries;
};

__attribute__((target("avx512f"))) inline Group16 LoadGroup16(const LaneState<16>& g) {
  return Group16{_mm512_load_si512(g.s),     _mm512_load_si512(g.m0),    _mm512_load_si512(g.m1),
                 _mm512_load_si512(g.m2),    _mm512_load_si512(g.count), _mm512_load_si512(g.tries)};
}

__attribute__((target("avx512f"))) inline void StoreGroup16(LaneState<16>& g, const Group16& v) {
  _mm512_store_si512(g.s, v.s);
  _mm512_store_si512(g.m0, v.m0);
  _mm512_store_si512(g.m1, v.m1);
  _mm512_store_si512(g.m2, v.m2);
  _mm512_store_si512(g.count, v.count);
  _mm512_store_si512(g.tries, v.tries);
}

// Draw with sixteen lanes: the same steps, the word of each position picked
// and updated under compare masks.
__attribute__((target("avx512f"))) inline int Draw16(Group16& v) {
  const __m512i modulus = _mm512_set1_epi32(static_cast<int>(kModulus));
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i y = _mm512_mullo_epi32(v.s, _mm512_set1_epi32(8403));
  const __m512i t = _mm512_add_epi32(_mm512_and_si512(y, modulus), _mm512_srli_epi32(y, 31));
  v.s = _mm512_min_epu32(t, _mm512_sub_epi32(t, modulus));
  const __m512i p =
      _mm512_cvttps_epi32(_mm512_mul_ps(_mm512_cvtepi32_ps(v.s), _mm512_set1_ps(78.0f / 2147483648.0f)));
  const __m512i bit = _mm512_sllv_epi32(one, _mm512_and_si512(p, _mm512_set1_epi32(31)));
  const __m512i w = _mm512_srli_epi32(p, 5);
  const __mmask16 sel1 = _mm512_cmpeq_epi32_mask(w, one);
  const __mmask16 sel2 = _mm512_cmpeq_epi32_mask(w, _mm512_set1_epi32(2));
  const __mmask16 sel0 = static_cast<__mmask16>(~(sel1 | sel2));
  __m512i word = _mm512_mask_blend_epi32(sel1, v.m0, v.m1);
  word = _mm512_mask_blend_epi32(sel2, word, v.m2);
  const __m512i taken = _mm512_andnot_si512(word, bit);  // the bit when the position was free
  v.m0 = _mm512_mask_or_epi32(v.m0, sel0, v.m0, taken);
  v.m1 = _mm512_mask_or_epi32(v.m1, sel1, v.m1, taken);
  v.m2 = _mm512_mask_or_epi32(v.m2, sel2, v.m2, taken);
  const __mmask16 hit = _mm512_test_epi32_mask(taken, taken);
  v.count = _mm512_mask_add_epi32(v.count, hit, v.count, one);
  v.tries = _mm512_maskz_add_epi32(static_cast<__mmask16>(~hit), v.tries, one);
  return _mm512_cmpeq_epi32_mask(v.count, _mm512_set1_epi32(VivarDeckSize)) |
         _mm512_cmpeq_epi32_mask(v.tries, _mm512_set1_epi32(kLaneTries));
}

__attribute__((target("avx512f"))) void CoverLanes16(const uint32_t* starts, int n, uint32_t* ends) {
  Lanes<16> work(starts, n, ends);
  int active[kGroups];
  work.Start(active);
  Group16 a = LoadGroup16(work.g[0]), b = LoadGroup16(work.g[1]);
  while (active[0] | active[1]) {
    int ea = Draw16(a) & active[0];
    int eb = Draw16(b) & active[1];
    if (__builtin_expect(ea != 0, 0)) {
      StoreGroup16(work.g[0], a);
      active[0] &= ~work.Handle(0, ea);
      a = LoadGroup16(work.g[0]);
    }
    if (__builtin_expect(eb != 0, 0)) {
      StoreGroup16(work.g[1], b);
      active[1] &= ~work.Handle(1, eb);
      b = LoadGroup16(work.g[1]);
    }
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool Has(VivarShuffleLanes lanes) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  static const bool avx512 = __builtin_cpu_supports("avx512f");
  return lanes == VivarLanesNone || (lanes == VivarLanes8 && avx2) || (lanes == VivarLanes16 && avx512);
}
#else
bool Has(VivarShuffleLanes lanes) { return lanes == VivarLanesNone; }
#endif

// The passes before the last from n start states: where each ends.
void CoverPasses(VivarShuffleLanes lanes, const uint32_t* starts, int n, uint32_t* ends) {
#ifdef VIVAR_SHUFFLE_AVX2
  if (lanes == VivarLanes16) return CoverLanes16(starts, n, ends);
  if (lanes == VivarLanes8) return CoverLanes8(starts, n, ends);
#endif
  for (int i = 0; i < n; ++i) {
    uint32_t cycle = 0;
    ends[i] = CoveringPass(starts[i], cycle);
  }
}

// A batch in rounds: every deck skips the passes already known, those left
// with a pass to go draw one each (side by side), and the next round starts
// from their ends; the last pass places the cards. Batches of up to 256 decks
// keep the lanes busy.
void ShuffleBatch(VivarShuffleLanes lanes, const uint32_t* states, int n, uint8_t (*decks)[VivarDeckSize],
                  uint32_t* after) {
  constexpr int kChunk = 256;
  for (int first = 0; first < n; first += kChunk) {
    int m = n - first < kChunk ? n - first : kChunk;
    uint32_t s[kChunk], starts[kChunk], ends[kChunk];
    int left[kChunk], pending[kChunk], look[kChunk];
    int np = 0;  // pending[0..np): the decks with passes before the last to go
    for (int i = 0; i < m; ++i) {
      s[i] = vrRandStep(states[first + i]);
      left[i] = Passes(s[i]) - 1;
      if (left[i] > 0) pending[np++] = i;
    }
    while (np > 0) {
      // The passes known: the decks look up side by side, so that their
      // look-ups wait on memory together. Those that reach a pass not known
      // stay pending.
      int nl = np;
      std::memcpy(look, pending, sizeof(int) * np);
      np = 0;
      while (nl > 0) {
        int still = 0;
        for (int j = 0; j < nl; ++j) {
          int i = look[j];
          uint32_t end;
          if (!g_PassEnds.Find(s[i], end)) {
            pending[np++] = i;
          } else {
            s[i] = end;
            if (--left[i] > 0) look[still++] = i;
          }
        }
        nl = still;
      }
      // One pass drawn for each, side by side.
      for (int j = 0; j < np; ++j) starts[j] = s[pending[j]];
      CoverPasses(lanes, starts, np, ends);
      int kept = 0;
      for (int j = 0; j < np; ++j) {
        int i = pending[j];
        g_PassEnds.Keep(starts[j], ends[j]);
        s[i] = ends[j];
        if (--left[i] > 0) pending[kept++] = i;
      }
      np = kept;
    }
    LastPassesOf(s, m, decks + first, after + first);
  }
}
}  // namespace

uint32_t VivarShuffleDeck(uint32_t s, uint8_t deck[VivarDeckSize]) {
  s = vrRandStep(s);
  int passes = Passes(s);
  uint32_t cycle = 0;
  for (int pass = 1; pass < passes; ++pass) s = CoveringPass(s, cycle);
  return PlacingPass(s, deck, cycle);
}

bool VivarShuffleDecksWith(VivarShuffleLanes lanes, const uint32_t* states, int n,
                           uint8_t (*decks)[VivarDeckSize], uint32_t* statesAfter) {
  if (!Has(lanes)) return false;
  ShuffleBatch(lanes, states, n, decks, statesAfter);
  return true;
}

void VivarShuffleDecks(const uint32_t* states, int n, uint8_t (*decks)[VivarDeckSize], uint32_t* statesAfter) {
  VivarShuffleLanes best = n < 2 ? VivarLanesNone : Has(VivarLanes16) ? VivarLanes16 : Has(VivarLanes8) ? VivarLanes8 : VivarLanesNone;
  VivarShuffleDecksWith(best, states, n, decks, statesAfter);
}
