// The speaker: its ADPCM encoder, its rate table, the WAV and raw loaders,
// and samples and tones streamed to a fake remote.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "remote_fixture.h"
#include "report_bytes.h"
#include "wiimote/wiimote_internal.h"
#include "wiimote/wiimote_speaker_sample.h"

namespace {

// Two samples make one byte, the first in the high nibble. A nibble has its sign in the top bit
// and a size of up to 7 below: 0 then 1000 gives 0x07, -1000 then 32767 gives 0xF7. The last
// nibble is 2, not 0, because the predictor is still below 0 after the drop to -32768.
TEST(SpeakerEncoder, KnownVectors) {
  // Worked by hand from the predictor and step rules.
  const uint16_t words[6] = {0, 1000, static_cast<uint16_t>(-1000), 32767, 0x8000, 0};
  uint8_t out[3] = {};
  wiimote_internal::EncodeSpeakerSamples(words, 6, true, out);
  EXPECT_EQ(out[0], 0x07);
  EXPECT_EQ(out[1], 0xF7);
  EXPECT_EQ(out[2], 0xF2);
  // Unsigned samples are centred on 32768 first; an odd count leaves the
  // last low nibble empty.
  const uint16_t unsignedWords[3] = {32768, 33768, 32768 - 1000};
  // Filled with 0xFF, so an empty low nibble must have been written as 0 and not just left alone.
  uint8_t out2[2] = {0xFF, 0xFF};
  // Centred, these are 0, 1000 and -1000, the start of the signed run above, so the nibbles 0, 7
  // and F come out again.
  wiimote_internal::EncodeSpeakerSamples(unsignedWords, 3, false, out2);
  EXPECT_EQ(out2[0], 0x07);
  EXPECT_EQ(out2[1], 0xF0);
}

TEST(SpeakerEncoder, RateTable) {
  const int rates[10] = {0, 4200, 3920, 3640, 3360, 3130, 2940, 2760, 2610, 2470};
  // Index 0 and indexes outside the table give 0, which stands for no rate.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Wiimote::SpeakerRate(i), rates[i]);
  EXPECT_EQ(Wiimote::SpeakerRate(10), 0);
  EXPECT_EQ(Wiimote::SpeakerRate(-1), 0);
}

// WAV numbers are little-endian; writing them byte by byte gives the same file on any host.
void Put16(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<int>(v & 0xFFFF));
  Put16(s, static_cast<int>(v >> 16));
}

// The defaults describe a file the loader accepts: mono, 16 bits, 4,200 Hz, four samples. A test
// changes just the fields it is about. -1 in subFormat or dataSizeOverride means not set.
struct WavSpec {
  int format = 1, channels = 1, rate = 4200, blockAlign = 2, bits = 16;
  int subFormat = -1;       // extensible form when set
  bool extraChunk = false;  // an odd-sized chunk before the samples
  bool dataFirst = false;
  int samples = 4;
  int dataSizeOverride = -1;
};

std::string MakeWav(const WavSpec& w) {
  std::string fmt;
  // 0xFFFE marks the extensible form, where the real format stands at the start of the sub-format
  // id.
  Put16(fmt, w.subFormat >= 0 ? 0xFFFE : w.format);
  Put16(fmt, w.channels);
  Put32(fmt, static_cast<uint32_t>(w.rate));
  Put32(fmt, static_cast<uint32_t>(w.rate * w.blockAlign));
  Put16(fmt, w.blockAlign);
  Put16(fmt, w.bits);
  if (w.subFormat >= 0) {
    // 22 more bytes follow: two for the valid bits, four for the channel mask and 16 for the
    // sub-format id. The last 14 of the id are filler, and the PCM row is still accepted, so the
    // loader goes by the first two.
    Put16(fmt, 22);
    Put16(fmt, 16);
    Put32(fmt, 4);
    Put16(fmt, w.subFormat);
    fmt += std::string(14, '\x01');
  }
  std::string body = "WAVE";
  std::string fmtChunk = "fmt ";
  Put32(fmtChunk, static_cast<uint32_t>(fmt.size()));
  fmtChunk += fmt;
  std::string dataChunk = "data";
  Put32(dataChunk, static_cast<uint32_t>(w.dataSizeOverride >= 0 ? w.dataSizeOverride : w.samples * 2));
  for (int i = 0; i < w.samples; ++i) Put16(dataChunk, i * 1000);
  if (w.dataFirst) body += dataChunk;
  body += fmtChunk;
  // The chunk gives its size as 3, and a pad byte follows that the size does not count; a loader
  // that skipped 3 bytes would look for the next chunk one byte early. The length 12 keeps the
  // zero bytes in the string.
  if (w.extraChunk) body += std::string("LIST\x03\0\0\0abc\0", 12);
  if (!w.dataFirst) body += dataChunk;
  std::string file = "RIFF";
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

TEST(SpeakerWav, AcceptsMonoSixteenBitAtSpeakerRatesOnly) {
  struct Case {
    const char* name;
    WavSpec spec;
    bool ok;
    int rateIndex;
    uint32_t samples;
  };
  // Applies one change to a default WavSpec, so a row shows only what sets it apart.
  auto spec = [](auto change) {
    WavSpec w;
    change(w);
    return w;
  };
  const Case cases[] = {
      {"4,200 Hz", WavSpec{}, true, 1, 4},
      {"4,250 Hz taken as 4,200", spec([](WavSpec& w) { w.rate = 4250; }), true, 1, 4},
      {"4,350 Hz refused", spec([](WavSpec& w) { w.rate = 4350; }), false, 0, 0},
      {"2,470 Hz", spec([](WavSpec& w) { w.rate = 2470; }), true, 9, 4},
      {"stereo", spec([](WavSpec& w) { w.channels = 2; w.blockAlign = 4; }), false, 0, 0},
      {"8-bit", spec([](WavSpec& w) { w.bits = 8; w.blockAlign = 1; }), false, 0, 0},
      {"float", spec([](WavSpec& w) { w.format = 3; }), false, 0, 0},
      {"block align 0", spec([](WavSpec& w) { w.blockAlign = 0; }), false, 0, 0},
      {"extensible PCM", spec([](WavSpec& w) { w.subFormat = 1; }), true, 1, 4},
      {"extensible float", spec([](WavSpec& w) { w.subFormat = 3; }), false, 0, 0},
      {"odd chunk skipped", spec([](WavSpec& w) { w.extraChunk = true; }), true, 1, 4},
      {"samples before the format", spec([](WavSpec& w) { w.dataFirst = true; }), false, 0, 0},
      {"short data uses what is there", spec([](WavSpec& w) { w.dataSizeOverride = 200; }), true, 1, 4},
      {"no samples", spec([](WavSpec& w) { w.samples = 0; }), false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string wav = MakeWav(c.spec);
    WiimoteSample sample;
    EXPECT_EQ(wiimote_ParseSpeakerWav(reinterpret_cast<const uint8_t*>(wav.data()), wav.size(), sample),
              c.ok);
    // A refused file leaves the fresh sample with rate index 0 and no samples.
    EXPECT_EQ(sample.rateIndex, c.rateIndex);
    EXPECT_EQ(sample.samples, c.samples);
    if (c.ok) {
      EXPECT_EQ(sample.data.size(), (c.samples + 1) / 2);
    }
  }
  WiimoteSample sample;
  // The length of 12 is enough for the header; the form type WAVX is what gets it refused.
  EXPECT_FALSE(wiimote_ParseSpeakerWav(reinterpret_cast<const uint8_t*>("RIFF\0\0\0\0WAVX"), 12, sample));
  EXPECT_FALSE(wiimote_ParseSpeakerWav(nullptr, 0, sample));
}

TEST(SpeakerWav, FilesOnDisk) {
  std::string wavName = testing::TempDir() + "wiimote_speaker.wav";
  std::string rawName = testing::TempDir() + "wiimote_speaker.raw";
  std::string wav = MakeWav(WavSpec{});
  FILE* f = std::fopen(wavName.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(wav.data(), 1, wav.size(), f);
  std::fclose(f);
  f = std::fopen(rawName.c_str(), "wb");
  ASSERT_TRUE(f);
  // The count is given because the data starts with a zero byte. Low byte first, 0x00, 0x80 is
  // 32768.
  std::fwrite("\x00\x80\xE8", 1, 3, f);  // 32768, then a lone low byte
  std::fclose(f);

  WiimoteSample sample;
  EXPECT_TRUE(Wiimote::LoadSpeakerWav(wavName.c_str(), sample));
  EXPECT_EQ(sample.samples, 4u);
  EXPECT_FALSE(Wiimote::LoadSpeakerWav("/nonexistent/speaker.wav", sample));
  EXPECT_TRUE(Wiimote::LoadSpeakerRaw(rawName.c_str(), false, 2, sample));
  // The lone byte still counts as a sample; the two nibbles share one data byte.
  EXPECT_EQ(sample.samples, 2u);
  EXPECT_EQ(sample.rateIndex, 2);
  ASSERT_EQ(sample.data.size(), 1u);
  EXPECT_EQ(sample.data[0] >> 4, 0);  // 32768 unsigned is silence
  EXPECT_FALSE(Wiimote::LoadSpeakerRaw(rawName.c_str(), true, 0, sample));  // no rate
  std::remove(wavName.c_str());
  std::remove(rawName.c_str());
}

using SpeakerTest = RemoteTest;

TEST_F(SpeakerTest, ASampleOf41GoesAsTwentyBytesThenOne) {
  Connect();
  WiimoteSample sample;
  sample.samples = 41;
  sample.rateIndex = 1;
  // 41 samples take 21 bytes, two to a byte and rounded up. The values 1 to 21 show the order and
  // cannot be mistaken for zero padding.
  for (int i = 0; i < 21; ++i) sample.data.push_back(static_cast<uint8_t>(i + 1));
  ASSERT_TRUE(wiimote.PlaySample(sample, 0x40));
  // The read thread asks for the status again only once the sample's end
  // has turned the speaker off; from then on the speaker thread sends
  // nothing more, so the count below is final.
  ASSERT_TRUE(WaitUntil(
      [&] {
        size_t reports = 0;
        // A status request counts as the end only after two data reports; an earlier one is passed
        // over.
        for (const FakeSentReport& r : remote.Sent()) {
          if (r.bytes[0] == 0x18) ++reports;
          if (r.bytes[0] == 0x15 && reports >= 2) return true;
        }
        return false;
      },
      10000));
  std::vector<FakeSentReport> data = remote.SentWithId(0x18);
  ASSERT_EQ(data.size(), 2u);
  // The length sits in the top five bits of the byte, so 20 is sent as 0xA0.
  EXPECT_EQ(data[0].bytes[1], 20 << 3);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(data[0].bytes[2 + i], i + 1);
  EXPECT_EQ(data[1].bytes[1], 1 << 3);
  EXPECT_EQ(data[1].bytes[2], 21);
  EXPECT_EQ(data[1].bytes[3], 0);

  // The configuration that came first.
  std::vector<std::vector<uint8_t>> expected = {
      Bytes(Report{0x14, 0x04}),
      Bytes(Report{0x19, 0x04}),
      Bytes(Report{0x16, 0x04, 0xA2, 0x00, 0x09, 0x01, 0x01}),
      Bytes(Report{0x16, 0x04, 0xA2, 0x00, 0x01, 0x01, 0x08}),
      Bytes(Report{0x16, 0x04, 0xA2, 0x00, 0x01, 0x07, 0x00, 0x00, 0x00, 11, 0x40, 0x00, 0x00}),
      Bytes(Report{0x16, 0x04, 0xA2, 0x00, 0x08, 0x01, 0x01}),
      Bytes(Report{0x19, 0x00}),
  };
  std::vector<FakeSentReport> sent = remote.Sent();
  ASSERT_GE(sent.size(), expected.size());
  // The speaker is switched on and muted, then its registers are written, and the mute is lifted
  // last. Only the start of the list is compared, because the data reports come after it.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sent[i].bytes, expected[i]) << i;
}

TEST_F(SpeakerTest, ToneRepeatsUntilTheSpeakerGoesOff) {
  Connect();
  ASSERT_TRUE(wiimote.PlayTone(1, 0x40));
  ASSERT_TRUE(WaitUntil([&] { return remote.SentWithId(0x18).size() >= 3; }));
  std::vector<uint8_t> tone = Bytes(Report{0x18, 0xA0});
  // 0xA0 is 20 << 3, a full report, so bytes 2 to 21 carry the tone.
  for (int i = 2; i < 22; ++i) tone[i] = 0xC3;
  EXPECT_EQ(remote.SentWithId(0x18)[0].bytes, tone);
  size_t configured = remote.SentWithId(0x14).size();
  EXPECT_TRUE(wiimote.PlayTone(1, 0x40));  // the running tone: nothing new
  // An unchanged number of 0x14 reports shows that the second PlayTone did not configure the
  // speaker again.
  EXPECT_EQ(remote.SentWithId(0x14).size(), configured);
  // Rate 10 lies past the end of the table; the next call is refused for its volume of 0.
  EXPECT_FALSE(wiimote.PlayTone(10, 0x40));
  EXPECT_FALSE(wiimote.PlayTone(1, 0));
  wiimote.SetSpeaker(false);
  // Disconnect waits for the speaker thread: everything it sent is recorded.
  // Past the speaker's switch-off only the one report already under way may
  // follow.
  wiimote.Disconnect();
  std::vector<FakeSentReport> sent = remote.Sent();
  // The size of the list stands for not found, which the ASSERT_LT below catches. The loop keeps
  // the last switch-off, as later ones overwrite earlier ones.
  size_t off = sent.size();
  for (size_t i = 0; i < sent.size(); ++i)
    if (sent[i].bytes[0] == 0x14 && sent[i].bytes[1] == 0x00) off = i;
  ASSERT_LT(off, sent.size());
  size_t tonesAfter = 0;
  for (size_t i = off; i < sent.size(); ++i) tonesAfter += sent[i].bytes[0] == 0x18;
  EXPECT_LE(tonesAfter, 1u);
  EXPECT_EQ(remote.SentWithId(0x19).back().bytes[1], 0x04);  // muted
}

TEST_F(SpeakerTest, RumbleForSwitchesItselfOff) {
  Connect();
  wiimote.RumbleFor(20);
  // Rumble on and rumble off both go out as status requests, so two 0x15 reports cover the whole
  // run: bit 0 set in the first and clear in the second.
  ASSERT_TRUE(WaitUntil([&] { return remote.SentWithId(0x15).size() >= 2; }));
  std::vector<FakeSentReport> status = remote.SentWithId(0x15);
  EXPECT_EQ(status[0].bytes[1], 0x01);
  EXPECT_EQ(status[1].bytes[1], 0x00);
}

}  // namespace
