// The game's widgets and texts drawn from the game's own data (the build's
// two archives, mounted as the program mounts them) on Mesa under a real X
// server, in the game's 768 x 1024 window and 3072 x 4096 viewport, and
// read back: every captioned widget shows its caption's ink in the middle
// of its button sprite, and a text with a zone keeps its lines inside the
// zone as drawn. A screenshot of each page is left beside the test.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/project/class_table.h"
#include "game/project/menu_places.h"
#include "game/widgets/caption_fit.h"
#include "game/widgets/vivar_widgets.h"
#include "platform/gl/gl_table.h"
#include "render/vadurov.h"
#include "scene/camera/camera.h"
#include "scene/text/sprite_array.h"
#include "scene/text/text_item.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"
#include "tests/scene/game_data_x11.h"

namespace {

const int kWidth = kGameDataWidth, kHeight = kGameDataHeight;

// The window read back once, top row first.
class Pixels : public GameDataPixels {
 public:
  // The letters' white (their outline is dark; no sprite here is white).
  bool IsInk(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return false;
    const uint8_t* p = At(x, y);
    return p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
  }
  // The box of the ink inside [x0, x1) x [y0, y1); empty when none.
  struct Box {
    int left = kWidth, top = kHeight, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    float MidX() const { return (left + right) / 2.0f; }
    float MidY() const { return (top + bottom) / 2.0f; }
  };
  Box Ink(int x0, int y0, int x1, int y1) const {
    Box b;
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
        if (IsInk(x, y)) b.left = std::min(b.left, x), b.right = std::max(b.right, x),
                         b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    return b;
  }
};

class CaptionsX11 : public GameDataX11Test {
 protected:
  static void SetUpTestSuite() {
    OpenStage([] { VivarRegisterClasses(); });
  }

  zov_cTask* Make(const char* type, const core_cParam& params, float wx, float wy) {
    core_cParam p(params);
    p.SetField("PosX", std::to_string(static_cast<int>(SceneX(wx))).c_str());
    p.SetField("PosY", std::to_string(static_cast<int>(SceneY(wy))).c_str());
    zov_cTask* item = GameDataScreen::s_live->CreateChild("Item", type, 1, &p, 1, 0);
    if (item) page_.push_back(item);
    return item;
  }
};

// Each captioned member of the family, its caption at full size and, where
// the family has one, narrowed: the caption's ink lies inside the button's
// pill, its middle within 18% of the pill's height of the pill's middle and
// a few pixels of its centre line. Captions without descenders, so that
// the ink's box is the letters' body.
TEST_F(CaptionsX11, CaptionInkSitsInTheMiddleOfItsButton) {
  struct Case {
    const char* type;
    const char* text;
    float wx, wy;
    bool narrow;
    float spriteScaleX, spriteScaleY;  // of the 384 x 128 sprite, its pill 112 rows high
  } cases[] = {
      {"VivarMainButton", "Ok", 384, 80, false, 5, 3},
      {"VivarMainButton", "Create a new table", 384, 220, true, 5, 3},
      {"VivarMainButtonBleu", "Classement", 384, 360, false, 5, 3},
      {"VivarGameButton", "Garde", 200, 480, false, 3.8f, 1.7f},
      {"VivarGameButton", "Garde contre", 570, 480, true, 3.8f, 1.7f},
      {"VivarPushButton", "Slam", 200, 580, false, 2.2f, 1.2f},
      {"VivarPushButton", "Encore une fois", 570, 580, true, 2.2f, 1.2f},
      {"VivarLobbyButton", "500 POINTS\\nROBOT0\\nROBOT1", 384, 800, false, 7, 5},
  };
  std::vector<VivarCaptionButton*> buttons;
  for (const Case& c : cases) {
    core_cParam p;
    p.SetField("Text", "Table");
    auto* b = dynamic_cast<VivarCaptionButton*>(Make(c.type, p, c.wx, c.wy));
    ASSERT_NE(b, nullptr) << c.type;
    // Set again as the screens set them after creation, except where the
    // narrowing (decided at creation) is the point.
    if (std::string(c.type) == "VivarLobbyButton") {
      b->SetText(c.text);
    } else {
      b->Destroy();
      page_.pop_back();
      p.SetField("Text", c.text);
      b = dynamic_cast<VivarCaptionButton*>(Make(c.type, p, c.wx, c.wy));
      ASSERT_NE(b, nullptr) << c.type;
      EXPECT_EQ(b->IsNarrow(), c.narrow) << c.text;
    }
    buttons.push_back(b);
  }
  Pixels pixels;
  ShowPage("widgets_captions_x11.png", &pixels);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.type) + " \"" + c.text + "\"");
    const float half = c.spriteScaleY * 56 / 4, halfWidth = std::min(180.0f, c.spriteScaleX * 192 / 4);
    // Look beyond the pill (not as far as the next button): ink above or
    // below it counts against it.
    const Pixels::Box ink =
        pixels.Ink(static_cast<int>(c.wx - halfWidth), static_cast<int>(c.wy - 1.6f * half),
                   static_cast<int>(c.wx + halfWidth), static_cast<int>(c.wy + 1.6f * half));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.top, c.wy - half) << "ink above the pill";
    EXPECT_LE(ink.bottom, c.wy + half) << "ink below the pill";
    EXPECT_NEAR(ink.MidY(), c.wy, 2 * half * 0.18f);
    // Across, the line's width counts the spacing after its last letter and
    // the letters' own side bearings: a little to the left.
    EXPECT_NEAR(ink.MidX(), c.wx, 12.0f);
  }
}

// A text with a zone as the screens make them (letter spacing 6, centred,
// scaled): its lines break inside the zone, which the item's scale makes
// as wide on screen as zone x scale, and every line's ink stays inside it.
TEST_F(CaptionsX11, WrappedTextInkStaysInsideItsZone) {
  struct Case {
    const char* text;
    int zoneWidth;
    float scale;
    float wx, wy;
  } cases[] = {
      {"The server does not answer. Check your connection.", 1000, 2.4f, 384, 200},
      {"The Vivar card game: three robots or four players online", 1000, 2.8f, 384, 520},
      {"Vivar is played by four with 78 cards: the four suits, 21 trumps and the Excuse.", 1280, 2.0f, 384, 820},
  };
  std::vector<zov_c2DText*> texts;
  for (const Case& c : cases) {
    core_cParam p;
    p.SetField("Fnt", "fira");
    auto* t = dynamic_cast<zov_c2DText*>(Make("2DText", p, c.wx, c.wy));
    ASSERT_NE(t, nullptr);
    t->SetInterChar(6);
    t->SetJustify(ZOV_JUSTIFY_CENTRE, ZOV_JUSTIFY_CENTRE);
    t->GetRenderNode()->SetScale(c.scale, c.scale);
    t->SetZoneSize(static_cast<uint16_t>(c.zoneWidth), 2000);
    t->SetText(c.text, true);
    texts.push_back(t);
  }
  Pixels pixels;
  ShowPage("widgets_wrapped_text_x11.png", &pixels);
  for (size_t i = 0; i < texts.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.text);
    EXPECT_GT(texts[i]->GetTextHeight(), 0) << "laid out on one line";
    EXPECT_LE(texts[i]->GetTextWidth(), c.zoneWidth);
    const float half = c.zoneWidth * c.scale / 4 / 2;
    const Pixels::Box ink = pixels.Ink(0, static_cast<int>(c.wy - 60), kWidth, static_cast<int>(c.wy + 200));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, c.wx - half);
    EXPECT_LE(ink.right, c.wx + half);
    EXPECT_GT(ink.left, 0);
    EXPECT_LT(ink.right, kWidth - 1);
    // More than one line of ink.
    EXPECT_GT(ink.bottom - ink.top, texts[i]->GetFont(0)->GetItemHeight() * c.scale / 4 / 2);
  }
}

// The settings screen's sound box and its label in the three languages
// whose "Mute" ran into the blink box, made as the screen makes them (the
// label justified left at the labels' scale, then fitted to its room), a
// row apart: the label's ink starts right of its box and ends before the
// blink box's frame (its room ends half a box earlier), within its room's
// height around the box's row.
TEST_F(CaptionsX11, CheckBoxLabelEndsBeforeTheNextBox) {
  const char* const labels[] = {"Geluid_uit", "Sem_som", "Silencio"};  // as the dictionaries hold them
  const float rowStep = 600;  // virtual units between the rows
  std::vector<float> rows;
  for (size_t i = 0; i < sizeof labels / sizeof labels[0]; ++i) {
    const float dy = rowStep * static_cast<float>(i);
    core_cParam box;
    box.SetField("Spr", "bouton_tick");
    box.SetField("Frame", "0");
    ASSERT_NE(Make("VivarTickButton", box, VivarSettingsSoundBox.x / 4, (VivarSettingsSoundBox.y + dy) / 4), nullptr);
    core_cParam font;
    font.SetField("Fnt", "fira");
    auto* label = dynamic_cast<zov_c2DText*>(
        Make("2DText", font, VivarSettingsSoundLabel.x / 4, (VivarSettingsSoundLabel.y + dy) / 4));
    ASSERT_NE(label, nullptr);
    label->SetInterChar(6);
    label->SetJustify(ZOV_JUSTIFY_LEFT, ZOV_JUSTIFY_CENTRE);
    label->SetText(labels[i], false);
    const VivarLabelFit fit = vivar_FitLabelItem(label, SceneX(VivarSettingsSoundLabel.x / 4),
                                                 SceneY((VivarSettingsSoundLabel.y + dy) / 4), VivarSettingsLabelScale,
                                                 VivarSettingsSoundLabelRoom, VivarCheckLabelRoomHeight);
    EXPECT_TRUE(fit.fitted) << labels[i];
    rows.push_back((VivarSettingsSoundBox.y + dy) / 4);
  }
  Pixels pixels;
  ShowPage("widgets_check_box_labels_x11.png", &pixels);
  const float boxRight = (VivarSettingsSoundBox.x + VivarCheckBoxSize / 2) / 4;
  const float nextBoxLeft = (VivarSettingsBlinkBox.x - VivarCheckBoxSize / 2) / 4;
  const float halfRoom = VivarCheckLabelRoomHeight / 4 / 2;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(labels[i]);
    // From right of the box to well past the next box's place.
    const Pixels::Box ink = pixels.Ink(static_cast<int>(boxRight) + 1, static_cast<int>(rows[i] - 2 * halfRoom),
                                       kWidth, static_cast<int>(rows[i] + 2 * halfRoom));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, VivarSettingsSoundLabel.x / 4 - 2);
    EXPECT_LT(ink.right, nextBoxLeft);
    EXPECT_GE(ink.top, rows[i] - halfRoom);
    EXPECT_LE(ink.bottom, rows[i] + halfRoom);
  }
}

}  // namespace
