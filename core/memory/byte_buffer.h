// A byte buffer with a read position and the tokenising steps of the ini
// reader. Its block holds length + 1 bytes, zeroed, so a text stays terminated.
#pragma once
#include <cstdint>

class core_cByteBuffer {
 public:
  core_cByteBuffer() { Init(); }
  ~core_cByteBuffer() { Free(); }
  core_cByteBuffer(const core_cByteBuffer&) = delete;
  core_cByteBuffer& operator=(const core_cByteBuffer&) = delete;

  void Init();  // empty, without freeing
  void Free();
  // n + 1 zero bytes, length n, position 0 (for 0: the buffer is left empty).
  void Alloc(uint32_t n);
  void Set(const void* bytes, uint32_t n);
  void Copy(const core_cByteBuffer& other);
  void SetText(const char* text);  // its zero byte not counted

  uint8_t GetByte();  // the byte at the position, then advance; 0 at the end
  int32_t FindByte(uint8_t b) const;  // index from the position on, -1 when absent
  uint32_t SkipBlanks();  // over blanks and tabs; returns the bytes left
  uint32_t SkipWord();    // over bytes other than blank and tab; returns the bytes left
  // The last index at or before index (-1 = the last byte), not before the
  // position, whose byte is not a blank or tab; -1 when none.
  int32_t LastNonBlank(int32_t index) const;
  // After SkipBlanks, the length from the position to LastNonBlank(index)
  // inclusive; -1 when none.
  int32_t TrimmedLength(int32_t index);
  bool Equals(const char* text) const;

  uint8_t* m_Data;
  uint32_t m_Length;
  uint32_t m_Position;
};
