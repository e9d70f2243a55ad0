// Graphics blobs (layers, tile tables, the attribute grid) and refused
// blocks; the world and frame-set items made by type name.
#include <functional>
#include <string>

#include "scene/objects/draw_packet.h"
#include "scene/world/gfx_blob.h"
#include "scene/world/world_items.h"
#include "tests/scene/scene_files.h"
#include "tools/layerfile/layer_writer.h"

namespace {

// Two layers (3 x 2 and 4 x 1) and a 5 x 2 grid of 3-bit cells of 16 pixels.
layerwriter::Blob TestBlob() {
  layerwriter::Blob b;
  b.entrySize = 3;
  layerwriter::BlobLayer a;
  a.width = 3;
  a.height = 2;
  // Stored row by row: cell (x, y) is entry y * 3 + x, so (1, 1) holds 14. The closing 1, at (2,
  // 1), is the one index in this map that falls inside the two-entry table.
  a.map = {10, 11, 12, 13, 14, 1};
  a.entryCount = 2;
  a.table = {0x41, 0, 0, 0x42, 0, 0};
  b.layers.push_back(a);
  layerwriter::BlobLayer c;
  c.width = 4;
  c.height = 1;
  c.map = {5, 6, 7, 8};
  b.layers.push_back(c);
  b.attrWidth = 5;
  b.attrHeight = 2;
  b.attrBits = 3;
  b.attrCell = 16;
  // Cell 2 of row 0 holds 5 (bits 6 to 8: bit 6 of byte 0, bit 0 of byte 1).
  b.attrCells = {0x40, 0x01, 0x00, 0x00};
  return b;
}

using WorldItems = SceneFiles;

TEST_F(WorldItems, BlobLayersTablesAndAttributesAcrossBytes) {
  const std::vector<uint8_t> bytes = layerwriter::BlobBytes(TestBlob());
  zov_cGfxBlob blob(nullptr, "", nullptr);
  ASSERT_TRUE(blob.LoadFrom(bytes.data(), uint32_t(bytes.size())));
  EXPECT_EQ(blob.GetLayerCount(), 2u);
  EXPECT_EQ(blob.GetMaxWidth(), 4);
  EXPECT_EQ(blob.GetMaxHeight(), 2);
  EXPECT_EQ(blob.GetTileIndex(0, 1, 1), 14);
  // The map repeats both ways.
  EXPECT_EQ(blob.GetTileIndex(0, 3 + 1, 0), blob.GetTileIndex(0, 1, 0));
  // -1 wraps to the last column and row, so this reads (2, 1). In the 4 x 1 layer below, 9 mod 4
  // is 1 and 5 mod 1 is 0, which gives 6.
  EXPECT_EQ(blob.GetTileIndex(0, -1, -1), 1);
  EXPECT_EQ(blob.GetTileIndex(1, 9, 5), 6);
  EXPECT_EQ(blob.GetTileIndex(2, 0, 0), 0);
  EXPECT_EQ(blob.GetTableByte(0, 1), 0x42);
  EXPECT_EQ(blob.GetTableByte(0, 2), 0);
  EXPECT_EQ(blob.GetTableByte(1, 0), 0);  // no table
  EXPECT_EQ(blob.GetAttribute(2, 0), 5u);
  EXPECT_EQ(blob.GetAttribute(1, 0), 0u);
  EXPECT_EQ(blob.GetAttribute(3, 0), 0u);
  blob.SetAttribute(0xFF, 3, 0);  // masked to 7, bits 9 to 11
  EXPECT_EQ(blob.GetAttribute(3, 0), 7u);
  // Cell 2 ends in bit 8 and cell 3 starts in bit 9, both in byte 1, so a write has to merge its
  // bits into the byte; storing the byte whole would lose the top bit of the 5.
  EXPECT_EQ(blob.GetAttribute(2, 0), 5u);
  blob.SetAttribute(6, 4, 1);  // the last cell, bits 27 to 29
  EXPECT_EQ(blob.GetAttribute(4, 1), 6u);
  EXPECT_EQ(blob.GetAttribute(5, 0), 0u);
  EXPECT_EQ(blob.GetAttribute(0, 2), 0u);
}

TEST_F(WorldItems, BlobsWithOneFaultAreRefusedWhole) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>*)> plant;
  };
  // Writes a header word low byte first: 100000 is 0x186A0 and goes in as A0 86 01 00.
  auto poke32 = [](std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = uint8_t(v >> (8 * i));
  };
  // The offsets follow from TestBlob and have to move with it. The header takes 24 bytes; layer 0
  // comes next with 4 bytes of size and 12 of map, so its table count is at 40. The grid closes
  // the block with 4 bytes of cells (5 * 2 * 3 = 30 bits), the pixel size before them and the bit
  // count before that, hence size - 5 and size - 6.
  const Case cases[] = {
      {"short header", [](std::vector<uint8_t>* b) { b->resize(20); }},
      {"entry size 0", [](std::vector<uint8_t>* b) { (*b)[2] = (*b)[3] = 0; }},
      {"layers past the block", [](std::vector<uint8_t>* b) { (*b)[0] = 9; }},
      {"layer map past the block", [](std::vector<uint8_t>* b) { (*b)[24] = 0xFF; }},
      {"table count past the block", [](std::vector<uint8_t>* b) { (*b)[24 + 4 + 12] = 0xFF; }},
      {"grid offset past the block", [poke32](std::vector<uint8_t>* b) { poke32(b, 8, 100000); }},
      {"grid offset inside the header", [poke32](std::vector<uint8_t>* b) { poke32(b, 8, 4); }},
      {"unread section past the block", [poke32](std::vector<uint8_t>* b) { poke32(b, 12, 0xFFFFFFF0u); }},
      {"fifth section past the block", [poke32](std::vector<uint8_t>* b) { poke32(b, 20, uint32_t(b->size() + 1)); }},
      {"grid cells past the block", [](std::vector<uint8_t>* b) { b->resize(b->size() - 2); }},
      {"0 bits a cell", [](std::vector<uint8_t>* b) { (*b)[b->size() - 6] = 0; }},
      {"17 bits a cell", [](std::vector<uint8_t>* b) { (*b)[b->size() - 6] = 17; }},
      {"cells of 0 pixels", [](std::vector<uint8_t>* b) { (*b)[b->size() - 5] = 0; }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = layerwriter::BlobBytes(TestBlob());
    c.plant(&bytes);
    zov_cGfxBlob blob(nullptr, "", nullptr);
    EXPECT_FALSE(blob.LoadFrom(bytes.data(), uint32_t(bytes.size()))) << c.what;
    // A refused load must leave nothing behind: when the fault is in the grid, both layers are
    // well formed, and still the layer count has to be 0.
    EXPECT_EQ(blob.GetLayerCount(), 0u) << c.what;
    EXPECT_EQ(blob.GetAttribute(0, 0), 0u) << c.what;
    EXPECT_EQ(blob.GetTileIndex(0, 0, 0), 0) << c.what;
  }
}

TEST_F(WorldItems, WorldByTypeNameSizesFromItsBlobAndAnswersZeroOutside) {
  Write("world.blob", layerwriter::BlobBytes(TestBlob()));
  core_cParam p;
  p.SetField("Blob", Path("world.blob").c_str());
  zov_cSceneObjectCreator* creator = zov_cResRegistry::FindCreator(core_cString("2DWorld"));
  ASSERT_NE(creator, nullptr);
  zov_c2DWorld* world = dynamic_cast<zov_c2DWorld*>(creator->Instantiate("w", nullptr, &p));
  ASSERT_NE(world, nullptr);
  bool todo = false;
  for (const std::string& r : Reports()) todo = todo || r.find("To do..") != std::string::npos;
  EXPECT_TRUE(todo);
  ASSERT_NE(world->GetBlob(), nullptr);
  EXPECT_EQ(world->GetBlob()->GetPart(), nullptr);  // no device fills the blob-part place
  EXPECT_EQ(world->GetWidth(), 5);
  EXPECT_EQ(world->GetBounds().m_X1, 80.0f);
  EXPECT_EQ(world->GetBounds().m_Y1, 32.0f);
  EXPECT_EQ(world->GetCellSize(), 16);
  // The world's GetAttribute takes pixels, where the blob's takes cells: 47 / 16 is column 2 and 5
  // / 16 is row 0, the cell that holds 5.
  EXPECT_EQ(world->GetAttribute(2 * 16 + 15, 5), 5u);
  EXPECT_EQ(world->GetAttribute(-5, 0), 0u);
  EXPECT_EQ(world->GetAttribute(0, -1), 0u);
  EXPECT_EQ(world->GetAttribute(5 * 16, 0), 0u);
  // The setter takes the value and then a cell, not pixels: cell (0, 1) is read back at pixel (0,
  // 16).
  world->SetAttribute(3, 0, 1);
  EXPECT_EQ(world->GetAttribute(0, 16), 3u);
  EXPECT_EQ(world->GetTileIndex(0, 4, 0), world->GetTileIndex(0, 1, 0));
  EXPECT_EQ(world->GetTileByte(0, 0), 0);  // no attribute layer yet
  world->SetAttributeLayer(0);
  EXPECT_EQ(world->GetTileByte(2, 1), 0x42);  // index 1 at (2, 1)
  zov_cDrawPacket packet{};
  EXPECT_TRUE(world->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, ZOV_DRAW_WORLD);
  EXPECT_EQ(packet.m_Layer, world);
  world->SetSize(3, 3, 0, 0, 0, 1);
  // 524272 is 32767 * 16: with these arguments the bounds do not end at the 3 cells given, which
  // would be 48 pixels.
  EXPECT_EQ(world->GetBounds().m_X1, 524272.0f);
  creator->DestroyObject(world);
}

TEST_F(WorldItems, FrameSetByTypeNameStaysEmptyAndDrawsNoSprite) {
  zov_cSceneObjectCreator* creator = zov_cResRegistry::FindCreator(core_cString("FrameSet"));
  ASSERT_NE(creator, nullptr);
  core_cParam p;
  zov_cFrameSet* set = dynamic_cast<zov_cFrameSet*>(creator->Instantiate("fs", nullptr, &p));
  ASSERT_NE(set, nullptr);
  bool todo = false;
  for (const std::string& r : Reports()) todo = todo || r.find("To do...") != std::string::npos;
  EXPECT_TRUE(todo);
  EXPECT_EQ(set->GetResource(), nullptr);
  EXPECT_EQ(set->GetFrameCount(), 0u);
  set->SetFrame(2);
  EXPECT_EQ(set->GetFrameIndex(), 0);
  set->SetFrameBounds(32, 16, 4, 8);
  // The last two arguments shift the box: its left edge is 0 - 4, its lower one 16 - 8.
  EXPECT_EQ(set->GetBounds().m_X0, -4.0f);
  EXPECT_EQ(set->GetBounds().m_Y1, 8.0f);
  zov_cDrawPacket packet{};
  // Draw answers true even with no frames, so whoever reads the packet has to expect a null
  // m_Sprite.
  EXPECT_TRUE(set->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, 5);
  EXPECT_EQ(packet.m_Object, set);
  EXPECT_EQ(packet.m_Sprite, nullptr);
  creator->DestroyObject(set);
}

}  // namespace
