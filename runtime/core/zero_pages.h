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

// One T made of zero bytes in such a block. T must be a type whose blank
// value is all zero bytes and that needs no destructor (the generated record
// types: texts, numbers and arrays of them); the block is returned whole.
template <class T>
class ZeroPages {
  static_assert(std::is_trivially_destructible_v<T>, "a block of zero pages is returned without destroying what it holds");
  static_assert(std::is_trivially_copyable_v<T>, "only plain records are held in zero pages");

 public:
  ZeroPages() : block_(static_cast<T*>(os::mapZeroPages(sizeof(T)))) {
    if (!block_) block_ = new T{};  // no pages to map: an ordinary blank object
    else mapped_ = true;
  }
  ~ZeroPages() {
    if (mapped_) os::unmapZeroPages(block_, sizeof(T));
    else delete block_;
  }
  ZeroPages(const ZeroPages&) = delete;
  ZeroPages& operator=(const ZeroPages&) = delete;

  T* operator->() const { return block_; }
  T& operator*() const { return *block_; }

 private:
  T* block_ = nullptr;
  bool mapped_ = false;
};

}  // namespace kvl
