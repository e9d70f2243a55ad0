// The game's own data drawn on Mesa under a real X server, for display
// tests: the build's two archives mounted as the program mounts them (the
// static one it carries, held in memory, then "resource.dat"; the test's
// target defines VIVAR_STATIC_ARCHIVE_FILE and VIVAR_RESOURCE_ARCHIVE_FILE),
// the GL window (tests/support/x11_gl_fixture.h) and the game's 2D stage
// (tests/scene/game_view_x11.h) with the fonts and the dictionary loaded, the
// viewport cleared to a purple no sprite is made of, and a screen task under
// the root mode manager whose children are a page's items. A page is drawn,
// read back and written as a screenshot. Header-only.
#pragma once
// gtest before Xlib in the test: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/file_layer.h"
#include "platform/gl/gl_table.h"
#include "render/vadurov.h"
#include "scene/resources/dictionary.h"
#include "scene/task/creator.h"
#include "scene/text/font_list.h"
#include "tests/scene/game_view_x11.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_gl_fixture.h"

// The game's window.
const int kGameDataWidth = 768, kGameDataHeight = 1024;
// The clear colour: a purple no sprite is made of.
const int kGameDataClearR = 128, kGameDataClearG = 0, kGameDataClearB = 128;

// The screen under the mode manager; the pages' items are its children.
class GameDataScreen : public zov_cTask {
 public:
  GameDataScreen(zov_cCreator* creator, const char* name, const core_cParam* params)
      : zov_cTask(creator, name, params) {}
  int Update() override { return 0; }
  bool Create(int restart) override {
    s_live = this;
    return MarkStarted(restart);
  }
  void Stop() override {
    if (s_live == this) s_live = nullptr;
    zov_cTask::Stop();
  }
  inline static GameDataScreen* s_live = nullptr;
};
inline zov_cCreatorOf<GameDataScreen> g_gameDataScreenCreator("GameDataScreen");

// The window read back once, top row first.
class GameDataPixels {
 public:
  void Read() {
    const int w = kGameDataWidth, h = kGameDataHeight;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(w) * h * 4);
    vrGL.glPixelStorei(0x0D05, 1);  // pack alignment
    vrGL.glReadPixels(0, 0, w, h, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, bottomUp.data());
    rows_.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int r = 0; r < h; ++r) std::copy_n(&bottomUp[(h - 1 - r) * row], row, &rows_[r * row]);
  }
  // The pixel's RGBA; (x, y) inside the window.
  const uint8_t* At(int x, int y) const { return &rows_[(static_cast<size_t>(y) * kGameDataWidth + x) * 4]; }

 private:
  std::vector<uint8_t> rows_;
};

// The suite's fixture: the stage opened once for the suite (OpenStage from
// the suite's SetUpTestSuite), each test's page items destroyed after it.
class GameDataX11Test : public ::testing::Test {
 protected:
  // The window, the archives, the stage, the fonts and the dictionary and the
  // screen; registerClasses (may be null) adds the creators of the items the
  // suite shows; the window width x height (1024 x 768 for landscape).
  // Whatever fails leaves the suite not ready, and TearDownTestSuite undoes
  // what was done.
  static void OpenStage(void (*registerClasses)(), int width = kGameDataWidth, int height = kGameDataHeight) {
    X11GlOptions options;
    options.textureHandles = 256;
    options.spareBytes = 16u << 20;
    options.pictureSide = 2048;  // the largest frame-set page
    options.paramPool = 20000;
    options.profileWidth = width;
    options.profileHeight = height;
    if (!gl_.Open(options)) return;
    if (!MountGameData()) return;
    view_.OpenScene(&g_gameDataScreenCreator);
    if (registerClasses) registerClasses();
    if (!core_FontListLoad("Fontes.bin") || !core_DicoLoad("Dico", 0)) return;
    if (!view_.OpenViewport("StartTaskType=GameDataScreen", width, height)) return;
    view_.viewport->GetView()->SetClearColor(kGameDataClearR / 255.0f, kGameDataClearG / 255.0f,
                                             kGameDataClearB / 255.0f);
    for (int i = 0; i < 4 && !GameDataScreen::s_live; ++i) Frame(), Present();
    ready_ = GameDataScreen::s_live != nullptr;
  }
  // The program's two archives: the static one it carries (held in memory),
  // then "resource.dat" beside it.
  static bool MountGameData() {
    std::ifstream in(VIVAR_STATIC_ARCHIVE_FILE, std::ios::binary);
    staticArchive_.assign(std::istreambuf_iterator<char>(in), {});
    if (staticArchive_.empty()) return false;
    vrBigFileSettings fs = {};
    fs.archiveCount = 2;
    fs.entryCapacity[0] = 300;
    fs.entryCapacity[1] = 2048;
    fs.nameCapacity = 2048;
    fs.nameSlotLength = 40;
    if (vrBigFileCheckSettings(&fs) != 1) return false;
    files_.assign(fs.memorySize, 0);
    fs.memory = files_.data();
    return vrBigFileInit(&fs) == 1 &&
           vrBigFileMountStatic(staticArchive_.data(), static_cast<uint32_t>(staticArchive_.size())) == 1 &&
           vrBigFileMount(VIVAR_RESOURCE_ARCHIVE_FILE) == 1;
  }
  static void TearDownTestSuite() {
    view_.CloseScene();
    core_FontListFree();
    core_DicoUnload();
    view_.CloseRegistry();
    gl_.Close();
    vrBigFileUnmountAll();
    std::vector<uint8_t>().swap(files_);
    std::vector<char>().swap(staticArchive_);
  }
  void SetUp() override {
    if (!gl_.display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_) << "no window, data, viewport, fonts or screen";
  }
  void TearDown() override {
    for (zov_cTask* t : page_) t->Destroy();
    page_.clear();
  }
  static void Frame() { GameViewFrame(); }
  static void Present() { vadurov_SwapBuffers(1); }
  // A few frames for the page's items to settle, then the last one drawn
  // and read back before its swap, its screenshot written beside the test.
  void ShowPage(const char* shot, GameDataPixels* pixels) {
    for (int i = 0; i < 2; ++i) Frame(), Present();
    Frame();
    pixels->Read();
    EXPECT_EQ(vrWriteScreenshot(shot, 0, 0, kGameDataWidth, kGameDataHeight), "");
    Present();
  }
  // Window pixel to scene: camera at (0, 0), 4 scene units a pixel.
  static float SceneX(float wx) { return (wx - kGameDataWidth / 2.0f) * 4; }
  static float SceneY(float wy) { return (wy - kGameDataHeight / 2.0f) * 4; }

  // The items of the page shown, destroyed after each test.
  std::vector<zov_cTask*> page_;
  inline static X11GlSession gl_;
  inline static GameView view_;
  inline static std::vector<uint8_t> files_;
  inline static std::vector<char> staticArchive_;
  inline static bool ready_ = false;
};
