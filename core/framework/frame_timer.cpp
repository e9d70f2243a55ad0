// Frame timer: presenting, pacing and logic-step counts.
#include "core/framework/frame_timer.h"

#include <cstdio>

#include "core/framework/start_trace.h"
#include "platform/window/glfw.h"

vrFrameSpareCallback g_vrFrameSpareCallback = nullptr;
vrFramePresentCallback g_vrFramePresentCallback = nullptr;
vrFrameFinishCallback g_vrFrameFinishCallback = nullptr;
// The one timer state that the calls below share. frameStart is the moment deltas are counted
// from, and reset marks that the next step has no earlier frame to go by.
vrFrameTimerState g_vrFrameTimer;

namespace {
const double kSixtieth = 1.0 / 60.0;
const vrFrameClock kWindowClock = {glfwGetTime, glfwSleep};
vrFrameClock g_clock = kWindowClock;
vrFrameOverlay g_overlay = {nullptr, nullptr};

// Whole part as x * 65536 taken to an integer, shifted right by 16; values
// beyond the 32-bit range are held at its ends instead of wrapping.
int32_t WholePart(double x) {
  // 1.75 becomes 114,688 and gives 1; the shift rounds down, so -0.5 becomes -32,768 and gives -1.
  // Results stay within -32,768 to 32,767.
  double v = x * 65536.0;
  if (v >= 2147483647.0) return 2147483647 >> 16;
  if (v <= -2147483648.0) return -32768;
  return static_cast<int32_t>(v) >> 16;
}

// Limits the value before the cast, because converting a double beyond the int32_t range is
// undefined.
int32_t Hundredths(double x) {
  double v = x * 100.0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(v);
}

// Presents since the timer started; the first two are start-up marks.
int g_presents = 0;
void Present(int sleepFlag) {
  if (g_vrFramePresentCallback) g_vrFramePresentCallback(sleepFlag);
  // The counter stops at 2, so later presents neither trace nor make it grow.
  if (g_presents < 2) vrStartTrace(++g_presents == 1 ? "present 1" : "present 2");
}

void Finish() {
  if (g_vrFrameFinishCallback) g_vrFrameFinishCallback();
}

// The average present time over 20 presents after 20 to settle, and what
// follows from it: the fast-present and no-vertical-sync flags and the
// present threshold. Taken once after each start, before a frame first
// needs it.
void MeasurePresent() {
  vrFrameTimerState& t = g_vrFrameTimer;
  if (!t.presentPending || !t.on || !g_vrFramePresentCallback) return;
  // Cleared before presenting, so the measure is taken once until vrFrameTimerInit sets it again.
  t.presentPending = 0;
  for (int i = 0; i < 20; ++i) g_vrFramePresentCallback(0);
  double start = vrGetClock();
  for (int i = 0; i < 20; ++i) g_vrFramePresentCallback(0);
  double average = (vrGetClock() - start) / 20.0;
  t.presentTime = average;
  t.fastPresent = average < 0.002;
  // Above 60 Hz frames are counted in 1/60 s, which the display does not
  // sync to.
  if (t.mode.refreshRate > 60) {
    t.noVSync = 1;
    t.presentFrames = static_cast<float>(average / kSixtieth);
  } else
    t.presentFrames = static_cast<float>(average / t.period);
  // At 60 Hz the upper limit is 1/54 s, about 18.5 ms: a slower average, or one under 2 ms, counts
  // as not synced, and vrFrameTimerEndFrame then paces by sleeping.
  if (average > 1.0 / (t.mode.refreshRate - 6) || average < 0.002) t.noVSync = 1;
}

// The step lock of modes 1 and 2.
int LockSteps(int steps, int graphFlag, int hysteresisFlag, uint8_t maxSteps) {
  vrFrameTimerState& t = g_vrFrameTimer;
  // Drops the marks of the frame before, so vrFrameTimerMark numbers from 0 again.
  t.markCount = 0;
  if (t.reset) {
    t.reset = 0;
    return 1;
  }
  if (steps == 1 || !hysteresisFlag) {
    t.hysteresis = 0;
  } else if (!t.locked) {
    // Counting from 0, the third call in a row with more than one step sets the lock. lockedSteps
    // and lockTime are what vrFrameTimerWait later paces and releases by.
    if (++t.hysteresis > 2) {
      t.hysteresis = 0;
      t.lockedSteps = steps;
      t.locked = 1;
      t.lockTime = vrGetClock();
    }
  } else {
    t.hysteresis = steps > t.previousSteps ? 1 : 0;
  }
  // Keeps the measured count, before the lines below replace or limit it.
  t.previousSteps = steps;
  // Slow frames are held at one step until the lock is set: measured counts of 3, 3, 3 return 1,
  // 1, 3 when maxSteps allows it.
  if (!t.locked) steps = 1;
  if (graphFlag) {
    if (g_overlay.graph) g_overlay.graph(t.smoothedDelta, t.postFinish);
    t.graphOn = 1;
  } else {
    t.graphOn = 0;
  }
  if (steps > maxSteps) steps = maxSteps;
  return steps;
}
}  // namespace

// The clock is copied, so the caller's struct need not outlive the call; null brings back the
// window clock.
void vrFrameTimerSetClock(const vrFrameClock* clock) { g_clock = clock ? *clock : kWindowClock; }

void vrFrameTimerSetOverlay(const vrFrameOverlay* overlay) {
  g_overlay = overlay ? *overlay : vrFrameOverlay{nullptr, nullptr};
}

double vrGetClock() { return g_clock.now(); }

void vrFrameTimerSleep(double seconds) { g_clock.sleep(seconds); }

void vrSetFrameTime(double seconds) {
  // The reset must follow: frameStart still holds the old time, and the jump would otherwise count
  // as one huge frame. Only the window clock follows glfwSetTime, not one given to
  // vrFrameTimerSetClock.
  glfwSetTime(seconds);
  vrFrameTimerReset();
}

void vrFrameTimerReset() {
  vrFrameTimerState& t = g_vrFrameTimer;
  t.frameStart = t.smoothedCost = vrGetClock();
  t.smoothedDelta = static_cast<float>(vrGetFrameDelta());
  t.reset = 1;
}

// Returns frames, not seconds. At 50 Hz the unit is 0.02 s, so 0.03 s gives 1.5; at 144 Hz it is
// 1/60 s, so 0.025 s gives 1.5.
double vrGetFrameDelta() {
  const vrFrameTimerState& t = g_vrFrameTimer;
  // Before the timer starts there is no period yet: count in 1/60 s.
  double unit = (t.mode.refreshRate >= 61 || t.period <= 0.0) ? kSixtieth : t.period;
  return (vrGetClock() - t.frameStart) / unit;
}

// The frame delta as a share of the screen height: half a frame at height 720 gives 360.
int vrGetFrameDeltaHeight() {
  double v = g_vrFrameTimer.mode.height * vrGetFrameDelta();
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

void vrFrameTimerInit(const vrDisplayMode* mode, vrFrameSpareCallback spare, vrFramePresentCallback present,
                      vrFrameFinishCallback finish) {
  vrFrameTimerState& t = g_vrFrameTimer;
  t.noVSync = 0;
  t.fastPresent = 0;
  t.graphOn = 0;
  t.presentPending = 0;
  g_vrFrameSpareCallback = spare;
  g_vrFramePresentCallback = present;
  g_vrFrameFinishCallback = finish;
  // With anything missing the timer is off and vrFrameTimerEndFrame does nothing, but
  // vrFrameTimerStep does not test this and still counts.
  if (!spare || !present || !finish || !mode) {
    t.on = 0;
    return;
  }
  t.locked = 0;
  t.hysteresis = 0;
  t.previousSteps = 1;
  t.lockedSteps = 1;
  t.reset = 1;
  t.mode = *mode;
  t.on = 1;
  // Must come before the period, which divides by the rate.
  if (t.mode.refreshRate == 0) t.mode.refreshRate = 60;
  t.period = 1.0 / t.mode.refreshRate;
  // Full screen reads the measure from the first frame on; a window reads
  // it only for a frame presented without the sleep flag, so it is taken
  // then (a window's frames always sleep: never, in the program).
  t.presentPending = 1;
  if (t.mode.fullScreen) MeasurePresent();
  // Taken after the measure, so that its 40 presents do not count towards the first frame.
  t.frameStart = t.smoothedCost = vrGetClock();
  // At start-up the timer starts as the window opens (its first frame shown).
  g_presents = 0;
  vrStartTrace("frame timer started (window open)");
}

void vrFrameTimerEndFrame(int frames, int sleepFlag, int presentFlag) {
  vrFrameTimerState& t = g_vrFrameTimer;
  if (!t.on) return;
  if (t.reset) frames = 1;
  // Without the sleep flag (and the graph) the pacing below depends on the
  // present measure.
  if (!sleepFlag && !t.graphOn) MeasurePresent();
  // Comes before the present because the callback receives the changed flag, and the choice
  // between sleeping and spinning below depends on it too.
  if (t.graphOn || t.noVSync) sleepFlag = 1;
  if (presentFlag) Present(sleepFlag);
  if (sleepFlag || t.fastPresent) {
    // The time due to all steps of the frame: for 2 frames it is 33.3 ms, so after 20 ms the timer
    // sleeps the other 13.3 ms.
    double share = frames * static_cast<float>(kSixtieth);
    double passed = vrGetClock() - t.frameStart;
    if (passed < share) g_clock.sleep(share - passed);
  }
  if (presentFlag && !sleepFlag) {
    // Spins rather than sleeps, up to about 15.2 ms a frame, which ends shortly before a full
    // sixtieth (16.7 ms).
    double share = frames * 0.0151515f;
    while (vrGetClock() - t.frameStart < share) {
    }
  }
  double now = vrGetClock();
  // Moves 13 % towards this frame's length, waiting included: from 10 ms, a 20 ms frame gives 11.3
  // ms. frameStart may move only after this.
  t.smoothedCost += (now - t.frameStart - t.smoothedCost) * 0.13;
  t.frameStart = vrGetClock();
}

int vrFrameTimerStep(vrFrameFigures* figures, int graphFlag, int hysteresisFlag, int mode, uint8_t maxSteps) {
  vrFrameTimerState& t = g_vrFrameTimer;
  switch (mode) {
    case 0: {
      float d = static_cast<float>(vrGetFrameDelta());
      // Rises faster than it falls, so a slow frame shows at once and fades slowly: from 1.0, a
      // delta of 2.0 gives 1.13 and a delta of 0 gives 0.97. After a reset the delta is taken
      // unsmoothed.
      if (t.reset)
        t.smoothedDelta = d;
      else
        t.smoothedDelta += (d - t.smoothedDelta) * (d >= t.smoothedDelta ? 0.13f : 0.03f);
      if (figures) {
        figures->steps = 1;
        figures->smoothed = Hundredths(t.smoothedDelta);
        figures->deltaHeight = vrGetFrameDeltaHeight();
        figures->refreshRate = t.mode.refreshRate;
      }
      int steps = WholePart(t.smoothedDelta) + 1;
      // From 24 ms on the smoothed cost decides instead of the delta: 0.033 / 0.016 is 2.06, which
      // gives 3 steps.
      if (t.smoothedCost >= 0.024) steps = WholePart(t.smoothedCost / 0.016) + 1;
      if (steps > maxSteps) steps = maxSteps;
      // Tested last, so the figures are filled even on the frame after a reset, which counts as
      // one step whatever was measured.
      if (t.reset) {
        t.reset = 0;
        return 1;
      }
      return steps;
    }
    case 1: {
      MeasurePresent();  // the present threshold below
      Finish();
      float d = static_cast<float>(vrGetFrameDelta());
      if (t.reset)
        t.smoothedDelta = d;
      else
        t.smoothedDelta += (d - t.smoothedDelta) * 0.03f;
      if (figures) {
        figures->steps = 1;
        figures->smoothed = WholePart(t.smoothedDelta * 100.0);
        figures->deltaHeight = vrGetFrameDeltaHeight();
        figures->refreshRate = t.mode.refreshRate;
      }
      Finish();
      int steps = WholePart(t.smoothedDelta);
      t.postFinish = static_cast<float>(vrGetFrameDelta());
      if (figures) {
        figures->postFinish = WholePart(t.postFinish * 100.0);
        figures->deltaHeight2 = vrGetFrameDeltaHeight();
        figures->refreshRate = t.mode.refreshRate;
      }
      // The delta after the second finish counts only when it exceeds both the average and the
      // present threshold. With an average of 0.4 and a threshold of 1.0, 0.8 gives 1 step and 2.2
      // gives 3.
      if (t.postFinish <= t.smoothedDelta)
        steps = WholePart(t.smoothedDelta);
      else if (t.postFinish >= t.presentFrames)
        steps = WholePart(t.postFinish);
      else
        steps = 0;
      return LockSteps(steps + 1, graphFlag, hysteresisFlag, maxSteps);
    }
    case 2: {
      // No smoothing in this mode: the field holds the raw delta, so one long frame shows in full.
      t.smoothedDelta = static_cast<float>(vrGetFrameDelta());
      if (figures) {
        figures->steps = 1;
        figures->smoothed = Hundredths(t.smoothedDelta);
        figures->deltaHeight = vrGetFrameDeltaHeight();
      }
      return LockSteps(WholePart(t.smoothedDelta) + 1, graphFlag, hysteresisFlag, maxSteps);
    }
    case 3: {
      // Only measures the time after the finish; reset, the marks and the lock stay as they are
      // for a later step in another mode.
      Finish();
      t.postFinish = static_cast<float>(vrGetFrameDelta());
      if (figures) {
        figures->postFinish = Hundredths(t.postFinish);
        figures->deltaHeight2 = vrGetFrameDeltaHeight();
        figures->refreshRate = t.mode.refreshRate;
      }
      return 1;
    }
    default:
      return 1;
  }
}

void vrFrameTimerWait() {
  vrFrameTimerState& t = g_vrFrameTimer;
  // Aims at the middle of the last locked step: for 2 steps it is 1/60 + 1/120 = 0.025 s. At 60 Hz
  // that is a delta of 1.5, which vrFrameTimerLockedStep turns into 2.
  double until = (t.lockedSteps - 1) * kSixtieth + 1.0 / 120.0;
  while (vrGetClock() - t.frameStart < until) {
  }
  // A lock ends 4 seconds after it was set; LockSteps must then see slow frames again to renew it.
  if (vrGetClock() - t.lockTime >= 4.0) t.locked = 0;
}

int vrFrameTimerLockedStep(int flag) {
  vrFrameTimerState& t = g_vrFrameTimer;
  if (!flag) {
    t.locked = 0;
    return 1;
  }
  if (t.locked) vrFrameTimerWait();
  return WholePart(vrGetFrameDelta()) + 1;
}

int vrFrameTimerMark(uint32_t label) {
  vrFrameTimerState& t = g_vrFrameTimer;
  // The value returned when full is no valid index, and vrDebugShowTime ignores it.
  if (t.markCount >= VR_FRAME_MAX_MARKS) return VR_FRAME_MAX_MARKS;
  int index = t.markCount++;
  t.markDelta[index] = vrGetFrameDelta();
  t.markLabel[index] = label;
  return index;
}

void vrDebugShowTime(int index) {
  const vrFrameTimerState& t = g_vrFrameTimer;
  if (index < 0 || index >= t.markCount) return;
  double since = vrGetFrameDelta() - t.markDelta[index];
  // A mark can be ahead of the delta once a new frame has moved frameStart, and a negative value
  // must not reach the unsigned cast.
  if (since < 0.0) since = 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "time:%u/100 ", static_cast<unsigned>(since * 100.0));
  if (g_overlay.text) g_overlay.text(0, index * 16, text, 0x00FFFFu, 0xFF0000u);
}
