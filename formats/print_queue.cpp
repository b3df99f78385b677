#include "formats/print_queue.h"

#include <algorithm>
#include <initializer_list>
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
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::formats {

namespace {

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
  return text::Clipped(BuscaDescripcion(static_cast<double>(key), label));
}

// The catalog row of an id into its table's buffer; an id of 0 names no row
// and leaves the buffer blank.
bool FetchId(const storage::KeyDesc& key, ULONG id) {
  if (id != 0) return Fetch(key, id);
  AccessRef(*key.table)->ClearBuffer();
  return false;
}

// The state's abbreviation, else its description (the state in CEST).
std::string StateShort() { return CEST.KVL01303.Blank() ? text::Clipped(CEST.KVL01302) : text::Clipped(CEST.KVL01303); }

// "City, ST" when the city and its state exist; the field keeps its value
// otherwise.
template <std::size_t N>
void CityAndState(ULONG city, Str<N>& field) {
  if (!FetchId(KVL01200::PKID_CIUDAD, city)) return;
  const std::string name = text::Clipped(CCIU.KVL01202);
  if (!FetchId(KVL01300::PKID_ESTADO, CCIU.KVL01204)) return;
  field = name + ", " + StateShort();
}

// Street, " No. " number, "-" interior.
std::string StreetLine(std::string_view street, ULONG exterior, std::string_view interior, bool header) {
  std::string line = text::Clipped(street);
  if (exterior != 0) line += " No. " + std::to_string(exterior);
  const std::string inner = text::Clipped(interior);
  if (!inner.empty() && !(header && inner == "0")) line += "-" + inner;
  return line;
}

// The header of this kind of the document in ENCA.
bool FetchHeader(std::string_view kind) { return Fetch(KVL02840::PKENCABEZADO, MDOC.KVL02801, MDOC.KVL02802, kind); }

// The document's client in CTE.
bool FetchClient() { return Fetch(KVL00100::PKCLAVE, MDOC.KVL02803, MDOC.KVL02803A); }

// The colonia line of the header in ENCA, with the row's city and state.
std::string ColoniaLine(const QFACTURA& q) {
  std::string line = text::Clipped(ENCA.KVL02846);
  if (!q.QCD.Blank()) line += ", " + text::Clipped(q.QCD);
  if (!q.QEDO.Blank()) line += ", " + text::Clipped(q.QEDO);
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
void HeaderPlace(QFACTURA& q) {
  q.QCD = Describe(ENCA.KVL02847, "KVL01200");
  q.QEDO = Describe(ENCA.KVL02848, "KVL01300");
  q.QTEL = std::to_string(ENCA.KVL02850);
  if (FetchId(KVL01300::PKID_ESTADO, ENCA.KVL02848)) q.QEDO = StateShort();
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

void IssuerPart(QFACTURA& q, PrintQueue& queue, bool waybill) {
  if (!Fetch(KVL00000::AKRAZON, GLO.NOMBRE)) KAVREL = KVL00000();
  std::string place = !KAVREL.KVL00045.Blank() ? text::Clipped(KAVREL.KVL00045) + " " + text::Clipped(KAVREL.KVL00046)
                                               : text::Clipped(KAVREL.KVL00036) + " " + text::Clipped(KAVREL.KVL00037);
  q.QEXPEDICION = waybill ? place : "LUGAR DE EXPEDICION: " + place;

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
}

void InvoicePart(QFACTURA& q) {
  q.QAPROBACION.Clear();
  if (!Fetch(KVL02860::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802)) {
    q.cadena.reset();
    q.sello.reset();
    q.QHORA = 0;
    return;
  }
  q.cadena = std::make_shared<const std::string>(text::Clipped(FEDOC.KVL02868.View()));
  q.sello = std::make_shared<const std::string>(text::Clipped(FEDOC.KVL02869.View()));
  q.QHORA = FEDOC.KVL02863;
  if (!FEDOC.KVL02865.Blank()) {
    const std::string year = FEDOC.KVL02864 == 0 ? "    " : ZeroFilled(FEDOC.KVL02864, 4);
    q.QAPROBACION = "APROBACION: " + year + "-" + text::Clipped(FEDOC.KVL02865);
  }
  if (!text::Clip(FEDOC.KVL02867.View()).empty()) {
    std::string a = text::Clipped(q.QAPROBACION);
    if (!a.empty()) a += "    ";
    q.QAPROBACION = a + "CERTIFICADO: " + text::Clipped(FEDOC.KVL02867.View());
  }
}

// False when the client part finds neither header nor client.
bool ClientPart(QFACTURA& q) {
  const std::string key = MDOC.KVL02803 != 0 ? Pic(static_cast<std::int64_t>(MDOC.KVL02803), "n_6")
                                             : text::Clipped(MDOC.KVL02803A);
  if (FetchHeader("Cliente")) {
    q.QNOMCLI = "( " + key + " ) " + text::Clipped(ENCA.KVL02844);
    q.QDIR1 = StreetLine(ENCA.KVL02845, ENCA.KVL02855, ENCA.KVL02856, true);
    q.QDIR2 = text::Clipped(ENCA.KVL02846);
    q.QCD = Describe(ENCA.KVL02847, "KVL01200");
    q.QEDO = Describe(ENCA.KVL02848, "KVL01300");
    q.QCP = ENCA.KVL02849;
    q.QRFC = text::Clipped(ENCA.KVL02851);
    q.QNOMCON = text::Clipped(ENCA.KVL02852);
    q.QDIR1CON = text::Clipped(ENCA.KVL02853);
    q.QDIR2CON = text::Clipped(ENCA.KVL02854);
    q.QDIR3CON = std::to_string(ENCA.KVL02855);
    return true;
  }
  if (!FetchClient()) return false;
  q.QNOMCLI = "( " + key + " ) " + text::Clipped(CTE.KVL00102);
  q.QDIR1 = StreetLine(CTE.KVL00106, CTE.KVL00126, CTE.KVL00127, false);
  q.QDIR2 = text::Clipped(CTE.KVL00108);
  q.QCD = Describe(CTE.KVL00109, "KVL01200");
  q.QEDO = Describe(CTE.KVL00110, "KVL01300");
  q.QCP = CTE.KVL00112;
  q.QRFC = text::Clipped(CTE.KVL00113);
  return true;
}

void ClientTelephone(QFACTURA& q) {
  q.QTEL.Clear();
  FileManager& links = *Access::KVL00110;
  links.ClearBuffer();
  ECTE.KVL00111 = MDOC.KVL02803;
  ECTE.KVL00111A = MDOC.KVL02803A.View();
  if (links.SetAt(KVL00110::FKID_CLIENTE) != Level::Benign) return;
  while (links.TryNext() == Level::Benign) {
    if (ECTE.KVL00111 != MDOC.KVL02803 || text::CompareFolded(ECTE.KVL00111A, MDOC.KVL02803A) != 0) break;
    if (ECTE.KVL00114 == 0) continue;
    q.QTEL = "TEL. " + Pic(static_cast<std::int64_t>(ECTE.KVL00113), "p(<<#)pB") + " " +
             Pic(static_cast<std::int64_t>(ECTE.KVL00114), "p<###-####pB");
    return;
  }
}

void OriginPart(QFACTURA& q) {
  if (!FetchHeader("Origen")) return;
  q.QREMITENTE = text::Clipped(ENCA.KVL02844);
  q.QREMCFD[1] = ENCA.KVL02844.Sub(1, 50);
  q.QREMCFD[2] = ENCA.KVL02844.Sub(51, 50);
  q.QORIGENDOMICILIO = HeaderAddress();
  HeaderPlace(q);
  q.QORIGENCP = ENCA.KVL02849 == 0 ? std::string() : FiveDigits(ENCA.KVL02849);
  q.QORIGENCOLONIA = ColoniaLine(q);
  CityAndState(ENCA.KVL02858, q.QORIGEN);
  q.QDIRECCION = text::Clipped(q.QORIGENDOMICILIO) + " " + text::Clipped(q.QORIGENCOLONIA);
  q.QRECOGEREN = ENCA.KVL02859.View();
  q.QORIGENRFC = ENCA.KVL02851.View();
  if (FetchClient() && !text::Clip(CTE.KVL00123.View()).empty()) WrapNotes(CTE.KVL00123.View(), q.QOBSERVACIONES);
}

void DestinationPart(QFACTURA& q) {
  if (!FetchHeader("Destino")) return;
  q.QDESTINATARIO = text::Clipped(ENCA.KVL02844);
  q.QDESCFD[1] = ENCA.KVL02844.Sub(1, 50);
  q.QDESCFD[2] = ENCA.KVL02844.Sub(51, 50);
  q.QDESTINODOMICILIO = HeaderAddress();
  HeaderPlace(q);
  q.QCP = ENCA.KVL02849;
  q.QDESTINOCOLONIA = ColoniaLine(q);
  CityAndState(ENCA.KVL02858, q.QDESTINO);
  q.QENTREGAREN = ENCA.KVL02859.View();
  q.QDESTINORFC = ENCA.KVL02851.View();
}

void PlaceLine(QFACTURA& q) {
  std::string line = FiveDigits(q.QCP);
  if (!q.QCD.Blank() || !q.QEDO.Blank()) line += "-";
  line += text::Clipped(q.QCD);
  if (!q.QEDO.Blank()) line += ", " + text::Clipped(q.QEDO);
  q.QCDEDOCP = line;
}

void ConsigneePart(QFACTURA& q) {
  if (MDOC.KVL02804 == 0) return;
  if (!Fetch(KVL02300::PKID_CONSIGNA, MDOC.KVL02803, MDOC.KVL02803A, MDOC.KVL02804)) {
    q.QNOMCON.Clear();
    q.QDIR1CON.Clear();
    q.QDIR2CON.Clear();
    q.QDIR3CON.Clear();
    q.QTELCON = 0;
    return;
  }
  q.QNOMCON = text::Clipped(CNSG.KVL02303);
  q.QDIR1CON = text::Clipped(CNSG.KVL02305);
  q.QDIR2CON = text::Clipped(CNSG.KVL02307);
  const ULONG city = CNSG.KVL02308, state = CNSG.KVL02309;
  const LONG telephone = CNSG.KVL02310;
  q.QCONCD = Describe(city, "KVL01200");
  q.QCONEDO = Describe(state, "KVL01300");
  q.QTELCON = telephone;
}

// The concept slots of the document: the concepts allowed for its type in
// order, then the other charges typed on it, with their amounts.
struct Slots {
  Array<Amount, kSlots> amounts;
  Array<Str<20>, kSlots> labels;
};

// The concept's description for a label, "*** NO DEFINIDO" when it is gone.
std::string ConceptLabel(ULONG concept_) {
  return Fetch(KVL02200::PKID_CONCEPTO, concept_) ? std::string(VCON.KVL02202.Sub(1, 20))
                                                  : std::string("*** NO DEFINIDO");
}

// The document's charges of concepts its type does not list, in concept
// order: a clerk may add any concept to a document, and its amount is part
// of the document's figures all the same.
std::vector<std::pair<ULONG, Number>> OtherCharges(const std::vector<ULONG>& allowed) {
  std::vector<std::pair<ULONG, Number>> charges;
  FileManager& rows = *Access::KVL02820;
  rows.ClearBuffer();
  VDOC.KVL02821 = MDOC.KVL02801.View();
  VDOC.KVL02822 = MDOC.KVL02802;
  if (rows.SetAt(KVL02820::FKID_DOCTO) != Level::Benign) return charges;
  while (rows.TryNext() == Level::Benign) {
    if (text::CompareFolded(VDOC.KVL02821, MDOC.KVL02801) != 0 || VDOC.KVL02822 != MDOC.KVL02802) break;
    const Number amount = VDOC.KVL02824;
    if (amount.IsZero() || std::find(allowed.begin(), allowed.end(), VDOC.KVL02823) != allowed.end()) continue;
    charges.emplace_back(VDOC.KVL02823, amount);
  }
  std::sort(charges.begin(), charges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return charges;
}

// The concepts of the document's type take slots, each once: slot p the
// p-th allowed concept; with amounts the document's other charges follow.
// Slot 6 sums the sixth concept and all later ones; the slots after the last
// concept stay blank. Without amounts the labels stand and every amount is 0.
void FillSlots(QFACTURA& q, Slots& s, bool amounts) {
  s.amounts.Clear();
  s.labels.Clear();
  std::vector<ULONG> allowed;
  FileManager& typeConcepts = *Access::KVL02110;
  typeConcepts.ClearBuffer();
  CDOC.KVL02111 = MDOC.KVL02801.View();
  if (typeConcepts.SetAt(KVL02110::FKID_TIPODOCTO) == Level::Benign)
    while (typeConcepts.TryNext() == Level::Benign && text::CompareFolded(CDOC.KVL02111, MDOC.KVL02801) == 0)
      allowed.push_back(CDOC.KVL02112);
  auto take = [&](std::size_t p, ULONG concept_, const Number& amount) {
    if (p <= kSlots) s.labels[static_cast<long long>(p)] = ConceptLabel(concept_);
    if (!amounts) return;
    s.amounts[static_cast<long long>(p <= 6 ? p : 6)] += amount;
    q.QOCARGOS += amount;
  };
  for (std::size_t p = 1; p <= allowed.size(); ++p) {
    const ULONG concept_ = allowed[p - 1];
    Number amount = 0;
    if (amounts && Fetch(KVL02820::PKCONCEPTODOCTO, MDOC.KVL02801, MDOC.KVL02802, concept_)) amount = VDOC.KVL02824;
    take(p, concept_, amount);
  }
  if (!amounts) return;
  std::size_t p = allowed.size();
  for (const auto& [concept_, amount] : OtherCharges(allowed)) take(++p, concept_, amount);
}

void Amounts(QFACTURA& q, Slots& s, bool amounts) {
  if (amounts) {
    q.QCANTLETRA = AmountInWords(MDOC.KVL02825, MDOC.KVL02811);
    q.QOCARGOS = 0;
  }
  FillSlots(q, s, amounts);
  if (!amounts) return;
  q.QSUBTOTAL = Number(MDOC.KVL02821) - Number(MDOC.KVL02822);
  q.QSUBCARTA = Number(q.QSUBTOTAL) + Number(q.QOCARGOS);
  q.QDESCUENTOS = MDOC.KVL02822;
  q.QIEPS = MDOC.KVL02823;
  q.QIVA = MDOC.KVL02824;
  if (MDOC.KVL02832 != 0)
    q.QPIVA = MDOC.KVL02832;
  else if (q.QSUBCARTA.IsZero())
    q.QPIVA = 0;
  else
    q.QPIVA = Round(Number(q.QIVA) / Number(q.QSUBCARTA) * Number(100), 0).ToInteger<ULONG>();
  q.QTOTAL = MDOC.KVL02825;
}

void WaybillData(QFACTURA& q, BYTE tarifas) {
  if (!Fetch(KVL02830::PKID_DOCUMENTO, MDOC.KVL02801, MDOC.KVL02802)) {
    q.QCUOTATON = 0;
    q.QVALORDECLARA = 0;
    q.QRETENCION = 0;
    q.QUNIDAD.Clear();
    q.QOPERADOR.Clear();
    return;
  }
  const KVL02830 data = CPOR;
  q.QCUOTATON = data.KVL02837;
  q.QVALORDECLARA = data.KVL02835;
  q.QRETENCION = tarifas == 1 ? Number(data.KVL02846) : Number(0);
  q.QDOLLY = text::Truncate(data.KVL02841.Blank() ? data.KVL02842.Clip() : data.KVL02841.Clip(), 10);
  if (data.KVL02844 != 0 && Fetch(KVL03400::PKID_RUTA, data.KVL02844)) {
    const ULONG from = RUTA.KVL03403, to = RUTA.KVL03404;
    CityAndState(from, q.QORIGEN);
    CityAndState(to, q.QDESTINO);
  }
  q.QOPERADOR = FetchId(KVL03600::PKID_OPERADOR, data.KVL02843) ? std::string(TOPE.KVL03402.Sub(1, 33)) : std::string();
  if (FetchId(KVL03210::PKID_UNIDAD, data.KVL02838)) {
    q.QUNIDAD = UNI.KVL03212.View();
    q.QPLACAS = UNI.KVL03217.View();
    q.QMARCA = UNI.KVL03215.Sub(1, 10);
    q.QMODELO = std::to_string(UNI.KVL03214);
  } else {
    q.QUNIDAD.Clear();
    q.QPLACAS.Clear();
    q.QMARCA.Clear();
    q.QMODELO.Clear();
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
  trailer(data.KVL02839, q.QREMOLQUE, q.QPLACA1);
  trailer(data.KVL02840, q.QREMOLQUE2, q.QPLACA2);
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
  if (waybill) {
    FileManager& lines = *Access::KVL02910;
    lines.ClearBuffer();
    DCPOR.KVL02911 = MDOC.KVL02801.View();
    DCPOR.KVL02912 = MDOC.KVL02802;
    if (lines.SetAt(KVL02910::FKID_DOCUMENTO) != Level::Benign) return r;
    while (lines.TryNext() == Level::Benign) {
      if (text::CompareFolded(DCPOR.KVL02911, MDOC.KVL02801) != 0 || DCPOR.KVL02912 != MDOC.KVL02802) break;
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
    }
    return r;
  }
  FileManager& items = *Access::KVL02900;
  items.ClearBuffer();
  DDOC.KVL02901 = MDOC.KVL02801.View();
  DDOC.KVL02902 = MDOC.KVL02802;
  if (items.SetAt(KVL02900::FKID_DOCTO) != Level::Benign) return r;
  while (items.TryNext() == Level::Benign) {
    if (text::CompareFolded(DDOC.KVL02901, MDOC.KVL02801) != 0 || DDOC.KVL02902 != MDOC.KVL02802) break;
    BlankLine(q);
    q.QCANTIDAD = DDOC.KVL02911;
    q.QDESCRIPCION = DDOC.KVL02905.View();
    q.QUDEM = DDOC.KVL02906.View();
    q.QPRECIOVTA = Round(Number(DDOC.KVL02910), 2);
    q.QIMPORTE = DDOC.KVL02918;
    AddRow(queue, q);
    ++r;
  }
  return r;
}

void SealSlices(PrintQueue& queue, QFACTURA& q, const std::string& whole, std::size_t n, bool waybill) {
  auto put = [&](std::string_view slice) {
    if (waybill) q.QCADENA2 = slice;
    else q.QCADENACARTA = slice;
    AddRow(queue, q);
  };
  const std::size_t k = text::CharCount(text::Clip(whole)) / n + 1;
  for (std::size_t i = 1; i <= k; ++i) put(text::Sub(whole, (i - 1) * n + 1, n));
}

}  // namespace

const std::string& QFACTURA::Empty() {
  static const std::string empty;
  return empty;
}


std::string AmountInWords(const Number& total, BYTE dollars) {
  const std::string words = NumeroALetra(total, dollars);
  return words.empty() ? std::string() : "( " + words + " )";
}

std::vector<FileManager*> FillTables() {
  return {Access::KVL00000, Access::KVL00100, Access::KVL00110, Access::KVL01200, Access::KVL01300,
          Access::KVL01600, Access::KVL02110, Access::KVL02200, Access::KVL02300, Access::KVL02400,
          Access::KVL02820, Access::KVL02830, Access::KVL02840, Access::KVL02860, Access::KVL02900,
          Access::KVL02910, Access::KVL03210, Access::KVL03310, Access::KVL03400, Access::KVL03600};
}

bool AddDocument(PrintQueue& queue, BYTE tarifas) {
  const bool amounts = tarifas != 0;
  const bool waybill = GLO.SIS[3] == 1;
  QFACTURA q;
  // 1. The document.
  q.QDDOCTO = TDOC.KVL02102.View();
  q.QTDOCTO = MDOC.KVL02801.View();
  q.QFOLIO = MDOC.KVL02802;
  q.QCLAVE = static_cast<LONG>(MDOC.KVL02803);
  q.QCLAVEALFA = MDOC.KVL02803A.View();
  q.QFECHA = MDOC.KVL02805;
  // 2. Electronic-invoice data.
  InvoicePart(q);
  // 3. The date in words.
  if (q.QFECHA > 0) {
    q.QDIA = std::to_string(Day(q.QFECHA));
    q.QMES = kMonths[Month(q.QFECHA) - 1];
    q.QANIO = ZeroFilled(static_cast<std::uint64_t>(Year(q.QFECHA)), 4);
  }
  // 4. The issuer.
  IssuerPart(q, queue, waybill);
  // 5, 6. The client.
  if (!ClientPart(q)) return false;
  ClientTelephone(q);
  // 7 to 10. Notes, origin, destination, their place line.
  q.QOBSERVACIONES.Clear();
  q.QOBSVDCP.Clear();
  OriginPart(q);
  DestinationPart(q);
  PlaceLine(q);
  // 11, 12. Sales collaborator and consignee.
  q.QAGENTE = Describe(MDOC.KVL02809, "KVL01600");
  ConsigneePart(q);
  // 13. Terms.
  if (MDOC.KVL02806 == MDOC.KVL02805)
    q.QCONDICIONES = "CONTADO";
  else
    q.QCONDICIONES = "CREDITO " + std::to_string(MDOC.KVL02806 - MDOC.KVL02805) + " DIAS";
  // 14. Amounts and concept slots.
  Slots slots;
  Amounts(q, slots, amounts);
  // 15. Documenting collaborator.
  q.QDOCUMENTO = MDOC.KVL02838;
  q.QNOMBREDOC = FetchId(KVL01600::PKID_COLABORADOR, MDOC.KVL02838) ? COL.KVL01602.Get() : std::string();
  // 16. Document notes.
  if (!text::Clip(MDOC.KVL02820.View()).empty()) WrapNotes(MDOC.KVL02820.View(), q.QOBSVDCP);
  // 17. Waybill data.
  WaybillData(q, tarifas);
  // 18. Line rows, filler rows, seal rows.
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
  if (!text::Clip(q.QCADENA()).empty() && !text::Clip(q.QSDIGITAL()).empty()) {
    BlankLine(q);
    const std::size_t n = waybill ? 200 : 160;
    auto mark = [&](const char* caption) {
      if (waybill) q.QCADENA2 = caption;
      else q.QCADENACARTA = caption;
      AddRow(queue, q);
    };
    mark("CADENA ORIGINAL");
    SealSlices(queue, q, q.QCADENA(), n, waybill);
    mark("SELLO DIGITAL");
    SealSlices(queue, q, q.QSDIGITAL(), n, waybill);
  }
  return true;
}

}  // namespace kvl::formats
