// Where a person aims on the game screen, worked out from what is drawn:
// the hand's and the grids' card items as they stand (their place, scale,
// face and visibility) and the buttons at their places. A card is seen from
// its left edge to the left edge of the next card of its row, which is
// drawn over it, and no further than the window's edge; a person aims at
// the middle of that part. Nothing here reads the hit zones or the deal's
// state. Header-only, for the display tests that play a deal.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/project/item_access.h"
#include "game/widgets/vivar_widgets.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/item_2d.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/task/task.h"

// One card as it is drawn, in virtual screen units (3072 x 4096, y down).
struct DrawnCard {
  int place = -1;    // the item's index among the hand's 24 items
  uint8_t card = 0;  // the face shown (1..78; 79 the back)
  float x = 0, y = 0, left = 0, right = 0, top = 0, bottom = 0;
};

struct AimPoint {
  float x = 0, y = 0;
};

// The face a card item shows: its picture's frame plus one.
inline uint8_t DrawnFace(zov_cTask* item) {
  auto* carte = dynamic_cast<VivarCarte*>(item);
  auto* part = carte ? dynamic_cast<zov_c2DItemEx*>(carte->GetPart()) : nullptr;
  auto* frames = part ? dynamic_cast<zov_cFrameSetEx*>(part->GetFrameSet()) : nullptr;
  return frames ? static_cast<uint8_t>(frames->GetFrame() + 1) : 0;
}

// The visible card items among `items`, in place order. The pictures are
// stored sideways and turned a quarter turn, so a card's drawn width is its
// frame's height times its picture's and its item's scale.
inline std::vector<DrawnCard> DrawnCards(zov_cTask* const* items, int count) {
  std::vector<DrawnCard> out;
  for (int place = 0; place < count; ++place) {
    zov_cTask* item = items[place];
    auto* carte = dynamic_cast<VivarCarte*>(item);
    if (!carte || !gui_IsItemNodeActive(item) || !carte->GetRenderNode()) continue;
    auto* part = dynamic_cast<zov_c2DItemEx*>(carte->GetPart());
    auto* frames = part ? dynamic_cast<zov_cFrameSetEx*>(part->GetFrameSet()) : nullptr;
    if (!frames || !part->GetRenderNode()) continue;
    const float scale = carte->GetRenderNode()->GetScaleX() * part->GetRenderNode()->GetScaleX();
    const float w = frames->GetFrameHeight() * scale, h = frames->GetFrameWidth() * scale;
    DrawnCard c;
    c.place = place;
    c.card = DrawnFace(item);
    c.x = carte->GetRenderNode()->GetPosX();
    c.y = carte->GetRenderNode()->GetPosY();
    c.left = c.x - w / 2, c.right = c.x + w / 2, c.top = c.y - h / 2, c.bottom = c.y + h / 2;
    out.push_back(c);
  }
  return out;
}

// The middle of the part of cards[i] a person sees: up to the next card of
// its row drawn over it (a later place overlapping it), within the window.
inline AimPoint VisibleMiddle(const std::vector<DrawnCard>& cards, size_t i, float screenW = 3072.0f,
                              float screenH = 4096.0f) {
  const DrawnCard& c = cards[i];
  float right = std::min(c.right, screenW);
  for (size_t j = i + 1; j < cards.size(); ++j) {
    const DrawnCard& n = cards[j];
    const bool sameRow = n.top < c.bottom && n.bottom > c.top;
    if (sameRow && n.left < right && n.right > c.left) right = std::max(c.left, n.left);
  }
  const float left = std::max(c.left, 0.0f);
  return {(left + right) / 2.0f, (std::max(c.top, 0.0f) + std::min(c.bottom, screenH)) / 2.0f};
}

// Width of the part of cards[i] that shows (0 when it is hidden by the next
// card or lies outside the window).
inline float VisibleWidth(const std::vector<DrawnCard>& cards, size_t i, float screenW = 3072.0f) {
  const AimPoint m = VisibleMiddle(cards, i, screenW);
  return 2.0f * (m.x - std::max(cards[i].left, 0.0f));
}

// A button at its drawn place.
inline AimPoint DrawnPlace(zov_cTask* item) {
  if (!item || !item->GetRenderNode()) return {};
  return {item->GetRenderNode()->GetPosX(), item->GetRenderNode()->GetPosY()};
}

inline bool Drawn(zov_cTask* item) { return item && gui_IsItemNodeActive(item); }
