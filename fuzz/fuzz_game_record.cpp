// A game record as it may come from the network or an old save: every record
// the reader accepts must be safe for the rules, the robots and the count.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/rules/card_rules.h"
#include "game/rules/deal_count.h"
#include "game/rules/deal_steps.h"
#include "game/rules/game_record.h"
#include "game/rules/robot_play.h"
#include "game/rules/rules_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(VivarRecordSize, 0);
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  VivarGameRecord record;
  if (!VivarRecordFromBytes(&record, bytes.data())) return 0;
  // Each record is played on a fresh state of its own: nothing of the last
  // input carries over.
  VivarRules rules;
  rules.game = record;
  rules.soloGame = 1;
  rules.gameSynced = 1;
  VivarTable table;
  table.now = 1000.0;
  table.actingSeat = static_cast<int>(rules.game.currentPlayer);
  for (int s = 0; s < 4; ++s) {
    VivarPoigneeLevel(rules, s);
    for (int c = 0; c <= 79; c += 13) VivarIsLegalPlay(rules, c, s);
  }
  VivarFindPetitSec(rules);
  char text[4096];
  VivarFormatResultText(rules, text, sizeof text);
  switch (rules.game.phase) {
    case 0: VivarRobotChooseBid(rules, table); break;
    case 1: case 2: case 3: case 4: VivarDeclarationTurn(rules, table); break;
    case 6: VivarRobotPlayTurn(rules, table); break;
    case 7: case 8: case 9: case 10: case 11: VivarCountTrickStep(rules, table, table.actingSeat); break;
    case 17: case 18: case 19: case 20: VivarEndDeclarations(rules, table); break;
    default: VivarCountDeal(rules); break;
  }
  std::vector<uint8_t> out(VivarRecordSize);
  VivarRecordToBytes(rules.game, out.data());
  return 0;
}
