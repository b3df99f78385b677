#pragma once
// RowSource: what a list reads its rows from. A view over a table
// (ViewManager) and rows held in memory (QueueSource) both serve it, so one
// list (BrowseClass, and the column layer on it) works over either.
//
// A source reads rows in its order, a page at a time, after or before a
// mark; while a row is handed over it stands where the list's columns read
// it (the table's buffers, the queue's buffer). Orders are free orders by
// field name ("KVL00502, -KVL00501"; "-qFecha, qTipo"); named filters are
// checks on the row read.
//
// Namespace: kvl.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/browse/view_filter.h"

namespace kvl {

// A row's place in a source's order: the values of the order's fields and
// the row's position (a view: the stored position; a queue: the entry). A
// mark with values only (a locator's) stands for the first row at or after
// those leading values.
struct ViewMark {
  std::vector<SqlValue> values;  // of the order's fields, leading ones at least
  std::int64_t position = 0;     // 0: at the values
  bool empty() const { return values.empty() && position == 0; }
  friend bool operator==(const ViewMark&, const ViewMark&) = default;
};

class RowSource {
 public:
  virtual ~RowSource() = default;

  // Reads up to count rows in the order (backward: the reverse order), from
  // the start (from null or empty), after the mark (strictly), or at or after
  // it (atOrAfter). each() is called with the row in place and its mark, and
  // answers false to stop. Answers the rows handed over; -1 when the source
  // could not be read.
  virtual int Read(int count, bool backward, const ViewMark* from, bool atOrAfter,
                   const std::function<bool(const ViewMark&)>& each) = 0;
  // Puts the row at a position in place again; false when it is gone.
  virtual bool Reget(std::int64_t position) = 0;
  // The mark of the row in place.
  virtual ViewMark CurrentMark() const = 0;

  // A free order by field names; false (order unchanged) when a name is
  // unknown. An empty order is the source's own (a queue: as filled).
  virtual bool SetOrder(std::string_view expression) = 0;

  // Named checks on each row read; all must hold. An empty one removes it.
  virtual void SetFilter(const std::string& name, std::function<bool()> predicate) = 0;
  virtual void ClearFilter(const std::string& name) = 0;
  virtual bool HasFilter(const std::string& name) const = 0;

  // The order's first field: its value in the row in place, and a typed
  // text as a value of it (steps and locators); false when there is none.
  virtual bool FirstOrderValue(SqlValue& out) const = 0;
  virtual bool TypedValue(std::string_view typed, SqlValue& out) const = 0;
  // A locator's mark: the order's leading fields up to part (0-based) as
  // the row in place holds them, then the typed text as a value of field
  // part; false when there is none.
  virtual bool TypedMark(std::size_t part, std::string_view typed, ViewMark& out) const {
    SqlValue v;
    if (part != 0 || !TypedValue(typed, v)) return false;
    out = ViewMark{{v}, 0};
    return true;
  }

  // True once after a value the rows depend on changed.
  virtual bool ResetFieldsChanged() { return false; }
};

}  // namespace kvl
