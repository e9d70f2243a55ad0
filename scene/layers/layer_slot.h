// The free-list links the two cluster caches share: places are numbered,
// chained by 16-bit next and previous numbers into one free list (0xFFFF
// ends it), taken from the head and given back at the tail, so released
// places are reused in the order they were released.
#pragma once
#include <cstdint>

#include "core/util/little_endian.h"

enum : uint16_t { ZOV_NO_PLACE = 0xFFFF };

struct zov_cLayerClusterSlot {
  uint16_t m_NextFree;
  uint16_t m_PrevFree;
};

// The free list over an array of records that start with a slot link.
// Record is any type whose first member is a zov_cLayerClusterSlot.
template <class Record>
struct zov_FreeList {
  uint16_t head = ZOV_NO_PLACE;
  uint16_t tail = ZOV_NO_PLACE;

  // Chains places 0 .. count - 1 in order.
  void Chain(Record* places, uint32_t count) {
    head = tail = ZOV_NO_PLACE;
    for (uint32_t i = 0; i < count; ++i) Append(places, static_cast<uint16_t>(i));
  }
  void Append(Record* places, uint16_t i) {
    places[i].m_Slot.m_NextFree = ZOV_NO_PLACE;
    places[i].m_Slot.m_PrevFree = tail;
    if (tail != ZOV_NO_PLACE)
      places[tail].m_Slot.m_NextFree = i;
    else
      head = i;
    tail = i;
  }
  void Unlink(Record* places, uint16_t i) {
    const uint16_t next = places[i].m_Slot.m_NextFree, prev = places[i].m_Slot.m_PrevFree;
    if (prev != ZOV_NO_PLACE)
      places[prev].m_Slot.m_NextFree = next;
    else
      head = next;
    if (next != ZOV_NO_PLACE)
      places[next].m_Slot.m_PrevFree = prev;
    else
      tail = prev;
    places[i].m_Slot.m_NextFree = places[i].m_Slot.m_PrevFree = ZOV_NO_PLACE;
  }
  // The head taken off the list; ZOV_NO_PLACE when the list is empty.
  uint16_t TakeHead(Record* places) {
    const uint16_t i = head;
    if (i != ZOV_NO_PLACE) Unlink(places, i);
    return i;
  }
};

inline bool zov_IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }
