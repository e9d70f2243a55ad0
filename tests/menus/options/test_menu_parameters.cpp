// The table settings screen: "Add" and "Sub" stop at the shown paces 10 and
// 1, the boxes toggle the context, a tile rebuilds the screen on its
// backdrop with the fade colour, Escape saves once and the new backdrop is
// in the store; a failed save is told, tried again on the way out, and
// handed on when it fails again; a save left untold is told here.
#include "menus/options/menu_parameters.h"

#include <cstdio>

#include "../screen_fixture.h"
#include "core/files/save_store.h"
#include "platform/posix/host_dirs.h"
#include "scene/device/fade_words.h"
#include "scene/text/text_item.h"

namespace {

using screentest::ScreenTest;
const char kStore[] = "vivar_test_parameters.bin";
const char kDevice[] = "LINparams";

class ParametersScreen : public ScreenTest<MenuParameters> {
 protected:
  void SetUp() override {
    char dir[1024];
    if (!vrGetProgramDir(dir)) dir[0] = 0;
    path = std::string(dir) + kStore;
    std::remove(path.c_str());
    std::remove((path + ".prev").c_str());
    ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
  }
  void TearDown() override {
    ScreenTest<MenuParameters>::TearDown();
    vrMemcardShutdown();
    std::remove(path.c_str());
    std::remove((path + ".prev").c_str());
  }
  // The store opened where it cannot be written (a file stands where its
  // folder should be); the file's path, to remove.
  std::string BlockStore() {
    const std::string blocked = path + ".blocked";
    std::FILE* f = std::fopen(blocked.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
    vrMemcardShutdown();
    EXPECT_EQ(VivarContextMissing,
              vivar_LoadContext((std::string(kStore) + ".blocked/vivar.bin").c_str(), kDevice, "tests", 0));
    return blocked;
  }
  std::string PaceText() {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(screen->paceText);
    return text ? text->GetText().Text() : "<none>";
  }
  std::string path;
};

TEST_F(ParametersScreen, PaceStopsAtTenAndOne) {
  Open(&g_MenuParametersCreator, "MenuParameters");
  EXPECT_EQ(PaceText(), "TR144: 10");
  screen->OnButton(screen->addButton);
  EXPECT_EQ(g_VivarContext.robotDelay, 0);
  for (int i = 0; i < 12; ++i) screen->OnButton(screen->subButton);
  EXPECT_EQ(g_VivarContext.robotDelay, 9);
  EXPECT_EQ(PaceText(), "TR144: 1");
  screen->OnButton(screen->addButton);
  EXPECT_EQ(PaceText(), "TR144: 2");
  EXPECT_TRUE(parent->switches.empty());
}

TEST_F(ParametersScreen, BoxesToggleTheContext) {
  Open(&g_MenuParametersCreator, "MenuParameters");
  screen->OnButton(screen->soundTick);
  EXPECT_EQ(g_VivarContext.soundOn, 0);
  screen->OnButton(screen->blinkTick);
  EXPECT_EQ(g_VivarContext.blinkHeld, 1);
  screen->OnButton(screen->soundTick);
  EXPECT_EQ(g_VivarContext.soundOn, 1);
  EXPECT_STREQ(screen->soundTick->GetName().Text(), "Tick");
  EXPECT_STREQ(screen->blinkTick->GetName().Text(), "Clignote");
}

TEST_F(ParametersScreen, TileRebuildsOnItsBackdropAndEscapeSavesIt) {
  Open(&g_MenuParametersCreator, "MenuParameters");
  EXPECT_EQ(Param(screen->logo, "Spr"), "background");
  EXPECT_FLOAT_EQ(g_FadeColor.r, 195 / 255.0f);
  screen->OnButton(screen->tileButtons[2]);  // the "droplet" tile, itself named "blue"
  EXPECT_STREQ(screen->tileButtons[2]->GetName().Text(), "blue");
  EXPECT_EQ(g_VivarContext.backdrop, 2);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuParameters"});
  // Rebuilt on the new backdrop.
  parent->Destroy();
  delete parent;
  parent = nullptr;
  delete scene;
  scene = nullptr;
  core_SetCurrentScene(nullptr);
  glfwTerminate();
  Open(&g_MenuParametersCreator, "MenuParameters");
  EXPECT_EQ(Param(screen->logo, "Spr"), "droplet");
  EXPECT_FLOAT_EQ(g_FadeColor.g, 171 / 255.0f);
  EscapeFrames(2);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  vrMemcardShutdown();
  g_VivarContext.backdrop = 0;
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(g_VivarContext.backdrop, 2);
}

TEST_F(ParametersScreen, ScreenQuitterAndTheHiddenButtons) {
  g_VivarContext.landscape = 1;
  Open(&g_MenuParametersCreator, "MenuParameters");
  screen->Update();
  EXPECT_EQ(Y(screen->tileButtons[0]), 900.0f);
  EXPECT_EQ(Y(screen->quitButton), 3336.0f);
  EXPECT_EQ(gui_IsItemNodeActive(screen->savedButton), 0);
  EXPECT_EQ(gui_IsItemNodeActive(screen->connectButton), 0);
  screen->OnButton(screen->screenButton);
  screen->OnButton(screen->quitButton);
  EXPECT_EQ(parent->Screens(), (std::vector<std::string>{"MenuScreen", "MenuPrincipal"}));
}

// A store that cannot be written (a file stands where its folder should
// be): the first way out shows the failure and stays, with the change kept
// in memory; the next one tries again and goes on, and the failure it can
// no longer show is handed on for the next screen to tell.
TEST_F(ParametersScreen, AFailedSaveIsShownAndTheNextWayOutGoesOn) {
  const std::string blocked = BlockStore();
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Quitter");
    if (parent) {
      ScreenTest<MenuParameters>::TearDown();
      parent = nullptr;
    }
    vivar_NoteUntoldSave(VR_MEMCARD_OK);
    Open(&g_MenuParametersCreator, "MenuParameters");
    const uint8_t sound = g_VivarContext.soundOn;
    screen->OnButton(screen->soundTick);
    auto leave = [&] {
      if (escape) {
        // Released in one frame, then a frame with no key.
        EscapeFrames(1);
        vrKeyFlush();
        screen->Update();
      } else {
        screen->OnButton(screen->quitButton);
      }
    };
    leave();
    EXPECT_TRUE(parent->Screens().empty());
    ASSERT_NE(screen->saveNotice.Text(), nullptr);
    EXPECT_EQ(std::string(screen->saveNotice.Text()->GetText().Text()), kMenuSaveFailedLeaveKey);
    EXPECT_EQ(g_VivarContext.soundOn, sound ^ 1);
    EXPECT_FALSE(vivar_UntoldSaveFailed()) << "the screen still shows it";
    leave();
    EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
    EXPECT_TRUE(vivar_UntoldSaveFailed()) << "failed again on the way out and told nowhere";
  }
  vivar_NoteUntoldSave(VR_MEMCARD_OK);
  std::remove(blocked.c_str());
}

// A save another screen left untold (the orientation's way here, or the
// main menu's own way out) is tried when the screen shows: a failure is
// told at its notice, a save that lands clears it with nothing shown.
TEST_F(ParametersScreen, ASaveLeftUntoldIsTriedAndAFailureTold) {
  for (bool storeWorks : {true, false}) {
    SCOPED_TRACE(storeWorks ? "the store works" : "the store cannot be written");
    std::string blocked;
    if (!storeWorks) blocked = BlockStore();
    g_VivarContext.soundOn = 0;
    vivar_NoteUntoldSave(VR_MEMCARD_CANNOT_WRITE);
    Open(&g_MenuParametersCreator, "MenuParameters");
    screen->Update();
    EXPECT_EQ(vivar_UntoldSaveFailed(), !storeWorks);
    if (storeWorks) {
      EXPECT_EQ(screen->saveNotice.Text(), nullptr);
      vrMemcardShutdown();
      g_VivarContext.soundOn = 1;
      ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
      EXPECT_EQ(g_VivarContext.soundOn, 0);
    } else {
      ASSERT_NE(screen->saveNotice.Text(), nullptr);
      EXPECT_EQ(std::string(screen->saveNotice.Text()->GetText().Text()), kMenuSaveFailedLeaveKey);
      // Shown once: the next frames do not try again.
      screen->Update();
      EXPECT_TRUE(screen->saveNotice.Failed());
      std::remove(blocked.c_str());
    }
    EXPECT_TRUE(parent->switches.empty());
    ScreenTest<MenuParameters>::TearDown();
    parent = nullptr;
    scene = nullptr;
  }
  vivar_NoteUntoldSave(VR_MEMCARD_OK);
}

}  // namespace
