/*
 * Keeps pointer-sized values in one heap block in insertion order, found by linear search.
 * FindOrAdd is the one way in, so no value is held twice. Remove closes the gap, which lowers the
 * index of every later value.
 */
#include "core/util/ptr_array.h"

#include <cstring>

#include "core/memory/allocator.h"

core_cPtrArray::core_cPtrArray(uint32_t capacity, uint32_t growStep)
    : m_Values(nullptr), m_Capacity(capacity), m_Count(0), m_GrowStep(growStep) {
  // With capacity 0 the block stays null until the first add.
  if (capacity) m_Values = static_cast<uintptr_t*>(core_MemAlloc(capacity * sizeof(uintptr_t)));
}

core_cPtrArray::~core_cPtrArray() { core_MemFree(m_Values); }

int32_t core_cPtrArray::FindOrAdd(uintptr_t value) {
  for (uint32_t i = 0; i < m_Count; ++i)
    if (m_Values[i] == value) return static_cast<int32_t>(i);
  if (m_Count == m_Capacity) {
    // A grow step of 0 would never make room: grow by one at least.
    uint32_t grown = m_Capacity + (m_GrowStep ? m_GrowStep : 1);
    auto* values = static_cast<uintptr_t*>(core_MemAlloc(grown * sizeof(uintptr_t)));
    if (m_Count) std::memcpy(values, m_Values, m_Count * sizeof(uintptr_t));
    core_MemFree(m_Values);
    m_Values = values;
    m_Capacity = grown;
  }
  m_Values[m_Count] = value;
  return static_cast<int32_t>(m_Count++);
}

uintptr_t core_cPtrArray::Get(int32_t index) const {
  // 0 also answers a bad index, so a stored 0 looks the same.
  if (index < 0 || static_cast<uint32_t>(index) >= m_Count) return 0;
  return m_Values[index];
}

bool core_cPtrArray::Remove(uintptr_t value) {
  for (uint32_t i = 0; i < m_Count; ++i) {
    if (m_Values[i] != value) continue;
    // Removing index 1 of 5 moves the last 3 values down; the regions overlap, hence memmove.
    if (i + 1 < m_Count) std::memmove(m_Values + i, m_Values + i + 1, (m_Count - i - 1) * sizeof(uintptr_t));
    --m_Count;
    return true;
  }
  return false;
}
