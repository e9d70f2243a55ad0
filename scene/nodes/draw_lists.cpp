// Sorted insertion into the four draw lists.
#include "scene/nodes/draw_lists.h"

#include "scene/nodes/tree_node.h"
#include "scene/resources/res_registry.h"

zov_c3DArray::zov_c3DArray() : m_Lists{nullptr, nullptr, nullptr, nullptr}, m_Skipped(0) {}

zov_c3DArray::~zov_c3DArray() { Clear(); }

static zov_cIdObject* ItemOf(const core_cLink* node) {
  return static_cast<zov_cIdObject*>(static_cast<const core_cListNode*>(node)->m_Payload);
}

bool zov_c3DArray::Add(zov_cIdObject* item, int n) {
  if (n < 0 || n >= ZOV_DRAW_LIST_COUNT || !item) return false;
  core_cListNode* node = zov_cResRegistry::NewListNode(item, nullptr);
  if (!node) {
    ++m_Skipped;
    return false;
  }
  core_cLink** link = &m_Lists[n];
  if (n == ZOV_DRAW_LIST_DEPTH) {
    const int32_t key = item->GetDepthKey();
    while (*link && ItemOf(*link)->GetDepthKey() > key) link = &(*link)->m_Next;
  } else {
    const int32_t prio = item->GetWorldPrio();
    if (prio >= 0)
      while (*link && ItemOf(*link)->GetWorldPrio() < prio) link = &(*link)->m_Next;
  }
  node->m_Next = *link;
  *link = node;
  return true;
}

void zov_c3DArray::Clear() {
  for (core_cLink*& list : m_Lists) {
    if (list) zov_cResRegistry::FreeListNodes(static_cast<core_cListNode*>(list));
    list = nullptr;
  }
}

core_cListNode* zov_c3DArray::Head(int n) const {
  if (n < 0 || n >= ZOV_DRAW_LIST_COUNT) return nullptr;
  return static_cast<core_cListNode*>(m_Lists[n]);
}
