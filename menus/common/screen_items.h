// Small makers the option and information screens share: the backdrop
// "Logo", main buttons, text items in the "fira" font, the switch to
// another screen, and the flip of an item's render node. Main thread.
#pragma once
#include "game/project/menu_base.h"


// "Logo" ("2DItemEx", "Spr" = the context's backdrop picture) at
// the screen's centre, scale 4.
zov_cTask* menus_MakeLogo(MenuBase* screen);
// A "VivarMainButton" with "Text" = text at (x, y).
zov_cTask* menus_MakeMainButton(MenuBase* screen, const char* name, const char* text, float x, float y);
// A "VivarButton" with "Spr" = sprite and "Frame" = "0" at (x, y).
zov_cTask* menus_MakeSpriteButton(MenuBase* screen, const char* name, const char* sprite, float x, float y);
// A "2DText" ("Fnt" = font) with letter spacing 6 and justify (jx, jy), at
// (x, y), scale, showing key (a dictionary key or a text; null: none).
zov_cTask* menus_MakeText(MenuBase* screen, const char* name, const char* font, float x, float y, float scale,
                            const char* key, int jx = 2, int jy = 2);
// Sets a text item's text (nothing for null).
void menus_SetText(zov_cTask* text, const char* keyOrText);
// Message 0 to the screen's parent: switch to target with params (null: an
// empty list).
void menus_SwitchTo(MenuBase* screen, const char* target, const core_cParam* params = nullptr);
// The item's render node flipped (nothing without one).
void menus_FlipX(zov_cTask* item, bool on);
void menus_FlipY(zov_cTask* item, bool on);
// Clears flag 0 of the main viewport's view (when there is one).
void menus_ClearViewFlag();
// A text item's zone (width x height) and line spacing.
void menus_SetTextZone(zov_cTask* text, int width, int height, int lineSpacing);
// The item's render node turned by angle (4096 a full turn).
void menus_SetRotation(zov_cTask* item, int angle);
