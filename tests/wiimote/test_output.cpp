// Output reports as the remote receives them, byte for byte.
#include <gtest/gtest.h>

#include "remote_fixture.h"
#include "report_bytes.h"

namespace {

using OutputTest = RemoteTest;

// Cuts the records down to their bytes, so that one EXPECT_EQ checks content, order and number of
// reports together.
std::vector<std::vector<uint8_t>> AllBytes(const std::vector<FakeSentReport>& sent) {
  std::vector<std::vector<uint8_t>> out;
  for (const FakeSentReport& r : sent) out.push_back(r.bytes);
  return out;
}

// LED bits travel in the high nibble of the byte after the id: 0x1F is cut to 0x0F and becomes
// 0xF0. Addresses and the read length go out high byte first, so 0x0106 is sent as 0x01, 0x06.
TEST_F(OutputTest, SimpleReports) {
  Connect();
  wiimote.SetLEDs(0x1F);  // bits 0-3 only
  wiimote.RequestStatus();
  wiimote.ReadMemory(0x04A400FA, 0x0106);
  const uint8_t data[3] = {0xAA, 0xBB, 0xCC};
  EXPECT_TRUE(wiimote.WriteMemory(0x04B00000, 3, data));
  EXPECT_TRUE(wiimote.WriteRegister(0x04A20009, 0x01));
  uint8_t tooMuch[17] = {};
  // A write report holds 16 data bytes after its id, four address bytes and the count. 17 are
  // refused, and the expected list has no report for them.
  EXPECT_FALSE(wiimote.WriteMemory(0x0000, 17, tooMuch));
  std::vector<std::vector<uint8_t>> expected = {
      Bytes(Report{0x11, 0xF0}),
      Bytes(Report{0x15, 0x00}),
      Bytes(Report{0x17, 0x04, 0xA4, 0x00, 0xFA, 0x01, 0x06}),
      Bytes(Report{0x16, 0x04, 0xB0, 0x00, 0x00, 0x03, 0xAA, 0xBB, 0xCC}),
      Bytes(Report{0x16, 0x04, 0xA2, 0x00, 0x09, 0x01, 0x01}),
  };
  EXPECT_EQ(AllBytes(remote.Sent()), expected);
}

// Rumble is bit 0 of the byte after the id, whatever else that byte holds: LED 1 becomes 0x10 |
// 0x01 = 0x11, and the high address byte 0x04 of the register write becomes 0x05. Switching rumble
// goes out as a status request, 0x15.
TEST_F(OutputTest, RumbleBitRidesOnEveryReport) {
  Connect();
  wiimote.SetRumble(true);
  wiimote.SetRumble(true);  // no change: nothing sent
  wiimote.SetLEDs(0x01);
  wiimote.WriteRegister(0x04B00030, 0x08);
  wiimote.SetRumble(false);
  std::vector<std::vector<uint8_t>> expected = {
      Bytes(Report{0x15, 0x01}),
      Bytes(Report{0x11, 0x11}),
      Bytes(Report{0x16, 0x05, 0xB0, 0x00, 0x30, 0x01, 0x08}),
      Bytes(Report{0x15, 0x00}),
  };
  EXPECT_EQ(AllBytes(remote.Sent()), expected);
}

TEST_F(OutputTest, ReportTypesSetTheCameraUp) {
  Connect();
  // The second argument, 1, shows up as 0x04 in the type report. That report goes out last, after
  // the camera is on and its registers are written.
  wiimote.SetReportType(Wiimote::IN_BUTTONS_ACCEL_IR, 1);
  std::vector<std::vector<uint8_t>> expected = {
      Bytes(Report{0x13, 0x04}),
      Bytes(Report{0x1A, 0x04}),
      Bytes(Report{0x16, 0x04, 0xB0, 0x00, 0x30, 0x01, 0x08}),
      Bytes(Report{0x16, 0x04, 0xB0, 0x00, 0x00, 0x09, 0, 0, 0, 0, 0, 0, 0x90, 0x00, 0xC0}),
      Bytes(Report{0x16, 0x04, 0xB0, 0x00, 0x1A, 0x02, 0x40, 0x00}),
      Bytes(Report{0x16, 0x04, 0xB0, 0x00, 0x33, 0x01, 0x03}),
      Bytes(Report{0x12, 0x04, 0x33}),
  };
  EXPECT_EQ(AllBytes(remote.Sent()), expected);
  EXPECT_EQ(remote.Memory(0x04B00033), 3);  // extended mode
  // Forgets the first set-up, so that index 0 below is the type report of the second call.
  remote.ClearSent();
  wiimote.SetReportType(Wiimote::IN_BUTTONS_ACCEL_IR_EXT, 0);
  EXPECT_EQ(remote.Memory(0x04B00033), 1);  // basic mode
  EXPECT_EQ(remote.SentWithId(0x12)[0].bytes, Bytes(Report{0x12, 0x00, 0x37}));
  remote.ClearSent();
  wiimote.SetReportType(Wiimote::IN_BUTTONS, 0);
  expected = {Bytes(Report{0x13, 0x00}), Bytes(Report{0x1A, 0x00}), Bytes(Report{0x12, 0x00, 0x30})};
  EXPECT_EQ(AllBytes(remote.Sent()), expected);
}

// Without Connect, the calls checked for a result return false and the setters drop their reports
// quietly.
TEST_F(OutputTest, NothingGoesOutWhenNotConnected) {
  wiimote.SetLEDs(1);
  wiimote.SetReportType(Wiimote::IN_BUTTONS, 0);
  wiimote.SetRumble(true);
  EXPECT_FALSE(wiimote.RequestStatus());
  EXPECT_FALSE(wiimote.PlayTone(1, 0x40));
  EXPECT_FALSE(wiimote.EnableMotionPlus());
  EXPECT_TRUE(remote.Sent().empty());
}

TEST_F(OutputTest, BalanceBoardSetsItselfUpAndTakesOnlyItsReportType) {
  remote.extensionBit = 1;
  remote.Map(0x04A400FA, {0x00, 0x00, 0xA4, 0x20, 0x04, 0x02});
  std::vector<uint8_t> calibration;
  // Three readings of four sensors, high byte first: 1000, 2000 and 3000 stand for 0, 17 and 34
  // kg. The first pair is 0x03, 0xE8.
  for (int kg = 0; kg < 3; ++kg)
    for (int sensor = 0; sensor < 4; ++sensor) {
      int value = 1000 * (kg + 1);
      calibration.push_back(static_cast<uint8_t>(value >> 8));
      calibration.push_back(static_cast<uint8_t>(value));
    }
  remote.Map(0x04A40024, calibration);
  ASSERT_TRUE(wiimote.Connect(-1, 0));
  EXPECT_TRUE(wiimote.IsBalanceBoard());
  // The extension set-up and the board's own report type.
  EXPECT_EQ(remote.Memory(0x04A400F0), 0x55);
  EXPECT_EQ(remote.Memory(0x04A400FB), 0x00);
  // The read thread sends the board's type once it knows the board, which
  // may be after Connect returns, but always after the connection's own.
  ASSERT_TRUE(WaitUntil([&] {
    std::vector<FakeSentReport> types = remote.SentWithId(0x12);
    return !types.empty() && types.back().bytes[2] == 0x32;
  }));
  remote.ClearSent();
  wiimote.SetReportType(Wiimote::IN_BUTTONS, 0);
  wiimote.SetReportType(Wiimote::IN_BUTTONS_ACCEL_IR, 0);
  EXPECT_TRUE(remote.SentWithId(0x12).empty());
  wiimote.SetReportType(Wiimote::IN_BUTTONS_BALANCE_BOARD, 0);
  EXPECT_EQ(remote.SentWithId(0x12).size(), 1u);

  // Zeroed at connect: the first load is nothing.
  remote.Push({0x32, 0, 0, 0x07, 0xD0, 0x07, 0xD0, 0x07, 0xD0, 0x07, 0xD0});
  // RefreshState hands out the change flags once and copies the state with them, so the call that
  // ends the wait has also made wiimote.state current.
  ASSERT_TRUE(WaitUntil([&] { return (wiimote.RefreshState() & WIIMOTE_BALANCE_WEIGHT_CHANGED) != 0; }));
  // 0x07D0 is 2000, the 17 kg reading, which becomes the zero of this sensor.
  EXPECT_FLOAT_EQ(wiimote.state.balance.zero[0], 17.0f);
  remote.Push({0x32, 0, 0, 0x0B, 0xB8, 0x07, 0xD0, 0x07, 0xD0, 0x07, 0xD0});
  ASSERT_TRUE(WaitUntil([&] { return (wiimote.RefreshState() & WIIMOTE_BALANCE_WEIGHT_CHANGED) != 0; }));
  // 0x0BB8 is 3000, or 34 kg, less the zero of 17. The other three sensors still read 2000 and
  // come to 0, so the total is 17 too.
  EXPECT_FLOAT_EQ(wiimote.state.balance.kg[0], 34.0f - 17.0f);
  EXPECT_FLOAT_EQ(wiimote.state.balance.kgTotal, 17.0f);
  // At rest again with the weight on: it becomes the new nothing.
  wiimote.CalibrateAtRest();
  // The new zero is the full 34 kg, not the 17 left after the earlier zero.
  EXPECT_FLOAT_EQ(wiimote.state.balance.zero[0], 34.0f);
}

TEST_F(OutputTest, ExtensionSetupReadsTheNunchukCalibration) {
  remote.extensionBit = 1;
  remote.Map(0x04A400FA, {0x00, 0x00, 0xA4, 0x20, 0x00, 0x00});
  remote.Map(0x04A40020, {0x80, 0x80, 0x80, 0, 0xB3, 0xB3, 0xB3, 0, 0xE0, 0x20, 0x80, 0xE0, 0x20,
                          0x80, 0, 0});
  // The extension is identified and calibrated by the time Connect returns, so the state is read
  // without a wait.
  ASSERT_TRUE(wiimote.Connect(-1, 0));
  EXPECT_EQ(wiimote.state.extensionType, WIIMOTE_EXT_NUNCHUK);
  EXPECT_EQ(wiimote.state.nunchuk.stickCal.maxX, 0xE0);
  // After two button and three accelerometer bytes come six from the Nunchuk. Stick x is (0xE0 -
  // 0x80) / (0xE0 - 0x80) = 1, and 0x02 has bit 0 clear, which gives z = 1.
  remote.Push({0x35, 0, 0, 0x80, 0x80, 0x80, 0xE0, 0x80, 0x80, 0x80, 0xB3, 0x02});
  ASSERT_TRUE(WaitUntil([&] { return (wiimote.RefreshState() & WIIMOTE_NUNCHUK_STICK_CHANGED) != 0; }));
  EXPECT_FLOAT_EQ(wiimote.state.nunchuk.stick.x, 1.0f);
  EXPECT_EQ(wiimote.state.nunchuk.z, 1);
}

}  // namespace
