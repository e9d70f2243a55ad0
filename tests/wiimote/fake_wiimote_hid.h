// A pretend HID host holding pretend Wii remotes, for the driver's tests.
// A FakeRemote records every output report (and the channel it came by),
// answers status requests with a status report and memory reads with read
// replies (from its byte map, error 7 where nothing is mapped), stores
// memory writes, and sends reports at their own short length as hidraw
// does. Tests push input reports and unplug it; all of it is thread-safe.
#pragma once
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hid/host_hid.h"

struct FakeSentReport {
  std::vector<uint8_t> bytes;  // 22
  bool viaSetOutputReport;
};

class FakeRemote {
 public:
  // Settings (set before Connect).
  bool answersWrite = true;      // interrupt writes reach the remote
  bool answersSetOutput = true;  // set-output-report requests reach it
  bool writeFails = false;       // Write reports failure
  int busyAnswers = 0;           // set-output-report answers "busy" this often first
  uint8_t battery = 0xC8;
  uint8_t extensionBit = 0;      // status byte 3 bit 1
  uint16_t buttons = 0;

  void Map(uint32_t address, std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (size_t i = 0; i < bytes.size(); ++i) memory[address + static_cast<uint32_t>(i)] = bytes[i];
  }
  // Queues an input report (sent at the length given).
  void Push(std::vector<uint8_t> report) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Input.push_back(std::move(report));
    m_Changed.notify_all();
  }
  void Unplug() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Unplugged = true;
    m_Changed.notify_all();
  }
  std::vector<FakeSentReport> Sent() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Sent;
  }
  std::vector<FakeSentReport> SentWithId(uint8_t id) {
    std::vector<FakeSentReport> out;
    for (FakeSentReport& r : Sent())
      if (r.bytes[0] == id) out.push_back(r);
    return out;
  }
  void ClearSent() {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Sent.clear();
  }
  int Opened() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Opened;
  }
  int Closed() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Closed;
  }
  // Reports written or requested while no handle was open.
  int SentAfterClose() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SentAfterClose;
  }
  uint8_t Memory(uint32_t address) {
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = memory.find(address);
    return it == memory.end() ? 0 : it->second;
  }

  // Device side (called by FakeHidDevice).
  int WaitInput(int milliseconds, int& wakes) {
    std::unique_lock<std::mutex> lock(m_Lock);
    bool any = m_Changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] {
      return wakes > 0 || m_Unplugged || !m_Input.empty();
    });
    if (!any) return host_HidWaitTimeout;
    if (wakes > 0) {
      --wakes;
      return host_HidWaitWoken;
    }
    return m_Unplugged ? host_HidWaitFailed : host_HidWaitReady;
  }
  void Wake(int& wakes) {
    std::lock_guard<std::mutex> lock(m_Lock);
    ++wakes;
    m_Changed.notify_all();
  }
  int Read(uint8_t* report, int size) {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Unplugged) return -1;
    if (m_Input.empty()) return 0;
    std::vector<uint8_t> r = m_Input.front();
    m_Input.pop_front();
    int n = static_cast<int>(r.size()) < size ? static_cast<int>(r.size()) : size;
    std::memcpy(report, r.data(), static_cast<size_t>(n));
    return n;
  }
  bool Write(const uint8_t* report, int size) {
    std::lock_guard<std::mutex> lock(m_Lock);
    CountIfClosed();
    m_Sent.push_back({std::vector<uint8_t>(report, report + size), false});
    if (m_Unplugged || writeFails) return false;
    if (answersWrite) Answer(report);
    return true;
  }
  int SetOutputReport(const uint8_t* report, int size) {
    std::lock_guard<std::mutex> lock(m_Lock);
    CountIfClosed();
    if (m_Unplugged) return host_HidOutputFailed;
    if (busyAnswers > 0) {
      --busyAnswers;
      return host_HidOutputBusy;
    }
    m_Sent.push_back({std::vector<uint8_t>(report, report + size), true});
    if (answersSetOutput) Answer(report);
    return host_HidOutputSent;
  }
  void CountOpen() {
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_Opened;
    m_Unplugged = false;
  }
  void CountClose() {
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_Closed;
  }

 private:
  // Callers hold m_Lock.
  void CountIfClosed() {
    if (m_Closed >= m_Opened) ++m_SentAfterClose;
  }
  void Answer(const uint8_t* r) {
    uint8_t b1 = static_cast<uint8_t>(buttons), b2 = static_cast<uint8_t>(buttons >> 8);
    switch (r[0]) {
      case 0x11:
        m_Leds = r[1] >> 4;
        break;
      case 0x15:
        m_Input.push_back({0x20, b1, b2, static_cast<uint8_t>((m_Leds << 4) | (extensionBit << 1)),
                           0, 0, battery});
        break;
      case 0x16: {
        uint32_t address = Address(r);
        for (int i = 0; i < r[5] && i < 16; ++i) memory[address + i] = r[6 + i];
        break;
      }
      case 0x17: {
        uint32_t address = Address(r);
        int left = (r[5] << 8) | r[6];
        while (left > 0) {
          int n = left < 16 ? left : 16;
          bool mapped = true;
          for (int i = 0; i < n; ++i) mapped = mapped && memory.count(address + i);
          std::vector<uint8_t> reply = {0x21, b1, b2, static_cast<uint8_t>(((n - 1) << 4) | (mapped ? 0 : 7)),
                                        static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
          if (!mapped) {
            m_Input.push_back(reply);
            break;
          }
          for (int i = 0; i < n; ++i) reply.push_back(memory[address + i]);
          m_Input.push_back(reply);
          address += n;
          left -= n;
        }
        break;
      }
      default:
        break;
    }
    m_Changed.notify_all();
  }
  // Bytes 1-4 big-endian, without the rumble bit of byte 1.
  static uint32_t Address(const uint8_t* r) {
    return (uint32_t{r[1]} << 24 | uint32_t{r[2]} << 16 | uint32_t{r[3]} << 8 | r[4]) & ~0x01000000u;
  }

  std::mutex m_Lock;
  std::condition_variable m_Changed;
  std::deque<std::vector<uint8_t>> m_Input;
  std::vector<FakeSentReport> m_Sent;
  std::map<uint32_t, uint8_t> memory;
  bool m_Unplugged = false;
  int m_Opened = 0, m_Closed = 0, m_SentAfterClose = 0;
  uint8_t m_Leds = 0;
};

class FakeHidDevice : public host_HidDevice {
 public:
  explicit FakeHidDevice(FakeRemote* remote) : m_Remote(remote) { remote->CountOpen(); }
  ~FakeHidDevice() override { m_Remote->CountClose(); }
  int WaitInput(int milliseconds) override { return m_Remote->WaitInput(milliseconds, m_Wakes); }
  int Read(uint8_t* report, int size) override { return m_Remote->Read(report, size); }
  bool Write(const uint8_t* report, int size) override { return m_Remote->Write(report, size); }
  int SetOutputReport(const uint8_t* report, int size) override {
    return m_Remote->SetOutputReport(report, size);
  }
  void Wake() override { m_Remote->Wake(m_Wakes); }

 private:
  FakeRemote* m_Remote;
  int m_Wakes = 0;  // guarded by the remote's lock
};

class FakeHidHost : public host_HidHost {
 public:
  bool hasSetOutputReport = true;

  FakeHidHost() { m_Silent.answersWrite = m_Silent.answersSetOutput = false; }

  // A device on the list; `remote` null for one that opens but never answers.
  void Add(const char* path, uint16_t vendor, uint16_t product, FakeRemote* remote) {
    Entry e{};
    std::snprintf(e.info.path, sizeof e.info.path, "%s", path);
    e.info.vendor = vendor;
    e.info.product = product;
    e.remote = remote ? remote : &m_Silent;
    m_Entries.push_back(e);
  }
  int ListDevices(host_HidDeviceInfo* list, int max) override {
    int n = 0;
    for (const Entry& e : m_Entries)
      if (n < max) list[n++] = e.info;
    return n;
  }
  host_HidDevice* Open(const char* path) override {
    for (const Entry& e : m_Entries)
      if (std::strcmp(e.info.path, path) == 0) return new FakeHidDevice(e.remote);
    return nullptr;
  }
  bool HasSetOutputReport() override { return hasSetOutputReport; }

 private:
  struct Entry {
    host_HidDeviceInfo info;
    FakeRemote* remote;
  };
  std::vector<Entry> m_Entries;
  FakeRemote m_Silent;
};

// Polls `done` every millisecond for up to `ms`; its last answer.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 3000) {
  for (int i = 0; i < ms; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}
