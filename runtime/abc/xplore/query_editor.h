// The query editor ("Asistente de Consultas"), TC_QWIZARD, and the query
// drop list of the list windows ("Querys:").
//
// The editor builds a condition over the fields a list offers: the user picks
// a field, a condition (Condition) and its value (an entry under the field's
// picture, with a second one for the upper end of a range, or a drop list of
// its choices, as the field says; a check box field's conditions need none),
// and adds it to the condition with "Y" or "O". "&Guardar" saves the query under its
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

// Sets display text `number` of the query editor and drop lists, for the
// whole process: 1 to 18 the conditions (xplore::Condition), 302 entry 1 of
// the drop lists (no query), 303 entry 2 (a new query). A blank text or
// another number changes nothing.
void TC_SETQWDISPLAYTEXT(std::string_view text, int number);

namespace xplore {
inline constexpr int kNoQueryText = 302;
inline constexpr int kNewQueryText = 303;
// Display text `number` as set, or the editor's own.
std::string QWDisplayText(int number);
}  // namespace xplore

}  // namespace kvl

namespace kvl::xplore {

// The conditions the editor offers, numbered as their display texts. Each
// becomes filter text: a comparison, a search ("^=", "~=", with NOT for the
// negative ones), a check box's value, a range (both ends included) or a part
// of a date compared with a whole number.
enum class Condition : int {
  Equal = 1, NotEqual, Greater, Less, GreaterEqual, LessEqual, StartsWith, Contains, NotStartsWith,
  NotContains, Selected, NotSelected, Between, NotBetween, WeekDay, MonthDay, Year, Month,
};

// The conditions a field's control and picture allow, in the editor's order.
std::vector<Condition> ConditionsFor(const QueryField& field);
// The filter text of a condition on field with the value(s) as typed or
// chosen (value2: the upper end of a range).
std::string ConditionText(const QueryField& field, Condition condition, const std::string& value,
                          const std::string& value2 = {});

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
