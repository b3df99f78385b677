// The data a procedure of this thread works on while the object lives (a
// report's queue, a window's values): each thread, and each window's
// thread, its own; the one before comes back when the object ends.
//
// Namespace kvl.
#pragma once

namespace kvl {

template <class D>
class InUse {
 public:
  explicit InUse(D& data) : previous_(current) { current = &data; }
  ~InUse() { current = previous_; }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;
  // The data in use on this thread; nullptr when none.
  static D* Current() { return current; }

 private:
  static inline thread_local D* current = nullptr;
  D* previous_;
};

}  // namespace kvl
