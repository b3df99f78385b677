// Tyre service types: the list (also a picker), its report and the form.
// The form keeps the payment form blank for an internal service and
// enables the payment form and the payables movement types only where the
// service and the payment form use them.
#include <string>

#include "common/catalog/expiry_rows.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/tyres.h"
#include "tyres/tyres.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL04700::F;

FieldRef Own(storage::FieldName f) { return {Access::KVL04700, f}; }

// The form's fields, in window order.
enum : std::size_t { kIdField, kDescriptionField, kStatusField, kServiceField, kTypeField, kPaymentField,
                     kCostField, kCreditField, kChargeField };

// Both values are compared with the clipped record fields, so they must match the choices
// "Interno" and "Contado" offered in the form's lists letter for letter.
constexpr const char* kInternal = "Interno";
constexpr const char* kCash = "Contado";

// Internal: no payment form and no movement types; external: the payment
// form and the credit movement, the charge movement only when paid cash.
void ApplyEnabling(FormManager& form) {
  // The decision is taken from the record's buffer, not from the controls, so the buffer must
  // already hold what the user chose.
  const bool internal = text::Clip(LTMOV.KVL04704.View()) == kInternal;
  if (internal) LTMOV.KVL04706 = "";
  // For "Externo" with "Crédito", internal and cash are both false, so only the charge is
  // disabled; with "Contado" all three fields are open. An internal service has just had its
  // payment form blanked, so cash is false there too.
  const bool cash = text::Clip(LTMOV.KVL04706.View()) == kCash;
  form.Win->Set(FormEntry(kPaymentField), ui::Prop::Disable, internal);
  form.Win->Set(FormEntry(kCreditField), ui::Prop::Disable, internal);
  form.Win->Set(FormEntry(kChargeField), ui::Prop::Disable, internal || !cash);
}

// An empty field means the call comes from no particular control. Only then, and only on an
// insert, are the starting values set, so a stored type opened for change keeps its own.
void React(FormManager& form, std::optional<std::size_t> field) {
  if (!field && form.Request == Request::Insert) {
    LTMOV.KVL04703 = "En Almacén";
    LTMOV.KVL04704 = kInternal;
    LTMOV.KVL04706 = "";
  }
  // A service chosen proposes cash for an external one without a payment form.
  if (field == kServiceField && text::Clip(LTMOV.KVL04704.View()) != kInternal &&
      text::Clip(LTMOV.KVL04706.View()).empty())
    LTMOV.KVL04706 = kCash;
  // This must follow the assignments above because it reads them: an external service chosen
  // without a payment form has just become "Contado", and its charge field opens in the same pass.
  ApplyEnabling(form);
  // Refreshes the descriptions shown beside the codes, so they match the record after each
  // reaction.
  for (FieldLookUp* l : form.LookUps()) l->Fetch();
}

}  // namespace

const Member& TiposDeServicioLlantas() {
  static const Member m = [] {
    Member c{Access::KVL04700, Relate::KVL04700};
    c.title = "Tipos de Servicio";
    c.entity = "Tipo de Servicio";
    c.asksPermission = false;
    c.holdsRow = false;
    // The collaborator type's description is used in four places: the list, the third tab, the
    // report and the form's look-up. The list gets it through the join on the next line.
    const FieldRef type{Access::KVL01500, KVL01500::F::KVL01502};
    c.joins = {Related(Access::KVL01500, KVL04700::FKID_TCOLABORADOR)};
    using ui::Align;
    // The collaborator type's number has width 0 and its description 120, so the user sees the
    // text while the code stays among the row's columns.
    c.columns = {{"Iden.", 25, Align::Right, "n_3", Own(F::KVL04701)},
                 {"Descripción", 120, Align::Left, "s30", Own(F::KVL04702)},
                 {"Estatus", 60, Align::Left, "s20", Own(F::KVL04703)},
                 {"Servicio", 45, Align::Left, "s20", Own(F::KVL04704)},
                 {"Tipo de Colaborador", 0, Align::Right, "n_3", Own(F::KVL04705)},
                 {"Tipo de Colaborador", 120, Align::Left, "s30", type},
                 {"Forma de Pago", 50, Align::Left, "s20", Own(F::KVL04706)},
                 {"Costo Unitario", 60, Align::Right, "n-14.2", Own(F::KVL04707)},
                 {"Crédito", 30, Align::Right, "n_3", Own(F::KVL04708)},
                 {"Cargo", 30, Align::Right, "n_3", Own(F::KVL04709)}};
    // The first tab seeks a typed number and the second the beginning of a description. The third
    // shows the types of one collaborator type, whose chosen identifier is matched with KVL04705.
    c.tabs = {{"&1) Por Identificador", &KVL04700::PKID_TSERVICIO, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL04700::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Prefix},
              {"&3) Por Tipo de Colaborador", &KVL04700::FKID_TCOLABORADOR, "", "", LocatorKind::Incremental, {},
               HeldToCurrent("Selecciona T. Colaborador", "Busca Tipo  de Colaborador", "BrowseKVL01500A", type,
                             {{F::KVL04705, {Access::KVL01500, KVL01500::F::KVL01501}}},
                             " del tipo de colaborador ")}};
    // Every row's text in dark blue.
    c.styles = {ExpiryStyles()[0]};
    // The row's values are ignored and the same style is returned for each row. Colouring by
    // content would mean reading them here and adding further styles to c.styles, which holds one.
    c.rowStyle = [](const std::vector<std::string>&) { return kInService; };
    c.reportTitle = "Reporte de tipos de servicio";
    // The names given here are the ones c.reportColumns refers to, so a name changed in one list
    // must change in the other. The number after a text field is its length.
    c.print = {{"QKVL04701", Own(F::KVL04701)},  {"QKVL04702", Own(F::KVL04702), 30},
               {"QKVL04703", Own(F::KVL04703), 20}, {"QKVL04704", Own(F::KVL04704), 20},
               {"QKVL01502", type, 30},             {"QKVL04706", Own(F::KVL04706), 20},
               {"QKVL04707", Own(F::KVL04707)},     {"QKVL04708", Own(F::KVL04708)},
               {"QKVL04709", Own(F::KVL04709)}};
    // The two numbers are a column's start and width, with 50 left between neighbours: the
    // description starts at 450 and is 1800 wide, ending at 2250, and the next column starts at
    // 2300. Widening one means moving those after it. Ten characters are enough for the longest
    // status, "En Almacén" or "Cualquiera".
    c.reportColumns = {{"Iden.", 0, 400, "n_3", "QKVL04701", report::HAlign::Right},
                       {"Descripción", 450, 1800, "s30", "QKVL04702"},
                       {"Estatus", 2300, 700, "s10", "QKVL04703"},
                       {"Servicio", 3050, 650, "s10", "QKVL04704"},
                       {"Tipo de Colaborador", 3750, 1800, "s30", "QKVL01502"},
                       {"Forma de Pago", 5600, 750, "s10", "QKVL04706"},
                       {"Costo Unitario", 6400, 900, "n-14.2b", "QKVL04707", report::HAlign::Right},
                       {"C x P", 7350, 350, "n_3b", "QKVL04708", report::HAlign::Right},
                       {"", 7750, 350, "n_3b", "QKVL04709", report::HAlign::Right}};
    c.landscape = true;
    c.insertTitle = "Agrega Tipo de Servicio";
    c.changeTitle = "Modifica Tipo de Servicio";
    // Built apart because its look-up is set after construction. The look-up finds the typed code
    // by the primary key of KVL01500, opens the picker from its button and shows the description.
    FormField collaboratorType{"Tipo de Colaborador:", Own(F::KVL04705), "n_3", "Tipo de Colaborador"};
    collaboratorType.lookup = Lookup{Access::KVL01500, KVL01500::F::KVL01501, &KVL01500::PKID_TIPOCOLABORADOR,
                                     "BrowseKVL01500A", "Busca Tipo de Colaborador", type, "s30"};
    // Both movement fields share this text; only their prompts, "Crédito:" and "Cargo:", tell them
    // apart.
    const std::string movement = "Tipo de Movimiento en Proveedores";
    // The order must stay that of the field enum near the top, whose values are positions in this
    // list: kPaymentField is 5, the sixth entry. A field inserted here without its enum entry
    // would make ApplyEnabling disable the wrong controls.
    c.form = {{"Identificador:", Own(F::KVL04701), "n_3", "Identificador del Tipo de Servicio"},
              {"Descripción:", Own(F::KVL04702), "s30", "Descripción del Tipo de Servicio"},
              {"Estatus:", Own(F::KVL04703), "s20", "Estatus de la Llanta", true, true, {}, {"Cualquiera", "En Almacén", "Montada"}},
              {"Servicio:", Own(F::KVL04704), "s20", "Servicio", true, true, {}, {"Interno", "Externo"}},
              collaboratorType,
              {"Forma de Pago:", Own(F::KVL04706), "s20", "Forma de Pago", false, true, {}, {"Contado", "Crédito"}},
              {"Costo Unitario:", Own(F::KVL04707), "n-14.2", "Costo Unitario"},
              {"Crédito:", Own(F::KVL04708), "n_3", movement},
              {"Cargo:", Own(F::KVL04709), "n_3", movement}};
    // Ties the form to React; without it a new type would get no starting values and no field
    // would be enabled or disabled by the service.
    c.formPart.react = React;
    return c;
  }();
  return m;
}

// The three names are the list, the report and the form, all driven by the one definition above.
KVL_CATALOG_PROCEDURES(TiposDeServicioLlantas, BrowseKVL04700, ReporteKVL04700, UpdateKVL04700);

}  // namespace kvl
