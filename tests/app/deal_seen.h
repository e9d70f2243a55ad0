// For the display tests that play a deal by clicks: what the deal's test-only
// trace shows the driver, copied from the game and the deal screen after each
// frame. The driver reads phase, turn and hand from here and never writes the
// record.
#pragma once
#include <cstdint>
#include <cstring>

#include "game/rules/game_record.h"
#include "game/screen/deal_frame.h"
#include "game/rules/seats.h"

struct DealSeen {
  uint32_t phase = 99, currentPlayer = 9, leader = 9, taker = 9, dealsPlayed = 0;
  uint8_t hand[18] = {};    // the local seat's hand
  uint8_t discard[24] = {}; // the discard grid's cards
  uint8_t shown[VivarButtonCount] = {};
  int32_t stripStart = 0, stripSpacing = 0, stripBase = 0;
  int selected = 0;    // cards picked in the grid
  int saveNotice = 0;  // frames the "saved" notice still shows
  int frames = 0;      // frames traced
};

// Copies the game's and the screen's state into seen.
inline void DealSeenUpdate(DealSeen& seen, const VivarDealScreen& s) {
  seen.phase = g_VivarGame.phase;
  seen.currentPlayer = g_VivarGame.currentPlayer;
  seen.leader = g_VivarGame.leader;
  seen.taker = g_VivarGame.taker;
  seen.dealsPlayed = g_VivarGame.dealsPlayed;
  std::memcpy(seen.hand, g_VivarGame.hands[g_LocalSeat & 3], sizeof seen.hand);
  std::memcpy(seen.discard, s.table.discardList, sizeof seen.discard);
  std::memcpy(seen.shown, s.shown, sizeof seen.shown);
  seen.stripStart = s.strip.stripStart;
  seen.stripSpacing = s.strip.stripSpacing;
  seen.stripBase = s.strip.stripBase;
  seen.selected = s.table.selectionCount;
  seen.saveNotice = s.saveNoticeFrames;
  ++seen.frames;
}
