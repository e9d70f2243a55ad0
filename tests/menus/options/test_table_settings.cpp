// The table settings' rules: the shown pace stays within 1..10, the sound
// box is ticked when the sound is off (a new context: unticked), the blink
// box follows blinkHeld; the backdrop table; the options screens' targets.
#include <gtest/gtest.h>

#include "menus/options/options_buttons.h"
#include "menus/options/table_settings.h"

namespace {

TEST(TableSettings, PaceRunsFromOneToTenAndStopsAtItsEnds) {
  VivarContext c;
  vivar_ContextSetDefaults(&c, "LINtest");
  EXPECT_EQ(menus_PaceShown(c), 10);  // delay 0: fastest
  EXPECT_FALSE(menus_PaceAdd(&c));    // "Add" at 10 changes nothing
  EXPECT_EQ(c.robotDelay, 0);
  char text[32];
  for (int shown = 9; shown >= 1; --shown) {
    EXPECT_TRUE(menus_PaceSub(&c));
    EXPECT_EQ(menus_PaceShown(c), shown);
    menus_PaceText(c, "Vitesse", text, sizeof text);
    EXPECT_EQ(std::string(text), "Vitesse: " + std::to_string(shown));
  }
  EXPECT_FALSE(menus_PaceSub(&c));  // "Sub" at 1 changes nothing
  EXPECT_EQ(c.robotDelay, 9);
  EXPECT_TRUE(menus_PaceAdd(&c));
  EXPECT_EQ(menus_PaceShown(c), 2);
}

TEST(TableSettings, SoundAndBlinkBoxes) {
  VivarContext c;
  vivar_ContextSetDefaults(&c, "LINtest");
  EXPECT_EQ(c.soundOn, 1);
  EXPECT_FALSE(menus_SoundBoxTicked(c));  // a new context: sound on, box clear
  menus_ToggleSound(&c);
  EXPECT_EQ(c.soundOn, 0);
  EXPECT_TRUE(menus_SoundBoxTicked(c));
  menus_ToggleSound(&c);
  EXPECT_FALSE(menus_SoundBoxTicked(c));

  EXPECT_FALSE(menus_BlinkBoxTicked(c));
  menus_ToggleBlink(&c);
  EXPECT_EQ(c.blinkHeld, 1);
  EXPECT_TRUE(menus_BlinkBoxTicked(c));
  c.blinkHeld = 7;  // a stored value other than 1 still reads as ticked, and clears
  EXPECT_TRUE(menus_BlinkBoxTicked(c));
  menus_ToggleBlink(&c);
  EXPECT_EQ(c.blinkHeld, 0);
}

TEST(TableSettings, BackdropsTilesAndFadeColours) {
  struct {
    const char *item, *tile, *sprite;
    int x;
    uint8_t r, g, b;
  } expected[] = {{"wood", "woodtile", "background", 1536, 195, 135, 83},
                  {"blue", "bluetile", "blue", 1024, 29, 42, 126},
                  {"blue", "droptile", "droplet", 2048, 112, 171, 61},
                  {"blue", "metaltile", "metal", 512, 65, 65, 65},
                  {"blue", "tapistile", "tapis", 2560, 8, 115, 57}};
  for (int i = 0; i < MenuBackdropCount; ++i) {
    const MenuBackdrop& b = menus_Backdrop(i);
    EXPECT_STREQ(b.tileItem, expected[i].item);
    EXPECT_STREQ(b.tileSprite, expected[i].tile);
    EXPECT_STREQ(menus_BackdropSprite(i), expected[i].sprite);
    EXPECT_EQ(b.portraitX, expected[i].x);
    EXPECT_EQ(b.landscapeX, expected[i].x);
    EXPECT_EQ(b.portraitY, 800);
    EXPECT_EQ(b.landscapeY, 900);
    const VivarBackdrop& look = VivarBackdropOf(i);
    EXPECT_EQ(look.fade[0], expected[i].r);
    EXPECT_EQ(look.fade[1], expected[i].g);
    EXPECT_EQ(look.fade[2], expected[i].b);
  }
  // A damaged stored backdrop draws the first one, never past the table.
  EXPECT_STREQ(menus_BackdropSprite(5), "background");
  EXPECT_STREQ(menus_BackdropSprite(-1), "background");
  EXPECT_STREQ(menus_Backdrop(VivarBackdropCount).tileSprite, "woodtile");
}

TEST(OptionsButtons, TargetsAndManualPages) {
  const MenuOptionButton* screen = menus_FindOptionButton(kMenuOptionsButtons, MenuOptionsButtons, "Screen");
  ASSERT_NE(screen, nullptr);
  EXPECT_STREQ(screen->target, "MenuLanguage");  // not the screen settings
  const char* targets[][2] = {{"Pseudo", "MenuPseudo"},         {"Classement", "MenuClassement"},
                              {"Parameters", "MenuParameters"}, {"Tuto", "MenuManualOptions"},
                              {"Quitter", "MenuPrincipal"}};
  for (auto& t : targets) {
    const MenuOptionButton* b = menus_FindOptionButton(kMenuOptionsButtons, MenuOptionsButtons, t[0]);
    ASSERT_NE(b, nullptr) << t[0];
    EXPECT_STREQ(b->target, t[1]);
    EXPECT_EQ(b->page, -1);
  }
  const MenuOptionButton* rules = menus_FindOptionButton(kMenuManualButtons, MenuManualButtons, "Pseudo");
  const MenuOptionButton* online = menus_FindOptionButton(kMenuManualButtons, MenuManualButtons, "Classement");
  ASSERT_TRUE(rules && online);
  EXPECT_STREQ(rules->target, "MenuTutorial");
  EXPECT_STREQ(online->target, "MenuTutorial");
  EXPECT_EQ(rules->page, 0);
  EXPECT_EQ(online->page, 1);
  EXPECT_EQ(menus_FindOptionButton(kMenuOptionsButtons, MenuOptionsButtons, "Logo"), nullptr);
  EXPECT_EQ(menus_FindOptionButton(kMenuOptionsButtons, MenuOptionsButtons, nullptr), nullptr);
}

}  // namespace
