// The frame timer over a fake clock: pacing and the four step modes.
#include <gtest/gtest.h>

#include <vector>

#include "core/framework/frame_timer.h"

namespace {
double g_now = 0.0;
double g_tick = 0.0;      // added on every clock read (spinning moves time on)
double g_presentCost = 0.0;
std::vector<double> g_sleeps;
std::vector<int> g_presents;
int g_finishes = 0;

double Now() {
  g_now += g_tick;
  return g_now;
}
void Sleep(double s) {
  g_sleeps.push_back(s);
  g_now += s;
}
void Spare() {}
void Present(int sleepFlag) {
  g_presents.push_back(sleepFlag);
  g_now += g_presentCost;
}
void Finish() { ++g_finishes; }

const double kFrame = 1.0 / 60.0;

class FrameTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 100.0;
    g_tick = 0.0;
    g_presentCost = 0.0;
    g_sleeps.clear();
    g_presents.clear();
    g_finishes = 0;
    g_vrFrameTimer = vrFrameTimerState();
    static const vrFrameClock clock = {Now, Sleep};
    vrFrameTimerSetClock(&clock);
  }
  void TearDown() override { vrFrameTimerSetClock(nullptr); }

  // A full-screen record: the present time is measured at the start.
  void Start(int refresh, int height = 600) {
    vrDisplayMode mode = {800, height, 3200, 32, refresh, 1, 0};
    vrFrameTimerInit(&mode, Spare, Present, Finish);
    g_presents.clear();
    g_sleeps.clear();
  }
  // Moves the clock to `frames` frames after the frame start.
  void Elapse(double frames) { g_now = g_vrFrameTimer.frameStart + frames * kFrame; }
};

TEST_F(FrameTimer, StartMeasuresPresentingAndSetsTheUnit) {
  g_presentCost = 0.005;
  Start(0);
  const vrFrameTimerState& t = g_vrFrameTimer;
  EXPECT_EQ(t.on, 1);
  EXPECT_EQ(t.mode.refreshRate, 60);  // 0 is taken as 60
  EXPECT_DOUBLE_EQ(t.period, kFrame);
  EXPECT_NEAR(t.presentTime, 0.005, 1e-12);
  EXPECT_EQ(t.fastPresent, 0);
  EXPECT_EQ(t.noVSync, 0);
  EXPECT_NEAR(t.presentFrames, 0.3f, 1e-5);

  // 75 Hz: a frame is still 1/60 s, and the display is not synced to it.
  Start(75);
  EXPECT_EQ(g_vrFrameTimer.noVSync, 1);
  g_now = g_vrFrameTimer.frameStart + 0.025;
  EXPECT_NEAR(vrGetFrameDelta(), 1.5, 1e-9);

  // 50 Hz counts in its own period.
  Start(50);
  g_now = g_vrFrameTimer.frameStart + 0.03;
  EXPECT_NEAR(vrGetFrameDelta(), 1.5, 1e-9);
  EXPECT_EQ(vrGetFrameDeltaHeight(), 900);
}

// In a window the measure waits for the first frame that reads it: frames
// with the sleep flag present once each and never read it; the first frame
// without it takes the same 40 presents and figures first.
TEST_F(FrameTimer, WindowMeasuresPresentingWhenAFrameFirstNeedsIt) {
  g_presentCost = 0.005;
  vrDisplayMode window = {800, 600, 3200, 32, 60, 0, 0};
  vrFrameTimerInit(&window, Spare, Present, Finish);
  EXPECT_TRUE(g_presents.empty());
  EXPECT_EQ(g_vrFrameTimer.presentPending, 1);
  EXPECT_DOUBLE_EQ(g_vrFrameTimer.period, kFrame);

  for (int frame = 0; frame < 3; ++frame) {
    vrFrameTimerEndFrame(1, 1, 1);
    vrFrameFigures f = {};
    vrFrameTimerStep(&f, 0, 0, 0, 1);
  }
  EXPECT_EQ(g_presents, std::vector<int>({1, 1, 1}));
  EXPECT_EQ(g_vrFrameTimer.presentPending, 1);

  struct Reader {
    const char* what;
    void (*frame)();
  };
  const Reader readers[] = {
      {"a frame without the sleep flag", [] { vrFrameTimerEndFrame(1, 0, 1); }},
      {"a full-screen step", [] {
         vrFrameFigures f = {};
         vrFrameTimerStep(&f, 0, 0, 1, 1);
       }},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.what);
    g_tick = 0.0;
    vrFrameTimerInit(&window, Spare, Present, Finish);
    g_presents.clear();
    r.frame();
    ASSERT_GE(g_presents.size(), 40u);
    EXPECT_EQ(std::vector<int>(g_presents.begin(), g_presents.begin() + 40), std::vector<int>(40, 0));
    EXPECT_EQ(g_vrFrameTimer.presentPending, 0);
    EXPECT_NEAR(g_vrFrameTimer.presentTime, 0.005, 1e-12);
    EXPECT_NEAR(g_vrFrameTimer.presentFrames, 0.3f, 1e-5);
    EXPECT_EQ(g_vrFrameTimer.fastPresent, 0);
    EXPECT_EQ(g_vrFrameTimer.noVSync, 0);
    // Taken once.
    g_tick = 0.0001;  // a frame without the sleep flag spins on the clock
    const size_t presents = g_presents.size();
    vrFrameTimerEndFrame(1, 0, 1);
    EXPECT_EQ(g_presents.size(), presents + 1);
  }
}

TEST_F(FrameTimer, MissingCallbackLeavesTheTimerOff) {
  vrDisplayMode mode = {800, 600, 3200, 32, 60, 0, 0};
  vrFrameTimerInit(&mode, Spare, nullptr, Finish);
  EXPECT_EQ(g_vrFrameTimer.on, 0);
  vrFrameTimerEndFrame(1, 1, 1);
  EXPECT_TRUE(g_presents.empty());
  vrFrameTimerInit(nullptr, Spare, Present, Finish);
  EXPECT_EQ(g_vrFrameTimer.on, 0);
  EXPECT_TRUE(g_presents.empty());
}

TEST_F(FrameTimer, EndFrameSleepsOutTheFrameOrSpinsWhenSynced) {
  g_presentCost = 0.005;  // synced presenting
  Start(60);
  // Sleep flag: the rest of the frame is slept.
  Elapse(0.25);
  vrFrameTimerEndFrame(1, 1, 1);
  ASSERT_EQ(g_presents.size(), 1u);
  EXPECT_EQ(g_presents[0], 1);
  ASSERT_EQ(g_sleeps.size(), 1u);
  EXPECT_NEAR(g_sleeps[0], static_cast<float>(kFrame) - 0.25 * kFrame - 0.005, 1e-6);

  // No sleep flag: spins on the clock until 1/66 s has passed.
  g_tick = 0.0001;
  double start = g_vrFrameTimer.frameStart;
  g_vrFrameTimer.reset = 0;
  vrFrameTimerEndFrame(1, 0, 1);
  EXPECT_EQ(g_sleeps.size(), 1u);
  EXPECT_GE(g_vrFrameTimer.frameStart - start, 0.0151515f - 1e-9);
  EXPECT_LT(g_vrFrameTimer.frameStart - start, 0.0151515 + 0.001);
}

TEST_F(FrameTimer, FastPresentingAlwaysSleeps) {
  Start(60);  // presenting takes no time: fast and without vertical sync
  EXPECT_EQ(g_vrFrameTimer.fastPresent, 1);
  EXPECT_EQ(g_vrFrameTimer.noVSync, 1);
  Elapse(0.5);
  vrFrameTimerEndFrame(1, 0, 1);
  ASSERT_EQ(g_presents.size(), 1u);
  EXPECT_EQ(g_presents[0], 1);  // forced to sleep
  ASSERT_EQ(g_sleeps.size(), 1u);
}

TEST_F(FrameTimer, Mode0SmoothsUpQuicklyAndDownSlowly) {
  Start(60);
  g_vrFrameTimer.smoothedCost = 0.0;
  Elapse(1.0);
  vrFrameFigures f = {};
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 0, 4), 1);  // first step after a reset
  EXPECT_FLOAT_EQ(g_vrFrameTimer.smoothedDelta, 1.0f);
  EXPECT_EQ(f.smoothed, 100);
  EXPECT_EQ(f.refreshRate, 60);
  EXPECT_NEAR(f.deltaHeight, 600, 1);

  Elapse(3.0);  // a long frame: 13 % of the way
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 0, 4), 2);
  EXPECT_NEAR(g_vrFrameTimer.smoothedDelta, 1.26f, 1e-5);
  Elapse(0.0);  // a short one: 3 %
  vrFrameTimerStep(&f, 0, 0, 0, 4);
  EXPECT_NEAR(g_vrFrameTimer.smoothedDelta, 1.26f * 0.97f, 1e-5);

  // A heavy smoothed frame cost takes over: 0.05 s / 0.016 -> 3 + 1.
  g_vrFrameTimer.smoothedCost = 0.05;
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 0, 8), 4);
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 0, 1), 1);  // the maximum caps it
}

TEST_F(FrameTimer, Mode1CountsFromTheSmoothedOrPostFinishDelta) {
  g_presentCost = 0.005;
  Start(60);
  Elapse(1.0);
  EXPECT_EQ(vrFrameTimerStep(nullptr, 0, 0, 1, 4), 1);  // reset
  EXPECT_EQ(g_finishes, 2);
  // T <= S: the smoothed count, plus one; unlocked steps are 1.
  Elapse(1.0);
  vrFrameFigures f = {};
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 1, 4), 1);
  EXPECT_EQ(f.smoothed, 100);
  EXPECT_EQ(f.postFinish, 100);
  // Locked at three steps, the count shows.
  g_vrFrameTimer.locked = 1;
  Elapse(2.5);
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 1, 4), 3);  // T beyond the threshold: 2 + 1
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 1, 2), 2);
}

TEST_F(FrameTimer, Mode2IsRawAndLocksAfterThreeRisesWithHysteresis) {
  Start(60);
  Elapse(2.0);
  EXPECT_EQ(vrFrameTimerStep(nullptr, 0, 1, 2, 4), 1);  // reset
  for (int i = 0; i < 2; ++i) {
    Elapse(2.0);
    EXPECT_EQ(vrFrameTimerStep(nullptr, 0, 1, 2, 4), 1) << i;  // not locked yet
    EXPECT_EQ(g_vrFrameTimer.locked, 0);
  }
  Elapse(2.0);
  EXPECT_EQ(vrFrameTimerStep(nullptr, 0, 1, 2, 4), 3);
  EXPECT_EQ(g_vrFrameTimer.locked, 1);
  EXPECT_EQ(g_vrFrameTimer.lockedSteps, 3);
  // Without hysteresis nothing locks.
  g_vrFrameTimer.locked = 0;
  for (int i = 0; i < 5; ++i) {
    Elapse(2.0);
    EXPECT_EQ(vrFrameTimerStep(nullptr, 0, 0, 2, 4), 1);
  }
  EXPECT_EQ(g_vrFrameTimer.locked, 0);
}

TEST_F(FrameTimer, Mode3MeasuresOnly) {
  Start(60);
  Elapse(2.5);
  vrFrameFigures f = {};
  EXPECT_EQ(vrFrameTimerStep(&f, 0, 0, 3, 4), 1);
  EXPECT_EQ(g_finishes, 1);
  EXPECT_EQ(f.postFinish, 250);
  EXPECT_EQ(f.deltaHeight2, 1500);
  EXPECT_EQ(g_vrFrameTimer.reset, 1);  // a measurement does not use up the reset
}

TEST_F(FrameTimer, EveryModeReturnsOneWithMaximumOne) {
  Start(60);
  for (int mode = 0; mode < 4; ++mode) {
    g_vrFrameTimer.reset = 0;
    g_vrFrameTimer.locked = 1;
    g_vrFrameTimer.smoothedCost = 0.0;
    Elapse(5.0);
    EXPECT_EQ(vrFrameTimerStep(nullptr, 0, 0, mode, 1), 1) << mode;
  }
}

TEST_F(FrameTimer, MarksAndShowTime) {
  Start(60);
  for (int i = 0; i < VR_FRAME_MAX_MARKS; ++i) EXPECT_EQ(vrFrameTimerMark(7), i);
  EXPECT_EQ(vrFrameTimerMark(7), VR_FRAME_MAX_MARKS);
  static std::vector<std::string> texts;
  static std::vector<int> ys;
  texts.clear();
  ys.clear();
  vrFrameOverlay overlay = {[](int x, int y, const char* text, uint32_t, uint32_t) {
                              texts.push_back(text);
                              ys.push_back(y);
                            },
                            nullptr};
  vrFrameTimerSetOverlay(&overlay);
  g_vrFrameTimer.markCount = 2;
  g_now += 1.5 * kFrame;
  vrDebugShowTime(1);
  vrDebugShowTime(2);  // not taken: nothing
  vrDebugShowTime(-1);
  vrFrameTimerSetOverlay(nullptr);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "time:150/100 ");
  EXPECT_EQ(ys[0], 16);
}

TEST_F(FrameTimer, ResetMakesTheNextStepOne) {
  Start(60);
  Elapse(3.0);
  g_vrFrameTimer.reset = 0;
  vrFrameTimerReset();
  EXPECT_EQ(g_vrFrameTimer.reset, 1);
  EXPECT_DOUBLE_EQ(g_vrFrameTimer.frameStart, g_now);
  EXPECT_DOUBLE_EQ(g_vrFrameTimer.smoothedCost, g_now);
  EXPECT_EQ(vrFrameTimerStep(nullptr, 0, 0, 0, 4), 1);
  EXPECT_EQ(g_vrFrameTimer.reset, 0);
}
}  // namespace
