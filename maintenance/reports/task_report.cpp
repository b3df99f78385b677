// The tasks report's run and page.
#include "maintenance/reports/task_report.h"

#include <memory>
#include <optional>
#include <tuple>

#include "common/fleet/equipment_kind.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_along.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "tables/maintenance_plans.h"
#include "tables/work_orders.h"

namespace kvl::woreports {

namespace {

using report::Control;
using report::HAlign;
using maintenance::Trebuchet;

constexpr const char* kName = "RelacionTareas";
constexpr report::Units kTaskX = 4650, kTaskWidth = 2700;

std::string Clip(std::string_view s) { return std::string(text::Clip(s)); }

// A bound of 0 is open: 5 is outside 0 to 3, but inside 5 to 0.
bool Outside(ULONG value, ULONG from, ULONG to) { return (from != 0 && value < from) || (to != 0 && value > to); }
// The same test with signed bounds. A date of 0 falls outside once a first date is set.
bool OutsideDates(ULONG value, LONG from, LONG to) {
  const LONG v = static_cast<LONG>(value);
  return (from != 0 && v < from) || (to != 0 && v > to);
}

// A task line as read.
struct Line {
  // Fill builds this by position, so the field order matters: hours stand before the cost,
  // although the table fields are passed there as KVL09917 and then KVL09916.
  ULONG order = 0, task = 0, collaborator = 0, promised = 0, delivered = 0, hours = 0;
  Decimal<11, 2> cost{};
};

// The order of a line, read once for its lines.
struct Order {
  ULONG operation = 0, equipment = 0, collaborator = 0;
  std::string kind;
  bool external = false;
  // The kind's meaning, its shown text and the equipment's economic number,
  // worked out once for the order's lines.
  std::optional<fleet::EquipmentKind> kindOf;
  // An empty optional means not worked out yet, which differs from a look-up that gave an empty
  // text; that result is kept and not asked for again.
  std::optional<std::string> shownKind, economic;
};

// Turns a function over a TaskRow into the getter that columns and controls take.
template <class F>
report::Getter Of(F f) {
  return report::Report<TaskRow>::Field(f);
}

const std::vector<report::Column>& Columns() {
  static const std::vector<report::Column> columns = {
      {"Orden", 0, 600, "n_9b", Of([](const TaskRow& r) { return r.QORDEN; }), HAlign::Right},
      {"F.Operación", 650, 650, "d06b", Of([](const TaskRow& r) { return static_cast<LONG>(r.QFECHA); })},
      {"F.Promesa", 1350, 650, "d06b", Of([](const TaskRow& r) { return static_cast<LONG>(r.QFPROMESA); })},
      {"F.Entrega", 2050, 650, "d06b", Of([](const TaskRow& r) { return static_cast<LONG>(r.QFENTREGA); })},
      {"Equipo", 2750, 900, "s10", Of([](const TaskRow& r) { return r.QTEQUIPO; })},
      {"N.Económico", 3700, 900, "s10", Of([](const TaskRow& r) { return r.QNECONOMICO; })}};
  return columns;
}

// The hours, their difference and the labour at the right; their sums,
// under them, in wider pictures (a group's sum outgrows its lines').
std::vector<report::Column> HourColumns(const char* hours, const char* difference, const char* money) {
  // Lines and sums share these positions and widths and differ in their pictures, so each sum
  // stands right under its column. Moving a column here moves both.
  return {{"Horas", 7400, 500, hours, Of([](const TaskRow& r) { return r.QHRSEST; }), HAlign::Right,
           report::TotalKind::Sum, "Estimadas"},
          {"Horas", 7950, 500, hours, Of([](const TaskRow& r) { return r.QHRSREAL; }), HAlign::Right,
           report::TotalKind::Sum, "Reales"},
          {"Dif.", 8500, 450, difference, Of([](const TaskRow& r) { return r.QHRSDIF; }), HAlign::Right,
           report::TotalKind::Sum, "Diferencia"},
          {"M. de Obra", 9000, 1000, money, Of([](const TaskRow& r) { return r.QTCOSTO; }), HAlign::Right,
           report::TotalKind::Sum, "ManoDeObra"}};
}
const std::vector<report::Column>& Hours() {
  static const std::vector<report::Column> hours = HourColumns("n_4", "n-_5", "n-14.2b");
  return hours;
}
const std::vector<report::Column>& Sums() {
  static const std::vector<report::Column> sums = HourColumns("n_6", "n-_7", "n-17.2b");
  return sums;
}

// The captions: the hours' second lines under "Horas".
std::vector<report::Column> Captions() {
  // The shared columns are copied, since captions are added and changed below and the detail still
  // prints from the originals.
  std::vector<report::Column> captions = Columns();
  captions.push_back({"Tarea", kTaskX, kTaskWidth});
  for (const report::Column& c : Hours()) captions.push_back(c);
  // These copies give the two "Horas" columns a second caption beneath the first.
  report::Column estimated = Hours()[0], real = Hours()[1];
  estimated.caption = "Estimadas";
  real.caption = "Reales";
  estimated.captionLine = real.captionLine = 1;
  estimated.captionAlign = real.captionAlign = HAlign::Left;
  captions.push_back(estimated);
  captions.push_back(real);
  return captions;
}

// The steps follow the order of the page: BuildPage with the group break, then the detail, then
// AddFooters. The detail band is returned because Print passes it to the run over the queue.
report::Band& Build(report::Report<TaskRow>& report, const TaskReport& data) {
  Layout layout;
  layout.name = kName;
  layout.headings = data.ENCAB;
  layout.captions = Captions();
  layout.sums = Sums();
  layout.groupKey = Of([](const TaskRow& r) { return r.QAPARAMETRO; });
  layout.groupText = Of([](const TaskRow& r) { return r.QTXTPARAMETRO; });
  layout.count = Of([](const TaskRow& r) { return static_cast<ULONG>(r.QNUEVA); });
  report::Break& group = BuildPage(report, layout);
  // The band starts with no height; FitHeight sets it once the values and the wrapping description
  // are in place, so new controls belong before that call.
  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(7));
  report::AddValues(detail, Columns(), {.y = 20, .within = kWidth});
  // The task's description wraps within its column.
  detail.Add(Control::Wrap({kTaskX, 20, kTaskWidth, 150}, Of([](const TaskRow& r) { return r.QDESCRIPCION; })))
      .Named("Tarea");
  report::AddValues(detail, Hours(), {.y = 20, .within = kWidth});
  report::FitHeight(detail);
  AddFooters(report, group, layout);
  return detail;
}

// The report procedure takes no arguments, so it finds its data through InUse on the current
// thread. FillAndPrint sets that up before calling it; with no data in use the result is an empty
// one and nothing prints.
const report::ReportProcedure kReport{kName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        TaskReport* data = InUse<TaskReport>::Current();
                                        if (!data) return report::ReportRunResult{};
                                        return Print(*data, ui, printer);
                                      }};

}  // namespace

void FillHeading(const TaskSelection& s, TaskReport& data) {
  data.ENCAB.assign(2, std::string());
  // A bound of 0 is worded instead of numbered: from 5 with no upper end reads "del colaborador",
  // 5 padded to 3 places, "al colaborador Final".
  data.ENCAB[0] = "Relación de Tareas de Mantenimiento Realizadas del colaborador" +
                  (s.collaboratorFrom != 0 ? " " + Padded(s.collaboratorFrom, 3) : std::string(" Inicial")) +
                  " al colaborador" +
                  (s.collaboratorTo != 0 ? " " + Padded(s.collaboratorTo, 3) : std::string(" Final"));
  std::string second = RangeText(s.dateFrom, s.dateTo, s.orderFrom, s.orderTo);
  // A status other than "Todas" is named as it stands, as in "(Ordenes Terminadas)".
  second += s.status == "Todas" ? ", (Todas las ordenes)" : ", (Ordenes " + Clip(s.status) + ")";
  if (s.equipment != 0) second += ", de " + Clip(s.equipmentText);
  data.ENCAB[1] = second;
}

// Works in three passes: the orders of the number range, their lines, then a row for each line
// that passes the filters. Most filters wait for the last pass because they need the line and its
// order together.
void Fill(const TaskSelection& s, TaskReport& data) {
  data.QIMPRIME.Free();
  FillHeading(s, data);
  const fleet::EquipmentKind kind = fleet::KindOfEquipment(s.kind);
  // The orders of the range, from its first order on (a line whose order
  // is not on file is left out), read in pages; then each one's lines, read
  // in pages of the lines' order key alongside.
  std::vector<std::pair<ULONG, Order>> orders;
  FileManager& file = *Access::KVL09800;
  file.ClearBuffer();
  EMAN.KVL09801 = s.orderFrom;
  // The reading is narrowed to the order fields used below. Code that needs another field of the
  // order must add it to this list.
  const ReadFieldsOnly orderFields(file, {KVL09800::F::KVL09801, KVL09800::F::KVL09802, KVL09800::F::KVL09805,
                                          KVL09800::F::KVL09806, KVL09800::F::KVL09808, KVL09800::F::KVL09809,
                                          KVL09800::F::KVL09809A});
  if (file.SetAt(KVL09800::PKID_ORDEN) == Level::Benign)
    ReadOn(file, [&] {
      // Orders arrive in ascending number, so the first one past the end stops the reading.
      if (s.orderTo != 0 && EMAN.KVL09801 > s.orderTo) return false;
      orders.emplace_back(EMAN.KVL09801, Order{EMAN.KVL09802, EMAN.KVL09806, EMAN.KVL09808,
                                               std::string(EMAN.KVL09805.View()),
                                               EMAN.KVL09809 != 0 || !EMAN.KVL09809A.Blank(), {}, {}, {}});
      return true;
    });
  // Each line points at its order inside the orders vector. Nothing may be added to or removed
  // from that vector from here on, or the pointers would dangle.
  std::vector<std::pair<Line, Order*>> lines;
  // The same narrowing for the lines: each field copied into Line has to be listed here.
  const ReadFieldsOnly lineFields(*Access::KVL09910,
                                  {KVL09910::F::KVL09911, KVL09910::F::KVL09912, KVL09910::F::KVL09913,
                                   KVL09910::F::KVL09914, KVL09910::F::KVL09915, KVL09910::F::KVL09916,
                                   KVL09910::F::KVL09917});
  ReadAlong<Line> along{*Access::KVL09910, KVL09910::FKID_ORDEN,
                        [](std::int64_t order) { TMAN.KVL09911 = static_cast<ULONG>(order); },
                        [] { return static_cast<std::int64_t>(TMAN.KVL09911); },
                        [] {
                          return Line{TMAN.KVL09911, TMAN.KVL09912, TMAN.KVL09913, TMAN.KVL09914,
                                      TMAN.KVL09915, TMAN.KVL09917, TMAN.KVL09916};
                        }};
  // The orders are asked for in ascending number, as the reading alongside needs. A line with its
  // own collaborator is tested now; one without is kept, to be judged later by its order's
  // collaborator.
  for (auto& [number, order] : orders)
    for (const Line& l : along.Of(number))
      if (l.collaborator == 0 || !Outside(l.collaborator, s.collaboratorFrom, s.collaboratorTo))
        lines.push_back({l, &order});
  // Each row made where the queue keeps it.
  std::vector<std::unique_ptr<TaskRow>> rows;
  // The number of lines is the upper limit for rows, since a line gives at most one. The rows are
  // held by pointer so that Arrange hands them to the queue without moving their contents.
  rows.reserve(lines.size());
  Cached<std::pair<std::string, ULONG>, std::string> economic;
  Cached<ULONG, std::string> names;
  Cached<ULONG, std::pair<std::string, ULONG>> tasks;
  for (const auto& [l, order] : lines) {
    // This finishes the collaborator test for lines that name none, using the order's own.
    if (l.collaborator == 0 && Outside(order->collaborator, s.collaboratorFrom, s.collaboratorTo)) continue;
    // Orders that carry a supplier are left out whatever the selection; the report covers in-house
    // work.
    if (order->external) continue;
    const std::string orderKind = Clip(order->kind);
    if (kind != fleet::EquipmentKind::None) {
      // The kind is worked out at the order's first line that gets here and reused for its other
      // lines.
      if (!order->kindOf) order->kindOf = fleet::KindOfEquipment(orderKind);
      if (*order->kindOf != kind) continue;
    }
    // The date range changes its meaning with the status. For "Terminadas" it applies to the
    // line's delivery date, otherwise to the order's operation date. An order of March with a task
    // delivered in April is printed for an April range under "Terminadas", but not under "Todas".
    if (s.status == "Terminadas") {
      if (l.delivered == 0 || OutsideDates(l.delivered, s.dateFrom, s.dateTo)) continue;
    } else {
      if (s.status == "Pendientes" && l.delivered != 0) continue;
      if (OutsideDates(order->operation, s.dateFrom, s.dateTo)) continue;
    }
    if (s.equipment != 0 && s.equipment != order->equipment) continue;

    // The row is made after the last filter, so a rejected line costs neither a row nor a look-up.
    TaskRow& r = *rows.emplace_back(std::make_unique<TaskRow>());
    r.QORDEN = l.order;
    r.QFECHA = order->operation;
    r.QFPROMESA = l.promised;
    r.QFENTREGA = l.delivered;
    if (!order->shownKind) order->shownKind = Cut(fleet::ShownKind(order->kind), 10);
    r.QTEQUIPO = *order->shownKind;
    r.QID_EQUIPO = order->equipment;
    // There are two levels of reuse: the order keeps the number for its own lines, and the cache
    // shares it among orders of the same equipment.
    if (!order->economic)
      order->economic = economic.Get({orderKind, order->equipment},
                                     [&] { return EconomicNumber(order->kind, order->equipment); });
    r.QNECONOMICO = *order->economic;
    // The line's collaborator takes precedence and the order's fills in when it is 0. The name,
    // the group and its heading all follow from this value.
    r.QNCOLABORADOR = l.collaborator != 0 ? l.collaborator : order->collaborator;
    r.QTXTCOLABORADOR =
        names.Get(r.QNCOLABORADOR, [&] { return Cut(BuscaDescripcion(r.QNCOLABORADOR, "KVL01600"), 30); });
    r.QTAREA = l.task;
    // A task not on file is "NO DEFINIDA" with no estimate.
    std::tie(r.QDESCRIPCION, r.QHRSEST) = tasks.Get(l.task, [&] {
      return Fetch(KVL09100::PKID_TAREA, l.task) ? std::pair(Cut(TMTO.KVL09102.View(), 80), ULONG{TMTO.KVL09108})
                                                 : std::pair(std::string(kUndefined), ULONG{0});
    });
    r.QHRSREAL = l.hours;
    // Both hours are unsigned, so they are widened to signed 64 bits before subtracting: 3 real
    // hours against 5 estimated give -2 instead of wrapping to a huge number.
    r.QHRSDIF = static_cast<LONG>(static_cast<std::int64_t>(r.QHRSREAL) - static_cast<std::int64_t>(r.QHRSEST));
    r.QTCOSTO = l.cost;
    r.QPARAMETRO = r.QNCOLABORADOR;
    r.QAPARAMETRO = std::to_string(r.QNCOLABORADOR);
    // A collaborator without a name is headed "NO ASIGNADO", but the group key is still the
    // number, so two such collaborators remain separate groups.
    r.QTXTPARAMETRO = r.QTXTCOLABORADOR.empty() ? kUnassigned : r.QTXTCOLABORADOR;
  }
  // Arrange marks an order's first line within each group. An order whose tasks belong to two
  // collaborators therefore counts once in each group and twice in the closing total.
  Arrange(rows, data.QIMPRIME);
}

report::ReportRunResult Print(TaskReport& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<TaskRow> report;
  report::Band& detail = Build(report, data);
  // Stamping follows Build because it fills in controls that the page footer must already hold.
  StampRun(report);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}


}  // namespace kvl::woreports

namespace kvl {

// This expects the data to be in use on the calling thread, as FillAndPrint arranges.
void RelacionTareas() { woreports::kReport.Run(); }

}  // namespace kvl
