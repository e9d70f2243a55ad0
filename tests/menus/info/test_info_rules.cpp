// The information screens' rules: the version screen's text and its Ok and
// Escape by "Error"; "Format" toggles the orientation and saves the store
// each time, so two presses come back to the first orientation, and a save
// that fails leaves it as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/files/save_store.h"
#include "game/context/vivar_context.h"
#include "game/project/service_texts.h"
#include "menus/connect/menu_links.h"
#include "menus/info/info_links.h"
#include "menus/info/info_rules.h"
#include "platform/posix/host_dirs.h"

namespace {

TEST(InfoRules, VersionScreenByError) {
  EXPECT_STREQ(menus_VersionText(0), "TR101");
  EXPECT_STREQ(menus_VersionText(1), "TR102");
  EXPECT_STREQ(menus_VersionText(-3), "TR102");
  EXPECT_EQ(menus_VersionOk(0), MenuVersionOpenLink);
  EXPECT_EQ(menus_VersionOk(1), MenuVersionToMainMenu);
  EXPECT_EQ(menus_VersionEscape(0), MenuVersionOpenAndExit);
  EXPECT_EQ(menus_VersionEscape(1), MenuVersionToMainMenu);
}

// The store icons and the web-site buttons open what the login fetched
// from the service; before a login (or for a text the service lacks and the
// login left empty) the configured default.
TEST(InfoRules, LinksAreTheServicesElseTheDefaults) {
  vivar_ResetServiceTexts();
  const MenuLinkConfig& defaults = menus_Links();
  EXPECT_STREQ(menus_InfoLink(MenuLinkWebSite), defaults.webSite);
  EXPECT_STREQ(menus_InfoLink(MenuLinkAndroid), defaults.androidStore);
  EXPECT_STREQ(menus_InfoLink(MenuLinkIos), defaults.iosStore);
  std::snprintf(g_WebSiteLink, sizeof g_WebSiteLink, "https://service.test/");
  std::snprintf(g_StoreLink[0], sizeof g_StoreLink[0], "https://service.test/android");
  EXPECT_STREQ(menus_InfoLink(MenuLinkWebSite), "https://service.test/");
  EXPECT_STREQ(menus_InfoLink(MenuLinkAndroid), "https://service.test/android");
  EXPECT_STREQ(menus_InfoLink(MenuLinkIos), defaults.iosStore);
  std::snprintf(g_StoreLink[1], sizeof g_StoreLink[1], "https://service.test/ios");
  EXPECT_STREQ(menus_InfoLink(MenuLinkIos), "https://service.test/ios");
  vivar_ResetServiceTexts();
}

TEST(InfoRules, FormatTogglesAndSavesEachTime) {
  const char kStore[] = "vivar_test_format.bin";
  const char kDevice[] = "LINformat";
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  std::string path = std::string(dir) + kStore;
  std::remove(path.c_str());
  std::remove((path + ".prev").c_str());
  ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(g_VivarContext.landscape, 0);
  EXPECT_STREQ(menus_FormatButtonText(g_VivarContext.landscape), "TR123");
  EXPECT_EQ(menus_ToggleOrientation(), VR_MEMCARD_OK);
  EXPECT_STREQ(menus_FormatButtonText(g_VivarContext.landscape), "TR122");
  // The next start opens in landscape.
  vrMemcardShutdown();
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(g_VivarContext.landscape, 1);
  EXPECT_EQ(menus_ToggleOrientation(), VR_MEMCARD_OK);
  vrMemcardShutdown();
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(g_VivarContext.landscape, 0);
  vrMemcardShutdown();
  std::remove(path.c_str());
  std::remove((path + ".prev").c_str());
}

// A store that cannot be written (a file stands where its folder should
// be): "Format" reports the store's failure and the orientation stays as
// the next start will find it.
TEST(InfoRules, FormatNotStoredKeepsTheOrientation) {
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  const std::string blocked = std::string(dir) + "vivar_test_format_blocked";
  std::FILE* f = std::fopen(blocked.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_EQ(VivarContextMissing, vivar_LoadContext("vivar_test_format_blocked/vivar.bin", "LINformat", "tests", 0));
  EXPECT_NE(menus_ToggleOrientation(), VR_MEMCARD_OK);
  EXPECT_EQ(g_VivarContext.landscape, 0);
  vrMemcardShutdown();
  std::remove(blocked.c_str());
}

}  // namespace
