/*
 * Builds one comparison row per driver and lays the rows out as a printed report. Fill collects
 * the employed drivers first, then takes for each the computed amounts from the withholding module
 * and adds up what his settlements withheld. The rows wait in a TaxData that belongs to the
 * thread, and RepdeImpuestos prints whatever that thread's copy holds, so Fill has to run first
 * and on the same thread. Build makes the page from a single column table shared by captions,
 * values and totals, and Print runs it over the rows.
 */
#include "traffic/settlements/tax_relation.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/report_page.h"
#include "traffic/settings.h"
#include "traffic/settlements/withholdings.h"

namespace kvl::taxrelation {

namespace {

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// Computed minus withheld, so a positive figure means too little was withheld: 500.00 computed
// against 450.00 withheld gives 50.00. Row calls it while the withheld sums are still 0, and Fill
// must call it again once they are added up.
void Differences(TaxRow& r) {
  r.QDIFIMSS = Number(r.QIMSSCAL) - Number(r.QIMSSRET);
  r.QDIFINFO = Number(r.QINFOCAL) - Number(r.QINFORET);
}

// The row of the driver in `driver` over his period, the settlements' sums
// still 0.
TaxRow Row(const KVL03000& settings, const KVL03600& driver, const std::vector<KVL07510>& rates, LONG first, LONG last,
           LONG months) {
  TaxRow r;
  r.QOPER = driver.KVL03601;
  r.QNOMBRE = Clipped(driver.KVL03402.View());
  // KVL03613 stands in when KVL03612 is blank.
  r.QRFC = Clipped(text::Clip(driver.KVL03612.View()).empty() ? driver.KVL03613.View() : driver.KVL03612.View());
  r.QIMSS = Clipped(driver.KVL03614.View());
  const settlements::withholdings::RelationAmounts computed =
      settlements::withholdings::Relation(settings, driver, rates, first, last, months);
  r.QIMPORTE = computed.base;
  r.QIMSSCAL = computed.imss;
  r.QINFOCAL = computed.infonavit;
  Differences(r);
  return r;
}

}  // namespace

TaxData& Data() {
  // One copy per thread: rows filled on one thread are not seen by a report run on another.
  thread_local TaxData data;
  return data;
}

int MonthNumber(std::string_view name) {
  const std::string_view n = text::Clip(name);
  // The comparison is exact, including case and the leading capital. The loop index starts at 0,
  // hence the + 1: "Marzo" is found at 2 and gives 3.
  for (int i = 0; i < 12; ++i)
    if (n == kMonths[i]) return i + 1;
  return 0;
}

std::pair<LONG, LONG> Period(const Selection& s) {
  // Both days belong to the period: February to March 2024 runs from 1 February to 31 March. The
  // order of the months is not checked here; the dialog does that before it calls Fill.
  return {Date(s.monthFrom, 1, s.year), Date(s.monthTo, DaysInMonth(s.year, s.monthTo), s.year)};
}

std::string Heading(const Selection& s) {
  const auto [first, last] = Period(s);
  std::string h = "Relación de Impuestos,";
  // A bound of 0 is no driver number, so the heading puts words in its place.
  h += s.driverFrom != 0 ? " del Operador" + Format(s.driverFrom, Picture::Of("@n_3")) : " del Operador Inicial";
  h += s.driverTo != 0 ? " al " + Format(s.driverTo, Picture::Of("@n_3")) + "," : " al Final,";
  h += " (" + Format(first, Picture::Of("@d06")) + "-" + Format(last, Picture::Of("@d06")) + ")";
  return h;
}

void Fill(const Selection& s, TaxData& data) {
  data.ENCAB = Heading(s);
  data.QIMPUESTOS.Free();
  const auto [first, last] = Period(s);
  // Both end months count: March to May is 5 - 3 + 1 = 3. Every driver gets this same count,
  // whatever part of the period he was employed.
  const LONG months = s.monthTo - s.monthFrom + 1;
  KVL03000 settings{};
  if (ReadTrafficSettings()) settings = CTRA;
  const std::vector<KVL07510> rates = settlements::withholdings::WorkerRates();
  // The drivers employed in the period, read by id; then each one's
  // settlements by the driver key.
  struct Employed {
    // A copy of the whole record, because the shared buffer TOPE is overwritten by the next read
    // of the scan.
    KVL03600 driver;
    LONG first, last;
  };
  std::vector<Employed> employed;
  FileManager& drivers = *Access::KVL03600;
  drivers.ClearBuffer();
  // The starting id is put in the cleared buffer before SetAt, which positions the scan by it; 0
  // starts from the lowest id.
  TOPE.KVL03601 = s.driverFrom;
  if (drivers.SetAt(KVL03600::PKID_OPERADOR) == Level::Benign)
    while (drivers.TryNext() == Level::Benign) {
      // The scan runs in id order, so the first id past the limit ends it.
      if (s.driverTo != 0 && TOPE.KVL03601 > s.driverTo) break;
      const LONG hired = TOPE.KVL03628, left = TOPE.KVL03630;
      // Keeps a driver whose employment touches the period by even one day: hired on its last day
      // or gone on its first still counts. A leave date of 0 means he has not left, so it must be
      // tested before the comparison.
      if (hired > last || (left != 0 && left < first)) continue;
      // Narrows the period to his employment: for 1 March to 31 May, a driver hired on 10 April
      // and still employed gets 10 April to 31 May.
      employed.push_back({TOPE, std::max(first, hired), left != 0 && left < last ? left : last});
    }
  for (const Employed& e : employed) {
    TaxRow r = Row(settings, e.driver, rates, e.first, e.last, months);
    ReadEqual(*Access::KVL03900, KVL03900::FKID_OPERADOR, 1, [&] { LIQ.KVL03902 = e.driver.KVL03601; }, [&] {
      const LONG end = static_cast<LONG>(LIQ.KVL03914);
      // Open settlements have KVL03912 at 0 and are passed over. The end date alone decides, and
      // the amounts are taken whole: one running from 25 March to 5 April belongs entirely to
      // April's relation.
      if (LIQ.KVL03912 != 0 && end >= e.first && end <= e.last) {
        r.QCOMISION += LIQ.KVL03904;
        r.QISSS += LIQ.KVL03909;
        r.QIMSSRET += LIQ.KVL03910;
        r.QINFORET += LIQ.KVL03911;
      }
      return true;
    });
    Differences(r);
    data.QIMPUESTOS.AddOrdered(r, &TaxRow::QOPER);
  }
  data.QIMPUESTOS.Pointer();
}

namespace {

template <class F>
report::Getter Of(F f) {
  return report::Report<TaxRow>::Field(f);
}

constexpr const char* kName = "RepdeImpuestos";

// Data() is called inside the function, when the report runs, so it is the printing thread's rows
// that are taken.
const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

// Where the amounts print: the base, the commission and ISSS, then the
// computed, withheld and difference of IMSS and of INFONAVIT.
constexpr report::Units kBase = 4660, kAmount = 600, kNarrow = 520, kImssAt = kBase + kNarrow + 2 * kAmount,
                        kGroup = 630, kDifference = 530, kInfoAt = kImssAt + 2 * kGroup + kDifference;

// The IMSS group starts at 4660 + 520 + 2 * 600 = 6380 and is 2 * 630 + 530 = 1790 wide, which
// puts INFONAVIT at 8170. Captions, values and totals all come from this table, so a column moved
// here moves in all three.
std::vector<report::Column> Columns() {
  using report::HAlign;
  using report::TotalKind;
  // An amount column; its total named after its field.
  const auto amount = [](const char* caption, report::Units x, report::Units w, const char* picture, auto field,
                         const char* total) {
    // An empty total name turns the sum off for that column.
    return report::Column{caption, x, w, picture, Of([field](const TaxRow& r) { return r.*field; }), HAlign::Right,
                          *total ? TotalKind::Sum : TotalKind::None, total, 1};
  };
  // Cuts to the width of the column's picture before trimming, so a 60-character name prints its
  // first 50.
  const auto cut = [](auto field, std::size_t n) {
    return Of([field, n](const TaxRow& r) { return Clipped(text::Truncate((r.*field).View(), n)); });
  };
  return {
      {"Operador", 40, 400, "n_6", Of([](const TaxRow& r) { return r.QOPER; }), HAlign::Right, TotalKind::None, "", 1,
       HAlign::Left},
      {"", 460, 2440, "s50", cut(&TaxRow::QNOMBRE, 50)},
      {"Reg. Fed. Cont.", 2920, 980, "s18", cut(&TaxRow::QRFC, 18), HAlign::Left, TotalKind::None, "", 1},
      {"# Afil. IMSS", 3920, 720, "s15", cut(&TaxRow::QIMSS, 15), HAlign::Left, TotalKind::None, "", 1},
      amount("S.D.I.", kBase, kNarrow, "n-10.2", &TaxRow::QIMPORTE, "TotalQIMPORTE"),
      amount("Comisión", kBase + kNarrow, kAmount, "n-13.2", &TaxRow::QCOMISION, "TotalQCOMISION"),
      amount("ISSS", kBase + kNarrow + kAmount, kAmount, "n-13.2", &TaxRow::QISSS, "TotalQISSS"),
      amount("Calculado", kImssAt, kGroup, "n-13.2", &TaxRow::QIMSSCAL, "TotalQIMSSCAL"),
      amount("Acumulado", kImssAt + kGroup, kGroup, "n-13.2", &TaxRow::QIMSSRET, "TotalQIMSSRET"),
      amount("Dif.", kImssAt + 2 * kGroup, kDifference, "n-10.2", &TaxRow::QDIFIMSS, "TotalQDIFIMSS"),
      amount("Calculado", kInfoAt, kGroup, "n-13.2", &TaxRow::QINFOCAL, "TotalQINFOCAL"),
      amount("Acumulado", kInfoAt + kGroup, kGroup, "n-13.2", &TaxRow::QINFORET, "TotalQINFORET"),
      amount("Dif.", kInfoAt + 2 * kGroup, kDifference, "n-10.2", &TaxRow::QDIFINFO, "TotalQDIFINFO"),
  };
}

}  // namespace

report::Band& Build(report::Report<TaxRow>& report, const TaxData& data) {
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB.View()));
  page.below = 480;
  // The width returned here sizes the captions box, the detail values and the footer line, so the
  // page has to be built before them.
  const report::Units w = traffic::BuildRunPage(report, page);
  report::Band& header = report.PageHeader();
  const report::Units top = traffic::kBelowHeadings;
  header.Add(report::Control::Frame({0, top, w, 440})).Named("CaptionsBox");
  const report::Font bold = ReportFont(6, true);
  // The captions over the IMSS and INFONAVIT columns, a size smaller to
  // stay within them.
  for (const auto& [x, caption, name] : {std::tuple{kImssAt, "- - - - - - - - - - IMSS - - - - - - - - - -", "CaptionIMSS"},
                                         std::tuple{kInfoAt, "- - - - - - - - INFONAVIT - - - - - - - -", "CaptionINFONAVIT"}})
    header.Add(report::Control::Txt({x, top + 50, 2 * kGroup + kDifference, 130}, caption, report::HAlign::Centre)
                   .WithFont(ReportFont(5, true))
                   .Named(name));
  // The row at top + 230 clears the group captions, which end at top + 50 + 130 = top + 180.
  report::AddCaptions(header, Columns(), {{.y = top + 40, .font = bold}, {.y = top + 230, .font = bold}});

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(6));
  report::AddValues(detail, Columns(), {.y = 20, .within = w});
  // The band was added with height 0, so it is fitted once its values are in it.
  report::FitHeight(detail);

  report::Band& footer = report.ReportFooter();
  footer.SetFont(ReportFont(6, true));
  footer.Add(report::Control::HLine(0, 20, w));
  footer.Add(report::Control::Txt({2920, 60, 900, 150}, "Totales:"));
  // The sums in a picture wide enough for a run's total, under their columns.
  std::vector<report::Column> sums = Columns();
  // Changes this copy of the columns; the detail keeps its own narrower pictures.
  for (report::Column& c : sums) c.picture = "n-14.2";
  report::AddTotals(footer, sums, {.y = 60, .h = 150});
  report::FitHeight(footer);
  return detail;
}

report::ReportRunResult Print(TaxData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<TaxRow> report;
  // The band belongs to the local report, so the reference is good only while that report lives.
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QIMPUESTOS, ui, printer, kReport.Settings());
}

}  // namespace kvl::taxrelation

namespace kvl {

void RepdeImpuestos() { taxrelation::kReport.Run(); }

}  // namespace kvl
