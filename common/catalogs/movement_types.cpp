// Warehouse movement types: the catalog trio with a form whose switches
// follow the type's rules, printed through the movement types' report.
#include "common/catalogs/movement_types.h"

#include "tables/articles.h"
#include "tables/receivables.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/window.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL05700::F::KVL05702};

using namespace catalog;

namespace {

// The print fields of a movement type, in the report's order.
std::vector<PrintField> MovementTypePrint(FieldRef id, FieldRef name, FieldRef nature) {
  // The queue names tie the two sides together: the report's columns pick their values up by
  // QIDEN, QNOMBRE and QTIPO, so a name changed here must also change in reportColumns.
  return {{"QIDEN", id}, {"QNOMBRE", name, 30}, {"QTIPO", nature, 20}};
}

// The form's fields, in order.
enum Field : std::size_t {
  // These numbers are positions in the form's field list: SwitchOf reads the changed field by them
  // and react finds the boxes to disable through FormEntry. A field added to or moved within
  // c.form must take the same place here, or the rules act on the wrong box.
  kId, kName, kNature, kUnits, kPurchase, kValues, kCost, kReturn, kSupplier, kRecosting, kConsecutive, kLastFolio
};

// Takes the switches from the record buffer TMALM, where nonzero numbers count as on.
MovementSwitches Read() {
  MovementSwitches s;
  // Any text other than "Entrada", a blank nature included, counts as not an entry and so rules
  // out a purchase.
  s.entry = text::Clip(TMALM.KVL05703.View()) == "Entrada";
  s.purchase = TMALM.KVL05705 != 0;
  s.units = TMALM.KVL05706 != 0;
  s.values = TMALM.KVL05707 != 0;
  s.cost = TMALM.KVL05708 != 0;
  s.isReturn = TMALM.KVL05709 != 0;
  s.supplier = TMALM.KVL05710 != 0;
  return s;
}

// Puts the switches back in the buffer. The nature is left out because the rules read it but never
// change it.
void Write(const MovementSwitches& s) {
  TMALM.KVL05705 = s.purchase;
  TMALM.KVL05706 = s.units;
  TMALM.KVL05707 = s.values;
  TMALM.KVL05708 = s.cost;
  TMALM.KVL05709 = s.isReturn;
  TMALM.KVL05710 = s.supplier;
}

// Translates a form position into a switch the rules react to. The cost box falls to the default
// with the plain fields, because ticking it changes no other switch.
std::optional<MovementSwitch> SwitchOf(std::size_t field) {
  switch (field) {
    case kNature: return MovementSwitch::Nature;
    case kUnits: return MovementSwitch::Units;
    case kValues: return MovementSwitch::Values;
    case kPurchase: return MovementSwitch::Purchase;
    case kReturn: return MovementSwitch::Return;
    case kSupplier: return MovementSwitch::Supplier;
    default: return std::nullopt;
  }
}

}  // namespace

// Works on a copy and touches neither buffer nor window. The reaction to the change comes first
// and the general limits after it, so they have the last word. Example: on an entry with only
// units, ticking purchase turns on values and supplier and clears the return; the limits then
// clear and disable cost, while the return box stays enabled.
SwitchesShown ApplyMovementRules(MovementSwitches s, std::optional<MovementSwitch> changed) {
  if (changed) switch (*changed) {
      // A new nature needs no reaction of its own: the entry test below drops the purchase when
      // the type stops being an entry.
      case MovementSwitch::Nature: break;
      case MovementSwitch::Units:
        // A type may not lose both units and values, so clearing one turns the other on. Either
        // way the purchase goes, since it needs both.
        if (!s.units) s.values = true, s.purchase = false;
        break;
      case MovementSwitch::Values:
        if (!s.values) s.units = true, s.purchase = false;
        break;
      case MovementSwitch::Purchase:
        // Units, values and supplier are forced on here so that the units and values test below
        // already sees them.
        if (s.purchase) s.units = s.values = s.supplier = true, s.isReturn = false;
        break;
      case MovementSwitch::Return:
        // Return and purchase exclude each other and the latest tick wins. That is why a purchase
        // with units and values leaves the return box enabled: ticking it is a way out of the
        // purchase.
        if (s.isReturn) s.purchase = false;
        break;
      case MovementSwitch::Supplier:
        if (!s.supplier) s.purchase = false;
        break;
    }
  SwitchesShown shown;
  // Only an entry may be a purchase.
  shown.purchaseOff = !s.entry;
  // Must come before the purchase test further down, or a type that is no entry would have its
  // cost cleared and disabled on account of a purchase it cannot be.
  if (!s.entry) s.purchase = false;
  // Cost calculation and returns need units and values; a purchase is
  // never re-costed by its own lines.
  if (!(s.units && s.values)) {
    s.cost = s.isReturn = false;
    shown.costOff = shown.returnOff = true;
  }
  if (s.purchase) {
    s.cost = false;
    shown.costOff = true;
  }
  shown.switches = s;
  return shown;
}

const Member& ReporteDeTiposDeMovimiento() {
  static const Member m = [] {
    Member c{Access::KVL01700, Relate::KVL01700};
    c.print = MovementTypePrint({Access::KVL01700, KVL01700::F::KVL01701}, {Access::KVL01700, KVL01700::F::KVL01702},
                                {Access::KVL01700, KVL01700::F::KVL01703});
    // Columns find their values by queue name, so their order may differ from the print fields'.
    // Each starts past the end of the one before: the nature runs from 3200 to 5200 and the id
    // starts at 5400.
    c.reportColumns = {{"Nombre", 0, 3000, "s30", "QNOMBRE"},
                       {"Tipo de Movimiento", 3200, 2000, "s20", "QTIPO"},
                       {"Iden.", 5400, 600, "n_3", "QIDEN", report::HAlign::Right}};
    c.askText = "¿ Desea ver presentación preliminar ?";
    c.askTitle = "PRELIMINAR";
    c.reportOpensTable = false;
    // The report alone: no list nor form of its own.
    c.canInsert = c.canChange = c.canDelete = false;
    return c;
  }();
  return m;
}

const Member& TiposDeMovimientoDeAlmacen() {
  static const Member m = [] {
    Member c{Access::KVL05700, Relate::KVL05700};
    c.title = "Tipos de Movimientos";
    c.asksPermission = false;
    const FieldRef id{Access::KVL05700, KVL05700::F::KVL05701}, name{Access::KVL05700, KVL05700::F::KVL05702},
        nature{Access::KVL05700, KVL05700::F::KVL05703}, order{Access::KVL05700, KVL05700::F::KVL05713};
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id},
                 {"Descripción", 133, ui::Align::Left, "s30", name},
                 {"Tipo de Movimiento", 71, ui::Align::Left, "s20", nature},
                 {"Orden", 30, ui::Align::Right, "n_3", order}};
    c.tabs = {{"&1) Por Identificador", &KVL05700::PKID_TMALMACEN, "Identificador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL05700::AKDESCRIPCION, "Descripción:", "s30", LocatorKind::Contains}};
    // Entries in bold.
    c.styles = {{1, BrowseColours::Text, ui::None, ui::None, BrowseColours::SelectedBack, 400},
                {2, BrowseColours::Text, ui::None, ui::None, BrowseColours::SelectedBack, 700}};
    // Cell 2 is the nature, third in c.columns, so reordering the columns means changing this
    // index. The result is a style number from c.styles: "Entrada" gives 2, weight 700, and
    // "Salida" gives 1, weight 400. A row with too few cells gets 1.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      return cells.size() > 2 && text::Clip(text::TrimLeft(cells[2])) == "Entrada" ? 2 : 1;
    };
    c.reportTitle = "Reporte de tipos de movimientos de almacén";
    // The report is named by text, which must match the name registered for it at the end of the
    // file.
    c.reportProcedure = "ReporteKVL01700";
    c.print = MovementTypePrint(id, name, nature);

    c.entity = "Tipo de Movimiento";
    const auto box = [](const char* prompt, storage::FieldName field, std::string tip = "") {
      return FormField{.prompt = prompt, .field = {Access::KVL05700, field}, .tip = std::move(tip), .checkBox = true};
    };
    // The order must match the Field enum above; purchase stands between units and values in both.
    c.form = {{"Identificador:", id, "n_3", "Identificador del Tipo de Movimiento"},
              {"Descripción:", name, "s30", "Descripción"},
              {.prompt = "Tipo de Movimiento:", .field = nature, .picture = "s20", .tip = "Tipo de Movimiento",
               .choices = {"Entrada", "Salida"}},
              box("¿ Contiene Unidades ?", KVL05700::F::KVL05706),
              box("¿ Es Entrada por Compra ?", KVL05700::F::KVL05705),
              box("¿ Contiene Valores ?", KVL05700::F::KVL05707),
              box("¿ Desea Cálculo del Costo ?", KVL05700::F::KVL05708),
              box("¿ Es una Devolución ?", KVL05700::F::KVL05709),
              box("¿ Ent / Sal por Proveedor ?", KVL05700::F::KVL05710, "¿Entrada o Salida por Proveedor?"),
              {"Orden para el recosteo:", order, "n_3", "¿ Se incluye en recosteo ?"},
              box("¿ Desea Folio Consecutivo ?", KVL05700::F::KVL05711),
              {"Ultimo Folio:", {Access::KVL05700, KVL05700::F::KVL05712}, "n_6", "Ultimo Folio"}};
    // A new type is an entry with units and values.
    c.primeInsert = [](ListWindow&) {
      // With these values the rules leave purchase, cost and return all enabled on a new record.
      TMALM.KVL05703 = "Entrada";
      TMALM.KVL05706 = 1;
      TMALM.KVL05707 = 1;
    };
    // Without a field the rules run with no reaction, which only clears and disables. With a field
    // that is no rule switch, such as the description, nothing is recomputed.
    c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
      std::optional<MovementSwitch> changed;
      if (field) {
        changed = SwitchOf(*field);
        if (!changed) return;
      }
      // Read relies on the buffer already holding the value just set, since the reactions test the
      // new state.
      const SwitchesShown shown = ApplyMovementRules(Read(), changed);
      Write(shown.switches);
      // Only these three boxes are ever disabled. Units, values and supplier stay open because
      // changing them is answered by adjusting the other switches.
      form.Win->Set(FormEntry(kPurchase), ui::Prop::Disable, shown.purchaseOff);
      form.Win->Set(FormEntry(kCost), ui::Prop::Disable, shown.costOff);
      form.Win->Set(FormEntry(kReturn), ui::Prop::Disable, shown.returnOff);
    };
    return c;
  }();
  return m;
}

void BrowseKVL05700() { BrowseCatalog(TiposDeMovimientoDeAlmacen()); }
void UpdateKVL05700() { UpdateCatalog(TiposDeMovimientoDeAlmacen()); }
void ReporteKVL01700() { ReportCatalog(ReporteDeTiposDeMovimiento()); }
// Registered by hand because this list has no report procedure of its own: it prints through
// ReporteKVL01700, registered below with the report's member.
static const Registration regMovementTypes(TiposDeMovimientoDeAlmacen,
                                           {{"BrowseKVL05700", BrowseKVL05700}, {"UpdateKVL05700", UpdateKVL05700}});
static const Registration regMovementReport(ReporteDeTiposDeMovimiento, {{"ReporteKVL01700", ReporteKVL01700}});

}  // namespace kvl
