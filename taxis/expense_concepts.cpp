// "Conceptos de Gastos": what the taxi office spends on. Of a concept the
// office expenses read only its description and whether its amounts
// include VAT; the rest is kept here.
#include <string>

#include "common/catalog/catalog.h"
#include "tables/tools_and_taxi_expenses.h"
#include "taxis/taxi_lists.h"
#include "taxis/taxi_reports.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL20720::F::KVL20722};

using namespace catalog;

const Member& ConceptosDeGastos() {
  // The description is built on the first call and shared by later ones, so nothing in it may
  // depend on the state of a particular opening.
  static const Member m = [] {
    Member c{Access::KVL20720, Relate::KVL20720};
    c.title = "Conceptos de Gastos";
    c.entity = "Concepto de Gastos";
    c.asksPermission = false;
    c.holdsRow = false;
    c.tipClose = "Cierra la ventana";
    c.tipSelect = "Selecciona Registro";
    using F = KVL20720::F;
    const auto own = [](storage::FieldName f) { return FieldRef{Access::KVL20720, f}; };
    using ui::Align;
    // The flag is stored as a number but shown as a word, so the column has its own cell function:
    // 1 gives "SI" and 0 gives "NO". The function reads the CGTO buffer, and reads names the field
    // it relies on.
    ListColumn receipt{"¿RC?", 26, Align::Centre, "s2", own(F::KVL20724)};
    receipt.cell = [] { return std::string(CGTO.KVL20724 != 0 ? "SI" : "NO"); };
    receipt.reads = {own(F::KVL20724)};
    receipt.name = "Loc:RC";
    // The last two columns share a heading but are different fields. The form tells them apart:
    // KVL20728 is the credit to suppliers and KVL20729 the charge. The VAT column has width 0, so
    // that flag is seen in the form only.
    c.columns = {{"Iden.", 25, Align::Right, "n_3", own(F::KVL20721)},
                 {"Descripción", 125, Align::Left, "s30", own(F::KVL20722)},
                 {"Tipo de Concepto", 80, Align::Left, "s20", own(F::KVL20723)},
                 receipt,
                 {"Limite Autorizado", 72, Align::Right, taxis::kAmountPicture, own(F::KVL20725)},
                 {"¿ Contiene I.V.A.?", 0, Align::Right, "n1", own(F::KVL20726)},
                 {"Forma de Pago", 56, Align::Left, "s10", own(F::KVL20727)},
                 {"Concepto de Afectación a Proveedores", 80, Align::Right, "n_3", own(F::KVL20728)},
                 {"Concepto de Afectación a Proveedores", 80, Align::Right, "n_3", own(F::KVL20729)}};
    c.tabs = {{"&1) Por Identificador", &KVL20720::PKID_TGASTO, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL20720::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Contains}};
    // Every row in dark blue.
    c.styles = {ui::ListStyle{taxis::kOpenStyle, ui::Rgb(0, 0, 160), ui::None, ui::None, ui::Rgb(0, 0, 160), 400}};
    // The cells are ignored, as no value of a concept changes its colour.
    c.rowStyle = [](const std::vector<std::string>&) { return static_cast<int>(taxis::kOpenStyle); };
    taxis::ConceptReport(c);

    FormField id{"Identificador:", own(F::KVL20721), "n_3", "Identificador del concepto"};
    // This field is stored as the chosen word itself, so the proposed value has to be spelled
    // exactly like one of the choices. The same holds for the form of payment below.
    FormField nature{"Tipo de Concepto:", own(F::KVL20723), "", "Tipo de Concepto", true};
    nature.choices = {"Cargo", "Crédito"};
    nature.proposed = "Cargo";
    FormField receiptBox{"¿ Requiere comprobante ?", own(F::KVL20724), "", "¿ Requiere comprobante ?"};
    receiptBox.checkBox = true;
    FormField vat{"¿ Contiene I.V.A.?", own(F::KVL20726), "", "¿ Contiene I.V.A.?"};
    vat.checkBox = true;
    FormField payment{"Forma de Pago:", own(F::KVL20727), "", "Forma de Pago", true};
    payment.choices = {"Contado", "Crédito"};
    payment.proposed = "Contado";
    // The fields appear in this order. Those that needed choices or a check box were prepared
    // above, since the short braces set only label, field, picture and tip.
    c.form = {id,
              {"Descripción:", own(F::KVL20722), "s30", "Descripción de concepto"},
              nature,
              receiptBox,
              {"Limite Autorizado:", own(F::KVL20725), taxis::kAmountPicture, "Limite Autorizado"},
              vat,
              payment,
              {"Crédito a Proveedores", own(F::KVL20728), "n_3", "Concepto de Afectación a Proveedores"},
              {"Cargo a Proveedores", own(F::KVL20729), "n_3", "Concepto de Afectación a Proveedores"}};
    return c;
  }();
  return m;
}

// The three procedures share the one description above. Other code opens the list by the text
// "BrowseKVL20720", as the expense form does to look up a concept, so the name must stay.
KVL_CATALOG_PROCEDURES(ConceptosDeGastos, BrowseKVL20720, ReporteKVL20720, UpdateKVL20720);

}  // namespace kvl
