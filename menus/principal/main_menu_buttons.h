// The main menu's buttons: what each press does, as a table the screen
// carries out (a screen switch with its parameters, or a link opened, with
// the click sound), and the gate on online play: unless the player's row
// shows today's support click, "Joindre" and "Create" lead to "MenuSupport".
#pragma once

enum MenuActionKind { MenuActionNone = 0, MenuActionSwitch = 1, MenuActionOpenLink = 2 };

struct MenuMainState {
  int clicked;            // the day's "clicked" counter of the player's row
  bool networkAvailable;  // the platform's network report
  int savedPlayers;       // the saved game's player count (4: a saved game)
  int systemLanguage;     // VivarSystemLanguage code
  const char* webSite;    // links fetched at login (or their defaults)
  const char* androidStore;
  const char* iosStore;
  const char* donate;
};

struct MenuAction {
  MenuActionKind kind;
  bool bip;               // sound effect 0 first
  const char* target;     // the screen to switch to
  // Parameters of the switch: an integer one (intName null: none) and a
  // text one (textName null: none).
  const char* intName;
  int intValue;
  const char* textName;
  const char* textValue;
  const char* intName2;   // a second integer ("Player" of a saved game)
  int intValue2;
  const char* link;       // the link to open
};

// The action of a button by its name; unknown names do nothing.
MenuAction menus_MainMenuAction(const char* button, const MenuMainState& state);

// Opens the action's link through the platform's URL opener; true when it
// was started. Other kinds: false.
bool menus_OpenActionLink(const MenuAction& action);

// "VersionText" shows while the blink state is 1 and the service's second
// version number is 532 or more.
bool menus_VersionTextShown(int blinkState, int secondVersion);
