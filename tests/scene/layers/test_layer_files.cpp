// Level files refused as a whole: layer clusters, layer graphics and maps
// with bad sizes, offsets, counts and geometry; each case is a good file
// with one fault planted.
#include <functional>
#include <string>

#include "tests/scene/layers/level_fixture.h"

namespace {

using Tree = paramwriter::Node;

// Searches depth first, testing each child's own name before going into its subtree; the root's
// name is not tested. The result points into a children vector, so adding siblings to that vector
// can invalidate it. The fault lambdas dereference it directly, so the names they ask for must
// exist in the written tree.
Tree* Child(Tree* root, const std::string& name) {
  for (Tree& c : root->children) {
    if (c.name == name) return &c;
    if (Tree* deeper = Child(&c, name)) return deeper;
  }
  return nullptr;
}

// Overwrites the first field with this key or appends a new one, so a case works whether or not
// the writer emitted the field. Only the given node is touched, not its children.
void SetField(Tree* node, const std::string& key, const std::string& value) {
  for (auto& f : node->fields)
    if (f.first == key) {
      f.second = value;
      return;
    }
  node->fields.push_back({key, value});
}

// Stores v in little-endian order over four existing bytes. The position is a byte offset and the
// data does not grow, so at + 4 must not exceed its size.
void Poke32(std::vector<uint8_t>* data, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*data)[at + i] = uint8_t(v >> (8 * i));
}

// Round-trips the tree through bytes and the parameter parser before the cluster loader sees it. A
// parse failure also answers false.
bool LoadLcf(const Tree& tree, zov_c2DLayerGfxEx* gfx = nullptr) {
  core_cParamFile file;
  std::vector<uint8_t> bytes = layerwriter::TreeBytes(tree);
  if (!file.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), 0)) return false;
  core_cParam p;
  p.SetHandle("LayerGfx", gfx);
  zov_cLayerClusters clusters(nullptr, "x", &p);
  const bool ok = clusters.LoadFrom(file);
  // Ties the answer to the object's state: a refused file must leave no clusters behind, and an
  // accepted one at least one.
  EXPECT_EQ(ok, clusters.GetClusterCount() > 0);
  return ok;
}

// The texture string sets both page sides, so pages are square, 64 texels unless a case says
// otherwise.
bool LoadGcf(const Tree& tree, const std::vector<uint8_t>& gfx, const char* texture = "64") {
  core_cParamFile file;
  std::vector<uint8_t> bytes = layerwriter::TreeBytes(tree);
  if (!file.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), 0)) return false;
  core_cParam p;
  p.SetField("TextureWidth", texture).SetField("TextureHeight", texture);
  zov_c2DLayerGfxEx layer(nullptr, "x", &p);
  const bool ok = layer.LoadFrom(file, gfx.data(), uint32_t(gfx.size()));
  // A refused file must leave the layer without places.
  EXPECT_EQ(ok, layer.GetPlaceCount() > 0);
  return ok;
}

using LayerFiles = LevelFiles;

TEST_F(LayerFiles, LayerClusterFilesWithOneFaultAreRefused) {
  const layerwriter::Level level = levelfiles::Level(2, 3);
  ASSERT_TRUE(LoadLcf(layerwriter::LcfTree(level)));
  struct Case {
    const char* what;
    std::function<void(Tree*)> plant;
    // Null means only the refusal is checked; otherwise some report must contain this text, which
    // may be just the start of the message.
    const char* message;
  };
  // The offset cases follow records of 12 bytes: bytes 12 and 24 open the second and third records
  // with their data offsets, while 4 and 16 hold the VRAM list offsets of the first and second.
  // Size 182 gives 182 x 182 = 33124 cells, whose double, 66248, no longer fits 16 bits.
  const Case cases[] = {
      {"no cluster data", [](Tree* t) { Child(t, "Clusters")->name = "Other"; }, "Chunk clusters compressés absent..."},
      {"no offsets", [](Tree* t) { Child(t, "ClusterOffsets")->name = "Other"; }, "Chunk offsets vers clusters"},
      {"no VRAM ids", [](Tree* t) { Child(t, "VRamClusterID")->name = "Other"; }, "Chunk offsets vers index VRam"},
      {"size 0", [](Tree* t) { SetField(t, "SzCluster", "0"); }, "Taille LayerCluster incorrecte..."},
      {"size 182 wraps 16 bits", [](Tree* t) { SetField(t, "SzCluster", "182"); }, "Taille LayerCluster incorrecte..."},
      {"size 105: a mesh's count wraps", [](Tree* t) { SetField(t, "SzCluster", "105"); }, "Taille LayerCluster"},
      {"no places", [](Tree* t) { SetField(t, "NbLayerClusters", "0"); }, "Nombre de LayerCluster incorrect..."},
      {"places past the cell limit",
       [](Tree* t) {
         // Size 100 is itself acceptable, so the refusal must come from the total: 100 x 100 x 30
         // = 300000 cells.
         SetField(t, "SzCluster", "100");
         SetField(t, "NbLayerClusters", "30");
       },
       "Nombre de LayerCluster"},
      {"offsets not whole entries", [](Tree* t) { Child(t, "ClusterOffsets")->data.push_back(0); }, nullptr},
      {"offset past the data", [](Tree* t) { Poke32(&Child(t, "ClusterOffsets")->data, 12, 100000); }, nullptr},
      {"offsets falling", [](Tree* t) { Poke32(&Child(t, "ClusterOffsets")->data, 24, 1); }, nullptr},
      {"odd VRAM list offset", [](Tree* t) { Poke32(&Child(t, "ClusterOffsets")->data, 4, 1); }, nullptr},
      {"VRAM list past the ids", [](Tree* t) { Poke32(&Child(t, "ClusterOffsets")->data, 16, 4000); }, nullptr},
      {"VRAM count past the ids", [](Tree* t) { Child(t, "VRamClusterID")->data[0] = 200; }, nullptr},
      {"empty offsets", [](Tree* t) { Child(t, "ClusterOffsets")->data.clear(); }, nullptr},
  };
  for (const Case& c : cases) {
    Tree tree = layerwriter::LcfTree(level);
    c.plant(&tree);
    // Clearing here keeps a message from an earlier case from satisfying the search below.
    scenefiles::Reports().clear();
    EXPECT_FALSE(LoadLcf(tree)) << c.what;
    if (c.message) {
      bool found = false;
      for (const std::string& r : Reports()) found = found || r.find(c.message) != std::string::npos;
      EXPECT_TRUE(found) << c.what;
    }
  }
  // 104 is the largest size taken.
  Tree big = layerwriter::LcfTree(level);
  // At six vertices a tile, 104 x 104 x 6 = 64896 still fits 16 bits, while 105 x 105 x 6 = 66150
  // does not.
  SetField(&big, "SzCluster", "104");
  // Two places keep the total at 21632 cells, so only the size is on trial.
  SetField(&big, "NbLayerClusters", "2");
  EXPECT_TRUE(LoadLcf(big));
}

TEST_F(LayerFiles, LayerGraphicsFilesWithOneFaultAreRefused) {
  const layerwriter::Level level = levelfiles::Level(3, 1);
  // The pixel bytes stay good for all the planted cases; only the describing tree changes.
  const std::vector<uint8_t> gfx = layerwriter::GfxBytes(level);
  ASSERT_TRUE(LoadGcf(layerwriter::GcfTree(level, "g"), gfx));
  struct Case {
    const char* what;
    std::function<void(Tree*)> plant;
  };
  // The wrapping offset catches a sum done in 32 bits: 0xFFFFFFF0 + 4096 comes out as 4080, which
  // would look inside the file. The offset 3 * 4096 - 4 starts inside three clusters of 4096 bytes
  // but leaves only four bytes to read.
  const Case cases[] = {
      {"no Gfx node", [](Tree* t) { Child(t, "Gfx")->name = "Other"; }},
      {"no cluster index", [](Tree* t) { Child(t, "ClustIndex")->name = "Other"; }},
      {"index not whole records", [](Tree* t) { Child(t, "ClustIndex")->data.push_back(0); }},
      {"colour offset past the file", [](Tree* t) { Poke32(&Child(t, "ClustIndex")->data, 16, 3 * 4096 - 4); }},
      {"colour offset wraps", [](Tree* t) { Poke32(&Child(t, "ClustIndex")->data, 0, 0xFFFFFFF0u); }},
      {"three tiles a cluster", [](Tree* t) { SetField(t, "ClusterWidth", "48"); SetField(t, "ClusterHeight", "16"); }},
      {"cluster not whole tiles", [](Tree* t) { SetField(t, "ClusterWidth", "40"); }},
      {"cluster wider than the page", [](Tree* t) { SetField(t, "ClusterWidth", "128"); }},
      {"unknown buffer format", [](Tree* t) { SetField(t, "BufferFormat", "99"); }},
      {"compressed buffer format", [](Tree* t) { SetField(t, "BufferFormat", "-3"); }},
      {"no places", [](Tree* t) { SetField(t, "NbVramClusters", "0"); }},
      {"too many places", [](Tree* t) { SetField(t, "NbVramClusters", "70000"); }},
      {"short palette", [](Tree* t) {
         // This fault adds a node instead of altering one: a leaf with 700 bytes of data directly
         // under the root.
         Tree pal;
         pal.name = "Palette";
         pal.leaf = true;
         pal.data.assign(700, 1);
         t->children.push_back(pal);
       }},
      {"block index not whole words", [](Tree* t) { Child(t, "BlkIndex")->data.push_back(1); }},
      {"negative UV inset", [](Tree* t) { SetField(t, "UVOffset", "-1"); }},
  };
  for (const Case& c : cases) {
    // A fresh tree for each case keeps the faults from adding up.
    Tree tree = layerwriter::GcfTree(level, "g");
    c.plant(&tree);
    EXPECT_FALSE(LoadGcf(tree, gfx)) << c.what;
  }
  // Pages of 192 texels hold three clusters across: not a power of two.
  EXPECT_FALSE(LoadGcf(layerwriter::GcfTree(level, "g"), gfx, "96"));
  // An empty graphics file.
  EXPECT_FALSE(LoadGcf(layerwriter::GcfTree(level, "g"), {}));
  // A missing graphics file through the device: refused, still listed.
  layerwriter::Level l = level;
  ASSERT_TRUE(WriteLevel(l, "lvl"));
  // Only the pixel file goes; the other files of the level remain, so the refusal is due to it
  // alone.
  std::remove(Path("lvl.gfx").c_str());
  zov_c2DLayerGfxEx* missing = Gfx("lvl");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->IsReady());
  // The failed layer is still a held resource and has to be released like a good one.
  missing->Release();
}

TEST_F(LayerFiles, MapsNeedEveryCellAndAnswerNullOutside) {
  layerwriter::Level l = levelfiles::Level(1, 1);
  // Widths round up to whole clusters: (5 + 1) / 2 = 3 across and 4 / 2 = 2 down, hence six cells.
  l.mapWidth = 5;  // three clusters across (2 tiles each, the last half used)
  l.mapHeight = 4;
  l.map.assign(3 * 2, 1);
  // Index 4 is row 1, column 1 (1 * 3 + 1). Without the top two bits 0x4001 reads as 1, which the
  // check on cell (1, 1) expects.
  l.map[4] = 0x4001;  // a stored mark is dropped
  Tree tree = layerwriter::BooTree(l, "g", "c");
  core_cParamFile file;
  std::vector<uint8_t> bytes = layerwriter::TreeBytes(tree);
  ASSERT_TRUE(file.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), 0));
  core_cParam p;
  // The handle is a node inside file, so file must outlive the map's construction.
  p.SetHandle("FromBoo", file.GetRoot()->GetFirstChild()).SetField("SzCluster", "2");
  zov_cBooLayerGfx map(nullptr, "m", &p);
  EXPECT_EQ(map.GetWidthInClusters(), 3u);
  EXPECT_EQ(map.GetHeightInClusters(), 2u);
  EXPECT_EQ(map.GetId(), 7);
  ASSERT_NE(map.GetMapCell(1, 1), nullptr);
  EXPECT_EQ(*map.GetMapCell(1, 1), 1);
  EXPECT_EQ(map.GetMapCell(-1, 0), nullptr);
  // Column 3 needs its own check: 0 * 3 + 3 is a valid index and would quietly give cell (0, 1).
  EXPECT_EQ(map.GetMapCell(3, 0), nullptr);
  EXPECT_EQ(map.GetMapCell(0, 2), nullptr);
  // One cell short: nothing kept.
  Child(&tree, "BlkClust")->data.resize(10);
  // Ten bytes hold five 16-bit cells where six are needed. The tree must be serialised again for
  // the cut to take effect.
  bytes = layerwriter::TreeBytes(tree);
  core_cParamFile shortFile;
  ASSERT_TRUE(shortFile.LoadFromMemory(bytes.data(), uint32_t(bytes.size()), 0));
  p.SetHandle("FromBoo", shortFile.GetRoot()->GetFirstChild());
  zov_cBooLayerGfx shortMap(nullptr, "m", &p);
  EXPECT_EQ(shortMap.GetMapCell(0, 0), nullptr);
  // Edit mode and no node load nothing.
  p.SetField("EdMode", "1");
  // The parameters still carry the node and cluster size from above, with edit mode added.
  zov_cBooLayerGfx edit(nullptr, "m", &p);
  EXPECT_EQ(edit.GetWidthInClusters(), 0u);
}

}  // namespace
