/*
 * Gives screens and widgets short calls on an item that accept a null item, so callers need no
 * checks of their own. Parameter reads go to the task itself, while place, scale, priority and
 * visibility go through NodeOf to its render node. An item has two separate switches, one on the
 * task and one on the node, and gui_SetItemActive sets both.
 */
#include "game/project/item_access.h"

#include <cstdio>

#include "scene/items/item_2d.h"
#include "scene/task/task.h"

core_cString* gui_GetItemParamString(zov_cTask* item, core_cString* out, const char* key, const char* defaultText) {
  // A null out is returned as it came; a null item still fills out, with the default text.
  if (!out) return out;
  *out = item ? item->GetParams().GetString(key, defaultText) : defaultText;
  return out;
}

int gui_GetItemParamInt(zov_cTask* item, const char* key, int defaultValue) {
  return item ? item->GetParams().GetInt(key, defaultValue) : defaultValue;
}

namespace {
// Folds a null item and an item without a node into one null result, so each caller tests once.
zov_c2DItem* NodeOf(zov_cTask* item) { return item ? item->GetRenderNode() : nullptr; }
}  // namespace

void gui_SetItemPosition(zov_cTask* item, const float& x, const float& y) {
  if (zov_c2DItem* node = NodeOf(item)) node->SetPos(x, y);
}
void gui_MoveItemBy(zov_cTask* item, const float& dx, const float& dy) {
  if (zov_c2DItem* node = NodeOf(item)) node->Move(dx, dy);
}
void gui_SetItemScale(zov_cTask* item, const float& sx, const float& sy) {
  if (zov_c2DItem* node = NodeOf(item)) node->SetScale(sx, sy);
}
void gui_SetItemPrio(zov_cTask* item, int32_t prio) {
  if (zov_c2DItem* node = NodeOf(item)) node->SetPrio(prio);
}
void gui_SetItemNodeActive(zov_cTask* item, int on) {
  if (zov_c2DItem* node = NodeOf(item)) node->SetVisible(on != 0);
}
void gui_SetItemActiveByte(zov_cTask* item, int on) {
  if (item) item->SetEnabled(on != 0);
}
void gui_SetItemActive(zov_cTask* item, int on) {
  gui_SetItemActiveByte(item, on);
  gui_SetItemNodeActive(item, on);
}
int gui_IsItemNodeActive(zov_cTask* item) {
  zov_c2DItem* node = NodeOf(item);
  return node && node->IsVisible() ? 1 : 0;
}

void gui_DestroyChildItem(zov_cTask* parent, zov_cTask* item) {
  if (!parent || !item) return;
  // The item is only compared by address until it is found among the children. The return straight
  // after Destroy matters, as the loop would otherwise read the sibling link of a destroyed child.
  for (zov_cTask* child = parent->GetFirstChild(); child; child = child->GetNextSibling())
    if (child == item) {
      item->Destroy();
      return;
    }
}

void menu_FracToScreen(int32_t* x, int32_t* y, float fx, float fy) {
  // The cast drops the fraction: fx = 0.333 gives 1022, where MenuToScreenCoordsF keeps about
  // 1022.98.
  if (!x || !y) return;
  *x = static_cast<int32_t>(VivarVirtualWidth * fx);
  *y = static_cast<int32_t>(VivarVirtualHeight * fy);
}

void MenuToScreenCoordsF(float* x, float* y, float fx, float fy) {
  if (!x || !y) return;
  *x = VivarVirtualWidth * fx;
  *y = VivarVirtualHeight * fy;
}

core_cParam& menu_ParamSetInt(core_cParam& list, const char* key, int value, uint8_t onlyIfPresent, int position) {
  // The longest int text, -2147483648, needs 12 bytes with its end mark.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return list.SetField(key, text, onlyIfPresent, position);
}
