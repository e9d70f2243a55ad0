// The freed-memory link: the allocator fills freed memory with 0xDD, so a
// link word reading so is taken as null by every walk of the task tree and
// of the draw tree.
#pragma once
#include <cstdint>

constexpr uintptr_t ZOV_FREED_LINK = static_cast<uintptr_t>(~uintptr_t(0)) / 0xFF * 0xDD;
template <class T>
T* zov_LiveLink(T* link) {
  return reinterpret_cast<uintptr_t>(link) == ZOV_FREED_LINK ? nullptr : link;
}
