/*
 * Builds the on-screen keyboard and turns clicks on it into typed keys. The keyboard's Create
 * prints each row of kVivarKeyboard into text parameters and creates a key child from them; the
 * key's Create reads the same parameters back, builds its sprite and captions and derives its
 * typing state. From then on a key's click goes to vivar_KeyClick, and its Update shows the frame
 * that vivar_KeyTick returns. The shift is one global, so keys share it without knowing one
 * another.
 */
#include "game/widgets/keyboard_widgets.h"

#include <cstdio>
#include <cstring>

#include "game/project/item_access.h"
#include "game/widgets/vivar_widgets.h"
#include "game/widgets/widget_places.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/text/text_item.h"

VivarKeyboardKey::VivarKeyboardKey(zov_cCreator* c, const char* n, const core_cParam* p)
    : zov_cButton(c, n, p), m_Sprite(nullptr), m_Letter(nullptr), m_Symbol(nullptr) {}

namespace {
zov_c2DText* MakeCaption(zov_cTask* parent, const char* name, const char* font) {
  core_cParam params;
  params.SetField("Fnt", font);
  return dynamic_cast<zov_c2DText*>(parent->CreateChild(name, "2DText", 1, &params, 1, 0));
}
}  // namespace

bool VivarKeyboardKey::Create(int restart) {
  zov_cButton::Create(restart);
  core_cString sprite, letter, symbol;
  gui_GetItemParamString(this, &sprite, "Spr", "key");
  gui_GetItemParamString(this, &letter, "AlphaText", "");
  gui_GetItemParamString(this, &symbol, "NumeriText", "");
  m_Key = vivar_KeyStateFor(gui_GetItemParamInt(this, "KbdText", 0), gui_GetItemParamInt(this, "KbdShiftedText", 0),
                            gui_GetItemParamInt(this, "KbdSpecialText", 0));
  // Each key created switches the shared shift off, so a new keyboard starts unshifted whatever
  // state was left before.
  g_KeyboardShift = 0;
  gui_GetItemParamInt(this, "Width", 400);

  core_cParam part;
  part.SetField("Spr", sprite.Text());
  part.SetField("Y", "0");
  part.SetField("Frame", "0");
  m_Sprite = CreateChild("PartButton", "2DItemEx", 1, &part, 1, 0);
  gui_SetItemScale(m_Sprite, 2.4f, 2.4f);
  gui_SetItemPrio(m_Sprite, 50);

  if (zov_c2DText* text = MakeCaption(this, "PartText", "fira")) {
    m_Letter = text;
    text->SetJustify(2, 2);
    gui_SetItemNodeActive(text, 1);
    text->SetText(letter.Text(), false);
    gui_SetItemScale(text, 1.6f, 1.6f);
    gui_MoveItemBy(text, VivarKeyLetterOffset.x, VivarKeyLetterOffset.y);
    gui_SetItemPrio(text, 100);
    text->SetZoneSize(500, 400);
  }
  if (zov_c2DText* text = MakeCaption(this, "NumeriText", "firaBlack")) {
    m_Symbol = text;
    text->SetJustify(0, 2);
    gui_SetItemNodeActive(text, 1);
    text->SetText(symbol.Text(), false);
    gui_SetItemScale(text, 0.8f, 0.8f);
    gui_MoveItemBy(text, VivarKeySymbolOffset.x, VivarKeySymbolOffset.y);
    gui_SetItemPrio(text, 200);
    text->SetZoneSize(500, 400);
  }
  // The box follows the sprite: a plain key takes clicks over 256 by 160 units, the space bar over
  // 1408 by 160, another sprite over 320 by 160.
  if (sprite == "key")
    vivar_SetButtonHitBox(this, -128, -80, 128, 80);
  else if (sprite == "space")
    vivar_SetButtonHitBox(this, -704, -80, 704, 80);
  else
    vivar_SetButtonHitBox(this, -160, -80, 160, 80);
  gui_SetItemScale(this, 1.0f, 1.0f);
  // With every scale at 1 the key keeps its size in each button state; a press shows by the frame
  // alone.
  SetScales(1.0f, 1.0f, 1.0f, 1.0f);
  m_Key.repeatGuard = 0;
  return true;
}

void VivarKeyboardKey::SetFrame(int32_t n) {
  if (auto* ex = dynamic_cast<zov_c2DItemEx*>(m_Sprite)) ex->SetFrame(n);
}

int VivarKeyboardKey::Update() {
  // The guard counts frames, so vivar_KeyTick must run once per Update; a second call would let
  // the key repeat sooner.
  SetFrame(vivar_KeyTick(&m_Key));
  return 1;
}

void VivarKeyboardKey::OnClick() {
  // The result is dropped: the engine's click runs even when the guard refused the key.
  vivar_KeyClick(&m_Key);
  zov_cButton::OnClick();
}

VivarGameKeyboard::VivarGameKeyboard(zov_cCreator* c, const char* n, const core_cParam* p)
    : zov_cButton(c, n, p), m_Background(nullptr) {
  std::memset(m_Keys, 0, sizeof m_Keys);
}

bool VivarGameKeyboard::Create(int restart) {
  zov_cButton::Create(restart);
  core_cParam back;
  back.SetField("Spr", "black");
  back.SetField("Y", "0");
  back.SetField("Frame", "0");
  m_Background = CreateChild("PartButton", "2DItemEx", 1, &back, 1, 0);
  gui_SetItemScale(m_Background, 10.0f, 6.0f);
  for (int i = 0; i < VivarKeyboardKeyCount; ++i) {
    const VivarKeyRow& row = kVivarKeyboard[i];
    core_cParam params;
    char text[16];
    params.SetField("Spr", row.sprite);
    // A letter of 0 makes %c write just a terminator, which gives an empty caption.
    std::snprintf(text, sizeof text, "%c", row.letter);
    params.SetField("AlphaText", text);
    std::snprintf(text, sizeof text, "%c", row.symbol);
    params.SetField("NumeriText", text);
    std::snprintf(text, sizeof text, "%d", row.letterCode);
    params.SetField("KbdText", text);
    std::snprintf(text, sizeof text, "%u", row.symbolCode);
    params.SetField("KbdShiftedText", text);
    std::snprintf(text, sizeof text, "%d", row.modifier);
    params.SetField("KbdSpecialText", text);
    m_Keys[i] = dynamic_cast<VivarKeyboardKey*>(CreateChild("key", "VivarKeyboardKey", 1, &params, 1, 0));
    // Plain keys are 256 units wide, so neighbours need table x values 128 apart to sit side by
    // side.
    gui_SetItemPosition(m_Keys[i], 2.0f * row.x, 2.0f * row.y);
  }
  return true;
}

void VivarGameKeyboard::OnClick() {
  if (auto* ex = dynamic_cast<zov_c2DItemEx*>(m_Background)) ex->SetFrame(0);
  zov_cButton::OnClick();
}
