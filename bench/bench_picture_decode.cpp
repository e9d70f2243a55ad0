// Decoding a 1024 x 1024 JPEG and PNG through the picture library, and the
// same PNG through LodePNG alone (the library's share is the rest), and a
// 4000 x 3000 photo-like JPEG (4:2:0, quality 85); with libjpeg-turbo's
// headers, each JPEG through libjpeg-turbo as djpeg decodes it ("-dct float
// -nosmooth": float IDCT, plain upsampling) for comparison, the largest
// difference of our pixels from its pixels as a counter, and the ratio of the
// two CPU times after the table (medians of five repetitions in turns). Ours
// includes what the library does with a JPEG beyond decoding: the 32-bit
// picture as well as the 24-bit. Each run decodes once before it is timed:
// the first decode of a process pays the page faults of its buffers (a
// 4000 x 3000 run may be a single decode). Run it pinned, e.g.
//   taskset -c 2 build/bench/bench_picture_decode
#include <benchmark/benchmark.h>
#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/pic_formats.h"
#include "picture/picture.h"
#include "bench/bench_ratio.h"

#ifdef VIVAR_BENCH_LIBJPEG
#include <jpeglib.h>
#endif

namespace {

const uint32_t kLargeWidth = 4000, kLargeHeight = 3000;

std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream f(std::string(VIVAR_SOURCE_DIR) + "/tests/picture/fixtures/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

std::vector<uint8_t>& Library() {
  static std::vector<uint8_t> block = [] {
    picSettings s{kLargeWidth, kLargeHeight, 4, 0, nullptr};
    picGetBufferSize(&s);
    std::vector<uint8_t> b(s.bufferSize);
    s.memory = b.data();
    picInit(&s);
    return b;
  }();
  return block;
}

// The last picture decoded.
picImage Decode(benchmark::State& state, const std::vector<uint8_t>& file, picReader reader) {
  Library();
  picImage r{};
  {
    // Untimed: the buffers' first touch.
    picMemorySource src;
    picInput in = picInputFromMemory(&src, file.data(), uint32_t(file.size()));
    if (!reader(&in, &r, uint32_t(file.size()), 0)) {
      state.SkipWithError("decode failed");
      return r;
    }
  }
  for (auto _ : state) {
    r = picImage{};
    picMemorySource src;
    picInput in = picInputFromMemory(&src, file.data(), uint32_t(file.size()));
    if (!reader(&in, &r, uint32_t(file.size()), 0)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(r.pixels[0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(r.width) * r.height);
  return r;
}

int MaxDifferenceFromLibjpeg(const picImage& r, const std::vector<uint8_t>& file);

void DecodeJpeg(benchmark::State& state, const char* name) {
  const std::vector<uint8_t> file = Fixture(name);
  const picImage r = Decode(state, file, picReadJpeg);
#ifdef VIVAR_BENCH_LIBJPEG
  if (r.pixels && r.format == PIC_FMT_ARGB32)
    state.counters["max_diff_vs_libjpeg"] = MaxDifferenceFromLibjpeg(r, file);
#else
  (void)r;
#endif
}
void BM_PictureJpeg1024(benchmark::State& state) { DecodeJpeg(state, "bench1024.jpg"); }
void BM_PictureJpeg4000x3000(benchmark::State& state) { DecodeJpeg(state, "bench4000x3000.jpg"); }
void BM_PicturePng1024(benchmark::State& state) { Decode(state, Fixture("bench1024.png"), picReadPng); }

void BM_LodePngAlone1024(benchmark::State& state) {
  const std::vector<uint8_t> file = Fixture("bench1024.png");
  {
    // Untimed, as for ours.
    unsigned char* out = nullptr;
    unsigned w = 0, h = 0;
    lodepng_decode_memory(&out, &w, &h, file.data(), file.size(), LCT_RGBA, 8);
    std::free(out);
  }
  for (auto _ : state) {
    unsigned char* out = nullptr;
    unsigned w = 0, h = 0;
    if (lodepng_decode_memory(&out, &w, &h, file.data(), file.size(), LCT_RGBA, 8))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}

#ifdef VIVAR_BENCH_LIBJPEG
// Decodes into out, rows of R, G, B.
void LibjpegDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& out) {
  {
    jpeg_decompress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, file.data(), file.size());
    jpeg_read_header(&c, TRUE);
    c.dct_method = JDCT_FLOAT;
    c.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&c);
    while (c.output_scanline < c.output_height) {
      uint8_t* row = out.data() + size_t(c.output_scanline) * c.output_width * 3;
      jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
  }
}

void LibjpegLoop(benchmark::State& state, const char* name, size_t width, size_t height) {
  const std::vector<uint8_t> file = Fixture(name);
  std::vector<uint8_t> out(width * height * 3);
  LibjpegDecode(file, out);  // untimed, as for ours
  for (auto _ : state) {
    LibjpegDecode(file, out);
    benchmark::DoNotOptimize(out[0]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(width * height));
}
void BM_LibjpegTurboFloat1024(benchmark::State& state) { LibjpegLoop(state, "bench1024.jpg", 1024, 1024); }
void BM_LibjpegTurboFloat4000x3000(benchmark::State& state) {
  LibjpegLoop(state, "bench4000x3000.jpg", kLargeWidth, kLargeHeight);
}

// Largest difference per channel between our 32-bit picture and libjpeg-turbo's
// pixels (the tests hold djpeg's output to 3).
int MaxDifferenceFromLibjpeg(const picImage& r, const std::vector<uint8_t>& file) {
  std::vector<uint8_t> ref(size_t(r.width) * r.height * 3);
  LibjpegDecode(file, ref);
  int worst = 0;
  for (size_t i = 0; i < size_t(r.width) * r.height; ++i)
    for (int ch = 0; ch < 3; ++ch) {
      const int d = std::abs(int(r.pixels[i * 4 + 2 - ch]) - int(ref[i * 3 + ch]));
      worst = d > worst ? d : worst;
    }
  return worst;
}
BENCHMARK(BM_LibjpegTurboFloat1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegTurboFloat4000x3000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK(BM_PictureJpeg1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureJpeg4000x3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicturePng1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LodePngAlone1024)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
#ifndef VIVAR_BENCH_LIBJPEG
  std::fprintf(stderr, "libjpeg-turbo was not found at build time (libjpeg62-turbo-dev): the JPEG reference is left out\n");
#endif
  return benchratio::Main(argc, argv,
                          {{"BM_PictureJpeg1024", "BM_LibjpegTurboFloat1024", "JPEG 1024 x 1024"},
                           {"BM_PictureJpeg4000x3000", "BM_LibjpegTurboFloat4000x3000", "JPEG 4000 x 3000"},
                           {"BM_PicturePng1024", "BM_LodePngAlone1024", "PNG 1024 x 1024"}},
                          // The machine's load changes over a run: both sides
                          // are timed in turns and the medians compared.
                          {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true"});
}
