// Singly linked lists: the base of creators, tasks, resources, managers and
// list nodes. The list is a head word owned by the caller.
#pragma once

class core_cLink {
 public:
  explicit core_cLink(core_cLink* next = nullptr) : m_Next(next) {}
  virtual ~core_cLink() {}

  // At the front, or after the last element when atEnd is set.
  void Link(core_cLink** head, int atEnd);
  // Removes this element; a list that does not hold it is left unchanged.
  void Unlink(core_cLink** head);
  // The last element of the chain that starts here.
  core_cLink* Last();
  core_cLink* Next() const { return m_Next; }

  core_cLink* m_Next;
};

class core_cListNode : public core_cLink {
 public:
  explicit core_cListNode(void* payload = nullptr, core_cLink* next = nullptr) : core_cLink(next), m_Payload(payload) {}
  void* m_Payload;
};
