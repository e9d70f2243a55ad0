// Report builders for the driver's tests.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "wiimote/wiimote.h"

// A report padded to the driver's 22 bytes.
struct Report {
  uint8_t b[Wiimote::ReportSize] = {};
  Report(std::initializer_list<int> bytes) {
    int i = 0;
    for (int v : bytes)
      if (i < Wiimote::ReportSize) b[i++] = static_cast<uint8_t>(v);
  }
  // `bytes` from `offset` on, after the id.
  Report(uint8_t id, int offset, std::initializer_list<int> bytes) {
    b[0] = id;
    int i = offset;
    for (int v : bytes)
      if (i < Wiimote::ReportSize) b[i++] = static_cast<uint8_t>(v);
  }
};

// A memory-read reply of `data` at the low 16 bits of `address`.
inline Report ReadReply(uint16_t address, std::initializer_list<int> data, int error = 0) {
  Report r(0x21, 6, data);
  r.b[3] = static_cast<uint8_t>(((data.size() ? data.size() - 1 : 0) << 4) | error);
  r.b[4] = static_cast<uint8_t>(address >> 8);
  r.b[5] = static_cast<uint8_t>(address);
  return r;
}

inline std::vector<uint8_t> Bytes(const Report& r, int length = Wiimote::ReportSize) {
  return std::vector<uint8_t>(r.b, r.b + length);
}
