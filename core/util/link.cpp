/*
 * Edits singly linked chains in place through the caller's head pointer, without allocating or
 * freeing elements.
 */
#include "core/util/link.h"

void core_cLink::Link(core_cLink** head, int atEnd) {
  if (!head) return;
  if (!atEnd || !*head) {
    m_Next = atEnd ? nullptr : *head;
    *head = this;
    return;
  }
  m_Next = nullptr;  // a stale link here would splice a foreign chain in
  (*head)->Last()->m_Next = this;
}

void core_cLink::Unlink(core_cLink** head) {
  if (!head || !*head) return;
  if (*head == this) {
    *head = m_Next;
    return;
  }
  for (core_cLink* e = *head; e->m_Next; e = e->m_Next) {
    // Looks one element ahead because removal must change the predecessor's link.
    if (e->m_Next == this) {
      // The removed element keeps its old m_Next until Link sets it.
      e->m_Next = m_Next;
      return;
    }
  }
}

core_cLink* core_cLink::Last() {
  core_cLink* e = this;
  while (e->m_Next) e = e->m_Next;
  return e;
}
