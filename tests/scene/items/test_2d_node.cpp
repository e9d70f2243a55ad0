// The 2D node: its render node and the node keys.
#include <gtest/gtest.h>

#include <string>

#include "scene/task_items/node_2d.h"
#include "scene/items/render_item.h"
#include "tests/scene/task/task_fixture.h"

namespace {
using scenetest::Joined;
using scenetest::Log;
using scenetest::RecTask;
using scenetest::TaskWorld;

class Node2D : public TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    scene_ = new zov_c2DScene();
    core_SetCurrentScene(scene_);
    root_ = new RecTask(&recCreator_, "root", nullptr);
  }
  void TearDown() override {
    DeleteTree(root_);
    core_SetCurrentScene(nullptr);
    delete scene_;
    TaskWorld::TearDown();
  }
  // A "2DNode" child of parent, created at once, with the parameter text.
  zov_cTask* NodeUnder(zov_cTask* parent, const char* params) {
    core_cParam p(params);
    zov_cTask* t = parent->CreateChild("n", "2DNode", 1, &p, 1, 0);
    p.Release();
    return t;
  }
  zov_c2DScene* scene_ = nullptr;
  zov_cTask* root_ = nullptr;
};

struct KeyCase {
  const char* params;
  float x, y, scaleX, scaleY, flipX, flipY, alpha;
  int32_t angle, prio;
  bool visible;
};

TEST_F(Node2D, KeysApplyInListOrder) {
  const KeyCase cases[] = {
      {"Scale=2 ScaleY=3", 0, 0, 2, 3, 1, 1, 1, 0, 0, true},
      {"ScaleY=3 Scale=2", 0, 0, 2, 2, 1, 1, 1, 0, 0, true},
      {"ScaleX=0.5", 0, 0, 0.5f, 1, 1, 1, 1, 0, 0, true},
      {"Rotate=5000", 0, 0, 1, 1, 1, 1, 1, 904, 0, true},
      {"Rotate=-1", 0, 0, 1, 1, 1, 1, 1, 4095, 0, true},
      {"PosX=12.7 y=-3.9", 12, -3, 1, 1, 1, 1, 1, 0, 0, true},
      {"x=5 PosX=9", 9, 0, 1, 1, 1, 1, 1, 0, 0, true},
      {"PosX=abc Alpha=0.5", 0, 0, 1, 1, 1, 1, 0.5f, 0, 0, true},
      {"FlipX=1 FlipY=0 Prio=-7", 0, 0, 1, 1, -1, 1, 1, 0, -7, true},
      {"Hud=1 Unknown=4 FlipY=2", 0, 0, 1, 1, 1, -1, 1, 0, 0, true},
      {"ActiveVisible=0", 0, 0, 1, 1, 1, 1, 1, 0, 0, false},
      {"CoefX=3 Bright=1", 0, 0, 1, 1, 1, 1, 1, 0, 0, true},
  };
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.params);
    zov_cTask* t = NodeUnder(root_, k.params);
    ASSERT_NE(t, nullptr);
    zov_c2DItem* node = t->GetRenderNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetPosX(), k.x);
    EXPECT_EQ(node->GetPosY(), k.y);
    EXPECT_EQ(node->GetScaleX(), k.scaleX);
    EXPECT_EQ(node->GetScaleY(), k.scaleY);
    EXPECT_EQ(node->GetFlipX(), k.flipX);
    EXPECT_EQ(node->GetFlipY(), k.flipY);
    EXPECT_EQ(node->GetAlpha(), k.alpha);
    EXPECT_EQ(node->GetRotation(), k.angle);
    EXPECT_EQ(node->GetLocalPrio(), k.prio);
    EXPECT_EQ(node->IsVisible(), k.visible);
    EXPECT_EQ(t->IsEnabled(), k.visible);
    EXPECT_FALSE(node->IsBright());
    // A plain node has no coefficients: "CoefX" changed nothing.
    EXPECT_EQ(node->GetCoefficients(), nullptr);
    t->Destroy();  // a task with a parent deletes itself
  }
  // Every render node went back to the scene.
  EXPECT_EQ(scene_->GetRootNode()->GetFirstChild(), nullptr);
}

TEST_F(Node2D, ADisabledNodeIsNeitherUpdatedNorReached) {
  core_cParam p("ActiveVisible=0");
  RecTask* hidden = new RecTask(&recCreator_, "hidden", nullptr);
  zov_cTask* node = root_->CreateChild("n", "2DNode", 1, &p, 1, 0);
  p.Release();
  node->Attach(hidden, 1);
  hidden->Create(0);
  Log().clear();
  root_->UpdateTree();
  root_->SendToChildren(ZOV_MSG_LAST, 0, 0, 0);
  EXPECT_EQ(Joined(), "create:root update:root");  // nothing of "hidden"
}

TEST_F(Node2D, RenderNodesHangUnderTheParentsOrTheScenesRoot) {
  // The root task draws nothing: its child's node hangs under the scene root.
  zov_cTask* outer = NodeUnder(root_, "PosX=100 PosY=100 Scale=2 Rotate=1024");
  zov_c2DItem* outerNode = outer->GetRenderNode();
  EXPECT_EQ(outerNode->GetParent(), scene_->GetRootNode());
  EXPECT_EQ(outerNode->GetOwner(), scene_);
  zov_cTask* first = NodeUnder(outer, "PosX=10");
  zov_cTask* second = NodeUnder(outer, "PosY=1");
  // Each new node goes in front of its parent node's children.
  EXPECT_EQ(outerNode->GetFirstChild(), second->GetRenderNode());
  EXPECT_EQ(second->GetRenderNode()->GetNextSibling(), first->GetRenderNode());
  scene_->Prepare();
  EXPECT_NEAR(static_cast<zov_c2DItem*>(first->GetRenderNode())->GetWorldX(), 100, 1e-4);
  EXPECT_NEAR(static_cast<zov_c2DItem*>(first->GetRenderNode())->GetWorldY(), 120, 1e-4);
  // A restart applies the parameters again to the same node.
  zov_c2DItem* node = first->GetRenderNode();
  node->SetPosX(77);
  first->Create(1);
  EXPECT_EQ(first->GetRenderNode(), node);
  EXPECT_EQ(node->GetPosX(), 10);
  // A stopped node has none; a restart then applies nothing.
  first->Stop();
  EXPECT_EQ(first->GetRenderNode(), nullptr);
  EXPECT_TRUE(first->Create(1));
  EXPECT_EQ(first->GetRenderNode(), nullptr);
}

TEST_F(Node2D, CoefficientNodeTakesCoefX) {
  zov_cTask* t = NodeUnder(root_, "UseCoeff=1 CoefX=3 CoefY=0.25");
  float* coef = t->GetRenderNode()->GetCoefficients();
  ASSERT_NE(coef, nullptr);
  EXPECT_EQ(coef[0], 3.0f);
  EXPECT_EQ(coef[1], 0.25f);
}

TEST_F(Node2D, WithoutAnySceneTheNodeHasNoRenderNode) {
  core_SetCurrentScene(nullptr);
  zov_cTask* t = NodeUnder(root_, "PosX=3");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsStarted());
  EXPECT_EQ(t->GetRenderNode(), nullptr);
}
}  // namespace
