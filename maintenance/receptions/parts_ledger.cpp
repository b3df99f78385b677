/*
 * Builds and prints a ledger of the parts used on work orders, grouped by date or by article. Fill
 * turns a selection into rows: it collects the orders in range, reads their lines in batches, adds
 * the equipment and article texts, and has the rows arranged into the queue QIMPRIME. Print lays
 * out the page and runs that queue. The data passes between the two in a PartsLedger, which must
 * be filled before it is printed and be the one in use when the report is run by name.
 */
#include "maintenance/receptions/parts_ledger.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "common/statistics/statistics.h"
#include "maintenance/kvlman.h"
#include "maintenance/report_parts.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"
#include "runtime/report/report_procedure.h"
#include "tables/articles.h"
#include "tables/work_orders.h"

namespace kvl::receptions {

namespace {

using report::Control;
using report::HAlign;
using report::Units;
using maintenance::Trebuchet;

constexpr const char* kName = "AuxiliarRefacciones";

template <class F>
report::Getter Of(F f) {
  return report::Report<LedgerRow>::Field(f);
}

std::string Clipped(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The article of a bound, as the heading names it.
std::string Bound(ULONG number, const std::string& key) {
  // The number wins whenever it is not 0, and the alphanumeric key is used only without one, the
  // same choice the article texts in Fill make.
  return number != 0 ? Format(number, Picture::Of("@n_15")) : text::Clipped(key);
}

// Left to right: the key, the description (wrapped within its column),
// then these, then the amounts.
constexpr Units kKeyW = 1320, kNameX = 1350, kNameW = 2300;

// The gap before the last column is meant for the amounts: the date ends at 6270 + 550 = 6820, the
// amounts run from 6840 to 9740, and "A" starts at 9760. Widening a column means moving its
// neighbours.
const std::vector<report::Column>& Columns() {
  static const std::vector<report::Column> columns = {
      {"Equipo", 3700, 880, "s10", Of([](const LedgerRow& r) { return r.QTEQUIPO; })},
      {"", 4600, 880, "s10", Of([](const LedgerRow& r) { return r.QNECONOMICO; })},
      {"Documento", 5500, 350, "s4", Of([](const LedgerRow& r) { return r.QTDocto; })},
      {"", 5860, 390, "n_6b", Of([](const LedgerRow& r) { return r.QORDEN; }), HAlign::Right},
      {"Fecha", 6270, 550, "d06b", Of([](const LedgerRow& r) { return static_cast<LONG>(r.QFECHA); })},
      {"A", 9760, 240, "n_3", Of([](const LedgerRow& r) { return r.QCAlmacen; }), HAlign::Right}};
  return columns;
}

// The amounts; their sums in wider pictures (a group's sum outgrows its lines').
std::vector<report::Column> Amounts(const char* quantity, const char* money) {
  // Called twice with the same places and widths, so each sum falls under its own column while its
  // picture allows two more characters.
  return {{"Cantidad", 6840, 1000, quantity, Of([](const LedgerRow& r) { return r.QCantidad; }), HAlign::Right,
           report::TotalKind::Sum, "Cantidad"},
          {"C. Unitario", 7860, 940, money, Of([](const LedgerRow& r) { return r.QCostoUni; }), HAlign::Right,
           report::TotalKind::Sum, "CostoUnitario"},
          {"TOTAL", 8820, 920, money, Of([](const LedgerRow& r) { return r.QTotal; }), HAlign::Right,
           report::TotalKind::Sum, "Total"}};
}

report::Band& Build(report::Report<LedgerRow>& report, const PartsLedger& data) {
  woreports::Layout layout;
  layout.name = kName;
  layout.headings = data.ENCAB;
  layout.captions = Columns();
  // The description's heading comes from the data, so it is put in front of the fixed columns
  // here. The captions then run from left to right: description, fixed columns, amounts.
  layout.captions.insert(layout.captions.begin(), report::Column{data.TITULO, kNameX, kNameW});
  for (const report::Column& c : Amounts("n-14.3", "n-14.2")) layout.captions.push_back(c);
  layout.sums = Amounts("n-16.3", "n-16.2");
  layout.groupHeadingWidth = 6700;
  layout.groupFooterWidth = 6000;
  layout.groupKey = Of([](const LedgerRow& r) { return r.QAPARAMETRO; });
  layout.groupText = Of([](const LedgerRow& r) { return r.QTXTPARAMETRO; });
  layout.count = Of([](const LedgerRow& r) { return static_cast<ULONG>(r.QNUEVA); });
  layout.groupCaption = "TOTAL DE";
  layout.endCaption = "TOTAL GENERAL";
  layout.countsOrders = false;
  report::Break& group = woreports::BuildPage(report, layout);
  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(7));
  // The key in use: the alphanumeric id, or the number where it has one.
  detail.Add(Control::Str({0, 20, kKeyW, 150}, Of([](const LedgerRow& r) { return r.QAClave; }), "s15")).Named("AClave");
  // Shares its place with the control above. The picture's "b" leaves a zero blank, so an article
  // without a number shows only its alphanumeric key.
  detail.Add(Control::Str({0, 20, kKeyW, 150}, Of([](const LedgerRow& r) { return r.QNClave; }), "n_15b", HAlign::Right))
      .Named("NClave");
  detail.Add(Control::Wrap({kNameX, 20, kNameW, 150}, Of([](const LedgerRow& r) { return r.QNombre; }))).Named("Nombre");
  report::AddValues(detail, Columns(), {.y = 20, .within = woreports::kWidth});
  report::AddValues(detail, Amounts("n-14.3", "n-14.2"), {.y = 20, .within = woreports::kWidth});
  // Must follow the last control added, since the wrapped description can make the band taller
  // than one line.
  report::FitHeight(detail);
  woreports::AddFooters(report, group, layout);
  return detail;
}

const report::ReportProcedure kReport{kName, [] { return KvlManLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        PartsLedger* data = woreports::InUse<PartsLedger>::Current();
                                        // Without a ledger in use there is nothing to print, and
                                        // an empty result is returned instead of reading through a
                                        // null pointer.
                                        if (!data) return report::ReportRunResult{};
                                        return Print(*data, ui, printer);
                                      }};

// An order as read for its lines.
struct Order {
  ULONG number = 0, date = 0;
  std::string kind;
  ULONG equipment = 0;
};

}  // namespace

std::string LongDate(LONG date) {
  const int weekday = DayOfWeek(date);
  // A date with no weekday gives an empty text, and leaving here also keeps a negative index out
  // of the weekday table. The month is lowered by 1 because its table counts from 0.
  if (weekday < 0) return std::string();
  return std::string(statistics::kWeekdays[weekday]) + " " + Format(Day(date), Picture::Of("@n02")) + " de " +
         statistics::kMonths[Month(date) - 1] + " de " + std::to_string(Year(date));
}

// Writes the two heading lines. A bound of 0 or a blank key reads as open: order from 0 to 250
// gives "de la Orden Inicial a la" followed by 250.
void FillHeading(const LedgerSelection& s, PartsLedger& data) {
  data.ENCAB.assign(2, std::string());
  data.ENCAB[0] = "Auxiliar de Refacciones ordenado por " + text::Clipped(s.order) + ", (" +
                  text::Clipped(s.status) + ")";
  const Picture date = Picture::Of("@d06"), order = Picture::Of("@n_6");
  std::string line = "( " + Format(s.dateFrom, date) + " - " + Format(s.dateTo, date) + " ), de la Orden";
  line = Clipped(line) + (s.orderFrom != 0 ? Format(s.orderFrom, order) : std::string(" Inicial"));
  line = Clipped(line) + (s.orderTo != 0 ? " a la " + Format(s.orderTo, order) : std::string(" a la Final"));
  // numericArticles decides whether the number or the key tells if a bound was given.
  const bool from = s.numericArticles ? s.articleFrom != 0 : !text::Clipped(s.keyFrom).empty();
  const bool to = s.numericArticles ? s.articleTo != 0 : !text::Clipped(s.keyTo).empty();
  line = Clipped(line) + (from ? ", de la Refacción " + Bound(s.articleFrom, s.keyFrom)
                               : std::string(", de la Refacción Inicial"));
  line = Clipped(line) + (to ? " a la " + Bound(s.articleTo, s.keyTo) : std::string(" a la Final"));
  // The line is cut at 130 characters, so with long article keys the end of the range may not
  // show.
  data.ENCAB[1] = std::string(text::Truncate(line, 130));
}

void Fill(const LedgerSelection& s, PartsLedger& data) {
  // The rows of an earlier run are dropped first, so filling the same ledger twice does not print
  // them again.
  data.QIMPRIME.Free();
  FillHeading(s, data);
  data.TITULO = "Refacción";
  // The orders of the range whose operation date lies within the dates.
  std::vector<Order> orders;
  FileManager& file = *Access::KVL09800;
  file.ClearBuffer();
  EMAN.KVL09801 = s.orderFrom;
  if (file.SetAt(KVL09800::PKID_ORDEN) == Level::Benign)
    ReadOn(file, [&] {
      // Orders come in number order, so the first one past the upper bound ends the walk; an upper
      // bound of 0 leaves it open. A date outside the range only skips that order, since dates
      // need not follow the numbers.
      if (s.orderTo != 0 && EMAN.KVL09801 > s.orderTo) return false;
      const LONG operation = static_cast<LONG>(EMAN.KVL09802);
      if (operation < s.dateFrom || operation > s.dateTo) return true;
      // The date kept for printing and grouping is KVL09804 when set, else KVL09802. The range
      // above tests KVL09802 alone, so the two can differ.
      orders.push_back({EMAN.KVL09801, EMAN.KVL09804 != 0 ? EMAN.KVL09804 : EMAN.KVL09802,
                        std::string(EMAN.KVL09805.View()), EMAN.KVL09806});
      return true;
    });
  const std::string keyFrom = text::Clipped(s.keyFrom), keyTo = text::Clipped(s.keyTo);
  // Any other status sets neither flag, and the lines are then taken whether posted or not.
  const bool posted = s.status == "Afectadas", pending = s.status == "Pendientes";
  std::vector<LedgerRow> rows;
  std::vector<std::uint32_t> orderOf;  // each row's order in orders
  // The lines of a few hundred orders at a time under one read lock of
  // their database: a read of its own per order would take and check the
  // lock again for each one. Inside it only the lines are read.
  constexpr std::size_t kOrdersTogether = 500;
  FileManager& lines = *Access::KVL09900;
  // If the file cannot be used the pointer stays null and no shared lock is taken; the loop still
  // goes through the orders.
  storage::Table* lineTable = lines.UseFile() == Level::Benign ? &lines.File() : nullptr;
  for (std::size_t first = 0; first < orders.size(); first += kOrdersTogether) {
    // Lives for one batch, so the lock is let go between batches. With 1200 orders the batches are
    // 0 to 499, 500 to 999 and 1000 to 1199.
    std::optional<storage::ReadTogether> together;
    if (lineTable) together.emplace(std::span<storage::Table* const>(&lineTable, 1));
    const std::size_t end = std::min(orders.size(), first + kOrdersTogether);
    for (std::size_t at = first; at < end; ++at) {
      const Order& o = orders[at];
      ReadEqual(lines, KVL09900::FKID_ORDEN, 1, [&o] { RMAN.KVL09901 = o.number; }, [&] {
        const ULONG number = RMAN.KVL09903;
        const std::string_view key = text::Clip(RMAN.KVL09903A.View());
        // Returning true skips the line and goes on to the next. A line must pass both the number
        // and the key bounds, and a bound left at 0 or blank tests nothing.
        if (s.articleFrom != 0 && number < s.articleFrom) return true;
        if (!keyFrom.empty() && key < keyFrom) return true;
        if (s.articleTo != 0 && number > s.articleTo) return true;
        if (!keyTo.empty() && key > keyTo) return true;
        if (RMAN.KVL09904.IsZero()) return true;
        // A line counts as posted once KVL09907 is not 0, the same value printed in the "A"
        // column.
        if (posted && RMAN.KVL09907 == 0) return true;
        if (pending && RMAN.KVL09907 != 0) return true;
        LedgerRow& r = rows.emplace_back();
        r.QORDEN = o.number;
        r.QFECHA = o.date;
        r.QID_EQUIPO = o.equipment;
        r.QNClave = number;
        r.QAClave = key;
        r.QCantidad = RMAN.KVL09904;
        r.QCostoUni = RMAN.KVL09905;
        r.QTotal = RMAN.KVL09906;
        r.QCAlmacen = RMAN.KVL09907;
        // Added together with its row, so both vectors keep the same length and index. The loop
        // below relies on that to find a row's order.
        orderOf.push_back(static_cast<std::uint32_t>(at));
        return true;
      });
    }
  }
  // The equipment's economic numbers and the articles' descriptions and
  // group texts, each read or made once.
  struct Article {
    std::string name, text;
  };
  woreports::Cached<std::pair<std::string, ULONG>, std::string> economic;
  woreports::Cached<std::pair<ULONG, std::string>, Article> articles;
  const bool byDate = s.order == "Fecha";
  const Picture articlePicture = Picture::Of("@n_9");
  // One past the last index matches no order, so the first row always loads its equipment texts.
  // Rows of one order are adjacent, so later ones reuse them.
  std::size_t shownOrder = orders.size();
  std::string shownKind, shownEconomic;
  const Article* last = nullptr;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    LedgerRow& r = rows[i];
    if (orderOf[i] != shownOrder) {
      shownOrder = orderOf[i];
      const Order& o = orders[shownOrder];
      const std::string kind = text::Clipped(o.kind);
      shownKind = woreports::Cut(o.kind, 10);
      shownEconomic = economic.Get({kind, o.equipment}, [&] { return woreports::EconomicNumber(kind, o.equipment); });
    }
    r.QTEQUIPO = shownKind;
    r.QNECONOMICO = shownEconomic;
    // On the first row last is null, and the test stops there before rows[i - 1] could be read.
    // Afterwards the cache is asked only when the article changes from one row to the next.
    if (last == nullptr || rows[i - 1].QNClave != r.QNClave || rows[i - 1].QAClave != r.QAClave)
      last = &articles.Get({r.QNClave, r.QAClave}, [&] {
        Article a;
        // A line whose article is not on file is still printed, under this text, so its amounts
        // stay in the totals.
        a.name = Fetch(KVL05100::PKID_ARTICULO, {r.QNClave, r.QAClave}) ? woreports::Cut(ART.KVL05103.View(), 40)
                                                                         : std::string("NO DEFINIDO");
        a.text = r.QNClave != 0 ? "(" + Format(r.QNClave, articlePicture) + ") " + a.name
                                : "(" + r.QAClave + ") " + a.name;
        return a;
      });
    r.QNombre = last->name;
    if (byDate) {
      r.QPARAMETRO = r.QFECHA;
      // An order's lines share their date: its text made once for them.
      if (i > 0 && rows[i - 1].QFECHA == r.QFECHA) {
        r.QAPARAMETRO = rows[i - 1].QAPARAMETRO;
        r.QTXTPARAMETRO = rows[i - 1].QTXTPARAMETRO;
      } else {
        r.QAPARAMETRO = std::to_string(r.QFECHA);
        r.QTXTPARAMETRO = LongDate(static_cast<LONG>(r.QFECHA));
      }
    } else if (r.QNClave != 0) {
      r.QPARAMETRO = r.QNClave;
      r.QAPARAMETRO = std::to_string(r.QNClave);
      r.QTXTPARAMETRO = last->text;
    } else {
      // Articles without a number all get 0 here, so only the alphanumeric key in QAPARAMETRO
      // keeps their groups apart.
      r.QPARAMETRO = 0;
      r.QAPARAMETRO = r.QAClave;
      r.QTXTPARAMETRO = last->text;
    }
  }
  // Comes last because orderOf and the comparisons with the previous row depend on the order in
  // which the lines were read.
  woreports::Arrange(rows, data.QIMPRIME);
}

report::ReportRunResult Print(PartsLedger& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<LedgerRow> report;
  // The detail band returned belongs to the report above, so both must stay alive until the queue
  // has been run.
  report::Band& detail = Build(report, data);
  woreports::StampRun(report);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}

}  // namespace kvl::receptions

namespace kvl {

void AuxiliarRefacciones() { receptions::kReport.Run(); }

}  // namespace kvl
