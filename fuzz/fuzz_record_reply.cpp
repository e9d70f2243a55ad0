// A reply of the web service read as a game record: any text is either
// refused or gives a sealed record in range, and never writes past it.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/codecs/crc.h"
#include "game/rules/game_record.h"
#include "game/netsync/net_game_sync.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (vrCrc32Init(), true);
  (void)ready;
  std::string text(reinterpret_cast<const char*>(data), size);
  uint8_t out[VivarRecordSize];
  std::memset(out, 0xA5, sizeof out);
  if (vivar_NetRecordFromReply(text.c_str(), out)) {
    if (!VivarRecordChecksumOk(out) || out[VivarRecordSize - 1] != VivarEndMarker) __builtin_trap();
    VivarGameRecord record;
    if (!VivarRecordFromBytes(&record, out)) __builtin_trap();
  }
  return 0;
}
