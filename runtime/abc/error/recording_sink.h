#pragma once
// A message sink that records every box and answers from a list of buttons
// given in advance (then with each box's default button). For tests and for
// processes that run without a window.
//
// Namespace: kvl.

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/abc/error/message_sink.h"

namespace kvl {

struct ShownMessage {
  std::string title;
  std::string text;
  Icon icon = Icon::None;
  int buttons = 0;
  int defaultButton = 0;
  int answer = 0;
};

class RecordingSink final : public MessageSink {
 public:
  int Show(const std::string& title, const std::string& text, Icon icon, int buttons,
           int defaultButton) override;

  // Buttons to press, in order, for the next boxes.
  void Answer(std::vector<int> buttons);
  // The boxes shown so far (a copy), and forgetting them.
  std::vector<ShownMessage> Shown() const;
  std::size_t Count() const;
  ShownMessage Last() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<ShownMessage> shown_;
  std::deque<int> answers_;
};

// Installs a sink process-wide for the life of a scope.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink& sink) : previous_(SetMessageSink(&sink)) {}
  ~ScopedMessageSink() { SetMessageSink(previous_); }
  ScopedMessageSink(const ScopedMessageSink&) = delete;
  ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

 private:
  MessageSink* previous_;
};

}  // namespace kvl
