// The screens that save, on a program folder the program cannot write,
// played by clicks in this process (the program keeps its store beside the
// test binary, in a folder of this test's own), with the local web service
// and ngircd: the nickname, the table settings (the sound box, then
// "Back"; and "Back" twice, told by the main menu), the language (German;
// and German then "Quit", told by the main menu), the rankings (and the
// rankings left at once, told by the main menu), the game's "Disk" and its
// leave, the promotion screen (French) and the orientation's "Format". Each
// shows the failure at its place, inside the window, in the language of the
// moment; the store's files are byte for byte as they were and nothing is
// added beside them; what the player chose stays in the program (but the
// orientation, put back); and the next save, once the folder can be written
// again, puts it in the store. Screenshots of each failure are left in the
// test's working folder.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <map>

#include "core/files/save_store.h"
#include "core/files/save_store_image.h"
#include "game/rules/deal_phases.h"
#include "game/rules/game_record.h"
#include "game/screen/deal_texts.h"
#include "game/screen/game_session.h"
#include "game/screen/menu_game.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/common/save_notice.h"
#include "menus/info/menu_info.h"
#include "menus/language/menu_language.h"
#include "menus/options/menu_options.h"
#include "menus/options/menu_parameters.h"
#include "tests/app/person_aim.h"
#include "tests/app/solo_record.h"
#include "tests/app/screens_x11_fixture.h"

namespace {
using screenstest::ScreensX11;
using screenstest::TextOf;

namespace fs = std::filesystem;

// The store's files in the program's folder ("vivar.bin", its previous
// generation, anything else of its name), with their bytes.
using StoreFiles = std::map<std::string, std::string>;

// Seconds the game's clock moves on beyond each frame of a deal (the
// robots' pauses are timed).
constexpr double kDealClockBoost = 0.25;

class SavesX11 : public ScreensX11 {
 protected:
  void TearDown() override {
    if (readOnly_) SetWritable(true);
  }

  static fs::path Folder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

  static StoreFiles Files() {
    StoreFiles out;
    for (const fs::directory_entry& e : fs::directory_iterator(Folder())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("vivar.bin", 0) != 0) continue;
      std::ifstream in(e.path(), std::ios::binary);
      out[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }

  // The context the store's file holds, read by the test from the image.
  static bool Stored(VivarContext* out) {
    const StoreFiles files = Files();
    const auto it = files.find("vivar.bin");
    if (it == files.end() || it->second.size() != VR_MEMCARD_IMAGE_SIZE) return false;
    std::vector<uint8_t> image(it->second.begin(), it->second.end());
    std::vector<uint8_t> block(VivarContextSize);
    if (!vrMemcardUnpackImage(image.data(), block.data(), VivarContextSize)) return false;
    vivar_ContextFromBytes(out, block.data());
    return true;
  }

  // Root's power to write where the permission bits say no
  // (CAP_DAC_OVERRIDE), on or off for this thread, which runs the program's
  // frames and its saves. Without it root is held by the folder's bits as
  // any owner is, and still reaches the folder wherever it is (a build tree
  // under /root, drwx------, included): another user could not.
  static bool SetOverride(bool on) {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bit = 1u << (CAP_DAC_OVERRIDE % 32);
    __user_cap_data_struct& word = data[CAP_DAC_OVERRIDE / 32];
    word.effective = on ? (word.effective | bit) : (word.effective & ~bit);
    return syscall(SYS_capset, &header, data) == 0;
  }

  // The program's folder becomes read-only for the program (this process),
  // or writable again: its write bits are taken away, and run as root the
  // process also lays down its power to override them meanwhile. Either way
  // a file the test tries to make there must fail or succeed.
  static void SetWritable(bool writable) {
    if (getuid() == 0 && writable) ASSERT_TRUE(SetOverride(true));
    ASSERT_EQ(0, chmod(Folder().c_str(), writable ? 0755 : 0555));
    if (getuid() == 0 && !writable) ASSERT_TRUE(SetOverride(false));
    readOnly_ = !writable;
    const fs::path probe = Folder() / "write_probe";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (f) {
      std::fclose(f);
      fs::remove(probe);
    }
    ASSERT_EQ(f != nullptr, writable) << "the folder could not be made " << (writable ? "writable" : "read-only");
  }

  // A screenshot in the test's working folder, written with the test's own
  // rights (the program's frames run with the program's).
  static std::string ShotOf(const std::string& name) {
    FramesUntil([] { return false; }, 3);
    const bool asRoot = readOnly_ && getuid() == 0;
    if (asRoot && !SetOverride(true)) return "cannot write the screenshot";
    vrDisplayMode mode;
    vadurov_GetDisplayMode(&mode);
    const std::string error =
        vrWriteScreenshot(name + ".png", 0, 0, static_cast<int>(mode.width), static_cast<int>(mode.height));
    if (asRoot && !SetOverride(false)) return "cannot give the folder back";
    return error;
  }

  static zov_cTask* Screen() { return g_MgrProject->GetCurrentTask(); }

  // A person's click at the middle of a drawn button.
  void Click(zov_cTask* item) {
    ASSERT_TRUE(Drawn(item));
    const AimPoint p = DrawnPlace(item);
    ClickAt(p.x, p.y);
  }
  bool ClickTo(zov_cTask* item, const char* type) {
    Click(item);
    return WaitShown(type);
  }
  bool ClickTo(const char* name, const char* type) { return ClickTo(Screen()->FindByName(name), type); }
  // From the main menu through "Options" and the options screen's button.
  bool ToOptionsScreen(int button, const char* type) {
    return ClickTo("Options", "MenuOptions") && ClickTo(static_cast<MenuOptions*>(Screen())->buttons[button], type);
  }

  // The text is shown, reads the dictionary's text for key, and its widest
  // line, as laid out and scaled, stands inside the portrait width.
  static void ExpectShownText(zov_cTask* item, const char* key) {
    auto* text = dynamic_cast<zov_c2DText*>(item);
    ASSERT_NE(text, nullptr) << key;
    EXPECT_TRUE(gui_IsItemNodeActive(text)) << key;
    const char* wanted = core_DicoGetText(key);
    ASSERT_NE(wanted, nullptr) << key;
    EXPECT_EQ(TextOf(text), wanted);
    ASSERT_NE(text->GetRenderNode(), nullptr);
    const float drawnWidth = static_cast<float>(text->GetTextWidth()) * text->GetRenderNode()->GetScaleX();
    EXPECT_GT(drawnWidth, 0.0f) << key;
    EXPECT_LE(drawnWidth, static_cast<float>(VivarVirtualWidth)) << key << " runs past the window";
  }
  static void ExpectNotice(const char* key) { ExpectShownText(Screen()->FindByName(kMenuNoticeItemName), key); }
  // The current screen tells the failure (its notice, key), a screenshot
  // shows it, and the store's files are as they were.
  static void ExpectToldAndNothingLost(const char* key, const char* shot, const StoreFiles& before) {
    ExpectNotice(key);
    EXPECT_EQ("", ShotOf(shot));
    EXPECT_EQ(Files(), before);
  }

  // The item laid out with each key in each of the ten languages stays
  // inside the portrait width, on no more lines than its place has room
  // for; its text and the language are put back.
  static void ExpectFitsInEveryLanguage(zov_cTask* item, int maxLines, std::initializer_list<const char*> keys) {
    auto* text = dynamic_cast<zov_c2DText*>(item);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetRenderNode(), nullptr);
    const std::string shown = TextOf(text);
    const int current = core_DicoGetLanguage();
    for (int language = 0; language < CORE_DICO_LANGUAGES; ++language) {
      ASSERT_TRUE(core_DicoSelectLanguage(language)) << language;
      for (const char* key : keys) {
        text->SetText(key, true);
        const float drawnWidth = static_cast<float>(text->GetTextWidth()) * text->GetRenderNode()->GetScaleX();
        EXPECT_LE(drawnWidth, static_cast<float>(VivarVirtualWidth))
            << core_DicoLanguageSuffix(language) << " " << key << ": " << TextOf(text);
        EXPECT_LE(text->GetLineCount(), maxLines) << core_DicoLanguageSuffix(language) << " " << key;
      }
    }
    core_DicoSelectLanguage(current);
    text->SetText(shown.c_str(), true);
  }

  static inline bool readOnly_ = false;
};

// A new player types a nickname and Enter: the save fails and the screen
// stays, saying so; Enter again, once the folder can be written, saves it
// and goes on to the main menu.
TEST_F(SavesX11, Nickname) {
  FramesUntil([] { return Shown("MenuPseudo"); }, 1800);
  ASSERT_TRUE(Shown("MenuPseudo"));
  for (const char* k : {"v", "i", "v", "a"}) Key(k);
  const StoreFiles before = Files();
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  Key("Return");
  FramesUntil([] { return false; }, 30);
  ASSERT_TRUE(Shown("MenuPseudo"));
  ExpectFitsInEveryLanguage(Screen()->FindByName(kMenuNoticeItemName), 2,
                            {kMenuSaveFailedKey, kMenuSavesUnreadableKey});
  ExpectToldAndNothingLost(kMenuSaveFailedKey, "saves_nickname_x11", before);
  EXPECT_EQ(std::string(g_VivarContext.nickname).substr(0, 5), "VIVA_");

  SetWritable(true);
  Key("Return");
  ASSERT_TRUE(WaitShown("MenuPrincipal"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_STREQ(stored.nickname, g_VivarContext.nickname);
}

// The sound box, then "Back": the screen stays and says the save failed;
// "Back" again, once the folder can be written, leaves with the box saved.
TEST_F(SavesX11, TableSettings) {
  BackToMainMenu();
  ASSERT_TRUE(ToOptionsScreen(3, "MenuParameters"));
  auto* settings = static_cast<MenuParameters*>(Screen());
  const StoreFiles before = Files();
  const uint8_t sound = g_VivarContext.soundOn;
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  Click(settings->soundTick);
  Click(settings->quitButton);
  FramesUntil([] { return false; }, 30);
  ASSERT_TRUE(Shown("MenuParameters"));
  // The other screens' notice, as this one lays it out.
  ExpectFitsInEveryLanguage(Screen()->FindByName(kMenuNoticeItemName), 3, {kMenuSaveFailedLeaveKey});
  ExpectToldAndNothingLost(kMenuSaveFailedLeaveKey, "saves_settings_x11", before);
  EXPECT_EQ(g_VivarContext.soundOn, sound ^ 1);

  SetWritable(true);
  ASSERT_TRUE(ClickTo(settings->quitButton, "MenuPrincipal"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.soundOn, sound ^ 1);
  EXPECT_EQ(Files().at("vivar.bin.prev"), before.at("vivar.bin"));
}

// The sound box, then "Back" twice with the folder still read-only: the
// screen shows the failure the first time and goes the second; the main
// menu then tells the failure that the settings could no longer show, and
// its "Options", once the folder can be written, saves the box.
TEST_F(SavesX11, TableSettingsLeftFailingAreToldByTheMainMenu) {
  BackToMainMenu();
  ASSERT_TRUE(ToOptionsScreen(3, "MenuParameters"));
  auto* settings = static_cast<MenuParameters*>(Screen());
  const StoreFiles before = Files();
  const uint8_t sound = g_VivarContext.soundOn;
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  Click(settings->soundTick);
  Click(settings->quitButton);
  FramesUntil([] { return false; }, 30);
  ASSERT_TRUE(Shown("MenuParameters"));
  ExpectNotice(kMenuSaveFailedLeaveKey);
  ASSERT_TRUE(ClickTo(settings->quitButton, "MenuPrincipal"));
  FramesUntil([] { return Screen()->FindByName(kMenuNoticeItemName) != nullptr; }, 60);
  ExpectToldAndNothingLost(kMenuSaveFailedLeaveKey, "saves_settings_then_main_menu_x11", before);
  EXPECT_EQ(g_VivarContext.soundOn, sound ^ 1);

  SetWritable(true);
  ASSERT_TRUE(ClickTo("Options", "MenuOptions"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.soundOn, sound ^ 1);
}

// German chosen: the dictionary speaks German at once, so the failure is
// told in German; choosing it again once the folder can be written saves
// it and goes to the main menu.
TEST_F(SavesX11, LanguageInGerman) {
  BackToMainMenu();
  ASSERT_TRUE(ToOptionsScreen(2, "MenuLanguage"));
  auto* language = static_cast<MenuLanguage*>(Screen());
  const StoreFiles before = Files();
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  Click(language->languageButtons[2]);  // Deutsch
  FramesUntil([] { return false; }, 30);
  ASSERT_TRUE(Shown("MenuLanguage"));
  EXPECT_EQ(g_VivarContext.language, 6);
  ExpectToldAndNothingLost(kMenuSaveFailedLeaveKey, "saves_language_german_x11", before);
  EXPECT_NE(std::string(core_DicoGetText(kMenuSaveFailedLeaveKey)).find("Speichern"), std::string::npos);

  SetWritable(true);
  ASSERT_TRUE(ClickTo(language->languageButtons[2], "MenuPrincipal"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.language, 6);
}

// From English, German chosen with the folder read-only: the screen stays
// to tell it, and its own words ("Quit" and its title) speak German like
// the notice; its "Quit" (in German) goes, the save failing again, and the
// main menu tells it. Its "Options", once the folder can be written, saves
// German.
TEST_F(SavesX11, LanguageLeftFailingIsToldByTheMainMenu) {
  BackToMainMenu();
  ASSERT_TRUE(ToOptionsScreen(2, "MenuLanguage"));
  ASSERT_TRUE(ClickTo(static_cast<MenuLanguage*>(Screen())->languageButtons[1], "MenuPrincipal"));  // English
  ASSERT_TRUE(ToOptionsScreen(2, "MenuLanguage"));
  auto* language = static_cast<MenuLanguage*>(Screen());
  auto* quit = dynamic_cast<VivarCaptionButton*>(language->quitButton);
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(TextOf(quit->GetCaption()), "Quit");
  const StoreFiles before = Files();
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  Click(language->languageButtons[2]);  // Deutsch
  FramesUntil([] { return false; }, 30);
  ASSERT_TRUE(Shown("MenuLanguage"));
  ExpectNotice(kMenuSaveFailedLeaveKey);
  EXPECT_EQ(TextOf(quit->GetCaption()), "Beenden");
  EXPECT_EQ(TextOf(language->title), "Sprache");
  EXPECT_EQ("", ShotOf("saves_language_stays_german_x11"));
  ASSERT_TRUE(ClickTo(quit, "MenuPrincipal"));
  FramesUntil([] { return Screen()->FindByName(kMenuNoticeItemName) != nullptr; }, 60);
  ExpectToldAndNothingLost(kMenuSaveFailedLeaveKey, "saves_language_then_main_menu_x11", before);
  EXPECT_EQ(g_VivarContext.language, 6);

  SetWritable(true);
  ASSERT_TRUE(ClickTo("Options", "MenuOptions"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.language, 6);
}

// The fetched figures reach the program and the table; their save fails and
// the table says so; "Ok", once the folder can be written, saves them.
TEST_F(SavesX11, Rankings) {
  BackToMainMenu();
  // The service's rows in the ranking's order.
  Ask("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)");
  const StoreFiles before = Files();
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ToOptionsScreen(1, "MenuClassement"));
  FramesUntil([] { return g_RankBuilt != 0; }, 900);
  ASSERT_TRUE(g_RankBuilt);
  FramesUntil([] { return false; }, 10);
  EXPECT_EQ(g_VivarContext.rankTop[0].score, 9990);
  ExpectToldAndNothingLost(kMenuSaveFailedLeaveKey, "saves_rankings_x11", before);

  SetWritable(true);
  ASSERT_TRUE(ClickTo(static_cast<MenuClassement*>(Screen())->okButton, "MenuPrincipal"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.rankTop[0].score, 9990);
  EXPECT_STREQ(stored.rankTop[0].name, "Joueur0999");
}

// The rankings left by Escape at once: their figures reach the program
// after (or while) the screen goes, and their save fails; the main menu
// says so. Its "Options", once the folder can be written, saves them.
TEST_F(SavesX11, RankingsLeftAtOnceAreToldByTheMainMenu) {
  BackToMainMenu();
  Ask("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)");
  // The store holds other figures than the fetch's.
  g_VivarContext.rankTop[0].score = 1;
  ASSERT_EQ(VR_MEMCARD_OK, vivar_SaveContext());
  const StoreFiles before = Files();
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ToOptionsScreen(1, "MenuClassement"));
  Key("Escape");
  ASSERT_TRUE(WaitShown("MenuPrincipal"));
  FramesUntil([] { return Screen()->FindByName(kMenuNoticeItemName) != nullptr; }, 900);
  EXPECT_EQ(g_VivarContext.rankTop[0].score, 9990);
  ExpectFitsInEveryLanguage(Screen()->FindByName(kMenuNoticeItemName), 3, {kMenuSaveFailedLeaveKey});
  ExpectToldAndNothingLost(kMenuSaveFailedLeaveKey, "saves_main_menu_x11", before);

  SetWritable(true);
  ASSERT_TRUE(ClickTo("Options", "MenuOptions"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.rankTop[0].score, 9990);
}

// A solo game as the lobby's robot button sets it up: the player passes
// every bid and confirms what asks for it until "Disk" is offered. "Disk"
// says the game is not saved; "Home" is held while the screen says the game
// lasts only until the program closes. Once the folder can be written,
// "Disk" saves it and "Home" leaves, and the main menu offers it.
TEST_F(SavesX11, TheGamesDiskAndItsLeave) {
  BackToMainMenu();
  g_VivarContext.levelShown = g_VivarContext.level;  // no promotion on the way out
  SoloRecordFromRow(g_VivarContext.playerId);
  core_cParam params;
  params.SetField("SessionID", kVivarOfflineSession);
  params.SetField("Player", "0");
  g_MgrProject->RequestMode("MenuGame", &params, 0);
  params.Release();
  ASSERT_TRUE(WaitShown("MenuGame"));
  auto* game = static_cast<MenuGame*>(Screen());
  const auto dealFrame = [] {
    screenstest::Frame();
    glfwSetTime(glfwGetTime() + kDealClockBoost);
  };
  for (int frames = 0; frames < 60 * 60 && !Drawn(game->saveButton); ++frames) {
    if (Drawn(game->passButton))
      Click(game->passButton);
    else if (Drawn(game->okButton))
      Click(game->okButton);
    else
      dealFrame();
  }
  ASSERT_TRUE(Drawn(game->saveButton)) << "no turn to play came, phase " << g_VivarGame.phase;
  ASSERT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhasePlay));

  const StoreFiles before = Files();
  const uint32_t savedBefore = vivar_ContextSavedGameCount(g_VivarContext);
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  uint8_t atDisk[VivarRecordSize];
  VivarRecordToBytes(g_VivarGame, atDisk);
  Click(game->saveButton);
  ExpectShownText(game->partText2, kVivarGameNotSavedKey);
  EXPECT_EQ("", ShotOf("saves_game_disk_x11"));
  // The game is kept in the program: the main menu would offer it.
  EXPECT_EQ(vivar_ContextSavedGameCount(g_VivarContext), 4u);
  EXPECT_EQ(0, std::memcmp(g_VivarContext.savedGame, atDisk, VivarRecordSize));
  Click(game->homeButton);
  FramesUntil([] { return false; }, 30);
  ASSERT_TRUE(Shown("MenuGame"));
  ExpectShownText(game->partText2, kVivarLeaveUnsavedKey);
  // The line at the table's foot has room for two (a result's "Delete" the
  // store did not take is told there too).
  ExpectFitsInEveryLanguage(game->partText2, 2, {kVivarGameNotSavedKey, kVivarLeaveUnsavedKey, kVivarNotDeletedKey});
  ExpectShownText(game->partText2, kVivarLeaveUnsavedKey);
  EXPECT_EQ("", ShotOf("saves_game_leave_x11"));
  EXPECT_EQ(Files(), before);

  SetWritable(true);
  Click(game->saveButton);
  ExpectShownText(game->partText2, "TR145");
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(vivar_ContextSavedGameCount(stored), 4u) << "saved game count before: " << savedBefore;
  EXPECT_EQ(0, std::memcmp(stored.savedGame, g_VivarContext.savedGame, VivarRecordSize));
  ASSERT_TRUE(ClickTo(game->homeButton, "MenuPrincipal"));
  EXPECT_TRUE(Drawn(Screen()->FindByName("Saved")));
}

// French first (the folder writable), then the promotion screen as the game
// opens it at a game's end with a new level: it marks the level announced
// and saves, which fails and is told in French; "Ok", once the folder can
// be written, saves it.
TEST_F(SavesX11, PromotionInFrench) {
  BackToMainMenu();
  ASSERT_TRUE(ToOptionsScreen(2, "MenuLanguage"));
  ASSERT_TRUE(ClickTo(static_cast<MenuLanguage*>(Screen())->languageButtons[0], "MenuPrincipal"));
  ASSERT_EQ(g_VivarContext.language, 1);
  g_VivarContext.level = 2;
  g_VivarContext.levelShown = 1;
  const StoreFiles before = Files();
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  core_cParam params;
  menu_ParamSetInt(params, "Promu", g_VivarContext.level);
  g_MgrProject->RequestMode("MenuPromo", &params, 0);
  params.Release();
  ASSERT_TRUE(WaitShown("MenuPromo"));
  EXPECT_EQ(g_VivarContext.levelShown, 2);
  ExpectToldAndNothingLost(kMenuSaveFailedLeaveKey, "saves_promotion_french_x11", before);
  EXPECT_NE(std::string(core_DicoGetText(kMenuSaveFailedLeaveKey)).find("Enregistrement"), std::string::npos);

  SetWritable(true);
  ASSERT_TRUE(ClickTo("Ok", "MenuPrincipal"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.levelShown, 2);
  EXPECT_EQ(stored.level, 2);
}

// "Format" on the orientation screen (from the table settings' "Screen"):
// the store does not take it, so the screen says so and stays, and the
// orientation is as the next start will find it; once the folder can be
// written, "Format" announces the new orientation, which the store holds.
TEST_F(SavesX11, Orientation) {
  BackToMainMenu();
  ASSERT_TRUE(ToOptionsScreen(3, "MenuParameters"));
  ASSERT_TRUE(ClickTo(static_cast<MenuParameters*>(Screen())->screenButton, "MenuScreen"));
  auto* orientation = static_cast<MenuScreen*>(Screen());
  const int32_t landscape = g_VivarContext.landscape;
  const StoreFiles before = Files();
  SetWritable(false);
  ASSERT_FALSE(HasFatalFailure());
  Click(orientation->formatButton);
  FramesUntil([] { return false; }, 30);
  ASSERT_TRUE(Shown("MenuScreen"));
  ExpectFitsInEveryLanguage(Screen()->FindByName(kMenuNoticeItemName), 3, {kMenuSaveFailedPlainKey});
  ExpectToldAndNothingLost(kMenuSaveFailedPlainKey, "saves_orientation_x11", before);
  EXPECT_EQ(g_VivarContext.landscape, landscape);

  SetWritable(true);
  ASSERT_TRUE(ClickTo(orientation->formatButton, "MenuError"));
  VivarContext stored;
  ASSERT_TRUE(Stored(&stored));
  EXPECT_EQ(stored.landscape, landscape ? 0 : 1);
}

}  // namespace
