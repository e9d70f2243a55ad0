// The "OpenAL" driver on the recording fake OpenAL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sound/drivers/al_fake.h"
#include "tests/sound/layer_fixture.h"

namespace {

// Checks how the driver talks to OpenAL by comparing the exact text and order of the calls that
// the fake records. A test starts the layer, marks the length of the call list, ends buffers or
// forces a state on the fake by hand, runs MikMod_Update and looks at the calls added since. No
// sound plays and no time passes, so buffers finish just when a test says so. Failures of the
// device or context must be set before the start, because opening happens there.
class OpenALDriver : public SoundLayerFixture {
 protected:
  void SetUp() override {
    SoundLayerFixture::SetUp();
    al_.Install();
  }
  void TearDown() override {
    // The fixture shuts down first, while the fake is still the current one, so an OpenAL call
    // made during that shutdown still has somewhere to land.
    SoundLayerFixture::TearDown();
    ALFake::Current() = nullptr;
  }
  std::vector<std::string> CallsFrom(size_t first) const {
    return std::vector<std::string>(al_.calls.begin() + static_cast<long>(first), al_.calls.end());
  }
  ALFake al_;
};

TEST_F(OpenALDriver, StartsWithFourQueuedBuffersOfTwoThousandTwoHundredFrames) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  EXPECT_STREQ(DriverName(), "OpenAL");
  // Four buffers go into the queue before the source plays. 4353 is 0x1101, 16-bit mono, and 4400
  // bytes are 2,200 frames of 2 bytes, 50 ms at 44,100 Hz.
  const std::vector<std::string> expected = {
      "alcOpenDevice", "alcCreateContext", "alcMakeContextCurrent", "alGenBuffers 4", "alGenSources 1",
      "alBufferData 1 4353 4400 44100", "alSourceQueueBuffers 1", "alBufferData 2 4353 4400 44100",
      "alSourceQueueBuffers 2", "alBufferData 3 4353 4400 44100", "alSourceQueueBuffers 3",
      "alBufferData 4 4353 4400 44100", "alSourceQueueBuffers 4", "alSourcePlay"};
  EXPECT_EQ(al_.calls, expected);
  EXPECT_EQ(al_.queue.size(), 4u);
}

TEST_F(OpenALDriver, FormatAndBufferBytesFollowTheMode) {
  struct Case {
    // The bytes are 2,200 frames times channels times sample size, so 16-bit stereo gives 2,200 *
    // 2 * 2 = 8,800. The rate plays no part in it.
    int stereo, sixteen, format, bytes;
  } cases[] = {{0, 0, 0x1100, 2200}, {0, 1, 0x1101, 4400}, {1, 0, 0x1102, 4400}, {1, 1, 0x1103, 8800}};
  for (const Case& c : cases) {
    ASSERT_EQ(Init(22050, c.stereo, c.sixteen, 16, 16), 1);
    OpenALFigures f = drv_openal_Figures();
    EXPECT_EQ(f.format, c.format);
    EXPECT_EQ(f.bytesPerBuffer, c.bytes);
    EXPECT_EQ(f.frequency, 22050);
    // The fake numbers its buffers from 1, so data[1] is the first one filled.
    EXPECT_EQ(al_.data[1].size(), static_cast<size_t>(c.bytes));
    Vorozu_Exit();
  }
}

TEST_F(OpenALDriver, UpdateRefillsFinishedBuffersInTheOrderTheyFinished) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  size_t mark = al_.calls.size();
  MikMod_Update();  // nothing finished yet
  EXPECT_TRUE(CallsFrom(mark).empty());
  al_.Finish(3);
  MikMod_Update();
  const std::vector<std::string> refill = {
      "alSourceUnqueueBuffers 1", "alBufferData 1 4353 4400 44100", "alSourceQueueBuffers 1",
      "alSourceUnqueueBuffers 2", "alBufferData 2 4353 4400 44100", "alSourceQueueBuffers 2",
      "alSourceUnqueueBuffers 3", "alBufferData 3 4353 4400 44100", "alSourceQueueBuffers 3"};
  EXPECT_EQ(CallsFrom(mark), refill);
  // nextBuffer counts from 0: with buffers 1 to 3 refilled, 3 means buffer 4 is due.
  EXPECT_EQ(drv_openal_Figures().nextBuffer, 3);
  al_.Finish(2);
  mark = al_.calls.size();
  MikMod_Update();
  EXPECT_EQ(CallsFrom(mark)[0], "alSourceUnqueueBuffers 4");
  // A refill makes three calls (unqueue, fill, queue), so the second one begins at index 3. It is
  // buffer 1 again, as the ring wraps after 4.
  EXPECT_EQ(CallsFrom(mark)[3], "alSourceUnqueueBuffers 1");
  // The first refill left 4, 1, 2, 3 in the queue; taking 4 and 1 off the front and adding them at
  // the back gives this order.
  EXPECT_EQ(al_.queue, (std::vector<unsigned>{2, 3, 4, 1}));
}

TEST_F(OpenALDriver, AnUnderrunIsRecoveredByPlayingAgain) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  al_.state = 0x1014;  // stopped, buffers still queued
  size_t mark = al_.calls.size();
  MikMod_Update();
  EXPECT_EQ(CallsFrom(mark), std::vector<std::string>{"alSourcePlay"});
  // Stopped with nothing queued: nothing to start.
  al_.queue.clear();
  al_.state = 0x1014;
  mark = al_.calls.size();
  MikMod_Update();
  EXPECT_TRUE(CallsFrom(mark).empty());
}

TEST_F(OpenALDriver, AFailedContextClosesTheDeviceAndTheNextTestOpensANewOne) {
  al_.contextFails = true;
  ASSERT_EQ(StartAsTheGameDoes(), 1);  // the library falls back to "nosound"
  EXPECT_STRNE(DriverName(), "OpenAL");
  EXPECT_EQ(al_.devicesOpen, 0);
  EXPECT_EQ(al_.Count("alcCloseDevice"), 1);
  Vorozu_Exit();
  al_.contextFails = false;
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  EXPECT_STREQ(DriverName(), "OpenAL");
  EXPECT_EQ(al_.devicesOpened, 2);
  EXPECT_EQ(al_.devicesOpen, 1);
}

TEST_F(OpenALDriver, NoDeviceMeansNotPresent) {
  al_.deviceFails = true;
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  EXPECT_STRNE(DriverName(), "OpenAL");
  EXPECT_EQ(al_.Count("alGenBuffers"), 0);
}

TEST_F(OpenALDriver, StopAndExitReleaseEverythingInOrder) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  size_t mark = al_.calls.size();
  Vorozu_Exit();
  // The order matters to OpenAL: a buffer still attached to a source can't be deleted, so setting
  // 4105 (AL_BUFFER) to 0 empties the queue first. The context is made not current before it is
  // destroyed, and the device goes last.
  const std::vector<std::string> expected = {"alSourceStop",       "alSourcei 4105 0",
                                             "alDeleteSources 1",  "alDeleteBuffers 4",
                                             "alcMakeContextCurrent(null)", "alcDestroyContext",
                                             "alcCloseDevice"};
  EXPECT_EQ(CallsFrom(mark), expected);
  EXPECT_EQ(al_.devicesOpen, 0);
}

}  // namespace
