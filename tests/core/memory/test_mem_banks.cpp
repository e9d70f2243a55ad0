// Memory banks (vrAlloc): heaps over areas of the C runtime heap.
#include <gtest/gtest.h>

#include <string>

#include "core/memory/allocator.h"
#include "core/memory/mem_banks.h"

namespace {
// The banks are state shared by the whole process, so they are released after each test; otherwise
// the areas of one test would still be there in the next.
class MemBanks : public ::testing::Test {
 protected:
  void TearDown() override { vrAllocRelease(); }
};

bool InBank(int bank, const void* p, uint32_t size) {
  const char* a = static_cast<const char*>(vrAllocGetBankArea(bank));
  return a && static_cast<const char*>(p) >= a && static_cast<const char*>(p) < a + size;
}
}  // namespace

TEST_F(MemBanks, TableIsCheckedBeforeAnyBankIsMade) {
  EXPECT_EQ(vrAllocCheckTable(nullptr), 0);
  EXPECT_EQ(vrAllocInit(nullptr), 0);
  // The first number is the count of banks and the sizes follow. This table passes the check and
  // is still refused by the init, so a passed check does not promise that the banks can be made.
  const uint32_t three[] = {3, 1024, 1024, 1024};
  EXPECT_EQ(vrAllocCheckTable(three), 1);
  EXPECT_EQ(vrAllocInit(three), 0);
  EXPECT_EQ(vrAllocGetBankArea(0), nullptr);
  const uint32_t tooSmall[] = {1, 40};  // no room for one block and the end block
  EXPECT_EQ(vrAllocInit(tooSmall), 0);
  EXPECT_EQ(vrAllocGetBankArea(0), nullptr);
}

TEST_F(MemBanks, BankNeverMadeSaysSoAndGivesNull) {
  const uint32_t one[] = {1, 4096};
  ASSERT_EQ(vrAllocInit(one), 1);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(vrAlloc(1, 16), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nvrAlloc problem");
}

TEST_F(MemBanks, TwoBanksServeTheirOwnAreas) {
  const uint32_t two[] = {2, 4096, 8192};
  ASSERT_EQ(vrAllocInit(two), 1);
  EXPECT_EQ(vrAllocBankCount(), 2);
  void* a = vrAlloc(0, 100);
  void* b = vrAlloc(1, 3000);
  EXPECT_TRUE(InBank(0, a, 4096));
  EXPECT_TRUE(InBank(1, b, 8192));
  // Block sizes are rounded up to a multiple of 32: 100 becomes 128, and 3000 becomes 3008 (94 *
  // 32).
  EXPECT_EQ(vrAllocBlockSize(a), 128u);
  EXPECT_EQ(vrAllocUsedCount(0), 1u);
  EXPECT_EQ(vrAllocUsedSize(1), 3008u);
  // Freeing into the wrong bank changes nothing.
  vrFree(1, a);
  EXPECT_EQ(vrAllocUsedCount(0), 1u);
  vrFree(0, a);
  vrFree(1, b);
  EXPECT_EQ(vrAllocUsedCount(0), 0u);
  // The freed block has merged with the free space beside it, so a single free block is left.
  EXPECT_EQ(vrAllocFreeCount(1), 1u);
  EXPECT_EQ(vrAllocWalk(0), 1);
  EXPECT_EQ(vrAllocWalk(1), 1);
}

TEST_F(MemBanks, HeadReportsFailureTailStaysSilent) {
  const uint32_t one[] = {1, 1024};
  ASSERT_EQ(vrAllocInit(one), 1);
  uint32_t largest = vrAllocLargestFree(0);
  EXPECT_GT(largest, 900u);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(vrAllocHead(0, largest + 1), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nvrAllocHead no suitable block");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(vrAllocTail(0, largest + 1), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(MemBanks, FromTopFlagAndShrink) {
  const uint32_t one[] = {1, 4096};
  ASSERT_EQ(vrAllocInit(one), 1);
  char* low = static_cast<char*>(vrAlloc(0, 512));
  vrAllocSetFromTop(0, 1);
  char* high = static_cast<char*>(vrAlloc(0, 64));
  vrAllocSetFromTop(0, 0);
  EXPECT_LT(low, high);
  // The two blocks sit at opposite ends of the bank, so the space between them is still one free
  // block.
  EXPECT_EQ(vrAllocFreeCount(0), 1u);
  EXPECT_EQ(vrAllocShrink(0, low, 100), 1);
  EXPECT_EQ(vrAllocBlockSize(low), 128u);
  EXPECT_EQ(vrAllocFreeCount(0), 2u);  // the tail is not merged with its free neighbour
  // 120 rounds up to the 128 the block already has, so there is nothing to cut off and the result
  // is 0.
  EXPECT_EQ(vrAllocShrink(0, low, 120), 0);
  EXPECT_EQ(vrAllocWalk(0), 1);
  // The tail is the lowest free block: the next request lands there.
  EXPECT_EQ(vrAllocHead(0, 32), low + 128 + 32);
}

TEST_F(MemBanks, BankUnderTheEngineAllocatorIsServedByIt) {
  const uint32_t two[] = {2, 4096, 65536};
  ASSERT_EQ(vrAllocInit(two), 1);
  char* area = static_cast<char*>(vrAllocGetBankArea(1));
  // The engine allocator now runs on the area of bank 1, and requests to that bank go to the same
  // heap. The second block therefore starts 64 bytes of data plus a 32-byte header after the
  // first.
  core_MemInit(area, area + 65536);
  void* viaEngine = core_MemAllocFromBottom(64);
  void* viaBank = vrAlloc(1, 64);
  // One heap, one rover: the two requests follow each other.
  EXPECT_EQ(static_cast<char*>(viaBank), static_cast<char*>(viaEngine) + 64 + 32);
  EXPECT_EQ(vrAllocUsedCount(1), 2u);
  vrFree(1, viaBank);
  core_MemFree(viaEngine);
  EXPECT_EQ(vrAllocUsedCount(1), 0u);
  // Releasing the banks keeps the area the engine allocator runs on.
  vrAllocRelease();
  EXPECT_EQ(vrAllocGetBankArea(1), area);
  EXPECT_EQ(vrAllocGetBankArea(0), nullptr);
  alignas(32) static char elsewhere[4096];
  // The release keeps a bank's area while the engine allocator runs on it, so the allocator has to
  // move elsewhere before the area can go. The new buffer is static because the allocator still
  // refers to it after the test returns.
  core_MemInit(elsewhere, elsewhere + sizeof elsewhere);
  vrAllocRelease();
  EXPECT_EQ(vrAllocGetBankArea(1), nullptr);
}
