/*
 * Edits and sends the typed chat line, and turns the shared lobby state into one result per tick
 * for the screen to carry out. A key goes through lobby_ChatEditKey, whose LobbyChatSend answer
 * sends nothing itself: the caller follows it with lobby_ChatSendLine. lobby_ScreenTick takes the
 * host or the guest path, and both use the LobbyScreenState passed in to ask for the error screen
 * once and avoid repeating sounds.
 */
#include "menus/lobby/lobby_screen_logic.h"

#include <cstdio>
#include <cstring>

#include "game/chat/vivar_chat.h"
#include "game/game_state.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"

namespace {
enum { KeyEnter = 294, KeyBackspace = 295, KeyDelete = 297, KeyPadEnter = 318, KeyPadFirst = 312, KeyPadLast = 316 };
}

void lobby_ChatReset(LobbyChatInput* input) {
  std::memset(input->text, ' ', LobbyChatInputMax);
  input->text[LobbyChatInputMax] = 0;
  input->length = 0;
}

int lobby_ChatKeyAccepted(int key) {
  if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return 1;
  if (key >= KeyPadFirst && key <= KeyPadLast) return 1;
  // The range test must come before strchr, which narrows the key to a char: Enter, 294, would
  // become 38 and match '&'. A key of 0 would match the string's closing zero.
  return key > 0 && key < 128 && std::strchr(" \"@!?.,+-'#/:;$&=*()", key) ? 1 : 0;
}

LobbyChatEdit lobby_ChatEditKey(LobbyChatInput* input, int key) {
  if (key == KeyEnter || key == KeyPadEnter) return LobbyChatSend;
  if (key == KeyBackspace || key == KeyDelete) {
    if (input->length == 0) return LobbyChatIgnored;
    // The freed place becomes a space again, keeping the rule that everything past length is
    // blank.
    input->text[--input->length] = ' ';
    return LobbyChatChanged;
  }
  if (!lobby_ChatKeyAccepted(key) || input->length >= LobbyChatInputMax) return LobbyChatIgnored;
  static const char kPad[] = "/*-+.";  // the keypad's characters, codes 312..316
  // Letters and digits lie below 312, so one comparison is enough once the key is accepted: 314
  // gives kPad[2], '-'.
  input->text[input->length++] = key >= KeyPadFirst ? kPad[key - KeyPadFirst] : static_cast<char>(key);
  return LobbyChatChanged;
}

int lobby_ChatSendLine(LobbyChatInput* input, LobbyDico dico) {
  char line[LobbyChatInputMax + 1];
  std::memcpy(line, input->text, sizeof line);
  line[input->length < LobbyChatInputMax ? input->length : LobbyChatInputMax] = 0;
  // Also true for an empty line. The input is not reset here, so typed spaces stay.
  if (std::strspn(line, " ") == std::strlen(line)) return 0;
  const bool sent = g_VivarChat.Say(line);
  // Every line moves down one, as the chat screen moves them; none is lost
  // in the middle of the history.
  g_VivarChat.PushHistory();
  const char* me = dico ? dico("TR110") : "TR110";
  std::snprintf(g_VivarChat.history[0], VivarChat::HistoryLineSize, "<%s> %s", me ? me : "TR110", line);
  if (!sent) g_VivarChat.NoteNotSent();
  lobby_ChatReset(input);
  return 1;
}

int lobby_AllReady(const char* key) {
  (void)key;
  if (g_NetEnabled.load() == 0) {
    char row[LobbyRowSize];
    lobby_CopyShared(row, sizeof row, g_LobbyLocalRow);
    for (int n = 1; n <= 3; ++n) {
      char robot[16];
      // The identifier is the negated seat number as unsigned hex: seat 1 gives 0xffffffff, seat 2
      // 0xfffffffe. Flags are only set here, never cleared.
      std::snprintf(robot, sizeof robot, "0x%x", static_cast<unsigned>(-n));
      if (std::strstr(row, robot)) g_LobbyReady[n] = 1;
    }
  }
  return g_LobbyOwnReady && g_LobbyReady[1] && g_LobbyReady[2] && g_LobbyReady[3] ? 1 : 0;
}

LobbyTickResult lobby_ScreenFail(LobbyScreenState* screen, const char* code) {
  // Runs on every call, even when the error screen was already asked for; only the switch is
  // limited to once.
  lobby_Fail(code);
  LobbyTickResult result;
  if (!screen->errorShown) {
    screen->errorShown = 1;
    result.action = LobbyTickToError;
  }
  return result;
}

namespace {

// The seated guest still holds its seat under its own name.
bool OwnNameShown() {
  char names[4][95];
  lobby_GetSeatNames(names);
  int seat = g_LocalSeat;
  if (seat < 0 || seat > 3) return false;
  // Looks for the shown name inside the nickname, not the reverse, so a shortened name still
  // counts as a match, and so does an empty one.
  return std::strstr(g_LobbyNickname, names[seat]) != nullptr;
}

LobbyTickResult GuestTick(LobbyScreenState* screen) {
  LobbyTickResult result;
  switch (g_LobbyState.load()) {
    case LobbyChoosing:
      // The screen reads the list (online on a worker, so that a slow
      // service never holds the window).
      g_LobbyPlaying = 0;
      result.action = LobbyTickShowList;
      return result;
    case LobbySeated: {
      // The host started between two ticks, before this screen saw the four
      // seats: the row is gone and only the thread's start answer tells.
      if (g_LobbyPlaying.load() == LobbyStarted && g_LobbyOwnReady) {
        g_LobbyState = LobbyWaitingStart;
        result.action = LobbyTickToGame;
        return result;
      }
      int n = g_LobbySeatedCount;
      if (n == 4) {
        if (g_LobbyOwnReady)
          g_LobbyState = LobbyWaitingStart;
        else
          g_LobbyClearReadyAsked = 1;  // the thread clears it: the service may hang
      } else if (n >= 1 && !OwnNameShown()) {
        return lobby_ScreenFail(screen, LOBBY_ERR_HOST_FREED);
      }
      return result;
    }
    case LobbyWaitingStart:
      if (!OwnNameShown()) return lobby_ScreenFail(screen, LOBBY_ERR_HOST_FREED);
      if (!g_LobbyOwnReady) g_LobbyClearReadyAsked = 1;
      switch (g_LobbyPlaying.load()) {
        case LobbyStillWaiting:
          // Back to seated, so the next tick looks at the seat count again.
          g_LobbyState = LobbySeated;
          break;
        case LobbyStarted:
          result.action = LobbyTickToGame;
          break;
        case LobbyStartFailed:
          return lobby_ScreenFail(screen, LOBBY_ERR_START_CHECK);
        default:
          break;
      }
      return result;
    default:
      // The failure is already in the state, so no new code is given to lobby_Fail.
      if (!screen->errorShown) {
        screen->errorShown = 1;
        result.action = LobbyTickToError;
      }
      return result;
  }
}

LobbyTickResult HostTick(LobbyScreenState* screen) {
  LobbyTickResult result;
  if (g_LobbyState != 0) return lobby_ScreenFail(screen, LOBBY_ERR_HOST_STATE);
  int n = g_LobbySeatedCount;
  // A count of 0 is neither announced nor remembered: 2, 0, 2 over three ticks plays nothing at
  // the end.
  if (n != screen->previousSeated && n > 0) {
    screen->previousSeated = n;
    result.sound = LobbySoundJoined;
  }
  if (n == 4 && lobby_AllReady(g_LobbyPlayerId)) {
    if (!screen->announced) {
      screen->announced = 1;
      // A result carries one sound, so this replaces the joined sound when the fourth player
      // completes a ready table.
      result.sound = LobbySoundStart;
    }
    screen->startShown = 1;
  } else if (screen->startShown) {
    screen->startShown = 0;
    // Once the table is no longer full and ready, the start sound may play again the next time it
    // is.
    screen->announced = 0;
  }
  return result;
}

}  // namespace

LobbyTickResult lobby_ScreenTick(LobbyScreenState* screen) {
  return g_LobbyHostMode != 0 ? HostTick(screen) : GuestTick(screen);
}
