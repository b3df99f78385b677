// The lists under a catalog list (Member::details): each a view of its own
// table ranged to the linked fields of the row highlighted in the list
// above it, its controls, its change and delete through its form, and the
// column layer when it has one. The catalog list window builds and drives
// them; members only declare them.
//
// Namespace kvl::catalog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/abc/browse/view_manager.h"

namespace kvl {
class WindowManager;
}

namespace kvl::catalog {

// The joined tables of a list's view, each read by its key from the
// primary's (or from a table joined before) linked fields.
void AddJoins(ViewManager& view, const FileManager& primary, const std::vector<Join>& joins);
// The rows each row of the list's view holds, for filters on their fields.
void AddHeldRows(ViewManager& view, const FileManager& primary, const std::vector<RowsHeld>& held);

class DetailLists {
 public:
  // The lists' controls, after the member's list and its buttons.
  static void Declare(const Member& member, ui::WindowModel& model);

  // With the window's manager holding its window, the member's list and
  // the window's permission answer (true: an action is refused, said).
  DetailLists(const Member& member, WindowManager& window, BrowseClass& list, std::function<bool()> refused = {});
  ~DetailLists();
  DetailLists(const DetailLists&) = delete;
  DetailLists& operator=(const DetailLists&) = delete;

  // Before the event loop: the stored layouts. When the window closes
  // (only once it had opened): the layouts written back.
  void Ask();
  void Kill();
  // An event of a detail list's own (its change and delete, its column
  // layer's menu): true when taken.
  bool TakeEvent(const ui::Event& e);
  // After the window took an event: each list follows the row highlighted
  // above it, read again when the event may have changed what it shows.
  void Follow(const ui::Event& e);

 private:
  struct Detail;
  // Reads the list again when the row above changed, or when forced; true when it did.
  bool Follow(std::size_t index, bool force);
  void Act(std::size_t index, BYTE request);
  BrowseClass& Above(std::size_t index) const;
  void ShowCell(std::size_t index);

  const Member& member_;
  WindowManager& wm_;
  BrowseClass& list_;
  std::function<bool()> refused_;
  std::vector<std::unique_ptr<Detail>> details_;
};

}  // namespace kvl::catalog
