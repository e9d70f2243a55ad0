// DDS, KTX, PVR and XBX containers: ImageMagick's DDS files, hand-made
// headers, writer round trips, and refusals of bad counts and sizes.
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Loads and saves compressed pictures in four container formats and compares the block data byte
// for byte, mostly without decoding it. Input comes from fixture files, from headers built here
// with Put32, or from the library's own writers, whose output is read back with Get32. Most
// refusal cases change one field of a file that loads, so a failure points at that field. Expected
// data stays in vectors of its own, because the library works in shared buffers.
class ContainerTest : public PictureTest {};

// Writes v with its low byte first, and grows the file with zeros when the word lies past the end:
// 0x10000 becomes 00 00 01 00.
void Put32(std::vector<uint8_t>* f, size_t at, uint32_t v) {
  if (f->size() < at + 4) f->resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) (*f)[at + i] = uint8_t(v >> (8 * i));
}
// Does no bounds check, so callers assert the file size first. The top byte is made unsigned
// before the shift because a value of 128 or more would not fit a signed int.
uint32_t Get32(const std::vector<uint8_t>& f, size_t at) {
  return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) | (uint32_t(f[at + 3]) << 24);
}
// Since 13 is odd, any 256 bytes in a row are all different, so data read from a slightly wrong
// offset fails the comparison. Seed 7 gives 7, 20, 33 and so on.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 13 + seed);
  return b;
}
// A compressed picture placed in the library as if loaded.
picImage Compressed(uint32_t format, int w, int h, const std::vector<uint8_t>& data) {
  // Overwrites whatever picture was in the work buffer, so only one such picture is valid at a
  // time.
  std::memcpy(picWorkBuffer(), data.data(), data.size());
  picImage r;
  std::memset(&r, 0, sizeof r);
  r.format = format, r.width = w, r.height = h, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = picWorkBuffer();
  r.dataSize = uint32_t(data.size());
  return r;
}

TEST_F(ContainerTest, DdsFromImageMagick) {
  // At 32 x 32 there are 8 x 8 blocks: 512 bytes at 8 bytes each for DXT1, 1024 at 16 each for
  // DXT5.
  struct Case {
    const char* file;
    uint32_t format;
    size_t bytes;
  } cases[] = {{"dxt1_32x32.dds", PIC_FMT_DXT1, 512}, {"dxt5_32x32.dds", PIC_FMT_DXT5, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint8_t> f = Fixture(c.file);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(c.file, f, &r), 1);
    EXPECT_EQ(r.fileType, PIC_FILE_DDS);
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.width, 32);
    EXPECT_EQ(r.height, 32);
    EXPECT_EQ(r.bytesPerPixel, 1);
    EXPECT_EQ(r.depth, 1);
    EXPECT_EQ(r.palette, nullptr);
    // The data follows the 4-byte magic and the 124-byte header. Asserting the size keeps the
    // comparison below inside the file.
    ASSERT_EQ(f.size(), 128 + c.bytes);
    EXPECT_EQ(std::memcmp(r.pixels, &f[128], c.bytes), 0);
  }
  // ImageMagick's pixels of its DXT1 file: this decoder widens 5-6-5 by a
  // shift and interpolates before widening, so channels may differ by up to
  // one 5-bit step plus the widening.
  {
    picImage r = Blank();
    ASSERT_EQ(LoadBytes("d.dds", Fixture("dxt1_32x32.dds"), &r, 6), 1);
    // The 15 is one 5-bit step of 8 plus up to 7 lost by widening with a shift.
    EXPECT_LE(MaxDifference(r, ReadPnm(FixturePath("dxt1_32x32.dds.pam"))), 15);
  }
  // DXT5 converts to nothing but itself.
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("d.dds", Fixture("dxt5_32x32.dds"), &r), 1);
  EXPECT_EQ(picConvert(&r, 6), 0);
  // Target 0 asks for no change of format, so it succeeds even here.
  EXPECT_EQ(picConvert(&r, 0), 1);
}

TEST_F(ContainerTest, DdsFieldsAndRefusals) {
  const std::vector<uint8_t> good = Fixture("dxt1_32x32.dds");
  // Returns a copy of the good file with the word at one byte offset replaced; the fixture itself
  // stays intact for the next case.
  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> f = good;
    Put32(&f, at, v);
    return f;
  };
  picImage r = Blank();
  EXPECT_EQ(LoadBytes("a.dds", with(28, 0), &r), 1) << "mip count 0";
  EXPECT_EQ(LoadBytes("a.dds", with(28, 1), &r), 1) << "mip count 1";
  EXPECT_EQ(LoadBytes("a.dds", with(28, 2), &r), 0) << "mip count 2";
  // Read from its low byte, 0x31545844 spells DXT1, and the addition raises only the last
  // character to 2.
  EXPECT_EQ(LoadBytes("a.dds", with(84, 0x31545844 + 0x01000000), &r), 0) << "DXT2";
  EXPECT_EQ(LoadBytes("a.dds", with(0, 0x20534444 + 1), &r), 0) << "magic";
  // A height of 1000 needs 250 rows of 8 blocks, 16000 bytes, where the file has 512.
  EXPECT_EQ(LoadBytes("a.dds", with(12, 1000), &r), 0) << "data past the end";
  EXPECT_EQ(LoadBytes("a.dds", with(12, 0x10000), &r), 0) << "beyond the work size";
  EXPECT_EQ(LoadBytes("a.dds", with(16, 0x80000000u), &r), 0) << "width beyond 32 bits signed";
  // A 64 x 64 DXT5 reads 4096 bytes, a DXT1 one 2048.
  for (auto [code, bytes] : {std::pair<uint32_t, size_t>{0x35545844, 4096}, {0x31545844, 2048}}) {
    std::vector<uint8_t> f = with(12, 64);
    Put32(&f, 16, 64);
    Put32(&f, 84, code);
    // Drops the fixture's own blocks, so that the new data starts right after the header.
    f.resize(128);
    std::vector<uint8_t> data = Bytes(bytes, 3);
    f.insert(f.end(), data.begin(), data.end());
    ASSERT_EQ(LoadBytes("b.dds", f, &r), 1);
    EXPECT_EQ(std::memcmp(r.pixels, data.data(), bytes), 0);
    f.pop_back();
    EXPECT_EQ(LoadBytes("b.dds", f, &r), 0) << "one byte short";
  }
}

TEST_F(ContainerTest, DdsWriterRoundTrip) {
  // 16 x 8 pixels make 4 x 2 blocks of 8 bytes.
  const std::vector<uint8_t> data = Bytes(8 * 4 * 2, 7);
  picImage r = Compressed(PIC_FMT_DXT1, 16, 8, data);
  const std::string path = TempPath("w.dds");
  ASSERT_EQ(picSaveDds(path.c_str(), &r), 1);
  const std::vector<uint8_t> f = ReadBytes(path);
  ASSERT_EQ(f.size(), 128u + 64);
  EXPECT_EQ(std::memcmp(f.data(), "DDS ", 4), 0);
  EXPECT_EQ(Get32(f, 4), 124u);
  EXPECT_EQ(Get32(f, 8), 0u);
  EXPECT_EQ(Get32(f, 12), 8u);
  EXPECT_EQ(Get32(f, 16), 16u);
  EXPECT_EQ(Get32(f, 20), 64u);
  EXPECT_EQ(Get32(f, 28), 1u);
  EXPECT_EQ(std::memcmp(&f[84], "DXT1", 4), 0);
  picImage back = Blank();
  ASSERT_EQ(picLoadDds(path.c_str(), &back, 0), 1);
  EXPECT_EQ(back.width, 16);
  EXPECT_EQ(std::memcmp(back.pixels, data.data(), data.size()), 0);
  // Only the format label changes, so the refusal can come from nothing else.
  r.format = PIC_FMT_DXT5;
  EXPECT_EQ(picSaveDds(path.c_str(), &r), 0) << "DXT1 only";
}

TEST_F(ContainerTest, KtxRoundTripAndHeader) {
  // 8 x 16 pixels make 2 x 4 blocks of 8 bytes.
  const std::vector<uint8_t> data = Bytes(8 * 4, 9);
  picImage r = Compressed(PIC_FMT_ETC1, 8, 16, data);
  const std::string path = TempPath("w.ktx");
  ASSERT_EQ(picSaveKtx(path.c_str(), &r), 1);
  std::vector<uint8_t> f = ReadBytes(path);
  ASSERT_EQ(f.size(), 68u + 32);
  const uint8_t id[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_EQ(std::memcmp(f.data(), id, 12), 0);
  // These words run from byte 12 to byte 64. The word at 60 is the length of the key/value data,
  // and the last one is the image size, 32, with the blocks right behind it at 68.
  const uint32_t want[] = {0x04030201, 0, 1, 0, 0x8D64, 0x1907, 8, 16, 0, 0, 1, 1, 0, 32};
  for (size_t i = 0; i < 14; ++i) EXPECT_EQ(Get32(f, 12 + 4 * i), want[i]) << "word at " << 12 + 4 * i;
  picImage back = Blank();
  ASSERT_EQ(picLoadKtx(path.c_str(), &back, 0), 1);
  EXPECT_EQ(back.fileType, PIC_FILE_KTX);
  EXPECT_EQ(back.format, PIC_FMT_ETC1);
  EXPECT_EQ(back.width, 8);
  EXPECT_EQ(back.height, 16);
  EXPECT_EQ(back.dataSize, 32u) << "kept so that the picture can be saved again";
  EXPECT_EQ(std::memcmp(back.pixels, data.data(), 32), 0);
  // Another identifier loads; key/value data is skipped.
  f[1] = 'Q';
  Put32(&f, 60, 8);
  // The 8 inserted bytes match the length just set at 60 and push the image size from byte 64 to
  // 72, which is where the bad size is written below.
  f.insert(f.begin() + 64, 8, 0xEE);
  ASSERT_EQ(LoadBytes("k.ktx", f, &back), 1);
  EXPECT_EQ(std::memcmp(back.pixels, data.data(), 32), 0);
  std::vector<uint8_t> bad = f;
  Put32(&bad, 12, 0x01020304);
  EXPECT_EQ(LoadBytes("k.ktx", bad, &back), 0) << "other byte order";
  bad = f;
  Put32(&bad, 72, 0x7FFFFFFF);
  EXPECT_EQ(LoadBytes("k.ktx", bad, &back), 0) << "image size beyond the work size";
  bad = f;
  // The whole file is only 108 bytes long.
  Put32(&bad, 60, 1000);
  EXPECT_EQ(LoadBytes("k.ktx", bad, &back), 0) << "key/value data past the end";
  bad = f;
  bad.pop_back();
  EXPECT_EQ(LoadBytes("k.ktx", bad, &back), 0) << "data cut short";
  r.format = PIC_FMT_DXT1;
  EXPECT_EQ(picSaveKtx(path.c_str(), &r), 0) << "ETC1 only";
}

// Version 2 layout: the header length comes first, height stands before width, the pixel type is
// the byte at 16 and the magic sits at 44. The other fields stay 0.
std::vector<uint8_t> PvrV2(uint32_t w, uint32_t h, uint8_t type, size_t dataBytes) {
  std::vector<uint8_t> f(52, 0);
  Put32(&f, 0, 52);
  Put32(&f, 4, h);
  Put32(&f, 8, w);
  f[16] = type;
  std::memcpy(&f[44], "PVR!", 4);
  std::vector<uint8_t> data = Bytes(dataBytes, 1);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

// Version 3 layout: the magic comes first, and the pixel kind is split into a low word at 8 and a
// high word at 12. Its header is also 52 bytes here, so the test finds the data at the same offset
// for both versions.
std::vector<uint8_t> PvrV3(uint32_t w, uint32_t h, uint32_t low, uint32_t high, size_t dataBytes) {
  std::vector<uint8_t> f(52, 0);
  std::memcpy(f.data(), "PVR\3", 4);
  Put32(&f, 8, low);
  Put32(&f, 12, high);
  Put32(&f, 24, h);
  Put32(&f, 28, w);
  std::vector<uint8_t> data = Bytes(dataBytes, 2);
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

TEST_F(ContainerTest, PvrVersionsKindsAndBlockCounts) {
  // Blocks are 8 bytes and cover 8 x 4 pixels at 2 bits or 4 x 4 at 4 bits, with at least two each
  // way. So 16 x 8 takes 2 x 2 or 4 x 2 blocks, and 4 x 4 at 4 bits still takes 32 bytes, not 8.
  struct Case {
    const char* why;
    std::vector<uint8_t> bytes;
    uint32_t format;
    size_t dataBytes;
  } cases[] = {
      {"v2 type 24: 2 bits", PvrV2(16, 8, 24, 2 * 2 * 8), PIC_FMT_PVRTC2, 2 * 2 * 8},
      {"v2 type 25: 4 bits", PvrV2(16, 8, 25, 4 * 2 * 8), PIC_FMT_PVRTC4, 4 * 2 * 8},
      {"v2 type 13: 4 bits", PvrV2(32, 32, 13, 8 * 8 * 8), PIC_FMT_PVRTC4, 8 * 8 * 8},
      {"4 x 4 reads two blocks each way", PvrV2(4, 4, 25, 32), PIC_FMT_PVRTC4, 32},
      {"v3 kind 0", PvrV3(32, 16, 0, 0, 4 * 4 * 8), PIC_FMT_PVRTC2, 4 * 4 * 8},
      {"v3 kind 1", PvrV3(8, 8, 1, 0, 2 * 2 * 8), PIC_FMT_PVRTC2, 2 * 2 * 8},
      {"v3 kind 2", PvrV3(16, 16, 2, 0, 4 * 4 * 8), PIC_FMT_PVRTC4, 4 * 4 * 8},
      {"v3 kind 3", PvrV3(16, 32, 3, 0, 4 * 8 * 8), PIC_FMT_PVRTC4, 4 * 8 * 8},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.why);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes("t.pvr", c.bytes, &r), 1);
    EXPECT_EQ(r.fileType, PIC_FILE_PVR);
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.depth, 1);
    EXPECT_EQ(std::memcmp(r.pixels, &c.bytes[52], c.dataBytes), 0);
    // Shortens the case's own bytes, which is why the loop takes the case by non-const reference
    // and does this last.
    c.bytes.pop_back();
    EXPECT_EQ(LoadBytes("t.pvr", c.bytes, &r), 0) << "data cut short";
  }
  picImage r = Blank();
  // 16 x 16 needs at most 128 bytes, so with 4096 present the refusal comes from the kind, not
  // from missing data.
  EXPECT_EQ(LoadBytes("t.pvr", PvrV3(16, 16, 7, 0, 4096), &r), 0) << "v3 kind that is not PVRTC";
  EXPECT_EQ(LoadBytes("t.pvr", PvrV3(16, 16, 2, 1, 4096), &r), 0) << "v3 high word set";
  std::vector<uint8_t> none = PvrV2(16, 16, 25, 4096);
  none[44] = 'X';
  EXPECT_EQ(LoadBytes("t.pvr", none, &r), 0) << "no magic";
  EXPECT_EQ(LoadBytes("t.pvr", PvrV2(4096, 4096, 25, 0), &r), 0) << "beyond the work size";
  EXPECT_EQ(LoadBytes("t.pvr", std::vector<uint8_t>(40, 0), &r), 0) << "short header";
  // No writer: the save fails.
  ASSERT_EQ(LoadBytes("t.pvr", PvrV2(8, 8, 25, 32), &r), 1);
  EXPECT_EQ(picSave(TempPath("t.pvr").c_str(), &r, 0, 0, 0), 0);
  EXPECT_EQ(picSavePvr(TempPath("t.pvr").c_str(), &r), 0);
}

TEST_F(ContainerTest, XbxRoundTripSizesAndKinds) {
  // DXT1 takes half a byte per pixel, 128 bytes here.
  const std::vector<uint8_t> data = Bytes(32 * 8 / 2, 5);
  picImage r = Compressed(PIC_FMT_DXT1, 32, 8, data);
  const std::string path = TempPath("w.xbx");
  ASSERT_EQ(picSaveXbx(path.c_str(), &r), 1);
  std::vector<uint8_t> f = ReadBytes(path);
  ASSERT_EQ(f.size(), 2048u + 128);
  EXPECT_EQ(std::memcmp(f.data(), "XPR0", 4), 0);
  EXPECT_EQ(Get32(f, 4), 2048u + 128);
  EXPECT_EQ(Get32(f, 8), 2048u);
  EXPECT_EQ(Get32(f, 12), 0x00040001u);
  // The kind, 12, sits from bit 8, the log2 of the width from bit 20 and that of the height from
  // bit 24: 2^5 = 32 and 2^3 = 8.
  EXPECT_EQ(Get32(f, 24), 0x0C00u | (5u << 20) | (3u << 24));
  // A size word of 0 leaves the log2 fields to give the sizes.
  EXPECT_EQ(Get32(f, 28), 0u);
  for (size_t i = 32; i < 2048; ++i) ASSERT_EQ(f[i], 0xAD) << i;
  picImage back = Blank();
  ASSERT_EQ(picLoadXbx(path.c_str(), &back, 0), 1);
  EXPECT_EQ(back.fileType, PIC_FILE_XBX);
  EXPECT_EQ(back.format, PIC_FMT_DXT1);
  EXPECT_EQ(back.width, 32) << "from the log2 fields";
  EXPECT_EQ(back.height, 8);
  EXPECT_EQ(back.bytesPerPixel, 1) << "kind 12";
  EXPECT_EQ(std::memcmp(back.pixels, data.data(), data.size()), 0);
  // A size word gives the sizes; the kind gives bytes per pixel.
  Put32(&f, 28, (19u << 12) | 9u);
  for (auto [kind, bpp] : {std::pair<uint32_t, int>{6, 4}, {15, 4}, {18, 4}, {11, 1}, {14, 1}, {7, 0}}) {
    // Writing only the kind clears the log2 fields, so 10 and 20 can come only from the size word.
    // Kind 7 still loads, with 0 bytes per pixel.
    Put32(&f, 24, kind << 8);
    ASSERT_EQ(LoadBytes("t.xpr", f, &back, 0, PIC_FILE_XBX), 1);
    EXPECT_EQ(back.width, 10);
    EXPECT_EQ(back.height, 20);
    EXPECT_EQ(back.bytesPerPixel, bpp) << kind;
  }
  std::vector<uint8_t> bad = f;
  Put32(&bad, 8, 16);
  EXPECT_EQ(LoadBytes("t.xbx", bad, &back), 0) << "header shorter than 32";
  bad = f;
  // The word at 4 counts header and data together, so it cannot be less than the 2048 at byte 8.
  Put32(&bad, 4, 100);
  EXPECT_EQ(LoadBytes("t.xbx", bad, &back), 0) << "total below the header";
  bad = f;
  Put32(&bad, 4, 0x7FFFFFFF);
  EXPECT_EQ(LoadBytes("t.xbx", bad, &back), 0) << "beyond the work size";
  bad = f;
  // Leaves 52 of the 128 data bytes.
  bad.resize(2100);
  EXPECT_EQ(LoadBytes("t.xbx", bad, &back), 0) << "data cut short";
  bad = f;
  bad[3] = '1';
  EXPECT_EQ(LoadBytes("t.xbx", bad, &back), 0) << "magic";
}

}  // namespace
