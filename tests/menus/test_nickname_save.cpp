// The nickname screen and the save store: a save that fails is shown on the
// screen, which stays; the service learns the nickname only once the store
// holds it; saves found unreadable at start are told once.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/files/save_store.h"
#include "game/netsync/net_service.h"
#include "menus/connect/menu_request.h"
#include "menus/pseudo/nickname_exchange.h"
#include "menus/screens/menu_pseudo.h"
#include "platform/posix/host_dirs.h"
#include "scene/text/text_item.h"
#include "screen_fixture.h"

namespace fs = std::filesystem;

namespace {

using screentest::ScreenTest;

zov_cCreatorOf<MenuPseudo> g_PseudoCreator("MenuPseudo");
const char kDevice[] = "LINnick";

// Every command the worker sends (on its own thread), none answered.
std::mutex g_SentLock;
std::vector<std::string> g_Sent;
int RecordSend(const char*, const char* command, char*, int, size_t) {
  std::lock_guard<std::mutex> hold(g_SentLock);
  g_Sent.push_back(command);
  return 1;
}
std::vector<std::string> Sent() {
  std::lock_guard<std::mutex> hold(g_SentLock);
  return g_Sent;
}

class NicknameSave : public ScreenTest<MenuPseudo> {
 protected:
  void SetUp() override {
    Pool();
    menus_SetSender(&RecordSend);
    g_Sent.clear();
    g_NetEnabled = 1;
    char dir[1024];
    ASSERT_EQ(1, vrGetProgramDir(dir));
    folder_ = fs::path(dir) / "nickname_save";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    ScreenTest<MenuPseudo>::TearDown();
    vrMemcardShutdown();
    menus_SetSender(nullptr);
    g_NetEnabled = 0;
    fs::remove_all(folder_);
  }
  // Start-up over the store "nickname_save/<name>".
  VivarContextLoad Start(const char* name) {
    return vivar_LoadContext(("nickname_save/" + std::string(name)).c_str(), kDevice, "tests", 0);
  }
  // Enter released in one frame, then a frame with no key.
  void Enter() {
    vrKeySetBit(GLFW_KEY_ENTER);
    vrKeyFlush();
    screen->Update();
    vrKeyFlush();
    screen->Update();
  }
  std::string Notice() {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(screen->FindByName("Notice"));
    return text ? text->GetText().Text() : "<none>";
  }
  // Waits (generously) for a started worker to end; false when none ends.
  static bool WaitForWorker(MenuNameResult* out) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
      if (menus_NameWorkerTakeOver(out)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  fs::path folder_;
};

// The store cannot be written (a file stands where its folder should be):
// the first Enter shows the failure and stays; the second goes on to the
// main menu; the service is never told. Then with a store that works, the
// service learns the nickname it holds.
TEST_F(NicknameSave, AFailedSaveIsShownAndTheServiceLearnsOnlyWhatTheStoreHolds) {
  {
    std::FILE* f = std::fopen((folder_ / "blocked").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  ASSERT_EQ(VivarContextMissing, Start("blocked/vivar.bin"));
  Open(&g_PseudoCreator, "MenuPseudo");
  EXPECT_EQ(Notice(), "<none>");
  Enter();
  EXPECT_EQ(Notice(), MenuPseudo::kSaveFailedKey);
  EXPECT_TRUE(parent->Screens().empty());
  Enter();
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  ScreenTest<MenuPseudo>::TearDown();
  parent = nullptr;
  vrMemcardShutdown();

  ASSERT_EQ(VivarContextMissing, Start("vivar.bin"));
  Open(&g_PseudoCreator, "MenuPseudo");
  Enter();
  EXPECT_EQ(Notice(), "<none>");
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  MenuNameResult r{};
  ASSERT_TRUE(WaitForWorker(&r));
  // One exchange, for the nickname the store holds: the lookup, then the
  // new row (the lookup had no answer).
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[1].find("'NEWBIE_______'"), std::string::npos) << sent[1];
  vrMemcardShutdown();
  ASSERT_EQ(VivarContextLoaded, Start("vivar.bin"));
  EXPECT_STREQ(g_VivarContext.nickname, "NEWBIE_______");
}

// Saves there but unreadable at start: the first nickname screen says so,
// the next one does not.
TEST_F(NicknameSave, UnreadableSavesAreToldOnce) {
  {
    std::FILE* f = std::fopen((folder_ / "vivar.bin").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a save", f);
    std::fclose(f);
  }
  ASSERT_EQ(VivarContextUnreadable, Start("vivar.bin"));
  Open(&g_PseudoCreator, "MenuPseudo");
  EXPECT_EQ(Notice(), MenuPseudo::kUnreadableKey);
  ScreenTest<MenuPseudo>::TearDown();
  parent = nullptr;
  Open(&g_PseudoCreator, "MenuPseudo");
  EXPECT_EQ(Notice(), "<none>");
}

}  // namespace
