// The "OpenAL" driver with its device put off at start, as the program
// starts it: on the recording fake OpenAL, the device opened on a worker
// thread of the window layer (over its null back end), or here and now when
// the layer's threads are down. What was asked of the sound layer before the
// device came is heard once it comes; without a device the layer says so
// once and the voices move on unheard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "tests/sound/drivers/al_fake.h"
#include "tests/sound/layer_fixture.h"
#include "tests/sound/sound_files.h"

namespace {

using namespace soundfiles;

// The worker's device opening, watched and held: the fake's own opening
// runs once the test lets it, and the test learns when it has ended.
std::atomic<bool> g_holdOpen{false};
std::atomic<bool> g_openEntered{false};
std::atomic<bool> g_openEnded{false};
void* HeldOpenDevice(const char* name) {
  g_openEntered = true;
  while (g_holdOpen) glfwSleep(0.001);
  return al_fake::OpenDevice(name);
}
char HeldMakeCurrent(void* context) {
  const char result = al_fake::MakeCurrent(context);
  g_openEnded = true;
  return result;
}

class OpenALLater : public SoundLayerFixture {
 protected:
  void SetUp() override {
    SoundLayerFixture::SetUp();
    al_.Install();
    vrAL.alcOpenDevice = al_fake::P(HeldOpenDevice);
    vrAL.alcMakeContextCurrent = al_fake::P(HeldMakeCurrent);
    g_holdOpen = false;
    g_openEntered = g_openEnded = false;
    glfw_SetBackend(&host_);
    ASSERT_EQ(glfwInit(), 1);
  }
  void TearDown() override {
    g_holdOpen = false;
    SoundLayerFixture::TearDown();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    ALFake::Current() = nullptr;
  }
  int StartLater() {
    md_device = 0;
    return Vorozu_InitDeviceLater(44100, 0, 1, 0, 0, 16, 16);
  }
  // A 16-bit mono effect at 22,050 Hz of the ramp's samples.
  SAMPLE* LoadRamp(size_t samples) { return LoadFile(Wav16(Ramp(samples))); }
  // Library updates, as the frames make them, until the device put off has
  // been taken (opened or found missing); false when that never happens.
  bool UpdateUntilSettled() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (drv_openal_Figures().awaited) {
      if (std::chrono::steady_clock::now() > end) return false;
      MikMod_Update();
      glfwSleep(0.001);
    }
    return true;
  }
  static void WaitForTheOpenToEnd() {
    while (!g_openEnded) glfwSleep(0.001);
  }

  ALFake al_;
  glfw_NullBackend host_;
};

// The calls of a start that found its device at once, from the device on.
const std::vector<std::string> kOpenAndStream = {
    "alcOpenDevice", "alcCreateContext", "alcMakeContextCurrent", "alGenBuffers 4", "alGenSources 1",
    "alBufferData 1 4353 4400 44100", "alSourceQueueBuffers 1", "alBufferData 2 4353 4400 44100",
    "alSourceQueueBuffers 2", "alBufferData 3 4353 4400 44100", "alSourceQueueBuffers 3",
    "alBufferData 4 4353 4400 44100", "alSourceQueueBuffers 4", "alSourcePlay"};

TEST_F(OpenALLater, AVoiceStartedBeforeTheDeviceOpensIsHeardFromItsStartOnceItDoes) {
  // The yardstick: the same voice on a device there from the start.
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  SAMPLE* s = LoadRamp(8000);
  ASSERT_NE(s, nullptr);
  ASSERT_GE(Vorozu_PlaySample(s, kVorozuPlayKeepFlags, 128, 255, 0), 0);
  al_.calls.clear();
  al_.Finish(4);
  MikMod_Update();  // every buffer mixed again, now with the voice
  std::vector<std::vector<uint8_t>> direct(al_.data.begin() + 1, al_.data.begin() + 5);
  Sample_Free(s);
  Vorozu_Exit();
  al_ = ALFake();
  al_.Install();
  vrAL.alcOpenDevice = al_fake::P(HeldOpenDevice);
  vrAL.alcMakeContextCurrent = al_fake::P(HeldMakeCurrent);

  for (bool threads : {true, false}) {
    SCOPED_TRACE(threads ? "on a worker" : "here and now");
    if (!threads) glfwTerminate();
    al_.calls.clear();
    ASSERT_EQ(StartLater(), 1);
    EXPECT_STREQ(DriverName(), "OpenAL");
    EXPECT_TRUE(al_.calls.empty()) << "OpenAL is not touched before the device is asked for";
    EXPECT_EQ(drv_openal_Figures().awaited, 1);
    s = LoadRamp(8000);
    ASSERT_NE(s, nullptr);
    const int voice = Vorozu_PlaySample(s, kVorozuPlayKeepFlags, 128, 255, 0);
    ASSERT_GE(voice, 0);
    for (int i = 0; i < 8; ++i) MikMod_Update();  // frames before the device
    EXPECT_TRUE(al_.calls.empty());
    EXPECT_EQ(Voice_GetPosition(static_cast<SBYTE>(voice)), 0) << "the voice stands until the device comes";

    Vorozu_OpenDevice();
    ASSERT_TRUE(UpdateUntilSettled());
    EXPECT_EQ(al_.calls, kOpenAndStream);
    EXPECT_EQ(drv_openal_Figures().deviceOpen, 1);
    for (int b = 0; b < 4; ++b) EXPECT_EQ(al_.data[b + 1], direct[b]) << "buffer " << b + 1;
    // Streaming goes on as on a device found at start.
    al_.Finish(1);
    const size_t mark = al_.calls.size();
    MikMod_Update();
    ASSERT_GT(al_.calls.size(), mark);
    EXPECT_EQ(al_.calls[mark], "alSourceUnqueueBuffers 1");
    Sample_Free(s);
    Vorozu_Exit();
    EXPECT_EQ(al_.devicesOpen, 0);
  }
}

TEST_F(OpenALLater, WithoutADeviceTheLayerSaysSoOnceAndTheVoicesMoveOnUnheard) {
  al_.deviceFails = true;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(StartLater(), 1);
  SAMPLE* s = LoadRamp(4000);  // 0.18 s
  ASSERT_NE(s, nullptr);
  const int voice = Vorozu_PlaySample(s, kVorozuPlayKeepFlags, 128, 255, 0);
  ASSERT_GE(voice, 0);
  MikMod_Update();
  EXPECT_EQ(VC_Quiet(), 0);
  Vorozu_OpenDevice();
  ASSERT_TRUE(UpdateUntilSettled());
  EXPECT_EQ(VC_Quiet(), 1);
  // The silent driver's pace: a fifth of a second is over within two updates.
  MikMod_Update();
  MikMod_Update();
  EXPECT_TRUE(Vorozu_VoiceStopped(voice));
  const std::string out = ::testing::internal::GetCapturedStderr();
  const std::string line = std::string(kVorozuNoDeviceLine) + "\n";
  ASSERT_NE(out.find(line), std::string::npos) << out;
  EXPECT_EQ(out.find(line, out.find(line) + 1), std::string::npos) << "said once: " << out;
  EXPECT_EQ(al_.Count("alGen"), 0);
  Sample_Free(s);
}

TEST_F(OpenALLater, OutputSwitchedOffBeforeTheDeviceOpensStartsOnlyWhenSwitchedOn) {
  ASSERT_EQ(StartLater(), 1);
  MikMod_DisableOutput();
  Vorozu_OpenDevice();
  WaitForTheOpenToEnd();
  for (int i = 0; i < 4; ++i) MikMod_Update();  // no updates reach a stopped output
  EXPECT_EQ(al_.Count("alGen"), 0);
  EXPECT_EQ(drv_openal_Figures().awaited, 1);
  MikMod_EnableOutput();
  ASSERT_TRUE(UpdateUntilSettled());
  EXPECT_EQ(al_.calls, kOpenAndStream);
  MikMod_DisableOutput();
  EXPECT_EQ(al_.calls.back(), "alSourcei 4105 0");
}

TEST_F(OpenALLater, AStopWhileTheDeviceOpensWaitsForItAndClosesIt) {
  ASSERT_EQ(StartLater(), 1);
  g_holdOpen = true;
  Vorozu_OpenDevice();
  while (!g_openEntered) glfwSleep(0.001);
  MikMod_Update();
  EXPECT_EQ(drv_openal_Figures().awaited, 1);
  EXPECT_EQ(drv_openal_Figures().deviceOpen, 0);
  g_holdOpen = false;
  Vorozu_Exit();
  EXPECT_EQ(al_.devicesOpened, 1);
  EXPECT_EQ(al_.devicesOpen, 0);
  EXPECT_EQ(al_.Count("alGen"), 0);
  EXPECT_EQ(al_.calls.back(), "alcCloseDevice");
}

TEST_F(OpenALLater, ADeviceIsOnlyAskedForOnceAndOnlyAfterAStartThatPutItOff) {
  Vorozu_OpenDevice();  // nothing started
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  const size_t mark = al_.calls.size();
  Vorozu_OpenDevice();  // opened at start already
  EXPECT_EQ(al_.calls.size(), mark);
  Vorozu_Exit();
  ASSERT_EQ(StartLater(), 1);
  Vorozu_OpenDevice();
  ASSERT_TRUE(UpdateUntilSettled());
  Vorozu_OpenDevice();
  MikMod_Update();
  EXPECT_EQ(al_.devicesOpened, 2);
  EXPECT_EQ(al_.Count("alGenBuffers"), 2);
}

}  // namespace
