// The sound layer: the engine's sound-effect service over the music library.
// It gives the library its memory (three pools), registers the output
// drivers ("DirectSound Raw", "OpenAL", then the library's "nosound", which
// is always present: with no sound device the game runs silent), starts the
// library as an effect mixer, loads effects from ".wav", ".tix" and raw
// files (with the loop of a WAV's "smpl" chunk), and starts, stops and
// queries samples on voices. No module is ever played.
// Main thread only; the library guards its own state.
#pragma once
#include <cstdint>

#include <mikmod.h>

#include "core/files/file_layer.h"

constexpr int kVorozuVoices = 64;
constexpr uint16_t kVorozuDefaultMixRate = 22050;
constexpr int kVorozuModuleChannels = 32;
constexpr int kVorozuPlayLoop = SF_LOOP;  // the flags argument for a looping request
constexpr int kVorozuPlayKeepFlags = -1;  // the flags argument that keeps the sample's own
constexpr UWORD kVorozuLoopFlags = SF_LOOP | SF_BIDI | SF_REVERSE;

// The sound memory record: pool 0 (music) size, pool 1 (samples) size, the
// total (not read here) and the block, pointer-wide.
struct VorozuMemory {
  uint32_t musicSize;
  uint32_t sampleSize;
  uint32_t totalSize;
  void* memory;
};

// The one line of a start with no sound device: a message to the player, on
// standard error and beginning "vivar: " like the program's others (the
// traces go elsewhere; tools/run-game.sh shows only these lines).
constexpr const char kVorozuNoDeviceLine[] = "vivar: no sound device: sound is off";

// 0 for a null record or block; else carves pool 0 from the block, pool 1
// right behind it, pool 2 over a 64 KB static area, selects pool 0, 1.
int Vorozu_SetupMemory(VorozuMemory* record);
// Registers the drivers and starts the library: mix rate (0: 22,050 Hz),
// stereo, 16-bit and interpolation switches, music and effect voices (each
// 0..64), the DirectSound buffer length. 1 when the library started and
// has its voices and output, else 0. When no output device takes the
// sound (the silent driver), kVorozuNoDeviceLine is printed once and the
// mixer is quiet (VC_SetQuiet): voices play and end on the library's clock
// but nothing is mixed.
int Vorozu_Init(uint16_t mixRate, int stereo, int sixteenBits, int interpolate, int musicVoices, int effectVoices,
                int bufferLength);
// Vorozu_Init, with the OpenAL device put off (sound/drivers/
// drv_openal_stream.h): when no other output device is there, the library
// starts with its mixer at once and no device opened, samples load and
// voices start, and nothing is heard or moves on until Vorozu_OpenDevice.
// The same arguments and result.
int Vorozu_InitDeviceLater(uint16_t mixRate, int stereo, int sixteenBits, int interpolate, int musicVoices,
                           int effectVoices, int bufferLength);
// After Vorozu_InitDeviceLater: the OpenAL device opened on a worker thread
// (or here and now when the window layer's threads cannot be had). The
// library's next update or output start after it has opened takes it: the
// voices play on from where they stood; when there is none,
// kVorozuNoDeviceLine is printed then and the mixer goes quiet as with the
// silent driver. Nothing otherwise.
void Vorozu_OpenDevice();
// Stops the library (MikMod_Exit); an opening device is waited for.
void Vorozu_Exit();
// 1 when the library is started (between a successful Vorozu_Init and
// Vorozu_Exit).
int Vorozu_Started();
// With the DirectSound driver in use: its buffers again with a new length;
// the driver's result. Any other driver: 0.
int Vorozu_RestartDriver(int bufferLength);

// Loads one effect from an open file at its position (pool 1 holds the
// data); null when the file is not a sound the loader reads. A WAV without
// its own loop start takes the first loop of its "smpl" chunk.
SAMPLE* Vorozu_LoadWav(vrFile file);
// Starts a sample on a free voice: flags -1 keep the sample's loop bits,
// any other value sets SF_LOOP, SF_BIDI and SF_REVERSE from it (reverse
// starts at the loop end); panning 0..255, volume 0..255, frequency 0 keeps
// the sample's rate. The voice, or -1.
int Vorozu_PlaySample(SAMPLE* sample, int flags, int panning, int volume, int frequency);
// Negative voices are ignored.
void Vorozu_StopVoice(int voice);
SAMPLE* Vorozu_VoiceSample(int voice);
int Vorozu_VoiceStopped(int voice);
// Stops every music and effect voice (at most the 64 of the voice table),
// then one library update.
void Vorozu_StopAllVoices();
// Loads a module file through the file layer (at most 32 channels); null on
// failure. No caller plays one.
MODULE* Vorozu_LoadModule(const char* name);
// A looping sample over 16-bit PCM in memory (length in bytes), copied when
// the mixer's memory source is on; null otherwise, or when the mixer keeps
// samples compressed (there is no reader to encode from).
SAMPLE* Vorozu_SampleFromMemory(const void* data, uint32_t length, uint32_t loopStart, uint32_t speed);
void Vorozu_ClearSampleFlags(SAMPLE* sample);

// The library's globals, unchecked.
void Vorozu_SetVolume(int volume);
int Vorozu_GetVolume();
void Vorozu_SetMusicVolume(int volume);
int Vorozu_GetMusicVolume();
void Vorozu_SetEffectsVolume(int volume);
int Vorozu_GetEffectsVolume();
void Vorozu_SetReverb(int reverb);
int Vorozu_GetReverb();
void Vorozu_SetPanSeparation(int separation);
int Vorozu_GetPanSeparation();
void Vorozu_SetDevice(int device);
int Vorozu_GetDevice();
void Vorozu_SetMixRate(int rate);
int Vorozu_GetMixRate();
void Vorozu_SetMode(int mode);
int Vorozu_GetMode();
int Vorozu_GetError();

// Reader callbacks over the current sound file (g_VorozuFile).
extern "C" {
int Vorozu_ReaderSeek(MREADER* reader, long offset, int whence);
long Vorozu_ReaderTell(MREADER* reader);
BOOL Vorozu_ReaderRead(MREADER* reader, void* buffer, size_t size);
int Vorozu_ReaderGet(MREADER* reader);
BOOL Vorozu_ReaderEof(MREADER* reader);
}
extern vrFile g_VorozuFile;
// The voice that plays the music (-1: none).
extern int g_VorozuMusicVoice;
