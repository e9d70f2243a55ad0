// Input reports parsed into the state: a table of (state, report) to
// (result, change flags, fields), then the extension controllers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "report_bytes.h"
#include "wiimote/wiimote.h"

namespace {

const Report kStatusWithExtension{0x20, 0, 0, 0x02, 0, 0, 0x64};

// A remote (not connected) with an extension identified and calibrated.
void IdentifyExtension(Wiimote& w, std::initializer_list<int> id) {
  ASSERT_EQ(w.ParseReport(kStatusWithExtension.b), 1);
  w.ParseReport(ReadReply(0x00FA, id).b);
}

void CalibrateAccel(Wiimote& w) {
  // zero 0x80 on each axis, one g at 0x9A
  w.ParseReport(ReadReply(0x0016, {0x80, 0x80, 0x80, 0, 0x9A, 0x9A, 0x9A}).b);
}

// One row of the table. setUp may be null; result is what ParseReport must return for report, and
// changes is the exact set of flags that this one report raises.
struct ParseCase {
  const char* name;
  std::function<void(Wiimote&)> setUp;
  Report report;
  int result;
  uint32_t changes;
  std::function<void(const WiimoteState&)> check;
};

TEST(WiimoteReports, TableOfReports) {
  // The first button byte is the low half of the mask: 0x08, 0x80 reads as 0x8008. Bits outside
  // 0x9F1F are dropped.
  const ParseCase cases[] = {
      {"buttons masked", nullptr, {0x30, 0xFF, 0xFF}, 1, WIIMOTE_BUTTONS_CHANGED,
       [](const WiimoteState& s) { EXPECT_EQ(s.buttons, 0x9F1Fu); }},
      {"same buttons again", [](Wiimote& w) { w.ParseReport(Report{0x30, 0x08, 0x80}.b); },
       {0x30, 0x08, 0x80}, 1, 0, [](const WiimoteState& s) { EXPECT_EQ(s.buttons, 0x8008u); }},
      {"report 0x34 ignored", nullptr, {0x34, 0xFF, 0xFF, 1, 2, 3}, 0, 0,
       [](const WiimoteState& s) { EXPECT_EQ(s.buttons, 0u); }},
      {"status", nullptr, {0x20, 0x01, 0x00, 0x51, 0, 0, 0x64}, 1,
       WIIMOTE_BUTTONS_CHANGED | WIIMOTE_BATTERY_CHANGED | WIIMOTE_BATTERY_DRAINED | WIIMOTE_LEDS_CHANGED,
       [](const WiimoteState& s) {
         // Raw 100 counts as 50 percent. The flags byte 0x51 holds the LEDs, 5, in its high nibble
         // and the low-battery mark in bit 0; bit 1, the extension, is clear.
         EXPECT_EQ(s.batteryRaw, 100);
         EXPECT_EQ(s.batteryPercent, 50);
         EXPECT_EQ(s.batteryLow, 1);
         EXPECT_EQ(s.leds, 5);
         EXPECT_EQ(s.extensionConnected, 0);
       }},
      {"extension unplugged",
       [](Wiimote& w) { IdentifyExtension(w, {0, 0, 0xA4, 0x20, 0, 0}); },
       {0x20, 0, 0, 0x00, 0, 0, 0x64}, 1, WIIMOTE_EXTENSION_DISCONNECTED,
       [](const WiimoteState& s) {
         EXPECT_EQ(s.extensionConnected, 0);
         EXPECT_EQ(s.extensionType, WIIMOTE_EXT_NONE);
       }},
      {"accelerometer uncalibrated", nullptr, {0x31, 0, 0, 0x90, 0x80, 0x9A}, 1,
       WIIMOTE_ACCEL_CHANGED,
       [](const WiimoteState& s) {
         EXPECT_EQ(s.accelRaw[0], 0x90);
         // Without a calibration there is no scale, so the value in g stays 0 although the raw
         // byte is stored.
         EXPECT_EQ(s.accel[0], 0.0f);
         EXPECT_EQ(s.orientation.updateAge, 1u);
       }},
      {"accelerometer calibrated, first sample at rest", CalibrateAccel,
       {0x31, 0, 0, 0x80, 0x8D, 0x9A}, 1, WIIMOTE_ACCEL_CHANGED,
       [](const WiimoteState& s) {
         // One g is 0x9A - 0x80 = 26 counts. 0x8D is 13 above zero, which gives 13 / 26 = 0.5 g.
         EXPECT_FLOAT_EQ(s.accel[1], 0.5f);
         EXPECT_FLOAT_EQ(s.accel[2], 1.0f);
       }},
      {"second at-rest sample gives the orientation",
       [](Wiimote& w) {
         // An orientation takes two at-rest samples in a row. This one lies along z and the row's
         // own report along x; both are 1 g long, and the change of direction does not break the
         // run.
         CalibrateAccel(w);
         w.ParseReport(Report{0x31, 0, 0, 0x80, 0x80, 0x9A}.b);
       },
       {0x31, 0, 0, 0x9A, 0x80, 0x80}, 1, WIIMOTE_ACCEL_CHANGED | WIIMOTE_ORIENTATION_CHANGED,
       [](const WiimoteState& s) {
         EXPECT_FLOAT_EQ(s.orientation.x, 1.0f);
         EXPECT_NEAR(s.orientation.roll, 90.0f, 1e-4);
         EXPECT_NEAR(s.orientation.pitch, 0.0f, 1e-4);
         EXPECT_EQ(s.orientation.updateAge, 0u);
       }},
      {"upside down folds pitch and roll",
       [](Wiimote& w) {
         CalibrateAccel(w);
         w.ParseReport(Report{0x31, 0, 0, 0x80, 0x80, 0x9A}.b);
       },
       {0x31, 0, 0, 0x80, 0x80, 0x66}, 1, WIIMOTE_ACCEL_CHANGED | WIIMOTE_ORIENTATION_CHANGED,
       [](const WiimoteState& s) {
         // 0x66 is 26 counts below 0x80, so z is -1 g. The same pose could be called roll 180 with
         // pitch 0; the parser gives pitch -180 with roll 0.
         EXPECT_FLOAT_EQ(s.orientation.z, -1.0f);
         EXPECT_NEAR(s.orientation.pitch, -180.0f, 1e-4);
         EXPECT_NEAR(s.orientation.roll, 0.0f, 1e-4);
       }},
      {"a moving sample restarts the run",
       [](Wiimote& w) {
         CalibrateAccel(w);
         // Rest, moving, rest: no two at-rest samples are neighbours, so no orientation is set and
         // updateAge counts all three.
         w.ParseReport(Report{0x31, 0, 0, 0x80, 0x80, 0x9A}.b);
         w.ParseReport(Report{0x31, 0, 0, 0xB4, 0x80, 0x9A}.b);  // 2 g
       },
       {0x31, 0, 0, 0x80, 0x80, 0x9A}, 1, WIIMOTE_ACCEL_CHANGED,
       [](const WiimoteState& s) { EXPECT_EQ(s.orientation.updateAge, 3u); }},
      {"Balance Board: no accelerometer from 0x31",
       [](Wiimote& w) { IdentifyExtension(w, {0, 0, 0xA4, 0x20, 0x04, 0x02}); },
       {0x31, 0, 0, 0x90, 0x91, 0x92}, 1, 0,
       [](const WiimoteState& s) { EXPECT_EQ(s.accelRaw[0], 0); }},
      {"Balance Board: nothing from the six extension bytes of 0x37",
       [](Wiimote& w) { IdentifyExtension(w, {0, 0, 0xA4, 0x20, 0x04, 0x02}); },
       Report(0x37, 3, {0x90, 0x91, 0x92, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60}),
       1, 0,
       [](const WiimoteState& s) {
         // Four 16-bit sensors need eight bytes and this report has six for the extension, so
         // raw[0] stays 0 instead of becoming 0x1020.
         EXPECT_EQ(s.accelRaw[0], 0);
         EXPECT_EQ(s.balance.raw[0], 0);
       }},
      {"read reply with error bit 3 ignored", nullptr, ReadReply(0x0016, {1, 2, 3, 0, 4, 5, 6}, 8), 1,
       0, [](const WiimoteState& s) { EXPECT_EQ(s.accelZero[0], 0); }},
      {"partially inserted extension",
       [](Wiimote& w) { w.ParseReport(kStatusWithExtension.b); },
       ReadReply(0x00FA, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 1,
       WIIMOTE_EXTENSION_PARTIALLY_INSERTED,
       [](const WiimoteState& s) {
         // Six bytes of 0xFF are not taken as an id, and extensionConnected ends at 0 although the
         // status report announced an extension.
         EXPECT_EQ(s.extensionType, WIIMOTE_EXT_PARTIALLY_INSERTED);
         EXPECT_EQ(s.extensionConnected, 0);
       }},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Wiimote w;
    if (c.setUp) c.setUp(w);
    // Clears the flags that setUp raised; otherwise the comparison below would see them as well.
    // The later refresh also copies the state that check reads, so it has to come before check.
    w.RefreshState();
    EXPECT_EQ(w.ParseReport(c.report.b), c.result);
    EXPECT_EQ(w.RefreshState(), c.changes);
    c.check(w.state);
  }
}

TEST(WiimoteReports, RefreshWithoutChangesLeavesThePublicState) {
  Wiimote w;
  w.ParseReport(Report{0x30, 0x02}.b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_BUTTONS_CHANGED});
  w.state.buttons = 77;  // the caller's own copy
  // With no change pending nothing is copied, so the 77 is not overwritten.
  EXPECT_EQ(w.RefreshState(), 0u);
  EXPECT_EQ(w.state.buttons, 77u);
}

// Infrared needs a camera mode: a status report marks the remote connected,
// so SetReportType chooses the mode (its reports go nowhere).
class WiimoteIR : public ::testing::Test {
 protected:
  // The status report has to come first, because SetReportType has no effect on a remote that does
  // not count as connected. The refresh clears the flags of the status and publishes irMode, so
  // tests can compare exact flags.
  void Mode(int reportType) {
    w.ParseReport(Report{0x20, 0, 0, 0, 0, 0, 0x64}.b);
    w.SetReportType(reportType, 0);
    w.RefreshState();
  }
  Wiimote w;
};

TEST_F(WiimoteIR, BasicModeTwoBlocksOfTwoDots) {
  Mode(Wiimote::IN_BUTTONS_ACCEL_IR_EXT);
  // Five bytes hold two dots: x, y, shared high bits, x, y. 0x6B is 01 10 10 11, the high bits of
  // the first y and x, then of the second. The first dot is 0x10 + 2 * 256 = 528 and 0x20 + 256 =
  // 288. In the other block, 255 in both low bytes means no dot.
  Report r(0x37, 6, {0x10, 0x20, 0x6B, 0x30, 0x40, 255, 255, 0, 255, 255});
  EXPECT_EQ(w.ParseReport(r.b), 1);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_IR_CHANGED});
  const WiimoteState::Dot* d = w.state.dots;
  EXPECT_EQ(w.state.irMode, 1);
  EXPECT_EQ(d[0].visible, 1);
  EXPECT_EQ(d[0].rawX, 528);
  EXPECT_EQ(d[0].rawY, 288);
  // The public x is mirrored, y is not: about 0.48 and 0.38 here.
  EXPECT_FLOAT_EQ(d[0].x, 1.0f - 528 / 1016.0f);
  EXPECT_FLOAT_EQ(d[0].y, 288 / 760.0f);
  EXPECT_EQ(d[1].rawX, 816);
  EXPECT_EQ(d[1].rawY, 576);
  EXPECT_EQ(d[2].visible, 0);
  EXPECT_EQ(d[3].visible, 0);
  EXPECT_EQ(w.ParseReport(r.b), 1);  // the same dots: no change
  EXPECT_EQ(w.RefreshState(), 0u);
}

TEST_F(WiimoteIR, ExtendedModeAndA255BlockKeepsTheOldPlace) {
  Mode(Wiimote::IN_BUTTONS_ACCEL_IR);
  EXPECT_EQ(w.state.irMode, 3);
  // A dot takes three bytes in this mode: 0x65 holds 01 for y, 10 for x and the size 5.
  w.ParseReport(Report(0x33, 6, {0x10, 0x20, 0x65, 255, 255, 255, 255, 255, 255, 255, 255, 255}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_IR_CHANGED});
  EXPECT_EQ(w.state.dots[0].visible, 1);
  EXPECT_EQ(w.state.dots[0].size, 5);
  EXPECT_EQ(w.state.dots[1].visible, 0);
  // Three bytes of 255 would decode to 1023, 1023. The dot loses its visible mark instead and
  // keeps 528, 288; that loss alone raises the flag.
  w.ParseReport(Report(0x33, 6, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_IR_CHANGED});
  EXPECT_EQ(w.state.dots[0].visible, 0);
  EXPECT_EQ(w.state.dots[0].rawX, 528);
  EXPECT_EQ(w.state.dots[0].rawY, 288);
}

TEST_F(WiimoteIR, OtherReportTypesSwitchTheCameraOff) {
  Mode(Wiimote::IN_BUTTONS_ACCEL_EXT);
  EXPECT_EQ(w.state.irMode, 0);
  // The report carries camera bytes, but irMode 0 passes them over. Its accelerometer bytes are 0
  // like the fresh state, so they raise no flag either.
  w.ParseReport(Report(0x33, 6, {0x10, 0x20, 0x65}).b);
  EXPECT_EQ(w.RefreshState(), 0u);
  EXPECT_EQ(w.state.dots[0].visible, 0);
}

TEST(WiimoteExtensions, NunchukCalibrationStickAccelerometerButtonsAndDeadZone) {
  Wiimote w;
  IdentifyExtension(w, {0, 0, 0xA4, 0x20, 0, 0});
  // Three axis zeros, a spare byte, three one g readings, a spare byte, then maximum, minimum and
  // centre of stick x and the same for y.
  w.ParseReport(ReadReply(0x0020, {0x80, 0x80, 0x80, 0, 0xB3, 0xB3, 0xB3, 0, 0xE0, 0x20, 0x80,
                                   0xE0, 0x20, 0x80, 0, 0}).b);
  EXPECT_EQ(w.RefreshState() & WIIMOTE_NUNCHUK_CONNECTED, uint32_t{WIIMOTE_NUNCHUK_CONNECTED});
  EXPECT_EQ(w.state.extensionType, WIIMOTE_EXT_NUNCHUK);
  EXPECT_EQ(w.state.nunchuk.stickCal.maxX, 0xE0);

  w.ParseReport(Report(0x35, 6, {0xE0, 0x80, 0x80, 0x80, 0xB3, 0x01}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_NUNCHUK_STICK_CHANGED | WIIMOTE_NUNCHUK_ACCEL_CHANGED |
                                       WIIMOTE_NUNCHUK_BUTTONS_CHANGED});
  // A reference into w.state, so it shows the new values after each later refresh.
  const WiimoteState::Nunchuk& n = w.state.nunchuk;
  EXPECT_FLOAT_EQ(n.stick.x, 1.0f);
  EXPECT_FLOAT_EQ(n.stick.y, 0.0f);
  EXPECT_FLOAT_EQ(n.accel[2], 1.0f);
  // Buttons are active low: 0x01 has bit 1 clear, so c is 1, and bit 0 set, so z is 0.
  EXPECT_EQ(n.c, 1);
  EXPECT_EQ(n.z, 0);

  // Dead zones set on the public state survive the copy and reach the parser.
  w.state.nunchuk.stick.deadZoneX = 0.5f;
  // 0xC8 is 72 of 96 counts, 0.75. The range outside the zone is stretched to full scale: (0.75 -
  // 0.5) / (1 - 0.5) = 0.5.
  w.ParseReport(Report(0x35, 6, {0xC8, 0x80, 0x80, 0x80, 0xB3, 0x01}).b);
  EXPECT_NE(w.RefreshState() & WIIMOTE_NUNCHUK_STICK_CHANGED, 0u);
  EXPECT_FLOAT_EQ(w.state.nunchuk.stick.deadZoneX, 0.5f);
  EXPECT_FLOAT_EQ(n.stick.x, 0.5f);  // 0.75 outside a 0.5 zone
  w.ParseReport(Report(0x35, 6, {0xA0, 0x80, 0x80, 0x80, 0xB3, 0x01}).b);
  w.RefreshState();
  EXPECT_FLOAT_EQ(n.stick.x, 0.0f);  // 0.33 inside it
  EXPECT_EQ(n.orientation.updateAge, 0u);  // at rest since the second report
}

TEST(WiimoteExtensions, ClassicControllerSticksTriggersAndButtons) {
  Wiimote w;
  IdentifyExtension(w, {0, 0, 0xA4, 0x20, 0x01, 0x01});
  // The calibration is in 8-bit units, but the report has 6 bits for the left stick and 5 for the
  // right. 63 * 4 = 0xFC and 31 * 8 = 0xF8 are the maxima given here, so both x come to 1.
  w.ParseReport(ReadReply(0x0020, {0xFC, 0x04, 0x80, 0xFC, 0x04, 0x80, 0xF8, 0x08, 0x80, 0xF8,
                                   0x08, 0x80, 0, 0, 0, 0}).b);
  EXPECT_EQ(w.RefreshState() & WIIMOTE_CLASSIC_CONNECTED, uint32_t{WIIMOTE_CLASSIC_CONNECTED});
  // Right x is spread over the top bits of the first three bytes: 11, 11 and 1 make 31. The left
  // trigger takes 11 from the third byte and 111 from the fourth. Buttons are active low, so 0xFE
  // leaves bit 0.
  w.ParseReport(Report(0x32, 3, {0xFF, 0xE0, 0xF0, 0xE0, 0xFE, 0xFF}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_CLASSIC_BUTTONS_CHANGED | WIIMOTE_CLASSIC_LSTICK_CHANGED |
                                       WIIMOTE_CLASSIC_RSTICK_CHANGED | WIIMOTE_CLASSIC_TRIGGERS_CHANGED});
  const WiimoteState::Classic& c = w.state.classic;
  EXPECT_EQ(c.buttons, 0x0001);
  EXPECT_EQ(c.left.rawX, 63);
  EXPECT_EQ(c.right.rawX, 31);
  EXPECT_EQ(c.right.rawY, 16);
  EXPECT_FLOAT_EQ(c.left.x, 1.0f);
  EXPECT_FLOAT_EQ(c.left.y, 0.0f);
  EXPECT_FLOAT_EQ(c.right.x, 1.0f);
  EXPECT_EQ(c.triggerRawL, 31);
  EXPECT_EQ(c.triggerRawR, 0);
  EXPECT_FLOAT_EQ(c.triggerL, 1.0f);
}

TEST(WiimoteExtensions, BalanceBoardWeighsFromItsThreeCalibrations) {
  Wiimote w;
  IdentifyExtension(w, {0, 0, 0xA4, 0x20, 0x04, 0x02});
  // The 24 calibration bytes come as two replies of 16 and 8: 0 and 17 kg here, 34 kg at 0x0034.
  // The board counts as connected once the second is in.
  w.ParseReport(ReadReply(0x0024, {0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x03, 0xE8, 0x07, 0xD0,
                                   0x07, 0xD0, 0x07, 0xD0, 0x07, 0xD0}).b);
  EXPECT_EQ(w.RefreshState() & WIIMOTE_BALANCE_CONNECTED, 0u);  // 34 kg still to come
  w.ParseReport(ReadReply(0x0034, {0x0B, 0xB8, 0x0B, 0xB8, 0x0B, 0xB8, 0x0B, 0xB8}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_BALANCE_CONNECTED});
  EXPECT_TRUE(w.IsBalanceBoard());
  // 0x09C4 is 2500, halfway from 2000 to 3000, so 17 + 17 / 2 = 25.5 kg; 1500 gives 8.5 from the
  // lower pair. Nothing has been zeroed, so these are full loads.
  w.ParseReport(Report(0x32, 3, {0x09, 0xC4, 0x05, 0xDC, 0x03, 0xE8, 0x0B, 0xB8}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_BALANCE_WEIGHT_CHANGED});
  const WiimoteState::BalanceBoard& b = w.state.balance;
  EXPECT_EQ(b.raw[0], 2500);
  EXPECT_FLOAT_EQ(b.kg[0], 25.5f);
  EXPECT_FLOAT_EQ(b.kg[1], 8.5f);
  EXPECT_FLOAT_EQ(b.kg[2], 0.0f);
  EXPECT_FLOAT_EQ(b.kg[3], 34.0f);
  EXPECT_FLOAT_EQ(b.kgTotal, 68.0f);
  EXPECT_FLOAT_EQ(b.lbTotal, 68.0f * 2.2046225f);
}

TEST(WiimoteExtensions, MotionPlusSpeedsPluggedBitAndTheIgnoredPattern) {
  Wiimote w;
  IdentifyExtension(w, {0, 0, 0xA4, 0x20, 0x04, 0x05});
  w.RefreshState();
  EXPECT_TRUE(w.MotionPlusDetected());
  EXPECT_FALSE(w.MotionPlusEnabled());
  // The id alone made it detected; this calibration reply makes it enabled.
  w.ParseReport(ReadReply(0x0020, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_MOTIONPLUS_ENABLED});
  EXPECT_TRUE(w.MotionPlusEnabled());
  // Low bytes come as yaw, roll, pitch, then their high six bits: yaw is 0xE3 + (0x7E >> 2) * 256
  // = 8163. A reading above the rest value 8063 is a negative speed: (8063 - 8163) / 20 = -5 on
  // the slow scale, (8063 - 8023) / 4 = 10 on the fast. Bit 0 of 0x7D reports the plugged
  // extension.
  w.ParseReport(Report(0x32, 3, {0xE3, 0x57, 0x7F, 0x7E, 0x7D, 0x7C}).b);
  EXPECT_EQ(w.RefreshState(),
            uint32_t{WIIMOTE_MOTIONPLUS_SPEED_CHANGED | WIIMOTE_MOTIONPLUS_EXTENSION_CONNECTED});
  const WiimoteState::MotionPlus& m = w.state.motionPlus;
  EXPECT_EQ(m.rawYaw, 8163);
  EXPECT_EQ(m.rawPitch, 8063);
  EXPECT_EQ(m.rawRoll, 8023);
  EXPECT_FLOAT_EQ(m.yaw, -5.0f);   // slow scale
  EXPECT_FLOAT_EQ(m.pitch, 0.0f);
  EXPECT_FLOAT_EQ(m.roll, 10.0f);  // fast scale
  // With all 14 bits set on the three axes the whole report is dropped, so its cleared extension
  // bit raises no flag either.
  w.ParseReport(Report(0x32, 3, {0xFF, 0xFF, 0xFF, 0xFC, 0xFC, 0xFC}).b);
  EXPECT_EQ(w.RefreshState(), 0u);
  EXPECT_EQ(m.rawYaw, 8163);
}

TEST(WiimoteExtensions, InactiveMotionPlusAnswerMarksItDetectedOnce) {
  Wiimote w;
  w.ParseReport(ReadReply(0x00FA, {0, 0, 0xA6, 0x20, 0, 0x05}).b);
  EXPECT_EQ(w.RefreshState(), uint32_t{WIIMOTE_MOTIONPLUS_DETECTED});
  // The fifth byte differs from the first answer, but the remote is already marked as detected, so
  // no flag is raised again.
  w.ParseReport(ReadReply(0x00FA, {0, 0, 0xA6, 0x20, 0x04, 0x05}).b);
  EXPECT_EQ(w.RefreshState(), 0u);
  EXPECT_TRUE(w.MotionPlusDetected());
}

}  // namespace

namespace {

// A status parsed by hand marks the remote as answering; its rumble thread
// must still end with the object.
TEST(WiimoteReports, ThreadsOfAnUnopenedRemoteEndWithIt) {
  glfw_NullBackend window;
  glfw_SetBackend(&window);
  ASSERT_EQ(glfwInit(), 1);
  {
    // The inner scope destroys the remote, and with it the rumble thread, before glfwTerminate
    // runs.
    Wiimote w;
    w.ParseReport(Report{0x20, 0, 0, 0, 0, 0, 0x64}.b);
    EXPECT_TRUE(w.IsConnected());
    // Long enough that the rumble is still running when the scope closes.
    w.RumbleFor(60000);
  }
  glfwTerminate();
  glfw_SetBackend(nullptr);
}

}  // namespace
