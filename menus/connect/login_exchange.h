// The connect screen's login exchange with the web service, run by its
// worker: ping, stale rows removed, the service's texts and links, the
// version check, the player's row created when needed, the daily counters
// rolled. The worker fills a MenuLoginResult of its own; the main thread
// takes it over once it is complete (connect_login.h).
#pragma once
#include <atomic>
#include <cstdint>

#include "menus/connect/service_date.h"

enum { MenuLinkSize = 1024, MenuIdSize = 1024, MenuNickSize = 16 };

// The nickname of a player who has not chosen one: 14 underscores.
extern const char kMenuUnsetNick[MenuNickSize];

// Result codes of the login (what the connect screen does with each:
// menus_ConnectTarget).
enum MenuConnectCode {
  MenuConnectReady = 0,          // service reached, nickname chosen: "MenuDonate"
  MenuConnectNeedsNick = 1,      // nickname still unset: "MenuPseudo"
  MenuConnectNoService = 2,      // no answer to "ping": "MenuError", "Error" = 3
  MenuConnectNewVersion = 3,     // a newer program, link known: "MenuVersion", "Error" = 0
  MenuConnectNewVersionNoLink = 4,  // a newer program, no link: "MenuVersion", "Error" = 1
  MenuConnectFailed = 5,         // (no path sets it): "MenuError", "Error" = 5
};

// The newest program version this build is: a service number above it
// means a newer program exists.
enum { MenuProgramVersion = 531 };

struct MenuLoginInput {
  char host[64];
  char playerId[MenuIdSize];
  char nickname[MenuNickSize];
  char adapterAddress[32];      // "%02x:%02x:%02x:%02x:%02x:%02x"
  char localDate[MenuDateSize]; // "dd-mm-yyyy"
  char adHintText[MenuLinkSize];  // the dictionary's "TR109"; empty: the default hint
  // Chat steps before and after the exchange; may be null.
  void (*chatReconnect)();
  void (*chatJoin)();
};

struct MenuLoginResult {
  int32_t netEnabled;
  int32_t newVersion;
  int32_t secondVersion;        // the service's second version number (main menu)
  int32_t curClick;
  int32_t clicked;
  int32_t code;                 // MenuConnectCode
  char adMode[8];
  char countClics[8];
  char today[MenuDateSize];
  char webSite[MenuLinkSize];
  char store[2][MenuLinkSize];  // Android, iOS
  char donate[MenuLinkSize];
  char adHint[MenuLinkSize];
  char broadcast[MenuLinkSize];
};

// The result code for what the login found.
int menus_ConnectCode(bool serviceAnswered, bool newVersion, bool webSiteKnown, bool nicknameUnset);

// What the connect screen switches to for a result code: the type name and
// the "Error" parameter (-1: no parameter). Codes outside 0..5 are treated
// as 5.
struct MenuSwitch {
  const char* typeName;
  int error;
};
MenuSwitch menus_ConnectTarget(int code);

// The whole exchange, once. Returns false when *run is already 0 after the
// chat step (the screen asked it to stop before it began; result untouched)
// and when the engine's shutdown asks the worker to stop between two steps
// (result incomplete: to be dropped). The result is complete when it
// returns true.
bool menus_RunLogin(const MenuLoginInput& in, const std::atomic<int>* run, MenuLoginResult* out);
