// A game record as it may come from the network or an old save: every record
// the reader accepts must be safe for the rules, the robots and the count.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/rules/card_rules.h"
#include "game/rules/deal_count.h"
#include "game/rules/deal_steps.h"
#include "game/rules/game_record.h"
#include "game/game_state.h"
#include "game/rules/robot_play.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(VivarRecordSize, 0);
  std::memcpy(bytes.data(), data, size < bytes.size() ? size : bytes.size());
  VivarGameRecord record;
  if (!VivarRecordFromBytes(&record, bytes.data())) return 0;
  g_VivarGame = record;
  g_SoloGame = 1;
  g_GameSynced = 1;
  VivarTable table;
  table.now = 1000.0;
  table.actingSeat = static_cast<int>(g_VivarGame.currentPlayer);
  for (int s = 0; s < 4; ++s) {
    VivarPoigneeLevel(g_VivarRules, s);
    for (int c = 0; c <= 79; c += 13) VivarIsLegalPlay(g_VivarRules, c, s);
  }
  VivarFindPetitSec(g_VivarRules);
  char text[4096];
  VivarFormatResultText(g_VivarRules, text, sizeof text);
  switch (g_VivarGame.phase) {
    case 0: VivarRobotChooseBid(g_VivarRules, table); break;
    case 1: case 2: case 3: case 4: VivarDeclarationTurn(g_VivarRules, table); break;
    case 6: VivarRobotPlayTurn(g_VivarRules, table); break;
    case 7: case 8: case 9: case 10: case 11: VivarCountTrickStep(g_VivarRules, table, table.actingSeat); break;
    case 17: case 18: case 19: case 20: VivarEndDeclarations(g_VivarRules, table); break;
    default: VivarCountDeal(g_VivarRules); break;
  }
  std::vector<uint8_t> out(VivarRecordSize);
  VivarRecordToBytes(g_VivarGame, out.data());
  return 0;
}
