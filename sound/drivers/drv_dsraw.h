// "DirectSound Raw": the mixer writes straight into a looping streaming
// buffer (platform/sound/dsound.h), one 20 ms fragment per library update,
// keeping about half the buffer ahead of the play cursor.
//
// The buffer holds fragment x length bytes; the length setting is 42 until
// set, and the sound layer sets 16 (320 ms). A buffer of an odd number of
// fragments is made one fragment longer, so that half of it stays a whole
// number of fragments and no fragment is ever written across the end.
// Main thread, under the library's voice mutex (inside MikMod_Update).
#pragma once
#include <cstdint>

#include <mikmod.h>

class vrDirectSound;
class vrDirectSoundBuffer;

constexpr int kDsRawDefaultLength = 42;
constexpr int kDsRawFragmentsPerSecond = 50;  // 20 ms fragments
constexpr uint32_t kDsRawSecondaryFlags = 0x18108;  // position 2, global focus, notify, software

extern "C" {
extern MDRIVER drv_dsraw;
}

// The length setting: n when n > 0, else 42.
void drv_dsraw_SetBufferLength(int length);
int drv_dsraw_BufferLength();
// The window for the cooperative level (null: the foreground window, which
// the substitute does not need).
void drv_dsraw_SetWindow(void* window);
// A device or primary buffer made elsewhere, used instead of making one.
void drv_dsraw_SetDevice(vrDirectSound* device);
void drv_dsraw_SetPrimaryBuffer(vrDirectSoundBuffer* primary);
// Opens the device and buffers, then starts the mixer: 1 on success, 0 on
// failure (nothing left open).
int drv_dsraw_Init();
// Opens them again after drv_dsraw_Release with the current length setting,
// without the mixer; when the output was playing the new buffer is filled
// and started. 1 on success.
int drv_dsraw_Restart();
// Releases the device and its buffers (not the mixer); updates then do
// nothing until a restart.
void drv_dsraw_Release();

// Figures of the open buffer, for tests and the capture: 0 when closed.
struct DsRawFigures {
  uint32_t fragment;  // bytes
  uint32_t size;      // bytes
  uint32_t half;      // bytes
  uint32_t writePosition;
  int playing;
};
DsRawFigures drv_dsraw_Figures();
