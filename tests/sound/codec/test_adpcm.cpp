// IMA ADPCM codec: literal decode vectors, the encoder's strict comparisons,
// saturation, the nibble packing and the block-state table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "sound/codec/adpcm.h"

namespace {

TEST(Adpcm, CodeZeroAtIndexZeroKeepsTheState) {
  Adpcm_ResetState();
  EXPECT_EQ(Adpcm_DecodeNibble(0), 0);  // step 7 / 8 = 0
  EXPECT_EQ(Adpcm_GetState().predictor, 0);
  EXPECT_EQ(Adpcm_GetState().index, 0);
}

TEST(Adpcm, DecodesLiteralVectors) {
  // code, then predictor and index after it, worked by hand from the step table.
  struct Step {
    int code;
    int predictor;
    int index;
  };
  const Step steps[] = {
      {4, 7, 2},    // step 7: 7/8 + 7
      {7, 23, 10},  // step 9: 1 + 9 + 4 + 2
      {12, 2, 12},  // step 19: -(2 + 19)
      {3, 20, 11},  // step 23: 2 + 11 + 5
  };
  Adpcm_ResetState();
  for (const Step& st : steps) {
    SCOPED_TRACE(st.code);
    EXPECT_EQ(Adpcm_DecodeNibble(st.code), st.predictor);
    EXPECT_EQ(Adpcm_GetState().index, st.index);
  }
  // Code 8 (sign, no magnitude) at index 0 of step 7 leaves the predictor.
  Adpcm_SetState({100, 0});
  EXPECT_EQ(Adpcm_DecodeNibble(8), 100);
}

TEST(Adpcm, EncoderComparisonsAreStrict) {
  struct Case {
    int sample;
    int code;
  };
  // At index 0 the step is 7: a difference of exactly 7 does not set bit 2,
  // exactly 3 does not set bit 1, exactly 1 does not set bit 0.
  const Case cases[] = {{7, 3}, {8, 4}, {3, 1}, {4, 2}, {1, 0}, {2, 1}, {-7, 8 | 3}, {-8, 8 | 4}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    Adpcm_ResetState();
    EXPECT_EQ(Adpcm_EncodeSample(c.sample), c.code);
  }
}

TEST(Adpcm, PredictorSaturates) {
  Adpcm_SetState({32700, 88});
  EXPECT_EQ(Adpcm_DecodeNibble(7), 32767);
  EXPECT_EQ(Adpcm_GetState().index, 88);
  Adpcm_SetState({-32700, 88});
  EXPECT_EQ(Adpcm_DecodeNibble(15), -32768);
  Adpcm_SetState({32000, 88});
  Adpcm_EncodeSample(32767);
  EXPECT_EQ(Adpcm_GetState().predictor, 32767);
  Adpcm_SetState({0, 0});
  EXPECT_EQ(Adpcm_DecodeNibble(0), 0);
  EXPECT_EQ(Adpcm_GetState().index, 0);  // never below 0
}

TEST(Adpcm, EncodeNextPacksLowThenHighNibble) {
  uint8_t data[2] = {0xFF, 0xFF};
  uint8_t table[4] = {};
  Adpcm_SetState({0, 0});
  Adpcm_EncodeBegin(data, table);
  EXPECT_EQ(Adpcm_EncodeNext(&data[0], 7), 0);  // code 3 replaces the byte
  EXPECT_EQ(data[0], 0x03);
  EXPECT_EQ(Adpcm_EncodeNext(&data[0], -100), 1);  // second code in the high nibble
  EXPECT_EQ(data[0] & 0x0F, 0x03);
  EXPECT_NE(data[0] >> 4, 0);
}

std::vector<int16_t> Tone(int n) {
  std::vector<int16_t> v(n);
  for (int i = 0; i < n; ++i) v[i] = static_cast<int16_t>(12000 * std::sin(i * 0.07) + 5000 * std::sin(i * 0.31));
  return v;
}

// The sample encoded as the mixer lays it out: nibble area, then the table.
std::vector<uint8_t> Encode(const std::vector<int16_t>& pcm) {
  const uint32_t n = static_cast<uint32_t>(pcm.size());
  std::vector<uint8_t> data(Adpcm_NibbleBytes(n) + (n / 64) * 8 + 8, 0);
  uint8_t* table = data.data() + Adpcm_NibbleBytes(n);
  Adpcm_ResetState();
  Adpcm_EncodeBegin(data.data(), table);
  uint8_t* out = data.data();
  for (int16_t s : pcm) out += Adpcm_EncodeNext(out, s);
  Adpcm_BuildStateTable(data.data(), static_cast<uint32_t>(Adpcm_NibbleBytes(n) * 2), table);
  return data;
}

TEST(Adpcm, DecodingFromTheMiddleOfBlock3EqualsDecodingFromSample0) {
  const std::vector<int16_t> pcm = Tone(400);
  const std::vector<uint8_t> data = Encode(pcm);
  const uint8_t* table = data.data() + Adpcm_NibbleBytes(pcm.size());
  std::vector<int16_t> all(400);
  Adpcm_DecodeBlock(all.data(), data.data(), 0, 400, table);
  std::vector<int16_t> part(50);
  Adpcm_DecodeBlock(part.data(), data.data(), 3 * 64 + 17, 50, table);
  EXPECT_EQ(part, std::vector<int16_t>(all.begin() + 3 * 64 + 17, all.begin() + 3 * 64 + 67));
  std::vector<int16_t> whole(300);
  Adpcm_DecodeBuffer(whole.data(), data.data(), 90, 300, table);
  EXPECT_EQ(whole, std::vector<int16_t>(all.begin() + 90, all.begin() + 390));
  // Once the step has adapted (a few dozen samples), the decoded tone follows
  // the source closely.
  int worst = 0;
  for (size_t i = 32; i < pcm.size(); ++i) worst = std::max(worst, std::abs(all[i] - pcm[i]));
  EXPECT_LT(worst, 2500);
}

TEST(Adpcm, TableEntriesAreLittleEndianIndexThenPredictor) {
  const std::vector<int16_t> pcm = Tone(130);
  const std::vector<uint8_t> data = Encode(pcm);
  const uint8_t* table = data.data() + Adpcm_NibbleBytes(130);
  EXPECT_EQ(table[0] | table[1] | table[2] | table[3], 0);  // entry 0: predictor 0, index 0
  Adpcm_ResetState();
  std::vector<int16_t> first(64);
  Adpcm_DecodeBlock(first.data(), data.data(), 0, 64, table);
  AdpcmState s = Adpcm_GetState();
  const uint8_t* e = table + 4;
  EXPECT_EQ(e[0] | (e[1] << 8), s.index);
  EXPECT_EQ(static_cast<int16_t>(e[2] | (e[3] << 8)), s.predictor);
  EXPECT_EQ(Adpcm_TableEntries(130), 3u);
  EXPECT_EQ(Adpcm_NibbleBytes(130), 75u);
}

TEST(Adpcm, EncodeBufferMatchesTheSampleBySampleEncoder) {
  const std::vector<int16_t> pcm = Tone(256);
  const std::vector<uint8_t> one = Encode(pcm);
  std::vector<uint8_t> two(one.size(), 0);
  Adpcm_ResetState();
  Adpcm_EncodeBuffer(two.data(), 0, pcm.data(), 256, two.data() + Adpcm_NibbleBytes(256));
  EXPECT_TRUE(std::equal(one.begin(), one.begin() + 128, two.begin()));
  // Its table has the state at each block start it passed.
  for (uint32_t b = 0; b < 4; ++b) {
    AdpcmState x = Adpcm_TableEntry(one.data() + Adpcm_NibbleBytes(256), b);
    AdpcmState y = Adpcm_TableEntry(two.data() + Adpcm_NibbleBytes(256), b);
    EXPECT_EQ(x.predictor, y.predictor);
    EXPECT_EQ(x.index, y.index);
  }
}

TEST(Adpcm, StoredIndexOutOfRangeIsClamped) {
  uint8_t nibbles[4] = {0x77, 0x77, 0, 0};
  uint8_t table[4];
  Adpcm_SetTableEntry(table, 0, {0, 500});
  int16_t out[4];
  Adpcm_DecodeBlock(out, nibbles, 0, 4, table);
  EXPECT_EQ(out[0], 32767);  // index 88: 4095 + 32767 + 16383 + 8191, clamped
  EXPECT_EQ(out[3], 32767);
}

}  // namespace
