#include "game/lobby_setup.h"

#include <algorithm>
#include <cstring>

#include "core/framework/frame_timer.h"
#include "game/lobby_row.h"
#include "game/rules/rules_state.h"
#include "game/rules/seats.h"

void vivar_SetupFromLobbyRow(VivarRules& rules, const char* row) {
  VivarGameRecord& g = rules.game;
  VivarRecordClear(&g);
  g.playerCount = VivarSeatCount;
  g.dealsToPlay = 2;
  int target = 0;
  char head[64];
  int byScore = lobby_RowParseKind(head, sizeof head, &target, row);
  if (row && (row[0] == 'M' || row[0] == 'P')) {
    g.endByScore = byScore ? 1 : 0;
    if (byScore)
      g.targetScore = static_cast<uint32_t>(target);
    else
      g.dealsToPlay = static_cast<uint32_t>(target);
  }
  char text[1024];
  lobby_FormatTableText(text, sizeof text, row);
  for (int s = 0; s < VivarSeatCount; ++s) {
    // A longer name is cut to the field's 14 characters.
    size_t n = std::min(std::strlen(g_LobbySeatNames[s]), static_cast<size_t>(VivarNameSize - 1));
    std::memcpy(g.seatNames[s], g_LobbySeatNames[s], n);
    g.seatNames[s][n] = 0;
    lobby_RowGetSeatId(g.seatIds[s], VivarIdSize, row, s);
  }
  // The game's clock starts from the record's time (0 here): the seats'
  // heartbeats of a network game are measured from it, and a host whose
  // clock still ran from the lobby would find a guest not yet arrived
  // silent for longer than the whole lobby lasted.
  vrSetFrameTime(g.gameClock);
}
