/*
 * Checks the base64 encoder and decoder against known strings, length calculations, tight output
 * capacities and round trips. The tests reach both through two helpers that own the output buffer,
 * check its edges and trim it to the length the codec returned.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/codecs/base64.h"

namespace {
std::string Encode(const std::string& in) {
  // The extra byte holds the terminator, which the returned length excludes; the '?' fill ensures
  // that a '\0' at out[n] was really written.
  std::string out(vrBase64EncodedLength(static_cast<uint32_t>(in.size())) + 1, '?');
  uint32_t n = vrBase64Encode(&out[0], in.data(), static_cast<uint32_t>(in.size()));
  EXPECT_EQ(out[n], '\0');
  out.resize(n);
  return out;
}
std::string Decode(const char* text, uint32_t capacity, uint32_t* written) {
  // Eight guard bytes follow the capacity, so a small overrun lands in owned memory and shows up
  // as a changed 0x7f.
  std::string out(capacity + 8, '\x7f');
  *written = vrBase64Decode(&out[0], text, capacity);
  for (size_t i = capacity; i < out.size(); ++i) EXPECT_EQ(out[i], '\x7f') << "wrote past capacity";
  out.resize(*written);
  return out;
}
}  // namespace

TEST(Base64, EncodeKnownAnswers) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {{"", ""},     {"f", "Zg=="},     {"fo", "Zm8="},        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) EXPECT_EQ(Encode(c.in), c.out);
  // The explicit length keeps the trailing zero byte, which a plain C string would drop.
  EXPECT_EQ(Encode(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(Base64, Lengths) {
  EXPECT_EQ(vrBase64EncodedLength(0), 0u);
  EXPECT_EQ(vrBase64EncodedLength(1), 4u);
  EXPECT_EQ(vrBase64EncodedLength(3), 4u);
  EXPECT_EQ(vrBase64EncodedLength(4), 8u);
  EXPECT_EQ(vrBase64DecodedLength("Zm9vYmFy", 8), 6u);
  EXPECT_EQ(vrBase64DecodedLength("Zm9vYg==", 8), 4u);
  EXPECT_EQ(vrBase64DecodedLength("Zm9vYmE=", 8), 5u);
  // Six characters are not a multiple of four, so the length is 0, although Decode accepts the
  // same text unpadded.
  EXPECT_EQ(vrBase64DecodedLength("Zm9vYm", 6), 0u);
}

TEST(Base64, DecodeToleratesForeignCharactersAndMissingPadding) {
  uint32_t n = 0;
  EXPECT_EQ(Decode("Zm9v\r\nYmFy", 64, &n), "foobar");
  EXPECT_EQ(Decode("Zm9 vYg==", 64, &n), "foob");
  EXPECT_EQ(Decode("Zm9vYg", 64, &n), "foob");  // 6 characters, padding supplied
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(Decode("", 64, &n), "");
}

TEST(Base64, DecodeStopsAtCapacity) {
  // Starting from 99 proves that the zero comes from the call.
  uint32_t n = 99;
  Decode("Zm9v", 2, &n);
  EXPECT_EQ(n, 0u);
  // Five bytes would fit the first group, "foo", yet the expected result is 0, not a partial count
  // of 3.
  Decode("Zm9vYmFy", 5, &n);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Decode("Zm9vYmFy", 6, &n), "foobar");
}

TEST(Base64, RoundTripOfEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // These lengths cover all three remainders modulo 3, hence every padding form: 255 needs none, 2
  // needs one '=', 256 needs two.
  for (size_t len : {0u, 1u, 2u, 3u, 255u, 256u}) {
    std::string in = all.substr(0, len);
    uint32_t n = 0;
    EXPECT_EQ(Decode(Encode(in).c_str(), 300, &n), in) << len;
  }
}

TEST(Base64, InvalidCharacterEndsDecoding) {
  uint32_t n = 0;
  // '=' followed by a valid character makes the group invalid.
  EXPECT_EQ(Decode("Zm9vZ=9v", 64, &n), "foo");
}
