// JPEG decoding against djpeg's float-IDCT output, and the files it refuses.
#include "picture/jpeg_decoder.h"
#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// djpeg rounds its colour conversion and IDCT a little differently.
const int kTolerance = 3;

class JpegTest : public PictureTest {};

TEST_F(JpegTest, DecodesLikeDjpegForEverySamplingAndSize) {
  const char* files[] = {"q90_444_64x48", "q75_420_32x32", "q75_422_64x48", "q75_440_64x48",
                         "q75_420_35x21", "q75_444_35x21", "q80_420_restart_64x48", "q75_opt_64x48"};
  for (const char* f : files) {
    SCOPED_TRACE(f);
    picImage r = Blank();
    ASSERT_EQ(LoadBytes(std::string(f) + ".jpg", Fixture(std::string(f) + ".jpg"), &r), 1)
        << picJpegErrorText();
    EXPECT_EQ(r.fileType, PIC_FILE_JPEG);
    EXPECT_EQ(r.format, PIC_FMT_ARGB32);
    EXPECT_EQ(r.bytesPerPixel, 4);
    EXPECT_EQ(r.pixels, picWorkBuffer());
    Expected e = ReadPnm(FixturePath(std::string(f) + ".jpg.ppm"));
    EXPECT_LE(MaxDifference(r, e), kTolerance);
  }
}

// The reader decodes to 32 and 24 bits at once; what it leaves (the direct
// loads such as picLoadJpeg return it as is) must be what a conversion from
// 24 bits leaves: the 24-bit pixels in the second buffer as the last picture,
// which picSwapCurrent brings back.
TEST_F(JpegTest, ReaderLeavesTheTwentyFourBitPictureAsTheLastOne) {
  for (const char* f : {"q75_420_35x21", "q75_422_64x48", "q90_444_64x48"}) {
    SCOPED_TRACE(f);
    picImage r = Blank();
    const std::vector<uint8_t> file = Fixture(std::string(f) + ".jpg");
    picMemorySource src;
    picInput in = picInputFromMemory(&src, file.data(), uint32_t(file.size()));
    ASSERT_EQ(picReadJpeg(&in, &r, uint32_t(file.size()), 0), 1) << picJpegErrorText();
    EXPECT_EQ(r.format, PIC_FMT_ARGB32);
    EXPECT_EQ(r.pixels, picWorkBuffer());
    const size_t pixels = size_t(r.width) * r.height;
    const std::vector<uint8_t> argb(r.pixels, r.pixels + pixels * 4);
    const std::vector<uint8_t> rgb(picSecondBuffer(), picSecondBuffer() + pixels * 3);
    for (size_t i = 0; i < pixels; ++i) {
      ASSERT_EQ(argb[i * 4], rgb[i * 3 + 2]) << i;
      ASSERT_EQ(argb[i * 4 + 1], rgb[i * 3 + 1]) << i;
      ASSERT_EQ(argb[i * 4 + 2], rgb[i * 3]) << i;
      ASSERT_EQ(argb[i * 4 + 3], 0xFF) << i;
    }
    EXPECT_EQ(picLastPicture()->format, PIC_FMT_RGB24);
    EXPECT_EQ(picLastPicture()->bytesPerPixel, 3);
    EXPECT_EQ(picLastPicture()->pixels, picWorkBuffer());
    picSwapCurrent(&r);
    EXPECT_EQ(r.format, PIC_FMT_RGB24);
    EXPECT_EQ(std::vector<uint8_t>(r.pixels, r.pixels + pixels * 3), rgb);
  }
}

// The compressed data is held behind the 24-bit pixels in the second buffer
// when it fits there and on the heap when it does not (zero bytes after the
// picture's end fill the file up to a work buffer just large enough for the
// picture, leaving less room behind the pixels than the data takes): the
// 32-bit and the 24-bit pixels are the same either way. (The work size is a
// multiple of 32: else the second buffer begins inside the first one's end.)
TEST_F(JpegTest, CompressedDataBehindThePixelsOrOnTheHeapGivesTheSamePicture) {
  const struct {
    const char* name;
    uint32_t width, height;
  } files[] = {{"q90_444_64x48", 64, 48}, {"q75_420_35x21", 35, 21}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> file = Fixture(std::string(f.name) + ".jpg");
    const size_t pixels = size_t(f.width) * f.height;
    ASSERT_LT(file.size(), pixels * 3);
    const uint32_t workSize = uint32_t((pixels * 4 + 31) / 32 * 32);
    std::vector<uint8_t> padded = file;
    padded.resize(workSize, 0);  // the data alone is longer than the room
    std::vector<uint8_t> argb[2], rgb[2];
    for (int heap = 0; heap < 2; ++heap) {
      const std::vector<uint8_t>& bytes = heap ? padded : file;
      if (heap) InitLibrary(workSize, 1, 1);
      picImage r = Blank();
      picMemorySource src;
      picInput in = picInputFromMemory(&src, bytes.data(), uint32_t(bytes.size()));
      ASSERT_EQ(picReadJpeg(&in, &r, uint32_t(bytes.size()), 0), 1) << picJpegErrorText();
      ASSERT_EQ(size_t(r.width) * r.height, pixels);
      argb[heap].assign(r.pixels, r.pixels + pixels * 4);
      rgb[heap].assign(picSecondBuffer(), picSecondBuffer() + pixels * 3);
    }
    EXPECT_TRUE(argb[0] == argb[1]);
    EXPECT_TRUE(rgb[0] == rgb[1]);
    for (size_t i = 0; i < pixels; ++i) ASSERT_EQ(argb[0][i * 4 + 2], rgb[0][i * 3]) << i;
  }
}

// The decoder's own 24-bit output, without the library around it.
TEST_F(JpegTest, DecoderAloneGivesTheSamePixels) {
  for (const char* f : {"q75_420_35x21", "q75_440_64x48", "q80_420_restart_64x48"}) {
    SCOPED_TRACE(f);
    std::vector<uint8_t> b = Fixture(std::string(f) + ".jpg");
    jpegState* s = jpegCreateState();
    ASSERT_EQ(jpegDecodeHeader(s, b.data(), uint32_t(b.size())), 0);
    int32_t w = 0, h = 0;
    jpegGetSize(s, &w, &h);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    ASSERT_EQ(jpegDecodeImage(s, 0, rgb.data()), 0);
    jpegFreeState(s);
    const Expected e = ReadPnm(FixturePath(std::string(f) + ".jpg.ppm"));
    ASSERT_EQ(e.rgba.size() / 4 * 3, rgb.size());
    int worst = 0;
    for (size_t i = 0; i < rgb.size(); ++i)
      worst = std::max(worst, std::abs(int(rgb[i]) - int(e.rgba[i / 3 * 4 + i % 3])));
    EXPECT_LE(worst, kTolerance);
  }
}

TEST_F(JpegTest, FourTwoZeroPictureIsTwoByTwoMcus) {
  std::vector<uint8_t> b = Fixture("q75_420_32x32.jpg");
  jpegState* s = jpegCreateState();
  ASSERT_EQ(jpegDecodeHeader(s, b.data(), uint32_t(b.size())), 0);
  int32_t w = 0, h = 0;
  jpegGetSize(s, &w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  EXPECT_EQ(s->components[0].h, 2);
  EXPECT_EQ(s->components[0].v, 2);
  std::vector<uint8_t> rgb(32 * 32 * 3);
  EXPECT_EQ(jpegDecodeImage(s, 0, rgb.data()), 0);
  jpegFreeState(s);
}

// Removes every Huffman table segment: such files (motion-JPEG frames) rely on
// the standard tables, which is what cjpeg uses without -optimize.
std::vector<uint8_t> WithoutHuffmanTables(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> out(in.begin(), in.begin() + 2);
  size_t p = 2;
  while (p + 4 <= in.size()) {
    const uint8_t marker = in[p + 1];
    const size_t len = (in[p + 2] << 8) | in[p + 3];
    if (marker == 0xDA) break;
    if (marker != 0xC4) out.insert(out.end(), in.begin() + p, in.begin() + p + 2 + len);
    p += 2 + len;
  }
  out.insert(out.end(), in.begin() + p, in.end());
  return out;
}

TEST_F(JpegTest, FileWithoutHuffmanTablesUsesTheStandardOnes) {
  for (const char* f : {"q75_420_32x32", "q90_444_64x48"}) {
    SCOPED_TRACE(f);
    std::vector<uint8_t> stripped = WithoutHuffmanTables(Fixture(std::string(f) + ".jpg"));
    ASSERT_LT(stripped.size(), Fixture(std::string(f) + ".jpg").size());
    picImage r = Blank();
    ASSERT_EQ(LoadBytes("x.jpg", stripped, &r), 1) << picJpegErrorText();
    EXPECT_LE(MaxDifference(r, ReadPnm(FixturePath(std::string(f) + ".jpg.ppm"))), kTolerance);
  }
}

// Offsets of the restart markers in a scan.
std::vector<size_t> RestartMarkers(const std::vector<uint8_t>& b) {
  std::vector<size_t> at;
  for (size_t i = 0; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] >= 0xD0 && b[i + 1] <= 0xD7) at.push_back(i);
  return at;
}

TEST_F(JpegTest, RestartMarkersMustComeInOrder) {
  std::vector<uint8_t> b = Fixture("q80_420_restart_64x48.jpg");
  std::vector<size_t> at = RestartMarkers(b);
  ASSERT_GE(at.size(), 8u);  // 12 MCUs, one restart after each but the last
  for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(b[at[i] + 1], 0xD0 + (i & 7));
  std::vector<uint8_t> swapped = b;
  std::swap(swapped[at[2] + 1], swapped[at[3] + 1]);
  picImage r = Blank();
  EXPECT_EQ(LoadBytes("x.jpg", swapped, &r), 0);
  // End of image in place of a restart: what came before stays decoded.
  std::vector<uint8_t> early(b.begin(), b.begin() + at[5]);
  early.push_back(0xFF);
  early.push_back(0xD9);
  EXPECT_EQ(LoadBytes("x.jpg", early, &r), 1);
}

TEST_F(JpegTest, RefusesWhatItCannotDecode) {
  picImage r = Blank();
  // Greyscale (one component), progressive, not a JPEG at all.
  EXPECT_EQ(LoadBytes("g.jpg", Fixture("grey_64x48.jpg"), &r), 0);
  EXPECT_EQ(LoadBytes("p.jpg", Fixture("progressive_64x48.jpg"), &r), 0);
  std::vector<uint8_t> tga = Fixture("rgb24_13x7.tga");
  EXPECT_EQ(LoadBytes("t.jpg", tga, &r), 0);
  // Truncated anywhere: never a crash, and refused once the data is cut.
  std::vector<uint8_t> b = Fixture("q75_420_35x21.jpg");
  for (size_t n = 0; n < b.size() - 2; n += 7) {
    std::vector<uint8_t> cut(b.begin(), b.begin() + n);
    EXPECT_EQ(LoadBytes("c.jpg", cut, &r), 0) << n;
  }
}

TEST_F(JpegTest, PictureLargerThanTheWorkBufferIsRefused) {
  InitLibrary(16, 16, 4);
  picImage r = Blank();
  EXPECT_EQ(LoadBytes("x.jpg", Fixture("q75_420_32x32.jpg"), &r), 0);
}

// The frame header's height and width set to h and w.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> b, uint16_t w, uint16_t h) {
  for (size_t i = 2; i + 9 <= b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b[i + 5] = uint8_t(h >> 8), b[i + 6] = uint8_t(h);
      b[i + 7] = uint8_t(w >> 8), b[i + 8] = uint8_t(w);
      return b;
    }
  ADD_FAILURE() << "no frame header";
  return b;
}

// Every refusal of the reader says why (a tool prints the reason after the
// file's name): the ones of its own (an empty or oversized frame, a file
// larger than the buffers, a short read) as well as the decoder's.
TEST_F(JpegTest, EveryRefusalSaysWhy) {
  const std::vector<uint8_t> good = Fixture("q75_420_32x32.jpg");
  const std::vector<uint8_t> restart = Fixture("q80_420_restart_64x48.jpg");
  std::vector<uint8_t> swapped = restart;
  const std::vector<size_t> at = RestartMarkers(restart);
  ASSERT_GE(at.size(), 4u);
  std::swap(swapped[at[2] + 1], swapped[at[3] + 1]);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t side;  // of the library's buffers
    const char* reason;  // a part of the reason
  } cases[] = {
      {"frame 65535 x 65535", WithFrameSize(good, 65535, 65535), 512, "65535 x 65535"},
      {"frame of width 0", WithFrameSize(good, 0, 32), 512, "width or height 0"},
      {"frame of height 0", WithFrameSize(good, 32, 0), 512, "width or height 0"},
      {"file larger than the buffers", good, 8, "larger than the picture buffers"},
      {"frame larger than the buffers", good, 16, "(32 x 32)"},
      {"not a JPEG", Fixture("rgb24_13x7.tga"), 512, "not a JPEG"},
      {"greyscale", Fixture("grey_64x48.jpg"), 512, "component"},
      {"progressive", Fixture("progressive_64x48.jpg"), 512, "baseline"},
      {"cut in the scan", std::vector<uint8_t>(good.begin(), good.end() - 60), 512, "end"},
      {"restart markers out of order", swapped, 512, "restart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InitLibrary(c.side, c.side, 4);
    picImage r = Blank();
    EXPECT_EQ(LoadBytes("x.jpg", c.bytes, &r), 0);
    EXPECT_STRNE(picJpegErrorText(), "");
    EXPECT_NE(std::string(picJpegErrorText()).find(c.reason), std::string::npos) << picJpegErrorText();
    // A good picture after it loads with no reason left over.
    InitLibrary(512, 512, 4);
    ASSERT_EQ(LoadBytes("y.jpg", good, &r), 1);
    EXPECT_STREQ(picJpegErrorText(), "");
  }
}

TEST_F(JpegTest, SavingAsJpegFails) {
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("x.jpg", Fixture("q75_420_32x32.jpg"), &r), 1);
  EXPECT_EQ(picSave(TempPath("out.jpg").c_str(), &r, 0, PIC_FILE_JPEG, 0), 0);
}

}  // namespace
