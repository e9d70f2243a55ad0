#include "game/screen/menu_game.h"

#include <cstdio>
#include <cstring>

#include "core/framework/platform_services.h"
#include "game/context/vivar_context.h"
#include "game/layout/table_layout.h"
#include "game/netsync/net_game_sync.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "game/screen/game_session.h"
#include "game/screen/table_backdrops.h"
#include "game/stats/failure_reasons.h"
#include "game/stats/net_game_thread.h"
#include "platform/window/glfw.h"
#include "scene/items/item_2d.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"

int32_t g_PreviousSeat = 3;
uint32_t g_RelayoutRequested = 0;
uint8_t g_HandCount = 18;
int32_t g_LastPlayedIndex = -1;
int32_t g_LastPlayedSeat = 0xFFFF;
int32_t g_SaveNoticeTimer = 0;

namespace {

enum { QuarterTurn = 1024, CardBackFrame = 78, EmptyCard = 79 };

void Hide(zov_cTask* item) { gui_SetItemActive(item, 0); }
void Show(zov_cTask* item) { gui_SetItemActive(item, 1); }
void Rotate(zov_cTask* item, int32_t angle) {
  if (item && item->GetRenderNode()) item->GetRenderNode()->SetRotation(angle);
}
void Scale(zov_cTask* item, float s) { gui_SetItemScale(item, s, s); }
void Place(zov_cTask* item, float x, float y) { gui_SetItemPosition(item, x, y); }

// The text settings the screen's texts share; the item is a "2DText" when it exists.
void SetUpText(zov_cTask* item, int16_t justifyX, float scale, const char* text, uint16_t zoneW, uint16_t zoneH,
               int16_t interLine, bool shown, bool setInterLine) {
  if (!item) return;
  auto* t = static_cast<zov_c2DText*>(item);
  t->SetInterChar(6);
  t->SetJustify(justifyX, 2);
  gui_SetItemActive(item, shown ? 1 : 0);
  if (scale != 1.0f) Scale(item, scale);
  t->SetText(text, false);
  t->SetZoneSize(zoneW, zoneH);
  if (setInterLine) t->SetInterLine(interLine);
}

void RequestScreen(void* context, const char* type) {
  auto* screen = static_cast<MenuGame*>(context);
  if (g_ScreenSwitchRequested) return;
  g_ScreenSwitchRequested = 1;
  core_cParam params;
  // The game's row could not be read: the error screen says so.
  if (std::strcmp(type, "MenuError") == 0) params.SetField("Messy", vivar_DicoTextOrKey(kVivarReasonNoService));
  screen->SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf(type), zov_WordOf(&params), 0);
}

}  // namespace

MenuGame::MenuGame(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params) {}

bool MenuGame::Create(int restart) {
  // 1. The mutex, the clock and the screen's presence (the session), the base.
  createTime = glfwGetTime();
  table.newDealShown = 1;
  MenuBase::Create(restart);
  VivarSessionOpen open;
  open.session = GetParams().GetString("SessionID", "connard");
  open.player = GetParams().GetInt("Player", 0);
  open.buildOnly = restart ? 1 : 0;
  open.playerId = g_VivarContext.playerId;
  open.savedGame = g_VivarContext.savedGame;
  open.requestScreen = RequestScreen;
  open.context = this;
  // 2. The screen's own start state (the session resets the shared one).
  table.chelemRequest = 0;
  takeoverTime = 0.0;
  pastTrickShown = 0;
  pastTrickIndex = 2;
  pastTrickTimer = 200;
  g_RelayoutRequested = 1;
  if (g_ViewPortBook && g_ViewPortBook->GetView()) g_ViewPortBook->GetView()->SetFlag(0, 0);
  vivar_GameSessionOpen(open);
  // 3. A restart makes the state, not the items.
  if (restart) return true;
  // 5. The network game identifier into the context.
  std::snprintf(g_VivarContext.networkGameId, sizeof g_VivarContext.networkGameId, "%s", g_NetGameId);

  // 8. The items.
  BuildItems();

  // 9. The hand strip and the card choice.
  std::memset(table.pastTricks, EmptyCard, sizeof table.pastTricks);
  const bool portrait = g_VivarContext.landscape == 0;
  stripStart = VivarStripBase(portrait ? 0 : 1);
  stripSpacing = VivarStripResetSpacing(portrait ? 0 : 1);
  stripMotion = VivarStripMotion();
  cardClickTaken = 0;
  table.selectionCount = 0;

  // 11. The clock of the game and the per-deal state.
  gameClockCopy = g_VivarGame.gameClock;
  dealFlags = 0;
  dealFlag = 0;
  updateCounter = 0;
  updateStep = 16;
  blinkCounter = blinkPeriod = 16;
  failureHandled = 0;
  blinkOn = 1;

  // 12. A network game reads the record and starts its thread.
  vivar_GameSessionStart();

  // 13. The update's start.
  updateStartTime = g_RobotsInGame ? 0.0 : glfwGetTime();
  stripStart = VivarStripOpeningX[portrait ? 0 : 1] - VivarStripOpeningSteps * stripSpacing;
  g_LastPlayedIndex = -1;
  g_LastPlayedSeat = 0xFFFF;
  g_HandCount = 18;
  g_PreviousSeat = g_LocalSeat == 0 ? 3 : g_LocalSeat - 1;
  g_SaveNoticeTimer = 0;
  ready = 1;
  std::memset(pendingList, 0, sizeof pendingList);
  StartDeal();
  return true;
}

void MenuGame::BuildItems() {
  core_cParam list;
  auto child = [&](const char* name, const char* type) { return CreateChild(name, type, 1, &list, 0, 0); };
  auto button = [&](const char* name, const char* type, const char* key, const char* value, const char* frame) {
    list.Release();
    list.SetField(key, value);
    if (frame) list.SetField("Frame", frame);
    return child(name, type);
  };

  // 1. The table.
  backdrop = button("Logo", "2DItemEx", "Spr", VivarBackdropOf(g_VivarContext.backdrop).sprite, nullptr);
  Place(backdrop, VivarScreenCentreX, VivarScreenCentreY);
  Scale(backdrop, 4.0f);

  // 2-5. Leave and past-trick buttons.
  homeButton = button("HomeButton", "VivarButton", "Spr", "button_home", "0");
  Place(homeButton, VivarGameCreateHome.x, VivarGameCreateHome.y);
  Hide(homeButton);
  const char* trickSprites[3] = {"bouton_1", "bouton_2", "bouton_3"};
  const char* trickNames[3] = {"Pli0Button", "Pli1Button", "Pli2Button"};
  for (int i = 0; i < 3; ++i) {
    trickButtons[i] = button(trickNames[i], "VivarButton", "Spr", trickSprites[i], "0");
    Place(trickButtons[i], VivarGameCreateFirstTrick.x, VivarGameCreateFirstTrick.y + VivarGameTrickButtonStep * i);
    Hide(trickButtons[i]);
  }
  // 6-8. Tool buttons, one list.
  list.Release();
  list.SetField("Spr", "reorg");
  list.SetField("Frame", "0");
  reorgButton = child("Reorg", "VivarButton");
  Hide(reorgButton);
  list.SetField("Spr", "button_save");
  saveButton = child("Disk", "VivarButton");
  Hide(saveButton);
  list.SetField("Spr", "button_ini");
  iniButton = child("Ini", "VivarButton");
  Hide(iniButton);
  // 9. Leave before the seats are ready.
  quitButton = button("Quitter", "VivarMainButton", "Text", "TR006", nullptr);
  Place(quitButton, VivarScreenCentreX, VivarPortraitPlaces.footY);
  Hide(quitButton);

  // 10. The hand and the discard places.
  list.Release();
  list.SetField("Spr", "vivar");
  list.SetField("Frame", "0");
  for (zov_cTask*& card : handItems) {
    card = child("cartes", "VivarCarte");
    Rotate(card, QuarterTurn);
    Hide(card);
    Scale(card, 2.0f);
  }
  // 11. The other cards.
  list.Release();
  list.SetField("Spr", "vivar");
  for (zov_cTask*& card : chienItems) {
    card = child("chien", "VivarCarte");
    Rotate(card, QuarterTurn);
    Hide(card);
  }
  // 12. The seat markers, turned by quarter turns.
  list.Release();
  list.SetField("Spr", "triangle");
  for (int s = 0; s < 4; ++s) {
    seatMarkers[s] = child("Logo", "2DItemEx");
    Scale(seatMarkers[s], 0.5f);
    Hide(seatMarkers[s]);
    Rotate(seatMarkers[s], QuarterTurn * s);
  }
  // 13. The trick, face down.
  list.Release();
  list.SetField("Spr", "vivar");
  list.SetField("Frame", "78");
  for (zov_cTask*& card : trickItems) {
    card = child("chien", "VivarCarte");
    Rotate(card, QuarterTurn);
    Hide(card);
  }
  // 14-16. Acknowledge, replay, delete.
  okButton = button("Ok", "VivarGameButton", "Text", "TR017", nullptr);
  Place(okButton, VivarScreenCentreX, VivarGameCreateOkY);
  Hide(okButton);
  replayButton = button("Rejouer", "VivarGameButton", "Text", "TR209", nullptr);
  Place(replayButton, VivarScreenCentreX, VivarGameCreateOkY);
  Hide(replayButton);
  deleteButton = button("Delete", "VivarGameButton", "Text", "TR213", nullptr);
  Place(deleteButton, VivarScreenCentreX, VivarGameCreateOkY);
  Hide(deleteButton);

  // 17-21. Texts, one list.
  list.Release();
  list.SetField("Fnt", "fira");
  partText = child("PartText", "2DText");
  Place(partText, VivarScreenCentreX, VivarGameCreatePartTextY);
  SetUpText(partText, 2, 2.0f, "TR007", 2000, 1000, -30, true, true);
  partText2 = child("PartText", "2DText");
  Place(partText2, VivarScreenCentreX, VivarGameCreatePartText2Y);
  SetUpText(partText2, 2, 2.0f, "Debug Infos", 2000, 1000, 0, true, false);
  resultText = child("Resultat", "2DText");
  Place(resultText, VivarGameCreateResultText.x, VivarGameCreateResultText.y);
  SetUpText(resultText, 0, 1.6f, "Debug Infos", 2000, 1000, VivarResultInterLine, true, true);
  char text[64];
  for (int s = 0; s < 4; ++s) {
    playerInfos[s] = child("PlayerInfos", "2DText");
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(VivarNameSize), g_VivarGame.seatNames[s]);
    SetUpText(playerInfos[s], 2, 1.0f, text, 1300, 600, -35, true, true);
    // At the seat's place from the start: the update places a name with its
    // trick card, and a game resumed between two tricks would show the four
    // names over one another in the corner until then.
    VivarScaledPlace name = VivarSeatNamePlace(s, g_LocalSeat, g_VivarContext.landscape);
    Place(playerInfos[s], static_cast<float>(name.x), static_cast<float>(name.y));
    if (name.scale > 0.0f) Scale(playerInfos[s], name.scale);
  }
  for (int s = 0; s < 4; ++s) {
    playerScores[s] = child("PlayerInfos", "2DText");
    std::snprintf(text, sizeof text, "%.*s : ", static_cast<int>(VivarNameSize), g_VivarGame.seatNames[s]);
    SetUpText(playerScores[s], 2, 1.0f, text, 1300, 600, -35, false, true);
  }

  // 22-26. The bids.
  passButton = button("Passe", "VivarGameButton", "Text", "TR008", nullptr);
  Place(passButton, VivarGameCreateBidX, VivarGameCreateBidY[0]);
  petiteButton = button("Petite", "VivarGameButton", "Text", "TR009", nullptr);
  Place(petiteButton, VivarGameCreateBidX, VivarGameCreateBidY[1]);
  gardeButton = button("Garde", "VivarGameButton", "Text", "TR010", nullptr);
  Place(gardeButton, VivarGameCreateBidX, VivarGameCreateBidY[2]);
  gardeSansButton = button("Garde", "VivarGameButton", "Text", "TR011", nullptr);
  Place(gardeSansButton, VivarGameCreateBidX, VivarGameCreateBidY[3]);
  gardeContreButton = button("Garde", "VivarGameButton", "Text", "TR012", nullptr);
  Place(gardeContreButton, VivarGameCreateBidX, VivarGameCreateBidY[4]);
  for (zov_cTask* b : {passButton, petiteButton, gardeButton, gardeSansButton, gardeContreButton}) Show(b);
  // 27-30. Chelem and the poignées (released; resting places off the screen).
  chelemButton = button("Chelem", "VivarPushButton", "Text", "TR034", nullptr);
  Place(chelemButton, VivarGameCreateChelem.x, VivarGameCreateChelem.y);
  list.Release();
  list.SetField("Text", "TR035");
  list.SetField("Sprite", "bouton_violet");
  simpleButton = child("Simple", "VivarPushButton");
  Place(simpleButton, VivarGameCreateSimple.x, VivarGameCreateSimple.y);
  list.Release();
  list.SetField("Text", "TR036");
  list.SetField("Sprite", "bouton_violet");
  doubleButton = child("Double", "VivarPushButton");
  Place(doubleButton, VivarScreenCentreX, VivarGameCreateDoubleY);
  list.Release();
  list.SetField("Text", "TR037");
  list.SetField("Sprite", "bouton_violet");
  tripleButton = child("Triple", "VivarPushButton");
  Place(tripleButton, VivarGameCreateTriple.x, VivarGameCreateTriple.y);
  // 31-33. Markers.
  finger = button("Finger", "2DItemEx", "Spr", "finger", nullptr);
  Hide(finger);
  Scale(finger, 0.5f);
  star = button("Star", "2DItemEx", "Spr", "star", nullptr);
  Hide(star);
  Scale(star, 0.25f);
  startIcon = button("StartIcon", "2DItemEx", "Spr", "button_pli", nullptr);
  Hide(startIcon);
  Scale(startIcon, 0.5f);
  // 34-35. Redeal and sort. Their picture's frame is named as for the other
  // picture buttons: a picture button takes its hit box from its frame's
  // size, which is not known until a frame is chosen (no frame, no click).
  redealButton = button("HomeButton", "VivarButton", "Spr", "refresh", "0");
  Place(redealButton, VivarGameCreateRedeal.x, VivarGameCreateRedeal.y);
  Hide(redealButton);
  sortButton = button("HomeButton", "VivarButton", "Spr", "loupe", "0");
  Place(sortButton, VivarGameCreateSort.x, VivarGameCreateSort.y);
  Hide(sortButton);
  // 36. Go on with a robot in place of a player who left.
  playButton = button("Jouer", "VivarMainButtonBleu", "Text", "TR113", nullptr);
  Place(playButton, VivarScreenCentreX, VivarGameCreatePlayY);
  Hide(playButton);
  list.Release();
  // Items are drawn in the order they were built, so the buttons of rows 2-8
  // would lie under the cards: a raised card of the discard's first row
  // covers the foot of the Home button. They stay over any card.
  for (zov_cTask* b : {homeButton, trickButtons[0], trickButtons[1], trickButtons[2], reorgButton, saveButton, iniButton})
    gui_SetItemPrio(b, VivarOverCardsPrio);
}

void MenuGame::Stop() {
  ready = 0;
  // 1-2. Platform features; the thread stops before the mutex goes. 4. The
  // click count of the session (only while the service is in use).
  m_LastRequest = vivar_GameSessionClose();
  // 3. The items (already gone when the whole screen is being destroyed).
  while (zov_cTask* item = GetFirstChild()) item->Destroy();
  std::memset(handItems, 0, sizeof handItems);
  std::memset(chienItems, 0, sizeof chienItems);
  std::memset(trickItems, 0, sizeof trickItems);
  std::memset(playerInfos, 0, sizeof playerInfos);
  std::memset(seatMarkers, 0, sizeof seatMarkers);
  std::memset(playerScores, 0, sizeof playerScores);
  std::memset(trickButtons, 0, sizeof trickButtons);
  partText = partText2 = resultText = star = startIcon = finger = backdrop = nullptr;
  passButton = petiteButton = gardeButton = gardeSansButton = gardeContreButton = chelemButton = nullptr;
  playButton = simpleButton = doubleButton = tripleButton = replayButton = okButton = deleteButton = nullptr;
  homeButton = quitButton = redealButton = reorgButton = sortButton = saveButton = iniButton = nullptr;
  MenuBase::Stop();
}
