// Look-ups of the ids that detail lines hold.
#include "common/catalog/catalog.h"
#include "common/catalog/fields.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl::catalog {

namespace {

// Copies a field between two records of possibly different tables.
void CopyField(const storage::FieldDesc& to, void* toRecord, const storage::FieldDesc& from, const void* fromRecord) {
  // The target's type alone picks text or integer, so both fields must be readable in that form.
  if (storage::IsText(to.type))
    to.setText(toRecord, text::Clip(from.getText(fromRecord)));
  else
    to.setInt(toRecord, from.getInt(fromRecord));
}

// Zero counts as blank, so a line cannot refer to an id of 0.
bool Blank(const storage::FieldDesc& f, const void* record) {
  return storage::IsText(f.type) ? text::Clip(f.getText(record)).empty() : f.getInt(record) == 0;
}

}  // namespace

// The returned check answers true when the line may keep its value. A typed value is looked up by
// key first; a press of the button, or a value not found, goes to the picker.
std::function<bool(bool)> LookUpLine(const LineLookup& l) {
  return [l](bool button) {
    const storage::FieldDesc& mine = FieldOf({l.lines, l.field});
    const storage::FieldDesc& theirs = FieldOf({l.table, l.keyField});
    FileManager& table = *l.table;
    // Runs after the table is closed or the picker has ended, so it relies on the chosen record
    // still standing in the table's buffer.
    const auto take = [&] {
      CopyField(mine, l.lines->Buffer(), theirs, table.Buffer());
      for (const auto& [to, from] : l.takes)
        CopyField(FieldOf({l.lines, to}), l.lines->Buffer(), FieldOf({l.table, from}), table.Buffer());
    };
    if (!button) {
      if (Blank(mine, l.lines->Buffer())) {
        if (l.acceptsNone) return true;
        ui::BEEP();
        return false;
      }
      table.Open();
      // Without this, key parts not set below would keep values of an earlier record.
      table.ClearBuffer();
      CopyField(theirs, table.Buffer(), mine, l.lines->Buffer());
      const bool found = table.TryFetch(*l.key) == Level::Benign;
      table.Close();
      if (found) {
        take();
        return true;
      }
    }
    const ui::Procedure picker = ui::FindProcedure(l.picker);
    if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return false;
    take();
    return true;
  };
}

std::function<std::string(const void*)> LineShows(AccessRef lines, AccessRef table, const storage::KeyDesc* key,
                                                 std::vector<std::pair<storage::FieldName, storage::FieldName>> by,
                                                 storage::FieldName shown) {
  return [lines, table, key, by = std::move(by), shown](const void* line) -> std::string {
    FileManager& t = *table;
    // One filled part is enough to look up: keys 7 and 0 go to the table, 0 and 0 show nothing.
    bool none = true;
    for (const auto& [mine, theirs] : by)
      if (!Blank(FieldOf({lines, mine}), line)) none = false;
    if (none) return {};
    t.Open();
    t.ClearBuffer();
    for (const auto& [mine, theirs] : by) CopyField(FieldOf({table, theirs}), t.Buffer(), FieldOf({lines, mine}), line);
    // Stays empty when no record matches, so the caller gets no text and no error.
    std::string text;
    if (t.TryFetch(*key) == Level::Benign) text = std::string(text::Clip(storage::fieldText(FieldOf({table, shown}), t.Buffer())));
    t.Close();
    return text;
  };
}

}  // namespace kvl::catalog
