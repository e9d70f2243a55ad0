/*
 * Finds the whole pages inside a caller's range by rounding its start up and its end down, then
 * passes just those to madvise. Zeroing must still cover the partial pages at both ends, while the
 * large-page request can ignore them.
 */
#include "platform/posix/host_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

size_t host_MemoryZero(void* p, size_t n) {
  if (!p || !n) return 0;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = reinterpret_cast<uintptr_t>(p);
  const uintptr_t end = begin + n;
  // With 4 KiB pages, begin 0x1010 and n 0x3000 give first 0x2000 and last 0x4000: 0xff0 bytes are
  // written before, 0x10 after, and 0x2000 is returned.
  const uintptr_t first = (begin + page - 1) & ~(page - 1);
  const uintptr_t last = end & ~(page - 1);
  // On private anonymous memory the pages dropped read as zero from then on;
  // a refusal (locked pages, say) leaves the mapping as it was.
  if (first >= last || madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) != 0) {
    std::memset(p, 0, n);
    return 0;
  }
  std::memset(p, 0, first - begin);
  std::memset(reinterpret_cast<void*>(last), 0, end - last);
  return last - first;
}

size_t host_MemoryLargePages(void* p, size_t n) {
#if defined(MADV_HUGEPAGE)
  if (!p || !n) return 0;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(p);
  const uintptr_t first = (begin + HOST_LARGE_PAGE - 1) & ~uintptr_t(HOST_LARGE_PAGE - 1);
  const uintptr_t last = (begin + n) & ~uintptr_t(HOST_LARGE_PAGE - 1);
  if (first >= last || madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) != 0) return 0;
  return last - first;
#else
  (void)p;
  (void)n;
  return 0;
#endif
}
