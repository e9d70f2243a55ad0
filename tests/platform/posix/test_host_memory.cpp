// Memory made to read as zero by giving its pages back to the system.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/posix/host_memory.h"

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// A private anonymous mapping of `pages` pages, every byte written.
struct Mapping {
  explicit Mapping(size_t pages) : size(pages * kPage) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
    if (base) std::memset(base, 0xA5, size);
  }
  ~Mapping() {
    if (base) munmap(base, size);
  }
  // Whether each page is in memory.
  std::vector<bool> Resident() const {
    std::vector<unsigned char> v(size / kPage);
    std::vector<bool> out(v.size(), false);
    if (mincore(base, size, v.data()) != 0) return out;
    for (size_t i = 0; i < v.size(); ++i) out[i] = v[i] & 1;
    return out;
  }
  size_t size;
  uint8_t* base;
};

// The range reads as zero, the bytes around it are untouched (the pages
// shared with them are written, never given back), and only the whole pages
// inside are given back.
TEST(HostMemory, ZeroesExactlyTheRangeAndGivesBackOnlyItsWholePages) {
  const struct {
    size_t offset, length, givenBack;
  } cases[] = {
      {kPage, 3 * kPage, 3 * kPage},            // whole pages
      {kPage + 100, 50, 0},                     // inside one page
      {kPage + 100, kPage, 0},                  // across one boundary, no whole page
      {kPage - 1, 2 * kPage + 2, 2 * kPage},    // one byte of a page at each end
      {kPage + 100, 4 * kPage + 500, 3 * kPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
    Mapping m(8);
    ASSERT_NE(m.base, nullptr);
    EXPECT_EQ(host_MemoryZero(m.base + c.offset, c.length), c.givenBack);
    for (size_t i = 0; i < m.size; ++i) {
      const bool inside = i >= c.offset && i < c.offset + c.length;
      ASSERT_EQ(m.base[i], inside ? 0 : 0xA5) << "byte " << i;
    }
  }
  EXPECT_EQ(host_MemoryZero(nullptr, kPage), 0u);
}

// Nothing is written to the whole pages: they leave memory.
TEST(HostMemory, WholePagesLeaveMemory) {
  Mapping m(16);
  ASSERT_NE(m.base, nullptr);
  for (bool resident : m.Resident()) ASSERT_TRUE(resident);
  ASSERT_EQ(host_MemoryZero(m.base + 10, 15 * kPage), 14 * kPage);
  const std::vector<bool> after = m.Resident();
  EXPECT_TRUE(after[0]) << "written: it keeps bytes outside the range";
  for (size_t i = 1; i < 15; ++i) EXPECT_FALSE(after[i]) << "page " << i;
  EXPECT_TRUE(after[15]);
  uint64_t any = 0;
  for (size_t i = 10; i < 10 + 15 * kPage; ++i) any |= m.base[i];
  EXPECT_EQ(any, 0u);
}

// Locked pages cannot be given back: the range is written instead.
TEST(HostMemory, PagesTheSystemKeepsAreWritten) {
  Mapping m(4);
  ASSERT_NE(m.base, nullptr);
  // The call itself: the sanitizers' mlock only pretends.
  if (syscall(SYS_mlock, m.base, m.size) != 0) GTEST_SKIP() << "pages cannot be locked here";
  EXPECT_EQ(host_MemoryZero(m.base, m.size), 0u);
  for (size_t i = 0; i < m.size; ++i) ASSERT_EQ(m.base[i], 0) << "byte " << i;
  syscall(SYS_munlock, m.base, m.size);
}

// Large pages are asked for over the whole large pages inside the range
// only, and the bytes keep their values.
TEST(HostMemory, LargePagesOverTheWholeLargePagesInsideTheRange) {
  const size_t large = HOST_LARGE_PAGE;
  Mapping m(5 * large / kPage);
  ASSERT_NE(m.base, nullptr);
  const uintptr_t at = reinterpret_cast<uintptr_t>(m.base);
  uint8_t* aligned = m.base + ((at + large - 1) / large * large - at);
  if (host_MemoryLargePages(aligned, 2 * large) == 0) GTEST_SKIP() << "no large pages here";
  const struct {
    size_t offset, length, asked;
  } cases[] = {
      {0, 3 * large, 3 * large},
      {1, 3 * large, 2 * large},          // starts past a boundary
      {0, 3 * large - 1, 2 * large},      // ends before one
      {100, large, 0},                    // no whole large page
      {large - 1, large + 2, large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
    EXPECT_EQ(host_MemoryLargePages(aligned + c.offset, c.length), c.asked);
  }
  for (size_t i = 0; i < m.size; ++i) ASSERT_EQ(m.base[i], 0xA5) << "byte " << i;
  EXPECT_EQ(host_MemoryLargePages(nullptr, large), 0u);
}

}  // namespace
