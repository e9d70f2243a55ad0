// The widgets' creation, clicks and frames.
#include "game/widgets/vivar_widgets.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/project/item_access.h"
#include "game/widgets/caption_fit.h"
#include "game/widgets/widget_places.h"
#include "game/project/vivar_sound.h"
#include "scene/input/input_zone.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/text/text_item.h"

// The caption offset is a whole number of 4096ths: -0.04638671875 is -190 / 4096. In the styles
// below, -0.0244140625 is -100 / 4096 and -0.01953125 is -80 / 4096.
const VivarCaptionStyle kVivarMainButtonStyle = {
    "bouton_rouge", "firaBold", {5.0f, 3.0f}, -0.04638671875f, {4.0f, 4.0f}, {2.4f, 2.4f},
    VivarCaptionStyle::WidthPlus96, {500, 400}, {920, 200}, 0};
// Differs from the red style in its sprite and in the narrow scale: a narrowed caption goes from
// 4.0 to 2.8 across here, to 2.4 there.
const VivarCaptionStyle kVivarMainButtonBleuStyle = {
    "bouton_bleu", "firaBold", {5.0f, 3.0f}, -0.04638671875f, {4.0f, 4.0f}, {2.8f, 2.4f},
    VivarCaptionStyle::WidthPlus96, {500, 400}, {920, 200}, 0};
// With NoLimit, SetText skips the fit, so the zone and the line spacing of -20 given here rule the
// later texts.
const VivarCaptionStyle kVivarLobbyButtonStyle = {
    "bouton_bleu", "fira", {7.0f, 5.0f}, -0.0244140625f, {1.8f, 1.8f}, {1.8f, 1.8f},
    VivarCaptionStyle::NoLimit, {2500, 800}, {920, 200}, -20};
const VivarCaptionStyle kVivarGameButtonStyle = {
    "bouton_rouge", "firaBold", {3.8f, 1.7f}, -0.01953125f, {2.0f, 2.0f}, {1.4f, 1.4f},
    VivarCaptionStyle::SpriteFrameWidth, {4500, 400}, {736, 110}, 0};
// The push buttons' caption at 1.8, not 2: at 2 a line's descenders and
// low accents ("Cappotto", "Capote", "Doppelt") hang past the foot of the
// pill, which is only 1.2 high, from the family's caption place.
const VivarCaptionStyle kVivarPushButtonStyle = {
    "bouton_vert", "firaBold", {2.2f, 1.2f}, -0.01953125f, {1.8f, 1.8f}, {1.2f, 1.2f},
    VivarCaptionStyle::WidthPlus96, {500, 400}, {460, 100}, 0};

// A null button or one without an input zone is passed over, so callers need no test of their own.
void vivar_SetButtonHitBox(zov_cButton* button, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (button && button->GetInput()) button->GetInput()->SetHitBox(left, top, right, bottom);
}

// On false the two outputs are left untouched, which is why callers start them at 0. A null item
// also ends in false, since the cast of null is null.
bool vivar_ItemFrameSize(zov_cTask* item, int32_t* width, int32_t* height) {
  auto* ex = dynamic_cast<zov_c2DItemEx*>(item);
  auto* frames = ex ? dynamic_cast<zov_cFrameSetEx*>(ex->GetFrameSet()) : nullptr;
  if (!frames) return false;
  *width = frames->GetFrameWidth();
  *height = frames->GetFrameHeight();
  return true;
}

namespace {
// A null item or one that is not animated is ignored, so a button's SetFrame does nothing before
// its Create has made the part.
void SetFrameOf(zov_cTask* item, int32_t n) {
  if (auto* ex = dynamic_cast<zov_c2DItemEx*>(item)) ex->SetFrame(n);
}

// A child animated item of the sprite at frame, 32 units down.
zov_cTask* MakePart(zov_cTask* parent, const char* name, const char* sprite, const char* frame) {
  core_cParam params;
  params.SetField("Spr", sprite);
  params.SetField("Y", "32");
  params.SetField("Frame", frame);
  return parent->CreateChild(name, "2DItemEx", 1, &params, 1, 0);
}

// The caption laid out by its own text item.
class CaptionItemMeasure : public VivarCaptionMeasure {
 public:
  CaptionItemMeasure(zov_c2DText* caption, const char* text, uint16_t zoneHeight, bool escapes = true)
      : m_Caption(caption), m_Text(text), m_ZoneHeight(zoneHeight), m_Escapes(escapes) {}
  // Measuring works on the real text item and changes it: the zone and text of the last call stay
  // in place, so the last width tried is the one the item keeps. The zone goes first so that the
  // width and line count read back belong to it.
  void Measure(uint16_t zoneWidth, int32_t* width, int* lines) override {
    m_Caption->SetZoneSize(zoneWidth, m_ZoneHeight);
    m_Caption->SetText(m_Text, m_Escapes);
    *width = m_Caption->GetTextWidth();
    *lines = m_Caption->GetLineCount();
  }

 private:
  zov_c2DText* m_Caption;
  // Borrowed, not copied: the text must outlive the measure object.
  const char* m_Text;
  uint16_t m_ZoneHeight;
  bool m_Escapes;
};
}  // namespace

// The style is kept by reference, so it must outlive the button; the classes of this family pass
// the constants above.
VivarCaptionButton::VivarCaptionButton(zov_cCreator* creator, const char* name, const core_cParam* params,
                                       const VivarCaptionStyle& style)
    : zov_cButton(creator, name, params),
      m_Style(style),
      m_Part(nullptr),
      m_Caption(nullptr),
      m_Narrow(0),
      m_Fitted(0),
      m_WidthParam(400),
      m_Offset(0.0f) {}

bool VivarCaptionButton::Create(int restart) {
  core_cString text;
  gui_GetItemParamString(this, &text, "Text", "");
  // An empty text selects the icon form. Its sprite fields go into m_Params before the engine's
  // Create runs, because in this form the button itself carries a picture.
  if (text.Length() == 0) {
    // An icon button: the button itself shows the "Interface" frame 7.
    m_Params.SetField("Spr", "Interface");
    m_Params.SetField("Y", "32");
    m_Params.SetField("Frame", "7");
  }
  zov_cButton::Create(restart);
  if (text.Length() == 0) {
    int32_t w = 0, h = 0;
    // The box is centred, with halves rounded toward zero: a frame 101 wide gives -50 to 50.
    if (vivar_ItemFrameSize(this, &w, &h)) vivar_SetButtonHitBox(this, -w / 2, -h / 2, w / 2, h / 2);
    m_Part = MakePart(this, "PartButton", "Interface", "11");
    gui_MoveItemBy(m_Part, VivarIconButtonPartOffset.x, VivarIconButtonPartOffset.y);
    SetScales(0.91f, 0.91f, 1.09f, 1.09f);
    // m_Caption stays null from here on, which is how OnClick, SetText and FitCaption recognise an
    // icon button.
    return true;
  }
  // FitCaption reads m_WidthParam, m_Offset and the frame size of m_Part, so all three are set
  // before it is called.
  m_WidthParam = gui_GetItemParamInt(this, "Width", 400);
  float unitX = 0.0f;
  MenuToScreenCoordsF(&unitX, &m_Offset, 0.0f, m_Style.captionOffset);
  m_Part = MakePart(this, "PartButton", m_Style.sprite, "1");
  gui_SetItemScale(m_Part, m_Style.spriteScale[0], m_Style.spriteScale[1]);
  core_cParam font;
  font.SetField("Fnt", m_Style.font);
  m_Caption = CreateChild("PartText", "2DText", 1, &font, 1, 0);
  if (auto* caption = dynamic_cast<zov_c2DText*>(m_Caption)) {
    caption->SetJustify(2, 2);
    // Letter and line spacing change the measured size, so they are set before the caption is
    // fitted.
    caption->SetInterChar(6);
    if (m_Style.interLine) caption->SetInterLine(m_Style.interLine);
    gui_SetItemNodeActive(caption, 1);
    FitCaption(text.Text());
    // A family without a limit lays its later texts out in its own zone.
    if (m_Style.limit == VivarCaptionStyle::NoLimit) caption->SetZoneSize(m_Style.zone[0], m_Style.zone[1]);
  }
  // The box comes from the style and not from the caption, so a later SetText leaves it alone. The
  // main buttons take clicks over 1840 by 400 units.
  vivar_SetButtonHitBox(this, -m_Style.hitHalf[0], -m_Style.hitHalf[1], m_Style.hitHalf[0], m_Style.hitHalf[1]);
  gui_SetItemScale(this, 1.0f, 1.0f);
  SetScales(1.0f, 1.0f, 1.0f, 1.0f);
  return true;
}

void VivarCaptionButton::OnClick() {
  // Without a caption the icon's picture keeps its own frame. With one, frame 0 stays until
  // SetFrame is called again, as this class's Update does not restore frame 1.
  if (m_Caption) SetFrame(0);
  vivar_PlayEffect(VivarSfxValid);
  zov_cButton::OnClick();
}

void VivarCaptionButton::SetText(const char* text) {
  auto* caption = dynamic_cast<zov_c2DText*>(m_Caption);
  if (!caption) return;
  // Here just the text changes: scale, place and the results of IsNarrow and IsFitted remain those
  // found in Create.
  if (m_Style.limit == VivarCaptionStyle::NoLimit) {
    caption->SetText(text ? text : "", true);
    return;
  }
  FitCaption(text ? text : "");
}

void VivarCaptionButton::FitCaption(const char* text) {
  auto* caption = dynamic_cast<zov_c2DText*>(m_Caption);
  if (!caption) return;
  int32_t frameW = 0, frameH = 0;
  // Without a frame set both sizes stay 0 and are passed on like that.
  vivar_ItemFrameSize(m_Part, &frameW, &frameH);
  CaptionItemMeasure measure(caption, text, m_Style.zone[1]);
  const VivarCaptionFit fit =
      vivar_FitCaption(m_Style, m_WidthParam, frameW, frameH, caption->GetFontHeight(), m_Offset, &measure);
  m_Narrow = fit.narrow ? 1 : 0;
  m_Fitted = fit.fitted ? 1 : 0;
  gui_SetItemScale(caption, fit.scale[0], fit.scale[1]);
  // The place is set outright from the fit, so fitting again after each SetText does not add
  // offsets up.
  gui_SetItemPosition(caption, 0.0f, fit.y);
}

VivarLabelFit vivar_FitLabelItem(zov_cTask* label, float x, float y, float scale, float roomWidth,
                                 float roomHeight) {
  // This is the family look returned for an item that is not a text: the given scale and y, on one
  // line.
  VivarLabelFit fit = {scale, y, 0, 0, 1, false};
  auto* text = dynamic_cast<zov_c2DText*>(label);
  if (!text) return fit;
  // The text as shown (a dictionary key is already its language's text).
  const std::string shown = text->GetText().Text() ? text->GetText().Text() : "";
  // The measure hands its text back to the same item through SetText, so it works from the copy in
  // shown and not from the item's own buffer.
  CaptionItemMeasure measure(text, shown.c_str(), VivarLabelZoneHeight, false);
  fit = vivar_FitLabel(scale, y, roomWidth, roomHeight, text->GetFontHeight(), 0, &measure);
  gui_SetItemScale(text, fit.scale, fit.scale);
  gui_SetItemPosition(text, x, fit.y);
  return fit;
}

void VivarCaptionButton::SetFrame(int32_t n) { SetFrameOf(m_Part, n); }

VivarLobbyButton::VivarLobbyButton(zov_cCreator* c, const char* n, const core_cParam* p)
    : VivarCaptionButton(c, n, p, kVivarLobbyButtonStyle) {
  // One terminator is enough for GetRow to give an empty string before the first SetRow.
  m_Row[0] = 0;
}

// A null row empties the buffer. A row of 9,000 characters is cut to 8,191, with the terminator at
// index 8191. The row must not point into this button's own buffer, since memcpy allows no
// overlap.
void VivarLobbyButton::SetRow(const char* row) {
  size_t len = row ? std::strlen(row) : 0;
  if (len >= sizeof m_Row) len = sizeof m_Row - 1;
  if (len) std::memcpy(m_Row, row, len);
  m_Row[len] = 0;
}

int VivarPushButton::Update() {
  // The frame is derived from the state on each Update, so SetState need not touch the sprite.
  SetFrame(m_State ? 0 : 1);
  return 1;
}

void VivarPushButton::OnClick() {
  // The state flips before the engine's click, so whatever that click sets off reads the new
  // value. The engine's OnClick is called directly, past VivarCaptionButton's, which would play
  // the sound a second time.
  m_State = m_State ? 0 : 1;
  vivar_PlayEffect(VivarSfxValid);
  zov_cButton::OnClick();
}

bool VivarButton::Create(int restart) {
  zov_cButton::Create(restart);
  core_cString frame, sprite;
  gui_GetItemParamString(this, &frame, "Frame", "");
  gui_GetItemParamString(this, &sprite, "Spr", "up");
  char text[256];
  std::snprintf(text, sizeof text, "Y=32 Frame=%s Spr=%s", frame.Text(), sprite.Text());
  core_cParam params(text);
  m_Part = CreateChild("Pause", "2DItemEx", 1, &params, 1, 0);
  gui_SetItemScale(m_Part, 1.0f, 1.0f);
  int32_t w = 0, h = 0;
  if (vivar_ItemFrameSize(m_Part, &w, &h)) vivar_SetButtonHitBox(this, -w / 2, -h / 2, w / 2, h / 2);
  SetScales(0.91f, 0.91f, 0.91f, 0.91f);
  return true;
}

bool VivarCarte::Create(int restart) {
  zov_cButton::Create(restart);
  m_Part = CreateChild("Pause", "2DItemEx", 1, &m_Params, 1, 0);
  gui_SetItemScale(m_Part, 2.0f, 2.0f);
  int32_t w = 0, h = 0;
  // The whole frame size is used on each side because the picture is shown at scale 2: a frame of
  // 100 by 150 takes clicks over 200 by 300.
  if (vivar_ItemFrameSize(m_Part, &w, &h)) vivar_SetButtonHitBox(this, -w, -h, w, h);
  SetScales(2.0f, 2.0f, 2.0f, 2.0f);
  m_ButType = m_Params.GetString("Task", "");
  return true;
}

void VivarCarte::BackToScale2() { gui_SetItemScale(m_Part, 2.0f, 2.0f); }

void VivarCarte::OnPress() {
  zov_cButton::OnPress();
  // Runs after the engine's handler, so scale 2 is what remains whatever that handler did to the
  // part.
  BackToScale2();
}

void VivarCarte::OnClick() {
  zov_cButton::OnClick();
  BackToScale2();
}

bool VivarTickButton::Create(int restart) {
  core_cString sprite;
  gui_GetItemParamString(this, &sprite, "Sprite", "bouton_tick");
  // The tick box has no child part and changes frames on itself, so its sprite must be in m_Params
  // before the engine's Create.
  m_Params.SetField("Spr", sprite.Text());
  zov_cButton::Create(restart);
  m_ButType = m_Params.GetString("Task", "");
  vivar_SetButtonHitBox(this, -64, -64, 64, 64);
  return true;
}

int VivarTickButton::Update() {
  SetFrame(m_State ? 0 : 1);
  return 1;
}

void VivarTickButton::OnClick() {
  // Flipped first, so the engine's click finds the new state; the next Update shows it.
  m_State = m_State ? 0 : 1;
  vivar_PlayEffect(VivarSfxValid);
  zov_cButton::OnClick();
}
