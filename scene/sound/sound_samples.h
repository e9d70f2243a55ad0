// The framework's sound effects: 162 sample slots loaded by name at
// start-up and played by number from the items and the game, the
// fade-out of every sample or of the music over a number of frames, and
// the per-frame sound step. The step runs the music library's update four
// times a frame: the output driver writes one 20 ms fragment per update.
// Calls reach the sound layer through a port, which tests replace.
// Main thread only.
#pragma once
#include <cstdint>

enum {
  CORE_SOUND_SLOTS = 162,
  CORE_SOUND_VOICES = 64,
  CORE_SOUND_UPDATES_PER_FRAME = 4,
  CORE_SOUND_FULL_LEVEL = 255,
  CORE_SOUND_CENTRE = 128,
};

// What the sound table asks of the sound layer and the music library.
struct core_SoundPort {
  // A sample read from the named file; null when it is no sound.
  void* (*loadSample)(const char* fileName);
  // Starts a sample: flags as the sound layer takes them (loop, or keep
  // the sample's own); the voice or -1.
  int (*playSample)(void* sample, int loop, int panning, int volume, int frequency);
  int (*voiceStopped)(int voice);
  void (*stopVoice)(int voice);
  // Every voice, music and effects, then one library update.
  void (*stopAllVoices)();
  void (*setVoiceVolume)(int voice, int volume);
  int (*getVoiceVolume)(int voice);
  void (*setVoiceFrequency)(int voice, int frequency);
  void (*setVolume)(int volume);
  // The library's update, once; nothing while it is not started.
  void (*update)();
  // The voice that plays the music, -1 when none.
  int (*musicVoice)();
};

// The sound layer's port (the default); null puts it back.
void core_SoundSetPort(const core_SoundPort* port);
const core_SoundPort* core_SoundGetPort();

// Loads name i into slot i, trying "<name>.tix" then "<name>.wav" (the
// extension replaced or added); a name in neither form is reported through
// the file-error handler and its slot stays empty. At most 162 names (the
// rest are refused: the count loaded is returned). Clears the per-voice
// tables and both fades.
int core_SoundLoadSamples(const char* const* names, int count);
// Slot n on a free voice (loop non-zero: looping; else the sample's own
// loop); the voice, or -1 for a slot outside 0..161 or an empty slot.
int core_SoundPlay(int n, int loop, int panning, int volume, int frequency);
// False for a negative voice, else whether it has not stopped.
bool core_SoundIsPlaying(int voice);
void core_SoundSetVolume(int volume);
// A voice left out of the sample fade (or back in).
void core_SoundMarkVoice(int voice, bool marked);
// Fades every voice not marked out over max(1, frames) frames from full
// level, then stops every voice.
void core_SoundFadeOutAll(int frames);
// Fades the music voice out over max(1, frames) frames from its volume,
// then stops it.
void core_MusicFadeOut(int frames);
// Once a frame: the fades' next step, then four library updates.
void core_SoundFadeUpdate();
// The loaded sample of slot n (null outside the slots or when empty).
void* core_SoundGetSample(int n);
// Forgets the slots (the samples stay in the sound layer's pool).
void core_SoundClearSamples();
