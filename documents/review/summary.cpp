/*
 * Builds the rows of a client-by-client document summary and prints them. Work on a document comes
 * in two stages: Gather copies what it needs out of the shared record buffers, and Complete looks
 * up the names, which Fill leaves until the page's lock is released. Fill filters the scanned
 * documents and puts their rows in sorted place; Print lays out the report and runs it over those
 * rows. Rows, titles and texts must be in Data() before ConcentradoCartas is called, since the
 * report reads them from there.
 */
#include "documents/review/summary.h"

#include <map>
#include <memory>
#include <vector>

#include "common/catalog/list_report.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/posting/posting.h"
#include "documents/review/scan.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "runtime/report/windows.h"
#include "runtime/ui/registry.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"

namespace kvl::summary {

namespace {

using formats::Caption;
using formats::RowField;
using formats::RowWrapped;
using report::HAlign;

// A stored rate of zero counts as 1, so an amount without a rate passes unchanged instead of
// turning into zero: 500.00 stays 500.00, while at a rate of 18.50 it becomes 9,250.00.
Number RateOrOne() {
  const Number rate = MDOC.KVL02812;
  return rate.IsZero() ? Number(1) : rate;
}

// City 0 gives an empty name without a look-up, and Complete takes an empty name as still to be
// filled.
std::string CityName(ULONG city) { return city == 0 ? std::string() : text::Clipped(BuscaDescripcion(city, "KVL01200")); }

// The client that pays the document in MDOC (its waybill data in CPOR).
posting::Client Payer(bool hasWaybill) {
  // Only the buffers are read here, so with hasWaybill true CPOR must already hold the record of
  // the document in MDOC; without it the document's own client pays.
  const posting::Client document{MDOC.KVL02803, text::Clipped(MDOC.KVL02803A.View())};
  return hasWaybill ? posting::PayingClient(CPOR.KVL02847.View(), document, {CPOR.KVL02833, text::Clipped(CPOR.KVL02833A.View())},
                                            {CPOR.KVL02834, text::Clipped(CPOR.KVL02834A.View())}, posting::OtherPayer::Destination)
                    : document;
}

// What the entry of the document in MDOC reads without showing anything:
// the entry's own values, the paying client's record, the cities of the
// party headers and the route of the waybill data. These reads may share a
// read lock; the names of the cities and states (whose look-ups may show a
// message) are read when the entry is completed.
struct Gathered {
  SummaryEntry e;
  bool clientFound = false;
  KVL00100 client{};
  ULONG origin = 0, destination = 0;  // the party headers' cities
  ULONG route = 0;                    // of the waybill data
};

// Expects MDOC, and CPOR when hasWaybill is true, to be loaded, and overwrites the CTE and ENCA
// buffers. The client's record is copied into the result because the next document's fetch
// replaces CTE before Complete runs.
Gathered Gather(bool hasWaybill) {
  Gathered g;
  SummaryEntry& e = g.e;
  const posting::Client payer = Payer(hasWaybill);
  e.QNCTE = payer.number;
  e.QACTE = payer.key;
  Access::KVL00100->ClearBuffer();
  CTE.KVL00101 = e.QNCTE;
  CTE.KVL00101A = e.QACTE.View();
  g.clientFound = Access::KVL00100->TryFetch(KVL00100::PKCLAVE) == Level::Benign;
  if (g.clientFound) g.client = CTE;
  // The first callback sets type and folio, the two key fields to match; the second sees each
  // header found and goes on to the next. If two headers had the same kind, the later one read
  // would win.
  ReadEqual(*Access::KVL02840, KVL02840::FKID_DOCUMENTO, 2, [] {
    ENCA.KVL02841 = MDOC.KVL02801.View();
    ENCA.KVL02842 = MDOC.KVL02802;
  }, [&g] {
    const std::string kind = text::Clipped(ENCA.KVL02843.View());
    if (kind == "Origen") g.origin = ENCA.KVL02858;
    if (kind == "Destino") g.destination = ENCA.KVL02858;
    return true;
  });
  // Without waybill data CPOR does not belong to this document, so the route stays 0 and Complete
  // skips the route look-up.
  if (hasWaybill) g.route = CPOR.KVL02844;
  e.QTDOCTO = MDOC.KVL02801.View();
  e.QFOLIO = MDOC.KVL02802;
  e.QFOPER = MDOC.KVL02805;
  const Number rate = RateOrOne();
  // The second field is taken off before the rate is applied: 1,000.00 less 100.00 at a rate of
  // 18.50 gives 16,650.00.
  e.QSUBTOTAL = (Number(MDOC.KVL02821) - Number(MDOC.KVL02822)) * rate;
  e.QOCARGOS = posting::ConceptSum();
  e.QIMPUESTOS = (Number(MDOC.KVL02823) + Number(MDOC.KVL02824)) * rate;
  // Taken as stored, with no rate applied, and zero when the document has no waybill data.
  e.QRETENCION = hasWaybill ? Number(CPOR.KVL02846) : Number();
  e.QTOTAL = Number(MDOC.KVL02825) * rate;
  // The value the report breaks on: client number 125 gives "125", and a client with number 0 is
  // told apart by its key.
  e.QORDEN = payer.number != 0 ? std::to_string(payer.number) : payer.key;
  return g;
}

// The entry with the client's name and address and the places' names.
SummaryEntry Complete(const Gathered& g, Places places) {
  // Works from the copy in g and not from MDOC, CPOR or CTE, so it can run after those buffers
  // have moved on to other documents. A client that was not found gets the "undefined" name and
  // blank address lines.
  SummaryEntry e = g.e;
  if (!g.clientFound) {
    e.QNOMBRE = kUndefined;
  } else {
    const KVL00100& c = g.client;
    e.QNOMBRE = c.KVL00102.View();
    e.QDIRECCION1 = c.KVL00106.View();
    e.QDIRECCION2 = c.KVL00107.View();
    e.QDIRECCION3 = c.KVL00108.View();
    std::string line;
    // With 1234 in KVL00112, city "Puebla" and state "Puebla" the line becomes "01234-Puebla
    // Puebla". The number is printed only together with a city; with a state alone the line begins
    // with the separating blank.
    if (c.KVL00109 != 0) line = Format(c.KVL00112, Picture::Of("@n05")) + "-" + CityName(c.KVL00109);
    if (c.KVL00110 != 0) line = text::Clipped(line) + " " + text::Clipped(BuscaDescripcion(c.KVL00110, "KVL01300"));
    e.QDIRECCION4 = line;
  }
  std::string origin, destination;
  if (places == Places::RouteHeaders && g.route != 0) {
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = g.route;
    if (Access::KVL03400->TryFetch(KVL03400::PKID_RUTA) == Level::Benign) {
      origin = CityName(RUTA.KVL03403);
      destination = CityName(RUTA.KVL03404);
    }
  }
  // Each name falls back on its own, so a route that gives only the origin still takes the
  // destination from the party header.
  if (origin.empty()) origin = CityName(g.origin);
  if (destination.empty()) destination = CityName(g.destination);
  e.QORIGEN = origin;
  e.QDESTINO = destination;
  return e;
}

template <class F>
report::Getter Of(F f) {
  return report::Report<SummaryEntry>::Field(f);
}

report::Getter Text(Str<80> SummaryEntry::*field) {
  return Of([field](const SummaryEntry& r) { return text::Clipped((r.*field).View()); });
}

// The run's values for the page bands.
thread_local const SummaryData* printing = nullptr;

// The getter ignores the row it is passed and looks at printing when it is called, not when it is
// made; while no run is set it yields an empty string.
report::Getter Run(std::function<std::string(const SummaryData&)> f) {
  return [f](const void*) { return report::Value(printing ? f(*printing) : std::string()); };
}

}  // namespace

// Each thread gets its own instance, made at its first call and kept until the thread ends, so
// what one thread fills another cannot print.
SummaryData& Data() {
  thread_local SummaryData data;
  return data;
}

// Runs both stages at once, so it should not be called under a read lock: the name look-ups in
// Complete may show a message.
SummaryEntry Entry(bool hasWaybill, summary::Places places) { return Complete(Gather(hasWaybill), places); }

void Add(Queue<SummaryEntry>& rows, const SummaryEntry& e, Order order) {
  // Both orders start with the client's number and key, which keeps a client's rows together for
  // the report's break. Within a client, folio 10 of 5 May comes before folio 12 of 4 May by
  // document, but after it by date, if the type is the same.
  if (order == Order::Date)
    rows.AddOrdered(e, &SummaryEntry::QNCTE, &SummaryEntry::QACTE, &SummaryEntry::QFOPER, &SummaryEntry::QTDOCTO,
                    &SummaryEntry::QFOLIO);
  else
    rows.AddOrdered(e, &SummaryEntry::QNCTE, &SummaryEntry::QACTE, &SummaryEntry::QTDOCTO, &SummaryEntry::QFOLIO);
}

// For each document the scan callback tests type and client, then gathers; the second callback
// completes the page's entries and adds them. The titles and texts in data are left alone, so the
// caller sets those itself.
void Fill(const Selection& s, SummaryData& data) {
  data.QRELACION.Free();
  std::map<std::string, bool> summarised;  // by folded type code
  const std::string keyFrom = text::Clipped(s.keyFrom), keyTo = text::Clipped(s.keyTo);
  // The documents and what their entries read come a page at a time under
  // one read lock; the entries are completed and added after it. The rows
  // take their place by client and document (a document's key ends both
  // orders, so no two rows tie), so the documents are read by date.
  std::vector<Gathered> page;
  review::ScanDocuments(s.dateFrom, s.dateTo, false, review::ScanOrder::Date,
                        {Access::KVL02100, Access::KVL02830, Access::KVL00100, Access::KVL02840, Access::KVL02820}, [&] {
    // The scan is asked for all documents, not just the open ones, so this condition has to be
    // tested here.
    if (MDOC.KVL02831 != 0) return;
    // Folding lets codes that differ only in case share one entry of the map. A type that is not
    // found is remembered as not flagged, so it too is fetched only once.
    const std::string code = text::Fold(text::Clip(MDOC.KVL02801.View()));
    auto known = summarised.find(code);
    if (known == summarised.end()) {
      Access::KVL02100->ClearBuffer();
      TDOC.KVL02101 = MDOC.KVL02801.View();
      const bool flagged =
          Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign && TDOC.KVL02119 != 0;
      known = summarised.emplace(code, flagged).first;
    }
    if (!known->second) return;
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = MDOC.KVL02801.View();
    CPOR.KVL02832 = MDOC.KVL02802;
    // This result decides whether CPOR may be used; the fetched record must stay in the buffer
    // until Gather has run below.
    const bool hasWaybill = Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO) == Level::Benign;
    const posting::Client payer = Payer(hasWaybill);
    // The bounds are inclusive: from 10 to 20 keeps clients 10 and 20 and drops 9 and 21. A payer
    // known only by key has number 0, so a lower number bound drops it.
    if (s.clientFrom != 0 && s.clientFrom > payer.number) return;
    if (!keyFrom.empty() && text::CompareClipped(keyFrom, payer.key) > 0) return;
    if (s.clientTo != 0 && s.clientTo < payer.number) return;
    if (!keyTo.empty() && text::CompareClipped(keyTo, payer.key) < 0) return;
    page.push_back(Gather(hasWaybill));
  }, [&] {
    // The page is cleared after its rows are added; otherwise the next page would add them a
    // second time.
    for (const Gathered& g : page) Add(data.QRELACION, Complete(g, Places::Headers), s.order);
    page.clear();
  });
  data.QRELACION.Pointer();
}

std::string Title(Order order) {
  return std::string("Concentrado de Documentos ordenado por ") + (order == Order::Date ? "Fecha" : "Documento");
}

std::string DatesLine(LONG from, LONG to) {
  return "( " + Format(from, Picture::Of("@d06")) + " - " + Format(to, Picture::Of("@d06")) + " )";
}

// Reads the first record of the settings. If there is none, the buffer is cleared again, so both
// texts come out blank and not as leftovers of an earlier read.
void ReadTexts(SummaryData& data) {
  FileManager& settings = *Access::KVL02000;
  const OpenTables open({&settings});
  settings.ClearBuffer();
  settings.Set();
  if (settings.TryNext() != Level::Benign) settings.ClearBuffer();
  data.ENCABEZADO = text::Clipped(CVTA.KVL02022.View());
  data.PIE = text::Clipped(CVTA.KVL02023.View());
}

bool SaveText(storage::FieldName field, std::string_view value) {
  FileManager& settings = *Access::KVL02000;
  const OpenTables open({&settings});
  Transaction t({&settings}, 1);
  if (!t.Begun()) return false;
  settings.ClearBuffer();
  settings.Set();
  bool stored = true;
  // With no settings record yet, a cleared one is inserted below with just this text filled in.
  if (settings.TryNext() != Level::Benign) {
    settings.ClearBuffer();
    stored = false;
  }
  // A reference into the record buffer, so the assignment changes the record about to be written.
  // Any field other than KVL02022 is taken as the footer.
  auto& text = std::string_view(field.label()) == KVL02000::F::KVL02022.label() ? CVTA.KVL02022 : CVTA.KVL02023;
  text = value;
  if ((stored ? settings.TryUpdate() : settings.TryInsert()) != Level::Benign) {
    t.Rollback();
    return false;
  }
  return t.Commit() == Level::Benign;
}

namespace {

constexpr const char* kName = "ConcentradoCartas";

report::Getter Amount(Decimal<15, 2> SummaryEntry::*field) {
  return Of([field](const SummaryEntry& r) { return r.*field; });
}

// The columns across the body: the document, its date and places, then its
// amounts, each summed in the client's footing.
const std::vector<report::Column>& Columns() {
  // Built once, at the first call. Build uses this one list for captions, detail values and
  // totals, so moving a column here moves all three together.
  static const std::vector<report::Column> columns = [] {
    // The amount columns start 1000 units apart and are 930 wide, which leaves a gap of 70; the
    // last one ends at 9980, inside the body's 10000.
    constexpr report::Units money = 930;
    const auto amount = [&](const char* caption, report::Units x, Decimal<15, 2> SummaryEntry::*field,
                            const char* total) {
      return report::Column{caption, x, money, "n-14.2", Amount(field), HAlign::Right, report::TotalKind::Sum, total};
    };
    const auto place = [](const char* caption, report::Units x, Str<40> SummaryEntry::*field) {
      // The row keeps up to 40 characters of a place; the cut at 30 matches the column's "s30"
      // picture.
      return report::Column{caption, x, 1750, "s30",
                            Of([field](const SummaryEntry& r) { return text::Clipped(text::Truncate((r.*field).View(), 30)); })};
    };
    return std::vector<report::Column>{
        {"Documento", 60, 0, "s12",
         Of([](const SummaryEntry& r) { return text::Clipped(r.QTDOCTO.View()) + " " + std::to_string(r.QFOLIO); })},
        {"Fecha", 800, 0, "D06B", Of([](const SummaryEntry& r) { return r.QFOPER; })},
        place("Origen", 1450, &SummaryEntry::QORIGEN),
        place("Destino", 3250, &SummaryEntry::QDESTINO),
        amount("Subtotal", 5050, &SummaryEntry::QSUBTOTAL, "Subtotal"),
        amount("O.Cargos", 6050, &SummaryEntry::QOCARGOS, "OCargos"),
        amount("Impuestos", 7050, &SummaryEntry::QIMPUESTOS, "Impuestos"),
        amount("Retención", 8050, &SummaryEntry::QRETENCION, "Retencion"),
        amount("TOTAL", 9050, &SummaryEntry::QTOTAL, "Total")};
  }();
  return columns;
}

// Data() is evaluated when the report runs, so it prints the rows of the thread that calls Run.
const report::ReportProcedure kReport{kName, [] { return KvlDocLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

}  // namespace

// Keeps the address of data for the page texts, so data must outlive the printing of the report.
// The rows must already be grouped by client, as Add leaves them.
report::Band& Build(report::Report<SummaryEntry>& report, const SummaryData& data) {
  using formats::Trebuchet;
  printing = &data;
  formats::FormatLayout l;
  l.name = kName;
  l.orientation = report::Orientation::Landscape;
  l.body = {500, 2300, 10000, 5400};
  l.font = report::Font{"Arial", 10};
  l.pageHeader.at = {500, 229, 10000, 2050};
  l.pageHeader.font = Trebuchet(9, true);
  formats::RunReportPage(l, Run([](const SummaryData& d) { return text::Clipped(d.ENCAB_1.View()); }),
                         Run([](const SummaryData& d) { return text::Clipped(d.ENCAB_2.View()); }), Today(), Clock());
  // The page header can show the client of the current row because every client's group starts on
  // a new page.
  l.pageHeader.items.insert(l.pageHeader.items.end(), {
      RowField(Of([](const SummaryEntry& r) { return r.QNCTE; }), "n_6b", 10, 800, 500, HAlign::Right),
      RowField(Of([](const SummaryEntry& r) { return text::Clipped(r.QACTE.View()); }), "s6", 600, 800),
      RowField(Of([](const SummaryEntry& r) { return text::Clipped(r.QNOMBRE.View()); }), "s40", 1300, 800),
      RowField(Text(&SummaryEntry::QDIRECCION1), "s80", 1300, 980),
      RowField(Text(&SummaryEntry::QDIRECCION3), "s80", 1300, 1160),
      RowField(Text(&SummaryEntry::QDIRECCION4), "s80", 1300, 1340),
      formats::Frame(0, 1700, 10000, 300)});
  formats::BuildPageBands(report, l);
  // At 1770 the captions fall inside the frame just added, which spans 1700 to 2000.
  report::AddCaptions(report.PageHeader(), Columns(), {{.y = 1770, .font = Trebuchet(7, true)}},
                      report::CaptionBox::Text);

  // A group per client, each on a new page under the header text.
  report::Break& client = report.AddBreak("Cliente", Of([](const SummaryEntry& r) { return text::Clipped(r.QORDEN.View()); }));
  report::Band& heading = report.AddGroupHeader(client, "EncabezadoCliente", 0);
  heading.SetNewPageBefore(true);
  formats::BandLayout head;
  head.font = Trebuchet(8);
  head.items = {RowWrapped(Run([](const SummaryData& d) { return d.ENCABEZADO; }), 0, 20, 10000, 160)};
  formats::FillFlowing(heading, head, l.body.w);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(7));
  report::AddValues(detail, Columns(), {.y = 20, .within = l.body.w});
  report::FitHeight(detail);

  // The client's footing: the documents counted and the amounts summed.
  report::Band& footing = report.AddGroupFooter(client, "PieCliente", 0);
  formats::BandLayout foot;
  foot.font = Trebuchet(7, true);
  // The line starts at 5050, where the first amount column begins, and runs to the body's right
  // edge, above the totals.
  foot.items = {formats::HLine(5050, 20, 10000 - 5050), Caption("TOTAL DE DOCUMENTOS:", 60, 60),
                RowWrapped(Run([](const SummaryData& d) { return d.PIE; }), 0, 300, 10000, 160)};
  formats::FillFlowing(footing, foot, l.body.w);
  footing.Add(report::Control::Str({1700, 60, 500, 150}, {}, "n6", HAlign::Right)
                  .Totalled(report::TotalKind::Count)
                  .Named("Documentos"));
  report::AddTotals(footing, Columns(), {.y = 60, .h = 150});
  return detail;
}

report::ReportRunResult Print(SummaryData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<SummaryEntry> report;
  report::Band& detail = Build(report, data);
  const report::ReportRunResult result = report::RunQueueReport(report, detail, data.QRELACION, ui, printer, kReport.Settings());
  // The page getters must not keep pointing at data once the run is over, as its owner may refill
  // or release it.
  printing = nullptr;
  return result;
}

}  // namespace kvl::summary

namespace kvl {

void ConcentradoCartas() { summary::kReport.Run(); }

}  // namespace kvl
