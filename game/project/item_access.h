// Small item accessors that the game's screens and widgets share: an item's
// creation parameters, its render node's place, scale, priority and
// visibility, and virtual-screen coordinates from fractions. An item is a
// task; its render node may be absent (then the node setters do nothing).
// Main thread only.
#pragma once
#include <cstdint>

#include "core/params/param.h"
#include "core/text/engine_string.h"
#include "game/project/screen_places.h"

class zov_cTask;

core_cString* gui_GetItemParamString(zov_cTask* item, core_cString* out, const char* key, const char* defaultText);
int gui_GetItemParamInt(zov_cTask* item, const char* key, int defaultValue);
void gui_SetItemPosition(zov_cTask* item, const float& x, const float& y);
void gui_MoveItemBy(zov_cTask* item, const float& dx, const float& dy);
void gui_SetItemScale(zov_cTask* item, const float& sx, const float& sy);
void gui_SetItemPrio(zov_cTask* item, int32_t prio);
// The render node's active byte: 0 hides the node and takes it out of
// hit-testing.
void gui_SetItemNodeActive(zov_cTask* item, int on);
// The item's own active byte (the task's enabled byte): 0 skips it in the
// tree's update and messages.
void gui_SetItemActiveByte(zov_cTask* item, int on);
// Both: shows or hides the item with its hit-testing.
void gui_SetItemActive(zov_cTask* item, int on);
// The render node's active flag; 0 without a node.
int gui_IsItemNodeActive(zov_cTask* item);

// Destroys item when it is still a child of parent. A task's children are
// destroyed before its Stop runs, so a Stop that releases the items it made
// finds them gone when its screen is destroyed as a whole.
void gui_DestroyChildItem(zov_cTask* parent, zov_cTask* item);

// x = 3072 x fx, y = 4096 x fy, truncated; nothing when a pointer is null.
void menu_FracToScreen(int32_t* x, int32_t* y, float fx, float fy);
void MenuToScreenCoordsF(float* x, float* y, float fx, float fy);
// Sets key to the decimal text of value; returns the list so calls chain.
core_cParam& menu_ParamSetInt(core_cParam& list, const char* key, int value, uint8_t onlyIfPresent = 0,
                              int position = -1);
