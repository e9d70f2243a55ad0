// Boxes of the lobby's items as drawn, in the screen's units (y down), for
// the display tests of the lobby and the chat: a text is the frames of its
// letters' glyphs (the whole text, or each of its lines), a picture item the
// frame of its picture at its place and scale, a button its picture under
// the button's place. All are worked out from the render nodes the screen
// laid out (its items are children of the screen). Header-only.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "game/widgets/vivar_widgets.h"
#include "menus/lobby/lobby_chat_lines.h"
#include "scene/items/item_2d.h"
#include "scene/items/render_item.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/text/text_item.h"

namespace lobbyboxes {

// A box on the screen, in its units (y down).
struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
  void Add(const Box& b) {
    if (b.empty) return;
    if (empty) {
      *this = b;
      return;
    }
    left = std::min(left, b.left), top = std::min(top, b.top);
    right = std::max(right, b.right), bottom = std::max(bottom, b.bottom);
  }
  bool Meets(const Box& b) const {
    return !empty && !b.empty && left < b.right && b.left < right && top < b.bottom && b.top < bottom;
  }
  bool Holds(const Box& b) const {
    return !empty && !b.empty && b.left >= left && b.right <= right && b.top >= top && b.bottom <= bottom;
  }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  if (b.empty) return out << "(nothing)";
  return out << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

// A frame set drawn by a node at (x, y) with scales sx across, sy down.
inline Box FrameBox(const zov_cFrameSetEx* frames, float x, float y, float sx, float sy) {
  Box b;
  b.left = x - sx * frames->GetOffsetX();
  b.top = y - sy * frames->GetOffsetY();
  b.right = b.left + sx * frames->GetFrameWidth();
  b.bottom = b.top + sy * frames->GetFrameHeight();
  b.empty = false;
  return b;
}
inline Box FrameBox(const zov_cFrameSetEx* frames, float x, float y, float scale) {
  return FrameBox(frames, x, y, scale, scale);
}

// An item's picture under a parent at (px, py) with scale ps (a stretched
// picture, as the typing field, by its two scales).
inline Box PictureBox(zov_cTask* item, float px, float py, float ps) {
  auto* ex = dynamic_cast<zov_c2DItemEx*>(item);
  auto* frames = ex ? dynamic_cast<zov_cFrameSetEx*>(ex->GetFrameSet()) : nullptr;
  if (!frames || !item->GetRenderNode()) return Box();
  const zov_c2DItem* node = item->GetRenderNode();
  return FrameBox(frames, px + ps * node->GetPosX(), py + ps * node->GetPosY(), ps * node->GetScaleX(),
                  ps * node->GetScaleY());
}

// A button's picture (its part, under the button's place).
inline Box ButtonBox(zov_cTask* b) {
  if (!b || !b->GetRenderNode()) return Box();
  zov_cTask* part = nullptr;
  if (auto* captioned = dynamic_cast<VivarCaptionButton*>(b)) part = captioned->GetPart();
  if (auto* plain = dynamic_cast<VivarButton*>(b)) part = plain->GetPart();
  const zov_c2DItem* node = b->GetRenderNode();
  return part ? PictureBox(part, node->GetPosX(), node->GetPosY(), node->GetScaleX()) : Box();
}

// The frames of a text's letters' glyphs, each line apart (top first; a
// line's letters share their y) or all together.
inline std::vector<Box> TextLineBoxes(zov_cTask* item) {
  std::map<float, Box> byY;
  auto* text = dynamic_cast<zov_c2DText*>(item);
  if (!text || !text->GetRenderNode()) return {};
  const zov_c2DItem* node = text->GetRenderNode();
  const float x = node->GetPosX(), y = node->GetPosY(), scale = node->GetScaleX();
  for (int i = 0; i < text->GetLettersShown(); ++i) {
    zov_cRenderItem* letter = text->GetLetter(i);
    auto* glyph = letter ? dynamic_cast<zov_cFrameSetEx*>(letter->GetDevice()) : nullptr;
    if (glyph)
      byY[letter->GetPosY()].Add(FrameBox(glyph, x + scale * letter->GetPosX(), y + scale * letter->GetPosY(),
                                          scale * letter->GetScaleX()));
  }
  std::vector<Box> lines;
  for (const auto& entry : byY) lines.push_back(entry.second);
  return lines;
}
inline Box TextBox(zov_cTask* item) {
  Box box;
  for (const Box& line : TextLineBoxes(item)) box.Add(line);
  return box;
}

inline std::string TextOf(zov_cTask* item) {
  auto* text = dynamic_cast<zov_c2DText*>(item);
  return text ? text->GetText().Text() : "";
}

// The window's part of the screen in the orientation.
inline Box ScreenWindow(int landscape) {
  Box w;
  w.left = LobbyWindowLeft[landscape];
  w.right = LobbyWindowRight[landscape];
  w.top = landscape ? 512.0f : 0.0f;
  w.bottom = landscape ? 3584.0f : 4096.0f;
  w.empty = false;
  return w;
}

inline testing::AssertionResult Inside(const Box& b, const Box& window) {
  if (b.empty) return testing::AssertionFailure() << "nothing drawn";
  if (window.Holds(b)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << b << " is not inside the window " << window;
}

}  // namespace lobbyboxes
