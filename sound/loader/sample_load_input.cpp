// Checked reading for the loader, and queuing a loaded sample.
#include <cstdio>

#include "sound/loader/sample_loader.h"
#include "sound/loader/sample_loader_internal.h"
#include "sound/mikmod_internal.h"
#include "sound/reader/sample_reader.h"

// Measures the input once by seeking to its end and back, so that later seeks and Left() are
// bounded by size, then builds little-endian words byte by byte and queues and loads the filled-in
// sample.
LoaderInput::LoaderInput(MREADER* r) : reader(r), base(r->Tell(r)), size(-1) {
  if (base < 0) base = 0;
  if (reader->Seek(reader, 0, SEEK_END) == 0) {
    long end = reader->Tell(reader);
    if (end >= base && reader->Seek(reader, base, SEEK_SET) == 0) size = end - base;
  }
}

bool LoaderInput::U32(uint32_t* value) {
  uint8_t b[4];
  if (!Read(b, 4)) return false;
  *value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool LoaderInput::U16(uint16_t* value) {
  uint8_t b[2];
  if (!Read(b, 2)) return false;
  *value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

long LoaderInput::Left() const {
  long here = Tell();
  return size >= 0 && here >= 0 && here <= size ? size - here : 0;
}

SAMPLE* Loader_Finish(SAMPLE* sample, MREADER* reader) {
  // Copied before loading, because the mixer may change flags as it loads (it can add SF_ADPCM or
  // drop SF_LOOP).
  sample->inflags = sample->flags;
  // An error code already set is kept.
  if (!SL_RegisterSample(sample, MD_SNDFX, reader) || SL_LoadSamples()) {
    if (!MikMod_errno) MikMod_errno = MMERR_LOADING_SAMPLEINFO;
    Sample_Free_internal(sample);
    return nullptr;
  }
  return sample;
}
