// The rules' pages as laid out over the game's own fonts, in all ten
// languages and both orientations: no line begins with a mark that belongs
// to the word before it (":", ";", "?", "!", a closing guillemet: French
// spaces them with the blank that never breaks, "le Petit sec_: la donne
// est refaite.") and none ends with a lone opening guillemet, and every
// line stays between the window's sides.
// Every French page is written as a screenshot, in both orientations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "menus/tutorial/menu_tutorial.h"
#include "menus/tutorial/tutorial_pages.h"
#include "scene/items/item_2d.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"
#include "tests/scene/game_data_x11.h"

namespace {

// One laid-out line: its letters in order and its drawn sides.
struct Line {
  std::string letters;
  float left = 0, right = 0;
};

// The page is shown as written (no escapes): every byte but a blank or a
// "_" is a letter, placed in order.
std::vector<Line> LinesOf(zov_cTask* item) {
  std::vector<Line> lines;
  auto* text = dynamic_cast<zov_c2DText*>(item);
  if (!text || !text->GetRenderNode()) return lines;
  const zov_c2DItem* node = text->GetRenderNode();
  const float x = node->GetPosX(), scale = node->GetScaleX();
  const std::string shown = text->GetText().Text();
  int placed = 0;
  float y = 0;
  for (const char* c = shown.c_str(); *c && placed < text->GetLettersShown(); ++c) {
    if (*c == ' ' || *c == '_') continue;
    zov_cRenderItem* letter = text->GetLetter(placed++);
    if (!letter) break;
    if (lines.empty() || letter->GetPosY() != y) {
      lines.push_back({"", 1e9f, -1e9f});
      y = letter->GetPosY();
    }
    Line& line = lines.back();
    line.letters += *c;
    auto* glyph = dynamic_cast<zov_cFrameSetEx*>(letter->GetDevice());
    if (!glyph) continue;
    const float left = x + scale * (letter->GetPosX() - glyph->GetOffsetX());
    line.left = std::min(line.left, left);
    line.right = std::max(line.right, left + scale * glyph->GetFrameWidth());
  }
  return lines;
}

bool Closes(char c) {
  return c == ':' || c == ';' || c == '?' || c == '!' || static_cast<unsigned char>(c) == 0xBB;
}

class RulesLinesX11 : public GameDataX11Test {
 protected:
  static void SetUpTestSuite() {
    OpenStage([] {
      VivarRegisterClasses();
      core_RegisterCreator(&g_MenuTutorialCreator);
    });
  }
  void TearDown() override {
    g_VivarContext.landscape = 0;
    core_DicoSelectLanguage(0);
    GameDataX11Test::TearDown();
  }
};

TEST_F(RulesLinesX11, NoLineBeginsWithTheMarkOfTheWordBefore) {
  for (int landscape : {0, 1}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    g_VivarContext.landscape = landscape;
    core_cParam params;
    menu_ParamSetInt(params, "Page", MenuTutorialRules);
    auto* rules =
        dynamic_cast<MenuTutorial*>(GameDataScreen::s_live->CreateChild("Rules", "MenuTutorial", 1, &params, 1, 0));
    ASSERT_NE(rules, nullptr);
    page_.push_back(rules);
    const float windowLeft = landscape ? -512.0f : 0.0f, windowRight = landscape ? 3584.0f : 3072.0f;
    for (int language = 0; language < core_DicoLanguageCount(); ++language) {
      ASSERT_TRUE(core_DicoSelectLanguage(language));
      SCOPED_TRACE(core_DicoLanguageSuffix(language));
      for (int page = 0; page < MenuTutorialRulesPages; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        rules->page = page;
        rules->Update();
        auto* text = dynamic_cast<zov_c2DText*>(rules->pageText);
        ASSERT_NE(text, nullptr);
        const std::vector<Line> lines = LinesOf(rules->pageText);
        ASSERT_FALSE(lines.empty());
        for (const Line& line : lines) {
          ASSERT_FALSE(line.letters.empty());
          EXPECT_FALSE(Closes(line.letters.front())) << "a line begins \"" << line.letters << "\"";
          EXPECT_FALSE(line.letters.size() > 1 && static_cast<unsigned char>(line.letters.back()) == 0xAB)
              << "a line ends in an opening guillemet: \"" << line.letters << "\"";
          EXPECT_GE(line.left, windowLeft) << line.letters;
          EXPECT_LE(line.right, windowRight) << line.letters;
        }
        if (language == 0) {
          GameDataPixels pixels;
          ShowPage(("rules_fr_" + std::string(landscape ? "landscape" : "portrait") + "_page" +
                    std::to_string(page) + ".png")
                       .c_str(),
                   &pixels);
        }
      }
    }
    core_DicoSelectLanguage(0);
    rules->Destroy();
    page_.clear();
  }
}

}  // namespace
