// The links the menus open and the texts they fall back on when the service
// gives none: configuration, replaceable as a whole (tests, packagers).
#pragma once

struct MenuLinkConfig {
  const char* webSite;
  const char* androidStore;
  const char* iosStore;
  const char* donate;
  const char* thumbPage;       // the game's page in the Android store
  const char* rules[6];        // English, French, German, Italian, Spanish, Dutch
  const char* adHint;          // the advertising hint without the service
};

// The links in force (the built-in defaults unless replaced).
const MenuLinkConfig& menus_Links();
// Replaces them; null restores the defaults. The texts must outlive the use.
void menus_SetLinks(const MenuLinkConfig* links);
// The rules page for a system language code (VivarSystemLanguage numbers:
// 1 French, 2 German, 3 Italian, 4 Spanish, 5 Dutch); English for any other.
const char* menus_RulesLink(int systemLanguage);
