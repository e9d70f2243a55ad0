// Parameter lists and parameter files: fields come from a preallocated pool
// (no allocator call per field), and a binary file's fields are used where
// they lie. The std::map figures are a point of comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/params/param_file.h"

namespace {

void BM_ParamParseAndRelease(benchmark::State& state) {
  core_ParamPoolInit(1000, 1);
  for (auto _ : state) {
    core_cParam p("PosX=100 PosY=200 Width=64 Height=32 Fonte=Main Text=Hello");
    benchmark::DoNotOptimize(p.GetInt("Height", 0));
  }
}
BENCHMARK(BM_ParamParseAndRelease);

void BM_StdMapParseAndRelease(benchmark::State& state) {
  for (auto _ : state) {
    std::map<std::string, std::string> m;
    const char* pairs[][2] = {{"PosX", "100"}, {"PosY", "200"}, {"Width", "64"},
                              {"Height", "32"}, {"Fonte", "Main"}, {"Text", "Hello"}};
    for (auto& kv : pairs) m[kv[0]] = kv[1];
    benchmark::DoNotOptimize(std::atoi(m["Height"].c_str()));
  }
}
BENCHMARK(BM_StdMapParseAndRelease);

// A binary file of one branch with n leaves of 16 bytes each.
std::vector<unsigned char> BinaryFile(int n) {
  auto header = [](const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& kv : fields) {
      std::string e(4, '\0');
      e += kv.first + '\0' + kv.second + '\0';
      while (e.size() % 4) e += '\0';
      uint32_t d = static_cast<uint32_t>(e.size());
      std::memcpy(&e[0], &d, 4);
      out += e;
    }
    return out + std::string(4, '\0');
  };
  std::string leaves;
  for (int i = 0; i < n; ++i)
    leaves += header({{"_Size", "16"}, {"_Name", "Frame" + std::to_string(i)}, {"_Type", "1"}}) + std::string(16, 'x');
  std::string file = std::string("_Version_=2.0 _Pad=4 _NbNode=0   ") + '\0';
  file += header({{"_Size", std::to_string(leaves.size())}, {"_Name", "Root"}}) + leaves;
  return std::vector<unsigned char>(file.begin(), file.end());
}

void BM_ParamFileLoadBinary(benchmark::State& state) {
  core_ParamPoolInit(1000, 1);
  std::vector<unsigned char> bytes = BinaryFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    core_cParamFile file;
    file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 1);
    benchmark::DoNotOptimize(file.GetRoot()->GetFirstChild()->Count("Frame7", 0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParamFileLoadBinary)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
