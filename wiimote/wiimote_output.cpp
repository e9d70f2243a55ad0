// Output reports and the two ways out: interrupt writes (method 0) or the
// queue of set-output-report requests sent by the queue thread (method 1).
#include <cstring>

#include "platform/hid/host_hid.h"
#include "wiimote/wiimote.h"
#include "wiimote/wiimote_internal.h"

using namespace wiimote_internal;

namespace {
const uint32_t kQueueFullWaitMs = 1000;  // a producer's longest wait for room
}  // namespace

// Failures before the first status reply do not count. OpenAndConnect may try a second write
// method, and a loss marked by the first would make it reject the connection.
void Wiimote::MarkLost() {
  if (m_Connected) m_Lost = true;
}

// Changes the caller's buffer: bit 0 of byte 1 carries the motor state in each report, so sending
// one for another purpose does not stop a running rumble.
bool Wiimote::WriteReport(uint8_t* report) {
  if (!m_Open) return false;
  report[1] = static_cast<uint8_t>((report[1] & ~OUT_RUMBLE_BIT) | (m_Rumble ? OUT_RUMBLE_BIT : 0));
  if (m_WriteMethod == WriteMethodSetOutputReport) return Enqueue(report);
  return SendNow(report);
}

bool Wiimote::SendNow(const uint8_t* report) {
  bool sent = false;
  {
    // Held across the write because TearDown deletes the device under the same lock.
    std::lock_guard<std::mutex> lock(m_DeviceLock);
    if (m_Device && m_Open) sent = m_Device->Write(report, ReportSize);
  }
  if (!sent) MarkLost();
  return sent;
}

// True means queued, not sent. The report is copied, so the caller's buffer may go out of scope.
bool Wiimote::Enqueue(const uint8_t* report) {
  if (!StartWorker(m_QueueWorker, QueueThread)) return false;
  uint32_t start = NowMs();
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(m_QueueLock);
      if (!m_Queue) m_Queue = new uint8_t[QueueSlots][ReportSize];
      int next = (m_QueueTail + 1) % QueueSlots;
      // One slot stays unused, since head equal to tail means empty. The ring holds QueueSlots - 1
      // reports.
      if (next != m_QueueHead) {
        std::memcpy(m_Queue[m_QueueTail], report, ReportSize);
        m_QueueTail = next;
        return true;
      }
    }
    // Full: wait for the queue thread, but not for ever.
    if (!m_Open || m_Lost || NowMs() - start >= kQueueFullWaitMs) return false;
    SleepMs(1);
  }
}

// The queue lock is released during the device call, so producers can go on adding. The head moves
// only after the call, which keeps a failed report for another try and lets TearDown take an empty
// queue to mean that no report is still being sent.
void Wiimote::QueueLoop() {
  uint8_t report[ReportSize];
  while (m_Open) {
    bool have = false;
    {
      std::lock_guard<std::mutex> lock(m_QueueLock);
      if (m_Queue && m_QueueHead != m_QueueTail) {
        std::memcpy(report, m_Queue[m_QueueHead], ReportSize);
        have = true;
      }
    }
    if (have) {
      int result;
      {
        std::lock_guard<std::mutex> lock(m_DeviceLock);
        result = m_Device ? m_Device->SetOutputReport(report, ReportSize) : host_HidOutputFailed;
      }
      // An unsupported request is dropped like a sent one; otherwise it would block the reports
      // behind it.
      bool sent = result == host_HidOutputSent || result == host_HidOutputUnsupported;
      if (result == host_HidOutputFailed) MarkLost();
      if (sent) {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_QueueHead = (m_QueueHead + 1) % QueueSlots;
      }
    }
    SleepMs(1);
  }
}

bool Wiimote::SendSimple(uint8_t id, uint8_t value) {
  uint8_t report[ReportSize] = {id, value};
  return WriteReport(report);
}

void Wiimote::SetLEDs(uint8_t bits) {
  if (!m_Connected || m_ExtensionSetupPending) return;
  bits &= 15;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    // Stored before sending, so a status report that returns the same LEDs raises no change.
    m_Internal.leds = bits;
  }
  SendSimple(OUT_LEDS, static_cast<uint8_t>(bits << 4));
}

// Takes m_StateLock, which is not recursive: never call it with that lock held.
bool Wiimote::InternalIsBalanceBoard() {
  std::lock_guard<std::mutex> lock(m_StateLock);
  return m_Internal.extensionConnected && m_Internal.extensionType == WIIMOTE_EXT_BALANCE_BOARD;
}

void Wiimote::SetReportType(int type, int continuous) {
  if (!m_Connected) return;
  std::lock_guard<std::mutex> typeLock(m_ReportTypeLock);
  if (InternalIsBalanceBoard() && type != IN_BUTTONS_BALANCE_BOARD) return;
  m_ReportType = type;
  // The camera mode must match the layout ParseIR reads: mode 3 uses three bytes a dot, mode 1
  // five bytes a pair, which leaves room for extension bytes.
  if (type == IN_BUTTONS_ACCEL_IR)
    EnableIR(3);
  else if (type == IN_BUTTONS_ACCEL_IR_EXT)
    EnableIR(1);
  else
    DisableIR();
  uint8_t report[ReportSize] = {OUT_TYPE, static_cast<uint8_t>(continuous ? OUT_ON : 0),
                                static_cast<uint8_t>(type)};
  WriteReport(report);
}

// The reply matters more than the result: parsing it sets m_Connected, which TryWriteMethod polls.
bool Wiimote::RequestStatus() { return SendSimple(OUT_STATUS, 0); }

namespace {
// High byte first: 0x04A400F0 becomes 04 A4 00 F0. WriteReport later replaces bit 0 of the first
// byte with the rumble bit.
void PutAddress(uint8_t* report, uint32_t address) {
  report[1] = static_cast<uint8_t>(address >> 24);
  report[2] = static_cast<uint8_t>(address >> 16);
  report[3] = static_cast<uint8_t>(address >> 8);
  report[4] = static_cast<uint8_t>(address);
}
}  // namespace

// Only sends the request; the data comes later as a read reply, handled by ParseReadReply.
bool Wiimote::ReadMemory(uint32_t address, uint16_t size) {
  uint8_t report[ReportSize] = {OUT_READ_MEMORY};
  PutAddress(report, address);
  report[5] = static_cast<uint8_t>(size >> 8);
  report[6] = static_cast<uint8_t>(size);
  return WriteReport(report);
}

bool Wiimote::WriteMemory(uint32_t address, uint8_t size, const uint8_t* data) {
  // Data starts at byte 6 and has room for 16 bytes. Null data is accepted only with size 0.
  if (size > 16 || (size && !data)) return false;
  uint8_t report[ReportSize] = {OUT_WRITE_MEMORY};
  PutAddress(report, address);
  report[5] = size;
  if (size) std::memcpy(report + 6, data, size);
  return WriteReport(report);
}

bool Wiimote::WriteRegister(uint32_t address, uint8_t value) {
  return WriteMemory(address, 1, &value);
}
