// IMA ADPCM block codec: 16-bit samples held as 4-bit codes, a quarter of the
// size. Sample n is in byte n / 2 (low nibble when n is even, high when odd);
// a block is 64 samples. For a sample of length L the nibble area is
// (L + 20) / 2 bytes, followed by the block-state table: one 4-byte entry per
// block, (L / 64) + 1 of them, each the decoder state before the block's
// first sample: bytes 0-1 the step index, bytes 2-3 the predictor (signed),
// both little-endian. Entry 0 is predictor 0, index 0.
//
// One codec state serves every call: an encode run or a decode starts it from
// a reset or a table entry and leaves it as it ends. One caller at a time.
#pragma once
#include <cstdint>

constexpr int kAdpcmBlockSamples = 64;
constexpr int kAdpcmStepCount = 89;
constexpr int kAdpcmTableEntryBytes = 4;

struct AdpcmState {
  int16_t predictor;
  int16_t index;  // 0..88
};

// The shared codec state (for inspection).
AdpcmState Adpcm_GetState();
void Adpcm_SetState(AdpcmState state);

// Predictor 0, index 0.
void Adpcm_ResetState();
// The 4-bit code of one sample; advances the state as the decoder would.
int Adpcm_EncodeSample(int sample);
// The next sample of a 4-bit code; advances the state.
int16_t Adpcm_DecodeNibble(int code);

// Writes the current state as table entry 0 and starts packing at the low
// nibble of the destination's first byte.
void Adpcm_EncodeBegin(uint8_t* destination, uint8_t* table);
// Encodes one sample into the low nibble (first of a pair: the byte's other
// bits are replaced) or the high nibble (second: the low nibble is kept).
// Returns 1 after a high nibble (the caller moves to the next byte), else 0.
int Adpcm_EncodeNext(uint8_t* destinationByte, int sample);
// Restarts from table entry 0, decodes count samples from the start and
// stores the state after every 64th as the next table entry.
void Adpcm_BuildStateTable(const uint8_t* nibbles, uint32_t count, uint8_t* table);
// Decodes count samples from firstSample on: loads the state of the block
// holding firstSample, decodes from the block's start and keeps the count
// samples from firstSample into the destination.
void Adpcm_DecodeBlock(int16_t* destination, const uint8_t* nibbles, uint32_t firstSample, uint32_t count,
                       const uint8_t* table);
// Whole-buffer variants: encode count samples from firstSample on (storing
// the state in the table at each block start), and decode with the state
// refreshed from the table at every block start.
void Adpcm_EncodeBuffer(uint8_t* destination, uint32_t firstSample, const int16_t* source, uint32_t count,
                        uint8_t* table);
void Adpcm_DecodeBuffer(int16_t* destination, const uint8_t* nibbles, uint32_t firstSample, uint32_t count,
                        const uint8_t* table);

// Layout figures for a sample of length samples.
uint64_t Adpcm_NibbleBytes(uint64_t length);      // (length + 20) / 2
uint64_t Adpcm_TableEntries(uint64_t length);     // length / 64 + 1
// Reads and writes one table entry.
AdpcmState Adpcm_TableEntry(const uint8_t* table, uint32_t block);
void Adpcm_SetTableEntry(uint8_t* table, uint32_t block, AdpcmState state);
