// How strong the local player's cards were, and the change of the player's
// ranking score and attack/defence ratios that a finished deal brings.
#pragma once
#include "game/game_state.h"

// On the local player's first turn of the play: evalPoints, evalRatio,
// evalDone and the local row of evalHands.
void VivarRobotEvaluateHand(VivarTable& table);
// When the player confirms the end of a deal: g_ScoreGain and g_RatioA or
// g_RatioD. A deal whose evaluation gives no finite ratio changes nothing.
void VivarEvaluateDealEnd(VivarTable& table);

// The engine's float-to-integer conversion (16.16 fixed point, truncated).
int VivarFloatToInt(float value);
