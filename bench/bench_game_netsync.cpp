// The game record's travel: sealing (CRC-32 of 5,075 bytes), Base64 encoding
// and decoding, the receiver's check, and one whole send and receive round
// trip through the local web service (started here on a free port).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_service.h"
#include "core/codecs/base64.h"
#include "core/codecs/crc.h"
#include "game/game_state.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "net/web_request.h"
#include "platform/posix/host_child_process.h"

namespace {

// Deals four hands of 18 with no value repeated: s * 18 + i + 1 gives seat 0 the values 1 to 18
// and seat 3 the values 55 to 72.
void FillRecord() {
  vivar_ResetGameState();
  g_VivarGame.playerCount = 4;
  for (int s = 0; s < 4; ++s) {
    std::snprintf(g_VivarGame.seatIds[s], VivarIdSize, "WIN32%02x:%02x:%02x", s, s, s);
    for (int i = 0; i < 18; ++i) g_VivarGame.hands[s][i] = static_cast<uint8_t>(s * 18 + i + 1);
  }
}

void BM_RecordSeal(benchmark::State& state) {
  vrCrc32Init();
  FillRecord();
  std::vector<uint8_t> bytes(VivarRecordSize);
  for (auto _ : state) {
    // The record is written out again before each seal, so the timing covers both steps.
    VivarRecordToBytes(g_VivarGame, bytes.data());
    VivarRecordSeal(bytes.data());
    benchmark::DoNotOptimize(bytes.data());
  }
  // One item is one record, so the items rate reads as records per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordSeal);

void BM_RecordEncode(benchmark::State& state) {
  FillRecord();
  std::vector<uint8_t> bytes(VivarRecordSize);
  VivarRecordToBytes(g_VivarGame, bytes.data());
  // Base64 makes 4 characters of every 3 bytes: 5,075 bytes round up to 1,692 groups, or 6,768
  // characters, which fits in 8,000.
  std::vector<char> text(8000);
  for (auto _ : state) benchmark::DoNotOptimize(vrBase64Encode(text.data(), bytes.data(), VivarRecordSize));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordEncode);

void BM_RecordDecode(benchmark::State& state) {
  FillRecord();
  std::vector<uint8_t> bytes(VivarRecordSize + 3);
  VivarRecordToBytes(g_VivarGame, bytes.data());
  std::vector<char> text(8000);
  vrBase64Encode(text.data(), bytes.data(), VivarRecordSize);
  for (auto _ : state)
    benchmark::DoNotOptimize(vrBase64Decode(bytes.data(), text.data(), static_cast<uint32_t>(bytes.size())));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordDecode);

void BM_RecordCheck(benchmark::State& state) {
  vrCrc32Init();
  FillRecord();
  std::vector<uint8_t> bytes(VivarRecordSize);
  VivarRecordToBytes(g_VivarGame, bytes.data());
  // Sealed once, outside the timing. With a failed checksum the && below would skip
  // VivarRecordFromBytes, and only half of the check would be timed.
  VivarRecordSeal(bytes.data());
  VivarGameRecord r;
  for (auto _ : state) {
    int ok = VivarRecordChecksumOk(bytes.data()) && VivarRecordFromBytes(&r, bytes.data());
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordCheck);

void BM_RecordRoundTrip(benchmark::State& state) {
  vrCrc32Init();
  int port = 0;
  int child = benchStartService(&port);
  if (!child) {
    state.SkipWithError("the local web service did not start (build vivar_testservice)");
    return;
  }
  vivar_NetSetServiceHost("127.0.0.1");
  char reply[64];
  // Adds the game's row under the id BENCH, the same id g_NetGameId takes below, before the first
  // record is sent.
  doDivivivizSendRequest("127.0.0.1", "doDivivivizSqlQuery(INSERT INTO game VALUES('P','BENCH','','0','0','0','0'))",
                         reply, port, sizeof reply);
  FillRecord();
  g_NetEnabled = 1;
  std::strcpy(g_NetGameId, "BENCH");
  int failures = 0;
  for (auto _ : state) {
    // The changed count makes the record differ from the one sent on the trip before.
    ++g_VivarGame.dealsPlayed;
    if (!vivar_NetGameSendRecord(g_SessionText)) ++failures;
    vivar_NetGameReceiveRecord(g_SessionText);
    if (!g_RecordReceived) ++failures;
  }
  // A total over the run, not a rate: a trip can add two, since the receive is tried even after a
  // failed send.
  state.counters["failures"] = failures;
  state.SetItemsProcessed(state.iterations());
  g_NetEnabled = 0;
  host_ChildStop(child, 3000);
}
// Wall-clock time, because the trip waits on the service's process, whose work this process's CPU
// time leaves out.
BENCHMARK(BM_RecordRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
