// Software drawing into client-memory pixel buffers.
#include <gtest/gtest.h>

#include <vector>

#include "render/software/software_draw.h"

namespace {
// Draws into plain pixel arrays and checks single pixels by position and totals by value. Buffer
// keeps its pixels row after row, so a test hands px.data() and the width to a drawing function
// and reads the result back with at, which does no range check. Counting the whole buffer catches
// pixels that landed outside the expected shape. The fill cases each start from a fresh buffer,
// since AND, OR and XOR depend on what is already there.
struct Buffer {
  int w, h;
  std::vector<uint32_t> px;
  Buffer(int width, int height, uint32_t fill = 0) : w(width), h(height), px(size_t(width) * height, fill) {}
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
  int count(uint32_t v) const {
    int n = 0;
    for (uint32_t p : px) n += p == v;
    return n;
  }
};

TEST(SoftwareDraw, FillBufferByOperation) {
  // The two patterns share no set bits, so AND clears the buffer and OR gives 0x0F0FFFFF. The last
  // case, op 4, is unknown and must leave the pixels alone.
  const uint32_t before = 0x0000F0F0u, value = 0x0F0F0F0Fu;
  const struct {
    int op;
    uint32_t expect;
  } cases[] = {{VR_ROP_SET, value},         {VR_ROP_AND, before & value}, {VR_ROP_OR, before | value},
               {VR_ROP_XOR, before ^ value}, {4, before}};
  for (auto& c : cases) {
    Buffer b(3, 2, before);
    vrFillBuffer(value, b.px.data(), 3, 2, c.op);
    EXPECT_EQ(b.count(c.expect), 6) << c.op;
  }
}

TEST(SoftwareDraw, RectangleCornersInAnyOrder) {
  Buffer a(8, 8), b(8, 8);
  vrFillRect(1, 2, 4, 5, 7, a.px.data(), 8, 0, VR_ROP_SET);
  vrFillRect(4, 5, 1, 2, 7, b.px.data(), 8, 0, VR_ROP_SET);
  EXPECT_EQ(a.px, b.px);
  // Both corners are included: x from 1 to 4 and y from 2 to 5.
  EXPECT_EQ(a.count(7), 4 * 4);
  EXPECT_EQ(a.at(1, 2), 7u);
  EXPECT_EQ(a.at(4, 5), 7u);
  EXPECT_EQ(a.at(5, 5), 0u);
}

TEST(SoftwareDraw, Lines) {
  Buffer b(8, 8);
  vrDrawLine(0, 0, 7, 3, 9, b.px.data(), 8, 0, VR_ROP_SET);
  EXPECT_EQ(b.count(9), 8);  // the first pixel and dx more
  EXPECT_EQ(b.at(0, 0), 9u);
  EXPECT_EQ(b.at(7, 3), 9u);
  Buffer steep(8, 8);
  // Here y is the longer way: dy = 7 gives 8 pixels, drawn towards smaller x and y.
  vrDrawLine(2, 7, 0, 0, 5, steep.px.data(), 8, 0, VR_ROP_SET);
  EXPECT_EQ(steep.count(5), 8);
  EXPECT_EQ(steep.at(0, 0), 5u);
  // An unknown op sets only the first pixel.
  Buffer first(8, 8);
  vrDrawLine(1, 1, 6, 6, 3, first.px.data(), 8, 0, 4);
  EXPECT_EQ(first.count(3), 1);
  EXPECT_EQ(first.at(1, 1), 3u);
}

TEST(SoftwareDraw, CirclesAndDiscs) {
  // Radius 1 touches only the centre (eight times: XOR leaves it clear).
  Buffer one(5, 5);
  vrDrawCircle(2, 2, 1, 1, one.px.data(), 5, 5, VR_ROP_OR);
  EXPECT_EQ(one.count(1), 1);
  EXPECT_EQ(one.at(2, 2), 1u);
  Buffer x(5, 5);
  vrDrawCircle(2, 2, 1, 1, x.px.data(), 5, 5, VR_ROP_XOR);
  EXPECT_EQ(x.count(1), 0);
  // A disc of radius 7 in 16 x 16: inside the circle, never past it.
  Buffer disc(16, 16);
  vrDrawCircleFilled(8, 8, 7, 0xFF000000u, disc.px.data(), 16, 0, VR_ROP_OR);
  EXPECT_EQ(disc.at(8, 8), 0xFF000000u);
  EXPECT_EQ(disc.at(2, 8), 0xFF000000u);
  EXPECT_EQ(disc.at(8, 14), 0xFF000000u);
  EXPECT_EQ(disc.at(0, 0), 0u);
  EXPECT_EQ(disc.at(15, 15), 0u);
  for (int y = 0; y < 16; ++y)
    for (int x2 = 0; x2 < 16; ++x2) {
      if (disc.at(x2, y)) {
        // Compares squares to avoid a root: the corner 0, 0 would give 64 + 64 = 128, over the
        // limit of 49.
        EXPECT_LE((x2 - 8) * (x2 - 8) + (y - 8) * (y - 8), 7 * 7) << x2 << "," << y;
      }
    }
  // The outline is the disc's rim.
  Buffer ring(16, 16);
  vrDrawCircle(8, 8, 7, 1, ring.px.data(), 16, 16, VR_ROP_SET);
  EXPECT_EQ(ring.at(8, 8), 0u);
  EXPECT_EQ(ring.at(2, 8), 1u);
  EXPECT_EQ(ring.at(8, 2), 1u);
}

TEST(SoftwareDraw, ClippedPlot) {
  std::vector<uint8_t> b(4 * 3, 0);
  // Only this call hits: 3, 2 is the last pixel of the 4 x 3 buffer. The next three miss by one
  // column or row, and the last asks for 16 bits, which is not drawn. Without a check on x, the
  // plot at x = 4 would land at the start of row 1.
  vrPlotClipped(7, 3, 2, 0, b.data(), 4, 3, 8);
  vrPlotClipped(7, 4, 0, 0, b.data(), 4, 3, 8);
  vrPlotClipped(7, -1, 0, 0, b.data(), 4, 3, 8);
  vrPlotClipped(7, 0, 3, 0, b.data(), 4, 3, 8);
  vrPlotClipped(7, 0, 0, 0, b.data(), 4, 3, 16);
  EXPECT_EQ(b[2 * 4 + 3], 7);
  int set = 0;
  for (uint8_t v : b) set += v != 0;
  EXPECT_EQ(set, 1);
}

TEST(SoftwareDraw, FloodFillStopsAtWallsAndNeedsAValue) {
  const int w = 6, h = 5, d = 4;
  std::vector<uint8_t> v(w * h * d, 0);
  auto at = [&](int x, int y, int z) -> uint8_t& { return v[size_t(z) * w * h + size_t(y) * w + x]; };
  // A wall at x = 3 through the whole volume.
  for (int z = 0; z < d; ++z)
    for (int y = 0; y < h; ++y) at(3, y, z) = 1;
  // A fill value of 0 and a depth of 16 bits are both refused with 0, and the volume must stay
  // untouched for the next count to come out whole.
  EXPECT_EQ(vrFloodFill3D(0, 0, 0, 0, v.data(), w, h, d, 8), 0);
  EXPECT_EQ(vrFloodFill3D(9, 1, 2, 1, v.data(), w, h, d, 16), 0);
  // The result is the number of cells filled: x from 0 to 2 in every row, 3 * 5 * 4 = 60.
  EXPECT_EQ(vrFloodFill3D(9, 1, 2, 1, v.data(), w, h, d, 8), 3 * h * d);
  for (int z = 0; z < d; ++z)
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(at(x, y, z), 9);
      EXPECT_EQ(at(3, y, z), 1);
      for (int x = 4; x < w; ++x) EXPECT_EQ(at(x, y, z), 0);
    }
  // Every corner around the seed is reached, the diagonal ones too.
  std::vector<uint8_t> flat(4 * 4, 0);
  EXPECT_EQ(vrFloodFill3D(9, 1, 2, 0, flat.data(), 4, 4, 1, 8), 16);
  EXPECT_EQ(flat[0], 9);
  // A large volume fills without deep recursion.
  const int big = 96;
  std::vector<uint8_t> large(size_t(big) * big * big, 0);
  EXPECT_EQ(vrFloodFill3D(1, 50, 50, 50, large.data(), big, big, big, 8), long(big) * big * big);
}
}  // namespace
