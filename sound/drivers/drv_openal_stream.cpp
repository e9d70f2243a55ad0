// The "OpenAL" output driver over the entry-point table.
#include "sound/drivers/drv_openal_stream.h"

#include "platform/gl/al_loader.h"
#include "platform/sound/sound_library_quiet.h"
#include "sound/drivers/driver_record_internal.h"
#include "sound/mixer/mixer.h"

namespace {

using ALuint = unsigned int;
using ALint = int;
using ALenum = int;
using ALsizei = int;
// Devices and contexts are opaque handles: held as plain pointers.
using ALCdevice = void;
using ALCcontext = void;

using OpenDeviceFn = ALCdevice* (*)(const char*);
using CloseDeviceFn = char (*)(ALCdevice*);
using CreateContextFn = ALCcontext* (*)(ALCdevice*, const int*);
using MakeCurrentFn = char (*)(ALCcontext*);
using CurrentContextFn = ALCcontext* (*)();
using ContextsDeviceFn = ALCdevice* (*)(ALCcontext*);
using DestroyContextFn = void (*)(ALCcontext*);
using GenFn = void (*)(ALsizei, ALuint*);
using DeleteFn = void (*)(ALsizei, const ALuint*);
using BufferDataFn = void (*)(ALuint, ALenum, const void*, ALsizei, ALsizei);
using QueueFn = void (*)(ALuint, ALsizei, const ALuint*);
using UnqueueFn = void (*)(ALuint, ALsizei, ALuint*);
using GetSourceiFn = void (*)(ALuint, ALenum, ALint*);
using SourceiFn = void (*)(ALuint, ALenum, ALint);
using SourceFn = void (*)(ALuint);

template <typename F>
F Proc(vrALProc p) {
  return reinterpret_cast<F>(p);
}

struct OpenALState {
  ALCdevice* device = nullptr;
  ALuint source = 0;
  ALuint buffers[kOpenALBuffers] = {};
  int next = 0;
  ALenum format = 0;
  ALsizei frequency = 0;
  int bytesPerBuffer = 0;
  int (*loader)() = vrLoadOpenAL;
};
OpenALState g_al;
alignas(8) SBYTE g_staging[kOpenALStagingBytes];

int OpenDevice() {
  if (g_al.device) return 1;
  g_al.device = Proc<OpenDeviceFn>(vrAL.alcOpenDevice)(nullptr);
  if (!g_al.device) return 0;
  ALCcontext* context = vrAL.alcCreateContext ? Proc<CreateContextFn>(vrAL.alcCreateContext)(g_al.device, nullptr)
                                              : nullptr;
  if (context) {
    Proc<MakeCurrentFn>(vrAL.alcMakeContextCurrent)(context);
    return 1;
  }
  Proc<CloseDeviceFn>(vrAL.alcCloseDevice)(g_al.device);
  g_al.device = nullptr;
  return 0;
}

void CloseDevice() {
  ALCcontext* context = Proc<CurrentContextFn>(vrAL.alcGetCurrentContext)();
  ALCdevice* device = context ? Proc<ContextsDeviceFn>(vrAL.alcGetContextsDevice)(context) : g_al.device;
  Proc<MakeCurrentFn>(vrAL.alcMakeContextCurrent)(nullptr);
  if (context) Proc<DestroyContextFn>(vrAL.alcDestroyContext)(context);
  if (device) Proc<CloseDeviceFn>(vrAL.alcCloseDevice)(device);
  g_al.device = nullptr;
}

void Fill() {
  ULONG n = VC_WriteBytes(g_staging, static_cast<ULONG>(g_al.bytesPerBuffer));
  Proc<BufferDataFn>(vrAL.alBufferData)(g_al.buffers[g_al.next], g_al.format, g_staging, static_cast<ALsizei>(n),
                                        g_al.frequency);
  Proc<QueueFn>(vrAL.alSourceQueueBuffers)(g_al.source, 1, &g_al.buffers[g_al.next]);
  g_al.next = (g_al.next + 1) % kOpenALBuffers;
}

BOOL IsPresent() {
  // Without a device the libraries would print their own lines; the sound
  // layer prints one instead.
  vrSoundQuietLibraries();
  if (!g_al.loader() || !vrAL.alcOpenDevice) return 0;
  return OpenDevice() ? 1 : 0;
}

void Exit() {
  if (g_al.device) {
    Proc<DeleteFn>(vrAL.alDeleteSources)(1, &g_al.source);
    Proc<DeleteFn>(vrAL.alDeleteBuffers)(kOpenALBuffers, g_al.buffers);
    CloseDevice();
  }
  VC_Exit();
}

int Reset() { return 1; }

int PlayStart() {
  int result = VC_PlayStart();
  for (int i = 0; i < kOpenALBuffers; ++i) Fill();
  Proc<SourceFn>(vrAL.alSourcePlay)(g_al.source);
  return result;
}

void PlayStop() {
  Proc<SourceFn>(vrAL.alSourceStop)(g_al.source);
  Proc<SourceiFn>(vrAL.alSourcei)(g_al.source, kAL_BUFFER, 0);
  VC_PlayStop();
}

void Update() {
  ALint processed = 0;
  Proc<GetSourceiFn>(vrAL.alGetSourcei)(g_al.source, kAL_BUFFERS_PROCESSED, &processed);
  for (ALint i = 0; i < processed && i < kOpenALBuffers; ++i) {
    ALuint done = 0;
    Proc<UnqueueFn>(vrAL.alSourceUnqueueBuffers)(g_al.source, 1, &done);
    Fill();
  }
  ALint state = 0;
  Proc<GetSourceiFn>(vrAL.alGetSourcei)(g_al.source, kAL_SOURCE_STATE, &state);
  if (state != kAL_PLAYING) {
    ALint queued = 0;
    Proc<GetSourceiFn>(vrAL.alGetSourcei)(g_al.source, kAL_BUFFERS_QUEUED, &queued);
    if (queued != 0) Proc<SourceFn>(vrAL.alSourcePlay)(g_al.source);
  }
}

// The library reads a driver's Init result as 0 = started.
int InitEntry() { return drv_openal_Init() ? 0 : 1; }

MDRIVER OpenALRecord() {
  MDRIVER d = MixerDriverRecord();
  d.Name = "OpenAL";
  d.Version = "OpenAL Driver v1.0";
  d.Alias = "OpenAL";
  d.IsPresent = IsPresent;
  d.Init = InitEntry;
  d.Exit = Exit;
  d.Reset = Reset;
  d.PlayStart = PlayStart;
  d.PlayStop = PlayStop;
  d.Update = Update;
  return d;
}

}  // namespace

extern "C" {
MDRIVER drv_openal_stream = OpenALRecord();
}

int drv_openal_Init() {
  if (!vrAL.alcOpenDevice || !OpenDevice()) return 0;
  Proc<GenFn>(vrAL.alGenBuffers)(kOpenALBuffers, g_al.buffers);
  Proc<GenFn>(vrAL.alGenSources)(1, &g_al.source);
  g_al.next = 0;
  g_al.frequency = md_mixfreq;
  bool stereo = (md_mode & DMODE_STEREO) != 0;
  bool sixteen = (md_mode & DMODE_16BITS) != 0;
  int bytesPerFrame = (stereo ? 2 : 1) * (sixteen ? 2 : 1);
  g_al.format = stereo ? (sixteen ? kAL_FORMAT_STEREO16 : kAL_FORMAT_STEREO8)
                       : (sixteen ? kAL_FORMAT_MONO16 : kAL_FORMAT_MONO8);
  g_al.bytesPerBuffer = kOpenALFramesPerBuffer * bytesPerFrame;
  return VC_Init() ? 0 : 1;
}

void drv_openal_EnableOutput(int argument) {
  if (argument < 17) MikMod_EnableOutput();
}
void drv_openal_DisableOutput() { MikMod_DisableOutput(); }
void drv_openal_SetLoader(int (*loader)()) { g_al.loader = loader ? loader : vrLoadOpenAL; }

OpenALFigures drv_openal_Figures() {
  return {g_al.device != nullptr, g_al.format, g_al.frequency, g_al.bytesPerBuffer, g_al.next};
}
