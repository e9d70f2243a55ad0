// The text item: fonts, letters and layout.
#include "scene/text/text_item.h"

#include <cstring>
#include <new>
#include <string>

#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/render_item.h"
#include "scene/resources/dictionary.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/task_messages.h"
#include "scene/text/font_list.h"
#include "scene/text/sprite_array.h"

// Turns a string into positioned render letters drawn from up to four fonts. Create loads the
// fonts and settings and then supplies the text. SetText, AddFont and a change of cut width all
// end in Layout, which cuts the text if asked, grows the letter pool, has zov_LayoutText compute
// positions and copies them onto the letters. The letters point at font items, so they must let go
// of these, or be dropped, before a font is released. Update then runs the effect chosen by the
// state word on the letters laid out.
zov_c2DText::zov_c2DText(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DNode(creator, name, params), m_Fonts{}, m_CurrentFont(nullptr), m_LettersAllocated(0),
      m_LettersShownBefore(0), m_CharsToLayout(0), m_LettersShown(0), m_TextLength(0), m_Proportional(1),
      m_Escapes(1), m_JustifyX(ZOV_JUSTIFY_LEFT), m_JustifyY(ZOV_JUSTIFY_NONE), m_FontCount(0), m_FontWidth(0),
      m_FontHeight(0), m_SpaceWidth(0), m_TextWidth(0), m_TextHeight(0), m_InterChar(0), m_InterLine(0),
      m_Letters(nullptr), m_ZoneWidth(0), m_ZoneHeight(0), m_CutWidth(0), m_OffsetsSet(0), m_EffectRun(0),
      m_Effect{} {}

zov_c2DText::~zov_c2DText() {
  delete[] m_Letters;
  ReleaseFonts();
}

bool zov_c2DText::Create(int restart) {
  zov_c2DNode::Create(restart);
  // A restart takes its fonts again: the ones held go back first.
  ReleaseFonts();
  m_LettersShownBefore = m_CharsToLayout = m_LettersShown = m_TextLength = 0;
  m_InterChar = m_InterLine = 0;
  m_ZoneWidth = m_ZoneHeight = 0;
  m_Effect = zov_TextEffect{};
  m_OffsetsSet = m_EffectRun = 0;
  const char* font = m_Params.GetString("Fonte", "");
  // The game's screens name the font "Fnt".
  if (!*font) font = m_Params.GetString("Fnt", "");
  if (*font) AddFont(font, false, nullptr);
  else AddFontsFromNodes();
  // Read after the fonts, since any layout AddFont runs still sees the zeros set above. Storing
  // these values lays nothing out; the text set below picks them up.
  m_ZoneWidth = static_cast<uint16_t>(m_Params.GetInt("TextZoneWidth", 0));
  m_ZoneHeight = static_cast<uint16_t>(m_Params.GetInt("TextZoneHeight", 0));
  m_InterChar = static_cast<int16_t>(m_Params.GetInt("InterChar", 0));
  m_InterLine = static_cast<int16_t>(m_Params.GetInt("InterLine", 0));
  m_JustifyX = static_cast<int16_t>(m_Params.GetInt("JustifyX", ZOV_JUSTIFY_LEFT));
  m_JustifyY = static_cast<int16_t>(m_Params.GetInt("JustifyY", ZOV_JUSTIFY_NONE));
  const char* key = m_Params.GetString("DicoText", "");
  if (*key) {
    SetText(key, true);
  } else {
    const char* text = m_Params.GetString("Text", "");
    if (*text) Layout(text, true);
  }
  return true;
}

// An item made from a parameter-file node: that node and the ones after it
// named "Fonte" each add the font their "Fnt" names.
void zov_c2DText::AddFontsFromNodes() {
  // The user value is taken as a node pointer, so zero means no nodes and no fonts.
  const auto* node = reinterpret_cast<const core_cParamNode*>(m_UserValue);
  for (; node; node = node->GetNext()) {
    if (std::strcmp(node->GetName(), "Fonte") != 0) continue;
    if (m_FontCount >= ZOV_TEXT_MAX_FONTS) break;
    AddFont(node->GetString("Fnt", ""), true, nullptr);
  }
}

void zov_c2DText::AddFont(const char* name, bool append, const core_cParam* params) {
  core_cParam none;
  zov_cSpriteArray* font = core_GetFont(name, params ? params : &none);
  if (!font) return;
  if (append && m_FontCount >= ZOV_TEXT_MAX_FONTS) {
    core_ReleaseFont(font);
    return;
  }
  if (append) {
    m_Fonts[m_FontCount++] = font;
  } else {
    if (m_Fonts[0]) {
      // The letters may show the old font's items: they let go first.
      ClearLetterDevices();
      core_ReleaseFont(m_Fonts[0]);
    }
    m_Fonts[0] = font;
    // Replacing font 0 leaves fonts 1 to 3 in place, so the count changes only when there was no
    // font yet.
    if (m_FontCount == 0) m_FontCount = 1;
  }
  SendToParent(ZOV_MSG_FONT_ADDED, zov_WordOf(font), 0, 0);
  m_CurrentFont = m_Fonts[0];
  m_FontWidth = m_CurrentFont ? m_CurrentFont->GetItemWidth() : 0;
  m_FontHeight = m_CurrentFont ? m_CurrentFont->GetItemHeight() : 0;
  m_SpaceWidth = m_InterChar + m_FontWidth / 2;
  // The text as given, cut again for the new font's widths.
  const std::string text = m_CutWidth > 0 ? m_Uncut : std::string(m_Text.Text());
  // Uses the escape mode of the last layout, so a literal text does not start reading backslashes
  // as escapes because a font changed.
  Layout(text.c_str(), m_Escapes != 0);
}

void zov_c2DText::SetCutWidth(int32_t width) {
  if (width < 0) width = 0;
  if (width == m_CutWidth) return;
  m_CutWidth = width;
  // Starts from the uncut text, so widening brings back characters that a narrower cut dropped.
  if (!m_Uncut.empty()) {
    const std::string given = m_Uncut;
    Layout(given.c_str(), m_Escapes != 0);
  }
}

void zov_c2DText::SetText(const char* keyOrText, bool escapes) {
  if (!keyOrText) keyOrText = "";
  const char* found = *keyOrText ? core_DicoGetText(keyOrText) : nullptr;
  const std::string text = found ? found : keyOrText;
  Layout(text.c_str(), escapes);
}

void zov_c2DText::FreeLetters() {
  for (uint16_t i = 0; i < m_LettersAllocated; ++i)
    if (m_Letters[i]) m_Letters[i]->Release();
  delete[] m_Letters;
  m_Letters = nullptr;
  m_LettersAllocated = 0;
  m_LettersShown = m_LettersShownBefore = 0;
}

// The pool only grows: with 10 letters a request for 7 changes nothing, while one for 12 frees all
// 10 and builds 12. The node's owner must be a zov_c2DScene, as it is cast without a check.
bool zov_c2DText::EnsureLetters(uint16_t count) {
  if (count <= m_LettersAllocated) return true;
  FreeLetters();
  zov_c2DItem* node = GetRenderNode();
  if (!node || !node->GetOwner()) return false;
  auto* scene = static_cast<zov_c2DScene*>(node->GetOwner());
  m_Letters = new (std::nothrow) zov_cRenderItem*[count]();
  if (!m_Letters) return false;
  for (uint16_t i = 0; i < count; ++i) {
    zov_cRenderItem* letter = scene->CreateLayer(0, 0, 0, 1.0f, 1.0f);
    if (!letter) break;
    letter->SetVisible(false);
    node->AddChild(letter);
    m_Letters[i] = letter;
    // Counted one by one, so if a layer cannot be made the letters before it stay usable and
    // Layout places only that many.
    m_LettersAllocated = static_cast<uint16_t>(i + 1);
  }
  return m_LettersAllocated == count;
}

void zov_c2DText::Layout(const char* text, bool escapes) {
  if (!text) text = "";
  // An empty text goes on when letters exist, because the old ones still have to be hidden.
  if (m_LettersAllocated == 0 && !*text) return;
  zov_TextLayoutSettings s = zov_DefaultLayoutSettings();
  for (int i = 0; i < ZOV_TEXT_MAX_FONTS; ++i) s.fonts[i] = i < m_FontCount ? m_Fonts[i] : nullptr;
  s.fontCount = m_FontCount;
  s.startFont = 0;
  s.fontWidth = m_FontWidth;
  s.fontHeight = m_FontHeight;
  m_SpaceWidth = m_InterChar + m_FontWidth / 2;
  s.spaceWidth = m_SpaceWidth;
  s.interChar = m_InterChar;
  s.interLine = m_InterLine;
  s.zoneWidth = m_ZoneWidth;
  s.zoneHeight = m_ZoneHeight;
  s.justifyX = m_JustifyX;
  s.justifyY = m_JustifyY;
  s.proportional = m_Proportional != 0;
  s.escapes = escapes;
  std::string kept;  // text may be the item's own
  // Cutting needs glyph widths, hence a font. With letters 10 wide, dots 5 wide, no extra spacing
  // and a cut width of 50, "abcdefgh" becomes "abc...": 30 + 15 fits, 40 + 15 does not.
  if (m_CutWidth > 0 && m_FontCount > 0)
    zov_CutTextToWidth(text, s, m_CutWidth, kCutMark, &kept);
  else
    kept = text;
  // Stored before m_Text is assigned, because text may point into m_Text and is not read after
  // that.
  m_Uncut = text;
  m_Text = kept.c_str();
  m_Escapes = escapes ? 1 : 0;
  // The counters are 16-bit, so a longer text is capped rather than wrapping round to a small
  // count. Bytes are an upper bound on letters: "a b" reserves 3 and places 2.
  const size_t length = kept.size() > 0xFFFF ? 0xFFFF : kept.size();
  m_TextLength = m_CharsToLayout = static_cast<uint16_t>(length);
  EnsureLetters(m_CharsToLayout);

  zov_LayoutText(m_Text.Text(), s, &m_Layout);
  m_TextWidth = m_Layout.width;
  m_TextHeight = m_Layout.height;

  // A text without a font shows nothing.
  uint16_t placed = 0;
  zov_c2DItem* node = GetRenderNode();
  const bool visible = node && node->IsVisible();
  if (m_FontCount > 0) {
    for (const zov_PlacedLetter& p : m_Layout.letters) {
      if (placed >= m_LettersAllocated) break;
      zov_cSpriteArray* font = m_Fonts[p.font];
      zov_cRenderItem* letter = m_Letters[placed++];
      letter->SetDevice(font ? font->GetItem(p.character) : nullptr);
      // Undoes any offset and scale an effect left on a reused letter.
      letter->SetOffset(0, 0, false);
      letter->SetScale(1.0f, 1.0f);
      letter->SetPos(p.x, p.y);
      letter->SetVisible(visible);
    }
  }
  const uint16_t before = m_LettersShown;
  // Hides the tail of a longer previous text: after 8 letters, a text of 5 hides letters 5 to 7.
  // If the pool was just rebuilt, the old count is already 0 and the new letters start hidden.
  for (uint16_t i = placed; i < before && i < m_LettersAllocated; ++i) m_Letters[i]->SetVisible(false);
  m_LettersShownBefore = before;
  m_LettersShown = placed;
  m_OffsetsSet = 0;
  m_EffectRun = 1;
  // Only the counters restart; the effect's settings survive a new text.
  m_Effect.frames = 0;
  m_Effect.revealed = 0;
  SendToParent(ZOV_MSG_TEXT_LAID_OUT, zov_WordOf(this), 0, 0);
}

void zov_c2DText::ClearLetterDevices() {
  for (uint16_t i = 0; i < m_LettersAllocated; ++i)
    if (m_Letters[i]) m_Letters[i]->SetDevice(nullptr);
}

void zov_c2DText::ReleaseFonts() {
  ClearLetterDevices();
  // Goes through all the slots and nulls each one, so a second call releases nothing twice.
  for (int i = 0; i < ZOV_TEXT_MAX_FONTS; ++i) {
    if (m_Fonts[i]) core_ReleaseFont(m_Fonts[i]);
    m_Fonts[i] = nullptr;
  }
  m_FontCount = 0;
  m_CurrentFont = nullptr;
  m_FontWidth = m_FontHeight = 0;
}

void zov_c2DText::Stop() {
  // The letters go with the item's node in the common stop step.
  delete[] m_Letters;
  m_Letters = nullptr;
  // With the count at 0, the ReleaseFonts call below does not touch letters that are already gone.
  m_LettersAllocated = m_LettersShown = m_LettersShownBefore = 0;
  zov_cTask::Stop();
  ReleaseFonts();
}

// Runs at most one effect per call; any other state word leaves the letters as they are.
int zov_c2DText::Update() {
  switch (GetStateWord()) {
    case ZOV_TEXT_EFFECT_WAVE:
      RunWave();
      break;
    case ZOV_TEXT_EFFECT_MAGNIFIER:
      RunMagnifier();
      break;
    case ZOV_TEXT_EFFECT_SCROLL:
      RunScroll();
      break;
    case ZOV_TEXT_EFFECT_REVEAL:
      RunReveal();
      break;
    default:
      break;
  }
  return 0;
}
