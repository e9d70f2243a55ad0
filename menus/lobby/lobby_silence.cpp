/*
 * Judges a heartbeat by how long its value has stayed unchanged, zero excepted.
 */
#include "menus/lobby/lobby_silence.h"

bool lobby_HeartbeatSilent(LobbyHeartbeatSeen* seen, double value, double now, double limit) {
  if (value == 0.0 || value != seen->value) {
    seen->value = value;
    seen->since = now;
    return false;
  }
  return now - seen->since > limit;
}
