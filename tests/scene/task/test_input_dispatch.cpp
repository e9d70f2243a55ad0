// Input dispatch: changes of the first input record reach the listeners as
// the right messages, in the right order, then the tree is updated.
#include <string>
#include <vector>

#include "core/framework/framework_input.h"
#include "tests/scene/task/task_fixture.h"

namespace {
using scenetest::Joined;
using scenetest::Log;
using scenetest::RecTask;

class InputDispatch : public scenetest::TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    for (InputDeviceState& rec : g_InputDevices) rec = InputDeviceState{};
    root_ = new RecTask(&recCreator_, "root", nullptr);
    root_->logMessages = false;
    core_SetRootTask(root_);
    listener_ = new RecTask(&recCreator_, "L", nullptr);
    listener_->Create(0);
  }
  void TearDown() override {
    DeleteTree(listener_);
    DeleteTree(root_);
    TaskWorld::TearDown();
  }
  // One frame with the buttons down now and before, as the input update
  // would leave the record.
  std::string Frame(uint32_t now, uint32_t before, uint32_t extraPressed = 0, uint32_t extraReleased = 0) {
    InputDeviceState& rec = g_InputDevices[0];
    rec.sampled = rec.current = now;
    rec.previous = before;
    rec.changed = now ^ before;
    rec.pressed = (rec.changed & now) | extraPressed;
    rec.released = (rec.changed & before) | extraReleased;
    Log().clear();
    messages_.clear();
    core_DispatchInput();
    std::string s;
    for (const std::string& e : Log())
      if (e[0] == 'm') s += (s.empty() ? "" : " ") + e.substr(1, e.find(':') - 1);
    return s;
  }
  RecTask* root_ = nullptr;
  RecTask* listener_ = nullptr;
  std::vector<std::string> messages_;
};

TEST_F(InputDispatch, PointerHeldOverFramesGivesPressHeldRelease) {
  ASSERT_TRUE(core_AddInputListener(listener_));
  const uint32_t P = ZOV_INPUT_POINTER_BIT;
  g_InputDevices[0].x = -5;
  g_InputDevices[0].y = 700;
  // The pointer bit is also a key bit (0x7F0F): 7 / 9 / 8 follow.
  EXPECT_EQ(Frame(P, 0), "4 7 9");
  EXPECT_EQ(zov_IntOf(listener_->last.a), 512);  // the held-keys message came last
  EXPECT_EQ(Frame(P, P), "6 9");
  EXPECT_EQ(Frame(P, P), "6 9");
  EXPECT_EQ(Frame(0, P), "5 8");
  EXPECT_EQ(Frame(0, 0), "");
}

TEST_F(InputDispatch, PressAndReleaseInOneFrameGiveThePressOnly) {
  ASSERT_TRUE(core_AddInputListener(listener_));
  const uint32_t P = ZOV_INPUT_POINTER_BIT;
  EXPECT_EQ(Frame(0, 0, P, P), "4 8 7");
}

TEST_F(InputDispatch, KeysReleasedBeforePressedBeforeHeldMasked) {
  ASSERT_TRUE(core_AddInputListener(listener_));
  // 0x1 goes up, 0x2 comes down, 0x4 stays; 0x10 and 0x8000 are not keys.
  struct Keys : RecTask {
    using RecTask::RecTask;
    int OnKeyPressed(zov_MsgWord k) override { return Note('P', k); }
    int OnKeyReleased(zov_MsgWord k) override { return Note('R', k); }
    int OnKeyHeld(zov_MsgWord k) override { return Note('H', k); }
    int Note(char what, zov_MsgWord k) {
      seen += what + std::to_string(k) + " ";
      return 1;
    }
    std::string seen;
  } keys(&recCreator_, "K", nullptr);
  keys.Create(0);
  keys.logMessages = false;
  ASSERT_TRUE(core_AddInputListener(&keys));
  core_RemoveInputListener(listener_);
  Frame(0x2 | 0x4 | 0x10 | 0x8000, 0x1 | 0x4 | 0x8010);
  EXPECT_EQ(keys.seen, "R1 P2 H6 ");
  core_RemoveInputListener(&keys);
}

TEST_F(InputDispatch, MessagesGoDownTheListenersSubtreeThenTheTreeIsUpdated) {
  ASSERT_TRUE(core_AddInputListener(listener_));
  root_->Create(0);
  RecTask* child = static_cast<RecTask*>(listener_->CreateChild("C", "Rec", 1, nullptr, 1, 0));
  ASSERT_NE(child, nullptr);
  Log().clear();
  InputDeviceState& rec = g_InputDevices[0];
  rec.pressed = rec.sampled = rec.current = ZOV_INPUT_POINTER_BIT;
  rec.x = 3;
  rec.y = 4;
  core_DispatchInput();
  // 4 is not handled by L: its child hears it; 7 and 9 are handled by L.
  EXPECT_EQ(Joined(), "m4:L m4:C m7:L m9:L update:root");
  EXPECT_EQ(zov_IntOf(child->last.a), 3);
  EXPECT_EQ(zov_IntOf(child->last.b), 4);
}

TEST_F(InputDispatch, NothingWithoutARoot) {
  ASSERT_TRUE(core_AddInputListener(listener_));
  core_SetRootTask(nullptr);
  g_InputDevices[0].pressed = ZOV_INPUT_POINTER_BIT;
  Log().clear();
  core_DispatchInput();
  EXPECT_EQ(Joined(), "");
  core_SetRootTask(root_);
}

TEST_F(InputDispatch, ListenersInOrderOfAdditionAndRemovedOnce) {
  RecTask other(&recCreator_, "M", nullptr);
  ASSERT_TRUE(core_AddInputListener(listener_));
  ASSERT_TRUE(core_AddInputListener(&other));
  g_InputDevices[0].pressed = 0x1;
  Log().clear();
  core_DispatchInput();
  EXPECT_EQ(Joined(), "m7:L m7:M create:root update:root");
  EXPECT_TRUE(core_RemoveInputListener(listener_));
  EXPECT_FALSE(core_RemoveInputListener(listener_));
  Log().clear();
  core_DispatchInput();
  EXPECT_EQ(Joined(), "m7:M update:root");
  core_RemoveInputListener(&other);
}

TEST_F(InputDispatch, ListenersTakeANewBlockAndOnlyAPoolThatCannotGrowRefuses) {
  std::vector<core_cListNode*> taken;
  for (int i = 0; i < ZOV_LIST_NODE_COUNT; ++i) taken.push_back(zov_cResRegistry::NewListNode(nullptr, nullptr));
  // The first block is used up: the listener gets a node of a second one.
  ASSERT_TRUE(core_AddInputListener(listener_));
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 2u);
  EXPECT_TRUE(core_RemoveInputListener(listener_));
  // A pool that may not grow and has no free node refuses.
  zov_cResRegistry::SetListNodeBlockLimit(2);
  while (core_cListNode* n = zov_cResRegistry::NewListNode(nullptr, nullptr)) taken.push_back(n);
  EXPECT_FALSE(core_AddInputListener(listener_));
  EXPECT_FALSE(core_RemoveInputListener(listener_));
  // A freed node serves again.
  taken.back()->m_Next = nullptr;
  zov_cResRegistry::FreeListNodes(taken.back());
  EXPECT_TRUE(core_AddInputListener(listener_));
  zov_cResRegistry::SetListNodeBlockLimit(0);
}
}  // namespace
