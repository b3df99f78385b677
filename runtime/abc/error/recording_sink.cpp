// A message sink that records the boxes and answers them from a script.
#include "runtime/abc/error/recording_sink.h"

namespace kvl {

int RecordingSink::Show(const std::string& title, const std::string& text, Icon icon,
                        int buttons, int defaultButton) {
  std::lock_guard<std::mutex> lock(mutex_);
  int answer = defaultButton;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back(ShownMessage{title, text, icon, buttons, defaultButton, answer});
  return answer;
}

void RecordingSink::Answer(std::vector<int> buttons) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.insert(answers_.end(), buttons.begin(), buttons.end());
}

std::vector<ShownMessage> RecordingSink::Shown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_;
}

std::size_t RecordingSink::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_.size();
}

ShownMessage RecordingSink::Last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_.empty() ? ShownMessage{} : shown_.back();
}

void RecordingSink::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  shown_.clear();
  answers_.clear();
}

}  // namespace kvl
