// "MenuLobby": the screen of online play. Without "Create" it lists the
// open tables three at a time beside the button that starts a game against
// the robots, seats the player at a table and waits there for the host's
// start; with "Create" 1..4 it makes the player the host of a new table
// that fills with guests or robots until everyone is ready and the host
// starts. A chat panel on the lobby's channel sits beside the tables. The
// lobby thread runs while the screen is open. Opened while the service is
// not in use, the screen runs the login's ping again first and begins once
// it has the answer, online when the service answered. Main thread.
#pragma once
#include <functional>

#include "game/project/menu_base.h"
#include "menus/lobby/lobby_command.h"
#include "menus/lobby/lobby_list_read.h"
#include "menus/lobby/lobby_screen_logic.h"
#include "menus/lobby/lobby_state.h"
#include "scene/task/creator.h"

enum { LobbyChatShown = 12, LobbyPlatformKinds = 5 };

class MenuLobby : public MenuBase {
 public:
  MenuLobby(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override { return OnEvent(button); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }
  int OnEvent(zov_cTask* button);
  // Shows the player's table text; the seats taken.
  int ShowOwnTable();
  void PlaceTableButtons();

  zov_cTask* logo = nullptr;
  zov_cTask* forum = nullptr;
  zov_cTask* chatInputText = nullptr;
  zov_cTask* readyHint = nullptr;
  zov_cTask* chatLines[LobbyChatShown] = {};
  zov_cTask* noteText = nullptr;     // the note that a line was not sent, apart from the chat lines
  LobbyChatInput chatInput;
  zov_cTask* textBox = nullptr;
  zov_cTask* startButton = nullptr;   // "Jouer"
  zov_cTask* quitButton = nullptr;    // "Quitter"
  zov_cTask* tableText = nullptr;     // "PartText"
  zov_cTask* up = nullptr;
  zov_cTask* down = nullptr;
  zov_cTask* add[3] = {};
  zov_cTask* sub[3] = {};
  zov_cTask* ticks[LobbyPlatformKinds][4] = {};
  zov_cTask* hintText = nullptr;      // "TextP"
  uint8_t leaving = 0;
  // The host's table is off the service (left, or turned into the game).
  uint8_t tableGone = 0;
  // The screen asked for last (null: none yet).
  const char* nextScreen = nullptr;
  uint8_t awaitService = 0;  // the session waits for the service's answer to a ping
  LobbyScreenState screen;
  // The list's buttons and the rows they stand for.
  zov_cTask* tableButtons[LobbyListSlots] = {};
  char tableRows[LobbyListSlots][LobbyRowSize];
  // A choosing guest's list reads (online: on a worker) and the last one
  // taken; startRead while the session's first reads wait for one.
  LobbyListReader listReader;
  LobbyListRead listRead;
  uint8_t startRead = 0;
  // The command under way (its requests on a worker): while it runs the
  // screen draws and types, its ticks wait and of its clicks only "Quit" is
  // taken (the command dropped).
  enum CommandKind { NoCommand, MakingTable, Joining, Starting, StartingRobots };
  LobbyCommand command;
  CommandKind commandKind = NoCommand;
  // The host of the table being joined, for a join dropped before its first read.
  char joiningKey[LobbyTextSize] = {};

 private:
  void Switch(const char* target, const core_cParam* params);
  void RunCommand(CommandKind kind, std::function<int()> job);
  // What the screen does once a command ended with result.
  void CommandEnded(CommandKind kind, int result);
  void ToMainMenu();
  void ToGame(const char* session, int player);
  void ToError();
  void MakeTableButtons();
  // The tick's list read: at once without the service, else started on a
  // worker.
  void ReadList();
  // Every frame: shows the list of a read that ended; the service's silence
  // ends the lobby here.
  void TakeList();
  void DestroyTableButtons();
  void StartRobotGame();
  // The table made or read and the lobby thread started.
  void BeginSession();
  void LayOut();
  void ShowSeats();
  void ServeChat();
  void Tick();
  // "Quit": a command under way dropped, the seat given back or the table
  // taken off aside, the main menu asked for at once.
  void Leave();
  // A host leaving the lobby takes its table off the service, unless the
  // lobby's own chat comes next (kept for it, lobby_KeepTable). aside: the
  // delete is sent from a worker the window never waits for (withGame: a
  // game row of a dropped start deleted with it); true when one was.
  bool LeaveTable(bool aside = false, bool withGame = false);
  void HostStart();
  bool IsOwnTick(zov_cTask* b) const;
};

extern zov_cCreatorOf<MenuLobby> g_MenuLobbyCreator;
// Sprites of the platform ticks, by the first letter of a seat identifier.
extern const char* const kLobbyTickSprites[LobbyPlatformKinds];
// The tick family for a seat identifier (-1: none shown).
int lobby_TickKind(const char* identifier);
