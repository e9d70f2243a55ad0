// The "OpenAL" output driver over the entry-point table.
#include "sound/drivers/drv_openal_stream.h"

#include <atomic>

#include "platform/gl/al_loader.h"
#include "platform/sound/sound_library_quiet.h"
#include "platform/window/glfw.h"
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

// A device put off at start: not asked for yet, being opened (a worker may
// be touching the device and the entry points), or settled (the main
// thread took the outcome).
enum class Later { kNone, kAwaited, kOpening, kSettled };
// The opener's outcome, published by it last.
enum { kOpenPending, kOpenDevice, kOpenNone };

struct OpenALState {
  ALCdevice* device = nullptr;
  ALuint source = 0;
  ALuint buffers[kOpenALBuffers] = {};
  int next = 0;
  ALenum format = 0;
  ALsizei frequency = 0;
  int bytesPerBuffer = 0;
  int (*loader)() = vrLoadOpenAL;
  // Buffers and source made: the mixer's output goes to the device.
  bool streaming = false;
  bool openLater = false;
  Later later = Later::kNone;
  bool noDevice = false;  // put off, and none opened
  void (*noDeviceCall)() = nullptr;
  GLFWthread opener = -1;
  std::atomic<int> opened{kOpenPending};
};
OpenALState g_al;
alignas(8) SBYTE g_staging[kOpenALStagingBytes];
// The silent updates' output, never written: the mixer is quiet then.
alignas(8) SBYTE g_silent[kOpenALSilentUpdateBytes];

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

// The library and a device, on whichever thread opens it.
bool LoadAndOpen() {
  // Without a device the libraries would print their own lines; the sound
  // layer prints one instead.
  vrSoundQuietLibraries();
  if (!g_al.loader() || !vrAL.alcOpenDevice) return false;
  return OpenDevice() != 0;
}

void OpenOnWorker(void*) { g_al.opened.store(LoadAndOpen() ? kOpenDevice : kOpenNone, std::memory_order_release); }

BOOL IsPresent() {
  // Put off: present until the device says otherwise.
  if (g_al.openLater) return 1;
  return LoadAndOpen() ? 1 : 0;
}

void MakeBuffers() {
  Proc<GenFn>(vrAL.alGenBuffers)(kOpenALBuffers, g_al.buffers);
  Proc<GenFn>(vrAL.alGenSources)(1, &g_al.source);
  g_al.next = 0;
  g_al.streaming = true;
}

// Every buffer filled and queued, and the source played.
void StartStream() {
  for (int i = 0; i < kOpenALBuffers; ++i) Fill();
  Proc<SourceFn>(vrAL.alSourcePlay)(g_al.source);
}

// The opener's outcome once it has published one. Unless the library is
// stopping: with a device the buffers are made (the caller starts the
// stream), with none the no-device call is made.
void TakeOutcome(bool stopping) {
  if (g_al.later != Later::kOpening) return;
  const int outcome = g_al.opened.load(std::memory_order_acquire);
  if (outcome == kOpenPending) return;
  g_al.later = Later::kSettled;
  g_al.opener = -1;
  g_al.noDevice = outcome != kOpenDevice;
  if (stopping) return;
  if (!g_al.noDevice) {
    MakeBuffers();
  } else if (g_al.noDeviceCall) {
    g_al.noDeviceCall();
  }
}

void Exit() {
  // An opener still at work is waited for: the device it may open is closed
  // here. Should the window layer's threads be down already, an opener that
  // has not published leaves its device alone.
  if (g_al.later == Later::kOpening && g_al.opener >= 0) glfwWaitThread(g_al.opener, GLFW_WAIT);
  TakeOutcome(true);
  const bool opening = g_al.later == Later::kOpening;
  if (!opening && g_al.device) {
    if (g_al.streaming) {
      Proc<DeleteFn>(vrAL.alDeleteSources)(1, &g_al.source);
      Proc<DeleteFn>(vrAL.alDeleteBuffers)(kOpenALBuffers, g_al.buffers);
    }
    CloseDevice();
  }
  g_al.streaming = false;
  g_al.noDevice = false;
  g_al.opener = -1;
  if (!opening) g_al.later = Later::kNone;
  VC_Exit();
}

int Reset() { return 1; }

int PlayStart() {
  int result = VC_PlayStart();
  TakeOutcome(false);
  if (g_al.streaming) StartStream();
  return result;
}

void PlayStop() {
  if (g_al.streaming) {
    Proc<SourceFn>(vrAL.alSourceStop)(g_al.source);
    Proc<SourceiFn>(vrAL.alSourcei)(g_al.source, kAL_BUFFER, 0);
  }
  VC_PlayStop();
}

void Update() {
  if (!g_al.streaming) {
    // A device put off: the voices stand until it comes (the library
    // updates only while its output plays), or move on unheard without one.
    TakeOutcome(false);
    if (g_al.streaming) {
      StartStream();
    } else if (g_al.noDevice) {
      VC_WriteBytes(g_silent, kOpenALSilentUpdateBytes);
    }
    return;
  }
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
  g_al.streaming = g_al.noDevice = false;
  if (g_al.openLater) {
    g_al.later = Later::kAwaited;
  } else {
    if (!vrAL.alcOpenDevice || !OpenDevice()) return 0;
    MakeBuffers();
  }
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
void drv_openal_SetOpenLater(int on) { g_al.openLater = on != 0; }
void drv_openal_SetNoDeviceCall(void (*call)()) { g_al.noDeviceCall = call; }

void drv_openal_OpenDevice() {
  if (g_al.later != Later::kAwaited) return;
  g_al.later = Later::kOpening;
  g_al.opened.store(kOpenPending, std::memory_order_relaxed);
  g_al.opener = glfwCreateThread(OpenOnWorker, nullptr);
  if (g_al.opener < 0) OpenOnWorker(nullptr);  // no worker: here and now
}

OpenALFigures drv_openal_Figures() {
  const bool awaited = g_al.later == Later::kAwaited || g_al.later == Later::kOpening;
  // While an opener works the device is its own.
  const bool open = g_al.later != Later::kOpening && g_al.device != nullptr;
  return {open, awaited, g_al.format, g_al.frequency, g_al.bytesPerBuffer, g_al.next};
}
