// Feeds arbitrary input reports to a remote's parser. The first byte picks
// the camera mode (through the report type); the rest is cut into 22-byte
// reports parsed in turn, the state handed over after each, so that earlier
// reports (extension identification, calibrations) shape later ones.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "wiimote/wiimote.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int kTypes[4] = {Wiimote::IN_BUTTONS, Wiimote::IN_BUTTONS_ACCEL_IR,
                                Wiimote::IN_BUTTONS_ACCEL_IR_EXT, Wiimote::IN_BUTTONS_ACCEL_EXT};
  if (size < 1) return 0;
  Wiimote remote;
  // A status report marks the remote as answering, so the report type (and
  // with it the camera mode) can be chosen; no device is open, nothing is sent.
  const uint8_t status[Wiimote::ReportSize] = {0x20};
  remote.ParseReport(status);
  remote.SetReportType(kTypes[data[0] & 3], 0);
  ++data;
  --size;
  uint32_t seen = 0;
  for (size_t at = 0; at < size && at < 64 * Wiimote::ReportSize; at += Wiimote::ReportSize) {
    uint8_t report[Wiimote::ReportSize] = {};
    size_t n = size - at < Wiimote::ReportSize ? size - at : Wiimote::ReportSize;
    std::memcpy(report, data + at, n);
    remote.ParseReport(report);
    seen |= remote.RefreshState();
  }
  return seen == 0xFFFFFFFF;  // never: keeps the result used
}
