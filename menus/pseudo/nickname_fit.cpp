#include "menus/pseudo/nickname_fit.h"

#include "game/project/screen_places.h"
#include "menus/common/text_fit.h"

float menus_NickNameFitScale(int32_t textWidth, int landscape) {
  // The window shows the virtual screen's width in portrait, its height
  // across in landscape.
  const float window = static_cast<float>(landscape ? VivarVirtualHeight : VivarVirtualWidth);
  return menus_FitScale(textWidth, window - 2 * MenuNickNameMargin, MenuNickNameScale);
}
