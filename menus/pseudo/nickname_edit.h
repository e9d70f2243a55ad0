// Editing the nickname on the nickname screen: up to 14 characters A-Z and
// 0-9 (lower case typed is stored upper case), free places shown and stored
// as "_". The first accepted character replaces the nickname the screen
// opened with; an erase first keeps it and edits it. One of confirm, erase
// and type happens per frame, in that order of precedence.
#pragma once
#include <cstdint>

enum { MenuNickLength = 14, MenuNickBufferSize = 16 };

// Window-layer key codes the screen reads.
enum { MenuKeyEscape = 257, MenuKeyEnter = 294, MenuKeyBackspace = 295, MenuKeyDelete = 297,
       MenuKeyPadEnter = 318 };

// The nickname shown for an unset one: 13 characters.
extern const char kMenuNewbieNick[MenuNickBufferSize];

struct MenuNickEdit {
  char text[MenuNickBufferSize];  // the edited text (the screen's "Text1")
  int cursor;                     // next place to type into, 0..14
  bool fresh;                     // still the nickname the screen opened with
  bool validated;                 // confirmed once: further confirms do nothing
};

// Opens the editor over the stored nickname (the unset one shows as
// "NEWBIE_______"); the cursor stands on the first "_", or at 10 when
// there is none.
void menus_NickOpen(MenuNickEdit* edit, const char* stored);

enum MenuNickStep { MenuNickNothing = 0, MenuNickConfirmed = 1, MenuNickErased = 2, MenuNickTyped = 3 };

struct MenuNickFrame {
  bool enterReleased;     // Enter or keypad Enter released this frame
  bool eraseReleased;     // Delete or Backspace released this frame
  const uint16_t* typed;  // characters typed this frame
  int typedCount;
};

// One frame of editing. Confirm needs the cursor at 1 or more and no
// earlier confirm. *bip is set when the click sound plays (confirm, and an
// erase that removed a character). Returns what happened.
MenuNickStep menus_NickFrame(MenuNickEdit* edit, const MenuNickFrame& frame, bool* bip);
