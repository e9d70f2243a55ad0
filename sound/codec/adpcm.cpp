// IMA ADPCM: the recommendation's step and index tables, encoder, decoder and
// block-state table.
#include "sound/codec/adpcm.h"

namespace {

// Turns 16-bit samples into 4-bit codes and back by predicting each sample from the one before and
// coding the difference in units of an adaptive step. Encoder and decoder both finish a code
// through Step, which moves the shared g_state, so they reach the same predictor and step index. A
// code means nothing without that running state, so decoding starts from a stored one: the table
// holds a state per 64-sample block, and LoadBlockState brings it back.
constexpr int16_t kStepTable[kAdpcmStepCount] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Looked up by the code's low three bits: magnitudes 0 to 3 lower the step index by one, 4 to 7
// raise it by 2 to 8, so the step grows faster than it shrinks.
constexpr int kIndexAdjust[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

constexpr int kCodeSign = 8;

AdpcmState g_state = {0, 0};
int g_encodeNibble = 0;  // 0: the next sample goes to a low nibble

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Works in int and clamps before narrowing, so the predictor saturates at the 16-bit limits
// instead of wrapping. From the reset state, code 7 gives difference 11, predictor 11 and index 8,
// where the next step is 16.
void Step(int code, int difference) {
  int p = g_state.predictor;
  p = (code & kCodeSign) ? p - difference : p + difference;
  g_state.predictor = static_cast<int16_t>(Clamp(p, -32768, 32767));
  g_state.index = static_cast<int16_t>(Clamp(g_state.index + kIndexAdjust[code & 7], 0, kAdpcmStepCount - 1));
}

int NibbleAt(const uint8_t* nibbles, uint32_t n) { return (n & 1) ? (nibbles[n >> 1] >> 4) : (nibbles[n >> 1] & 15); }

void LoadBlockState(const uint8_t* table, uint32_t block) {
  AdpcmState s = Adpcm_TableEntry(table, block);
  s.index = static_cast<int16_t>(Clamp(s.index, 0, kAdpcmStepCount - 1));  // stored tables come from files
  g_state = s;
}

}  // namespace

AdpcmState Adpcm_GetState() { return g_state; }
void Adpcm_SetState(AdpcmState state) { g_state = state; }

void Adpcm_ResetState() { g_state = {0, 0}; }

int16_t Adpcm_DecodeNibble(int code) {
  int step = kStepTable[g_state.index];
  int difference = step >> 3;
  if (code & 4) difference += step;
  if (code & 2) difference += step >> 1;
  if (code & 1) difference += step >> 2;
  Step(code, difference);
  return g_state.predictor;
}

// Builds the same difference the decoder will derive from the code. Sample 10 from the reset
// state: step 7, d 10 sets 4 and leaves 3, which is not above 3 but is above 1, so the code is 5,
// the predictor 8 and the index 4.
int Adpcm_EncodeSample(int sample) {
  int step = kStepTable[g_state.index];
  int d = sample - g_state.predictor;
  int code = 0;
  if (d < 0) {
    code = kCodeSign;
    d = -d;
  }
  int difference = step >> 3;
  // Strict comparisons; the decoder reads the codes the same either way.
  if (d > step) {
    code |= 4;
    d -= step;
    difference += step;
  }
  if (d > (step >> 1)) {
    code |= 2;
    d -= step >> 1;
    difference += step >> 1;
  }
  if (d > (step >> 2)) {
    code |= 1;
    difference += step >> 2;
  }
  Step(code, difference);
  return code;
}

void Adpcm_EncodeBegin(uint8_t* destination, uint8_t* table) {
  (void)destination;
  // The state is stored as it stands, so a run meant to start from zero needs Adpcm_ResetState
  // first.
  Adpcm_SetTableEntry(table, 0, g_state);
  g_encodeNibble = 0;
}

// Stores no block states; Adpcm_BuildStateTable can derive them from the finished nibbles. An odd
// number of samples leaves the last byte's high nibble 0.
int Adpcm_EncodeNext(uint8_t* destinationByte, int sample) {
  int code = Adpcm_EncodeSample(sample);
  if (g_encodeNibble == 0) {
    *destinationByte = static_cast<uint8_t>(code);
    g_encodeNibble = 1;
    return 0;
  }
  *destinationByte = static_cast<uint8_t>((*destinationByte & 15) | (code << 4));
  g_encodeNibble = 0;
  return 1;
}

// Entry 0 must be filled beforehand. A count of 128 writes entries 1 and 2, the latter being the
// state after the last sample.
void Adpcm_BuildStateTable(const uint8_t* nibbles, uint32_t count, uint8_t* table) {
  LoadBlockState(table, 0);
  for (uint32_t n = 0; n < count; ++n) {
    Adpcm_DecodeNibble(NibbleAt(nibbles, n));
    if ((n + 1) % kAdpcmBlockSamples == 0) Adpcm_SetTableEntry(table, (n + 1) / kAdpcmBlockSamples, g_state);
  }
}

void Adpcm_DecodeBlock(int16_t* destination, const uint8_t* nibbles, uint32_t firstSample, uint32_t count,
                       const uint8_t* table) {
  uint32_t block = firstSample / kAdpcmBlockSamples;
  LoadBlockState(table, block);
  uint32_t n = block * kAdpcmBlockSamples;
  // Decoded only to bring the state forward: for firstSample 70, block 1 is loaded and samples 64
  // to 69 are dropped.
  for (; n < firstSample; ++n) Adpcm_DecodeNibble(NibbleAt(nibbles, n));
  for (uint32_t i = 0; i < count; ++i, ++n) destination[i] = Adpcm_DecodeNibble(NibbleAt(nibbles, n));
}

// Carries on from g_state, so a buffer encoded in several calls needs them in sample order with no
// other codec call between.
void Adpcm_EncodeBuffer(uint8_t* destination, uint32_t firstSample, const int16_t* source, uint32_t count,
                        uint8_t* table) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t n = firstSample + i;
    if (n % kAdpcmBlockSamples == 0) Adpcm_SetTableEntry(table, n / kAdpcmBlockSamples, g_state);
    int code = Adpcm_EncodeSample(source[i]);
    uint8_t& b = destination[n >> 1];
    b = (n & 1) ? static_cast<uint8_t>((b & 15) | (code << 4)) : static_cast<uint8_t>((b & 0xF0) | code);
  }
}

void Adpcm_DecodeBuffer(int16_t* destination, const uint8_t* nibbles, uint32_t firstSample, uint32_t count,
                        const uint8_t* table) {
  if (count == 0) return;
  // The first sample goes through Adpcm_DecodeBlock because firstSample may lie inside a block;
  // the loop then continues from the state it leaves.
  Adpcm_DecodeBlock(destination, nibbles, firstSample, 1, table);
  for (uint32_t i = 1; i < count; ++i) {
    uint32_t n = firstSample + i;
    if (n % kAdpcmBlockSamples == 0) LoadBlockState(table, n / kAdpcmBlockSamples);
    destination[i] = Adpcm_DecodeNibble(NibbleAt(nibbles, n));
  }
}

uint64_t Adpcm_NibbleBytes(uint64_t length) { return (length + 20) / 2; }
uint64_t Adpcm_TableEntries(uint64_t length) { return length / kAdpcmBlockSamples + 1; }

AdpcmState Adpcm_TableEntry(const uint8_t* table, uint32_t block) {
  // Widened before multiplying, so a large block number cannot wrap the 32-bit offset.
  const uint8_t* e = table + static_cast<uint64_t>(block) * kAdpcmTableEntryBytes;
  AdpcmState s;
  s.index = static_cast<int16_t>(e[0] | (e[1] << 8));
  s.predictor = static_cast<int16_t>(static_cast<uint16_t>(e[2] | (e[3] << 8)));
  return s;
}

void Adpcm_SetTableEntry(uint8_t* table, uint32_t block, AdpcmState state) {
  uint8_t* e = table + static_cast<uint64_t>(block) * kAdpcmTableEntryBytes;
  uint16_t index = static_cast<uint16_t>(state.index);
  uint16_t predictor = static_cast<uint16_t>(state.predictor);
  e[0] = static_cast<uint8_t>(index);
  e[1] = static_cast<uint8_t>(index >> 8);
  e[2] = static_cast<uint8_t>(predictor);
  e[3] = static_cast<uint8_t>(predictor >> 8);
}
