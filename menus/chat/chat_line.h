// The chat screen's typed line: 40 characters (blanks when empty) and the
// number typed; the keys it takes, Backspace, and Enter, which sends a line
// that holds anything but blanks in lower case to the channel and echoes
// it at the top of the history as "<you> line" (the server does not echo
// one's own lines); a line that did not go out gets a note above it.
// Main thread.
#pragma once
#include <cstddef>
#include <cstdint>

class VivarChat;

enum {
  MenuChatLineLength = 40,
  MenuKeyEscape = 257, MenuKeyEnter = 294, MenuKeyBackspace = 295, MenuKeyDelete = 297, MenuKeyKpEnter = 318,
  MenuKeyKpFirst = 312, MenuKeyKpLast = 316,
};

struct MenuChatLine {
  char text[MenuChatLineLength + 1];
  int32_t length;
};

// 40 blanks, length 0.
void menus_ChatLineClear(MenuChatLine* line);
// True for the key codes the line takes: letters, digits, the keypad keys
// 312..316 and blank ! ? . , + - ' @ # " / : ; $ & = * ( ).
bool menus_ChatKeyAccepted(int32_t code);
// Stores an accepted key (its code's low byte) at the typed length; the
// 41st character and refused keys change nothing (false).
bool menus_ChatLineType(MenuChatLine* line, int32_t code);
// Backspace/Delete: the last character becomes a blank; nothing at 0.
bool menus_ChatLineErase(MenuChatLine* line);
// Enter: a line of blanks is neither sent nor cleared (false). Otherwise
// the lower-case line is said on chat's channel (when it is logged in),
// the history moves down, line 0 becomes "<%s> %s" of you and the line,
// and when the line did not go out the history moves once more for the
// note (VivarChat::NoteNotSent); sound effect 2 plays and the typed line
// is cleared (true). sent (may be null) gets the line.
bool menus_ChatLineEnter(MenuChatLine* line, VivarChat* chat, const char* you, char* sent, size_t sentSize);
