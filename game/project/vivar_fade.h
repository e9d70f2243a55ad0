// The screen-transition fade: VivarStartTransition sets a target level and a
// step per frame; vivar_FadeStep (run once a frame by the chat upkeep) moves
// the level to the target, then counts a settle counter of 3 frames down.
// The level goes to g_FadeLevel, which the drawing device lays over the view
// in g_FadeColor. Main thread only.
#pragma once
#include <cstdint>

#include "scene/device/fade_words.h"

enum { VivarFadeSettleFrames = 3 };

extern float g_TransitionLevel;
extern float g_TransitionTarget;
extern float g_TransitionStep;  // per frame; 0 when no fade runs
extern uint8_t g_TransitionWait;

// Starts a fade from the current level to target over frames (at least 1).
void VivarStartTransition(float target, int frames, const core_cColor& colour);
// One frame of the fade.
void vivar_FadeStep();
// True when no fade runs and the settle counter is 0.
bool vivar_FadeSettled();
// Back to no fade at level 0 (start-up and tests).
void vivar_FadeReset();
