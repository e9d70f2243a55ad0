// The sound-effect table: slots, voices and fades.
#include "scene/sound/sound_samples.h"

#include <cstring>
#include <string>

#include "core/files/file_layer.h"
#include "core/util/diagnostics.h"
#include "scene/sound/sound_port_internal.h"

namespace {

// Keeps the loaded samples by slot number, plays them through a replaceable port and fades voices
// out over a number of frames. Loading fills the slots, and playing passes a slot's sample to the
// port and returns the voice it got. A fade request only stores counters; core_SoundFadeUpdate,
// meant to run once a frame, turns them into volumes and drives the library. All of it shares the
// single g_sound table.
struct Fade {
  int32_t left;
  int32_t total;
  int32_t start;
  uint8_t stopAtEnd;
};

struct SoundTable {
  void* slots[CORE_SOUND_SLOTS];
  uint8_t marked[CORE_SOUND_VOICES];
  uint16_t words[CORE_SOUND_VOICES];
  Fade samples;
  Fade music;
};

SoundTable g_sound;
const core_SoundPort* g_port = nullptr;

const core_SoundPort& Port() {
  return g_port ? *g_port : g_SoundLayerPort;
}

// "<name>.<extension>": the extension after the last dot of the file part
// replaced, or added.
std::string WithExtension(const char* name, const char* extension) {
  std::string s = name ? name : "";
  const size_t slash = s.find_last_of("/\\");
  const size_t dot = s.find_last_of('.');
  // A dot in a directory name is left alone: "a.b/boom" becomes "a.b/boom.tix", while
  // "fx/boom.raw" becomes "fx/boom.tix".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.erase(dot);
  return s + "." + extension;
}

void ClearVoicesAndFades() {
  std::memset(g_sound.marked, 0, sizeof g_sound.marked);
  std::memset(g_sound.words, 0, sizeof g_sound.words);
  g_sound.samples = Fade{};
  g_sound.music = Fade{};
}

}  // namespace

void core_SoundSetPort(const core_SoundPort* port) { g_port = port; }
const core_SoundPort* core_SoundGetPort() { return &Port(); }

int core_SoundLoadSamples(const char* const* names, int count) {
  // A null list or negative count loads nothing, but the voice tables and fades are still cleared
  // below.
  if (!names || count < 0) count = 0;
  if (count > CORE_SOUND_SLOTS) {
    core_Assert(0, "core_SoundLoadSamples: %d names, only %d slots", count, static_cast<int>(CORE_SOUND_SLOTS));
    count = CORE_SOUND_SLOTS;
  }
  for (int i = 0; i < count; ++i) {
    g_sound.slots[i] = nullptr;
    // A null name leaves its slot empty without a report.
    if (!names[i]) continue;
    for (const char* extension : {"tix", "wav"}) {
      const std::string file = WithExtension(names[i], extension);
      if (!vrFileExists(file.c_str())) continue;
      g_sound.slots[i] = Port().loadSample(file.c_str());
      // A "tix" file that exists but does not load still leaves the "wav" to be tried.
      if (g_sound.slots[i]) break;
    }
    if (!g_sound.slots[i]) {
      const std::string text = std::string("Sound sample not loaded: ") + names[i];
      core_FileError(text.c_str());
    }
  }
  ClearVoicesAndFades();
  return count;
}

int core_SoundPlay(int n, int loop, int panning, int volume, int frequency) {
  if (n < 0 || n >= CORE_SOUND_SLOTS) return -1;
  if (!g_sound.slots[n]) return -1;
  const int voice = Port().playSample(g_sound.slots[n], loop, panning, volume, frequency);
  // A voice starts unmarked with each new sound, so core_SoundMarkVoice has to come after the play
  // call.
  if (voice >= 0 && voice < CORE_SOUND_VOICES) {
    g_sound.marked[voice] = 0;
    g_sound.words[voice] = 0;
  }
  return voice;
}

bool core_SoundIsPlaying(int voice) { return voice >= 0 && !Port().voiceStopped(voice); }

void core_SoundSetVolume(int volume) { Port().setVolume(volume); }

void core_SoundMarkVoice(int voice, bool marked) {
  if (voice >= 0 && voice < CORE_SOUND_VOICES) g_sound.marked[voice] = marked ? 1 : 0;
}

void core_SoundFadeOutAll(int frames) {
  // At least one frame, which also keeps the division by total in the update away from zero.
  g_sound.samples.total = g_sound.samples.left = frames < 1 ? 1 : frames;
  g_sound.samples.start = CORE_SOUND_FULL_LEVEL;
  g_sound.samples.stopAtEnd = 1;
}

void core_MusicFadeOut(int frames) {
  const int voice = Port().musicVoice();
  g_sound.music.total = g_sound.music.left = frames < 1 ? 1 : frames;
  g_sound.music.start = voice >= 0 ? Port().getVoiceVolume(voice) : 0;
  g_sound.music.stopAtEnd = 1;
}

void core_SoundFadeUpdate() {
  const core_SoundPort& port = Port();
  Fade& s = g_sound.samples;
  if (s.left > 0) {
    --s.left;
    // Over 4 frames from 255 the levels are 191, 127, 63 and 0. Multiplying first keeps the
    // integer division from dropping to 0 at once.
    const int level = s.start * s.left / s.total;
    for (int v = 0; v < CORE_SOUND_VOICES; ++v)
      if (!g_sound.marked[v] && !port.voiceStopped(v)) port.setVoiceVolume(v, level);
    if (s.left == 0 && s.stopAtEnd) {
      // Marks spare a voice from the falling level, not from this stop.
      port.stopAllVoices();
      s.stopAtEnd = 0;
    }
  }
  // Handled after the sample fade, so when both run the music voice ends the frame at the music
  // fade's level.
  const int musicVoice = port.musicVoice();
  Fade& m = g_sound.music;
  if (m.left > 0 && musicVoice >= 0) {
    --m.left;
    port.setVoiceVolume(musicVoice, m.start * m.left / m.total);
    if (m.left == 0) {
      if (m.stopAtEnd) port.stopVoice(musicVoice);
      else port.setVoiceFrequency(musicVoice, 0);
    }
  }
  // Runs last, so the library works with this frame's volumes.
  for (int i = 0; i < CORE_SOUND_UPDATES_PER_FRAME; ++i) port.update();
}

void* core_SoundGetSample(int n) { return n >= 0 && n < CORE_SOUND_SLOTS ? g_sound.slots[n] : nullptr; }

void core_SoundClearSamples() {
  std::memset(g_sound.slots, 0, sizeof g_sound.slots);
  ClearVoicesAndFades();
}
