// The frame timer: time measured in frames, presenting and pacing of the main
// loop, and the number of fixed logic steps each frame stands for. One frame
// is 1/60 s on displays above 60 Hz, one refresh period otherwise. Main
// thread only.
#pragma once
#include <cstdint>

// The display mode the timer paces for: the renderer's seven-word record.
struct vrDisplayMode {
  int32_t width;
  int32_t height;
  int32_t pitch;
  int32_t colourBits;
  int32_t refreshRate;
  int32_t fullScreen;  // 1 when not windowed
  int32_t spare;
};
static_assert(sizeof(vrDisplayMode) == 28, "display mode is seven words");

// Filled by vrFrameTimerStep when the caller passes one.
struct vrFrameFigures {
  int32_t refreshRate;
  int32_t steps;
  int32_t smoothed;      // S x 100
  int32_t deltaHeight;   // frame delta scaled to the display height
  int32_t postFinish;    // T x 100
  int32_t deltaHeight2;  // the same scale again
};
static_assert(sizeof(vrFrameFigures) == 24, "frame figures are six words");

typedef void (*vrFrameSpareCallback)();
typedef void (*vrFramePresentCallback)(int sleepFlag);
typedef void (*vrFrameFinishCallback)();

extern vrFrameSpareCallback g_vrFrameSpareCallback;
extern vrFramePresentCallback g_vrFramePresentCallback;
extern vrFrameFinishCallback g_vrFrameFinishCallback;

enum { VR_FRAME_MAX_MARKS = 32 };

// Timer state, readable for diagnostics and tests.
struct vrFrameTimerState {
  uint8_t on;
  uint8_t reset;
  vrDisplayMode mode;
  double period;
  double frameStart;
  double smoothedCost;
  float smoothedDelta;   // S, frames
  float postFinish;      // T, frames
  double presentTime;    // average present time, seconds
  float presentFrames;   // the same in frames: the present threshold
  uint8_t fastPresent;
  uint8_t noVSync;
  uint8_t presentPending;  // the three above not measured yet
  uint8_t locked;
  int32_t lockedSteps;
  double lockTime;
  int32_t previousSteps;
  int32_t hysteresis;
  uint8_t graphOn;
  double markDelta[VR_FRAME_MAX_MARKS];
  uint32_t markLabel[VR_FRAME_MAX_MARKS];
  int32_t markCount;
};
extern vrFrameTimerState g_vrFrameTimer;

double vrGetClock();
void vrSetFrameTime(double seconds);
void vrFrameTimerReset();
double vrGetFrameDelta();
int vrGetFrameDeltaHeight();

// Starts the timer (off when a callback or the record is null). The average
// present time (20 presents after 20 to settle) is measured at once for a
// full-screen record; for a window it is put off until a frame needs it
// (vrFrameTimerEndFrame without the sleep flag, or step mode 1).
void vrFrameTimerInit(const vrDisplayMode* mode, vrFrameSpareCallback spare, vrFramePresentCallback present,
                      vrFrameFinishCallback finish);
void vrFrameTimerEndFrame(int frames, int sleepFlag, int presentFlag);
int vrFrameTimerStep(vrFrameFigures* figures, int graphFlag, int hysteresisFlag, int mode, uint8_t maxSteps);
void vrFrameTimerWait();
int vrFrameTimerLockedStep(int flag);

// Sleeps on the timer's clock (glfwSleep unless a test put a clock in).
void vrFrameTimerSleep(double seconds);

int vrFrameTimerMark(uint32_t label);
void vrDebugShowTime(int index);

// The clock the timer reads and sleeps on: the window layer's by default.
// Tests put a fake clock in; null functions put the window layer's back.
struct vrFrameClock {
  double (*now)();
  void (*sleep)(double seconds);
};
void vrFrameTimerSetClock(const vrFrameClock* clock);

// What the timing overlays draw through; nothing until a renderer installs
// its own. Text: the "time:%u/100 " line at (x, y); graph: the two bars.
struct vrFrameOverlay {
  void (*text)(int x, int y, const char* text, uint32_t textColour, uint32_t backColour);
  void (*graph)(float smoothed, float postFinish);
};
void vrFrameTimerSetOverlay(const vrFrameOverlay* overlay);
