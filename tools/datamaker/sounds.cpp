// Synthesised effects: tones with envelopes, chimes and filtered noise.
#include "tools/datamaker/sounds.h"

#include <cmath>

#include "tools/datamaker/frameset.h"

namespace datamaker {
namespace {
constexpr float kTwoPi = 6.28318530718f;

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f); }

// Adds a tone starting at `at` seconds: frequency gliding from f0 to f1, a
// short attack and an exponential decay, a few harmonics for colour.
void Tone(std::vector<float>* out, float at, float length, float f0, float f1, float level, float decay,
          const std::vector<float>& harmonics = {1.0f}) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  size_t n = static_cast<size_t>(length * kSampleRate);
  // The buffer only grows, and samples are added to what is there, so overlapping tones mix.
  if (out->size() < start + n) out->resize(start + n, 0.0f);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kSampleRate;
    float f = f0 + (f1 - f0) * (t / length);
    // Summing the phase step by step keeps the wave continuous while the frequency glides.
    phase += kTwoPi * f / kSampleRate;
    float attack = std::min(1.0f, t / 0.004f);
    // The last 10 ms fade towards zero, as the decay alone may leave a level that would click when
    // cut off.
    float release = std::min(1.0f, (length - t) / 0.01f);
    float env = attack * release * std::exp(-t * decay);
    float v = 0;
    // Entry h scales the frequency times h + 1, so a 0 holds the place of a harmonic left out.
    for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(phase * static_cast<float>(h + 1));
    (*out)[start + i] += level * env * v;
  }
}

// Adds noise through a one-pole low-pass filter (a swish or a click).
void Noise(std::vector<float>* out, float at, float length, float level, float decay, float smooth, uint32_t seed) {
  size_t start = static_cast<size_t>(at * kSampleRate);
  size_t n = static_cast<size_t>(length * kSampleRate);
  if (out->size() < start + n) out->resize(start + n, 0.0f);
  float low = 0;
  for (size_t i = 0; i < n; ++i) {
    // A generator with a fixed seed, so that each run makes the same samples.
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits, scaled to -1 up to just under 1.
    float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    // low follows the noise, and the output below is the noise minus low, which keeps the quick
    // changes. A smooth near 1 makes low follow closely and leaves little; a small one leaves
    // more.
    low += (white - low) * smooth;
    float t = static_cast<float>(i) / kSampleRate;
    float attack = std::min(1.0f, t / 0.01f);
    float release = std::min(1.0f, (length - t) / 0.01f);
    (*out)[start + i] += level * attack * release * std::exp(-t * decay) * (white - low);
  }
}

// Low byte first, as WAV needs; bits above the lowest 16 are dropped.
void Put16(std::vector<uint8_t>* b, uint32_t v) {
  b->push_back(static_cast<uint8_t>(v));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters, without the terminator; a shorter tag would be read past its
// end.
void PutTag(std::vector<uint8_t>* b, const char* tag) { b->insert(b->end(), tag, tag + 4); }
}  // namespace

const std::vector<std::string>& EffectNames() {
  static const std::vector<std::string> names = {"SFX_Bip",  "SFX_Lobby", "SFX_Message", "SFX_Start",
                                                 "SFX_Touch", "SFX_Turn", "SFX_Valid",   "SFX_Wrong"};
  return names;
}

// Each effect is layered from Tone and Noise calls on one buffer, their start times setting the
// rhythm. The peaks may pass 1 where layers overlap; WavBytes clips them.
std::vector<float> Synthesise(const std::string& name) {
  std::vector<float> s;
  if (name == "SFX_Bip") {
    Tone(&s, 0, 0.12f, 880, 880, 0.45f, 18, {1.0f, 0.15f});
  } else if (name == "SFX_Lobby") {
    // A two-note door chime with bell partials.
    Tone(&s, 0, 0.6f, 659.3f, 659.3f, 0.35f, 5, {1.0f, 0.4f, 0.2f, 0.1f});
    // Starts while the first note still rings, and stretches the buffer from 0.6 to 0.88 seconds.
    Tone(&s, 0.18f, 0.7f, 987.8f, 987.8f, 0.35f, 5, {1.0f, 0.4f, 0.2f, 0.1f});
  } else if (name == "SFX_Message") {
    Tone(&s, 0, 0.09f, 400, 900, 0.3f, 20);
    Tone(&s, 0.05f, 0.3f, 1318.5f, 1318.5f, 0.3f, 12, {1.0f, 0.3f});
  } else if (name == "SFX_Start") {
    // A rising major arpeggio: C, E, G, C.
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    // Notes start 90 ms apart and last 200 ms, so neighbours overlap; the last is held for 500 ms
    // and ends at 0.77 seconds.
    for (int i = 0; i < 4; ++i) Tone(&s, 0.09f * i, i == 3 ? 0.5f : 0.2f, notes[i], notes[i], 0.28f, 6, {1.0f, 0.3f, 0.1f});
  } else if (name == "SFX_Touch") {
    Noise(&s, 0, 0.035f, 0.5f, 90, 0.6f, 7);
    Tone(&s, 0, 0.035f, 2200, 1800, 0.2f, 100);
  } else if (name == "SFX_Turn") {
    // A card sliding on the cloth.
    Noise(&s, 0, 0.2f, 0.55f, 16, 0.15f, 11);
    // Another seed, so that this layer does not merely repeat the first one's noise.
    Noise(&s, 0.02f, 0.12f, 0.25f, 30, 0.5f, 23);
  } else if (name == "SFX_Valid") {
    Tone(&s, 0, 0.1f, 784.0f, 784.0f, 0.32f, 14, {1.0f, 0.25f});
    Tone(&s, 0.08f, 0.22f, 1174.7f, 1174.7f, 0.32f, 10, {1.0f, 0.25f});
  } else if (name == "SFX_Wrong") {
    // Two low descending buzzes (odd harmonics: a soft square).
    Tone(&s, 0, 0.16f, 233, 208, 0.3f, 4, {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
    Tone(&s, 0.18f, 0.24f, 196, 165, 0.3f, 4, {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
  }
  // An unknown name has added nothing and must stay empty; the others get 10 ms of silence at the
  // end.
  if (!s.empty()) {
    std::vector<float> tail = Silence(0.01f);
    s.insert(s.end(), tail.begin(), tail.end());
  }
  return s;
}

std::vector<uint8_t> WavBytes(const std::vector<float>& samples) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> b;
  PutTag(&b, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the "fmt " chunk, 8 for
  // the "data" header, then the samples.
  Put32(&b, 36 + dataBytes);
  PutTag(&b, "WAVE");
  PutTag(&b, "fmt ");
  Put32(&b, 16);
  Put16(&b, 1);                // PCM
  Put16(&b, 1);                // mono
  Put32(&b, kSampleRate);      // samples per second
  Put32(&b, kSampleRate * 2);  // bytes per second
  Put16(&b, 2);                // bytes per frame
  Put16(&b, 16);               // bits per sample
  PutTag(&b, "data");
  Put32(&b, dataBytes);
  for (float v : samples) {
    // Clipped first, as a value beyond 1 would not fit 16 bits after scaling. 0.5 becomes 16384
    // and -1 becomes -32767.
    float c = v < -1 ? -1 : (v > 1 ? 1 : v);
    Put16(&b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
  }
  return b;
}

// Stops at the first file that cannot be written; those before it stay in the folder.
bool MakeSounds(const std::string& folder, std::string* error) {
  for (const std::string& name : EffectNames())
    if (!WriteBytes(folder + "/" + name + ".wav", WavBytes(Synthesise(name)), error)) return false;
  return true;
}

}  // namespace datamaker
