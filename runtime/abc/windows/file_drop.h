// FileDropClass: a drop list filled from rows a source gives (a table's
// records, a queue …): the first column is shown, the others are values
// copied into variables when the user chooses an entry.
//
// Namespace kvl.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/windows/window_manager.h"

namespace kvl {

class FileDropClass : public WindowComponent {
 public:
  using Row = std::vector<std::string>;
  using Source = std::function<std::vector<Row>()>;

  virtual void Init(ui::Window& window, ui::ControlId drop, Source source);
  // When an entry is chosen, column `column` (1-based) of its row goes to
  // `store`.
  void AddUpdateField(std::size_t column, std::function<void(const std::string&)> store);
  // Reads the source again and fills the drop list.
  virtual void ResetQueue();
  void Reset(bool force) override;
  int TakeEvent() override;
  // The row of the chosen entry (empty when none).
  Row Selected() const;

 private:
  void TakeNewSelection();

  ui::Window* window_ = nullptr;
  ui::ControlId drop_ = 0;
  Source source_;
  std::vector<Row> rows_;
  std::vector<std::pair<std::size_t, std::function<void(const std::string&)>>> updates_;
  bool loaded_ = false;
};

}  // namespace kvl
