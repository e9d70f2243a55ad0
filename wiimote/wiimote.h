// The Wii remote driver: one Wiimote object per remote. Connect finds the
// remote among the host's HID devices (platform/hid/host_hid.h), opens it and
// starts its read thread, which parses every input report into the internal
// state under the state lock; RefreshState copies that state into the public
// `state` for the caller. Output reports (LEDs, report type, rumble, memory
// and registers, the speaker) go out by one of two write methods: plain
// interrupt writes, or set-output-report requests sent by a queue thread.
// A connected remote also runs a rumble timer thread and a speaker thread
// once they are asked for. Threads come from the window layer (glfwInit must
// have run before Connect).
//
// The public state belongs to the caller's thread; the driver writes it only
// in RefreshState and CalibrateAtRest. Set its dead zones before Connect or
// through SetDeadZones while connected.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <vector>

#include "wiimote/wiimote_state.h"

class host_HidDevice;
class host_HidHost;

// A sample for the speaker: 4-bit ADPCM codes, two per byte, the first in
// the high nibble.
struct WiimoteSample {
  std::vector<uint8_t> data;
  uint32_t samples = 0;
  uint8_t rateIndex = 0;  // 1..9, see Wiimote::SpeakerRate
};

// One recorded state: the time of its parse and the state after it.
struct WiimoteStateEvent {
  uint32_t timeMs;
  WiimoteState state;
};
typedef std::list<WiimoteStateEvent> WiimoteRecording;

class Wiimote {
 public:
  // Input report types the remote can be asked for.
  enum ReportType {
    IN_BUTTONS = 0x30,
    IN_BUTTONS_BALANCE_BOARD = 0x32,
    IN_BUTTONS_ACCEL_IR = 0x33,
    IN_BUTTONS_ACCEL_EXT = 0x35,
    IN_BUTTONS_ACCEL_IR_EXT = 0x37,
  };
  enum {
    ReportSize = 22,  // every report, in and out
    BalanceBoard = WIIMOTE_EXT_BALANCE_BOARD,
    VendorId = 0x057E,
    ProductId = 0x0306,
    ConnectUseSetOutputReport = 1,  // Connect flag: write method 1 at once
    WriteMethodWrite = 0,
    WriteMethodSetOutputReport = 1,
    QueueSlots = 128,
    SpeakerRateCount = 10,
  };
  static const uint32_t DefaultNotifyMask = 0x7FFFFFE;  // every change but "connected"
  static const uint32_t RecordForever = 0xFFFFFFFF;     // a recording without an end
  typedef void (*ChangedCallback)(Wiimote* remote, uint32_t changes, const WiimoteState& state);

  Wiimote();
  virtual ~Wiimote();
  Wiimote(const Wiimote&) = delete;
  Wiimote& operator=(const Wiimote&) = delete;

  // Called on the read thread (or Connect's caller) after each parse or
  // connection event whose change flags meet notifyMask, with a copy of the
  // internal state; then changedCallback when set. The base does nothing.
  // A subclass that overrides it disconnects in its own destructor, so the
  // read thread never calls into a half-destroyed object.
  virtual void ChangedNotifier(uint32_t changes, const WiimoteState& state);

  // index -1 takes the first remote found, n > 0 the n-th; flags
  // ConnectUseSetOutputReport asks for write method 1 straight away. True
  // when a remote answered; false leaves nothing open.
  bool Connect(int index, int flags);
  // Resets the remote's outputs (unless the connection was lost), closes it
  // and waits until every thread of this remote has ended.
  void Disconnect();

  // The change flags gathered since the last call (0 when none), after
  // copying the internal state into `state` (keeping its six dead zones).
  uint32_t RefreshState();
  bool IsConnected() const;
  bool ConnectionLost() const;
  bool MotionPlusDetected() const;
  bool MotionPlusEnabled() const;
  bool IsBalanceBoard() const;  // from the public state
  int WriteMethod() const;
  // Remotes connected in this process.
  static int ConnectedCount();

  // A connected Balance Board takes its current load as nothing.
  void CalibrateAtRest();
  // Sets the six stick dead zones of the public state under the state lock
  // (nunchuk x, y; classic left x, y; classic right x, y).
  void SetDeadZones(const float zones[6]);

  // Appends (time, state) to `list` after every parse whose change flags
  // meet `triggerMask`, for `durationMs` (RecordForever: until stopped).
  // Read the list once the recording has ended or been stopped.
  void RecordState(WiimoteRecording& list, uint32_t durationMs, uint32_t triggerMask);
  void StopRecording();

  // Parses one input report (its first byte the report id) into the
  // internal state: 1 for a handled report, 0 for an unknown one (nothing
  // changes). Runs on the read thread; tests and tools may call it on an
  // object that is not connected.
  int ParseReport(const uint8_t report[ReportSize]);

  // Output reports. Most need a connected remote and do nothing otherwise.
  void SetLEDs(uint8_t bits);  // bits 0-3
  void SetReportType(int type, int continuous);
  void SetRumble(bool on);
  void RumbleFor(uint32_t milliseconds);
  bool RequestStatus();
  bool ReadMemory(uint32_t address, uint16_t size);
  bool WriteMemory(uint32_t address, uint8_t size, const uint8_t* data);  // size <= 16
  bool WriteRegister(uint32_t address, uint8_t value);
  bool EnableMotionPlus();
  bool DisableMotionPlus();

  // The speaker.
  void SetSpeaker(bool on);
  void MuteSpeaker(bool on);
  bool PlayTone(int rateIndex, int volume);
  // rateIndex 0 plays at the sample's own rate. The sample must stay alive
  // until it has been played, another is played or the remote disconnects.
  bool PlaySample(const WiimoteSample& sample, int volume, int rateIndex = 0);
  // Mono 16-bit PCM at one of the nine speaker rates (within 100 Hz).
  static bool LoadSpeakerWav(const char* fileName, WiimoteSample& sample);
  // 16-bit samples, native byte order, signed or unsigned.
  static bool LoadSpeakerRaw(const char* fileName, bool isSigned, int rateIndex,
                             WiimoteSample& sample);
  // Hz of a rate index, 0 for index 0 or one out of range.
  static int SpeakerRate(int rateIndex);

  WiimoteState state;  // the public copy
  std::atomic<uint32_t> notifyMask{DefaultNotifyMask};
  std::atomic<ChangedCallback> changedCallback{nullptr};

 private:
  struct Worker {
    int id = -1;
    bool running = false;  // guarded by m_ThreadLock
  };
  // What a parse asks to be sent once the state lock is released.
  enum FollowUp {
    FollowExtensionSetup = 0x1,
    FollowReadExtensionCalibration = 0x2,
    FollowReadBalanceCalibration = 0x4,
    FollowRequestStatus = 0x8,
    FollowPartialPause = 0x10,
    FollowBalanceReportType = 0x20,
  };

  // wiimote_connect.cpp
  bool OpenAndConnect(host_HidHost* host, const char* path, bool wantSetOutputReport,
                      bool haveSetOutputReport);
  bool TryWriteMethod(int method);
  void ResetOutputs();
  void TearDown(bool onReadThread);
  void Notify(uint32_t changes, const WiimoteState& snapshot);
  // wiimote_threads.cpp
  bool StartWorker(Worker& worker, void (*body)(void*));
  void EndWorker(Worker& worker);
  void WaitWorker(Worker& worker);
  bool OnReadThread();
  static void ReadThread(void* self);
  static void QueueThread(void* self);
  static void RumbleThread(void* self);
  static void SpeakerThread(void* self);
  void ReadLoop();
  void QueueLoop();
  void RumbleLoop();
  void SpeakerLoop();
  // wiimote_parse*.cpp (state lock held)
  int ParseLocked(const uint8_t* report, uint32_t& changes, uint32_t& followUps);
  uint32_t ParseButtons(const uint8_t* report);
  uint32_t ParseStatus(const uint8_t* report, uint32_t& followUps);
  uint32_t ParseAccel(const uint8_t* report);
  uint32_t ParseIR(const uint8_t* report);
  uint32_t ParseReadReply(const uint8_t* report, uint32_t& followUps);
  uint32_t ParseIdentification(const uint8_t* data, uint32_t& followUps);
  uint32_t ParseExtension(const uint8_t* bytes, int count);
  uint32_t ParseNunchuk(const uint8_t* e);
  uint32_t ParseClassic(const uint8_t* e);
  uint32_t ParseBalance(const uint8_t* e);
  uint32_t ParseMotionPlus(const uint8_t* e);
  void RunFollowUps(uint32_t followUps);
  // wiimote_output.cpp
  bool WriteReport(uint8_t* report);  // sets the rumble bit; 22 bytes
  bool SendNow(const uint8_t* report);
  bool Enqueue(const uint8_t* report);
  void MarkLost();
  bool SendSimple(uint8_t id, uint8_t value);
  // wiimote_setup.cpp
  void EnableIR(int mode);
  void DisableIR();
  void StartExtensionSetup();
  void ProbeMotionPlus();
  void ReadAccelCalibration();
  // wiimote_speaker.cpp
  bool ConfigureSpeaker(int rateIndex, int volume, const WiimoteSample* sample);
  bool InternalIsBalanceBoard();
  bool SpeakerConfigured();

  host_HidDevice* m_Device = nullptr;  // writers hold m_DeviceLock
  std::mutex m_DeviceLock;
  std::mutex m_ConnLock;  // one tear-down at a time
  std::atomic<bool> m_Open{false};  // the handle is valid
  bool m_Counted = false;           // in s_ConnectedCount; guarded by m_ConnLock
  std::atomic<int> m_WriteMethod{WriteMethodWrite};

  std::atomic<bool> m_Connected{false}, m_Connecting{false}, m_MotionPlusSwitchOn{false},
      m_ExtensionSetupPending{false}, m_Lost{false}, m_MotionPlusDetected{false},
      m_MotionPlusEnabled{false}, m_BalanceZeroPending{false};
  std::atomic<int> m_ReportType{IN_BUTTONS};
  // Held from the balance board check to the type's report going out: the
  // read thread may identify a board and send its own type meanwhile, and
  // that one must be the last the remote receives.
  std::mutex m_ReportTypeLock;

  uint8_t m_Input[ReportSize];  // the read thread's buffer

  std::mutex m_StateLock;
  WiimoteState m_Internal;  // the parser's record
  uint32_t m_Pending = 0;   // change flags since the last RefreshState
  std::atomic<uint32_t> m_NextStatusMs{0}, m_NextProbeMs{0};
  std::atomic<int> m_ProbeCount{0};

  std::mutex m_QueueLock;
  uint8_t (*m_Queue)[ReportSize] = nullptr;  // QueueSlots reports, made on first use
  int m_QueueHead = 0, m_QueueTail = 0;

  std::mutex m_ThreadLock;
  std::condition_variable m_ThreadEnded;
  Worker m_ReadWorker, m_QueueWorker, m_RumbleWorker, m_SpeakerWorker;

  std::atomic<uint8_t> m_Rumble{0};
  std::atomic<uint32_t> m_RumbleDeadline{0};  // ms, 0 = none

  // Guarded by m_StateLock.
  const WiimoteSample* m_SpeakerSample = nullptr;
  uint32_t m_SpeakerGeneration = 0;  // raised by each configuration

  // Guarded by m_StateLock.
  bool m_Recording = false;
  WiimoteRecording* m_RecordList = nullptr;
  uint32_t m_RecordStart = 0, m_RecordEnd = 0, m_RecordTrigger = 0;

  static std::atomic<int> s_LiveObjects;
  static std::atomic<int> s_ConnectedCount;
};
