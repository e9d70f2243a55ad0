/*
 * Runs the chat screen. Create builds the items at starting places; each Update then moves them to
 * the places of the current orientation, takes the keys, polls g_VivarChat and copies changed
 * history lines into the text items. The typed line belongs to the screen, while the history lives
 * in the global g_VivarChat. The shared keyboard is hidden by Create and shown by Update. Stop
 * releases the children before it hands over to MenuBase.
 */
#include "menus/chat/menu_chat.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "menus/common/screen_items.h"
#include "menus/lobby/lobby_chat_lines.h"
#include "menus/lobby/lobby_delete_own_table.h"
#include "menus/lobby/lobby_places.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"

zov_cCreatorOf<MenuChat> g_MenuChatCreator("MenuChat");

// Set once Escape has asked for the switch, so that a further release during the change does not
// ask again; Create clears it.
uint8_t g_ChatLeaving = 0;

namespace {
zov_c2DText* AsText(zov_cTask* item) { return dynamic_cast<zov_c2DText*>(item); }
// Falls back to the key itself, so a missing entry shows as its key and callers get no null.
const char* Dico(const char* key) {
  const char* text = core_DicoGetText(key);
  return text ? text : key;
}
}  // namespace

MenuChat::MenuChat(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), partText(nullptr), typedText(nullptr), typed{}, lines{},
      textBox(nullptr), quitButton(nullptr) {
  // Makes the line valid, 40 blanks and a terminator, before Create shows it.
  menus_ChatLineClear(&typed);
}

bool MenuChat::Create(int restart) {
  g_ChatLeaving = 0;
  MenuBase::Create(restart);
  menus_ClearViewFlag();
  logo = menus_MakeLogo(this);
  core_cParam box;
  box.SetField("Spr", "textbox");
  textBox = CreateChild("TextBox", "2DItemEx", 1, &box, 1, 0);
  // These places hold just until the first Update, which sets them again for the current
  // orientation.
  const VivarChatPlaces& created = VivarChatCreatePlaces;
  gui_SetItemPosition(textBox, VivarScreenCentreX, created.boxY);
  gui_SetItemScale(textBox, LobbyFieldScaleX, 1.0f);
  gui_SetItemNodeActive(textBox, 1);
  partText = menus_MakeText(this, "PartText", "fira", VivarScreenCentreX, created.headingY, 1.0f, "TR216");
  gui_SetItemNodeActive(partText, 1);
  if (zov_c2DText* t = AsText(partText)) {
    t->SetInterLine(g_VivarContext.landscape ? 10 : 40);
    t->SetZoneSize(2000, 1000);
  }
  menus_ChatLineClear(&typed);
  typedText = menus_MakeText(this, "Text1", "fira", VivarScreenCentreX, created.typedY, 1.6f, typed.text);
  gui_SetItemNodeActive(typedText, 1);
  if (zov_c2DText* t = AsText(typedText)) t->SetZoneSize(4000, 1000);
  // Placeholder text: the comparison in Update replaces it as soon as the history line differs.
  const std::string blanks(128, ' ');
  for (int i = 0; i < VivarChat::HistoryLines; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Text%d", i);
    lines[i] = menus_MakeText(this, name, "fira", created.firstLine.x, created.firstLine.y - created.lineStep * i,
                              2.0f, blanks.c_str(), 0, 2);
    gui_SetItemNodeActive(lines[i], 1);
    gui_SetItemScale(lines[i], 1.2f, 1.2f);
    if (zov_c2DText* t = AsText(lines[i])) {
      t->SetZoneSize(5000, 50);
      t->SetInterLine(-5);
    }
  }
  quitButton = menus_MakeMainButton(this, "Quitter", "TR157", VivarScreenCentreX, VivarPortraitPlaces.footY);
  // The keyboard may not exist, so each use of it is guarded.
  if (g_GameKeyboard) {
    gui_SetItemActive(g_GameKeyboard, 0);
    const VivarScreenPlaces at = VivarScreenPlacesFor(g_VivarContext.landscape);
    gui_SetItemPosition(g_GameKeyboard, at.keyboardX, at.chatKeyboardY);
  }
  return true;
}

void MenuChat::ServeKeys() {
  menus_SetText(partText, "TR216");
  uint16_t keys[64];
  uint16_t count = vrKeyGetTyped(keys, 64);
  // One action per frame: Enter comes before erasing, and erasing before typing. Characters
  // fetched in a frame where Enter or an erase key is released are not added to the line.
  if (vrKeyReleased(MenuKeyEnter) || vrKeyReleased(MenuKeyKpEnter)) {
    if (menus_ChatLineEnter(&typed, &g_VivarChat, Dico("TR110"), nullptr, 0)) menus_SetText(typedText, typed.text);
  } else if (vrKeyReleased(MenuKeyDelete) || vrKeyReleased(MenuKeyBackspace)) {
    if (menus_ChatLineErase(&typed)) menus_SetText(typedText, typed.text);
  } else {
    bool changed = false;
    // The |= calls menus_ChatLineType for every key fetched; a short-circuiting || would drop the
    // keys after the first accepted one.
    for (uint16_t i = 0; i < count; ++i) changed |= menus_ChatLineType(&typed, keys[i]);
    if (changed) menus_SetText(typedText, typed.text);
  }
}

int MenuChat::Update() {
  // Escape counts only while the quit button is active, so both ways out are open at the same
  // time.
  if (vrKeyReleased(GLFW_KEY_ESC) && !g_ChatLeaving && gui_IsItemNodeActive(quitButton)) {
    g_ChatLeaving = 1;
    menus_SwitchTo(this, "MenuPrincipal");
  }
  // Read again on each Update, so the layout follows a turned screen without a new Create.
  bool landscape = g_VivarContext.landscape != 0;
  gui_SetItemPosition(quitButton, VivarScreenCentreX, VivarScreenPlacesFor(landscape).footY);
  const VivarChatPlaces& at = VivarChatPlacesOf[landscape ? 1 : 0];
  gui_SetItemPosition(textBox, VivarScreenCentreX, at.boxY);
  gui_SetItemPosition(partText, VivarScreenCentreX, at.headingY);
  gui_SetItemScale(partText, landscape ? 3.2f : 2.4f, landscape ? 3.2f : 2.4f);
  gui_SetItemPosition(typedText, VivarScreenCentreX, at.typedY);
  for (int i = 0; i < VivarChat::HistoryLines; ++i) {
    gui_SetItemPosition(lines[i], at.firstLine.x, at.firstLine.y - at.lineStep * static_cast<float>(i));
    float scale = landscape ? 1.2f : 1.4f;
    gui_SetItemScale(lines[i], scale, scale);
    gui_SetItemNodeActive(lines[i], 1);
    // A line longer than the window (a long broadcast) ends in "..." at its
    // right edge, as the lobby's lines.
    if (zov_c2DText* t = AsText(lines[i])) t->SetCutWidth(lobby_ChatCutWidth(at.firstLine.x, scale, landscape));
  }
  gui_SetItemNodeActive(typedText, 1);
  gui_SetItemNodeActive(textBox, 1);
  if (g_GameKeyboard) gui_SetItemActive(g_GameKeyboard, 1);
  // Keys are taken also while the link is down: a line typed then is told
  // as not sent, never lost without a word.
  ServeKeys();
  // Polled after the keys and before the copy below, so both the echo of a line just entered and
  // news from the channel appear in this same Update.
  g_VivarChat.Poll();
  // A cut line shows less than its text: compared with the text it was given.
  for (int i = 0; i < VivarChat::HistoryLines; ++i) {
    zov_c2DText* t = AsText(lines[i]);
    // The text is set only when it differs, which spares a new layout of unchanged lines on each
    // frame.
    if (t && std::strcmp(t->GetUncutText(), g_VivarChat.history[i]) != 0) t->SetText(g_VivarChat.history[i], false);
  }
  return MenuBase::Update();
}

int MenuChat::OnButton(zov_cTask* button) {
  // The null test matters once Stop has cleared quitButton: a null button would otherwise match it
  // and switch screens.
  if (button && button == quitButton) menus_SwitchTo(this, "MenuPrincipal");
  return 1;
}

void MenuChat::Stop() {
  // A host who came from its table's lobby leaves it for good now.
  lobby_DropKeptTable();
  gui_DestroyChildItem(this, logo);
  gui_DestroyChildItem(this, quitButton);
  gui_DestroyChildItem(this, textBox);
  gui_DestroyChildItem(this, typedText);
  gui_DestroyChildItem(this, partText);
  // Taken by reference so that the array entries themselves become null and no pointer to a
  // destroyed item remains. The shared keyboard is not released here.
  for (zov_cTask*& line : lines) {
    gui_DestroyChildItem(this, line);
    line = nullptr;
  }
  logo = quitButton = textBox = typedText = partText = nullptr;
  MenuBase::Stop();
}
