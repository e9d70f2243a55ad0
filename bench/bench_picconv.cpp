// picconv as a whole process beside djpeg (libjpeg-turbo's command-line
// decoder: float inverse DCT, plain upsampling, TGA output; Debian's
// libjpeg-turbo-progs) turning the same JPEG into a TGA file. Each iteration
// starts the program and waits for it; its time is the child's CPU time
// (user + system, the kernel's account of the finished process), and its
// peak resident memory is a counter beside the picture's own pixel bytes.
// Pictures: the 1024 x 1024 test fixture and a 4000 x 3000 one drawn by
// ImageMagick's convert from a plasma pattern into a temporary folder. The
// two programs run in turns (random interleaving over the repetitions) and
// the ratio of the medians follows the table. Run it pinned, e.g.
// taskset -c 2 build/bench/bench_picconv.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/bench_ratio.h"

namespace {

struct Picture {
  const char* label;
  int width, height;
};
const Picture kPictures[] = {{"1024x1024", 1024, 1024}, {"4000x3000", 4000, 3000}};

// The temporary folder of this run, made once.
const std::string& Folder() {
  static std::string folder = [] {
    char name[] = "/tmp/vivar_bench_picconv_XXXXXX";
    const char* made = mkdtemp(name);
    return std::string(made ? made : "");
  }();
  return folder;
}

// Runs argv (searched on PATH), its standard output to outPath; true when
// it exited with status 0. *cpu gets its user + system seconds, *peakKb its
// largest resident size.
bool RunChild(const std::vector<std::string>& args, const std::string& outPath, double* cpu, long* peakKb) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_WRONLY);
    if (out < 0 || null < 0) _exit(126);
    dup2(out, 1);
    dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage = {};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  *cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  *peakKb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The JPEG for a picture, made on first use; "" when it cannot be had.
std::string Jpeg(const Picture& p) {
  if (p.width == 1024) return VIVAR_SOURCE_DIR "/tests/picture/fixtures/bench1024.jpg";
  if (Folder().empty()) return "";
  const std::string path = Folder() + "/plasma_" + p.label + ".jpg";
  if (access(path.c_str(), R_OK) == 0) return path;
  double cpu;
  long peak;
  const std::string size = std::to_string(p.width) + "x" + std::to_string(p.height);
  if (!RunChild({"convert", "-size", size, "-seed", "7", "plasma:fractal", "-quality", "90", path}, "/dev/null", &cpu,
                &peak))
    return "";
  return path;
}

void Convert(benchmark::State& state, const Picture& p, bool ours) {
  const std::string in = Jpeg(p);
  if (in.empty()) {
    state.SkipWithError("no test picture (ImageMagick's convert makes the large one)");
    return;
  }
  const std::string out = Folder() + (ours ? "/picconv_" : "/djpeg_") + p.label + ".tga";
  const std::vector<std::string> args =
      ours ? std::vector<std::string>{VIVAR_PICCONV, in, out}
           : std::vector<std::string>{"djpeg", "-dct", "float", "-nosmooth", "-targa", in};
  long peakKb = 0;
  for (auto _ : state) {
    double cpu = 0;
    long peak = 0;
    if (!RunChild(args, ours ? "/dev/null" : out, &cpu, &peak)) {
      state.SkipWithError(ours ? "picconv failed" : "djpeg failed (Debian's libjpeg-turbo-progs has it)");
      return;
    }
    state.SetIterationTime(cpu);
    if (peak > peakKb) peakKb = peak;
  }
  state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024;
  state.counters["pixels_MB"] = static_cast<double>(p.width) * p.height * 3 / (1024 * 1024);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<benchratio::Pair> pairs;
  static std::vector<std::string> names, labels;
  for (const Picture& p : kPictures) {
    for (bool ours : {true, false}) {
      const std::string name = std::string(ours ? "BM_Picconv/" : "BM_Djpeg/") + p.label;
      benchmark::RegisterBenchmark(name.c_str(), [p, ours](benchmark::State& s) { Convert(s, p, ours); })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(5);
      names.push_back(name + "/iterations:5/manual_time");
    }
  }
  for (const Picture& p : kPictures) labels.push_back(std::string("picconv / djpeg CPU at ") + p.label);
  for (size_t i = 0; i + 1 < names.size(); i += 2)
    pairs.push_back({names[i].c_str(), names[i + 1].c_str(), labels[i / 2].c_str(),
                     "CPU time of each program's process (user + system)"});
  const int status = benchratio::Main(argc, argv, pairs,
                                      {"--benchmark_repetitions=5", "--benchmark_enable_random_interleaving=true",
                                       "--benchmark_report_aggregates_only=true"});
  std::error_code error;
  if (!Folder().empty()) std::filesystem::remove_all(Folder(), error);
  return status;
}
