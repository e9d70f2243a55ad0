// Level files for the layer tests: a small level made by the level writer
// (tiles of 16 x 16 texels, VRAM clusters of 32 x 32 = four tiles, pages of
// 64 x 64 = four places, layer clusters of 2 x 2 cells), each tile one
// solid colour named by its block number, and loaders over the registry's
// managers on the fake GL (SceneFiles).
#pragma once
#include <string>
#include <vector>

#include "core/params/param_file.h"
#include "scene/layers/boo_layer_gfx.h"
#include "scene/layers/layer_clusters.h"
#include "scene/layers/layer_gfx_ex.h"
#include "scene/layers/layer_item.h"
#include "tests/scene/scene_files.h"
#include "tools/layerfile/layer_writer.h"

namespace levelfiles {

// The colour of every texel of a block's tile.
inline uint32_t BlockColour(uint32_t block) {
  return 0xFF000000u | ((block * 67u + 40u) & 0xFF) << 16 | ((block * 151u + 90u) & 0xFF) << 8 | ((block * 29u + 200u) & 0xFF);
}

// vram VRAM clusters, each of four tiles (blocks 4v .. 4v + 3). Block 0
// counts as empty, so layer cluster 0 draws three cells.
inline layerwriter::Level Level(int vram, int layerClusters) {
  layerwriter::Level l;
  l.tileWidth = l.tileHeight = 16;
  l.clusterWidth = l.clusterHeight = 32;
  l.textureWidth = l.textureHeight = 64;
  l.szCluster = 2;
  l.nbLayerClusters = 4;
  for (int v = 0; v < vram; ++v) {
    std::vector<uint32_t> texels(32 * 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) texels[y * 32 + x] = BlockColour(uint32_t(v * 4 + (y / 16) * 2 + x / 16));
    l.vram.push_back(texels);
  }
  // Layer cluster k: blocks of VRAM cluster k % vram, one flipped cell.
  for (int k = 0; k < layerClusters; ++k) {
    const uint16_t b = uint16_t((k % vram) * 4);
    l.clusters.push_back({uint16_t(b << 2), uint16_t((b + 1) << 2 | 1), uint16_t((b + 2) << 2), uint16_t((b + 3) << 2)});
  }
  return l;
}

}  // namespace levelfiles

class LevelFiles : public SceneFiles {
 protected:
  uint32_t MeshCount() const override { return 256; }
  bool WriteLevel(const layerwriter::Level& l, const std::string& name) {
    std::string error;
    bool ok = layerwriter::WriteLevel(l, Path(name), &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  // The layer graphics through the device with an optional maximum.
  zov_c2DLayerGfxEx* Gfx(const std::string& name, int maxVram = 0) {
    core_cParam p;
    p.SetField("TextureWidth", "64").SetField("TextureHeight", "64");
    if (maxVram) p.SetField("MaxVRamClusters", std::to_string(maxVram).c_str());
    return static_cast<zov_c2DLayerGfxEx*>(Device()->Get(ZOV_PLACE_LAYER_GFX, Path(name).c_str(), &p));
  }
  zov_cLayerClusters* Clusters(const std::string& name, zov_c2DLayerGfxEx* gfx, int maxLayer = 0) {
    core_cParam p;
    p.SetHandle("LayerGfx", gfx);
    if (maxLayer) p.SetField("MaxLayerClusters", std::to_string(maxLayer).c_str());
    return static_cast<zov_cLayerClusters*>(Device()->Get(ZOV_PLACE_LAYER_CLUSTERS, Path(name).c_str(), &p));
  }
  // A layer item over the level's files, its map node from the ".boo".
  zov_c2DLayerItem* Item(const std::string& name, int maxVram = 0, int maxLayer = 0) {
    boo_.reset(new core_cParamFile());
    if (!boo_->Load(core_cString((Path(name) + ".boo").c_str()), 0)) return nullptr;
    core_cParam p;
    p.SetField("GfxFile", Path(name).c_str()).SetField("ClusterFile", Path(name).c_str());
    p.SetField("TextureWidth", "64").SetField("TextureHeight", "64");
    if (maxVram) p.SetField("MaxVRamClusters", std::to_string(maxVram).c_str());
    if (maxLayer) p.SetField("MaxLayerClusters", std::to_string(maxLayer).c_str());
    p.SetHandle("FromBoo", boo_->GetRoot()->GetFirstChild());
    return new zov_c2DLayerItem("layer", nullptr, &p);
  }
  std::unique_ptr<core_cParamFile> boo_;
};
