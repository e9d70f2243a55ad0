// Compressing a 1024 x 1024 picture to DXT1 and to ETC1 (each quality), with
// the RMS error of the decoded result against the source as a counter; and
// libsquish's DXT1 compressor beside ours when the build found it.
#include "bench/bench_smoke.h"
#include <benchmark/benchmark.h>

#include <cstdio>

#include <cmath>
#include <cstring>
#include <vector>

#include "picture/codecs.h"
#include "picture/etc1.h"
#include "picture/picture.h"

#ifdef VIVAR_HAVE_SQUISH
#include <squish.h>
#endif

namespace {

// 1024 when measuring; the smoke run a small picture.
const int kSide = bench_SmokeSize(1024, 128);

// Bytes R, G, B, A: smooth gradients, fine stripes, hard edges and noise,
// something of what texture pictures hold.
const std::vector<uint8_t>& Source() {
  // Built on the first call, which each benchmark makes before its timed loop. The seed is fixed,
  // so every codec and every run gets the same pixels for a given side.
  static const std::vector<uint8_t> px = [] {
    std::vector<uint8_t> p(size_t(kSide) * kSide * 4);
    uint32_t seed = 99;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        seed = seed * 1664525u + 1013904223u;
        // The top four bits give 0 to 15, so the noise is -8 to 7. The low bits of such a
        // generator repeat after short periods and would show as a pattern.
        const int noise = int(seed >> 28) - 8;
        const double wave = 40.0 * std::sin(x * 0.05) * std::cos(y * 0.03);
        // A checkerboard of 96 x 80 cells. Both sizes are multiples of 4, so the hard edges fall
        // between the codecs' 4 x 4 blocks and not inside them.
        const bool edge = ((x / 96) + (y / 80)) & 1;
        uint8_t* q = &p[(size_t(y) * kSide + x) * 4];
        auto clamp = [](double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
        // The sum can leave the byte range, hence the clamp: at most about 204.6 + 40 + 7 + 50 =
        // 301.6, which becomes 255, and at least about -48, which becomes 0.
        q[0] = clamp(x * 0.2 + wave + noise + (edge ? 50 : 0));
        q[1] = clamp(y * 0.2 + 60 - wave + noise);
        q[2] = clamp((x + y) * 0.1 + (edge ? 0 : 90) + noise);
        q[3] = 255;
      }
    return p;
  }();
  return px;
}

// Averages over red, green and blue and leaves out alpha, so a decoder need not fill it. An error
// of 3 in every channel gives 3; the same error in one channel alone gives about 1.73. Both
// buffers must have the same size and not be empty.
double Rms(const std::vector<uint8_t>& a, const std::vector<uint8_t>& rgbaB) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    for (int c = 0; c < 3; ++c) sum += std::pow(double(a[i + c]) - rgbaB[i + c], 2);
  return std::sqrt(sum / (double(a.size()) / 4 * 3));
}

// Holds the picture library's memory. The size is asked for first, with no memory given, then the
// block is allocated and passed to picInit. The library works in that block, so the object has to
// stay alive while it is in use; its user makes it static.
struct Library {
  std::vector<uint8_t> block;
  Library() {
    picSettings s{static_cast<uint32_t>(kSide), static_cast<uint32_t>(kSide), 4, 0, nullptr};
    picGetBufferSize(&s);
    block.resize(s.bufferSize);
    s.memory = block.data();
    picInit(&s);
  }
};

// Only the compression is timed. The error is worked out once after the loop, from the blocks of
// the last pass. DXT1 stores 8 bytes for 16 pixels, so the output is half a byte per pixel:
// 524,288 bytes at side 1024.
void BM_Dxt1Compress(benchmark::State& state) {
  static Library library;
  const std::vector<uint8_t>& src = Source();
  std::vector<uint8_t> blocks(size_t(kSide) * kSide / 2);
  for (auto _ : state) {
    picCompressDxt(4, kSide, kSide, src.data(), 1, blocks.data());
    benchmark::DoNotOptimize(blocks.data());
  }
  std::memcpy(picWorkBuffer(), blocks.data(), blocks.size());
  picImage r{};
  r.format = PIC_FMT_DXT1, r.width = kSide, r.height = kSide, r.depth = 1, r.bytesPerPixel = 1;
  r.pixels = picWorkBuffer();
  std::vector<uint32_t> words(size_t(kSide) * kSide);
  picDecodeDxt1(&r, words.data());
  std::vector<uint8_t> back(src.size());
  // The decoder's words hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00FF8040
  // becomes the bytes 255, 128, 64. Alpha stays 0, which Rms does not read.
  for (size_t i = 0; i < words.size(); ++i)
    back[i * 4] = uint8_t(words[i] >> 16), back[i * 4 + 1] = uint8_t(words[i] >> 8), back[i * 4 + 2] = uint8_t(words[i]);
  state.counters["rms"] = Rms(back, src);
#ifdef VIVAR_HAVE_SQUISH
  // The same blocks through libsquish's decoder, which widens 5-6-5 by
  // repeating the top bits: the error of the blocks themselves.
  squish::DecompressImage(back.data(), kSide, kSide, blocks.data(), squish::kDxt1);
  state.counters["rms_squish_decoder"] = Rms(back, src);
#endif
}
BENCHMARK(BM_Dxt1Compress)->Unit(benchmark::kMillisecond);

void BM_Etc1Compress(benchmark::State& state) {
  const std::vector<uint8_t>& src = Source();
  picEtc1Init();
  const picEtc1PackParams params{int(state.range(0))};
  std::vector<uint8_t> blocks(size_t(kSide) * kSide / 2);
  // Compresses the picture block by block, left to right and top to bottom, copying four rows of
  // 16 bytes into px for each. At side 1024 a row has 256 blocks, so the one at bx 8, by 4 is
  // number 258 and starts at byte 2064. The side must be a multiple of 4, or the copies would run
  // past the picture's edge.
  auto run = [&] {
    uint8_t* out = blocks.data();
    uint8_t px[64];
    for (int by = 0; by < kSide; by += 4)
      for (int bx = 0; bx < kSide; bx += 4, out += 8) {
        for (int y = 0; y < 4; ++y) std::memcpy(px + y * 16, &src[(size_t(by + y) * kSide + bx) * 4], 16);
        picEtc1CompressBlock(out, px, &params);
      }
  };
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(blocks.data());
  }
  std::vector<uint8_t> back(src.size());
  const uint8_t* in = blocks.data();
  // Must walk the blocks in the same order as run, as the stream carries no positions.
  for (int by = 0; by < kSide; by += 4)
    for (int bx = 0; bx < kSide; bx += 4, in += 8) {
      uint8_t px[64];
      picEtc1DecompressBlock(in, px, 0);
      for (int y = 0; y < 4; ++y) std::memcpy(&back[(size_t(by + y) * kSide + bx) * 4], px + y * 16, 16);
    }
  state.counters["rms"] = Rms(back, src);
}
// One pass per quality, so each time is that of a single compression and not a mean.
BENCHMARK(BM_Etc1Compress)->Arg(PIC_ETC1_LOW)->Arg(PIC_ETC1_MEDIUM)->Arg(PIC_ETC1_HIGH)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef VIVAR_HAVE_SQUISH
// Takes the fit method as its argument. libsquish reads and writes R, G, B, A bytes, so nothing is
// repacked. Its rms comes from the same decoder as rms_squish_decoder in BM_Dxt1Compress, which
// makes those two the figures to compare.
void BM_SquishDxt1Compress(benchmark::State& state) {
  const std::vector<uint8_t>& src = Source();
  std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(kSide, kSide, squish::kDxt1)));
  const int flags = squish::kDxt1 | int(state.range(0));
  for (auto _ : state) {
    squish::CompressImage(src.data(), kSide, kSide, blocks.data(), flags);
    benchmark::DoNotOptimize(blocks.data());
  }
  std::vector<uint8_t> back(src.size());
  squish::DecompressImage(back.data(), kSide, kSide, blocks.data(), squish::kDxt1);
  state.counters["rms"] = Rms(back, src);
}
BENCHMARK(BM_SquishDxt1Compress)
    ->Arg(squish::kColourRangeFit)
    ->Arg(squish::kColourClusterFit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifndef VIVAR_HAVE_SQUISH
  std::fprintf(stderr, "libsquish was not found at build time (libsquish-dev): its reference is left out\n");
#endif
  benchmark::Initialize(&argc, argv);
  // Has to follow Initialize, which takes the flags it knows out of argv; whatever is left is
  // reported as an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
