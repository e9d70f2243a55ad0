// Input reports parsed per second by a remote's parser (the read thread's
// work per report): the richest report, 0x37 with the camera in basic mode
// and a Nunchuk, and 0x33 with the camera in extended mode.
#include <benchmark/benchmark.h>

#include <cstring>

#include "wiimote/wiimote.h"

namespace {

struct Bytes22 {
  uint8_t b[Wiimote::ReportSize];
};

Bytes22 Make(std::initializer_list<int> bytes) {
  Bytes22 r{};
  int i = 0;
  for (int v : bytes) r.b[i++] = static_cast<uint8_t>(v);
  return r;
}

// A remote that answered, with its camera in the mode of `type`.
void Prepare(Wiimote& w, int type, bool nunchuk) {
  Bytes22 status = Make({0x20, 0, 0, nunchuk ? 0x02 : 0x00, 0, 0, 0x64});
  w.ParseReport(status.b);
  w.ParseReport(Make({0x21, 0, 0, 0x60, 0x00, 0x16, 0x80, 0x80, 0x80, 0, 0x9A, 0x9A, 0x9A}).b);
  if (nunchuk) {
    w.ParseReport(Make({0x21, 0, 0, 0x50, 0x00, 0xFA, 0, 0, 0xA4, 0x20, 0, 0}).b);
    w.ParseReport(Make({0x21, 0, 0, 0xF0, 0x00, 0x20, 0x80, 0x80, 0x80, 0, 0xB3, 0xB3, 0xB3, 0,
                        0xE0, 0x20, 0x80, 0xE0, 0x20, 0x80, 0, 0}).b);
  }
  w.SetReportType(type, 0);
  w.RefreshState();
}

// Two reports that differ in every part, so each parse changes the state.
void Run(benchmark::State& state, Wiimote& w, const Bytes22 (&reports)[2]) {
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.ParseReport(reports[i].b));
    i ^= 1;
  }
  benchmark::DoNotOptimize(w.RefreshState());
  state.SetItemsProcessed(state.iterations());
}

void BM_ParseButtonsAccelIRExt(benchmark::State& state) {
  Wiimote w;
  Prepare(w, Wiimote::IN_BUTTONS_ACCEL_IR_EXT, true);
  const Bytes22 reports[2] = {
      Make({0x37, 0, 8, 0x80, 0x80, 0x9A, 0x10, 0x20, 0x6B, 0x30, 0x40, 255, 255, 0, 255, 255,
            0xE0, 0x80, 0x80, 0x80, 0xB3, 0x01}),
      Make({0x37, 0, 0, 0x81, 0x80, 0x99, 0x11, 0x21, 0x6B, 0x31, 0x41, 0x50, 0x60, 0, 0x70, 0x70,
            0xA0, 0x90, 0x81, 0x80, 0xB2, 0x02})};
  Run(state, w, reports);
}
BENCHMARK(BM_ParseButtonsAccelIRExt);

void BM_ParseButtonsAccelIR(benchmark::State& state) {
  Wiimote w;
  Prepare(w, Wiimote::IN_BUTTONS_ACCEL_IR, false);
  const Bytes22 reports[2] = {
      Make({0x33, 0, 8, 0x80, 0x80, 0x9A, 0x10, 0x20, 0x65, 0x30, 0x40, 0x65, 255, 255, 255, 255,
            255, 255}),
      Make({0x33, 0, 0, 0x81, 0x80, 0x99, 0x11, 0x21, 0x65, 0x31, 0x41, 0x65, 0x50, 0x50, 0x00,
            255, 255, 255})};
  Run(state, w, reports);
}
BENCHMARK(BM_ParseButtonsAccelIR);

void BM_ParseButtonsOnly(benchmark::State& state) {
  Wiimote w;
  Prepare(w, Wiimote::IN_BUTTONS, false);
  const Bytes22 reports[2] = {Make({0x30, 0, 8}), Make({0x30, 1, 0})};
  Run(state, w, reports);
}
BENCHMARK(BM_ParseButtonsOnly);

}  // namespace

BENCHMARK_MAIN();
