/*
 * Runs the rankings, start screens and rejoin upkeep in turn, on every call.
 */
#include "menus/menus_upkeep.h"

#include "menus/connect/connect_state.h"
#include "menus/connect/service_rejoin.h"
#include "menus/rankings/rank_fetch.h"

void menus_FrameUpkeep() {
  menus_RankUpkeep();
  menus_StartScreensUpkeep();
  menus_RejoinUpkeep();
}
