// Construction, finding and connecting a remote, tearing the connection
// down, and the state hand-over to the caller.
#include <cstring>

#include "platform/hid/host_hid.h"
#include "wiimote/wiimote.h"
#include "wiimote/wiimote_internal.h"

using namespace wiimote_internal;

namespace {
const int kMaxDevices = 64;
const uint32_t kResetPauseMs = 150;
const uint32_t kCalibrationWaitMs = 300;
const uint32_t kQueueDrainMs = 3000;  // longest wait for queued reports at disconnect

// The six dead zones a reset or a copy keeps.
struct DeadZones {
  float v[6];
  explicit DeadZones(const WiimoteState& s)
      : v{s.nunchuk.stick.deadZoneX, s.nunchuk.stick.deadZoneY, s.classic.left.deadZoneX,
          s.classic.left.deadZoneY,  s.classic.right.deadZoneX, s.classic.right.deadZoneY} {}
  explicit DeadZones(const float zones[6]) { std::memcpy(v, zones, sizeof v); }
  void Put(WiimoteState& s) const {
    s.nunchuk.stick.deadZoneX = v[0];
    s.nunchuk.stick.deadZoneY = v[1];
    s.classic.left.deadZoneX = v[2];
    s.classic.left.deadZoneY = v[3];
    s.classic.right.deadZoneX = v[4];
    s.classic.right.deadZoneY = v[5];
  }
};

// Copies `from` into `to`, keeping the dead zones of `to`.
void CopyKeepingDeadZones(WiimoteState& to, const WiimoteState& from) {
  DeadZones keep(to);
  to = from;
  keep.Put(to);
}

void ClearKeepingDeadZones(WiimoteState& s) { CopyKeepingDeadZones(s, WiimoteState{}); }
}  // namespace

std::atomic<int> Wiimote::s_LiveObjects{0};
std::atomic<int> Wiimote::s_ConnectedCount{0};

Wiimote::Wiimote() : state{}, m_Input{}, m_Internal{} { ++s_LiveObjects; }

Wiimote::~Wiimote() {
  Disconnect();
  std::lock_guard<std::mutex> lock(m_QueueLock);
  delete[] m_Queue;
  --s_LiveObjects;
}

void Wiimote::ChangedNotifier(uint32_t, const WiimoteState&) {}

void Wiimote::Notify(uint32_t changes, const WiimoteState& snapshot) {
  ChangedNotifier(changes, snapshot);
  if (ChangedCallback callback = changedCallback.load()) callback(this, changes, snapshot);
}

int Wiimote::ConnectedCount() { return s_ConnectedCount.load(); }
bool Wiimote::IsConnected() const { return m_Connected; }
bool Wiimote::ConnectionLost() const { return m_Lost; }
bool Wiimote::MotionPlusDetected() const { return m_MotionPlusDetected; }
bool Wiimote::MotionPlusEnabled() const { return m_MotionPlusEnabled; }
int Wiimote::WriteMethod() const { return m_WriteMethod; }
bool Wiimote::IsBalanceBoard() const {
  return state.extensionConnected && state.extensionType == WIIMOTE_EXT_BALANCE_BOARD;
}

bool Wiimote::Connect(int index, int flags) {
  Disconnect();
  host_HidHost* host = host_HidGetHost();
  host_HidDeviceInfo list[kMaxDevices];
  int count = host->ListDevices(list, kMaxDevices);
  bool haveSetOutputReport = host->HasSetOutputReport();
  m_Connecting = true;
  bool connected = false;
  int remotes = 0;
  for (int i = 0; i < count && !connected; ++i) {
    if (list[i].vendor != VendorId || list[i].product != ProductId) continue;
    ++remotes;
    if (index != -1 && remotes != index) continue;
    connected = OpenAndConnect(host, list[i].path, (flags & ConnectUseSetOutputReport) != 0,
                               haveSetOutputReport);
  }
  m_Connecting = false;
  if (!connected) return false;
  if (notifyMask.load() & WIIMOTE_CONNECTED) {
    WiimoteState snapshot;
    {
      std::lock_guard<std::mutex> lock(m_StateLock);
      snapshot = m_Internal;
    }
    Notify(WIIMOTE_CONNECTED, snapshot);
  }
  return true;
}

bool Wiimote::TryWriteMethod(int method) {
  m_WriteMethod = method;
  RequestStatus();
  for (int waited = 0; waited < kConnectReplyWaitMs; waited += kConnectPollMs) {
    if (m_Connected) return true;
    SleepMs(kConnectPollMs);
  }
  return m_Connected;
}

bool Wiimote::OpenAndConnect(host_HidHost* host, const char* path, bool wantSetOutputReport,
                             bool haveSetOutputReport) {
  host_HidDevice* device = host->Open(path);
  if (!device) return false;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    ClearKeepingDeadZones(m_Internal);
    ClearKeepingDeadZones(state);
    m_Pending = 0;
  }
  std::memset(m_Input, 0, sizeof m_Input);
  m_Lost = false;
  m_Connected = false;
  m_Rumble = 0;
  m_ReportType = IN_BUTTONS;
  // No periodic requests while connecting.
  m_NextStatusMs = m_NextProbeMs = NowMs() + kStatusIntervalMs;
  {
    std::lock_guard<std::mutex> lock(m_ConnLock);
    std::lock_guard<std::mutex> deviceLock(m_DeviceLock);
    m_Device = device;
    m_Open = true;
  }
  if (!StartWorker(m_ReadWorker, ReadThread)) {
    Disconnect();
    return false;
  }
  bool connected;
  if (wantSetOutputReport && haveSetOutputReport) {
    connected = TryWriteMethod(WriteMethodSetOutputReport);
  } else {
    connected = TryWriteMethod(WriteMethodWrite);
    if (!connected && haveSetOutputReport) connected = TryWriteMethod(WriteMethodSetOutputReport);
  }
  if (connected) {
    ResetOutputs();
    ReadAccelCalibration();
    SleepMs(kCalibrationWaitMs);
  }
  {
    std::lock_guard<std::mutex> lock(m_ConnLock);
    // The read thread may have lost the remote meanwhile.
    connected = connected && m_Open && !m_Lost;
    if (connected) {
      m_Counted = true;
      ++s_ConnectedCount;
    }
  }
  if (!connected) {
    Disconnect();
    return false;
  }
  m_BalanceZeroPending = true;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    CopyKeepingDeadZones(state, m_Internal);
  }
  uint32_t now = NowMs();
  m_NextStatusMs = now + kStatusIntervalMs;
  m_NextProbeMs = now + kProbeIntervalMs;
  m_ProbeCount = 1;
  return true;
}

void Wiimote::ResetOutputs() {
  if (m_MotionPlusEnabled) DisableMotionPlus();
  SetReportType(InternalIsBalanceBoard() ? IN_BUTTONS_BALANCE_BOARD : IN_BUTTONS, 0);
  SetRumble(false);
  SetLEDs(0);
  SetSpeaker(false);
  SleepMs(kResetPauseMs);
}

void Wiimote::Disconnect() {
  bool onReadThread = OnReadThread();
  TearDown(onReadThread);
  if (onReadThread) return;
  // A read thread that closed the connection itself may still be leaving,
  // and a worker started by a write racing that close leaves at once.
  WaitWorker(m_ReadWorker);
  WaitWorker(m_QueueWorker);
  WaitWorker(m_RumbleWorker);
  WaitWorker(m_SpeakerWorker);
}

void Wiimote::TearDown(bool onReadThread) {
  std::unique_lock<std::mutex> conn(m_ConnLock);
  if (!m_Device) {
    // Nothing open (a status report parsed by hand may still have marked it
    // connected): the rumble and speaker threads must see it is not.
    if (!onReadThread) m_Connected = false;
    return;
  }
  // Another thread is tearing down and waits for this (read) thread.
  if (onReadThread && !m_Open) return;
  if (m_Counted) {
    m_Counted = false;
    --s_ConnectedCount;
    if (!m_Lost) ResetOutputs();
  }
  // Let the queue thread send what waits (the resets above), unless the
  // remote is gone.
  if (m_WriteMethod == WriteMethodSetOutputReport) {
    uint32_t start = NowMs();
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        if (!m_Queue || m_QueueHead == m_QueueTail) break;
      }
      if (m_Lost || NowMs() - start >= kQueueDrainMs) break;
      SleepMs(1);
    }
  }
  m_Open = false;
  m_Device->Wake();
  if (!onReadThread) {
    // The read thread may be waiting for m_ConnLock to learn it should go.
    conn.unlock();
    WaitWorker(m_ReadWorker);
    conn.lock();
  }
  // The rumble and speaker threads run while connected: clear it first.
  m_Connected = false;
  WaitWorker(m_QueueWorker);
  WaitWorker(m_RumbleWorker);
  WaitWorker(m_SpeakerWorker);
  {
    std::lock_guard<std::mutex> lock(m_QueueLock);
    delete[] m_Queue;
    m_Queue = nullptr;
    m_QueueHead = m_QueueTail = 0;
  }
  {
    std::lock_guard<std::mutex> lock(m_DeviceLock);
    delete m_Device;
    m_Device = nullptr;
  }
  m_ExtensionSetupPending = false;
  m_MotionPlusSwitchOn = false;
  m_MotionPlusDetected = false;
  m_MotionPlusEnabled = false;
  m_Rumble = 0;
  m_RumbleDeadline = 0;
  std::lock_guard<std::mutex> lock(m_StateLock);
  // The public state belongs to the caller: the read thread leaves it to
  // the next RefreshState.
  ClearKeepingDeadZones(m_Internal);
  if (!onReadThread) ClearKeepingDeadZones(state);
  m_Pending = 0;
  m_SpeakerSample = nullptr;
  m_Recording = false;
}

uint32_t Wiimote::RefreshState() {
  std::lock_guard<std::mutex> lock(m_StateLock);
  uint32_t changes = m_Pending;
  if (!changes) return 0;
  CopyKeepingDeadZones(state, m_Internal);
  m_Pending = 0;
  return changes;
}

void Wiimote::SetDeadZones(const float zones[6]) {
  std::lock_guard<std::mutex> lock(m_StateLock);
  DeadZones(zones).Put(state);
}

void Wiimote::CalibrateAtRest() {
  if (!m_Connected || !InternalIsBalanceBoard()) return;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    WiimoteState::BalanceBoard& b = m_Internal.balance;
    b.zeroTotal = 0;
    for (int i = 0; i < 4; ++i)
      b.zeroTotal += b.zero[i] = BalanceKg(b.raw[i], b.cal0[i], b.cal17[i], b.cal34[i]);
    std::memcpy(state.balance.zero, b.zero, sizeof b.zero);
    state.balance.zeroTotal = b.zeroTotal;
  }
  RefreshState();
}

void Wiimote::RecordState(WiimoteRecording& list, uint32_t durationMs, uint32_t triggerMask) {
  bool running;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    running = m_Recording;
  }
  if (running) StopRecording();
  std::lock_guard<std::mutex> lock(m_StateLock);
  m_RecordList = &list;
  m_RecordStart = NowMs();
  m_RecordEnd = durationMs == RecordForever ? RecordForever : m_RecordStart + durationMs;
  // The end marker itself is never a real end time.
  if (m_RecordEnd == RecordForever && durationMs != RecordForever) --m_RecordEnd;
  m_RecordTrigger = triggerMask;
  m_Recording = true;
}

void Wiimote::StopRecording() {
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    m_Recording = false;
  }
  SleepMs(10);
}
