#include "game/screen/game_session.h"

#include <cstdio>
#include <cstring>

#include "core/framework/platform_services.h"
#include "game/game_state.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"

const char* const kVivarSoloSession = "0xffffffff";
const char* const kVivarOfflineSession = "0xeeeeeeeb";
const char* const kVivarSavedSession = "savedGame";

uint8_t g_GameScreenActive = 0;
uint32_t g_ScreenSwitchRequested = 0;
double g_NetThreadStartDelay = 1.0;

namespace {
enum { GameRowTries = 3, FeatureGameScreen = 8 };
// Platform feature masks switched when the screen is left.
enum : uint32_t { FeaturesNoAds = 0xBC504E, FeaturesAdClicked = 0xD40C7, FeaturesAds = 0xBCDFCF };

void CutCopy(char* out, size_t size, const char* in) {
  size_t n = in ? strnlen(in, size - 1) : 0;
  if (n) std::memcpy(out, in, n);
  out[n] = 0;
}
}  // namespace

int vivar_NetServiceInUse() {
  return g_NetEnabled.load() && std::strcmp(g_SessionText, kVivarOfflineSession) != 0 ? 1 : 0;
}

void vivar_CopySeatNames() {
  for (int s = 0; s < 4; ++s) {
    size_t n = strnlen(g_VivarGame.seatIds[s], VivarIdSize);
    if (n > sizeof g_SeatNames[s] - 1) n = sizeof g_SeatNames[s] - 1;
    std::memcpy(g_SeatNames[s], g_VivarGame.seatIds[s], n);
    g_SeatNames[s][n] = 0;
  }
}

void vivar_GameSessionOpen(const VivarSessionOpen& open) {
  // 1. The mutex exists before any other thread can look at the record.
  g_RestoredGame = 0;
  g_VivarGameMutex = glfwCreateMutex();
  g_GameScreenActive = 1;
  g_ScreenSwitchRequested = 0;
  doDivivivizEnableFeatures(FeatureGameScreen);

  // 2. The screen state of a new game. A network game that failed before
  // (an outage, an idle drop) leaves its reason, its heartbeat period and
  // its departed seats behind: a new game starts without them.
  g_SoloGame = g_RobotsInGame = g_NetGameOver = g_GameSynced = 0;
  g_LeaveRequested = 0;
  g_StatsSent = 0;
  g_CardsRedealt = 0;
  vivar_NetResetGameFlags();
  g_LastSeenPlayer = VivarNoPlayerSeen;
  g_TurnStartTime = vivar_NetClock();
  g_ScoreGain = 0;
  g_RatioA = g_RatioD = 1.0f;
  if (open.buildOnly) return;

  // 4. A restored saved game is a solo game of the player against robots.
  const char* session = open.session ? open.session : "";
  CutCopy(g_SessionText, sizeof g_SessionText, session);
  if (std::strcmp(session, kVivarSavedSession) == 0) {
    g_RestoredGame = 1;
    if (!open.savedGame || !VivarRecordFromBytes(&g_VivarGame, open.savedGame)) VivarRecordClear(&g_VivarGame);
    CutCopy(g_SessionText, sizeof g_SessionText, open.playerId);
    session = kVivarSoloSession;
    g_GameSynced = 1;
    std::memset(cardSelection, 0, sizeof cardSelection);
  }
  // 5. The network game identifier.
  CutCopy(g_NetGameId, sizeof g_NetGameId, g_SessionText);

  // 6. Solo, or the game row's "playing" text, which becomes the session text.
  if (std::strcmp(session, kVivarSoloSession) == 0 || std::strcmp(session, kVivarOfflineSession) == 0) {
    g_SoloGame = 1;
  } else {
    char query[VivarQuerySize];
    char where[VivarSessionTextSize + 32];
    char reply[VivarSessionTextSize];
    std::snprintf(where, sizeof where, "where identifier='%s'", g_SessionText);
    std::snprintf(query, sizeof query, "doDivivivizGetEntrySQL(%s,playing,%s)", "game", where);
    bool read = false;
    for (int t = 0; t < GameRowTries && !read; ++t) {
      if (!g_NetEnabled.load()) continue;
      // The reply lands beside the session text: a refused reply must not
      // become the condition of the next try.
      if (vivar_NetRequest(query, reply, sizeof reply) == WEB_OK) {
        CutCopy(g_SessionText, sizeof g_SessionText, reply);
        read = true;
      }
    }
    if (!read && open.requestScreen) open.requestScreen(open.context, "MenuError");
  }

  // 7. The human's seat; robots in a network game.
  g_LocalSeat = open.player >= 0 && open.player < 4 ? open.player : 0;
  if (std::strstr(g_SessionText, "ID:0xff")) g_RobotsInGame = 1;
  // A guest's record is the last game's until the host's is read: left as
  // it was, its current player could be this seat, so the first read was
  // never applied and the old deal went on as if it were this one.
  if (!g_SoloGame && g_LocalSeat != 0) VivarRecordClear(&g_VivarGame);

  // 10. The seats' identifiers; a restored game gives seats 1-3 to robots.
  vivar_CopySeatNames();
  if (!g_RestoredGame && !g_ReplayRequested) g_VivarGame.leader = 0;
  if (g_RestoredGame) {
    for (int s = 1; s < 4; ++s) {
      std::snprintf(g_SeatNames[s], sizeof g_SeatNames[s], "0x%x", 0xFFFFFFFFu - static_cast<uint32_t>(s) + 1u);
      std::memset(g_VivarGame.seatIds[s], 0, VivarIdSize);
      std::memcpy(g_VivarGame.seatIds[s], g_SeatNames[s], std::strlen(g_SeatNames[s]));
    }
  }

  // 11. The piles and the network thread's failure state. A restored game
  // keeps its piles: the saved record holds the cards already won (and the
  // discard), which the deal's count needs.
  if (!g_RestoredGame) std::memset(g_VivarGame.pileCounts, 0, sizeof g_VivarGame.pileCounts);
  g_PingFailed = 0;
  g_PingCredit = VivarPingCredit;
  vivar_NetResetSeatTimes();
}

void vivar_GameSessionStart() {
  if (g_SoloGame) return;
  if (g_LocalSeat != 0) {
    vivar_NetGameReceiveRecord(g_SessionText);
    NetGameApplyRecord();
  }
  g_NetThreadRun = 1;
  if (g_NetThreadStartDelay > 0.0) glfwSleep(g_NetThreadStartDelay);
  vivar_NetThreadStart();
}

int vivar_GameSessionClose() {
  if (std::strstr(g_AdMode, "no"))
    doDivivivizDisableFeatures(FeaturesNoAds);
  else if (g_AdClicked[0])
    doDivivivizDisableFeatures(FeaturesAdClicked);
  else
    doDivivivizEnableFeatures(FeaturesAds);

  // The thread ends before the mutex it takes goes.
  vivar_NetThreadStop();
  glfwDestroyMutex(g_VivarGameMutex);
  g_VivarGameMutex = nullptr;

  int result = WEB_SEND_FAILED;
  if (vivar_NetServiceInUse() && g_VivarStatsPlayer.playerId) {
    char query[VivarQuerySize];
    char statement[1200];
    std::snprintf(statement, sizeof statement, "UPDATE players3 SET curClick = '0' where id='%s'",
                  g_VivarStatsPlayer.playerId);
    result = vivar_NetSqlQuery(query, statement);
  }
  g_AdClicked[0] = g_AdClicked[1] = 0;
  g_GameScreenActive = 0;
  return result;
}
