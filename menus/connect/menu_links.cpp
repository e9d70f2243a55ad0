/*
 * Keeps one pointer to the link set in force; it starts at the built-in defaults and is swapped as
 * a whole. Both readers go through it on each call, so a replacement counts from the next lookup.
 * Only the address is stored, so the caller's struct must live as long as its texts.
 */
#include "menus/connect/menu_links.h"

namespace {
const MenuLinkConfig kDefaults = {
    "https://vivar.invalid/",
    "https://vivar.invalid/android",
    "https://vivar.invalid/ios",
    "https://vivar.invalid/don",
    "https://vivar.invalid/android/avis",
    {"https://vivar.invalid/rules/en", "https://vivar.invalid/rules/fr", "https://vivar.invalid/rules/de",
     "https://vivar.invalid/rules/it", "https://vivar.invalid/rules/es", "https://vivar.invalid/rules/nl"},
    "cliquez sur la pub pour l'enlever",
};
const MenuLinkConfig* s_Links = &kDefaults;

// System language codes with a rules page of their own.
enum { SysFrench = 1, SysGerman = 2, SysItalian = 3, SysSpanish = 4, SysDutch = 5 };
}  // namespace

const MenuLinkConfig& menus_Links() { return *s_Links; }
void menus_SetLinks(const MenuLinkConfig* links) { s_Links = links ? links : &kDefaults; }

// Code 3 gives rules[3]; 0, negative numbers and codes above 5 give rules[0], so the raw code
// never indexes the array.
const char* menus_RulesLink(int systemLanguage) {
  switch (systemLanguage) {
    case SysFrench: return s_Links->rules[1];
    case SysGerman: return s_Links->rules[2];
    case SysItalian: return s_Links->rules[3];
    case SysSpanish: return s_Links->rules[4];
    case SysDutch: return s_Links->rules[5];
    default: return s_Links->rules[0];
  }
}
