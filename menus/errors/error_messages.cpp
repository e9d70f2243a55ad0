/*
 * Chooses the wording and layout for an error number and tells whether leaving that error ends the
 * program. menus_ErrorMessage returns a description holding a dictionary key, and menus_ErrorText
 * turns it into the shown text through the caller's lookup. Nothing is kept between calls.
 */
#include "menus/connect/menu_request.h"
#include "menus/errors/error_messages.h"

#include <cstdio>

#include "game/project/screen_places.h"

namespace {
// Indexed by the error number minus 6, so the eight keys and the range 6 to 13 below must change
// together.
const char* const kErrKeys[] = {"ERR_30", "ERR_31", "ERR_32", "ERR_33", "ERR_34", "ERR_35", "ERR_36", "ERR_37"};
enum { FirstErrKeyNumber = 6, LastErrKeyNumber = 13 };

MenuErrorMessage Fixed(int number, const char* key, float scale, bool zone) {
  return {number, key, false, scale, zone, 1300.0f, 2000.0f, false};
}
}  // namespace

MenuErrorMessage menus_ErrorMessage(int error, bool networkAvailable) {
  // The returned number becomes 1 as well. Passed on to menus_ErrorEndsProgramAfter, it ends the
  // program even when the service was reached before.
  if (error == MenuErrorNoService && !networkAvailable) error = MenuErrorNoNetwork;
  switch (error) {
    case MenuErrorNoNetwork: return Fixed(error, "TR125", 2.0f, true);
    case MenuErrorOrientation: return Fixed(error, "TR140", 2.4f, false);
    case MenuErrorNoService: return Fixed(error, "TR141", 2.4f, false);
    case MenuErrorBlocked: {
      MenuErrorMessage m = Fixed(error, "TR189", 2.0f, true);
      m.okHidden = true;
      return m;
    }
    default: break;
  }
  // Error 8 gives index 2, "ERR_32"; 0, 4 or 14 fall through to the general message.
  if (error >= FirstErrKeyNumber && error <= LastErrKeyNumber)
    return Fixed(error, kErrKeys[error - FirstErrKeyNumber], 2.0f, true);
  return {error, "TR031", true, 2.4f, true, VivarShortTextWidth, 1000.0f, false};
}

void menus_ErrorText(const MenuErrorMessage& message, const char* messy, const char* (*lookup)(const char* key),
                     char* out, size_t outSize) {
  if (!out || outSize == 0) return;
  const char* text = lookup ? lookup(message.key) : nullptr;
  if (!text) text = message.key;
  if (!message.withMessy) {
    menus_Format(out, outSize, "%s", text);
    return;
  }
  // The code is cut to its own limit first; the joined text is then cut again to outSize.
  char kept[MenuMessySize];
  menus_Format(kept, sizeof kept, "%s", messy ? messy : "");
  menus_Format(out, outSize, "%s\n%s", text, kept);
}

bool menus_ErrorEndsProgram(int number) {
  return number == MenuErrorNoNetwork || number == MenuErrorOrientation || number == MenuErrorNoService;
}

bool menus_ErrorEndsProgramAfter(int number, bool serviceReached) {
  if (number == MenuErrorNoService && serviceReached) return false;
  return menus_ErrorEndsProgram(number);
}
