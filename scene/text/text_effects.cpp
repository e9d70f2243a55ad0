// The text item's four letter effects.
#include <algorithm>
#include <vector>

#include "core/util/maths.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/render_item.h"
#include "scene/text/text_item.h"

// Animates the letters of a text in four ways: wave, magnifier, scroll and reveal. Each method
// does one step per call over the first m_LettersShown letters, with its settings and progress in
// m_Effect. The wave and the magnifier recompute sizes only when m_EffectRun is set, and clear it,
// so it must be set again after a change. Scroll and reveal advance call by call, and when
// finished they switch the effect off through SetStateWord.
void zov_c2DText::RunWave() {
  if (!m_EffectRun) return;
  m_EffectRun = 0;
  zov_c2DItem* node = GetRenderNode();
  const float itemX = node ? node->GetPosX() : 0.0f;
  for (uint16_t i = 0; i < m_LettersShown; ++i) {
    zov_cRenderItem* letter = m_Letters[i];
    // Letter positions are relative to the item, so the item's own x is added before the
    // comparison with refX.
    const float d = letter->GetPosX() + itemX - 4.0f - m_Effect.refX;
    const float range = m_Effect.range;
    // The first test also prevents a division by zero. With range 40 and d 20 the angle is 512 and
    // the sine about 0.71, so strength 0.5 gives scale 1.35 and priority 7.
    if (range > 0 && d > -range && d < range) {
      // A quarter turn from the range's edge to the reference: the letters
      // at the reference swell most.
      const int32_t angle = static_cast<int32_t>((range - (d < 0 ? -d : d)) * 1024.0f / range);
      const float sine = core_Sin(angle);
      letter->SetScale(1.0f + m_Effect.strength * sine, 1.0f + m_Effect.strength * sine);
      letter->SetPrio(static_cast<int32_t>(10.0f * sine));
    } else {
      letter->SetScale(1.0f, 1.0f);
      letter->SetPrio(0);
    }
  }
}

void zov_c2DText::RunMagnifier() {
  zov_c2DItem* node = GetRenderNode();
  if (!node) return;
  // Done once only, because Move adds to the position and a second pass would shift the letters
  // again. Afterwards a letter's position is its centre, from which the distances below are
  // measured.
  if (!m_OffsetsSet) {
    // Each letter scales about its centre from now on.
    for (uint16_t i = 0; i < m_LettersShown; ++i) {
      zov_cRenderItem* letter = m_Letters[i];
      const auto* glyph = dynamic_cast<const zov_cFrameSetEx*>(letter->GetDevice());
      const float cx = glyph ? glyph->GetFrameWidth() / 2.0f : 0.0f;
      const float cy = glyph ? glyph->GetFrameHeight() / 2.0f : 0.0f;
      letter->SetOffset(cx, cy, true);
      letter->Move(cx, cy);
    }
    m_OffsetsSet = 1;
  }
  if (!m_EffectRun) return;
  m_EffectRun = 0;
  const float r2 = m_Effect.radius * m_Effect.radius;
  std::vector<std::pair<int32_t, zov_cRenderItem*>> order;
  for (uint16_t i = 0; i < m_LettersShown; ++i) {
    zov_cRenderItem* letter = m_Letters[i];
    const float dx = letter->GetPosX() - m_Effect.pointX, dy = letter->GetPosY() - m_Effect.pointY;
    const float d2 = dx * dx + dy * dy;
    float sine = 0;
    // Squares save the root. With radius 50 and distance 30 this is 1600 * 1024 / 2500, angle 655,
    // sine about 0.84 and scale about 1.5.
    if (r2 > 0 && d2 < r2) sine = core_Sin(static_cast<int32_t>((r2 - d2) * 1024.0f / r2));
    letter->SetScale(1.0f + 0.6f * sine, 1.0f + 0.6f * sine);
    // The key is cut to a whole number, so nearly equal letters tie and the stable sort leaves
    // them in text order.
    order.push_back({static_cast<int32_t>(10.0f * sine), letter});
  }
  // Hung in again by magnification: the most magnified draw over the rest.
  std::stable_sort(order.begin(), order.end(),
                   [](const std::pair<int32_t, zov_cRenderItem*>& a, const std::pair<int32_t, zov_cRenderItem*>& b) {
                     return a.first > b.first;
                   });
  // All letters are taken out before any goes back, so their new order depends on the sort alone.
  for (auto& entry : order) node->RemoveChild(entry.second);
  for (auto& entry : order) node->AddChild(entry.second);
}

void zov_c2DText::RunScroll() {
  // With delay 3 and frames starting at 0, three calls pass and the fourth moves the letters.
  if (m_Effect.frames < m_Effect.delay) {
    ++m_Effect.frames;
    return;
  }
  for (uint16_t i = 0; i < m_LettersShown; ++i) {
    zov_cRenderItem* letter = m_Letters[i];
    letter->Move(m_Effect.stepX, m_Effect.stepY);
    if (m_Effect.wrap) {
      const auto* glyph = dynamic_cast<const zov_cFrameSetEx*>(letter->GetDevice());
      const float right = letter->GetPosX() + (glyph ? glyph->GetFrameWidth() : 0);
      // A letter wraps only when it is wholly past the left edge: with left 0, width 16 and
      // wrapWidth 200, x -17 becomes 183.
      if (right < m_Effect.left) letter->SetPosX(letter->GetPosX() + m_Effect.wrapWidth);
    }
    const float x = letter->GetPosX();
    letter->SetVisible(x > m_Effect.left && x < m_Effect.right);
  }
  if (m_Effect.ending && m_LettersShown > 0) {
    const float x = m_Letters[0]->GetPosX();
    // The first letter decides for the whole text, and the sign of stepX tells from which side
    // endX is approached.
    const bool reached = m_Effect.stepX < 0 ? x <= m_Effect.endX : x >= m_Effect.endX;
    if (reached) SetStateWord(ZOV_TEXT_EFFECT_NONE);
  }
}

void zov_c2DText::RunReveal() {
  if (m_Effect.frames == 0) {
    // The effect's start: every letter hidden and small.
    for (uint16_t i = 0; i < m_LettersShown; ++i) {
      m_Letters[i]->SetVisible(false);
      m_Letters[i]->SetScale(0.0f, 0.0f);
    }
    m_Effect.revealed = 0;
  }
  const int32_t period = m_Effect.period > 0 ? m_Effect.period : 1;
  // With period 3 a letter appears at frames 0, 3, 6 and so on, the first one in the very first
  // call.
  if (m_Effect.frames % period == 0 && m_Effect.revealed < m_LettersShown)
    m_Letters[m_Effect.revealed++]->SetVisible(true);
  ++m_Effect.frames;
  bool grown = true;
  for (int32_t i = 0; i < m_Effect.revealed; ++i) {
    zov_cRenderItem* letter = m_Letters[i];
    float scale = letter->GetScaleX() + m_Effect.growStep;
    // A letter grows from the call that reveals it: growStep 0.25 takes four calls to full size,
    // and 0 or less gives full size at once.
    if (scale >= 1.0f || m_Effect.growStep <= 0) scale = 1.0f;
    letter->SetScale(scale, scale);
    if (scale < 1.0f) grown = false;
  }
  // A text without letters meets both conditions and ends in its first call.
  if (m_Effect.revealed >= m_LettersShown && grown) SetStateWord(ZOV_TEXT_EFFECT_NONE);
}
