// Sorted insertion into the four draw lists.
#include "scene/nodes/draw_lists.h"

#include <cstring>

#include "scene/nodes/tree_node.h"
#include "scene/resources/res_registry.h"

namespace {
// List 2's order key: the depth key (-64 to 190) turned so that larger
// keys come first, as larger priorities come last in the other lists.
constexpr int32_t kDepthKeyTop = 63 + 127;

zov_cIdObject* ItemOf(const core_cLink* node) {
  return static_cast<zov_cIdObject*>(static_cast<const core_cListNode*>(node)->m_Payload);
}
}  // namespace

zov_c3DArray::zov_c3DArray() : m_Lists{nullptr, nullptr, nullptr, nullptr}, m_Skipped(0) {
  for (int n = 0; n < ZOV_DRAW_LIST_COUNT; ++n) ResetIndex(n);
}

zov_c3DArray::~zov_c3DArray() { Clear(); }

void zov_c3DArray::ResetIndex(int n) {
  std::memset(m_Index[n].present, 0, sizeof(m_Index[n].present));
  m_Index[n].lastFront = nullptr;
  // last[] is read only where present[] has the key's bit.
}

core_cLink* zov_c3DArray::Before(const Index& index, uint32_t key) {
  if (key > ZOV_DRAW_LIST_KEYS) key = ZOV_DRAW_LIST_KEYS;
  // The highest key present below key.
  int word = static_cast<int>(key / 64);
  uint64_t bits = word < ZOV_DRAW_LIST_KEYS / 64 ? index.present[word] & ((uint64_t(1) << (key % 64)) - 1) : 0;
  if (word >= ZOV_DRAW_LIST_KEYS / 64) {
    word = ZOV_DRAW_LIST_KEYS / 64 - 1;
    bits = index.present[word];
  }
  for (;;) {
    if (bits) return index.last[word * 64 + 63 - __builtin_clzll(bits)];
    if (--word < 0) return index.lastFront;
    bits = index.present[word];
  }
}

bool zov_c3DArray::Add(zov_cIdObject* item, int n) {
  if (n < 0 || n >= ZOV_DRAW_LIST_COUNT || !item) return false;
  core_cListNode* node = zov_cResRegistry::NewListNode(item, nullptr);
  if (!node) {
    ++m_Skipped;
    return false;
  }
  Index& index = m_Index[n];
  const bool depth = n == ZOV_DRAW_LIST_DEPTH;
  const int32_t value = depth ? item->GetDepthKey() : item->GetWorldPrio();
  // Lists 0, 1 and 3: a negative priority goes to the front. Otherwise the
  // node goes before the first node whose key is not smaller: behind the
  // last node of a smaller key (among equals the newest comes first).
  core_cLink** link = &m_Lists[n];
  if (depth || value >= 0) {
    const int32_t key = depth ? kDepthKeyTop - value : value;
    core_cLink* before = Before(index, static_cast<uint32_t>(key));
    if (before) link = &before->m_Next;
    if (key >= ZOV_DRAW_LIST_KEYS) {
      while (*link && ItemOf(*link)->GetWorldPrio() < value) link = &(*link)->m_Next;
    } else {
      uint64_t& word = index.present[key / 64];
      const uint64_t bit = uint64_t(1) << (key % 64);
      // The first node of its key is also its last: the later ones go in
      // front of it.
      if (!(word & bit)) {
        word |= bit;
        index.last[key] = node;
      }
    }
  } else if (!index.lastFront) {
    index.lastFront = node;
  }
  node->m_Next = *link;
  *link = node;
  return true;
}

void zov_c3DArray::Clear() {
  for (int n = 0; n < ZOV_DRAW_LIST_COUNT; ++n) {
    if (m_Lists[n]) zov_cResRegistry::FreeListNodes(static_cast<core_cListNode*>(m_Lists[n]));
    m_Lists[n] = nullptr;
    ResetIndex(n);
  }
}

core_cListNode* zov_c3DArray::Head(int n) const {
  if (n < 0 || n >= ZOV_DRAW_LIST_COUNT) return nullptr;
  return static_cast<core_cListNode*>(m_Lists[n]);
}
