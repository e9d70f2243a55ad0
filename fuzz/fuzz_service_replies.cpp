// The web service's replies as the screens and the game read them. A fake
// sender answers each command with the next reply of the input (replies are
// separated by zero bytes, which a real reply never holds; "timeout" and
// "error..." are refused as the request client refuses them, and once the
// replies run out every request fails). Byte 0 picks the exchange:
//   0 login          1 nickname       2 rankings      3 date and support clock
//   4 lobby table    5 seats, ready   6 table list    7 start statistics
//   8 player stats   9 network game cycle
// Bit 0x80 of byte 0 plays the other role (guest / host, seat) where it
// matters. No command may be left without its reply being read in range.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/context/vivar_context.h"
#include "game/game_state.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"
#include "menus/connect/login_exchange.h"
#include "menus/connect/menu_request.h"
#include "menus/connect/service_date.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_start_stats.h"
#include "menus/lobby/lobby_state.h"
#include "menus/pseudo/nickname_exchange.h"
#include "menus/rankings/rank_fetch.h"
#include "menus/support/support_clock.h"
#include "net/web_request.h"

namespace {
// Runs one client exchange against replies taken from the input instead of a network. Replay is
// installed once as the sender for both the menus and the game, and hands out the bytes between
// g_Next and g_End, one reply a request. Time is g_Clock, which moves on when the lobby code
// sleeps. These globals and the lobby state outlast a single input, so they are set again before
// each exchange; the exchange functions then trap on results out of range or texts without an end.
const uint8_t* g_Next = nullptr;
const uint8_t* g_End = nullptr;
double g_Clock = 1000.0;

// Takes the next reply off the queue before judging it, so a refused one is used up too. For the
// bytes "ab", 0, "timeout", 0, "c" the requests get "ab", a refusal, "c", and then
// WEB_RECV_FAILED. Two zeros in a row give an empty reply with WEB_OK.
int Replay(const char*, const char* command, char* reply, int, size_t replySize) {
  if (!command) __builtin_trap();
  if (g_Next >= g_End) return WEB_RECV_FAILED;
  const uint8_t* start = g_Next;
  const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(start, 0, size_t(g_End - start)));
  // The last reply may lack its zero; it then runs to the end of the input.
  if (!stop) stop = g_End;
  g_Next = stop < g_End ? stop + 1 : g_End;
  const std::string text(reinterpret_cast<const char*>(start), size_t(stop - start));
  if (text == "timeout") return WEB_REFUSED_REPLY;
  // A long reply is cut to fit with its zero: 12 characters into a buffer of 8 leave 7. A text
  // starting with "error" is copied as well, though the request is refused, while "timeout" leaves
  // the buffer untouched.
  if (reply && replySize) {
    const size_t n = text.size() < replySize - 1 ? text.size() : replySize - 1;
    std::memcpy(reply, text.data(), n);
    reply[n] = 0;
  }
  return text.compare(0, 5, "error") == 0 ? WEB_REFUSED_REPLY : WEB_OK;
}

void SetUp() {
  menus_SetSender(&Replay);
  vivar_NetSetSender(&Replay);
  lobby_SetClock([] { return g_Clock; });
  // Sleeping only adds to the fake clock, so a wait costs no real time and the same input sees the
  // same times again.
  lobby_SetSleep([](double seconds) { g_Clock += seconds; });
  lobby_SetFrameTimeSetter([](double) {});
}

// Takes the array by reference so that N is its full size; the search for the zero never leaves
// it.
template <size_t N>
void CheckText(const char (&text)[N]) {
  if (!std::memchr(text, 0, N)) __builtin_trap();
}

void Login(bool nickSet) {
  MenuLoginInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LINUX:0123456789");
  std::snprintf(in.nickname, sizeof in.nickname, "%s", nickSet ? "Paul" : kMenuUnsetNick);
  std::snprintf(in.adapterAddress, sizeof in.adapterAddress, "00:11:22:33:44:55");
  std::snprintf(in.localDate, sizeof in.localDate, "13-12-2026");
  const std::atomic<int> run{1};
  MenuLoginResult out{};
  if (!menus_RunLogin(in, &run, &out)) return;
  // The code must be in range before it is passed on to menus_ConnectTarget.
  if (out.code < MenuConnectReady || out.code > MenuConnectFailed) __builtin_trap();
  CheckText(out.adMode);
  CheckText(out.countClics);
  CheckText(out.today);
  CheckText(out.webSite);
  CheckText(out.store[0]);
  CheckText(out.store[1]);
  CheckText(out.donate);
  CheckText(out.adHint);
  CheckText(out.broadcast);
  menus_ConnectTarget(out.code);
}

void Nickname() {
  MenuNameInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LINUX:0123456789");
  std::snprintf(in.nickname, sizeof in.nickname, "Paul");
  std::snprintf(in.today, sizeof in.today, "13-12-2026");
  MenuNameResult out{};
  menus_RunNameExchange(in, &out);
}

void Rankings() {
  MenuRankInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LINUX:0123456789");
  in.netEnabled = true;
  MenuRankFigures figures{};
  menus_LoadRankings(in, &figures);
  for (const VivarRankEntry& e : figures.rankTop) CheckText(e.name);
  CheckText(figures.rankPrev.name);
  CheckText(figures.rankNext.name);
}

void DateAndSupport(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  char out[MenuDateSize];
  // Filled with a non-zero byte, so the check below passes only if the call wrote a terminating
  // zero.
  std::memset(out, 0x5A, sizeof out);
  menus_DateFromServiceReply(reply.c_str(), "13-12-2026", out);
  CheckText(out);
  menus_SupportSendClick("127.0.0.1", "LINUX:0123456789");
}

void LobbyTable(bool host) {
  g_LobbyHostMode = host ? 1 : 0;
  const char* key = "LINUX:host";
  lobby_ReadWaiting(key);
  lobby_HostCheckSeats(key);
  lobby_CheckHostAlive(key);
  lobby_ReadSeatIds(key);
  lobby_IsGamePlaying(key);
}

void LobbySeats(bool host) {
  g_LobbyHostMode = host ? 1 : 0;
  const char* key = "LINUX:host";
  lobby_ReadReadyFlags(key);
  const int free = lobby_FirstFreeSeat(nullptr, key);
  if (free < 0 || free > 4) __builtin_trap();
  lobby_SetReady(key);
  lobby_WriteHeartbeat(key, g_Clock);
  // Maps the free-seat result, 0 to 4, onto seats 1 to 3: 0 and 3 give seat 1, 4 gives seat 2.
  lobby_FreeSeat(key, 1 + (free % 3));
  lobby_FillWithRobots(key, 1 + (free % 3));
}

void LobbyList(uint8_t offset) {
  // The offset is the high half of byte 0 without its top bit: 0x56 is 86, which picks exchange 6,
  // and gives offset 5.
  g_LobbyListOffset = offset % 8;
  LobbyListTables();
  for (int i = 0; i < LobbyListSlots; ++i) {
    CheckText(g_LobbyListTexts[i]);
    CheckText(g_LobbyListRows[i]);
  }
}

void PlayerStats(bool robots) {
  int32_t score = 1200, level = 2;
  g_VivarStatsPlayer.playerId = "LINUX:0123456789";
  g_VivarStatsPlayer.nickname = "Paul";
  g_VivarStatsPlayer.score = &score;
  g_VivarStatsPlayer.level = &level;
  g_VivarStatsPlayer.save = nullptr;
  g_StatsSent = 0;
  g_RobotsInGame = robots ? 1 : 0;
  vivar_UpdatePlayerStats();
  if (score < 0 || score > VivarScoreCeiling) __builtin_trap();
  VivarCountAdClick();
  vivar_StatsReset();
}

// Unpacks the game state from one byte: bit 0 synced, bits 1-2 the local seat, bits 3-4 the
// current player, bit 5 a requested receive. 0x2D gives synced, seat 2, player 1 and a receive.
void GameCycle(uint8_t flags) {
  g_GameSynced = flags & 1;
  g_LocalSeat = (flags >> 1) & 3;
  g_VivarGame.currentPlayer = (flags >> 3) & 3;
  g_SendPending = 0;
  g_NetGameOver = 0;
  g_ReceiveRequested = (flags >> 5) & 1;
  vivar_NetGameCycle();
  vivar_NetThreadReset();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static makes SetUp run on the first call only.
  static bool ready = (SetUp(), true);
  (void)ready;
  if (size < 1 || size > (1u << 16)) return 0;
  const uint8_t which = data[0] & 0x7F;
  const bool other = (data[0] & 0x80) != 0;
  // With only byte 0 present the queue is empty, and the first request already fails.
  g_Next = data + 1;
  g_End = data + size;
  g_NetEnabled = 1;
  g_Clock = 1000.0;
  lobby_ResetState();
  switch (which % 10) {
    case 0: Login(other); break;
    case 1: Nickname(); break;
    case 2: Rankings(); break;
    case 3: DateAndSupport(data + 1, size - 1); break;
    case 4: LobbyTable(other); break;
    case 5: LobbySeats(other); break;
    case 6: LobbyList(data[0] >> 4); break;
    case 7: lobby_CountGameStart(other ? "reseaustarted" : "solostarted"); break;
    case 8: PlayerStats(other); break;
    // Byte 1 serves twice here, as the flags and as the first byte of the first reply.
    case 9: GameCycle(size > 1 ? data[1] : 0); break;
  }
  g_NetEnabled = 0;
  return 0;
}
