// Modules ModClock, ModRespawn and ModFX on items of a small task tree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/util/ptr_array.h"
#include "scene/items/item_2d.h"
#include "scene/modules/mod_clock.h"
#include "scene/modules/mod_fx.h"
#include "scene/modules/mod_respawn.h"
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
using scenetest::RecTask;
using scenetest::TaskWorld;

// Builds a small task tree for each test and hangs modules under its items, then drives each
// module by calling Update by hand, one call for one step of time. What a module does is read back
// from the item it sits on: the last message received, the enabled state or the render node. The
// fixture must have its creators, current scene and root task in place before a test makes a
// child, because children are made by type name and render nodes come from the scene.
class Modules : public TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    scene_ = new zov_c2DScene();
    core_SetCurrentScene(scene_);
    root_ = new RecTask(&recCreator_, "root", nullptr);
    root_->logMessages = false;
    core_SetRootTask(root_);
  }
  // The tree goes while the scene that made its render nodes still exists. The current scene is
  // reset before the delete, so it never points to freed memory.
  void TearDown() override {
    DeleteTree(root_);
    core_SetCurrentScene(nullptr);
    delete scene_;
    TaskWorld::TearDown();
  }
  // The parameter block belongs to this helper and is released before the return, so the caller
  // only has to deal with the task.
  zov_cTask* Child(zov_cTask* parent, const char* name, const char* type, const char* params) {
    core_cParam p(params);
    zov_cTask* t = parent->CreateChild(name, type, 1, &p, 1, 0);
    p.Release();
    return t;
  }
  // A logging item with a render node, under the root.
  RecTask* Item(const char* name) {
    // The cast is unchecked: the type "Rec" has to be one whose creator makes a RecTask.
    RecTask* item = static_cast<RecTask*>(Child(root_, name, "Rec", ""));
    item->SetRenderNode(scene_->CreateLayer(0, 0, 0, 1, 1));
    // 7 is the code the clock tests pass as Event=7 and then count.
    item->handled = {7, 84};
    return item;
  }
  // Counts updates, not messages: only the last code is looked at after each update, so two
  // messages within one update count once and the result never exceeds the number of updates.
  int CountMessages(RecTask* item, int code, int updates, zov_cTask* module) {
    int n = 0;
    for (int i = 0; i < updates; ++i) {
      // Without this reset, a code left from an earlier update would be counted again.
      item->last.code = -1;
      module->Update();
      if (item->last.code == code) ++n;
    }
    return n;
  }
  zov_c2DScene* scene_ = nullptr;
  RecTask* root_ = nullptr;
};

TEST_F(Modules, ClockSendsItsEventEveryPeriodWhileItsStateIsOne) {
  RecTask* item = Item("item");
  zov_cTask* fast = Child(item, "c1", "ModClock", "Event=7 Freq=0.5");
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(CountMessages(item, 7, 10, fast), 0) << "state 0 after the start: nothing";
  fast->SetStateWord(1);
  // With a period of 0.5 an update spans two periods, but the helper counts at most one per
  // update, hence 10 and not 20.
  EXPECT_EQ(CountMessages(item, 7, 10, fast), 10) << "a period of half an update: every update";
  fast->SetStateWord(2);
  EXPECT_EQ(CountMessages(item, 7, 10, fast), 0);

  zov_cTask* slow = Child(item, "c2", "ModClock", "Event=7");
  slow->SetStateWord(1);
  EXPECT_EQ(CountMessages(item, 7, 120, slow), 2) << "the default period is 60 updates";
  // Message 81 sets the time scale (value / 4096): twice as fast.
  EXPECT_EQ(slow->SendMessage(ZOV_MSG_TIME_FACTOR, 8192, 0, 0, 0), 1);
  // 8192 / 4096 = 2, so the 60 updates of a period shrink to 30, and 120 / 30 = 4 events.
  EXPECT_EQ(CountMessages(item, 7, 120, slow), 4);
}

TEST_F(Modules, ClockEntersTheTimeFactorListAndLeavesItWhenStopped) {
  RecTask* item = Item("item");
  // The list is a local and ends before TearDown deletes the clock, so the clock has to leave it
  // within the test.
  core_cPtrArray list(4, 4);
  core_cParam p;
  p.SetField("Event", "7");
  // The handle carries the address of the list, which the text form used by Child has no place
  // for; the clock then enters this very list.
  p.SetHandle("TimeFactorList", &list);
  zov_cTask* clock = item->CreateChild("c", "ModClock", 1, &p, 1, 0);
  p.Release();
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.GetPtr(0), clock);
  clock->Stop();
  EXPECT_EQ(list.Count(), 0u);
}

TEST_F(Modules, RespawnCopiesStayHiddenUntilActivated) {
  RecTask* item = Item("item");
  // The root handles no code here but still records what it is sent, which the checks of its last
  // message rely on.
  root_->handled = {};
  zov_cModRespawn* respawn =
      static_cast<zov_cModRespawn*>(Child(item, "r", "ModRespawn", "Delay=2 Number=3"));
  ASSERT_NE(respawn, nullptr);
  EXPECT_EQ(respawn->GetStateWord(), zov_cModRespawn::MakeCopies);
  EXPECT_EQ(root_->last.code, 82) << "the root is told (module, 2) then (module, 3)";
  EXPECT_EQ(root_->last.b, 3u);
  // Creation only sets the state; this first update makes all three copies at once.
  respawn->Update();
  ASSERT_EQ(respawn->GetCopies().Count(), 3u);
  for (int i = 0; i < 3; ++i) {
    zov_cTask* copy = static_cast<zov_cTask*>(respawn->GetCopies().GetPtr(i));
    EXPECT_EQ(copy->GetParent(), root_) << "copies go beside the item";
    EXPECT_STREQ(copy->GetTypeName(), "Rec");
    EXPECT_FALSE(copy->IsEnabled());
  }
  // Ten updates would be enough to show all three copies at Delay=2 if the count ran before the
  // activation.
  for (int i = 0; i < 10; ++i) respawn->Update();
  EXPECT_EQ(respawn->GetShown(), 0) << "nothing shows before activation";
  core_cParam wrong("Action=Other");
  // The answer is 1 even for an action that does not activate, so only IsActivated tells the two
  // apart. The message carries the address of the parameters, which must therefore outlive the
  // call.
  EXPECT_EQ(respawn->SendMessage(ZOV_MSG_ACTION, zov_WordOf(&wrong), 0, 0, 0), 1);
  respawn->Update();
  EXPECT_FALSE(respawn->IsActivated());
  core_cParam go("Action=Activate");
  respawn->SendMessage(ZOV_MSG_ACTION, zov_WordOf(&go), 0, 0, 0);
  EXPECT_TRUE(respawn->IsActivated());
  respawn->Update();
  EXPECT_EQ(respawn->GetShown(), 0);
  respawn->Update();
  EXPECT_EQ(respawn->GetShown(), 1) << "one copy every Delay updates";
  // Copies appear in list order, so index 0 is the first one enabled.
  EXPECT_TRUE(static_cast<zov_cTask*>(respawn->GetCopies().GetPtr(0))->IsEnabled());
  EXPECT_FALSE(static_cast<zov_cTask*>(respawn->GetCopies().GetPtr(1))->IsEnabled());
  // With Delay=2 the copies are due at updates 2, 4 and 6 after the activation. These ten bring
  // the total to 12, and the shown count stays at Number.
  for (int i = 0; i < 10; ++i) respawn->Update();
  EXPECT_EQ(respawn->GetShown(), 3);
  wrong.Release();
  go.Release();
}

TEST_F(Modules, RespawnWithoutANumberMakesNothing) {
  RecTask* item = Item("item");
  // Zero is given explicitly: even an activated module then has an empty list to show from, and
  // its shown count must stay 0.
  zov_cModRespawn* respawn = static_cast<zov_cModRespawn*>(Child(item, "r", "ModRespawn", "Number=0"));
  core_cParam go("Action=Activate");
  respawn->SendMessage(ZOV_MSG_ACTION, zov_WordOf(&go), 0, 0, 0);
  for (int i = 0; i < 5; ++i) respawn->Update();
  EXPECT_EQ(respawn->GetCopies().Count(), 0u);
  EXPECT_EQ(respawn->GetShown(), 0);
  go.Release();
}

// The parent's "Trigger" child (by type, not by name) arms the copies whose
// "Action" is "Activate"; arming shows nothing by itself.
TEST_F(Modules, RespawnCopiesAnswerTheParentsTrigger) {
  // Makes the same class as "Rec", so the type name alone tells a trigger from any other child.
  zov_cCreatorOf<RecTask> triggerCreator{"Trigger"};
  core_RegisterCreator(&triggerCreator);
  struct Case {
    const char* itemParams;
    const char* childType;
    const char* childName;
    bool trigger;
    int armed;
  };
  // Each later row breaks one condition of the first: the action differs, is absent, the child has
  // only the name, or there is no child. When all hold, the armed count equals Number=2.
  const Case cases[] = {
      {"Action=Activate", "Trigger", "t", true, 2},
      {"Action=Other", "Trigger", "t", true, 0},
      {"", "Trigger", "t", true, 0},
      {"Action=Activate", "Rec", "Trigger", false, 0},
      {"Action=Activate", nullptr, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.itemParams) + " / " + (c.childType ? c.childType : "no child"));
    zov_cTask* item = Child(root_, "item", "Rec", c.itemParams);
    ASSERT_NE(item, nullptr);
    zov_cModRespawn* respawn = static_cast<zov_cModRespawn*>(Child(item, "r", "ModRespawn", "Number=2"));
    // The child is made after the module but before the first update, by the end of which the
    // copies are already armed.
    zov_cTask* child = c.childType ? Child(item, c.childName, c.childType, "") : nullptr;
    EXPECT_EQ(respawn->FindTrigger(), c.trigger ? child : nullptr);
    respawn->Update();
    ASSERT_EQ(respawn->GetCopies().Count(), 2u);
    EXPECT_EQ(respawn->GetArmedCopies(), c.armed);
    for (int i = 0; i < 4; ++i) respawn->Update();
    EXPECT_EQ(respawn->GetShown(), 0) << "only the activation shows copies";
  }
}

TEST_F(Modules, FXBounceFromOnePointTwoSettlesAtExactlyOne) {
  RecTask* item = Item("item");
  zov_cModFX* fx = static_cast<zov_cModFX*>(Child(item, "fx", "ModFX", ""));
  zov_c2DItem* node = item->GetRenderNode();
  node->SetScale(1.2f, 1.2f);
  fx->SetScaleEffect(0.0f, -0.05f, 0.0f, zov_cModFX::EndStop);
  int updates = 0;
  float low = 9, high = 0;
  // Both values must be zero: the effect starts with speed 0 and only an acceleration, so a test
  // of the speed alone would end the loop at once. The limit of 1000 turns an endless swing into a
  // failed count.
  while ((fx->GetScaleSpeed() != 0 || fx->GetScaleAccel() != 0) && updates < 1000) {
    fx->Update();
    ++updates;
    low = std::fmin(low, node->GetScaleX());
    high = std::fmax(high, node->GetScaleX());
  }
  EXPECT_EQ(updates, 72);
  EXPECT_EQ(node->GetScaleX(), 1.0f);
  EXPECT_EQ(node->GetScaleY(), 1.0f);
  EXPECT_LT(low, 1.0f) << "it swings below 1.0 on the way";
  fx->Update();
  EXPECT_EQ(node->GetScaleX(), 1.0f) << "and stays there";
  EXPECT_EQ(fx->OnMessage(55, 0, 0, 0), 1) << "every message is swallowed";
}

TEST_F(Modules, FXScaleTowardATargetEndsByItsMode) {
  struct Case {
    uint8_t mode;
    float speed, target;
    bool hidden;
    float endSpeed;
  } cases[] = {
      {zov_cModFX::EndStop, -0.1f, 0.55f, false, 0.0f},
      {zov_cModFX::EndHide, -0.1f, 0.55f, true, -0.1f},
      {2, -0.1f, 0.55f, false, 0.1f},
      {zov_cModFX::EndStop, 0.25f, 2.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    RecTask* item = Item("item");
    zov_cModFX* fx = static_cast<zov_cModFX*>(Child(item, "fx", "ModFX", ""));
    fx->SetScaleEffect(c.speed, 0.0f, c.target, c.mode);
    // Five updates reach the target, the sixth sees it met.
    for (int i = 0; i < 6; ++i) fx->Update();
    EXPECT_EQ(item->IsEnabled(), !c.hidden) << int(c.mode);
    EXPECT_EQ(item->GetRenderNode()->IsVisible(), !c.hidden);
    EXPECT_FLOAT_EQ(fx->GetScaleSpeed(), c.endSpeed) << int(c.mode) << " " << c.target;
  }
  // Moving away from the target on the other side of 1.0: mode 3 turns, any
  // other mode stops at 1.0.
  RecTask* item = Item("away");
  zov_cModFX* fx = static_cast<zov_cModFX*>(Child(item, "fx", "ModFX", ""));
  item->GetRenderNode()->SetScale(1.5f, 1.5f);
  fx->SetScaleEffect(0.1f, 0.0f, 0.5f, zov_cModFX::EndReverseAlways);
  fx->Update();
  EXPECT_FLOAT_EQ(fx->GetScaleSpeed(), -0.1f);
  // Setting the effect again restores the speed of 0.1 that the turn had made negative. One update
  // then takes the scale straight from about 1.5 to exactly 1.0.
  fx->SetScaleEffect(0.1f, 0.0f, 0.5f, 2);
  fx->Update();
  EXPECT_EQ(fx->GetScaleSpeed(), 0.0f);
  EXPECT_EQ(item->GetRenderNode()->GetScaleX(), 1.0f);
}

TEST_F(Modules, FXWobbleTurnsAgainstTheMovementAndRotationSteps) {
  RecTask* item = Item("item");
  zov_cModFX* fx = static_cast<zov_cModFX*>(Child(item, "fx", "ModFX", ""));
  zov_c2DItem* node = item->GetRenderNode();
  // Has to come before the first update, which takes this position as the base: later ones show
  // 100 + 0, then 100 + 2.
  node->SetPos(100, 50);
  fx->SetDelay(1);
  fx->Update();  // remembers (100, 50)
  fx->SetWobble(2.0f, 0.0f);
  fx->SetRotation(4000);
  fx->Update();  // offset 0: no move yet, the offset becomes 2
  EXPECT_EQ(node->GetPosX(), 100.0f);
  fx->Update();  // moved by 2: the speed turns
  EXPECT_EQ(node->GetPosX(), 102.0f);
  EXPECT_EQ(fx->GetWobbleSpeedX(), -2.0f);
  // The rotation was set after the first update, so two updates step it: 2 * 4000 = 8000, and the
  // 12-bit mask leaves 8000 - 4096 = 3904.
  EXPECT_EQ(node->GetRotation(), (4000 * 3 - 4000) & 0xFFF);
}
}  // namespace
