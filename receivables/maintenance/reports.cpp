// The two reports of the receivables upkeep: members of the receivables
// report family without groups (page heading, detail, report footer), each
// closing with its count and, for the review, the sums of its balances.
#include "receivables/maintenance/windows.h"
#include "runtime/core/text.h"
#include "tables/clients.h"

namespace kvl::maintenance {

using report::Column;
using report::Control;
using report::HAlign;
using report::TotalKind;

namespace {

// The name by which NoGeneralText finds the control it hides.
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
  // The caption's box ends at 3000, where the count's box begins; a longer caption needs both
  // moved.
  b.reportFooter.Add(Control::Txt({0, 90, 3000, 150}, caption)).WithFont(Bold7()).Named("TotalRegistros");
  // Totalled as a count, so the getter's value does not affect the figure: rows with folios 120
  // and 7 give 2, not 127.
  b.reportFooter.Add(Control::Str({3000, 90, 600, 150}, std::move(counted), "@n_6", HAlign::Right))
      .Totalled(TotalKind::Count)
      .WithFont(Bold7())
      .Named("Registros");
}

// Serves as the layout's rules callback, which is why it takes headings it does not use.
void NoGeneralText(report::ReportEngine& r, const rcvreports::Headings&) { r.HideControl(kGeneral); }

// A report without groups: one heading line, its closing line in place of
// "TOTAL GENERAL".
rcvreports::Layout UngroupedLayout(const char* procedure) {
  // Callers add their columns and controls to this base. With one heading line, the text that the
  // purge window puts in lines[0] is the whole heading.
  rcvreports::Layout l;
  l.procedure = procedure;
  l.headingLines = 1;
  l.groups = false;
  l.rules = NoGeneralText;
  return l;
}

// The client's key on the detail line, where its number prints (one of them
// is blank), and the closing count line.
void KeyAndCount(rcvreports::Bands& b, report::Getter key, const char* keyName, const char* caption,
                 report::Getter counted) {
  // Shares position 0 and width 600 with the "Cliente" column of both layouts. That column's
  // picture ends in B, which blanks a zero, so a client numbered 0 leaves the place free for its
  // key. Moving or resizing one means doing the same to the other.
  b.detail.Add(Control::Str({0, 10, 600, 150}, std::move(key), "@s6")).Named(keyName);
  CountLine(b, caption, std::move(counted));
}

// Prints a queue through a layout.
template <class Row>
report::ReportRunResult PrintUngrouped(rcvreports::Layout layout, Queue<Row>& rows,
                                       const rcvreports::Headings& headings, report::ReportUi& ui,
                                       report::PrinterDevice& printer, const report::ReportRunSettings& settings,
                                       const rcvreports::RunStamp& stamp) {
  // The grouped report does the printing here too; the layout's groups flag, set false, is what
  // leaves the groups out. The layout is moved in, so each print needs a newly built one.
  rcvreports::GroupedReport<Row> member;
  member.layout = std::move(layout);
  return member.Print(rows, headings, ui, printer, settings, stamp);
}

// A column with an empty caption continues the one on its left: "Concepto" covers the type's
// number and name, "Movimiento" the series and folio. The name's 20 characters match the length to
// which the purge cuts it, so widening it takes a change in both places. Positions are absolute,
// so a wider column pushes against the start of the next: "Concepto" ends at 1200 and the name
// starts at 1250.
rcvreports::Layout ListingLayout() {
  using R = rcvreports::GroupedReport<QIMPRIMEMOV>;
  rcvreports::Layout l = UngroupedLayout("ReporteEliminacion");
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
    // Children and parents are rows alike, so a parent with two children counts as 3, the same
    // figure a deletion adds up as its children plus one.
    KeyAndCount(b, R::Of([](const QIMPRIMEMOV& r) { return std::string(r.QCTEALFA.View()); }), "QCTEALFA",
                "Total de registros a eliminar:", R::Of([](const QIMPRIMEMOV& r) { return r.QFOLIO; }));
  };
  return l;
}

// The two sums run over findings, not clients. If a movement and its client are both stored as 100
// and computed as 80, they are two lines and the totals read 200 and 160. Findings about a type or
// a child's client carry zeros and leave the sums unchanged.
rcvreports::Layout FindingsLayout() {
  using R = rcvreports::GroupedReport<QVERIFICA>;
  rcvreports::Layout l = UngroupedLayout("ReporteVerificaClientes");
  l.columns = {
      {"Cliente", 0, 600, "@n_6B", R::Of([](const QVERIFICA& r) { return r.QCLIENTENUM; }), HAlign::Right},
      {"Descripción", 700, 5600, "@s60", R::Of([](const QVERIFICA& r) { return std::string(r.QDESCRIPCION.View()); })},
      {"Saldo Actual", 6400, 1500, "@n-15.2", R::Of([](const QVERIFICA& r) { return r.QSALDO; }), HAlign::Right,
       TotalKind::Sum, "QSALDO"},
      {"Saldo Calculado", 8000, 1600, "@n-17.2", R::Of([](const QVERIFICA& r) { return r.QSALDO1; }), HAlign::Right,
       TotalKind::Sum, "QSALDO1"},
  };
  l.controls = [](rcvreports::Bands& b, const rcvreports::Headings&) {
    // Counts findings: a client with three of them adds 3.
    KeyAndCount(b, R::Of([](const QVERIFICA& r) { return std::string(r.QCLIENTE.View()); }), "QCLIENTE",
                "Total de inconsistencias encontradas:", R::Of([](const QVERIFICA& r) { return r.QCLIENTENUM; }));
  };
  return l;
}

}  // namespace

// One listing per thread, created at the first call and kept until the thread ends. The window's
// fill and the report's print meet only through it, so both have to run on the same thread.
PurgeData& PurgeListing() {
  thread_local PurgeData data;
  return data;
}

// Held per thread in the same way, for the findings report.
ReviewData& ReviewFindings() {
  thread_local ReviewData data;
  return data;
}

// Replaces the rows of an earlier run but leaves the headings, which the window sets just before
// printing. Order is kept, so children stay ahead of their parent as the purge lists them.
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
    // Zero prints as blank through the column's B picture. That covers a parent without a due date
    // and also one due on the process date itself; one due ten days earlier shows 10.
    q.QDIAS = r.days;
    data.rows.Add(q);
  }
}

// Like FillListing, it empties the rows first and does not touch the headings.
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

// The bars separate the lines of the message box. With 18 kept parents it names 15 and ends with
// "y 3 más."; with exactly 15 there is no closing line. An empty list gives the heading alone, so
// the caller checks for that first.
std::string KeptText(const std::vector<PurgeRow>& kept) {
  constexpr std::size_t kShown = 15;
  std::string text = kKeptHeading;
  for (std::size_t i = 0; i < kept.size() && i < kShown; ++i) text += "|" + KeptLine(kept[i]);
  // The sizes are unsigned, so the subtraction is made only once the list is known to be longer
  // than kShown.
  if (kept.size() > kShown) text += "|y " + std::to_string(kept.size() - kShown) + " más.";
  return text;
}

report::ReportRunResult PrintListing(PurgeData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                     const report::ReportRunSettings& settings, const rcvreports::RunStamp& stamp) {
  return PrintUngrouped(ListingLayout(), data.rows, data.headings, ui, printer, settings, stamp);
}

report::ReportRunResult PrintFindings(ReviewData& data, report::ReportUi& ui, report::PrinterDevice& printer,
                                      const report::ReportRunSettings& settings, const rcvreports::RunStamp& stamp) {
  return PrintUngrouped(FindingsLayout(), data.rows, data.headings, ui, printer, settings, stamp);
}

}  // namespace kvl::maintenance

namespace kvl {

namespace {
// Hands over the function PurgeListing, not the data it returns, because this object is built once
// while the data belongs to each thread. The name repeats the procedure given to ListingLayout.
const rcvreports::MemberProcedure kListingReport{
    "ReporteEliminacion", rcvreports::PrintOf(maintenance::PurgeListing, maintenance::PrintListing)};
const rcvreports::MemberProcedure kFindingsReport{
    "ReporteVerificaClientes", rcvreports::PrintOf(maintenance::ReviewFindings, maintenance::PrintFindings)};
}  // namespace

// Prints whatever the calling thread's listing holds, so FillListing and the headings have to come
// first.
void ReporteEliminacion() { kListingReport.Run(); }
void ReporteVerificaClientes() { kFindingsReport.Run(); }

}  // namespace kvl
