/*
 * Edits one fixed-width chat line in place and sends it on Enter. The text keeps 40 characters and
 * a terminator, with blanks past the typed length, so typing overwrites a blank and erasing puts
 * one back. Enter tries the channel first, then echoes the line into the history, whatever the
 * outcome.
 */
#include "menus/chat/chat_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/chat/vivar_chat.h"
#include "game/project/vivar_sound.h"

void menus_ChatLineClear(MenuChatLine* line) {
  std::memset(line->text, ' ', MenuChatLineLength);
  line->text[MenuChatLineLength] = 0;
  line->length = 0;
}

bool menus_ChatKeyAccepted(int32_t code) {
  if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return true;
  if (code >= MenuKeyKpFirst && code <= MenuKeyKpLast) return true;
  // The test for code above 0 is needed because strchr also finds the terminator, so 0 would count
  // as accepted.
  return code > 0 && code < 128 && std::strchr(" !?.,+-'@#\"/:;$&=*()", code) != nullptr;
}

bool menus_ChatLineType(MenuChatLine* line, int32_t code) {
  if (line->length < 0 || line->length >= MenuChatLineLength || !menus_ChatKeyAccepted(code)) return false;
  line->text[line->length++] = static_cast<char>(code & 0xFF);
  return true;
}

bool menus_ChatLineErase(MenuChatLine* line) {
  if (line->length <= 0) return false;
  line->text[--line->length] = ' ';
  return true;
}

bool menus_ChatLineEnter(MenuChatLine* line, VivarChat* chat, const char* you, char* sent, size_t sentSize) {
  char lower[MenuChatLineLength + 1];
  bool blank = true;
  for (int i = 0; i <= MenuChatLineLength; ++i) {
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(line->text[i])));
    if (i < MenuChatLineLength && line->text[i] != ' ') blank = false;
  }
  if (blank) return false;
  const bool wentOut = g_ChatLogged && chat->Say(lower);
  chat->PushHistory();
  char built[2 * VivarChat::HistoryLineSize];
  int n = std::snprintf(built, sizeof built, "<%s> %s", you ? you : "", lower);
  size_t keep = n < 0 ? 0 : static_cast<size_t>(n);
  if (keep > VivarChat::HistoryLineSize - 1) keep = VivarChat::HistoryLineSize - 1;
  std::memcpy(chat->history[0], built, keep);
  chat->history[0][keep] = 0;
  if (!wentOut) chat->NoteNotSent();
  vivar_PlayEffect(VivarSfxMessage);
  if (sent && sentSize) std::snprintf(sent, sentSize, "%s", lower);
  menus_ChatLineClear(line);
  return true;
}
