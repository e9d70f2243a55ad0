// Report ids, addresses and small helpers shared by the driver's files.
#pragma once
#include <cstdint>

#include "wiimote/wiimote_state.h"

namespace wiimote_internal {

// Output reports.
enum : uint8_t {
  OUT_LEDS = 0x11,
  OUT_TYPE = 0x12,
  OUT_IR = 0x13,
  OUT_SPEAKER_ENABLE = 0x14,
  OUT_STATUS = 0x15,
  OUT_WRITE_MEMORY = 0x16,
  OUT_READ_MEMORY = 0x17,
  OUT_SPEAKER_DATA = 0x18,
  OUT_SPEAKER_MUTE = 0x19,
  OUT_IR2 = 0x1A,
};

// Input reports.
enum : uint8_t {
  IN_STATUS = 0x20,
  IN_READ_REPLY = 0x21,
  IN_BUTTONS_ONLY = 0x30,
  IN_BUTTONS_ACCEL = 0x31,
  IN_BUTTONS_EXT8 = 0x32,
  IN_BUTTONS_ACCEL_IR12 = 0x33,
  IN_BUTTONS_ACCEL_EXT16 = 0x35,
  IN_BUTTONS_ACCEL_IR10_EXT6 = 0x37,
};

// Bits of output report byte 1.
enum : uint8_t { OUT_RUMBLE_BIT = 0x01, OUT_ON = 0x04 };

// Memory and registers (top byte 0x04: registers).
enum : uint32_t {
  ADDR_ACCEL_CALIBRATION = 0x0016,
  REG_EXTENSION_INIT1 = 0x04A400F0,
  REG_EXTENSION_INIT2 = 0x04A400FB,
  REG_EXTENSION_ID = 0x04A400FA,
  REG_EXTENSION_CALIBRATION = 0x04A40020,
  REG_BALANCE_CALIBRATION = 0x04A40024,
  REG_MOTIONPLUS_ID = 0x04A600FA,
  REG_MOTIONPLUS_INIT = 0x04A600F0,
  REG_MOTIONPLUS_ENABLE = 0x04A600FE,
  REG_IR = 0x04B00030,
  REG_IR_SENSITIVITY1 = 0x04B00000,
  REG_IR_SENSITIVITY2 = 0x04B0001A,
  REG_IR_MODE = 0x04B00033,
  REG_SPEAKER_RESET = 0x04A20009,
  REG_SPEAKER_START = 0x04A20001,
  REG_SPEAKER_CONFIG = 0x04A20001,
  REG_SPEAKER_GO = 0x04A20008,
};

// The low 16 bits of the addresses as memory-read replies give them.
enum : uint16_t {
  REPLY_ACCEL_CALIBRATION = 0x0016,
  REPLY_EXTENSION_CALIBRATION = 0x0020,
  REPLY_BALANCE_CALIBRATION = 0x0024,
  REPLY_BALANCE_CALIBRATION_34KG = 0x0034,
  REPLY_IDENTIFICATION = 0x00FA,
};

const uint16_t kButtonMask = 0x9F1F;
const int kStatusIntervalMs = 1000;
const int kProbeIntervalMs = 1000;
const int kReadWaitMs = 500;
const int kConnectReplyWaitMs = 500;
const int kConnectPollMs = 10;
const int kSamplesPerReport = 40;  // 20 bytes of 4-bit codes

// Copies three raw accelerometer bytes into `stored`, calibrates them (all
// 0 while calibration zero x is 0) and updates the orientation; returns
// changedFlag and orientationFlag as they apply.
uint32_t UpdateAccel(const uint8_t raw[3], uint8_t stored[3], const uint8_t zero[3],
                     const uint8_t oneG[3], float calibrated[3], WiimoteOrientation& o,
                     uint32_t changedFlag, uint32_t orientationFlag);

// Kilograms on one Balance Board sensor from its calibration at 0, 17 and
// 34 kg; 0 while the calibration does not rise.
float BalanceKg(uint16_t raw, uint16_t c0, uint16_t c17, uint16_t c34);

// A monotonic clock in milliseconds (NowMs wraps like a 32-bit tick count)
// and a sleep.
uint32_t NowMs();
double NowMsPrecise();
void SleepMs(uint32_t milliseconds);
// `now` is at or past `when`, across the wrap.
bool TimeReached(uint32_t now, uint32_t when);

// Yamaha 4-bit ADPCM as the remote's speaker decodes it, from `count` 16-bit
// values (unsigned ones are shifted by 32768 first).
void EncodeSpeakerSamples(const uint16_t* words, uint32_t count, bool isSigned,
                          uint8_t* out);

}  // namespace wiimote_internal
