// Lobby rows typed by other players' programs: parse, identifiers and texts.
#include <cstdint>
#include <string>

#include "game/lobby_setup.h"
#include "game/rules/rules_state.h"
#include "game/lobby_row.h"

// Copies the input into a string so that it ends in a zero, then hands that one text to the kind
// parser, the seat look-up for seats 0 to 3, three formatters and the rules set-up. Their results
// are not compared with anything.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string row(reinterpret_cast<const char*>(data), size);
  const char* text = row.c_str();
  char head[32], id[1023], out[1024];
  int target = 0;
  lobby_RowParseKind(head, sizeof head, &target, text);
  for (int seat = 0; seat < 4; ++seat) lobby_RowGetSeatId(id, sizeof id, text, seat);
  lobby_FormatTableText(out, sizeof out, text);
  lobby_FormatOwnTableText(out, sizeof out, text);
  lobby_FormatSeatList(out, sizeof out, text);
  VivarRules rules;
  vivar_SetupFromLobbyRow(rules, text);
  return 0;
}
