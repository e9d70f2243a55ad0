// The three file forms: ".tix", raw 8-bit and WAV.
#include <cstring>

#include "sound/codec/adpcm.h"
#include "sound/loader/sample_loader.h"
#include "sound/loader/sample_loader_internal.h"
#include "sound/mixer/mixer.h"
#include "sound/sample_flags.h"

namespace {

SAMPLE* NewSample() {
  auto* s = static_cast<SAMPLE*>(MikMod_calloc(1, sizeof(SAMPLE)));
  if (!s) return nullptr;
  s->panning = PAN_CENTER;
  s->volume = 64;
  s->handle = -1;
  return s;
}

SAMPLE* Fail(int code) {
  MikMod_errno = code;
  return nullptr;
}

bool IsId(const uint8_t id[4], const char* text) { return std::memcmp(id, text, 4) == 0; }

}  // namespace

SAMPLE* Loader_Tix(LoaderInput* in) {
  uint32_t w[8];
  if (!in->Seek(4)) return Fail(MMERR_UNKNOWN_WAVE_TYPE);
  for (uint32_t& word : w)
    if (!in->U32(&word)) return Fail(MMERR_UNKNOWN_WAVE_TYPE);
  const uint32_t stored = w[1], length = w[2], loop = w[3], speedNum = w[4], speedDen = w[5];
  // A zero denominator would divide by zero.
  if (speedDen == 0) return Fail(MMERR_UNKNOWN_WAVE_TYPE);
  // The stored blocks must be in the file, and must cover what the decoder
  // reads for this length (nibbles and block-state table).
  uint64_t layout = Adpcm_NibbleBytes(length) + Adpcm_TableEntries(length) * kAdpcmTableEntryBytes;
  if (in->size < 0 || stored < layout || static_cast<uint64_t>(stored) > static_cast<uint64_t>(in->Left()))
    return Fail(MMERR_LOADING_SAMPLEINFO);
  SAMPLE* s = NewSample();
  if (!s) return nullptr;
  s->speed = speedNum / speedDen;
  s->length = length;
  s->susend = stored;
  s->flags = kTixFlags | (loop ? SF_LOOP : 0);
  // Loop points inside the sample, the start not past the end.
  s->loopend = w[7] < length ? w[7] : length;
  s->loopstart = w[6] < s->loopend ? w[6] : s->loopend;
  s->seekpos = static_cast<ULONG>(in->base + kTixHeaderBytes);
  return Loader_Finish(s, in->reader);
}

SAMPLE* Loader_Raw8(LoaderInput* in) {
  uint32_t length = 0, marker = 0;
  if (!in->Seek(0) || !in->U32(&length) || !in->U32(&marker) || marker != kRawMarker)
    return Fail(MMERR_UNKNOWN_WAVE_TYPE);
  // Samples the file does not hold are not read.
  if (in->size >= 0 && static_cast<uint64_t>(length) > static_cast<uint64_t>(in->Left()))
    length = static_cast<uint32_t>(in->Left());
  SAMPLE* s = NewSample();
  if (!s) return nullptr;
  s->speed = kRawSpeed;
  s->length = length;
  s->loopstart = 0;
  s->loopend = length;
  s->flags = SF_SIGNED;
  s->seekpos = static_cast<ULONG>(in->base + 8);
  return Loader_Finish(s, in->reader);
}

SAMPLE* Loader_Wav(LoaderInput* in) {
  uint8_t riff[4], wave[4];
  uint32_t riffLength = 0;
  if (!in->Seek(0) || !in->Read(riff, 4) || !in->U32(&riffLength) || !in->Read(wave, 4) || !IsId(riff, "RIFF") ||
      !IsId(wave, "WAVE"))
    return Fail(MMERR_UNKNOWN_WAVE_TYPE);
  bool haveFormat = false;
  uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, bytesPerSecond = 0;
  int64_t position = 12;  // 64-bit: a chunk size cannot wrap the walk back
  for (;;) {
    uint8_t id[4];
    uint32_t length = 0;
    if (!in->Seek(static_cast<long>(position)) || !in->Read(id, 4) || !in->U32(&length))
      return Fail(MMERR_UNKNOWN_WAVE_TYPE);  // the end came before "data"
    const int64_t body = position + 8;
    if (IsId(id, "fmt ")) {
      if (haveFormat || length < 16) return Fail(MMERR_UNKNOWN_WAVE_TYPE);
      haveFormat = true;
      if (!in->U16(&formatTag) || !in->U16(&channels) || !in->U32(&rate) || !in->U32(&bytesPerSecond) ||
          !in->U16(&blockAlign) || !in->U16(&bits))
        return Fail(MMERR_UNKNOWN_WAVE_TYPE);
    } else if (IsId(id, "data")) {
      // One channel of 8- or 16-bit PCM; no channels at all would divide
      // by zero.
      if (!haveFormat || channels != 1 || formatTag != 1 || (bits != 8 && bits != 16) ||
          blockAlign != bits / 8 || rate == 0)
        return Fail(MMERR_UNKNOWN_WAVE_TYPE);
      uint64_t bytes = length;
      if (in->size >= 0 && bytes > static_cast<uint64_t>(in->size - body)) bytes = in->size - body;
      SAMPLE* s = NewSample();
      if (!s) return nullptr;
      s->speed = rate / channels;
      s->length = static_cast<ULONG>(bytes);
      s->flags = 0;
      if (blockAlign == 2) {
        s->flags = SF_16BITS | SF_SIGNED;
        s->length >>= 1;
      }
      if (VC_AdpcmStorage()) s->flags |= SF_ADPCM;
      s->seekpos = static_cast<ULONG>(in->base + body);
      return Loader_Finish(s, in->reader);
    }
    position = body + length;
    if (in->size >= 0 && position >= in->size) return Fail(MMERR_UNKNOWN_WAVE_TYPE);
  }
}
