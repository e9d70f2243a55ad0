// The library's sample-loading entry points over the three forms.
#include <cstdio>

#include "sound/loader/sample_loader.h"
#include "sound/loader/sample_loader_internal.h"
#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer.h"
#include "sound/reader/sample_reader.h"

namespace {

// Makes a SAMPLE from a reader, an open file, a path or a memory block, either by recognising its
// form or as raw data the caller describes. The file and memory entry points wrap their source in
// a reader and end in Sample_LoadGeneric or Sample_LoadRawGeneric, which hold the library's lock
// around the work. What a wrapper opened or made it also releases, whether the load succeeded or
// not; a FILE passed in by the caller is left open.
SAMPLE* LoadGeneric(MREADER* reader) {
  MikMod_errno = 0;
  if (!reader) return nullptr;
  LoaderInput in(reader);
  uint8_t head[8] = {};
  if (!in.Read(head, 8)) {
    MikMod_errno = MMERR_UNKNOWN_WAVE_TYPE;
    return nullptr;
  }
  // Built byte by byte as little-endian, whatever the machine: "RIFF" becomes 0x46464952. The cast
  // keeps a high fourth byte from being shifted into the sign bit of an int.
  uint32_t first = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
  uint32_t second = head[4] | (head[5] << 8) | (head[6] << 16) | (static_cast<uint32_t>(head[7]) << 24);
  if (first == kTixMagic) return Loader_Tix(&in);
  // The raw form starts with its length, so its marker is the second word. Anything unrecognised
  // goes to the WAV loader, which checks its own ids.
  if (second == kRawMarker) return Loader_Raw8(&in);
  return Loader_Wav(&in);
}

// The raw form of the library: the whole stream is sample data.
SAMPLE* LoadRawGeneric(MREADER* reader, ULONG rate, ULONG channel, ULONG flags) {
  (void)channel;
  MikMod_errno = 0;
  if (!reader) return nullptr;
  LoaderInput in(reader);
  // The length is taken from the stream's size, so a stream of unknown (negative) size cannot be
  // loaded as raw.
  if (in.size < 0 || !in.Seek(0)) {
    MikMod_errno = MMERR_NOT_A_STREAM;
    return nullptr;
  }
  auto* s = static_cast<SAMPLE*>(MikMod_calloc(1, sizeof(SAMPLE)));
  if (!s) return nullptr;
  ULONG length = static_cast<ULONG>(in.size);
  s->panning = PAN_CENTER;
  s->speed = rate;
  s->volume = 64;
  // 0 is a valid handle: left at the zero of calloc, freeing a sample that was never loaded would
  // unload another one's data.
  s->handle = -1;
  s->flags = static_cast<UWORD>(flags);
  // The length counts frames, not bytes: 4,000 bytes of 16-bit stereo become 2,000, then 1,000.
  if (s->flags & SF_16BITS) length >>= 1;
  if (s->flags & SF_STEREO) length >>= 1;
  s->length = length;
  s->loopend = length;
  return Loader_Finish(s, reader);
}

struct Locked {
  Locked() { MikMod_Lock(); }
  ~Locked() { MikMod_Unlock(); }
};

}  // namespace

extern "C" {

SAMPLE* Sample_LoadGeneric(MREADER* reader) {
  Locked lock;
  return LoadGeneric(reader);
}

SAMPLE* Sample_LoadFP(FILE* file) {
  if (!file) return nullptr;
  MREADER* reader = _mm_new_file_reader(file);
  if (!reader) return nullptr;
  SAMPLE* s = Sample_LoadGeneric(reader);
  _mm_delete_file_reader(reader);
  return s;
}

SAMPLE* Sample_Load(const CHAR* path) {
  if (!path) return nullptr;
  FILE* file = _mm_fopen(path, "rb");
  if (!file) return nullptr;
  SAMPLE* s = Sample_LoadFP(file);
  _mm_fclose(file);
  return s;
}

SAMPLE* Sample_LoadMem(const char* buffer, int length) {
  if (!buffer || length <= 0) return nullptr;
  MREADER* reader = _mm_new_mem_reader(buffer, length);
  if (!reader) return nullptr;
  SAMPLE* s = Sample_LoadGeneric(reader);
  _mm_delete_mem_reader(reader);
  return s;
}

SAMPLE* Sample_LoadRawGeneric(MREADER* reader, ULONG rate, ULONG channel, ULONG flags) {
  Locked lock;
  return LoadRawGeneric(reader, rate, channel, flags);
}

SAMPLE* Sample_LoadRawFP(FILE* file, ULONG rate, ULONG channel, ULONG flags) {
  if (!file) return nullptr;
  MREADER* reader = _mm_new_file_reader(file);
  if (!reader) return nullptr;
  SAMPLE* s = Sample_LoadRawGeneric(reader, rate, channel, flags);
  _mm_delete_file_reader(reader);
  return s;
}

SAMPLE* Sample_LoadRaw(const CHAR* path, ULONG rate, ULONG channel, ULONG flags) {
  if (!path) return nullptr;
  FILE* file = _mm_fopen(path, "rb");
  if (!file) return nullptr;
  SAMPLE* s = Sample_LoadRawFP(file, rate, channel, flags);
  _mm_fclose(file);
  return s;
}

SAMPLE* Sample_LoadRawMem(const char* buffer, int length, ULONG rate, ULONG channel, ULONG flags) {
  if (!buffer || length <= 0) return nullptr;
  MREADER* reader = _mm_new_mem_reader(buffer, length);
  if (!reader) return nullptr;
  SAMPLE* s = Sample_LoadRawGeneric(reader, rate, channel, flags);
  _mm_delete_mem_reader(reader);
  return s;
}

// Takes no lock itself; Sample_Free is the same under the lock. The onfree callback runs first,
// while the sample and its data still exist.
void Sample_Free_internal(SAMPLE* sample) {
  if (!sample) return;
  if (sample->onfree) sample->onfree(sample->ctx);
  if (sample->handle >= 0) MD_SampleUnload(sample->handle);
  MikMod_free(sample);
}

void Sample_Free(SAMPLE* sample) {
  Locked lock;
  Sample_Free_internal(sample);
}

}  // extern "C"
