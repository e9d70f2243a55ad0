// A growable array of pointer-width values, searched linearly.
#pragma once
#include <cstdint>

class core_cPtrArray {
 public:
  core_cPtrArray(uint32_t capacity, uint32_t growStep);
  virtual ~core_cPtrArray();

  // Index of the first equal value; otherwise appends it and returns its index.
  int32_t FindOrAdd(uintptr_t value);
  int32_t FindOrAdd(const void* value) { return FindOrAdd(reinterpret_cast<uintptr_t>(value)); }
  // The value at index, 0 when the index is out of range.
  uintptr_t Get(int32_t index) const;
  // Removes the first equal value (the later ones move down); false when
  // there is none.
  bool Remove(uintptr_t value);
  bool Remove(const void* value) { return Remove(reinterpret_cast<uintptr_t>(value)); }
  void* GetPtr(int32_t index) const { return reinterpret_cast<void*>(Get(index)); }
  uint32_t Count() const { return m_Count; }
  uint32_t Capacity() const { return m_Capacity; }

 private:
  core_cPtrArray(const core_cPtrArray&) = delete;
  core_cPtrArray& operator=(const core_cPtrArray&) = delete;

  uintptr_t* m_Values;
  uint32_t m_Capacity;
  uint32_t m_Count;
  uint32_t m_GrowStep;
};
