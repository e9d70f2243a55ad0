// Memory-read replies (calibrations, extension identification) and the
// extension bytes of the Nunchuk, the Classic Controller and its guitar and
// drum variants, the Balance Board and the Motion Plus.
#include <cstring>

#include "wiimote/wiimote.h"
#include "wiimote/wiimote_internal.h"

using namespace wiimote_internal;

namespace {

// Decodes what the remote sends back into m_Internal and returns flags for what changed.
// Identification bytes settle extensionType, and that type then decides how a calibration reply is
// read and which parser gets the extension bytes of later reports. So identification has to come
// before calibration, and calibration before the scaled values mean anything. Commands are not
// sent from here: bits added to followUps ask RunFollowUps to send the next read or request. A
// connected flag is returned once calibration has arrived, not when the type is recognised.
const float kPoundsPerKg = 2.2046225f;
const int kMotionPlusCentre = 8063;
const float kMotionPlusSlowScale = 0.05f;
const float kMotionPlusFastScale = 0.25f;

uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

float ApplyDeadZone(float v, float d) {
  // Written as a negated range test so that a NaN dead zone also leaves v unchanged, as 0, 1 and
  // anything outside them do.
  if (!(d > 0.0f && d < 1.0f)) return v;
  if (v > -d && v < d) return 0.0f;
  // Rescaling from the edge of the zone avoids a jump there: with d = 0.2, v = 0.2 gives 0, 0.6
  // gives 0.5 and 1 still gives 1.
  return (v - (v < 0 ? -d : d)) / (1.0f - d);
}

float CalibrateAxis(uint8_t raw, uint8_t min, uint8_t mid, uint8_t max, float deadZone) {
  float v = 0.0f;
  // A maximum of 0 means no calibration has been stored yet, and equal ends would divide by zero;
  // both leave the axis at 0. With min 28, mid 128 and max 228, raw 178 gives 50 / 200 * 2 = 0.5.
  // The result is not clamped, so a raw value past the calibrated end exceeds 1.
  if (max != 0 && max != min)
    v = (static_cast<float>(raw) - mid) / (static_cast<float>(max) - min) * 2.0f;
  return ApplyDeadZone(v, deadZone);
}

// Stores a stick's raw values and its calibrated ones; true when either
// changed.
bool UpdateStick(WiimoteStick& stick, const WiimoteStickCalibration& cal, uint8_t rawX,
                 uint8_t rawY) {
  float x = CalibrateAxis(rawX, cal.minX, cal.midX, cal.maxX, stick.deadZoneX);
  float y = CalibrateAxis(rawY, cal.minY, cal.midY, cal.maxY, stick.deadZoneY);
  // The calibrated values are compared too, so a new dead zone or calibration counts as a change
  // even when the stick has not moved.
  bool changed = rawX != stick.rawX || rawY != stick.rawY || x != stick.x || y != stick.y;
  stick.rawX = rawX;
  stick.rawY = rawY;
  stick.x = x;
  stick.y = y;
  return changed;
}

// Six bytes, ordered maximum, minimum, centre for X and then for Y. The divisor brings 8-bit
// calibration down to the resolution of the reports: 255 / 4 = 63 for a 6-bit axis, 255 / 8 = 31
// for a 5-bit one.
void SetStickCalibration(WiimoteStickCalibration& cal, const uint8_t* d, int divisor) {
  cal.maxX = static_cast<uint8_t>(d[0] / divisor);
  cal.minX = static_cast<uint8_t>(d[1] / divisor);
  cal.midX = static_cast<uint8_t>(d[2] / divisor);
  cal.maxY = static_cast<uint8_t>(d[3] / divisor);
  cal.minY = static_cast<uint8_t>(d[4] / divisor);
  cal.midY = static_cast<uint8_t>(d[5] / divisor);
}

bool Matches(const uint8_t* d, const uint8_t* id, int n) { return std::memcmp(d, id, n) == 0; }

}  // namespace

namespace wiimote_internal {

// Kilograms on one sensor from its calibration at 0, 17 and 34 kg; 0 while
// the calibration does not rise.
float BalanceKg(uint16_t raw, uint16_t c0, uint16_t c17, uint16_t c34) {
  if (c34 <= c17 || c17 <= c0) return 0.0f;
  // Two straight lines meet at 17 kg. With calibration 1000, 2000 and 3100, raw 2550 gives 17 + 17
  // * 550 / 1100 = 25.5 kg, and raw 1500 gives 8.5 kg on the lower line. A raw value below c0
  // comes out negative.
  if (raw >= c17) return 17.0f + 17.0f * (raw - c17) / static_cast<float>(c34 - c17);
  return 17.0f * (static_cast<float>(raw) - c0) / static_cast<float>(c17 - c0);
}

}  // namespace wiimote_internal

// The error code is the low half of r[3], the address follows in r[4] and r[5], and the data
// starts at r[6]. Bits are added to followUps and none are cleared, so the caller must initialise
// it.
uint32_t Wiimote::ParseReadReply(const uint8_t* r, uint32_t& followUps) {
  WiimoteState& s = m_Internal;
  int error = r[3] & 0x0F;
  uint16_t address = BigEndian16(r + 4);
  const uint8_t* d = r + 6;
  if (error & 8) return 0;
  if (error) {
    // While a probe from ProbeMotionPlus is outstanding, an error is taken as its answer: no
    // Motion Plus there. An active Motion Plus answers at the ordinary extension address instead,
    // so a failed probe must not clear its flags.
    if (m_ProbeCount > 0) {
      --m_ProbeCount;
      if (s.extensionType != WIIMOTE_EXT_MOTION_PLUS) {
        m_MotionPlusDetected = false;
        m_MotionPlusEnabled = false;
      }
    }
    return 0;
  }
  uint32_t changes = 0;
  switch (address) {
    case REPLY_ACCEL_CALIBRATION:
      std::memcpy(s.accelZero, d, 3);
      std::memcpy(s.accelOneG, d + 4, 3);
      return 0;
    case REPLY_EXTENSION_CALIBRATION:
    case REPLY_BALANCE_CALIBRATION:
      // The same addresses hold different layouts for different extensions, so the type stored by
      // ParseIdentification picks the decoding.
      switch (s.extensionType) {
        case WIIMOTE_EXT_NUNCHUK: {
          WiimoteState::Nunchuk& n = s.nunchuk;
          std::memcpy(n.accelZero, d, 3);
          std::memcpy(n.accelOneG, d + 4, 3);
          SetStickCalibration(n.stickCal, d + 8, 1);
          changes |= WIIMOTE_NUNCHUK_CONNECTED;
          break;
        }
        case WIIMOTE_EXT_CLASSIC:
        case WIIMOTE_EXT_GUITAR:
        case WIIMOTE_EXT_DRUMS: {
          WiimoteState::Classic& c = s.classic;
          SetStickCalibration(c.leftCal, d, 4);
          SetStickCalibration(c.rightCal, d + 6, 8);
          // The trigger range is fixed, not read from the reply: the reports carry five bits per
          // trigger, 0 to 31.
          c.triggerMinL = c.triggerMinR = 0;
          c.triggerMaxL = c.triggerMaxR = 31;
          changes |= WIIMOTE_CLASSIC_CONNECTED;
          break;
        }
        case WIIMOTE_EXT_BALANCE_BOARD:
          // 0 kg and 17 kg here; the 34 kg values come in the next packet.
          for (int i = 0; i < 4; ++i) {
            s.balance.cal0[i] = BigEndian16(d + 2 * i);
            s.balance.cal17[i] = BigEndian16(d + 8 + 2 * i);
          }
          // Setup stays pending and no connected flag is returned, because BalanceKg gives 0 until
          // the 34 kg values are in as well.
          return 0;
        case WIIMOTE_EXT_MOTION_PLUS:
          // No calibration bytes are used; the reply itself confirms that the Motion Plus now
          // answers as the extension. Clearing m_MotionPlusSwitchOn lets StartExtensionSetup write
          // its init registers again.
          m_MotionPlusEnabled = true;
          m_MotionPlusSwitchOn = false;
          changes |= WIIMOTE_MOTIONPLUS_ENABLED;
          break;
        default:
          return 0;
      }
      m_ExtensionSetupPending = false;
      return changes;
    case REPLY_BALANCE_CALIBRATION_34KG:
      if (s.extensionType != WIIMOTE_EXT_BALANCE_BOARD) return 0;
      for (int i = 0; i < 4; ++i) s.balance.cal34[i] = BigEndian16(d + 2 * i);
      // All three calibration points are now stored, so the board's own report type can be asked
      // for.
      followUps |= FollowBalanceReportType;
      m_ExtensionSetupPending = false;
      return WIIMOTE_BALANCE_CONNECTED;
    case REPLY_IDENTIFICATION:
      return ParseIdentification(d, followUps);
    default:
      return 0;
  }
}

uint32_t Wiimote::ParseIdentification(const uint8_t* d, uint32_t& followUps) {
  static const uint8_t kMotionPlusInactive[4] = {0x00, 0x00, 0xA6, 0x20};
  static const uint8_t kExtension[4] = {0x00, 0x00, 0xA4, 0x20};
  static const uint8_t kDrums[6] = {0x01, 0x00, 0xA4, 0x20, 0x01, 0x03};
  static const uint8_t kUnplugged[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  WiimoteState& s = m_Internal;
  uint16_t kind = static_cast<uint16_t>((d[4] << 8) | d[5]);
  // An inactive Motion Plus answers the probe at its own registers. extensionType is left alone,
  // since another extension may be in use at the same time, and the detected flag is returned on
  // the first sighting only.
  if (Matches(d, kMotionPlusInactive, 4) && (kind == 0x0005 || kind == 0x0405)) {
    uint32_t changes = m_MotionPlusDetected ? 0u : uint32_t{WIIMOTE_MOTIONPLUS_DETECTED};
    m_MotionPlusDetected = true;
    if (m_ProbeCount > 0) --m_ProbeCount;
    return changes;
  }
  if (Matches(d, kUnplugged, 6)) {
    // The first such answer asks for status at once. A repeat also asks for a pause, which keeps
    // the status and identification cycle from spinning while the plug stays half in.
    if (s.extensionType == WIIMOTE_EXT_PARTIALLY_INSERTED) followUps |= FollowPartialPause;
    s.extensionType = WIIMOTE_EXT_PARTIALLY_INSERTED;
    s.extensionConnected = 0;
    m_MotionPlusEnabled = false;
    followUps |= FollowRequestStatus;
    return WIIMOTE_EXTENSION_PARTIALLY_INSERTED;
  }
  int type = WIIMOTE_EXT_NONE;
  // Drums share their last two bytes with the guitar, 0x0103, and differ in the first byte, so
  // they fail this four-byte match and need the full six-byte one below.
  if (Matches(d, kExtension, 4)) {
    switch (kind) {
      case 0x0405: type = WIIMOTE_EXT_MOTION_PLUS; break;
      case 0x0000: type = WIIMOTE_EXT_NUNCHUK; break;
      case 0x0101: type = WIIMOTE_EXT_CLASSIC; break;
      case 0x0103: type = WIIMOTE_EXT_GUITAR; break;
      case 0x0402: type = WIIMOTE_EXT_BALANCE_BOARD; break;
      default: break;
    }
  } else if (Matches(d, kDrums, 6)) {
    type = WIIMOTE_EXT_DRUMS;
  }
  // An unknown identification, or the type already set, asks for nothing, so calibration is not
  // read again for an extension that stayed in place.
  if (type == WIIMOTE_EXT_NONE || type == s.extensionType) return 0;
  s.extensionType = static_cast<uint8_t>(type);
  if (type == WIIMOTE_EXT_MOTION_PLUS) {
    m_MotionPlusDetected = true;
    followUps |= FollowReadExtensionCalibration;
  } else if (type == WIIMOTE_EXT_BALANCE_BOARD) {
    followUps |= FollowReadBalanceCalibration;
  } else {
    m_MotionPlusEnabled = false;
    followUps |= FollowReadExtensionCalibration;
  }
  return 0;
}

// A report with too few extension bytes for the current type is ignored and leaves the state as it
// was. The Balance Board needs 8 bytes for its four 16-bit sensors, the others 6.
uint32_t Wiimote::ParseExtension(const uint8_t* bytes, int count) {
  switch (m_Internal.extensionType) {
    case WIIMOTE_EXT_NUNCHUK:
      return count >= 6 ? ParseNunchuk(bytes) : 0;
    case WIIMOTE_EXT_CLASSIC:
    case WIIMOTE_EXT_GUITAR:
    case WIIMOTE_EXT_DRUMS:
      return count >= 6 ? ParseClassic(bytes) : 0;
    case WIIMOTE_EXT_BALANCE_BOARD:
      return count >= 8 ? ParseBalance(bytes) : 0;
    case WIIMOTE_EXT_MOTION_PLUS:
      return count >= 6 ? ParseMotionPlus(bytes) : 0;
    default:
      return 0;
  }
}

uint32_t Wiimote::ParseNunchuk(const uint8_t* e) {
  WiimoteState::Nunchuk& n = m_Internal.nunchuk;
  uint32_t changes = 0;
  if (UpdateStick(n.stick, n.stickCal, e[0], e[1])) changes |= WIIMOTE_NUNCHUK_STICK_CHANGED;
  changes |= UpdateAccel(e + 2, n.accelRaw, n.accelZero, n.accelOneG, n.accel, n.orientation,
                         WIIMOTE_NUNCHUK_ACCEL_CHANGED, WIIMOTE_NUNCHUK_ORIENTATION_CHANGED);
  // The button bits are active low: a 0 bit means pressed.
  uint8_t c = (e[5] & 2) ? 0 : 1, z = (e[5] & 1) ? 0 : 1;
  if (c != n.c || z != n.z) changes |= WIIMOTE_NUNCHUK_BUTTONS_CHANGED;
  n.c = c;
  n.z = z;
  return changes;
}

uint32_t Wiimote::ParseClassic(const uint8_t* e) {
  WiimoteState::Classic& c = m_Internal.classic;
  uint32_t changes = 0;
  // Buttons are active low here too, so inverting makes 1 mean pressed: bytes 0xEF and 0xFF give
  // 0x0010.
  uint16_t buttons = static_cast<uint16_t>(~(e[4] | (e[5] << 8)));
  if (buttons != c.buttons) changes |= WIIMOTE_CLASSIC_BUTTONS_CHANGED;
  c.buttons = buttons;
  if (UpdateStick(c.left, c.leftCal, e[0] & 0x3F, e[1] & 0x3F))
    changes |= WIIMOTE_CLASSIC_LSTICK_CHANGED;
  // The right stick's X is scattered over the spare top bits of three bytes: bits 4-3 from e[0],
  // 2-1 from e[1] and 0 from e[2]. For 0xC0, 0x40 and 0x80 that is 24 + 2 + 1 = 27.
  uint8_t rightX = static_cast<uint8_t>((e[2] >> 7) | ((e[1] & 0xC0) >> 5) | ((e[0] & 0xC0) >> 3));
  if (UpdateStick(c.right, c.rightCal, rightX, e[2] & 0x1F))
    changes |= WIIMOTE_CLASSIC_RSTICK_CHANGED;
  // The left trigger is split as well: e[2] = 0x40 supplies 16 and e[3] = 0x60 supplies 3, giving
  // 19.
  uint8_t left = static_cast<uint8_t>(((e[2] & 0x60) >> 2) | (e[3] >> 5));
  uint8_t right = e[3] & 0x1F;
  if (left != c.triggerRawL || right != c.triggerRawR) changes |= WIIMOTE_CLASSIC_TRIGGERS_CHANGED;
  c.triggerRawL = left;
  c.triggerRawR = right;
  int spanL = c.triggerMaxL - c.triggerMinL, spanR = c.triggerMaxR - c.triggerMinR;
  // The span is 0 until calibration has set the maximum, and the trigger then reads 0 instead of
  // dividing by zero.
  c.triggerL = spanL ? static_cast<float>(left) / spanL : 0.0f;
  c.triggerR = spanR ? static_cast<float>(right) / spanR : 0.0f;
  return changes;
}

uint32_t Wiimote::ParseBalance(const uint8_t* e) {
  WiimoteState::BalanceBoard& b = m_Internal.balance;
  uint32_t changes = 0;
  float kg[4];
  for (int i = 0; i < 4; ++i) {
    uint16_t raw = BigEndian16(e + 2 * i);
    if (raw != b.raw[i]) changes |= WIIMOTE_BALANCE_WEIGHT_CHANGED;
    b.raw[i] = raw;
    // Held in a local array first, so that a pending zeroing can store the weights before anything
    // is subtracted.
    kg[i] = BalanceKg(raw, b.cal0[i], b.cal17[i], b.cal34[i]);
  }
  if (m_BalanceZeroPending) {
    b.zeroTotal = 0;
    for (int i = 0; i < 4; ++i) b.zeroTotal += b.zero[i] = kg[i];
    m_BalanceZeroPending = false;
  }
  b.kgTotal = 0;
  for (int i = 0; i < 4; ++i) {
    b.kg[i] = kg[i] - state.balance.zero[i];
    b.kgTotal += b.kg[i];
    b.lb[i] = b.kg[i] * kPoundsPerKg;
  }
  b.lbTotal = b.kgTotal * kPoundsPerKg;
  return changes;
}

uint32_t Wiimote::ParseMotionPlus(const uint8_t* e) {
  WiimoteState::MotionPlus& m = m_Internal.motionPlus;
  m_MotionPlusDetected = true;
  m_MotionPlusEnabled = true;
  // Each rate has 14 bits: the low eight in a byte of their own, the high six in the top of a
  // later byte. e[3] = 0x7C and e[0] = 0x7F give 0x1F00 | 0x7F = 8063, the centre.
  uint16_t yaw = static_cast<uint16_t>(((e[3] & 0xFC) << 6) | e[0]);
  uint16_t pitch = static_cast<uint16_t>(((e[5] & 0xFC) << 6) | e[2]);
  uint16_t roll = static_cast<uint16_t>(((e[4] & 0xFC) << 6) | e[1]);
  // All ones on all three axes is not taken as a reading; the last rates and the plugged state
  // stay as they were.
  if (yaw == 0x3FFF && pitch == 0x3FFF && roll == 0x3FFF) return 0;
  uint32_t changes = 0;
  if (yaw != m.rawYaw || pitch != m.rawPitch || roll != m.rawRoll)
    changes |= WIIMOTE_MOTIONPLUS_SPEED_CHANGED;
  m.rawYaw = yaw;
  m.rawPitch = pitch;
  m.rawRoll = roll;
  // A set bit selects the slow, finer scale for that axis. Raw 8163 is 100 above the centre: -5
  // degrees per second when slow, -25 when fast.
  m.yaw = -(yaw - kMotionPlusCentre) * ((e[3] & 2) ? kMotionPlusSlowScale : kMotionPlusFastScale);
  m.pitch = -(pitch - kMotionPlusCentre) * ((e[3] & 1) ? kMotionPlusSlowScale : kMotionPlusFastScale);
  m.roll = -(roll - kMotionPlusCentre) * ((e[4] & 2) ? kMotionPlusSlowScale : kMotionPlusFastScale);
  uint8_t plugged = e[4] & 1;
  if (plugged != m.extensionPlugged)
    changes |= plugged ? WIIMOTE_MOTIONPLUS_EXTENSION_CONNECTED
                       : WIIMOTE_MOTIONPLUS_EXTENSION_DISCONNECTED;
  m.extensionPlugged = plugged;
  return changes;
}
