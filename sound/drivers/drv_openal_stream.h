// "OpenAL": the mixer's output streamed through four OpenAL buffers of
// 2,200 frames (about 50 ms at 44,100 Hz) queued on one source. Each update
// refills and queues again every buffer the source has finished, in the
// order they finished, and starts the source again after an underrun.
// OpenAL is loaded by name (platform/gl/al_loader.h); without it the driver
// is not present.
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
// the format, then starts the mixer: 1 on success, 0 on failure.
int drv_openal_Init();
// Turn the library's output on (for an argument below 17) or off.
void drv_openal_EnableOutput(int argument);
void drv_openal_DisableOutput();
// The loader the presence test calls (null: vrLoadOpenAL), so tests can
// install a fake OpenAL in the entry-point table.
void drv_openal_SetLoader(int (*loader)());

struct OpenALFigures {
  int deviceOpen;
  int format;
  int frequency;
  int bytesPerBuffer;
  int nextBuffer;
};
OpenALFigures drv_openal_Figures();
