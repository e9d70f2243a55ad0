// The size query and the tables' places in the block.
#include "render/setup/memory_layout.h"
#include "render/texture/texture_record.h"
#include "tests/render/render_fixture.h"

namespace {

// Checks how the renderer divides one block of memory: vadurov_GetMemorySize gives the bytes the
// tables need, and start-up places the tables one after another in the block. The expected offsets
// are built from entry sizes, such as 1180 bytes for a texture record, so a change to a record or
// to the table order shows up here. The fixed 16 bytes in each total leave room to align the
// matrices. Memory beyond the tables becomes the spare area if there is enough of it.
TEST(MemorySize, TableTotalForTheProfiles) {
  struct Case {
    uint32_t n, u, p, b, m, total;
  } cases[] = {
      {256, 2, 0, 0, 0, 302256},       // the defaults
      {1024, 2, 0, 64, 64, 1211056},   // the game's profile
      {0, 0, 0, 0, 0, 16},
      {1, 1, 3, 1, 1, 1180 + 80 + 12 + 20 + 20 + 16},
  };
  for (const Case& c : cases) {
    vadurovParams p = {};
    // A texture takes 1180 bytes, a unit 80, a projector 4 and a display list of either kind 20,
    // with 16 more for alignment: 256 * 1180 + 2 * 80 + 16 = 302256.
    p.textureHandles = c.n, p.uvChannels = c.u, p.projectors = c.p, p.displayLists = c.b, p.displayLists2D = c.m;
    // A stale value that must be overwritten, not added to.
    p.memorySize = 7;
    EXPECT_EQ(vadurov_GetMemorySize(&p), 1);
    EXPECT_EQ(p.memorySize, c.total) << c.n << " textures";
  }
  EXPECT_EQ(vadurov_GetMemorySize(nullptr), 0);
  EXPECT_EQ(vadurov_Init(nullptr), 0);
}

using Layout = RenderFixture;

TEST_F(Layout, TablesFollowEachOtherWithAlignedMatrices) {
  Start(3, 2, 0, 2, 5, 1);
  const vadurovTables& t = g_vadurov.tables;
  uint8_t* b = static_cast<uint8_t*>(params.memory);
  EXPECT_EQ(t.textures, b);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(t.bufferLists), b + 3 * 1180);
  EXPECT_EQ(t.bufferDescs, b + 3 * 1180 + 2 * 4);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(t.meshLists), b + 3 * 1180 + 2 * 20);
  EXPECT_EQ(t.meshDescs, b + 3 * 1180 + 2 * 20 + 5 * 4);
  // Each list entry takes 4 bytes plus a 16-byte description, 20 in all. The per-unit tables
  // follow, 4 bytes a unit in each, with the projector table in their middle.
  uint8_t* units = b + 3 * 1180 + 2 * 20 + 5 * 20;
  EXPECT_EQ(reinterpret_cast<uint8_t*>(t.boundRecord), units);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(t.boundIndex), units + 8);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(t.projectors), units + 16);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(t.texGenMode), units + 20);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(t.texEnvMode), units + 28);
  uint8_t* end10 = units + 36;
  uint8_t* matrices = reinterpret_cast<uint8_t*>(t.texMatrices);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(matrices) % 16, 0u);
  EXPECT_GT(matrices, end10);
  EXPECT_LE(matrices, end10 + 16);
  // The last matrix stays inside the reservation, which ends the table total.
  EXPECT_LE(matrices + 2 * 64, b + vadurov_TableTotal(&params));
  // Start-up filled the per-unit tables and zeroed the environment modes.
  for (int u = 0; u < 2; ++u) {
    EXPECT_EQ(t.texEnvMode[u], 0);
    EXPECT_EQ(t.boundIndex[u], VADUROV_UNIT_UNBOUND);
    EXPECT_EQ(t.boundRecord[u], -1);
    EXPECT_EQ(t.texMatrices[16 * u], 1.0f);
    EXPECT_EQ(t.texMatrices[16 * u + 1], 0.0f);
    EXPECT_EQ(t.texMatrices[16 * u + 15], 1.0f);
  }
  // The record counts the tables without the projector table.
  EXPECT_EQ(g_vadurov.caps.memorySize, vadurov_TableTotal(&params) - 4);
  EXPECT_EQ(g_vadurov.caps.memory, params.memory);
  EXPECT_EQ(g_vadurov.caps.unitCount, 2u);
}

TEST_F(Layout, MatricesStartStrictlyAboveAnAlignedEnd) {
  // 0 textures and 4 units: table 10 ends 4 * 16 = 64 bytes in, on a boundary.
  Start(0, 4);
  uint8_t* b = static_cast<uint8_t*>(params.memory);
  // 64 is already a multiple of 16, yet the matrices move up a whole step, which uses up all 16
  // reserved bytes.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(g_vadurov.tables.texMatrices), b + 64 + 16);
}

TEST_F(Layout, SpareAreaOnlyFromSixtyFourKilobytes) {
  // 65535 and 65536 sit on either side of the limit: one byte short gives no spare area at all.
  for (uint32_t extra : {0u, 65535u, 65536u, 100000u}) {
    Start(2, 2, extra);
    const vadurovTables& t = g_vadurov.tables;
    if (extra < 65536) {
      EXPECT_EQ(t.spare, nullptr) << extra;
      EXPECT_EQ(t.spareSize, 0u) << extra;
      continue;
    }
    uint8_t* end = static_cast<uint8_t*>(params.memory) + params.memorySize;
    ASSERT_NE(t.spare, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t.spare) % 16, 0u);
    EXPECT_EQ(t.spare + t.spareSize, end);
    // 1 to 16 bytes go to the alignment gap.
    EXPECT_GE(t.spareSize, extra - 16) << extra;
    EXPECT_LT(t.spareSize, extra) << extra;
  }
}

TEST_F(Layout, StartingAgainResetsTheWordsAndTables) {
  Start(2, 2);
  g_vadurov.pathLevel = 1;
  vadurov_EnableState(VADUROV_STATE_FOG);
  vadurov_SetBlendFunc(4, 5);
  vadurov_SetTexEnv(1, 3);
  vadurov_SetAspectRatio(0.5f);
  // The getter gives the reciprocal of what was set: 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(vadurov_GetAspectRatio(), 2.0f);
  Start(4, 3);
  EXPECT_EQ(vadurov_GetStateMask(), 0u);
  EXPECT_EQ(vadurov_GetModeWord(), 3u << 2);  // vertex path 3, orientation 0
  EXPECT_EQ(vadurov_GetTexEnv(1), 0);
  EXPECT_EQ(vadurov_GetTexEnv(2), 0);
  // Three units were asked for, so unit 2 exists and unit 3 is out of range.
  EXPECT_EQ(vadurov_GetTexEnv(3), -1);
  EXPECT_FLOAT_EQ(vadurov_GetAspectRatio(), 0.75f);
  EXPECT_EQ(g_vadurov.tables.textures, params.memory);
  vadurov_DisplayMode m;
  vadurov_GetDisplayMode(&m);
  EXPECT_EQ(m.width, 4096);  // until a screen is set
  EXPECT_EQ(m.height, 2048);
}

TEST(TextureRecordLayout, KeepsItsSizeWithWidePointers) {
  // The size query and the table offsets count on 1180 bytes a record, whatever the pointer width.
  EXPECT_EQ(sizeof(vadurov_TextureRecord), 1180u);
  EXPECT_EQ(sizeof(vadurov_PictureDesc), 1060u);
}

}  // namespace
