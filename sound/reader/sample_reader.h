// Sample reader: queues the samples a loader describes, converts their data
// from the file's form (8 or 16 bits, signed or unsigned, little- or
// big-endian, delta-coded, IT-packed) into the mixer's, and hands each to the
// mixer's sample load, which asks the reader for the data. These are the
// library's SL_ operations (its sloader object is replaced as a whole).
//
// The format part of a load is seven bits wide (sample_flags.h). The type of
// the latest registration picks the reading path for every later read. While
// the mixer copies sample data from a memory source, file seeks are skipped.
// Called under the library's list mutex on the main thread.
#pragma once
#include <cstdint>

#include <mikmod.h>

// One queued sample (from MikMod_malloc, freed when its queue is loaded).
struct SAMPLOAD {
  SAMPLOAD* next;
  ULONG length;     // samples
  ULONG loopstart;
  ULONG loopend;
  UWORD infmt;      // the sample's flags & 0x007F as registered
  UWORD outfmt;     // the form the mixer asks for
  int scalefactor;  // 0: none
  SAMPLE* sample;
  MREADER* reader;  // may be null
};

constexpr int kSampleReaderChunk = 2048;  // samples converted per step

extern "C" {
// Queues a sample as music (type 0) or effect (type 1); any other type gives
// null and queues nothing (it still becomes the reading path). Null when
// memory is short.
SAMPLOAD* SL_RegisterSample(SAMPLE* sample, int type, MREADER* reader);
// Loads the music queue, then (when that worked) the effect queue, and
// empties both. 0 on success (also with nothing queued), 1 on failure.
BOOL SL_LoadSamples(void);
// Before a load: the conversion buffer (0 when it cannot be had), the input
// count and the delta predictor.
BOOL SL_Init(SAMPLOAD* load);
// After a load: skips the input not read (unless the mixer copies from
// memory) and frees the conversion buffer.
void SL_Exit(SAMPLOAD* load);
// Reads length samples of the load into buffer in the output format. 0 on
// success, 1 on failure (error 14 for invalid IT-packed data). Successive
// reads of one load (between SL_Init and SL_Exit) continue its data, IT
// blocks included.
BOOL SL_Load(void* buffer, SAMPLOAD* load, ULONG length);
// Output format switches; each also copies the output format into the
// sample's flags.
void SL_Sample16to8(SAMPLOAD* load);
void SL_Sample8to16(SAMPLOAD* load);
void SL_SampleSigned(SAMPLOAD* load);
void SL_SampleUnsigned(SAMPLOAD* load);
// Scales the sample down by factor (2 when factor < 1): its divide factor,
// length and loop points are divided, and reading averages each group.
void SL_HalveSample(SAMPLOAD* load, int factor);
}

// The reading path of the latest registration (0 music, 1 effect, or the
// refused type).
int SL_ReadingPath();
