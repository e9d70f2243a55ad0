#include "menus/lobby/lobby_chat_lines.h"

#include <cstring>

#include "core/params/param.h"
#include "game/chat/vivar_chat.h"
#include "game/project/item_access.h"
#include "game/project/screen_places.h"
#include "menus/common/text_fit.h"
#include "menus/lobby/lobby_places.h"
#include "scene/resources/dictionary.h"
#include "scene/task/task.h"
#include "scene/text/text_item.h"

namespace {
// The note's dictionary key (the chat client writes it on line 0).
const char kNoteKey[] = "CHAT_01";

zov_c2DText* AsText(zov_cTask* item) { return dynamic_cast<zov_c2DText*>(item); }

int Side(int landscape) { return landscape ? 1 : 0; }
}  // namespace

// Screen room divided by scale gives the text's own units: in portrait, x 552 at scale 1.2 leaves
// 3072 - 120 - 552 = 2400, so 2000. With no room left the answer is 1, apart from the 0 given for
// an unusable scale.
int lobby_ChatCutWidth(float x, float scale, int landscape) {
  if (scale <= 0.0f) return 0;
  const float room = LobbyWindowRight[Side(landscape)] - LobbyChatMargin - x;
  return room > 0.0f ? static_cast<int>(room / scale) : 1;
}

zov_cTask* lobby_MakeChatNote(zov_cTask* screen) {
  core_cParam p;
  p.SetField("Fnt", "fira");
  p.SetField("Text", " ");
  p.SetField("JustifyX", "2");
  zov_cTask* note = screen->CreateChild("NoteText", "2DText", 1, &p, 1, 0);
  gui_SetItemActive(note, 0);
  return note;
}

void lobby_LayOutChatLines(zov_cTask* const lines[LobbyChatShown], bool listShown, int landscape) {
  const LobbyPlaces& at = LobbyPlacesFor(landscape);
  const LobbyChatZone& zone = (listShown ? LobbyListChatZone : LobbyTableChatZone)[Side(landscape)];
  const int width = static_cast<int>((zone.right - zone.x) / at.chatScale);
  for (int k = 0; k < LobbyChatShown; ++k) {
    // y grows downwards, so the newest line stands lowest and older ones climb by chatStep.
    gui_SetItemPosition(lines[k], zone.x, zone.y0 - at.chatStep * k);
    gui_SetItemScale(lines[k], at.chatScale, at.chatScale);
    gui_SetItemActive(lines[k], k < zone.shown ? 1 : 0);
    if (zov_c2DText* text = AsText(lines[k])) text->SetCutWidth(width);
  }
}

bool lobby_ChatNoteIsNewest() {
  // A key without a text is compared as the key itself. Only entry 0 counts, so the next line to
  // arrive ends the note.
  const char* note = core_DicoGetText(kNoteKey);
  return std::strcmp(g_VivarChat.history[0], note ? note : kNoteKey) == 0;
}

void lobby_ShowChatLines(zov_cTask* const lines[LobbyChatShown], zov_cTask* note, bool listShown, int landscape) {
  // Laid out again when the history line changed (a cut line shows less
  // than it was given).
  for (int k = 0; k < LobbyChatShown; ++k) {
    zov_c2DText* text = AsText(lines[k]);
    if (text && std::strcmp(text->GetUncutText(), g_VivarChat.history[k]) != 0) text->SetText(g_VivarChat.history[k], false);
  }
  zov_c2DText* shown = AsText(note);
  if (!shown) return;
  const bool on = listShown && lobby_ChatNoteIsNewest();
  gui_SetItemActive(note, on ? 1 : 0);
  if (!on) return;
  const int side = Side(landscape);
  if (LobbyNoteOnNewestLine[side]) gui_SetItemActive(lines[0], 0);
  // The note gets no cut width here, so its shown text can be compared directly. It is set before
  // the width is measured below, or the scale would fit the previous text.
  if (std::strcmp(shown->GetText().Text(), g_VivarChat.history[0]) != 0) shown->SetText(g_VivarChat.history[0], false);
  // Whole: at the chat's size, smaller when the language's note is wider
  // than the window less its margins.
  const float room = LobbyWindowRight[side] - LobbyWindowLeft[side] - 2 * LobbyChatMargin;
  // The room is 2832 in portrait and 3856 in landscape.
  const float scale = menus_FitScale(shown->GetTextWidth(), room, LobbyNoteScale[side]);
  gui_SetItemPosition(note, VivarScreenCentreX, LobbyNoteY[side]);
  gui_SetItemScale(note, scale, scale);
}
