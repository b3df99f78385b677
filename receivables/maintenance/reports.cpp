// The two reports of the receivables upkeep: members of the receivables
// report family without groups (page heading, detail, report footer), each
// closing with its count and, for the review, the sums of its balances.
#include "receivables/kvlcar.h"
#include "receivables/maintenance/windows.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "tables/clients.h"

namespace kvl::maintenance {

using report::Column;
using report::Control;
using report::HAlign;
using report::TotalKind;

namespace {

constexpr const char* kGeneral = "TOTALGENERAL";

report::Font Bold7() {
  report::Font f;
  f.size = 7;
  f.weight = 700;
  return f;
}

// The closing line of a report without groups: its caption and the count of
// the rows printed, in place of "TOTAL GENERAL".
void CountLine(rcvreports::Bands& b, const char* caption, report::Getter counted) {
  b.reportFooter.Add(Control::Txt({0, 90, 3000, 150}, caption)).WithFont(Bold7()).Named("TotalRegistros");
  b.reportFooter.Add(Control::Str({3000, 90, 600, 150}, std::move(counted), "@n_6", HAlign::Right))
      .Totalled(TotalKind::Count)
      .WithFont(Bold7())
      .Named("Registros");
}

void NoGeneralText(report::ReportEngine& r, const rcvreports::Headings&) { r.HideControl(kGeneral); }

rcvreports::Layout ListingLayout() {
  using R = rcvreports::GroupedReport<QIMPRIMEMOV>;
  rcvreports::Layout l;
  l.procedure = "ReporteEliminacion";
  l.headingLines = 1;
  l.groups = false;
  // The amount is widened past its picture of 13 characters so that every
  // amount of its field prints; "Días" shows a difference of any size.
  l.columns = {
      {"Cliente", 0, 600, "@n_6b", R::Of([](const QIMPRIMEMOV& r) { return r.QCTENUM; }), HAlign::Right},
      {"Concepto", 700, 500, "@n_3", R::Of([](const QIMPRIMEMOV& r) { return r.QCLAVE1; })},
      {"", 1250, 1900, "@s20", R::Of([](const QIMPRIMEMOV& r) { return std::string(r.QCONCEPTO.View()); })},
      {"Movimiento", 3250, 560, "@s4", R::Of([](const QIMPRIMEMOV& r) { return std::string(r.QSERIE.View()); })},
      {"", 3850, 450, "@n_6B", R::Of([](const QIMPRIMEMOV& r) { return r.QFOLIO; }), HAlign::Right},
      {"F.Operación", 4400, 650, "@d06", R::Of([](const QIMPRIMEMOV& r) { return r.QFOPER; })},
      {"Días", 5150, 500, "@n-7B", R::Of([](const QIMPRIMEMOV& r) { return r.QDIAS; }), HAlign::Right},
      {"Descripción", 5750, 1900, "@s20", R::Of([](const QIMPRIMEMOV& r) { return std::string(r.QDESCRIP.View()); })},
      {"Importe", 7750, 1100, "@n-15.2b", R::Of([](const QIMPRIMEMOV& r) { return r.QIMPORTE; }), HAlign::Right},
  };
  l.controls = [](rcvreports::Bands& b, const rcvreports::Headings&) {
    // The key prints where the number does: one of them is blank.
    b.detail.Add(Control::Str({0, 10, 600, 150}, R::Of([](const QIMPRIMEMOV& r) {
                                return std::string(r.QCTEALFA.View());
                              }),
                              "@s6"))
        .Named("QCTEALFA");
    CountLine(b, "Total de registros a eliminar:", R::Of([](const QIMPRIMEMOV& r) { return r.QFOLIO; }));
  };
  l.rules = NoGeneralText;
  return l;
}

rcvreports::Layout FindingsLayout() {
  using R = rcvreports::GroupedReport<QVERIFICA>;
  rcvreports::Layout l;
  l.procedure = "ReporteVerificaClientes";
  l.headingLines = 1;
  l.groups = false;
  l.columns = {
      {"Cliente", 0, 600, "@n_6B", R::Of([](const QVERIFICA& r) { return r.QCLIENTENUM; }), HAlign::Right},
      {"Descripción", 700, 5600, "@s60", R::Of([](const QVERIFICA& r) { return std::string(r.QDESCRIPCION.View()); })},
      {"Saldo Actual", 6400, 1500, "@n-15.2", R::Of([](const QVERIFICA& r) { return r.QSALDO; }), HAlign::Right,
       TotalKind::Sum, "QSALDO"},
      {"Saldo Calculado", 8000, 1600, "@n-17.2", R::Of([](const QVERIFICA& r) { return r.QSALDO1; }), HAlign::Right,
       TotalKind::Sum, "QSALDO1"},
  };
  l.controls = [](rcvreports::Bands& b, const rcvreports::Headings&) {
    b.detail.Add(Control::Str({0, 10, 600, 150}, R::Of([](const QVERIFICA& r) {
                                return std::string(r.QCLIENTE.View());
                              }),
                              "@s6"))
        .Named("QCLIENTE");
    CountLine(b, "Total de inconsistencias encontradas:",
                         R::Of([](const QVERIFICA& r) { return r.QCLIENTENUM; }));
  };
  l.rules = NoGeneralText;
  return l;
}

}  // namespace

PurgeData& PurgeListing() {
  thread_local PurgeData data;
  return data;
}

ReviewData& ReviewFindings() {
  thread_local ReviewData data;
  return data;
}

void FillListing(const std::vector<PurgeRow>& rows, PurgeData& data) {
  data.rows.Free();
  for (const PurgeRow& r : rows) {
    QIMPRIMEMOV q;
    q.QCLAVE1 = r.type;
    q.QCTENUM = r.client;
    q.QCTEALFA = r.key;
    q.QCONCEPTO = r.typeName;
    q.QSERIE = r.series;
    q.QFOLIO = r.folio;
    q.QFOPER = r.date;
    q.QDESCRIP = r.description;
    q.QIMPORTE = r.amount;
    q.QDIAS = r.days;
    data.rows.Add(q);
  }
}

void FillFindings(const std::vector<Finding>& findings, ReviewData& data) {
  data.rows.Free();
  for (const Finding& f : findings) {
    QVERIFICA q;
    q.QCLIENTENUM = f.client;
    q.QCLIENTE = f.key;
    q.QDESCRIPCION = f.text;
    q.QSALDO = f.stored;
    q.QSALDO1 = f.computed;
    data.rows.Add(q);
  }
}

std::string KeptText(const std::vector<PurgeRow>& kept) {
  constexpr std::size_t kShown = 15;
  std::string text = kKeptHeading;
  for (std::size_t i = 0; i < kept.size() && i < kShown; ++i) text += "|" + KeptLine(kept[i]);
  if (kept.size() > kShown) text += "|y " + std::to_string(kept.size() - kShown) + " más.";
  return text;
}

report::ReportRunResult PrintListing(PurgeData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                     const report::ReportRunSettings& settings, const rcvreports::RunStamp& stamp) {
  rcvreports::GroupedReport<QIMPRIMEMOV> member;
  member.layout = ListingLayout();
  return member.Print(data.rows, data.headings, ui, printer, settings, stamp);
}

report::ReportRunResult PrintFindings(ReviewData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                      const report::ReportRunSettings& settings, const rcvreports::RunStamp& stamp) {
  rcvreports::GroupedReport<QVERIFICA> member;
  member.layout = FindingsLayout();
  return member.Print(data.rows, data.headings, ui, printer, settings, stamp);
}

}  // namespace kvl::maintenance

namespace kvl {

namespace {
const report::ReportProcedure kListingReport{
    "ReporteEliminacion", [] { return KvlCarLoad().GlobalErrors(); },
    [](report::ReportUi& ui, report::PrinterDevice& printer) {
      const OpenTables open({Access::KVL00100});
      return maintenance::PrintListing(maintenance::PurgeListing(), ui, printer, kListingReport.Settings(),
                                       rcvreports::Now());
    }};
const report::ReportProcedure kFindingsReport{
    "ReporteVerificaClientes", [] { return KvlCarLoad().GlobalErrors(); },
    [](report::ReportUi& ui, report::PrinterDevice& printer) {
      const OpenTables open({Access::KVL00100});
      return maintenance::PrintFindings(maintenance::ReviewFindings(), ui, printer, kFindingsReport.Settings(),
                                        rcvreports::Now());
    }};
}  // namespace

void ReporteEliminacion() { kListingReport.Run(); }
void ReporteVerificaClientes() { kFindingsReport.Run(); }

}  // namespace kvl
