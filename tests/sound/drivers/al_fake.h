// A recording fake OpenAL for the driver tests: installs itself in the
// entry-point table (vrAL), records every call as text, and models one
// source's queue (processed and queued counts, play state) and the data
// given to each buffer. Faults: no device, no context.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gl/al_loader.h"
#include "sound/drivers/drv_openal_stream.h"

// Stands in for the OpenAL library: Install fills vrAL with the functions of al_fake, which carry
// no user pointer and so find their fake through Current(). The driver's calls then end up as text
// in calls and as changes to the queue, the state and the buffer data. Nothing plays by itself: a
// test calls Finish to mark buffers as processed, and the driver's next unqueue moves their bytes
// to played. Current() keeps pointing at the last installed fake, which therefore has to outlive
// the driver's calls.
struct ALFake {
  std::vector<std::string> calls;
  bool deviceFails = false;
  bool contextFails = false;
  int devicesOpened = 0;
  int devicesOpen = 0;
  void* currentContext = nullptr;
  std::vector<unsigned> queue;  // buffer names queued on the source, oldest first
  // Stays between 0 and queue.size(): Finish caps it, Unqueue lowers it with each buffer removed,
  // and detaching the queue clears both.
  int processed = 0;            // of the oldest queued buffers
  int state = 0x1011;           // AL_INITIAL
  // Indexed by buffer name. Names start at 1, so slot 0 stays empty and 15 buffers are the limit.
  std::vector<std::vector<uint8_t>> data = std::vector<std::vector<uint8_t>>(16);
  std::vector<uint8_t> played;  // data of every buffer unqueued as processed, in order

  static ALFake*& Current() {
    static ALFake* fake = nullptr;
    return fake;
  }
  // Matches by prefix, so a count of "alcMakeContextCurrent" takes in the "(null)" calls too.
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  void Install();
  // The source plays its oldest n buffers to the end.
  void Finish(int n) { processed = std::min<int>(processed + n, static_cast<int>(queue.size())); }
};

namespace al_fake {
inline char g_device, g_context;
inline void Log(const std::string& s) { ALFake::Current()->calls.push_back(s); }
inline std::string Num(long long v) { return std::to_string(v); }

inline void* OpenDevice(const char*) {
  ALFake* f = ALFake::Current();
  Log("alcOpenDevice");
  // The attempt is logged before the fault is applied, so a test can count failed opens;
  // devicesOpen rises on success alone.
  if (f->deviceFails) return nullptr;
  ++f->devicesOpened;
  ++f->devicesOpen;
  return &g_device;
}
inline char CloseDevice(void*) {
  Log("alcCloseDevice");
  --ALFake::Current()->devicesOpen;
  return 1;
}
inline void* CreateContext(void*, const int*) {
  Log("alcCreateContext");
  return ALFake::Current()->contextFails ? nullptr : &g_context;
}
inline char MakeCurrent(void* c) {
  Log(c ? "alcMakeContextCurrent" : "alcMakeContextCurrent(null)");
  ALFake::Current()->currentContext = c;
  return 1;
}
inline void* CurrentContext() { return ALFake::Current()->currentContext; }
inline void* ContextsDevice(void*) { return &g_device; }
inline void DestroyContext(void*) { Log("alcDestroyContext"); }
// Names start at 1 again on each call, so two calls hand out the same names.
inline void GenBuffers(int n, unsigned* out) {
  Log("alGenBuffers " + Num(n));
  for (int i = 0; i < n; ++i) out[i] = 1 + i;
}
inline void GenSources(int n, unsigned* out) {
  Log("alGenSources " + Num(n));
  for (int i = 0; i < n; ++i) out[i] = 9;
}
inline void DeleteSources(int n, const unsigned*) { Log("alDeleteSources " + Num(n)); }
inline void DeleteBuffers(int n, const unsigned*) { Log("alDeleteBuffers " + Num(n)); }
inline void BufferData(unsigned b, int format, const void* data, int size, int freq) {
  Log("alBufferData " + Num(b) + " " + Num(format) + " " + Num(size) + " " + Num(freq));
  auto* p = static_cast<const uint8_t*>(data);
  ALFake::Current()->data[b].assign(p, p + size);
}
inline void Queue(unsigned, int n, const unsigned* b) {
  // One line per call with the first name only, and n must be at least 1; unqueuing logs a line
  // per buffer instead.
  Log("alSourceQueueBuffers " + Num(b[0]));
  for (int i = 0; i < n; ++i) ALFake::Current()->queue.push_back(b[i]);
}
inline void Unqueue(unsigned, int n, unsigned* out) {
  ALFake* f = ALFake::Current();
  // Stops when the processed buffers run out: with n = 3 and two processed, out[2] is left
  // untouched.
  for (int i = 0; i < n && f->processed > 0; ++i) {
    out[i] = f->queue.front();
    f->played.insert(f->played.end(), f->data[out[i]].begin(), f->data[out[i]].end());
    f->queue.erase(f->queue.begin());
    --f->processed;
    Log("alSourceUnqueueBuffers " + Num(out[i]));
  }
}
inline void GetSourcei(unsigned, int param, int* value) {
  ALFake* f = ALFake::Current();
  if (param == kAL_BUFFERS_PROCESSED) *value = f->processed;
  if (param == kAL_BUFFERS_QUEUED) *value = static_cast<int>(f->queue.size());
  if (param == kAL_SOURCE_STATE) *value = f->state;
}
inline void Play(unsigned) {
  Log("alSourcePlay");
  ALFake::Current()->state = kAL_PLAYING;
}
// Changes the state alone: queued buffers stay queued and unprocessed until Sourcei detaches them,
// and detached data does not reach played.
inline void Stop(unsigned) {
  Log("alSourceStop");
  ALFake::Current()->state = 0x1014;  // AL_STOPPED
}
inline void Sourcei(unsigned, int param, int value) {
  Log("alSourcei " + Num(param) + " " + Num(value));
  if (param == kAL_BUFFER && value == 0) {
    ALFake::Current()->queue.clear();
    ALFake::Current()->processed = 0;
  }
}
// Stores any signature under the table's one pointer type; the caller has to cast back to the
// function's true type before calling it.
template <typename F>
vrALProc P(F f) {
  return reinterpret_cast<vrALProc>(f);
}
inline int Loader() { return 1; }
}  // namespace al_fake

inline void ALFake::Install() {
  using namespace al_fake;
  Current() = this;
  vrAL = vrALEntryPoints();
  vrAL.alcOpenDevice = P(OpenDevice);
  vrAL.alcCloseDevice = P(CloseDevice);
  vrAL.alcCreateContext = P(CreateContext);
  vrAL.alcMakeContextCurrent = P(MakeCurrent);
  vrAL.alcGetCurrentContext = P(CurrentContext);
  vrAL.alcGetContextsDevice = P(ContextsDevice);
  vrAL.alcDestroyContext = P(DestroyContext);
  vrAL.alGenBuffers = P(GenBuffers);
  vrAL.alGenSources = P(GenSources);
  vrAL.alDeleteSources = P(DeleteSources);
  vrAL.alDeleteBuffers = P(DeleteBuffers);
  vrAL.alBufferData = P(BufferData);
  vrAL.alSourceQueueBuffers = P(Queue);
  vrAL.alSourceUnqueueBuffers = P(Unqueue);
  vrAL.alGetSourcei = P(GetSourcei);
  vrAL.alSourcePlay = P(Play);
  vrAL.alSourceStop = P(Stop);
  vrAL.alSourcei = P(Sourcei);
  // Loader does nothing but report success, so the entries set above stay in place when the driver
  // asks for the library.
  drv_openal_SetLoader(Loader);
}
