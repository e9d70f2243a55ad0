// The language screen: a button stores its language, the dictionary speaks
// it before the switch to the main menu, the store keeps it; in landscape
// "Quitter" is hidden and Escape returns once. A failed save keeps the
// screen, and one that fails again on the way out is handed on.
#include "menus/language/menu_language.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../screen_fixture.h"
#include "core/files/save_store.h"
#include "platform/posix/host_dirs.h"
#include "scene/resources/dictionary.h"
#include "scene/text/text_item.h"
#include "tools/stringtable/string_table_writer.h"

namespace {

using screentest::ScreenTest;
const char kStore[] = "vivar_test_menu_language.bin";
const char kDevice[] = "LINlang";

class LanguageScreen : public ScreenTest<MenuLanguage> {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(testing::TempDir()) / ("vivar_menu_lang_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Write((dir / "Dico.bin").string(), "TR001\tOui\tYes\tSi\tSi\tSim\tJa\tJa\tJa\tJa\tJa\n");
    menus_SetDicoBase((dir / "Dico").string().c_str());
    char program[1024];
    if (!vrGetProgramDir(program)) program[0] = 0;
    store = std::string(program) + kStore;
    std::remove(store.c_str());
    std::remove((store + ".prev").c_str());
    ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
    core_DicoUnload();
  }
  void TearDown() override {
    ScreenTest<MenuLanguage>::TearDown();
    menus_SetDicoBase(nullptr);
    core_DicoUnload();
    vrMemcardShutdown();
    std::remove(store.c_str());
    std::remove((store + ".prev").c_str());
    std::filesystem::remove_all(dir);
  }
  void Write(const std::string& path, const std::string& source) {
    std::vector<stringtablewriter::Entry> entries;
    std::string error;
    ASSERT_TRUE(stringtablewriter::Parse(source, &entries, &error)) << error;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(stringtablewriter::Write(entries, &bytes, &error)) << error;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::path dir;
  std::string store;
};

TEST_F(LanguageScreen, ChoiceSpeaksAtOnceAndIsStored) {
  Open(&g_MenuLanguageCreator, "MenuLanguage");
  for (int i = 0; i < MenuLanguageButtons; ++i) EXPECT_STREQ(screen->languageButtons[i]->GetName().Text(), "Format");
  screen->OnButton(screen->languageButtons[2]);  // "TR153": German
  EXPECT_EQ(g_VivarContext.language, 6);
  EXPECT_STREQ(core_DicoGetText("TR001"), "Ja");
  screen->OnButton(screen->languageButtons[1]);  // English
  EXPECT_STREQ(core_DicoGetText("TR001"), "Yes");
  EXPECT_EQ(parent->Screens(), (std::vector<std::string>{"MenuPrincipal", "MenuPrincipal"}));
  vrMemcardShutdown();
  g_VivarContext.language = 0;
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(g_VivarContext.language, 2);
}

TEST_F(LanguageScreen, LandscapeHidesQuitterAndEscapeReturnsOnce) {
  g_VivarContext.landscape = 1;
  Open(&g_MenuLanguageCreator, "MenuLanguage");
  screen->Update();
  EXPECT_EQ(gui_IsItemNodeActive(screen->quitButton), 0);
  EXPECT_EQ(Y(screen->languageButtons[0]), 848.0f);
  EXPECT_EQ(Y(screen->languageButtons[5]), 3048.0f);
  EXPECT_EQ(Y(screen->title), 980.0f);
  EscapeFrames(2);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  EXPECT_EQ(g_VivarContext.language, 0);  // Escape saves nothing
}

// A store that cannot be written (a file stands where its folder should
// be): a choice is told and the screen stays, its title in the chosen
// language like the notice; the way out, or another choice, tries again
// and goes on, and the failure it can no longer show is handed on for the
// main menu to tell.
TEST_F(LanguageScreen, AChoiceThatFailsAgainOnTheWayOutIsHandedOn) {
  // The columns in the engine's order of languages.
  Write((dir / "Dico.bin").string(),
        "TR150\tLangue\tLanguage\tLingua\tIdioma\tIdioma\tSprache\tSprog\tSpråk\tSpråk\tTaal\n");
  const std::string blocked = store + ".blocked";
  std::FILE* f = std::fopen(blocked.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  vrMemcardShutdown();
  ASSERT_EQ(VivarContextMissing,
            vivar_LoadContext((std::string(kStore) + ".blocked/vivar.bin").c_str(), kDevice, "tests", 0));
  enum Leave { ByQuitter, ByEscape, ByAnotherChoice };
  for (Leave leave : {ByQuitter, ByEscape, ByAnotherChoice}) {
    SCOPED_TRACE(leave == ByQuitter ? "Quitter" : leave == ByEscape ? "Escape" : "another choice");
    if (parent) {
      ScreenTest<MenuLanguage>::TearDown();
      parent = nullptr;
    }
    vivar_NoteUntoldSave(VR_MEMCARD_OK);
    ASSERT_TRUE(core_DicoLoad((dir / "Dico").string().c_str(), 0));  // French
    Open(&g_MenuLanguageCreator, "MenuLanguage");
    auto* title = dynamic_cast<zov_c2DText*>(screen->title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(std::string(title->GetText().Text()), "Langue");
    screen->OnButton(screen->languageButtons[2]);  // German
    EXPECT_TRUE(parent->Screens().empty());
    ASSERT_NE(screen->saveNotice.Text(), nullptr);
    EXPECT_EQ(std::string(screen->saveNotice.Text()->GetText().Text()), kMenuSaveFailedLeaveKey);
    EXPECT_EQ(g_VivarContext.language, 6);
    EXPECT_EQ(std::string(title->GetText().Text()), "Sprache");
    EXPECT_FALSE(vivar_UntoldSaveFailed()) << "the screen still shows it";
    if (leave == ByQuitter) screen->OnButton(screen->quitButton);
    if (leave == ByEscape) EscapeFrames(2);
    if (leave == ByAnotherChoice) screen->OnButton(screen->languageButtons[1]);  // English
    EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
    EXPECT_TRUE(vivar_UntoldSaveFailed()) << "failed again on the way out and told nowhere";
  }
  vivar_NoteUntoldSave(VR_MEMCARD_OK);
  std::remove(blocked.c_str());
}

// A save another screen left untold is tried when the screen shows, and a
// failure told at its notice.
TEST_F(LanguageScreen, ASaveLeftUntoldIsToldHere) {
  const std::string blocked = store + ".blocked";
  std::FILE* f = std::fopen(blocked.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  vrMemcardShutdown();
  ASSERT_EQ(VivarContextMissing,
            vivar_LoadContext((std::string(kStore) + ".blocked/vivar.bin").c_str(), kDevice, "tests", 0));
  vivar_NoteUntoldSave(VR_MEMCARD_CANNOT_WRITE);
  Open(&g_MenuLanguageCreator, "MenuLanguage");
  EXPECT_EQ(screen->saveNotice.Text(), nullptr);
  screen->Update();
  ASSERT_NE(screen->saveNotice.Text(), nullptr);
  EXPECT_EQ(std::string(screen->saveNotice.Text()->GetText().Text()), kMenuSaveFailedLeaveKey);
  EXPECT_TRUE(vivar_UntoldSaveFailed());
  EXPECT_TRUE(parent->switches.empty());
  vivar_NoteUntoldSave(VR_MEMCARD_OK);
  std::remove(blocked.c_str());
}

}  // namespace
