// What the promotion screen shows for a level: the level's word (also the
// name and sprite of its picture) and its text "TR%d" of level + 130, with
// the "TR018" prefix below level 4. Levels outside 1 to 4 (the game can
// raise a player to 5) have no word, no picture and no text to read.
#pragma once
#include <cstddef>

enum { MenuPromoFirstLevel = 1, MenuPromoLastLevel = 4, MenuPromoTextBase = 130 };

struct MenuPromoContent {
  bool known;             // a level 1..4
  const char* word;       // "novice", "amateur", "confirme", "maitre"; null when unknown
  char levelKey[8];       // "TR131".."TR134"; empty when unknown
  bool withPrefix;        // "%s %s" of "TR018" and the level text
};

MenuPromoContent menus_PromoContent(int level);

// The text of "Text1": lookup(key) gives a dictionary text (null: the key
// itself). An unknown level gives an empty text.
void menus_PromoText(const MenuPromoContent& content, const char* (*lookup)(const char* key), char* out,
                     size_t outSize);
