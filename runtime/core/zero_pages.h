// A block of memory that reads as zero bytes and takes physical pages only
// where it is first touched. Per-thread record buffers live in such blocks,
// so a thread pays for the buffers it uses, not for every declared table.
#pragma once

#include <cstddef>
#include <type_traits>

namespace kvl {

namespace os {
// Zero-filled pages of at least size bytes; nullptr when none can be had.
void* mapZeroPages(std::size_t size);
void unmapZeroPages(void* block, std::size_t size);
}  // namespace os

// size bytes of zero pages, aligned for any record, carved from the calling
// thread's own reserve: a thread maps one reserve for all its blocks, not one
// mapping each, and the reserve is returned whole when the thread ends.
// nullptr when no pages can be had.
void* ThreadZeroPages(std::size_t size);

// One T made of zero bytes in the constructing thread's reserve, which lives
// until that thread ends: hold it in a thread_local. T must be a type whose
// blank value is all zero bytes and that needs no destructor (the generated
// record types: texts, numbers and arrays of them).
template <class T>
class ZeroPages {
  static_assert(std::is_trivially_destructible_v<T>, "a block of zero pages is returned without destroying what it holds");
  static_assert(std::is_trivially_copyable_v<T>, "only plain records are held in zero pages");

 public:
  ZeroPages() : block_(static_cast<T*>(ThreadZeroPages(sizeof(T)))) {
    if (!block_) block_ = own_ = new T{};  // no pages to map: an ordinary blank object
  }
  ~ZeroPages() { delete own_; }
  ZeroPages(const ZeroPages&) = delete;
  ZeroPages& operator=(const ZeroPages&) = delete;

  T* operator->() const { return block_; }
  T& operator*() const { return *block_; }

 private:
  T* block_ = nullptr;
  T* own_ = nullptr;
};

}  // namespace kvl
