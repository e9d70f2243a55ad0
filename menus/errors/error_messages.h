// The error screen's messages: a fixed message per "Error" number, or the
// general failure text with a "Messy" code (a lobby code such as "ERR_12")
// under it; and whether its Ok (or Escape) ends the program.
#pragma once
#include <cstddef>

// "Error" numbers the screens send.
enum MenuErrorNumber {
  MenuErrorGeneral = 0,       // the "Messy" text under "TR031"
  MenuErrorNoNetwork = 1,     // "Create" without a network
  MenuErrorOrientation = 2,   // the orientation was switched and saved
  MenuErrorNoService = 3,     // no answer to "ping"; a network game lost the service
  MenuErrorBlocked = 5,       // Ok hidden
  MenuErrorRecordFailed = 8,
  MenuErrorSlowSeat = 9,
  MenuErrorSilentSeat = 10,
};

enum { MenuMessySize = 1024, MenuErrorTextSize = 2048 };

struct MenuErrorMessage {
  int number;              // the number the screen keeps (3 becomes 1 without a network)
  const char* key;         // the dictionary key of the message
  bool withMessy;          // "%s\n%s" of the key's text and the "Messy" text
  float scale;             // the text item's scale
  bool setZone;            // false: the text zone stays as it was
  float zoneWidth, zoneHeight;
  bool okHidden;
};

// The message for an "Error" number (absent: 0) when the platform reports
// the network as available or not.
MenuErrorMessage menus_ErrorMessage(int error, bool networkAvailable);

// The text shown: the key's dictionary text (lookup(key), null: the key
// itself), joined to messy with a line break for the general message. messy
// is cut to MenuMessySize - 1 bytes as the screen's buffer keeps it.
void menus_ErrorText(const MenuErrorMessage& message, const char* messy, const char* (*lookup)(const char* key),
                     char* out, size_t outSize);

// True when Ok or Escape on this error ends the program (errors 1 to 3);
// false: they go back to "MenuPrincipal".
bool menus_ErrorEndsProgram(int number);
// The same once the service answered in this run: a lost service (3) then
// goes back to "MenuPrincipal", from where the program comes online again
// without a new start (service_rejoin.h); only a service never reached
// ends the program.
bool menus_ErrorEndsProgramAfter(int number, bool serviceReached);
