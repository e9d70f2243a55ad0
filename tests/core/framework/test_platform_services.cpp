// The platform interface: fixed answers, feature switches, event counters
// and the window wrappers.
#include <gtest/gtest.h>

#include <vector>

#include "core/framework/framework_window.h"
#include "core/framework/platform_services.h"
#include "tests/platform/window/glfw_fixture.h"

namespace {
// The callbacks are plain functions given just the event number, so what they record has to live
// outside the fixture.
std::vector<int> g_Clicks, g_EventsB;
void Click(int e) { g_Clicks.push_back(e); }
void EventB(int e) { g_EventsB.push_back(e); }

// Switches, counters and callbacks outlive a test, so they are reset on both sides of each one.
// The mask 0x1FFFFFF covers bits 0 to 24, the highest being the 0x1000000 used below.
class Features : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  void Reset() {
    doDivivivizDisableFeatures(0x1FFFFFF);
    doDivivivizClearEvents();
    g_Clicks.clear();
    g_EventsB.clear();
  }
};
}  // namespace

TEST(PlatformServices, FixedAnswers) {
  EXPECT_EQ(doDivivivizIsNetworkAvailable(), 1);
  EXPECT_EQ(doDivivivizIsMusicOffRequested(), 0);
  EXPECT_EQ(doDivivivizIsAdBlocked(), 0);
  EXPECT_EQ(doDivivivizGetConnectionCount(), 0);
  EXPECT_EQ(doDivivivizTakeValue(), 0);
  EXPECT_EQ(doDivivivizSqlConnect("h", "u", "p", "d", 3, 3306), 0);
  EXPECT_EQ(doDivivivizSqlSelect("players3", "x"), 0);
  // Preset text shows that a lookup answering 0 leaves the caller's buffer untouched.
  char text[8] = "keep";
  EXPECT_EQ(doDivivivizSqlGetText("name", text, sizeof text), 0);
  EXPECT_STREQ(text, "keep");
  EXPECT_EQ(doDivivivizSqlGetField("name", text, 1, 2), 0);
  doDivivivizSqlDisconnect();
  doDivivivizGameInitHook(5);
  EXPECT_EQ(doDivivivizOpenURL(nullptr), 0);
  EXPECT_EQ(doDivivivizOpenURL(""), 0);
}

TEST_F(Features, EnableAndDisableReturnTheirOwnBit) {
  // The result is not the set of bits switched: 0x1000008 gives back 0x1000000 alone, and 0x8
  // gives 0 although it does take effect, as IsEnabled shows.
  EXPECT_EQ(doDivivivizEnableFeatures(0x1000008), 0x1000000u);
  EXPECT_EQ(doDivivivizDisableFeatures(0x1000000), 0x1000000u);
  EXPECT_EQ(doDivivivizEnableFeatures(0x8), 0u);
  EXPECT_EQ(doDivivivizIsEnabled(0x8), 1);
  EXPECT_EQ(doDivivivizDisableFeatures(0x8), 0u);
  EXPECT_EQ(doDivivivizIsEnabled(0x8), 0);
}

TEST_F(Features, IsEnabledReadsExactOrFirstMatchingBits) {
  // Bits 0x1 and 0x20 are switched on too, yet asking for them gives 0. In 0x8000 | 0x10000 the
  // first bit is off and decides the answer, although 0x10000 is on.
  doDivivivizEnableFeatures(0x100 | 0x4000 | 0x10000 | 0x1 | 0x20);
  const struct { uint32_t query; int enabled; } table[] = {
      {0x100, 1},  {0x200, 0}, {0x180, 0},                  // exact values only
      {0x4000, 1}, {0x2000 | 0x4000, 0},                    // 0x2000 comes first
      {0x4000 | 0x10000, 1}, {0x10000, 1}, {0x8000 | 0x10000, 0},
      {0x1, 0},    {0x20, 0},  {0x0, 0},                    // not queryable
  };
  for (const auto& c : table) EXPECT_EQ(doDivivivizIsEnabled(c.query), c.enabled) << std::hex << c.query;
}

TEST_F(Features, KeysAndParameters) {
  EXPECT_EQ(doDivivivizSetFeatureKeys(0x4, "app", "secret"), 1);
  // A result of 0 does not mean the keys were dropped: "one" and "single" are read back below.
  // Feature 0x800 keeps one key, so its second reads as empty.
  EXPECT_EQ(doDivivivizSetFeatureKeys(0x40, "one", "two"), 0);
  EXPECT_EQ(doDivivivizSetFeatureKeys(0x800, "single", "ignored"), 0);
  EXPECT_STREQ(doDivivivizGetFeatureKey(0x4, 1), "secret");
  EXPECT_STREQ(doDivivivizGetFeatureKey(0x40, 0), "one");
  EXPECT_STREQ(doDivivivizGetFeatureKey(0x800, 0), "single");
  EXPECT_STREQ(doDivivivizGetFeatureKey(0x800, 1), "");
  // A null key reads back as an empty string, not as a null pointer.
  doDivivivizSetFeatureKeys(0x4, nullptr, "s2");
  EXPECT_STREQ(doDivivivizGetFeatureKey(0x4, 0), "");
  const std::string longText(500, 'k');
  doDivivivizSetFeatureKeys(0x80, longText.c_str(), nullptr);
  // Overlong keys are cut, leaving one place for the terminator.
  EXPECT_EQ(std::string(doDivivivizGetFeatureKey(0x80, 0)).size(), DODIVIVIVIZ_FEATURE_KEY_MAX - 1u);
  EXPECT_EQ(doDivivivizSetFeatureParamA(0x10, 42), 1);
  // A refused feature leaves the earlier value, 42, in place.
  EXPECT_EQ(doDivivivizSetFeatureParamA(0x1000000, 7), 0);
  EXPECT_EQ(doDivivivizGetFeatureParamA(), 42);
  EXPECT_EQ(doDivivivizSetFeatureParamB(0xFFFFFF, 9), 1);
  EXPECT_EQ(doDivivivizGetFeatureParamB(), 9);
}

TEST_F(Features, EventsAreCountedAndHandedOn) {
  doDivivivizSetClickCallback(Click);
  doDivivivizSetEventCallbackB(EventB);
  doDivivivizEnableFeatures(0x4);
  // The two kinds differ. Kind A hands on every event, even 7, which it does not count. Kind B
  // counts 16384 with its feature off, but calls back just for 4, the one feature enabled.
  for (int e : {2, 4, 4, 16384, 7}) {
    doDivivivizCountEventA(e);
    doDivivivizCountEventB(e);
  }
  EXPECT_EQ(doDivivivizGetEventCount(0, 4), 2u);
  EXPECT_EQ(doDivivivizGetEventCount(1, 16384), 1u);
  EXPECT_EQ(doDivivivizGetEventCount(0, 7), 0u);
  EXPECT_EQ(g_Clicks, (std::vector<int>{2, 4, 4, 16384, 7}));
  EXPECT_EQ(g_EventsB, (std::vector<int>{4, 4}));  // only the enabled feature
  // Clearing drops the callbacks as well as the counts: the next event is counted as 1, but the
  // click list stays at five.
  doDivivivizClearEvents();
  doDivivivizCountEventA(2);
  EXPECT_EQ(doDivivivizGetEventCount(0, 2), 1u);
  EXPECT_EQ(g_Clicks.size(), 5u);
}

TEST_F(Features, ShowAndHide) {
  // No feature is enabled here, so showing one does not depend on its switch. The ids 64 and 1 are
  // refused with 0.
  for (uint32_t id : {2u, 4u, 8u, 16u, 32u}) {
    EXPECT_EQ(doDivivivizShowFeature(id), 1);
    EXPECT_EQ(doDivivivizIsFeatureShown(id), 1);
    EXPECT_EQ(doDivivivizHideFeature(id), 1);
    EXPECT_EQ(doDivivivizIsFeatureShown(id), 0);
  }
  EXPECT_EQ(doDivivivizShowFeature(64), 0);
  EXPECT_EQ(doDivivivizHideFeature(1), 0);
}

TEST_F(NullWindowTest, WindowWrappersReachTheWindowLayer) {
  doDivivivizSetWindowTitle("Vivar 1.0");
  EXPECT_EQ(host.title, "Vivar 1.0");
  EXPECT_EQ(doDivivivizGetWindowParam(GLFW_OPENED), 1);
  doDivivivizPollEvents();
  EXPECT_EQ(doDivivivizGetOrientation(), 0);  // 800 x 600
  // There is one window and no handle to name it, so the first is closed before the upright one
  // opens; 600 x 800 then reads as orientation 2.
  glfwCloseWindow();
  EXPECT_EQ(doDivivivizOpenWindow(600, 800, 8, 8, 8, 8, 24, 8, GLFW_WINDOW), 1);
  EXPECT_EQ(doDivivivizGetOrientation(), 2);
}
