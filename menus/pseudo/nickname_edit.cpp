/*
 * Holds the nickname editor's rules, apart from any drawing or key reading. menus_NickOpen must
 * fill the state first; menus_NickFrame then changes it once per frame from the input it is given.
 */
#include "menus/connect/menu_request.h"
#include "menus/pseudo/nickname_edit.h"

#include <cstdio>
#include <cstring>

#include "menus/connect/login_exchange.h"

const char kMenuNewbieNick[MenuNickBufferSize] = "NEWBIE_______";

void menus_NickOpen(MenuNickEdit* edit, const char* stored) {
  // The precision cuts the stored name to 14 characters, and a null one opens as empty text.
  menus_Format(edit->text, sizeof edit->text, "%.*s", static_cast<int>(MenuNickLength), stored ? stored : "");
  if (std::strcmp(edit->text, kMenuUnsetNick) == 0) menus_Format(edit->text, sizeof edit->text, "%s", kMenuNewbieNick);
  const char* blank = std::strchr(edit->text, '_');
  edit->cursor = blank ? static_cast<int>(blank - edit->text) : 10;
  edit->fresh = true;
  edit->validated = false;
}

namespace {
bool Accepted(uint16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Puts c at place i, growing a shorter text with "_" so that it never has
// a hole and never passes 14 characters.
void SetChar(char* text, int i, char c) {
  // With "AB", place 4 and 'X', the text is padded to "AB__" and becomes "AB__X" with a new end
  // mark. Callers keep i at 13 or less, so the end mark lands at 14 at most, inside the 16 bytes.
  int len = static_cast<int>(std::strlen(text));
  while (len < i) text[len++] = '_';
  text[i] = c;
  if (i >= len) text[i + 1] = 0;
}
}  // namespace

MenuNickStep menus_NickFrame(MenuNickEdit* edit, const MenuNickFrame& frame, bool* bip) {
  if (bip) *bip = false;
  if (frame.enterReleased && edit->cursor >= 1 && !edit->validated) {
    edit->validated = true;
    if (bip) *bip = true;
    return MenuNickConfirmed;
  }
  // Clearing fresh even at cursor 0 means the next typed character edits the text instead of
  // replacing it.
  if (frame.eraseReleased) {
    edit->fresh = false;
    if (edit->cursor > 0) {
      --edit->cursor;
      if (bip) *bip = true;
      SetChar(edit->text, edit->cursor, '_');
    }
    return MenuNickErased;
  }
  MenuNickStep step = MenuNickNothing;
  for (int i = 0; i < frame.typedCount && frame.typed; ++i) {
    uint16_t c = frame.typed[i];
    // Rejected characters are skipped before the fresh test, so typing a space leaves the opening
    // nickname alone.
    if (edit->cursor >= MenuNickLength || !Accepted(c)) continue;
    if (edit->fresh) {
      edit->fresh = false;
      menus_Format(edit->text, sizeof edit->text, "%s", kMenuUnsetNick);
      edit->cursor = 0;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<uint16_t>(c - 'a' + 'A');
    SetChar(edit->text, edit->cursor, static_cast<char>(c));
    ++edit->cursor;
    step = MenuNickTyped;
  }
  return step;
}
