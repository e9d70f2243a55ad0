// What the lobby screen decides, apart from its items: the chat line being
// typed and sent, and the 4-second tick that moves a guest through its
// states (choosing, seated, waiting for the start) and tells the host when
// the table is full and ready. The screen turns the results into items,
// sounds and screen switches. Main thread.
#pragma once
#include <cstdint>

#include "game/lobby_row.h"

enum {
  LobbyChatInputMax = 40,          // characters a chat line may hold
  LobbyTickSeconds = 4,
  LobbySoundBip = 0,
  LobbySoundJoined = 1,
  LobbySoundMessage = 2,
  LobbySoundStart = 3,
};

// The chat line being typed: 40 characters, spaces where nothing is typed.
struct LobbyChatInput {
  char text[LobbyChatInputMax + 1];
  int length;
};
void lobby_ChatReset(LobbyChatInput* input);
// Letters, digits, the keypad's / * - + . (codes 312..316), the space and
// " @ ! ? . , + - ' # / : ; $ & = * ( ).
int lobby_ChatKeyAccepted(int key);
enum LobbyChatEdit { LobbyChatIgnored, LobbyChatChanged, LobbyChatSend };
// One typed key: appended while fewer than 40 are typed, Backspace (295) or
// Delete (297) removes the last, Enter (294, keypad 318) asks to send.
LobbyChatEdit lobby_ChatEditKey(LobbyChatInput* input, int key);
// Sends the line when it holds anything but spaces: said on the channel,
// the chat history moved down one line as the chat screen does, and line 0
// "<TR110> line", with a note above it when the line did not go out
// (VivarChat::NoteNotSent). 1 handled (the input is reset), 0 nothing to send.
int lobby_ChatSendLine(LobbyChatInput* input, LobbyDico dico = nullptr);

// What the screen remembers between ticks.
struct LobbyScreenState {
  int previousSeated = 1;
  uint8_t announced = 0;    // the all-ready sound played
  uint8_t errorShown = 0;   // "MenuError" was asked for
  uint8_t startShown = 0;   // the host's "Jouer" in place of "Quitter"
};

enum LobbyTickAction {
  LobbyTickStay,       // nothing to switch
  LobbyTickShowList,   // a choosing guest: read the list and remake the table buttons
  LobbyTickToGame,     // start "MenuGame" (SessionID = host key, Player = g_LocalSeat)
  LobbyTickToError,    // show "MenuError" with the kept code
};
struct LobbyTickResult {
  LobbyTickAction action = LobbyTickStay;
  int sound = -1;      // an effect to play, -1 none
};

// One 4-second tick by role and state.
LobbyTickResult lobby_ScreenTick(LobbyScreenState* screen);
// A failure seen by the screen: the lobby fails with code, and the error
// screen is asked for once.
LobbyTickResult lobby_ScreenFail(LobbyScreenState* screen, const char* code);
// Host: 1 when the own tick and seats 1..3 are ready (robots of the local
// row first marked ready when the service is not in use).
int lobby_AllReady(const char* key);
