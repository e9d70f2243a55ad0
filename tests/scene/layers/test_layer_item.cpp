// The layer item: loading its three resources through the device, the
// visibility update locking exactly the clusters that enter the view and
// releasing those that leave it, and the device's view of the layer.
#include <string>

#include "render/render_internal.h"
#include "scene/camera/camera.h"
#include "scene/objects/draw_packet.h"
#include "scene/scenes/scene_2d.h"
#include "tests/scene/layers/level_fixture.h"

namespace {

// A map of 6 x 3 clusters (12 x 6 tiles of 16: clusters of 32 pixels);
// cell (c, r) names cluster 6r + c, except (4, 1): no cluster.
layerwriter::Level MapLevel() {
  layerwriter::Level l = levelfiles::Level(3, 18);
  l.mapWidth = 12;
  l.mapHeight = 6;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) l.map.push_back(uint16_t(c == 4 && r == 1 ? 0 : 6 * r + c + 1));
  return l;
}

using LayerItem = LevelFiles;

TEST_F(LayerItem, LoadsItsResourcesAndBoundsFromTheMap) {
  ASSERT_TRUE(WriteLevel(MapLevel(), "lvl"));
  const uint32_t counter = zov_LayerMapCounter();
  std::unique_ptr<zov_c2DLayerItem> item(Item("lvl", 0, 8));
  ASSERT_TRUE(item && item->GetLayerClusters() && item->GetLayerGfx() && item->GetMap());
  EXPECT_EQ(zov_LayerMapCounter(), counter + 1);
  EXPECT_EQ(item->GetMap()->GetName(), core_cString(("Map" + std::string(8 - std::to_string(counter).size(), '0') +
                                                     std::to_string(counter)).c_str()));
  EXPECT_EQ(item->GetClusterSize(), 2.0f);
  EXPECT_EQ(item->GetWidthInClusters(), 6u);
  EXPECT_EQ(item->GetHeightInClusters(), 3u);
  EXPECT_EQ(item->GetBounds().m_X1, 192.0f);
  EXPECT_EQ(item->GetBounds().m_Y1, 96.0f);
  item->Unload();
  EXPECT_EQ(Device()->GetManager(ZOV_PLACE_LAYER_CLUSTERS)->GetList(), nullptr);  // released with the item
}

TEST_F(LayerItem, WithoutAClusterFileTheLayerReportsAndHasNoClusters) {
  ASSERT_TRUE(WriteLevel(MapLevel(), "lvl"));
  core_cParam p;
  p.SetField("GfxFile", Path("lvl").c_str());
  zov_c2DLayerItem item("layer", nullptr, &p);
  EXPECT_EQ(item.GetLayerClusters(), nullptr);
  bool found = false;
  for (const std::string& r : Reports())
    found = found || r.find("Fichier ClusterFile non spécifié: ancien format de map...") != std::string::npos;
  EXPECT_TRUE(found);
  const zov_cClusterRun* runs;
  EXPECT_EQ(item.GetCluster(0, 0, &runs), 0);
}

TEST_F(LayerItem, ScrollingOneClusterWidthLocksOneColumnAndReleasesOne) {
  ASSERT_TRUE(WriteLevel(MapLevel(), "lvl"));
  std::unique_ptr<zov_c2DLayerItem> item(Item("lvl", 0, 8));
  ASSERT_TRUE(item && item->GetLayerClusters());
  zov_cLayerClusters* clusters = item->GetLayerClusters();
  // The view ends exactly on the boundary of column 2: columns 0 and 1.
  item->UpdateVisible(0, 0, 64, 64);
  EXPECT_EQ(item->GetLockCount(), 4u);
  EXPECT_EQ(item->GetReleaseCount(), 0u);
  EXPECT_NE(item->GetClusterPlace(1, 1), nullptr);
  EXPECT_EQ(item->GetClusterPlace(2, 0), nullptr);
  const zov_cClusterRun* runs = nullptr;
  EXPECT_EQ(item->GetCluster(0, 0, &runs), 1);
  EXPECT_EQ(item->GetCluster(2, 0, &runs), 0);
  EXPECT_EQ(item->GetCluster(-1, 0, &runs), 0);
  for (int step = 1; step <= 3; ++step) {
    const uint32_t locks = item->GetLockCount(), releases = item->GetReleaseCount();
    item->UpdateVisible(32.0f * step, 0, 32.0f * step + 64, 64);
    // Column step + 1 enters (two cells, one of them empty at (4, 1)) and
    // column step - 1 leaves.
    const uint32_t entering = step + 1 == 4 ? 1u : 2u;
    EXPECT_EQ(item->GetLockCount() - locks, entering) << step;
    EXPECT_EQ(item->GetReleaseCount() - releases, 2u) << step;
    // The column that left is released; it keeps its place until taken.
    EXPECT_EQ(item->GetLayerClusters()->GetEntry(uint32_t(step - 1))->m_References, 0u);
    EXPECT_NE(item->GetClusterPlace(step - 1, 0), nullptr);
  }
  // Marks are transient: every map cell holds its number alone again.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(*item->GetMap()->GetMapCell(c, r) & 0xC000, 0) << c << "," << r;
  // The visible cells hold exactly one reference each.
  EXPECT_EQ(clusters->GetEntry(4)->m_References, 1u);
  EXPECT_EQ(clusters->GetEntry(9)->m_References, 1u);
  EXPECT_EQ(clusters->GetEntry(1)->m_References, 0u);
  EXPECT_EQ(item->GetHandledMax(), 6u);
  // A rectangle clamped to the map: 17 clusters want 8 places.
  item->UpdateVisible(-500, -500, 10000, 10000);
  EXPECT_EQ(item->GetClusterPlace(5, 2), nullptr);
  bool refused = false;
  for (const std::string& r : Reports()) refused = refused || r.find("Plus de cluster layer disponible") != std::string::npos;
  EXPECT_TRUE(refused);
  float x0, y0, x1, y1;
  item->GetVisibleRect(&x0, &y0, &x1, &y1);
  EXPECT_EQ(x0, 0.0f);
  EXPECT_EQ(x1, 192.0f);
  EXPECT_EQ(y1, 96.0f);
}

TEST_F(LayerItem, AJumpReleasesTheOldViewBeforeLockingTheNewOne) {
  ASSERT_TRUE(WriteLevel(MapLevel(), "lvl"));
  // Four places: exactly one view of 2 x 2 clusters.
  std::unique_ptr<zov_c2DLayerItem> item(Item("lvl", 0, 4));
  ASSERT_TRUE(item && item->GetLayerClusters());
  item->UpdateVisible(128, 32, 192, 96);  // columns 4, 5, rows 1, 2: three clusters
  item->UpdateVisible(0, 0, 64, 64);      // back to columns 0, 1, rows 0, 1
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_NE(item->GetClusterPlace(c, r), nullptr) << c << "," << r;
  for (const std::string& r : Reports()) EXPECT_EQ(r.find("Plus de cluster layer disponible"), std::string::npos);
}

TEST_F(LayerItem, ItsKind18PacketReachesTheDeviceLayerWalk) {
  ASSERT_TRUE(WriteLevel(MapLevel(), "lvl"));
  std::unique_ptr<zov_c2DLayerItem> item(Item("lvl", 0, 8));
  ASSERT_TRUE(item && item->GetLayerClusters());
  // Outside a scene's drawing there is no camera: the rectangle is kept.
  item->UpdateVisible(0, 0, 64, 64);
  zov_cDrawPacket packet{};
  EXPECT_TRUE(item->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, ZOV_KIND_TILED_LAYER);
  EXPECT_EQ(packet.m_Object, item.get());
  ASSERT_EQ(packet.m_Layer, static_cast<zov_cTiledLayerView*>(item.get()));
  packet.m_Alpha = 1.0f;
  const uint32_t meshes = g_vadurov.caps.drawCounters[6], vertices = g_vadurov.caps.drawCounters[7];
  zov_cResRegistry::GetDevice()->DrawItem(&packet);
  // Four clusters in view (0, 1, 6, 7), one page run each: four mesh draws
  // of 24 vertices, 18 for clusters 0 and 6 (their first cell is block 0,
  // empty).
  EXPECT_EQ(g_vadurov.caps.drawCounters[6] - meshes, 4u);
  EXPECT_EQ(g_vadurov.caps.drawCounters[7] - vertices, 2u * 18u + 2u * 24u);
}

TEST_F(LayerItem, DrawnByASceneCameraTheViewSetsTheVisibleRectangle) {
  ASSERT_TRUE(WriteLevel(MapLevel(), "lvl"));
  zov_c2DLayerItem* item = Item("lvl", 0, 8);
  ASSERT_TRUE(item && item->GetLayerClusters());
  auto* scene = static_cast<zov_c2DScene*>(registry_->CreateLayer(1));
  ASSERT_NE(scene, nullptr);
  // The layer's node at (-10, 0): layer pixels are scene units + 10.
  zov_cRenderItem* node = scene->CreateLayer(-10, 0, 0, 1.0f, 1.0f);
  node->SetDevice(item);  // the node holds the item from here on
  node->SetVisible(true);
  node->SetDrawable(true);
  scene->GetRootNode()->AddChild(node);
  zov_cCamera* camera = scene->CreateCamera(0);
  camera->SetSize(64, 40);
  camera->SetPos(90, 20);  // scene rectangle (58, 0) to (122, 40)
  camera->Recompute();
  scene->Prepare();
  scene->Render(camera, nullptr);
  float x0, y0, x1, y1;
  item->GetVisibleRect(&x0, &y0, &x1, &y1);
  EXPECT_FLOAT_EQ(x0, 68.0f);
  EXPECT_FLOAT_EQ(x1, 132.0f);
  EXPECT_FLOAT_EQ(y0, 0.0f);
  EXPECT_FLOAT_EQ(y1, 40.0f);
  // Columns 2 to 4, rows 0 and 1: six cells, (4, 1) without a cluster.
  EXPECT_EQ(item->GetLockCount(), 5u);
  EXPECT_NE(item->GetClusterPlace(4, 0), nullptr);
  EXPECT_EQ(item->GetClusterPlace(1, 0), nullptr);
  registry_->DestroyLayer(scene);
  boo_.reset();
}

TEST_F(LayerItem, MapCellsPastTheClustersAreNeverLocked) {
  layerwriter::Level l = MapLevel();
  l.map[0] = 40;  // cluster 39 of 6
  ASSERT_TRUE(WriteLevel(l, "lvl"));
  std::unique_ptr<zov_c2DLayerItem> item(Item("lvl", 0, 8));
  ASSERT_TRUE(item && item->GetLayerClusters());
  item->UpdateVisible(0, 0, 32, 32);
  EXPECT_EQ(item->GetLockCount(), 0u);
  const zov_cClusterRun* runs;
  EXPECT_EQ(item->GetCluster(0, 0, &runs), 0);
}

}  // namespace
