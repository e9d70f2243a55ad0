// Connecting to a fake remote: the first remote on the list, the n-th, the
// fall-back to set-output-report requests, a lost connection and a
// disconnect that waits for every thread. Also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>

#include "remote_fixture.h"
#include "report_bytes.h"

namespace {

using ConnectionTest = RemoteTest;

TEST_F(ConnectionTest, ConnectsToTheFirstRemoteAndResetsItsOutputs) {
  ASSERT_TRUE(wiimote.Connect(-1, 0));
  EXPECT_TRUE(wiimote.IsConnected());
  EXPECT_FALSE(wiimote.ConnectionLost());
  EXPECT_EQ(wiimote.WriteMethod(), Wiimote::WriteMethodWrite);
  EXPECT_EQ(Wiimote::ConnectedCount(), 1);
  EXPECT_EQ(remote.Opened(), 1);
  std::vector<FakeSentReport> sent = remote.Sent();
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(sent[0].bytes[0], 0x15);  // the status request that found it
  EXPECT_FALSE(sent[0].viaSetOutputReport);
  // Outputs reset: report type 0x30, camera off, LEDs off, then the
  // accelerometer calibration read.
  std::vector<FakeSentReport> types = remote.SentWithId(0x12);
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].bytes[2], 0x30);
  ASSERT_EQ(remote.SentWithId(0x11).size(), 1u);
  EXPECT_EQ(remote.SentWithId(0x11)[0].bytes[1], 0x00);
  std::vector<FakeSentReport> reads = remote.SentWithId(0x17);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].bytes, Bytes(Report{0x17, 0, 0, 0, 0x16, 0, 7}));
  // The public state came across with the status.
  EXPECT_EQ(wiimote.state.batteryRaw, remote.battery);
  wiimote.Disconnect();
  EXPECT_FALSE(wiimote.IsConnected());
  EXPECT_EQ(Wiimote::ConnectedCount(), 0);
  EXPECT_EQ(remote.Closed(), 1);
}

TEST_F(ConnectionTest, IndexPicksTheNthRemote) {
  EXPECT_FALSE(wiimote.Connect(2, 0));  // one remote only
  EXPECT_EQ(remote.Opened(), 0);
  FakeRemote second;
  hid.Add("/fake/hidraw2", Wiimote::VendorId, Wiimote::ProductId, &second);
  ASSERT_TRUE(wiimote.Connect(2, 0));
  EXPECT_EQ(second.Opened(), 1);
  EXPECT_EQ(remote.Opened(), 0);
  wiimote.Disconnect();  // before `second` goes
}

TEST_F(ConnectionTest, NoAnswerLeavesNothingOpen) {
  remote.answersWrite = remote.answersSetOutput = false;
  EXPECT_FALSE(wiimote.Connect(-1, 0));
  EXPECT_FALSE(wiimote.IsConnected());
  EXPECT_EQ(remote.Opened(), 1);
  EXPECT_EQ(remote.Closed(), 1);
  // Both methods were tried, one status request each.
  std::vector<FakeSentReport> sent = remote.Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_FALSE(sent[0].viaSetOutputReport);
  EXPECT_TRUE(sent[1].viaSetOutputReport);
}

TEST_F(ConnectionTest, FallsBackToSetOutputReportAfterTheFirstWait) {
  remote.answersWrite = false;
  remote.busyAnswers = 3;  // and the control channel is busy at first
  ASSERT_TRUE(wiimote.Connect(-1, 0));
  EXPECT_EQ(wiimote.WriteMethod(), Wiimote::WriteMethodSetOutputReport);
  std::vector<FakeSentReport> sent = remote.Sent();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0].bytes[0], 0x15);
  EXPECT_FALSE(sent[0].viaSetOutputReport);
  EXPECT_EQ(sent[1].bytes[0], 0x15);
  EXPECT_TRUE(sent[1].viaSetOutputReport);
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_TRUE(sent[i].viaSetOutputReport);
}

TEST_F(ConnectionTest, AskedForSetOutputReportOnlyWhenTheHostHasIt) {
  ASSERT_TRUE(wiimote.Connect(-1, Wiimote::ConnectUseSetOutputReport));
  EXPECT_EQ(wiimote.WriteMethod(), Wiimote::WriteMethodSetOutputReport);
  EXPECT_TRUE(remote.Sent()[0].viaSetOutputReport);
  hid.hasSetOutputReport = false;
  wiimote.Disconnect();
  remote.ClearSent();
  ASSERT_TRUE(wiimote.Connect(-1, Wiimote::ConnectUseSetOutputReport));
  EXPECT_EQ(wiimote.WriteMethod(), Wiimote::WriteMethodWrite);
  EXPECT_FALSE(remote.Sent()[0].viaSetOutputReport);
}

struct Notes : Wiimote {
  ~Notes() override { Disconnect(); }
  std::atomic<uint32_t> seen{0};
  void ChangedNotifier(uint32_t changes, const WiimoteState&) override { seen |= changes; }
};

TEST_F(ConnectionTest, LostConnectionClosesTheRemoteAndTellsTheCaller) {
  Connect();
  wiimote.RumbleFor(60000);  // a rumble thread running while the remote goes
  wiimote.RefreshState();
  remote.Unplug();
  ASSERT_TRUE(WaitUntil([&] { return remote.Closed() == 1; }));
  EXPECT_TRUE(wiimote.ConnectionLost());
  EXPECT_FALSE(wiimote.IsConnected());
  EXPECT_EQ(Wiimote::ConnectedCount(), 0);
  EXPECT_NE(WaitUntil([&] { return (wiimote.RefreshState() & WIIMOTE_CONNECTION_LOST) != 0; }), false);
  EXPECT_EQ(wiimote.state.batteryRaw, 0);  // the state was reset
  // Nothing was sent to a remote that is gone.
  EXPECT_TRUE(remote.SentWithId(0x11).empty());
  wiimote.Disconnect();  // nothing left to do
  EXPECT_EQ(remote.Closed(), 1);
  EXPECT_TRUE(wiimote.ConnectionLost());
}

TEST_F(ConnectionTest, NotifierHearsConnectAndLoss) {
  Notes notes;
  notes.notifyMask = Wiimote::DefaultNotifyMask | WIIMOTE_CONNECTED;
  ASSERT_TRUE(notes.Connect(-1, 0));
  EXPECT_NE(notes.seen & WIIMOTE_CONNECTED, 0u);
  remote.Unplug();
  EXPECT_TRUE(WaitUntil([&] { return (notes.seen & WIIMOTE_CONNECTION_LOST) != 0; }));
  notes.Disconnect();
}

TEST_F(ConnectionTest, ReadErrorEndsTheConnectionToo) {
  Connect();
  remote.Push({0x30, 0x08, 0x00});  // a short report first, parsed as 22 bytes
  ASSERT_TRUE(WaitUntil([&] { return (wiimote.RefreshState() & WIIMOTE_BUTTONS_CHANGED) != 0; }));
  EXPECT_EQ(wiimote.state.buttons, 0x0008u);
  remote.Unplug();
  EXPECT_TRUE(WaitUntil([&] { return wiimote.ConnectionLost(); }));
}

TEST_F(ConnectionTest, DisconnectStopsEveryThreadBeforeClosing) {
  Connect();
  wiimote.RumbleFor(60000);
  ASSERT_TRUE(wiimote.PlayTone(1, 0x40));
  ASSERT_TRUE(WaitUntil([&] { return !remote.SentWithId(0x18).empty(); }));
  wiimote.Disconnect();
  EXPECT_EQ(remote.Closed(), 1);
  EXPECT_FALSE(wiimote.IsConnected());
  // The resets went out before the close; no thread wrote after it (the
  // fake counts every report that reaches a closed device).
  EXPECT_FALSE(remote.SentWithId(0x11).empty());
  EXPECT_EQ(remote.SentAfterClose(), 0);
}

TEST_F(ConnectionTest, DisconnectSendsWhatTheQueueHolds) {
  remote.answersWrite = false;
  ASSERT_TRUE(wiimote.Connect(-1, 0));
  remote.ClearSent();
  for (int i = 0; i < 100; ++i) wiimote.SetLEDs(static_cast<uint8_t>(i & 15));
  wiimote.Disconnect();
  // Every LED report, the resets after them, none lost with the queue.
  std::vector<FakeSentReport> leds = remote.SentWithId(0x11);
  ASSERT_EQ(leds.size(), 101u);
  EXPECT_EQ(leds.back().bytes[1], 0x00);
  EXPECT_EQ(remote.Closed(), 1);
}

TEST_F(ConnectionTest, StatusEverySecondAndAMotionPlusProbe) {
  Notes notes;
  ASSERT_TRUE(notes.Connect(-1, 0));
  remote.ClearSent();
  EXPECT_FALSE(notes.EnableMotionPlus());  // none found yet
  // The probe's first answer is an error (nothing at that address); then
  // an inactive Motion Plus answers the next one.
  ASSERT_TRUE(WaitUntil([&] { return !remote.SentWithId(0x15).empty(); }, 3000));
  ASSERT_TRUE(WaitUntil([&] { return !remote.SentWithId(0x17).empty(); }, 3000));
  EXPECT_EQ(remote.SentWithId(0x17)[0].bytes, Bytes(Report{0x17, 0x04, 0xA6, 0x00, 0xFA, 0x00, 0x06}));
  EXPECT_FALSE(notes.MotionPlusDetected());
  remote.Map(0x04A600FA, {0x00, 0x00, 0xA6, 0x20, 0x00, 0x05});
  ASSERT_TRUE(WaitUntil([&] { return notes.MotionPlusDetected(); }, 3000));
  EXPECT_TRUE(WaitUntil([&] { return (notes.seen & WIIMOTE_MOTIONPLUS_DETECTED) != 0; }));
  EXPECT_TRUE(notes.EnableMotionPlus());
  EXPECT_EQ(remote.Memory(0x04A600F0), 0x55);
  EXPECT_EQ(remote.Memory(0x04A600FE), 0x04);
  notes.Disconnect();
}

TEST_F(ConnectionTest, ConnectAgainAfterALoss) {
  Connect();
  remote.Unplug();
  ASSERT_TRUE(WaitUntil([&] { return remote.Closed() == 1; }));
  ASSERT_TRUE(wiimote.Connect(-1, 0));
  EXPECT_FALSE(wiimote.ConnectionLost());
  EXPECT_TRUE(wiimote.IsConnected());
  EXPECT_EQ(Wiimote::ConnectedCount(), 1);
}

}  // namespace
