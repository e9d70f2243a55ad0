// MenuGame's per-frame side and its clicks: the deal's state, texts and
// items (game/screen/deal_*) wired to this screen's items, the network
// thread, the saved game, the statistics and the screen switches.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/files/save_store.h"
#include "core/framework/platform_services.h"
#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/vivar_sound.h"
#include "game/screen/game_session.h"
#include "game/screen/menu_game.h"
#include "game/stats/failure_reasons.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"
#include "game/tutorial/tutorial_export.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/resources/dictionary.h"
#include "scene/task/task_messages.h"

namespace {

enum { KeyEscape = 257, RefusalEffect = 7 };

MenuGame* Screen(void* user) { return static_cast<MenuGame*>(user); }

void Refusal(void*) { vivar_PlayEffect(RefusalEffect); }

int SaveGame(void*) {
  VivarRecordToBytes(g_VivarGame, g_VivarContext.savedGame);
  return vivar_SaveContext() == VR_MEMCARD_OK ? 1 : 0;
}

int StoreAgain(void*) { return vivar_SaveContext() == VR_MEMCARD_OK ? 1 : 0; }

int DeleteSavedGame(void*) {
  // The saved game's player count word marks it empty; put back when the
  // store keeps the game, so the program offers what the next start will.
  uint8_t* count = g_VivarContext.savedGame + VivarRecordOffset::playerCount;
  uint8_t kept[4];
  std::memcpy(kept, count, sizeof kept);
  std::memset(count, 0, sizeof kept);
  if (vivar_SaveContext() == VR_MEMCARD_OK) return 1;
  std::memcpy(count, kept, sizeof kept);
  return 0;
}

void WriteTutorial(void*) { VivarWriteTutorialFile(); }

// The player's statistics, then the count of games played, one more.
void SendStatistics(void*) {
  if (!vivar_NetServiceInUse()) return;
  vivar_UpdatePlayerStats();
  char reply[64] = "";
  if (vivar_NetRequest("doDivivivizGetEntryFromIndexSQL(stats,1,0)", reply, sizeof reply) != 0) return;
  char statement[96];
  std::snprintf(statement, sizeof statement, "UPDATE stats SET played = %d", std::atoi(reply) + 1);
  static char query[VivarQuerySize];
  vivar_NetSqlQuery(query, statement);
}

void SwitchScreen(void* user, const char* name, int value) {
  g_ScreenSwitchRequested = 1;
  core_cParam params;
  if (value >= 0) menu_ParamSetInt(params, std::strcmp(name, "MenuError") == 0 ? "Error" : "Promu", value);
  // A failure with no reason of its own: the record could not be read.
  if (value < 0 && std::strcmp(name, "MenuError") == 0)
    params.SetField("Messy", vivar_DicoTextOrKey(kVivarReasonRecordUnread));
  Screen(user)->SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf(name), zov_WordOf(&params), 0);
}

int NewLevel(void*) { return g_VivarContext.level != g_VivarContext.levelShown ? g_VivarContext.level : -1; }

int AdBlocked(void*) { return doDivivivizIsAdBlocked(); }

void LockRecord(int lock) {
  if (!g_VivarGameMutex) return;
  if (lock)
    glfwLockMutex(g_VivarGameMutex);
  else
    glfwUnlockMutex(g_VivarGameMutex);
}

const char* Dico(const char* id) { return core_DicoGetText(id); }

}  // namespace

void MenuGame::StartDeal() {
  VivarDealScreenInit(deal, g_VivarContext.landscape);
  deal.table = table;
  deal.table.robotDelay = g_VivarContext.robotDelay;
  deal.table.lockRecord = LockRecord;
  deal.strip.stripStart = stripStart;
  deal.strip.stripSpacing = stripSpacing;
  // Create asks for a relayout: a game resumed in the play lays its hand
  // out at its base from the first frame (the strip starts far left).
  deal.strip.relayoutRequested = g_RelayoutRequested ? 1 : 0;
  deal.netEnabled = vivar_NetServiceInUse() ? 1 : 0;
  deal.createTime = createTime;
  deal.playerId = g_VivarContext.playerId;
  deal.netThreadRun = g_NetThreadRun.load();
  deal.blinkOption = g_VivarContext.blinkHeld ? 1 : 0;
  deal.screenSwitchRequested = static_cast<uint8_t>(g_ScreenSwitchRequested != 0);
  deal.hooks.user = this;
  deal.hooks.refusal = Refusal;
  deal.hooks.saveGame = SaveGame;
  deal.hooks.storeAgain = StoreAgain;
  deal.hooks.deleteSavedGame = DeleteSavedGame;
  deal.hooks.writeTutorial = WriteTutorial;
  deal.hooks.sendStatistics = SendStatistics;
  deal.hooks.switchScreen = SwitchScreen;
  deal.hooks.newLevel = NewLevel;
  deal.hooks.adBlocked = AdBlocked;

  VivarDealItems& it = dealItems;
  std::memcpy(it.handItems, handItems, sizeof handItems);
  std::memcpy(it.chienItems, chienItems, sizeof chienItems);
  std::memcpy(it.trickItems, trickItems, sizeof trickItems);
  std::memcpy(it.playerInfos, playerInfos, sizeof playerInfos);
  std::memcpy(it.playerScores, playerScores, sizeof playerScores);
  std::memcpy(it.seatMarkers, seatMarkers, sizeof seatMarkers);
  it.star = star;
  it.startIcon = startIcon;
  it.finger = finger;
  it.partText = partText;
  it.partText2 = partText2;
  it.resultText = resultText;
  zov_cTask* buttons[VivarButtonCount] = {
      passButton,     petiteButton,   gardeButton,     gardeSansButton, gardeContreButton, homeButton,
      quitButton,     saveButton,     iniButton,       reorgButton,     playButton,        redealButton,
      trickButtons[0], trickButtons[1], trickButtons[2], sortButton,    chelemButton,      simpleButton,
      doubleButton,   tripleButton,   deleteButton,    replayButton,    okButton};
  std::memcpy(it.buttons, buttons, sizeof buttons);
  shownTexts = VivarShownTexts();
}

int MenuGame::Update() {
  if (!ready) return MenuBase::Update();
  // The network thread ends a finished network game by asking to leave.
  if (g_LeaveRequested.exchange(0)) deal.leaveRequested = 1;
  deal.pingFailed = g_PingFailed.load();
  deal.screenSwitchRequested |= static_cast<uint8_t>(g_ScreenSwitchRequested != 0);
  // The leave and failure paths stop the thread before they send anything.
  if (deal.leaveRequested || (deal.pingFailed && !deal.failureHandled)) vivar_NetThreadStop();
  // The heartbeats are the network thread's, read by the update under the
  // record's lock.
  VivarDealUpdate(deal, dealItems, shownTexts, dealTexts, glfwGetTime(), vrKeyReleased(KeyEscape) != 0, Dico,
                  g_SeatHeartbeats);
  return MenuBase::Update();
}

int MenuGame::FollowButton(zov_cTask* button) {
  if (ready && VivarDealClick(deal, dealItems, button)) return 1;
  return MenuBase::FollowButton(button);
}
