// Zero-filled pages from the operating system (mmap; VirtualAlloc on Windows).
#include "runtime/core/zero_pages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace kvl::os {

#ifdef _WIN32

void* mapZeroPages(std::size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void unmapZeroPages(void* block, std::size_t) { VirtualFree(block, 0, MEM_RELEASE); }

#else

void* mapZeroPages(std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void unmapZeroPages(void* block, std::size_t size) { munmap(block, size); }

#endif

}  // namespace kvl::os
