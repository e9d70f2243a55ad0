/*
 * Moves one shared fade level in equal steps; starting a fade only sets the numbers, and
 * vivar_FadeStep must keep running for it to progress and settle.
 */
#include "game/project/vivar_fade.h"

float g_TransitionLevel = 0.0f;
float g_TransitionTarget = 0.0f;
float g_TransitionStep = 0.0f;
uint8_t g_TransitionWait = 0;

void VivarStartTransition(float target, int frames, const core_cColor& colour) {
  if (frames < 1) frames = 1;
  g_TransitionWait = VivarFadeSettleFrames;
  g_TransitionTarget = target;
  // Measured from the current level, so a new fade can take over a running one: from 0.5 to 0 over
  // 10 frames gives -0.05 a frame.
  g_TransitionStep = (target - g_TransitionLevel) / static_cast<float>(frames);
  g_FadeColor = colour;
  // A fade to the level already reached is over at once.
  if (g_TransitionStep == 0.0f) g_TransitionLevel = target;
}

void vivar_FadeStep() {
  if (g_TransitionStep != 0.0f) {
    g_TransitionLevel += g_TransitionStep;
    if ((g_TransitionStep > 0.0f && g_TransitionLevel >= g_TransitionTarget) ||
        (g_TransitionStep < 0.0f && g_TransitionLevel <= g_TransitionTarget)) {
      // A zero step marks the fade as ended, so the following calls count the wait down.
      g_TransitionStep = 0.0f;
      g_TransitionLevel = g_TransitionTarget;
    }
    g_FadeLevel = g_TransitionLevel;
  } else if (g_TransitionWait != 0) {
    --g_TransitionWait;
  }
}

bool vivar_FadeSettled() { return g_TransitionStep == 0.0f && g_TransitionWait == 0; }

void vivar_FadeReset() {
  g_TransitionLevel = g_TransitionTarget = g_TransitionStep = 0.0f;
  g_TransitionWait = 0;
  g_FadeLevel = 0.0f;
}
