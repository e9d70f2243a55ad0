// The program's global allocation operators go through the engine allocator.
#include <cstdlib>
#include <new>

#include "core/memory/allocator.h"
#include "core/util/diagnostics.h"

namespace {
void* Take(std::size_t size) {
  // The cast below keeps 32 bits: with a 64-bit size_t, 0x100000010 would turn into a request for
  // 16 bytes. Larger sizes therefore go to core_MemFatal first.
  if (size > 0xFFFFFFC0u) core_MemFatal(size);
  return core_MemAlloc(static_cast<uint32_t>(size));
}
void* TakeAligned(std::size_t size, std::align_val_t align) {
  // Blocks are 32-byte aligned; nothing in the program asks for more.
  if (static_cast<std::size_t>(align) > 32) {
    core_Assert(0, "unsupported alignment %d", static_cast<int>(align));
    // Ends the program even if core_Assert returns, so no block with too little alignment is
    // handed out. Destructors and atexit handlers do not run.
    std::_Exit(70);
  }
  return Take(size);
}
}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
// The nothrow forms share Take, so an oversized request reaches core_MemFatal here too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new(std::size_t size, std::align_val_t a) { return TakeAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return TakeAligned(size, a); }
// The delete forms pass on the address alone and drop size and alignment, since each new form gets
// its block from core_MemAlloc.
void operator delete(void* p) noexcept { core_MemFree(p); }
void operator delete[](void* p) noexcept { core_MemFree(p); }
void operator delete(void* p, std::size_t) noexcept { core_MemFree(p); }
void operator delete[](void* p, std::size_t) noexcept { core_MemFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { core_MemFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { core_MemFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { core_MemFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { core_MemFree(p); }
