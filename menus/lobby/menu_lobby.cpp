#include "menus/lobby/menu_lobby.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/framework/frame_timer.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/screen_places.h"
#include "game/screen/table_backdrops.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/stats/failure_reasons.h"
#include "game/game_state.h"
#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/vivar_project.h"
#include "game/project/vivar_sound.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/common/text_fit.h"
#include "menus/connect/service_rejoin.h"
#include "menus/creation/menu_creation.h"
#include "menus/lobby/lobby_chat_lines.h"
#include "menus/lobby/lobby_delete_own_table.h"
#include "menus/lobby/lobby_internal.h"
#include "menus/lobby/lobby_places.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_start_stats.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/lobby_thread_requests.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/resources/dictionary.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"

zov_cCreatorOf<MenuLobby> g_MenuLobbyCreator("MenuLobby");

const char* const kLobbyTickSprites[LobbyPlatformKinds] = {"android_tick", "ios_tick", "linux_tick", "windows_tick",
                                                           "osx_tick"};

int lobby_TickKind(const char* id) {
  switch (id ? id[0] : 0) {
    case 'A':
    case '1': return 0;
    case 'I': return 1;
    case 'L': return 2;
    case 'W': return 3;
    case 'O': return 4;
    default: return -1;
  }
}

namespace {
const char* const kSoloSession = "0xffffffff";
const float LobbyCaptionScale = 1.4f; // a list button's caption: five lines fit

// The selected language's word for a key, the key when it has none.
const char* DicoWord(const char* key) {
  const char* text = core_DicoGetText(key);
  return text ? text : key;
}

zov_cTask* Make(zov_cTask* parent, const char* name, const char* type, const core_cParam& params) {
  return parent->CreateChild(name, type, 1, &params, 1, 0);
}

// Texts are shown as typed (a chat line's backslash is a letter); the
// table's description takes its line breaks.
void SetText(zov_cTask* item, const char* text, bool lines = false) {
  if (item && std::strcmp(item->GetTypeName(), "2DText") == 0) static_cast<zov_c2DText*>(item)->SetText(text, lines);
}

void Show(zov_cTask* item, bool on) { gui_SetItemActive(item, on ? 1 : 0); }

void DestroyIfChild(zov_cTask* parent, zov_cTask*& item) {
  zov_cTask* task = item;
  item = nullptr;
  for (zov_cTask* child = parent->GetFirstChild(); task && child; child = child->GetNextSibling())
    if (child == task) {
      task->Destroy();
      return;
    }
}
}  // namespace

MenuLobby::MenuLobby(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params) {
  lobby_ChatReset(&chatInput);
  std::memset(tableRows, 0, sizeof tableRows);
}

bool MenuLobby::Create(int restart) {
  g_LobbyMutex = glfwCreateMutex();
  lobby_SetDico(DicoWord);
  g_LobbyActive = 1;
  lobby_Lock();
  g_LobbyErrorCode[0] = 0;
  lobby_Unlock();
  std::printf("\nMenu Lobby\n");
  MenuBase::Create(restart);

  g_NetFailed = 0;
  screen = LobbyScreenState();
  g_LobbyOwnReady = 0;
  g_LobbyListOffset = 0;
  g_LobbyState = LobbyChoosing;
  g_LobbyHostMode = GetParams().GetInt("Create", 0);
  std::snprintf(g_LobbyPlayerId, sizeof g_LobbyPlayerId, "%s", g_VivarContext.playerId);
  std::snprintf(g_LobbyNickname, sizeof g_LobbyNickname, "%s", g_VivarContext.nickname);
  vrSetFrameTime(0.0);
  g_LobbyLastTick = -100000.0;  // the first tick comes in the first frame

  core_cParam p;
  p.SetField("Spr", VivarBackdropOf(g_VivarContext.backdrop).sprite);
  logo = Make(this, "Logo", "2DItemEx", p);
  gui_SetItemPosition(logo, VivarScreenCentreX, VivarScreenCentreY);
  gui_SetItemScale(logo, 4.0f, 4.0f);
  core_cParam button;
  button.SetField("Frame", "0");
  forum = Make(this, "Forum", "VivarButton", core_cParam(button).SetField("Spr", "Button_forum"));
  core_cParam text;
  text.SetField("Fnt", "fira");
  // The typing field first: made after the line typed, it was drawn over it.
  textBox = Make(this, "TextBox", "2DItemEx", core_cParam().SetField("Spr", "textbox"));
  chatInputText = Make(this, "Text1", "2DText",
                       core_cParam(text).SetField("Text", chatInput.text).SetField("JustifyX", "2"));
  // The hint ends short of the screen's right edge, under the tick.
  readyHint = Make(this, "Text1", "2DText", core_cParam(text).SetField("DicoText", "TR187").SetField("JustifyX", "1"));
  for (int k = 0; k < LobbyChatShown; ++k)
    chatLines[k] = Make(this, "Texti", "2DText", core_cParam(text).SetField("Text", "    "));
  noteText = lobby_MakeChatNote(this);
  startButton = Make(this, "Jouer", "VivarMainButtonBleu", core_cParam().SetField("Text", "TR005"));
  quitButton = Make(this, "Quitter", "VivarMainButton", core_cParam().SetField("Text", "TR006"));
  // The table text runs over five lines (the state, then a seat a line),
  // centred on the screen's middle, its seats' lines spaced as the seats'
  // ticks and buttons (328 units at the portrait scale of 2.4).
  char interLine[16];
  std::snprintf(interLine, sizeof interLine, "%d", LobbyPlacesFor(g_VivarContext.landscape).tableTextInterLine);
  tableText = Make(this, "PartText", "2DText",
                   core_cParam(text)
                       .SetField("DicoText", "TR001")
                       .SetField("JustifyX", "2")
                       .SetField("TextZoneHeight", "2048")
                       .SetField("InterLine", interLine));
  up = Make(this, "Up", "VivarButton", core_cParam(button).SetField("Spr", "Button_up"));
  down = Make(this, "Down", "VivarButton", core_cParam(button).SetField("Spr", "Button_down"));
  for (int s = 0; s < 3; ++s) {
    add[s] = Make(this, "Add", "VivarButton", core_cParam(button).SetField("Spr", "Button_add"));
    sub[s] = Make(this, "Sub", "VivarButton", core_cParam(button).SetField("Spr", "Button_moins"));
  }
  for (int k = 0; k < LobbyPlatformKinds; ++k)
    for (int s = 0; s < 4; ++s)
      // The tick button takes its picture from "Sprite" (without it, every
      // seat showed the plain box, no platform).
      ticks[k][s] = Make(this, kLobbyTickSprites[k], "VivarTickButton",
                         core_cParam(button).SetField("Spr", kLobbyTickSprites[k]).SetField("Sprite", kLobbyTickSprites[k]));
  hintText = Make(this, "TextP", "2DText", core_cParam(text).SetField("DicoText", "TR211"));
  gui_SetItemScale(hintText, 1.2f, 1.2f);
  Show(hintText, false);
  Show(up, false);
  Show(down, false);
  Show(startButton, false);
  Show(quitButton, g_LobbyHostMode != 0);
  for (int s = 0; s < 3; ++s) {
    Show(add[s], false);
    Show(sub[s], false);
  }
  // The seat display places and shows the ticks; until it runs (a guest's
  // list) they would stand at the origin.
  for (auto& family : ticks)
    for (zov_cTask* tick : family) Show(tick, false);

  // The shared on-screen keyboard stays hidden, out of the chat's way.
  if (g_GameKeyboard) {
    gui_SetItemActive(g_GameKeyboard, 0);
    const VivarScreenPlaces at = VivarScreenPlacesFor(g_VivarContext.landscape);
    gui_SetItemPosition(g_GameKeyboard, at.keyboardX, at.chatKeyboardY);
  }
  // A service lost earlier is asked again first: the table and the list
  // wait for its answer (the screen draws meanwhile and may be left), so
  // that a table made now is on the service when it answers.
  awaitService = g_NetEnabled.load() == 0 && menus_RejoinStart() ? 1 : 0;
  if (awaitService)
    Show(quitButton, true);
  else
    BeginSession();
  return true;
}

void MenuLobby::BeginSession() {
  // The last session's description (a seat list before a game) is not
  // this table's.
  lobby_Lock();
  g_LobbyOwnTableText[0] = 0;
  lobby_Unlock();
  const bool online = g_NetEnabled.load() != 0;
  if (g_LobbyHostMode != 0 && online) {
    // The table is made on a worker: a service that hangs never holds the
    // window while the lobby opens.
    const int mode = g_LobbyHostMode;
    RunCommand(MakingTable, [mode] {
      // A delete of the last table still on its way would take this one off.
      lobby_AwaitLeavingAside(lobby_ThreadStopping);
      lobby_CreateTable(mode);
      lobby_ReadWaiting(g_LobbyPlayerId);
      char count[LobbyValueSize];
      lobby_Send("doDivivivizGetTextFromSQL(connexions)", count, sizeof count);  // kept, not shown
      return 1;
    });
    return;
  }
  if (g_LobbyHostMode != 0) lobby_CreateTable(g_LobbyHostMode);  // the local row
  // A guest's first reads go with its first list read, on a worker.
  startRead = g_LobbyHostMode == 0 && online ? 1 : 0;
  if (startRead) {
    lobby_StartSession();
    return;
  }
  lobby_ReadWaiting(g_LobbyPlayerId);
  ShowOwnTable();
  lobby_StartSession();
}

void MenuLobby::RunCommand(CommandKind kind, std::function<int()> job) {
  commandKind = kind;
  command.Start(std::move(job));
}

void MenuLobby::CommandEnded(CommandKind kind, int result) {
  switch (kind) {
    case MakingTable:
      ShowOwnTable();
      lobby_StartSession();
      break;
    case Joining:
      if (result >= 0) {
        lobby_SeatedSession(result);
        char key[LobbyTextSize];
        lobby_CopyShared(key, sizeof key, g_LobbyHostKey);
        std::snprintf(g_VivarContext.networkGameId, sizeof g_VivarContext.networkGameId, "%s", key);
        ShowOwnTable();
        for (zov_cTask* t : tableButtons) Show(t, false);
      } else if (!screen.errorShown) {
        screen.errorShown = 1;
        ToError();
      }
      break;
    case Starting:
      if (result) {
        tableGone = 1;  // the row became the game's
        ToGame(g_LobbyPlayerId, g_LocalSeat);
      } else if (g_LobbyState == LobbyNetworkFailure && !screen.errorShown) {
        screen.errorShown = 1;
        ToError();
      }
      break;
    case StartingRobots:
      g_LocalSeat = 0;
      ToGame(kSoloSession, 0);
      break;
    default:
      break;
  }
}

void MenuLobby::Switch(const char* target, const core_cParam* params) {
  nextScreen = target;
  SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf(target), zov_WordOf(params), 0);
}

void MenuLobby::ToGame(const char* session, int player) {
  core_cParam params;
  params.SetField("SessionID", session);
  menu_ParamSetInt(params, "Player", player);
  Switch("MenuGame", &params);
}

void MenuLobby::ToError() {
  char code[LobbyErrorSize];
  lobby_GetErrorCode(code, sizeof code);
  core_cParam params;
  // A code with words of its own (the service does not answer) shows them;
  // the others show as they are.
  params.SetField("Messy", DicoWord(code));
  Switch("MenuError", &params);
}

int MenuLobby::ShowOwnTable() {
  char text[LobbyTextSize];
  lobby_CopyShared(text, sizeof text, g_LobbyOwnTableText);
  if (text[0]) SetText(tableText, text, true);
  return g_LobbySeatedCount;
}

void MenuLobby::DestroyTableButtons() {
  for (zov_cTask*& b : tableButtons) DestroyIfChild(this, b);
}

void MenuLobby::MakeTableButtons() {
  char texts[LobbyListSlots][LobbyTextSize];
  lobby_Lock();
  std::memcpy(texts, g_LobbyListTexts, sizeof texts);
  std::memcpy(tableRows, g_LobbyListRows, sizeof tableRows);
  lobby_Unlock();
  bool firstPage = g_LobbyListOffset == 0;
  for (int slot = 0; slot < LobbyListSlots; ++slot) {
    char caption[LobbyTextSize];
    if (firstPage && slot == 0) {
      lobby_FormatRobotTableText(caption, sizeof caption, lobby_Dico());
      std::snprintf(tableRows[0], sizeof tableRows[0], "%s", kLobbyRobotRow);
    } else if (g_NetEnabled.load() != 0 && tableRows[slot][0]) {
      std::memcpy(caption, texts[slot], sizeof caption);
    } else {
      DestroyIfChild(this, tableButtons[slot]);
      continue;
    }
    // A button whose table is unchanged stays: made again at every tick,
    // a click that spanned the tick pressed one button and was released
    // over another, and was lost.
    auto* kept = dynamic_cast<VivarLobbyButton*>(tableButtons[slot]);
    if (kept && std::strncmp(kept->GetRow(), tableRows[slot], VivarLobbyButton::RowSize - 1) == 0) {
      kept->SetText(caption);
      continue;
    }
    DestroyIfChild(this, tableButtons[slot]);
    core_cParam params;
    params.SetField("Text", "TR002");
    tableButtons[slot] = Make(this, "Joindre", "VivarLobbyButton", params);
    if (auto* button = dynamic_cast<VivarLobbyButton*>(tableButtons[slot])) {
      button->SetRow(tableRows[slot]);
      button->SetText(caption);
      // A table's five lines stay within its button (at the caption's own
      // size the last one lay over the chat lines below it).
      gui_SetItemScale(button->GetCaption(), LobbyCaptionScale, LobbyCaptionScale);
    }
    Show(tableButtons[slot], false);
  }
}

void MenuLobby::ReadList() {
  if (g_NetEnabled.load() == 0) {
    LobbyListTables();
    MakeTableButtons();
    PlaceTableButtons();
    return;
  }
  listReader.OnTick(lobby_Now(), g_LobbyListOffset, startRead ? g_LobbyPlayerId : nullptr);
}

void MenuLobby::TakeList() {
  switch (listReader.Poll(lobby_Now(), &listRead)) {
    case LobbyListReader::Gone:
      listReader.Stop();
      if (lobby_ScreenFail(&screen, kVivarReasonNoService).action == LobbyTickToError) ToError();
      return;
    case LobbyListReader::Rows:
      break;
    default:
      return;
  }
  // Joined, left or failed meanwhile: the list is no longer shown.
  if (g_LobbyHostMode != 0 || g_LobbyState != LobbyChoosing || leaving) return;
  if (listRead.withStart) {
    startRead = 0;
    if (listRead.ownRowRead) lobby_TakeWaitingRow(g_LobbyPlayerId, listRead.ownRow);
    ShowOwnTable();
  }
  if (listRead.offset != g_LobbyListOffset) return;  // a page turned since: the next tick reads it
  lobby_TakeListRows(listRead);
  MakeTableButtons();
  PlaceTableButtons();
}

void MenuLobby::PlaceTableButtons() {
  for (int slot = 0; slot < LobbyListSlots; ++slot) {
    if (!tableButtons[slot]) continue;
    gui_SetItemPosition(tableButtons[slot], VivarScreenCentreX, LobbyListSlotY(g_VivarContext.landscape, slot));
    Show(tableButtons[slot], true);
  }
  Show(up, tableButtons[2] != nullptr);
  Show(down, g_LobbyListOffset > 0);
}

void MenuLobby::LayOut() {
  const bool land = g_VivarContext.landscape != 0;
  const LobbyPlaces& at = LobbyPlacesFor(land);
  gui_SetItemPosition(forum, at.forumX, at.forumY);
  gui_SetItemPosition(up, at.upX, at.upY);
  gui_SetItemPosition(down, at.downX, at.downY);
  gui_SetItemPosition(quitButton, VivarScreenCentreX, VivarScreenPlacesFor(land).footY);
  gui_SetItemPosition(startButton, VivarScreenCentreX, VivarScreenPlacesFor(land).columnFootY);
  // The guest's list and a table lay the title, the typing field and the
  // chat out apart.
  const bool list = g_LobbyHostMode == 0 && g_LobbyState == LobbyChoosing;
  gui_SetItemPosition(textBox, VivarScreenCentreX, LobbyFieldY(list, land));
  // The field spans the screen, wide enough for a whole line at the chat
  // lines' size.
  gui_SetItemScale(textBox, LobbyFieldScaleX, 1.0f);
  gui_SetItemPosition(chatInputText, VivarScreenCentreX, LobbyInputY(list, land));
  gui_SetItemScale(chatInputText, at.inputScale, at.inputScale);
  gui_SetItemPosition(tableText, VivarScreenCentreX, list && land ? LobbyLandscapeListTitleY : at.tableTextY);
  gui_SetItemScale(tableText, at.tableTextScale, at.tableTextScale);
  lobby_LayOutChatLines(chatLines, list, land);
  gui_SetItemPosition(hintText, VivarScreenCentreX, at.hintY);
  // The host's add and remove buttons stand on each guest seat's row, left
  // of the chat lines (at the chat's 400 they lay under its letters).
  for (int s = 0; s < 3; ++s) {
    const float y = at.seatY0 + at.seatStep * (s + 1);
    for (zov_cTask* b : {add[s], sub[s]}) {
      gui_SetItemPosition(b, at.seatButtonX, y);
      gui_SetItemScale(b, at.seatButtonScale, at.seatButtonScale);
    }
  }
  Show(readyHint, false);
}

void MenuLobby::ShowSeats() {
  if (!(g_LobbyHostMode != 0 || (g_LobbyState >= LobbySeated && !leaving))) return;
  const LobbyPlaces& at = LobbyPlacesFor(g_VivarContext.landscape);
  char ids[4][LobbyTextSize];
  lobby_Lock();
  std::memcpy(ids, g_LobbySeatIds, sizeof ids);
  lobby_Unlock();
  for (int seat = 0; seat < 4; ++seat) {
    int kind = lobby_TickKind(ids[seat]);
    for (int k = 0; k < LobbyPlatformKinds; ++k) Show(ticks[k][seat], k == kind);
    if (kind < 0) continue;
    zov_cTask* tick = ticks[kind][seat];
    const float y = at.seatY0 + at.seatStep * seat;
    gui_SetItemPosition(tick, at.tickX, y);
    gui_SetItemScale(tick, at.tickScale, at.tickScale);
    // The button draws its own frame from its ticked state every frame, so
    // each seat's readiness goes through that state (a frame set from here
    // was overwritten before it was drawn).
    const bool ready = seat == g_LocalSeat ? g_LobbyOwnReady != 0 : g_LobbyReady[seat] != 0;
    if (auto* shown = dynamic_cast<VivarTickButton*>(tick)) shown->SetTicked(ready ? 1 : 0);
    if (seat == g_LocalSeat && !ready) {
      const int side = g_VivarContext.landscape ? 1 : 0;
      gui_SetItemPosition(readyHint, LobbyHintRight[side], y + at.readyHintBelow);
      auto* hint = dynamic_cast<zov_c2DText*>(readyHint);
      const float room = LobbyHintRight[side] - LobbyHintLeft[side];
      const float scale = menus_FitScale(hint ? hint->GetTextWidth() : 0, room, 1.0f);
      gui_SetItemScale(readyHint, scale, scale);
      Show(readyHint, true);
    }
  }
}

void MenuLobby::ServeChat() {
  // The list's buttons stand over the chat lines: the note is shown apart.
  const bool listShown = g_LobbyHostMode == 0 && g_LobbyState == LobbyChoosing && !awaitService;
  lobby_ShowChatLines(chatLines, noteText, listShown, g_VivarContext.landscape);
  // Keys are taken also while the chat is down, as the chat screen takes
  // them: a line typed then is shown with the note that it was not sent,
  // never lost without a word.
  uint16_t keys[36];
  uint16_t n = vrKeyGetTyped(keys, 32);
  // Enter, Backspace and Delete have no character: the typed list has none of them.
  for (int code : {GLFW_KEY_BACKSPACE, GLFW_KEY_DEL, GLFW_KEY_ENTER, GLFW_KEY_KP_ENTER})
    if (vrKeyReleased(code)) keys[n++] = static_cast<uint16_t>(code);
  for (uint16_t i = 0; i < n; ++i) {
    LobbyChatEdit edit = lobby_ChatEditKey(&chatInput, keys[i]);
    if (edit == LobbyChatSend && lobby_ChatSendLine(&chatInput, lobby_Dico())) vivar_PlayEffect(LobbySoundMessage);
  }
  // An offline host with nothing typed is told the chat is not there.
  const bool offlineHost = !g_ChatLogged && g_LobbyHostMode != 0 && g_NetEnabled.load() == 0;
  SetText(chatInputText, offlineHost && chatInput.length == 0 ? "TR102" : chatInput.text);
}

void MenuLobby::Tick() {
  double now = glfwGetTime();
  if (now - g_LobbyLastTick <= LobbyTickSeconds) return;
  g_LobbyLastTick = now;
  if (!g_ChatLogged) g_VivarChat.Poll();
  if (g_LobbyHostMode == 0 && g_LobbyState == LobbyChoosing) {
    Show(forum, true);
    Show(quitButton, true);
  }
  if (g_LobbyHostMode == 0 && g_LobbyState >= LobbySeated) ShowOwnTable();
  LobbyTickResult r = lobby_ScreenTick(&screen);
  if (r.sound >= 0) vivar_PlayEffect(r.sound);
  if (g_LobbyHostMode != 0) {
    ShowOwnTable();
    char names[4][95];
    lobby_GetSeatNames(names);
    for (int s = 1; s <= 3; ++s) {
      bool empty = std::strcmp(names[s], "---") == 0;
      Show(add[s - 1], empty);
      Show(sub[s - 1], !empty);
    }
    Show(startButton, screen.startShown);
    Show(quitButton, !screen.startShown);
  }
  switch (r.action) {
    case LobbyTickShowList:
      ReadList();
      break;
    case LobbyTickToGame: {
      lobby_StopThread();
      // The clock and the frame timer's times together: a clock set back
      // alone would have the next frame sleep for the whole jump.
      vrSetFrameTime(0.0);
      g_LobbyLastTick = 0.0;
      char key[LobbyTextSize];
      lobby_CopyShared(key, sizeof key, g_LobbyHostKey);
      ToGame(key, g_LocalSeat);
      break;
    }
    case LobbyTickToError:
      ToError();
      break;
    default:
      break;
  }
}

int MenuLobby::Update() {
  LayOut();
  menus_RejoinUpkeep();
  int result = 0;
  if (command.Running() && command.Poll(&result)) {
    const CommandKind kind = commandKind;
    commandKind = NoCommand;
    CommandEnded(kind, result);
  }
  if (awaitService && !menus_RejoinPending() && !leaving) {
    awaitService = 0;
    BeginSession();
  }
  // While a command runs its worker owns the table: the seats, the list
  // and the ticks wait for its end. Once the screen leaves they stop for
  // good, however long its fade-out lasts: a tick after a guest's Quit
  // found the seat just given back without the player's name, and showed
  // an error for nothing.
  const bool busy = command.Running() || leaving || nextScreen;
  if (!awaitService && !busy) ShowSeats();
  ServeChat();
  if (!awaitService && !busy) {
    TakeList();
    Tick();
  }
  return MenuBase::Update();
}

void MenuLobby::StartRobotGame() {
  lobby_StopThread();
  char row[LobbyRowSize];
  lobby_Format(row, sizeof row, kLobbySoloRowFormat, g_LobbyNickname, g_LobbyPlayerId);
  lobby_Lock();
  vivar_SetupFromLobbyRow(g_VivarRules, row);
  lobby_Unlock();
  vivar_ShuffleAndDeal(g_VivarRules);
  if (g_NetEnabled.load() != 0) {
    RunCommand(StartingRobots, [] {
      LobbyQuietScope quiet;  // a count that fails holds nothing up
      lobby_CountGameStart("solostarted");
      return 1;
    });
    return;
  }
  CommandEnded(StartingRobots, 1);
}

void MenuLobby::Leave() {
  leaving = 1;
  // A command under way is dropped (what is left of it sends nothing); what
  // it may have left on the service is undone aside with the rest.
  const CommandKind dropped = command.Running() ? commandKind : NoCommand;
  command.Drop();
  commandKind = NoCommand;
  listReader.Stop();
  lobby_StopThread();
  if (g_LobbyHostMode == 0) {
    // The seat is given back aside: the main menu comes at once, whatever
    // the service does. A table its host has left meanwhile has no seat to
    // give back, and the guest reaches the main menu as from any table.
    if (g_NetEnabled.load() != 0 && (g_LobbyState > LobbyChoosing || dropped == Joining)) {
      char key[LobbyTextSize];
      lobby_CopyShared(key, sizeof key, g_LobbyHostKey);
      lobby_FreeOwnSeatAside(vivar_NetServiceHost(), key[0] ? key : joiningKey, g_LobbyPlayerId);
    }
  } else {
    LeaveTable(true, dropped == Starting);
  }
  ToMainMenu();
}

void MenuLobby::ToMainMenu() {
  g_LobbyLastTick = 0.0;
  vrSetFrameTime(0.0);
  core_cParam none;
  Switch("MenuPrincipal", &none);
}

void MenuLobby::HostStart() {
  if (g_NetEnabled.load() != 0) {
    lobby_StopThread();
    RunCommand(Starting, [] {
      const int started = lobby_MakeGame();
      if (started) {
        LobbyQuietScope quiet;  // the game is made: a count that fails holds nothing up
        lobby_CountGameStart("reseaustarted");
      }
      return started;
    });
    return;
  }
  lobby_StopThread();
  char row[LobbyRowSize];
  lobby_CopyShared(row, sizeof row, g_LobbyLocalRow);
  lobby_Lock();
  vivar_SetupFromLobbyRow(g_VivarRules, row);
  lobby_Unlock();
  for (int s = 1; s <= 3; ++s) {
    std::snprintf(g_VivarGame.seatNames[s], sizeof g_VivarGame.seatNames[s], "ROBOT%d", s - 1);
    std::snprintf(g_VivarGame.seatIds[s], sizeof g_VivarGame.seatIds[s], "%s", kSoloSession);
  }
  vivar_ShuffleAndDeal(g_VivarRules);
  g_LocalSeat = 0;
  ToGame(kSoloSession, 0);
}

bool MenuLobby::IsOwnTick(zov_cTask* b) const {
  if (g_LocalSeat < 0 || g_LocalSeat > 3) return false;
  for (int k = 0; k < LobbyPlatformKinds; ++k)
    if (b == ticks[k][g_LocalSeat]) return true;
  return false;
}

int MenuLobby::OnEvent(zov_cTask* b) {
  if (!b || leaving) return 1;
  // A command under way: only "Quit" is taken, at once.
  if (command.Running()) {
    if (b == quitButton) Leave();
    return 1;
  }
  for (int slot = 0; slot < LobbyListSlots; ++slot) {
    if (b != tableButtons[slot]) continue;
    if (slot == 0 && g_LobbyListOffset == 0) {
      StartRobotGame();
    } else {
      // Seated: the list is read no more. The join's requests on a worker.
      listReader.Stop();
      lobby_StopThread();
      auto row = std::make_shared<std::string>(tableRows[slot], LobbyRowSize);
      if (!lobby_RowGetSeatId(joiningKey, sizeof joiningKey, tableRows[slot], 0)) joiningKey[0] = 0;
      RunCommand(Joining, [row] {
        // A seat of this player's given back late would undo the join.
        lobby_AwaitLeavingAside(lobby_ThreadStopping);
        return lobby_TakeSeat(&(*row)[0]);
      });
    }
    return 1;
  }
  if (b == quitButton) {
    Leave();
  } else if (b == forum) {
    vivar_PlayEffect(LobbySoundBip);
    core_cParam none;
    Switch("MenuChat", &none);
  } else if (b == startButton) {
    HostStart();
  } else if (b == up) {
    Show(up, false);
    DestroyTableButtons();
    g_LobbyListOffset += LobbyListSlots;
  } else if (b == down) {
    Show(down, false);
    DestroyTableButtons();
    if (g_LobbyListOffset >= LobbyListSlots) g_LobbyListOffset -= LobbyListSlots;
  } else if (IsOwnTick(b)) {
    g_LobbyOwnReady = 1;
  } else {
    for (int s = 0; s < 3; ++s) {
      if (b == add[s]) {
        lobby_AskSeat(g_LobbyRobotRequest, s + 1);
      } else if (b == sub[s]) {
        lobby_AskSeat(g_LobbyFreeRequest, s + 1);
      }
    }
  }
  return 1;
}

bool MenuLobby::LeaveTable(bool aside, bool withGame) {
  if (g_LobbyHostMode == 0 || tableGone) return false;
  tableGone = 1;
  LobbyOwnTable own = {g_NetEnabled.load() != 0, false, vivar_NetServiceHost(), g_LobbyPlayerId, nullptr, nullptr};
  char code[LobbyErrorSize];
  lobby_GetErrorCode(code, sizeof code);
  if (nextScreen && std::strcmp(nextScreen, "MenuChat") == 0) {
    lobby_KeepTable(own);
  } else if (aside || std::strcmp(code, kVivarReasonNoService) == 0) {
    // The window never waits for the delete; a new table made next waits
    // for it (lobby_AwaitLeavingAside), so that it is never taken off.
    return lobby_DeleteOwnTableAside(own, withGame);
  } else {
    lobby_DeleteOwnTable(own);
  }
  return false;
}

void MenuLobby::Stop() {
  command.Drop();  // what is left of it sends nothing
  // The thread first: no heartbeat of the table after its delete.
  lobby_StopThread();
  listReader.Stop();
  LeaveTable();
  DestroyTableButtons();
  zov_cTask** items[] = {&logo, &forum, &chatInputText, &readyHint, &textBox, &startButton, &quitButton,
                         &tableText, &up, &down, &hintText, &noteText};
  for (zov_cTask** item : items) DestroyIfChild(this, *item);
  for (zov_cTask*& line : chatLines) DestroyIfChild(this, line);
  for (int s = 0; s < 3; ++s) {
    DestroyIfChild(this, add[s]);
    DestroyIfChild(this, sub[s]);
  }
  for (auto& family : ticks)
    for (zov_cTask*& t : family) DestroyIfChild(this, t);
  lobby_StopThread();
  g_LobbyActive = 0;
  lobby_SetDico(nullptr);
  GLFWmutex mutex = g_LobbyMutex;
  g_LobbyMutex = nullptr;
  if (mutex) glfwDestroyMutex(mutex);
  MenuBase::Stop();
}
