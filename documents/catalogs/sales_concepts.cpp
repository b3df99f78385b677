// Sales concepts: the catalog trio over the concepts joined to their VAT
// type; the third tab holds the list to a VAT type picked with its button.
#include "documents/catalogs/sales_catalogs.h"
#include "tables/catalogs.h"
#include "tables/sales.h"

namespace kvl {

using namespace catalog;

namespace {
// "Sí" for any switch value but 0.
report::Value YesNo(BYTE value) { return report::Value(std::string(value != 0 ? "Sí" : "No")); }
}  // namespace

// The lambda runs on the first call only, and later calls return the same Member. Nothing in it
// may therefore depend on the state of one window; what varies by row or tab goes in callbacks.
const Member& ConceptosDeVenta() {
  static const Member m = [] {
    Member c{Access::KVL02200, Relate::KVL02200};
    c.title = "Conceptos de Venta";
    c.captionReport = "Reporte";
    const FieldRef id{Access::KVL02200, KVL02200::F::KVL02201}, description{Access::KVL02200, KVL02200::F::KVL02202},
        vat{Access::KVL02200, KVL02200::F::KVL02203}, retention{Access::KVL02200, KVL02200::F::KVL02204},
        printsDescription{Access::KVL02200, KVL02200::F::KVL02205};
    const FieldRef vatId{Access::KVL00600, KVL00600::F::KVL00601}, vatPercent{Access::KVL00600, KVL00600::F::KVL00603};
    // A concept stores only the identifier of its VAT type. This join brings in the VAT row,
    // without which vatPercent would have nothing to show in the list and the report.
    c.joins = {Related(Access::KVL00600, KVL02200::FKID_TIPOIVA)};
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id},
                 {"Descripción", 130, ui::Align::Left, "s30", description},
                 {"I.V.A.", 30, ui::Align::Right, "N3~%~", vatPercent}};
    // Ties KVL02203 of the concept to the identifier of the picked VAT row, while the user sees
    // its percentage. The trailing B of the picture leaves a zero percentage blank.
    ChosenRow byVat = Chosen("Selecciona Tipo de IVA", "BrowseKVL00600", vatPercent, KVL02200::F::KVL02203, vatId, "");
    byVat.picture = "N_3~%~B";
    byVat.inTitle = false;
    c.tabs = {{"&1) Por Identificador", &KVL02200::PKID_CONCEPTO, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL02200::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Incremental},
              {"&3) Por Tipo de IVA", &KVL02200::FKID_TIPOIVA, "", "", LocatorKind::Incremental, {}, byVat}};
    c.reportTitle = "Reporte de conceptos de venta";
    // The order counts the tabs from 1, so moving a tab means changing these numbers too. The VAT
    // tab gets no suffix.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 1 ? kNumericOrder : order == 2 ? kAlphabeticOrder : "");
    };
    // The two switches are read from VCON when the value is asked for, so the row being printed
    // must be in that buffer then: 1 prints "Sí" and 0 prints "No".
    c.print = {{"QIDENTIFICADOR", id},
               {"QDESCRIPCION", description},
               {"QIVA", vatPercent},
               {"QRET", retention, 0, [] { return YesNo(VCON.KVL02204); }},
               {"QDESCRIP", printsDescription, 0, [] { return YesNo(VCON.KVL02205); }}};
    // Columns find their values by the names given in c.print, so a name must change in both
    // places. Each column starts past the end of the one before: 800 + 3000 ends at 3800 and the
    // next begins at 3900.
    c.reportColumns = {{"Iden.", 0, 600, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 800, 3000, "s30", "QDESCRIPCION"},
                       {"I.V.A.", 3900, 700, "N_3~%~", "QIVA", report::HAlign::Right},
                       {"Ret.", 4800, 500, "s2", "QRET"},
                       {"Ds.", 5400, 500, "s2", "QDESCRIP"}};
    c.entity = "Concepto de Venta";
    c.form = {{"Identificador:", id, "n_3", "Identificador del Concepto de Venta"},
              {"Descripción:", description, "s30", ""},
              {"I.V.A.:", vat, "n_3", "Identificador del Tipo de IVA", false, true,
               Lookup{Access::KVL00600, KVL00600::F::KVL00601, &KVL00600::PKID_IVA, "BrowseKVL00600", "Busca Porcentaje",
                      vatPercent, "N_3~%~"}},
              {.prompt = "¿ Retención ?", .field = retention, .picture = "", .tip = "¿ Interviene en Cálculo de Retención ?",
               .checkBox = true},
              {.prompt = "¿ Descripción ?", .field = printsDescription, .picture = "",
               .tip = "¿ Imprime Descripción en Documento ?", .checkBox = true}};
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(ConceptosDeVenta, BrowseKVL02200, ReporteKVL02200, UpdateKVL02200);

}  // namespace kvl
