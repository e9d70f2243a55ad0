// What the information screens need from outside: the links they open (the
// service's, fetched at login, or the configured defaults), the
// introduction text the loader reads, and the program's end for "MenuIntro"
// and "MenuVersion" (replaceable: the program installs its shutdown, tests a
// recorder). Main thread.
#pragma once

enum MenuInfoLink { MenuLinkWebSite = 0, MenuLinkAndroid = 1, MenuLinkIos = 2 };

// The link a button opens: the one the login fetched from the service
// ("website", "androidsite", "itunessite"), else the configured default.
const char* menus_InfoLink(MenuInfoLink which);
// Opens that link through the platform's opener; true when it was started.
bool menus_OpenInfoLink(MenuInfoLink which);

// The introduction text shown by "MenuIntro" (at most 4096 bytes kept).
void menus_SetIntroText(const char* text);
const char* menus_IntroText();

// Ends the program with code; the default closes the window, which ends
// the frame loop and runs the engine's shutdown.
typedef void (*MenuExitCall)(int code);
void menus_SetProgramExit(MenuExitCall call);  // null: the default
void menus_EndProgram(int code);
