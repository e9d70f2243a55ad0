// A recording sound port: samples are tokens named by their file, voices a
// table of 64 with their volumes, frequencies and stops, and every call
// written to a log. Installed for a test's life.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scene/sound/sound_samples.h"

namespace soundtest {

struct FakeSound {
  std::vector<std::string> loaded;  // file names asked for
  std::vector<std::string> plays;   // "file loop pan vol freq -> voice"
  int volume[CORE_SOUND_VOICES] = {};
  int frequency[CORE_SOUND_VOICES] = {};
  bool playing[CORE_SOUND_VOICES] = {};
  int stops = 0, stopAlls = 0, updates = 0, globalVolume = -1, music = -1, nextVoice = 0;
  std::map<std::string, std::string> samples;  // token storage
};

inline FakeSound*& Fake() {
  static FakeSound* fake = nullptr;
  return fake;
}

inline const core_SoundPort* FakePort() {
  static const core_SoundPort port = {
      [](const char* file) -> void* {
        Fake()->loaded.push_back(file);
        auto it = Fake()->samples.emplace(file, file).first;
        return &it->second;
      },
      [](void* sample, int loop, int pan, int vol, int freq) {
        const int voice = Fake()->nextVoice++ % CORE_SOUND_VOICES;
        Fake()->playing[voice] = true;
        Fake()->volume[voice] = vol;
        Fake()->plays.push_back(*static_cast<std::string*>(sample) + " " + std::to_string(loop) + " " +
                                std::to_string(pan) + " " + std::to_string(vol) + " " + std::to_string(freq) +
                                " -> " + std::to_string(voice));
        return voice;
      },
      [](int voice) { return voice >= 0 && voice < CORE_SOUND_VOICES && Fake()->playing[voice] ? 0 : 1; },
      [](int voice) {
        if (voice >= 0 && voice < CORE_SOUND_VOICES) Fake()->playing[voice] = false;
        ++Fake()->stops;
      },
      []() {
        for (bool& p : Fake()->playing) p = false;
        ++Fake()->stopAlls;
      },
      [](int voice, int volume) { Fake()->volume[voice] = volume; },
      [](int voice) { return Fake()->volume[voice]; },
      [](int voice, int frequency) { Fake()->frequency[voice] = frequency; },
      [](int volume) { Fake()->globalVolume = volume; },
      []() { ++Fake()->updates; },
      []() { return Fake()->music; },
  };
  return &port;
}

// Installs the fake for the scope; the slots start empty.
class ScopedFakeSound {
 public:
  ScopedFakeSound() {
    Fake() = &fake;
    core_SoundSetPort(FakePort());
    core_SoundClearSamples();
  }
  ~ScopedFakeSound() {
    core_SoundClearSamples();
    core_SoundSetPort(nullptr);
    Fake() = nullptr;
  }
  FakeSound fake;
};

}  // namespace soundtest
