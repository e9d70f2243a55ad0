/*
 * Keeps a table file as one block and finds its texts by short key. Both loaders clear the old
 * table and pass a new block to Take, which checks it, keeps it and selects column 0. SelectColumn
 * writes text offsets into the entries' slots, and Find returns pointers into the block, valid
 * until the next load or destruction.
 */
#include "core/text/string_table.h"

#include <cstring>

#include "core/util/diagnostics.h"
#include "core/params/param_file_read.h"
#include "core/util/little_endian.h"

namespace {
const uint32_t kNoText = 0xFFFFFFFFu;

}  // namespace

core_cStringTable::core_cStringTable() : m_Count(0), m_Second(0), m_Entries(nullptr), m_Data(nullptr), m_Size(0) {}

core_cStringTable::~core_cStringTable() { Clear(); }

void core_cStringTable::Clear() {
  delete[] m_Data;
  m_Data = nullptr;
  m_Entries = nullptr;
  m_Count = 0;
  m_Second = 0;
  m_Size = 0;
}

int core_cStringTable::Load(const char* name, int, int) {
  Clear();
  unsigned char* bytes;
  uint32_t size;
  if (!core_FileReadWhole(name, &bytes, &size)) return 0;
  // Take owns the block from here on and deletes it on failure.
  if (!Take(bytes, size)) {
    core_Assert(0, "string table %s is malformed", name ? name : "");
    return 0;
  }
  return 1;
}

int core_cStringTable::LoadFromMemory(const void* bytes, uint32_t size) {
  Clear();
  if (!bytes || size == 0) return 0;
  auto* copy = new unsigned char[static_cast<size_t>(size) + 1];
  std::memcpy(copy, bytes, size);
  copy[size] = 0;
  return Take(copy, size) ? 1 : 0;
}

// Takes a block of size bytes followed by a zero byte, so every text ends
// inside it.
bool core_cStringTable::Take(unsigned char* bytes, uint32_t size) {
  bool ok = size >= HeaderSize;
  uint32_t count = ok ? vrLoad32LE(bytes) : 0;
  // Dividing avoids an overflow in count * EntrySize: 40 bytes have room for (40 - 8) / 16 = 2
  // entries.
  if (ok && count > (size - HeaderSize) / EntrySize) {
    core_Assert(0, "string table: %u entries do not fit %u bytes", count, size);
    ok = false;
  }
  for (uint32_t i = 0; ok && i < count; ++i) {
    uint32_t offset = vrLoad32LE(bytes + HeaderSize + i * EntrySize + KeySize);
    // An offset below size, with the zero byte after the block, keeps strlen inside it.
    if (offset >= size) {
      core_Assert(0, "string table: entry %u points past the file", i);
      ok = false;
    }
  }
  if (!ok) {
    delete[] bytes;
    return false;
  }
  m_Data = bytes;
  m_Size = size;
  m_Count = count;
  m_Second = vrLoad32LE(bytes + 4);
  m_Entries = bytes + HeaderSize;
  SelectColumn(0);
  return true;
}

void core_cStringTable::SelectColumn(uint32_t n) {
  for (uint32_t i = 0; i < m_Count; ++i) {
    unsigned char* entry = m_Entries + i * EntrySize;
    // Starts from the stored offset, not the slot, so columns can be selected in any order.
    uint32_t at = vrLoad32LE(entry + KeySize);
    // With "Yes" at offset 40, one step gives 40 + 3 + 1 = 44.
    for (uint32_t k = 0; k < n && at < m_Size; ++k) at += static_cast<uint32_t>(std::strlen(reinterpret_cast<char*>(m_Data + at))) + 1;
    vrStore32LE(entry + KeySize + 4, at < m_Size ? at : kNoText);
  }
}

const char* core_cStringTable::Find(const char* key) const {
  if (!key) key = "";
  size_t keyLength = std::strlen(key);
  if (keyLength > KeySize) return nullptr;
  for (uint32_t i = 0; i < m_Count; ++i) {
    const unsigned char* entry = m_Entries + i * EntrySize;
    // A key fills at most the 8 bytes, with or without its zero byte.
    size_t length = strnlen(reinterpret_cast<const char*>(entry), KeySize);
    // Comparing lengths first keeps "AB" from matching "ABC"; of duplicate keys the first wins.
    if (length != keyLength || std::memcmp(entry, key, length) != 0) continue;
    uint32_t at = vrLoad32LE(entry + KeySize + 4);
    return at == kNoText ? nullptr : reinterpret_cast<const char*>(m_Data + at);
  }
  return nullptr;
}
