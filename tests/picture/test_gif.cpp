// GIF reading against ImageMagick's pixels, the LZW coder on hand-made
// streams, refusals, and the writer by round trip and ImageMagick's reading.
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

class GifTest : public PictureTest {};

// Offset of the image descriptor's 0x2C in a file whose blocks before it are
// extensions.
size_t DescriptorOffset(const std::vector<uint8_t>& f) {
  size_t i = 13 + (size_t(3) << ((f[10] & 7) + 1));
  while (i < f.size() && f[i] == 0x21) {
    i += 2;
    while (i < f.size() && f[i]) i += f[i] + 1;
    ++i;
  }
  return i;
}

// LSB-first packing of (code, size) pairs into one sub-block.
std::vector<uint8_t> Pack(std::initializer_list<std::pair<int, int>> codes) {
  std::vector<uint8_t> bytes;
  uint32_t acc = 0, n = 0;
  for (auto [code, size] : codes) {
    acc |= uint32_t(code) << n;
    n += size;
    while (n >= 8) bytes.push_back(uint8_t(acc)), acc >>= 8, n -= 8;
  }
  if (n) bytes.push_back(uint8_t(acc));
  return bytes;
}

// A w x h GIF with a 4-entry global table and the given LZW data (minimum
// code size 2) as one sub-block.
std::vector<uint8_t> HandGif(int w, int h, const std::vector<uint8_t>& data, bool endBlock = true) {
  std::vector<uint8_t> f = {'G', 'I', 'F', '8', '9', 'a', uint8_t(w), 0, uint8_t(h), 0, 0x81, 0, 0};
  const uint8_t pal[12] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  f.insert(f.end(), pal, pal + 12);
  f.insert(f.end(), {0x2C, 0, 0, 0, 0, uint8_t(w), 0, uint8_t(h), 0, 0, 2, uint8_t(data.size())});
  f.insert(f.end(), data.begin(), data.end());
  if (endBlock) f.push_back(0);
  f.push_back(0x3B);
  return f;
}

TEST_F(GifTest, ReadsImageMagickFilesExactly) {
  for (const char* file : {"pal_11x9.gif", "gce_11x9.gif", "two_8x4.gif", "smooth_64x48.gif", "noise_90x70.gif"}) {
    SCOPED_TRACE(file);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(file, Fixture(file), &r), 1);
    EXPECT_EQ(r.fileType, PIC_FILE_GIF);
    EXPECT_EQ(r.format, PIC_FMT_PAL8);
    EXPECT_EQ(r.bytesPerPixel, 1);
    EXPECT_EQ(r.palette, picPalette());
    EXPECT_STREQ(r.name, file);
    ASSERT_EQ(picConvert(&r, 6), 1);
    EXPECT_EQ(MaxDifference(r, ReadPnm(FixturePath(std::string(file) + ".ppm")), false), 0);
  }
}

TEST_F(GifTest, TwoEntryTableFillsOnlyItsSixBytes) {
  std::vector<uint8_t> f = Fixture("two_8x4.gif");
  ASSERT_EQ(f[10] & 7, 0) << "the fixture holds a table of 2 entries";
  std::memset(picPalette(), 0x5A, 768);
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("t.gif", f, &r), 1);
  EXPECT_EQ(std::memcmp(picPalette(), &f[13], 6), 0);
  for (int i = 6; i < 768; ++i) ASSERT_EQ(picPalette()[i], 0x5A) << i;
}

TEST_F(GifTest, HandMadeCodesIncludingTheStringNotYetInTheTable) {
  // 5 x 1: literal 1, then code 6 (= next free: "1 1"), then 6 again, end.
  // Table after them: 6 = "1 1", 7 = "1 1 1"; sizes stay at 3 bits until 8.
  std::vector<uint8_t> f = HandGif(5, 1, Pack({{4, 3}, {1, 3}, {6, 3}, {6, 3}, {5, 3}}));
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("h.gif", f, &r), 1);
  const uint8_t want[5] = {1, 1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(r.pixels, want, 5), 0);
  // Code size growth: the third code adds code 7, the next free code reaches
  // 8 and the fourth code is already read with 4 bits.
  f = HandGif(8, 1, Pack({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {6, 4}, {7, 4}, {5, 4}}));
  ASSERT_EQ(LoadBytes("h.gif", f, &r), 1);
  const uint8_t want2[8] = {0, 1, 2, 3, 0, 1, 1, 2};
  EXPECT_EQ(std::memcmp(r.pixels, want2, 8), 0);
  // Data that ends at the empty sub-block after every pixel, without the end code.
  f = HandGif(2, 1, Pack({{4, 3}, {2, 3}, {3, 3}}));
  ASSERT_EQ(LoadBytes("h.gif", f, &r), 1);
  EXPECT_EQ(r.pixels[0], 2);
  EXPECT_EQ(r.pixels[1], 3);
}

TEST_F(GifTest, RefusesWhatTheReaderDoesNotTake) {
  picImage r = Blank();
  std::vector<uint8_t> good = Fixture("pal_11x9.gif");
  const size_t desc = DescriptorOffset(good);
  ASSERT_EQ(good[desc], 0x2C);
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"interlaced", Fixture("interlaced_11x9.gif")},
      {"local colour table", good},
      {"smaller than the screen", good},
      {"no global table", good},
      {"minimum code size 1", good},
      {"minimum code size 10", good},
      {"code above the next free code", HandGif(4, 1, Pack({{4, 3}, {1, 3}, {7, 3}, {5, 3}}))},
      {"string code first after a clear", HandGif(2, 1, Pack({{4, 3}, {6, 3}, {5, 3}}))},
      {"end code before every pixel", HandGif(3, 1, Pack({{4, 3}, {1, 3}, {5, 3}}))},
      {"no empty sub-block after the end code", HandGif(1, 1, Pack({{4, 3}, {1, 3}, {5, 3}}), false)},
      {"trailer before any picture", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6, 0x3B}},
      {"unknown block", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6, 0x99}},
      {"not a GIF", {'G', 'I', 'X', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0}},
      {"screen beyond the settings", {'G', 'I', 'F', '8', '9', 'a', 0, 3, 1, 0, 0x80, 0, 0}},
  };
  cases[1].bytes[desc + 9] |= 0x80;
  cases[2].bytes[desc + 5] -= 1;
  cases[3].bytes[10] &= 0x7F;
  cases[4].bytes[desc + 10] = 1;
  cases[5].bytes[desc + 10] = 10;
  for (Case& c : cases) EXPECT_EQ(LoadBytes("x.gif", c.bytes, &r), 0) << c.why;
  // Cut anywhere: refused, never read past the end.
  for (const char* file : {"pal_11x9.gif", "noise_90x70.gif"}) {
    std::vector<uint8_t> b = Fixture(file);
    for (size_t n = 0; n + 1 < b.size(); n += 7) {
      std::vector<uint8_t> cut(b.begin(), b.begin() + n);
      EXPECT_EQ(LoadBytes(file, cut, &r), 0) << file << " cut at " << n;
    }
  }
}

// Clear codes in a file with one picture (minimum code size 8), read with
// the plain GIF rules of code growth.
int CountClearCodes(const std::vector<uint8_t>& f) {
  size_t i = DescriptorOffset(f) + 11;
  std::vector<uint8_t> data;
  while (i < f.size() && f[i]) {
    data.insert(data.end(), f.begin() + i + 1, f.begin() + i + 1 + f[i]);
    i += f[i] + 1;
  }
  uint32_t size = 9, next = 258, clears = 0, pos = 0;
  bool first = true;
  for (;;) {
    if (pos + size > data.size() * 8) return -1;
    uint32_t code = 0;
    for (uint32_t b = 0; b < size; ++b, ++pos) code |= ((data[pos / 8] >> (pos % 8)) & 1u) << b;
    if (code == 256) {
      ++clears, size = 9, next = 258, first = true;
      continue;
    }
    if (code == 257) return int(clears);
    if (!first && next < 4096 && ++next == (1u << size) && size < 12) ++size;
    first = false;
  }
}

TEST_F(GifTest, WriterRoundTripsThroughTableClears) {
  // 96 x 64 bytes of noise: far more than 4095 strings.
  InitLibrary(128, 128, 4);
  std::vector<uint8_t> px(96 * 64), pal(768);
  uint32_t seed = 12345;
  for (uint8_t& p : px) seed = seed * 1103515245u + 12345u, p = uint8_t(seed >> 16);
  for (size_t i = 0; i < pal.size(); ++i) pal[i] = uint8_t(i * 5 + i / 3);
  picImage r = Blank();
  r.format = PIC_FMT_PAL8, r.width = 96, r.height = 64, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = px.data(), r.palette = pal.data();
  ASSERT_EQ(picImport("noise.gif", &r, 0, PIC_FILE_GIF), 1);
  const std::string path = TempPath("ours_noise_96x64.gif");
  ASSERT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 1);
  const std::vector<uint8_t> f = ReadBytes(path);
  ASSERT_GT(f.size(), 800u);
  EXPECT_EQ(std::memcmp(f.data(), "GIF87a", 6), 0);
  EXPECT_EQ(f[10], 0xF7);
  EXPECT_EQ(f.back(), 0x3B);
  EXPECT_EQ(CountClearCodes(f), 2) << "one at the start, one when the table filled";
  picImage back = Blank();
  ASSERT_EQ(LoadBytes("rt.gif", f, &back), 1);
  EXPECT_EQ(back.width, 96);
  EXPECT_EQ(std::memcmp(back.pixels, px.data(), px.size()), 0);
  EXPECT_EQ(std::memcmp(back.palette, pal.data(), 768), 0);
  // The same file as committed, and ImageMagick's reading of it.
  EXPECT_EQ(f, Fixture("ours_noise_96x64.gif")) << "writer output changed: remake the fixtures";
  ASSERT_EQ(picConvert(&back, 6), 1);
  EXPECT_EQ(MaxDifference(back, ReadPnm(FixturePath("ours_noise_96x64.gif.ppm")), false), 0);
}

TEST_F(GifTest, WriterHandlesShortRunsSixteenColoursAndRefusals) {
  // Lengths around the code-size steps, each read back.
  for (int n : {1, 2, 3, 255, 256, 511, 512, 513, 1000, 5000}) {
    SCOPED_TRACE(n);
    std::vector<uint8_t> px(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) px[size_t(i)] = uint8_t((i * i) % 7 + (i % 3) * 40);
    std::vector<uint8_t> pal(768, 9);
    picImage r = Blank();
    r.format = PIC_FMT_PAL8, r.width = n, r.height = 1, r.depth = 1, r.bytesPerPixel = 1;
    r.pixels = px.data(), r.palette = pal.data();
    InitLibrary(5000, 1, 4);
    ASSERT_EQ(picImport("a.gif", &r, 0, 0), 1);
    const std::string path = TempPath("len.gif");
    ASSERT_EQ(picSaveGif(path.c_str(), &r), 1);
    picImage back = Blank();
    ASSERT_EQ(picLoadGif(path.c_str(), &back, 0), 1);
    EXPECT_STREQ(back.name, path.substr(0, sizeof back.name - 1).c_str()) << "the path as given";
    EXPECT_EQ(std::memcmp(back.pixels, px.data(), px.size()), 0);
  }
  InitLibrary(64, 64, 4);
  // Sixteen colours, two per byte, written as one index per pixel.
  const uint8_t packed[4] = {0x12, 0x3F, 0x45, 0x6E};  // 3 x 2; the low nibbles of 0x3F, 0x6E are padding
  picImage r = Blank();
  std::vector<uint8_t> pal(768, 0);
  r.format = PIC_FMT_PAL4, r.width = 3, r.height = 2, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = const_cast<uint8_t*>(packed), r.palette = pal.data();
  ASSERT_EQ(picImport("a.gif", &r, 0, PIC_FILE_GIF), 1);
  const std::string path = TempPath("pal4.gif");
  ASSERT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 1);
  picImage back = Blank();
  ASSERT_EQ(LoadBytes("b.gif", ReadBytes(path), &back), 1);
  const uint8_t want[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(std::memcmp(back.pixels, want, 6), 0);
  // No palette: refused by the writer and by the save.
  r = Blank();
  r.format = PIC_FMT_RGB24, r.width = 2, r.height = 2, r.depth = 1, r.bytesPerPixel = 3, r.fileType = PIC_FILE_GIF;
  std::vector<uint8_t> rgb(12, 1);
  r.pixels = rgb.data();
  EXPECT_EQ(picSaveGif(path.c_str(), &r), 0);
  EXPECT_EQ(picSave(path.c_str(), &r, 0, 0, 0), 0);
}

}  // namespace
