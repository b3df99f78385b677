/*
 * Gathers the documents of one office's trip reports into a queue and prints them with subtotals
 * by class and by trip. Fill picks the trips, finds unit, owner and route for each, and has
 * DocumentRow turn the document loaded in MDOC into a row. Filling and printing meet in the
 * thread's Data(), so Fill has to run first and on the same thread. The breaks set up in Build
 * rely on the order in which Fill inserts the rows. Table records sit in shared buffers that a
 * later fetch overwrites, so values are copied out before the next lookup.
 */
#include "traffic/reports/trip_state.h"

#include <unordered_map>
#include <vector>

#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/report_page.h"
#include "runtime/abc/browse/scan_rows.h"

namespace kvl::tripstate {

namespace {

std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

struct Trip {
  ULONG folio = 0;
  LONG departure = 0;
  ULONG unit = 0, route = 0;
};

// The owner of a unit: its partner, or the company with its tax id.
struct Owner {
  std::string name, rfc;
};

// A partner of 0 and a partner whose record can't be found are treated alike: the unit counts as
// the company's own. The company's tax id is looked up by its name, and stays empty when no record
// carries that name.
Owner OwnerOf(ULONG partner) {
  if (partner != 0 && Fetch(KVL03100::PKID_SOCIO, partner))
    return {Clipped(SOC.KVL03102.View()), Clipped(SOC.KVL03111.View())};
  Owner company{Clipped(GLO.NOMBRE.View()), ""};
  if (Fetch(KVL00000::AKRAZON, company.name)) company.rfc = Clipped(KAVREL.KVL00015.View());
  return company;
}

// The row of the document in MDOC (its type known to exist).
StateRow DocumentRow(const StateRow& trip, ULONG insurance) {
  // Starts from the trip's fields, so the unit, owner and trip block repeat in every row; the page
  // header prints them from there.
  StateRow r = trip;
  // A copy of the record, so the keys and amounts used below don't depend on what the buffer holds
  // after the other reads.
  const KVL02800 d = MDOC;
  r.QTDOCTO = d.KVL02801.View();
  r.QFOLIO = d.KVL02802;
  r.QFOPER = d.KVL02805;
  // The client's name is the starting value. An "Origen" party found below replaces it, so "NO
  // DEFINIDO" remains just where neither exists.
  r.QNOMBRE = Fetch(KVL00100::PKCLAVE, d.KVL02803, d.KVL02803A) ? CTE.KVL00102.View() : std::string_view(kUndefined);
  ULONG destinationCity = 0;
  // Tells a document with no "Destino" party, whose QDESTINO stays empty, from one whose party has
  // city 0, which still goes through the lookup.
  bool destination = false;
  ReadEqual(*Access::KVL02840, KVL02840::FKID_DOCUMENTO, 2, [&] {
    ENCA.KVL02841 = d.KVL02801.View();
    ENCA.KVL02842 = d.KVL02802;
  }, [&] {
    const std::string kind = Clipped(ENCA.KVL02843.View());
    if (kind == "Origen") r.QNOMBRE = text::Truncate(ENCA.KVL02844.View(), 40);
    if (kind == "Destino") {
      destination = true;
      r.QDESTINATARIO = text::Truncate(ENCA.KVL02844.View(), 50);
      destinationCity = ENCA.KVL02847;
    }
    return true;
  });
  if (destination) r.QDESTINO = Clipped(BuscaDescripcion(destinationCity, "KVL01200"));
  const Number stored = Number(d.KVL02812);
  // A stored rate of zero means no conversion and counts as 1; multiplying by it as it stands
  // would wipe out the amounts. With a rate of 17.50 an amount of 100.00 becomes 1,750.00, with a
  // rate of 0 it stays 100.00.
  const Number rate = stored.IsZero() ? Number(1) : stored;
  Number value, withheld;
  // The class defaults to collection, so a document without a KVL02830 record lands there too,
  // with a value and retention of zero. QNORDEN is both sort key and break key: "2" puts this
  // class ahead of "3" within a trip.
  r.QNORDEN = "2";
  r.QORDEN = kToCollect;
  if (Fetch(KVL02830::PKID_DOCUMENTO, d.KVL02801, d.KVL02802)) {
    value = CPOR.KVL02835;
    withheld = CPOR.KVL02846;
    if (text::Clip(CPOR.KVL02847.View()) == "Remitente") {
      r.QNORDEN = "3";
      r.QORDEN = kOnReturn;
    }
  }
  // Splits the charge lines in two by concept. If insurance is concept 5, lines of 100 for 5, 40
  // for 7 and 60 for 8 give insured 100 and others 100. The sums are converted once, after the
  // read.
  Number insured, others;
  ReadEqual(*Access::KVL02820, KVL02820::FKID_DOCTO, 2, [&] {
    VDOC.KVL02821 = d.KVL02801.View();
    VDOC.KVL02822 = d.KVL02802;
  }, [&] {
    (VDOC.KVL02823 == insurance ? insured : others) = (VDOC.KVL02823 == insurance ? insured : others) + Number(VDOC.KVL02824);
    return true;
  });
  r.QVALOR = value * rate;
  r.QRETENCION = withheld * rate;
  r.QSEGURO = insured * rate;
  r.QOCARGOS = others * rate;
  r.QSUBTOTAL = Number(d.KVL02821) * rate;
  r.QIMPUESTOS = (Number(d.KVL02823) + Number(d.KVL02824)) * rate;
  r.QTOTAL = Number(d.KVL02825) * rate;
  bool goods = false;
  // The goods columns come from the first line that has a packing or a quantity. Returning true
  // skips an empty line and reads on; returning false ends the read, so later lines are not added
  // in.
  ReadEqual(*Access::KVL02910, KVL02910::FKID_DOCUMENTO, 2, [&] {
    DCPOR.KVL02911 = d.KVL02801.View();
    DCPOR.KVL02912 = d.KVL02802;
  }, [&] {
    if (text::Clip(DCPOR.KVL02914.View()).empty() && DCPOR.KVL02915.IsZero()) return true;
    goods = true;
    r.QUNIDADES = Int(Number(DCPOR.KVL02915)).ToInteger<ULONG>();
    r.QEMBALAJE = text::Truncate(DCPOR.KVL02914.View(), 10);
    r.QPESO = DCPOR.KVL02917;
    return false;
  });
  if (!goods) {
    r.QUNIDADES = 0;
    r.QEMBALAJE = "";
    r.QPESO = 0;
  }
  return r;
}

// Remembers the answer for each type, found or not, so a type is fetched once per run of Fill. The
// key is clipped and upper-cased, so "ab " and "AB" share an entry.
bool TypeExists(std::string_view type, std::unordered_map<std::string, bool>& known) {
  const std::string key = text::Upper(text::Clip(type));
  auto at = known.find(key);
  if (at == known.end()) at = known.emplace(key, Fetch(KVL02100::PKID_TIPODOCTO, type)).first;
  return at->second;
}

}  // namespace

StateData& Data() {
  // Each thread has its own rows: filling on one thread and printing on another would print an
  // empty queue.
  thread_local StateData data;
  return data;
}

std::string Title(const Selection& s) { return "Estado de los Infomes de la oficina " + Clipped(s.officeName); }

std::string RangeLine(const Selection& s) {
  const Picture six = Picture::Of("@n_6");
  std::string line = "( " + Format(s.dateFrom, Picture::Of("@d06")) + " - " + Format(s.dateTo, Picture::Of("@d06")) +
                     " ), del Infome";
  line = s.folioFrom == 0 ? line + " Inicial" : Clipped(line + Format(s.folioFrom, six));
  line = s.folioTo == 0 ? line + " al Final" : Clipped(line + " al " + Format(s.folioTo, six));
  return line;
}

void Fill(const Selection& s, StateData& data) {
  data.QRELACION.Free();
  data.ENCAB_1 = Title(s);
  data.ENCAB_2 = RangeLine(s);
  // Stays 0 if the settings table has no record to read; otherwise the first record names the
  // concept that DocumentRow counts as insurance.
  ULONG insurance = 0;
  {
    FileManager& settings = *Access::KVL02000;
    settings.ClearBuffer();
    if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign) insurance = CVTA.KVL02024;
  }
  // The matching trips are listed first, and the lookups for each begin after the scan has ended.
  // Office and folio bound the scan itself, with kNoTop standing in for an open upper end; date,
  // unit and driver are tested row by row, and both date limits are included.
  std::vector<Trip> trips;
  ScanRows(*Access::KVL03910, KVL03910::PKVIAJE,
                    {KVL03910::F::KVL03911, KVL03910::F::KVL03912, KVL03910::F::KVL03915, KVL03910::F::KVL03918,
                     KVL03910::F::KVL03919, KVL03910::F::KVL03925},
                    {{KVL03910::F::KVL03911, Clipped(s.office), Clipped(s.office)},
                     {KVL03910::F::KVL03912, std::int64_t{s.folioFrom}, s.folioTo == 0 ? kNoTop : std::int64_t{s.folioTo}}},
                    [&] {
    if (s.dateFrom != 0 && TVIA.KVL03915 < s.dateFrom) return;
    if (s.dateTo != 0 && TVIA.KVL03915 > s.dateTo) return;
    if (s.unit != 0 && TVIA.KVL03918 != s.unit) return;
    if (s.driver != 0 && TVIA.KVL03925 != s.driver) return;
    trips.push_back({TVIA.KVL03912, TVIA.KVL03915, TVIA.KVL03918, TVIA.KVL03919});
  });
  std::unordered_map<std::string, bool> types;
  for (const Trip& t : trips) {
    // A trip whose unit isn't on file is left out with all its documents. The partner can't be
    // tested during the scan because it is held by the unit, not by the trip.
    if (!Fetch(KVL03210::PKID_UNIDAD, t.unit)) continue;
    if (s.partner != 0 && UNI.KVL03219 != s.partner) continue;
    StateRow trip;
    trip.QUNIDAD = UNI.KVL03212.View();
    const Owner owner = OwnerOf(UNI.KVL03219);
    trip.QSOCIO = owner.name;
    trip.QRFC = owner.rfc;
    trip.QINFORME = t.folio;
    trip.QFINFORME = t.departure;
    if (t.route != 0 && Fetch(KVL03400::PKID_RUTA, t.route))
      trip.QDINFORME = Clipped(BuscaDescripcion(RUTA.KVL03404, "KVL01200"));
    // The trip's documents, and those made from each of them.
    std::vector<std::pair<std::string, ULONG>> carried;
    ReadEqual(*Access::KVL02850, KVL02800::FKID_VIAJE, 2, [&] {
      AMDOC.KVL02833 = s.office;
      AMDOC.KVL02834 = t.folio;
    }, [&] {
      carried.emplace_back(Clipped(AMDOC.KVL02801.View()), AMDOC.KVL02802);
      return true;
    });
    for (const auto& [type, folio] : carried) {
      // Whole records are kept, because DocumentRow reads MDOC and each one has to be put back
      // there before its call.
      std::vector<KVL02800> derived;
      ReadEqual(*Access::KVL02800, KVL02800::FKID_REFERENCIA, 2, [&] {
        MDOC.KVL02807 = type;
        MDOC.KVL02808 = folio;
      }, [&] {
        derived.push_back(MDOC);
        return true;
      });
      // Set once a derived document has given a row, which drops the source document. If A 10 has
      // B 5 and B 6 made from it, B 5 and B 6 are listed and A 10 is not; if type B doesn't exist,
      // A 10 is listed after all.
      bool any = false;
      for (const KVL02800& d : derived) {
        if (!TypeExists(d.KVL02801.View(), types)) continue;
        MDOC = d;
        data.QRELACION.AddOrdered(DocumentRow(trip, insurance), &StateRow::QINFORME, &StateRow::QNORDEN,
                                  &StateRow::QTDOCTO, &StateRow::QFOLIO);
        any = true;
      }
      // The order of the tests matters: Fetch comes last because it loads MDOC, which DocumentRow
      // reads next.
      if (any || !TypeExists(type, types) || !Fetch(KVL02800::PKDOCUMENTO, type, folio)) continue;
      data.QRELACION.AddOrdered(DocumentRow(trip, insurance), &StateRow::QINFORME, &StateRow::QNORDEN,
                                &StateRow::QTDOCTO, &StateRow::QFOLIO);
    }
  }
  data.QRELACION.Pointer();
}

namespace {

using report::Control;
using report::HAlign;

constexpr const char* kName = "EstadoDocumentos";

template <class F>
report::Getter Of(F f) {
  return report::Report<StateRow>::Field(f);
}
template <class M>
report::Getter Text(M StateRow::*field) {
  return Of([field](const StateRow& r) { return Clipped((r.*field).View()); });
}
report::Getter Money(Amount StateRow::*field) {
  return Of([field](const StateRow& r) { return r.*field; });
}

// The columns, each amount summed in the class and trip footers.
const std::vector<report::Column>& Columns() {
  // Built once and shared by the captions, the detail values and the footer totals, which keeps
  // the three aligned. Positions are absolute: "Valor" starts at 4230 and is 580 wide, ending 10
  // short of "Seguro" at 4820, so widening a column means moving those to its right.
  static const std::vector<report::Column> columns = [] {
    const auto amount = [](const char* caption, report::Units x, report::Getter g, const char* total,
                           report::Units w = 580, const char* picture = "n-14.2") {
      return report::Column{caption, x, w, picture, std::move(g), HAlign::Right, report::TotalKind::Sum, total};
    };
    return std::vector<report::Column>{
        {"Documento", 0, 240, "s4", Text(&StateRow::QTDOCTO)},
        {"", 240, 330, "n_6b", Of([](const StateRow& r) { return r.QFOLIO; }), HAlign::Right},
        {"Fecha", 590, 530, "d06b", Of([](const StateRow& r) { return r.QFOPER; })},
        {"Remitente", 1140, 1040, "s20", Text(&StateRow::QNOMBRE)},
        {"Destinatario", 2200, 1040, "s20", Text(&StateRow::QDESTINATARIO)},
        {"Unidades", 3260, 400, "n_7", Of([](const StateRow& r) { return r.QUNIDADES; }), HAlign::Right},
        {"Contenido", 3680, 530, "s10", Text(&StateRow::QEMBALAJE)},
        amount("Valor", 4230, Money(&StateRow::QVALOR), "Valor"),
        amount("Seguro", 4820, Money(&StateRow::QSEGURO), "Seguro"),
        amount("Peso", 5410, Of([](const StateRow& r) { return r.QPESO; }), "Peso"),
        amount("Flete", 6000, Money(&StateRow::QSUBTOTAL), "Flete"),
        amount("O.Cargos", 6590, Money(&StateRow::QOCARGOS), "OCargos"),
        amount("I.V.A.", 7180, Money(&StateRow::QIMPUESTOS), "Impuestos"),
        amount("Ret. I.V.A.", 7770, Money(&StateRow::QRETENCION), "Retencion"),
        amount("TOTAL", 8360, Money(&StateRow::QTOTAL), "Total", 740, "n-14.2"),
        {"Destino", 9120, 880, "s20", Text(&StateRow::QDESTINO)}};
  }();
  return columns;
}

const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

}  // namespace

report::Band& Build(report::Report<StateRow>& report, const StateData& data) {
  using traffic::ReportFont;
  report.SetName(kName);
  traffic::RunPage page = traffic::ThisRun(Clipped(data.ENCAB_1.View()), Clipped(data.ENCAB_2.View()));
  // The depth of the block added under the headings: 20 down to y0, 600 to the captions box and
  // 240 for the box. Another line in the header has to raise this figure as well.
  page.below = 860;
  const report::Units w = traffic::BuildRunPage(report, page);
  const report::Font bold = ReportFont(8, true), plain = ReportFont(8);
  report::Band& header = report.PageHeader();
  constexpr report::Units y0 = traffic::kBelowHeadings + 20;
  // Places a caption and, 1200 to its right, its value. Values on the left are 3900 wide and end
  // at 5100, clear of the right-hand pairs that start at 5700.
  const auto pair = [&](const char* caption, report::Units x, report::Units y, report::Getter g, const char* picture,
                        const char* name) {
    header.Add(Control::Txt({x, y, 1150, 170}, caption)).WithFont(bold);
    header.Add(Control::Str({x + 1200, y, x == 0 ? 3900 : 2800, 170}, std::move(g), picture)).WithFont(plain).Named(name);
  };
  pair("Unidad:", 0, y0, Text(&StateRow::QUNIDAD), "s10", "Unidad");
  pair("Propietario:", 0, y0 + 190, Text(&StateRow::QSOCIO), "s50", "Propietario");
  pair("Reg.Fed.Contr.", 0, y0 + 380, Text(&StateRow::QRFC), "s20", "RFC");
  pair("Informe de Viaje:", 5700, y0, Of([](const StateRow& r) { return r.QINFORME; }), "n_6", "Informe");
  pair("Fecha:", 5700, y0 + 190, Of([](const StateRow& r) { return r.QFINFORME; }), "d06b", "FechaInforme");
  pair("Destino:", 5700, y0 + 380, Text(&StateRow::QDINFORME), "s20", "DestinoInforme");
  header.Add(Control::Frame({0, y0 + 600, w, 240})).Named("CaptionsBox");
  report::AddCaptions(header, Columns(), {{.y = y0 + 640, .h = 170, .font = ReportFont(6, true)}},
                      report::CaptionBox::Text);

  // Each trip report on pages of its own, its classes under it.
  report::Break& trip = report.AddBreak("Informe", Of([](const StateRow& r) { return std::to_string(r.QINFORME); }));
  report::Band& tripHead = report.AddGroupHeader(trip, "EncabezadoInforme", 0);
  // The page header takes unit, owner and folio from the current row, so two trips on one page
  // would put the second under the first one's block. The band has no height of its own and is
  // there to force the new page.
  tripHead.SetNewPageBefore(true);
  // The class breaks inside the trip, following the sort by QINFORME and then QNORDEN. Rows in
  // another order would split a class into several groups, each with its own subtotal.
  report::Break& cls = report.AddBreak("Clase", Text(&StateRow::QNORDEN));
  report::Band& classHead = report.AddGroupHeader(cls, "EncabezadoClase", 220);
  classHead.Add(Control::Str({0, 30, 5000, 170}, Text(&StateRow::QORDEN), "s100")).WithFont(bold).Named("Clase");

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(ReportFont(5));
  report::AddValues(detail, Columns(), {.y = 10, .h = 140});
  report::FitHeight(detail);

  // Shared by the class and trip footers so that their totals sit under the same columns. The rule
  // runs from 4230, where "Valor" starts, to 9100, where "TOTAL" ends (8360 + 740).
  const auto footer = [&](report::Band& band, report::Getter caption, const char* name) {
    band.SetFont(ReportFont(5, true));
    band.Add(Control::HLine(4230, 20, 9100 - 4230));
    band.Add(Control::Str({0, 60, 4700, 150}, std::move(caption), "s120")).Named(name);
    report::AddTotals(band, Columns(), {.y = 60, .h = 150});
    report::FitHeight(band);
  };
  // Names the class it closes, as in "TOTAL DE Flete por Cobrar".
  footer(report.AddGroupFooter(cls, "PieClase", 0),
         Of([](const StateRow& r) { return "TOTAL DE " + Clipped(r.QORDEN.View()); }), "TotalDe");
  footer(report.AddGroupFooter(trip, "PieInforme", 0), kvl::report::Fixed("TOTAL GENERAL"), "TotalGeneral");
  return detail;
}

report::ReportRunResult Print(StateData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<StateRow> report;
  report::Band& detail = Build(report, data);
  return report::RunQueueReport(report, detail, data.QRELACION, ui, printer, kReport.Settings());
}

}  // namespace kvl::tripstate

namespace kvl {

// Prints what Data() holds and selects nothing itself, so the caller has to have run Fill
// beforehand.
void EstadoDocumentos() { tripstate::kReport.Run(); }

}  // namespace kvl
