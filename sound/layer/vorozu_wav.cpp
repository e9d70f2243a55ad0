// Loading one sound effect, with the first loop of a WAV's "smpl" chunk.
#include <cstring>

#include "sound/layer/vorozu_internal.h"
#include "sound/pools/sound_pool.h"

namespace {

constexpr uint32_t kSmplHeaderWords = 9;
enum SmplLoopType : uint32_t { kLoopForward = 0, kLoopAlternating = 1, kLoopBackward = 2 };

bool ReadWord(uint32_t* value) {
  uint8_t b[4];
  if (vrFileRead(b, 1, 4, g_VorozuFile) != 4) return false;
  *value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

bool IsId(uint32_t word, const char* text) {
  uint32_t id = static_cast<uint8_t>(text[0]) | (static_cast<uint8_t>(text[1]) << 8) |
                (static_cast<uint8_t>(text[2]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24);
  return word == id;
}

// Walks the chunks after the RIFF header from the file's start; true with
// the file standing in the "smpl" chunk's data.
bool FindSmpl(uint32_t start) {
  uint32_t riff, riffLength, wave;
  if (!ReadWord(&riff) || !ReadWord(&riffLength) || !ReadWord(&wave) || !IsId(riff, "RIFF") || !IsId(wave, "WAVE"))
    return false;
  const uint64_t size = vrFileSize(g_VorozuFile);
  uint64_t position = static_cast<uint64_t>(start) + 12;
  for (;;) {
    uint32_t id, length;
    if (!ReadWord(&id) || !ReadWord(&length)) return false;
    if (vrFileEof(g_VorozuFile) != 1 || vrFileTell(g_VorozuFile) >= size) return false;
    if (IsId(id, "smpl")) return true;
    // 64-bit: a huge chunk size cannot wrap the walk back to an earlier chunk.
    position += 8 + static_cast<uint64_t>(length);
    if (position >= size || vrFileSeek(&g_VorozuFile, static_cast<uint32_t>(position), 0) != 0) return false;
  }
}

void ApplySmplLoop(SAMPLE* s, uint32_t start) {
  if (!FindSmpl(start)) return;
  uint32_t skip;
  for (uint32_t i = 0; i < kSmplHeaderWords; ++i)
    if (!ReadWord(&skip)) return;
  uint32_t cue, type, loopStart, loopEnd, fraction, playCount;
  if (!ReadWord(&cue) || !ReadWord(&type) || !ReadWord(&loopStart) || !ReadWord(&loopEnd) || !ReadWord(&fraction) ||
      !ReadWord(&playCount))
    return;
  bool loops = loopEnd != 0 && (type == kLoopForward || type == kLoopAlternating || type == kLoopBackward);
  UWORD flags = s->flags & ~kVorozuLoopFlags;
  if (loops) flags |= SF_LOOP;
  if (type == kLoopAlternating) flags |= SF_BIDI;
  if (type == kLoopBackward) flags |= SF_REVERSE;
  s->flags = flags;
  if (loopStart > s->length) loopStart = 0;
  if (loopEnd > s->length) loopEnd = s->length;
  // A loop that would end before it starts plays from the first sample.
  if (loops && loopStart >= loopEnd) loopStart = 0;
  s->loopstart = loopStart;
  s->loopend = loopEnd;
}

struct PoolOne {
  PoolOne() { SoundPool_Select(kSoundPoolSamples); }
  ~PoolOne() { SoundPool_Select(kSoundPoolGeneral); }
};

}  // namespace

SAMPLE* Vorozu_LoadWav(vrFile file) {
  PoolOne pool;  // pool 0 again on every way out
  if (!file) return nullptr;
  g_VorozuFile = file;
  uint32_t position = vrFileTell(file);
  if (position == 0xFFFFFFFFu) return nullptr;
  SAMPLE* s = Sample_LoadGeneric(Vorozu_FileReader());
  vrFileSetByteSwap(1);  // the sound data is little-endian
  if (!s) return nullptr;
  if (vrFileSeek(&g_VorozuFile, position, 0) != 0) return s;
  if (s->loopstart != 0) return s;
  s->loopend = s->length;
  ApplySmplLoop(s, position);
  // A sample of no frames has nothing to loop, whatever its header said.
  if (s->loopstart >= s->loopend) s->flags &= ~kVorozuLoopFlags;
  return s;
}
