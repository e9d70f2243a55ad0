/*
 * Hands out fixed-size record slots from one block, chaining free and used records by index so the
 * links survive the block moving. Grow puts new slots on the free list, Alloc takes its head, and
 * Append links that record at the used tail, where the cursor finds it in append order. A record
 * pointer is good only until the next Grow; an index stays valid.
 */
#include "core/util/record_array.h"

#include <cstring>
#include <new>

#include "core/memory/allocator.h"

// No block is allocated here: the first Alloc grows the array, when an overridden Construct can be
// reached. With 8-byte alignment, a record size of 45 becomes 48.
core_cRecordArray::core_cRecordArray(uint32_t recordSize, uint32_t growStep)
    : m_Reserved{-1, -1, -1},
      m_RecordSize(recordSize < sizeof(core_cRecord) ? static_cast<uint32_t>(sizeof(core_cRecord)) : recordSize),
      m_FreeHead(-1),
      m_UsedHead(-1),
      m_UsedTail(-1),
      m_UsedCount(0),
      m_Cursor(-1),
      m_GrowStep(growStep ? growStep : 1),
      m_Capacity(0),
      m_Block(nullptr) {
  // Records sit at multiples of the record size: keep them pointer-aligned.
  m_RecordSize = (m_RecordSize + alignof(core_cRecord) - 1) & ~static_cast<uint32_t>(alignof(core_cRecord) - 1);
}

core_cRecordArray::~core_cRecordArray() {
  // Grow constructs every slot, so free ones are destroyed too.
  for (uint32_t i = 0; i < m_Capacity; ++i) At(static_cast<int32_t>(i))->~core_cRecord();
  core_MemFree(m_Block);
}

void core_cRecordArray::Construct(void* place) { new (place) core_cRecord(); }

core_cRecord* core_cRecordArray::At(int32_t index) const {
  if (index < 0 || static_cast<uint32_t>(index) >= m_Capacity) return nullptr;
  return reinterpret_cast<core_cRecord*>(m_Block + static_cast<size_t>(index) * m_RecordSize);
}

void core_cRecordArray::Grow() {
  const uint32_t old = m_Capacity;
  const uint32_t capacity = old + m_GrowStep;
  auto* block = static_cast<uint8_t*>(core_MemAlloc(capacity * m_RecordSize));
  if (old) std::memcpy(block, m_Block, static_cast<size_t>(old) * m_RecordSize);
  core_MemFree(m_Block);
  m_Block = block;
  m_Capacity = capacity;
  for (uint32_t i = old; i < capacity; ++i) {
    Construct(At(static_cast<int32_t>(i)));
    core_cRecord* r = At(static_cast<int32_t>(i));
    r->m_Index = static_cast<int32_t>(i);
    r->m_Prev = i == old ? -1 : static_cast<int32_t>(i - 1);
    r->m_Next = i + 1 == capacity ? -1 : static_cast<int32_t>(i + 1);
    r->m_Flags = 0;
    r->m_Owner = this;
  }
  // Records still free before the growth stay in the free list, after the new ones.
  if (m_FreeHead >= 0) {
    // Growing from 4 to 8 with slot 2 free gives the free list 4, 5, 6, 7, 2.
    At(static_cast<int32_t>(capacity - 1))->m_Next = m_FreeHead;
    At(m_FreeHead)->m_Prev = static_cast<int32_t>(capacity - 1);
  }
  m_FreeHead = static_cast<int32_t>(old);
}

core_cRecord* core_cRecordArray::Alloc() {
  if (m_UsedCount >= m_Capacity || m_FreeHead < 0) Grow();
  core_cRecord* r = At(m_FreeHead);
  m_FreeHead = r->m_Next;
  if (m_FreeHead >= 0) At(m_FreeHead)->m_Prev = -1;
  r->m_Prev = -1;
  r->m_Next = -1;
  r->m_Flags |= core_cRecord::InUse;
  // Counts records taken by Alloc alone too, though these are not in the used list.
  ++m_UsedCount;
  return r;
}

core_cRecord* core_cRecordArray::Append() {
  core_cRecord* r = Alloc();
  r->m_Prev = m_UsedTail;
  r->m_Next = -1;
  if (m_UsedTail >= 0)
    At(m_UsedTail)->m_Next = r->m_Index;
  else
    m_UsedHead = r->m_Index;
  m_UsedTail = r->m_Index;
  // Only the first record sets the cursor; appending after a finished walk does not restart it.
  if (m_Cursor < 0 && m_UsedHead == r->m_Index) m_Cursor = r->m_Index;
  r->m_Owner = this;
  return r;
}

int32_t core_cRecordArray::IterNext() {
  int32_t index = m_Cursor;
  // Steps on before returning, so the caller may relink the returned record without losing the
  // walk.
  if (index >= 0) m_Cursor = At(index)->m_Next;
  return index;
}
