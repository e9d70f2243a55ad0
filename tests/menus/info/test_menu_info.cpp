// The information screens: the version screen by "Error" (Ok returns or
// opens the site and stays; Escape opens it and ends the program, once),
// "Format" toggles and saves and asks for error 2, the introduction's Ok
// opens the site and ends the program, the platform and game buttons open
// their links (through a recording opener).
#include "menus/info/menu_info.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <thread>

#include "../screen_fixture.h"
#include "core/files/save_store.h"
#include "menus/connect/menu_links.h"
#include "menus/info/info_links.h"
#include "platform/posix/host_dirs.h"
#include "platform/posix/host_open_url.h"
#include "scene/text/text_item.h"

namespace {

using screentest::ScreenTest;

// Exit codes the screens ask for, in order. The hook only records them, so the test process goes
// on after a screen "ends the program" and can check how often that happened; SetUp clears the
// list because it outlives each test.
std::vector<int> g_Exits;
void RecordExit(int code) { g_Exits.push_back(code); }

// Fixture for one information screen type. Everything it swaps in (opener program, links, exit
// hook, context) is global, so SetUp installs it afresh and TearDown takes the three hooks back
// out.
template <class Screen>
class InfoScreen : public ScreenTest<Screen> {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder;
    // tests within one process reuse the name, as TearDown removes it.
    dir = std::filesystem::temp_directory_path() / ("vivar-info-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    log = (dir / "opened.txt").string();
    std::string script = (dir / "open-recorder").string();
    // The script appends its arguments as one line to the log, so one line is one opened link. The
    // stream is a temporary, closed at the end of this statement, so the script is complete before
    // anything runs it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" << log << "'\n";
    // A file made by ofstream has no execute permission, and without it the recorder could not be
    // started.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    host_SetOpenUrlProgram(script.c_str());
    // Starts from the current configuration so that fields not replaced below keep their values.
    // It is a member, so the pointer given to menus_SetLinks stays valid until TearDown withdraws
    // it.
    links = menus_Links();
    links.webSite = "https://site.test/";
    links.androidStore = "https://store.test/android";
    links.iosStore = "https://store.test/ios";
    menus_SetLinks(&links);
    menus_SetProgramExit(&RecordExit);
    g_Exits.clear();
    // Puts back the orientation and the rest of the context, which an earlier test may have
    // changed.
    vivar_ContextSetDefaults(&g_VivarContext, "LINinfo");
  }
  void TearDown() override {
    // The base goes first, while the recorder, the links and the exit hook are still in place; the
    // folder with the script goes last.
    ScreenTest<Screen>::TearDown();
    menus_SetProgramExit(nullptr);
    menus_SetLinks(nullptr);
    host_SetOpenUrlProgram(nullptr);
    std::filesystem::remove_all(dir);
  }
  // The links opened, waiting up to 5 s for count of them.
  std::vector<std::string> Opened(size_t count) {
    std::vector<std::string> lines;
    // The opener runs as its own process, so the log may be missing or short at first. After 500
    // tries of 10 ms the lines found so far are returned, and the caller's comparison fails
    // instead of hanging.
    for (int i = 0; i < 500; ++i) {
      // Each try reads the whole log again, so lines of the try before must not stay.
      lines.clear();
      std::ifstream in(log);
      for (std::string l; std::getline(in, l);) lines.push_back(l);
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lines;
  }
  std::string Text(zov_cTask* item) {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
    return text ? text->GetText().Text() : "<none>";
  }
  MenuLinkConfig links;
  std::filesystem::path dir;
  std::string log;
};

using VersionScreen = InfoScreen<MenuVersion>;

TEST_F(VersionScreen, WithErrorOkReturnsToTheMainMenu) {
  Pool();
  core_cParam params;
  menu_ParamSetInt(params, "Error", 1);
  Open(&g_MenuVersionCreator, "MenuVersion", &params);
  EXPECT_EQ(Text(screen->text), "TR102");
  EXPECT_EQ(gui_IsItemNodeActive(screen->picture), 0);
  screen->OnButton(screen->okButton);
  EscapeFrames(2);
  // One entry is Ok's and the other Escape's, though Escape runs over two frames.
  EXPECT_EQ(parent->Screens(), (std::vector<std::string>{"MenuPrincipal", "MenuPrincipal"}));
  EXPECT_TRUE(g_Exits.empty());
}

TEST_F(VersionScreen, NewVersionOkOpensTheSiteAndEscapeEndsTheProgramOnce) {
  Open(&g_MenuVersionCreator, "MenuVersion");
  EXPECT_EQ(Text(screen->text), "TR101");
  screen->OnButton(screen->okButton);
  // Waits for Ok's link before Escape, so the second line further down belongs to Escape.
  EXPECT_EQ(Opened(1), std::vector<std::string>{"https://site.test/"});
  EXPECT_TRUE(g_Exits.empty());
  EscapeFrames(3);
  EXPECT_EQ(Opened(2).size(), 2u);
  // A single 0 after three Escape frames is what shows the ending happens once; Opened(2) returns
  // as soon as it sees two lines.
  EXPECT_EQ(g_Exits, std::vector<int>{0});
  EXPECT_TRUE(parent->switches.empty());
}

using OrientationScreen = InfoScreen<MenuScreen>;

TEST_F(OrientationScreen, FormatTogglesSavesAndAsksForMessageTwo) {
  const char kStore[] = "vivar_test_info_screen.bin";
  char program[1024];
  if (!vrGetProgramDir(program)) program[0] = 0;
  std::string store = std::string(program) + kStore;
  std::remove(store.c_str());
  // The ".prev" file goes too, so that nothing of an earlier run can be loaded and the context is
  // reported missing.
  std::remove((store + ".prev").c_str());
  ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, "LINinfo", "tests", 0));
  Open(&g_MenuScreenCreator, "MenuScreen");
  EXPECT_EQ(Param(screen->formatButton, "Text"), "TR123");
  screen->Update();
  EXPECT_EQ(Y(screen->title), 780.0f);
  screen->OnButton(screen->formatButton);
  ASSERT_EQ(parent->switches.size(), 1u);
  EXPECT_EQ(parent->switches[0].screen, "MenuError");
  EXPECT_EQ(parent->switches[0].error, 2);
  EXPECT_EQ(g_VivarContext.landscape, 1);
  // Positions are read after another Update: the title moves from 780 in portrait to 580 in
  // landscape.
  screen->Update();
  EXPECT_EQ(Y(screen->title), 580.0f);
  EXPECT_EQ(Y(screen->quitButton), 3336.0f);
  // The next start opens in landscape.
  vrMemcardShutdown();
  // Cleared by hand, so the 1 expected after loading can only come from the store.
  g_VivarContext.landscape = 0;
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, "LINinfo", "tests", 0));
  EXPECT_EQ(g_VivarContext.landscape, 1);
  vrMemcardShutdown();
  std::remove(store.c_str());
  std::remove((store + ".prev").c_str());
  EscapeFrames(2);
  EXPECT_EQ(parent->Screens(), (std::vector<std::string>{"MenuError", "MenuPrincipal"}));
}

// The table settings' "Screen" after a save that failed again on their way
// out: the orientation screen tries it and tells the failure at its notice;
// the main menu tries it again.
TEST_F(OrientationScreen, ASaveLeftUntoldIsToldHere) {
  // A plain file of this name is made and then used as a folder in the store's path, so every save
  // fails.
  const char kBlocked[] = "vivar_test_info_screen.blocked";
  char program[1024];
  if (!vrGetProgramDir(program)) program[0] = 0;
  const std::string blocked = std::string(program) + kBlocked;
  std::FILE* f = std::fopen(blocked.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_EQ(VivarContextMissing,
            vivar_LoadContext((std::string(kBlocked) + "/vivar.bin").c_str(), "LINinfo", "tests", 0));
  vivar_NoteUntoldSave(VR_MEMCARD_CANNOT_WRITE);
  Open(&g_MenuScreenCreator, "MenuScreen");
  // Opening alone shows no notice; the first Update brings it.
  EXPECT_EQ(screen->saveNotice.Text(), nullptr);
  screen->Update();
  ASSERT_NE(screen->saveNotice.Text(), nullptr);
  EXPECT_EQ(Text(screen->saveNotice.Text()), kMenuSaveFailedLeaveKey);
  // The failure stays noted although this screen shows it, since the new try failed too.
  EXPECT_TRUE(vivar_UntoldSaveFailed());
  EXPECT_TRUE(parent->switches.empty());
  // The note is global and would otherwise reach the next test.
  vivar_NoteUntoldSave(VR_MEMCARD_OK);
  vrMemcardShutdown();
  std::remove(blocked.c_str());
}

using IntroScreen = InfoScreen<MenuIntro>;

TEST_F(IntroScreen, OkOpensTheSiteThenEndsTheProgram) {
  menus_SetIntroText("Bienvenue");
  Open(&g_MenuIntroCreator, "MenuIntro");
  EXPECT_EQ(Param(screen->logo, "Spr"), "background");
  EXPECT_EQ(Text(screen->text), "Bienvenue");
  screen->OnButton(screen->okButton);
  EXPECT_EQ(Opened(1), std::vector<std::string>{"https://site.test/"});
  EXPECT_EQ(g_Exits, std::vector<int>{0});
  // The text is global as well, so it is withdrawn for later tests.
  menus_SetIntroText(nullptr);
}

using FriendsScreen = InfoScreen<MenuFriends>;

TEST_F(FriendsScreen, PlatformButtonsOpenTheirLinks) {
  Open(&g_MenuFriendsCreator, "MenuFriends");
  for (zov_cTask* b : screen->platformButtons) screen->OnButton(b);
  screen->OnButton(screen->okButton);
  std::vector<std::string> opened = Opened(5);
  std::sort(opened.begin(), opened.end());  // the openers run side by side
  // Sorted, the site's links come before the stores', as "si" sorts before "st".
  EXPECT_EQ(opened, (std::vector<std::string>{"https://site.test/", "https://site.test/", "https://site.test/",
                                              "https://store.test/android", "https://store.test/ios"}));
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  EXPECT_STREQ(screen->platformButtons[1]->GetName().Text(), "AppleIcon");
}

using OthersScreen = InfoScreen<MenuOthers>;

TEST_F(OthersScreen, GameButtonsOpenTheSite) {
  // Set before Open and after SetUp's defaults, which would overwrite it.
  g_VivarContext.landscape = 1;
  Open(&g_MenuOthersCreator, "MenuOthers");
  EXPECT_EQ(Y(screen->okButton), 3276.0f);
  screen->OnButton(screen->gameButtons[3]);
  screen->OnButton(screen->okButton);
  // Two buttons are pressed but one link is expected: the game button opens the site, and Ok only
  // goes back to the main menu.
  EXPECT_EQ(Opened(1), std::vector<std::string>{"https://site.test/"});
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
}

}  // namespace
