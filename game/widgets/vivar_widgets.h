// The game's widgets: engine buttons that compose their look from child
// items when created — a button sprite ("PartButton", an animated item), a
// caption ("PartText", a text item) — and play the valid sound (slot 6)
// before the engine's click. Parameters read at creation: "Text" (a
// dictionary key or plain text; empty makes an icon button of the
// "Interface" sprite, frames 7 and 11), "Width" (default 400).
// The captioned family differs by sprite, font, sizes and a few extras
// (VivarCaptionStyle); VivarButton, VivarCarte and VivarTickButton show a
// picture. Created by their screen with CreateChild, released by its Stop.
// Main thread only.
#pragma once
#include <cstdint>

#include "scene/input/button.h"

struct VivarLabelFit;  // caption_fit.h

// How a captioned widget builds itself.
struct VivarCaptionStyle {
  const char* sprite;
  const char* font;
  float spriteScale[2];
  float captionOffset;   // fraction of 4096 (negative: above the centre)
  float captionScale[2];
  float narrowScale[2];  // when the caption is wider than the limit
  enum Limit { WidthPlus96, SpriteFrameWidth, NoLimit } limit;
  uint16_t zone[2];      // text zone
  int32_t hitHalf[2];    // hit rectangle: +- these
  int16_t interLine;     // 0: the text item's own
};

extern const VivarCaptionStyle kVivarMainButtonStyle;
extern const VivarCaptionStyle kVivarMainButtonBleuStyle;
extern const VivarCaptionStyle kVivarLobbyButtonStyle;
extern const VivarCaptionStyle kVivarGameButtonStyle;
extern const VivarCaptionStyle kVivarPushButtonStyle;

// A widget with a sprite child and a caption (or the icon form).
class VivarCaptionButton : public zov_cButton {
 public:
  VivarCaptionButton(zov_cCreator* creator, const char* name, const core_cParam* params,
                     const VivarCaptionStyle& style);
  int Update() override { return 1; }
  bool Create(int restart) override;
  // Frame 0 of the sprite when captioned, the valid sound, the engine's click.
  void OnClick() override;
  // A new caption, fitted to the face again (caption_fit.h).
  void SetText(const char* text);
  // Frame n of the button sprite child.
  void SetFrame(int32_t n);
  zov_cTask* GetPart() const { return m_Part; }
  zov_cTask* GetCaption() const { return m_Caption; }
  bool IsNarrow() const { return m_Narrow != 0; }
  // Smaller than the family's look, or on two lines, to fit its face.
  bool IsFitted() const { return m_Fitted != 0; }

 protected:
  // Lays the caption out, scales and places it to fit the face.
  void FitCaption(const char* text);

  const VivarCaptionStyle& m_Style;
  zov_cTask* m_Part;     // the button sprite (or the icon's picture)
  zov_cTask* m_Caption;  // the caption text; null for an icon button
  uint8_t m_Narrow;
  uint8_t m_Fitted;
  int32_t m_WidthParam;  // "Width"
  float m_Offset;        // the family's caption place, the button's units
};

class VivarMainButton : public VivarCaptionButton {
 public:
  VivarMainButton(zov_cCreator* c, const char* n, const core_cParam* p)
      : VivarCaptionButton(c, n, p, kVivarMainButtonStyle) {}
};

class VivarMainButtonBleu : public VivarCaptionButton {
 public:
  VivarMainButtonBleu(zov_cCreator* c, const char* n, const core_cParam* p)
      : VivarCaptionButton(c, n, p, kVivarMainButtonBleuStyle) {}
};

// Keeps the lobby row text the button stands for.
class VivarLobbyButton : public VivarCaptionButton {
 public:
  enum { RowSize = 8192 };
  VivarLobbyButton(zov_cCreator* c, const char* n, const core_cParam* p);
  // Copies the row, cut to 8,191 characters.
  void SetRow(const char* row);
  const char* GetRow() const { return m_Row; }

 private:
  char m_Row[RowSize];
};

class VivarGameButton : public VivarCaptionButton {
 public:
  VivarGameButton(zov_cCreator* c, const char* n, const core_cParam* p)
      : VivarCaptionButton(c, n, p, kVivarGameButtonStyle) {}
  // Frame n of the first child (the game screen marks choices with it).
  void SetChildValue(int32_t n) { SetFrame(n); }
};

// A toggle: the click flips the state; frame 0 of the sprite while set.
class VivarPushButton : public VivarCaptionButton {
 public:
  VivarPushButton(zov_cCreator* c, const char* n, const core_cParam* p)
      : VivarCaptionButton(c, n, p, kVivarPushButtonStyle), m_State(0) {}
  int Update() override;
  void OnClick() override;
  void SetState(uint8_t on) { m_State = on ? 1 : 0; }
  uint8_t GetState() const { return m_State; }

 private:
  uint8_t m_State;
};

// A picture button: child "Pause" ("2DItemEx") from "Y=32 Frame=<Frame>
// Spr=<Spr>" (sprite "up" by default), hit box half the sprite frame,
// pressed and hover scale 0.91.
class VivarButton : public zov_cButton {
 public:
  VivarButton(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cButton(c, n, p), m_Part(nullptr) {}
  int Update() override { return 1; }
  bool Create(int restart) override;
  zov_cTask* GetPart() const { return m_Part; }

 private:
  zov_cTask* m_Part;
};

// One playing card of the game screen: child "Pause" from its own
// parameters at scale 2, hit box the sprite frame, "Task" its target; the
// press and the click leave it at scale 2.
class VivarCarte : public zov_cButton {
 public:
  VivarCarte(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cButton(c, n, p), m_Part(nullptr) {}
  int Update() override { return 1; }
  bool Create(int restart) override;
  void OnPress() override;
  void OnClick() override;
  zov_cTask* GetPart() const { return m_Part; }

 private:
  void BackToScale2();
  zov_cTask* m_Part;
};

// A tick box on its own sprite ("Sprite", default "bouton_tick"): the click
// flips the state; frame 0 while ticked, 1 otherwise.
class VivarTickButton : public zov_cButton {
 public:
  VivarTickButton(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cButton(c, n, p), m_State(0) {}
  int Update() override;
  bool Create(int restart) override;
  void OnClick() override;
  void SetTicked(uint8_t on) { m_State = on ? 1 : 0; }
  uint8_t IsTicked() const { return m_State; }
  void SetFrame(int32_t n) { zov_c2DItemEx::SetFrame(n); }

 private:
  uint8_t m_State;
};

// A label's text zone height while it is fitted: room for two lines.
enum { VivarLabelZoneHeight = 400 };
// Fits a text item shown as a label (justified left, centred up and down,
// line spacing 0, its text set) to its room: scale and place at (x, y) as
// vivar_FitLabel tells, its text laid out on the chosen lines. Nothing but
// the returned family look for an item that is not a text.
VivarLabelFit vivar_FitLabelItem(zov_cTask* label, float x, float y, float scale, float roomWidth,
                                 float roomHeight);

// The hit box of a button (its input zone), when it has one.
void vivar_SetButtonHitBox(zov_cButton* button, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The sprite frame's size of an animated item; false without a frame set.
bool vivar_ItemFrameSize(zov_cTask* item, int32_t* width, int32_t* height);
