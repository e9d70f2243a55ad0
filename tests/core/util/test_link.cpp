/*
 * Links elements into a list at either end and takes them out again, comparing the whole chain
 * after the changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/util/link.h"

namespace {
std::vector<core_cLink*> Walk(core_cLink* head) {
  std::vector<core_cLink*> out;
  for (core_cLink* e = head; e; e = e->m_Next) out.push_back(e);
  return out;
}
}  // namespace

TEST(Link, FrontEndAndUnlink) {
  core_cLink a, b, c, d;
  core_cLink* head = nullptr;
  // The address of the head is passed because linking and unlinking may have to change it.
  b.Link(&head, 1);  // only element of an empty list
  a.Link(&head, 0);  // front
  c.Link(&head, 1);  // end
  EXPECT_EQ(Walk(head), (std::vector<core_cLink*>{&a, &b, &c}));
  EXPECT_EQ(head->Last(), &c);
  b.Unlink(&head);
  EXPECT_EQ(Walk(head), (std::vector<core_cLink*>{&a, &c}));
  d.Unlink(&head);  // not in the list
  EXPECT_EQ(Walk(head), (std::vector<core_cLink*>{&a, &c}));
  a.Unlink(&head);
  c.Unlink(&head);
  EXPECT_EQ(head, nullptr);
}

TEST(Link, AppendingAnElementWithAStaleLinkDoesNotSpliceItsOldChain) {
  core_cLink x, y, stale;
  core_cLink* head = nullptr;
  x.Link(&head, 0);
  // An old m_Next must be cleared on appending, or walking the list would run on into stale.
  y.m_Next = &stale;
  y.Link(&head, 1);
  EXPECT_EQ(Walk(head), (std::vector<core_cLink*>{&x, &y}));
}

TEST(Link, ListNodeCarriesItsPayload) {
  int payload = 3;
  core_cListNode tail(nullptr);
  core_cListNode node(&payload, &tail);
  EXPECT_EQ(node.m_Payload, &payload);
  // A node built with a successor is already chained, so Last reaches tail.
  EXPECT_EQ(node.Last(), &tail);
}
