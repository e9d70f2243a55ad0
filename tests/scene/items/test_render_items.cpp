// 2D items and render items: world values, the matrix, bounds, collection
// against the camera and the draw packet.
#include <gtest/gtest.h>

#include <functional>

#include "core/util/maths.h"
#include "item_fixture.h"

namespace {
using scenetest::ItemWorld;
using scenetest::RecDevice;

using Items = ItemWorld;

// One row of the world-value table: set changes the local values of a parent and a child, and the
// remaining fields are the child's expected world values. Angles count 4096 to a full turn, so
// 1024 is a quarter turn.
struct WorldCase {
  const char* what;
  std::function<void(zov_c2DItem* parent, zov_c2DItem* child)> set;
  // When false the child is made as a root of its own; the other item still exists and is passed
  // to set, but has no influence on the child.
  bool withParent;
  float x, y;
  int32_t angle;
  int32_t prio;
};

TEST_F(Items, WorldValuesTable) {
  const WorldCase cases[] = {
      {"quarter-turned, scaled parent",
       [](zov_c2DItem* p, zov_c2DItem* c) {
         // Scale comes first, then the turn, then the shift: (10, 0) grows to (20, 0), turns to
         // (0, 20) and lands at (100, 120). Turning the other way would give y 80.
         p->SetPos(100, 100);
         p->SetScale(2, 2);
         p->SetRotation(1024);
         c->SetPos(10, 0);
       },
       true, 100, 120, 1024, 0},
      {"FlipX reverses the child's turn",
       [](zov_c2DItem*, zov_c2DItem* c) {
         // One flip reverses the sense of rotation: -512 wrapped into 0..4095 is 4096 - 512 =
         // 3584.
         c->SetFlipX(true);
         c->SetRotation(512);
       },
       true, 0, 0, 3584, 0},
      {"FlipX without a parent keeps the angle",
       [](zov_c2DItem*, zov_c2DItem* c) {
         // Same setters as the row before, but the result is 512 rather than 3584: the reversal
         // belongs to combining with a parent, not to the flip itself.
         c->SetFlipX(true);
         c->SetRotation(512);
       },
       false, 0, 0, 512, 0},
      {"both flips turn the usual way",
       [](zov_c2DItem*, zov_c2DItem* c) {
         // Two mirrorings make a half turn in geometry, not a reversal, so the sign of the angle
         // is kept and 512 stays 512.
         c->SetFlipX(true);
         c->SetFlipY(true);
         c->SetRotation(512);
       },
       true, 0, 0, 512, 0},
      {"a flipped parent mirrors the position",
       [](zov_c2DItem* p, zov_c2DItem* c) {
         // Only the x axis is mirrored: the child's 10 becomes -10 while its 5 is untouched.
         p->SetFlipX(true);
         c->SetPos(10, 5);
       },
       true, -10, 5, 0, 0},
      {"priorities add up, negative too",
       [](zov_c2DItem* p, zov_c2DItem* c) {
         // The sum 3 - 5 = -2 is kept as it is in the world value; raising it to 0 happens only
         // when the draw packet is filled.
         p->SetPrio(3);
         c->SetPrio(-5);
       },
       true, 0, 0, 0, -2},
      {"angles wrap at 4096",
       [](zov_c2DItem* p, zov_c2DItem* c) {
         // 3072 + 2048 = 5120, less one full turn of 4096, leaves 1024.
         p->SetRotation(3072);
         c->SetRotation(2048);
       },
       true, 0, 0, 1024, 0},
      {"position and scale not inherited",
       [](zov_c2DItem* p, zov_c2DItem* c) {
         // With the first switch off the parent's position is still added, but its scale no longer
         // stretches the child's offset: 50 + 7 = 57 and 8, where inheriting would give 50 + 21 =
         // 71 and 24.
         p->SetScale(3, 3);
         p->SetPos(50, 0);
         c->SetInherit(false, true, true, true);
         c->SetPos(7, 8);
       },
       true, 57, 8, 0, 0},
  };
  for (const WorldCase& k : cases) {
    SCOPED_TRACE(k.what);
    zov_cRenderItem* parent = Make(nullptr);
    zov_cRenderItem* child = Make(k.withParent ? parent : nullptr);
    k.set(parent, child);
    parent->UpdateTree(0);
    // The parent's walk does not reach a child made without a parent, so that child needs an
    // update of its own.
    if (!k.withParent) child->UpdateTree(0);
    EXPECT_NEAR(child->GetWorldX(), k.x, 1e-3);
    EXPECT_NEAR(child->GetWorldY(), k.y, 1e-3);
    EXPECT_EQ(child->GetWorldAngle(), k.angle);
    EXPECT_EQ(child->GetWorldPrioNow(), k.prio);
    child->Release();
    parent->Release();
  }
}

TEST_F(Items, ReadingAWorldValueBringsTheAncestorsUpToDate) {
  zov_cRenderItem* a = Make(nullptr);
  zov_cRenderItem* b = Make(a, 10, 0);
  a->UpdateTree(0);
  EXPECT_FLOAT_EQ(b->GetWorldX(), 10);
  // Only the grandparent moved: the child is not dirty itself, yet its world
  // position follows without a tree update.
  a->SetPos(5, 5);
  // Alpha and brightness take the same route as position: both are set on the ancestor only and
  // read back through the child.
  a->SetAlpha(0.5f);
  a->SetBright(1);
  EXPECT_FLOAT_EQ(b->GetWorldX(), 15);
  EXPECT_FLOAT_EQ(b->GetWorldY(), 5);
  EXPECT_FLOAT_EQ(b->GetWorldAlpha(), 0.5f);
  EXPECT_TRUE(b->IsBright());
  // The last two switches cut off alpha and brightness, so the child falls back to its own values,
  // 1.0 and not bright, although the ancestor is unchanged.
  b->SetInherit(true, true, false, false);
  EXPECT_FLOAT_EQ(b->GetWorldAlpha(), 1.0f);
  EXPECT_FALSE(b->IsBright());
  a->Release();
}

TEST_F(Items, MatrixFromWorldAngleAndScale) {
  zov_cRenderItem* a = Make(nullptr, 3, 4);
  a->SetScale(2, 3);
  a->SetRotation(1024);
  const float* m = a->GetTransform();
  // Two scaled axes, then the position. With cosine 0 and sine 1 the x axis is (0, 2), the y axis
  // is (-3, 0), and (3, 4) is the translation. No tree update comes first, so the getter itself
  // must compute the matrix.
  const float expected[6] = {0, 2, -3, 0, 3, 4};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << i;
  a->Release();
}

TEST_F(Items, BoundsCullingAndCollection) {
  RecDevice sprite(-5, -5, 5, 5);
  zov_cCamera camera(scene_, 0);  // 256 x 192 around (0, 0)
  zov_cRenderItem* root = scene_->GetRootNode();
  zov_cRenderItem* inside = Make(root, 10, 10);
  inside->SetDevice(&sprite);
  // Each item holds a reference to its device; the count is checked again at the end, once the
  // tree is gone.
  EXPECT_EQ(sprite.GetReferences(), 1);
  // A group far to the right: its subtree is skipped whole.
  zov_cRenderItem* group = Make(root, 1000, 0);
  zov_cRenderItem* far1 = Make(group, 0, 0);
  zov_cRenderItem* far2 = Make(group, 20, 0);
  far1->SetDevice(&sprite);
  far2->SetDevice(&sprite);
  // A bright item goes into list 3 as well.
  zov_cRenderItem* bright = Make(root, -20, 0);
  bright->SetDevice(&sprite);
  bright->SetBright(1);
  root->UpdateTree(0);
  EXPECT_EQ(inside->GetBounds().x0, 5);
  EXPECT_EQ(inside->GetBounds().y1, 15);
  // The group has no device, so its subtree bounds come from its children alone: 1000 - 5 = 995 on
  // the left and 1000 + 20 + 5 = 1025 on the right.
  EXPECT_EQ(group->GetSubtreeBounds().x0, 995);
  EXPECT_EQ(group->GetSubtreeBounds().x1, 1025);
  EXPECT_EQ(root->GetSubtreeBounds().x0, -25);

  zov_c3DArray lists;
  // The last argument is the frame number stamped on collected items. That stamp shows below who
  // was reached: 7 for the inside item, still 0 for the culled one.
  root->Collect(&camera, &lists, 7);
  std::vector<zov_cRenderItem*> list0, list3;
  for (core_cLink* n = lists.Head(0); n; n = n->m_Next)
    list0.push_back(static_cast<zov_cRenderItem*>(static_cast<core_cListNode*>(n)->m_Payload));
  for (core_cLink* n = lists.Head(3); n; n = n->m_Next)
    list3.push_back(static_cast<zov_cRenderItem*>(static_cast<core_cListNode*>(n)->m_Payload));
  // Children are collected in order (the newest child first: bright, then
  // inside); among equal priorities the last inserted comes first.
  EXPECT_EQ(list0, (std::vector<zov_cRenderItem*>{inside, bright}));
  EXPECT_EQ(list3, std::vector<zov_cRenderItem*>{bright});
  EXPECT_EQ(inside->GetLastFrame(), 7u);
  EXPECT_EQ(far1->GetLastFrame(), 0u);

  // Moving the camera there brings the group in and leaves the others out.
  camera.SetPos(1000, 0);
  // The lists keep their entries between collections, so they are emptied first; otherwise the
  // items of frame 7 would still be in them.
  lists.Clear();
  root->Collect(&camera, &lists, 8);
  EXPECT_EQ(far2->GetLastFrame(), 8u);
  EXPECT_EQ(far1->GetLastFrame(), 8u);
  EXPECT_EQ(inside->GetLastFrame(), 7u);
  // An invisible node is skipped with its children.
  group->SetVisible(false);
  lists.Clear();
  root->Collect(&camera, &lists, 9);
  EXPECT_EQ(lists.Head(0), nullptr);
  // List nodes point at the items, so the lists are emptied before the tree is released.
  lists.Clear();
  root->Release();
  EXPECT_EQ(scene_->GetRootNode(), nullptr);
  // Every holder gave the device back.
  EXPECT_EQ(sprite.GetReferences(), 0);
}

TEST_F(Items, DrawPacketAndTheDrawableBit) {
  RecDevice sprite(0, 0, 4, 4);
  zov_cRenderItem* parent = Make(nullptr);
  zov_cRenderItem* item = Make(parent, 10, 20);
  item->SetDevice(&sprite);
  // The scale is set on the parent, yet the packet must report 2 for the item: it carries world
  // values. The origin stays at the item's own (1, 2), not multiplied by that scale.
  parent->SetScale(2, 2);
  item->SetPrio(-4);
  item->SetAlpha(0.25f);
  item->SetRotation(100);
  item->SetOffset(1, 2, true);
  parent->UpdateTree(0);

  zov_cDrawPacket packet{};
  EXPECT_TRUE(item->Draw(&packet));
  ASSERT_EQ(sprite.drawn.size(), 1u);
  // A negative world priority draws as 0.
  EXPECT_EQ(packet.m_Priority, 0);
  EXPECT_EQ(packet.m_Item, item);
  EXPECT_EQ(packet.m_Object, &sprite);
  EXPECT_FLOAT_EQ(packet.m_ScaleX, 2);
  EXPECT_EQ(packet.m_Angle, 100);
  EXPECT_FLOAT_EQ(packet.m_Alpha, 0.25f);
  EXPECT_FLOAT_EQ(packet.m_OriginX, 1);
  EXPECT_FLOAT_EQ(packet.m_OriginY, 2);
  EXPECT_EQ(packet.m_Bounds.valid, 1);

  // A node whose drawable bit is clear is still collected and sorted, but
  // draws nothing.
  item->SetDrawable(false);
  // The camera's second argument selects the list its items go to, hence the look at list 1 here
  // and at list 0 in the tests with camera 0.
  zov_cCamera camera(scene_, 1);
  zov_c3DArray lists;
  parent->Collect(&camera, &lists, 1);
  ASSERT_NE(lists.Head(1), nullptr);
  EXPECT_EQ(lists.Head(1)->m_Payload, item);
  EXPECT_FALSE(item->Draw(&packet));
  EXPECT_EQ(sprite.drawn.size(), 1u);
  lists.Clear();
  parent->Release();
}

TEST_F(Items, TwoThousandItemsCollectedInOneFrameWithNoneLost) {
  RecDevice& letter = SceneDevice(0, 0, 8, 8);
  zov_cRenderItem* root = scene_->GetRootNode();
  for (int i = 0; i < 2000; ++i) {
    // Positions run over x 0..99 and y -50..-31, well inside the 256 x 192 view, so culling cannot
    // account for a missing item.
    zov_cRenderItem* item = Make(root, static_cast<float>(i % 100), static_cast<float>(i / 100 - 50));
    item->SetDevice(&letter);
    item->SetPrio(i % 13);
  }
  scene_->Prepare();
  zov_cCamera camera(scene_, 0);
  // Two frames: the second reuses the nodes the first took.
  for (int frame = 1; frame <= 2; ++frame) {
    // The device records every draw, so the first frame's 2000 entries must go before the second
    // is counted.
    letter.drawn.clear();
    scene_->Render(&camera, nullptr);
    ASSERT_EQ(letter.drawn.size(), 2000u);
    EXPECT_EQ(scene_->GetLists().GetSkipped(), 0u);
    // The block count must be the same after both frames: a rise in the second would mean that
    // list nodes were not being reused.
    EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 4u);
    for (size_t i = 1; i < letter.drawn.size(); ++i)
      ASSERT_LE(letter.drawn[i - 1].m_Priority, letter.drawn[i].m_Priority) << i;
  }
  scene_->ClearLists();
}

TEST_F(Items, SceneRendersItsTreeThroughTheLists) {
  RecDevice& sprite = SceneDevice(-1, -1, 1, 1);
  zov_cRenderItem* root = scene_->GetRootNode();
  zov_cRenderItem* back = Make(root, 1, 0);
  zov_cRenderItem* front = Make(root, 2, 0);
  zov_cRenderItem* glow = Make(root, 3, 0);
  // Priorities run against creation order, so neither creation order nor its reverse could pass
  // for the sorted result.
  back->SetPrio(1);
  front->SetPrio(9);
  glow->SetPrio(5);
  glow->SetBright(1);
  for (zov_cRenderItem* i : {back, front, glow}) i->SetDevice(&sprite);
  scene_->Prepare();
  zov_cCamera camera(scene_, 0);
  scene_->Render(&camera, nullptr);
  std::vector<float> order;
  // The x position serves as a name: back is 1, front is 2, glow is 3. Priorities 1, 5, 9 give 1,
  // 3, 2, and the bright list then draws glow again.
  for (const zov_cDrawPacket& p : sprite.drawn) order.push_back(p.m_Item->GetWorldX());
  // List 0 by priority, then the bright list.
  EXPECT_EQ(order, (std::vector<float>{1, 3, 2, 3}));
  EXPECT_EQ(back->GetLastFrame(), scene_->GetFrame());
  scene_->ClearLists();
}

TEST_F(Items, CoefficientItemCarriesItsPairAndTransform) {
  RecDevice sprite(0, 0, 1, 1);
  zov_c3DRenderItem* item = scene_->Create3DRenderItem(0, 0, 0, 1, 1, 1.0f, 1.0f);
  zov_cRenderItem* plain = Make(nullptr);
  // A plain item has no pair and returns null, so callers must test the pointer before indexing
  // it.
  EXPECT_EQ(plain->GetCoefficients(), nullptr);
  ASSERT_NE(item->GetCoefficients(), nullptr);
  // The pair and the transform are changed in place through the returned pointers, and Draw must
  // pick up both. The untouched neighbours, first coefficient 1 and transform element 0, show that
  // nothing else was overwritten.
  item->GetCoefficients()[1] = 0.5f;
  item->GetTransformRecord()[12] = 9;
  item->SetDevice(&sprite);
  zov_cDrawPacket packet{};
  EXPECT_TRUE(item->Draw(&packet));
  EXPECT_FLOAT_EQ(packet.m_CoefX, 1.0f);
  EXPECT_FLOAT_EQ(packet.m_CoefY, 0.5f);
  EXPECT_FLOAT_EQ(packet.m_Transform[12], 9);
  EXPECT_FLOAT_EQ(packet.m_Transform[0], 1);
  item->Release();
  plain->Release();
}
}  // namespace
