// The resource registry: creator order, layers, views and the node pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/objects/scene_object.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"

namespace {
// Checks the lists a resource registry keeps: creators, layers and views, all with the newest
// entry first, and the pool that hands out list nodes. These are reached through static functions,
// so one registry at a time is assumed and the fixture makes a new one for each test. TearDown
// destroys the remaining layers first, then the device, then the registry. A test that deletes the
// registry itself must put another in its place before it ends.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { registry_ = new zov_cResRegistry2D(); }
  void TearDown() override {
    while (zov_cResRegistry::GetLayerList()) registry_->DestroyLayer(zov_cResRegistry::GetLayerList());
    // The registry leaves its device alone.
    delete zov_cResRegistry::GetDevice();
    // The device has to be fetched and deleted before this, as it is reached through the registry.
    delete registry_;
  }
  zov_cResRegistry* registry_ = nullptr;
};

TEST_F(Registry, FifteenCreatorsNewestFirst) {
  EXPECT_EQ(zov_cResRegistry::Get(), registry_);
  std::vector<std::string> names;
  // The creators are themselves the links of the list, so each link is cast back to its creator to
  // read the type name.
  for (core_cLink* c = zov_cResRegistry::GetCreatorList(); c; c = c->m_Next)
    names.push_back(static_cast<zov_cSceneObjectCreator*>(c)->TypeName());
  std::vector<std::string> expected = {"2DLayerEx", "2DWorld",    "FrameSet",            "Grid",       "2DCircle",
                                       "2DCurve",   "2DDoll",     "FrameSetDisplayList", "FrameSetEx", "2DOnde",
                                       "Triangle",  "Line",       "2DMovable",           "Light",      "Model"};
  EXPECT_EQ(names, expected);
  zov_cSceneObjectCreator* grid = zov_cResRegistry::FindCreator(core_cString("Grid"));
  ASSERT_NE(grid, nullptr);
  // Three steps from the head lead to the fourth name of the expected list, Grid.
  EXPECT_EQ(grid, zov_cResRegistry::GetCreatorList()->m_Next->m_Next->m_Next);
  // Type names are matched with their case, and an empty name finds nothing.
  EXPECT_EQ(zov_cResRegistry::FindCreator(core_cString("grid")), nullptr);
  EXPECT_EQ(zov_cResRegistry::FindCreator(core_cString("")), nullptr);
  EXPECT_NE(zov_cResRegistry::GetDevice(), nullptr);
}

TEST_F(Registry, LayersNewestFirstAndBadKindsChangeNothing) {
  core_cUpdater* a = registry_->CreateLayer(0);
  core_cUpdater* b = registry_->CreateLayer(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(dynamic_cast<zov_c2DScene*>(b), nullptr);
  EXPECT_EQ(dynamic_cast<zov_c2DScene*>(a), nullptr);
  EXPECT_EQ(zov_cResRegistry::GetLayerList(), b);
  // Of the kinds tried, 0 and 1 make a layer; 2 and -1 give null and leave the list as it was.
  EXPECT_EQ(registry_->CreateLayer(2), nullptr);
  EXPECT_EQ(registry_->CreateLayer(-1), nullptr);
  EXPECT_EQ(zov_cResRegistry::GetLayerList(), b);
  registry_->DestroyLayer(a);
  EXPECT_EQ(zov_cResRegistry::GetLayerList(), b);
  // Layer a was the tail, so destroying it must also cut the link that b had to it.
  EXPECT_EQ(b->m_Next, nullptr);

  // Drawing and destroying walk the same list: nothing is left behind.
  zov_cResRegistry::DrawLayers();
  registry_->DestroyLayer(b);
  EXPECT_EQ(zov_cResRegistry::GetLayerList(), nullptr);
}

TEST_F(Registry, FreedNodesComeBackInTheSameOrder) {
  int payload[3];
  // Built from the tail up, because each node takes its successor when it is made.
  core_cListNode* n3 = zov_cResRegistry::NewListNode(&payload[2], nullptr);
  core_cListNode* n2 = zov_cResRegistry::NewListNode(&payload[1], n3);
  core_cListNode* n1 = zov_cResRegistry::NewListNode(&payload[0], n2);
  ASSERT_TRUE(n1 && n2 && n3);
  EXPECT_EQ(n1->m_Payload, &payload[0]);
  EXPECT_EQ(n1->m_Next, n2);
  // Freeing the head gives back the whole chain, and the pool then hands out n1, n2 and n3 in that
  // order again.
  zov_cResRegistry::FreeListNodes(n1);
  EXPECT_EQ(zov_cResRegistry::NewListNode(nullptr, nullptr), n1);
  EXPECT_EQ(zov_cResRegistry::NewListNode(nullptr, nullptr), n2);
  EXPECT_EQ(zov_cResRegistry::NewListNode(nullptr, nullptr), n3);
}

TEST_F(Registry, DryPoolGrowsByBlocksOf512) {
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 1u);
  std::vector<core_cListNode*> taken;
  // Takes exactly the 512 nodes of the first block; an empty pool does not grow until another node
  // is asked for.
  for (int i = 0; i < ZOV_LIST_NODE_COUNT; ++i) taken.push_back(zov_cResRegistry::NewListNode(nullptr, nullptr));
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 1u);
  // The 513th node comes from a second block; so does the 1024th.
  for (int i = 0; i < ZOV_LIST_NODE_COUNT; ++i) {
    core_cListNode* n = zov_cResRegistry::NewListNode(&taken, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->m_Payload, &taken);
    taken.push_back(n);
  }
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 2u);
  // After sorting, a node handed out twice would stand next to its copy, so finding no equal
  // neighbours proves all 1024 distinct.
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::adjacent_find(taken.begin(), taken.end()), taken.end());
  // With a limit of two blocks the dry pool answers null.
  zov_cResRegistry::SetListNodeBlockLimit(2);
  EXPECT_EQ(zov_cResRegistry::NewListNode(nullptr, nullptr), nullptr);
  // A limit of 0 means no limit: the same request that just failed now adds a third block.
  zov_cResRegistry::SetListNodeBlockLimit(0);
  EXPECT_NE(zov_cResRegistry::NewListNode(nullptr, nullptr), nullptr);
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 3u);
}

TEST_F(Registry, ViewsNewestFirstAndUnlinkedOnDestroy) {
  zov_c2DView* v1 = zov_cResRegistry::CreateView(nullptr, nullptr, 1, 0, 0, 10, 10, 1);
  zov_c2DView* v2 = zov_cResRegistry::CreateView(nullptr, nullptr, 2, 0, 0, 10, 10, 1);
  EXPECT_EQ(zov_cResRegistry::GetViewList(), v2);
  EXPECT_EQ(v2->m_Next, v1);
  // Destroying the head must move the list on to v1.
  zov_cResRegistry::DestroyView(v2);
  EXPECT_EQ(zov_cResRegistry::GetViewList(), v1);
  zov_cResRegistry::DestroyView(v1);
  EXPECT_EQ(zov_cResRegistry::GetViewList(), nullptr);
}

TEST_F(Registry, ClearForgetsTheRegistry) {
  // Deleted while the registry still exists, since the registry does not delete its device.
  delete zov_cResRegistry::GetDevice();
  delete registry_;
  registry_ = nullptr;
  EXPECT_EQ(zov_cResRegistry::Get(), nullptr);
  EXPECT_EQ(zov_cResRegistry::GetCreatorList(), nullptr);
  // Every block went with it, and a cleared registry grows nothing.
  EXPECT_EQ(zov_cResRegistry::GetListNodeBlockCount(), 0u);
  EXPECT_EQ(zov_cResRegistry::NewListNode(nullptr, nullptr), nullptr);
  // TearDown expects a live registry with a device, so a new one takes the place of the deleted
  // one.
  registry_ = new zov_cResRegistry2D();
}
}  // namespace
