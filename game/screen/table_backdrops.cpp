/*
 * Holds the fixed table of backdrops and looks one up by index: -1 or 5 falls outside it and gives
 * entry 0, "background".
 */
#include "game/screen/table_backdrops.h"

namespace {
const VivarBackdrop kBackdrops[VivarBackdropCount] = {
    {"background", {195, 135, 83}}, {"blue", {29, 42, 126}}, {"droplet", {112, 171, 61}},
    {"metal", {65, 65, 65}},        {"tapis", {8, 115, 57}},
};
}  // namespace

bool VivarIsBackdrop(int32_t index) { return index >= 0 && index < VivarBackdropCount; }

const VivarBackdrop& VivarBackdropOf(int32_t index) { return kBackdrops[VivarIsBackdrop(index) ? index : 0]; }
