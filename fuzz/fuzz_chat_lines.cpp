// The chat-line store over arbitrary server lines and typed keys. The input
// is split at newlines: each piece is a server line handed to the game's chat
// client (parse, PING, dispatch to its callbacks, which fill the history and
// status) or, when it starts with 0x01, keys typed into the chat screen's
// line, then Enter (the chat is not connected, so the note goes above it).
// Every history line, the status and the typed line stay terminated.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/chat/vivar_chat.h"
#include "game/screen/game_session.h"
#include "menus/chat/chat_line.h"

namespace {
template <size_t N>
void CheckText(const char (&text)[N]) {
  if (!std::memchr(text, 0, N)) __builtin_trap();
}

void Start() {
  // The message-of-the-day start prints a newline; the game sound stays off.
  if (!std::freopen("/dev/null", "w", stdout)) __builtin_trap();
  g_GameScreenActive = 1;
}

void TypeAndSend(VivarChat* chat, const uint8_t* keys, size_t n) {
  MenuChatLine line;
  menus_ChatLineClear(&line);
  for (size_t i = 0; i < n; ++i) {
    const int32_t code = keys[i] == 0x7F ? MenuKeyBackspace : keys[i] == 0x02 ? 312 + keys[i] % 5 : keys[i];
    if (code == MenuKeyBackspace) menus_ChatLineErase(&line);
    else if (menus_ChatKeyAccepted(code)) menus_ChatLineType(&line, code);
    if (line.length < 0 || line.length > MenuChatLineLength) __builtin_trap();
    CheckText(line.text);
  }
  char sent[64];
  menus_ChatLineEnter(&line, chat, "Paul", sent, sizeof sent);
  CheckText(line.text);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Start(), true);
  (void)ready;
  if (size > (1u << 16)) return 0;
  static VivarChat chat;
  vivar_ChatReset();
  std::memset(chat.history, 0, sizeof chat.history);
  g_ChatGreeted = data && size && (data[0] & 0x80) ? 1 : 0;
  const uint8_t* end = data + size;
  for (const uint8_t* p = data; p < end;) {
    const uint8_t* stop = static_cast<const uint8_t*>(std::memchr(p, '\n', size_t(end - p)));
    if (!stop) stop = end;
    const size_t n = size_t(stop - p);
    if (n > 0 && p[0] == 0x01) {
      TypeAndSend(&chat, p + 1, n - 1);
    } else {
      char line[IrcClient::LineSize];
      const size_t m = n < sizeof line - 1 ? n : sizeof line - 1;
      std::memcpy(line, p, m);
      line[m] = 0;
      IrcLineBuffer record;
      chat.ParseLine(line, sizeof line, &record);
      chat.HandlePing(&record);
      chat.Dispatch(line, sizeof line, &record);
    }
    p = stop < end ? stop + 1 : end;
  }
  for (const char* h : chat.history)
    if (!std::memchr(h, 0, VivarChat::HistoryLineSize)) __builtin_trap();
  CheckText(g_ChatStatus);
  char name[64];
  vivar_ChatDisplayName(name, sizeof name, size ? reinterpret_cast<const char*>(chat.history[0]) : "");
  char nick[VivarChat::NickLength + 2];
  vivar_ChatNick(nick, chat.history[1], size ? data[0] / 255.0 : 0.5);
  CheckText(nick);
  return 0;
}
