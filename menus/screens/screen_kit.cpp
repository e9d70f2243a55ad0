/*
 * Makes the start screens' common items as children of the calling screen, and wraps text, screen
 * switches, sound, the view flag and key reads. A maker fills a parameter list, asks the screen
 * for a child by type name and places it only if creation succeeded, so its caller may get null.
 * Callers keep plain pointers into the screen's child list and give them up through menus_Release.
 * A switch is a message to the screen's parent, not a call on the new screen.
 */
#include "menus/screens/screen_kit.h"

#include <cstdio>

#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/screen_places.h"
#include "game/project/vivar_project.h"
#include "game/project/vivar_sound.h"
#include "game/screen/table_backdrops.h"
#include "menus/connect/connect_login.h"
#include "menus/info/info_links.h"
#include "platform/input/key_set.h"
#include "scene/resources/dictionary.h"
#include "scene/task/task.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"

const char* menus_ScreenBackdropSprite(int backdrop) {
  return VivarIsBackdrop(backdrop) ? VivarBackdropOf(backdrop).sprite : nullptr;
}

// The range is checked before the table is read, and on false rgb is left as it was. Dividing by
// 255 maps 0..255 to 0..1, so a stored 51 becomes 0.2.
bool menus_ScreenBackdropColour(int backdrop, float rgb[3]) {
  if (!VivarIsBackdrop(backdrop)) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = VivarBackdropOf(backdrop).fade[i] / 255.0f;
  return true;
}

zov_cTask* menus_MakeSprite(zov_cTask* screen, const char* name, const char* spr, float x, float y, float sx, float sy,
                            bool shown) {
  core_cParam params;
  if (spr) params.SetField("Spr", spr);
  zov_cTask* item = screen->CreateChild(name, "2DItemEx", 1, &params, 1, 0);
  if (!item) return nullptr;
  gui_SetItemPosition(item, x, y);
  gui_SetItemScale(item, sx, sy);
  gui_SetItemNodeActive(item, shown ? 1 : 0);
  return item;
}

// A backdrop number out of range still makes the "Logo" item: the null sprite name passes through
// and menus_MakeSprite only leaves out the "Spr" field.
zov_cTask* menus_MakeBackdrop(zov_cTask* screen) {
  return menus_MakeSprite(screen, "Logo", menus_ScreenBackdropSprite(g_VivarContext.backdrop), VivarScreenCentreX,
                          VivarScreenCentreY, 4.0f, 4.0f, true);
}

zov_c2DText* menus_MakeFiraText(zov_cTask* screen, const char* name, float x, float y, float s, int jx, int jy,
                            const char* text) {
  core_cParam params;
  params.SetField("Fnt", "fira");
  zov_cTask* item = screen->CreateChild(name, "2DText", 1, &params, 1, 0);
  // CreateChild returns the base type. The cast gives null both when creation failed and when the
  // child is of another class, so one test covers the two.
  zov_c2DText* t = dynamic_cast<zov_c2DText*>(item);
  if (!t) return nullptr;
  t->SetInterChar(6);
  t->SetJustify(static_cast<int16_t>(jx), static_cast<int16_t>(jy));
  gui_SetItemPosition(t, x, y);
  gui_SetItemNodeActive(t, 1);
  gui_SetItemScale(t, s, s);
  if (text) t->SetText(text, true);
  return t;
}

zov_cTask* menus_MakeTextButton(zov_cTask* screen, const char* type, const char* name, const char* textKey, float x,
                                float y) {
  core_cParam params;
  params.SetField("Text", textKey);
  zov_cTask* item = screen->CreateChild(name, type, 1, &params, 1, 0);
  if (item) gui_SetItemPosition(item, x, y);
  return item;
}

zov_cTask* menus_MakeIconButton(zov_cTask* screen, const char* name, const char* spr, float x, float y) {
  core_cParam params;
  params.SetField("Spr", spr);
  params.SetField("Frame", "0");
  zov_cTask* item = screen->CreateChild(name, "VivarButton", 1, &params, 1, 0);
  if (item) gui_SetItemPosition(item, x, y);
  return item;
}

// The caller's pointer is cleared before the search, so a second call with the same pointer
// returns at once, whether or not the child was found.
void menus_Release(zov_cTask* screen, zov_cTask** item) {
  if (!item || !*item) return;
  zov_cTask* t = *item;
  *item = nullptr;
  // Compared by address only: a child already destroyed is never touched.
  for (zov_cTask* child = screen ? screen->GetFirstChild() : nullptr; child; child = child->GetNextSibling())
    if (child == t) {
      // The walk must end here: going on would read the next sibling from a task that was just
      // destroyed.
      t->Destroy();
      return;
    }
}

void menus_ShowText(zov_c2DText* text, const char* keyOrText) {
  if (text) text->SetText(keyOrText ? keyOrText : "", true);
}

void menus_GoTo(zov_cTask* screen, const char* type, const core_cParam* params) {
  core_cParam empty;
  // The message carries the parameter list by address, and that list may be a local, as empty is
  // here and params is in menus_SwitchWithInt. The receiver must take what it needs before
  // SendToParent returns.
  screen->SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf(type), zov_WordOf(params ? params : &empty), 0);
}

void menus_SwitchWithInt(zov_cTask* screen, const char* type, const char* key, int value) {
  core_cParam params;
  menu_ParamSetInt(params, key, value);
  menus_GoTo(screen, type, &params);
}

void menus_Trace(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void menus_Bip() { vivar_PlayEffect(VivarSfxBip); }

void menus_SetMainViewFlag(uint8_t value) {
  // The book or its view may be absent, and then the flag is not set.
  if (g_ViewPortBook && g_ViewPortBook->GetView()) g_ViewPortBook->GetView()->SetFlag(0, value);
}

const char* menus_Dico(const char* key) { return core_DicoGetText(key); }

bool menus_Landscape() { return g_VivarContext.landscape != 0; }

bool menus_KeyReleased(int code) { return vrKeyReleased(code) != 0; }

void menus_QuitProgram() {
  menus_ConnectStop();
  menus_EndProgram(0);
}
