// Id objects and tree nodes: links, pending lists and the lazy update.
#include "scene/nodes/tree_node.h"

#include "scene/nodes/updater.h"

// Keeps the tree links and the per-parent pending lists that let an update skip unchanged
// branches. Refresh marks a node and Enqueue carries the request up towards the root; UpdateTree
// later drains the lists downwards and clears the flags. Moving or removing a child must keep the
// sibling chain, the pending list and the queued flag in step.
zov_cIdObject::zov_cIdObject() : m_Flags(ZOV_ID_DRAWABLE), m_Id(0), m_Visible(1) { m_Id &= 0x01FFFFFFu; }

zov_cTreeNode::zov_cTreeNode()
    : m_Parent(nullptr), m_NextSibling(nullptr), m_FirstChild(nullptr), m_Pending(nullptr),
      m_PendingNext(nullptr), m_Owner(nullptr), m_Dirty(0), m_SubtreeDirty(0), m_Queued(0), m_MatrixDirty(1) {}

// Overwrites the links without unlinking anything, so the node must not be hanging in a tree.
void zov_cTreeNode::Init(core_cUpdater* owner) {
  m_Owner = owner;
  m_Parent = m_NextSibling = m_FirstChild = nullptr;
  m_Pending = m_PendingNext = nullptr;
  m_Dirty = m_SubtreeDirty = m_Queued = 0;
  m_MatrixDirty = 1;
  Refresh(0);
}

void zov_cTreeNode::Refresh(int force) {
  m_Dirty = m_SubtreeDirty = m_MatrixDirty = 1;
  if (zov_cTreeNode* parent = GetParent(); parent && (!m_Queued || force)) {
    parent->Enqueue(this, force);
    m_Queued = 1;
  }
  // A subtree-dirty node visits every child anyway.
  m_Pending = nullptr;
}

void zov_cTreeNode::Enqueue(zov_cTreeNode* child, int force) {
  if (m_SubtreeDirty) return;
  // A queued child already stands in the list: pushing it again would loop
  // the list.
  if (!child->m_Queued) {
    // The child's queued flag still has its old value here, since the callers set it only after
    // Enqueue returns.
    child->m_PendingNext = GetPendingList();
    m_Pending = child;
  }
  if (zov_cTreeNode* parent = GetParent(); parent && (!m_Queued || force)) {
    parent->Enqueue(this, force);
    m_Queued = 1;
  }
}

void zov_cTreeNode::UpdateTree(int force) {
  m_Queued = 0;
  // The node's own values come before the children's, which are computed from them.
  if (m_Dirty || force) {
    UpdateWorld();
    m_Dirty = 0;
  }
  if (!m_SubtreeDirty && !force) {
    // If only a grandchild changed, its parent is visited through this list but skips its own
    // UpdateWorld, and the grandchild's unqueued siblings are not visited.
    zov_cTreeNode* n = GetPendingList();
    m_Pending = nullptr;
    while (n) {
      // Read before the visit, because the link is cleared on the next line.
      zov_cTreeNode* next = n->GetPendingNext();
      n->m_PendingNext = nullptr;
      n->UpdateTree(0);
      n = next;
    }
  } else {
    // Forcing passes down to every descendant, since their world values depend on this node's.
    UpdateChildren(1);
  }
  m_Pending = nullptr;
  m_SubtreeDirty = 0;
  AfterChildren();
}

void zov_cTreeNode::UpdateChildren(int force) {
  for (zov_cTreeNode* c = GetFirstChild(); c; c = c->GetNextSibling()) c->UpdateTree(force);
}

void zov_cTreeNode::HandleEventTree(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) {
  if (!HandleEvent(a, b, c, d)) return;
  for (zov_cTreeNode* n = GetFirstChild(); n; n = n->GetNextSibling()) n->HandleEventTree(a, b, c, d);
}

void zov_cTreeNode::AddChild(zov_cTreeNode* child) { InsertChild(child, nullptr); }

void zov_cTreeNode::InsertChild(zov_cTreeNode* child, zov_cTreeNode* after) {
  if (!child || child == this) return;
  if (zov_cTreeNode* old = child->GetParent()) old->RemoveChild(child);
  child->m_Parent = this;
  // A flag left set would make Refresh skip queueing the child with its new parent.
  child->m_Queued = 0;
  child->Refresh(0);
  zov_cTreeNode* at = GetFirstChild();
  while (at && at != after) at = at->GetNextSibling();
  // When after is null or not found among the children, the child goes to the front.
  if (after && at == after) {
    child->m_NextSibling = after->GetNextSibling();
    after->m_NextSibling = child;
  } else {
    child->m_NextSibling = GetFirstChild();
    m_FirstChild = child;
  }
}

void zov_cTreeNode::UnlinkPending(zov_cTreeNode* child) {
  for (zov_cTreeNode** link = &m_Pending; zov_LiveLink(*link); link = &(*link)->m_PendingNext) {
    if (*link == child) {
      *link = child->GetPendingNext();
      child->m_PendingNext = nullptr;
      break;
    }
  }
  // Nothing left to visit here: this node need not stay queued above.
  if (!GetPendingList() && !m_SubtreeDirty && GetParent() && m_Queued) {
    // An emptied branch withdraws from the list above, and this repeats upwards until a node still
    // has work.
    GetParent()->UnlinkPending(this);
    m_Queued = 0;
  }
}

bool zov_cTreeNode::RemoveChild(zov_cTreeNode* child) {
  // Walking the address of each link lets the first child be removed like any other.
  zov_cTreeNode** link = &m_FirstChild;
  while (zov_LiveLink(*link) && *link != child) link = &(*link)->m_NextSibling;
  if (!child || !zov_LiveLink(*link)) return false;
  if (child->m_Queued) UnlinkPending(child);
  *link = child->GetNextSibling();
  child->m_Parent = nullptr;
  child->m_Queued = 0;
  // With the parent already cleared, this only marks the node dirty and queues nothing.
  child->Refresh(0);
  child->m_NextSibling = nullptr;
  return true;
}

void zov_cTreeNode::Release() {
  while (zov_cTreeNode* child = GetFirstChild()) child->Release();
  if (zov_cTreeNode* parent = GetParent()) parent->RemoveChild(this);
  // Comes last, after the node has left the tree, because the owner may destroy it.
  if (m_Owner) m_Owner->DestroyLayer(this);
}
