// How long the other side of a table has been silent, on the judge's own
// clock. Each side's heartbeat is a time on its writer's clock, written once
// a lobby cycle; a slow service stretches that cycle, and a guest's clock is
// the host's heartbeat as it read at the join, which may be a cycle old. So
// the judge compares no clocks: a heartbeat is silent when the value read
// has not changed for the limit, counted on the judge's clock from the read
// that first saw it.
#pragma once

struct LobbyHeartbeatSeen {
  double value = 0.0;  // the heartbeat last read; 0 for none
  double since = 0.0;  // the judge's clock at the read that first saw it
};

// Notes value read at now (the judge's clock): a new value starts the count
// again. True when it has not changed for more than limit seconds. A value
// of 0 (no heartbeat yet, or a seat freed) is never silent and forgets the
// one seen.
bool lobby_HeartbeatSilent(LobbyHeartbeatSeen* seen, double value, double now, double limit);

// Forgets every heartbeat seen (a new lobby session). Not while the lobby
// thread runs.
void lobby_ForgetHeartbeats();
