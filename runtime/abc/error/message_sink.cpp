// The process-wide message sink and the console sink used before one is set.
#include "runtime/abc/error/message_sink.h"

#include <atomic>
#include <iostream>
#include <mutex>

namespace kvl {

namespace {

// Writes each box to standard error and answers with its default button.
class ConsoleSink final : public MessageSink {
 public:
  int Show(const std::string& title, const std::string& text, Icon, int buttons,
           int defaultButton) override {
    std::lock_guard<std::mutex> lock(mutex_);
    std::cerr << "[" << title << "] " << text << '\n';
    return (defaultButton & buttons) != 0 ? defaultButton : Button::Ok;
  }

 private:
  std::mutex mutex_;
};

ConsoleSink& Console() {
  static ConsoleSink console;
  return console;
}

std::atomic<MessageSink*> installed{nullptr};

}  // namespace

MessageSink& MessageSinkInUse() {
  MessageSink* sink = installed.load();
  return sink != nullptr ? *sink : Console();
}

MessageSink* SetMessageSink(MessageSink* sink) { return installed.exchange(sink); }

}  // namespace kvl
