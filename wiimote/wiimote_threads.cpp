// The remote's threads (started through the window layer, one of each kind
// at a time) and the read thread's loop.
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/hid/host_hid.h"
#include "platform/window/glfw.h"
#include "wiimote/wiimote.h"
#include "wiimote/wiimote_internal.h"

using namespace wiimote_internal;

namespace wiimote_internal {

// Going through uint64_t makes the count wrap modulo 2^32, about every 49.7 days; converting an
// out-of-range double straight to uint32_t would be undefined.
uint32_t NowMs() { return static_cast<uint32_t>(static_cast<uint64_t>(NowMsPrecise())); }

double NowMsPrecise() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Our own clock and sleep rather than the window layer's: they keep working
// if the layer is shut down while a remote is still connected.
void SleepMs(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The signed difference keeps this right across the wrap: now = 0x10 and when = 0xFFFFFFF0 give
// 32, so the time is reached. It holds only while the two lie less than 2^31 ms (about 24.8 days)
// apart.
bool TimeReached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

}  // namespace wiimote_internal

bool Wiimote::StartWorker(Worker& worker, void (*body)(void*)) {
  // Held across the creation, so a body that finishes at once blocks in EndWorker until the id is
  // stored, and its cleared flag isn't overwritten.
  std::lock_guard<std::mutex> lock(m_ThreadLock);
  if (worker.running) return true;
  worker.running = true;
  worker.id = glfwCreateThread(body, this);
  if (worker.id < 0) worker.running = false;
  return worker.running;
}

void Wiimote::EndWorker(Worker& worker) {
  std::lock_guard<std::mutex> lock(m_ThreadLock);
  worker.running = false;
  m_ThreadEnded.notify_all();
}

// Returns at once if the worker isn't running. Called from that worker's own body it would never
// return, since only EndWorker after the body clears the flag.
void Wiimote::WaitWorker(Worker& worker) {
  std::unique_lock<std::mutex> lock(m_ThreadLock);
  m_ThreadEnded.wait(lock, [&worker] { return !worker.running; });
}

bool Wiimote::OnReadThread() {
  GLFWthread self = glfwGetThreadID();
  std::lock_guard<std::mutex> lock(m_ThreadLock);
  // The id stays in place after the thread ends, so it counts only while running is set.
  return m_ReadWorker.running && self >= 1 && self == m_ReadWorker.id;
}

void Wiimote::ReadThread(void* self) {
  Wiimote* remote = static_cast<Wiimote*>(self);
  remote->ReadLoop();
  // Has to be the last use of remote: from here a WaitWorker caller may go on.
  remote->EndWorker(remote->m_ReadWorker);
}

void Wiimote::QueueThread(void* self) {
  Wiimote* remote = static_cast<Wiimote*>(self);
  remote->QueueLoop();
  remote->EndWorker(remote->m_QueueWorker);
}

void Wiimote::RumbleThread(void* self) {
  Wiimote* remote = static_cast<Wiimote*>(self);
  remote->RumbleLoop();
  remote->EndWorker(remote->m_RumbleWorker);
}

void Wiimote::SpeakerThread(void* self) {
  Wiimote* remote = static_cast<Wiimote*>(self);
  remote->SpeakerLoop();
  remote->EndWorker(remote->m_SpeakerWorker);
}

void Wiimote::ReadLoop() {
  // m_Device stays until this thread has been waited for, or this thread
  // closes it itself below.
  while (m_Open && !m_Lost) {
    // The timeout lets the loop recheck m_Open and do the timed work below even when the remote
    // sends nothing.
    int wait = m_Device->WaitInput(kReadWaitMs);
    uint32_t now = NowMs();
    if (m_Connected && !m_ExtensionSetupPending && !SpeakerConfigured()) {
      if (TimeReached(now, m_NextStatusMs)) {
        m_NextStatusMs = now + kStatusIntervalMs;
        RequestStatus();
      }
      int type;
      bool board;
      {
        // Copied out so that the lock is released before ProbeMotionPlus runs.
        std::lock_guard<std::mutex> lock(m_StateLock);
        type = m_Internal.extensionType;
        board = m_Internal.extensionConnected && type == WIIMOTE_EXT_BALANCE_BOARD;
      }
      if (!board && type != WIIMOTE_EXT_MOTION_PLUS && type != WIIMOTE_EXT_PARTIALLY_INSERTED &&
          TimeReached(now, m_NextProbeMs)) {
        m_NextProbeMs = now + kProbeIntervalMs;
        ProbeMotionPlus();
      }
    }
    {
      std::lock_guard<std::mutex> lock(m_StateLock);
      if (m_Recording && m_RecordEnd != RecordForever && TimeReached(now, m_RecordEnd))
        m_Recording = false;
    }
    if (wait == host_HidWaitFailed) {
      m_Lost = true;
      break;
    }
    if (wait != host_HidWaitReady) continue;
    int n = m_Device->Read(m_Input, ReportSize);
    if (n < 0) {
      m_Lost = true;
      break;
    }
    if (n == 0) continue;
    // Each report comes at its own length: the parser reads 22 bytes.
    uint8_t report[ReportSize] = {};
    // A short report leaves zeros behind it, not bytes of an earlier, longer one.
    std::memcpy(report, m_Input, static_cast<size_t>(n));
    ParseReport(report);
  }
  TearDown(true);
  WiimoteState snapshot;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    // Recorded whatever notifyMask says; the mask only decides the Notify call, which gets a copy
    // and runs without the lock.
    m_Pending |= WIIMOTE_CONNECTION_LOST;
    snapshot = m_Internal;
  }
  if (notifyMask.load() & WIIMOTE_CONNECTION_LOST) Notify(WIIMOTE_CONNECTION_LOST, snapshot);
}
