// CD audio over a fake drive answering the command strings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/sound/mci_command.h"
#include "sound/cd/cd_audio.h"

namespace {

// A drive with a disc of track starts (seconds); it records every command.
struct FakeDrive {
  std::vector<std::string> commands;
  std::vector<int> starts;  // track n starts at starts[n - 1]
  bool present = true;
  bool openFails = false;
  bool positionFails = false;
  std::string mode = "stopped";

  static uint32_t Answer(void* user, const char* command, char* reply, uint32_t length) {
    auto* d = static_cast<FakeDrive*>(user);
    d->commands.push_back(command);
    std::string c = command, out;
    int track = 0;
    if (c == "open cdaudio") {
      if (d->openFails) return VR_MCIERR_DEVICE_NOT_READY;
    } else if (c == "status cdaudio number of tracks") {
      if (!d->present) return VR_MCIERR_DEVICE_NOT_READY;
      out = std::to_string(d->starts.size());
    } else if (std::sscanf(command, "status cdaudio position track %d", &track) == 1) {
      if (d->positionFails || !d->present || track < 1 || track > static_cast<int>(d->starts.size()))
        return VR_MCIERR_DEVICE_NOT_READY;
      char text[32];
      int s = d->starts[track - 1];
      std::snprintf(text, sizeof text, "%02d:%02d:00", s / 60, s % 60);
      out = text;
    } else if (c == "status cdaudio mode wait") {
      out = d->mode;
    } else if (c == "status cdaudio media present") {
      out = d->present ? "true" : "false";
    } else if (c.rfind("play cdaudio from", 0) == 0) {
      if (!d->present) return VR_MCIERR_DEVICE_NOT_READY;
      d->mode = "playing";
    } else if (c == "pause cdaudio") {
      d->mode = "paused";
    } else if (c == "stop cdaudio") {
      d->mode = "stopped";
    }
    if (reply && length) {
      std::strncpy(reply, out.c_str(), length - 1);
      reply[length - 1] = 0;
    }
    return VR_MCI_OK;
  }
  int Count(const std::string& command) const {
    int n = 0;
    for (const auto& c : commands) n += c == command;
    return n;
  }
};

uint32_t g_now = 1000;
uint32_t Now() { return g_now; }

class CDAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_.starts = {2, 200, 400, 600};
    vrMciSetBackend(&FakeDrive::Answer, &drive_);
    vrCDAudioSetClock(Now);
    g_now = 1000;
  }
  void TearDown() override {
    vrCDAudioClose();
    vrMciSetBackend(nullptr, nullptr);
    vrCDAudioSetClock(nullptr);
  }
  FakeDrive drive_;
};

TEST_F(CDAudio, WithoutADriveEveryCommandFailsAndCdAudioStaysOff) {
  vrMciSetBackend(nullptr, nullptr);  // the host's: Linux has no drive
  char reply[64] = "x";
  EXPECT_NE(vrMciSendString("open cdaudio", reply, sizeof reply), VR_MCI_OK);
  EXPECT_STREQ(reply, "");
  vrCDAudioOpen();
  EXPECT_FALSE(vrCDAudioGetState().open);
  EXPECT_EQ(vrCDAudioPlayTrack(1), 0);
  EXPECT_EQ(vrCDAudioTrackCount(), 0);
  EXPECT_EQ(vrCDAudioIsReady(), 0);
}

TEST_F(CDAudio, AOneTrackDiscIsClosedAgain) {
  drive_.starts = {2};
  vrCDAudioOpen();
  EXPECT_FALSE(vrCDAudioGetState().open);
  EXPECT_EQ(drive_.Count("close cdaudio"), 1);
  EXPECT_EQ(vrCDAudioPlayTrack(1), 0);
}

TEST_F(CDAudio, PlayingATrackSendsItsStartAndKnowsTheNext) {
  vrCDAudioOpen();
  ASSERT_TRUE(vrCDAudioGetState().open);
  EXPECT_EQ(vrCDAudioTrackCount(), 4);
  EXPECT_EQ(vrCDAudioTrackPosition(2), 200);
  ASSERT_EQ(vrCDAudioPlayTrack(2), 1);
  EXPECT_EQ(drive_.commands.back(), "play cdaudio from 03:20:00");
  vrCDAudioState s = vrCDAudioGetState();
  EXPECT_EQ(s.track, 2);
  EXPECT_EQ(s.position, 200);
  EXPECT_EQ(s.nextStart, 400);
  EXPECT_EQ(s.startTime, 1000u);
  EXPECT_TRUE(vrCDAudioIsPlaying());
  EXPECT_TRUE(vrCDAudioIsReady());
  EXPECT_TRUE(vrCDAudioMediaPresent());
}

TEST_F(CDAudio, AFailedPositionQueryFallsBackToTrackOnesStart) {
  vrCDAudioOpen();
  // The last track has no next one: its start is track 1's.
  ASSERT_EQ(vrCDAudioPlayTrack(4), 1);
  EXPECT_EQ(vrCDAudioGetState().nextStart, 2);
  drive_.positionFails = true;
  EXPECT_EQ(vrCDAudioTrackPosition(1), 0);
}

TEST_F(CDAudio, UpdateFollowsTheClockAndLoopsTheTrack) {
  vrCDAudioOpen();
  ASSERT_EQ(vrCDAudioPlayTrack(1), 1);  // 2 s .. 200 s
  g_now += 3;
  vrCDAudioUpdate(1);
  EXPECT_EQ(vrCDAudioGetState().position, 5);
  g_now += 60;  // a jump of more than 4 s is ignored
  vrCDAudioUpdate(1);
  EXPECT_EQ(vrCDAudioGetState().position, 5);
  // Follow the clock second by second from the jump on: the position is
  // taken again whenever it is within 4 s of the last one.
  vrCDAudioPlayTrack(1);
  for (int t = 0; t < 196; t += 2) {
    g_now += 2;
    vrCDAudioUpdate(1);
  }
  EXPECT_EQ(vrCDAudioGetState().position, 198);
  size_t plays = static_cast<size_t>(drive_.Count("play cdaudio from 00:02:00"));
  g_now += 2;  // reaches track 2's start
  vrCDAudioUpdate(1);
  EXPECT_EQ(static_cast<size_t>(drive_.Count("play cdaudio from 00:02:00")), plays + 1);
  EXPECT_EQ(vrCDAudioGetState().position, 2);
  // Without the loop switch the position runs on.
  for (int t = 0; t < 200; t += 2) {
    g_now += 2;
    vrCDAudioUpdate(0);
  }
  EXPECT_EQ(vrCDAudioGetState().position, 202);
}

TEST_F(CDAudio, PauseResumesOnTheSameDiscAndRestartsTheTrackOnANewOne) {
  vrCDAudioOpen();
  ASSERT_EQ(vrCDAudioPlayTrack(2), 1);
  g_now += 3;
  vrCDAudioUpdate(1);
  vrCDAudioPause();
  EXPECT_TRUE(vrCDAudioIsPaused());
  g_now += 100;  // a long pause
  vrCDAudioUpdate(1);
  EXPECT_EQ(drive_.commands.back(), "play cdaudio from 03:23:00");
  EXPECT_FALSE(vrCDAudioGetState().paused);
  // After the resume the clock is followed again from the paused position.
  g_now += 2;
  vrCDAudioUpdate(1);
  EXPECT_EQ(vrCDAudioGetState().position, 205);

  vrCDAudioPause();
  drive_.starts = {2, 150, 300};  // another disc
  vrCDAudioUpdate(1);
  EXPECT_EQ(drive_.commands.back(), "play cdaudio from 02:30:00");
  EXPECT_EQ(vrCDAudioGetState().nextStart, 300);

  vrCDAudioPause();
  drive_.present = false;
  vrCDAudioUpdate(1);
  EXPECT_FALSE(vrCDAudioGetState().open);
}

TEST_F(CDAudio, StopAndCloseSendTheirCommands) {
  vrCDAudioOpen();
  ASSERT_EQ(vrCDAudioPlayTrack(1), 1);
  vrCDAudioStop();
  EXPECT_EQ(drive_.commands.back(), "seek cdaudio to start");
  ASSERT_EQ(vrCDAudioPlayTrack(1), 1);
  vrCDAudioClose();
  EXPECT_EQ(drive_.commands[drive_.commands.size() - 2], "stop cdaudio");
  EXPECT_EQ(drive_.commands.back(), "close cdaudio");
  // A drive that is not ready gets no close.
  vrCDAudioOpen();
  drive_.mode = "not ready";
  size_t n = drive_.commands.size();
  vrCDAudioClose();
  EXPECT_EQ(drive_.commands.size(), n + 1);  // only the mode query
  EXPECT_FALSE(vrCDAudioGetState().open);
}

}  // namespace
