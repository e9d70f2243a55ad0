/*
 * Turns nested node headers and data into linked nodes, then searches, copies and deletes them.
 * BuildBelow places each node by its neighbour: a first child starts right after its parent's
 * header, a sibling where the previous one ends, so ReadOwn has to succeed on a node before GetEnd
 * is used to go on from it. CloneFrom rebuilds the same shape with CopyOwn and LinkAfter, but
 * without positions in the bytes. Find and Count share WalkNext and a depth counter that starts at
 * 0.
 */
#include "core/params/param_tree.h"

#include <cstring>

#include "core/util/diagnostics.h"
#include "core/text/engine_string.h"

// The child should come unlinked: its sibling links are overwritten here, and an earlier parent or
// neighbour would go on pointing at it.
void core_cTreeLink::AddChild(core_cTreeLink* child, uint8_t atEnd) {
  if (!child) return;
  child->m_Parent = this;
  if (atEnd && m_FirstChild) {
    core_cTreeLink* last = m_FirstChild;
    while (last->m_Next) last = last->m_Next;
    last->m_Next = child;
    child->m_Prev = last;
    child->m_Next = nullptr;
  } else {
    child->m_Prev = nullptr;
    child->m_Next = m_FirstChild;
    if (m_FirstChild) m_FirstChild->m_Prev = child;
    m_FirstChild = child;
  }
}

core_cParamNode::core_cParamNode()
    : m_HeaderLength(0), m_Data(nullptr), m_DataSize(0), m_Owned(0), m_Failed(0), m_Header(nullptr) {}

core_cParamNode::core_cParamNode(core_cParamNode* parent, unsigned char* header, const unsigned char* limit,
                                 uint32_t pad, uint8_t share, uint8_t binary, uint8_t headerOnly)
    : core_cParamNode() {
  // Linked before reading: BuildBelow finds the following siblings through the parent, and a node
  // that fails stays in the tree.
  if (parent) parent->AddChild(this, 1);
  if (!ReadOwn(header, limit, pad, share, binary)) {
    m_Failed = 1;
    return;
  }
  if (!headerOnly) BuildBelow(limit, pad, share, binary);
}

core_cParamNode::core_cParamNode(const core_cParamNode& source, uint8_t copyChildren) : core_cParamNode() {
  CloneFrom(source, copyChildren);
}

core_cParamNode::~core_cParamNode() {
  // Unhook from the neighbours that stay, then delete everything below and
  // after this node without recursion: a child with children is rotated in
  // front of its parent until the tree has become one list.
  if (m_Prev)
    m_Prev->m_Next = nullptr;
  else if (m_Parent && m_Parent->FirstChild() == this)
    static_cast<core_cParamNode*>(m_Parent)->m_FirstChild = nullptr;
  core_cTreeLink* lists[2] = {m_FirstChild, m_Next};
  m_FirstChild = m_Next = nullptr;
  for (core_cTreeLink* n : lists) {
    while (n) {
      auto* node = static_cast<core_cParamNode*>(n);
      // With A holding B and C, B moves in front of A and is deleted, then C likewise, and A goes
      // once it is childless.
      if (node->m_FirstChild) {
        core_cTreeLink* c = node->m_FirstChild;
        node->m_FirstChild = c->m_Next;
        // Reached through a base pointer: the links are this class's own.
        static_cast<core_cParamNode*>(c)->m_Next = node;
        n = c;
      } else {
        core_cTreeLink* next = node->m_Next;
        // With its links null, the nested destructor finds nothing more to delete, so the
        // recursion stays one level deep.
        node->m_Next = node->m_Prev = node->m_Parent = nullptr;
        delete node;
        n = next;
      }
    }
  }
  if (m_Owned) delete[] m_Data;
}

bool core_cParamNode::ReadOwn(unsigned char* header, const unsigned char* limit, uint32_t pad, uint8_t share,
                              uint8_t binary) {
  m_Header = header;
  if (!m_Params.ReadNodeHeader(header, limit, &m_HeaderLength, pad, share, binary)) return false;
  int size = m_Params.GetSize();
  // ReadNodeHeader accepts a header only when its padded length fits before limit, so the
  // subtraction cannot wrap. With 100 bytes left and a header of 32, _Size may be 0 to 68.
  if (size < 0 || static_cast<uint64_t>(size) > static_cast<uint64_t>(limit - header) - m_HeaderLength) {
    core_Assert(0, "parameter file: node %.40s: _Size %d out of bounds", m_Params.GetName(), size);
    return false;
  }
  // Type 1 means raw data, viewed in place with m_Owned still 0; BuildBelow takes the bytes of
  // other types as child nodes.
  if (m_Params.GetType() == 1) {
    m_Data = header + m_HeaderLength;
    m_DataSize = static_cast<uint32_t>(size);
  }
  return true;
}

// prev has to be the last sibling, or null when the parent has no children yet, since nothing that
// followed is relinked.
void core_cParamNode::LinkAfter(core_cParamNode* parent, core_cParamNode* prev) {
  m_Parent = parent;
  m_Prev = prev;
  m_Next = nullptr;
  if (prev)
    prev->m_Next = this;
  else
    parent->m_FirstChild = this;
}

unsigned char* core_cParamNode::GetEnd() const {
  if (!m_Header) return nullptr;
  return m_Header + m_HeaderLength + m_Params.GetSize();
}

// Goes down first, then along, then up. Each read is bounded by the parent's end, so a child
// cannot reach past its parent. A header takes at least one byte, so a sibling starts further on
// than the one before it.
void core_cParamNode::BuildBelow(const unsigned char*, uint32_t pad, uint8_t share, uint8_t binary) {
  core_cParamNode* cur = this;
  int depth = 0;
  for (;;) {
    core_cParamNode* made = nullptr;
    if (cur->m_Params.GetType() != 1 && cur->m_Params.GetSize() > 0) {
      made = new core_cParamNode();
      made->LinkAfter(cur, nullptr);
      ++depth;
      if (!made->ReadOwn(cur->m_Header + cur->m_HeaderLength, cur->GetEnd(), pad, share, binary)) break;
      cur = made;
      continue;
    }
    // Next sibling while the previous one ends before the parent's end; else
    // climb, but never above this node's own level.
    for (;;) {
      core_cParamNode* parent = cur->GetParent();
      // Without a parent that was read from bytes there is no end to build up to, so such a node
      // gets no siblings.
      if (!parent || !parent->m_Header) return;
      unsigned char* end = cur->GetEnd();
      unsigned char* parentEnd = parent->GetEnd();
      if (end < parentEnd) {
        made = new core_cParamNode();
        made->LinkAfter(parent, cur);
        break;
      }
      if (depth == 0) return;
      cur = parent;
      --depth;
    }
    unsigned char* start = cur->GetEnd();
    if (!made->ReadOwn(start, made->GetParent()->GetEnd(), pad, share, binary)) break;
    cur = made;
  }
  m_Failed = 1;
}

// Expects a node without data, since m_Data is replaced without being freed; CloneFrom clears it
// first.
void core_cParamNode::CopyOwn(const core_cParamNode& source) {
  m_Params = source.m_Params;
  m_HeaderLength = source.m_HeaderLength;
  if (source.m_Data && source.m_DataSize) {
    m_Data = new unsigned char[source.m_DataSize];
    std::memcpy(m_Data, source.m_Data, source.m_DataSize);
    m_DataSize = source.m_DataSize;
    m_Owned = 1;
  }
}

// source must not lie below this node: the old children are deleted before anything is copied.
void core_cParamNode::CloneFrom(const core_cParamNode& source, uint8_t copyChildren) {
  if (&source == this) return;
  // Drop what this node held, keeping its place among its siblings.
  while (m_FirstChild) {
    core_cTreeLink* c = m_FirstChild;
    m_FirstChild = nullptr;
    static_cast<core_cParamNode*>(c)->m_Parent = nullptr;
    delete c;
  }
  if (m_Owned) delete[] m_Data;
  m_Data = nullptr;
  m_DataSize = 0;
  m_Owned = 0;
  m_Header = nullptr;
  m_Failed = 0;
  CopyOwn(source);
  if (!copyChildren) return;
  const core_cParamNode* s = source.GetFirstChild();
  core_cParamNode* parent = this;  // the copy of s's parent
  core_cParamNode* prev = nullptr;  // the copy of s's previous sibling
  while (s) {
    auto* d = new core_cParamNode();
    d->CopyOwn(*s);
    d->LinkAfter(parent, prev);
    if (s->GetFirstChild()) {
      s = s->GetFirstChild();
      parent = d;
      prev = nullptr;
      continue;
    }
    prev = d;
    // Climb in step on both sides: when s moves to its parent, prev becomes that parent's copy.
    // Reaching source ends the copying, so its own siblings stay out.
    while (!s->GetNext()) {
      s = s->GetParent();
      if (s == &source || !s) {
        s = nullptr;
        break;
      }
      prev = parent;
      parent = parent->GetParent();
    }
    if (s) s = s->GetNext();
  }
}

const core_cParamNode* core_cParamNode::WalkNext(const core_cParamNode* n, int* depth, uint8_t deep) const {
  if (deep && n->m_FirstChild) {
    ++*depth;
    return n->GetFirstChild();
  }
  while (n) {
    if (n->m_Next) return n->GetNext();
    // At depth 0 the walk may move along but not climb, or it would leave the level it started on.
    if (*depth == 0) return nullptr;
    n = n->GetParent();
    --*depth;
  }
  return nullptr;
}

core_cParamNode* core_cParamNode::Find(const char* name, uint8_t deep) const {
  int depth = 0;
  for (const core_cParamNode* n = this; n; n = WalkNext(n, &depth, deep))
    if (core_StrEqual(n->GetName(), name)) return const_cast<core_cParamNode*>(n);
  return nullptr;
}

int core_cParamNode::Count(const char* name, uint8_t deep) const {
  int depth = 0, count = 0;
  for (const core_cParamNode* n = this; n; n = WalkNext(n, &depth, deep))
    if (core_StrEqual(n->GetName(), name)) ++count;
  return count;
}
