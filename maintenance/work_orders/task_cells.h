// What the order form and the closing form share of an order's lines: the
// cells of the task lines edited in place (the task, looked up, a missing
// one picked, and checked for early service; the mechanic, looked up among
// the collaborators), the cells they show of the task and the mechanic, and
// the list of the order's part lines, shown only.
//
// Namespace kvl::workorders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/core/types.h"

namespace kvl::workorders {

// The tables the order form and the closing form read for an order's lines:
// tasks, parts, collaborators, suppliers, articles, equipment, last
// services and plans.
std::vector<FileManager*> OrderLineTables();

// The order in EMAN has an outside supplier.
bool HasSupplier();
// The order in EMAN is a trailer's: any kind but the unit's.
bool TrailerOrder();

// The task of a line (TMAN): 0 beeps and keeps the cell; a missing task
// opens the tasks' list. A task that needs consent for an early service
// opens the authorisation unless the line holds a consent for that very
// task; refused, the task, the authoriser and the note are cleared (and
// what `refused` clears besides) and the cell kept. Then `defaults` gives
// the line its values from the task read (in TMTO) where it has none, shown
// in the other cells at once, and `check` may refuse the line (the cell kept).
class TaskCell : public EditEntryLUClass {
 public:
  TaskCell(ui::ControlId control, int field, std::function<void()> defaults, std::function<bool()> check = {},
           std::function<void()> refused = {});
  void Show(ui::Window& w, ui::CellPlace at) override;
  bool Take(ui::Window& w) override;
  bool Leave(ui::Window& w) override { return Take(w); }

 private:
  bool Consented();
  std::function<bool(bool)> find_;
  std::function<void()> defaults_;
  std::function<bool()> check_;
  std::function<void()> refused_;
  ULONG consentedTask_ = 0;
};

// The mechanic of a line, looked up in the collaborators' alias; an order
// with an outside supplier names none.
class MechanicCell : public EditEntryLUClass {
 public:
  MechanicCell(ui::ControlId control, int field, ui::ControlId lookUpButton);
  bool Take(ui::Window& w) override;
  bool Leave(ui::Window& w) override { return Take(w); }

 private:
  std::function<bool(bool)> find_;
};

// The cells of a task line showing its task's description and its
// mechanic's name.
std::function<std::string(const void* line)> TaskDescription();
std::function<std::string(const void* line)> MechanicName();

// The part lines' list: its columns in the window (the article's number
// shown, or its key, as the warehouse settings key articles) and their
// cells on list `list` of the form. The pictures of the task, the article
// number and the posting type, and the type's header, are the form's.
struct PartColumns {
  const char* task = "n_4";
  const char* article = "n_6";
  const char* stamp = "n_3b";
  const char* stampHeader = "A.I.";
};
std::vector<ui::Column> PartListColumns(const PartColumns& c);
void ShowPartLines(DocumentForm& form, std::size_t list, ui::ControlId control, const PartColumns& c);

}  // namespace kvl::workorders
