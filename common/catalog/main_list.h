// The main-list kind of the catalog list: the catalog list with two layers.
//
// - The column layer (xplore::XploreClass) on the list: sorting by a click on
//   a column header (the rows of the tab showing, its range kept), filters
//   from a column value (the view filter "Xplore"), column order, widths,
//   colours, export, printing and a graph of a column; its right-click menu
//   (with the list's "&Reporte" unless the member leaves it out) replaces the
//   catalog list's. A computed column (ListColumn::cell) goes to the layer
//   under its name, sorting by its source field when that is the list's own
//   table. The layout is
//   read from the library's INI file when the window opens (the list still
//   opens in the order of its tab) and written back when it closes, with the
//   column and direction of the header sort in force (0 when none).
// - The query drop list ("Querys:" or "Query:"): entry 1 no query, entry 2 a
//   new query in the query editor, then the list's saved queries by their
//   description in capitals; "Modifica" and "Elimina" (Ctrl+Enter and Delete
//   on the drop list) edit and delete the saved query selected. The query in
//   force is the view filter "6 Query"; it holds together with "Xplore" and
//   the contains locator's "3 Locator".
//
// A member turns both on with its values:
//
//   m.mainList = catalog::MainList{"BROWSEKVL00100", kQueryFields, "KvlCom.INI"};
//
// or the column layer alone, leaving the queries out:
//
//   m.mainList = catalog::MainList{.iniFile = "KvlCom.INI", .queries = false};
//
// Namespace kvl::catalog.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/abc/xplore/query_editor.h"
#include "runtime/abc/xplore/xplore.h"
#include "runtime/ui/model.h"

namespace kvl::catalog {

struct Member;

// The box of a saved query the list cannot apply.
inline constexpr const char* kQueryRefused = "La consulta no se puede aplicar a esta lista.";

// A field the rows hold for the column layer that is no column of the list:
// its header in the layer's menus, its picture and the field.
struct LayerField {
  std::string header;
  std::string picture;
  FieldRef source;
};

struct MainList {
  std::string className;    // files the list's saved queries: "BROWSEKVL00100"
  std::string definitions;  // the fields offered to the query editor (field-definition text)
  std::string iniFile;      // the library's INI file: "KvlCom.INI"
  std::string queryPrompt = "Querys:";
  bool reportInMenu = true;    // the layer's right-click menu ends with "&Reporte"
  bool rightClickMenu = true;  // false: the list has no right-click menu at all
  // A header sort keeps the tab's range, and another tab ends it (false:
  // every row of the view in the column's order, whatever tab is selected).
  bool sortKeepsTabRange = true;
  bool tabEndsSort = true;
  // false: the column layer alone, without the query drop list and its
  // buttons (className and definitions unused).
  bool queries = true;
  // Tables outside the view whose record, as the list holds it in their
  // buffer (a settings record read when the window opens), the saved
  // queries may name too.
  std::vector<AccessRef> records{};
  // Fields the column layer sorts and filters by beyond the columns
  // ("Ordenar por", the user's filter), read in every row.
  std::vector<LayerField> rowFields{};
};

// A field the saved queries offer: its prompt ("CTE:Nombre del Cliente"),
// the field (kept by its "PREFIX:LABEL" name), picture and size; a number (type 2) unless the picture is
// a text's; a drop list of the choices ("A|B") when it has some, or a check
// box captioned by them.
// A prompt that is the field's own "PREFIX:LABEL" name (a field with no caption).
inline constexpr const char* kPromptIsItsName = nullptr;

struct QueryField {
  QueryField(const char* prompt, const FieldRef& field, const char* picture, int size, const char* choices = "",
             bool checkBox = false)
      : QueryField(prompt, field.Use(), picture, size, choices, checkBox) {}
  // By its "PREFIX:LABEL" name: to be retired once code names fields by descriptor.
  QueryField(const char* prompt, std::string field, const char* picture, int size, const char* choices = "",
             bool checkBox = false)
      : prompt(prompt ? prompt : field), field(std::move(field)), picture(picture), size(size), choices(choices),
        checkBox(checkBox) {}

  std::string prompt;
  std::string field;
  const char* picture;
  int size;
  const char* choices = "";
  bool checkBox = false;
};
// The field-definition text of the saved queries (MainList::definitions).
std::string QueryDefinitions(const std::vector<QueryField>& fields);

// A table's fields as the saved queries offer them, declared once beside the
// table's windows. A field of size 0 takes its size from the table: a text's
// or a long text's length, a decimal's digits, 1 for a BYTE, 4 for other
// numbers and dates.
std::vector<QueryField> SizedQueryFields(const storage::TableDesc& table, std::vector<QueryField> fields);

// The fields of the tables given, in their order, that the member's view
// reads (its own table and its joined ones, told by the field's prefix): a
// saved query cannot be applied over a field of a table outside the view.
std::vector<QueryField> ViewQueryFields(const Member& member,
                                        std::initializer_list<const std::vector<QueryField>*> tables);

// The two layers on one open catalog list window (the catalog list builds
// and drives it; members do not use it).
class MainListLayers {
 public:
  enum : ui::ControlId { kQueryPrompt = 90, kQuery = 91, kQueryEdit = 92, kQueryDelete = 93 };

  // The query drop list with its buttons, added to the window's controls.
  static void Declare(const MainList& values, std::vector<ui::Control>& controls);

  MainListLayers(const Member& member, WindowManager& window, xplore::XploreBrowse& list);

  // The columns of the member through the layer (in place of the list's own
  // AddField), with `report` as the layer's "&Reporte" where the member has it.
  void AddColumns(ui::ControlId report);
  // After the window has opened: the query fields and the drop list.
  void Init();
  // Before the event loop: the stored layout.
  void Ask();
  // When the window closes (only once it had opened): the layout.
  void Kill();
  // The right-click menu.
  void Popup();

  bool TakeAccepted(ui::ControlId control);
  bool TakeNewSelection(ui::ControlId control);
  bool TakeFieldEvent(ui::ControlId control, ui::EventKind event, int key);

  xplore::QueryDropList& Queries() { return queries_; }

 private:
  // Sets the view filter "6 Query" to the query in force and reads the list again.
  void ApplyQuery();

  const Member& member_;
  const MainList& values_;
  WindowManager& wm_;
  xplore::XploreBrowse& list_;
  xplore::QueryDropList queries_;
  // Every field of the view's tables, by "PREFIX:LABEL", for the queries.
  std::vector<xplore::FilterField> fields_;
};

}  // namespace kvl::catalog
