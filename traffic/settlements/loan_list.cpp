// "Préstamos": every driver loan with its driver and settlement chargeConcept, by
// number, by loan date, or one driver's or one chargeConcept's. A loan with a
// balance is drawn dark blue, one paid off grey. The report prints the loans
// shown with their balance and counts them.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "common/catalog/row_styles.h"
#include "common/drivers/driver_list.h"
#include "data/frame/globals.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "traffic/settlements/loans.h"

namespace kvl {

using namespace catalog;

namespace {

// The cells the colour reads (0-based; a group of two counts as two cells).
enum Cell : std::size_t { kAmountCell = 5, kDiscountedCell = 9 };
// These numbers tie each row to its look: rowStyle returns one of them for a row, and the style
// list below declares a colour under the same number.
enum Style : int { kOpenStyle = 1, kPaidStyle = 2 };

// Built on the first call and kept for the life of the program, so callers get a reference to one
// shared list. A caller that needs more fields copies it first, as the query definitions below do.
const std::vector<QueryField>& LoanQueryFields() {
  using F = KVL03610::F;
  static const std::vector<QueryField> fields =
      SizedQueryFields(desc::KVL03610, {{"POPE:Identificador del Préstamo", F::KVL03611, "@n_6", 0},
                                        {"POPE:Fecha de Captura", F::KVL03612, "@d06b", 0},
                                        {"POPE:Colaborador que Capturó", F::KVL03613, "@n_3", 0},
                                        {"POPE:Colaborador que Autorizó", F::KVL03614, "@n_3", 0},
                                        {"POPE:Fecha del Préstamo", F::KVL03615, "@d06b", 0},
                                        {"POPE:Identificador del Operador", F::KVL03616, "@n_6", 0},
                                        {"POPE:Importe del Préstamo", F::KVL03617, "@n-14.2", 0},
                                        {"POPE:Concepto de Liquidación", F::KVL03618, "@n_3", 0},
                                        {"POPE:Importe de Descuento", F::KVL03619, "@n-14.2", 0},
                                        {"POPE:Total de Descuentos", F::KVL03620, "@n-14.2", 0},
                                        {"POPE:Referencia", F::KVL03621, "@s30", 0},
                                        {"POPE:Descripción", F::KVL03622, "@s30", 0}});
  return fields;
}

const std::vector<QueryField>& ConceptQueryFields() {
  using F = KVL03800::F;
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL03800, {{"CLIQ:Identificador de concepto", F::KVL03801, "@n_3", 0},
                       {"CLIQ:Descripción de concepto", F::KVL03802, "@s30", 0},
                       {"CLIQ:Tipo de Concepto", F::KVL03803, "@s20", 0},
                       {"CLIQ:¿ Requiere comprobante ?", F::KVL03804, "@n3", 0},
                       {"CLIQ:Limite Autorizado", F::KVL03805, "@n-14.2", 0},
                       {"CLIQ:Tipo de Limite", F::KVL03806, "@s20", 0},
                       {"CLIQ:¿ Contiene I.V.A.?", F::KVL03807, "@n3", 0},
                       {"CLIQ:Forma de Pago", F::KVL03808, "@s10", 0},
                       {"CLIQ:Crédito a Proveedores", F::KVL03809, "@n_3", 0},
                       {"CLIQ:Cargo a Proveedores", F::KVL03810, "@n_3", 0},
                       {"CLIQ:¿ Afecta Comisión del Operador ?", F::KVL03811, "@n3", 0},
                       {"CLIQ:¿ Antes de Impuestos ?", F::KVL03812, "@n3", 0}});
  return fields;
}

// Pairs a loan field with the loans table, for the columns and report fields that name their table
// explicitly beside those taken from the driver or the chargeConcept.
FieldRef Own(storage::FieldName f) { return {Access::KVL03610, f}; }

}  // namespace

// The one description of the loans catalogue, shared by the list, the report and UpdateKVL03610.
// The lambda runs once, on the first call; afterwards the same constant object is returned, so
// everything, the form included, has to be set before the lambda returns.
const Member& Prestamos() {
  static const Member m = [] {
    Member c{Access::KVL03610, Relate::KVL03610};
    c.title = "Préstamos";
    c.listProcedure = "BrowseKVL03610";
    c.reportProcedure = "ReporteKVL03610";
    c.formProcedure = "UpdateKVL03610";
    c.formFn = UpdateKVL03610;
    c.entity = "Préstamo";
    // The menu item is the guard; the form is called without holding the row.
    c.asksPermission = false;
    // Since the row is not held, DeleteLoan fetches the loan again for update inside its own
    // transaction and takes a missing loan as already deleted.
    c.holdsRow = false;
    using F = KVL03610::F;
    // For each related table, the text shown to the user and the key that the loan stores. The
    // columns show the text; the tabs match the key.
    const FieldRef driver{Access::KVL03600, KVL03600::F::KVL03402}, driverId{Access::KVL03600, KVL03600::F::KVL03601},
        chargeConcept{Access::KVL03800, KVL03800::F::KVL03802}, conceptId{Access::KVL03800, KVL03800::F::KVL03801};
    // The joins bring in the driver's name and the chargeConcept's description, which the loan
    // holds only as numbers. The list columns and the report's QNOPERA read them from there.
    c.joins = {Related(Access::KVL03600, KVL03610::FKID_OPERADOR), Related(Access::KVL03800, KVL03610::FKID_CONCEPTO)};
    using ui::Align;
    // Works on its own copy of the column and returns it, so a heading can be added inside the
    // initialiser list. Neighbouring columns given the same text form one group.
    const auto grouped = [](ListColumn col, const char* group) {
      col.group = group;
      return col;
    };
    const auto amount = [](const char* header, storage::FieldName f) {
      return ListColumn{header, 56, Align::Right, "n-14.2", Own(f)};
    };
    // The order is tied to kAmountCell and kDiscountedCell: counting from 0, Importe is cell 5 and
    // Total de Descuentos cell 9. A column added, removed or moved ahead of either changes those
    // positions, and the constants must follow or the row colour would compare other cells.
    c.columns = {{"Préstamo", 32, Align::Right, "n_6", F::KVL03611},
                 grouped({"Identificador", 28, Align::Right, "n_6", Own(F::KVL03616)}, "Operador"),
                 grouped({"Nombre", 150, Align::Left, "s60", driver}, "Operador"),
                 {"F.Captura", 44, Align::Right, "d06b", F::KVL03612},
                 {"F.Préstamo", 44, Align::Right, "d06b", F::KVL03615},
                 amount("Importe", F::KVL03617),
                 grouped({"Identificador", 24, Align::Right, "n_3", Own(F::KVL03618)}, "Concepto"),
                 grouped({"Descripción", 100, Align::Left, "s30", chargeConcept}, "Concepto"),
                 amount("Descuento", F::KVL03619),
                 amount("Total de Descuentos", F::KVL03620)};
    // The driver tab pairs the loan's KVL03616 with the key KVL03601 of the driver picked; the
    // chargeConcept tab does the same with KVL03618 and KVL03801.
    ChosenRow byDriver =
        Chosen("Selecciona Operador", "BrowseKVL03600", driver, F::KVL03616, driverId, " del operador ");
    byDriver.tip = "Busca Operador";
    ChosenRow byConcept =
        Chosen("Selecciona Concepto", "BrowseKVL03800", chargeConcept, F::KVL03618, conceptId, " del cocnepto ");
    byConcept.tip = "Busca Concepto";
    // The position of a tab matters beyond the screen: the report's titleSuffix tests for order 2,
    // the loan date, so reordering the tabs means changing that test too.
    c.tabs = {{"&1) Por Préstamo", &KVL03610::PKID_PRESTAMO, "Préstamo:", "n_6b", LocatorKind::Entry},
              {"&2) Por Fecha de Operación", &KVL03610::AKFOPERACION, "", "", LocatorKind::Step},
              {"&3) Por Operador", &KVL03610::FKID_OPERADOR, "", "", LocatorKind::Step, {}, byDriver},
              {"&4) Por Concepto", &KVL03610::FKID_CONCEPTO, "", "", LocatorKind::Step, {}, byConcept}};
    const auto style = [](int number, ui::Colour colour) {
      return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
    };
    c.styles = {style(kOpenStyle, ui::Rgb(0, 0, 160)), style(kPaidStyle, ui::Rgb(192, 192, 192))};
    // Open while the amount lent is above the total discounted.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      // The comparison is strict: 5000.00 lent with 4999.99 discounted is still open, while
      // 5000.00 discounted, or more, counts as paid. A loan of 0 with no discounts is drawn as
      // paid as well.
      return CellAmount(cells, kAmountCell) > CellAmount(cells, kDiscountedCell) ? kOpenStyle : kPaidStyle;
    };
    // Starts from a copy of the loan's fields and appends the driver's and then the
    // chargeConcept's, so the shared list behind LoanQueryFields stays as it was.
    static const std::string definitions = [] {
      std::vector<QueryField> fields = LoanQueryFields();
      for (const auto* more : {&DriverQueryFields(), &ConceptQueryFields()})
        fields.insert(fields.end(), more->begin(), more->end());
      return QueryDefinitions(fields);
    }();
    c.mainList = MainList{"BROWSEKVL03610", definitions, "KvlLiq.INI", "Query:"};

    c.reportTitle = "Reporte de Préstamos ";
    // Order 2 alone is titled by date; the other tabs all get the identifier wording.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " ordenado por Fecha de Operación" : " ordenado por Identificador");
    };
    using PF = PrintField;
    // Each name here is what a report column below refers to, so the two lists must agree. QSALDO
    // is not stored: it is worked out from the loan buffer, 5000.00 lent less 1250.00 discounted
    // giving 3750.00, and it lists the two fields it depends on.
    c.print = {PF{"QIDEN", Own(F::KVL03611)},
               PF{"QOPERADOR", Own(F::KVL03616)},
               PF{"QNOPERA", driver, 40},
               PF{"QFECHA", Own(F::KVL03615)},
               PF{"QIMPORTE", Own(F::KVL03617)},
               PF{"QDESCTO", Own(F::KVL03619)},
               PF{"QACUM", Own(F::KVL03620)},
               PF{"QSALDO", Own(F::KVL03617), 0,
                  [] { return report::Value(Number(POPE.KVL03617) - Number(POPE.KVL03620)); },
                  {Own(F::KVL03617), Own(F::KVL03620)}}};
    using report::HAlign;
    // After the caption come the left edge and the width. The columns run without overlapping up
    // to 6710 + 790 = 7500, so widening one means moving those to its right.
    c.reportColumns = {{"Iden.", 0, 500, "n_6", "QIDEN", HAlign::Right},
                       {"", 560, 500, "n_6", "QOPERADOR", HAlign::Right},
                       {"Operador", 1120, 2350, "s40", "QNOPERA"},
                       {"Fecha", 3520, 680, "d06b", "QFECHA", HAlign::Right},
                       {"Importe", 4250, 790, "n-14.2", "QIMPORTE", HAlign::Right},
                       {"Descuento", 5070, 790, "n-14.2", "QDESCTO", HAlign::Right},
                       {"Acumiulado", 5890, 790, "n-14.2", "QACUM", HAlign::Right},
                       {"SALDO", 6710, 790, "n-14.2", "QSALDO", HAlign::Right}};
    c.totals = ReportTotals{.countCaption = "TOTAL DE PRESTAMOS:", .captionX = 0, .countX = 1900,
                            .countWidth = 600, .countPicture = "n_6"};
    // Adds the entry fields, their lookups and the calendar button while the object can still be
    // changed.
    loans::DeclareForm(c);
    return c;
  }();
  return m;
}

void BrowseKVL03610() { BrowseCatalog(Prestamos()); }
void ReporteKVL03610() { ReportCatalog(Prestamos()); }

namespace {
// Registers the procedures during static initialisation. The three names repeat the listProcedure,
// reportProcedure and formProcedure strings set in Prestamos(), so a renaming has to be made in
// both places. Prestamos is passed as a function, not as a result.
const Registration registration(Prestamos, {{"BrowseKVL03610", BrowseKVL03610},
                                            {"ReporteKVL03610", ReporteKVL03610},
                                            {"UpdateKVL03610", UpdateKVL03610}});
}  // namespace

}  // namespace kvl
