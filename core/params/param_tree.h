// Trees of parameter nodes. A node carries a parameter list (its header) and
// either child nodes or a block of raw data. Nodes built from a file's bytes
// are views into them; copies own their data.
//
// Every walk (building, searching, counting, copying, deleting) is a loop over
// the parent and sibling links, so neither deep nesting nor long sibling lists
// can exhaust the stack.
#pragma once
#include <cstdint>

#include "core/params/param.h"

class core_cTreeLink {
 public:
  core_cTreeLink() : m_Parent(nullptr), m_Prev(nullptr), m_Next(nullptr), m_FirstChild(nullptr) {}
  virtual ~core_cTreeLink() {}

  // Sets the child's parent; with atEnd and existing children the child goes
  // after the last child, otherwise in front of the first.
  void AddChild(core_cTreeLink* child, uint8_t atEnd);

  core_cTreeLink* Parent() const { return m_Parent; }
  core_cTreeLink* Prev() const { return m_Prev; }
  core_cTreeLink* Next() const { return m_Next; }
  core_cTreeLink* FirstChild() const { return m_FirstChild; }

 protected:
  friend class core_cParamNode;
  core_cTreeLink* m_Parent;
  core_cTreeLink* m_Prev;
  core_cTreeLink* m_Next;
  core_cTreeLink* m_FirstChild;
};

class core_cParamNode : public core_cTreeLink {
 public:
  core_cParamNode();
  // Builds a node from the header at header, inside bytes that end at limit,
  // linked as parent's last child; unless headerOnly, also its subtree and
  // (with a parent) its following siblings. Bad bytes stop the building with
  // a report and leave Failed() true on this node.
  core_cParamNode(core_cParamNode* parent, unsigned char* header, const unsigned char* limit, uint32_t pad,
                  uint8_t share, uint8_t binary, uint8_t headerOnly);
  // Deep copy: fields, owned data and, with copyChildren, the subtree.
  core_cParamNode(const core_cParamNode& source, uint8_t copyChildren = 1);
  core_cParamNode& operator=(const core_cParamNode&) = delete;
  // Deletes the first child and the next sibling with all that follows them.
  ~core_cParamNode() override;

  void CloneFrom(const core_cParamNode& source, uint8_t copyChildren);

  const char* GetName() const { return m_Params.GetString("_Name", ""); }
  const char* GetString(const char* name, const char* defaultText) const {
    return m_Params.GetString(name, defaultText);
  }
  int GetInt(const char* name, int defaultValue) const { return m_Params.GetInt(name, defaultValue); }
  float GetFloat(const char* name, float defaultValue) const { return m_Params.GetFloat(name, defaultValue); }
  core_cParam& GetParams() { return m_Params; }
  const core_cParam& GetParams() const { return m_Params; }

  unsigned char* GetData() const { return m_Data; }
  uint32_t GetDataSize() const { return m_DataSize; }
  uint32_t GetHeaderLength() const { return m_HeaderLength; }
  core_cParamNode* GetFirstChild() const { return static_cast<core_cParamNode*>(m_FirstChild); }
  core_cParamNode* GetNext() const { return static_cast<core_cParamNode*>(m_Next); }
  core_cParamNode* GetParent() const { return static_cast<core_cParamNode*>(m_Parent); }
  // Address after the node in the file's bytes; null for nodes not read from bytes.
  unsigned char* GetEnd() const;
  bool Failed() const { return m_Failed != 0; }

  // Search order: this node, its subtree when deep, then the following
  // siblings (each with its subtree when deep).
  core_cParamNode* Find(const char* name, uint8_t deep) const;
  int Count(const char* name, uint8_t deep) const;

 private:
  bool ReadOwn(unsigned char* header, const unsigned char* limit, uint32_t pad, uint8_t share, uint8_t binary);
  void CopyOwn(const core_cParamNode& source);
  void LinkAfter(core_cParamNode* parent, core_cParamNode* prev);
  void BuildBelow(const unsigned char* limit, uint32_t pad, uint8_t share, uint8_t binary);
  // Next node of a pre-order walk that stays within this node's level and below.
  const core_cParamNode* WalkNext(const core_cParamNode* n, int* depth, uint8_t deep) const;

  core_cParam m_Params;
  uint32_t m_HeaderLength;
  unsigned char* m_Data;
  uint32_t m_DataSize;
  uint8_t m_Owned;
  uint8_t m_Failed;
  unsigned char* m_Header;
};
