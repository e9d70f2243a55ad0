// The deal's frames and clicks change the record only under the record's
// lock, which the network thread takes to read and seal the record: the
// thread never sees a change half made. A host's frame rewrites the seats'
// ids (cleared, then copied); a record sealed in between named nobody at a
// guest's seat, and that guest's game failed. Under ThreadSanitizer a change
// made outside the lock is reported as a race as well.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "game/netsync/net_game_sync.h"
#include "game/screen/deal_items.h"
#include "tests/game/screen/deal_screen_fixture.h"

namespace {

std::recursive_mutex g_Lock;
void LockRecord(int lock) {
  if (lock)
    g_Lock.lock();
  else
    g_Lock.unlock();
}

bool Names(const VivarGameRecord& g, int seat, const char* id) {
  char own[VivarIdSize + 1] = {};
  std::memcpy(own, g.seatIds[seat], VivarIdSize);
  return std::strstr(own, id) != nullptr;
}

TEST(DealRecordLock, TheNetworkThreadNeverSeesAFrameOrAClickHalfDone) {
  VivarDealScreen s;
  HookLog log;
  SoloGame(s, log, 4);
  // A host at seat 0 with a guest at seat 1 and robots at 2 and 3.
  g_SoloGame = 0;
  g_RobotsInGame = 1;
  g_LocalSeat = 0;
  const char* names[4] = {"P:host-id", "P:guest-id", "0xfffffffe", "0xfffffffd"};
  for (int seat = 0; seat < 4; ++seat) std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "%s", names[seat]);
  s.table.lockRecord = LockRecord;
  s.playerId = "host-id";

  // The host's frames (no items on screen) and its clicks on the shown bid
  // buttons (items known only by address).
  VivarDealItems none, clickable;
  char addresses[VivarButtonCount];
  for (int b = 0; b < VivarButtonCount; ++b) clickable.buttons[b] = reinterpret_cast<zov_cTask*>(&addresses[b]);
  VivarShownTexts shown;
  VivarDealTexts texts;
  double now = 0.0;
  int clicks = 0;
  // The first frame writes the ids; the thread checks from then on.
  g_GameSynced = 1;
  VivarDealUpdate(s, none, shown, texts, now, false, nullptr, g_SeatHeartbeats);
  ASSERT_TRUE(Names(g_VivarGame, 1, "guest-id"));

  // The network thread's side: the record read and sealed under the lock.
  std::atomic<bool> stop{false};
  std::atomic<int> sealed{0}, torn{0};
  std::thread sender([&] {
    static uint8_t bytes[VivarRecordSize];
    while (!stop.load()) {
      {
        std::lock_guard<std::recursive_mutex> hold(g_Lock);
        VivarGameRecord copy = g_VivarGame;
        VivarRecordToBytes(copy, bytes);
        if (!Names(copy, 0, "host-id") || !Names(copy, 1, "guest-id")) ++torn;
        for (double& t : g_SeatHeartbeats) t += 1.0;  // the heartbeats' writes
      }
      ++sealed;
      std::this_thread::yield();
    }
  });

  for (int frame = 0; frame < 3000 && !torn.load(); ++frame) {
    now += 1.0 / 60.0;
    VivarDealUpdate(s, none, shown, texts, now, false, nullptr, g_SeatHeartbeats);
    for (VivarDealButton b : {VivarButtonPass, VivarButtonOk})
      if (s.shown[b] && frame % 7 == 0) clicks += VivarDealClick(s, clickable, clickable.buttons[b]);
  }
  while (sealed.load() < 100) std::this_thread::yield();
  stop = true;
  sender.join();
  EXPECT_EQ(torn.load(), 0) << "of " << sealed.load() << " records sealed";
  EXPECT_GT(clicks, 0);
  EXPECT_TRUE(Names(g_VivarGame, 1, "guest-id"));
}

}  // namespace
