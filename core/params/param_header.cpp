// Node headers of parameter files: the text form (version 1.0 and below) is
// parsed into pool entries; the binary form is a chain of entries linked by
// 32-bit distances that is used in place as the node's fields.
#include <cstring>

#include "core/util/diagnostics.h"
#include "core/params/param.h"

namespace {
uint64_t RoundUp(uint64_t n, uint32_t pad) { return (n + pad - 1) / pad * pad; }

// Length of the zero-terminated text at p, or -1 when no zero byte lies
// before end.
int64_t BoundedLength(const unsigned char* p, const unsigned char* end) {
  const void* zero = std::memchr(p, 0, static_cast<size_t>(end - p));
  return zero ? static_cast<const unsigned char*>(zero) - p : -1;
}
}  // namespace

bool core_cParam::ReadNodeHeader(unsigned char* header, const unsigned char* limit, uint32_t* headerLength,
                                 uint32_t pad, uint8_t share, uint8_t binary) {
  Release();
  m_Source = nullptr;
  if (headerLength) *headerLength = 0;
  if (!header || !limit || header >= limit || pad == 0 || (pad & (pad - 1)) != 0) {
    core_Assert(0, "parameter file: node header out of the file");
    return false;
  }
  const uint64_t room = static_cast<uint64_t>(limit - header);
  uint64_t length;
  if (!binary) {
    int64_t n = BoundedLength(header, limit);
    if (n < 0) {
      core_Assert(0, "parameter file: node header without its end");
      return false;
    }
    length = RoundUp(static_cast<uint64_t>(n) + 1, pad);
    if (length > room) {
      core_Assert(0, "parameter file: node header runs past the file");
      return false;
    }
    ParseTextKeepFirst(reinterpret_cast<const char*>(header));
    m_Source = reinterpret_cast<const char*>(header);
  } else {
    uint64_t at = 0;
    core_cParamEntry* last = nullptr;
    for (;;) {
      if (room - at < 4) {
        core_Assert(0, "parameter file: node header without its end");
        return false;
      }
      uint32_t distance;
      std::memcpy(&distance, header + at, 4);
      if (distance == 0) break;
      // The name and the value, each with its zero byte, lie inside the entry.
      const unsigned char* text = header + at + 4;
      if (distance < 6 || distance > 0x7FFFFFFFu || distance > room - at) {
        core_Assert(0, "parameter file: node header entry distance %u out of bounds", distance);
        return false;
      }
      const unsigned char* entryEnd = header + at + distance;
      int64_t name = BoundedLength(text, entryEnd);
      int64_t value = name < 0 ? -1 : BoundedLength(text + name + 1, entryEnd);
      if (value < 0 || name + value > core_cParamEntry::MaxChars) {
        core_Assert(0, "parameter file: bad node header entry");
        return false;
      }
      last = reinterpret_cast<core_cParamEntry*>(header + at);
      at += distance;
    }
    length = RoundUp(at + 4, pad);
    if (length > room) {
      core_Assert(0, "parameter file: node header runs past the file");
      return false;
    }
    // The final zero word is no field: the entry before it ends the chain.
    if (last) last->SetNext(nullptr);
    m_First = last ? reinterpret_cast<core_cParamEntry*>(header) : nullptr;
    m_Share = share;
  }
  if (headerLength) *headerLength = static_cast<uint32_t>(length);
  return true;
}
