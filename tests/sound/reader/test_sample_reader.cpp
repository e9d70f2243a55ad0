// Sample reader: conversions from the file's forms, the IT 2.14 decoder on
// hand-made blocks, the reading paths and the skip at the end of a load.
#include <gtest/gtest.h>

#include <vector>

#include "sound/reader/sample_reader.h"
#include "sound/sample_flags.h"
#include "tests/sound/sound_test_support.h"

namespace {

// Packs values least significant bit first, as IT-packed data is read.
struct BitWriter {
  // A new zero byte is appended whenever the bit count reaches a multiple of 8, so values may
  // straddle bytes. For example, put(5, 9) then put(0, 7) gives the bytes 0x05 and 0x00.
  std::vector<uint8_t> bytes;
  int bit = 0;
  BitWriter& put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i, ++bit) {
      if (bit % 8 == 0) bytes.push_back(0);
      if (v & (1u << i)) bytes.back() |= static_cast<uint8_t>(1u << (bit % 8));
    }
    return *this;
  }
  // The block as stored: its byte count, then the bytes.
  std::vector<uint8_t> block(int countOverride = -1) const {
    // The count is 16 bits, low byte first. An override changes only the stored count; the bytes
    // that follow are still written in full.
    size_t n = countOverride < 0 ? bytes.size() : static_cast<size_t>(countOverride);
    std::vector<uint8_t> out = {static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
  }
};

// Runs one load through SL_Init, SL_Load and SL_Exit from an in-memory reader. Read rebuilds the
// reader, sample and load state on each call, so a test can call it repeatedly.
class SampleReaderTest : public SoundPoolsFixture {
 protected:
  // Reads `length` samples of `bytes` in the form `infmt` into 16-bit signed
  // output (or `outfmt`); returns SL_Load's result in rc_.
  std::vector<int16_t> Read(std::vector<uint8_t> bytes, UWORD infmt, ULONG length,
                            UWORD outfmt = SF_16BITS | SF_SIGNED) {
    reader_ = MemReader(std::move(bytes));
    sample_ = SAMPLE{};
    sample_.flags = infmt;
    sample_.length = length;
    load_ = SAMPLOAD{};
    load_.infmt = infmt;
    load_.outfmt = outfmt;
    load_.length = length;
    load_.sample = &sample_;
    load_.reader = reader_.reader();
    EXPECT_TRUE(SL_Init(&load_));
    // The 0x5A5A fill tells samples that were never written apart from decoded silence.
    std::vector<int16_t> out(length + 1, 0x5A5A);
    rc_ = SL_Load(out.data(), &load_, length);
    SL_Exit(&load_);
    out.pop_back();
    return out;
  }

  // These are members because load_ points to sample_ and takes its reader from reader_; they also
  // let a test look at the read position after Read returns.
  MemReader reader_;
  SAMPLE sample_{};
  SAMPLOAD load_{};
  // 0 after a good load, 1 when packed data is invalid; MikMod_errno then holds the reason.
  BOOL rc_ = 0;
};

// 8-bit values are scaled by 256, so 0x7F becomes 32512. Unsigned input is shifted by half its
// range, and delta input is a running sum: 1, 1, 1, -1 gives 1, 2, 3, 2 before scaling. Input that
// ends early is filled with zeros and still counts as success.
TEST_F(SampleReaderTest, ConvertsPlainForms) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    UWORD infmt;
    std::vector<int16_t> expected;
  };
  const std::vector<Case> cases = {
      {"16-bit little-endian", {0x34, 0x12, 0xFE, 0xFF}, SF_16BITS | SF_SIGNED, {0x1234, -2}},
      {"16-bit big-endian", {0x12, 0x34, 0xFF, 0xFE}, SF_16BITS | SF_SIGNED | SF_BIG_ENDIAN, {0x1234, -2}},
      {"16-bit unsigned", {0x00, 0x80, 0x00, 0x00}, SF_16BITS, {0, -32768}},
      {"8-bit signed", {0x80, 0x7F, 0x01}, SF_SIGNED, {-32768, 32512, 256}},
      {"8-bit unsigned: 0x80 is 0", {0x80, 0xFF, 0x00}, 0, {0, 32512, -32768}},
      {"8-bit delta", {1, 1, 1, 0xFF}, SF_SIGNED | SF_DELTA, {256, 512, 768, 512}},
      {"16-bit delta", {0x10, 0, 0xF0, 0xFF, 0x20, 0}, SF_16BITS | SF_SIGNED | SF_DELTA, {16, 0, 32}},
      {"past the end reads silence", {0x40}, SF_SIGNED, {0x4000, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes, c.infmt, static_cast<ULONG>(c.expected.size())), c.expected);
    EXPECT_EQ(rc_, 0);
  }
}

// 8-bit output is packed one byte per sample, so three samples fill only the first three bytes of
// the 16-bit vector and must be viewed as int8_t.
TEST_F(SampleReaderTest, EightBitOutputKeepsTheHighBytes) {
  std::vector<int16_t> raw = Read({0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F}, SF_16BITS | SF_SIGNED, 3, SF_SIGNED);
  const auto* bytes = reinterpret_cast<const int8_t*>(raw.data());
  EXPECT_EQ(bytes[0], 0x12);
  EXPECT_EQ(bytes[1], -128);
  EXPECT_EQ(bytes[2], 0x7F);
}

// Halving is set up before SL_Init and scales length and loop points by the same factor. SL_Load's
// count is in output samples: asking for 3 consumes all 6 source samples, and (100 + 200) / 2
// gives 150.
TEST_F(SampleReaderTest, HalvedSampleAveragesEachPair) {
  reader_ = MemReader(LittleEndianWords({100, 200, 300, 500, -7, -9}));
  sample_ = SAMPLE{};
  sample_.flags = SF_16BITS | SF_SIGNED;
  sample_.length = 6;
  sample_.loopstart = 2;
  sample_.loopend = 6;
  load_ = SAMPLOAD{};
  load_.infmt = load_.outfmt = SF_16BITS | SF_SIGNED;
  load_.length = 6;
  load_.loopstart = 2;
  load_.loopend = 6;
  load_.sample = &sample_;
  load_.reader = reader_.reader();
  SL_HalveSample(&load_, 0);  // below 1: factor 2
  EXPECT_EQ(sample_.divfactor, 2);
  EXPECT_EQ(sample_.length, 3u);
  EXPECT_EQ(sample_.loopstart, 1u);
  EXPECT_EQ(sample_.loopend, 3u);
  ASSERT_TRUE(SL_Init(&load_));
  std::vector<int16_t> out(3);
  EXPECT_EQ(SL_Load(out.data(), &load_, 3), 0);
  SL_Exit(&load_);
  EXPECT_EQ(out, (std::vector<int16_t>{150, 400, -8}));
}

// Each switch edits outfmt and then replaces the format bits of the sample's flags with it,
// leaving the loop bits alone. SF_ADPCM is one of the format bits, so it survives because outfmt
// carries it from the start.
TEST_F(SampleReaderTest, FormatSwitchesCopyTheOutputFormatIntoTheFlags) {
  SAMPLE s{};
  s.flags = SF_LOOP | SF_BIDI | SF_ADPCM;
  SAMPLOAD l{};
  l.sample = &s;
  l.outfmt = SF_ADPCM;
  SL_Sample8to16(&l);
  SL_SampleSigned(&l);
  EXPECT_EQ(s.flags, SF_LOOP | SF_BIDI | SF_ADPCM | SF_16BITS | SF_SIGNED);
  SL_Sample16to8(&l);
  SL_SampleUnsigned(&l);
  EXPECT_EQ(s.flags, SF_LOOP | SF_BIDI | SF_ADPCM);  // the seven-bit format keeps SF_ADPCM
}

// Values are deltas added to an 8-bit running value, and the reading width starts at 9 bits. The
// data visits the width changes at width 9, at narrow widths and at width 8; those codes produce
// no sample, so 8 samples come out.
TEST_F(SampleReaderTest, ItPacked8BitBlock) {
  BitWriter w;
  w.put(5, 9).put(3, 9).put(255, 9);  // 5, 8, 7 (255 is -1 at 8 bits)
  // At width 9 the top bit marks a width change, and the low bits plus 1 give the new width: 3 + 1
  // = 4.
  w.put(256 + 3, 9);                  // width 9 -> 4
  w.put(0xF, 4);                      // -1: 6
  // At a narrow width the escape is the value with only its top bit set, followed by 3 bits.
  // Changing to the current width would be pointless, so results at or above it move up by one and
  // 3 bits can name every other width from 1 to 9.
  w.put(8, 4).put(1, 3);              // escape; 1 + 1 = 2 is below 4: width 2
  w.put(1, 2).put(3, 2);              // +1, -1: 7, 6
  w.put(2, 2).put(6, 3);              // escape; 6 + 1 = 7 is not below 2: width 8
  w.put(0xFE, 8);                     // 6 + 254 wraps to 4
  // At width 8 there is no single escape; a small band of values just above 123 selects the new
  // width by its distance from 123.
  w.put(125, 8);                      // 125 - 123 = 2: width 2
  w.put(1, 2);                        // 5
  std::vector<int16_t> out = Read(w.block(), SF_ITPACKED | SF_SIGNED, 8);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(out, (std::vector<int16_t>{5 * 256, 8 * 256, 7 * 256, 6 * 256, 7 * 256, 6 * 256, 4 * 256, 5 * 256}));
}

// 16-bit data starts at width 17, marks a change there with bit 65536 and follows a narrow escape
// with 4 bits instead of 3. With the extra delta pass the decoded 1000, 999, 998 are summed again
// to 1000, 1999, 2997.
TEST_F(SampleReaderTest, ItPacked16BitBlockWithDelta) {
  BitWriter w;
  w.put(1000, 17);
  w.put(65536 + 4, 17);       // width 17 -> 5
  w.put(0x1F, 5);             // -1: 999
  w.put(16, 5).put(15, 4);    // escape; 15 + 1 = 16 is not below 5: width 17
  w.put(65535, 17);           // 999 + 65535 wraps to 998
  std::vector<int16_t> out = Read(w.block(), SF_ITPACKED | SF_16BITS | SF_SIGNED, 3);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 999, 998}));
  // IT 2.15 data is delta-coded once more.
  out = Read(w.block(), SF_ITPACKED | SF_16BITS | SF_SIGNED | SF_DELTA, 3);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, 1999, 2997}));
}

// Three 9-bit values need 27 bits but the count covers 16. The missing bits read as zero deltas,
// so the last value repeats and the 0xFF bytes stay unread for whatever follows.
TEST_F(SampleReaderTest, ItPackedBlockReadsZerosPastItsByteCount) {
  BitWriter w;
  w.put(5, 9).put(0, 7);  // two bytes
  std::vector<uint8_t> data = w.block(2);
  data.insert(data.end(), {0xFF, 0xFF, 0xFF, 0xFF});  // beyond the count: not read
  std::vector<int16_t> out = Read(data, SF_ITPACKED | SF_SIGNED, 3);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(out, (std::vector<int16_t>{5 * 256, 5 * 256, 5 * 256}));
  EXPECT_EQ(reader_.pos, 4u);  // the count and its two bytes
}

// The first block holds 32768 x 9 / 8 = 36,864 bytes, which still fits the 16-bit count. Sample
// 32768 must come from a fresh block with its own count, not from the bits after the first one.
TEST_F(SampleReaderTest, ItPackedNewBlockEvery32768Samples) {
  BitWriter first;
  for (int i = 0; i < 32768; ++i) first.put(1, 9);
  BitWriter second;
  second.put(7, 9);
  std::vector<uint8_t> data = first.block();
  std::vector<uint8_t> more = second.block();
  data.insert(data.end(), more.begin(), more.end());
  std::vector<int16_t> out = Read(data, SF_ITPACKED | SF_SIGNED, 32769);
  EXPECT_EQ(rc_, 0);
  EXPECT_EQ(out[0], 256);
  EXPECT_EQ(out[126], 127 * 256);
  EXPECT_EQ(out[127], -128 * 256);  // 8-bit running value wraps
  EXPECT_EQ(out[32768], 7 * 256);   // last value reset by the new block
}

// Widths may not exceed 9 bits for 8-bit data or 17 for 16-bit data. The error is cleared between
// the two loads so that the second check cannot pass on the first one's result.
TEST_F(SampleReaderTest, ItPackedWidthBeyondTheValueFailsWithError14) {
  BitWriter w;
  w.put(1, 9).put(256 + 9, 9);  // width 9 -> 10: no such width for 8-bit data
  Read(w.block(), SF_ITPACKED | SF_SIGNED, 2);
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(MikMod_errno, MMERR_ITPACK_INVALID_DATA);
  BitWriter w16;
  w16.put(65536 + 17, 17);  // width 17 -> 18
  MikMod_errno = 0;
  Read(w16.block(), SF_ITPACKED | SF_16BITS | SF_SIGNED, 1);
  EXPECT_EQ(rc_, 1);
  EXPECT_EQ(MikMod_errno, MMERR_ITPACK_INVALID_DATA);
}

// Four of ten one-byte samples are read. Normally SL_Exit moves the reader past the other six, so
// the next item in the file starts at the right place; with a memory source the position stays at
// 4.
TEST_F(SampleReaderTest, ExitSkipsTheInputNotReadUnlessCopyingFromMemory) {
  for (int memory = 0; memory < 2; ++memory) {
    SCOPED_TRACE(memory);
    VC_SetMemorySource(memory);
    MemReader r(std::vector<uint8_t>(10, 1));
    SAMPLE s{};
    s.length = 10;
    SAMPLOAD l{};
    l.infmt = l.outfmt = SF_16BITS | SF_SIGNED;
    l.infmt = SF_SIGNED;
    l.length = 10;
    l.sample = &s;
    l.reader = r.reader();
    ASSERT_TRUE(SL_Init(&l));
    int16_t out[4];
    EXPECT_EQ(SL_Load(out, &l, 4), 0);
    SL_Exit(&l);
    EXPECT_EQ(r.pos, memory ? 4u : 10u);
  }
  // The setting is global, so it is put back for the tests that run later.
  VC_SetMemorySource(0);
}

// Registering without a reader fails, yet the type passed in still selects the reading path.
// Loading then succeeds without touching the output, which keeps its 9s, unlike a short file,
// whose missing samples become zeros.
TEST_F(SampleReaderTest, RegistrationTypeAndReadingPath) {
  SAMPLE s{};
  s.length = 4;
  EXPECT_EQ(SL_RegisterSample(&s, 2, nullptr), nullptr);
  EXPECT_EQ(SL_ReadingPath(), 2);
  // Path 2 reads by the effect path: without a reader it reads nothing.
  SAMPLOAD l{};
  l.infmt = l.outfmt = SF_16BITS | SF_SIGNED;
  l.length = 4;
  l.sample = &s;
  ASSERT_TRUE(SL_Init(&l));
  int16_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(SL_Load(out, &l, 4), 0);
  EXPECT_EQ(out[0], 9);
  SL_Exit(&l);
}

}  // namespace
