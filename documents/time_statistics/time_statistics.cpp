/*
 * Gathers one row per document from the document table and its movements, then renders the rows
 * either as CSV or as a landscape report grouped by paying client. Fill selects and completes the
 * rows and stores them, with two title lines, in a TimesData; Csv, Export, Build and Print only
 * read that result, so Fill has to run first. ReporteTiempos prints what Data() holds for the
 * calling thread, which means filling and printing must happen on the same thread. Rows stay
 * sorted by client, and the report's group breaks depend on that order.
 */
#include "documents/time_statistics/time_statistics.h"

#include <map>
#include <memory>
#include <vector>

#include "common/catalog/list_report.h"
#include "common/services/lookup.h"
#include "data/frame/globals.h"
#include "documents/kvldoc.h"
#include "documents/posting/posting.h"
#include "formats/format_frame.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/columns.h"
#include "runtime/report/report_procedure.h"
#include "runtime/report/windows.h"
#include "runtime/ui/registry.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"

namespace kvl::timestats {

namespace {

using formats::Caption;
using formats::RowField;
using report::HAlign;

std::string Fold(std::string_view s) { return text::Fold(text::Clip(s)); }

// Documents read under one read lock.
constexpr int kBatch = 500;

// "dd/mm", or five blanks for no date.
std::string DayMonth(LONG date) {
  // The year is lost here, so 3 April of any year gives "03/04". That is why the row also keeps
  // the day numbers (QLCFFECHA, QTCFFECHA, QLDFFECHA, QTDFFECHA) that the date range is tested
  // against.
  if (date == 0) return "     ";
  return Format(Day(date), Picture::Of("@n02")) + "/" + Format(Month(date), Picture::Of("@n02"));
}

// The movements of a document, in the order of its key, into the row.
void Movements(TimesRow& r, std::string_view type, ULONG folio) {
  // The 2 fixes the first two parts of the key, type and folio, so the second callback runs for
  // each movement of this document. With several movements of one kind the last one read wins. A
  // kind without a movement leaves its fields at zero or blank, and Stays relies on that to
  // recognise pending documents.
  ReadEqual(*Access::KVL43920, KVL43920::FKID_DOCTO, 2, [&] {
    MPAT.KVL43925 = type;
    MPAT.KVL43926 = folio;
  }, [&] {
    // Anything other than "Carga" is taken as an unloading. Both kinds use the same table columns
    // with different meanings: KVL43953 is the appointment date of a loading but the delivery date
    // of an unloading, and KVL43936 is a remission in one and a C.R.A. in the other. A column
    // added to one branch therefore needs its own reading in the other.
    if (text::Clipped(MPAT.KVL43929.View()) == "Carga") {
      r.QLCFECHA = DayMonth(MPAT.KVL43930);
      r.QLCFFECHA = MPAT.KVL43930;
      r.QLCHORA = MPAT.KVL43931;
      r.QECFECHA = DayMonth(MPAT.KVL43932);
      r.QECHORA = MPAT.KVL43933;
      r.QTCFECHA = DayMonth(MPAT.KVL43934);
      r.QTCFFECHA = MPAT.KVL43934;
      r.QTCHORA = MPAT.KVL43935;
      r.QFCITA = MPAT.KVL43953;
      r.QHCITA = MPAT.KVL43954;
      r.QREMISION[0] = MPAT.KVL43936.View();
      r.QREMISION[1] = MPAT.KVL43943.View();
      r.QREMISION[2] = MPAT.KVL43944.View();
      r.QREMISION[3] = MPAT.KVL43945.View();
      r.QREMISION[4] = MPAT.KVL43946.View();
      r.QENVIO = MPAT.KVL43941.View();
      r.QODESCARGA = std::to_string(MPAT.KVL43942);
    } else {
      r.QLDFECHA = DayMonth(MPAT.KVL43930);
      r.QLDFFECHA = MPAT.KVL43930;
      r.QLDHORA = MPAT.KVL43931;
      r.QEDFECHA = DayMonth(MPAT.KVL43932);
      r.QEDHORA = MPAT.KVL43933;
      r.QTDFECHA = DayMonth(MPAT.KVL43934);
      r.QTDFFECHA = MPAT.KVL43934;
      r.QTDHORA = MPAT.KVL43935;
      r.QFENTREGA = MPAT.KVL43953;
      r.QHENTREGA = MPAT.KVL43954;
      r.QCRA[0] = MPAT.KVL43936.View();
      r.QCRA[1] = MPAT.KVL43943.View();
      r.QRECHAZADO = MPAT.KVL43947;
      r.QFRECHAZO = MPAT.KVL43948.View();
      r.QCANTRECHAZO = MPAT.KVL43950;
      r.QPESORECHAZO = MPAT.KVL43951;
      r.QLENTREGA = MPAT.KVL43952.View();
      r.QMRECHAZO = MPAT.KVL43949.View();
    }
    return true;
  });
}

// Reading overwrites the shared MPAT buffer, so call this only once the values of an earlier
// movement have been copied into a row, as Movements does.
bool HasMovements(std::string_view type, ULONG folio) {
  bool any = false;
  ReadEqual(*Access::KVL43920, KVL43920::FKID_DOCTO, 2, [&] {
    MPAT.KVL43925 = type;
    MPAT.KVL43926 = folio;
  }, [&] {
    any = true;
    return false;  // one is enough
  });
  return any;
}

// Fetches the trip by the two trip fields of the document. When there is none the departure date
// and time keep their initial values and the document is still listed.
void Trip(TimesRow& r, const KVL02800& doc) {
  Access::KVL03910->ClearBuffer();
  TVIA.KVL03911 = doc.KVL02833.View();
  TVIA.KVL03912 = doc.KVL02834;
  if (Access::KVL03910->TryFetch(KVL03910::PKVIAJE) != Level::Benign) return;
  r.QSDFECHA = DayMonth(TVIA.KVL03915);
  r.QSDHORA = TVIA.KVL03929;
}

// An event without a date has day number 0, so it falls outside the range as soon as dateFrom is
// above 0.
bool InRange(const Selection& s, LONG date) { return s.dateFrom <= date && date <= s.dateTo; }

// Decides from the movement day numbers alone, so Movements must have filled the row before.
// Finished kinds test the end of the event. Pending kinds need that end to be missing and test the
// arrival instead: a unit that arrived to load within the range and has QTCFFECHA 0 is a pending
// loading, while a pending unloading also needs its loading to be finished.
bool Stays(const Selection& s, const TimesRow& r) {
  switch (s.kind) {
    case Kind::Loadings: return InRange(s, r.QTCFFECHA);
    case Kind::Unloadings: return InRange(s, r.QTDFFECHA);
    case Kind::PendingLoading: return r.QTCFFECHA == 0 && InRange(s, r.QLCFFECHA);
    case Kind::PendingUnloading: return r.QTCFFECHA != 0 && r.QTDFFECHA == 0 && InRange(s, r.QLDFFECHA);
  }
  return false;
}

// City 0 means none: the lookup is skipped and the name stays empty.
std::string CityName(ULONG city) { return city == 0 ? std::string() : text::Clipped(BuscaDescripcion(city, "KVL01200")); }

// The document's waybill data, client range, name, cities, folio and goods
// into the row (the parts of a document a substitute does not lend); false
// when the client range drops it.
bool Describe(TimesRow& r, const KVL02800& doc, const Selection& s) {
  // The document's own client is the payer unless a waybill record exists; then PayingClient picks
  // among it and the record's two other clients by the code in KVL02847. The range test, the name
  // and the grouping below all use the payer chosen here.
  posting::Client payer{doc.KVL02803, text::Clipped(doc.KVL02803A.View())};
  Access::KVL02830->ClearBuffer();
  CPOR.KVL02831 = doc.KVL02801.View();
  CPOR.KVL02832 = doc.KVL02802;
  if (Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO) == Level::Benign) {
    r.QUNIDAD = CPOR.KVL02838 != 0 ? BuscaDescripcion(CPOR.KVL02838, "KVL03210") : std::string();
    r.QOPERADOR = CPOR.KVL02843 != 0 ? BuscaDescripcion(CPOR.KVL02843, "KVL03600") : std::string();
    payer = posting::PayingClient(CPOR.KVL02847.View(), payer, {CPOR.KVL02833, text::Clipped(CPOR.KVL02833A.View())},
                                  {CPOR.KVL02834, text::Clipped(CPOR.KVL02834A.View())}, posting::OtherPayer::Destination);
  }
  r.QNCTE = payer.number;
  r.QACTE = payer.key;
  // Number and key bounds are tested independently, and each one that is set must hold. A payer
  // known only by key has number 0, so a lower number bound of 100 drops it, whereas an upper
  // number bound lets it through. A false return leaves the row partly filled, and the caller must
  // not add it.
  if (s.clientFrom != 0 && payer.number < s.clientFrom) return false;
  if (!s.keyFrom.empty() && text::CompareClipped(payer.key, s.keyFrom) < 0) return false;
  if (s.clientTo != 0 && payer.number > s.clientTo) return false;
  if (!s.keyTo.empty() && text::CompareClipped(payer.key, s.keyTo) > 0) return false;
  Access::KVL00100->ClearBuffer();
  CTE.KVL00101 = payer.number;
  CTE.KVL00101A = payer.key;
  r.QNOMBRE = Access::KVL00100->TryFetch(KVL00100::PKCLAVE) == Level::Benign ? std::string(text::Truncate(CTE.KVL00102.View(), 40))
                                                                          : std::string(kUndefined);
  // A document has several of these records; only the ones marked "Origen" and "Destino" give a
  // city, the others are passed over.
  ReadEqual(*Access::KVL02840, KVL02840::FKID_DOCUMENTO, 2, [&] {
    ENCA.KVL02841 = doc.KVL02801.View();
    ENCA.KVL02842 = doc.KVL02802;
  }, [&] {
    const std::string kind = text::Clipped(ENCA.KVL02843.View());
    if (kind == "Origen") r.QORIGEN = CityName(ENCA.KVL02858);
    if (kind == "Destino") r.QDESTINO = CityName(ENCA.KVL02858);
    return true;
  });
  r.QFOLIO = doc.KVL02802;
  ReadEqual(*Access::KVL02910, KVL02910::FKID_DOCUMENTO, 2, [&] {
    DCPOR.KVL02911 = doc.KVL02801.View();
    DCPOR.KVL02912 = doc.KVL02802;
  }, [&] {
    // Only the first goods line with a product, a quantity and a weight is shown: lines lacking
    // one of them are skipped, and returning false below ends the read. If no line qualifies, the
    // goods fields keep what the row held. A weight of 28750 gives 28 tonnes, and 999 gives 0.
    if (DCPOR.KVL02914.Blank() || DCPOR.KVL02915.IsZero() || DCPOR.KVL02917.IsZero()) return true;
    // Whole tonnes: the fraction of a tonne is dropped.
    r.QTONELADAS = Truncate(Number(DCPOR.KVL02917) / Number(1000), 0).ToInteger<ULONG>();
    r.QPRODUCTO = DCPOR.KVL02914.View();
    r.QCANTIDAD = DCPOR.KVL02915;
    r.QEMBALAJE = text::Truncate(BuscaDescripcion(DCPOR.KVL02916, "KVL02400"), 8);
    return false;
  });
  // The report starts a new group when this text changes: payer 42 gives "42", a payer with number
  // 0 gives its key.
  r.QORDEN = payer.number != 0 ? std::to_string(payer.number) : payer.key;
  return true;
}

// Inserting in client order keeps the rows of one client together; without it the report would
// print the same client's header more than once. Type and folio order the documents inside a
// client.
void Add(Queue<TimesRow>& rows, const TimesRow& r) {
  rows.AddOrdered(r, &TimesRow::QNCTE, &TimesRow::QACTE, &TimesRow::QTDOCTO, &TimesRow::QFOLIO);
}

// The number as "1.5", "12", "0".
std::string Plain(const Number& n) {
  // Zeros are stripped only after a decimal point was found, otherwise "100" would shrink to "1".
  // "12.500" becomes "12.5"; "12.000" becomes "12." and then "12"; a negative zero ends as "0".
  std::string s = n.ToString();
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s == "-0" || s.empty() ? "0" : s;
}

std::string Shown(LONG value, const char* picture) { return Format(value, Picture::Of(picture)); }

}  // namespace

// Each thread gets its own object, created on its first call, and later calls on that thread
// return the same one. Rows filled on one thread are not visible to a report run on another.
TimesData& Data() {
  thread_local TimesData data;
  return data;
}

// The comparison is exact apart from trailing blanks. Unknown or empty text falls back to
// loadings, while Title still prints the text as it was given.
Kind KindOf(std::string_view text) {
  const std::string t = text::Clipped(text);
  if (t == "Descargas") return Kind::Unloadings;
  if (t == "Pendientes de Carga") return Kind::PendingLoading;
  if (t == "Pendientes de Descarga") return Kind::PendingUnloading;
  return Kind::Loadings;
}

std::string Title(std::string_view kindText) {
  return "Estadístico de Tiempos de Arribo y Descarga de Unidades ( " + text::Clipped(kindText) + " )";
}

std::string RangeLine(const Selection& s) {
  const auto client = [](ULONG number, const std::string& key) {
    // A nonzero number takes precedence over the key. With neither set, the line reads "del
    // Cliente Inicial al Final".
    return number != 0 ? Format(number, Picture::Of("@n_6")) : text::Clipped(key);
  };
  std::string line = "( " + Format(s.dateFrom, Picture::Of("@d06")) + " - " + Format(s.dateTo, Picture::Of("@d06")) +
                     " ), del Cliente";
  line += s.clientFrom != 0 || !text::Clipped(s.keyFrom).empty() ? " " + client(s.clientFrom, s.keyFrom) : " Inicial";
  line = text::Clipped(line);
  line += s.clientTo != 0 || !text::Clipped(s.keyTo).empty() ? " al " + client(s.clientTo, s.keyTo) : " al Final";
  return line;
}

// "FACT   123" after the mark gives type "FACT" and folio 123, and "FACT123456" works without
// blanks because a digit ends the type. Both output arguments are overwritten once the mark is
// found, even when the result is false, so use them only on true.
bool ReplacedDocument(std::string_view notes, std::string& type, ULONG& folio) {
  const std::size_t at = notes.find(kSubstitutionMark);
  if (at == std::string_view::npos) return false;
  // The blank after the mark, the type, then the folio right-aligned in six
  // positions; what follows the folio is other text.
  std::string_view ref = notes.substr(at + std::string_view(kSubstitutionMark).size());
  std::size_t i = 0;
  if (i < ref.size() && ref[i] == ' ') ++i;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string t, f;
  // The type stops at four characters, a blank, a digit or a line end. Only blanks are skipped
  // before the folio, so a line break after the type leaves the folio empty and the result false.
  while (i < ref.size() && t.size() < 4 && ref[i] != ' ' && !digit(ref[i]) && ref[i] != '\r' && ref[i] != '\n')
    t += ref[i++];
  while (i < ref.size() && ref[i] == ' ') ++i;
  while (i < ref.size() && f.size() < 6 && digit(ref[i])) f += ref[i++];
  type = t;
  // At most six digits were collected, so the conversion cannot overflow; the empty case is caught
  // first because stoul throws on it.
  folio = f.empty() ? 0 : static_cast<ULONG>(std::stoul(f));
  return !t.empty() && folio != 0;
}

void Fill(const Selection& s, TimesData& data) {
  data.ENCAB_1 = Title(s.kindText);
  data.ENCAB_2 = RangeLine(s);
  data.QRELACION.Free();
  std::map<std::string, bool> listed;  // by folded type code
  // A type is listed when its record exists and KVL02120 is nonzero. The answer is remembered per
  // folded code, so a run over many documents fetches each type once.
  const auto typeListed = [&listed](std::string_view code) {
    const std::string folded = Fold(code);
    auto known = listed.find(folded);
    if (known == listed.end()) {
      Access::KVL02100->ClearBuffer();
      TDOC.KVL02101 = code;
      const bool flagged = Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign && TDOC.KVL02120 != 0;
      known = listed.emplace(folded, flagged).first;
    }
    return known->second;
  };
  FileManager& documents = *Access::KVL02800;
  documents.ClearBuffer();
  // On failure the titles are already set and the rows already emptied, so the caller sees an
  // empty list and not that of an earlier run.
  if (documents.Set(&KVL02800::PKDOCUMENTO) != Level::Benign) return;
  // The documents are read a batch at a time, each with its movements, under
  // one read lock of their database; the few that the movements keep are
  // described after it (their reads may show a message), in the same order.
  struct Kept {
    // A copy, because MDOC is overwritten by the next document of the batch, long before this one
    // is described.
    KVL02800 doc;
    TimesRow row;
  };
  std::vector<Kept> kept;
  // The tables named here are the ones the first callback reads: documents, types and movements. A
  // table newly read inside that callback belongs in this list too.
  ReadPages({&documents, &*Access::KVL02100, &*Access::KVL43920}, kBatch, [&] {
    // Starts each batch empty; otherwise rows of the batch before would be described and added
    // again.
    kept.clear();
    return documents.File().nextPage(kBatch, [&] {
      const KVL02800& doc = MDOC;
      if (!typeListed(doc.KVL02801.View())) return true;
      TimesRow r;
      r.QTDOCTO = doc.KVL02801.View();
      Movements(r, doc.KVL02801.View(), doc.KVL02802);
      if (Stays(s, r)) kept.push_back({doc, r});  // decided by the movements alone
      return true;
    });
  }, [&] {
    for (Kept& k : kept) {
      const KVL02800& doc = k.doc;
      TimesRow& r = k.row;
      Trip(r, doc);
      // A document dropped by the client range also skips the substitution step below, so the
      // document it replaces is not considered through it.
      if (!Describe(r, doc, s)) continue;
      Add(data.QRELACION, r);
      std::string type;
      ULONG folio = 0;
      if (!ReplacedDocument(doc.KVL02820.View(), type, folio)) continue;
      // A replaced document with movements of its own is judged by them when the scan reaches it;
      // adding it here as well could list it twice, once with the substitute's times.
      if (HasMovements(type, folio)) continue;
      // KVL02850 fetches into AMDOC, with the same record layout as the documents, so MDOC, the
      // buffer of the scan, is not used for this lookup.
      Access::KVL02850->ClearBuffer();
      AMDOC.KVL02801 = type;
      AMDOC.KVL02802 = folio;
      if (Access::KVL02850->TryFetch(KVL02800::PKDOCUMENTO) != Level::Benign) continue;
      const KVL02800 replaced = AMDOC;
      if (!typeListed(replaced.KVL02801.View())) continue;
      // The replaced document keeps the substitute's movement and trip values.
      r.QTDOCTO = replaced.KVL02801.View();
      // Reuses the row just added: Describe replaces payer, name and folio, and the other fields
      // where the replaced document has data. The client range is applied afresh to its own payer,
      // so a substitute may be listed without the document it replaces.
      if (Describe(r, replaced, s)) Add(data.QRELACION, r);
    }
  });
}

csv::Document Csv(const TimesData& data, const Progress& progress) {
  using csv::Cell;
  csv::Document d;
  d.Line({{text::Clipped(GLO.NOMBRE.View()), Cell::Quoted}});
  d.Line({{text::Clipped(data.ENCAB_1.View()), Cell::Quoted}});
  d.Line({{text::Clipped(data.ENCAB_2.View()), Cell::Quoted}});
  // Captions stand over the first column of each date and time pair: "Cita" over column 13,
  // "Llegada Carga" over 15. The additional comma after "Entrada Carga" steps over column 19, the
  // remissions. This line, the headings below and the 38 cells of a row must change together.
  d.Raw("     ,       ,      ,           ,        ,      ,       ,        ,        ,        ,         ,  ,Cita ,    ,"
        "Llegada Carga,,Entrada Carga,,,Termino Carga,,Salida Destino,,Llegada Destino,,Entrada Descarga,,"
        "Termino Descarga,,,");
  d.Raw("Carta Porte,Cliente,Unidad,Folio Envio,Operador,Origen,Destino,Embalaje,Producto,Cantidad,Toneladas,#D,Fecha,"
        "Hora,Fecha,Hora,Fecha,Hora,Remisiones,Fecha,Hora,Fecha,Hora,Fecha,Hora,Fecha,Hora,Fecha,Hora,C.R.A.,Rechazado,"
        "Folio,Motivo Rechazo,Cantidad,Toneladas,Lugar de Entrega,Fecha,Hora");
  const auto text = [](std::string_view v) { return std::pair{text::Clipped(v), Cell::Text}; };
  const auto quoted = [](std::string_view v) { return std::pair{text::Clipped(v), Cell::Quoted}; };
  const auto value = [](std::string v) { return std::pair{std::move(v), Cell::Value}; };
  const auto time = [&](LONG t) { return value(Shown(t, "@t01b")); };
  const auto day = [&](const Str<5>& d) { return value(std::string(d.View())); };
  const std::size_t rows = data.QRELACION.Records();
  // Queue positions start at 1, hence the bounds.
  for (std::size_t i = 1; i <= rows; ++i) {
    // Reports before the row is built, so the count is of finished rows: with 1200 rows the calls
    // come at 1, 501, 1001 and 1200 and pass 0, 500, 1000 and 1199.
    if (progress && (i % 500 == 1 || i == rows)) progress(i - 1, rows);
    const TimesRow& r = data.QRELACION.At(i);
    std::string remissions;
    // Empty remissions still contribute their separator, so "A", blank, "C" gives two blanks
    // between A and C.
    for (int k = 0; k < 5; ++k) remissions += (k ? " " : "") + text::Clipped(r.QREMISION[k].View());
    d.Line({text(text::Clipped(r.QTDOCTO.View()) + Format(r.QFOLIO, Picture::Of("@n_6"))),
            quoted(r.QNOMBRE.View()),
            quoted(r.QUNIDAD.View()),
            quoted(r.QENVIO.View()),
            quoted(r.QOPERADOR.View()),
            quoted(r.QORIGEN.View()),
            quoted(r.QDESTINO.View()),
            quoted(r.QEMBALAJE.View()),
            quoted(r.QPRODUCTO.View()),
            value(Format(r.QCANTIDAD, Picture::Of("@n_10.3"))),
            value(Format(r.QTONELADAS, Picture::Of("@n_3"))),
            text(r.QODESCARGA.View()),
            value(Shown(r.QFCITA, "@d08b")),
            value(Shown(r.QHCITA, "@t01")),
            day(r.QLCFECHA), time(r.QLCHORA),
            day(r.QECFECHA), time(r.QECHORA),
            {remissions, Cell::Quoted},
            day(r.QTCFECHA), time(r.QTCHORA),
            day(r.QSDFECHA), time(r.QSDHORA),
            day(r.QLDFECHA), time(r.QLDHORA),
            day(r.QEDFECHA), time(r.QEDHORA),
            day(r.QTDFECHA), time(r.QTDHORA),
            {text::Clipped(r.QCRA[0].View()) + " " + text::Clipped(r.QCRA[1].View()), Cell::Text},
            value(r.QRECHAZADO == 1 ? "SI" : "NO"),
            {Format(r.QFRECHAZO.View(), Picture::Of("@s10")), Cell::Text},
            quoted(r.QMRECHAZO.View()),
            value(Plain(r.QCANTRECHAZO)),
            value(Plain(r.QPESORECHAZO)),
            {Format(r.QLENTREGA.View(), Picture::Of("@s50")), Cell::Text},
            value(Shown(r.QFENTREGA, "@d08b")),
            time(r.QHENTREGA)},
           true);
  }
  return d;
}

ExportResult Export(const TimesData& data, std::string_view file,
                    const std::function<bool(const std::string&)>& open, const Progress& progress) {
  ExportResult result;
  std::string error;
  if (!Csv(data, progress).Write(file, error)) {
    result.failure = "No se pudo escribir el archivo " + std::string(file) + "|" + error;
    return result;
  }
  result.written = true;
  // With no open function the file counts as written but not opened. A failed opening likewise
  // leaves written true and failure empty.
  result.opened = open && open(std::string(file));
  return result;
}

namespace {

template <class F>
report::Getter Of(F f) {
  return report::Report<TimesRow>::Field(f);
}

// The title getters receive a row, not the TimesData, so they reach the titles through this
// pointer. Build sets it and Print clears it; the data must outlive the run in between. One per
// thread, so reports on different threads do not see each other's titles.
thread_local const TimesData* printing = nullptr;

// The pointer is read when the text is printed, not when the getter is made; outside a run the
// text is empty.
report::Getter Run(std::function<std::string(const TimesData&)> f) {
  return [f](const void*) { return report::Value(printing ? f(*printing) : std::string()); };
}

}  // namespace

namespace {

constexpr const char* kName = "ReporteTiempos";

// Where each event's date prints, its time 330 further.
constexpr report::Units kEvents[] = {4550, 5250, 6600, 7300, 8000, 8700, 9400};

// The columns across the body: the document, unit, places, driver and
// tonnes, the remission and the C.R.A., then a date and a time for each
// event, the dates and times captioned on the heading's second line.
const std::vector<report::Column>& Columns() {
  // Built once and shared by the captions and the values, which keeps both at the same positions.
  // The helper lambdas capture the member pointers by value because the getters outlive this
  // initializer.
  static const std::vector<report::Column> columns = [] {
    const auto text = [](Str<5> TimesRow::*f) { return Of([f](const TimesRow& r) { return std::string((r.*f).View()); }); };
    const auto hour = [](LONG TimesRow::*f) { return Of([f](const TimesRow& r) { return r.*f; }); };
    std::vector<report::Column> c = {
        {"Documento", 60, 0, "s4", Of([](const TimesRow& r) { return text::Clipped(r.QTDOCTO.View()); })},
        {"", 280, 0, "n_6b", Of([](const TimesRow& r) { return r.QFOLIO; })},
        {"Unidad", 650, 0, "s8", Of([](const TimesRow& r) { return std::string(r.QUNIDAD.View()); })},
        {"Origen", 1250, 880, "s15", Of([](const TimesRow& r) { return std::string(r.QORIGEN.View()); })},
        {"Destino", 2150, 880, "s15", Of([](const TimesRow& r) { return std::string(r.QDESTINO.View()); })},
        {"Operador", 3050, 1080, "s20", Of([](const TimesRow& r) { return std::string(r.QOPERADOR.View()); })},
        {.caption = "TON",
         .x = 4150,
         .width = 300,
         .picture = "n_3b",
         .value = Of([](const TimesRow& r) { return r.QTONELADAS; }),
         .align = HAlign::Right,
         .captionAlign = HAlign::Left},
        {.caption = "Remisión",
         .x = 5950,
         .picture = "s8",
         .value = Of([](const TimesRow& r) { return std::string(r.QREMISION[0].View()); }),
         .captionLine = 1},
        {"C.R.A.", 10000, 0, "s8", Of([](const TimesRow& r) { return std::string(r.QCRA[0].View()); })}};
    const std::pair<Str<5> TimesRow::*, LONG TimesRow::*> events[] = {
        {&TimesRow::QLCFECHA, &TimesRow::QLCHORA}, {&TimesRow::QECFECHA, &TimesRow::QECHORA},
        {&TimesRow::QTCFECHA, &TimesRow::QTCHORA}, {&TimesRow::QSDFECHA, &TimesRow::QSDHORA},
        {&TimesRow::QLDFECHA, &TimesRow::QLDHORA}, {&TimesRow::QEDFECHA, &TimesRow::QEDHORA},
        {&TimesRow::QTDFECHA, &TimesRow::QTDHORA}};
    // The pitch is 700 units except between the second and third event, 5250 to 6600, where the
    // remission column at 5950 fits in. The third event thus prints its date at 6600 and its time
    // at 6930.
    for (std::size_t i = 0; i < 7; ++i) {
      c.push_back({.caption = "Fecha", .x = kEvents[i], .picture = "s5", .value = text(events[i].first), .captionLine = 1});
      c.push_back(
          {.caption = "Hora", .x = kEvents[i] + 330, .picture = "t01b", .value = hour(events[i].second), .captionLine = 1});
    }
    return c;
  }();
  return columns;
}

// Ties the report name to its run: the procedure prints Data() of the thread it runs on, and Print
// takes the report settings from this object.
const report::ReportProcedure kReport{kName, [] { return KvlDocLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        return Print(Data(), ui, printer);
                                      }};

}  // namespace

report::Band& Build(report::Report<TimesRow>& report, const TimesData& data) {
  using formats::Trebuchet;
  // Must point at the data before the title getters are used. A caller that uses Build without
  // Print leaves it set, so it has to keep the data alive as long as the report may print.
  printing = &data;
  formats::FormatLayout l;
  l.name = kName;
  l.orientation = report::Orientation::Landscape;
  l.body = {500, 2100, 10000, 5600};
  l.font = report::Font{"Arial", 8};
  const report::Font bold = Trebuchet(7, true);
  l.pageHeader.at = {500, 229, 10000, 1850};
  l.pageHeader.font = Trebuchet(9, true);
  formats::RunReportPage(l, Run([](const TimesData& d) { return text::Clipped(d.ENCAB_1.View()); }),
                         Run([](const TimesData& d) { return text::Clipped(d.ENCAB_2.View()); }), Today(), Clock());
  l.pageHeader.items.push_back(formats::Frame(0, 1250, 10000, 560));
  // Each event's caption centred over its date and time, as wide as the
  // columns' pitch.
  const char* eventCaptions[] = {"Ll. a Carga",   "Ent. a Carga",  "Tér. de Carga", "Sal. a Destino",
                                 "Ll. a Destino", "Ent. Descarga", "Tér. Descarga"};
  // Each box starts 25 units left of its date: the first spans 4525 to 5225, exactly where the
  // second begins, so neighbouring captions touch without overlapping.
  for (std::size_t i = 0; i < 7; ++i)
    l.pageHeader.items.push_back(Caption(eventCaptions[i], kEvents[i] - 25, 1290, 700, HAlign::Centre, bold));
  formats::BuildPageBands(report, l);
  report::AddCaptions(report.PageHeader(), Columns(), {{.y = 1460, .font = bold}, {.y = 1630, .font = bold}},
                      report::CaptionBox::Text);

  // The client's header before its first row.
  report::Break& client = report.AddBreak("Cliente", Of([](const TimesRow& r) { return text::Clipped(r.QORDEN.View()); }));
  report::Band& heading = report.AddGroupHeader(client, "EncabezadoCliente", 0);
  formats::BandLayout head;
  head.font = Trebuchet(8, true);
  // Number and key share one position: the picture leaves a zero number blank, so a client known
  // only by its key shows the key there.
  head.items = {RowField(Of([](const TimesRow& r) { return r.QNCTE; }), "n_6b", 10, 30, 500, HAlign::Right),
                RowField(Of([](const TimesRow& r) { return text::Clipped(r.QACTE.View()); }), "s6", 10, 30, 500),
                RowField(Of([](const TimesRow& r) { return text::Clipped(r.QNOMBRE.View()); }), "s40", 650, 30)};
  formats::FillFlowing(heading, head, l.body.w);

  report::Band& detail = report.AddDetail("Detalle", 0);
  detail.SetFont(Trebuchet(7));
  report::AddValues(detail, Columns(), {.y = 20, .within = l.body.w});
  // The band is created with height 0 and takes its height from its contents, so this must come
  // after the values are added.
  report::FitHeight(detail);
  return detail;
}

// The report is local to the call, while its title getters read the pointer set by Build. The
// pointer is cleared only after the queue has been printed, since clearing it sooner would leave
// the page titles empty.
report::ReportRunResult Print(TimesData& data, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<TimesRow> report;
  report::Band& detail = Build(report, data);
  const report::ReportRunResult result = report::RunQueueReport(report, detail, data.QRELACION, ui, printer, kReport.Settings());
  printing = nullptr;
  return result;
}

}  // namespace kvl::timestats

namespace kvl {

void ReporteTiempos() { timestats::kReport.Run(); }

}  // namespace kvl
