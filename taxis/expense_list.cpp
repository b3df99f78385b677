// "Gastos de Oficina": the office's expense notes, by id, note, dates, or
// those of one conceptName or supplier. An expense a cash cut took in is drawn
// grey and can no longer be changed or deleted; a pending one dark blue.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "runtime/core/text.h"
#include "runtime/abc/error/request.h"
#include "tables/suppliers.h"
#include "tables/tools_and_taxi_expenses.h"
#include "taxis/expenses.h"
#include "taxis/taxi_lists.h"
#include "taxis/taxi_reports.h"

namespace kvl {

using namespace catalog;

namespace {

// The cash cut's cell (0-based; the note's group counts two): blank while pending.
constexpr std::size_t kCutCell = 13;

// The fields a user can query by, each with its label, column and entry picture. The supplier
// appears twice under one label because a note can hold a number (KVL20834) or a key (KVL20834A).
// The table is built once and reused.
const std::vector<QueryField>& ExpenseQueryFields() {
  using F = KVL20830::F;
  static const std::vector<QueryField> fields =
      SizedQueryFields(desc::KVL20830, {{"OGTO:Identificador del Gasto", F::KVL20831, "@n_6", 0},
                                        {"OGTO:Fecha de Captura", F::KVL20832, "@d06b", 0},
                                        {"OGTO:Identificador del concepto", F::KVL20833, "@n_3", 0},
                                        {"OGTO:Identificador del Proveedor", F::KVL20834, "@n_6", 0},
                                        {"OGTO:Identificador del Proveedor", F::KVL20834A, "@s6", 0},
                                        {"OGTO:Serie de la Nota", F::KVL20835, "@s4", 0},
                                        {"OGTO:Folio de la Nota", F::KVL20836, "@n_6", 0},
                                        {"OGTO:Fecha de Operación", F::KVL20837, "@d06b", 0},
                                        {"OGTO:SubTotal", F::KVL20838, "@n-15.2", 0},
                                        {"OGTO:Importe de I.V.A.", F::KVL20839, "@n-15.2", 0},
                                        {"OGTO:Total de la Nota", F::KVL20840, "@n-15.2", 0},
                                        {"OGTO:Fecha de Corte", F::KVL20841, "@d06b", 0},
                                        {"OGTO:Concepto de Afectación a Proveedores", F::KVL20842, "@n_3", 0},
                                        {"OGTO:Observaciones", F::KVL20843, "@s255", 0}});
  return fields;
}

// Shortens the references to the expense's own columns; those of the joined concept and supplier
// are written out in full.
FieldRef Own(storage::FieldName f) { return {Access::KVL20830, f}; }

// A change or deletion of an expense already in a cash cut is refused
// before the form opens.
void Guard(ListWindow&) {
  // Inserting and viewing pass freely, so an expense in a cut can still be consulted.
  if (GLOBALREQUEST != Request::Change && GLOBALREQUEST != Request::Delete) return;
  // KVL20841 holds the date of the cut, and zero means that the expense is still pending.
  if (OGTO.KVL20841 == 0) return;
  ui::MESSAGE(taxis::CutLockText(OGTO.KVL20841), taxis::kNotice, ui::MessageIcon::Asterisk);
  // The guard returns nothing, so clearing the request is how it reports the refusal. It judges
  // the row in the buffer; the form asks again through taxis::CutOf, because a cut may take the
  // expense in after the list was read.
  GLOBALREQUEST = 0;
}

}  // namespace

// Describes the list once, on the first call; the browse, the report and the registration below
// all work from this same object.
const Member& GastosDeOficina() {
  static const Member m = [] {
    Member c{Access::KVL20830, Relate::KVL20830};
    c.title = "Gastos de Oficina";
    c.entity = "Gastos de Oficina";
    c.listProcedure = "BrowseKVL20830";
    c.reportProcedure = "ReporteKVL20830";
    c.formProcedure = "UpdateKVL20830";
    // The shared settings of the taxi lists come first, and the menu caption after them, so that
    // the caption given here is the one that stays.
    taxis::TaxiList(c);
    c.captionReportMenu = "&Reporte»";
    using F = KVL20830::F;
    const FieldRef conceptName{Access::KVL20720, KVL20720::F::KVL20722}, supplier{Access::KVL00400, KVL00400::F::KVL00402};
    // The note stores only the codes of its supplier and concept. These joins bring in the related
    // rows from which the "Proveedor" and "Concepto" columns take their text.
    c.joins = {Related(Access::KVL00400, KVL20830::FKID_PROVEEDOR), Related(Access::KVL20720, KVL20830::FKID_TGASTO)};
    using ui::Align;
    // Series and folio are two columns under the common heading "Nota", and each fills a cell of
    // its own.
    ListColumn series{"Serie", 20, Align::Left, "s4", Own(F::KVL20835)};
    series.group = "Nota";
    ListColumn folio{"Folio", 32, Align::Right, "n_6", Own(F::KVL20836)};
    folio.group = "Nota";
    // The position of "F. Corte" is fixed by kCutCell. Counting from 0, "Iden." is cell 0, series
    // and folio are 7 and 8, "TOTAL" is 12 and "F. Corte" 13. Columns of width 0 count too, so
    // adding or removing one before it means changing the constant, or the rows take the wrong
    // colour.
    c.columns = {{"Iden.", 32, Align::Right, "n_6", Own(F::KVL20831)},
                 {"F. Captura", 48, Align::Right, "d06b", Own(F::KVL20832)},
                 {"Identificador", 0, Align::Right, "n_3", Own(F::KVL20833)},
                 {"Concepto", 120, Align::Left, "s30", conceptName},
                 {"Identificador", 0, Align::Right, "n_6", Own(F::KVL20834)},
                 {"Proveedor", 200, Align::Left, "s50", supplier},
                 {"Identificador", 0, Align::Left, "s6", Own(F::KVL20834A)},
                 series,
                 folio,
                 {"F. Operación", 48, Align::Right, "d06b", Own(F::KVL20837)},
                 {"SubTotal", 52, Align::Right, taxis::kAmountPicture, Own(F::KVL20838)},
                 {"I.V.A.", 52, Align::Right, taxis::kAmountPicture, Own(F::KVL20839)},
                 {"TOTAL", 52, Align::Right, taxis::kAmountPicture, Own(F::KVL20840)},
                 {"F. Corte", 48, Align::Right, "d06b", Own(F::KVL20841)}};
    // Both references of the supplier are paired, number with number and key with key, so the tab
    // works whichever of the two the installation uses.
    ChosenRow bySupplier{"Selecciona Proveedor",
                         "BrowseKVL00400",
                         supplier,
                         {{F::KVL20834, {Access::KVL00400, KVL00400::F::KVL00401}},
                          {F::KVL20834A, {Access::KVL00400, KVL00400::F::KVL00401A}}},
                         " del proveedor "};
    bySupplier.tip = "Busca Proveedor";
    bySupplier.fromHighlighted = true;
    bySupplier.primesInsert = true;
    // The place of a tab in this list, counted from 1, is the order that titleSuffix receives
    // below, so moving a tab means moving its case as well.
    c.tabs = {{"&1) Por Movimiento", &KVL20830::PKMOVIMIENTO, "Movimiento:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Nota", &KVL20830::AKNOTA, "", "", LocatorKind::Step},
              {"&3) Por Fecha de Operación", &KVL20830::AKFOPERACION, "", "", LocatorKind::Step},
              {"&4) Por Tipo de Gasto", &KVL20830::FKID_TGASTO, "", "", LocatorKind::Step, {},
               taxis::HeldTab("Selecciona Concepto", "Busca Concepto", "BrowseKVL20720", conceptName, F::KVL20833,
                              {Access::KVL20720, KVL20720::F::KVL20721}, " del tipo de gasto ")},
              {"&5) Por Proveedor", &KVL20830::FKID_PROVEEDOR, "", "", LocatorKind::Step, {}, bySupplier},
              {"&6) Por Fecha de Cierre", &KVL20830::FKID_FCIERRE, "", "", LocatorKind::Step}};
    // The style is decided from the text of the cell, not from the record. A cut date makes the
    // row closed; a cell with only blanks leaves it open. The size check keeps a shorter row from
    // being read past its end, and such a row counts as open.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return kCutCell < cells.size() && !text::Clip(text::TrimLeft(cells[kCutCell])).empty() ? taxis::kClosedStyle : taxis::kOpenStyle;
    };
    // The guard has to be attached here for the refusal to come before the form.
    c.beforeForm = Guard;
    taxis::ExpenseReport(c);
    c.titleSuffix = [](int order, const ListWindow&) {
      // Orders 4 and 5 fall to the default and add nothing, because those tabs carry their own
      // wording, " del tipo de gasto " and " del proveedor ", with the row chosen for them.
      switch (order) {
        case 1: return std::string(kNumericOrder);
        case 2: return std::string(" por nota");
        case 3: return std::string(" por fecha de operación");
        case 6: return std::string(" del fecha de cierre ");
        default: return std::string();
      }
    };
    c.mainList = MainList{"BROWSEKVL20830", QueryDefinitions(ExpenseQueryFields()), "KvlTax.INI", "Query:"};
    return c;
  }();
  return m;
}

void BrowseKVL20830() { BrowseCatalog(GastosDeOficina()); }
void ReporteKVL20830() { ReportCatalog(GastosDeOficina()); }

namespace {
// The names must match listProcedure and reportProcedure above. The form's name, "UpdateKVL20830",
// is registered beside the form itself.
const Registration registration(GastosDeOficina,
                                {{"BrowseKVL20830", BrowseKVL20830}, {"ReporteKVL20830", ReporteKVL20830}});
}  // namespace

}  // namespace kvl
