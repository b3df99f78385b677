// The catalog trio: one list window, one report and one form that every
// simple catalog shares. A catalog (a member) is a declaration of values:
// its table, the list's title (also the permission option), columns, the two
// sort tabs with their locators, joined tables, the report's title, print
// queue fields and columns, the form's entity and fields. The member's
// procedures only hand their declaration to BrowseCatalog, ReportCatalog and
// UpdateCatalog:
//
//   const catalog::Member& Motivos();   // the values, built once
//   void BrowseKVL00500() { catalog::BrowseCatalog(Motivos()); }
//
// The list: request 4 selects (select button shown, response 1 with the row
// in the table's buffer), request 6 only shows; opened as a picker by a user
// who is not a supervisor it asks the permission once and refuses insert,
// change, delete and report when it is not granted. Change and delete hold
// the row first. The report button fills the list window's own print queue
// (QIMPRIME) and title (MOD:ENCAB) from the view in its current order and
// filter and calls the member's report on the same thread.
//
// The form: the standard form (reserved insert, delete without a window,
// view, history key, checks) with the member's fields; a field may have a
// look-up: a button, the looked-up table's description shown beside it, and
// the table's list opened as a picker when the typed id does not exist.
//
// Namespace kvl::catalog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/abc/files/dictionary.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/report/report.h"
#include "runtime/report/texts.h"
#include "runtime/ui/model.h"

namespace kvl::catalog {

// A field of one of the member's tables, by label ("KVL00501").
struct FieldRef {
  AccessRef table;
  const char* field;
};

// --- The list ---------------------------------------------------------------------
struct ListColumn {
  std::string header;
  int width = 0;  // dialog units; 0 hides the column
  ui::Align align = ui::Align::Left;
  std::string picture;  // of the cell ("n_3", "s30", "P(<<#)P")
  FieldRef source;      // the field shown (of the table or of a joined one)
};

enum class LocatorKind { Incremental, Contains };

// A tab of the list: its order and its locator entry. The scroll step
// follows the order's first field (numbers or texts).
struct SortTab {
  std::string caption;               // "&1) Por Identificador"
  const storage::KeyDesc* key = nullptr;
  std::string prompt;                // "Identificador:"
  std::string picture;               // of the locator entry ("n_3b")
  LocatorKind locator = LocatorKind::Incremental;
};

// A table joined to the view: read by key, its components taking the
// values of the primary's linked fields.
struct Join {
  AccessRef table;
  const storage::KeyDesc* key = nullptr;
  std::vector<std::pair<const char*, const char*>> links;  // primary field, joined field
};

// --- The report -------------------------------------------------------------------
// A field of the print queue: its name and the view's field it copies.
struct PrintField {
  const char* name;      // "QIDENTIFICADOR"
  FieldRef source;
  std::size_t width = 0;  // texts cut to this many characters (0: as stored)
};

struct ReportColumn {
  std::string caption;
  report::Units x = 0, width = 0;
  std::string picture;
  const char* field;  // the print field printed
  report::HAlign align = report::HAlign::Left;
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

// --- The form ---------------------------------------------------------------------
// A look-up of a form field: the field holds the id of a row of `table`.
struct Lookup {
  AccessRef table;
  const char* keyField;                  // the table's id ("KVL01301")
  const storage::KeyDesc* key = nullptr;  // its primary key
  std::string picker;                    // the table's list ("BrowseKVL01300")
  std::string buttonTip;                 // "Busca Estado"
  FieldRef shown;                        // the description shown beside
  std::string shownPicture;              // "s30"
};

struct FormField {
  std::string prompt;   // "Identificador:"
  FieldRef field;
  std::string picture;  // "n_3"
  std::string tip;
  bool check = false;   // the table's check runs when the field is accepted
  bool history = true;  // Ctrl+H copies the value saved last
  std::optional<Lookup> lookup{};
};

// --- The member -------------------------------------------------------------------
struct Member {
  Member(AccessRef table, RelateRef relation) : access(table), relate(relation) {}

  AccessRef access;  // the catalog's table
  RelateRef relate;
  std::string title;   // of the list window
  std::string option;  // permission option; blank: the title
  bool asksPermission = true;  // a picker that asks nothing sets false
  std::string listProcedure, reportProcedure, formProcedure;
  void (*reportFn)() = nullptr;  // the member's report procedure
  void (*formFn)() = nullptr;    // the member's form procedure

  std::vector<ListColumn> columns;
  std::vector<SortTab> tabs;  // two
  std::vector<Join> joins;
  std::string status = "Mostrando Registros";
  std::string selectCaption = "&Selecciona";
  std::string tipInsert = "Agrega un registro";
  std::string tipChange = "Modifica el registro";
  std::string tipDelete = "Elimina el Registro";
  std::string tipSelect = "Selecciona un registro";
  std::string tipReport = "Imprime Reporte";
  std::string tipClose = "Cierra la Ventana";

  std::string reportTitle;  // "Reporte de motivos de baja"
  std::vector<PrintField> print;
  std::vector<ReportColumn> reportColumns;
  std::string askText{report::kAskPreviewText};
  std::string askTitle{report::kAskPreviewTitle};

  std::string entity;  // "Motivo de Baja"
  std::vector<FormField> form;

  const std::string& Option() const { return option.empty() ? title : option; }
  // The index of a print field, -1 when none.
  int PrintIndex(const char* name) const;
};

// The three procedures of a member.
void BrowseCatalog(const Member& member);
void ReportCatalog(const Member& member);
void UpdateCatalog(const Member& member);

// The print queue and title of the list window whose report is running on
// this thread (null when none).
PrintData* CurrentPrint();

// Texts of the list.
inline constexpr const char* kRefusedText = "Verifique sus Permisos de Accesos...";
inline constexpr const char* kRefusedCaption = "AVISO";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . . ";
inline constexpr const char* kPermissionGroup = "Catálogos";
inline constexpr const char* kNumericOrder = " en orden numérico";
inline constexpr const char* kAlphabeticOrder = " en orden alfabético";

}  // namespace kvl::catalog
