// How strong the local player's cards were, and the change of the player's
// ranking score and attack/defence ratios that a finished deal brings.
#pragma once
#include "game/rules/rules_state.h"

// On the local player's first turn of the play: evalPoints, evalRatio,
// evalDone and the local row of evalHands.
void VivarRobotEvaluateHand(VivarRules& rules, VivarTable& table);
// When the player confirms the end of a deal: the rules' scoreGain and ratioA or
// ratioD. A deal whose evaluation gives no finite ratio changes nothing.
void VivarEvaluateDealEnd(VivarRules& rules, VivarTable& table);

// The engine's float-to-integer conversion (16.16 fixed point, truncated).
int VivarFloatToInt(float value);
