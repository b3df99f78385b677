/*
 * Builds the two catalog members behind addenda types: the type with its list, form and report,
 * and the form for one of its design rows. The type form holds the rows as detail lines, has
 * NextOrder number a new one and opens UpdateKVL02520 to edit it. The row form works in memory, so
 * its result goes back to the type form, which does the writing. It also shows the type's
 * description out of the ETADD buffer, and therefore relies on being opened from the type form.
 */
#include "common/cfd/addenda.h"

#include <algorithm>

#include "common/catalog/line_form.h"
#include "common/cfd/design_names.h"
#include "common/cfd/value_control.h"
#include "tables/einvoice_design.h"
#include "runtime/abc/browse/form.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {


// The type's description beside its identifier in the row form.
constexpr ui::ControlId kTypeName = kMemberControls + 1;

// The rows of the type form, each edited in the addenda row form.
FormLines DesignRows() {
  // The section, KVL02528, is not among these columns; it can be seen and edited only in the row
  // form. The type identifier is listed with width 0.
  LineListForm rows;
  // TiposDeAddendas gives LinesInForm the same control name, so both must change together.
  rows.name = "?Renglones";
  rows.at = {0, 0, 300, 110};
  rows.columns = {{"Tipo de Addenda", 0, KVL02520::F::KVL02521, "n_6"},
                  {"Orden", 24, KVL02520::F::KVL02522, "n_3", ui::Align::Right},
                  {"Nodo", 60, KVL02520::F::KVL02523, "s15"},
                  {"Elemento", 60, KVL02520::F::KVL02525, "s15"},
                  {"Atributo", 60, KVL02520::F::KVL02526, "s15"},
                  {"Origen de Datos", 70, KVL02520::F::KVL02524, "s21"},
                  {"Valor a Mostrar", 90, KVL02520::F::KVL02527, "s25"}};
  return FormLines{Relate::KVL02520, &KVL02520::FKID_TADDENDA, rows};
}

// A new row gets the highest order of the type's rows + 1.
void NextOrder(void* line, const std::vector<const void*>& lines) {
  // Starting from 0 gives the first row of a type order 1. Gaps are not reused: rows 1, 2 and 7
  // lead to 8. The casts require every pointer to be a KVL02520 row, which is the table DesignRows
  // lists.
  ULONG order = 0;
  for (const void* l : lines) order = std::max(order, static_cast<const KVL02520*>(l)->KVL02522);
  static_cast<KVL02520*>(line)->KVL02522 = order + 1;
}

}  // namespace

const Member& TiposDeAddendas() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL02510, Relate::KVL02510,
                                 {.title = "Tipos de Addendas", .entity = "Tipo de Addenda",
                                  .reportTitle = "Reporte de Tipos de Addendas", .byId = &KVL02510::PKID_TADDENDA,
                                  .byDescription = &KVL02510::AKDESCRIPCION, .idPicture = "n_6", .idWidth = 30,
                                  .checkId = false});
    c.asksPermission = false;
    c.tabs[1].locator = LocatorKind::Prefix;
    // The form part below refers to this list by its index, 0, so another list must go after it.
    c.lines = {DesignRows()};
    c.formPart = LinesInForm({.list = 0, .form = UpdateKVL02520, .primeNew = NextOrder, .name = "?Renglones"});
    return c;
  }();
  return m;
}

const Member& RenglonDeAddenda() {
  static const Member m = [] {
    Member c{Access::KVL02520, Relate::KVL02520};
    // A row has no browse of its own, and accordingly only its update procedure is registered at
    // the end.
    c.listProcedure.clear();
    c.entity = "Registro";
    c.insertTitle = "Agrega Registro";
    c.changeTitle = "Modifica Registro";
    // Positions in this list matter: entry 0 is looked up below as the type's control, and entries
    // 6 and 7 are handed to ValueControl. Inserting or moving an entry means adjusting those
    // numbers.
    c.form = {{.prompt = "Tipo de Addenda:", .field = KVL02520::F::KVL02521, .picture = "n_6", .tip = "Tipo de Addenda",
               .history = false, .readOnly = true},
              {"Orden:", KVL02520::F::KVL02522, "n_3", "Orden del atributo en la addenda"},
              {"Nodo:", KVL02520::F::KVL02523, "s40", "Nodo"},
              {"Elemento:", KVL02520::F::KVL02525, "s40", "Elemento"},
              {"Sección:", KVL02520::F::KVL02528, "s40", "Sección"},
              {"Atributo:", KVL02520::F::KVL02526, "s40", "Atributo"},
              {.prompt = "Origen de Datos:", .field = KVL02520::F::KVL02524, .picture = "s25", .tip = "Origen de Datos",
               .choices = cfd::DataSources(), .proposed = cfd::kFixed},
              {"Valor a Mostrar:", KVL02520::F::KVL02527, "s100", "Valor a mostrar"}};
    // Entry 6 is the data source and entry 7 the value to show, paired with their fields in the
    // same order.
    FormPart part = cfd::ValueControl({6, 7, KVL02520::F::KVL02524, KVL02520::F::KVL02527, cfd::DesignKind::Addenda});
    // The capture takes the existing function before the assignment replaces it, so the wrapper
    // calls ValueControl's version and not itself.
    part.declare = [values = part.declare](ui::WindowModel& model) {
      values(model);
      // The description of the type being edited in the caller's form.
      const ui::ControlId type = FormEntry(0);
      auto at = std::find_if(model.controls.begin(), model.controls.end(),
                             [type](const ui::Control& c) { return c.id == type; });
      // Goes right after the type identifier. If that control is not found, the description is
      // appended at the end, since stepping past end() would be undefined.
      model.controls.insert(at == model.controls.end() ? at : at + 1,
                            ui::declare::String(kTypeName, "", FieldRef(KVL02510::F::KVL02512).Use(), "@s30"));
    };
    part.attach = [values = part.attach](FormManager& form, ui::Window& window) {
      // The row is kept by the type's form and written with the type.
      form.InMemory = true;
      window.Use(kTypeName, ui::Bind(ETADD.KVL02512));
      return values(form, window);
    };
    // Moved only now, after both functions have been wrapped, so that the form receives the
    // wrapped ones.
    c.formPart = std::move(part);
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeAddendas, BrowseKVL02510, ReporteKVL02510, UpdateKVL02510);

void UpdateKVL02520() { UpdateCatalog(RenglonDeAddenda()); }
// Registers the procedure under its text name together with the member, by hand because there is
// no browse or report to go with it.
static const Registration kvlCatalogKVL02520(RenglonDeAddenda, {{"UpdateKVL02520", UpdateKVL02520}});

}  // namespace kvl
