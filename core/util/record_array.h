// A growable array of fixed-size records with a free list and a used list,
// linked by index (the storage of the ini reader). Records are moved bytewise
// when the array grows, so they must not point into themselves.
#pragma once
#include <cstdint>

class core_cRecordArray;

class core_cRecord {
 public:
  core_cRecord() : m_Index(-1), m_Prev(-1), m_Next(-1), m_Flags(0), m_Owner(nullptr) {}
  virtual ~core_cRecord() {}

  enum { InUse = 1 };
  int32_t m_Index;  // own index in the array
  int32_t m_Prev;   // -1 = none
  int32_t m_Next;   // -1 = none
  uint32_t m_Flags;
  core_cRecordArray* m_Owner;
};

class core_cRecordArray {
 public:
  // recordSize: the size of the records the array constructs (at least
  // sizeof(core_cRecord)).
  core_cRecordArray(uint32_t recordSize, uint32_t growStep);
  virtual ~core_cRecordArray();
  // Constructs one record in place; arrays of derived records override it.
  virtual void Construct(void* place);

  void Grow();
  core_cRecord* Alloc();   // from the free list, in-use bit set
  core_cRecord* Append();  // Alloc, then at the tail of the used list
  void IterStart() { m_Cursor = m_UsedHead; }
  // The cursor's index, moving it to that record's next (-1 at the end).
  int32_t IterNext();
  core_cRecord* At(int32_t index) const;

  uint32_t UsedCount() const { return m_UsedCount; }
  uint32_t Capacity() const { return m_Capacity; }
  int32_t FreeHead() const { return m_FreeHead; }
  int32_t UsedHead() const { return m_UsedHead; }
  int32_t UsedTail() const { return m_UsedTail; }

 private:
  core_cRecordArray(const core_cRecordArray&) = delete;
  core_cRecordArray& operator=(const core_cRecordArray&) = delete;

 protected:
  int32_t m_Reserved[3];  // three words of -1, kept for the record layout

 private:
  uint32_t m_RecordSize;
  int32_t m_FreeHead;
  int32_t m_UsedHead;
  int32_t m_UsedTail;
  uint32_t m_UsedCount;
  int32_t m_Cursor;
  uint32_t m_GrowStep;
  uint32_t m_Capacity;
  uint8_t* m_Block;
};
