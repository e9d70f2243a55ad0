// The language table: one file of texts under short keys, one text per
// language column. File layout (little-endian): u32 entry count, u32 second
// header word, then 16-byte entries (8-byte key, u32 offset of the entry's
// texts from the file start, u32 slot), then the texts, zero-terminated, one
// per column in column order.
//
// The slot of each entry keeps the offset of its text in the selected column
// (not an address, so that the layout holds on any word size).
#pragma once
#include <cstdint>

class core_cStringTable {
 public:
  enum { HeaderSize = 8, EntrySize = 16, KeySize = 8 };

  core_cStringTable();
  virtual ~core_cStringTable();
  core_cStringTable(const core_cStringTable&) = delete;
  core_cStringTable& operator=(const core_cStringTable&) = delete;

  // Reads the file whole and selects column 0. The two last arguments are
  // not used. False (table empty) for an absent, short or malformed file.
  int Load(const char* name, int unused1 = 0, int unused2 = 0);
  // The same over bytes in memory (copied).
  int LoadFromMemory(const void* bytes, uint32_t size);

  // Entries without an n-th text answer null in that column.
  void SelectColumn(uint32_t n);
  const char* Find(const char* key) const;

  uint32_t Count() const { return m_Count; }
  uint32_t SecondWord() const { return m_Second; }

 private:
  void Clear();
  bool Take(unsigned char* bytes, uint32_t size);

  uint32_t m_Count;
  uint32_t m_Second;
  unsigned char* m_Entries;
  unsigned char* m_Data;  // the file's bytes and one zero byte after them
  uint32_t m_Size;
};
