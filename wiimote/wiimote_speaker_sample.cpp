// Speaker samples: the 4-bit ADPCM encoder, and the WAV and raw loaders.
#include "wiimote/wiimote_speaker_sample.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/posix/host_files.h"
#include "wiimote/wiimote_internal.h"

namespace {

// Turns 16-bit mono sound into the 4-bit codes that the speaker thread streams. Both loaders read
// the whole file into memory; the WAV path then walks its chunks to find format and samples, while
// the raw path takes signedness and rate from the caller. Both end in EncodeWords, which sizes the
// output and runs the encoder. The sample is written only after the input has been accepted, so a
// failed load leaves it as it was.
const int kStepDelta[16] = {1, 3, 5, 7, 9, 11, 13, 15, -1, -3, -5, -7, -9, -11, -13, -15};
// Factors in 1/256: codes with magnitude 0 to 3 shrink the step to about 0.9, and 4 to 7 grow it
// by 1.2 up to 2.4 times.
const int kStepScale[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                            230, 230, 230, 230, 307, 409, 512, 614};
const int kFirstStep = 127, kMinStep = 127, kMaxStep = 24567;
const int kRateTolerance = 100;  // Hz
const uint16_t kFormatPcm = 1, kFormatExtensible = 0xFFFE;
const uint32_t kMinFormatSize = 16, kMaxFormatSize = 40;
const uint32_t kExtensibleSubFormat = 24;  // offset of the sub-format's code
const uint32_t kMaxFileBytes = 64u << 20;  // far beyond any speaker sample

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  // The top byte is made unsigned before the shift, as a byte of 0x80 or more would otherwise
  // reach the sign bit of an int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Fills `sample` from little-endian 16-bit words.
void EncodeWords(const uint8_t* bytes, uint32_t count, bool isSigned, int rateIndex,
                 WiimoteSample& sample) {
  std::vector<uint16_t> words(count);
  for (uint32_t i = 0; i < count; ++i) words[i] = Le16(bytes + 2 * i);
  // Two samples to a byte, rounded up: 5 samples need 3 bytes.
  sample.data.assign((count + 1) / 2, 0);
  wiimote_internal::EncodeSpeakerSamples(words.data(), count, isSigned, sample.data.data());
  sample.samples = count;
  sample.rateIndex = static_cast<uint8_t>(rateIndex);
}

bool ReadWholeFile(const char* fileName, std::vector<uint8_t>& bytes) {
  if (!fileName) return false;
  uint32_t size = vrFileHostSize(fileName);
  if (size > kMaxFileBytes) return false;
  vrHostFile* file = vrFileHostOpen(fileName);
  if (!file) return false;
  bytes.resize(size);
  size_t got = size ? vrFileHostRead(bytes.data(), 1, size, file) : 0;
  vrFileHostClose(file);
  // A short read is not an error; the buffer is cut to what arrived. An empty file also succeeds
  // here, and both loaders then refuse it.
  bytes.resize(got);
  return true;
}

}  // namespace

namespace wiimote_internal {

void EncodeSpeakerSamples(const uint16_t* words, uint32_t count, bool isSigned, uint8_t* out) {
  int predictor = 0, step = kFirstStep;
  for (uint32_t i = 0; i < count; ++i) {
    // Unsigned words are centred first, so 32768 becomes silence.
    int s = isSigned ? static_cast<int16_t>(words[i]) : static_cast<int>(words[i]) - 32768;
    int d = s - predictor;
    // The difference in quarters of a step, capped at 7, with 8 added for a fall. A first sample
    // of 100 gives 400 / 127 = 3; the predictor moves to 127 * 7 / 8 = 111, and the step, scaled
    // to 114, is held at 127.
    int code = std::abs(d) * 4 / step;
    if (code > 7) code = 7;
    if (d < 0) code += 8;
    // The prediction is rebuilt from the code, not from the true sample, so it follows what a
    // decoder will hold and rounding errors do not pile up.
    predictor = Clamp(predictor + step * kStepDelta[code] / 8, -32768, 32767);
    step = Clamp(step * kStepScale[code] / 256, kMinStep, kMaxStep);
    // The earlier sample of a pair takes the high half. Assigning the whole byte here clears it
    // before the second code is merged in.
    if (i % 2 == 0)
      out[i / 2] = static_cast<uint8_t>(code << 4);
    else
      out[i / 2] = static_cast<uint8_t>(out[i / 2] | code);
  }
}

}  // namespace wiimote_internal

bool wiimote_ParseSpeakerWav(const uint8_t* data, size_t size, WiimoteSample& sample) {
  if (!data || size < 12 || std::memcmp(data, "RIFF", 4) || std::memcmp(data + 8, "WAVE", 4))
    return false;
  size_t pos = 12;
  int rateIndex = 0;
  uint16_t blockAlign = 0;
  // pos never passes size, as the checks on the format chunk and on skip ensure, so the unsigned
  // subtraction cannot wrap.
  while (size - pos >= 8) {
    const uint8_t* id = data + pos;
    uint32_t chunk = Le32(data + pos + 4);
    pos += 8;
    if (!std::memcmp(id, "fmt ", 4)) {
      if (chunk < kMinFormatSize || chunk > kMaxFormatSize || chunk > size - pos) return false;
      const uint8_t* f = data + pos;
      uint16_t format = Le16(f);
      // The extensible form keeps its real format code further in. If the chunk is too short to
      // hold it, 0xFFFE remains and is refused below.
      if (format == kFormatExtensible && chunk >= kExtensibleSubFormat + 2)
        format = Le16(f + kExtensibleSubFormat);
      uint16_t channels = Le16(f + 2), bits = Le16(f + 14);
      uint32_t rate = Le32(f + 4);
      blockAlign = Le16(f + 12);
      // Mono 16-bit samples take two bytes each; any other block align
      // (0 among them) is a broken header.
      if (format != kFormatPcm || channels != 1 || bits != 16 || blockAlign != 2) return false;
      rateIndex = 0;
      for (int i = 1; i < Wiimote::SpeakerRateCount && !rateIndex; ++i) {
        long diff = static_cast<long>(rate) - Wiimote::SpeakerRate(i);
        // The first rate within tolerance wins: 4000 Hz misses 4200 by 200 but is 80 from 3920,
        // giving index 2. At 2540 Hz both 2610 and 2470 fit, and 2610 is taken.
        if (diff >= -kRateTolerance && diff <= kRateTolerance) rateIndex = i;
      }
      if (!rateIndex) return false;
    } else if (!std::memcmp(id, "data", 4)) {
      if (!rateIndex) return false;  // no format before the samples
      // blockAlign is 2 by now, because a nonzero rateIndex means a format chunk has passed its
      // checks.
      uint32_t count = chunk / blockAlign;
      // A short file gives the samples it holds.
      size_t held = (size - pos) / 2;
      if (count > held) count = static_cast<uint32_t>(held);
      if (!count) return false;
      EncodeWords(data + pos, count, true, rateIndex, sample);
      return true;
    }
    // Chunks are padded to an even length. The sum is 64-bit so that a length of 0xFFFFFFFF does
    // not wrap to 0.
    uint64_t skip = uint64_t{chunk} + (chunk & 1);
    if (skip > size - pos) return false;
    pos += static_cast<size_t>(skip);
  }
  return false;
}

bool Wiimote::LoadSpeakerWav(const char* fileName, WiimoteSample& sample) {
  std::vector<uint8_t> bytes;
  return ReadWholeFile(fileName, bytes) && wiimote_ParseSpeakerWav(bytes.data(), bytes.size(), sample);
}

bool Wiimote::LoadSpeakerRaw(const char* fileName, bool isSigned, int rateIndex,
                             WiimoteSample& sample) {
  std::vector<uint8_t> bytes;
  if (!SpeakerRate(rateIndex) || !ReadWholeFile(fileName, bytes) || bytes.empty()) return false;
  // Rounds up so that an odd last byte still makes a sample: 5 bytes give 3 words.
  uint32_t count = static_cast<uint32_t>((bytes.size() + 1) / 2);
  bytes.resize(size_t{count} * 2, 0);  // an odd last byte is the low half of its sample
  EncodeWords(bytes.data(), count, isSigned, rateIndex, sample);
  return true;
}
