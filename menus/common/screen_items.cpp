/*
 * Builds menu items as children of a screen and adjusts them afterwards. The makers fill a
 * parameter list, have the screen create a child from a type name, then place it. Later changes go
 * through a cast to the text type or through the item's render node, and do nothing when that is
 * missing, so they accept a null item. Leaving for another screen is a message to the parent.
 */
#include "menus/common/screen_items.h"

#include <cstring>

#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/screen_places.h"
#include "menus/options/table_settings.h"
#include "scene/items/item_2d.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"
#include "game/project/vivar_project.h"

zov_cTask* menus_MakeLogo(MenuBase* screen) {
  core_cParam params;
  params.SetField("Spr", menus_BackdropSprite(g_VivarContext.backdrop));
  zov_cTask* logo = screen->CreateChild("Logo", "2DItemEx", 1, &params, 1, 0);
  gui_SetItemPosition(logo, VivarScreenCentreX, VivarScreenCentreY);
  gui_SetItemScale(logo, 4.0f, 4.0f);
  return logo;
}

zov_cTask* menus_MakeMainButton(MenuBase* screen, const char* name, const char* text, float x, float y) {
  core_cParam params;
  params.SetField("Text", text);
  zov_cTask* button = screen->CreateChild(name, "VivarMainButton", 1, &params, 1, 0);
  gui_SetItemPosition(button, x, y);
  return button;
}

zov_cTask* menus_MakeSpriteButton(MenuBase* screen, const char* name, const char* sprite, float x, float y) {
  core_cParam params;
  params.SetField("Spr", sprite);
  params.SetField("Frame", "0");
  zov_cTask* button = screen->CreateChild(name, "VivarButton", 1, &params, 1, 0);
  gui_SetItemPosition(button, x, y);
  return button;
}

zov_cTask* menus_MakeText(MenuBase* screen, const char* name, const char* font, float x, float y, float scale,
                            const char* key, int jx, int jy) {
  core_cParam params;
  params.SetField("Fnt", font);
  zov_cTask* task = screen->CreateChild(name, "2DText", 1, &params, 1, 0);
  zov_c2DText* text = dynamic_cast<zov_c2DText*>(task);
  // Null covers both a failed creation and a child of another type, so callers must be ready for
  // it.
  if (!text) return nullptr;
  text->SetInterChar(6);
  text->SetJustify(static_cast<int16_t>(jx), static_cast<int16_t>(jy));
  gui_SetItemPosition(text, x, y);
  gui_SetItemScale(text, scale, scale);
  if (key) text->SetText(key, false);
  return text;
}

void menus_SetText(zov_cTask* item, const char* keyOrText) {
  zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
  // Null keeps the words now shown; an empty string is not null and does replace them.
  if (!text || !keyOrText) return;
  // Unchanged texts are not laid out again (screens set theirs every frame).
  const char* now = text->GetText().Text();
  if (now && std::strcmp(now, keyOrText) == 0) return;
  text->SetText(keyOrText, false);
}

void menus_SwitchTo(MenuBase* screen, const char* target, const core_cParam* params) {
  core_cParam none;
  // The message carries addresses, and none lives only until this function returns, so the
  // receiver must read or copy the list during SendToParent.
  screen->SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf(target), zov_WordOf(params ? params : &none), 0);
}

void menus_FlipX(zov_cTask* item, bool on) {
  if (item && item->GetRenderNode()) item->GetRenderNode()->SetFlipX(on);
}

void menus_FlipY(zov_cTask* item, bool on) {
  if (item && item->GetRenderNode()) item->GetRenderNode()->SetFlipY(on);
}

void menus_ClearViewFlag() {
  if (g_ViewPortBook && g_ViewPortBook->GetView()) g_ViewPortBook->GetView()->SetFlag(0, 0);
}

void menus_SetTextZone(zov_cTask* item, int width, int height, int lineSpacing) {
  zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
  if (!text) return;
  // The casts keep 16 bits: width and height must lie in 0..65535 (65536 would become 0), while
  // the line spacing is signed and may be negative.
  text->SetZoneSize(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  text->SetInterLine(static_cast<int16_t>(lineSpacing));
}

void menus_SetRotation(zov_cTask* item, int angle) {
  // At 4096 to a full turn, a quarter turn is 1024.
  if (item && item->GetRenderNode()) item->GetRenderNode()->SetRotation(angle);
}
