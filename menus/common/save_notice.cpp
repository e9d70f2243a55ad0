#include "menus/common/save_notice.h"

#include "core/files/save_store.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/screen_places.h"
#include "menus/screens/screen_kit.h"
#include "scene/text/text_item.h"

namespace {
// The margin on each side of the notice's lines, and the text zone's
// height in the font's units (room for every line of a notice).
constexpr float kNoticeMargin = 96.0f;
constexpr uint16_t kNoticeZoneHeight = 1000;

float RowOf(const MenuNoticePlace& place) { return menus_Landscape() ? place.landscapeY : place.portraitY; }
float ColumnOf(const MenuNoticePlace& place) {
  return menus_Landscape() && place.landscapeX != 0 ? place.landscapeX : VivarScreenCentreX;
}
float WidthOf(const MenuNoticePlace& place) {
  return menus_Landscape() && place.landscapeWidth != 0 ? place.landscapeWidth
                                                         : VivarVirtualWidth - 2 * kNoticeMargin;
}
}  // namespace

bool MenuSaveNotice::Told(MenuBase* screen, const MenuNoticePlace& place, int saveResult, const char* failedKey) {
  failed_ = saveResult != VR_MEMCARD_OK;
  if (failed_) Show(screen, place, failedKey);
  return !failed_;
}

bool MenuSaveNotice::Save(MenuBase* screen, const MenuNoticePlace& place, const char* failedKey) {
  return Told(screen, place, vivar_SaveContext(), failedKey);
}

bool MenuSaveNotice::ResultOrStay(MenuBase* screen, const MenuNoticePlace& place, int saveResult,
                                  const char* failedKey) {
  const bool toldBefore = failed_;
  if (Told(screen, place, saveResult, failedKey)) return true;
  // Failed again: the screen goes and can no longer show it; the next
  // screen that can tells it.
  if (toldBefore) vivar_NoteUntoldSave(saveResult);
  return toldBefore;
}

bool MenuSaveNotice::SaveOrStay(MenuBase* screen, const MenuNoticePlace& place, const char* failedKey) {
  return ResultOrStay(screen, place, vivar_SaveContext(), failedKey);
}

void MenuSaveNotice::RetryIfFailed() {
  if (!failed_) return;
  const int result = vivar_SaveContext();
  failed_ = result != VR_MEMCARD_OK;
  // The screen being left cannot show a failure any more: handed on.
  if (failed_) vivar_NoteUntoldSave(result);
}

void MenuSaveNotice::TellUntold(MenuBase* screen, const MenuNoticePlace& place) {
  if (vivar_UntoldSaveFailed() && !failed_) Save(screen, place);
}

void MenuSaveNotice::Show(MenuBase* screen, const MenuNoticePlace& place, const char* key) {
  if (!text_) {
    text_ = menus_MakeFiraText(screen, kMenuNoticeItemName, ColumnOf(place), RowOf(place), place.scale, 2, 2,
                               nullptr);
    const float zoneWidth = WidthOf(place) / place.scale;
    if (text_) text_->SetZoneSize(static_cast<uint16_t>(zoneWidth), kNoticeZoneHeight);
  }
  menus_ShowText(text_, key);
}

void MenuSaveNotice::Place(const MenuNoticePlace& place) {
  if (text_) gui_SetItemPosition(text_, ColumnOf(place), RowOf(place));
}

void MenuSaveNotice::Release(MenuBase* screen) {
  menus_ReleaseAs(screen, &text_);
  failed_ = false;
}
