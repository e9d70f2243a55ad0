// The game's data drawn by the scene framework on Mesa under a real X
// server, for a person to look over: contact pages of every frame of every
// frame set the game loads and of texts in its three fonts, in the game's
// 768 x 1024 window and "ViewPortBook" viewport (target 3072 x 4096). The
// data comes from the build's two archives, mounted as the program mounts
// them: the static archive from memory, then "resource.dat". Cards are
// shown as the game's card items show them: an animated item on "vivar" at
// scale 2 turned a quarter turn; each must come out upright, which is
// proved against the data maker's own upright drawing of the card. Every
// page is written as a screenshot beside the test.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/params/profile.h"
#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/items/render_item.h"
#include "scene/resources/res_registry.h"
#include "scene/text/sprite_array.h"
#include "scene/text/text_item.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"
#include "tests/scene/game_data_x11.h"
#include "tools/datamaker/cards.h"
#include "tools/datamaker/glyphs.h"

namespace {

const int kWidth = kGameDataWidth;
const int kClearR = kGameDataClearR, kClearG = kGameDataClearG, kClearB = kGameDataClearB;

// Frame sets the game loads, with the frames each has, cards aside.
std::vector<std::pair<std::string, int>> FrameSets() {
  std::vector<std::pair<std::string, int>> sets = {{"Interface", 12}};
  for (const char* two : {"bouton_rouge", "bouton_bleu", "bouton_vert", "bouton_violet", "bouton_tick",
                          "android_tick", "ios_tick", "linux_tick", "windows_tick", "osx_tick", "key", "large",
                          "space", "shift", "del", "ok"})
    sets.push_back({two, 2});
  for (const char* one :
       {"background", "blue",       "droplet",     "metal",        "tapis",        "woodtile",     "bluetile",
        "droptile",   "metaltile",  "tapistile",   "black",        "logo",         "warning",      "textbox",
        "recycle",    "up",         "fleche",      "home",         "button_home",  "Button_forum", "Button_add",
        "Button_moins", "paypal",   "android",     "ios",          "windows",      "linux",        "osx",
        "thumbup",    "wikipedia",  "new",         "bouton_1",     "bouton_2",     "bouton_3",     "reorg",
        "button_save", "button_ini", "refresh",    "loupe",        "triangle",     "finger",       "star",
        "button_pli", "novice",     "amateur",     "confirme",     "maitre",       "contrat",      "chien",
        "ingame",     "coupe",      "lobby",       "poignee",      "game_belote",  "game_solitaire",
        "game_dames", "game_bataille", "game_rami"})
    sets.push_back({one, 1});
  // The manual's pictures with words, one per language.
  for (const char* suffix : {"FR", "EN", "IT", "SP", "PO", "GE", "DA", "NO", "SW", "NL"})
    for (const char* worded : {"contrat", "lobby"}) sets.push_back({std::string(worded) + suffix, 1});
  return sets;
}

// The window read back once, top row first.
class Pixels : public GameDataPixels {
 public:
  bool IsClear(int x, int y) const {
    const uint8_t* p = At(x, y);
    return std::abs(p[0] - kClearR) <= 6 && std::abs(p[1] - kClearG) <= 6 && std::abs(p[2] - kClearB) <= 6;
  }
};

class ContactSheetX11 : public GameDataX11Test {
 protected:
  static void SetUpTestSuite() { OpenStage(nullptr); }

  zov_c2DItemEx* Sprite(const std::string& name, int frame, float wx, float wy, float scale, int rotation) {
    core_cParam p;
    p.SetField("Spr", name.c_str());
    p.SetField("Frame", std::to_string(frame).c_str());
    p.SetField("PosX", std::to_string(static_cast<int>(SceneX(wx))).c_str());
    p.SetField("PosY", std::to_string(static_cast<int>(SceneY(wy))).c_str());
    p.SetField("Rotate", std::to_string(rotation).c_str());
    auto* item = dynamic_cast<zov_c2DItemEx*>(GameDataScreen::s_live->CreateChild("Sprite", "2DItemEx", 1, &p, 1, 0));
    if (item) {
      item->GetRenderNode()->SetScale(scale, scale);
      page_.push_back(item);
    }
    return item;
  }
  // A line of text centred on (wx, wy), 'scale' scene units a texel.
  zov_c2DText* Text(const char* font, const std::string& text, float wx, float wy, float scale) {
    core_cParam p;
    p.SetField("Fnt", font);
    p.SetField("JustifyX", "2");
    p.SetField("PosX", std::to_string(static_cast<int>(SceneX(wx))).c_str());
    p.SetField("PosY", std::to_string(static_cast<int>(SceneY(wy))).c_str());
    auto* t = dynamic_cast<zov_c2DText*>(GameDataScreen::s_live->CreateChild("Text", "2DText", 1, &p, 1, 0));
    if (t) {
      t->GetRenderNode()->SetScale(scale, scale);
      t->SetText(text.c_str(), false);
      page_.push_back(t);
    }
    return t;
  }
};

// Mean difference per channel (0..255) between the card drawn on screen,
// its top left at window (left, top), 2 texels a pixel, and a picture of
// it; the rim (rounded corners, shadow) is left out.
double CardDifference(const Pixels& pixels, float left, float top, const datamaker::Canvas& card) {
  const int margin = 8;
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(top) + margin; y < static_cast<int>(top + card.Height() / 2.0f) - margin; ++y)
    for (int x = static_cast<int>(left) + margin; x < static_cast<int>(left + card.Width() / 2.0f) - margin; ++x) {
      const int u = std::min(card.Width() - 1, static_cast<int>((x + 0.5f - left) * 2));
      const int v = std::min(card.Height() - 1, static_cast<int>((y + 0.5f - top) * 2));
      const datamaker::Color& c = card.At(u, v);
      const uint8_t* p = pixels.At(x, y);
      // The picture over the clear colour.
      const float want[3] = {c.r * c.a * 255 + kClearR * (1 - c.a), c.g * c.a * 255 + kClearG * (1 - c.a),
                             c.b * c.a * 255 + kClearB * (1 - c.a)};
      for (int k = 0; k < 3; ++k) sum += std::fabs(p[k] - want[k]);
      n += 3;
    }
  return n ? sum / n : 255;
}

// Cards as the game shows them: frame c - 1 of "vivar", turned a quarter
// turn (1024 of 4096), at scale 2 (the 150 x 270 card 75 x 135 pixels).
// Each must match the data maker's upright drawing of the card, and match
// it much better than the same drawing turned over.
TEST_F(ContactSheetX11, CardsComeOutUprightAsTheGameTurnsThem) {
  std::string error;
  ASSERT_TRUE(datamaker::GlyphsInit(&error)) << error;
  const float kPitchX = 76, kPitchY = 170;
  for (int first : {1, 41}) {
    const int last = std::min(first + 39, static_cast<int>(datamaker::kCardFrames));
    std::vector<std::pair<float, float>> centres;
    for (int c = first; c <= last; ++c) {
      const int i = c - first;
      const float wx = kWidth / 2.0f + (i % 10 - 4.5f) * kPitchX;
      const float wy = 250 + (i / 10) * kPitchY;
      zov_c2DItemEx* card = Sprite("vivar", c - 1, wx, wy, 2.0f, 1024);
      ASSERT_NE(card, nullptr) << c;
      auto* frames = dynamic_cast<zov_cFrameSetEx*>(card->GetFrameSet());
      ASSERT_NE(frames, nullptr) << c;
      // Stored sideways.
      EXPECT_EQ(frames->GetFrameWidth(), datamaker::kCardHeight) << c;
      EXPECT_EQ(frames->GetFrameHeight(), datamaker::kCardWidth) << c;
      centres.push_back({wx, wy});
    }
    const std::string title = first == 1 ? "Cartes 1 - 40 : couleurs" : "Cartes 41 - 79 : atouts, Excuse, dos";
    ASSERT_NE(Text("firaBold", title, kWidth / 2.0f, 80, 2.0f), nullptr);
    Pixels pixels;
    ShowPage(first == 1 ? "contact_sheet_cards_1.png" : "contact_sheet_cards_2.png", &pixels);
    double upright = 0, turned = 0;
    for (int c = first; c <= last; ++c) {
      SCOPED_TRACE("card " + std::to_string(c));
      const datamaker::Canvas card = datamaker::DrawCard(c);
      const float left = centres[c - first].first - card.Width() / 4.0f;
      const float top = centres[c - first].second - card.Height() / 4.0f;
      const double u = CardDifference(pixels, left, top, card);
      const double t = CardDifference(pixels, left, top, card.TurnedLeft().TurnedLeft());
      EXPECT_LT(u, c == datamaker::kCardBack ? 16.0 : 12.0) << "turned over: " << t;
      EXPECT_LT(u, t);
      // Just outside its long sides: the clear colour (upright, not lying).
      EXPECT_TRUE(pixels.IsClear(static_cast<int>(centres[c - first].first), static_cast<int>(top) - 4));
      EXPECT_TRUE(pixels.IsClear(static_cast<int>(centres[c - first].first),
                                 static_cast<int>(top + card.Height() / 2.0f) + 4));
      upright += u;
      turned += t;
    }
    std::printf("\ncards %d-%d: mean difference upright %.2f, turned over %.2f\n", first, last,
                upright / (last - first + 1), turned / (last - first + 1));
    EXPECT_LT(upright * 3, turned);
    TearDown();
  }
  datamaker::GlyphsDone();
}

// Every frame of every other frame set, each fitted into a cell of its page
// (never enlarged) with its name and frame under it.
TEST_F(ContactSheetX11, EveryFrameOfEveryFrameSet) {
  std::vector<std::pair<std::string, int>> frames;
  for (const auto& set : FrameSets())
    for (int f = 0; f < set.second; ++f) frames.push_back({set.first, f});
  ASSERT_EQ(frames.size(), 12u + 16 * 2 + 58 + 2 * 10);
  const int kColumns = 6, kRows = 6, kCell = 128, kCellY = 160, kFit = 108;
  int page = 0;
  for (size_t first = 0; first < frames.size(); first += kColumns * kRows, ++page) {
    struct Placed {
      std::string name;
      int x0, y0, x1, y1;
    };
    std::vector<Placed> placed;
    for (size_t i = first; i < std::min(frames.size(), first + kColumns * kRows); ++i) {
      const int cell = static_cast<int>(i - first);
      const float cx = kCell / 2.0f + (cell % kColumns) * kCell;
      const float cy = 40 + kFit / 2.0f + (cell / kColumns) * kCellY;
      const std::string label = frames[i].first + ":" + std::to_string(frames[i].second);
      zov_c2DItemEx* item = Sprite(frames[i].first, frames[i].second, cx, cy, 1.0f, 0);
      ASSERT_NE(item, nullptr) << label;
      auto* set = dynamic_cast<zov_cFrameSetEx*>(item->GetFrameSet());
      ASSERT_NE(set, nullptr) << label;
      ASSERT_GT(set->GetFrameCount(), frames[i].second) << label;
      const int w = set->GetFrameWidth(), h = set->GetFrameHeight();
      ASSERT_GT(w, 0) << label;
      ASSERT_GT(h, 0) << label;
      // Pixels a texel: at most one.
      const float fit = std::min(1.0f, std::min(static_cast<float>(kFit) / w, static_cast<float>(kFit) / h));
      item->GetRenderNode()->SetScale(4 * fit, 4 * fit);
      // Drawn round its hotspot: centre the frame in its cell.
      item->GetRenderNode()->SetPos(SceneX(cx) + 4 * fit * (set->GetOffsetX() - w / 2.0f),
                                    SceneY(cy) + 4 * fit * (set->GetOffsetY() - h / 2.0f));
      placed.push_back({label, static_cast<int>(cx - w * fit / 2), static_cast<int>(cy - h * fit / 2),
                        static_cast<int>(cx + w * fit / 2), static_cast<int>(cy + h * fit / 2)});
      // The text engine takes '_' for a blank that holds words together.
      std::string shown = label;
      std::replace(shown.begin(), shown.end(), '_', '-');
      ASSERT_NE(Text("fira", shown, cx, cy + kFit / 2.0f + 14, 1.0f), nullptr);
    }
    Pixels pixels;
    const std::string shot = "contact_sheet_sprites_" + std::to_string(page + 1) + ".png";
    ShowPage(shot.c_str(), &pixels);
    // Each frame shows: most of its rectangle is drawn over, and nothing
    // of it spills a few pixels past it.
    for (const Placed& p : placed) {
      int drawn = 0, total = 0;
      for (int y = p.y0 + 1; y < p.y1 - 1; ++y)
        for (int x = p.x0 + 1; x < p.x1 - 1; ++x, ++total) drawn += !pixels.IsClear(x, y);
      EXPECT_GT(drawn * 10, total) << p.name << ": " << drawn << " of " << total;
      for (int x = p.x0; x < p.x1; x += 4) {
        EXPECT_TRUE(pixels.IsClear(x, p.y0 - 4)) << p.name << " above at " << x;
      }
    }
    TearDown();
  }
}

// Texts in the three fonts: every letter the dictionaries use and a few of
// the game's own sentences from the French dictionary, at the game's sizes.
TEST_F(ContactSheetX11, TextsInTheThreeFonts) {
  const char* fonts[3] = {"fira", "firaBold", "firaBlack"};
  // Latin-1, as the fonts are indexed.
  const std::string lines[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
      "abcdefghijklmnopqrstuvwxyz",
      "0123456789 .,;:!?'\"()-+*/%&#@",
      "\xE0\xE2\xE4\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF4\xF6\xF9\xFB\xFC\xF1\xDF \xC0\xC9\xC8\xC7\xD6\xDC\xC5\xE5\xF8\xE6",
  };
  float y = 40;
  std::vector<std::pair<zov_c2DText*, float>> texts;
  auto line = [&](const char* font, const std::string& text, float scale, float advance) {
    texts.push_back({Text(font, text, kWidth / 2.0f, y, scale), y});
    y += advance;
  };
  for (const char* font : fonts) {
    line(font, std::string("\"") + font + "\"", 1.6f, 30);
    for (const std::string& l : lines) line(font, l, 1.6f, 28);
    // Two of the game's prompts (TR030, TR007), as the game's texts show them.
    line(font, core_DicoGetText("TR030"), 2.0f, 36);
    line(font, core_DicoGetText("TR007"), 2.0f, 50);
  }
  for (const auto& t : texts) ASSERT_NE(t.first, nullptr);
  Pixels pixels;
  ShowPage("contact_sheet_fonts.png", &pixels);
  for (const auto& entry : texts) {
    zov_c2DText* t = entry.first;
    SCOPED_TRACE(t->GetText().Text());
    // Every letter placed ("_" is a blank too), the line within the window.
    size_t letters = 0;
    for (const char* p = t->GetText().Text(); *p; ++p) letters += *p != ' ' && *p != '_';
    EXPECT_EQ(t->GetLettersShown(), letters);
    const float width = t->GetTextWidth() * t->GetRenderNode()->GetScaleX() / 4;
    EXPECT_LT(width, kWidth - 20);
    // Light ink along the line's middle (the middle of the letters' box,
    // which hangs from the text's place), across most of its width.
    const int middle = static_cast<int>(
        entry.second + t->GetFont(0)->GetItemHeight() / 2.0f * t->GetRenderNode()->GetScaleY() / 4);
    int lit = 0, columns = 0;
    for (int x = static_cast<int>(kWidth / 2 - width / 2); x < static_cast<int>(kWidth / 2 + width / 2); ++x) {
      ++columns;
      for (int dy = -6; dy <= 6; ++dy) {
        const uint8_t* p = pixels.At(x, middle + dy);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
          ++lit;
          break;
        }
      }
    }
    EXPECT_GT(lit * 3, columns) << lit << " of " << columns;
  }
}

}  // namespace
