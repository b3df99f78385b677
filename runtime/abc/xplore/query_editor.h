// The query editor ("Asistente de Consultas"), TC_QWIZARD, and the query
// drop list of the list windows ("Querys:").
//
// The editor builds a condition over the fields a list offers: the user picks
// a field, a comparison and a value (an entry under the field's picture, a
// check box or a drop list of its choices, as the field says), and adds it to
// the condition with "Y" or "O". "&Guardar" saves the query under its
// description and applies it, "&Aplicar" applies it without saving, "&Cancelar"
// leaves everything as it was. TCQW.Response tells which: the saved query's
// number, -1, or 0.
//
// QueryDropList is the drop list of saved queries of a list window: entry 1
// no query, entry 2 a new query in the editor, then the list's saved queries
// by description; its "Modifica" and "Elimina" buttons (and Ctrl+Enter and
// Delete on the drop list) edit and delete the saved query selected. The
// query in force is the list's view filter named "6 Query".
//
// Namespace kvl::xplore; TC_QWIZARD and TCQW in kvl.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/ui/window.h"

namespace kvl {

// What the last TC_QWIZARD of the thread answered.
struct TCQW_STATE {
  LONG Response = 0;  // 0 cancelled, -1 applied without saving, else the saved query's number
};
extern thread_local TCQW_STATE TCQW;

// The editor for a new query (newQuery 1, number 0) or for saved query
// `number` (newQuery 0). filter and description come back as the user left
// them when the answer is not 0. mode and last are accepted for the callers.
void TC_QWIZARD(TCQW_FIELDSQUEUE& fields, std::string_view className, std::string& filter,
                std::string& description, int mode, int newQuery, LONG number, int last);

// The captions of entries 1 and 2 of the query drop lists of this thread.
void TC_SETQWDISPLAYTEXT(std::string_view noQuery, std::string_view newQuery);

}  // namespace kvl

namespace kvl::xplore {

// Captions of the editor's comparisons, in the order of CompareOp.
std::string_view OpCaption(CompareOp op);

class QueryDropList {
 public:
  static constexpr const char* FilterName = "6 Query";

  ui::Window* Win = nullptr;
  ui::ControlId DropList = 0, EditButton = 0, DeleteButton = 0;
  TCQW_FIELDSQUEUE Fields;
  LONG ErrorNumber = 0;
  TCQW_QUERIESQUEUE Queries;
  std::string FilterText;  // the query in force, blank for none
  // Called when the list must be read again (after the filter changed).
  std::function<void()> ResetList;

  // Takes the list's fields (a box "Query Wizard Error# …" when the
  // definitions are bad; the drop list works all the same) and fills the
  // drop list: entry 1 selected, "Modifica" and "Elimina" disabled.
  void Init(std::string_view definitions, std::string_view className);

  // The list's events: the drop list, its buttons, Ctrl+Enter and Delete on
  // it. True when the event was the drop list's.
  bool TakeAccepted(ui::ControlId control);
  bool TakeNewSelection(ui::ControlId control);
  bool TakeFieldEvent(ui::ControlId control, ui::EventKind event, int key);

  // Sets the list's filter "6 Query" to the query in force (fields read
  // through `fields`, e.g. TableField of the view's tables); false when the
  // text does not parse (no query filter then).
  bool ApplyFilter(RowSource& source, const std::vector<FilterField>& fields) const;

  int Selected() const;

 private:
  void Show(int select);
  void Select(int entry);
  int AddRow(const std::string& description, LONG number);
  void EditSelected();
  void DeleteSelected();
  void Changed();
  void Buttons();
};

}  // namespace kvl::xplore
