// The receivable movement types' list: the catalog list with parent types
// drawn apart, printed through the movement types' report. The same list
// over the types' second buffer is the receivables' own picker.
#include "common/catalog/catalog.h"
#include "common/receivable_types/movement_type_form.h"
#include "tables/receivables.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedNames{KVL01700::F::KVL01702};

using namespace catalog;

Member MovementTypeList(AccessRef table, RelateRef relate, const std::string& nameHeading) {
  Member c{table, relate};
  c.title = "Tipos de Movimientos";
  c.asksPermission = false;
  using F = KVL01700::F;
  const auto field = [table](storage::FieldId f) { return FieldRef{table, f}; };
  c.columns = {{"Iden.", 25, ui::Align::Right, "N3", field(F::KVL01701)},
               {nameHeading, 130, ui::Align::Left, "s30", field(F::KVL01702)},
               {"Tipo de Movimiento", 80, ui::Align::Left, "s20", field(F::KVL01703)},
               {"¿ Es Padre ?", 0, ui::Align::Left, "n1", field(F::KVL01704)},
               {"¿Contiene I.V.A?", 0, ui::Align::Left, "n1", field(F::KVL01705)},
               {"¿Es Crédito Monetario?", 0, ui::Align::Left, "n1", field(F::KVL01706)},
               {"¿Afecta Estadisticas de Ventas?", 0, ui::Align::Left, "n1", field(F::KVL01707)},
               {"¿Afecta Est. Costo de Vtas. Net.?", 0, ui::Align::Left, "n1", field(F::KVL01708)},
               {"¿Controla IVA?", 0, ui::Align::Left, "n3", field(F::KVL01709)},
               {"¿Concepto en Dolares?", 0, ui::Align::Left, "n1", field(F::KVL01710)}};
  c.tabs = {{"&1) Por Identificador", &KVL01700::PKID_TIPOMOVIMIENTO, "Identificador:", "N3B", LocatorKind::Incremental},
            {"&2) Por Descripción", &KVL01700::AKNOMBRE, "Descripción:", "s30", LocatorKind::Contains}};
  // Parent types in purple, the others in dark blue, each by its own switch.
  const auto style = [](int number, ui::Colour colour) {
    return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
  };
  c.styles = {style(1, ui::Rgb(128, 0, 128)), style(2, ui::Rgb(0, 0, 160))};
  c.rowStyle = [](const std::vector<std::string>& cells) {
    return cells.size() > 3 && text::Clip(text::TrimLeft(cells[3])) == "1" ? 1 : 2;
  };
  c.reportTitle = "Reporte de tipos de movimientos de cuentas por cobrar";
  c.print = {{"QIDEN", field(F::KVL01701)}, {"QNOMBRE", field(F::KVL01702), 30}, {"QTIPO", field(F::KVL01703), 20}};
  return c;
}

const Member& TiposDeMovimientoCxC() {
  static const Member m = [] {
    Member c = MovementTypeList(Access::KVL01700, Relate::KVL01700, "Nombre");
    c.reportProcedure = "ReporteKVL01700";
    c.entity = "Tipo de Movimiento";
    c.formFn = UpdateKVL01700;
    return c;
  }();
  return m;
}

void BrowseKVL01700() { BrowseCatalog(TiposDeMovimientoCxC()); }

namespace {
const Registration registerList(TiposDeMovimientoCxC, {{"BrowseKVL01700", BrowseKVL01700}});
}  // namespace

}  // namespace kvl
