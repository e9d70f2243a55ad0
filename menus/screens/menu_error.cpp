/*
 * Shows one failure and clears up what the player left on the service. Create maps the "Error"
 * parameter and the network state to a message, stops a running network game, then starts the
 * cleanup worker and updates the statistics. Ok and Escape both end in Leave, which quits or
 * returns to the main menu by the mapped error number. Statistics and thread stopping run on the
 * calling thread; the worker gets its own copy of host and identifier.
 */
#include "menus/screens/menu_error.h"

#include <cstdio>

#include "core/framework/platform_services.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "game/stats/net_game_thread.h"
#include "game/stats/player_stats.h"
#include "menus/connect/menu_request.h"
#include "menus/connect/service_rejoin.h"
#include "menus/errors/error_cleanup.h"
#include "menus/errors/error_messages.h"
#include "menus/lobby/lobby_delete_own_table.h"
#include "menus/screens/screen_kit.h"
#include "scene/device/fade_words.h"
#include "scene/text/text_item.h"

// Shared flag that lets Escape act once for each screen built; Create clears it as its last step.
uint8_t g_ErrorEscapeHandled = 0;

// Hands the lobby code the program's state and two callbacks, so it can stop the network game and
// update the statistics itself. A g_NetThreadId of -1 means no network game is running.
void menus_DeleteOwnTable() {
  LobbyOwnTable t{};
  t.netEnabled = g_NetEnabled != 0;
  t.netGameActive = g_NetThreadId != -1;
  t.host = vivar_NetServiceHost();
  t.ownIdentifier = g_VivarContext.playerId;
  t.stopNetThread = &vivar_NetThreadStop;
  t.endOfGameStats = &vivar_UpdatePlayerStats;
  lobby_DeleteOwnTable(t);
}

MenuError::MenuError(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params),
      m_Backdrop(nullptr), m_Text(nullptr), m_Ok(nullptr), m_Connect(nullptr), m_Warning(nullptr), m_Flag(0),
      m_Error(0) {}

bool MenuError::Create(int restart) {
  std::printf("\nMenu Error\n");
  std::fflush(stdout);
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  if (g_GameKeyboard) gui_SetItemActive(g_GameKeyboard, 0);
  menus_SetMainViewFlag(0);
  // A restart keeps the items, the error number and the Escape flag, and doesn't run the cleanup a
  // second time.
  if (restart) return true;
  m_Error = GetParams().GetInt("Error", 0);
  char messy[MenuMessySize];
  std::snprintf(messy, sizeof messy, "%s", GetParams().GetString("Messy", ""));
  m_Backdrop = menus_MakeBackdrop(this);
  m_Warning = menus_MakeSprite(this, "Logo", "warning", VivarScreenCentreX, VivarScreenCentreY, 2.0f, 2.0f, false);
  m_Ok = menus_MakeTextButton(this, "VivarMainButton", "Ok", "TR017", VivarScreenCentreX, VivarErrorOkY);
  if (m_Ok) gui_SetItemActive(m_Ok, 1);
  m_Connect =
      menus_MakeTextButton(this, "VivarMainButton", "Connect", "TR147", VivarScreenCentreX, VivarErrorCreateConnectY);
  m_Text = menus_MakeFiraText(this, "Error", VivarScreenCentreX, VivarErrorTextY, 2.4f, 2, 2, nullptr);

  MenuErrorMessage message = menus_ErrorMessage(m_Error, doDivivivizIsNetworkAvailable() != 0);
  // The message may carry another number than the one passed in. Leave decides by this one, so the
  // way out matches the text shown.
  m_Error = message.number;
  if (m_Text) {
    gui_SetItemScale(m_Text, message.scale, message.scale);
    if (message.setZone)
      m_Text->SetZoneSize(static_cast<uint16_t>(message.zoneWidth), static_cast<uint16_t>(message.zoneHeight));
    char text[MenuErrorTextSize];
    menus_ErrorText(message, messy, &menus_Dico, text, sizeof text);
    // The text is already the dictionary's: shown as it stands.
    m_Text->Layout(text, true);
  }
  // With Ok inactive, Escape is still handled in Update and leads to the same Leave.
  if (message.okHidden && m_Ok) gui_SetItemActive(m_Ok, 0);

  // The network game's thread stops here; the rows go from a worker (the
  // screen is drawn meanwhile, a silent service costing no frame).
  const bool netEnabled = g_NetEnabled != 0;
  // Taken before the thread is stopped and used again for the statistics below, so that step
  // doesn't depend on what the stop does to g_NetThreadId.
  const bool netGameActive = netEnabled && g_NetThreadId != -1;
  if (netGameActive) vivar_NetThreadStop();
  MenuErrorCleanup cleanup{};
  std::snprintf(cleanup.host, sizeof cleanup.host, "%s", vivar_NetServiceHost());
  std::snprintf(cleanup.playerId, sizeof cleanup.playerId, "%s", g_VivarContext.playerId);
  // Without the service in use, the worker is still started but told to leave the lobby row alone.
  cleanup.lobbyRow = netEnabled;
  menus_ErrorCleanupStart(cleanup);
  if (netGameActive) vivar_UpdatePlayerStats();
  m_Flag = 0;
  g_ErrorEscapeHandled = 0;
  return true;
}

// Whether the service was reached is asked at the moment of leaving, not when the screen was
// built, so the same error can end differently.
void MenuError::Leave() {
  if (menus_ErrorEndsProgramAfter(m_Error, menus_ServiceReached())) menus_QuitProgram();
  else menus_GoTo(this, "MenuPrincipal");
}

int MenuError::Update() {
  g_VivarChat.Poll();
  // The flag is raised before Leave, so an Escape reported again while this screen still updates
  // doesn't leave twice.
  if (menus_KeyReleased(MenuKeyEscapeCode) && !g_ErrorEscapeHandled) {
    g_ErrorEscapeHandled = 1;
    Leave();
  }
  if (m_Connect) {
    // Placed on each update because the orientation can change; index 1 is the landscape height, 0
    // the portrait one.
    gui_SetItemPosition(m_Connect, VivarScreenCentreX, VivarErrorConnectY[menus_Landscape() ? 1 : 0]);
    gui_SetItemActive(m_Connect, 0);
  }
  return MenuBase::Update();
}

int MenuError::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == m_Ok) Leave();
  else if (button == m_Connect) menus_GoTo(this, "MenuConnect");
  return 1;
}

void MenuError::Stop() {
  menus_Release(this, &m_Backdrop);
  menus_ReleaseAs(this, &m_Text);
  menus_Release(this, &m_Ok);
  menus_Release(this, &m_Connect);
  menus_Release(this, &m_Warning);
  MenuBase::Stop();
}
