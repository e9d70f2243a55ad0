#include "game/netsync/net_host_watch.h"

#include <cstring>

#include "game/game_state.h"
#include "net/web_request.h"

namespace {

struct Watch {
  double heardAt = -1.0;        // last news from the host; < 0 none yet
  double hostTime = 0.0;        // the host's last heartbeat time read
  bool recordKnown = false;
  uint8_t record[VivarRecordSize] = {};
  double refusedSince = -1.0;   // first refusal of the current run; < 0 none
  int refusals = 0;
  bool ended = false;           // this watch ended the game
};
Watch g_Watch;

bool Watched() { return !g_SoloGame; }

bool GuestSeat() { return g_LocalSeat > 0 && g_LocalSeat < 4; }

bool ThreeRobots() {
  int robots = 0;
  for (int s = 0; s < 4; ++s)
    robots += strnlen(g_SeatNames[s], sizeof g_SeatNames[s]) < sizeof g_SeatNames[s] &&
                      std::strstr(g_SeatNames[s], "xff") != nullptr
                  ? 1
                  : 0;
  return robots >= 3;
}

void End(uint8_t& reason) {
  reason = 1;
  g_PingFailed = 1;
  g_Watch.ended = true;
}

void Heard(double now) { g_Watch.heardAt = now; }

}  // namespace

VivarRowRead vivar_NetRowReadOf(int result, const char* reply) {
  if (result == WEB_OK) return VivarRowAnswered;
  if (result == WEB_REFUSED_REPLY && reply && reply[0]) return VivarRowRefused;
  return VivarRowUnknown;
}

void vivar_NetNoteRowRead(VivarRowRead read, double now) {
  if (!Watched()) return;
  Watch& w = g_Watch;
  if (read == VivarRowAnswered) {
    w.refusedSince = -1.0;
    w.refusals = 0;
    return;
  }
  if (read != VivarRowRefused) return;
  if (w.refusedSince < 0.0 || now < w.refusedSince) {
    w.refusedSince = now;
    w.refusals = 0;
  }
  ++w.refusals;
  if (!w.ended && !g_PingFailed.load() && w.refusals >= VivarRowGoneRefusals &&
      now - w.refusedSince >= VivarRowGoneSeconds && !ThreeRobots())
    End(g_RecordUnreadable);
}

void vivar_NetNoteRecord(const uint8_t record[VivarRecordSize], double now) {
  if (!Watched()) return;
  Watch& w = g_Watch;
  if (w.recordKnown && std::memcmp(w.record, record, VivarRecordSize) == 0) return;
  std::memcpy(w.record, record, VivarRecordSize);
  w.recordKnown = true;
  Heard(now);
}

void vivar_NetNoteHostTime(double hostTime, double now) {
  if (!Watched()) return;
  Watch& w = g_Watch;
  // As the heartbeat reads it: a time out of range, or below one second, is none.
  if (!(hostTime > -1e15 && hostTime < 1e15) || (hostTime > -1.0 && hostTime < 1.0) || hostTime == w.hostTime)
    return;
  w.hostTime = hostTime;
  Heard(now);
}

int vivar_NetWatchHost(double now) {
  Watch& w = g_Watch;
  if (w.ended) return 1;
  if (!Watched() || !GuestSeat()) return 0;
  // The period starts at the first look, and again when the clock went back.
  if (w.heardAt < 0.0 || now < w.heardAt) w.heardAt = now;
  if (!g_PingFailed.load() && now - w.heardAt > VivarHostSilenceLimit) End(g_SeatSilent);
  return w.ended ? 1 : 0;
}

void vivar_NetResetWatch() { g_Watch = Watch(); }
