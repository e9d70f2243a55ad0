// The game's sound effects, synthesised: mono, 16-bit, 44,100 Hz WAV files
// "SFX_<name>.wav" (a RIFF header, a 16-byte "fmt " chunk and the "data"
// chunk).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datamaker {

enum { kSampleRate = 44100 };

// The names, in the order of the game's sample slots.
const std::vector<std::string>& EffectNames();
// The samples of one effect (-1..1); empty for an unknown name.
std::vector<float> Synthesise(const std::string& name);
// A WAV file's bytes for samples (clipped to -1..1).
std::vector<uint8_t> WavBytes(const std::vector<float>& samples);
bool MakeSounds(const std::string& folder, std::string* error);

}  // namespace datamaker
