// The mode manager: the three-frame switch seen frame by frame (which task
// exists, which one gets the input), repeated and empty requests, the
// return mode, readiness, and a derived manager running its own switch.
#include <string>

#include "core/framework/framework_input.h"
#include "scene/task/mode_mgr.h"
#include "tests/scene/task/task_fixture.h"

namespace {
using scenetest::Joined;
using scenetest::Log;
using scenetest::RecTask;

class ModeMgr : public scenetest::TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    for (auto* c : {&a_, &b_, &c_}) core_RegisterCreator(c);
    for (InputDeviceState& rec : g_InputDevices) rec = InputDeviceState{};
    // The pointer is held on every frame: message 6 each frame.
    g_InputDevices[0].sampled = g_InputDevices[0].current = 0x200;
    g_InputDevices[0].x = 10;
    g_InputDevices[0].y = 20;
  }
  void TearDown() override {
    if (root_) DeleteTree(root_);
    TaskWorld::TearDown();
  }
  // The root manager, started by the first frame, listening to input.
  void MakeRoot(const char* startType, const char* startParams) {
    core_cParam params;
    params.SetField("StartTaskName", "Vivar");
    if (startType) params.SetField("StartTaskType", startType);
    if (startParams) params.SetField("StartTaskParams", startParams);
    root_ = static_cast<zov_cModeMgr*>(core_CreateItem("Root", "ModeMgr", &params));
    ASSERT_NE(root_, nullptr);
    core_SetRootTask(root_);
    ASSERT_TRUE(core_AddInputListener(root_));
  }
  // One frame: input dispatch and tree update. Gives the children, the
  // input target and the messages 4-9 that reached a screen this frame.
  std::string Frame() {
    Log().clear();
    core_DispatchInput();
    std::string children;
    for (zov_cTask* t = root_->GetFirstChild(); t; t = t->GetNextSibling())
      children += (children.empty() ? "" : ",") + std::string(t->GetName().Text());
    zov_cTask* target = root_->GetInputTarget();
    std::string got;
    for (const std::string& e : Log())
      if (e.rfind("m6:", 0) == 0) got += e.substr(3);
    return children + "/" + (target ? target->GetName().Text() : "-") + "/" + (got.empty() ? "-" : got);
  }
  RecTask* Current() { return static_cast<RecTask*>(root_->GetCurrentTask()); }
  // The counts of create, stop and delete of one screen in the frame's log.
  int Count(const std::string& entry) {
    int n = 0;
    for (const std::string& e : Log()) n += e == entry;
    return n;
  }

  zov_cCreatorOf<RecTask> a_{"ScreenA"}, b_{"ScreenB"}, c_{"ScreenC"};
  zov_cModeMgr* root_ = nullptr;
};

TEST_F(ModeMgr, ThreeFrameSwitchFrameByFrame) {
  MakeRoot("ScreenA", "World=0 Level=3");
  // Frame 1 creates the manager, which asks for its first mode at once.
  EXPECT_EQ(Frame(), "/-/-");
  EXPECT_EQ(root_->GetStateWord(), -1);
  EXPECT_EQ(Frame(), "ScreenA/-/-");  // released nothing, created A
  EXPECT_STREQ(Current()->GetParams().GetString("World", ""), "0");
  EXPECT_STREQ(Current()->GetParams().GetString("Level", ""), "3");
  EXPECT_EQ(Current()->GetParams().Count(), 2u);
  EXPECT_EQ(Frame(), "ScreenA/ScreenA/-");  // handed over
  EXPECT_EQ(root_->GetStateWord(), 0);
  EXPECT_EQ(Frame(), "ScreenA/ScreenA/ScreenA");

  // Screen A asks for B during frame N.
  core_cParam params("Create=2");
  Current()->SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf("ScreenB"), zov_WordOf(&params), 0);
  EXPECT_EQ(root_->GetSwitchStep(), zov_cModeMgr::Asked);
  EXPECT_EQ(Frame(), "ScreenA/-/-");  // N+1: input blocked
  EXPECT_EQ(Frame(), "ScreenB/-/-");  // N+2: A destroyed, B created
  EXPECT_EQ(Count("stop:ScreenA"), 1);
  EXPECT_EQ(Count("create:ScreenB"), 1);
  EXPECT_STREQ(Current()->GetParams().GetString("Create", ""), "2");
  EXPECT_EQ(Frame(), "ScreenB/ScreenB/-");  // N+3: input handed over
  EXPECT_EQ(Frame(), "ScreenB/ScreenB/ScreenB");
  EXPECT_EQ(root_->GetSwitchStep(), zov_cModeMgr::Idle);
}

TEST_F(ModeMgr, TwoRequestsInOneFrameBuildOnlyTheSecond) {
  MakeRoot("ScreenA", nullptr);
  for (int i = 0; i < 3; ++i) Frame();
  RecTask* a = Current();
  a->SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf("ScreenB"), 0, 0);
  a->SendToParent(ZOV_MSG_SWITCH_MODE, zov_WordOf("ScreenC"), 0, 0);
  EXPECT_EQ(root_->GetTaskToRelease(), a);
  std::string log;
  for (int i = 0; i < 3; ++i) {
    Frame();
    log += Joined() + " ";
  }
  EXPECT_EQ(log.find("create:ScreenB"), std::string::npos);
  EXPECT_NE(log.find("create:ScreenC"), std::string::npos);
  EXPECT_EQ(log.find("stop:ScreenA"), log.rfind("stop:ScreenA"));  // once
  EXPECT_EQ(Frame(), "ScreenC/ScreenC/ScreenC");
}

TEST_F(ModeMgr, ReturnModeAndReturnWithoutOne) {
  MakeRoot("ScreenA", nullptr);
  for (int i = 0; i < 3; ++i) Frame();
  // Message 2 with nothing remembered: A goes, nothing comes.
  Current()->SendToParent(ZOV_MSG_RETURN_MODE, 0, 0, 0);
  Frame();
  EXPECT_EQ(Frame(), "/-/-");
  EXPECT_EQ(Frame(), "/-/-");
  EXPECT_EQ(root_->GetCurrentTask(), nullptr);
  EXPECT_EQ(root_->GetSwitchStep(), zov_cModeMgr::Idle);

  // Remembered mode with its list, then asked for by message 2.
  core_cParam params("Page=4");
  EXPECT_EQ(root_->OnMessage(ZOV_MSG_SET_RETURN_MODE, zov_WordOf("ScreenC"), zov_WordOf(&params), 0), 1);
  params.SetField("Page", "9");  // the manager kept its own copy
  EXPECT_EQ(root_->OnMessage(ZOV_MSG_RETURN_MODE, 0, 0, 0), 1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Frame(), "ScreenC/ScreenC/ScreenC");
  EXPECT_STREQ(Current()->GetParams().GetString("Page", ""), "4");
}

TEST_F(ModeMgr, UnknownTypeLeavesNoModeAndALaterSwitchWorks) {
  MakeRoot("ScreenA", nullptr);
  for (int i = 0; i < 3; ++i) Frame();
  root_->OnMessage(ZOV_MSG_SWITCH_MODE, zov_WordOf("Nowhere"), 0, 0);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Frame(), "/-/-");
  EXPECT_EQ(root_->GetSwitchStep(), zov_cModeMgr::Idle);
  root_->OnMessage(ZOV_MSG_SWITCH_MODE, zov_WordOf("ScreenB"), 0, 0);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Frame(), "ScreenB/ScreenB/ScreenB");
}

TEST_F(ModeMgr, EmptyStartTypeWaitsForMessageZero) {
  MakeRoot(nullptr, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Frame(), "/-/-");
  EXPECT_EQ(root_->GetSwitchStep(), zov_cModeMgr::Idle);
  EXPECT_EQ(root_->GetStateWord(), 0);
}

TEST_F(ModeMgr, RequestedValueBecomesTheStateWordWhenDone) {
  MakeRoot(nullptr, nullptr);
  Frame();
  root_->RequestMode("ScreenB", nullptr, 7);
  EXPECT_EQ(root_->GetStateWord(), -1);
  Frame();
  Frame();
  EXPECT_EQ(root_->GetStateWord(), -1);
  Frame();
  EXPECT_EQ(root_->GetStateWord(), 7);
  // The switch runs from Update alone: messages leave it where it is.
  root_->RequestMode("ScreenC", nullptr, 0);
  root_->SendMessage(60, 0, 0, 0, 1);
  root_->OnMessage(ZOV_MSG_SWITCH_MODE, zov_WordOf("ScreenC"), 0, 0);
  EXPECT_EQ(root_->GetSwitchStep(), zov_cModeMgr::Asked);
  EXPECT_EQ(root_->GetTaskToRelease(), root_->GetCurrentTask());
}

TEST_F(ModeMgr, ReadinessIsAskedOfTheCurrentTask) {
  MakeRoot("ScreenA", nullptr);
  EXPECT_EQ(root_->OnMessage(ZOV_MSG_READY, 0, 0, 0), 0);  // no task yet
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(root_->OnMessage(ZOV_MSG_READY, 0, 0, 0), 0);
  Current()->handled = {ZOV_MSG_READY};
  EXPECT_EQ(root_->OnMessage(ZOV_MSG_READY, 0, 0, 0), 1);
  EXPECT_TRUE(root_->IsReady());
}

TEST_F(ModeMgr, InputIsSwallowedWithoutATarget) {
  MakeRoot("ScreenA", nullptr);
  for (int i = 0; i < 3; ++i) Frame();
  for (int code = ZOV_MSG_POINTER_PRESSED; code <= ZOV_MSG_KEYS_HELD; ++code) {
    root_->SetInputEnabled(false);
    Log().clear();
    EXPECT_EQ(root_->OnMessage(code, 1, 2, 0), 1);
    EXPECT_EQ(Joined(), "");
    root_->SetInputEnabled(true);
    EXPECT_EQ(root_->OnMessage(code, 1, 2, 0), 1);
    EXPECT_EQ(Joined(), "m" + std::to_string(code) + ":ScreenA");
  }
}

// The game's top task runs its own switch over the manager's fields, with
// an extra frame before the new screen may take input.
class SlowMgr : public zov_cModeMgr {
 public:
  using zov_cModeMgr::zov_cModeMgr;
  int Update() override {
    switch (m_SwitchStep) {
      case 1:
        if (m_TaskToRelease) m_TaskToRelease->Destroy();
        m_TaskToRelease = nullptr;
        m_CurrentTask = CreateChild(m_NextType.Text(), m_NextType.Text(), 1, &m_NextParams, 0, 0);
        m_SwitchStep = 2;
        break;
      case 2:
        m_SwitchStep = 3;
        break;
      case 3:
        SetInputEnabled(true);
        m_SwitchStep = 0;
        break;
    }
    return 0;
  }
};

TEST_F(ModeMgr, DerivedManagerGivesInputOnlyWhenItSaysSo) {
  zov_cCreatorOf<SlowMgr> slow("SlowMgr");
  core_RegisterCreator(&slow);
  core_cParam params("StartTaskType=ScreenA");
  root_ = static_cast<zov_cModeMgr*>(core_CreateItem("Slow", "SlowMgr", &params));
  core_SetRootTask(root_);
  ASSERT_TRUE(core_AddInputListener(root_));
  EXPECT_EQ(Frame(), "ScreenA/-/-");
  EXPECT_EQ(Count("create:ScreenA"), 1);
  EXPECT_EQ(Frame(), "ScreenA/-/-");
  EXPECT_EQ(Frame(), "ScreenA/ScreenA/-");
  EXPECT_EQ(Frame(), "ScreenA/ScreenA/ScreenA");
  DeleteTree(root_);
  root_ = nullptr;
}
}  // namespace
