// Zero-filled pages from the operating system (mmap; VirtualAlloc on Windows),
// and each thread's reserve of them.
#include "runtime/core/zero_pages.h"

#include <algorithm>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace kvl {

namespace os {

#ifdef _WIN32

void* mapZeroPages(std::size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void unmapZeroPages(void* block, std::size_t) { VirtualFree(block, 0, MEM_RELEASE); }

#else

void* mapZeroPages(std::size_t size) {
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void unmapZeroPages(void* block, std::size_t size) { munmap(block, size); }

#endif

}  // namespace os

namespace {

// A thread's zero pages: mapped a chunk at a time, each chunk large enough
// for every block a thread of the program usually takes; unmapped together
// as the thread ends. A mapping per block cost a system call each at the
// thread's start and again at its end.
class Reserve {
 public:
  ~Reserve() {
    for (const Chunk& c : chunks_) os::unmapZeroPages(c.base, c.size);
  }

  void* Take(std::size_t size) {
    size = (size + kAlign - 1) / kAlign * kAlign;
    if (chunks_.empty() || chunks_.back().size - used_ < size) {
      const std::size_t chunk = std::max(size, kChunk);
      void* base = os::mapZeroPages(chunk);
      if (!base) return nullptr;
      chunks_.push_back({static_cast<char*>(base), chunk});
      used_ = 0;
    }
    char* block = chunks_.back().base + used_;
    used_ += size;
    return block;
  }

 private:
  static constexpr std::size_t kAlign = 64;
  static constexpr std::size_t kChunk = std::size_t{8} << 20;
  struct Chunk {
    char* base;
    std::size_t size;
  };
  std::vector<Chunk> chunks_;
  std::size_t used_ = 0;  // of the last chunk
};

}  // namespace

void* ThreadZeroPages(std::size_t size) {
  thread_local Reserve reserve;
  return reserve.Take(size);
}

}  // namespace kvl
