// The receivable movement-type picker and its report.
#include "common/receivable_types/movement_type_form.h"
#include "receivables/lists/lists.h"
#include "tables/receivables.h"

namespace kvl {

using namespace catalog;

const Member& SelectorDeTiposDeMovimiento() {
  static const Member m = [] {
    // The shared builder supplies the base list; the lines below only add columns to it and
    // override some of its switches.
    Member c = MovementTypeList(Access::KVL01710, Relate::KVL01710, "Descripción");
    using F = KVL01700::F;
    // KVL01710 uses the field ids of KVL01700, so a field is named by that table's id together
    // with the second buffer's access. Naming KVL01700 as the access would point the column at the
    // caller's buffer.
    const auto field = [](storage::FieldId f) { return FieldRef{Access::KVL01710, f}; };
    // The folio switches travel with every row too, unseen.
    c.columns.push_back({"¿Desea Folio Consecutivo?", 0, ui::Align::Left, "n1", field(F::KVL01711)});
    c.columns.push_back({"Ultimo Folio Consecutivo", 0, ui::Align::Right, "n_10", field(F::KVL01712)});
    c.columns.push_back({"¿ Aplica Retención ?", 0, ui::Align::Left, "n1", field(F::KVL01713)});
    // Types are kept in their own catalog: here they are only picked and printed.
    c.canInsert = c.canChange = c.canDelete = false;
    c.tipReport = "Imprime Reporte de Tipos de Movimiento";
    return c;
  }();
  return m;
}

const Member& ReporteDeTiposDeMovimientoCxC() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL01710, Relate::KVL01710);
    // The report takes its print settings from the picker, so both work with the same queue. This
    // call builds the picker's description if it does not exist yet; the picker must not call back
    // here while it is being built.
    c.print = SelectorDeTiposDeMovimiento().print;
    // Start and width of each column: 0 to 600, 800 to 3800 and 4000 to 6000, which leaves 200
    // between neighbours.
    c.reportColumns = {{"Iden.", 0, 600, "n_3", "QIDEN", report::HAlign::Right},
                       {"Nombre", 800, 3000, "s30", "QNOMBRE"},
                       {"Tipo de Movimiento", 4000, 2000, "s20", "QTIPO"}};
    c.askText = "¿ Desea ver presentación preliminar ?";
    c.askTitle = "PRELIMINAR";
    c.offersPdf = true;
    return c;
  }();
  return m;
}

void BrowseKVL01710() { BrowseCatalog(SelectorDeTiposDeMovimiento()); }
void ReporteKVL01710() { ReportCatalog(ReporteDeTiposDeMovimientoCxC()); }

namespace {
const Registration registerPicker(SelectorDeTiposDeMovimiento, {{"BrowseKVL01710", BrowseKVL01710}});
const Registration registerReport(ReporteDeTiposDeMovimientoCxC, {{"ReporteKVL01710", ReporteKVL01710}});
}  // namespace

}  // namespace kvl
