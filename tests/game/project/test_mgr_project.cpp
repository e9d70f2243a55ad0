// The top task's screen switch (fade out, one exchange, fade in, with sound
// output off between), the sound setting applied every frame, the pause
// key, the menu base's answers and the item accessors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/context/vivar_context.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "game/project/menu_base.h"
#include "game/project/mgr_project.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_project.h"
#include "game/project/vivar_sound.h"
#include "game/project/vivar_startup.h"
#include "scene/items/item_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"

namespace {
// The sound hooks and TestScreen write here in call order. SetUp empties it before the manager is
// created, so a test starts with the entries of that creation.
std::vector<std::string> g_Calls;
int g_Volume = -1;

// A screen that records what reaches it.
class TestScreen : public MenuBase {
 public:
  using MenuBase::MenuBase;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (code == 77) g_Calls.push_back("screen got 77");
    return MenuBase::OnMessage(code, a, b, c);
  }
};

// A parent that records the messages its screen sends up.
class Recorder : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord) override {
    // The type name comes in a and the parameter set in b, both as object words. The strings are
    // copied, so the record stays good after the sender's set is gone.
    if (code == ZOV_MSG_SWITCH_MODE) {
      switches.push_back(zov_ObjectOf<const char>(a));
      switchParams.push_back(zov_ObjectOf<const core_cParam>(b)->GetString("Extra", ""));
    }
    if (code == VivarMsgButtonId) ids.push_back(zov_IntOf(a));
    return 1;
  }
  std::vector<std::string> switches, switchParams;
  std::vector<int> ids;
};

// Both names create the same class, so a test tells the screens apart by GetTypeName alone. The
// creators are registered by address and therefore live at file scope, longer than the fixture.
zov_cCreatorOf<TestScreen> g_ScreenA("ScreenA");
zov_cCreatorOf<TestScreen> g_ScreenB("ScreenB");
// The first screen's row is filled from above (the menus); here by the test.
zov_cCreatorOf<TestScreen> g_FirstScreen("MenuConnect");
zov_cCreatorOf<Recorder> g_RecorderCreator("Recorder");
zov_cCreatorOf<Recorder> g_ButtonCreator("TestButton");

// Builds a Recorder as root with the manager under it, on a null window backend and with sound
// hooks that only record. Pool, backend, creators and hooks come before the manager, whose
// creation already loads samples and asks for the first screen.
class TopTask : public testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(2000, 0);
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    ASSERT_EQ(1, glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW));
    core_ClearCreatorList();
    core_RegisterCreators();
    VivarRegisterClasses();
    // VivarRegisterClasses leaves out MenuConnect while its row has no creator, so the test's own
    // is added here; the manager asks for that type as soon as it is created.
    core_RegisterCreator(&g_FirstScreen);
    core_RegisterCreator(&g_ScreenA);
    core_RegisterCreator(&g_ScreenB);
    core_RegisterCreator(&g_RecorderCreator);
    core_RegisterCreator(&g_ButtonCreator);
    // The fade is global state and would otherwise carry over from the test before.
    vivar_FadeReset();
    g_Calls.clear();
    g_Volume = -1;
    g_VivarSound = {};
    g_VivarSound.setVolume = [](int v) { g_Volume = v; };
    g_VivarSound.disableOutput = [] { g_Calls.push_back("output off"); };
    g_VivarSound.enableOutput = [] { g_Calls.push_back("output on"); };
    g_VivarSound.musicFadeOut = [](int frames) { g_Calls.push_back("music fade " + std::to_string(frames)); };
    g_VivarSound.loadSamples = [](const char* const* names, int count) {
      for (int i = 0; i < count; ++i) g_Calls.push_back(std::string("load ") + names[i]);
    };
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    g_ViewPortBook = nullptr;
    root = core_CreateItem("Root", "Recorder", nullptr);
    root->Create(0);
    mgr = static_cast<MgrProject*>(root->CreateChild("Vivar", "MgrProject", 1, nullptr, 1, 0));
    ASSERT_NE(nullptr, mgr);
  }
  void TearDown() override {
    // The task tree goes first, while the hooks, the creators and the window it was built with are
    // still there.
    root->Destroy();
    delete root;
    g_VivarSound = {};
    vivar_FadeReset();
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // One frame as the chat upkeep runs it: the fade, then the task update.
  void Frame() {
    // The frame counts in the tests hold for this order: Update runs after the fade has moved on
    // for the frame.
    vivar_FadeStep();
    mgr->Update();
  }
  // Frames until the switch is idle; the count.
  int RunSwitch(std::vector<int>* stepFrames) {
    // Frames count from 1, and stepFrames gets the number of the frame after which the step has
    // changed, the change to 0 included. Entries are appended to what the vector holds. The limit
    // of 1000 ends the loop if a switch does not finish.
    int frames = 0;
    int16_t last = mgr->GetSwitchStep();
    while (mgr->GetSwitchStep() != 0 && frames < 1000) {
      Frame();
      ++frames;
      if (mgr->GetSwitchStep() != last) {
        stepFrames->push_back(frames);
        last = mgr->GetSwitchStep();
      }
    }
    return frames;
  }
  glfw_NullBackend host;
  zov_cTask* root = nullptr;
  MgrProject* mgr = nullptr;
};

TEST_F(TopTask, CreateLoadsTheEightEffectsAndAsksForTheFirstScreen) {
  // No frame has run yet, so the log, the next type and step 1 all come from the creation in
  // SetUp. The size is asserted first because entries 0 and 7 are read below.
  ASSERT_GE(g_Calls.size(), 8u);
  EXPECT_EQ("load SFX_Bip", g_Calls[0]);
  EXPECT_EQ("load SFX_Wrong", g_Calls[7]);
  EXPECT_EQ(mgr, g_MgrProject);
  EXPECT_STREQ("MenuConnect", mgr->GetNextType().Text());
  EXPECT_STREQ("0", mgr->GetNextParams().GetString("World", "?"));
  EXPECT_EQ(1, mgr->GetSwitchStep());
}

TEST_F(TopTask, SwitchFadesOutExchangesOnceAndFadesIn) {
  // The first screen comes in and is left again below.
  std::vector<int> first;
  // RunSwitch returns when the step is 0, with the fade back still to run. The loop further down
  // lets it settle, so that the frame counts of the next switch start from a settled fade.
  RunSwitch(&first);
  ASSERT_NE(nullptr, mgr->GetCurrentTask());
  EXPECT_STREQ("MenuConnect", mgr->GetCurrentTask()->GetTypeName());
  while (!vivar_FadeSettled()) Frame();
  core_cParam params;
  params.SetField("World", "0");
  mgr->RequestMode("ScreenA", &params, 0);
  g_Calls.clear();
  std::vector<int> steps;
  int frames = RunSwitch(&steps);
  // Step 1 at once, the exchange after 30 frames of fade and 3 to settle,
  // the hand-over after one more; then the fade back runs 30 + 3 frames.
  ASSERT_EQ(3u, steps.size());
  EXPECT_EQ(1, steps[0]);
  // The exchange falls on frame 34, and frame 35 brings the step back to 0, which ends RunSwitch;
  // that is why the last entry equals the frame count.
  EXPECT_EQ(1 + 30 + 3, steps[1]);
  EXPECT_EQ(steps[1] + 1, steps[2]);
  EXPECT_EQ(steps[2], frames);
  EXPECT_EQ((std::vector<std::string>{"music fade 20", "output off", "output on"}), g_Calls);
  zov_cTask* screen = mgr->GetCurrentTask();
  ASSERT_NE(nullptr, screen);
  EXPECT_STREQ("ScreenA", screen->GetTypeName());
  EXPECT_TRUE(screen->IsEnabled()) << "shown once the fade back starts";
  EXPECT_EQ(screen, mgr->GetInputTarget());
  EXPECT_FLOAT_EQ(1.0f, g_FadeLevel);
  int fadeIn = 0;
  while (!vivar_FadeSettled()) {
    Frame();
    ++fadeIn;
  }
  EXPECT_EQ(30 + 3, fadeIn);
  EXPECT_FLOAT_EQ(0.0f, g_FadeLevel);

  // A second switch releases the first screen while white.
  mgr->RequestMode("ScreenB", nullptr, 0);
  RunSwitch(&steps);
  EXPECT_STREQ("ScreenB", mgr->GetCurrentTask()->GetTypeName());
  int screens = 0;
  for (zov_cTask* t = mgr->GetFirstChild(); t; t = t->GetNextSibling())
    screens += std::string(t->GetTypeName()).compare(0, 6, "Screen") == 0;
  // The prefix matches ScreenA and ScreenB but not MenuConnect. One match means that ScreenA was
  // taken out of the children and not merely disabled.
  EXPECT_EQ(1, screens);
}

TEST_F(TopTask, SoundOffGivesVolumeZeroEveryFrame) {
  g_VivarContext.soundOn = 0;
  // SetUp has left the first switch pending, and the six frames of this test are too few to end
  // it, so the setting is shown to hold during a switch too.
  for (int i = 0; i < 5; ++i) {
    g_Volume = 200;  // what a screen may have set
    Frame();
    EXPECT_EQ(0, g_Volume);
  }
  g_VivarContext.soundOn = 1;
  Frame();
  EXPECT_EQ(255, g_Volume);
}

TEST_F(TopTask, PauseKeyTogglesTheScreenOnlyWhenIdle) {
  mgr->RequestMode("ScreenA", nullptr, 0);
  // The key is answered with 1 although it has no effect, so the answer does not tell whether the
  // pause was taken.
  EXPECT_EQ(1, mgr->OnMessage(ZOV_MSG_KEYS_PRESSED, VivarPauseKeyBit, 0, 0));
  EXPECT_FALSE(mgr->IsPaused()) << "no pause during a switch";
  std::vector<int> steps;
  RunSwitch(&steps);
  zov_cTask* screen = mgr->GetCurrentTask();
  mgr->OnMessage(ZOV_MSG_KEYS_PRESSED, VivarPauseKeyBit, 0, 0);
  EXPECT_TRUE(mgr->IsPaused());
  EXPECT_FALSE(screen->IsEnabled());
  mgr->OnMessage(ZOV_MSG_KEYS_PRESSED, VivarPauseKeyBit, 0, 0);
  EXPECT_FALSE(mgr->IsPaused());
  EXPECT_TRUE(screen->IsEnabled());
  EXPECT_EQ(1, mgr->OnMessage(VivarMsgIgnored, 0, 0, 0));
}

TEST_F(TopTask, MenuBaseAnswersReadyAndFollowsButtons) {
  zov_cTask* parent = root->CreateChild("Parent", "Recorder", 1, nullptr, 1, 0);
  MenuBase* screen = static_cast<MenuBase*>(parent->CreateChild("S", "ScreenA", 1, nullptr, 1, 0));
  ASSERT_NE(nullptr, screen);
  g_Calls.clear();
  EXPECT_EQ(1, screen->SendMessage(ZOV_MSG_READY, 0, 0, 0, 0));
  EXPECT_TRUE(g_Calls.empty());

  // A button with only an Id sends the id up; one with ButType asks for a switch to that type and
  // hands over its own parameter set. The lists below hold one entry apiece, so neither button
  // does both.
  core_cParam idOnly("Id=7");
  zov_cTask* button = screen->CreateChild("B", "TestButton", 1, &idOnly, 1, 0);
  EXPECT_EQ(1, screen->OnButton(button));
  core_cParam withTarget("ButType=MenuPrincipal Extra=yes");
  zov_cTask* link = screen->CreateChild("L", "TestButton", 1, &withTarget, 1, 0);
  screen->OnButton(link);
  Recorder* rec = static_cast<Recorder*>(parent);
  EXPECT_EQ((std::vector<int>{7}), rec->ids);
  EXPECT_EQ((std::vector<std::string>{"MenuPrincipal"}), rec->switches);
  EXPECT_EQ((std::vector<std::string>{"yes"}), rec->switchParams) << "the button's own parameters go along";
}

TEST(ItemAccess, ActiveBytesFractionsAndParameters) {
  core_ParamPoolInit(2000, 0);
  core_ClearCreatorList();
  core_RegisterCreator(&g_RecorderCreator);
  core_cParam params("Width=128 Text=TR007");
  zov_cTask* item = core_CreateItem("I", "Recorder", &params);
  struct PlainNode : zov_c2DItem {
    bool Draw(zov_cDrawPacket*) override { return false; }
  } node;
  // The node lives on the stack and is only lent to the item, so it is taken out again before the
  // item is deleted.
  item->SetRenderNode(&node);
  gui_SetItemActive(item, 0);
  EXPECT_FALSE(item->IsEnabled());
  EXPECT_EQ(0, gui_IsItemNodeActive(item));
  gui_SetItemActiveByte(item, 1);
  EXPECT_TRUE(item->IsEnabled());
  EXPECT_EQ(0, gui_IsItemNodeActive(item)) << "the byte alone leaves the node hidden";
  gui_SetItemActive(item, 1);
  EXPECT_EQ(1, gui_IsItemNodeActive(item));
  gui_SetItemPosition(item, 10.0f, 20.0f);
  gui_MoveItemBy(item, 1.0f, -2.0f);
  EXPECT_FLOAT_EQ(11.0f, node.GetPosX());
  EXPECT_FLOAT_EQ(18.0f, node.GetPosY());
  EXPECT_EQ(128, gui_GetItemParamInt(item, "Width", 400));
  EXPECT_EQ(400, gui_GetItemParamInt(item, "Height", 400));
  core_cString text;
  EXPECT_STREQ("TR007", gui_GetItemParamString(item, &text, "Text", "")->Text());
  item->SetRenderNode(nullptr);
  EXPECT_EQ(0, gui_IsItemNodeActive(item));
  delete item;

  int32_t x = 0, y = 0;
  // The fractions are of a portrait screen of 3072 by 4096: 0.5 x 3072 = 1536 and 0.25 x 4096 =
  // 1024.
  menu_FracToScreen(&x, &y, 0.5f, 0.25f);
  EXPECT_EQ(1536, x);
  EXPECT_EQ(1024, y);
  // With one pointer null nothing is written: y keeps 1024 instead of becoming about 409.
  menu_FracToScreen(nullptr, &y, 0.1f, 0.1f);
  EXPECT_EQ(1024, y);
  core_cParam list;
  menu_ParamSetInt(menu_ParamSetInt(list, "Width", 3072), "TopY", -12);
  EXPECT_STREQ("-12", list.GetString("TopY", ""));
  core_ClearCreatorList();
}

TEST(ClassTable, TableOrderAndTheBuiltClasses) {
  EXPECT_STREQ("MgrProject", kVivarClasses[0].typeName);
  EXPECT_STREQ("MenuConnect", kVivarClasses[11].typeName);
  EXPECT_STREQ("VivarTickButton", kVivarClasses[30].typeName);
  EXPECT_STREQ("MenuTutorial", kVivarClasses[35].typeName);
  core_ClearCreatorList();
  // The return value counts the rows registered: 12 here, 13 once MenuConnect has a creator.
  EXPECT_EQ(12, VivarRegisterClasses());
  EXPECT_NE(nullptr, core_CreatorFind("MenuGame"));
  EXPECT_NE(nullptr, core_CreatorFind("VivarKeyboardKey"));
  EXPECT_NE(nullptr, core_CreatorFind("MgrProject"));
  // The first screen's row has no creator of the game's own: it is filled
  // from above, and only then registered.
  EXPECT_EQ(nullptr, core_CreatorFind("MenuConnect"));
  core_ClearCreatorList();
  ASSERT_TRUE(VivarSetClassCreator("MenuConnect", &g_FirstScreen));
  EXPECT_EQ(13, VivarRegisterClasses());
  EXPECT_EQ(&g_FirstScreen, core_CreatorFind("MenuConnect"));
  // The table is global, so the row is emptied again for the tests that run after this one.
  VivarSetClassCreator("MenuConnect", nullptr);
  core_ClearCreatorList();
}
}  // namespace

namespace {
TEST(ViewLayout, PortraitKeepsTheWindowLandscapeTakes95PercentCentred) {
  VivarViewLayout p = vivar_ViewLayout(0, 768, 960, 1920, 1080);
  EXPECT_FALSE(p.reopen);
  EXPECT_FLOAT_EQ(3072.0f, p.target[0]);
  EXPECT_FLOAT_EQ(768.0f, p.viewport[0]);
  EXPECT_FLOAT_EQ(960.0f, p.viewport[1]);
  EXPECT_FLOAT_EQ(0.0f, p.topX);

  VivarViewLayout l = vivar_ViewLayout(1, 768, 960, 1920, 1080);
  EXPECT_TRUE(l.reopen);
  // 95 percent of the desktop: 1920 x 0.95 = 1824 and 1080 x 0.95 = 1026.
  EXPECT_EQ(1824, l.windowWidth);
  EXPECT_EQ(1026, l.windowHeight);
  EXPECT_FLOAT_EQ(4096.0f, l.target[0]);
  EXPECT_FLOAT_EQ(3072.0f, l.target[1]);
  EXPECT_FLOAT_EQ(1824.0f, l.viewport[0]);

  // A desktop larger than the target: the viewport stops at 4096 x 3072 and
  // is centred in the window.
  VivarViewLayout big = vivar_ViewLayout(1, 768, 960, 5000, 4000);
  EXPECT_EQ(4750, big.windowWidth);
  EXPECT_EQ(3800, big.windowHeight);
  EXPECT_FLOAT_EQ(4096.0f, big.viewport[0]);
  EXPECT_FLOAT_EQ(3072.0f, big.viewport[1]);
  // Half of what the window has over the viewport: (4750 - 4096) / 2 = 327 and (3800 - 3072) / 2 =
  // 364.
  EXPECT_FLOAT_EQ(327.0f, big.topX);
  EXPECT_FLOAT_EQ(364.0f, big.topY);

  // A desktop size of 0 leaves nothing to take 95 percent of, so the window keeps its 768 and is
  // not reopened, even in landscape.
  VivarViewLayout none = vivar_ViewLayout(1, 768, 960, 0, 0);
  EXPECT_FALSE(none.reopen);
  EXPECT_EQ(768, none.windowWidth);
}
}  // namespace
