// "OpenAL": the mixer's output streamed through four OpenAL buffers of
// 2,200 frames (about 50 ms at 44,100 Hz) queued on one source. Each update
// refills and queues again every buffer the source has finished, in the
// order they finished, and starts the source again after an underrun.
// OpenAL is loaded by name (platform/gl/al_loader.h); without it the driver
// is not present.
//
// Or the device is opened later: loading OpenAL and opening a device load a
// dozen libraries, and the program's start has a GL driver loading at the
// same time, behind the same lock of the dynamic loader. A start made with
// drv_openal_SetOpenLater(1) loads nothing: the driver counts as present and
// the library starts with its mixer at once (samples load, voices start),
// while nothing is streamed and the voices stand where they are.
// drv_openal_OpenDevice then loads OpenAL and opens the device on a worker
// thread (here and now when no worker can be had); the next update or
// output start on the main thread takes the outcome. With a device the
// buffers are made and the voices play on from where they stood; with none
// the no-device call is made once and each update then moves the voices on
// as the library's silent driver does, in quiet writes of its size.
//
// The library's archive already holds a driver record of its own named
// drv_openal, so this record has its own C name; its driver name is "OpenAL".
// Main thread, under the library's voice mutex (inside MikMod_Update).
#pragma once
#include <cstdint>

#include <mikmod.h>

constexpr int kOpenALBuffers = 4;
constexpr int kOpenALFramesPerBuffer = 2200;
constexpr int kOpenALStagingBytes = kOpenALFramesPerBuffer * 4;  // 16-bit stereo
// What the library's silent driver asks of the mixer at each update.
constexpr int kOpenALSilentUpdateBytes = 32768;

// OpenAL values the driver uses.
constexpr int kAL_BUFFER = 0x1009;
constexpr int kAL_SOURCE_STATE = 0x1010;
constexpr int kAL_PLAYING = 0x1012;
constexpr int kAL_BUFFERS_QUEUED = 0x1015;
constexpr int kAL_BUFFERS_PROCESSED = 0x1016;
constexpr int kAL_FORMAT_MONO8 = 0x1100;
constexpr int kAL_FORMAT_MONO16 = 0x1101;
constexpr int kAL_FORMAT_STEREO8 = 0x1102;
constexpr int kAL_FORMAT_STEREO16 = 0x1103;

extern "C" {
extern MDRIVER drv_openal_stream;
}

// Opens device and context (when none is held), buffers and source, picks
// the format, then starts the mixer: 1 on success, 0 on failure. In a start
// that opens the device later: the format and the mixer only.
int drv_openal_Init();
// For the library's next start (MikMod_Init) only: on, the device is opened
// later (above). Off by default.
void drv_openal_SetOpenLater(int on);
// After a start that put the device off, with this driver chosen: loads
// OpenAL and opens the device on a worker thread (the window layer's
// threads), or here and now when none can be started. Once a start; nothing
// otherwise.
void drv_openal_OpenDevice();
// Called on the main thread, inside an update or output start, when the
// device opened later turns out to be missing (null: none).
void drv_openal_SetNoDeviceCall(void (*call)());
// Turn the library's output on (for an argument below 17) or off.
void drv_openal_EnableOutput(int argument);
void drv_openal_DisableOutput();
// The loader the presence test calls (null: vrLoadOpenAL), so tests can
// install a fake OpenAL in the entry-point table.
void drv_openal_SetLoader(int (*loader)());

struct OpenALFigures {
  int deviceOpen;  // 0 too while a device is being opened
  int awaited;     // put off: not asked for, or being opened
  int format;
  int frequency;
  int bytesPerBuffer;
  int nextBuffer;
};
OpenALFigures drv_openal_Figures();
