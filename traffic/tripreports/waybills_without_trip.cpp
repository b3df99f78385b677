#include "traffic/tripreports/waybills_without_trip.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/date_caption.h"
#include "traffic/reports/report_page.h"

namespace kvl::freewaybills {

namespace {

// Records read under one read lock.
constexpr int kBatch = 1000;

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// The folios of the type that a trip line names, from the first folio on,
// ascending as the key gives them (a folio on several lines repeats).
std::vector<ULONG> CarriedFolios(const Selection& s) {
  std::vector<ULONG> carried;
  FileManager& lines = *Access::KVL03920;
  lines.ClearBuffer();
  DVIA.KVL03923 = s.type;
  DVIA.KVL03924 = s.folioFrom;
  if (lines.SetAt(KVL03920::FKID_CARTAPORTE) != Level::Benign) return carried;
  const ReadFieldsOnly only(lines, {KVL03920::F::KVL03923, KVL03920::F::KVL03924});
  bool past = false;
  ReadPages({&lines}, kBatch, [&] {
    if (past) return -1;
    return lines.File().nextPage(kBatch, [&] {
      if (text::CompareFolded(DVIA.KVL03923.View(), s.type) != 0 || (s.folioTo != 0 && DVIA.KVL03924 > s.folioTo)) {
        past = true;
        return false;
      }
      carried.push_back(DVIA.KVL03924);
      return true;
    });
  });
  return carried;
}

// A stretch of consecutive folios that trip lines carry.
struct CarriedRun {
  ULONG first = 0, last = 0;
};

// Walking through a stretch of carried documents costs a read of each; a
// stretch this long or longer is jumped over by setting the walk past it
// (a read of its own).
constexpr std::uint64_t kRunWorthJumping = 4;

// The stretches of the carried folios (ascending, repeats allowed) worth
// jumping over, ascending.
std::vector<CarriedRun> LongRuns(const std::vector<ULONG>& carried) {
  std::vector<CarriedRun> runs;
  for (std::size_t i = 0; i < carried.size();) {
    CarriedRun r{carried[i], carried[i]};
    std::size_t j = i + 1;
    for (; j < carried.size() && (carried[j] == r.last || carried[j] == r.last + 1); ++j) r.last = carried[j];
    if (std::uint64_t{r.last} - r.first + 1 >= kRunWorthJumping) runs.push_back(r);
    i = j;
  }
  return runs;
}

// Catalog texts read once per run.
struct Names {
  KeptDescriptions descriptions;  // cities and drivers
  std::map<std::pair<ULONG, std::string>, std::string> clients;
  struct Unit {
    std::string number;
    ULONG partner = 0;
  };
  std::map<ULONG, Unit> units;
  std::map<ULONG, std::string> partners;

  std::map<LONG, std::string> dates;

  std::string City(ULONG id) { return id == 0 ? std::string(kUndefined) : descriptions.Of(desc::KVL01200, id); }
  std::string Driver(ULONG id) { return id == 0 ? std::string(kUndefined) : descriptions.Of(desc::KVL03600, id); }
  const std::string& Date(LONG date) {
    auto [at, added] = dates.try_emplace(date);
    if (added) at->second = traffic::DateCaption(date);
    return at->second;
  }
  std::string Client(ULONG number, std::string key) {
    auto [at, added] = clients.try_emplace({number, std::move(key)});
    if (added)
      at->second = Fetch(KVL00100::PKCLAVE, {number, at->first.second}) ? std::string(CTE.KVL00102.View())
                                                                         : std::string(kUndefined);
    return at->second;
  }
  const Unit& UnitOf(ULONG id) {
    auto [at, added] = units.try_emplace(id);
    if (added && Fetch(KVL03210::PKID_UNIDAD, {id})) at->second = {Clipped(UNI.KVL03212.View()), UNI.KVL03219};
    return at->second;
  }
  // The partner's name; the company's own equipment reads the company name.
  std::string Partner(ULONG id) {
    if (id == 0) return Clipped(GLO.NOMBRE.View());
    auto [at, added] = partners.try_emplace(id);
    if (added) at->second = Fetch(KVL03100::PKID_SOCIO, {id}) ? Clipped(SOC.KVL03102.View()) : std::string(kUndefinedPartner);
    return at->second;
  }
};

// The type id as a number, 0 when it is not one.
ULONG TypeNumber(std::string_view type) {
  const std::string t = text::Clipped(type);
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<ULONG>(std::stoul(t));
}

std::string Keyed(ULONG id, std::string_view name) { return "(" + std::to_string(id) + ") " + Clipped(name); }

// What the report uses of a document.
struct Document {
  Str<4> type;
  ULONG folio = 0, client = 0;
  Str<6> clientKey;
  LONG date = 0;
  Decimal<11, 2> amount;
  // Its waybill data and the cities of its "Origen" and "Destino" headers
  // (none without the header).
  ULONG unit = 0, driver = 0;
  std::optional<ULONG> origin, destination;
};

// The document's waybill data; false when it has none.
bool ReadData(Document& doc) {
  const ReadFieldsOnly only(*Access::KVL02830, {KVL02830::F::KVL02838, KVL02830::F::KVL02843});
  if (!Fetch(KVL02830::PKID_DOCUMENTO, {doc.type, doc.folio})) return false;
  doc.unit = CPOR.KVL02838;
  doc.driver = CPOR.KVL02843;
  return true;
}

// The place header in the buffer into the document.
void TakePlace(Document& doc) {
  const std::string_view kind = text::Clip(ENCA.KVL02843.View());
  if (kind == "Origen") doc.origin = ENCA.KVL02858;
  else if (kind == "Destino") doc.destination = ENCA.KVL02858;
}

// The cities of the document's "Origen" and "Destino" headers.
void ReadPlaces(Document& doc) {
  ReadEqual(*Access::KVL02840, KVL02840::FKID_DOCUMENTO, 2, [&] {
    ENCA.KVL02841 = doc.type.View();
    ENCA.KVL02842 = doc.folio;
  }, [&] {
    TakePlace(doc);
    return true;
  });
}

// The records of the batch's free documents are read by one walk of each
// table over the batch's folios, as long as it reads no more than this many
// records a document (a walk's record costs a fraction of a read of its
// own); the documents it did not reach are read one by one.
constexpr std::size_t kWalkedPerDocument = 8;

// Calls each with every record of the table from the buffer's key values
// on, in key order, while its type (typeOf) is the type and its folio
// (folioOf) is not past last, stopping at a new folio once more than budget
// records were read. Answers the first folio whose records were not all
// handed over (last + 1 when all were).
template <class TypeOf, class FolioOf, class Each>
ULONG WalkFolios(FileManager& file, const storage::KeyDesc& key, std::string_view type, ULONG first, ULONG last,
                 std::size_t budget, TypeOf typeOf, FolioOf folioOf, Each each) {
  constexpr int kPage = 256;
  if (!file.File().setAt(key)) return first;
  ULONG reached = last + 1, previous = 0;
  std::size_t read = 0;
  bool stop = false;
  while (!stop && file.File().nextPage(kPage, [&] {
    const ULONG folio = folioOf();
    if (text::CompareFolded(typeOf(), type) != 0 || folio > last) return !(stop = true);
    if (++read > budget && read > 1 && folio != previous) {
      reached = folio;
      return !(stop = true);
    }
    previous = folio;
    each(folio);
    return true;
  }) == kPage) {
  }
  return reached;
}

// The waybill data and places of the batch's free documents (in folio
// order), those without waybill data left out.
void ReadWaybills(std::vector<Document>& free) {
  if (free.empty()) return;
  const ULONG first = free.front().folio, last = free.back().folio;
  const std::size_t budget = kWalkedPerDocument * free.size();
  const std::string type(free.front().type.View());
  const auto docOf = [&free](ULONG folio) -> Document* {
    const auto at = std::lower_bound(free.begin(), free.end(), folio,
                                     [](const Document& d, ULONG f) { return d.folio < f; });
    return at != free.end() && at->folio == folio ? &*at : nullptr;
  };
  std::vector<char> data(free.size(), 0);
  {
    FileManager& waybills = *Access::KVL02830;
    using F = KVL02830::F;
    const ReadFieldsOnly only(waybills, {F::KVL02838, F::KVL02843});
    waybills.ClearBuffer();
    CPOR.KVL02831 = type;
    CPOR.KVL02832 = first;
    const ULONG reached = WalkFolios(
        waybills, KVL02830::PKID_DOCUMENTO, type, first, last, budget, [] { return CPOR.KVL02831.View(); },
        [] { return CPOR.KVL02832; }, [&](ULONG folio) {
          Document* doc = docOf(folio);
          if (!doc) return;
          data[static_cast<std::size_t>(doc - free.data())] = 1;
          doc->unit = CPOR.KVL02838;
          doc->driver = CPOR.KVL02843;
        });
    for (std::size_t i = 0; i < free.size(); ++i)
      if (free[i].folio >= reached) data[i] = ReadData(free[i]) ? 1 : 0;
  }
  {
    FileManager& places = *Access::KVL02840;
    using F = KVL02840::F;
    const ReadFieldsOnly only(places, {F::KVL02841, F::KVL02842, F::KVL02843, F::KVL02858});
    places.ClearBuffer();
    ENCA.KVL02841 = type;
    ENCA.KVL02842 = first;
    const ULONG reached = WalkFolios(
        places, KVL02840::FKID_DOCUMENTO, type, first, last, budget, [] { return ENCA.KVL02841.View(); },
        [] { return ENCA.KVL02842; }, [&](ULONG folio) {
          if (Document* doc = docOf(folio)) TakePlace(*doc);
        });
    for (std::size_t i = 0; i < free.size(); ++i)
      if (free[i].folio >= reached && data[i]) ReadPlaces(free[i]);
  }
  std::size_t at = 0;
  std::erase_if(free, [&](const Document&) { return !data[at++]; });
}

// The row of the document.
WaybillRow Row(const Document& doc, Grouping g, const std::string& typeName, Names& names) {
  WaybillRow r;
  r.QDOCTO = doc.type.View();
  r.QFOLIO = doc.folio;
  r.QFECHA = doc.date;
  r.QNCLIENTE = doc.client;
  r.QACLIENTE = doc.clientKey.View();
  r.QRAZONSOCIAL = names.Client(doc.client, Clipped(doc.clientKey.View()));
  r.QOPERADOR = doc.driver;
  r.QNOPERADOR = names.Driver(doc.driver);
  const ULONG unit = doc.unit;
  const Names::Unit* found = unit != 0 ? &names.UnitOf(unit) : nullptr;
  r.QUNIDAD = unit == 0 ? std::string(text::Truncate(kUndefined, 10)) : found->number;
  r.QSOCIO = found ? found->partner : 0;
  r.QNSOCIO = names.Partner(r.QSOCIO);
  r.QIMPORTE = doc.amount;
  // A document without its "Origen" or "Destino" header shows that place
  // blank, under the key 0.
  const ULONG origin = doc.origin.value_or(0), destination = doc.destination.value_or(0);
  if (doc.origin) r.QORIGEN = names.City(origin);
  if (doc.destination) r.QDESTINO = names.City(destination);
  std::string caption;
  switch (g) {
    case Grouping::Date:
      r.QNORDEN = static_cast<ULONG>(r.QFECHA);
      caption = names.Date(r.QFECHA);
      break;
    case Grouping::Document:
      r.QNORDEN = TypeNumber(r.QDOCTO.View());
      caption = "(" + Clipped(r.QDOCTO.View()) + ") " + typeName;
      break;
    case Grouping::Driver:
      r.QNORDEN = r.QOPERADOR;
      caption = Keyed(r.QOPERADOR, r.QNOPERADOR.View());
      break;
    case Grouping::Unit:
      r.QNORDEN = unit;
      caption = Keyed(unit, r.QUNIDAD.View());
      break;
    case Grouping::Origin:
      r.QNORDEN = origin;
      caption = Keyed(origin, r.QORIGEN.View());
      break;
    case Grouping::Destination:
      r.QNORDEN = destination;
      caption = Keyed(destination, r.QDESTINO.View());
      break;
    case Grouping::Partner:
      r.QNORDEN = r.QSOCIO;
      caption = r.QSOCIO == 0 ? Clipped(r.QNSOCIO.View()) : Keyed(r.QSOCIO, r.QNSOCIO.View());
      break;
  }
  r.QORDEN = text::Truncate(caption, 40);
  return r;
}

}  // namespace

WaybillData& Data() {
  thread_local WaybillData data;
  return data;
}

Grouping GroupingOf(std::string_view t) {
  const std::string_view c = text::Clip(t);
  if (c == "Documento") return Grouping::Document;
  if (c == "Operador") return Grouping::Driver;
  if (c == "Unidad") return Grouping::Unit;
  if (c == "Origen") return Grouping::Origin;
  if (c == "Destino") return Grouping::Destination;
  if (c == "Socio") return Grouping::Partner;
  return Grouping::Date;
}

std::string Title(const Selection& s) {
  return "Relación de documentos sin informe ordenado por " + Clipped(s.grouping);
}

std::string RangeLine(const Selection& s) {
  std::string line = "( " + Format(s.dateFrom, Picture::Of("@d06")) + " - " + Format(s.dateTo, Picture::Of("@d06")) +
                     " ),  Tipo de Documento " + Clipped(s.type);
  line += s.folioFrom != 0 ? " del Folio " + Format(s.folioFrom, Picture::Of("@n_6")) : " del Folio Inicial";
  line += s.folioTo != 0 ? " al " + Format(s.folioTo, Picture::Of("@n_6")) : " al Final";
  return line;
}

void Fill(const Selection& s, WaybillData& data) {
  data.ENCAB_1 = Title(s);
  data.ENCAB_2 = RangeLine(s);
  data.QIMPRIME.Free();
  const Grouping grouping = GroupingOf(s.grouping);
  const std::vector<ULONG> carried = CarriedFolios(s);
  // Documents come by ascending folio too: whether one is carried is found
  // by moving along the carried folios.
  auto nextCarried = carried.begin();
  const auto isCarried = [&](ULONG folio) {
    while (nextCarried != carried.end() && *nextCarried < folio) ++nextCarried;
    return nextCarried != carried.end() && *nextCarried == folio;
  };
  const std::vector<CarriedRun> runs = LongRuns(carried);
  auto run = runs.begin();
  std::string typeName;
  if (Fetch(KVL02100::PKID_TIPODOCTO, {s.type})) typeName = Clipped(TDOC.KVL02102.View());
  // The type's documents by folio from the first folio on (the rows take
  // their place by group, type and folio, so the reading order does not
  // show), jumping over the long stretches of carried folios; a batch at a
  // time with the free ones' waybill data and places, described after each
  // lock.
  FileManager& documents = *Access::KVL02800;
  documents.ClearBuffer();
  MDOC.KVL02801 = s.type;
  MDOC.KVL02802 = s.folioFrom;
  if (documents.SetAt(KVL02800::PKDOCUMENTO) != Level::Benign) return;
  Names names;
  std::vector<Document> free;
  bool past = false;
  std::uint64_t next = s.folioFrom;  // the lowest folio not read yet
  const auto take = [&] {
    const KVL02800& doc = MDOC;
    if (text::CompareFolded(doc.KVL02801.View(), s.type) != 0 || (s.folioTo != 0 && doc.KVL02802 > s.folioTo)) {
      past = true;
      return false;
    }
    next = std::uint64_t{doc.KVL02802} + 1;
    if (s.dateFrom != 0 && doc.KVL02805 < s.dateFrom) return true;
    if (s.dateTo != 0 && doc.KVL02805 > s.dateTo) return true;
    if (doc.KVL02831 != 0 || isCarried(doc.KVL02802)) return true;
    free.push_back({doc.KVL02801, doc.KVL02802, doc.KVL02803, doc.KVL02803A, doc.KVL02805, doc.KVL02821, 0, 0, {}, {}});
    return true;
  };
  using F = KVL02800::F;
  const ReadFieldsOnly only(documents, {F::KVL02801, F::KVL02802, F::KVL02803, F::KVL02803A, F::KVL02805,
                                        F::KVL02821, F::KVL02831});
  ReadPages({&documents, &*Access::KVL02830, &*Access::KVL02840, &*Access::KVL00100, &*Access::KVL03210,
             &*Access::KVL03100, &*Access::KVL03600, &*Access::KVL01200},
            kBatch, [&] {
    free.clear();
    if (past) return -1;
    int read = 0;
    while (!past && read < kBatch) {
      if (s.folioTo != 0 && next > s.folioTo) {
        past = true;
        break;
      }
      // Up to the next long stretch of carried folios, then past it.
      while (run != runs.end() && run->last < next) ++run;
      if (run != runs.end() && run->first <= next) {
        next = std::uint64_t{run->last} + 1;
        ++run;
        if (next > std::numeric_limits<ULONG>::max()) {
          past = true;
          break;
        }
        MDOC.KVL02801 = s.type;
        MDOC.KVL02802 = static_cast<ULONG>(next);
        documents.File().setAt(KVL02800::PKDOCUMENTO);
      }
      int count = kBatch - read;
      if (run != runs.end() && run->first - next < static_cast<std::uint64_t>(count))
        count = static_cast<int>(run->first - next);
      if (run != runs.end() && run->first - next == 1) {
        // One folio before a stretch: its document, if any, read by its key.
        MDOC.KVL02801 = s.type;
        MDOC.KVL02802 = static_cast<ULONG>(next);
        if (documents.File().get(KVL02800::PKDOCUMENTO)) take();
        next = run->first;
        ++read;
        continue;
      }
      const int got = documents.File().nextPage(count, take);
      read += got;
      if (got < count) past = true;  // the range, the type or the table ended
    }
    ReadWaybills(free);
    // What the rows name, read showing nothing while the lock lasts; a
    // text whose read failed is read again, with its message, as its row is
    // made.
    names.descriptions.quiet = true;
    for (const Document& doc : free) {
      names.Client(doc.client, Clipped(doc.clientKey.View()));
      if (doc.unit != 0) names.Partner(names.UnitOf(doc.unit).partner);
      names.descriptions.Of(desc::KVL03600, doc.driver);
      if (doc.origin) names.descriptions.Of(desc::KVL01200, *doc.origin);
      if (doc.destination) names.descriptions.Of(desc::KVL01200, *doc.destination);
    }
    names.descriptions.quiet = false;
    return read;
  }, [&] {
    for (const Document& doc : free)
      data.QIMPRIME.AddOrdered(Row(doc, grouping, typeName, names), &WaybillRow::QNORDEN, &WaybillRow::QDOCTO,
                               &WaybillRow::QFOLIO);
  });
  data.QIMPRIME.Pointer();
}

namespace {

template <class F>
report::Getter Of(F f) {
  return report::Report<WaybillRow>::Field(f);
}

constexpr const char* kName = "ReporteCPSinSalida";

// The driver's caption is the driver noun in use.
std::vector<report::Column> Columns() {
  return [] {
    using report::HAlign;
    const auto cut = [](auto field, std::size_t n) {
      return Of([field, n](const WaybillRow& r) { return Clipped(text::Truncate((r.*field).View(), n)); });
    };
    return std::vector<report::Column>{
        {"Carta Porte", 0, 800, "s11",
         Of([](const WaybillRow& r) { return Clipped(r.QDOCTO.View()) + " " + Format(r.QFOLIO, Picture::Of("@n_6")); })},
        {"Fecha", 850, 620, "D06B", Of([](const WaybillRow& r) { return r.QFECHA; })},
        {"Cliente", 1520, 1900, "s30", cut(&WaybillRow::QRAZONSOCIAL, 30)},
        {"Origen", 3470, 1050, "s15", cut(&WaybillRow::QORIGEN, 15)},
        {"Destino", 4570, 1050, "s15", cut(&WaybillRow::QDESTINO, 15)},
        {WithNouns("{Operador}"), 5670, 1900, "s30", cut(&WaybillRow::QNOPERADOR, 30)},
        {"Importe", 7650, 1000, "n-14.2", Of([](const WaybillRow& r) { return r.QIMPORTE; }), HAlign::Right,
         report::TotalKind::Sum, "Importe"}};
  }();
}

const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

// A rule, the caption, the rows counted and the amounts summed.
void Totals(report::Band& band, const char* caption) {
  band.SetFont(traffic::ReportFont(7, true));
  band.Add(report::Control::HLine(0, 20, 8650));
  report::AddCaptions(band, {{.caption = caption}}, {{.y = 60}});
  band.Add(report::Control::Str({3470, 60, 600, 150}, {}, "n8", report::HAlign::Right)
               .Totalled(report::TotalKind::Count)
               .Named(std::string("Cuenta") + band.Name()));
  report::AddTotals(band, Columns(), {.y = 60, .h = 150});
  report::FitHeight(band);
}

}  // namespace

report::Band& Build(report::Report<WaybillRow>& report, const WaybillData& data) {
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  page.below = 340;
  const report::Units w = traffic::BuildRunPage(report, page);
  report::Band& header = report.PageHeader();
  header.Add(report::Control::Frame({0, traffic::kBelowHeadings, 8700, 300})).Named("CaptionsBox");
  report::AddCaptions(header, Columns(), {{.y = traffic::kBelowHeadings + 70, .font = ReportFont(7, true)}},
                      report::CaptionBox::Text);

  report::Break& group = report.AddBreak("Grupo", Of([](const WaybillRow& r) { return r.QNORDEN; }));
  report::Band& heading = report.AddGroupHeader(group, "EncabezadoGrupo", 0);
  heading.SetFont(ReportFont(8, true));
  report::AddValues(heading,
                    {{.picture = "s40", .value = Of([](const WaybillRow& r) { return Clipped(r.QORDEN.View()); })}},
                    {.y = 30, .within = w});
  report::FitHeight(heading);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(7));
  report::AddValues(detail, Columns(), {.y = 20, .within = w});
  report::FitHeight(detail);

  Totals(report.AddGroupFooter(group, "PieGrupo", 0), "Total de Movimientos:");
  Totals(report.ReportFooter(), "TOTAL GENERAL DE MOVIMIENTOS:");
  return detail;
}

report::ReportRunResult Print(WaybillData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<WaybillRow> report;
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QIMPRIME, ui, printer, kReport.Settings());
}

}  // namespace kvl::freewaybills

namespace kvl {

void ReporteCPSinSalida() { freewaybills::kReport.Run(); }

}  // namespace kvl
