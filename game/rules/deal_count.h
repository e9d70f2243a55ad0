// The end of a trick and of a deal: confirmation and collection of the
// trick, the count of the deal into every seat's points, and the result text.
#pragma once
#include <cstddef>

#include "game/rules/rules_state.h"

// Looks a text up by its dictionary id ("TR027"); nullptr gives the id itself.
typedef const char* (*VivarDicoLookup)(const char* id);

// The record's part of one frame of phases 7..11 for the seat this program
// confirms for: pushes the trick into pastTricks once, lets each seat confirm
// it, and after the trick delay has the winner's program collect it (and
// count the deal after the last trick).
void VivarCountTrickStep(VivarRules& rules, VivarTable& table, int confirmingSeat);

// Counts the deal: takerPoints, takerOudlers, takerMargin, every seat's
// dealPoints and scores.
void VivarCountDeal(VivarRules& rules);

// The heading and the lines of the result of phases 12..15, from the record.
void VivarFormatResultHeading(const VivarRules& rules, char* out, size_t size, VivarDicoLookup dico = nullptr);
void VivarFormatResultText(const VivarRules& rules, char* out, size_t size, VivarDicoLookup dico = nullptr);
