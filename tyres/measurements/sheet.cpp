// The measurement sheet "Formato de Mediciones": every tyre in service with
// where it is (warehouse, wheel position of a unit or trailer, or the
// service order it is at), its minimums and its last measurement, and a
// line for the new reading; grouped by brand, model, size or tread type
// and by place.
//
// Place of a tyre here: the last of its mountings in the mounting order
// (open: that equipment; closed: the warehouse), overridden by its last
// pending service order line (no delivery date, no receipt).
#include <string>

#include "common/catalog/list_report.h"
#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "common/parties/party_lookups.h"
#include "common/ranges/document_range.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/queue.h"
#include "runtime/core/text.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report_procedure.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/suppliers.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/measurements/sheet.h"
#include "tyres/tyres.h"

namespace kvl {

namespace sheet {

namespace {

// Asks for a tyre range, depth margin, state and order, builds a sorted queue with one row per
// tyre kept, and prints it with group counts. FormatoMediciones runs the dialog and calls
// FillSheet, then publishes the data through this thread-local pointer, because ReporteMediciones
// takes no arguments. SheetInUse sets and restores the pointer, so it must live while the report
// runs. The queue's sort order and the breaks in BuildSheet depend on each other. Record buffers
// are shared, so the code copies records it needs again after nested reads.
thread_local SheetData* current = nullptr;

// Brand, model, size and tread type: the tyre's field and the catalog label.
struct Grouping {
  // Compared with the dialog's order text, so it must be spelled as in the drop list of
  // FormatoMediciones.
  const char* order;
  // A pointer to member, so one line in FillSheet can read whichever group field was chosen.
  ULONG KVL04100::*field;
  const char* label;
};
// "Numérico" has no entry here: FillSheet then finds no grouping and leaves the row's order fields
// unset.
constexpr Grouping kGroupings[] = {{"Marca", &KVL04100::KVL04105, "KVL04200"},
                                   {"Modelo", &KVL04100::KVL04106, "KVL04300"},
                                   {"Medida", &KVL04100::KVL04107, "KVL04400"},
                                   {"Tipo de Piso", &KVL04100::KVL04108, "KVL04500"}};

using text::Clipped;

// "LLANTAS EN UNIDADES": the noun in capitals, "S" after a vowel, else "ES".
std::string MountedTitle(const std::string& noun) {
  // "Unidad" ends in D and gives "LLANTAS EN UNIDADES"; "Remolque" ends in E and gives "LLANTAS EN
  // REMOLQUES".
  std::string upper = text::Upper(text::Clip(noun));
  // An empty noun has no last character to read, so a blank stands in for it and the ending
  // becomes "ES".
  const char last = upper.empty() ? ' ' : upper.back();
  return "LLANTAS EN " + upper + (std::string("AEIOU").find(last) != std::string::npos ? "S" : "ES");
}

// The title goes into the row for the state footer. The default branch serves the warehouse state.
std::string GroupTitle(USHORT state) {
  switch (state) {
    case kOnUnit: return MountedTitle(Noun(1));
    case kOnTrailer: return MountedTitle(Noun(2));
    case kInternal: return "LLANTAS EN MANTENIMIENTO INTERNO";
    case kExternal: return "LLANTAS EN MANTENIMIENTO EXTERNO";
    default: return "LLANTAS EN ALMACEN";
  }
}

// Sets the place fields together, so nothing of an earlier mounting remains. Depth and date are
// left alone, as they do not depend on the place.
void InWarehouse(SheetRow& row) {
  row.QESTADO = kWarehouse;
  row.QTXTESTADO = "Almacén";
  row.QID_NASIGNA = 0;
  row.QID_AASIGNA = "";
  row.QTXTASIGNA = "";
  row.QPOSICION = "";
}

// Lets each mounting overwrite the one before, so the last in key order decides. A closed mounting
// on unit 7 followed by an open one on trailer 3 leaves trailer 3; if the second is closed too,
// the tyre is in the warehouse. A tyre without mountings leaves the row untouched, so InWarehouse
// must have run before.
void FromMountings(SheetRow& row, ULONG tyre) {
  FileManager& rows = *Access::KVL04900;
  // Cleared before the tyre is set, so leftovers from an earlier record do not affect where the
  // key is positioned.
  rows.ClearBuffer();
  LMON.KVL04903 = tyre;
  if (rows.SetAt(KVL04900::FKID_LLANTA) != Level::Benign) return;
  // The key runs on into the next tyre's mountings, so the tyre is compared after each read.
  while (rows.TryNext() == Level::Benign && LMON.KVL04903 == tyre) {
    if (LMON.KVL04910 != 0) {
      InWarehouse(row);
      continue;
    }
    const fleet::EquipmentKind kind = fleet::KindOfEquipment(LMON.KVL04901.View());
    row.QTXTESTADO = fleet::ShownKind(LMON.KVL04901.View());
    row.QID_NASIGNA = LMON.KVL04902;
    row.QID_AASIGNA = "";
    row.QPOSICION = Clipped(LMON.KVL04904.View()) + " " + Clipped(LMON.KVL04905.View()) + " " +
                    Clipped(LMON.KVL04906.View());
    if (kind == fleet::EquipmentKind::None) continue;
    const bool unit = kind == fleet::EquipmentKind::Unit;
    row.QESTADO = unit ? kOnUnit : kOnTrailer;
    // Units and trailers are looked up under different labels, so the kind picks the table.
    // Equipment id 0 gets an empty name without a lookup.
    row.QTXTASIGNA = LMON.KVL04902 == 0 ? std::string() : Clipped(BuscaDescripcion(LMON.KVL04902, unit ? "KVL03210" : "KVL03310"));
  }
}

// Must run after FromMountings, as a pending line replaces the place found there. With several
// pending lines the last in key order wins; with none the row stays as it was.
void FromServiceOrders(SheetRow& row, ULONG tyre) {
  FileManager& lines = *Access::KVL04810;
  lines.ClearBuffer();
  DMOVL.KVL04812 = tyre;
  if (lines.SetAt(KVL04810::FKID_LLANTA) != Level::Benign) return;
  while (lines.TryNext() == Level::Benign && DMOVL.KVL04812 == tyre) {
    // Either value being set means the line is no longer pending.
    if (DMOVL.KVL04816 != 0 || DMOVL.KVL04820 != 0) continue;
    // The line is put back after its order is fetched, so the loop's tyre test and the fields read
    // below still see this line.
    const RecordCopy line = lines.SaveBuffer();
    const bool ordered = Fetch(KVL04800::PKORDEN, {DMOVL.KVL04811});
    lines.RestoreBuffer(line);
    // A line whose order cannot be found changes nothing in the row.
    if (!ordered) continue;
    // Depth and date now come from the service line and its order instead of the tyre's last
    // measurement. FillSheet therefore works out the difference only after this call.
    row.QPROFACTUAL = DMOVL.KVL04813;
    row.QFECHA = MMOVL.KVL04802;
    row.QID_AASIGNA = "";
    // Shows the service type's name as the position, or a general word when the type has no row.
    row.QPOSICION = Fetch(KVL04700::PKID_TSERVICIO, {MMOVL.KVL04805}) ? Clipped(LTMOV.KVL04702.View())
                                                                       : std::string("Mantenimiento");
    // A nonzero KVL04807 makes the order internal and is looked up among the collaborators. Zero
    // makes it external, with the supplier taken from KVL04808 and KVL04808A.
    if (MMOVL.KVL04807 != 0) {
      row.QESTADO = kInternal;
      row.QTXTESTADO = "Mantenimiento Interno";
      row.QID_NASIGNA = MMOVL.KVL04807;
      row.QTXTASIGNA = Clipped(BuscaDescripcion(MMOVL.KVL04807, "KVL01600"));
    } else {
      row.QESTADO = kExternal;
      row.QTXTESTADO = "Mantenimiento Externo";
      row.QID_NASIGNA = MMOVL.KVL04808;
      row.QID_AASIGNA = MMOVL.KVL04808A;
      // The supplier has a numeric and a text part, and either is enough for a lookup. With both
      // empty the name stays blank.
      const bool named = MMOVL.KVL04808 != 0 || !text::Clip(MMOVL.KVL04808A.View()).empty();
      row.QTXTASIGNA =
          named ? Clipped(BuscaProveedor(static_cast<LONG>(MMOVL.KVL04808), MMOVL.KVL04808A.View())) : std::string();
    }
  }
}

// "Mantenimiento" covers both the internal and the external state. The unit and trailer choices
// are compared with Noun, which also fills the dialog's list, so a changed noun needs no change
// here. A text that matches nothing keeps the row.
bool Kept(USHORT state, const std::string& wanted) {
  if (wanted == "TODOS") return true;
  if (wanted == "Almacén") return state == kWarehouse;
  if (wanted == "Mantenimiento") return state == kInternal || state == kExternal;
  if (wanted == Noun(1)) return state == kOnUnit;
  if (wanted == Noun(2)) return state == kOnTrailer;
  return true;
}

}  // namespace

std::string FirstHeading(const std::string& order) {
  return order == "Numérico" ? "Inventario de Llantas en orden Numérico" : "Inventario de Llantas ordenado por " + order;
}

std::string SecondHeading(const SheetFilter& f) {
  const std::string from = f.first == 0 ? "Inicial" : std::to_string(f.first);
  const std::string to = f.last == 0 ? "Final" : std::to_string(f.last);
  return "De la llanta " + from + " a la " + to + ", Profundidad " + std::to_string(f.margin) + ", " +
         (f.state == "TODOS" ? "" : "en ") + f.state;
}

// Walks the tyres by id from the first bound, works out where each one is, and queues those that
// pass the margin and state filters. The queue is emptied first, so an early return leaves no rows
// of a previous run.
void FillSheet(const SheetFilter& filter, SheetData& data) {
  data.QIMPRIME.Free();
  data.ORDEN = filter.order;
  const Grouping* grouping = nullptr;
  for (const Grouping& g : kGroupings)
    if (filter.order == g.order) grouping = &g;
  FileManager& tyres = *Access::KVL04100;
  // Opens the tables the helpers below read as well as the tyres, and is held to the end of the
  // function.
  OpenTables open({&tyres, &*Access::KVL04900, &*Access::KVL04810, &*Access::KVL04800, &*Access::KVL04700,
                   &*Access::KVL04200, &*Access::KVL04300, &*Access::KVL04400, &*Access::KVL04500,
                   &*Access::KVL03210, &*Access::KVL03310, &*Access::KVL01600, &*Access::KVL00400});
  tyres.ClearBuffer();
  // Positions at the first bound; 0 starts at the beginning of the table.
  LLAN.KVL04101 = filter.first;
  if (tyres.SetAt(KVL04100::PKID_LLANTA) != Level::Benign) return;
  while (tyres.TryNext() == Level::Benign) {
    // Ids rise along this key, so the first one past the bound ends the walk. A last bound of 0
    // means no upper limit.
    if (filter.last != 0 && LLAN.KVL04101 > filter.last) break;
    // A nonzero KVL04122 is the write-off date, and such tyres are not in service.
    if (LLAN.KVL04122 != 0) continue;
    // A copy, so the row's values do not depend on what the lookups below leave in the LLAN
    // buffer. It is written back to LLAN after them, before the next read.
    const KVL04100 tyre = LLAN;
    SheetRow row;
    if (grouping) {
      row.QNORDEN = tyre.*(grouping->field);
      // Tyres with no brand, model, size or tread type set have group id 0 and share one named
      // group, without a lookup.
      row.QTXTORDEN = row.QNORDEN == 0 ? std::string("NO DEFINIDO") : Clipped(BuscaLlantas(row.QNORDEN, grouping->label));
    }
    row.QID_LLANTA = tyre.KVL04101;
    row.QTXTLLANTA = tyre.KVL04103;
    row.QPROFMINIMA = tyre.KVL04109;
    row.QPRESION = tyre.KVL04110;
    row.QPROFACTUAL = tyre.KVL04120;
    row.QFECHA = tyre.KVL04119;
    // The order of these three calls decides the place: warehouse as the default, then the
    // mountings, then a pending service order over both. They also follow the depth and date
    // assignments, which a service order may replace.
    InWarehouse(row);
    FromMountings(row, tyre.KVL04101);
    FromServiceOrders(row, tyre.KVL04101);
    LLAN = tyre;
    // Positive when the tyre is worn below its minimum: minimum 5 and depth 3 give 2. Subtracted
    // as signed values, so minimum 5 and depth 8 give -3 instead of wrapping round. A tyre without
    // a minimum gets 0.
    row.QDIFERENCIA = row.QPROFMINIMA == 0 ? 0 : static_cast<LONG>(row.QPROFMINIMA) - static_cast<LONG>(row.QPROFACTUAL);
    // A margin of 0 turns this filter off. Margin 2 keeps a tyre at least 2 below its minimum;
    // margin -3 also keeps one up to 3 above it, so with minimum 5 a depth of 8 stays and 9 is
    // dropped.
    if (filter.margin != 0 && row.QDIFERENCIA < filter.margin) continue;
    if (!Kept(row.QESTADO, filter.state)) continue;
    row.QTXTTOTAL = GroupTitle(row.QESTADO);
    // Sorted by group and then state, the same order as the two breaks in BuildSheet. If they
    // differed, a group would be split and its header and count printed more than once.
    data.QIMPRIME.AddOrdered(row, &SheetRow::QNORDEN, &SheetRow::QESTADO, &SheetRow::QID_NASIGNA,
                             &SheetRow::QID_AASIGNA, &SheetRow::QID_LLANTA);
  }
}

SheetData* CurrentSheet() { return current; }
// Remembers the sheet that was current, so nested uses unwind in order. It keeps only a pointer,
// so the data must outlive this object.
SheetInUse::SheetInUse(SheetData& data) : previous_(current) { current = &data; }
SheetInUse::~SheetInUse() { current = previous_; }

}  // namespace sheet

namespace {

using report::HAlign;
using Row = sheet::SheetRow;
using Rep = report::Report<Row>;

constexpr report::Units kLine = 167;
// One name serves the run settings, the report window and the procedure registration.
constexpr const char* kReport = "ReporteMediciones";

report::Font Bold() { return report::Font{"Trebuchet MS", 8, 700}; }

// Lays out the page, the two group levels and the totals, and returns the detail band, which the
// caller passes on with the queue. Only headings and the order are taken from the data here; row
// values are read later through the column functions.
report::Band& BuildSheet(Rep& rep, const sheet::SheetData& data) {
  catalog::Heading heading{std::string(text::Clip(GLO.NOMBRE.View())), std::string(text::Clip(data.ENCAB_1.View())),
                           std::string(text::Clip(GLO.LOGO.View())), Today(), Clock()};
  // Three pairs of columns share their captions: the group names them.
  heading.over = {{"Valores Mínimos", 5150, 1350}, {"Ultima Medición", 6550, 1300}, {"Nueva Medición", 7950, 2100}};
  // Joins id and name: 12 and "Taller" give "12 Taller". The text id is used when the number is 0,
  // and with neither only the name is printed.
  const auto reference = [](const Row& r) {
    const std::string id = r.QID_NASIGNA != 0 ? std::to_string(r.QID_NASIGNA) : std::string(text::Clip(r.QID_AASIGNA.View()));
    return (id.empty() ? std::string() : id + " ") + std::string(text::Clip(r.QTXTASIGNA.View()));
  };
  // The last three columns return empty text: they only provide captions and room for the new
  // reading. They run from 7950 to 10050, matching the 2100 wide "Nueva Medición" caption and the
  // line drawn in the detail band.
  const std::vector<catalog::LayoutColumn> columns = {
      catalog::Column<Row>("Iden.", 0, 500, "n_9", [](const Row& r) { return r.QID_LLANTA; }, HAlign::Right),
      catalog::Column<Row>("N. Económico", 550, 750, "s10", [](const Row& r) { return r.QTXTLLANTA; }),
      catalog::Column<Row>("Referencia", 1350, 2000, "s40", reference),
      catalog::Column<Row>("Descripción", 3400, 1700, "s30", [](const Row& r) { return r.QPOSICION; }),
      catalog::Column<Row>("Profundidad", 5150, 650, "N_5~mm.~b", [](const Row& r) { return r.QPROFMINIMA; }, HAlign::Right),
      catalog::Column<Row>("Presión", 5850, 650, "N_6~lbs.~b", [](const Row& r) { return r.QPRESION; }, HAlign::Right),
      catalog::Column<Row>("Fecha", 6550, 700, "d06b", [](const Row& r) { return r.QFECHA; }, HAlign::Right),
      catalog::Column<Row>("Prof.", 7300, 550, "N_5~mm.~b", [](const Row& r) { return r.QPROFACTUAL; }, HAlign::Right),
      catalog::Column<Row>("Fecha", 7950, 700, "s1", [](const Row&) { return std::string(); }),
      catalog::Column<Row>("Profundidad", 8700, 700, "s1", [](const Row&) { return std::string(); }),
      catalog::Column<Row>("Presión", 9450, 600, "s1", [](const Row&) { return std::string(); })};
  report::Band& detail = catalog::BuildListReport(rep, heading, columns, report::Orientation::Landscape);
  const report::Units w = rep.Body().w;
  rep.PageHeader()
      .Add(report::Control::Str({0, 480, w, 220}, report::Fixed(report::Value(std::string(text::Clip(data.ENCAB_2.View())))),
                                "s100", HAlign::Centre))
      .Named("Title2");
  // The new reading is written by hand on this line.
  detail.Add(report::Control::HLine(7950, kLine - 20, 2100));

  // Makes a control that counts detail bands, so its own text function returns an empty value. The
  // group, state and report footers each take one.
  const auto count = [&detail](report::Rect at) {
    report::Control c = report::Control::Str(at, [](const void*) { return report::Value(); }, "n_6", HAlign::Right);
    c.total = report::TotalKind::Count;
    c.tally = {&detail};
    return c;
  };
  const bool numeric = text::Clip(data.ORDEN.View()) == "Numérico";
  // Added before the state break, which makes it the outer level, as in the queue's sort order.
  report::Break& order = rep.AddBreak("Order", Rep::Field([](const Row& r) { return r.QNORDEN; }));
  report::Band& orderHead = rep.AddGroupHeader(order, "OrderHeader", kLine);
  orderHead.SetFont(Bold());
  orderHead.Add(report::Control::Str({0, 20, 4000, 160}, Rep::Field([](const Row& r) { return r.QTXTORDEN; }), "s40"));
  report::Band& orderFoot = rep.AddGroupFooter(order, "OrderFooter", 2 * kLine);
  orderFoot.SetFont(Bold());
  orderFoot.Add(report::Control::HLine(0, 30, w));
  orderFoot.Add(report::Control::Str({0, 70, 4000, 160}, Rep::Field([](const Row& r) { return r.QTXTORDEN; }), "s40"));
  orderFoot.Add(count({4100, 70, 700, 160})).Named("OrderCount");
  // In numeric order the rows have no grouping, so this footer would only repeat the general
  // total.
  if (numeric) orderFoot.Collapse();

  // The inner level: states start again within each group, in the order of their numeric codes,
  // which is how the queue sorts them.
  report::Break& state = rep.AddBreak("State", Rep::Field([](const Row& r) { return r.QESTADO; }));
  report::Band& stateHead = rep.AddGroupHeader(state, "StateHeader", kLine);
  stateHead.SetFont(Bold());
  stateHead.Add(report::Control::Str({100, 20, 4000, 160}, Rep::Field([](const Row& r) { return r.QTXTESTADO; }), "s30"));
  report::Band& stateFoot = rep.AddGroupFooter(state, "StateFooter", 2 * kLine);
  stateFoot.SetFont(Bold());
  stateFoot.Add(report::Control::HLine(100, 30, w - 100));
  stateFoot.Add(report::Control::Str({100, 70, 4000, 160}, Rep::Field([](const Row& r) {
                                       return "TOTAl DE " + std::string(text::Clip(r.QTXTTOTAL.View()));
                                     })));
  stateFoot.Add(count({4100, 70, 700, 160})).Named("StateCount");

  report::Band& totals = rep.ReportFooter();
  totals.SetHeight(2 * kLine);
  totals.SetFont(Bold());
  totals.Add(report::Control::HLine(0, 30, w));
  totals.Add(report::Control::Str({0, 70, 4000, 160}, report::Fixed(report::Value("TOTAL GENERAL DE LLANTAS"))));
  totals.Add(count({4100, 70, 700, 160})).Named("Count");
  return detail;
}

}  // namespace

// Takes its rows from the sheet made current by SheetInUse. The response is set to cancelled
// first, so a call with no current sheet or an empty queue returns with that answer and prints
// nothing.
void ReporteMediciones() {
  sheet::SheetData* data = sheet::CurrentSheet();
  GLOBALRESPONSE = Response::Cancelled;
  if (data == nullptr || data->QIMPRIME.Records() == 0) return;
  report::ReportRunSettings settings;
  settings.procedure = kReport;
  Rep rep;
  report::Band& detail = BuildSheet(rep, *data);
  report::RunOnWindows(nullptr, kReport, [&](report::ReportUi& ui, report::PrinterDevice& printer) {
    return report::RunQueueReport(rep, detail, data->QIMPRIME, ui, printer, settings);
  });
}

namespace {

namespace d = ui::declare;

// Each tyre bound has four ids set aside from its base, since its controls are numbered from
// there. A bound that needed more would run into the ids that follow, so the steps of 4 would have
// to grow.
enum : ui::ControlId {
  kOrderPrompt = ranges::kFirstExtra, kOrder, kFirst, kLast = kFirst + 4, kMarginPrompt = kLast + 4, kMargin, kMm,
  kStatePrompt, kState,
};

// Builds one end of the tyre range, where id 0 stands for an open end and shows the given word. An
// unknown id opens the tyre picker through ValidaLlantas, and cancelling it returns 0, which makes
// that end open.
ranges::IdFilter TyreBound(const char* prompt, const char* use, const char* text, const char* button,
                           const char* zero) {
  ranges::IdFilter f;
  f.prompt = prompt;
  f.use = use;
  f.picture = "@n_9";
  f.descriptionUse = text;
  f.buttonName = button;
  f.buttonTip = "Busca Llanta";
  f.zeroText = zero;
  f.validate = [](ULONG id) { return ValidaLlantas(id, "KVL04100"); };
  // The lambda keeps the pointer, not a copy of the text, so the word passed in must outlive the
  // filter, as a string literal does.
  f.describe = [zero](ULONG id) { return id == 0 ? std::string(zero) : std::string(text::Clip(BuscaLlantas(id, "KVL04100"))); };
  f.Reset();
  return f;
}

}  // namespace

void FormatoMediciones() {
  ranges::IdFilter first = TyreBound("Llanta Inicial:", "LOC:LANINI", "LOC:TXTINICIAL", "?BuscaInicial", "Inicial");
  ranges::IdFilter last = TyreBound("Llanta Final:", "LOC:LANFIN", "LOC:TXTFINAL", "?BuscaFinal", "Final");
  // Both starting texts must be entries of the drop lists below. The dialog's lambdas refer to
  // these locals, which live until RunDialog returns.
  std::string order = "Numérico", state = "TODOS";
  LONG margin = 0;
  ranges::Dialog dialog;
  dialog.title = "Formato de Mediciones";
  dialog.procedure = "FormatoMediciones";
  dialog.typeAndFolios = false;
  dialog.dates = false;
  dialog.runText = "&Reporte";
  dialog.runTip = "Imprime Reporte";
  dialog.leading.push_back(d::Prompt(kOrderPrompt, "Orden del Reporte:"));
  // These words are compared as text with kGroupings and in FirstHeading and BuildSheet, so a
  // changed entry must be changed there too.
  dialog.leading.push_back(d::DropList(kOrder, "LOC:ORDEN", {"Numérico", "Marca", "Modelo", "Medida", "Tipo de Piso"}));
  for (ranges::IdFilter* f : {&first, &last})
    for (ui::Control c : f->Controls(f == &first ? kFirst : kLast)) dialog.leading.push_back(std::move(c));
  dialog.leading.push_back(d::Prompt(kMarginPrompt, "Profundidad:"));
  dialog.leading.push_back(d::Entry(kMargin, "LOC:PROFUNDIDAD", "@n-5"));
  dialog.leading.push_back(d::String(kMm, "mm."));
  dialog.leading.push_back(d::Prompt(kStatePrompt, "Estado de la Llanta:"));
  // The fixed entries must match the words tested in Kept, where an unmatched text would keep the
  // tyres of all states.
  dialog.leading.push_back(d::DropList(kState, "LOC:ESTADO", {"TODOS", "Almacén", Noun(1), Noun(2), "Mantenimiento"}));
  dialog.ids = {&first, &last};
  dialog.checks = {ranges::RangeCheck{.of = ranges::RangeCheck::Of::Ids, .repair = ranges::Repair::Nothing,
                                      .message = "La llanta inicial debe ser menor a la final ... ",
                                      .from = &first, .to = &last}};
  // Ties the three extra controls to the locals, so the run step below reads what the user
  // entered.
  dialog.bindExtras = [&](ui::Window& w) {
    w.Use(kOrder, ui::Bind(order));
    w.Use(kMargin, ui::Bind(margin));
    w.Use(kState, ui::Bind(state));
  };
  dialog.tables = {&*Access::KVL04100, &*Access::KVL04200, &*Access::KVL04300, &*Access::KVL04400,
                   &*Access::KVL04500};
  sheet::SheetData data;
  dialog.run = [&](const ranges::DocumentRange&, ui::Window& w) {
    // The texts are clipped, so trailing blanks cannot spoil the word comparisons in FillSheet and
    // Kept.
    const sheet::SheetFilter filter{first.id, last.id, static_cast<int>(margin), std::string(text::Clip(state)),
                                    std::string(text::Clip(order))};
    data.ENCAB_1 = sheet::FirstHeading(filter.order);
    data.ENCAB_2 = sheet::SecondHeading(filter);
    // The callback fills the sheet and returns its row count. When RowsToPrint answers false, the
    // report is not started.
    if (!ranges::RowsToPrint(w, [&] {
          sheet::FillSheet(filter, data);
          return data.QIMPRIME.Records();
        }, "No hay registros para imprimir ..."))
      return false;
    // Must stay in scope during the next call, as ReporteMediciones finds its rows only through
    // the current sheet.
    sheet::SheetInUse use(data);
    ReporteMediciones();
    return false;
  };
  ranges::RunDialog(dialog);
}

namespace {
const ui::ProcedureRegistration registerDialog("FormatoMediciones", FormatoMediciones);
const ui::ProcedureRegistration registerReport(kReport, ReporteMediciones);
}  // namespace

}  // namespace kvl
