// The text item (type name "2DText"): a string shown in bitmap fonts, one
// render node per letter under the item's own node. Its text comes
// literally ("Text") or from the dictionary by key ("DicoText"); it is laid
// out in lines inside a text zone (text_layout.h), justified, with inline
// font switches between up to four fonts, and may be animated by one of
// four letter effects chosen by the task's state word (1 wave, 2 magnifier,
// 3 scroll, 4 reveal; 0 none). Fonts come from the font list: "Fonte" names
// the single font, or "Fnt" (the key the game's screens write); an item
// made from a parameter-file node takes each following "Fonte" node's
// "Fnt" as its next font, up to four. A text without a font places no
// letters. After each layout the parent gets 43 (the item); each added font
// sends 44 (the font). Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "core/text/engine_string.h"
#include "scene/task_items/node_2d.h"
#include "scene/text/text_layout.h"

class zov_cRenderItem;
class zov_cSpriteArray;

enum {
  ZOV_TEXT_EFFECT_NONE = 0,
  ZOV_TEXT_EFFECT_WAVE = 1,
  ZOV_TEXT_EFFECT_MAGNIFIER = 2,
  ZOV_TEXT_EFFECT_SCROLL = 3,
  ZOV_TEXT_EFFECT_REVEAL = 4,
};

// The letter effects' settings; all 0 after Create.
struct zov_TextEffect {
  // Wave: letters within range of refX swell by strength.
  float refX, range, strength;
  // Magnifier: letters within radius of the point swell by up to 0.6.
  float pointX, pointY, radius;
  // Scroll: after delay frames, every letter moves by (stepX, stepY) a
  // frame; visible strictly between left and right; with wrap set a letter
  // past left jumps right by wrapWidth; with ending set the effect ends once
  // the first letter's x reaches endX (going left: at or below it).
  float stepX, stepY, left, right, wrapWidth, endX;
  int32_t delay;
  uint8_t wrap, ending;
  // Reveal: one more letter every period frames; shown letters grow by
  // growStep a frame up to 1.0.
  int32_t period;
  float growStep;
  // Counters kept by the effects.
  int32_t frames, revealed;
};

class zov_c2DText : public zov_c2DNode {
 public:
  zov_c2DText(zov_cCreator* creator, const char* name, const core_cParam* params);
  ~zov_c2DText() override;

  // Runs the letter effect of the state word.
  int Update() override;
  // The node's Create; fonts, zone, spacing and justification from the
  // keys, then the text ("DicoText" by key, else "Text"). True.
  bool Create(int restart) override;
  // Frees the letters, the common stop step, then gives back each font.
  void Stop() override;

  // The font from the font list as font 0 (append false) or the next font
  // (append true, at most four); a name the list lacks changes nothing.
  // Then 44 to the parent, font 0 current, and the text laid out again.
  void AddFont(const char* name, bool append, const core_cParam* params);
  // The dictionary's text when the argument is one of its keys, else the
  // argument; then the layout.
  void SetText(const char* keyOrText, bool escapes);
  // Lays the text out (nothing when the item has no letters and the text
  // is empty); ends with 43 to the parent.
  void Layout(const char* text, bool escapes);

  void SetJustify(int16_t x, int16_t y) { m_JustifyX = x, m_JustifyY = y; }
  void SetZoneSize(uint16_t width, uint16_t height) { m_ZoneWidth = width, m_ZoneHeight = height; }
  // Width in font units past which an item of one line cuts its text,
  // ending it in kCutMark (zov_CutTextToWidth); 0: never. A new width lays
  // the text given last out again. The text kept (GetText) is the text shown.
  void SetCutWidth(int32_t width);
  int32_t GetCutWidth() const { return m_CutWidth; }
  // The text given to the last layout, before any cut (GetText when none).
  const char* GetUncutText() const { return m_Uncut.c_str(); }
  static constexpr const char* kCutMark = "...";
  void SetInterChar(int16_t n) { m_InterChar = n; }
  void SetInterLine(int16_t n) { m_InterLine = n; }
  void SetProportional(bool on) { m_Proportional = on ? 1 : 0; }
  const core_cString& GetText() const { return m_Text; }
  int32_t GetTextWidth() const { return m_TextWidth; }
  int16_t GetTextHeight() const { return m_TextHeight; }
  // Lines placed by the last layout, and the current font's line height.
  int GetLineCount() const { return m_Layout.lines; }
  int32_t GetFontHeight() const { return m_FontHeight; }
  uint16_t GetLettersShown() const { return m_LettersShown; }
  uint16_t GetLettersAllocated() const { return m_LettersAllocated; }
  zov_cRenderItem* GetLetter(int i) const { return i >= 0 && i < m_LettersAllocated ? m_Letters[i] : nullptr; }
  zov_cSpriteArray* GetFont(int i) const { return i >= 0 && i < ZOV_TEXT_MAX_FONTS ? m_Fonts[i] : nullptr; }
  int GetFontCount() const { return m_FontCount; }
  int32_t GetSpaceWidth() const { return m_SpaceWidth; }
  zov_TextEffect& Effect() { return m_Effect; }
  // The wave and magnifier run once per request: a layout requests, the
  // game requests again when it moves their point.
  void RequestEffectRun() { m_EffectRun = 1; }

 private:
  void AddFontsFromNodes();
  bool EnsureLetters(uint16_t count);
  void FreeLetters();
  // Letters show no glyph (before a font they may show goes back).
  void ClearLetterDevices();
  void ReleaseFonts();
  void RunWave();
  void RunMagnifier();
  void RunScroll();
  void RunReveal();

  zov_cSpriteArray* m_Fonts[ZOV_TEXT_MAX_FONTS];
  zov_cSpriteArray* m_CurrentFont;
  core_cString m_Text;
  uint16_t m_LettersAllocated, m_LettersShownBefore, m_CharsToLayout, m_LettersShown, m_TextLength;
  uint8_t m_Proportional;
  uint8_t m_Escapes;  // of the last layout, used again when a font is added
  int16_t m_JustifyX, m_JustifyY;
  int16_t m_FontCount;
  int32_t m_FontWidth, m_FontHeight, m_SpaceWidth;
  int32_t m_TextWidth;
  int16_t m_TextHeight;
  int16_t m_InterChar, m_InterLine;
  zov_cRenderItem** m_Letters;
  uint16_t m_ZoneWidth, m_ZoneHeight;
  int32_t m_CutWidth;
  std::string m_Uncut;
  uint8_t m_OffsetsSet, m_EffectRun;
  zov_TextEffect m_Effect;
  zov_TextLayoutResult m_Layout;  // reused by every layout
};
