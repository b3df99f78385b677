#include "runtime/abc/windows/file_drop.h"

namespace kvl {

void FileDropClass::Init(ui::Window& window, ui::ControlId drop, Source source) {
  window_ = &window;
  drop_ = drop;
  source_ = std::move(source);
  rows_.clear();
  updates_.clear();
  loaded_ = false;
}

void FileDropClass::AddUpdateField(std::size_t column,
                                   std::function<void(const std::string&)> store) {
  updates_.emplace_back(column, std::move(store));
}

void FileDropClass::ResetQueue() {
  if (!window_) return;
  rows_ = source_ ? source_() : std::vector<Row>{};
  std::vector<std::string> items;
  for (const Row& r : rows_) items.push_back(r.empty() ? std::string() : r.front());
  window_->Set(drop_, ui::Prop::Items, std::move(items));
  loaded_ = true;
}

void FileDropClass::Reset(bool force) {
  if (force || !loaded_) ResetQueue();
}

FileDropClass::Row FileDropClass::Selected() const {
  if (!window_) return {};
  const int pos = window_->Selected(drop_);
  if (pos < 1 || pos > static_cast<int>(rows_.size())) return {};
  return rows_[pos - 1];
}

void FileDropClass::TakeNewSelection() {
  const Row row = Selected();
  if (row.empty()) return;
  for (const auto& [column, store] : updates_)
    if (column >= 1 && column <= row.size()) store(row[column - 1]);
}

int FileDropClass::TakeEvent() {
  if (!window_ || window_->Field() != drop_) return Level::Benign;
  const ui::EventKind e = window_->Event();
  if (e == ui::EventKind::Accepted || e == ui::EventKind::NewSelection) TakeNewSelection();
  return Level::Benign;
}

}  // namespace kvl
