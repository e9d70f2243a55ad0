// Reverb: eight delay lines per channel, alternately added and subtracted.
#include <cstdint>

#include "sound/mixer/mixer_internal.h"

namespace {

constexpr int kLines = 8;
constexpr int kLineCounts[kLines] = {5000, 5078, 5313, 5703, 6250, 6953, 7813, 8828};
constexpr int kLineDivisor = 110000;
// Sized for the highest mix rate the library can ask for, so that a line is
// never indexed past its end at the rate in use.
constexpr unsigned kMaxMixRate = 65535;
constexpr int kLineCapacity = kLineCounts[kLines - 1] * static_cast<int>(kMaxMixRate) / kLineDivisor + 1;

int32_t g_left[kLines][kLineCapacity];
int32_t g_right[kLines][kLineCapacity];
uint32_t g_length[kLines];
bool g_started = false;
uint64_t g_index = 0;

int32_t Saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v)); }

// Loud input can drive the lines past 32 bits (the feedback keeps up to 122
// parts in 128): sums are taken in 64 bits and held at the 32-bit range.
void Channel(int32_t (*lines)[kLineCapacity], int32_t* entry, int feedback, const uint32_t* before,
             const uint32_t* after) {
  int32_t x = *entry >> 3;
  for (int i = 0; i < kLines; ++i) {
    int32_t& slot = lines[i][before[i]];
    slot = Saturate(x + (static_cast<int64_t>(feedback) * slot) / 128);
  }
  int64_t wet = 0;
  for (int i = 0; i < kLines; ++i) wet += (i & 1) ? -int64_t(lines[i][after[i]]) : int64_t(lines[i][after[i]]);
  *entry = Saturate(*entry + wet);
}

}  // namespace

void Mixer_ReverbStart(unsigned mixRate) {
  if (mixRate > kMaxMixRate) mixRate = kMaxMixRate;
  for (int i = 0; i < kLines; ++i) {
    uint32_t n = static_cast<uint32_t>(kLineCounts[i]) * mixRate / kLineDivisor;
    g_length[i] = n ? n : 1;
  }
  for (int i = 0; i < kLines; ++i) {
    for (int k = 0; k < kLineCapacity; ++k) g_left[i][k] = g_right[i][k] = 0;
  }
  g_index = 0;
  g_started = true;
}

void Mixer_ReverbStop() { g_started = false; }

void Mixer_Reverb(int32_t* buffer, int frames, bool stereo, int amount) {
  if (!g_started || amount <= 0) return;
  const int feedback = stereo ? 92 + 2 * amount : 58 + 4 * amount;
  uint32_t before[kLines];
  uint32_t after[kLines];
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < kLines; ++i) {
      before[i] = static_cast<uint32_t>(g_index % g_length[i]);
      after[i] = static_cast<uint32_t>((g_index + 1) % g_length[i]);
    }
    ++g_index;
    if (stereo) {
      Channel(g_left, buffer++, feedback, before, after);
      Channel(g_right, buffer++, feedback, before, after);
    } else {
      Channel(g_left, buffer++, feedback, before, after);
    }
  }
}
