// The draw-list set of a scene: four singly linked lists of registry list
// nodes (zov_cResRegistry::NewListNode), each node carrying one id object.
// Lists 0, 1 and 3 are kept in ascending world priority (a negative
// priority goes to the front), list 2 in descending depth key; among equals
// the newest comes first. The lists are filled while a scene walks its
// nodes and emptied before the next fill. Main thread only.
//
// Insertion does not walk the list: for each order key below
// ZOV_DRAW_LIST_KEYS (priorities 0 and up; list 2's depth keys all fit) the
// set remembers the last node of that key and which keys are present, so
// the node goes in behind the last node of the nearest smaller key. Larger
// priorities walk on from there.
#pragma once
#include <cstdint>

#include "core/util/link.h"

class zov_cIdObject;

enum { ZOV_DRAW_LIST_COUNT = 4, ZOV_DRAW_LIST_BRIGHT = 3, ZOV_DRAW_LIST_DEPTH = 2, ZOV_DRAW_LIST_KEYS = 1024 };

class zov_c3DArray {
 public:
  zov_c3DArray();
  ~zov_c3DArray();
  zov_c3DArray(const zov_c3DArray&) = delete;
  zov_c3DArray& operator=(const zov_c3DArray&) = delete;

  // Inserts the item into list n (0 to 3). False, nothing linked, when n is
  // out of range; also false when the registry gives no node, in which case
  // the item is skipped and counted (GetSkipped).
  bool Add(zov_cIdObject* item, int n);
  // Gives every node of the four lists back to the registry's pool.
  void Clear();
  // The first node of list n; null when empty or out of range.
  core_cListNode* Head(int n) const;
  // Items skipped for want of a node since construction.
  uint32_t GetSkipped() const { return m_Skipped; }

 private:
  // One list's insertion index: the last node of each order key, the keys
  // present (a bit each) and the last of the nodes at the front (negative
  // priorities).
  struct Index {
    core_cLink* last[ZOV_DRAW_LIST_KEYS];
    uint64_t present[ZOV_DRAW_LIST_KEYS / 64];
    core_cLink* lastFront;
  };
  // The node after which key goes: the last node of the nearest smaller
  // key present, else the last front node; null for the list's head.
  static core_cLink* Before(const Index& index, uint32_t key);
  void ResetIndex(int n);

  core_cLink* m_Lists[ZOV_DRAW_LIST_COUNT];
  Index m_Index[ZOV_DRAW_LIST_COUNT];
  uint32_t m_Skipped;
};
