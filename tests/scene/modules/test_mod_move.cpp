// ModMove on an item of a small task tree: frozen until a command, speeds
// and their limits, gravity, the ground of the level layer above the item
// (snap, tilt) and its notices to the root task.
#include <gtest/gtest.h>

#include <string>

#include "core/params/param_file.h"
#include "scene/items/item_2d.h"
#include "scene/layers/layer_task.h"
#include "scene/modules/mod_move.h"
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
#include "tests/scene/layers/curve_files.h"
#include "tests/scene/task/task_fixture.h"
#include "tools/layerfile/layer_writer.h"

namespace {
using curvefiles::At;
using scenetest::RecTask;

class ModMove : public scenetest::TaskWorld {
 protected:
  // The order matters: CreateChild picks types by name, so the creators are registered first, and
  // the scene and root task are in place before the layer is made under them.
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    scene_ = new zov_c2DScene();
    core_SetCurrentScene(scene_);
    root_ = new RecTask(&recCreator_, "root", nullptr);
    root_->logMessages = false;
    root_->handled = {61, 62, 67, 82};
    core_SetRootTask(root_);
    core_cParam none;
    layer_ = static_cast<zov_c2DLayerEx*>(root_->CreateChild("layer", "2DLayerEx", 1, &none, 1, 0));
    ASSERT_NE(layer_, nullptr);
  }
  // Takes things down in reverse: tasks go while the scene that holds their render nodes still
  // exists, and the current scene is cleared before the object it points to is deleted.
  void TearDown() override {
    DeleteTree(root_);
    core_SetCurrentScene(nullptr);
    delete scene_;
    TaskWorld::TearDown();
  }
  // Ground curves for the layer.
  void Ground(const std::vector<paramwriter::Node>& curves) {
    paramwriter::Node root;
    root.name = "Level";
    root.fields = {{"Curves", std::to_string(curves.size())}};
    root.children = curves;
    std::vector<uint8_t> bytes = layerwriter::TreeBytes(root);
    ASSERT_TRUE(file_.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), 0));
    layer_->ReadCurves(file_.GetRoot());
  }
  // An item at (x, y) under the layer with a ModMove made from params.
  zov_cModMove* Mover(float x, float y, const char* params) {
    item_ = static_cast<RecTask*>(layer_->CreateChild("item", "Rec", 1, nullptr, 1, 0));
    // The node is set before the module is created because ModMove acts on it at once: with
    // NeedActivate=1 the node is already hidden when Mover returns.
    item_->SetRenderNode(scene_->CreateLayer(x, y, 0, 1, 1));
    core_cParam p(params);
    zov_cModMove* m = static_cast<zov_cModMove*>(item_->CreateChild("move", "ModMove", 1, &p, 1, 0));
    p.Release();
    return m;
  }
  // The list is passed as an address and released after the call, so the message must be handled
  // before OnMessage returns. The answer is 1 even for an unknown action such as Dance.
  void Act(zov_cModMove* m, const char* list) {
    core_cParam p(list);
    EXPECT_EQ(m->OnMessage(ZOV_MSG_ACTION, zov_WordOf(&p), 0, 0), 1);
    p.Release();
  }
  void Set(zov_cModMove* m, const char* key, const char* value) {
    EXPECT_EQ(m->OnMessage(ZOV_MSG_SETTING, zov_WordOf(key), zov_WordOf(value), 0), 1);
  }
  zov_c2DItem* Node() { return item_->GetRenderNode(); }

  zov_c2DScene* scene_ = nullptr;
  RecTask* root_ = nullptr;
  RecTask* item_ = nullptr;
  zov_c2DLayerEx* layer_ = nullptr;
  core_cParamFile file_;
};

TEST_F(ModMove, FrozenUntilACommandThenGravityAcceleratesOneUnitPerUpdateSquared) {
  zov_cModMove* m = Mover(0, 0, "Gravity=3600");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsFrozen());
  for (int i = 0; i < 5; ++i) m->Update();
  EXPECT_EQ(Node()->GetPosY(), 0.0f);
  EXPECT_EQ(m->GetVelocityY(), 0.0f);
  // A setting is enough to thaw the module, even one with the value 0.
  Set(m, "SpeedMax", "0");
  EXPECT_FALSE(m->IsFrozen());
  // Gravity is divided by 60 * 60, so 3600 adds 1 per update: the speeds used are 0, 1, 2 and 3,
  // which sum to 0, 1, 3 and 6, and the speed left after the fourth update is 4.
  const float expected[] = {0, 1, 3, 6};  // moved by the speed before it grows
  for (float y : expected) {
    m->Update();
    EXPECT_FLOAT_EQ(Node()->GetPosY(), y);
  }
  EXPECT_FLOAT_EQ(m->GetVelocityY(), 4.0f);
}

TEST_F(ModMove, MoveFlipsOnANegativeMaximumAndTheMinimumWins) {
  zov_cModMove* m = Mover(0, 0, "");
  // Speeds are divided by 60: -120 and -60 become -2 and -1 units per update.
  Act(m, "Action=Move MinSpeed=-120 MaxSpeed=-60 Acceleration=-7200");
  EXPECT_FLOAT_EQ(m->GetMinSpeedX(), -2.0f);
  EXPECT_FLOAT_EQ(m->GetMaxSpeedX(), -1.0f);
  EXPECT_LT(Node()->GetFlipX(), 0.0f);
  for (int i = 0; i < 6; ++i) {
    m->Update();
    EXPECT_GE(m->GetVelocityX(), -2.0f);
    EXPECT_LE(m->GetVelocityX(), -1.0f);
  }
  // The limits cross here, a minimum of 0 above a maximum of -1, and the speed has to settle at
  // the minimum.
  Act(m, "Action=Move MinSpeed=0 MaxSpeed=-60");
  for (int i = 0; i < 3; ++i) m->Update();
  EXPECT_EQ(m->GetVelocityX(), 0.0f);
  Act(m, "Action=Move MinSpeed=0 MaxSpeed=60");
  EXPECT_GT(Node()->GetFlipX(), 0.0f);  // a positive maximum does not flip
  // An unknown action changes nothing.
  Act(m, "Action=Dance");
  EXPECT_FLOAT_EQ(m->GetMaxSpeedX(), 1.0f);
}

TEST_F(ModMove, GroundSnapWithinEightUnitsOnlyWhenOnGroundAndFalling) {
  // Flat ground at y = 400 under x 0 to 1000. y grows downwards, so 395 is above it and 405 below.
  Ground({curvefiles::Curve(0, 400, 1, {At(0, 0), At(1000, 0)})});
  struct Case {
    float y;
    bool wasOnGround;
    float gravity;
    float expectY;
    bool onGround;
  };
  const Case cases[] = {
      {395, true, 60, 400, true},    // 5 above, was on it, falling: snaps
      {395, false, 60, 395, false},  // was in the air: stays
      {395, true, 0, 395, false},    // no gravity pulling: stays
      {391, true, 60, 391, false},   // 9 above: too far
      {405, false, 0, 400, true},    // below the ground: put on it
  };
  for (const Case& c : cases) {
    std::string params = "UseGround=1 Gravity=" + std::to_string(int(c.gravity));
    zov_cModMove* m = Mover(500, c.y, params.c_str());
    // Sets the state left by the previous update, which decides whether the item may snap down.
    // Speed starts at 0 and moving comes before gravity, so the distance is still the one in the
    // table.
    m->SetOnGround(c.wasOnGround);
    m->Update();
    EXPECT_FLOAT_EQ(Node()->GetPosY(), c.expectY) << c.y << " " << c.wasOnGround << " " << c.gravity;
    EXPECT_EQ(m->IsOnGround(), c.onGround) << c.y;
    if (c.onGround) {
      EXPECT_EQ(m->GetVelocityY(), 0.0f);
    }
    item_->Destroy();
  }
}

TEST_F(ModMove, GentleSlopesTiltTheItemAndASlopeOf600DoesNot) {
  // Down 20 over 100 (about 126 steps) and down 130 over 100 (about 600).
  Ground({curvefiles::Curve(0, 0, 1, {At(0, 100), At(100, 120)}),
          curvefiles::Curve(1000, 0, 1, {At(0, 100), At(100, 230)})});
  int32_t y, type, angle;
  // Half way along the slope the ground is at 100 + 130 / 2 = 165. The angle is confirmed first so
  // that the missing tilt below is tied to the steepness.
  ASSERT_EQ(layer_->FindCurve(1050, 165, &y, &type, &angle), 1);
  EXPECT_NEAR(angle, 600, 4);
  zov_cModMove* steep = Mover(1050, 300, "UseGround=1");
  steep->Update();
  EXPECT_TRUE(steep->IsOnGround());
  EXPECT_EQ(Node()->GetRotation(), 0);
  item_->Destroy();
  zov_cModMove* gentle = Mover(50, 300, "UseGround=1");
  gentle->Update();
  // Starting below the curve, the item is lifted to it: 100 + 20 / 2 = 110 at x = 50.
  EXPECT_FLOAT_EQ(Node()->GetPosY(), 110.0f);
  EXPECT_NEAR(Node()->GetRotation(), 126, 3);
}

TEST_F(ModMove, BoxCollisionDepthAndRootNotices) {
  zov_cModMove* m = Mover(100, 50, "Collide=1 BoxWidth=5 BoxHeight=4 X=10 Y=-3 Restart=1");
  EXPECT_EQ(root_->last.code, ZOV_MSG_ROOT_NOTICE);
  EXPECT_EQ(root_->last.b, zov_WordOfInt(1));
  // An odd width loses one unit: 10 - 2 to 10 + 2.
  EXPECT_EQ(m->GetBox().m_X0, 8.0f);
  EXPECT_EQ(m->GetBox().m_X1, 12.0f);
  // Height 4 is centred on Y=-3, giving -5 to -1. The box is relative to the item, so its position
  // (100, 50) does not enter.
  EXPECT_EQ(m->GetBox().m_Y0, -5.0f);
  EXPECT_EQ(m->GetBox().m_Y1, -1.0f);
  m->Update();
  // The last notice of an update is the depth (61) with the deactivate distance.
  EXPECT_EQ(root_->last.code, ZOV_MSG_DEPTH);
  EXPECT_EQ(zov_IntOf(root_->last.b), 50);
  EXPECT_EQ(zov_IntOf(root_->last.c), -300);
  Set(m, "DeactivateDistance", "-120");
  m->Update();
  EXPECT_EQ(zov_IntOf(root_->last.c), -120);
  Set(m, "HeightQuibbet", "30");
  // Applied at once, without an Update: 50 - 30 = 20.
  EXPECT_FLOAT_EQ(Node()->GetPosY(), 20.0f);
  // Stopping sends -1, the counterpart of the 1 sent on creation.
  m->Stop();
  EXPECT_EQ(root_->last.b, zov_WordOfInt(-1));
}

TEST_F(ModMove, NeedActivateHidesTheItemUntilActivated) {
  zov_cModMove* m = Mover(0, 0, "NeedActivate=1");
  EXPECT_FALSE(item_->IsEnabled());
  EXPECT_FALSE(Node()->IsVisible());
  Act(m, "Action=Activate");
  // Activation has to restore both the task's enabled state and the node's visibility, as both
  // were off after creation.
  EXPECT_TRUE(item_->IsEnabled());
  EXPECT_TRUE(Node()->IsVisible());
}

}  // namespace
