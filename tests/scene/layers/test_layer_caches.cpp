// The two cluster caches: VRAM places taken, released and evicted in release
// order with their uploads, UV rectangles, layer clusters decompressed and
// meshed once per place, cells, and the meshes given back on eviction.
#include <algorithm>
#include <string>

#include "render/mesh/mesh.h"
#include "tests/scene/layers/level_fixture.h"

namespace {

bool Reported(const std::vector<std::string>& reports, const std::string& text) {
  return std::any_of(reports.begin(), reports.end(),
                     [&](const std::string& r) { return r.find(text) != std::string::npos; });
}

using LayerCaches = LevelFiles;

TEST_F(LayerCaches, VramPlacesAreReusedInReleaseOrderAndEvictTheirOwner) {
  ASSERT_TRUE(WriteLevel(levelfiles::Level(3, 3), "lvl"));
  zov_c2DLayerGfxEx* gfx = Gfx("lvl", 2);
  ASSERT_NE(gfx, nullptr);
  ASSERT_TRUE(gfx->IsReady() && gfx->GetClusterCount() == 3 && gfx->GetPlaceCount() == 2) << Reports().size();
  EXPECT_EQ(gfx->GetPageCount(), 1u);
  EXPECT_EQ(gfx->GetUploadCount(), 0u);  // a maximum: nothing uploaded at load
  const uint16_t A = 0, B = 1, C = 2;
  gfx->LockClusters(&A, 1);
  gfx->LockClusters(&B, 1);
  EXPECT_EQ(gfx->PlaceOf(A), 0);
  EXPECT_EQ(gfx->PlaceOf(B), 1);
  // Both places in use: a third cluster gets none, with the message.
  gfx->LockClusters(&C, 1);
  EXPECT_EQ(gfx->PlaceOf(C), ZOV_NO_PLACE);
  EXPECT_TRUE(Reported(Reports(), "Plus de cluster VRam dispo..."));
  gfx->UnlockClusters(&C, 1);
  gfx->UnlockClusters(&A, 1);
  gfx->UnlockClusters(&B, 1);
  EXPECT_EQ(gfx->GetUploadCount(), 2u);
  gfx->LockClusters(&C, 1);
  EXPECT_EQ(gfx->PlaceOf(C), 0) << "C takes A's place, released first";
  EXPECT_EQ(gfx->PlaceOf(A), ZOV_NO_PLACE);
  gfx->LockClusters(&A, 1);
  EXPECT_EQ(gfx->PlaceOf(A), 1) << "A gets B's place";
  EXPECT_EQ(gfx->PlaceOf(B), ZOV_NO_PLACE);
  EXPECT_EQ(gfx->GetUploadCount(), 4u);
  // Unlock and relock with no lock between: same place, no upload.
  gfx->UnlockClusters(&A, 1);
  gfx->LockClusters(&A, 1);
  EXPECT_EQ(gfx->PlaceOf(A), 1);
  EXPECT_EQ(gfx->GetUploadCount(), 4u);
  // Places lie on the page by index.
  EXPECT_EQ(gfx->GetPlace(1)->m_X, 32);
  EXPECT_EQ(gfx->GetPlace(1)->m_Y, 0);
  gfx->Release();
}

TEST_F(LayerCaches, VramUploadWritesTheClusterTexelsAtItsPlace) {
  ASSERT_TRUE(WriteLevel(levelfiles::Level(2, 2), "lvl"));
  zov_c2DLayerGfxEx* gfx = Gfx("lvl", 4);
  ASSERT_TRUE(gfx && gfx->IsReady());
  const uint16_t second = 1;
  gl.clear();
  gfx->LockClusters(&second, 1);
  // One sub-image of 32 x 32 at place 0, texels of blocks 4 .. 7.
  EXPECT_EQ(Count("glTexSubImage2D"), 1u);
  const std::vector<uint32_t> words = LastWords();
  ASSERT_EQ(words.size(), 32u * 32u);
  EXPECT_EQ(words[0] | 0xFF000000u, levelfiles::BlockColour(4) | 0xFF000000u);
  EXPECT_EQ(words[31 * 32 + 31] | 0xFF000000u, levelfiles::BlockColour(7) | 0xFF000000u);
  gfx->Release();
}

TEST_F(LayerCaches, WithoutAMaximumEveryClusterIsResidentAfterLoad) {
  ASSERT_TRUE(WriteLevel(levelfiles::Level(5, 2), "lvl"));
  zov_c2DLayerGfxEx* gfx = Gfx("lvl");
  ASSERT_TRUE(gfx && gfx->IsReady());
  EXPECT_EQ(gfx->GetPlaceCount(), 5u);
  EXPECT_EQ(gfx->GetPageCount(), 2u);  // four places a page
  EXPECT_EQ(gfx->GetUploadCount(), 5u);
  for (uint32_t c = 0; c < 5; ++c) EXPECT_EQ(gfx->PlaceOf(c), c);
  EXPECT_EQ(gfx->GetClusterPage(4 * 4 + 2), 1);  // block 18: VRAM cluster 4, place 4, page 1
  // UVs: tile 1 of place 1 (x 48, y 0) with the 0.5 inset, flip variants.
  const float* uv = gfx->GetTileUV(uint16_t((4 + 1) << 2));
  ASSERT_NE(uv, nullptr);
  EXPECT_FLOAT_EQ(uv[0], 48.5f / 64.0f);
  EXPECT_FLOAT_EQ(uv[1], 0.5f / 64.0f);
  EXPECT_FLOAT_EQ(uv[2], 63.5f / 64.0f);
  EXPECT_FLOAT_EQ(uv[3], 15.5f / 64.0f);
  const float* flipX = gfx->GetTileUV(uint16_t((4 + 1) << 2 | 1));
  EXPECT_FLOAT_EQ(flipX[0], uv[2]);
  EXPECT_FLOAT_EQ(flipX[2], uv[0]);
  const float* flipY = gfx->GetTileUV(uint16_t((4 + 1) << 2 | 2));
  EXPECT_FLOAT_EQ(flipY[1], uv[3]);
  EXPECT_FLOAT_EQ(flipY[3], uv[1]);
  // A block past the clusters has no page.
  EXPECT_EQ(gfx->GetClusterPage(5 * 4), -1);
  EXPECT_TRUE(Reported(Reports(), "Cluster GFX non valide..."));
  gfx->Release();
}

TEST_F(LayerCaches, LayerClusterLockReleaseLockDecompressesAndMeshesOnce) {
  ASSERT_TRUE(WriteLevel(levelfiles::Level(3, 3), "lvl"));
  zov_c2DLayerGfxEx* gfx = Gfx("lvl");
  zov_cLayerClusters* clusters = Clusters("lvl", gfx, 2);
  ASSERT_TRUE(clusters && clusters->GetClusterCount() == 3 && clusters->GetPlaceCount() == 2);
  clusters->LockCluster(0);
  EXPECT_EQ(clusters->GetDecompressCount(), 1u);
  EXPECT_EQ(clusters->GetMeshBuildCount(), 1u);
  const zov_cClusterRun* runs = nullptr;
  ASSERT_EQ(clusters->GetRuns(clusters->GetPlace(0), &runs), 1);
  EXPECT_EQ(runs[0].page, 0);
  EXPECT_EQ(runs[0].vertexCount, 18);  // three cells (block 0 is empty), six vertices each
  EXPECT_GE(runs[0].mesh, 0);
  clusters->ReleaseCluster(0);
  clusters->LockCluster(0);
  EXPECT_EQ(clusters->GetDecompressCount(), 1u);
  EXPECT_EQ(clusters->GetMeshBuildCount(), 1u);
  clusters->ReleaseCluster(0);
  // A, B in, both out, C in: C takes A's place and A's meshes go.
  const int meshA = runs[0].mesh;
  auto meshesInUse = [] {
    int n = 0;
    for (int i = 0; i < 256; ++i)
      if (vadurov_MeshDescAt(i) && (vadurov_MeshDescAt(i)->flags & VADUROV_DESC_IN_USE)) ++n;
    return n;
  };
  clusters->LockCluster(1);
  clusters->ReleaseCluster(1);
  EXPECT_EQ(meshesInUse(), 2);
  clusters->LockCluster(2);
  EXPECT_EQ(meshesInUse(), 2);  // A's mesh freed, C's made
  EXPECT_EQ(clusters->GetPlace(0), nullptr);
  ASSERT_NE(clusters->GetPlace(2), nullptr);
  EXPECT_EQ(clusters->GetPlace(2)->m_Owner, 2u);
  EXPECT_EQ(clusters->GetRuns(clusters->GetPlace(2), &runs), 1);
  EXPECT_GE(runs[0].mesh, 0);
  (void)meshA;
  // Both places in use: a further lock is refused with the message.
  clusters->LockCluster(1);
  clusters->LockCluster(0);
  EXPECT_EQ(clusters->GetPlace(0), nullptr);
  EXPECT_TRUE(Reported(Reports(), "Plus de cluster layer disponible..."));
  clusters->Release();
  gfx->Release();
}

TEST_F(LayerCaches, MeshVerticesCarryTileCornersAndUVs) {
  ASSERT_TRUE(WriteLevel(levelfiles::Level(1, 1), "lvl"));
  zov_c2DLayerGfxEx* gfx = Gfx("lvl");
  zov_cLayerClusters* clusters = Clusters("lvl", gfx);
  ASSERT_TRUE(clusters && clusters->GetClusterCount() == 1);
  gl.clear();
  clusters->LockCluster(0);
  const zov_cClusterRun* runs = nullptr;
  ASSERT_EQ(clusters->GetRuns(clusters->GetPlace(0), &runs), 1);
  const vadurov_MeshDesc* desc = vadurov_MeshDescAt(runs[0].mesh);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->count, 18);
  const auto* v = reinterpret_cast<const vadurov_PackedVertex*>(vadurov_DescData(desc));
  ASSERT_NE(v, nullptr);
  // The first drawn cell is cell 1 (column 1, row 0; cell 0 is block 0,
  // empty): block 1 flipped in X, corners from x 16.
  const vadurov_PackedVertex& first = v[0];
  EXPECT_EQ(first.x, 16);
  EXPECT_EQ(first.y, 0);
  EXPECT_EQ(v[2].x, 32);
  EXPECT_EQ(v[2].y, 16);
  EXPECT_EQ(v[6].x, 0);  // then cell 2: column 0, row 1
  EXPECT_EQ(v[6].y, 16);
  const float* uv = gfx->GetTileUV(uint16_t(1 << 2 | 1));
  EXPECT_FLOAT_EQ(first.s0, uv[0]);
  EXPECT_FLOAT_EQ(first.t0, uv[1]);
  EXPECT_GT(first.s0, v[1].s0);  // flipped: u runs backwards
  EXPECT_EQ(first.alpha, 255);
  clusters->Release();
  gfx->Release();
}

TEST_F(LayerCaches, CellsStoredWholeOrPackedReadBackAndEmptyCellsAreNull) {
  layerwriter::Level l = levelfiles::Level(2, 2);
  l.szCluster = 8;
  l.clusters.clear();
  std::vector<uint16_t> repeating(64, uint16_t(5 << 2)), varied(64);
  for (int i = 0; i < 64; ++i) varied[i] = uint16_t(((i * 37 + 11) % 8) << 2 | (i & 3));
  varied[9] = 3;                        // block 0 with both flips: empty
  varied[10] = uint16_t(0x3FFF << 2);   // the other empty block
  l.clusters = {repeating, varied};
  ASSERT_TRUE(WriteLevel(l, "lvl"));
  // The packed stream of the first is shorter than 128 bytes, the second is
  // stored whole (exactly the cluster size).
  EXPECT_LT(layerwriter::Pack(std::vector<uint8_t>(128, 0x14)).size(), 128u);
  zov_c2DLayerGfxEx* gfx = Gfx("lvl");
  zov_cLayerClusters* clusters = Clusters("lvl", gfx);
  ASSERT_TRUE(clusters && clusters->GetClusterCount() == 2);
  EXPECT_LT(clusters->GetEntry(1)->m_Offset, 128u);
  for (uint32_t i = 0; i < 64; ++i) {
    const uint16_t* a = clusters->GetCell(0, i % 8, i / 8);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, repeating[i]);
  }
  for (uint32_t i = 0; i < 64; ++i) {
    const uint16_t* b = clusters->GetCell(1, i % 8, i / 8);
    if (i == 9 || i == 10 || varied[i] < 4)
      EXPECT_EQ(b, nullptr) << i;
    else
      EXPECT_EQ(b ? *b : 0, varied[i]) << i;
  }
  // Through the scratch: one decompression per cluster while none is placed.
  EXPECT_EQ(clusters->GetDecompressCount(), 2u);
  EXPECT_EQ(clusters->GetCell(0, 8, 0), nullptr);
  clusters->Release();
  gfx->Release();
}

}  // namespace
