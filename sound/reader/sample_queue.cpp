// Sample queues, registration, load set-up and the output format switches.
#include <cstdio>

#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer.h"
#include "sound/reader/sample_reader.h"
#include "sound/reader/sample_reader_internal.h"
#include "sound/sample_flags.h"

// Keeps a music and an effect queue of registered samples, plus the reader state shared with the
// conversion code. SL_LoadSamples takes the queues in turn: LoadQueue reduces formats and lengths
// while the total exceeds the driver's space, hands each sample with data to MD_SampleLoad and
// frees the queue. The format switches and SL_HalveSample change only the description; the data is
// converted when SL_Load reads it, between SL_Init and SL_Exit.
SampleReaderState g_SampleReader;

namespace {

SAMPLOAD* g_music = nullptr;
SAMPLOAD* g_effects = nullptr;

void FreeQueue(SAMPLOAD* s) {
  while (s) {
    SAMPLOAD* next = s->next;
    MikMod_free(s);
    s = next;
  }
}

uint64_t QueueTotal(SAMPLOAD* s, int type) {
  uint64_t total = 0;
  for (; s; s = s->next) total += MD_SampleLength(type, s->sample);
  return total;
}

// The speed after scaling: 44100 with factor 2 counts as 22050, so it ranks behind an unscaled
// 32000.
ULONG RealSpeed(const SAMPLOAD* s) { return s->sample->speed / (s->scalefactor ? s->scalefactor : 1); }

// Flags above the low seven bits are kept.
void SyncFlags(SAMPLOAD* s) { s->sample->flags = (s->sample->flags & ~kSampleFormatMask) | s->outfmt; }

// Fits the queue into the driver's sample space, then loads every sample.
BOOL LoadQueue(SAMPLOAD* queue, int type) {
  if (!queue) return 0;
  uint64_t limit = static_cast<uint64_t>(MD_SampleSpace(type)) * 1024;
  // A limit of 0 means no limit. The total is taken again after each reduction, and 16-bit samples
  // are narrowed in queue order before any is shortened.
  while (limit != 0 && QueueTotal(queue, type) > limit) {
    SAMPLOAD* s = queue;
    while (s && !(s->sample->flags & SF_16BITS)) s = s->next;
    if (s) {
      SL_Sample16to8(s);
      continue;
    }
    SAMPLOAD* fastest = nullptr;
    ULONG speed = 0;
    for (s = queue; s; s = s->next) {
      if (s->sample->length && RealSpeed(s) > speed) {
        speed = RealSpeed(s);
        fastest = s;
      }
    }
    if (!fastest) break;  // nothing left to reduce
    SL_HalveSample(fastest, 2);
  }

  for (SAMPLOAD* s = queue; s; s = s->next) {
    if (!s->sample->length) continue;
    // With seekpos 0 there is no seek, and reading starts where the reader stands.
    if (!VC_MemorySource() && s->sample->seekpos && s->reader)
      s->reader->Seek(s->reader, static_cast<long>(s->sample->seekpos), SEEK_SET);
    s->sample->handle = MD_SampleLoad(s, type);
    SyncFlags(s);
    // One refused sample ends the whole queue; handles already given to earlier samples stay set.
    if (s->sample->handle < 0) {
      FreeQueue(queue);
      if (_mm_errorhandler) _mm_errorhandler();
      return 1;
    }
  }
  FreeQueue(queue);
  return 0;
}

}  // namespace

extern "C" {

SAMPLOAD* SL_RegisterSample(SAMPLE* sample, int type, MREADER* reader) {
  g_SampleReader.path = type;
  SAMPLOAD** queue;
  if (type == MD_MUSIC)
    queue = &g_music;
  else if (type == MD_SNDFX)
    queue = &g_effects;
  else
    return nullptr;
  if (!sample) return nullptr;
  // next and scalefactor are not set below, so this relies on MikMod_malloc returning zeroed
  // memory.
  auto* s = static_cast<SAMPLOAD*>(MikMod_malloc(sizeof(SAMPLOAD)));
  if (!s) return nullptr;
  while (*queue) queue = &(*queue)->next;
  *queue = s;
  s->infmt = s->outfmt = sample->flags & kSampleFormatMask;
  s->sample = sample;
  s->length = sample->length;
  s->loopstart = sample->loopstart;
  s->loopend = sample->loopend;
  s->reader = reader;
  return s;
}

BOOL SL_LoadSamples(void) {
  MikMod_critical = 0;
  if (!g_music && !g_effects) return 0;
  BOOL rc = LoadQueue(g_music, MD_MUSIC);
  if (!rc) {
    rc = LoadQueue(g_effects, MD_SNDFX);
  } else {
    // LoadQueue never ran for the effects, so their nodes are freed here.
    FreeQueue(g_effects);
  }
  // Both heads point at freed nodes by now; left set, the next registration would walk them.
  g_music = g_effects = nullptr;
  return rc;
}

BOOL SL_Init(SAMPLOAD* load) {
  if (!g_SampleReader.buffer) {
    g_SampleReader.buffer = static_cast<int16_t*>(MikMod_malloc(kSampleReaderChunk * sizeof(int16_t)));
    if (!g_SampleReader.buffer) return 0;
  }
  g_SampleReader.remaining = load->length;
  if (load->infmt & SF_16BITS) g_SampleReader.remaining >>= 1;
  g_SampleReader.predictor = 0;
  g_SampleReader.it = ItUnpackState{};
  // Zero makes the first packed read begin a new block.
  g_SampleReader.itBlockLeft = 0;
  return 1;
}

void SL_Exit(SAMPLOAD* load) {
  if (!VC_MemorySource() && g_SampleReader.remaining > 0 && load && load->reader)
    load->reader->Seek(load->reader, static_cast<long>(g_SampleReader.remaining), SEEK_CUR);
  MikMod_free(g_SampleReader.buffer);
  g_SampleReader.buffer = nullptr;
}

void SL_Sample16to8(SAMPLOAD* s) {
  s->outfmt &= ~SF_16BITS;
  SyncFlags(s);
}

void SL_Sample8to16(SAMPLOAD* s) {
  s->outfmt |= SF_16BITS;
  SyncFlags(s);
}

void SL_SampleSigned(SAMPLOAD* s) {
  s->outfmt |= SF_SIGNED;
  SyncFlags(s);
}

void SL_SampleUnsigned(SAMPLOAD* s) {
  s->outfmt &= ~SF_SIGNED;
  SyncFlags(s);
}

void SL_HalveSample(SAMPLOAD* s, int factor) {
  s->scalefactor = factor > 0 ? factor : 2;
  s->sample->divfactor = static_cast<UBYTE>(s->scalefactor);
  // Division starts from the registered values, so calls do not compound: length 1001 gives 500
  // for factor 2, and a later factor 4 gives 250.
  s->sample->length = s->length / s->scalefactor;
  s->sample->loopstart = s->loopstart / s->scalefactor;
  s->sample->loopend = s->loopend / s->scalefactor;
}

}  // extern "C"

int SL_ReadingPath() { return g_SampleReader.path; }
