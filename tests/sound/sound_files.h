// Makers of the sound-effect file forms for the tests: WAV (with optional
// extra chunks and a "smpl" loop), ".tix" and the raw 8-bit form.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace soundfiles {

// Shifts rather than copies memory, so the order is low byte first on any host: 0x12345678 is
// appended as 78 56 34 12.
inline void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
// Appends exactly four characters and no terminator, so id must hold at least four; "fmt " needs
// its trailing space.
inline void PutId(std::vector<uint8_t>* out, const char* id) { out->insert(out->end(), id, id + 4); }

// The size field is the caller's number, not body.size(), so a header can disagree with the bytes
// that follow it.
inline void Chunk(std::vector<uint8_t>* out, const char* id, const std::vector<uint8_t>& body, uint32_t size) {
  PutId(out, id);
  Put32(out, size);
  out->insert(out->end(), body.begin(), body.end());
}

// The fields are independent: after a change to channels or bits, blockAlign must be set to match
// by hand.
struct Fmt {
  uint16_t tag = 1, channels = 1;
  uint32_t rate = 22050;
  uint16_t blockAlign = 2, bits = 16;
};

inline std::vector<uint8_t> FmtBody(const Fmt& f) {
  std::vector<uint8_t> b;
  Put16(&b, f.tag);
  Put16(&b, f.channels);
  Put32(&b, f.rate);
  // Bytes per second; the defaults give 22050 * 2 = 44100.
  Put32(&b, f.rate * f.blockAlign);
  Put16(&b, f.blockAlign);
  Put16(&b, f.bits);
  return b;
}

// Fifteen words, 60 bytes: nine of header, then six for the single loop. The type lands at byte
// 40, start at 44 and end at 48.
inline std::vector<uint8_t> SmplBody(uint32_t type, uint32_t start, uint32_t end) {
  std::vector<uint8_t> b;
  for (int i = 0; i < 7; ++i) Put32(&b, 0);
  Put32(&b, 1);  // loop count
  Put32(&b, 0);  // sampler data
  Put32(&b, 0);  // cue
  Put32(&b, type);
  Put32(&b, start);
  Put32(&b, end);
  Put32(&b, 0);
  Put32(&b, 0);
  return b;
}

// RIFF/WAVE around the chunks given as (id, body) pairs in order.
inline std::vector<uint8_t> Riff(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> body;
  PutId(&body, "WAVE");
  for (const auto& c : chunks) Chunk(&body, c.first.c_str(), c.second, static_cast<uint32_t>(c.second.size()));
  std::vector<uint8_t> out;
  PutId(&out, "RIFF");
  // Counts "WAVE" but not "RIFF" or this field: with no chunks it is 4 in a 12-byte result.
  Put32(&out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  for (int16_t s : samples) Put16(&b, static_cast<uint16_t>(s));
  return b;
}

// A mono 16-bit WAV of the samples, with a "smpl" loop when type >= 0.
inline std::vector<uint8_t> Wav16(const std::vector<int16_t>& samples, uint32_t rate = 22050, int loopType = -1,
                                  uint32_t loopStart = 0, uint32_t loopEnd = 0) {
  Fmt f;
  f.rate = rate;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks = {{"fmt ", FmtBody(f)}, {"data", Pcm16(samples)}};
  if (loopType >= 0) chunks.push_back({"smpl", SmplBody(static_cast<uint32_t>(loopType), loopStart, loopEnd)});
  return Riff(chunks);
}

inline std::vector<int16_t> Ramp(size_t n, int step = 37) {
  std::vector<int16_t> v(n);
  // Climbs from -10000 and wraps below 10000: with step 37, sample 540 is 9980 and sample 541 is
  // -9983.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>((static_cast<int>(i) * step) % 20000 - 10000);
  return v;
}

// ".tix": header words, then stored bytes (stored given or the layout size).
inline std::vector<uint8_t> Tix(uint32_t length, uint32_t loop, uint32_t num, uint32_t den, uint32_t loopStart,
                                uint32_t loopEnd, int64_t storedOverride = -1, size_t bytesPresent = SIZE_MAX) {
  // Both divisions round down: length 100 gives 60 + 2 * 4 = 68, and length 0 still gives 14.
  uint32_t layout = (length + 20) / 2 + (length / 64 + 1) * 4;
  // An override of 0 counts as given; only a negative one selects the layout size.
  uint32_t stored = storedOverride >= 0 ? static_cast<uint32_t>(storedOverride) : layout;
  std::vector<uint8_t> out = {1, 1, 1, 1};
  Put32(&out, 0);
  Put32(&out, stored);
  Put32(&out, length);
  Put32(&out, loop);
  Put32(&out, num);
  Put32(&out, den);
  Put32(&out, loopStart);
  Put32(&out, loopEnd);
  // Changes only the bytes appended after the 36-byte header, so a file can be cut short while its
  // stored field stays the same.
  size_t data = bytesPresent == SIZE_MAX ? stored : bytesPresent;
  for (size_t i = 0; i < data; ++i) out.push_back(static_cast<uint8_t>(i * 7));
  return out;
}

// length goes into the header unchecked against present, the number of bytes that really follow.
inline std::vector<uint8_t> Raw8(uint32_t length, size_t present) {
  std::vector<uint8_t> out;
  Put32(&out, length);
  Put32(&out, 0x004000D6u);
  for (size_t i = 0; i < present; ++i) out.push_back(static_cast<uint8_t>(i * 3));
  return out;
}

}  // namespace soundfiles
