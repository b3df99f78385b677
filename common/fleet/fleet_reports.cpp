// The unit and trailer reports.
#include "common/fleet/fleet_reports.h"

#include "common/paperwork/paperwork_lines.h"
#include "common/services/lookup.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "runtime/core/text.h"

#include <unordered_map>

namespace kvl {

using namespace catalog;

namespace {

// The trailers' economic numbers looked up by this thread's report run,
// emptied as each run starts: a run over thousands of units reads each
// trailer once.
std::unordered_map<ULONG, std::string>& TrailerNumbers() {
  thread_local std::unordered_map<ULONG, std::string> numbers;
  return numbers;
}

// A trailer's economic number; blank for none.
report::Value TrailerNumber(ULONG trailer) {
  if (trailer == 0) return report::Value(std::string());
  // One call both finds and inserts: added is true only the first time an id is met in the run,
  // and the entry starts as an empty text. A trailer whose lookup gives nothing therefore stays
  // blank and is not read again.
  auto [at, added] = TrailerNumbers().try_emplace(trailer);
  // Trailing blanks go before the cut to 10 characters, the width of the "s10" picture of the
  // three trailer columns.
  if (added) at->second = text::Truncate(text::Clip(BuscaDescripcion(trailer, desc::KVL03310.label)), 10);
  return report::Value(at->second);
}

}  // namespace

const Member& UnitCatalogReport() {
  // Built once, at the first call, and shared from then on. The value lambdas capture nothing and
  // read the UNI buffer when they run, so they follow whichever unit is positioned then.
  static const Member m = [] {
    Member c = QueueReport(Access::KVL03210, Relate::KVL03210);
    // The trailers by their meaning: KVL03235 one, KVL03237 two, KVL03236
    // the link between them.
    c.printStarts = [] { TrailerNumbers().clear(); };
    // The order must stay that of UnitPrint in the header, which names the values by position:
    // trailer one, trailer two, then the link. The report columns find the same values by their Q
    // names, so a renamed entry must be renamed there and in the totals too. The two status values
    // are opposites: a unit whose KVL03232 is 1 gives QESTATUS_1 = 1 and QESTATUS_2 = 0.
    c.print = {{"QIDENTIFICADOR", KVL03210::F::KVL03211},
               {"QNECONOMICO", KVL03210::F::KVL03212},
               {"QANIO", KVL03210::F::KVL03214},
               {"QMARCA", KVL03210::F::KVL03215},
               {"QPLACAS", KVL03210::F::KVL03217},
               {"QOPERADOR", {Access::KVL03600, KVL03600::F::KVL03402}, 40},
               {"QREM_1", KVL03210::F::KVL03235, 0, [] { return TrailerNumber(UNI.KVL03235); }, {KVL03210::F::KVL03235}},
               {"QREM_2", KVL03210::F::KVL03237, 0, [] { return TrailerNumber(UNI.KVL03237); }, {KVL03210::F::KVL03237}},
               {"QREM_3", KVL03210::F::KVL03236, 0, [] { return TrailerNumber(UNI.KVL03236); }, {KVL03210::F::KVL03236}},
               {"QNPOLIZA", KVL03210::F::KVL03227},
               {"QVPOLIZA", KVL03210::F::KVL03229},
               {"QESTATUS_1", KVL03210::F::KVL03232, 0, [] { return report::Value(UNI.KVL03232 != 0 ? 1 : 0); }, {KVL03210::F::KVL03232}},
               {"QESTATUS_2", KVL03210::F::KVL03232, 0, [] { return report::Value(UNI.KVL03232 != 0 ? 0 : 1); }, {KVL03210::F::KVL03232}}};
    using report::HAlign;
    // The box reads the same value that is summed as "BAJAS:", so the ticks on paper agree with
    // that total.
    ReportColumn box{"B", 0, 200, "", "QESTATUS_1", HAlign::Centre};
    box.checkBox = true;
    // Position and width follow each caption, and a column has to end before the next begins:
    // "Iden." ends at 230 + 330 = 560, ahead of 600. The link, QREM_3, is printed between the two
    // trailers although it comes last of the three in the queue.
    c.reportColumns = {box,
                       {"Iden.", 230, 330, "n_3", "QIDENTIFICADOR", HAlign::Right},
                       {"No. Económico", 600, 900, "s10", "QNECONOMICO"},
                       {"Año", 1520, 350, "n04", "QANIO", HAlign::Right},
                       {"Marca", 1920, 1000, "s15", "QMARCA"},
                       {"Placas", 2940, 520, "s7", "QPLACAS"},
                       {"Operador", 3480, 2500, "s40", "QOPERADOR"},
                       {"Rem. Uno", 6000, 700, "s10", "QREM_1"},
                       {"Dolly", 6720, 700, "s10", "QREM_3"},
                       {"Rem. Dos", 7440, 700, "s10", "QREM_2"},
                       {"Número", 8180, 1150, "s20", "QNPOLIZA"},
                       {"Vencimiento", 9350, 650, "d06b", "QVPOLIZA", HAlign::Right}};
    // Each caption spans its group of columns exactly: 6000 + 2140 = 8140 is where "Rem. Dos" ends
    // (7440 + 700), and 8180 + 1820 = 10000 is where "Vencimiento" ends (9350 + 650). Moving a
    // column means adjusting these too.
    c.overCaptions = {{" - - - - - - Remolques - - - - - -", 6000, 2140},
                      {" - - - - - - Póliza - - - - - - ", 8180, 1820}};
    c.landscape = true;
    report::Font bold{"Trebuchet MS", 8, 700};
    // Since each unit has 1 in just one of the status values, the two sums add up to the count: 10
    // units with 3 written off give 7 under "ACTIVOS:" and 3 under "BAJAS:".
    c.totals = ReportTotals{.countCaption = "TOTAL DE UNIDADES:",
                            .captionX = 230,
                            .countX = 2000,
                            .countWidth = 700,
                            .countPicture = "n_3",
                            .sums = {{"ACTIVOS:", 0, 0, "n13", "QESTATUS_2", HAlign::Right},
                                     {"BAJAS:", 0, 0, "n13", "QESTATUS_1", HAlign::Right}},
                            .font = bold};
    return c;
  }();
  return m;
}

const Member& UnitPaperworkReport() {
  // The unit report sets its own pictures for collaborator, cost and count; the trailer one below
  // keeps the defaults of PaperworkReport.
  static const Member m = paperwork::PaperworkReport(Access::KVL03240, Relate::KVL03240,
                                                     {.collaborator = "n_3b", .cost = "n-14.2", .count = "n_3"});
  return m;
}

const Member& TrailerCatalogReport() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL03310, Relate::KVL03310);
    c.print = {{"QIDENTIFICADOR", KVL03310::F::KVL03311}, {"QNECONOMICO", KVL03310::F::KVL03312}, {"QMARCA", KVL03310::F::KVL03315},
               {"QPLACAS", KVL03310::F::KVL03313},        {"QCARGA", KVL03310::F::KVL03318},      {"QNPOLIZA", KVL03310::F::KVL03320},
               {"QVPOLIZA", KVL03310::F::KVL03322}};
    using report::HAlign;
    c.reportColumns = {{"Iden.", 0, 450, "n_6", "QIDENTIFICADOR", HAlign::Right},
                       {"No. Económico", 500, 850, "s10", "QNECONOMICO"},
                       {"Marca", 1380, 1900, "s30", "QMARCA"},
                       {"Placas", 3300, 520, "s7", "QPLACAS"},
                       {"Capacidad de carga", 3840, 1300, "s20", "QCARGA"},
                       {"Número", 5160, 1300, "s20", "QNPOLIZA"},
                       {"Vencimiento", 6480, 900, "d06b", "QVPOLIZA", HAlign::Right}};
    // Covers the policy number and its expiry: 5160 + 2220 = 7380, the end of the last column
    // (6480 + 900).
    c.overCaptions = {{" - - - - - - Póliza - - - - - - ", 5160, 2220}};
    return c;
  }();
  return m;
}

const Member& TrailerPaperworkReport() {
  static const Member m = paperwork::PaperworkReport(Access::KVL03340, Relate::KVL03340);
  return m;
}

void ReporteKVL03210() { ReportCatalog(UnitCatalogReport()); }
void ReporteKVL03240() { ReportCatalog(UnitPaperworkReport()); }
void ReporteKVL03310() { ReportCatalog(TrailerCatalogReport()); }
void ReporteKVL03340() { ReportCatalog(TrailerPaperworkReport()); }

// Runs during static initialization. The function that gives the member is handed over rather than
// its result, and the quoted name has to be kept in step with the procedure beside it.
static const Registration regUnitCatalog(UnitCatalogReport, {{"ReporteKVL03210", ReporteKVL03210}});
static const Registration regUnitPaperwork(UnitPaperworkReport, {{"ReporteKVL03240", ReporteKVL03240}});
static const Registration regTrailerCatalog(TrailerCatalogReport, {{"ReporteKVL03310", ReporteKVL03310}});
static const Registration regTrailerPaperwork(TrailerPaperworkReport, {{"ReporteKVL03340", ReporteKVL03340}});

}  // namespace kvl
