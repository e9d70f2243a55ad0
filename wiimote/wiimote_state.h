// The state of one Wii remote as the driver keeps it (twice: the internal
// record the report parser writes, and the public copy callers read after
// Wiimote::RefreshState), the change flags a parse returns and the extension
// types.
#pragma once
#include <cstdint>

// Change flags: what a parse or a connection event changed.
enum WiimoteChange : uint32_t {
  WIIMOTE_CONNECTED = 0x1,
  WIIMOTE_CONNECTION_LOST = 0x2,
  WIIMOTE_BATTERY_CHANGED = 0x4,
  WIIMOTE_BATTERY_DRAINED = 0x8,
  WIIMOTE_LEDS_CHANGED = 0x10,
  WIIMOTE_BUTTONS_CHANGED = 0x20,
  WIIMOTE_ACCEL_CHANGED = 0x40,
  WIIMOTE_ORIENTATION_CHANGED = 0x80,
  WIIMOTE_IR_CHANGED = 0x100,
  WIIMOTE_NUNCHUK_CONNECTED = 0x200,
  WIIMOTE_NUNCHUK_BUTTONS_CHANGED = 0x400,
  WIIMOTE_NUNCHUK_ACCEL_CHANGED = 0x800,
  WIIMOTE_NUNCHUK_ORIENTATION_CHANGED = 0x1000,
  WIIMOTE_NUNCHUK_STICK_CHANGED = 0x2000,
  WIIMOTE_CLASSIC_CONNECTED = 0x4000,
  WIIMOTE_CLASSIC_BUTTONS_CHANGED = 0x8000,
  WIIMOTE_CLASSIC_LSTICK_CHANGED = 0x10000,
  WIIMOTE_CLASSIC_RSTICK_CHANGED = 0x20000,
  WIIMOTE_CLASSIC_TRIGGERS_CHANGED = 0x40000,
  WIIMOTE_BALANCE_CONNECTED = 0x80000,
  WIIMOTE_BALANCE_WEIGHT_CHANGED = 0x100000,
  WIIMOTE_MOTIONPLUS_DETECTED = 0x200000,
  WIIMOTE_MOTIONPLUS_ENABLED = 0x400000,
  WIIMOTE_MOTIONPLUS_SPEED_CHANGED = 0x800000,
  WIIMOTE_MOTIONPLUS_EXTENSION_CONNECTED = 0x1000000,
  WIIMOTE_MOTIONPLUS_EXTENSION_DISCONNECTED = 0x2000000,
  WIIMOTE_EXTENSION_DISCONNECTED = 0x4000000,
  WIIMOTE_EXTENSION_PARTIALLY_INSERTED = 0x8000000,
};

enum WiimoteExtension {
  WIIMOTE_EXT_NONE = 0,
  WIIMOTE_EXT_NUNCHUK = 1,
  WIIMOTE_EXT_CLASSIC = 2,
  WIIMOTE_EXT_GUITAR = 3,
  WIIMOTE_EXT_DRUMS = 4,
  WIIMOTE_EXT_BALANCE_BOARD = 5,
  WIIMOTE_EXT_MOTION_PLUS = 6,
  WIIMOTE_EXT_PARTIALLY_INSERTED = 7,
};

// Gravity's direction once the accelerometer has been at rest (about 1 g)
// for two reports in a row.
struct WiimoteOrientation {
  float x, y, z;          // normalised
  uint32_t updateAge;     // reports since the last update
  float pitch, roll;      // degrees
  uint8_t atRestRun;      // at-rest reports in a row
};

// Calibration of one stick: minimum, centre and maximum per axis.
struct WiimoteStickCalibration {
  uint8_t minX, midX, maxX;
  uint8_t minY, midY, maxY;
};

// One stick: raw values, calibrated -1..1 values and the caller's dead zones
// (0 < d < 1 turns |v| < d into 0 and rescales the rest).
struct WiimoteStick {
  uint8_t rawX, rawY;
  float x, y;
  float deadZoneX, deadZoneY;
};

struct WiimoteState {
  uint32_t buttons;  // the remote's buttons, masked with 0x9F1F
  uint8_t batteryRaw;
  uint8_t batteryPercent;  // raw / 2
  uint8_t batteryLow;
  uint8_t leds;  // bits 0-3

  uint8_t accelRaw[3];   // x, y, z, 0..255
  uint8_t accelZero[3];  // calibration: at 0 g
  uint8_t accelOneG[3];  // calibration: at 1 g
  float accel[3];        // in g
  WiimoteOrientation orientation;

  uint8_t irMode;  // 0 off, 1 basic, 3 extended
  struct Dot {
    uint8_t visible;
    int32_t rawX;  // 0..1023
    int32_t rawY;  // 0..767
    float x, y;    // 0..1, x mirrored
    uint8_t size;  // extended mode only
  } dots[4];

  uint8_t rumble;
  struct Speaker {
    uint8_t enabled, muted, rateIndex, volume;
  } speaker;

  uint8_t extensionConnected;
  uint8_t extensionType;  // WiimoteExtension

  struct Nunchuk {
    uint8_t accelZero[3], accelOneG[3];
    WiimoteStickCalibration stickCal;
    uint8_t accelRaw[3];
    float accel[3];
    WiimoteOrientation orientation;
    WiimoteStick stick;
    uint8_t c, z;
  } nunchuk;

  struct Classic {
    WiimoteStickCalibration leftCal, rightCal;
    uint8_t triggerMinL, triggerMaxL, triggerMinR, triggerMaxR;
    uint16_t buttons;
    WiimoteStick left, right;
    uint8_t triggerRawL, triggerRawR;
    float triggerL, triggerR;  // 0..1
  } classic;

  // Sensors in the order of the board's reports.
  struct BalanceBoard {
    uint16_t cal0[4], cal17[4], cal34[4];  // raw values at 0, 17 and 34 kg
    uint16_t raw[4];
    float zero[4], zeroTotal;  // kilograms taken as nothing on the board
    float kg[4], kgTotal;
    float lb[4], lbTotal;
  } balance;

  struct MotionPlus {
    uint16_t rawYaw, rawPitch, rawRoll;  // 14-bit
    float yaw, pitch, roll;              // degrees per second
    uint8_t extensionPlugged;            // an extension in the Motion Plus
  } motionPlus;
};
