// State the sample reader's files share.
#pragma once
#include <cstdint>

#include "sound/reader/it_unpack.h"

struct SampleReaderState {
  int path;            // type of the latest registration
  int16_t* buffer;     // conversion buffer, kSampleReaderChunk samples
  int64_t remaining;   // input not yet read, skipped at the end of a load
  int16_t predictor;   // delta decoding
  ItUnpackState it;    // IT-packed input: kept across the reads of one load
  uint32_t itBlockLeft;  // packed samples before the next block starts
};

extern SampleReaderState g_SampleReader;
