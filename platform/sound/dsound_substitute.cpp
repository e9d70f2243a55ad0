// The DirectSound substitute: a device flag, a clock, looping buffers in
// plain memory, and the stream their play cursors passed over.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "platform/sound/dsound.h"

namespace {

// 67108864 bytes. Once the stream is full, later bytes are dropped while the cursors keep moving.
constexpr uint32_t kPlayedLimit = 64u << 20;
constexpr uint32_t kWriteLeadMs = 10;

uint64_t SteadyMicroseconds(void*) {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// Shared by every device and buffer. The played stream and its format live here, so they outlast
// the buffers and can be written after a Release.
struct SubstituteState {
  int devicePresent = 0;
  vrDSoundClockFn clock = SteadyMicroseconds;
  void* clockUser = nullptr;
  int failCreate = 0;
  int failPosition = 0;
  int liveBuffers = 0;
  std::vector<uint8_t> played;
  vrWaveFormat playedFormat{};
};
SubstituteState g_ds;

uint64_t Now() { return g_ds.clock(g_ds.clockUser); }

// Counts a fault down; true when this call is the one to fail. A sticky
// fault stays on once reached.
bool Fault(int* counter, bool sticky) {
  // A counter of 3 lets two calls pass, going to 2 and then 1, and fails the third. A sticky
  // counter stays at 1, so later calls fail too.
  if (*counter <= 0) return false;
  if (*counter == 1) {
    if (!sticky) *counter = 0;
    return true;
  }
  --*counter;
  return false;
}

bool ValidPcm(const vrWaveFormat* f) {
  return f && f->formatTag == VR_WAVE_FORMAT_PCM && (f->channels == 1 || f->channels == 2) &&
         (f->bitsPerSample == 8 || f->bitsPerSample == 16) && f->samplesPerSec > 0 &&
         f->blockAlign == f->channels * f->bitsPerSample / 8;
}

class Device;

// While playing, cursor_ equals (startCursor_ + passed_) modulo the size. Code that moves the
// cursor or restarts the clock must set startTime_, startCursor_ and passed_ together.
class Buffer final : public vrDirectSoundBuffer {
 public:
  Buffer(Device* device, bool primary, uint32_t size, const vrWaveFormat& format)
      : device_(device), primary_(primary), memory_(size, 0), format_(format) {
    if (!primary_) ++g_ds.liveBuffers;
  }
  ~Buffer() override {
    if (!primary_) --g_ds.liveBuffers;
  }
  void Release() override;

  vrHResult GetCurrentPosition(uint32_t* play, uint32_t* write) override {
    if (primary_) return VR_DSERR_INVALIDCALL;
    // The fault is taken before Advance, so a failed call moves no cursor and keeps no bytes.
    if (Fault(&g_ds.failPosition, false)) return VR_DSERR_INVALIDCALL;
    Advance();
    uint32_t size = static_cast<uint32_t>(memory_.size());
    // At 44100 Hz, stereo, 16 bits this is 176400 * 10 / 1000 = 1764 bytes, or 441 frames. A
    // stopped buffer has no lead, and both cursors agree.
    uint32_t lead = Frames(static_cast<uint64_t>(format_.avgBytesPerSec) * kWriteLeadMs / 1000);
    if (play) *play = cursor_;
    if (write) *write = static_cast<uint32_t>((static_cast<uint64_t>(cursor_) + (playing_ ? lead : 0)) % size);
    return VR_DS_OK;
  }

  vrHResult Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2, uint32_t* bytes2,
                 uint32_t flags) override {
    if (primary_ || !part1 || !bytes1) return VR_DSERR_INVALIDPARAM;
    uint32_t size = static_cast<uint32_t>(memory_.size());
    if (flags & VR_DSBLOCK_ENTIREBUFFER) {
      offset = 0;
      bytes = size;
    }
    // With bytes limited to the size, a range wraps at most once and two parts are enough.
    if (offset >= size || bytes == 0 || bytes > size) return VR_DSERR_INVALIDPARAM;
    // In a buffer of 1000 bytes, offset 900 over 300 bytes gives 100 bytes at the end and 200 from
    // the start.
    uint32_t first = std::min(bytes, size - offset);
    *part1 = memory_.data() + offset;
    *bytes1 = first;
    if (part2) *part2 = first < bytes ? memory_.data() : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    if (!part2 && first < bytes) return VR_DSERR_INVALIDPARAM;
    return VR_DS_OK;
  }

  // Lock hands out pointers into the memory itself, so there is nothing to copy back.
  vrHResult Unlock(void*, uint32_t, void*, uint32_t) override { return VR_DS_OK; }

  vrHResult Play(uint32_t, uint32_t, uint32_t) override {
    if (primary_) {
      playing_ = true;
      return VR_DS_OK;
    }
    // A second Play while playing changes nothing; a restart here would lose the time elapsed
    // since the last Advance.
    if (!playing_) {
      playing_ = true;
      startTime_ = Now();
      startCursor_ = cursor_;
      passed_ = 0;
      g_ds.playedFormat = format_;
    }
    return VR_DS_OK;
  }

  vrHResult Stop() override {
    // Must come before playing_ is cleared, because Advance returns at once for a stopped buffer.
    // The next Play goes on from the cursor left here.
    Advance();
    playing_ = false;
    return VR_DS_OK;
  }

  vrHResult SetCurrentPosition(uint32_t position) override {
    if (primary_) return VR_DSERR_INVALIDCALL;
    if (position >= memory_.size()) return VR_DSERR_INVALIDPARAM;
    // Keeps the bytes passed up to now before the cursor jumps; the count then starts afresh from
    // the new place.
    Advance();
    cursor_ = Frames(position);
    if (playing_) {
      startTime_ = Now();
      startCursor_ = cursor_;
      passed_ = 0;
    }
    return VR_DS_OK;
  }

  vrHResult SetFormat(const vrWaveFormat* format) override {
    if (!primary_) return VR_DSERR_INVALIDCALL;
    if (!ValidPcm(format)) return VR_DSERR_INVALIDPARAM;
    format_ = *format;
    return VR_DS_OK;
  }

  Device* device() const { return device_; }

 private:
  uint32_t Frames(uint64_t bytes) const {
    // A primary buffer starts with an all-zero format; using 1 avoids dividing by zero.
    uint32_t align = format_.blockAlign ? format_.blockAlign : 1;
    return static_cast<uint32_t>(bytes - bytes % align);
  }

  // Moves the play cursor to where the clock says it is, keeping the bytes
  // it passed over.
  void Advance() {
    if (primary_ || !playing_) return;
    uint64_t now = Now();
    uint64_t elapsed = now > startTime_ ? now - startTime_ : 0;
    // Bytes played since Play, in whole frames (microseconds times bytes per
    // second stay below 2^64 for runs of weeks).
    uint64_t total = elapsed * format_.avgBytesPerSec / 1000000u;
    // 5000 microseconds at 176400 bytes per second make 882 bytes, cut to 880 for frames of 4.
    // Counting from the start each time keeps the rounding from adding up.
    total -= total % (format_.blockAlign ? format_.blockAlign : 1);
    uint64_t size = memory_.size();
    // Only what earlier calls have not kept yet. cursor_ still holds the old position here and is
    // the place to copy from, so it is updated after the loop.
    uint64_t fresh = total - passed_;
    for (uint64_t i = 0; i < fresh; ++i) {
      if (g_ds.played.size() >= kPlayedLimit) break;
      g_ds.played.push_back(memory_[(cursor_ + i) % size]);
    }
    passed_ = total;
    cursor_ = static_cast<uint32_t>((startCursor_ + total) % size);
  }

  Device* device_;
  bool primary_;
  std::vector<uint8_t> memory_;
  vrWaveFormat format_;
  bool playing_ = false;
  uint32_t cursor_ = 0;
  uint32_t startCursor_ = 0;
  uint64_t startTime_ = 0;
  uint64_t passed_ = 0;
};

// Owns its buffers: each stays in buffers_ until its own Release or the device's, after which
// pointers to it are dead.
class Device final : public vrDirectSound {
 public:
  void Release() override {
    // Deletes directly, since Buffer::Release would call Forget and change the list during the
    // loop.
    for (Buffer* b : buffers_) delete b;
    buffers_.clear();
    delete this;
  }
  vrHResult SetCooperativeLevel(void*, uint32_t) override { return VR_DS_OK; }
  vrHResult CreateSoundBuffer(const vrDSBufferDesc* desc, vrDirectSoundBuffer** out) override {
    if (!desc || !out) return VR_DSERR_INVALIDPARAM;
    *out = nullptr;
    // Counted before the description is checked, so a call with a bad description uses up a count
    // as well.
    if (Fault(&g_ds.failCreate, true)) return VR_DSERR_INVALIDCALL;
    Buffer* b;
    if (desc->flags & VR_DSBCAPS_PRIMARYBUFFER) {
      if (desc->bufferBytes != 0 || desc->format) return VR_DSERR_INVALIDPARAM;
      vrWaveFormat none{};
      b = new (std::nothrow) Buffer(this, true, 0, none);
    } else {
      if (!ValidPcm(desc->format) || desc->bufferBytes < desc->format->blockAlign ||
          desc->bufferBytes > VR_DSBSIZE_MAX)
        return VR_DSERR_INVALIDPARAM;
      b = new (std::nothrow) Buffer(this, false, desc->bufferBytes, *desc->format);
    }
    if (!b) return VR_DSERR_OUTOFMEMORY;
    buffers_.push_back(b);
    *out = b;
    return VR_DS_OK;
  }
  void Forget(Buffer* b) { buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), b), buffers_.end()); }

 private:
  ~Device() override = default;
  std::vector<Buffer*> buffers_;
};

// Forget comes first; a pointer left in the list would be deleted again when the device is
// released.
void Buffer::Release() {
  device_->Forget(this);
  delete this;
}

// Lowest byte first: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

vrHResult vrDirectSoundCreate(vrDirectSound** out) {
  if (!out) return VR_DSERR_INVALIDPARAM;
  *out = nullptr;
  if (!g_ds.devicePresent) return VR_DSERR_NODRIVER;
  *out = new (std::nothrow) Device();
  return *out ? VR_DS_OK : VR_DSERR_OUTOFMEMORY;
}

void vrDSoundSetDevicePresent(int present) { g_ds.devicePresent = present; }
// Set the clock before Play, as a playing buffer measures from a start time read off the earlier
// clock.
void vrDSoundSetClock(vrDSoundClockFn clock, void* user) {
  g_ds.clock = clock ? clock : SteadyMicroseconds;
  g_ds.clockUser = clock ? user : nullptr;
}
void vrDSoundFailCreateBuffer(int nth) { g_ds.failCreate = nth; }
void vrDSoundFailPosition(int nth) { g_ds.failPosition = nth; }
uint32_t vrDSoundPlayedBytes() { return static_cast<uint32_t>(g_ds.played.size()); }
// The pointer holds only until the stream grows or is cleared.
const uint8_t* vrDSoundPlayedData() { return g_ds.played.data(); }
void vrDSoundClearPlayed() { g_ds.played.clear(); }
int vrDSoundLiveBuffers() { return g_ds.liveBuffers; }

int vrDSoundWritePlayedWav(const char* path) {
  const vrWaveFormat& f = g_ds.playedFormat;
  if (!path || g_ds.played.empty() || !ValidPcm(&f)) return 0;
  std::vector<uint8_t> head;
  uint32_t data = static_cast<uint32_t>(g_ds.played.size());
  head.insert(head.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk, 8 for the
  // data header, then the data.
  PutLe(&head, 36 + data, 4);
  head.insert(head.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(&head, 16, 4);
  PutLe(&head, f.formatTag, 2);
  PutLe(&head, f.channels, 2);
  PutLe(&head, f.samplesPerSec, 4);
  PutLe(&head, f.avgBytesPerSec, 4);
  PutLe(&head, f.blockAlign, 2);
  PutLe(&head, f.bitsPerSample, 2);
  head.insert(head.end(), {'d', 'a', 't', 'a'});
  PutLe(&head, data, 4);
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
            std::fwrite(g_ds.played.data(), 1, data, file) == data;
  // fclose writes out what is still buffered, so it can fail too; standing first in the test, it
  // runs even after a failed write.
  ok = std::fclose(file) == 0 && ok;
  return ok ? 1 : 0;
}
