// The information screens' rules: the version screen's text and its Ok and
// Escape by "Error"; "Format" toggles the orientation and saves the store
// each time, so two presses come back to the first orientation.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/files/save_store.h"
#include "game/context/vivar_context.h"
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

TEST(InfoRules, FormatTogglesAndSavesEachTime) {
  const char kStore[] = "vivar_test_format.bin";
  const char kDevice[] = "LINformat";
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  std::string path = std::string(dir) + kStore;
  std::remove(path.c_str());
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
}

}  // namespace
