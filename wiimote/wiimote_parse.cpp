// Input reports: the report table, buttons, status, accelerometer with its
// at-rest orientation, and the infrared camera's dots.
#include <cmath>
#include <cstring>

#include "wiimote/wiimote.h"
#include "wiimote/wiimote_internal.h"

using namespace wiimote_internal;

namespace {

const float kDegreesPerRadian = 57.29578f;

// Calibrated acceleration of one axis; 0 for a calibration without a span.
float Calibrate(uint8_t raw, uint8_t zero, uint8_t oneG) {
  if (oneG == zero) return 0.0f;
  // With zero 128 and one g at 153, raw 153 gives 1 and raw 103 gives -1.
  return (static_cast<float>(raw) - zero) / (static_cast<float>(oneG) - zero);
}

// Updates `o` from three calibrated axes; true when it was updated.
bool UpdateOrientation(WiimoteOrientation& o, const float a[3]) {
  // Tilt can be read from gravity only when the remote is not being moved. The squared length must
  // therefore lie in 0.8 to 1.2 for two readings in a row; one reading outside starts the run
  // again. updateAge counts the readings since the last update.
  float s = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
  if (s >= 0.8f && s <= 1.2f) {
    if (o.atRestRun < 2) ++o.atRestRun;
  } else {
    o.atRestRun = 0;
  }
  if (o.atRestRun < 2) {
    ++o.updateAge;
    return false;
  }
  // This reading is in range, or the run would be 0, so s is at least 0.8 and the division is
  // sound.
  float n = 1.0f / std::sqrt(s);
  o.x = n * a[0];
  o.y = n * a[1];
  o.z = n * a[2];
  o.pitch = -std::asin(o.y) * kDegreesPerRadian;
  o.roll = std::atan2(o.x, o.z) * kDegreesPerRadian;
  // Upside down, the turn past 90 degrees goes into pitch and roll stays within 90. For y = -0.5
  // and z = -0.87, pitch 30 becomes 150; for x = 0.5 and z = -0.87, roll 150 becomes 30.
  if (o.z < 0) {
    o.pitch = (o.y < 0 ? 180.0f : -180.0f) - o.pitch;
    o.roll = (o.x < 0 ? -180.0f : 180.0f) - o.roll;
  }
  o.updateAge = 0;
  return true;
}

bool SameIR(const WiimoteState& a, const WiimoteState& b) {
  if (a.irMode != b.irMode) return false;
  for (int i = 0; i < 4; ++i) {
    const WiimoteState::Dot &p = a.dots[i], &q = b.dots[i];
    if (p.visible != q.visible || p.rawX != q.rawX || p.rawY != q.rawY || p.x != q.x ||
        p.y != q.y || p.size != q.size)
      return false;
  }
  return true;
}

// x is mirrored: raw 0 gives 1 and raw 1016 gives 0. Raw values above 1016 or 760 fall slightly
// outside 0 to 1. The size is left to the caller.
void PlaceDot(WiimoteState::Dot& dot, int rawX, int rawY) {
  dot.visible = 1;
  dot.rawX = rawX;
  dot.rawY = rawY;
  dot.x = 1.0f - rawX / 1016.0f;
  dot.y = rawY / 760.0f;
}

}  // namespace

namespace wiimote_internal {

uint32_t UpdateAccel(const uint8_t raw[3], uint8_t stored[3], const uint8_t zero[3],
                     const uint8_t oneG[3], float calibrated[3], WiimoteOrientation& o,
                     uint32_t changedFlag, uint32_t orientationFlag) {
  uint32_t changes = 0;
  // Compare before the copy below overwrites the old bytes. Only raw bytes count here, while a
  // remote lying still can report an orientation update with each reading.
  if (std::memcmp(stored, raw, 3) != 0) changes |= changedFlag;
  std::memcpy(stored, raw, 3);
  // Before calibration arrives all axes are 0, so the length test fails and the orientation stays
  // as it was.
  for (int i = 0; i < 3; ++i) calibrated[i] = zero[0] ? Calibrate(raw[i], zero[i], oneG[i]) : 0;
  if (UpdateOrientation(o, calibrated)) changes |= orientationFlag;
  return changes;
}

}  // namespace wiimote_internal

// Parses under m_StateLock, then runs follow-ups and notifies without it, because a callback may
// call RefreshState, which takes the same lock. The mask is read once, so the test that fills the
// snapshot and the one that passes it on always agree.
int Wiimote::ParseReport(const uint8_t report[ReportSize]) {
  uint32_t changes = 0, followUps = 0, mask = notifyMask.load();
  int handled;
  WiimoteState snapshot;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    // The caller's dead zones reach the parser through the public state.
    m_Internal.nunchuk.stick.deadZoneX = state.nunchuk.stick.deadZoneX;
    m_Internal.nunchuk.stick.deadZoneY = state.nunchuk.stick.deadZoneY;
    m_Internal.classic.left.deadZoneX = state.classic.left.deadZoneX;
    m_Internal.classic.left.deadZoneY = state.classic.left.deadZoneY;
    m_Internal.classic.right.deadZoneX = state.classic.right.deadZoneX;
    m_Internal.classic.right.deadZoneY = state.classic.right.deadZoneY;
    handled = ParseLocked(report, changes, followUps);
    // Runs after parsing, so the recorded state already includes this report.
    if (m_Recording && (changes & m_RecordTrigger) && m_RecordList)
      m_RecordList->push_back(WiimoteStateEvent{NowMs() - m_RecordStart, m_Internal});
    // Changes add up until RefreshState collects and clears them.
    m_Pending |= changes;
    if (changes & mask) snapshot = m_Internal;
  }
  RunFollowUps(followUps);
  if (changes & mask) Notify(changes, snapshot);
  return handled;
}

// The caller holds m_StateLock, so the board test is written out here instead of calling
// InternalIsBalanceBoard, which would lock again. Returns 0 for an unknown report id and changes
// nothing.
int Wiimote::ParseLocked(const uint8_t* r, uint32_t& changes, uint32_t& followUps) {
  bool board = m_Internal.extensionConnected && m_Internal.extensionType == WIIMOTE_EXT_BALANCE_BOARD;
  switch (r[0]) {
    case IN_STATUS:
      changes |= ParseStatus(r, followUps);
      // Set after ParseStatus, which has by then marked any new extension as pending setup.
      m_Connected = true;
      return 1;
    case IN_READ_REPLY:
      changes |= ParseButtons(r);
      changes |= ParseReadReply(r, followUps);
      return 1;
    case IN_BUTTONS_ONLY:
      changes |= ParseButtons(r);
      return 1;
    case IN_BUTTONS_ACCEL:
      changes |= ParseButtons(r);
      if (!board) changes |= ParseAccel(r);
      return 1;
    case IN_BUTTONS_EXT8:
      changes |= ParseButtons(r);
      changes |= ParseExtension(r + 3, 8);
      return 1;
    case IN_BUTTONS_ACCEL_IR12:
      changes |= ParseButtons(r);
      // The order of the two calls does not matter, as they write different parts of the state.
      if (!board) changes |= ParseAccel(r) | ParseIR(r);
      return 1;
    case IN_BUTTONS_ACCEL_EXT16:
      changes |= ParseButtons(r);
      // Buttons take bytes 1 and 2 and acceleration bytes 3 to 5, so the extension starts at 6;
      // ten camera bytes move it to 16 in the report below.
      changes |= ParseExtension(r + 6, 16);
      if (!board) changes |= ParseAccel(r);
      return 1;
    case IN_BUTTONS_ACCEL_IR10_EXT6:
      changes |= ParseButtons(r);
      // Six extension bytes: too few for a Balance Board's eight.
      changes |= ParseExtension(r + 16, 6);
      if (!board) changes |= ParseAccel(r) | ParseIR(r);
      return 1;
    default:
      return 0;
  }
}

uint32_t Wiimote::ParseButtons(const uint8_t* r) {
  // Byte 1 is the low half: 0x02 and 0x08 give 0x0802. The mask drops the other bits, which would
  // otherwise show up as button changes.
  uint32_t buttons = (r[1] | (r[2] << 8)) & kButtonMask;
  if (buttons == m_Internal.buttons) return 0;
  m_Internal.buttons = buttons;
  return WIIMOTE_BUTTONS_CHANGED;
}

uint32_t Wiimote::ParseStatus(const uint8_t* r, uint32_t& followUps) {
  WiimoteState& s = m_Internal;
  uint32_t changes = ParseButtons(r);
  if (r[6] != s.batteryRaw) changes |= WIIMOTE_BATTERY_CHANGED;
  s.batteryRaw = r[6];
  s.batteryPercent = static_cast<uint8_t>(r[6] / 2);
  // Byte 3 packs several flags: bit 0 low battery, bit 1 extension, bits 4 to 7 the LEDs. 0x12
  // means an extension is present and the first LED is lit.
  uint8_t low = r[3] & 1;
  // Raised only on the step from normal to low, not with each later status report.
  if (low && !s.batteryLow) changes |= WIIMOTE_BATTERY_DRAINED;
  s.batteryLow = low;
  uint8_t leds = static_cast<uint8_t>(r[3] >> 4);
  if (leds != s.leds) changes |= WIIMOTE_LEDS_CHANGED;
  s.leds = leds;
  uint8_t extension = (r[3] >> 1) & 1;
  if (extension != s.extensionConnected) {
    if (!extension) {
      s.extensionConnected = 0;
      s.extensionType = WIIMOTE_EXT_NONE;
      m_MotionPlusDetected = false;
      m_MotionPlusEnabled = false;
      m_ExtensionSetupPending = false;
      changes |= WIIMOTE_EXTENSION_DISCONNECTED;
    } else {
      s.extensionConnected = 1;
      // Setup is left to a follow-up that ParseReport runs after unlocking. Until the pending flag
      // clears, SetLEDs ignores its calls.
      m_ExtensionSetupPending = true;
      followUps |= FollowExtensionSetup;
    }
  }
  return changes;
}

uint32_t Wiimote::ParseAccel(const uint8_t* r) {
  WiimoteState& s = m_Internal;
  return UpdateAccel(r + 3, s.accelRaw, s.accelZero, s.accelOneG, s.accel, s.orientation,
                     WIIMOTE_ACCEL_CHANGED, WIIMOTE_ORIENTATION_CHANGED);
}

uint32_t Wiimote::ParseIR(const uint8_t* r) {
  WiimoteState& s = m_Internal;
  if (s.irMode == 0 || (s.irMode == 3 && m_MotionPlusEnabled)) return 0;
  // Keeps the old dots, since the parsing below overwrites them in place.
  WiimoteState before;
  before.irMode = s.irMode;
  std::memcpy(before.dots, s.dots, sizeof s.dots);
  const uint8_t* b = r + 6;
  if (s.irMode == 1) {
    // Each block holds two dots in five bytes, with the middle byte h carrying the top two bits of
    // all four coordinates. With b[0] = 32 and h = 0x90, the first dot has x = 32 + 256 = 288 and
    // y = b[1] + 512.
    for (int block = 0; block < 2; ++block, b += 5) {
      WiimoteState::Dot& first = s.dots[block * 2];
      WiimoteState::Dot& second = s.dots[block * 2 + 1];
      uint8_t h = b[2];
      // Two low bytes of 255 mean no dot. Only visible is cleared; the old coordinates stay.
      if (b[0] == 255 && b[1] == 255)
        first.visible = 0;
      else
        PlaceDot(first, b[0] + ((h >> 4) & 3) * 256, b[1] + (h >> 6) * 256);
      if (b[3] == 255 && b[4] == 255)
        second.visible = 0;
      else
        PlaceDot(second, b[3] + (h & 3) * 256, b[4] + ((h >> 2) & 3) * 256);
    }
  } else {
    for (int i = 0; i < 4; ++i, b += 3) {
      WiimoteState::Dot& dot = s.dots[i];
      if (b[0] == 255 && b[1] == 255 && b[2] == 255) {
        dot.visible = 0;
        continue;
      }
      // The third byte holds y's top bits, then x's, then a size from 0 to 15.
      PlaceDot(dot, b[0] + ((b[2] >> 4) & 3) * 256, b[1] + (b[2] >> 6) * 256);
      dot.size = b[2] & 15;
    }
  }
  // Compares values, so a camera report that repeats the same dots raises no change.
  return SameIR(before, s) ? 0u : uint32_t{WIIMOTE_IR_CHANGED};
}
