// What the start screens share: items made under a screen (backdrop,
// sprites, texts, buttons), switches to another screen, the click sound,
// the main view's flag, the dictionary, orientation, and the program's end
// through the engine's shutdown. Main thread only.
#pragma once
#include <cstdint>

#include "core/params/param.h"

class zov_cTask;
class zov_c2DText;

// The backdrop sprite and fade colour for a context backdrop number; null
// sprite for 5 or more (and below 0).
const char* menus_ScreenBackdropSprite(int backdrop);
bool menus_ScreenBackdropColour(int backdrop, float rgb[3]);

// A "2DItemEx" sprite child at (x, y) with scale (sx, sy), its node shown
// or not; spr null: no "Spr".
zov_cTask* menus_MakeSprite(zov_cTask* screen, const char* name, const char* spr, float x, float y, float sx, float sy,
                            bool shown);
// The backdrop "Logo" by the context's backdrop number at the screen's centre, scale 4.
zov_cTask* menus_MakeBackdrop(zov_cTask* screen);
// A "2DText" child in the "fira" font: letter spacing 6, justify (jx, jy),
// at (x, y), node shown, scale s; text is a dictionary key or a text.
zov_c2DText* menus_MakeFiraText(zov_cTask* screen, const char* name, float x, float y, float s, int jx, int jy,
                            const char* text);
// A button child of the given type with "Text" (a dictionary key) or with
// "Spr" and "Frame" = "0".
zov_cTask* menus_MakeTextButton(zov_cTask* screen, const char* type, const char* name, const char* textKey, float x,
                                float y);
zov_cTask* menus_MakeIconButton(zov_cTask* screen, const char* name, const char* spr, float x, float y);
// Destroys the item when it is still one of the screen's children, and
// forgets it. A screen's own destruction takes its children first, so by
// its Stop they may be gone already.
void menus_Release(zov_cTask* screen, zov_cTask** item);
// The same for an item held by its own class (complete where it is used).
template <class T>
void menus_ReleaseAs(zov_cTask* screen, T** item) {
  zov_cTask* t = *item;
  *item = nullptr;
  menus_Release(screen, &t);
}
void menus_ShowText(zov_c2DText* text, const char* keyOrText);

// Message 0 to the screen's parent: switch to type with params (null: an
// empty list).
void menus_GoTo(zov_cTask* screen, const char* type, const core_cParam* params = nullptr);
void menus_SwitchWithInt(zov_cTask* screen, const char* type, const char* key, int value);

// A trace line on standard output, flushed at once.
void menus_Trace(const char* text);

// Sound effect 0 ("SFX_Bip").
void menus_Bip();
// Flag 0 of the main view.
void menus_SetMainViewFlag(uint8_t value);
// A dictionary text by key; null when absent.
const char* menus_Dico(const char* key);
bool menus_Landscape();
// True when the key (window-layer code) was released this frame.
bool menus_KeyReleased(int code);

// Ends the program with status 0 through the program's end
// (menus_EndProgram: the window closes and the engine's shutdown runs; it
// stops the workers, window-layer threads, before anything else goes).
// The login is asked to stop first; nobody waits here.
void menus_QuitProgram();

// The window-layer code of Escape.
enum { MenuKeyEscapeCode = 257 };
