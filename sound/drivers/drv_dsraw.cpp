// The "DirectSound Raw" output driver.
#include "sound/drivers/drv_dsraw.h"

#include <cstring>

#include "platform/sound/dsound.h"
#include "sound/drivers/driver_record_internal.h"
#include "sound/mixer/mixer.h"

namespace {

// Streams the software mixer's output into a looping sound buffer, writing directly into its
// memory. Open makes the device and buffers and works out the fragment grid; PlayStart fills the
// first half and starts the loop, and each Update then adds at most one fragment to keep about
// half the buffer ahead of the play cursor. All of it shares g_ds, where a null secondary means
// closed and turns Update into a no-op. The playing flag outlives a release, so a restart knows
// whether to start the new buffer.
struct DsRawState {
  vrDirectSound* device = nullptr;
  vrDirectSoundBuffer* primary = nullptr;
  void* window = nullptr;
  vrDirectSoundBuffer* secondary = nullptr;
  uint8_t* memory = nullptr;
  uint32_t fragment = 0;
  uint32_t size = 0;
  uint32_t half = 0;
  uint32_t writePosition = 0;
  bool playing = false;  // between play start and play stop
  int length = kDsRawDefaultLength;
};
DsRawState g_ds;

void Mix(uint32_t at, uint32_t bytes) { VC_WriteBytes(reinterpret_cast<SBYTE*>(g_ds.memory + at), bytes); }

// Fills the first half, puts the write position behind it and starts the
// buffer looping.
void StartBuffer() {
  g_ds.writePosition = 0;
  Mix(0, g_ds.half);
  g_ds.writePosition = g_ds.half;
  g_ds.secondary->Play(0, 0, VR_DSBPLAY_LOOPING);
}

// Device, primary and secondary buffer; 0 on any failure, with whatever
// was opened released.
int Open() {
  // A device already present, made earlier or handed in, skips both creation and the cooperative
  // level.
  if (!g_ds.device) {
    if (vrDirectSoundCreate(&g_ds.device) != VR_DS_OK) {
      g_ds.device = nullptr;
      return 0;
    }
    if (g_ds.device->SetCooperativeLevel(g_ds.window, VR_DSSCL_PRIORITY) != VR_DS_OK) {
      drv_dsraw_Release();
      return 0;
    }
  }
  vrWaveFormat format{};
  format.formatTag = VR_WAVE_FORMAT_PCM;
  format.channels = (md_mode & DMODE_STEREO) ? 2 : 1;
  format.samplesPerSec = md_mixfreq;
  format.bitsPerSample = (md_mode & DMODE_16BITS) ? 16 : 8;
  format.blockAlign = static_cast<uint16_t>(format.bitsPerSample / 8 * format.channels);
  format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;

  // A primary buffer handed in is likewise used as it is, with neither its format set nor its loop
  // started here.
  if (!g_ds.primary) {
    vrDSBufferDesc desc{VR_DSBCAPS_PRIMARYBUFFER, 0, nullptr};
    if (g_ds.device->CreateSoundBuffer(&desc, &g_ds.primary) != VR_DS_OK) {
      g_ds.primary = nullptr;
      drv_dsraw_Release();
      return 0;
    }
    if (g_ds.primary->SetFormat(&format) != VR_DS_OK || g_ds.primary->Play(0, 0, VR_DSBPLAY_LOOPING) != VR_DS_OK) {
      drv_dsraw_Release();
      return 0;
    }
  }

  uint32_t fragments = static_cast<uint32_t>(g_ds.length);
  fragments += fragments & 1;  // an even count keeps the half on the fragment grid
  g_ds.fragment = format.avgBytesPerSec / kDsRawFragmentsPerSecond;
  // Cut to whole sample frames, or channels would swap in mid-stream. 11025 Hz 16-bit stereo gives
  // 44100 / 50 = 882 bytes, cut to 880.
  g_ds.fragment -= g_ds.fragment % format.blockAlign;
  // Computed in 64 bits so that a long length setting is caught by the size limit rather than
  // wrapping. At 44100 Hz 16-bit stereo, 16 fragments of 3528 bytes make 56448.
  uint64_t size = static_cast<uint64_t>(g_ds.fragment) * fragments;
  if (g_ds.fragment == 0 || size > VR_DSBSIZE_MAX) {
    drv_dsraw_Release();
    return 0;
  }
  g_ds.size = static_cast<uint32_t>(size);
  vrDSBufferDesc desc{kDsRawSecondaryFlags, g_ds.size, &format};
  if (g_ds.device->CreateSoundBuffer(&desc, &g_ds.secondary) != VR_DS_OK) {
    // Second try with no capability flags, for a device that refuses the preferred ones.
    desc.flags = 0;
    if (g_ds.device->CreateSoundBuffer(&desc, &g_ds.secondary) != VR_DS_OK) {
      g_ds.secondary = nullptr;
      drv_dsraw_Release();
      return 0;
    }
  }
  g_ds.half = g_ds.size / 2;
  void* part1 = nullptr;
  void* part2 = nullptr;
  uint32_t bytes1 = 0, bytes2 = 0;
  // The mixer needs one continuous stretch, so a lock that splits the buffer counts as failure.
  // The address is kept in g_ds.memory and written through after the unlock.
  if (g_ds.secondary->Lock(0, g_ds.size, &part1, &bytes1, &part2, &bytes2, 0) != VR_DS_OK || bytes1 != g_ds.size) {
    drv_dsraw_Release();
    return 0;
  }
  g_ds.memory = static_cast<uint8_t*>(part1);
  std::memset(g_ds.memory, 0, g_ds.size);
  g_ds.secondary->Unlock(part1, bytes1, part2, bytes2);
  g_ds.writePosition = g_ds.half;
  return 1;
}

// Probes with a device of its own, leaving g_ds untouched.
BOOL IsPresent() {
  vrDirectSound* device = nullptr;
  if (vrDirectSoundCreate(&device) != VR_DS_OK) return 0;
  device->Release();
  return 1;
}

void Exit() {
  drv_dsraw_Release();
  VC_Exit();
}

int Reset() { return 1; }

int PlayStart() {
  // The mixer has to be started first, as StartBuffer mixes half a buffer at once.
  int result = VC_PlayStart();
  g_ds.playing = true;
  if (g_ds.secondary) StartBuffer();
  return result;
}

void PlayStop() {
  if (g_ds.secondary) {
    std::memset(g_ds.memory, 0, g_ds.size);
    g_ds.secondary->SetCurrentPosition(0);
    g_ds.secondary->Stop();
  }
  g_ds.playing = false;
  VC_PlayStop();
}

void Update() {
  if (!g_ds.secondary) return;  // released, or a restart failed
  uint32_t play = 0, write = 0;
  if (g_ds.secondary->GetCurrentPosition(&play, &write) != VR_DS_OK) return;
  const uint32_t fragment = g_ds.fragment;
  // Both branches apply one test: write when the lead over the play cursor is below half plus one
  // fragment. Here the write position has wrapped, so the lead is size - (play - writePosition).
  // With size 56448, fragment 3528 and write position 0, a play cursor at 28224 exceeds 24696 and
  // a fragment is written.
  if (play > g_ds.writePosition) {
    if (play > g_ds.writePosition + g_ds.half - fragment) {
      Mix(g_ds.writePosition, fragment);
      g_ds.writePosition += fragment;
    }
  } else if (g_ds.writePosition < play + g_ds.half + fragment) {
    Mix(g_ds.writePosition, fragment);
    g_ds.writePosition += fragment;
    // The size is a whole number of fragments, so the position lands exactly on it before going
    // back to 0.
    if (g_ds.writePosition >= g_ds.size) g_ds.writePosition = 0;
  }
}

// The library reads a driver's Init result as 0 = started.
int InitEntry() { return drv_dsraw_Init() ? 0 : 1; }

MDRIVER DsRawRecord() {
  MDRIVER d = MixerDriverRecord();
  d.Name = "DirectSound Raw";
  d.Version = "DirectSound Raw Driver v1.2";
  d.Alias = "dsRaw";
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
MDRIVER drv_dsraw = DsRawRecord();
}

// Takes effect at the next open, where the buffer size is worked out; a release keeps the setting.
void drv_dsraw_SetBufferLength(int length) { g_ds.length = length > 0 ? length : kDsRawDefaultLength; }
int drv_dsraw_BufferLength() { return g_ds.length; }
void drv_dsraw_SetWindow(void* window) { g_ds.window = window; }
// A device handed in becomes the driver's: drv_dsraw_Release releases it like one made here, and
// the next open makes a new one.
void drv_dsraw_SetDevice(vrDirectSound* device) {
  g_ds.device = device;
}
void drv_dsraw_SetPrimaryBuffer(vrDirectSoundBuffer* primary) {
  g_ds.primary = primary;
}

int drv_dsraw_Init() {
  if (!Open()) return 0;
  // VC_Init gives 0 for success, the reverse of this function's result.
  return VC_Init() ? 0 : 1;
}

int drv_dsraw_Restart() {
  if (!Open()) return 0;
  if (g_ds.playing) StartBuffer();
  return 1;
}

// Also the failure path of Open, so it must cope with a half-made set. Window, length and the
// playing flag are kept for a restart.
void drv_dsraw_Release() {
  // Releasing the device takes its buffers with it.
  if (g_ds.device) g_ds.device->Release();
  g_ds.device = nullptr;
  g_ds.primary = nullptr;
  g_ds.secondary = nullptr;
  g_ds.memory = nullptr;
  g_ds.fragment = g_ds.size = g_ds.half = g_ds.writePosition = 0;
}

DsRawFigures drv_dsraw_Figures() {
  return {g_ds.fragment, g_ds.size, g_ds.half, g_ds.writePosition, g_ds.playing ? 1 : 0};
}
