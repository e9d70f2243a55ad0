// The Wii remote driver as the engine's input device sees it: one object per
// remote, connected on request, whose public state the device reads after
// RefreshState. This build has no driver behind it yet: no remote is ever
// found (wiimote_placeholder.cpp).
#pragma once
#include <cstdint>

// What the input device reads of a remote's state.
struct WiimoteState {
  uint32_t buttons;  // remote and extension buttons
  uint8_t accelRaw[3];  // x, y, z, 0..255
  struct Dot {
    uint8_t visible;
    int32_t rawX;  // 0..1023
    int32_t rawY;  // 0..767
  } dots[4];
  uint8_t extensionConnected;
  uint8_t extensionType;
  float stickX, stickY;  // extension stick, -1..1
};

class Wiimote {
 public:
  enum { ReportButtonsAccelIR = 0x33, ReportButtonsAccelIRExt = 0x37, BalanceBoard = 5 };

  Wiimote();
  virtual ~Wiimote();

  bool Connect(int index, int flags);
  bool IsConnected() const;
  bool IsBalanceBoard() const;
  bool MotionPlusDetected() const;
  bool MotionPlusEnabled() const;
  bool EnableMotionPlus();
  bool DisableMotionPlus();
  void SetReportType(int type, int continuous);
  void SetLEDs(uint8_t bits);
  void SetRumble(bool on);
  // Copies the internal state into `state`; returns the change flags.
  uint32_t RefreshState();
  bool ConnectionLost() const;

  WiimoteState state;  // public copy
};
