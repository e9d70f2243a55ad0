/*
 * Fills record arrays and checks the two index chains inside them, one for used and one for free
 * records. Append takes a record from the free chain and enters it at the end of the used one,
 * growing the block when none is free.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/util/record_array.h"

namespace {
// Counts live Named objects, so a missed or doubled destructor call shows.
int g_Alive = 0;

struct Named : core_cRecord {
  Named() : value(100) { ++g_Alive; }
  ~Named() override { --g_Alive; }
  int value;
};

class NamedArray : public core_cRecordArray {
 public:
  NamedArray() : core_cRecordArray(sizeof(Named), 2) {}
  // The array provides the raw memory, and the derived class builds its own record type in it.
  void Construct(void* place) override { new (place) Named(); }
};

std::vector<int32_t> Iterate(core_cRecordArray& a) {
  std::vector<int32_t> out;
  // The walk's position is kept in the array, so two walks cannot be nested. A negative index ends
  // it.
  a.IterStart();
  for (int32_t i = a.IterNext(); i >= 0; i = a.IterNext()) out.push_back(i);
  return out;
}
}  // namespace

TEST(RecordArray, AppendGrowsAndKeepsOrder) {
  {
    NamedArray a;
    for (int i = 0; i < 5; ++i) static_cast<Named*>(a.Append())->value = i;
    // Growth goes in steps of 2, so five records need a capacity of 6.
    EXPECT_EQ(a.Capacity(), 6u);
    EXPECT_EQ(a.UsedCount(), 5u);
    EXPECT_EQ(g_Alive, 6);  // every record of the capacity is constructed
    EXPECT_EQ(Iterate(a), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    for (int32_t i = 0; i < 5; ++i) {
      auto* r = static_cast<Named*>(a.At(i));
      EXPECT_EQ(r->value, i);  // moved intact when the block grew
      EXPECT_EQ(r->m_Index, i);
      EXPECT_EQ(r->m_Flags & core_cRecord::InUse, 1u);
      EXPECT_EQ(r->m_Owner, &a);
    }
    EXPECT_EQ(a.At(4)->m_Prev, 3);
    EXPECT_EQ(a.At(4)->m_Next, -1);
    EXPECT_EQ(a.FreeHead(), 5);
    EXPECT_EQ(a.At(5)->m_Flags, 0u);
    EXPECT_EQ(a.At(6), nullptr);
  }
  EXPECT_EQ(g_Alive, 0);  // the destructor destroyed them all
}

TEST(RecordArray, FreeListIsChainedByIndex) {
  core_cRecordArray a(sizeof(core_cRecord), 3);
  core_cRecord* first = a.Alloc();
  EXPECT_EQ(first->m_Index, 0);
  EXPECT_EQ(a.FreeHead(), 1);
  EXPECT_EQ(a.At(1)->m_Prev, -1);
  EXPECT_EQ(a.At(1)->m_Next, 2);
  EXPECT_EQ(a.At(2)->m_Next, -1);
  EXPECT_EQ(a.UsedHead(), -1);  // Alloc alone does not enter the used list
  a.Grow();  // free records before the growth stay reachable
  std::vector<int32_t> free;
  for (int32_t i = a.FreeHead(); i >= 0; i = a.At(i)->m_Next) free.push_back(i);
  // New records go in front of the ones still free.
  EXPECT_EQ(free, (std::vector<int32_t>{3, 4, 5, 1, 2}));
  EXPECT_EQ(Iterate(a), std::vector<int32_t>{});
}
