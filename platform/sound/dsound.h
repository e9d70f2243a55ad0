// Streaming sound buffers in DirectSound's shape, over a substitute of our
// own: a device object that makes buffers, and looping secondary buffers
// whose memory the caller writes and whose play cursor follows a clock.
//
// The substitute has no sound hardware behind it. By default it reports that
// no device exists (vrDirectSoundCreate fails with VR_DSERR_NODRIVER), so a
// caller falls back to another output. Tests (and a capture run) switch the
// device on, give it their own clock, and have the bytes the play cursor
// passed over written to a WAV file.
//
// Play cursor: while a buffer plays, it moves through the buffer at the
// format's bytes per second, measured by the clock from the Play call,
// rounded down to whole frames and wrapping at the buffer's end; the write
// cursor stands one lead (10 ms of frames) ahead of it. The cursor moves when
// it is read (GetCurrentPosition) and when the buffer stops; the bytes it
// passes over are kept as the played stream.
// Main thread only; no lock.
#pragma once
#include <cstdint>

using vrHResult = int32_t;
constexpr vrHResult VR_DS_OK = 0;
constexpr vrHResult VR_DSERR_NODRIVER = static_cast<int32_t>(0x88780078u);
constexpr vrHResult VR_DSERR_INVALIDPARAM = static_cast<int32_t>(0x80070057u);
constexpr vrHResult VR_DSERR_INVALIDCALL = static_cast<int32_t>(0x88780032u);
constexpr vrHResult VR_DSERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);

constexpr uint32_t VR_DSSCL_PRIORITY = 2;
constexpr uint32_t VR_DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr uint32_t VR_DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr uint32_t VR_DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr uint32_t VR_DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr uint32_t VR_DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;
constexpr uint32_t VR_DSBPLAY_LOOPING = 0x00000001;
constexpr uint32_t VR_DSBLOCK_ENTIREBUFFER = 0x00000002;
constexpr uint16_t VR_WAVE_FORMAT_PCM = 1;
// Largest secondary buffer the substitute makes.
constexpr uint32_t VR_DSBSIZE_MAX = 0x0FFFFFFF;

struct vrWaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};

struct vrDSBufferDesc {
  uint32_t flags;
  uint32_t bufferBytes;        // 0 for the primary buffer
  const vrWaveFormat* format;  // null for the primary buffer
};

class vrDirectSoundBuffer {
 public:
  // Frees the buffer; its memory goes with it.
  virtual void Release() = 0;
  // Play and write cursors in bytes. Fails on the primary buffer.
  virtual vrHResult GetCurrentPosition(uint32_t* play, uint32_t* write) = 0;
  // The buffer's memory from offset over bytes (the whole buffer with
  // VR_DSBLOCK_ENTIREBUFFER), in two parts when the range wraps; the second
  // part may be null.
  virtual vrHResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                         uint32_t* bytes2, uint32_t flags) = 0;
  virtual vrHResult Unlock(void* part1, uint32_t bytes1, void* part2, uint32_t bytes2) = 0;
  // Starts playing from the play cursor; VR_DSBPLAY_LOOPING is the only mode
  // a secondary buffer keeps (a one-shot play loops as well).
  virtual vrHResult Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
  virtual vrHResult Stop() = 0;
  // Moves the play cursor (stopped or playing); a position past the end fails.
  virtual vrHResult SetCurrentPosition(uint32_t position) = 0;
  // The primary buffer's output format (PCM only).
  virtual vrHResult SetFormat(const vrWaveFormat* format) = 0;

 protected:
  virtual ~vrDirectSoundBuffer() = default;
};

class vrDirectSound {
 public:
  // Frees the device and every buffer it made that is still alive.
  virtual void Release() = 0;
  virtual vrHResult SetCooperativeLevel(void* window, uint32_t level) = 0;
  // A primary buffer (VR_DSBCAPS_PRIMARYBUFFER, size 0, no format) or a
  // looping secondary buffer of bufferBytes (at least one frame, at most
  // VR_DSBSIZE_MAX, a PCM format of 1 or 2 channels and 8 or 16 bits).
  virtual vrHResult CreateSoundBuffer(const vrDSBufferDesc* desc, vrDirectSoundBuffer** out) = 0;

 protected:
  virtual ~vrDirectSound() = default;
};

// The default device, or VR_DSERR_NODRIVER when there is none.
vrHResult vrDirectSoundCreate(vrDirectSound** out);

// Substitute controls.
// Whether vrDirectSoundCreate finds a device (0 by default).
void vrDSoundSetDevicePresent(int present);
// The clock the play cursors follow, in microseconds; null restores the
// steady clock of the C++ library.
using vrDSoundClockFn = uint64_t (*)(void* user);
void vrDSoundSetClock(vrDSoundClockFn clock, void* user);
// Faults: CreateSoundBuffer fails from its nth call from now on (1 = the
// next), GetCurrentPosition at its nth call only; 0 switches a fault off.
void vrDSoundFailCreateBuffer(int nth);
void vrDSoundFailPosition(int nth);
// The played stream: every byte the play cursor of any secondary buffer
// passed over, in order, in the format of the buffer that played it (the
// latest buffer's format is the one written). Kept up to 64 MB.
uint32_t vrDSoundPlayedBytes();
const uint8_t* vrDSoundPlayedData();
void vrDSoundClearPlayed();
// Writes the played stream as a PCM WAV file. 1 on success, 0 when nothing
// has played or the file cannot be written.
int vrDSoundWritePlayedWav(const char* path);
// Secondary buffers alive (for leak checks in tests).
int vrDSoundLiveBuffers();
