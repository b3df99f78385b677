// The catalog trio: one list window, one report and one form that every
// simple catalog shares. A catalog (a member) is a declaration of values:
// its table, the list's title (also the permission option), columns, the
// sort tabs (up to kMaxTabs) with their locators and chosen rows, joined
// tables, the report's title, print queue fields, columns and totals, the
// form's entity and fields. The member's
// procedures only hand their declaration to BrowseCatalog, ReportCatalog and
// UpdateCatalog, and are named from the table's label:
//
//   const catalog::Member& Motivos();   // the values, built once
//   KVL_CATALOG_PROCEDURES(KVL00500, Motivos)  // BrowseKVL00500, ReporteKVL00500, UpdateKVL00500
//
// The list: request 4 selects (select button shown, response 1 with the row
// in the table's buffer), request 6 only shows; opened as a picker by a user
// who is not a supervisor it asks the permission once and refuses insert,
// change, delete and report when it is not granted. Change and delete hold
// the row first (unless the member says not to). The report button fills the list window's own print queue
// (QIMPRIME) and title (MOD:ENCAB) from the view in its current order and
// filter and calls the member's report on the same thread.
//
// The form: the standard form (reserved insert, delete without a window,
// view, history key, checks) with the member's fields; a field may have a
// look-up: a button, the looked-up table's description shown beside it, and
// the table's list opened as a picker when the typed id does not exist. A
// member with detail lines edits them in place with the record and saves
// both in one transaction (a document form).
//
// Texts shown (titles, entity, captions, tips) may carry the marks of the
// configurable nouns ("Tipos de {Unidades}", common/nouns/nouns.h): they read
// the nouns in use each time a window opens; the permission option is the
// title as the default nouns read it.
//
// Namespace kvl::catalog.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/list_report.h"
#include "common/catalog/main_list.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/abc/files/field_ref.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/report/report.h"
#include "runtime/report/texts.h"
#include "runtime/ui/model.h"
#include "runtime/ui/registry.h"

namespace kvl {
class FormManager;
}

namespace kvl {
class BrowseClass;
class ViewManager;
namespace ui {
class Window;
struct Event;
}  // namespace ui
}  // namespace kvl

namespace kvl::catalog {

// A field of one of the member's tables.
using kvl::FieldRef;

// Texts of the list.
inline constexpr const char* kRefusedText = "Verifique sus Permisos de Accesos...";
inline constexpr const char* kRefusedCaption = "AVISO";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . . ";
inline constexpr const char* kPermissionGroup = "Catálogos";
inline constexpr const char* kNumericOrder = " en orden numérico";
inline constexpr const char* kAlphabeticOrder = " en orden alfabético";

// --- The list ---------------------------------------------------------------------
struct ListColumn {
  std::string header;
  int width = 0;  // dialog units; 0 hides the column
  ui::Align align = ui::Align::Left;
  std::string picture;  // of the cell ("n_3", "s30", "P(<<#)P")
  FieldRef source;      // the field shown (of the table or of a joined one)
  std::function<std::string()> cell{};  // a computed cell in place of the field
  std::string group{};  // heading of the column group it stands under
  std::string name{};   // a computed cell's name in filters and queries ("Loc:CalleNo")
  std::vector<storage::FieldName> order{};  // a computed cell's sort, by these fields; none: by its source field
  std::vector<FieldRef> reads{};  // the fields a computed cell reads; none: the list reads every field
};

// How a tab's locator finds rows by the order's first field:
// - Incremental: each key typed (on the list or in the entry) adds to the
//   value; the list goes to the first row not below it;
// - Step: one key typed on the list goes to the first row that starts with
//   it (the entry, accepted, to the first row not below its value);
// - Entry: the entry's value, when it is accepted (keys typed on the list
//   move nothing);
// - Contains / Prefix: the list holds only the rows whose field has the
//   typed text anywhere / at its start (both ignore case).
enum class LocatorKind { Incremental, Contains, Prefix, Step, Entry };

// A tab held to a row of another table picked with the tab's button: the
// button opens that table's list as a picker (request 4) on the list's
// thread; the row chosen is kept by the window, its description shown beside
// the button and named in the report's title, and the tab's range holds the
// list's fields to the row's. Until a row is chosen the fields are held to
// 0 (blank), or to the buffer's row (fromBuffer). A cancelled picker keeps the choice. After the report the
// chosen row is put back in its table's buffer and the list read again. A
// row without links only shows its description: the list is read again
// where it stands, neither held nor moved.
struct ChosenRow {
  std::string button;       // "Selecciona Ciudad" (may carry noun marks, as the tip)
  std::string picker;       // "BrowseKVL01200"
  FieldRef description;     // shown beside the button and in the title
  // The list's fields held to the chosen row's: (list's field, chosen field).
  std::vector<std::pair<storage::FieldName, FieldRef>> links;
  std::string title;        // the title's words before the description: " de la ciudad "
  std::string tip{};        // blank: the button's caption
  std::string picture{};    // of the description ("N_3~%~"); blank: as stored
  bool inTitle = true;      // false: the report's title takes the member's suffix instead
  // The chosen row's field the title names in place of the description,
  // with its picture ("N_3~%~").
  std::optional<FieldRef> titled{};
  std::string titledPicture{};
  // Until a row is chosen the tab holds to the row its table's buffer holds
  // as the list opens (the caller's last read), in place of 0.
  bool fromBuffer = false;
  // An insert on the tab starts with the list's fields holding the chosen
  // row's values, so the new record starts inside the range shown.
  bool primesInsert = false;
  // Each time the tab is selected it holds to the row the highlighted row
  // of the list joins from the chosen table (a picked row then replaces it).
  bool fromHighlighted = false;
};

// A chosen-row tab held by one field of the list to the chosen row's id.
inline ChosenRow Chosen(std::string button, std::string picker, FieldRef description, storage::FieldName field, FieldRef id,
                        std::string title) {
  return ChosenRow{std::move(button), std::move(picker), description, {{field, id}}, std::move(title)};
}

// A chosen-row tab held to the row its table's buffer holds as the list
// opens, and to the row the highlighted row joins each time the tab is
// selected, until one is picked with its button.
inline ChosenRow HeldToCurrent(std::string button, std::string tip, std::string picker, FieldRef description,
                               std::vector<std::pair<storage::FieldName, FieldRef>> links, std::string title) {
  ChosenRow r{std::move(button), std::move(picker), description, std::move(links), std::move(title)};
  r.tip = std::move(tip);
  r.fromBuffer = true;
  r.fromHighlighted = true;
  return r;
}

struct ListWindow;

// A tab of the list: its order and its locator entry. The scroll step
// follows the order's first field (numbers or texts).
struct SortTab {
  std::string caption;               // "&1) Por Identificador"
  const storage::KeyDesc* key = nullptr;
  std::string prompt;                // "Identificador:"
  std::string picture;               // of the locator entry ("n_3b")
  LocatorKind locator = LocatorKind::Incremental;
  // Limits of the tab's order, set on the view of the open window.
  std::function<void(ViewManager&, const ListWindow&)> ranges{};
  std::optional<ChosenRow> chosen{};  // held to the row picked with its button
  // The component of the order's key (0-based) the locator types; those
  // before it keep the values of the row in place (a tab held to them): a
  // locator on the whole key of a two-part key types its second part.
  std::size_t locatorPart = 0;
};

// A table joined to the view: read by key, its components taking the
// values of the primary's linked fields, or of those of `through`, a table
// joined before (a join hanging off a joined row).
struct Join {
  AccessRef table;
  const storage::KeyDesc* key = nullptr;
  std::vector<std::pair<storage::FieldName, storage::FieldName>> links;  // primary's (or through's) field, joined field
  std::optional<AccessRef> through{};
};

// The table joined by the relation declared on it (or on the alias) whose
// dependant key is `dependantKey`, a key of the primary (or of `through`):
// the links are the relation's, the key read by is the joined table's key
// whose components they name. A relation that is not declared is a
// programming error (std::logic_error, found when the list is built).
Join Related(AccessRef table, const storage::KeyDesc& dependantKey, std::optional<AccessRef> through = {});

// Rows that each row of the list holds many of (a trip's lines), with the
// tables joined one to one to each of them (each line's waybill): the saved
// queries may name their fields, and a condition made of those fields alone
// selects the list's rows that hold one such row passing it.
struct RowsHeld {
  Join rows;                 // the table and the key whose leading components take the list's linked fields
  std::vector<Join> joins{};  // read from a row of `rows` (or, through, of a join before)
};

// The rows of `table` that the relation declared from the list's table
// over `dependantKey` (a key of table) gives each of its rows. A relation
// that is not declared is a programming error (std::logic_error).
Join HeldBy(AccessRef listTable, AccessRef table, const storage::KeyDesc& dependantKey);

// A list of another table under the member's list, holding the rows that
// belong to the row highlighted in the list above it (the member's list for
// the first, the list before it for the others): moving that highlight
// reads it again, and with it the lists under it; no row above, no rows.
// It may show a cell of its highlighted row under it, and change and delete
// its rows through a form: "&Modifica", Enter and a double click change,
// "&Elimina" and the Delete key delete, the row read again first (not
// held); after the form the list and those above are read again where
// they stand.
struct DetailList {
  AccessRef table;
  const storage::KeyDesc* key = nullptr;  // its order; its leading components the linked fields
  // (this list's field, the field of the table of the list above).
  std::vector<std::pair<storage::FieldName, storage::FieldName>> links{};
  std::vector<Join> joins{};
  std::vector<ListColumn> columns{};
  // Its place; a size alone: it flows that large; none: it flows across the window.
  ui::Rect at{};
  // Under the list, the prompt and the cell of the highlighted row in that
  // column (0-based; usually a hidden one). A blank prompt: nothing shown.
  std::string shownPrompt{};
  std::size_t shownColumn = 0;
  std::string form{};  // changes and deletes its rows; blank: the list only shows
  std::string captionChange = "&Modifica", captionDelete = "&Elimina";
  std::string tipChange = "Modifica el registro", tipDelete = "Elimina el Registro";
  // The column layer of the member's main list (sorting, layout, export),
  // its layout kept under the list procedure and this list's name.
  bool columnLayer = false;
};
// The controls of a detail list (0-based): the list ("?Browse:2" for the
// first), the prompt and text under it, its buttons.
struct DetailControls {
  ui::ControlId list, prompt, shown, change, remove;
};
DetailControls DetailControlsOf(std::size_t index);

// --- The report -------------------------------------------------------------------
// A field of the print queue: its name and the view's field it copies.
struct PrintField {
  const char* name;      // "QIDENTIFICADOR"
  FieldRef source;
  std::size_t width = 0;  // texts cut to this many characters (0: as stored)
  std::function<report::Value()> value{};  // a computed value in place of the field
  std::vector<FieldRef> reads{};  // the fields a computed value reads; none: the list reads every field
};

struct ReportColumn {
  std::string caption;
  report::Units x = 0, width = 0;
  std::string picture;
  const char* field;  // the print field printed
  report::HAlign align = report::HAlign::Left;
  bool checkBox = false;  // printed as a check box, ticked for a non-zero value
  // Totalled in the totals band, under the column (named "Sum" and the field
  // for a sum, "Total" and the field otherwise).
  report::TotalKind total = report::TotalKind::None;
  // None: always printed. Else printed only when it answers true: of columns
  // declared at one place, the one in use.
  bool (*printed)() = nullptr;
};

struct PrintRow;

// The band after a report's last entry (or at every page's foot): the
// columns' totals, the entries counted and print fields summed (exactly, as the queue holds them). A sum without a caption
// prints on the first line where its column prints; a captioned one on a
// line of its own, caption and sum where the count's are, the count on the
// line after them.
struct ReportTotals {
  std::string countCaption;  // "Registros:"; blank: no count
  report::Units captionX = 0, countX = 1200, countWidth = 800;
  std::string countPicture = "N7";
  std::vector<ReportColumn> sums{};  // print fields summed
  std::string sumsCaption{};  // "Total:" before the uncaptioned sums, when nothing is counted
  // Where sumsCaption prints on the first line, also when entries are
  // counted; none: at captionX, only when nothing is counted.
  std::optional<report::Units> sumsCaptionX{};
  std::optional<report::Font> font{};  // of the band; none: the report's
  // At the foot of every page, above the run date, in place of the band
  // after the last entry: the count and sums of the entries printed so far
  // (they never restart, so the last page shows the whole report's).
  bool onPageFoot = false;
  // Totals the member works out from the whole print queue (a sum of times
  // carried into hours), printed on the count's line at their place. Not
  // with onPageFoot.
  struct Text {
    report::Units x = 0, width = 0;
    std::function<std::string(const Queue<PrintRow>&)> text;
    std::vector<std::string> reads{};  // the print fields it reads
    report::HAlign align = report::HAlign::Right;
  };
  std::vector<Text> texts{};
};

// One entry of the print queue, its values in the order of the member's
// print fields.
struct PrintRow {
  std::vector<report::Value> values;
};

// The print queue and title of one list window.
struct PrintData {
  Queue<PrintRow> QIMPRIME;
  Str<100> ENCAB;
};

// What a member keeps for one open list window (the module chosen, the row
// a tab is held to): made by the member's `state` when the window opens and
// dropped when it closes, so a list opened above another of the same member
// keeps its own.
struct WindowState {
  virtual ~WindowState() = default;
};

// The open list window, handed to a member's own controls.
struct ListWindow {
  ui::Window& window;
  BrowseClass& list;
  PrintData& print;
  // The kept permission answer refuses an action (the message is shown).
  std::function<bool()> refuses{};
  WindowState* state = nullptr;

  // The member's state of this window, of the type its `state` makes.
  template <class T>
  T& State() const {
    return static_cast<T&>(*state);
  }
};

// --- The form ---------------------------------------------------------------------
// A look-up of a form field: the field holds the id of a row of `table`.
struct Lookup {
  AccessRef table;
  storage::FieldName keyField;           // the table's id (KVL01300::F::KVL01301)
  const storage::KeyDesc* key = nullptr;  // its primary key
  std::string picker;                    // the table's list ("BrowseKVL01300"); blank:
                                         // shown only (no button, a missing id is kept)
  std::string buttonTip;                 // "Busca Estado"
  FieldRef shown;                        // the description shown beside
  std::string shownPicture;              // "s30"
  bool required = false;  // 0 is no id either: the picker opens, OK stops
  kvl::WhenCancelled cancelled = kvl::WhenCancelled::Refuse;  // what a cancelled picker leaves
  // Fields of the form's table that take the values of the row looked up,
  // (form's field, looked-up table's field): 0 or blank while no row is.
  std::vector<std::pair<storage::FieldName, storage::FieldName>> takes{};
  bool takesWhenTyped = true;  // false: only the button's pick (or its cancel) sets them
  // After a row was found or picked, and after a cancelled picker cleared
  // the id (the looked-up row, or a blank one, in its table's buffer).
  std::function<void()> then{};
};

struct FormField {
  std::string prompt;   // "Identificador:"
  FieldRef field;
  std::string picture;  // "n_3"
  std::string tip;
  bool check = false;   // the table's check runs when the field is accepted
  bool history = true;  // Ctrl+H copies the value saved last
  std::optional<Lookup> lookup{};
  std::vector<std::string> choices{};  // a drop list of these texts in place of the entry
  bool readOnly = false;
  bool hidden = false;  // the entry not shown (a look-up's description in its place)
  std::string proposed{};  // a text field's value on insert
  bool checkBox = false;   // a check box captioned by the prompt: ticked 1, clear 0
  bool required = false;   // the form is not completed while it is 0 or blank
  // Asked as the form opens: false hides the field (with its look-up).
  std::function<bool()> shownWhen{};
  // A date with a calendar button ("Calendario") beside it: the date picker
  // "Selecciona Fecha" opens on the field's date and a day chosen replaces it.
  bool calendar = false;
  // The field as its control shows it, when that differs from what is stored.
  std::function<FieldVar(const FieldVar&)> shownAs{};
};

// Fields of a form laid out as a grid, after the fields of a row each: a
// row per prompt, an entry per column caption (the fields' own prompts are
// not shown; their tips are). A row may fill fewer columns than there are,
// from the first on. With a group caption the grid stands in a group box.
struct FormGrid {
  struct Row {
    std::string prompt;                // "Autobuses:"
    std::vector<std::size_t> fields;   // the form's fields (0-based), column by column
  };
  std::vector<std::string> columns;    // "2 Ejes", "3 Ejes", …
  std::vector<Row> rows;
  std::string group{};                 // "Cuotas PEMEX"; blank: no group box
  int cellWidth = 50;                  // of each entry, in dialog units
  // A width of its own (dialog units): the grid stands in a box that wide,
  // beside the next grid of a width when the window has room (0: across it).
  int width = 0;
};

// The detail lines of a form: a list of the lines of another table that
// belong to the record, edited in place with the form and written in the
// form's one transaction. A form may hold several, each on a tab of its own
// (all written in the one transaction, in their order).
struct FormLines {
  RelateRef table;
  const storage::KeyDesc* key = nullptr;  // orders the lines; its leading components the record's link
  LineListForm list;                      // its list, columns, editors and buttons
  int waitSeconds = 10;                   // for the save's transaction to begin
  std::string tab{};                      // the caption of the tab it stands on; blank: on the form
  std::string savingText{};               // not blank: shown in a small window while the lines are written
};
// The tab sheet of a form's line tabs and the controls of a line tab
// (0-based, in the order of the member's lines): a member places its own
// controls on a tab through them.
inline constexpr ui::ControlId kLineSheet = 40;
ui::ControlId LineTab(std::size_t lines);
// The tab of the fields (Member::fieldsTab), after those of up to eight line tabs.
inline constexpr ui::ControlId kFieldsTab = kLineSheet + 9;

// A line's field holding the id of a row of another table, looked up as its
// cell is taken: an id of 0 (blank) beeps and keeps the cell in edit, unless
// the look-up accepts none; a missing one opens the table's list as a
// picker (a cancelled picker keeps the cell in edit, a choice replaces the
// id); the cell's button opens the picker at once. The line's `takes` fields
// follow the row found or chosen. The row read stays in the table's buffer.
struct LineLookup {
  AccessRef lines;
  storage::FieldName field;               // the line's field holding the id
  AccessRef table;
  const storage::KeyDesc* key = nullptr;  // the table's key the id is read by
  storage::FieldName keyField;            // the key's field the id fills
  std::string picker;                     // "BrowseKVL03200"
  bool acceptsNone = false;               // 0 or blank is taken without a look-up
  std::vector<std::pair<storage::FieldName, storage::FieldName>> takes{};  // (line's field, table's field)
};
std::function<bool(bool button)> LookUpLine(const LineLookup& l);
// The cell of a line column showing a field of the row a line names: the row
// read by key, its components from the line's fields (line's field, table's
// field); blank when there is none.
std::function<std::string(const void* line)> LineShows(AccessRef lines, AccessRef table, const storage::KeyDesc* key,
                                                      std::vector<std::pair<storage::FieldName, storage::FieldName>> by,
                                                      storage::FieldName shown);

// Controls a member adds to its form (ids from kMemberControls on) and the
// handling of those it takes when accepted (true when taken).
inline constexpr ui::ControlId kMemberControls = 50;
struct FormPart {
  std::function<void(ui::WindowModel&)> declare{};
  std::function<bool(FormManager&)> accepted{};
  // Once the window has opened (no field) and after each of the member's
  // fields is accepted (its index, the value in the record): the member may
  // change the record and the controls; the window then shows the record.
  // Not in view mode.
  std::function<void(FormManager&, std::optional<std::size_t> field)> react{};
  // Once the form's window exists, before it opens: components the member
  // adds to the form (FormManager::AddItem), kept for the form's life.
  std::function<std::shared_ptr<void>(FormManager&, ui::Window&)> attach{};
  std::vector<ui::ControlId> disabledInView{};  // the member's controls a view disables
  // After each action the user starts on a list of lines (a line added,
  // changed or deleted, or the action abandoned).
  std::function<void(FormManager&)> linesChanged{};
  // "&Acepta" pressed, the screen's values in the record, before the standard
  // completion: false stops it (the member has shown why and put the focus
  // where it belongs). Not in view mode.
  std::function<bool(FormManager&)> completing{};
};
// The entry (or check box, or drop list) of the member's form field.
ui::ControlId FormEntry(std::size_t field);
// Every control of the member's form field: its prompt, entry, look-up
// button (or calendar button) and looked-up description.
struct FormFieldControls {
  ui::ControlId prompt, entry, button, shown;
};
FormFieldControls FormControlsOf(std::size_t field);

// A settings table's key kind names the numeric keys: it reads "Numérica",
// trailing and leading blanks aside.
bool NumericKind(std::string_view kind);
// The installation keys a two-part reference (client, supplier, article) by
// number: the kind field of the settings table's first record is the numeric
// kind; any other value, or no record, keys it by the alphanumeric key (the
// table is opened for the read).
bool NumericKeys(AccessRef settings, storage::FieldName kindField);

// --- The member -------------------------------------------------------------------
struct Member {
  // The procedures are named from the table's label: "Browse", "Reporte" and
  // "Update" followed by it.
  Member(AccessRef table, RelateRef relation);

  AccessRef access;  // the catalog's table
  RelateRef relate;
  std::string title;   // of the list window
  std::string option;  // permission option; blank: the title
  bool asksPermission = true;  // a picker that asks nothing sets false
  bool warnsOnOpen = false;    // a refused picker also shows the refusal as it opens
  bool selectOnly = false;     // no insert, change, delete nor report
  std::string listProcedure, reportProcedure, formProcedure;
  // In place of the procedures registered under reportProcedure and
  // formProcedure.
  void (*reportFn)() = nullptr;
  void (*formFn)() = nullptr;

  std::vector<ListColumn> columns;
  std::vector<SortTab> tabs;  // two, or more
  std::vector<Join> joins;
  std::vector<RowsHeld> held;  // for the saved queries (main lists)
  std::string status = "Mostrando Registros";
  std::string selectCaption = "&Selecciona";
  std::string tipInsert = "Agrega un registro";
  std::string tipChange = "Modifica el registro";
  std::string tipDelete = "Elimina el Registro";
  std::string tipSelect = "Selecciona un registro";
  std::string tipReport = "Imprime Reporte";
  std::string tipClose = "Cierra la Ventana";
  std::string captionInsert = "&Agrega", captionChange = "&Modifica", captionDelete = "&Elimina",
              captionClose = "&Cierra", captionReport = "&Reporte";  // the report's also in the right-click menu
  std::string captionReportMenu{};  // the report's entry in the right-click menu; blank: as the button
  std::string refusedText = kRefusedText;  // the box of an action refused to a picker
  // The box of a report with no rows: its text, caption and icon.
  std::string nothingText = kNothingToPrint, nothingCaption{};
  ui::MessageIcon nothingIcon = ui::MessageIcon::None;
  // Row styles: those the list declares and the style of a row from its
  // cells' texts (hidden columns included); 0 keeps the standard colours.
  std::vector<ui::ListStyle> styles;
  std::function<int(const std::vector<std::string>& cells)> rowStyle;
  // Departures of the list (administration lists turn them off).
  bool holdsRow = true;       // change and delete hold the row first
  bool autoSize = true;       // columns sized by AutoSizeListBoxClass
  bool popupMenu = true;      // the right-click menu with "&Reporte"
  bool reportAlwaysEnabled = false;  // also with the list empty
  bool canInsert = true, canChange = true, canDelete = true;  // buttons shown
  bool canReport = true;  // the report button and its menu entry shown
  bool rowColours = true;  // the standard row colours; false: the list's default ones
  bool landscape = false;  // the report prints on a landscape page
  // The delete button's own action in place of the form (the list is read again after).
  std::function<void()> deleteAction{};
  // An inserted record's values beyond its table's primes, set before the form opens.
  std::function<void(ListWindow&)> primeInsert{};
  // Just before the form opens, with its request in GLOBALREQUEST and the
  // row in the buffers: the member may change the request (a row that may
  // only be viewed), or clear it (0: no form opens, the action is cancelled).
  std::function<void(ListWindow&)> beforeForm{};
  // Each time the list has shown a page, and after the selected row
  // changed: the member sets its controls after the rows.
  std::function<void(ListWindow&)> rowsShown{};
  // The fields of the rows read that printRows and rowsShown read beyond the
  // columns and the print fields; none given while the member has either:
  // the list reads every field of its tables.
  std::optional<std::vector<FieldRef>> reads{};
  // Fields only printRows reads, beyond reads: the list's pages leave them
  // out until the report first reads its rows.
  std::vector<FieldRef> printReads{};
  // Buttons acting on the row under the cursor, after the list's own:
  // disabled while the list shows no row, repeated in the right-click menu;
  // pressed, the row is read into the buffers, the action runs and the list
  // is read again.
  struct RowButton {
    std::string caption, tip;
    std::function<void(ListWindow&)> action;
    bool inMenu = true;  // false: the button alone, not in the right-click menu
  };
  std::vector<RowButton> rowButtons{};
  // The member's own controls, set up once the list is built, and their
  // events (true: handled).
  std::function<void(ui::WindowModel&)> addControls{};
  std::function<std::unique_ptr<WindowState>()> state{};  // the window's own state
  std::function<void(ListWindow&)> opened{};
  std::function<bool(ListWindow&, const ui::Event&)> takeEvent{};
  // After the window has taken an event, and when it is closing.
  std::function<void(ListWindow&, const ui::Event&)> afterEvent{};
  std::function<void(ListWindow&)> closing{};

  std::string reportTitle;  // "Reporte de motivos de baja"
  // What follows the title, by the order showing, once the window's print
  // queue is filled; none: " en orden alfabético" for order 2, else
  // " en orden numérico".
  std::function<std::string(int order, const ListWindow&)> titleSuffix{};
  std::vector<PrintField> print;
  // The entries of the row read (none: one); add() makes one entry of the
  // print fields from the buffers as they are.
  std::function<void(const std::function<void()>& add)> printRows{};
  // Before the print queue is filled: the member starts afresh what its
  // computed print values keep from row to row (a total once per group).
  std::function<void()> printStarts{};
  // The leading print fields left blank on the entries after the first of
  // each row read (only the first line of a row names it).
  std::size_t blankRepeats = 0;
  std::vector<ReportColumn> reportColumns;
  std::string askText{report::kAskPreviewText};
  std::string askTitle{report::kAskPreviewTitle};
  bool reportOpensTable = true;  // the report opens the table for its run
  // A previewed report may also be written to a PDF file (where PDF output
  // is installed), proposed under pdfName ("": the report's procedure).
  bool offersPdf = false;
  std::string pdfName{};
  // The leading report columns printed as a group heading whenever the
  // first print field changes (0: none); the others make the detail line.
  std::size_t groupColumns = 0;
  std::optional<report::Font> groupFont{};  // of the group heading; none: the detail's
  // The totals band; none: a band of the columns' totals when a column has
  // one, else no totals.
  std::optional<ReportTotals> totals{};
  // A print field printed under each detail line as a block of text from x
  // to the right edge, broken between words into as many lines as it needs
  // (blank: no line); none: the detail line alone.
  struct ReportBlock {
    const char* field;
    report::Units x = 0;
  };
  std::optional<ReportBlock> reportBlock{};
  std::vector<OverCaption> overCaptions{};  // above the column captions

  std::string entity;  // "Motivo de Baja"
  // Titles of the form in place of "Agrega " / "Modifica " + entity and of
  // the standard view title.
  std::string insertTitle, changeTitle, viewTitle;
  std::string tipOk = "Acepta", tipCancel = "Cancela";
  // A new record's id reserved as the form opens; false numbers it when it
  // is stored (an id numbered within fields the form fills).
  bool reservesInsert = true;
  std::vector<FormField> form;
  FormPart formPart;
  // Fields of the form shown as grids in place of a row each.
  std::vector<FormGrid> grids{};
  std::vector<FormLines> lines{};
  // Not blank: the fields stand on a tab of this caption, the first of the
  // line tabs' sheet (a sheet of its own when no lines stand on tabs).
  std::string fieldsTab{};
  std::string lineDeleteQuestion{};  // "CONFIRMACION"'s question; blank: the form's own
  // Not blank: shown in a small window while the record and its lines are saved.
  std::string savingText{};

  // The column layer and the saved queries (main_list.h); none: a plain list.
  std::optional<MainList> mainList{};
  // Lists under the list, each held to the row highlighted above it.
  std::vector<DetailList> details{};

  // The permission option: as given, else the title under the default nouns.
  std::string Option() const;
  // The index of a print field, -1 when none.
  int PrintIndex(const char* name) const;
  // The report and the form the list calls: the function given, else the
  // procedure registered under the name (none when nothing is).
  ui::Procedure Report() const;
  ui::Procedure Form() const;
  // The names of the procedures the member's windows start: the list, the
  // report when it has one, the form when an action opens it, and the
  // pickers of its look-ups and chosen-row tabs.
  std::vector<std::string> Calls() const;
};

// An id/description catalog, with an abbreviation when it names one: the
// list shows them, locates by id and by any part of the description, prints
// them and edits them.
struct IdDescription {
  std::string title;        // "Estados"
  std::string entity;       // "Estado": "Identificador del Estado", "Descripción del Estado"
  std::string reportTitle;  // "Reporte de estados"
  const storage::KeyDesc* byId = nullptr;           // its first component is the id
  const storage::KeyDesc* byDescription = nullptr;  // its first component is the description
  std::optional<storage::FieldName> abbreviation{};  // the abbreviation's field
  std::string idPicture = "n3";  // of the id's column and entry
  int idWidth = 24;
  bool checkId = true;  // the table's check runs when the id is accepted
};
Member MakeIdDescription(AccessRef table, RelateRef relate, const IdDescription& values);

// Registers a member's procedures under their names, and the member for the
// checks that walk every member.
class Registration {
 public:
  Registration(const Member& (*member)(), std::initializer_list<std::pair<const char*, ui::Procedure>> procedures);
};
// Every registered member.
std::vector<const Member& (*)()> Members();

// A member that is a report over a queue its caller fills: no list of its
// own and no form.
Member QueueReport(AccessRef table, RelateRef relate);

// The three procedures of a member.
void BrowseCatalog(const Member& member);
void ReportCatalog(const Member& member);
// The catalog's report over rows of its print fields under the heading;
// returns its detail band.
report::Band& BuildCatalogReport(report::Report<PrintRow>& report, const Member& member, const Heading& heading);
void UpdateCatalog(const Member& member);

// The controls of a list's tab (0-based, up to kMaxTabs): the tab, its
// locator's prompt and entry, a chosen-row tab's button and the chosen
// row's description. A member hides a tab or reads the one showing through
// them.
inline constexpr std::size_t kMaxTabs = 12;
struct TabControls {
  ui::ControlId tab, prompt, locator, button, shown;
};
TabControls TabControlsOf(std::size_t index);
// The sheet of the list's tabs.
inline constexpr ui::ControlId kTabSheet = 10;
// The list and its select button, for members' own controls.
inline constexpr ui::ControlId kListControl = 20, kSelectControl = 30;
// The member's row buttons, in order.
inline constexpr ui::ControlId kRowButtons = 40;

// The print queue and title of the list window whose report is running on
// this thread (null when none).
PrintData* CurrentPrint();

// Makes a list window's print data the one its report reads, for the
// object's life.
class PrintInUse {
 public:
  explicit PrintInUse(PrintData& data);
  ~PrintInUse();
  PrintInUse(const PrintInUse&) = delete;
  PrintInUse& operator=(const PrintInUse&) = delete;

 private:
  PrintData* previous_;
};

// The permission of a list opened as a picker: asked once of a user who is
// not a supervisor, under the group "Catálogos"; from the menu nothing is
// asked and everything is allowed.
class PickerPermission {
 public:
  void Ask(const std::string& option, bool selecting);
  // The kept answer refuses the action; the message is shown.
  bool Refused(bool selecting, const std::string& text = kRefusedText) const;

 private:
  BYTE allowed_ = 1;
};

}  // namespace kvl::catalog

// The list, report and form procedures of a member and their registration
// (the member's header declares them), each name written whole so that a
// search for a procedure's name finds where it is defined and registered:
//
//   KVL_CATALOG_PROCEDURES(MotivosDeBaja, BrowseKVL00500, ReporteKVL00500, UpdateKVL00500)
#define KVL_CATALOG_PROCEDURES(member, browse, report, update)                 \
  void browse() { ::kvl::catalog::BrowseCatalog(member()); }                   \
  void report() { ::kvl::catalog::ReportCatalog(member()); }                   \
  void update() { ::kvl::catalog::UpdateCatalog(member()); }                   \
  static const ::kvl::catalog::Registration kvlCatalogOf_##browse(             \
      member, {{#browse, browse}, {#report, report}, {#update, update}})
