// Set-up sequences: the infrared camera, the extension and Motion Plus
// registers, calibration reads, and what a parse asks to be sent.
#include "wiimote/wiimote.h"
#include "wiimote/wiimote_internal.h"

using namespace wiimote_internal;

namespace {
const uint8_t kIRSensitivity1[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x90, 0x00, 0xC0};
const uint8_t kIRSensitivity2[2] = {0x40, 0x00};
const uint8_t kIREnable = 0x08;
const uint32_t kIRSettleMs = 25;
const uint8_t kExtensionInit1 = 0x55;
const uint8_t kExtensionInit2 = 0x00;
const uint8_t kMotionPlusActivate = 0x04;
const uint32_t kMotionPlusSettleMs = 500;
const uint32_t kPartialInsertPauseMs = 50;
}  // namespace

void Wiimote::EnableIR(int mode) {
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    m_Internal.irMode = static_cast<uint8_t>(mode);
  }
  SendSimple(OUT_IR, OUT_ON);
  SendSimple(OUT_IR2, OUT_ON);
  WriteRegister(REG_IR, kIREnable);
  if (m_Open) SleepMs(kIRSettleMs);  // the camera needs it; nothing to wait for unopened
  WriteMemory(REG_IR_SENSITIVITY1, sizeof kIRSensitivity1, kIRSensitivity1);
  WriteMemory(REG_IR_SENSITIVITY2, sizeof kIRSensitivity2, kIRSensitivity2);
  WriteRegister(REG_IR_MODE, static_cast<uint8_t>(mode));
}

void Wiimote::DisableIR() {
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    m_Internal.irMode = 0;
  }
  SendSimple(OUT_IR, 0);
  SendSimple(OUT_IR2, 0);
}

void Wiimote::StartExtensionSetup() {
  m_ExtensionSetupPending = true;
  // Those writes would switch a Motion Plus that is being switched on off.
  if (!m_MotionPlusSwitchOn) {
    WriteRegister(REG_EXTENSION_INIT1, kExtensionInit1);
    WriteRegister(REG_EXTENSION_INIT2, kExtensionInit2);
  }
  ReadMemory(REG_EXTENSION_ID, 6);
}

void Wiimote::ProbeMotionPlus() {
  ++m_ProbeCount;
  ReadMemory(REG_MOTIONPLUS_ID, 6);
}

void Wiimote::ReadAccelCalibration() { ReadMemory(ADDR_ACCEL_CALIBRATION, 7); }

bool Wiimote::EnableMotionPlus() {
  if (!m_MotionPlusDetected) return false;
  if (m_MotionPlusEnabled) return true;
  m_ExtensionSetupPending = true;
  m_MotionPlusSwitchOn = true;
  WriteRegister(REG_MOTIONPLUS_INIT, kExtensionInit1);
  WriteRegister(REG_MOTIONPLUS_ENABLE, kMotionPlusActivate);
  SleepMs(kMotionPlusSettleMs);
  return true;
}

bool Wiimote::DisableMotionPlus() {
  if (!m_MotionPlusDetected || !m_MotionPlusEnabled) return false;
  m_MotionPlusSwitchOn = false;
  WriteRegister(REG_EXTENSION_INIT1, kExtensionInit1);
  return true;
}

void Wiimote::RunFollowUps(uint32_t followUps) {
  if (!followUps) return;
  if (followUps & FollowExtensionSetup) StartExtensionSetup();
  if (followUps & FollowReadExtensionCalibration) ReadMemory(REG_EXTENSION_CALIBRATION, 16);
  if (followUps & FollowReadBalanceCalibration) ReadMemory(REG_BALANCE_CALIBRATION, 24);
  if (followUps & FollowBalanceReportType) SetReportType(IN_BUTTONS_BALANCE_BOARD, 0);
  // A half-inserted extension is asked about again, not too often.
  if ((followUps & FollowPartialPause) && m_Open) SleepMs(kPartialInsertPauseMs);
  if (followUps & FollowRequestStatus) RequestStatus();
}
