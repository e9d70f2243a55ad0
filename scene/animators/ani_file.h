// Animation files (".ani"): named animations of a frame set, each a list of
// frame numbers played at a rate. The file is read whole and used in place
// (little-endian):
//   0   40 bytes  the frame set's name, NUL-terminated
//   40  4         record count
//   44            the records, each:
//     0   64  name (compared over at most 64 characters)
//     64  4   frames per second
//     68  4   play once (non-zero) or loop (0)
//     72  4   size of this record in bytes (the step to the next one)
//     76  4   frame count
//     80  2 x frame count  frame entries (signed 16-bit)
// Open checks every count, size and offset against the bytes before any of
// them is used: a file that fails one check is refused whole.
#pragma once
#include <cstdint>

enum {
  ZOV_ANI_NAME_SIZE = 40,
  ZOV_ANI_HEADER_SIZE = 44,
  ZOV_ANI_RECORD_NAME_SIZE = 64,
  ZOV_ANI_RECORD_HEAD_SIZE = 80,
};

// One record of an open table (its bytes stay in the file image).
struct zov_AniRecord {
  const uint8_t* bytes;  // the record's first byte; null for none
  uint32_t framesPerSecond;
  uint32_t playOnce;
  uint32_t frameCount;
  // Frame entry i (0 for an index outside the record).
  int16_t Entry(uint32_t i) const;
  const char* Name() const { return reinterpret_cast<const char*>(bytes); }
};

class zov_cAniTable {
 public:
  zov_cAniTable() = default;
  // Checks the whole image (see above) and keeps it (not copied, not
  // owned). False, the table left empty, when any check fails: too short
  // for the header, a name without its zero byte, a record that does not
  // fit the bytes, a record size below its head plus its frame entries.
  bool Open(const uint8_t* data, uint32_t size);
  void Close();
  bool IsOpen() const { return m_Data != nullptr; }

  const char* GetFrameSetName() const;
  uint32_t GetRecordCount() const { return m_Count; }
  // Record index (walking the sizes); a record with no bytes past the end.
  zov_AniRecord GetRecord(uint32_t index) const;
  // The first record whose name matches over at most 64 characters; -1
  // when none (or the table is empty).
  int32_t Find(const char* name) const;

 private:
  const uint8_t* m_Data = nullptr;
  uint32_t m_Size = 0;
  uint32_t m_Count = 0;
};
