#include "formats/print_queue.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "common/services/lookup.h"
#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/units.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::formats {

struct PrintQueue::Lookups {
  struct City {
    std::string name;
    ULONG state = 0;
  };
  std::map<std::pair<std::string_view, ULONG>, std::string> descriptions;  // by catalog label and key
  std::unordered_map<ULONG, City> cities;
  std::unordered_map<ULONG, std::string> states;  // the state as StateShort gives it
  std::unordered_map<ULONG, std::string> concepts;
  std::unordered_map<ULONG, std::string> collaborators;
  std::map<std::string, std::vector<ULONG>> typeConcepts;  // by folded type
  std::map<std::pair<ULONG, std::string>, std::string> telephones;  // by client and folded alpha key
  std::map<std::pair<ULONG, std::string>, std::string> clientNotes;  // the same way
};

void KeepLookups(PrintQueue& queue) { queue.lookups = std::make_shared<PrintQueue::Lookups>(); }
void ForgetLookups(PrintQueue& queue) { queue.lookups.reset(); }

namespace {

// The texts kept for the document being added; null when none are kept.
thread_local PrintQueue::Lookups* tLookups = nullptr;

// A text kept in a map, or made and kept when make() gives one.
template <class Map, class Key, class Make>
auto Kept(Map PrintQueue::Lookups::*map, const Key& key, Make make) -> std::optional<typename Map::mapped_type> {
  if (tLookups) {
    const auto at = (tLookups->*map).find(key);
    if (at != (tLookups->*map).end()) return at->second;
  }
  std::optional<typename Map::mapped_type> made = make();
  if (made && tLookups) (tLookups->*map).emplace(key, *made);
  return made;
}

constexpr std::size_t kSlots = 20;
constexpr int kMinimumRows = 9;
constexpr const char* kMonths[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                   "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

std::string Pic(const Number& n, std::string_view picture) { return Format(n, Picture::Of(picture)); }
std::string Pic(std::int64_t n, std::string_view picture) { return Format(n, Picture::Of(picture)); }

// n in at least width digits, with leading zeros.
std::string ZeroFilled(std::uint64_t n, std::size_t width) {
  std::string digits = std::to_string(n);
  return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}
std::string FiveDigits(ULONG n) { return ZeroFilled(n, 5); }

// The description of a catalog row; blank for key 0.
std::string Describe(ULONG key, std::string_view label) {
  if (key == 0) return {};
  // A blank answer is not kept: it may be a row not found.
  return Kept(&PrintQueue::Lookups::descriptions, std::pair(label, key), [&]() -> std::optional<std::string> {
           std::string found = text::Clipped(BuscaDescripcion(static_cast<double>(key), label));
           if (found.empty()) return std::nullopt;
           return found;
         }).value_or(std::string());
}

// The catalog row of an id into its table's buffer; an id of 0 names no row
// and leaves the buffer blank.
bool FetchId(const storage::KeyDesc& key, ULONG id) {
  if (id != 0) return Fetch(key, id);
  AccessRef(*key.table)->ClearBuffer();
  return false;
}

// The state's abbreviation, else its description; nothing when the state
// does not exist.
std::optional<std::string> StateShort(ULONG state) {
  return Kept(&PrintQueue::Lookups::states, state, [&]() -> std::optional<std::string> {
    if (!FetchId(KVL01300::PKID_ESTADO, state)) return std::nullopt;
    return CEST.KVL01303.Blank() ? text::Clipped(CEST.KVL01302) : text::Clipped(CEST.KVL01303);
  });
}

// "City, ST" when the city and its state exist; the field keeps its value
// otherwise.
template <std::size_t N>
void CityAndState(ULONG city, Str<N>& field) {
  const auto found = Kept(&PrintQueue::Lookups::cities, city, [&]() -> std::optional<PrintQueue::Lookups::City> {
    if (!FetchId(KVL01200::PKID_CIUDAD, city)) return std::nullopt;
    return PrintQueue::Lookups::City{text::Clipped(CCIU.KVL01202), CCIU.KVL01204};
  });
  if (!found) return;
  const std::optional<std::string> state = StateShort(found->state);
  if (!state) return;
  field = found->name + ", " + *state;
}

// Street, " No. " number, "-" interior.
std::string StreetLine(std::string_view street, ULONG exterior, std::string_view interior, bool header) {
  std::string line = text::Clipped(street);
  if (exterior != 0) line += " No. " + std::to_string(exterior);
  const std::string inner = text::Clipped(interior);
  if (!inner.empty() && !(header && inner == "0")) line += "-" + inner;
  return line;
}

// The colonia line of the header in ENCA, with the document's city and state.
std::string ColoniaLine(const DocumentValues& d) {
  std::string line = text::Clipped(ENCA.KVL02846);
  if (!d.QCD.Blank()) line += ", " + text::Clipped(d.QCD);
  if (!d.QEDO.Blank()) line += ", " + text::Clipped(d.QEDO);
  if (ENCA.KVL02849 != 0) line += " C.P. " + FiveDigits(ENCA.KVL02849);
  return line;
}

// The street line of the header in ENCA with its second address text.
std::string HeaderAddress() {
  std::string line = StreetLine(ENCA.KVL02845, ENCA.KVL02855, ENCA.KVL02856, true);
  if (!ENCA.KVL02853.Blank()) line += " " + text::Clipped(ENCA.KVL02853);
  return line;
}

// City, state (abbreviated when the state exists), postal code and telephone
// of the header in ENCA into the shared scratch fields.
void HeaderPlace(DocumentValues& d) {
  d.QCD = Describe(ENCA.KVL02847, "KVL01200");
  d.QEDO = Describe(ENCA.KVL02848, "KVL01300");
  d.QTEL = std::to_string(ENCA.KVL02850);
  if (const std::optional<std::string> state = StateShort(ENCA.KVL02848)) d.QEDO = *state;
}

// The parts that are not empty, one blank between each two.
std::string BlankSeparated(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += part;
  }
  return joined;
}

// The place of issue of the queue's issuer, read first when it is not.
void IssuerPart(DocumentValues& d, PrintQueue& queue, bool waybill) {
  if (!queue.issuerRead) ReadIssuer(queue);
  d.QEXPEDICION = waybill ? queue.issuerPlace : "LUGAR DE EXPEDICION: " + queue.issuerPlace;
}

void InvoicePart(DocumentValues& d) {
  d.QAPROBACION.Clear();
  if (!Fetch(KVL02860::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802)) {
    d.QCADENA.clear();
    d.QSDIGITAL.clear();
    d.QHORA = 0;
    return;
  }
  d.QCADENA = text::Clipped(FEDOC.KVL02868.View());
  d.QSDIGITAL = text::Clipped(FEDOC.KVL02869.View());
  d.QHORA = FEDOC.KVL02863;
  if (!FEDOC.KVL02865.Blank()) {
    const std::string year = FEDOC.KVL02864 == 0 ? "    " : ZeroFilled(FEDOC.KVL02864, 4);
    d.QAPROBACION = "APROBACION: " + year + "-" + text::Clipped(FEDOC.KVL02865);
  }
  if (!text::Clip(FEDOC.KVL02867.View()).empty()) {
    std::string a = text::Clipped(d.QAPROBACION);
    if (!a.empty()) a += "    ";
    d.QAPROBACION = a + "CERTIFICADO: " + text::Clipped(FEDOC.KVL02867.View());
  }
}

// False when the client part finds neither header nor client.
bool ClientPart(DocumentValues& d) {
  const std::string key = MDOC.KVL02803 != 0 ? Pic(static_cast<std::int64_t>(MDOC.KVL02803), "n_6")
                                             : text::Clipped(MDOC.KVL02803A);
  if (Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801, MDOC.KVL02802, "Cliente")) {
    d.QNOMCLI = "( " + key + " ) " + text::Clipped(ENCA.KVL02844);
    d.QDIR1 = StreetLine(ENCA.KVL02845, ENCA.KVL02855, ENCA.KVL02856, true);
    d.QDIR2 = text::Clipped(ENCA.KVL02846);
    d.QCD = Describe(ENCA.KVL02847, "KVL01200");
    d.QEDO = Describe(ENCA.KVL02848, "KVL01300");
    d.QCP = ENCA.KVL02849;
    d.QRFC = text::Clipped(ENCA.KVL02851);
    d.QNOMCON = text::Clipped(ENCA.KVL02852);
    d.QDIR1CON = text::Clipped(ENCA.KVL02853);
    d.QDIR2CON = text::Clipped(ENCA.KVL02854);
    d.QDIR3CON = std::to_string(ENCA.KVL02855);
    return true;
  }
  if (!Fetch(KVL00100::PKCLAVE, MDOC.KVL02803, MDOC.KVL02803A)) return false;
  d.QNOMCLI = "( " + key + " ) " + text::Clipped(CTE.KVL00102);
  d.QDIR1 = StreetLine(CTE.KVL00106, CTE.KVL00126, CTE.KVL00127, false);
  d.QDIR2 = text::Clipped(CTE.KVL00108);
  d.QCD = Describe(CTE.KVL00109, "KVL01200");
  d.QEDO = Describe(CTE.KVL00110, "KVL01300");
  d.QCP = CTE.KVL00112;
  d.QRFC = text::Clipped(CTE.KVL00113);
  return true;
}

void ClientTelephone(DocumentValues& d) {
  d.QTEL.Clear();
  // Only a telephone found is kept.
  const auto key = std::pair(static_cast<ULONG>(MDOC.KVL02803), text::Fold(MDOC.KVL02803A.View()));
  if (tLookups) {
    const auto at = tLookups->telephones.find(key);
    if (at != tLookups->telephones.end()) {
      d.QTEL = at->second;
      return;
    }
  }
  // The client's links in one read; the first with a number gives it.
  ReadEqual(
      *Access::KVL00110, KVL00110::FKID_CLIENTE, 2,
      [] {
        ECTE.KVL00111 = MDOC.KVL02803;
        ECTE.KVL00111A = MDOC.KVL02803A.View();
      },
      [&] {
        if (ECTE.KVL00114 == 0) return true;
        d.QTEL = "TEL. " + Pic(static_cast<std::int64_t>(ECTE.KVL00113), "p(<<#)pB") + " " +
                 Pic(static_cast<std::int64_t>(ECTE.KVL00114), "p<###-####pB");
        if (tLookups) tLookups->telephones.emplace(key, d.QTEL.Get());
        return false;
      });
}

void OriginPart(DocumentValues& d) {
  if (!Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801, MDOC.KVL02802, "Origen")) return;
  d.QREMITENTE = text::Clipped(ENCA.KVL02844);
  d.QREMCFD[1] = ENCA.KVL02844.Sub(1, 50);
  d.QREMCFD[2] = ENCA.KVL02844.Sub(51, 50);
  d.QORIGENDOMICILIO = HeaderAddress();
  HeaderPlace(d);
  d.QORIGENCP = ENCA.KVL02849 == 0 ? std::string() : FiveDigits(ENCA.KVL02849);
  d.QORIGENCOLONIA = ColoniaLine(d);
  CityAndState(ENCA.KVL02858, d.QORIGEN);
  d.QDIRECCION = text::Clipped(d.QORIGENDOMICILIO) + " " + text::Clipped(d.QORIGENCOLONIA);
  d.QRECOGEREN = ENCA.KVL02859.View();
  d.QORIGENRFC = ENCA.KVL02851.View();
  const std::optional<std::string> notes =
      Kept(&PrintQueue::Lookups::clientNotes,
           std::pair(static_cast<ULONG>(MDOC.KVL02803), text::Fold(MDOC.KVL02803A.View())),
           []() -> std::optional<std::string> {
             if (!Fetch(KVL00100::PKCLAVE, MDOC.KVL02803, MDOC.KVL02803A)) return std::nullopt;
             return std::string(CTE.KVL00123.View());
           });
  if (notes && !text::Clip(*notes).empty()) WrapNotes(*notes, d.QOBSERVACIONES);
}

void DestinationPart(DocumentValues& d) {
  if (!Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801, MDOC.KVL02802, "Destino")) return;
  d.QDESTINATARIO = text::Clipped(ENCA.KVL02844);
  d.QDESCFD[1] = ENCA.KVL02844.Sub(1, 50);
  d.QDESCFD[2] = ENCA.KVL02844.Sub(51, 50);
  d.QDESTINODOMICILIO = HeaderAddress();
  HeaderPlace(d);
  d.QCP = ENCA.KVL02849;
  d.QDESTINOCOLONIA = ColoniaLine(d);
  CityAndState(ENCA.KVL02858, d.QDESTINO);
  d.QENTREGAREN = ENCA.KVL02859.View();
  d.QDESTINORFC = ENCA.KVL02851.View();
}

void PlaceLine(DocumentValues& d) {
  std::string line = FiveDigits(d.QCP);
  if (!d.QCD.Blank() || !d.QEDO.Blank()) line += "-";
  line += text::Clipped(d.QCD);
  if (!d.QEDO.Blank()) line += ", " + text::Clipped(d.QEDO);
  d.QCDEDOCP = line;
}

void ConsigneePart(DocumentValues& d) {
  if (MDOC.KVL02804 == 0) return;
  if (!Fetch(KVL02300::PKID_CONSIGNA, MDOC.KVL02803, MDOC.KVL02803A, MDOC.KVL02804)) {
    d.QNOMCON.Clear();
    d.QDIR1CON.Clear();
    d.QDIR2CON.Clear();
    d.QDIR3CON.Clear();
    d.QTELCON = 0;
    return;
  }
  d.QNOMCON = text::Clipped(CNSG.KVL02303);
  d.QDIR1CON = text::Clipped(CNSG.KVL02305);
  d.QDIR2CON = text::Clipped(CNSG.KVL02307);
  const ULONG city = CNSG.KVL02308, state = CNSG.KVL02309;
  const LONG telephone = CNSG.KVL02310;
  d.QCONCD = Describe(city, "KVL01200");
  d.QCONEDO = Describe(state, "KVL01300");
  d.QTELCON = telephone;
}

// The concept slots of the document: the concepts allowed for its type in
// order, then the other charges typed on it, with their amounts.
struct Slots {
  Array<Amount, kSlots> amounts;
  Array<Str<20>, kSlots> labels;
};

// The concept's description for a label, "*** NO DEFINIDO" when it is gone.
std::string ConceptLabel(ULONG concept_) {
  return Kept(&PrintQueue::Lookups::concepts, concept_, [&]() -> std::optional<std::string> {
           if (!Fetch(KVL02200::PKID_CONCEPTO, concept_)) return std::nullopt;
           return std::string(VCON.KVL02202.Sub(1, 20));
         }).value_or(std::string("*** NO DEFINIDO"));
}

// The document's charges by concept (a concept has one charge a document),
// read in one statement.
std::map<ULONG, Number> Charges() {
  std::map<ULONG, Number> charges;
  ReadEqual(
      *Access::KVL02820, KVL02820::FKID_DOCTO, 2,
      [] {
        VDOC.KVL02821 = MDOC.KVL02801.View();
        VDOC.KVL02822 = MDOC.KVL02802;
      },
      [&] {
        charges[VDOC.KVL02823] = VDOC.KVL02824;
        return true;
      });
  return charges;
}

// The concepts of the document's type take slots, each once: slot p the
// p-th allowed concept; with amounts the document's other charges follow.
// Slot 6 sums the sixth concept and all later ones; the slots after the last
// concept stay blank. Without amounts the labels stand and every amount is 0.
void FillSlots(DocumentValues& d, Slots& s, bool amounts) {
  s.amounts.Clear();
  s.labels.Clear();
  const std::vector<ULONG> allowed =
      Kept(&PrintQueue::Lookups::typeConcepts, text::Fold(MDOC.KVL02801.View()), [] {
        std::vector<ULONG> allowed;
        ReadEqual(
            *Access::KVL02110, KVL02110::FKID_TIPODOCTO, 1, [] { CDOC.KVL02111 = MDOC.KVL02801.View(); },
            [&] {
              allowed.push_back(CDOC.KVL02112);
              return true;
            });
        return std::optional<std::vector<ULONG>>(std::move(allowed));
      }).value_or(std::vector<ULONG>());
  auto take = [&](std::size_t p, ULONG concept_, const Number& amount) {
    if (p <= kSlots) s.labels[static_cast<long long>(p)] = ConceptLabel(concept_);
    if (!amounts) return;
    s.amounts[static_cast<long long>(p <= 6 ? p : 6)] += amount;
    d.QOCARGOS += amount;
  };
  const std::map<ULONG, Number> charges = amounts ? Charges() : std::map<ULONG, Number>();
  for (std::size_t p = 1; p <= allowed.size(); ++p) {
    const auto charge = charges.find(allowed[p - 1]);
    take(p, allowed[p - 1], charge == charges.end() ? Number(0) : charge->second);
  }
  if (!amounts) return;
  // Then the charges of concepts the type does not list, in concept order: a
  // clerk may add any concept to a document, and its amount is part of the
  // document's figures all the same.
  std::size_t p = allowed.size();
  for (const auto& [concept_, amount] : charges)
    if (!amount.IsZero() && std::find(allowed.begin(), allowed.end(), concept_) == allowed.end())
      take(++p, concept_, amount);
}

void Amounts(DocumentValues& d, Slots& s, bool amounts) {
  if (amounts) {
    d.QCANTLETRA = AmountInWords(MDOC.KVL02825, MDOC.KVL02811);
    d.QOCARGOS = 0;
  }
  FillSlots(d, s, amounts);
  if (!amounts) return;
  d.QSUBTOTAL = Number(MDOC.KVL02821) - Number(MDOC.KVL02822);
  d.QSUBCARTA = Number(d.QSUBTOTAL) + Number(d.QOCARGOS);
  d.QDESCUENTOS = MDOC.KVL02822;
  d.QIEPS = MDOC.KVL02823;
  d.QIVA = MDOC.KVL02824;
  if (MDOC.KVL02832 != 0)
    d.QPIVA = MDOC.KVL02832;
  else if (d.QSUBCARTA.IsZero())
    d.QPIVA = 0;
  else
    d.QPIVA = Round(Number(d.QIVA) / Number(d.QSUBCARTA) * Number(100), 0).ToInteger<ULONG>();
  d.QTOTAL = MDOC.KVL02825;
}

void WaybillData(DocumentValues& d, BYTE tarifas) {
  if (!Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802)) {
    d.QCUOTATON = 0;
    d.QVALORDECLARA = 0;
    d.QRETENCION = 0;
    d.QUNIDAD.Clear();
    d.QOPERADOR.Clear();
    return;
  }
  const KVL02830 data = CPOR;
  d.QCUOTATON = data.KVL02837;
  d.QVALORDECLARA = data.KVL02835;
  d.QRETENCION = tarifas == 1 ? Number(data.KVL02846) : Number(0);
  d.QDOLLY = text::Truncate(data.KVL02841.Blank() ? data.KVL02842.Clip() : data.KVL02841.Clip(), 10);
  if (data.KVL02844 != 0 && Fetch(KVL03400::PKID_RUTA, data.KVL02844)) {
    const ULONG from = RUTA.KVL03403, to = RUTA.KVL03404;
    CityAndState(from, d.QORIGEN);
    CityAndState(to, d.QDESTINO);
  }
  d.QOPERADOR = FetchId(KVL03600::PKID_OPERADOR, data.KVL02843) ? std::string(TOPE.KVL03402.Sub(1, 33)) : std::string();
  if (FetchId(KVL03210::PKID_UNIDAD, data.KVL02838)) {
    d.QUNIDAD = UNI.KVL03212.View();
    d.QPLACAS = UNI.KVL03217.View();
    d.QMARCA = UNI.KVL03215.Sub(1, 10);
    d.QMODELO = std::to_string(UNI.KVL03214);
  } else {
    d.QUNIDAD.Clear();
    d.QPLACAS.Clear();
    d.QMARCA.Clear();
    d.QMODELO.Clear();
  }
  auto trailer = [](ULONG id, Str<10>& number, Str<7>& plates) {
    if (FetchId(KVL03310::PKID_REMOLQUE, id)) {
      number = REM.KVL03312.View();
      plates = REM.KVL03313.View();
    } else {
      number.Clear();
      plates.Clear();
    }
  };
  trailer(data.KVL02839, d.QREMOLQUE, d.QPLACA1);
  trailer(data.KVL02840, d.QREMOLQUE2, d.QPLACA2);
}

// The line fields of a row blanked.
void BlankLine(QFACTURA& q) {
  q.QCANTIDAD = 0;
  q.QPRECIOVTA = 0;
  q.QIMPORTE = 0;
  q.QDESCRIPCION.Clear();
  q.QCONCEPTO.Clear();
  q.QUDEM.Clear();
  q.QPESO.Clear();
  q.QVOLUMEN.Clear();
  q.QPESOEST.Clear();
}

void AddRow(PrintQueue& queue, const QFACTURA& q) {
  queue.rows.AddOrdered(q, &QFACTURA::QTDOCTO, &QFACTURA::QFOLIO);
}

// Rows of the goods lines (waybill mode) or item lines (workshop mode);
// the next row number.
int LineRows(PrintQueue& queue, QFACTURA& q, const Slots& s, bool waybill, BYTE tarifas) {
  int r = 1;
  // Each kind of line read in one statement.
  const auto goodsLine = [&] {
    const KVL02910 line = DCPOR;
    BlankLine(q);
    q.QCANTIDAD = line.KVL02915;
    q.QDESCRIPCION = line.KVL02914.View();
    const Number weight = line.KVL02917;
    q.QPESO = Pic(weight, Int(weight) == weight ? "n-10b" : "n-10.2b");
    q.QVOLUMEN = Pic(Number(line.KVL02918), "n-10B");
    if (FetchId(KVL02400::PKID_EMBALAJE, line.KVL02916)) q.QUDEM = TEMB.KVL02402.Sub(1, 8);
    if (r == 1) {
      if (!line.KVL02920.IsZero()) {
        q.QIMPORTE = tarifas == 1 ? Number(MDOC.KVL02821) - Number(MDOC.KVL02822) : Number(0);
        q.QCONCEPTO = "FLETE";
      }
    } else if (r <= 6) {
      q.QIMPORTE = s.amounts[r - 1];
      q.QCONCEPTO = s.labels[r - 1];
    } else {
      q.QIMPORTE = line.KVL02920;
    }
    AddRow(queue, q);
    ++r;
    return true;
  };
  const auto itemLine = [&] {
    BlankLine(q);
    q.QCANTIDAD = DDOC.KVL02911;
    q.QDESCRIPCION = DDOC.KVL02905.View();
    q.QUDEM = DDOC.KVL02906.View();
    q.QPRECIOVTA = Round(Number(DDOC.KVL02910), 2);
    q.QIMPORTE = DDOC.KVL02918;
    AddRow(queue, q);
    ++r;
    return true;
  };
  if (waybill)
    ReadEqual(
        *Access::KVL02910, KVL02910::FKID_DOCUMENTO, 2,
        [] {
          DCPOR.KVL02911 = MDOC.KVL02801.View();
          DCPOR.KVL02912 = MDOC.KVL02802;
        },
        goodsLine);
  else
    ReadEqual(
        *Access::KVL02900, KVL02900::FKID_DOCTO, 2,
        [] {
          DDOC.KVL02901 = MDOC.KVL02801.View();
          DDOC.KVL02902 = MDOC.KVL02802;
        },
        itemLine);
  return r;
}

void SealSlices(PrintQueue& queue, QFACTURA& q, const std::string& whole, std::size_t n, bool waybill) {
  auto put = [&](std::string_view slice) {
    (waybill ? q.QCADENA2 : q.QCADENACARTA) = slice;
    AddRow(queue, q);
  };
  const std::size_t k = text::CharCount(text::Clip(whole)) / n + 1;
  for (std::size_t i = 1; i <= k; ++i) put(text::Sub(whole, (i - 1) * n + 1, n));
}

}  // namespace

const DocumentValues& QFACTURA::Document() const {
  static const DocumentValues blank;
  return document ? *document : blank;
}

std::string AmountInWords(const Number& total, BYTE dollars) {
  const std::string words = NumeroALetra(total, dollars);
  return words.empty() ? std::string() : "( " + words + " )";
}

void ReadIssuer(PrintQueue& queue) {
  if (!Fetch(KVL00000::AKRAZON, GLO.NOMBRE)) KAVREL = KVL00000();
  queue.issuerPlace = !KAVREL.KVL00045.Blank() ? text::Clipped(KAVREL.KVL00045) + " " + text::Clipped(KAVREL.KVL00046)
                                               : text::Clipped(KAVREL.KVL00036) + " " + text::Clipped(KAVREL.KVL00037);
  // Blank parts of the address (a number or postal code of 0) print nothing.
  std::string number = KAVREL.KVL00034 != 0 ? std::to_string(KAVREL.KVL00034) : std::string();
  if (!KAVREL.KVL00035.Blank()) number += "-" + text::Clipped(KAVREL.KVL00035);
  queue.ENCAB[1] = BlankSeparated({text::Clipped(KAVREL.KVL00004), number, text::Clipped(KAVREL.KVL00005)});
  const std::string postalCode = KAVREL.KVL00039 != 0 ? FiveDigits(KAVREL.KVL00039) + " -" : std::string();
  queue.ENCAB[2] = BlankSeparated({postalCode, text::Clipped(KAVREL.KVL00006), text::Clipped(KAVREL.KVL00036), text::Clipped(KAVREL.KVL00037),
                                   text::Clipped(KAVREL.KVL00038)});
  // A company without a telephone number prints none, rather than zeros.
  std::string telephone;
  if (KAVREL.KVL00008 != 0) {
    if (!KAVREL.KVL00007.IsZero()) telephone = Pic(Number(KAVREL.KVL00007), "p(<<#)p") + " ";
    telephone = "TEL.: " + telephone + Pic(static_cast<std::int64_t>(KAVREL.KVL00008), "p<#-##-##-##p") + ", ";
  }
  queue.ENCAB[3] = telephone + "R.F.C.: " + text::Clipped(KAVREL.KVL00015);
  queue.issuerRead = true;
}

std::vector<FileManager*> FillTables() {
  return {Access::KVL00000, Access::KVL00100, Access::KVL00110, Access::KVL01200, Access::KVL01300,
          Access::KVL01600, Access::KVL02110, Access::KVL02200, Access::KVL02300, Access::KVL02400,
          Access::KVL02820, Access::KVL02830, Access::KVL02840, Access::KVL02860, Access::KVL02900,
          Access::KVL02910, Access::KVL03210, Access::KVL03310, Access::KVL03400, Access::KVL03600};
}

bool AddDocument(PrintQueue& queue, BYTE tarifas) {
  // The queue's kept texts serve the look-ups below.
  struct Using {
    explicit Using(PrintQueue::Lookups* l) : previous(tLookups) { tLookups = l; }
    ~Using() { tLookups = previous; }
    PrintQueue::Lookups* previous;
  } using_(queue.lookups.get());
  const bool amounts = tarifas != 0;
  const bool waybill = GLO.SIS[3] == 1;
  auto document = std::make_shared<DocumentValues>();
  DocumentValues& d = *document;
  // 1. The document.
  d.QDDOCTO = TDOC.KVL02102.View();
  d.QCLAVE = static_cast<LONG>(MDOC.KVL02803);
  d.QCLAVEALFA = MDOC.KVL02803A.View();
  d.QFECHA = MDOC.KVL02805;
  // 2. Electronic-invoice data.
  InvoicePart(d);
  // 3. The date in words.
  if (d.QFECHA > 0) {
    d.QDIA = std::to_string(Day(d.QFECHA));
    d.QMES = kMonths[Month(d.QFECHA) - 1];
    d.QANIO = ZeroFilled(static_cast<std::uint64_t>(Year(d.QFECHA)), 4);
  }
  // 4. The issuer.
  IssuerPart(d, queue, waybill);
  // 5, 6. The client.
  if (!ClientPart(d)) return false;
  ClientTelephone(d);
  // 7 to 10. Notes, origin, destination, their place line.
  d.QOBSERVACIONES.Clear();
  d.QOBSVDCP.Clear();
  OriginPart(d);
  DestinationPart(d);
  PlaceLine(d);
  // 11, 12. Sales collaborator and consignee.
  d.QAGENTE = Describe(MDOC.KVL02809, "KVL01600");
  ConsigneePart(d);
  // 13. Terms.
  if (MDOC.KVL02806 == MDOC.KVL02805)
    d.QCONDICIONES = "CONTADO";
  else
    d.QCONDICIONES = "CREDITO " + std::to_string(MDOC.KVL02806 - MDOC.KVL02805) + " DIAS";
  // 14. Amounts and concept slots.
  Slots slots;
  Amounts(d, slots, amounts);
  // 15. Documenting collaborator.
  d.QDOCUMENTO = MDOC.KVL02838;
  d.QNOMBREDOC = Kept(&PrintQueue::Lookups::collaborators, static_cast<ULONG>(MDOC.KVL02838),
                      []() -> std::optional<std::string> {
                        if (!FetchId(KVL01600::PKID_COLABORADOR, MDOC.KVL02838)) return std::nullopt;
                        return COL.KVL01602.Get();
                      }).value_or(std::string());
  // 16. Document notes.
  if (!text::Clip(MDOC.KVL02820.View()).empty()) WrapNotes(MDOC.KVL02820.View(), d.QOBSVDCP);
  // 17. Waybill data.
  WaybillData(d, tarifas);
  // 18. Line rows, filler rows, seal rows, each row with the document's values.
  QFACTURA q;
  q.QTDOCTO = MDOC.KVL02801.View();
  q.QFOLIO = MDOC.KVL02802;
  q.document = std::move(document);
  int r = LineRows(queue, q, slots, waybill, tarifas);
  for (; r <= kMinimumRows; ++r) {
    BlankLine(q);
    if (r >= 2) {
      q.QCONCEPTO = slots.labels[r - 1];
      q.QIMPORTE = slots.amounts[r - 1];
    }
    AddRow(queue, q);
  }
  // Only a sealed document prints its string and seal: a string without a
  // seal is no electronic invoice.
  if (!text::Clip(d.QCADENA).empty() && !text::Clip(d.QSDIGITAL).empty()) {
    BlankLine(q);
    const std::size_t n = waybill ? 200 : 160;
    auto mark = [&](const char* caption) {
      (waybill ? q.QCADENA2 : q.QCADENACARTA) = caption;
      AddRow(queue, q);
    };
    mark("CADENA ORIGINAL");
    SealSlices(queue, q, d.QCADENA, n, waybill);
    mark("SELLO DIGITAL");
    SealSlices(queue, q, d.QSDIGITAL, n, waybill);
  }
  return true;
}

}  // namespace kvl::formats
