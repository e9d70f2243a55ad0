// The hidraw port's waits, reads, writes and wakes, over a FIFO standing in
// for a hidraw node (it opens, polls, reads and writes the same way); and
// the host's device list and its replacement by a test's own host.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/hid/host_hid.h"
#include "platform/posix/host_hid_hidraw.h"

namespace {

class HidRawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = testing::TempDir() + "vivar_hid_fifo_" + std::to_string(getpid());
    unlink(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    device.reset(host_HidRawHost()->Open(path.c_str()));
    ASSERT_TRUE(device);
  }
  void TearDown() override {
    device.reset();
    unlink(path.c_str());
  }
  std::string path;
  std::unique_ptr<host_HidDevice> device;
};

TEST_F(HidRawTest, WaitReadWriteAndWake) {
  EXPECT_EQ(device->WaitInput(10), host_HidWaitTimeout);
  uint8_t report[22];
  EXPECT_EQ(device->Read(report, sizeof report), 0);  // nothing waits: no block
  const uint8_t out[3] = {0x30, 0x08, 0x00};
  EXPECT_TRUE(device->Write(out, 3));
  EXPECT_EQ(device->WaitInput(1000), host_HidWaitReady);
  EXPECT_EQ(device->Read(report, sizeof report), 3);
  EXPECT_EQ(report[1], 0x08);
  // One wake, one early end of a wait, even made before the wait.
  device->Wake();
  EXPECT_EQ(device->WaitInput(5000), host_HidWaitWoken);
  EXPECT_EQ(device->WaitInput(10), host_HidWaitTimeout);
  // A FIFO has no control channel.
  EXPECT_EQ(device->SetOutputReport(out, 3), host_HidOutputUnsupported);
  EXPECT_EQ(device->SetOutputReport(out, 0), host_HidOutputFailed);
}

TEST(HidHost, ListsOnlyDevicesItCanIdentifyAndCanBeReplaced) {
  host_HidDeviceInfo list[8];
  int n = host_HidGetHost()->ListDevices(list, 8);
  EXPECT_GE(n, 0);
  for (int i = 0; i < n; ++i) EXPECT_EQ(std::string(list[i].path).rfind("/dev/hidraw", 0), 0u);
  EXPECT_EQ(host_HidGetHost()->ListDevices(list, 0), 0);
  EXPECT_EQ(host_HidGetHost()->Open("/nonexistent/hidraw9"), nullptr);
  EXPECT_TRUE(host_HidGetHost()->HasSetOutputReport());

  struct NoDevices : host_HidHost {
    int ListDevices(host_HidDeviceInfo*, int) override { return 0; }
    host_HidDevice* Open(const char*) override { return nullptr; }
    bool HasSetOutputReport() override { return false; }
  } none;
  host_HidSetHost(&none);
  EXPECT_EQ(host_HidGetHost(), &none);
  host_HidSetHost(nullptr);
  EXPECT_EQ(host_HidGetHost(), host_HidRawHost());
}

}  // namespace
