// The sound-effect table: loading by name in two forms, 162 slots, playing
// by number, fades over max(1, frames), the music fade and four library
// updates a frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/util/diagnostics.h"
#include "scene/sound/sound_samples.h"
#include "tests/scene/sound/sound_fake.h"

namespace {
using soundtest::ScopedFakeSound;

std::vector<std::string>& Reports() {
  static std::vector<std::string> r;
  return r;
}

class SoundSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::string(::testing::TempDir()) + "sound_samples/";
    std::filesystem::create_directories(dir_);
    for (const char* f : {"click.wav", "deal.tix", "deal.wav", "win.wav"}) {
      std::FILE* file = std::fopen((dir_ + f).c_str(), "wb");
      std::fputs("x", file);
      std::fclose(file);
    }
    Reports().clear();
    old_ = core_FileGetErrorHandler();
    core_FileSetErrorHandler([](const char* t) { Reports().push_back(t); });
  }
  void TearDown() override { core_FileSetErrorHandler(old_); }
  std::string P(const char* name) { return dir_ + name; }
  std::string dir_;
  core_FileErrorHandler old_ = nullptr;
  ScopedFakeSound sound_;
};

TEST_F(SoundSamples, LoadsTixBeforeWavAndReportsMissing) {
  const std::string click = P("click"), deal = P("deal.wav"), none = P("none"), win = P("win.ogg");
  const char* names[] = {click.c_str(), deal.c_str(), none.c_str(), win.c_str()};
  EXPECT_EQ(core_SoundLoadSamples(names, 4), 4);
  ASSERT_EQ(sound_.fake.loaded.size(), 3u);
  EXPECT_EQ(sound_.fake.loaded[0], P("click.wav"));
  EXPECT_EQ(sound_.fake.loaded[1], P("deal.tix"));  // the extension replaced, ".tix" first
  EXPECT_EQ(sound_.fake.loaded[2], P("win.wav"));
  EXPECT_NE(core_SoundGetSample(0), nullptr);
  EXPECT_EQ(core_SoundGetSample(2), nullptr);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("none"), std::string::npos);
  // Playing: the voice comes back; an empty slot plays nothing.
  EXPECT_EQ(core_SoundPlay(1, 0, 128, 255, 0), 0);
  EXPECT_EQ(sound_.fake.plays.back(), P("deal.tix") + " 0 128 255 0 -> 0");
  EXPECT_EQ(core_SoundPlay(0, 1, 10, 20, 30), 1);
  EXPECT_EQ(sound_.fake.plays.back(), P("click.wav") + " 1 10 20 30 -> 1");
  EXPECT_EQ(core_SoundPlay(2, 0, 128, 255, 0), -1);
  EXPECT_TRUE(core_SoundIsPlaying(0));
  EXPECT_FALSE(core_SoundIsPlaying(-1));
  EXPECT_FALSE(core_SoundIsPlaying(5));
  core_SoundSetVolume(77);
  EXPECT_EQ(sound_.fake.globalVolume, 77);
}

TEST_F(SoundSamples, SlotBoundsAre0To161) {
  std::vector<std::string> files(200, P("click"));
  std::vector<const char*> names;
  for (const std::string& f : files) names.push_back(f.c_str());
  // More names than slots: 162 taken, the rest refused.
  EXPECT_EQ(core_SoundLoadSamples(names.data(), 200), 162);
  EXPECT_EQ(sound_.fake.loaded.size(), 162u);
  EXPECT_NE(core_SoundGetSample(161), nullptr);
  EXPECT_EQ(core_SoundGetSample(162), nullptr);
  EXPECT_EQ(core_SoundPlay(162, 0, 128, 255, 0), -1);
  EXPECT_EQ(core_SoundPlay(-1, 0, 128, 255, 0), -1);
  EXPECT_EQ(core_SoundPlay(70000, 0, 128, 255, 0), -1);
  EXPECT_TRUE(sound_.fake.plays.empty());
  EXPECT_NE(core_SoundPlay(161, 0, 128, 255, 0), -1);
  EXPECT_EQ(core_SoundLoadSamples(nullptr, 3), 0);
}

TEST_F(SoundSamples, SampleFadeOverMaxOneFrames) {
  const std::string click = P("click");
  const char* names[] = {click.c_str()};
  core_SoundLoadSamples(names, 1);
  struct Case {
    int frames;
    std::vector<int> levels;  // voice 0's volume after each step
  };
  const Case cases[] = {{0, {0}}, {-5, {0}}, {1, {0}}, {4, {191, 127, 63, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    sound_.fake.nextVoice = 0;
    core_SoundPlay(0, 0, 128, 255, 0);  // voice 0
    core_SoundPlay(0, 0, 128, 255, 0);  // voice 1, left out of the fade
    core_SoundMarkVoice(1, true);
    core_SoundFadeOutAll(c.frames);
    for (size_t i = 0; i < c.levels.size(); ++i) {
      EXPECT_TRUE(sound_.fake.playing[0]);
      core_SoundFadeUpdate();
      EXPECT_EQ(sound_.fake.volume[0], c.levels[i]) << i;
      EXPECT_EQ(sound_.fake.volume[1], 255);
    }
    // Every voice stopped at the end, the marked one too.
    EXPECT_FALSE(sound_.fake.playing[0]);
    EXPECT_FALSE(sound_.fake.playing[1]);
    const int stops = sound_.fake.stopAlls;
    core_SoundFadeUpdate();  // the fade is over
    EXPECT_EQ(sound_.fake.stopAlls, stops);
  }
}

TEST_F(SoundSamples, MusicFadeAndFourUpdatesAFrame) {
  sound_.fake.music = 5;
  sound_.fake.playing[5] = true;
  sound_.fake.volume[5] = 200;
  core_MusicFadeOut(2);
  core_SoundFadeUpdate();
  EXPECT_EQ(sound_.fake.volume[5], 100);
  EXPECT_TRUE(sound_.fake.playing[5]);
  core_SoundFadeUpdate();
  EXPECT_EQ(sound_.fake.volume[5], 0);
  EXPECT_FALSE(sound_.fake.playing[5]);
  EXPECT_EQ(sound_.fake.updates, 2 * CORE_SOUND_UPDATES_PER_FRAME);
  // A marked music voice is left out of the sample fade's volumes.
  sound_.fake.playing[5] = true;
  sound_.fake.volume[5] = 90;
  core_SoundMarkVoice(5, true);
  core_SoundFadeOutAll(2);
  core_SoundFadeUpdate();
  EXPECT_TRUE(sound_.fake.playing[5]);
  EXPECT_EQ(sound_.fake.volume[5], 90);
}

TEST(SoundLayerPort, SilentWithoutTheLibraryStarted) {
  // The default port over the sound layer: nothing started, nothing plays.
  core_SoundSetPort(nullptr);
  core_SoundClearSamples();
  EXPECT_EQ(core_SoundPlay(0, 0, 128, 255, 0), -1);
  core_SoundFadeOutAll(0);
  core_SoundFadeUpdate();
  EXPECT_FALSE(core_SoundIsPlaying(-1));
}

}  // namespace
