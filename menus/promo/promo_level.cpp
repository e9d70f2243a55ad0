/*
 * Works out a level's picture word and text key, then composes the text to display.
 * menus_PromoContent makes the content and menus_PromoText reads it, so the limits on the level
 * are checked in one place.
 */
#include "menus/connect/menu_request.h"
#include "menus/promo/promo_level.h"

#include <cstdio>

namespace {
// The 15-byte word table the rankings screen shares.
const char kLevelWords[4][15] = {"novice", "amateur", "confirme", "maitre"};

// A missing lookup function and a missing entry both fall back to the key, so the result is null
// only for a null key.
const char* Text(const char* (*lookup)(const char*), const char* key) {
  const char* t = lookup ? lookup(key) : nullptr;
  return t ? t : key;
}
}  // namespace

MenuPromoContent menus_PromoContent(int level) {
  MenuPromoContent c{};
  // This test guards the index level - 1 below. Level 2 gives "amateur", "TR132" and the prefix;
  // level 4 gives "maitre" and "TR134" without it.
  if (level < MenuPromoFirstLevel || level > MenuPromoLastLevel) return c;
  c.known = true;
  c.word = kLevelWords[level - 1];
  menus_Format(c.levelKey, sizeof c.levelKey, "TR%d", level + MenuPromoTextBase);
  c.withPrefix = level < MenuPromoLastLevel;
  return c;
}

void menus_PromoText(const MenuPromoContent& content, const char* (*lookup)(const char* key), char* out,
                     size_t outSize) {
  if (!out || outSize == 0) return;
  out[0] = 0;
  if (!content.known) return;
  if (content.withPrefix)
    menus_Format(out, outSize, "%s %s", Text(lookup, "TR018"), Text(lookup, content.levelKey));
  else
    menus_Format(out, outSize, "%s", Text(lookup, content.levelKey));
}
