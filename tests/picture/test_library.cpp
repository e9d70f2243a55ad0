// Library set-up, the file-type table, import, adoption, swap and save rules.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "tests/picture/picture_test_support.h"

using namespace pictest;

namespace {

// Checks the picture library through its one global state: a block the caller hands to picInit,
// divided into a work buffer and a second buffer, with a palette and the record of the last
// picture beside them. The set-up tests ask picGetBufferSize for a size, point the settings at
// memory and only then start the library. The others load, import, adopt, swap or save pictures
// and look at both the returned record and the shared buffers. As the accessors take no handle, a
// test that starts the library on its own block moves the buffers for whatever runs after it.
class LibraryTest : public PictureTest {};

TEST_F(LibraryTest, BufferSizeAndLayout) {
  // The size field starts at 0 and the memory pointer at null: picGetBufferSize needs neither and
  // fills in the size. Here that is 2 * 15000 + 64 = 30064 bytes.
  picSettings s{100, 50, 3, 0, nullptr};
  ASSERT_EQ(picGetBufferSize(&s), 1);
  EXPECT_EQ(s.bufferSize, 100u * 50 * 3 * 2 + 64);
  EXPECT_EQ(picGetBufferSize(nullptr), 0);
  // One buffer alone would take 70000 * 70000 * 4 = 19,600,000,000 bytes, far above the
  // 4,294,967,295 a 32-bit size can hold, so the call must refuse and not return a wrapped, small
  // size.
  picSettings huge{70000, 70000, 4, 0, nullptr};
  EXPECT_EQ(picGetBufferSize(&huge), 0) << "does not fit 32 bits";

  // Work sizes that are and are not multiples of 32, at every alignment of
  // the block: the buffers are 32-byte aligned, never share a byte, and fit
  // the block; with both the block and the work size multiples of 32 the
  // second one is 32 bytes past the first one's end.
  const struct {
    // The work sizes come to 15000, 20000, 12264 and 63 bytes; of these only 20000 is a multiple
    // of 32.
    uint32_t width, height, bytesPerPixel;
  } sizes[] = {{100, 50, 3}, {100, 50, 4}, {1022, 3, 4}, {63, 1, 1}};
  for (const auto& size : sizes) {
    picSettings t{size.width, size.height, size.bytesPerPixel, 0, nullptr};
    ASSERT_EQ(picGetBufferSize(&t), 1);
    const uint32_t work = size.width * size.height * size.bytesPerPixel;
    // The extra 32 bytes leave room for the largest shift, 31, without the block running past the
    // vector.
    std::vector<uint8_t> block(t.bufferSize + 32, 0xEE);
    // Thirty-two consecutive shifts reach each remainder modulo 32 once, wherever the vector
    // itself happens to start.
    for (uintptr_t shift = 0; shift < 32; ++shift) {
      SCOPED_TRACE(testing::Message() << work << " bytes, block at +" << shift);
      t.memory = block.data() + shift;
      ASSERT_EQ(picInit(&t), 1);
      const uintptr_t base = reinterpret_cast<uintptr_t>(t.memory);
      const uintptr_t first = reinterpret_cast<uintptr_t>(picWorkBuffer());
      const uintptr_t second = reinterpret_cast<uintptr_t>(picSecondBuffer());
      // The first buffer begins 1 to 32 bytes after the block, never at its start: a base with
      // remainder 0 gives base + 32, one with remainder 31 gives base + 1.
      EXPECT_EQ(first, (base + 32) & ~uintptr_t(31));
      EXPECT_EQ(second % 32, 0u);
      EXPECT_GE(second, first + work);
      // With an aligned base the first buffer starts at base + 32, so this address is exactly
      // where it ends and the buffers touch. For the 20000-byte size the second one is at base +
      // 20032.
      if (base % 32 == 0 && work % 32 == 0) EXPECT_EQ(second, base + work + 32);
      EXPECT_LE(second + work, base + t.bufferSize);
      EXPECT_EQ(picWorkSize(), work);
    }
  }

  // The 0xEE filling makes the zeros read below proof that picInit cleared the buffers, since a
  // new vector would otherwise be zero already.
  std::vector<uint8_t> block(s.bufferSize + 8, 0xEE);
  s.memory = block.data() + 3;  // any alignment
  ASSERT_EQ(picInit(&s), 1);
  EXPECT_EQ(picWorkSize(), 15000u);
  for (uint32_t i = 0; i < picWorkSize(); ++i) {
    ASSERT_EQ(picWorkBuffer()[i], 0);
    ASSERT_EQ(picSecondBuffer()[i], 0);
  }
  picSettings out{};
  picGetSettings(&out);
  EXPECT_EQ(out.width, 100u);
  EXPECT_EQ(out.bufferSize, s.bufferSize);
  EXPECT_EQ(picInit(nullptr), 0);
}

TEST_F(LibraryTest, FileTypeFromTheName) {
  struct Case {
    const char* name;
    // Chooses between two extensions for the same type: the rows expect .xbx to match when this is
    // false and .xpr when it is true, and not the other way round.
    bool openFile;
    uint32_t type;
  } cases[] = {
      {"a.tga", false, PIC_FILE_TGA},       {"A.TGA", false, PIC_FILE_TGA},
      {"x.png.TGA", false, PIC_FILE_TGA},   {"x.TGA.png", false, PIC_FILE_TGA},
      {"a.Tga", false, 0},                  {"a.sp3", false, PIC_FILE_SP3},
      {"a.jpg", false, PIC_FILE_JPEG},      {"a.jpeg", false, 0},
      {"a.xbx", false, PIC_FILE_XBX},       {"a.xpr", false, 0},
      {"a.XPR", true, PIC_FILE_XBX},        {"a.xbx", true, 0},
      {"dir.bmp/pic.gif", false, PIC_FILE_GIF},  // table order, not position
      {"a.ktx", false, PIC_FILE_KTX},       {"a.pvr", false, PIC_FILE_PVR},
  };
  // The extension may stand anywhere in the name, so "x.TGA.png" is still a TGA. It matches in all
  // capitals or all small letters, but not in a mixture such as ".Tga".
  for (const Case& c : cases) EXPECT_EQ(picFileTypeOfName(c.name, c.openFile), c.type) << c.name;
}

TEST_F(LibraryTest, LoadRefusesUnknownAndUnreadableTypes) {
  std::vector<uint8_t> tga = Fixture("rgb24_13x7.tga");
  picImage r = Blank();
  EXPECT_EQ(LoadBytes("a.Tga", tga, &r), 0);
  EXPECT_EQ(LoadBytes("a.sp3", tga, &r), 0);
  // The type found from the name is written to the record even though the load itself fails.
  EXPECT_EQ(r.fileType, PIC_FILE_SP3);
  EXPECT_EQ(LoadBytes("a.bin", tga, &r, 0, 12), 0) << "forced type out of range";
  EXPECT_EQ(LoadBytes("a.bin", tga, &r, 0, PIC_FILE_TGA), 1) << "forced type wins over the name";
  EXPECT_STREQ(r.name, "a.bin");
}

TEST_F(LibraryTest, LoadWithTargetZeroKeepsTheFormatAndCopiesThePixels) {
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("dir\\sub/rgb24_13x7.tga", Fixture("rgb24_13x7.tga"), &r, 0), 1);
  EXPECT_EQ(r.format, PIC_FMT_RGB24);
  EXPECT_STREQ(r.name, "rgb24_13x7.tga");
  // With target 0 there is no conversion, yet the second buffer must still receive the picture: 13
  // * 7 * 3 = 273 bytes.
  EXPECT_EQ(std::memcmp(picSecondBuffer(), r.pixels, 13 * 7 * 3), 0);
  ASSERT_EQ(LoadBytes("rgb24_13x7.tga", Fixture("rgb24_13x7.tga"), &r, 4), 1);
  EXPECT_EQ(r.format, PIC_FMT_RGB565);
}

TEST_F(LibraryTest, ImportOfFourBitsCopiesHalfTheBytesAndSixteenColours) {
  uint8_t px[8], pal[768];
  for (int i = 0; i < 8; ++i) px[i] = uint8_t(0x10 * i + 1);
  for (int i = 0; i < 768; ++i) pal[i] = uint8_t(i);
  // The marker bytes show where copying stops: 4 * 4 pixels at four bits fill 8 bytes and 16
  // colours of three bytes fill 48, so index 8 and index 48 must keep their markers.
  std::memset(picWorkBuffer(), 0xAB, 16);
  std::memset(picPalette(), 0xCD, 768);
  picImage r = Blank();
  r.format = PIC_FMT_PAL4, r.width = 4, r.height = 4, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = px, r.palette = pal;
  ASSERT_EQ(picImport("dir/p.tga", &r, 0, 0), 1);
  // The record is redirected to the library's own memory, so the caller's arrays are no longer
  // what it points at.
  EXPECT_EQ(r.pixels, picWorkBuffer());
  EXPECT_EQ(r.palette, picPalette());
  EXPECT_STREQ(r.name, "p.tga");
  EXPECT_EQ(std::memcmp(picWorkBuffer(), px, 8), 0);
  EXPECT_EQ(picWorkBuffer()[8], 0xAB);
  EXPECT_EQ(std::memcmp(picPalette(), pal, 48), 0);
  EXPECT_EQ(picPalette()[48], 0xCD);
}

TEST_F(LibraryTest, ImportGivesGreyPicturesARampAndChecksTheRecord) {
  uint8_t px[2] = {7, 200};
  picImage r = Blank();
  r.format = PIC_FMT_GREY8, r.width = 2, r.height = 1, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = px;
  ASSERT_EQ(picImport("g.tga", &r, 5, 0), 1);
  EXPECT_EQ(r.format, PIC_FMT_RGB24);
  EXPECT_EQ(r.pixels[0], 7);
  // Each grey value becomes three equal bytes, so index 5 is the last byte of the second pixel,
  // 200.
  EXPECT_EQ(r.pixels[5], 200);
  picImage bad = Blank();
  bad.format = PIC_FMT_RGB24, bad.width = 2, bad.height = 1, bad.depth = 1, bad.bytesPerPixel = 5;
  EXPECT_EQ(picImport("x.tga", &bad, 0, 0), 0);
  bad.bytesPerPixel = 3;
  EXPECT_EQ(picImport("", &bad, 0, 0), 0);
  EXPECT_EQ(picImport(nullptr, &bad, 0, 0), 0);
  // 1000 * 1000 * 3 = 3,000,000 bytes, with the other fields valid again.
  bad.width = 1000, bad.height = 1000;
  EXPECT_EQ(picImport("x.tga", &bad, 0, 0), 0) << "more than the work size";
  bad.width = 2, bad.height = 1, bad.format = 0;
  EXPECT_EQ(picImport("x.tga", &bad, 0, 0), 0);
}

TEST_F(LibraryTest, AdoptMovesWithoutConverting) {
  uint8_t px[6] = {1, 2, 3, 4, 5, 6}, pal[768] = {9, 8, 7};
  picImage r = Blank();
  // A depth of 4 goes in so that the 1 expected afterwards shows adoption resets it; only 3 * 2 =
  // 6 bytes of pixels are compared.
  r.format = PIC_FMT_PAL8, r.width = 3, r.height = 2, r.depth = 4, r.bytesPerPixel = 1;
  r.pixels = px, r.palette = pal;
  ASSERT_EQ(picAdopt(&r), 1);
  EXPECT_EQ(r.depth, 1);
  EXPECT_EQ(r.format, PIC_FMT_PAL8);
  EXPECT_EQ(std::memcmp(r.pixels, px, 6), 0);
  EXPECT_EQ(r.palette, picPalette());
  EXPECT_EQ(picPalette()[0], 9);
  r.format = 0;
  EXPECT_EQ(picAdopt(&r), 0);
  EXPECT_EQ(picAdopt(nullptr), 0);
}

// Memory already zero is left unwritten, so a stray byte anywhere in a page
// (its first, its last, the buffers' very last) must still be found.
TEST_F(LibraryTest, InitClearsStrayBytesInZeroMemory) {
  picSettings s{1000, 9, 3, 0, nullptr};  // 27000-byte buffers: pages and a tail
  ASSERT_EQ(picGetBufferSize(&s), 1);
  // 27000 bytes are six 4096-byte pages and a tail of 2424. The offsets take the two sides of a
  // page boundary, a place inside a page and the last byte of the tail.
  for (size_t offset : {size_t(0), size_t(4095), size_t(4096), size_t(12345), size_t(26999)}) {
    SCOPED_TRACE(offset);
    std::vector<uint8_t> block(s.bufferSize + 4096, 0);
    s.memory = block.data() + 5;
    const uintptr_t base = reinterpret_cast<uintptr_t>(s.memory);
    // The stray bytes have to be in place before picInit runs, so the addresses are worked out
    // from the block instead of being asked for.
    uint8_t* work = reinterpret_cast<uint8_t*>((base + 32) & ~uintptr_t(31));
    uint8_t* second = reinterpret_cast<uint8_t*>((base + 27000 + 32) & ~uintptr_t(31));
    work[offset] = 0x5A;
    second[offset] = 0xA5;
    ASSERT_EQ(picInit(&s), 1);
    ASSERT_EQ(picWorkBuffer(), work);
    EXPECT_EQ(work[offset], 0);
    EXPECT_EQ(second[offset], 0);
  }
}

// A start over a block whose every byte was written: the buffers read as
// zero, their whole pages went back to the system unwritten (none is in
// memory), and the bytes ahead of the first buffer are the caller's still.
TEST_F(LibraryTest, InitClearsTheBuffersWithoutWritingTheirPages) {
  picSettings s{256, 128, 4, 0, nullptr};  // 128 KiB buffers
  ASSERT_EQ(picGetBufferSize(&s), 1);
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  // Rounded up to whole pages: with 4096-byte pages, 262208 bytes become 65 pages, or 266240
  // bytes.
  const size_t size = (s.bufferSize + page - 1) / page * page;
  // A mapping of its own starts on a page boundary, which mincore demands, and shares no page with
  // other allocations.
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  uint8_t* block = static_cast<uint8_t*>(map);
  // Writing each byte brings all the pages into memory, so a page found absent later must have
  // been given back by picInit.
  std::memset(block, 0x77, size);
  s.memory = block + 8;
  ASSERT_EQ(picInit(&s), 1);
  uint8_t* work = picWorkBuffer();
  uint8_t* second = picSecondBuffer();
  ASSERT_EQ(second, work + picWorkSize()) << "the buffers lie end to end";
  std::vector<unsigned char> resident(size / page);
  // This must come before the buffers are read below, because reading a released page would bring
  // it back into memory.
  ASSERT_EQ(mincore(block, size, resident.data()), 0);
  for (size_t i = 0; i < resident.size(); ++i) {
    const uint8_t* at = block + i * page;
    // Pages only partly covered by the buffers also hold other bytes and may stay. With 4096-byte
    // pages the buffers run from byte 32 to byte 262176, which leaves pages 1 to 63 to check.
    const bool inside = at >= work && at + page <= second + picWorkSize();
    if (inside) EXPECT_FALSE(resident[i] & 1) << "page " << i;
  }
  EXPECT_TRUE(std::all_of(block + 8, work, [](uint8_t b) { return b == 0x77; }));
  EXPECT_TRUE(std::all_of(work, second + picWorkSize(), [](uint8_t b) { return b == 0; }));
  munmap(map, size);
  // The library still points into the memory just unmapped, so it is started again before anything
  // can touch those buffers.
  SetUp();  // back to the fixture's block
}

// A picture left in the buffers is known to be there while the count holds:
// every way of writing them moves it, asking for sizes and records does not.
TEST_F(LibraryTest, BufferUsesMoveWithEveryWayOfWritingTheBuffers) {
  std::vector<uint8_t> tga = Fixture("rgb24_13x7.tga");
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("a.tga", tga, &r), 1);
  uint32_t uses = picBufferUses();
  picWorkSize();
  picLastPicture();
  picSettings settings{};
  picGetSettings(&settings);
  EXPECT_EQ(picBufferUses(), uses) << "no buffer was handed out";
  const struct {
    const char* what;
    // Returns 1 on success. The swap returns nothing, so its entry supplies the 1 itself, and the
    // last three entries store a 1 through the pointer they were handed.
    int (*write)(picImage*);
  } writes[] = {
      {"load", [](picImage* p) { return LoadBytes("b.tga", Fixture("rgb24_13x7.tga"), p); }},
      {"conversion", [](picImage* p) { return picConvert(p, 6); }},
      {"resize", [](picImage* p) { return picResize(p, 8, 8, 1); }},
      {"adoption", [](picImage* p) { return picAdopt(p); }},
      {"swap", [](picImage* p) { return (picSwapCurrent(p), 1); }},
      {"work buffer", [](picImage*) { return int(picWorkBuffer()[0] = 1); }},
      {"second buffer", [](picImage*) { return int(picSecondBuffer()[0] = 1); }},
      {"palette", [](picImage*) { return int(picPalette()[0] = 1); }},
  };
  for (const auto& w : writes) {
    ASSERT_EQ(w.write(&r), 1) << w.what;
    EXPECT_NE(picBufferUses(), uses) << w.what;
    // The new count becomes the baseline, so each entry must move it by itself and cannot pass on
    // an earlier one's change.
    uses = picBufferUses();
  }
  picSettings again = settings;
  ASSERT_EQ(picInit(&again), 1);
  EXPECT_NE(picBufferUses(), uses) << "a new start clears the buffers";
}

TEST_F(LibraryTest, SwapCurrentExchangesBuffersAndRecords) {
  uint8_t px[3] = {10, 20, 30};
  picImage r = Blank();
  r.format = PIC_FMT_RGB24, r.width = 1, r.height = 1, r.depth = 1, r.bytesPerPixel = 3;
  r.pixels = px;
  ASSERT_EQ(picImport("a.tga", &r, 6, 0), 1);  // last record: the 24-bit picture
  // The bytes are copied out because the swap changes what the buffers hold.
  const uint8_t first[3] = {picWorkBuffer()[0], picWorkBuffer()[1], picWorkBuffer()[2]};
  const uint8_t second[3] = {picSecondBuffer()[0], picSecondBuffer()[1], picSecondBuffer()[2]};
  picSwapCurrent(&r);
  EXPECT_EQ(r.format, PIC_FMT_RGB24) << "the record before the conversion";
  EXPECT_EQ(picLastPicture()->format, PIC_FMT_ARGB32);
  EXPECT_EQ(std::memcmp(picWorkBuffer(), second, 3), 0);
  EXPECT_EQ(std::memcmp(picSecondBuffer(), first, 3), 0);
  // The second buffer held the pixels from before the conversion, so after the swap the work
  // buffer has the original 10, 20, 30 again.
  EXPECT_EQ(std::memcmp(picWorkBuffer(), px, 3), 0);
  // A null record must simply be tolerated; there is no result to check.
  picSwapCurrent(nullptr);
}

TEST_F(LibraryTest, MemswapInEveryStep) {
  // 16 is a multiple of eight, 12 of four but not eight, and 7 of neither, so whole words and odd
  // tails are both covered. The values 0 to 15 and 100 to 115 do not overlap, so an unswapped byte
  // shows.
  for (uint32_t n : {16u, 12u, 7u}) {
    std::vector<uint8_t> a(n), b(n);
    for (uint32_t i = 0; i < n; ++i) a[i] = uint8_t(i), b[i] = uint8_t(100 + i);
    memswap(a.data(), b.data(), n);
    for (uint32_t i = 0; i < n; ++i) {
      EXPECT_EQ(a[i], 100 + i);
      EXPECT_EQ(b[i], i);
    }
  }
}

TEST_F(LibraryTest, SaveRules) {
  picImage r = Blank();
  ASSERT_EQ(LoadBytes("rgb24_13x7.tga", Fixture("rgb24_13x7.tga"), &r, 0), 1);
  const std::string path = TempPath("save.bin");
  picImage none = r;
  // A type argument of 0 means the record's own type, and with that cleared too nothing says which
  // format to write.
  none.fileType = 0;
  EXPECT_EQ(picSave(path.c_str(), &none, 0, 0, 0), 0);
  EXPECT_EQ(picSave(nullptr, nullptr, 0, 0, 0), 0);
  // The first three are types the library knows but does not write; 12 lies outside the range of
  // types.
  for (uint32_t type : {uint32_t(PIC_FILE_SP3), uint32_t(PIC_FILE_PVR), uint32_t(PIC_FILE_JPEG), 12u}) {
    // Each attempt gets a fresh copy, as picSave takes the record by a pointer it could write
    // through.
    picImage c = r;
    EXPECT_EQ(picSave(path.c_str(), &c, 0, type, 0), 0) << type;
  }
  // A paletted picture without its palette cannot become a TGA or a BMP.
  uint8_t px[2] = {1, 2};
  picImage p = Blank();
  p.format = PIC_FMT_PAL8, p.width = 2, p.height = 1, p.depth = 1, p.bytesPerPixel = 1, p.pixels = px;
  p.fileType = PIC_FILE_TGA;
  EXPECT_EQ(picSave(path.c_str(), &p, 0, 0, 0), 0);
  // The type argument overrides the TGA type in the record, so this reaches the BMP rule with the
  // same picture.
  EXPECT_EQ(picSave(path.c_str(), &p, 0, PIC_FILE_BMP, 0), 0);
  // Without a path the record's name is used.
  picImage named = r;
  std::snprintf(named.name, sizeof named.name, "%s", TempPath("named.tga").c_str());
  ASSERT_EQ(picSave(nullptr, &named, 0, 0, 0), 1);
  EXPECT_FALSE(ReadBytes(TempPath("named.tga")).empty());
}

}  // namespace
