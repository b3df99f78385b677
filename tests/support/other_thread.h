// Another station as a thread of this process, for tests of what a record
// held by someone else stops.
#pragma once

#include <functional>
#include <future>
#include <thread>

namespace kvl::test {

// Runs setUp() on a thread of its own and keeps that thread waiting until
// Release() (or the object's end); then runs the function setUp returned
// (the release of what it held) on the same thread. The constructor returns
// once setUp() has run.
class OtherThread {
 public:
  explicit OtherThread(std::function<std::function<void()>()> setUp)
      : thread_([this, setUp = std::move(setUp)] {
          const std::function<void()> end = setUp();
          ready_.set_value();
          done_.get_future().wait();
          if (end) end();
        }) {
    ready_.get_future().wait();
  }
  ~OtherThread() { Release(); }
  OtherThread(const OtherThread&) = delete;
  OtherThread& operator=(const OtherThread&) = delete;
  void Release() {
    if (!thread_.joinable()) return;
    done_.set_value();
    thread_.join();
  }

 private:
  std::promise<void> ready_, done_;
  std::thread thread_;
};

}  // namespace kvl::test
