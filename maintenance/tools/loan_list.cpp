// The loans of tools: every loan, painted open, overdue or returned, with
// saved queries and its report; the open loans for their return; and the
// plain form of one loan line. A returned loan is only viewed.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "maintenance/tools/tools.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/error_class.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/collaborators.h"
#include "tables/meters_and_tools.h"

namespace kvl {

using namespace catalog;

namespace {

using F = KVL09600::F;
// These numbers link LoanStyle's result to the entries of c.styles in LoanList, so a new style
// needs a value here, a case there and a colour in that list.
enum : int { kOpenStyle = 1, kOverdueStyle = 2, kReturnedStyle = 3 };
// Positions are 0-based and follow c.columns in LoanList: identifier 0, operation date 1, promise
// 2, return 3. Inserting a column before these shifts both, and the colours would then be taken
// from the wrong cells.
constexpr std::size_t kPromisedColumn = 2, kReturnColumn = 3;

FieldRef Own(storage::FieldName f) { return {Access::KVL09600, f}; }

// Turns the displayed date text back into a number. A row too short to have the column, or text
// that does not parse, gives 0, which LoanStyle treats as no date.
LONG DateOf(const std::vector<std::string>& cells, std::size_t column) {
  if (column >= cells.size()) return 0;
  // The picture must match the one the column is displayed with in LoanList, or the text would not
  // read back as the same date.
  const std::optional<Number> n = Deformat(cells[column], "d06b");
  return n ? n->ToInteger<LONG>() : 0;
}

int LoanStyle(const std::vector<std::string>& cells) {
  const LONG promised = DateOf(cells, kPromisedColumn), returned = DateOf(cells, kReturnColumn);
  // The comparison is strict: with GLO.KVLFECHA at 80000, an unreturned loan promised for 79999 is
  // overdue, while one promised for 80000 is still open. A loan without a promise date has 0 here
  // and cannot become overdue.
  if (promised != 0 && promised < GLO.KVLFECHA && returned == 0) return kOverdueStyle;
  if (returned != 0) return kReturnedStyle;
  return kOpenStyle;
}

// A returned loan opens only for viewing.
void ReturnedIsViewed(ListWindow&) {
  // The test reads the record buffer, not the list's cells, so MPHER must already hold the
  // selected loan. Insert and View requests pass through unchanged.
  if ((GLOBALREQUEST == Request::Change || GLOBALREQUEST == Request::Delete) && MPHER.KVL09604 != 0) {
    ui::MESSAGE(tools::kLoanReturned, tools::kNotice, ui::MessageIcon::Asterisk);
    // Rewriting the global request after the message lets the form still open, but for viewing.
    GLOBALREQUEST = Request::View;
  }
}

// Every entry is a field of the loan itself, so the collaborator is queried by number and not by
// the joined name.
std::vector<QueryField> QueryFields() {
  return {{"MPHER:Identificador de Préstamo", Own(F::KVL09601), "@n_9", 4},
          {"MPHER:Fecha de Operación", Own(F::KVL09602), "@d06b", 4},
          {"MPHER:Fecha de Promesa de Entrega", Own(F::KVL09603), "@d06b", 4},
          {"MPHER:Fecha de Entrega", Own(F::KVL09604), "@d06b", 4},
          {"MPHER:Identificador del Colaborador", Own(F::KVL09605), "@n_3", 4},
          {"MPHER:Observaciones", Own(F::KVL09607), "@s255", 10000}};
}

// The list of loans both windows share: columns, tabs, styles.
Member LoanList(bool onlyOpen) {
  Member c{Access::KVL09600, Relate::KVL09600};
  c.asksPermission = false;
  tools::CribTips(c);
  const FieldRef name{Access::KVL01600, KVL01600::F::KVL01602}, id{Access::KVL01600, KVL01600::F::KVL01601};
  // The join supplies the collaborator's name for the last column; the loan itself stores just the
  // number.
  c.joins = {Related(Access::KVL01600, KVL09600::FKID_COLABORADOR)};
  using ui::Align;
  // The zero-width column carries the collaborator's number beside the visible name. The order of
  // the first four columns is fixed by the constants LoanStyle uses.
  c.columns = {{"Iden.", 40, Align::Right, "n_9", F::KVL09601},
               {"F.Operación", 48, Align::Right, "d06b", F::KVL09602},
               {"F.Promesa", 48, Align::Right, "d06b", F::KVL09603},
               {"F.Entrega", 48, Align::Right, "d06b", F::KVL09604},
               {"Colaborador", 0, Align::Right, "n_3", F::KVL09605},
               {"Colaborador", 120, Align::Left, "s30", name}};
  // The name describes the selected collaborator, while the loan's KVL09605 is matched to the
  // collaborator's KVL01601.
  ChosenRow byCollaborator = Chosen("Selecciona Colaborador", "BrowseKVL01500", name, F::KVL09605, id,
                                    " del colaborador ");
  byCollaborator.fromBuffer = true;
  c.tabs = {{"&1) Por Identificador", &KVL09600::PKID_PRESTAMO, "Identificador:", "n_9b", LocatorKind::Incremental},
            {"&2) Por Fecha de Operación", &KVL09600::FKFOPERACION, "Fecha de Operación:", "d06b", LocatorKind::Entry},
            {"&3) Por Colaborador", &KVL09600::FKID_COLABORADOR, "", "n_3", LocatorKind::Step, {}, byCollaborator}};
  if (onlyOpen) {
    // The field's position is looked up once and captured by value, because the range functions
    // are called after this function has returned.
    const int returned = desc::KVL09600.findField(F::KVL09604);
    // Each tab has its own ranges, so the limit goes on all three; a tab left out would list
    // returned loans as soon as it was selected.
    for (SortTab& t : c.tabs)
      t.ranges = [returned](ViewManager& view, const ListWindow&) {
        // The limit is a return date of 0, the stored form of not yet returned.
        view.AddRange(returned, [] { return SqlValue(std::int64_t{0}); });
      };
  }
  using tools::StatusStyle;
  // Blue is open, red is overdue and grey is returned.
  c.styles = {StatusStyle(kOpenStyle, ui::Rgb(0, 0, 160)), StatusStyle(kOverdueStyle, ui::Rgb(255, 0, 0)),
              StatusStyle(kReturnedStyle, ui::Rgb(192, 192, 192))};
  c.rowStyle = LoanStyle;
  c.beforeForm = ReturnedIsViewed;
  return c;
}

}  // namespace

// The description is built on the first call and shared by reference afterwards, so the browse and
// the report work from the same columns and orders.
const Member& PrestamosDeHerramientas() {
  static const Member m = [] {
    Member c = LoanList(false);
    c.title = "Préstamos de Herramientas";
    // Being static and finished before m, this text outlives the Member that is given it.
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL09600", definitions, "KvlMan.INI"};
    c.reportTitle = "Reporte de préstamos de herramientas";
    // Orders count from 1 as the tabs do, so 2 is the operation date.
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      return order == 2 ? " ordenado por fecha de operación" : kNumericOrder;
    };
    // The names on the left are what reportColumns refers to; a name changed here must change
    // there too.
    c.print = {{"QIDENTIFICADOR", Own(F::KVL09601)}, {"QFOPERACION", Own(F::KVL09602)},
               {"QFPROMESA", Own(F::KVL09603)},      {"QFENTREGA", Own(F::KVL09604)},
               {"QNCOLABORA", Own(F::KVL09605)},     {"QACOLABORA", {Access::KVL01600, KVL01600::F::KVL01602}, 30}};
    using report::HAlign;
    // Each column starts just after the previous one ends: the first covers 0 to 700 and the next
    // begins at 800.
    c.reportColumns = {{"Iden.", 0, 700, "n_9", "QIDENTIFICADOR", HAlign::Right},
                       {"F.Operación", 800, 800, "d06b", "QFOPERACION", HAlign::Right},
                       {"F.Promesa", 1700, 800, "d06b", "QFPROMESA", HAlign::Right},
                       {"F.Entrega", 2600, 800, "d06b", "QFENTREGA", HAlign::Right},
                       {"Colaborador", 3500, 350, "n_3", "QNCOLABORA", HAlign::Right},
                       {"", 3900, 2500, "s30", "QACOLABORA"}};
    // The count sits at 800 with width 800, directly under the operation date column.
    c.totals = ReportTotals{.countCaption = "Préstamos:", .captionX = 0, .countX = 800, .countWidth = 800,
                            .countPicture = "n_9"};
    c.formProcedure = "UpdateKVL09600";
    return c;
  }();
  return m;
}

// This is a separate Member with its own static, so the switches below do not touch the full loan
// list. It still inherits the styles and the ReturnedIsViewed hook.
const Member& DevolucionesDePrestamos() {
  static const Member m = [] {
    Member c = LoanList(true);
    c.title = "Devolución de Préstamos";
    c.listProcedure = "DevolucionPrestamos";
    // Changing a row here leads to the return form, not to UpdateKVL09600.
    c.formProcedure = "CapturaDevolucion";
    c.canInsert = false;
    c.canReport = false;
    c.popupMenu = false;
    return c;
  }();
  return m;
}

const Member& LineaDePrestamo() {
  static const Member m = [] {
    Member c{Access::KVL09610, Relate::KVL09610};
    c.title = "Herramientas del Préstamo";
    c.formProcedure = "UpdateKVL09610";
    c.columns = {{"Préstamo", 40, ui::Align::Right, "n_9", KVL09610::F::KVL09611},
                 {"Herramienta", 40, ui::Align::Right, "n_9", KVL09610::F::KVL09612}};
    c.tabs = {{"&1) Por Préstamo", &KVL09610::PKPRESTAMO, "Préstamo:", "n_9b", LocatorKind::Incremental},
              {"&2) Por Herramienta", &KVL09610::FKID_HERRAMIENTA, "Herramienta:", "n_9b", LocatorKind::Incremental}};
    c.changeTitle = "Modifica";
    c.viewTitle = "View Record";
    c.fieldsTab = "&1) General";
    const auto own = [](storage::FieldName f) { return FieldRef{Access::KVL09610, f}; };
    // Two fields share the label Identificador: the first is the tool, the last the write-off
    // reason. The tips tell them apart.
    c.form = {{"Préstamo:", own(KVL09610::F::KVL09611), "n_9", "Identificador de Préstamo"},
              {"Identificador:", own(KVL09610::F::KVL09612), "n_9", "Identificador de la Herramienta"},
              {"Fecha de Promesa:", own(KVL09610::F::KVL09613), "d06b", "Fecha de Promesa de Entrega"},
              {"Fecha de Entrega:", own(KVL09610::F::KVL09614), "d06b", "Fecha de Entrega"},
              {"Identificador:", own(KVL09610::F::KVL09615), "n_3", "Identificador del Motivo de Baja"}};
    return c;
  }();
  return m;
}

void BrowseKVL09600() {
  // The named object lasts until the browse ends; an unnamed temporary would be destroyed before
  // BrowseCatalog started.
  OpenTables tables({Access::KVL09600, Access::KVL09610, Access::KVL01600, Access::KVL09500});
  BrowseCatalog(PrestamosDeHerramientas());
}
void ReporteKVL09600() { ReportCatalog(PrestamosDeHerramientas()); }
void DevolucionPrestamos() {
  OpenTables tables({Access::KVL09600, Access::KVL09610, Access::KVL01600, Access::KVL09500});
  BrowseCatalog(DevolucionesDePrestamos());
}

// A loan line is only changed or viewed here: lines are added and deleted
// with their loan.
void UpdateKVL09610() {
  if (GLOBALREQUEST == Request::Insert || GLOBALREQUEST == Request::Delete) {
    // The message is selected before the request is cleared, since the choice depends on it.
    const int message = GLOBALREQUEST == Request::Insert ? Msg::InsertIllegal : Msg::DeleteIllegal;
    GLOBALREQUEST = 0;
    // The caller sees a cancelled form, so a refused insert or delete does not look completed.
    GLOBALRESPONSE = Response::Cancelled;
    Access::KVL09610->Errors().Throw(message);
    return;
  }
  OpenTables tables({Access::KVL09610});
  UpdateCatalog(LineaDePrestamo());
}

namespace {
// The function is passed, not its result, so the Member is not built by this line itself while
// start-up objects are still being constructed.
const Registration loans(PrestamosDeHerramientas, {{"BrowseKVL09600", BrowseKVL09600},
                                                   {"ReporteKVL09600", ReporteKVL09600}});
const Registration returns(DevolucionesDePrestamos, {{"DevolucionPrestamos", DevolucionPrestamos}});
ui::ProcedureRegistration registerLine("UpdateKVL09610", UpdateKVL09610);
}  // namespace

}  // namespace kvl
