/*
 * Turns a main menu button's name and a snapshot of the program's state into a description of what
 * to do. Choosing an action changes nothing by itself: the caller carries out switches, and
 * menus_OpenActionLink handles the link kind. The link actions keep pointers rather than copies,
 * so the strings in the state must outlive the action.
 */
#include "menus/principal/main_menu_buttons.h"

#include <cstring>

#include "menus/connect/menu_links.h"
#include "core/framework/platform_services.h"

namespace {
enum { SavedGamePlayers = 4, VersionNoticeFrom = 532 };

// The braces zero the remaining fields, so a parameter the caller doesn't fill in has a null name
// and counts as absent.
MenuAction Switch(const char* target) {
  MenuAction a{};
  a.kind = MenuActionSwitch;
  a.target = target;
  return a;
}
MenuAction Open(const char* link) {
  MenuAction a{};
  a.kind = MenuActionOpenLink;
  a.bip = true;
  a.link = link;
  return a;
}
bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
}  // namespace

MenuAction menus_MainMenuAction(const char* button, const MenuMainState& s) {
  MenuAction none{};
  if (!button) return none;
  // Both ways carry "Create" = 0, the value that tells joining from creating, which sends 1 to
  // "MenuSupport".
  if (Is(button, "Joindre")) {
    MenuAction a = Switch(s.clicked ? "MenuLobby" : "MenuSupport");
    a.intName = "Create";
    a.intValue = 0;
    return a;
  }
  if (Is(button, "Create")) {
    // The network test comes before the support gate, so without a network the player gets the
    // error screen even when clicked is set.
    if (!s.networkAvailable) {
      MenuAction a = Switch("MenuError");
      a.intName = "Error";
      a.intValue = 1;
      return a;
    }
    if (s.clicked) return Switch("MenuCreation");
    MenuAction a = Switch("MenuSupport");
    a.intName = "Create";
    a.intValue = 1;
    return a;
  }
  if (Is(button, "Options")) return Switch("MenuOptions");
  if (Is(button, "Saved")) {
    // Any count other than 4 makes the press do nothing.
    if (s.savedPlayers != SavedGamePlayers) return none;
    MenuAction a = Switch("MenuGame");
    a.textName = "SessionID";
    a.textValue = "savedGame";
    a.intName2 = "Player";
    a.intValue2 = 0;
    return a;
  }
  if (Is(button, "Forum")) {
    MenuAction a = Switch("MenuChat");
    a.bip = true;
    return a;
  }
  if (Is(button, "Home") || Is(button, "NEW")) return Open(s.webSite);
  if (Is(button, "Thumb")) return Open(menus_Links().thumbPage);
  if (Is(button, "Donate")) return Open(s.donate);
  if (Is(button, "Android")) return Open(s.androidStore);
  if (Is(button, "IOS")) return Open(s.iosStore);
  if (Is(button, "Wiki")) return Open(menus_RulesLink(s.systemLanguage));
  return none;
}

bool menus_OpenActionLink(const MenuAction& action) {
  // The kind is tested first, so the opener never gets the null link of another action.
  return action.kind == MenuActionOpenLink && doDivivivizOpenURL(action.link) == 1;
}

// With blinkState 1, version 532 shows the text and 531 does not.
bool menus_VersionTextShown(int blinkState, int secondVersion) {
  return blinkState == 1 && secondVersion >= VersionNoticeFrom;
}
