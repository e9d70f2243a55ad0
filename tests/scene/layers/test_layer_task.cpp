// Ground curves (heights and angles at segment ends and beyond, the nearest
// curve) and the level layer task: its description file, the item type
// names it builds, sub-layers and links.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/params/param_file.h"
#include "scene/items/item_2d.h"
#include "scene/layers/layer_curves.h"
#include "scene/layers/layer_item.h"
#include "scene/layers/layer_task.h"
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

// Curves read back from a written tree.
struct Curves {
  explicit Curves(const std::vector<paramwriter::Node>& nodes, int count = -1) {
    paramwriter::Node root;
    root.name = "Level";
    root.fields = {{"Curves", std::to_string(count < 0 ? int(nodes.size()) : count)}};
    root.children = nodes;
    std::vector<uint8_t> bytes = layerwriter::TreeBytes(root);
    EXPECT_TRUE(file.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), 0));
    curves = zov_ReadCurves(file.GetRoot(), &n);
  }
  ~Curves() { zov_FreeCurves(curves, n); }
  core_cParamFile file;
  zov_cCurve* curves = nullptr;
  int32_t n = 0;
};

class LayerCurves : public ::testing::Test {
 protected:
  void SetUp() override { core_ParamPoolInit(2000, 0); }
};

TEST_F(LayerCurves, HeightAndAngleAlongSegmentsAndPastTheEnd) {
  // Flat from 0 to 100, then down 100 over 100 (y grows downwards).
  Curves c({curvefiles::Curve(50, 200, 3, {At(0, 0), At(100, 0), At(200, 100)})});
  ASSERT_EQ(c.n, 1);
  const zov_cCurve& curve = c.curves[0];
  EXPECT_EQ(curve.m_Label, "Curve000");
  ASSERT_EQ(curve.m_NbPoints, 3);
  struct Case {
    float x;
    bool found;
    int32_t y, angle;
  };
  const Case cases[] = {
      {50, true, 200, 0},     // the first point: flat
      {100, true, 200, 0},    // inside the flat segment
      {150, true, 200, 0},    // exactly the first segment's end: found in it
      {200, true, 250, 512},  // half way down the slope (dx = dy: an eighth of a turn)
      {250, true, 300, 512},  // the last point
      {251, false, 0, 0},     // past the last sample
      {1000, false, 0, 0},
  };
  for (const Case& k : cases) {
    int32_t y = -1, angle = -1;
    EXPECT_EQ(zov_CurveY(curve, k.x, &y, &angle), k.found) << k.x;
    EXPECT_NEAR(y, k.y, 1) << k.x;
    EXPECT_NEAR(angle, k.angle, 2) << k.x;
  }
}

TEST_F(LayerCurves, FindCurvePicksTheNearestCoveringCurve) {
  Curves c({curvefiles::Curve(0, 100, 1, {At(0, 0), At(100, 0)}, "High"),
            curvefiles::Curve(0, 300, 2, {At(0, 0), At(100, 0)}, "Low"),
            curvefiles::Curve(500, 0, 7, {At(0, 0), At(100, 0)})});
  ASSERT_EQ(c.n, 3);
  EXPECT_EQ(c.curves[0].m_Label, "High");
  EXPECT_EQ(c.curves[2].m_Label, "Curve002");
  int32_t y, type, angle;
  EXPECT_EQ(zov_FindCurve(c.curves, c.n, 50, 280, &y, &type, &angle), 1);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(zov_FindCurve(c.curves, c.n, 50, 120, &y, &type, &angle), 0);
  // Equal distance: the first found stays.
  EXPECT_EQ(zov_FindCurve(c.curves, c.n, 50, 200, &y, &type, &angle), 0);
  // Only the third covers x 550 (PosX 500).
  EXPECT_EQ(zov_FindCurve(c.curves, c.n, 550, 290, &y, &type, &angle), 2);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(zov_FindCurve(c.curves, c.n, 300, 0, &y, &type, &angle), -1);
  EXPECT_EQ(zov_FindCurve(c.curves, c.n, -1, 0, &y, &type, &angle), -1);
}

TEST_F(LayerCurves, ShortPointDataAndCountsPastTheNodesAreKeptSafe) {
  Curves c({curvefiles::Curve(0, 0, 0, {At(0, 0), At(10, 0)}, "", 5), curvefiles::Curve(0, 0, 0, {At(0, 0), At(10, 0)})},
           9);
  ASSERT_EQ(c.n, 2);  // two nodes for nine asked
  EXPECT_EQ(c.curves[0].m_NbPoints, 0);  // five points asked, two written
  EXPECT_EQ(c.curves[1].m_NbPoints, 2);
  int32_t y, angle;
  EXPECT_FALSE(zov_CurveY(c.curves[0], 5, &y, &angle));
  Curves none({curvefiles::Curve(0, 0, 0, {At(0, 0), At(10, 0)})}, 0);
  EXPECT_EQ(none.curves, nullptr);
}

// Points and places near the ends of the 32-bit range (a malformed level):
// the height, the point's y plus PosY, is held within the int32 range; an x
// that is no number or infinite never reaches an undefined conversion.
TEST_F(LayerCurves, HeightsPastTheInt32RangeAreHeldAtItsEnds) {
  const int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    const char* what;
    int32_t posY;
    int32_t y0, y1;  // the two points' heights, at x 0 and 1000
    float x;
    bool found;
    int32_t y;
  };
  const Case cases[] = {
      {"top point plus PosY", 1000000, 0, kMax, 1000.0f, true, kMax},
      {"bottom point plus PosY", -1000000, 0, kMin, 1000.0f, true, kMin},
      {"top PosY over a top curve", kMax, kMax, kMax, 500.0f, true, kMax},
      {"bottom PosY under a bottom curve", kMin, kMin, kMin, 500.0f, true, kMin},
      {"x no number: the first point", 7, 0, 0, NAN, true, 7},
      {"x infinite: past the end", 7, 0, 0, INFINITY, false, 0},
  };
  for (const Case& k : cases) {
    Curves c({curvefiles::Curve(0, k.posY, 0, {At(0, k.y0), At(1000, k.y1)})});
    ASSERT_EQ(c.n, 1) << k.what;
    int32_t y = -1, angle = -1;
    EXPECT_EQ(zov_CurveY(c.curves[0], k.x, &y, &angle), k.found) << k.what;
    EXPECT_EQ(y, k.y) << k.what;
    EXPECT_GE(angle, -1024) << k.what;
    EXPECT_LT(angle, 3072) << k.what;
  }
}

// The level layer task over a written description file.
class LayerTask : public scenetest::TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    for (auto* c : {&obstacle_, &boss_, &multi_, &multiNode_, &trigger_}) core_RegisterCreator(c);
    scene_ = new zov_c2DScene();
    core_SetCurrentScene(scene_);
    root_ = new RecTask(&recCreator_, "root", nullptr);
    root_->logMessages = false;
    root_->SetRenderNode(scene_->CreateLayer(0, 0, 0, 1, 1));
    core_SetRootTask(root_);
    dir_ = std::string(::testing::TempDir()) + "layer_task_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    DeleteTree(root_);
    core_SetCurrentScene(nullptr);
    delete scene_;
    TaskWorld::TearDown();
  }
  paramwriter::Node Item(const std::string& taskType, std::vector<std::pair<std::string, std::string>> fields) {
    paramwriter::Node n;
    n.name = "Item";
    n.fields = {{"TaskType", taskType}};
    n.fields.insert(n.fields.end(), fields.begin(), fields.end());
    return n;
  }
  void WriteBoo(const paramwriter::Node& tree) {
    std::string error;
    ASSERT_TRUE(layerwriter::WriteTree(tree, dir_ + ".boo", &error)) << error;
  }
  paramwriter::Node Level() {
    paramwriter::Node root;
    root.name = "Level";
    root.fields = {{"Curves", "1"}, {"Label", "Front"}, {"CoefX", "0.5"}};
    paramwriter::Node map;
    map.name = "Map";
    map.fields = {{"Width", "0"}, {"Height", "0"}};
    root.children.push_back(map);
    root.children.push_back(curvefiles::Curve(0, 400, 1, {At(0, 0), At(1000, 0)}));
    paramwriter::Node rock = Item("Obstacle", {{"Type", "Rock"}, {"TaskName", "rock"}});
    rock.children.push_back(Item("Misc", {{"Type", "Coin"}, {"TaskName", "coin"}}));  // no creator
    rock.children.push_back(Item("Boss", {{"Dol", "BigBoss"}, {"TaskName", "inner"}}));
    root.children.push_back(rock);
    root.children.push_back(Item("Boss", {{"Dol", "BigBoss"}, {"TaskName", "boss"}}));
    root.children.push_back(Item("Trigger", {{"TaskName", "trigger"}}));
    paramwriter::Node sub;
    sub.name = "Layer";
    sub.fields = {{"Label", "2"}};
    root.children.push_back(sub);
    return root;
  }
  zov_c2DLayerEx* MakeLayer(zov_cTask* parent) {
    core_cParam p;
    p.SetField("Lay", dir_.c_str());
    return static_cast<zov_c2DLayerEx*>(parent->CreateChild("level", "2DLayerEx", 1, &p, 1, 0));
  }

  zov_cCreatorOf<RecTask> obstacle_{"ObstacleRock"}, boss_{"BigBoss"}, multi_{"MultiTrigger"},
      multiNode_{"MultiLevelNode"}, trigger_{"Trigger"};
  zov_c2DScene* scene_ = nullptr;
  RecTask* root_ = nullptr;
  std::string dir_;
};

TEST_F(LayerTask, ItemsGetTheirTypeNamesDepthFirstAndSubLayersLink) {
  WriteBoo(Level());
  zov_c2DLayerEx* layer = MakeLayer(root_);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetLabel(), "Front");
  EXPECT_EQ(layer->GetCurveCount(), 1);
  int32_t y, type, angle;
  EXPECT_EQ(layer->FindCurve(10, 0, &y, &type, &angle), 0);
  EXPECT_EQ(y, 400);
  // The layer item was made in the scene and drawn by the node.
  ASSERT_NE(layer->GetLayerItem(), nullptr);
  EXPECT_EQ(layer->GetRenderNode()->GetDevice(), layer->GetLayerItem());
  zov_cTask* rock = layer->FindByName("rock");
  ASSERT_NE(rock, nullptr);
  EXPECT_STREQ(rock->GetTypeName(), "ObstacleRock");
  EXPECT_EQ(rock->FindByName("coin"), nullptr);  // "MiscCoin": nobody makes it
  ASSERT_NE(rock->FindByName("inner"), nullptr);
  EXPECT_STREQ(rock->FindByName("inner")->GetTypeName(), "BigBoss");
  EXPECT_STREQ(layer->FindByName("boss")->GetTypeName(), "BigBoss");
  EXPECT_STREQ(layer->FindByName("trigger")->GetTypeName(), "Trigger");  // not under a MultiLevelNode
  // Each task made was announced upwards with message 50.
  EXPECT_EQ(root_->last.code, ZOV_MSG_CLIMB);
  // The sub-layer "Lay2" hangs in the layer's chain of child layers.
  zov_c2DLayerEx* sub = static_cast<zov_c2DLayerEx*>(layer->FindByName("Lay2"));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetParentLayer(), layer);
  EXPECT_EQ(layer->GetFirstChildLayer(), sub);
  EXPECT_EQ(sub->GetCurveCount(), 0);  // the description is read once, by the top layer
}

TEST_F(LayerTask, ATriggerUnderAMultiLevelNodeBecomesAMultiTrigger) {
  WriteBoo(Level());
  zov_cTask* multi = root_->CreateChild("multi", "MultiLevelNode", 1, nullptr, 1, 0);
  ASSERT_NE(multi, nullptr);
  multi->SetRenderNode(scene_->CreateLayer(0, 0, 0, 1, 1));
  zov_c2DLayerEx* layer = MakeLayer(multi);
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->FindByName("trigger"), nullptr);
  EXPECT_STREQ(layer->FindByName("trigger")->GetTypeName(), "MultiTrigger");
}

TEST_F(LayerTask, AMissingDescriptionFailsAndNeighboursUnlinkOnDestruction) {
  core_cParam missing;
  missing.SetField("Lay", (dir_ + "_none").c_str());
  zov_c2DLayerEx* bad = static_cast<zov_c2DLayerEx*>(root_->CreateChild("bad", "2DLayerEx", 1, &missing, 1, 0));
  ASSERT_NE(bad, nullptr);
  EXPECT_FALSE(bad->Init());  // what its Create answered
  EXPECT_EQ(bad->GetLayerItem(), nullptr);
  core_cParam plain;
  zov_c2DLayerEx* a = static_cast<zov_c2DLayerEx*>(root_->CreateChild("a", "2DLayerEx", 1, &plain, 1, 0));
  ASSERT_NE(a, nullptr);
  core_cParam linked;
  linked.SetHandle("PrevLayer", a);
  zov_c2DLayerEx* b = static_cast<zov_c2DLayerEx*>(root_->CreateChild("b", "2DLayerEx", 1, &linked, 1, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->GetNextLayer(), b);
  EXPECT_EQ(b->GetPrevLayer(), a);
  b->Destroy();  // deletes b, which has a parent
  EXPECT_EQ(a->GetNextLayer(), nullptr);
}

}  // namespace
