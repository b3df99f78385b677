// "Captura Remisiones" and "Captura Tickets": the drivers' payments by
// number, date, driver, unit or collaborator. A remittance is added only
// on the working date while it has no cash cut and is a rent day, a ticket
// only once the cut exists; a printed paper, or one a cut or a remittance
// took in, is no longer changed or deleted. The form checks all of it
// again when it saves.
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/main_list.h"
#include "common/catalogs/collaborators.h"
#include "common/drivers/driver_list.h"
#include "common/fleet/unit_list.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxi_receipts.h"
#include "tables/units.h"
#include "taxis/paper_form.h"
#include "taxis/rent_rules.h"
#include "taxis/taxi_lists.h"
#include "taxis/taxi_reports.h"

namespace kvl {

using namespace catalog;

namespace {

using taxis::Paper;

// Cells (0-based, hidden columns counted) of the printed and cancelled
// flags and of the cut date or remittance.
constexpr std::size_t kPrintedCell = 11, kCancelledCell = 12, kClosedCell = 13;
// rowStyle hands these numbers back for a row, next to taxis::kClosedStyle and taxis::kOpenStyle.
// PaperList pushes one ListStyle under each, so both values must differ from the other style
// numbers of the list, or two states would share a colour.
enum : int { kUnprintedStyle = 3, kCancelledStyle = 4 };

// The paper's own fields as the saved queries offer them.
#define KVL_PAPER_QUERY_FIELDS(P, H, last, lastPicture)                                              \
  SizedQueryFields(desc::H, {{P ":Identificador de la Remisión", H::F::KVL20801, "@n_6", 0},         \
                             {P ":Fecha de Operación", H::F::KVL20802, "@d06b", 0},                  \
                             {P ":Colaborador que Documentó", H::F::KVL20803, "@n_3", 0},            \
                             {P ":Identificador del Operador", H::F::KVL20804, "@n_3", 0},           \
                             {P ":Identificador de la Unidad", H::F::KVL20805, "@n_3", 0},           \
                             {P ":Total de Cargos", H::F::KVL20806, "@n-14.2", 0},                   \
                             {P ":Total de Créditos", H::F::KVL20807, "@n-14.2", 0},                 \
                             {P ":Total Pagado", H::F::KVL20808, "@n-14.2", 0},                      \
                             {P ":Importe de Renta", H::F::KVL20809, "@n-14.2", 0},                  \
                             {P ":Importe de Ahorro", H::F::KVL20810, "@n-14.2", 0},                 \
                             {P ":¿ Remisión Impresa ?", H::F::KVL20811, "@n1", 0, "¿ Remisión Impresa ?", true},   \
                             {P ":¿ Remisión Cancelada ?", H::F::KVL20812, "@n1", 0, "¿ Remisión Cancelada ?", true}, \
                             {P ":Colaborador que Cancela", H::F::KVL20813, "@n_3", 0},              \
                             {P last, H::F::KVL20815, lastPicture, 0}})

// A remittance's observations come after its other fields, a ticket's
// before them.
const std::vector<QueryField>& RemittanceQueryFields() {
  // Built on the first call and then kept, since PaperList passes the address of this vector on to
  // ViewQueryFields.
  static const std::vector<QueryField> fields = [] {
    std::vector<QueryField> f = KVL_PAPER_QUERY_FIELDS("MREM", KVL20800, ":Fecha de Corte", "@d06b");
    // The macro ends with the closing field, so end() - 1 puts the observations just before it:
    // entry 14 of 15, between the cancelling collaborator and "Fecha de Corte". A field appended
    // at the end of the macro would shift that spot.
    f.insert(f.end() - 1, SizedQueryFields(desc::KVL20800, {{"MREM:Observaciones", KVL20800::F::KVL20814, "@s255", 0}})[0]);
    return f;
  }();
  return fields;
}
const std::vector<QueryField>& TicketQueryFields() {
  static const std::vector<QueryField> fields = [] {
    // Starts from the observations and appends the 14 macro fields, so the closing field, here
    // "Remisión", is still the last entry.
    std::vector<QueryField> f = SizedQueryFields(desc::KVL20850, {{"PMREM:Observaciones", KVL20850::F::KVL20814, "@s255", 0}});
    const std::vector<QueryField> rest = KVL_PAPER_QUERY_FIELDS("PMREM", KVL20850, ":Remisión", "@n_6");
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
  }();
  return fields;
}
#undef KVL_PAPER_QUERY_FIELDS

// The insert, change and delete checks, on the row as loaded; the save
// makes them again over what is stored.
void Guard(Paper paper) {
  std::string refusal;
  // A new paper is judged on the working date in GLO.KVLFECHA, a change or delete on the closed
  // and printed values in the list's header buffer. Other requests leave the refusal empty and
  // pass.
  if (GLOBALREQUEST == Request::Insert)
    refusal = taxis::InsertRefusal(paper, static_cast<ULONG>(GLO.KVLFECHA));
  else if (GLOBALREQUEST == Request::Change || GLOBALREQUEST == Request::Delete)
    refusal = taxis::ChangeRefusal(paper, taxis::ReadHeader(paper));
  if (refusal.empty()) return;
  ui::MESSAGE(refusal, taxis::kNotice, ui::MessageIcon::Asterisk);
  // The beforeForm hook returns nothing, so a refusal is passed on by clearing the request once
  // the message has been shown.
  GLOBALREQUEST = 0;
}

// Builds the list for either kind of paper. KVL20800 and KVL20850 share field and key names, so H
// supplies those while `paper` picks the words, procedures and report. H, paper, table and relate
// must all name the same kind; nothing here checks that they agree.
template <class H>
Member PaperList(Paper paper, AccessRef table, RelateRef relate) {
  const bool remittance = paper == Paper::Remittance;
  Member c{table, relate};
  c.title = remittance ? "Captura Remisiones" : "Captura Tickets";
  c.entity = remittance ? "Remisión" : "Ticket";
  c.listProcedure = remittance ? "BrowseKVL20800" : "BrowseKVL20850";
  c.formProcedure = remittance ? "UpdateKVL20800" : "UpdateKVL20850";
  c.formFn = remittance ? &UpdateKVL20800 : &UpdateKVL20850;
  c.reservesInsert = false;
  taxis::TaxiList(c);
  const auto style = [](int number, ui::Colour colour) {
    return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
  };
  // Appended after TaxiList has run, so the styles already in c.styles keep their places in front
  // of these two.
  c.styles.push_back(style(kUnprintedStyle, ui::Rgb(128, 0, 128)));
  c.styles.push_back(style(kCancelledStyle, ui::Rgb(255, 0, 0)));
  const std::string driver = Noun(3), unit = Noun(1);
  using F = typename H::F;
  const auto own = [table](storage::FieldName f) { return FieldRef{table, f}; };
  const FieldRef collaborator{Access::KVL01600, KVL01600::F::KVL01602}, driverName{Access::KVL03600, KVL03600::F::KVL03402},
      economic{Access::KVL03210, KVL03210::F::KVL03212};
  // Each join follows one id of the paper to its row, which gives the name columns their text; the
  // paper itself stores just the id.
  c.joins = {Related(Access::KVL01600, H::FKID_COLABORADOR), Related(Access::KVL03600, H::FKID_OPERADOR),
             Related(Access::KVL03210, H::FKID_UNIDAD)};
  using ui::Align;
  // Order matters beyond the display. The zero-width id columns still count as cells, which puts
  // the printed flag at 11, the cancelled flag at 12 and the closing value at 13. Adding or moving
  // a column before those means changing kPrintedCell, kCancelledCell and kClosedCell as well.
  c.columns = {{remittance ? "Remisión" : "Ticket", 36, Align::Right, "n_6", own(F::KVL20801)},
               {"F.Operación", 50, Align::Right, "d06b", own(F::KVL20802)},
               {"Documentó", 0, Align::Right, "n_3", own(F::KVL20803)},
               {"Documentó", 120, Align::Left, "s30", collaborator},
               {"Operador", 0, Align::Right, "n_3", own(F::KVL20804)},
               {driver, 240, Align::Left, "s60", driverName},
               {"Unidad", 0, Align::Right, "n_3", own(F::KVL20805)},
               {unit, 45, Align::Left, "s10", economic},
               {"Cargos", 64, Align::Right, "n-14.2", own(F::KVL20806)},
               {"Créditos", 64, Align::Right, "n-14.2", own(F::KVL20807)},
               {"Total Pagado", 64, Align::Right, "n-14.2", own(F::KVL20808)},
               {"¿I?", 18, Align::Centre, "n1", own(F::KVL20811)},
               {"¿C?", 18, Align::Centre, "n1", own(F::KVL20812)},
               {remittance ? "Fecha de Corte" : "Remisión", 40, Align::Right, remittance ? "d06b" : "n_6b",
                own(F::KVL20815)}};
  // Tab order is the order number that titleSuffix receives. Tabs 3 to 5 are held on one driver,
  // unit or collaborator: each names the list to choose from, the name to show, the paper's own id
  // field and the key field it must match.
  c.tabs = {{remittance ? "&1) Por Remisión" : "&1) Por Ticket", &H::PKID_REMISION, remittance ? "Remisión:" : "Ticket:",
             "n_6b", LocatorKind::Incremental},
            {"&2) Por Fecha de Operación", &H::AKFOPER, "", "", LocatorKind::Step},
            {"&3) Por " + driver, &H::FKID_OPERADOR, "", "", LocatorKind::Step, {},
             taxis::HeldTab("Selecciona " + driver, "Busca " + driver, "BrowseKVL03600", driverName, F::KVL20804,
                            {Access::KVL03600, KVL03600::F::KVL03601}, " del operador ")},
            {"&4) Por " + unit, &H::FKID_UNIDAD, "", "", LocatorKind::Step, {},
             taxis::HeldTab("Selecciona " + unit, "Busca " + unit, "BrowseKVL03210", economic, F::KVL20805,
                            {Access::KVL03210, KVL03210::F::KVL03211}, " del unidad ")},
            {"&5) Por Colaborador", &H::FKID_COLABORADOR, "", "", LocatorKind::Step, {},
             taxis::HeldTab("Selecciona Colaborador", "Busca Colaborador", "BrowseKVL01500", collaborator, F::KVL20803,
                            {Access::KVL01600, KVL01600::F::KVL01601}, " del colaborador ")}};
  // The first match wins, so the order ranks the states: an unprinted paper shows as unprinted
  // even when cancelled, and a cancelled one shows as cancelled even when closed.
  c.rowStyle = [](const std::vector<std::string>& cells) {
    const auto set = [&cells](std::size_t i) {
      // Cells arrive as formatted text, so a flag counts as set when it is neither blank nor "0"
      // after trimming: "  0" and "" are unset, "1" or a date is set. A row with too few cells
      // reads as unset, hence unprinted.
      return i < cells.size() && text::Clip(text::TrimLeft(cells[i])) != "0" && !text::Clip(cells[i]).empty();
    };
    if (!set(kPrintedCell)) return static_cast<int>(kUnprintedStyle);
    if (set(kCancelledCell)) return static_cast<int>(kCancelledStyle);
    if (set(kClosedCell)) return static_cast<int>(taxis::kClosedStyle);
    return static_cast<int>(taxis::kOpenStyle);
  };
  // Captures `paper` by value because the Member is kept for the whole run, long after this
  // function's parameters are gone.
  c.beforeForm = [paper](ListWindow&) { Guard(paper); };
  // Printing from the list borrows procedure, title, columns and totals from the report's own
  // Member, so a change made there reaches this list too.
  const Member& report = remittance ? taxis::RemittanceReport() : taxis::TicketReport();
  c.reportProcedure = report.reportProcedure;
  c.reportTitle = report.reportTitle;
  c.print = report.print;
  c.reportColumns = report.reportColumns;
  c.totals = report.totals;
  // Covers the two plain orders; the held tabs 3 to 5 get an empty suffix here and carry their own
  // wording in HeldTab.
  c.titleSuffix = [](int order, const ListWindow&) {
    switch (order) {
      case 1: return std::string(kNumericOrder);
      case 2: return std::string(" por fecha de operación");
      default: return std::string();
    }
  };
  // Receives c as filled so far, so it stays after the joins and columns. The paper's own query
  // fields follow those of the collaborator, unit and driver.
  c.mainList = MainList{remittance ? "BROWSEKVL20800" : "BROWSEKVL20850",
                        QueryDefinitions(ViewQueryFields(c, {&CollaboratorQueryFields(), &UnitQueryFields(),
                                                             &DriverQueryFields(),
                                                             remittance ? &RemittanceQueryFields() : &TicketQueryFields()})),
                        "KvlTax.INI",
                        "Query:"};
  return c;
}

}  // namespace

// The Member is built on the first call and shared from then on. The Noun words for driver and
// unit are read during that build, so a later change to them does not reach the headings or tabs.
const Member& Remisiones() {
  static const Member m = PaperList<KVL20800>(Paper::Remittance, Access::KVL20800, Relate::KVL20800);
  return m;
}
const Member& TicketsProvisionales() {
  static const Member m = PaperList<KVL20850>(Paper::Ticket, Access::KVL20850, Relate::KVL20850);
  return m;
}

void BrowseKVL20800() { BrowseCatalog(Remisiones()); }
void BrowseKVL20850() { BrowseCatalog(TicketsProvisionales()); }

namespace {
// Passes the function rather than its result, so start-up code, whose order across source files is
// not fixed, need not build the list here.
const Registration remittances(Remisiones, {{"BrowseKVL20800", BrowseKVL20800}});
const Registration tickets(TicketsProvisionales, {{"BrowseKVL20850", BrowseKVL20850}});
}  // namespace

}  // namespace kvl
