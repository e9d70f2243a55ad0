// Memory, start, stop and restart of the sound layer; the library globals.
#include <cstdio>
#include <cstring>

#include "sound/drivers/drv_dsraw.h"
#include "sound/drivers/drv_openal_stream.h"
#include "sound/layer/vorozu_internal.h"
#include "sound/mixer/mixer.h"
#include "sound/pools/sound_pool.h"

// Starts and stops the library for the sound layer and passes its global settings through.
// Vorozu_SetupMemory lays out the pools, then both public starts go through Start, which sets up
// the drivers and mode, runs MikMod_Init and records the outcome in g_Vorozu, the state shared
// with the layer's other files. Start writes md_mixfreq and md_mode afresh, so values given to
// Vorozu_SetMixRate or Vorozu_SetMode before a start are replaced by its arguments.
VorozuState g_Vorozu;
int g_VorozuMusicVoice = -1;

namespace {
// Keeps one cap inside the voice table: -3 gives 0 and 100 gives 64. Two caps together can still
// reach 128.
int Cap(int voices) { return voices < 0 ? 0 : voices > kVorozuVoices ? kVorozuVoices : voices; }
}  // namespace

int Vorozu_SetupMemory(VorozuMemory* record) {
  if (!record || !record->memory) return 0;
  auto* base = static_cast<uint8_t*>(record->memory);
  // The two pools share a border: with musicSize 1000 and sampleSize 500, pool 0 runs from base to
  // base + 1000 and pool 1 from there to base + 1500. The block must hold at least that sum.
  SoundPool_Init(&g_SoundPools[kSoundPoolGeneral], base, base + record->musicSize);
  SoundPool_Init(&g_SoundPools[kSoundPoolSamples], base + record->musicSize,
                 base + record->musicSize + record->sampleSize);
  uint8_t* area = SoundPool_StaticArea();
  SoundPool_Init(&g_SoundPools[kSoundPoolStatic], area, area + kSoundPoolStaticSize);
  SoundPool_Select(kSoundPoolGeneral);
  return 1;
}

namespace {
// No output device takes the sound: the game goes on silently, and says so
// once (the libraries' own messages are kept off). The silent driver still
// asks for output at every update: the mixer stays quiet, moving the voices
// on without mixing what nobody hears.
void GoSilent() {
  VC_SetQuiet(1);
  std::fprintf(stderr, "%s\n", kVorozuNoDeviceLine);
  std::fflush(stderr);
}

int Start(uint16_t mixRate, int stereo, int sixteenBits, int interpolate, int musicVoices, int effectVoices,
          int bufferLength, bool deviceLater) {
  drv_dsraw_SetBufferLength(bufferLength);
  // The order is the order of preference: with md_device at 0 the library takes the first driver
  // that is present. The silent driver is always present, so it has to come last.
  MikMod_RegisterDriver(&drv_dsraw);
  MikMod_RegisterDriver(&drv_openal_stream);
  MikMod_RegisterDriver(&drv_nos);
  // The library's loader list has no check for a loader already in it: a
  // second registration would link it into a ring. Registered once.
  static bool loadersRegistered = false;
  if (!loadersRegistered) MikMod_RegisterAllLoaders();
  loadersRegistered = true;
  md_mixfreq = mixRate ? mixRate : kVorozuDefaultMixRate;
  md_mode = stereo ? (DMODE_SOFT_SNDFX | DMODE_SOFT_MUSIC | DMODE_STEREO) : (DMODE_SOFT_SNDFX | DMODE_SOFT_MUSIC);
  if (sixteenBits) md_mode |= DMODE_16BITS;
  if (interpolate) md_mode |= DMODE_INTERP;
  // No active-window concept here: the substitute takes none.
  drv_dsraw_SetWindow(nullptr);
  drv_openal_SetOpenLater(deviceLater ? 1 : 0);
  // GoSilent has two ways in: from here for a device found missing after the start, and directly
  // below when the silent driver was chosen.
  drv_openal_SetNoDeviceCall(GoSilent);
  // The library allocates this text, so it is freed once MikMod_Init has returned; a null result
  // is replaced so that MikMod_Init still gets a string.
  CHAR* drivers = MikMod_InfoDriver();
  int failed = MikMod_Init(drivers ? drivers : "");
  MikMod_free(drivers);
  drv_openal_SetOpenLater(0);
  g_Vorozu.musicCap = Cap(musicVoices);
  g_Vorozu.effectCap = Cap(effectVoices);
  // Done for a failed start too, so no sample pointer from an earlier run stays in the table.
  std::memset(g_Vorozu.voices, 0, sizeof g_Vorozu.voices);
  g_VorozuMusicVoice = -1;
  if (failed) {
    g_Vorozu.started = false;
    return 0;
  }
  g_Vorozu.started = true;
  // Must come before GoSilent and before MikMod_EnableOutput, which may itself find the device
  // missing and call GoSilent; clearing the switch after either would undo the quiet mode.
  VC_SetQuiet(0);
  if (md_driver == &drv_nos) GoSilent();
  MikMod_SetNumVoices(g_Vorozu.musicCap, g_Vorozu.effectCap);
  MikMod_EnableOutput();
  return 1;
}
}  // namespace

int Vorozu_Init(uint16_t mixRate, int stereo, int sixteenBits, int interpolate, int musicVoices, int effectVoices,
                int bufferLength) {
  return Start(mixRate, stereo, sixteenBits, interpolate, musicVoices, effectVoices, bufferLength, false);
}

int Vorozu_InitDeviceLater(uint16_t mixRate, int stereo, int sixteenBits, int interpolate, int musicVoices,
                           int effectVoices, int bufferLength) {
  return Start(mixRate, stereo, sixteenBits, interpolate, musicVoices, effectVoices, bufferLength, true);
}

void Vorozu_OpenDevice() {
  if (g_Vorozu.started) drv_openal_OpenDevice();
}

void Vorozu_Exit() {
  MikMod_Exit();
  // Undoes GoSilent, so quiet mode does not outlast the run that needed it. The voice table only
  // borrows its pointers: clearing it frees no sample.
  VC_SetQuiet(0);
  g_Vorozu.started = false;
  std::memset(g_Vorozu.voices, 0, sizeof g_Vorozu.voices);
}

int Vorozu_Started() { return g_Vorozu.started ? 1 : 0; }

int Vorozu_RestartDriver(int bufferLength) {
  if (!md_driver || !md_driver->Name || !std::strstr(md_driver->Name, "DirectSound Raw")) return 0;
  // The new length is set between release and restart, so the buffers are made again with it.
  drv_dsraw_Release();
  drv_dsraw_SetBufferLength(bufferLength);
  return drv_dsraw_Restart();
}

// The byte settings wrap and are not clamped: 256 is stored as 0 and -1 as 255.
void Vorozu_SetVolume(int volume) { md_volume = static_cast<UBYTE>(volume); }
int Vorozu_GetVolume() { return md_volume; }
void Vorozu_SetMusicVolume(int volume) { md_musicvolume = static_cast<UBYTE>(volume); }
int Vorozu_GetMusicVolume() { return md_musicvolume; }
void Vorozu_SetEffectsVolume(int volume) { md_sndfxvolume = static_cast<UBYTE>(volume); }
int Vorozu_GetEffectsVolume() { return md_sndfxvolume; }
void Vorozu_SetReverb(int reverb) { md_reverb = static_cast<UBYTE>(reverb); }
int Vorozu_GetReverb() { return md_reverb; }
void Vorozu_SetPanSeparation(int separation) { md_pansep = static_cast<UBYTE>(separation); }
int Vorozu_GetPanSeparation() { return md_pansep; }
void Vorozu_SetDevice(int device) { md_device = static_cast<UWORD>(device); }
int Vorozu_GetDevice() { return md_device; }
// Sixteen bits are kept: 96000 would be stored as 30464.
void Vorozu_SetMixRate(int rate) { md_mixfreq = static_cast<UWORD>(rate); }
int Vorozu_GetMixRate() { return md_mixfreq; }
void Vorozu_SetMode(int mode) { md_mode = static_cast<UWORD>(mode); }
int Vorozu_GetMode() { return md_mode; }
int Vorozu_GetError() { return MikMod_errno; }
