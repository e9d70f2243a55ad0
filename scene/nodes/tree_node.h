// The node tree of what is drawn. A zov_cIdObject carries the drawing
// priorities and depth key that the draw lists sort by; a zov_cTreeNode adds
// the tree links and the lazy world update: a change marks the node dirty
// and queues it in its parent's pending list, and so on up the tree, so the
// scene's per-frame walk from the root (UpdateTree (0)) visits only queued
// branches. Nodes are made by an owner (a scene) that releases them. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/util/link.h"
#include "scene/nodes/freed_link.h"

class core_cUpdater;
struct zov_cDrawPacket;

// Flag word: bit 0 drawable; bits 1 and up the local priority.
enum { ZOV_ID_DRAWABLE = 1 };

class zov_cIdObject : public core_cLink {
 public:
  zov_cIdObject();
  // Virtual operations, in slot order: 0 destructor, 1 Hook, 2 and 3 in
  // zov_cTreeNode.
  ~zov_cIdObject() override {}
  virtual void Hook() {}

  bool IsDrawable() const { return (m_Flags & ZOV_ID_DRAWABLE) != 0; }
  void SetDrawable(bool on) { m_Flags = (m_Flags & ~uint32_t(ZOV_ID_DRAWABLE)) | (on ? 1u : 0u); }
  // The local priority (flag word bits 1 and up, signed).
  int32_t GetLocalPrio() const { return static_cast<int32_t>(m_Flags) >> 1; }
  // Id word: bits 0-17 the world priority (signed 18-bit), bits 18-24 a
  // signed 7-bit depth, bits 25-31 an unsigned 7-bit depth.
  int32_t GetWorldPrio() const { return static_cast<int32_t>(m_Id << 14) >> 14; }
  void SetWorldPrio(int32_t prio) { m_Id = (m_Id & ~0x3FFFFu) | (static_cast<uint32_t>(prio) & 0x3FFFFu); }
  int32_t GetDepthSigned() const { return static_cast<int32_t>(m_Id << 7) >> 25; }
  uint32_t GetDepthUnsigned() const { return m_Id >> 25; }
  void SetDepth(int32_t signedPart, uint32_t unsignedPart) {
    m_Id = (m_Id & 0x3FFFFu) | ((static_cast<uint32_t>(signedPart) & 0x7Fu) << 18) | ((unsignedPart & 0x7Fu) << 25);
  }
  // The depth key the depth-sorted list orders by: the signed part plus the
  // unsigned part.
  int32_t GetDepthKey() const { return GetDepthSigned() + static_cast<int32_t>(GetDepthUnsigned()); }
  bool IsVisible() const { return m_Visible != 0; }
  void SetVisible(bool on) { m_Visible = on ? 1 : 0; }

 protected:
  uint32_t m_Flags;
  uint32_t m_Id;
  uint8_t m_Visible;
};

class zov_cTreeNode : public zov_cIdObject {
 public:
  zov_cTreeNode();
  zov_cTreeNode(const zov_cTreeNode&) = delete;
  zov_cTreeNode& operator=(const zov_cTreeNode&) = delete;

  // Virtual operations, in slot order.
  ~zov_cTreeNode() override {}                                      // 0
  // 2: fills the packet; true when it is to be drawn.
  virtual bool Draw(zov_cDrawPacket* packet) = 0;
  // 3: the node's transform, rebuilt first when stale.
  virtual const float* GetTransform() = 0;
  // 4: the lazy world update of this node and its queued (or, forced or
  // subtree-dirty, all) children.
  virtual void UpdateTree(int force);
  // 5: a tree event; true lets it go on to the children.
  virtual bool HandleEvent(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) { return true; }
  // 6: marks the node, its matrix and its subtree for recomputation and
  // queues it with its parent.
  virtual void Refresh(int force);
  // 7: a child asks to be recomputed; does nothing while this node's whole
  // subtree is dirty anyway.
  virtual void Enqueue(zov_cTreeNode* child, int force);

  // Stores the owner, clears links, pending list and flags, sets matrix
  // dirty, then Refresh (0).
  void Init(core_cUpdater* owner);
  // The child hangs at the front of the children (taken from any parent it
  // had first), unqueued and refreshed.
  void AddChild(zov_cTreeNode* child);
  // As AddChild, behind after when after is a child of this node.
  void InsertChild(zov_cTreeNode* child, zov_cTreeNode* after);
  // Takes the child out of the pending lists and the children; false,
  // nothing changed, when it is not a child of this node.
  bool RemoveChild(zov_cTreeNode* child);
  // Releases the children (recursively), leaves the parent and hands itself
  // to its owner's DestroyLayer; a node without an owner is only detached.
  void Release();
  // UpdateTree (force) of every child.
  void UpdateChildren(int force);
  // HandleEvent, then the same for each child while it answers true.
  void HandleEventTree(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d);

  // Links; one holding the freed-memory pattern reads as null.
  zov_cTreeNode* GetParent() const { return zov_LiveLink(m_Parent); }
  zov_cTreeNode* GetFirstChild() const { return zov_LiveLink(m_FirstChild); }
  zov_cTreeNode* GetNextSibling() const { return zov_LiveLink(m_NextSibling); }
  zov_cTreeNode* GetPendingList() const { return zov_LiveLink(m_Pending); }
  zov_cTreeNode* GetPendingNext() const { return zov_LiveLink(m_PendingNext); }
  core_cUpdater* GetOwner() const { return m_Owner; }
  bool IsDirty() const { return m_Dirty != 0; }
  bool IsSubtreeDirty() const { return m_SubtreeDirty != 0; }
  bool IsQueued() const { return m_Queued != 0; }
  bool IsMatrixDirty() const { return m_MatrixDirty != 0; }

 protected:
  // Recomputes the node's own world values (called when dirty or forced).
  virtual void UpdateWorld() {}
  // After the children were visited: bounds that depend on them.
  virtual void AfterChildren() {}
  void UnlinkPending(zov_cTreeNode* child);

  zov_cTreeNode* m_Parent;
  zov_cTreeNode* m_NextSibling;
  zov_cTreeNode* m_FirstChild;
  zov_cTreeNode* m_Pending;      // children queued for recomputation
  zov_cTreeNode* m_PendingNext;  // next in the parent's pending list
  core_cUpdater* m_Owner;
  uint8_t m_Dirty;
  uint8_t m_SubtreeDirty;
  uint8_t m_Queued;
  uint8_t m_MatrixDirty;
};
