// The task tree: the order of create, update, stop and destroy, delayed
// starts, message delivery through the tree, the base dispatcher's answers,
// searches, moves and freed links.
#include <cstdint>

#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"
#include "tests/scene/task/task_fixture.h"

namespace {
using scenetest::Joined;
using scenetest::Log;
using scenetest::RecTask;

// Fixture for the tree tests. A test builds tasks that write what happens to them into one shared
// log, acts on the tree, then compares Joined() with the expected order. Log().clear() between
// steps keeps earlier entries out of the next comparison.
class TaskTree : public scenetest::TaskWorld {
 protected:
  // The static_cast relies on "Rec" being registered to make RecTask objects. A refused creation
  // comes back as null, and the cast keeps it null.
  RecTask* Child(zov_cTask* parent, const char* name, int start = 1, int atEnd = 1) {
    return static_cast<RecTask*>(parent->CreateChild(name, "Rec", start, nullptr, atEnd, 0));
  }
  // root: A (A1, A2), B, C (C1)
  void Build() {
    // The root has no parent to make it through CreateChild, so it is allocated here and its
    // Create is called by hand.
    root_ = new RecTask(&recCreator_, "root", nullptr);
    root_->Create(0);
    a_ = Child(root_, "A");
    Child(a_, "A1");
    Child(a_, "A2");
    b_ = Child(root_, "B");
    c_ = Child(root_, "C");
    Child(c_, "C1");
    // Drops the six tasks' creation entries, so a test's expected string starts with its own first
    // action.
    Log().clear();
  }
  // Only the root logs messages.
  void Quiet() {
    // Depends on the exact shape Build() leaves: A with at least two children, C with at least
    // one. Call it before anything is moved or destroyed, or the sibling steps meet a null.
    for (RecTask* t : {a_, b_, c_}) t->logMessages = false;
    for (zov_cTask* t : {a_->GetFirstChild(), a_->GetFirstChild()->GetNextSibling(), c_->GetFirstChild()})
      static_cast<RecTask*>(t)->logMessages = false;
  }
  RecTask* root_ = nullptr;
  RecTask *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

TEST_F(TaskTree, ChildrenAreCreatedAtOnceAndUpdatedInListOrder) {
  root_ = new RecTask(&recCreator_, "root", nullptr);
  root_->Create(0);
  RecTask* a = Child(root_, "A");
  Child(a, "A1");
  Child(root_, "B");
  Child(root_, "F", 1, 0);  // in front
  // Creation is logged in call order, so F comes last here although it stands first in the child
  // list.
  EXPECT_EQ(Joined(), "create:root create:A create:A1 create:B create:F");
  Log().clear();
  root_->UpdateTree();
  // A parent is updated before its children, and a whole branch is finished before the next
  // sibling: A, A1, then B.
  EXPECT_EQ(Joined(), "update:root update:F update:A update:A1 update:B");
  DeleteTree(root_);
}

TEST_F(TaskTree, DestroyGoesLastToFirstEachAfterItsDescendants) {
  Build();
  Quiet();
  root_->logMessages = false;
  root_->Destroy();
  // The grandchildren go first, branch by branch in list order (A2 and A1, then C1). Only then are
  // the root's own children taken from last to first: C, B, A. The root itself logs neither a stop
  // nor a delete.
  EXPECT_EQ(Joined(),
            "stop:A2 delete:A2 stop:A1 delete:A1 stop:C1 delete:C1 "
            "stop:C delete:C stop:B delete:B stop:A delete:A");
  // The root has no parent: it keeps itself.
  EXPECT_EQ(root_->GetFirstChild(), nullptr);
  delete root_;
}

TEST_F(TaskTree, DestroyOfAChildStopsTellsTheParentAndUnlinks) {
  Build();
  Quiet();
  a_->Destroy();
  // The parent's message 3 falls between A's stop and its delete, so the task still exists when
  // the parent is told.
  EXPECT_EQ(Joined(), "stop:A2 delete:A2 stop:A1 delete:A1 stop:A m3:root delete:A");
  EXPECT_EQ(root_->GetFirstChild(), b_);
  DeleteTree(root_);
}

TEST_F(TaskTree, StopKeepsStartedAndResetsIdAndDeliverable) {
  Build();
  b_->SetId(7);
  // Id and deliverable flag are both moved off the values expected after the stop, so the checks
  // below can only pass if Stop() resets them.
  b_->SetDeliverable(false);
  b_->Stop();
  EXPECT_EQ(b_->GetId(), -1);
  EXPECT_TRUE(b_->IsDeliverable());
  EXPECT_TRUE(b_->IsStarted());
  EXPECT_EQ(root_->last.code, ZOV_MSG_CHILD_STOPPED);
  // The message's first word carries the stopped task's own address, which tells the parent which
  // child it was.
  EXPECT_EQ(root_->last.a, zov_WordOf(b_));
  DeleteTree(root_);
}

TEST_F(TaskTree, ChildMadeWithoutStartIsCreatedByTheNextUpdate) {
  root_ = new RecTask(&recCreator_, "root", nullptr);
  root_->Create(0);
  RecTask* late = Child(root_, "late", 0);
  ASSERT_NE(late, nullptr);
  EXPECT_FALSE(late->IsStarted());
  EXPECT_FALSE(late->IsEnabled());
  EXPECT_EQ(Joined(), "create:root");
  Log().clear();
  root_->UpdateTree();
  // The late child is created and gets its first update within the same pass.
  EXPECT_EQ(Joined(), "update:root create:late update:late");
  EXPECT_TRUE(late->IsEnabled());
  DeleteTree(root_);
}

TEST_F(TaskTree, RefusedCreateIsRetriedAndSkipsTheSubtree) {
  root_ = new RecTask(&recCreator_, "root", nullptr);
  root_->Create(0);
  RecTask* shy = Child(root_, "shy", 0);
  // "inner" is started at once although its parent is not. Its missing update below therefore
  // comes from the skipped parent, not from a pending creation of its own.
  Child(shy, "inner");
  shy->refuse = true;
  Log().clear();
  root_->UpdateTree();
  root_->UpdateTree();
  // Two passes give two attempts: a refusal leaves the task unstarted, so the next update asks
  // again.
  EXPECT_EQ(Joined(), "update:root create:shy update:root create:shy");
  shy->refuse = false;
  Log().clear();
  root_->UpdateTree();
  // Once the parent accepts, "inner" is only updated, since it was created before the log was
  // cleared.
  EXPECT_EQ(Joined(), "update:root create:shy update:shy update:inner");
  // Disabled once started: skipped with its children.
  shy->SetEnabled(false);
  Log().clear();
  root_->UpdateTree();
  EXPECT_EQ(Joined(), "update:root");
  DeleteTree(root_);
}

TEST_F(TaskTree, UnhandledMessageToTheParentReachesSenderAndSiblings) {
  Build();
  b_->SendToParent(60, 1, 2, 3);
  // The parent hears the message first. As it does not handle it, the message then runs down its
  // whole subtree in list order, which includes the sender B.
  EXPECT_EQ(Joined(), "m60:root m60:A m60:A1 m60:A2 m60:B m60:C m60:C1");
  // Handled by the parent: nobody else hears it, and it never climbs.
  root_->handled = {60};
  Log().clear();
  EXPECT_EQ(b_->SendToParent(60, 1, 2, 3), 1);
  EXPECT_EQ(Joined(), "m60:root");
  // A child that handles it keeps it from its own children only.
  root_->handled.clear();
  a_->handled = {60};
  Log().clear();
  b_->SendToParent(60, 0, 0, 0);
  // A1 and A2 are missing because A answered, while B, C and C1 still hear it.
  EXPECT_EQ(Joined(), "m60:root m60:A m60:B m60:C m60:C1");
  DeleteTree(root_);
}

TEST_F(TaskTree, DisabledOrUndeliverableTasksHearNothing) {
  Build();
  c_->SetEnabled(false);
  a_->SetDeliverable(false);
  // The last argument, 1, asks for the message to be passed on down the tree. An undeliverable
  // task answers 0 even when addressed directly, and logs nothing.
  EXPECT_EQ(a_->SendMessage(60, 0, 0, 0, 1), 0);
  root_->SendMessage(60, 0, 0, 0, 1);
  // A flag on a task also shuts off what is below it: A1, A2 and C1 carry no flag of their own,
  // yet hear nothing.
  EXPECT_EQ(Joined(), "m60:root m60:B");
  root_->SetDeliverable(false);
  Log().clear();
  // An undeliverable parent also cuts off the way through it: the message reaches neither the root
  // nor the sender's siblings.
  EXPECT_EQ(b_->SendToParent(60, 0, 0, 0), 0);
  EXPECT_EQ(Joined(), "");
  DeleteTree(root_);
}

TEST_F(TaskTree, MessageClimbsOneLevelPerRelay) {
  Build();
  RecTask* a1 = static_cast<RecTask*>(a_->GetFirstChild());
  a1->SendToParent(ZOV_MSG_CLIMB, 42, 0, 0);
  // A relays it to the root, which relays it to nobody (no parent).
  EXPECT_EQ(Joined(), "m50:A m50:root");
  // The first word arrives at the root unchanged after two levels.
  EXPECT_EQ(root_->last.a, 42u);
  DeleteTree(root_);
}

// The plain dispatcher's answer for each code.
class PlainTask : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
};

TEST_F(TaskTree, BaseDispatcherAnswersByCode) {
  PlainTask t(&recCreator_, "plain", nullptr);
  struct Case {
    int code;
    int answer;
  } cases[] = {{-1, 0}, {0, 0},  {1, 0},  {2, 0},  {3, 1},  {4, 0},  {5, 0},  {6, 0},  {7, 1},   {8, 1},
               {9, 1},  {10, 0}, {36, 1}, {37, 1}, {39, 1}, {41, 1}, {42, 1}, {43, 1}, {44, 1},  {45, 0},
               {46, 0}, {48, 1}, {38, 1}, {40, 1}, {50, 1}, {101, 1}, {52, 0}, {81, 0}, {99, 0}, {100, 0}, {102, 1}, {103, 0}, {1000, 0}};
  // The codes all go to one task in table order with zero words, so their effects add up. Code 81
  // leaves the time factor at 0, which is checked below; reordering or splitting the table can
  // change what follows.
  for (const Case& c : cases) EXPECT_EQ(t.OnMessage(c.code, 0, 0, 0), c.answer) << "code " << c.code;
  EXPECT_FALSE(t.IsReady());
  EXPECT_EQ(t.GetTimeFactor(), 0.0f);  // 81 with a = 0 just ran

  t.OnMessage(ZOV_MSG_TIME_FACTOR, 2048, 0, 0);
  // The factor is sent in units of 1/4096: 2048 / 4096 = 0.5.
  EXPECT_EQ(t.GetTimeFactor(), 0.5f);
  t.OnMessage(ZOV_MSG_TIME_FACTOR, 4294963200u, 0, 0);
  // 4294963200 is 2^32 - 4096, and divided by 4096 it gives 1048575. Read as a signed 32-bit
  // number it would be -4096 and give -1.
  EXPECT_EQ(t.GetTimeFactor(), 1048575.0f);
  // The factor word is an unsigned 32-bit number, whatever the word's width.
  t.OnMessage(ZOV_MSG_TIME_FACTOR, (uint64_t{1} << 32) | 4096u, 0, 0);
  // Bit 32 is dropped, which leaves 4096 / 4096 = 1.
  EXPECT_EQ(t.GetTimeFactor(), 1.0f);
}

TEST_F(TaskTree, TimeFactorSentWithPassOnReachesTheSubtree) {
  Build();
  root_->logMessages = a_->logMessages = false;
  // 8192 / 4096 = 2. The base dispatcher answers this code with 0, so the message counts as
  // unhandled and goes on to the children after the factor is set.
  root_->SendMessage(ZOV_MSG_TIME_FACTOR, 8192, 0, 0, 1);
  for (zov_cTask* t : {static_cast<zov_cTask*>(root_), static_cast<zov_cTask*>(a_), a_->GetFirstChild(),
                       c_->GetFirstChild()})
    EXPECT_EQ(t->GetTimeFactor(), 2.0f) << t->GetName().Text();
  DeleteTree(root_);
}

TEST_F(TaskTree, ButtonsAndPointerWordsReachTheirOperations) {
  Build();
  // A button's click and hover are passed to the parent.
  b_->OnMessage(ZOV_MSG_BUTTON, zov_WordOf(c_), 0, 0);
  EXPECT_EQ(root_->last.code, ZOV_MSG_BUTTON);
  EXPECT_EQ(root_->last.a, zov_WordOf(c_));
  b_->OnMessage(ZOV_MSG_BUTTON_HOVER, zov_WordOf(a_), 0, 0);
  EXPECT_EQ(root_->last.code, ZOV_MSG_BUTTON_HOVER);
  EXPECT_EQ(root_->last.a, zov_WordOf(a_));

  // Negative coordinates survive the pointer-wide words.
  struct Probe : PlainTask {
    using PlainTask::PlainTask;
    int OnPointerHeld(int32_t x, int32_t y) override {
      gx = x;
      gy = y;
      // An answer no other path here gives, so the check below also proves that OnMessage returns
      // the operation's own result.
      return 5;
    }
    int gx = 0, gy = 0;
  } probe(&recCreator_, "probe", nullptr);
  EXPECT_EQ(probe.OnMessage(ZOV_MSG_POINTER_HELD, zov_WordOfInt(-12), zov_WordOfInt(-3000), 0), 5);
  EXPECT_EQ(probe.gx, -12);
  EXPECT_EQ(probe.gy, -3000);
  DeleteTree(root_);
}

TEST_F(TaskTree, UserValueKeepsAWholePointer) {
  Build();
  int object = 0;
  zov_cTask* t = root_->CreateChild("u", "Rec", 1, nullptr, 1, zov_WordOf(&object));
  ASSERT_NE(t, nullptr);
  // A user value cut to 32 bits would fail here wherever the address needs more.
  EXPECT_EQ(reinterpret_cast<int*>(t->GetUserValue()), &object);
  DeleteTree(root_);
}

TEST_F(TaskTree, UnknownTypeIsRefusedWithTheChildListUnchanged) {
  Build();
  // The listener stands outside the tree and logs its messages, so a broadcast would show up in
  // the trace.
  RecTask listener(&recCreator_, "listener", nullptr);
  ASSERT_TRUE(core_AddBroadcastListener(&listener));
  EXPECT_EQ(root_->CreateChild("x", "Nobody", 1, nullptr, 1, 0), nullptr);
  // A null type name is refused in the same way as an unknown one.
  EXPECT_EQ(root_->CreateChild("x", nullptr, 1, nullptr, 1, 0), nullptr);
  EXPECT_EQ(Joined(), "");  // nothing created, nothing broadcast
  int n = 0;
  for (zov_cTask* t = root_->GetFirstChild(); t; t = t->GetNextSibling()) ++n;
  EXPECT_EQ(n, 3);
  DeleteTree(root_);
}

TEST_F(TaskTree, CreationAndDetachAreBroadcast) {
  Build();
  RecTask listener(&recCreator_, "listener", nullptr);
  ASSERT_TRUE(core_AddBroadcastListener(&listener));
  zov_cTask* d = Child(root_, "D");
  EXPECT_EQ(listener.last.code, ZOV_MSG_TASK_CREATED);
  EXPECT_EQ(listener.last.a, zov_WordOf(d));
  Log().clear();
  d->Destroy();
  // The broadcast, message 100, comes after the parent has been told and before the delete, so
  // listeners hear of the task while it still exists.
  EXPECT_EQ(Joined(), "stop:D m3:root m100:listener delete:D");
  EXPECT_TRUE(core_RemoveBroadcastListener(&listener));
  // A second removal finds nothing and answers false.
  EXPECT_FALSE(core_RemoveBroadcastListener(&listener));
  DeleteTree(root_);
}

TEST_F(TaskTree, ClosedWindowStartsTheShutdownAndMakesNothing) {
  Build();
  // Static because the lambda below captures nothing and could not reach an ordinary local. It
  // outlives the test, so it is set to 0 again for repeated runs.
  static int shutdowns;
  shutdowns = 0;
  zov_SetShutdownCall([] { ++shutdowns; });
  glfwCloseWindow();
  EXPECT_EQ(root_->CreateChild("x", "Rec", 1, nullptr, 1, 0), nullptr);
  EXPECT_EQ(shutdowns, 1);
  EXPECT_EQ(Joined(), "");
  // The shutdown call outlasts this test's tree, so it is taken out again before other tests run.
  zov_SetShutdownCall(nullptr);
  DeleteTree(root_);
}

TEST_F(TaskTree, FreedLinkPatternCountsAsNull) {
  Build();
  const uintptr_t freed = ZOV_FREED_LINK;
  // The constant has the width of a pointer: the cast cuts the pattern to 0xDDDDDDDD where
  // pointers have 32 bits.
  EXPECT_EQ(freed, static_cast<uintptr_t>(0xDDDDDDDDDDDDDDDDull));
  RecTask* loose = new RecTask(&recCreator_, "loose", nullptr);
  loose->SetRawFirstChild(reinterpret_cast<zov_cTask*>(freed));
  loose->SetRawNextSibling(reinterpret_cast<zov_cTask*>(freed));
  loose->Create(0);
  Log().clear();
  // Walks stop at the pattern instead of following it.
  loose->UpdateTree();
  loose->SendToChildren(60, 0, 0, 0);
  EXPECT_EQ(loose->FindByType("Nobody"), nullptr);
  EXPECT_EQ(loose->FindByName("nobody"), nullptr);
  EXPECT_EQ(loose->GetFirstChild(), nullptr);
  EXPECT_EQ(loose->GetNextSibling(), nullptr);
  // Only the update leaves an entry: with the child link read as null, SendToChildren has nobody
  // to reach.
  EXPECT_EQ(Joined(), "update:loose");
  loose->Destroy();
  // Without a parent, Destroy() does not free the task, so it is deleted by hand.
  delete loose;
  DeleteTree(root_);
}

TEST_F(TaskTree, SearchesByTypeAndByName) {
  Build();
  zov_cCreatorOf<RecTask> other("Other");
  core_RegisterCreator(&other);
  zov_cTask* a2 = a_->GetFirstChild()->GetNextSibling();
  zov_cTask* inA = a2->CreateChild("deep", "Other", 1, nullptr, 1, 0);
  zov_cTask* inC = c_->CreateChild("late", "Other", 1, nullptr, 1, 0);
  // The search goes depth first: "deep", three levels down under A2, is found before "late", which
  // is nearer the root but in the later branch C.
  EXPECT_EQ(root_->FindByType("Other"), inA);
  // The search begins with the task it is called on.
  EXPECT_EQ(root_->FindByType("Rec"), root_);
  // From B the search goes on through B's later siblings.
  EXPECT_EQ(b_->FindByType("Other"), inC);
  EXPECT_EQ(root_->FindByName("C1"), c_->GetFirstChild());
  EXPECT_EQ(root_->FindByName("deep"), inA);
  // By name, only the subtree: B's siblings are not searched.
  EXPECT_EQ(b_->FindByName("C1"), nullptr);
  EXPECT_STREQ(inA->GetTypeName(), "Other");
  DeleteTree(root_);
}

TEST_F(TaskTree, MoveTakesTheTaskAndItsRenderNodeToTheNewParent) {
  Build();
  zov_c2DScene scene;
  core_SetCurrentScene(&scene);
  zov_cRenderItem* nodeB = scene.CreateLayer(0, 0, 0, 1, 1);
  zov_cRenderItem* nodeC1 = scene.CreateLayer(0, 0, 0, 1, 1);
  b_->SetRenderNode(nodeB);
  zov_cTask* c1 = c_->GetFirstChild();
  c1->SetRenderNode(nodeC1);
  // C1 goes under the root behind A; the root draws nothing, so its node
  // hangs under the scene's root node.
  c1->OnMessage(ZOV_MSG_MOVE, zov_WordOf(root_), zov_WordOf(a_), 0);
  EXPECT_EQ(c1->GetParent(), root_);
  EXPECT_EQ(a_->GetNextSibling(), c1);
  EXPECT_EQ(c1->GetNextSibling(), b_);
  EXPECT_EQ(c_->GetFirstChild(), nullptr);
  EXPECT_EQ(nodeC1->GetParent(), scene.GetRootNode());
  // B goes under C, whose list is empty: in front.
  b_->MoveTo(c_, a_);
  EXPECT_EQ(c_->GetFirstChild(), b_);
  // B has left the root's list, which now reads A, C1, C.
  EXPECT_EQ(c1->GetNextSibling(), c_);
  EXPECT_EQ(nodeB->GetParent(), scene.GetRootNode());
  // A stop gives the render node back to its scene: only C1's is left.
  b_->Stop();
  EXPECT_EQ(b_->GetRenderNode(), nullptr);
  EXPECT_EQ(scene.GetRootNode()->GetFirstChild(), nodeC1);
  EXPECT_EQ(nodeC1->GetNextSibling(), nullptr);
  // C1 lets go of its node while the scene is still current, so deleting the tree afterwards has
  // no render node to give back.
  c1->SetRenderNode(nullptr);
  core_SetCurrentScene(nullptr);
  DeleteTree(root_);
}

TEST_F(TaskTree, CreateTreeRestartsTheWholeSubtree) {
  Build();
  a_->CreateTree();
  // Tasks that have already started log a restart instead of a create, parent before children. B
  // and C lie outside A's subtree and are not touched.
  EXPECT_EQ(Joined(), "restart:A restart:A1 restart:A2");
  DeleteTree(root_);
}
}  // namespace
