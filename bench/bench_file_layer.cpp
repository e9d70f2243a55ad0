// Reading a 1 MB file through the file layer: from disk, from a stored
// archive and from a packed archive, in 4 KB pieces; and building a packed
// archive of it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/archive_builder.h"
#include "core/files/file_layer.h"

namespace {
constexpr uint32_t kSize = 1 << 20;

// Builds the source file and both archives once, in a folder named after the process id so that
// two runs at the same time do not share files. The folder goes when the program ends.
struct Setup {
  std::string dir;
  std::vector<uint8_t> memory;
  Setup() {
    dir = (std::filesystem::temp_directory_path() / ("bench_file_layer_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir + "/src");
    std::vector<uint8_t> data(kSize);
    uint32_t x = 1;
    for (uint32_t i = 0; i < kSize; ++i) {
      x = x * 1664525u + 1013904223u;
      // The first term stays the same for 50 bytes, the second adds 0 to 7 from the top three bits
      // of x. At i = 120 the first is 120 / 50 = 2, so the byte is between 2 and 9.
      data[i] = static_cast<uint8_t>((i / 50) % 13 + (x >> 29));  // compresses about 2:1
    }
    std::FILE* f = std::fopen((dir + "/src/big.bin").c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    // The check fills in memorySize, so it must run before the buffer is sized. The buffer is a
    // member because the file layer still uses it after the constructor returns.
    vrBigFileSettings s = {2048, 2, {2048, 2048}, 40, 0, nullptr};
    vrBigFileCheckSettings(&s);
    memory.assign(s.memorySize, 0);
    s.memory = memory.data();
    vrBigFileInit(&s);
    vrBigFileCreate((dir + "/packed.data").c_str(), 4);
    vrBigFileAddDir((dir + "/src").c_str(), (dir + "/packed.data").c_str());
    vrBigFileCreateStored((dir + "/stored.data").c_str(), 4);
    vrBigFileAddDirStored((dir + "/src").c_str(), (dir + "/stored.data").c_str());
  }
  ~Setup() { std::filesystem::remove_all(dir); }
};

Setup& Fixture() {
  static Setup s;
  return s;
}

// A null archive mounts nothing. The path opened is the same in each case, so the mount is the
// only difference between the runs.
void ReadWhole(benchmark::State& state, const char* archive) {
  Setup& s = Fixture();
  vrBigFileUnmountAll();
  // Needs no return: after SkipWithError the timed loop makes no pass, and the unmount at the end
  // is still reached.
  if (archive && !vrBigFileMount((s.dir + "/" + archive).c_str())) state.SkipWithError("mount failed");
  const std::string name = s.dir + "/src/big.bin";
  std::vector<uint8_t> buf(4096);
  for (auto _ : state) {
    vrFile f = vrFileOpen(name.c_str());
    for (uint32_t at = 0; at < kSize; at += 4096) benchmark::DoNotOptimize(vrFileRead(buf.data(), 1, 4096, f));
    vrFileClose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
  vrBigFileUnmountAll();
}

void BM_ReadDisk(benchmark::State& state) { ReadWhole(state, nullptr); }
void BM_ReadStoredArchive(benchmark::State& state) { ReadWhole(state, "stored.data"); }
void BM_ReadPackedArchive(benchmark::State& state) { ReadWhole(state, "packed.data"); }

void BM_BuildPackedArchive(benchmark::State& state) {
  Setup& s = Fixture();
  const std::string archive = s.dir + "/build.data";
  for (auto _ : state) {
    vrBigFileCreate(archive.c_str(), 4);
    benchmark::DoNotOptimize(vrBigFileAddDir((s.dir + "/src").c_str(), archive.c_str()));
  }
  // Counts the source bytes of each pass, not the bytes of the archive written.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}

BENCHMARK(BM_ReadDisk);
BENCHMARK(BM_ReadStoredArchive);
BENCHMARK(BM_ReadPackedArchive);
BENCHMARK(BM_BuildPackedArchive);
}  // namespace

BENCHMARK_MAIN();
