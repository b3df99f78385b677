// The waybill form's steps without a window: the document types offered,
// the goods' detail text, the goods of a trip report, the stored waybill and
// electronic-invoice data loaded, and the client's agreements.
#include "documents/waybill/waybill_form.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/folios/folios.h"
#include "documents/waybill/freight.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "runtime/core/text.h"

namespace kvl {

namespace waybill {

// Built from WiredSeams on the first call and kept until the program ends. Since a reference is
// returned, a change made through it is seen by later callers.
WaybillSeams& Seams() {
  static WaybillSeams seams = WiredSeams();
  return seams;
}

// Wraps a text into ten lines of at most 50 characters. Filling starts at index 1, so the first
// line stays blank and nine hold text; words beyond the ninth are dropped. An empty text gives ten
// empty lines.
std::vector<std::string> DetailLines(std::string_view detail) {
  constexpr std::size_t kWidth = 50, kLines = 10;
  std::vector<std::string> lines(kLines);
  std::size_t at = 1;
  std::size_t from = 0;
  while (from < detail.size() && at < kLines) {
    const std::size_t end = std::min(detail.find(' ', from), detail.size());
    // A word longer than 50 is cut to 50 and its rest is lost, since the next search starts after
    // the whole word.
    const std::string word(detail.substr(from, std::min(end - from, kWidth)));
    from = end + 1;
    // Two spaces in a row give an empty word, which is skipped, so runs of spaces shrink to one.
    if (word.empty()) continue;
    std::string& current = lines[at];
    // An empty line always takes the word, so a word of 50 moves on once.
    if (!current.empty() && current.size() + word.size() + 1 > kWidth) {
      // The joining space counts: a line of 45 takes a word of 4 and is full at 50, while a word
      // of 5 would make 51 and opens the next line.
      if (++at == kLines) break;
      lines[at] = word;
    } else {
      current = current.empty() ? word : current + " " + word;
    }
  }
  return lines;
}

OfferedTypes NewDocumentTypes(LONG date, ULONG generalCounter) {
  OfferedTypes offered;
  offered.codes = folios::ValidDocumentTypes(date, generalCounter);
  for (const std::string& code : offered.codes) {
    // Only whole codes: one that no longer fits is left out.
    const std::string next = offered.choices.empty() ? code : offered.choices + "|" + code;
    // Stops at the first code that does not fit, without trying shorter ones after it. The codes
    // list stays complete, so it can hold more types than the choices text.
    if (next.size() > 200) break;
    offered.choices = next;
  }
  if (!offered.codes.empty()) offered.first = offered.codes.front();
  return offered;
}

std::vector<TripReportLine> TripReportGoods(std::string_view office, ULONG number, const KVL02800& doc,
                                            FreightVariables& freight) {
  std::vector<TripReportLine> lines;
  FileManager& details = *Access::KVL03920;
  if (details.UseFile() != Level::Benign) return lines;
  // Reads through the scratch table's own record instead of DVIA. A table that cannot be opened or
  // positioned gives an empty list, the same answer as a trip without loaded goods.
  storage::Table* rows = details.Scratch();
  if (rows == nullptr) return lines;
  auto& row = *static_cast<KVL03920*>(rows->record());
  row = KVL03920{};
  row.KVL03921 = office;
  row.KVL03922 = number;
  if (!rows->setAt(KVL03920::FKID_VIAJE)) return lines;
  while (rows->next()) {
    // Rows come in key order, so the first one of another trip ends the walk. Both office values
    // are clipped and folded, so padding does not end it early.
    if (text::Fold(row.KVL03921.Clip()) != text::Fold(text::Clip(office)) || row.KVL03922 != number) break;
    if (row.KVL03929 == 0 && Number(row.KVL03933).IsZero()) continue;
    TripReportLine t;
    KVL02910& g = t.line;
    g = KVL02910{};
    g.KVL02911 = doc.KVL02801;
    g.KVL02912 = doc.KVL02802;
    g.KVL02914 = row.KVL03932.View();
    // KVL03930 and KVL03934, when not 0, take precedence over KVL03929 and KVL03933: with 10 in
    // KVL03929 and 8 in KVL03930 the quantity is 8.
    const ULONG quantity = row.KVL03930 != 0 ? row.KVL03930 : row.KVL03929;
    const Number weight = Number(row.KVL03934).IsZero() ? Number(row.KVL03933) : Number(row.KVL03934);
    g.KVL02915 = Number(quantity);
    g.KVL02916 = row.KVL03931;
    g.KVL02917 = weight;
    // The weight of one unit: 500 over a quantity of 8 gives 62.5. A quantity of 0 gives 0 instead
    // of a division by zero.
    g.KVL02919 = quantity == 0 ? Number() : weight / Number(quantity);
    g.KVL02920 = LoadedLineFreight(text::Clip(row.KVL03935.View()), weight, Number(quantity), row.KVL03931, freight);
    t.trailer = row.KVL03925;
    lines.push_back(t);
  }
  return lines;
}

// The sets are touched only once the row has been found, so an answer of false leaves them as the
// caller had them.
bool LoadWaybillData(const KVL02800& doc, WaybillSets& s) {
  FileManager& data = *Access::KVL02830;
  if (data.UseFile() != Level::Benign) return false;
  data.ClearBuffer();
  CPOR.KVL02831 = doc.KVL02801;
  CPOR.KVL02832 = doc.KVL02802;
  if (data.TryFetch(KVL02830::PKID_DOCUMENTO) != Level::Benign) return false;
  s.mod.NORIGEN = CPOR.KVL02833;
  s.mod.AORIGEN = CPOR.KVL02833A;
  s.mod.NDESTINO = CPOR.KVL02834;
  s.mod.ADESTINO = CPOR.KVL02834A;
  s.cargo.VALOR = CPOR.KVL02835;
  s.cargo.POLIZA = CPOR.KVL02836;
  s.freight.CUOTA = CPOR.KVL02837;
  s.unit.UNIDAD = CPOR.KVL02838;
  s.unit.REMUNO = CPOR.KVL02839;
  s.unit.REMDOS = CPOR.KVL02840;
  s.cargo.CONUNO = CPOR.KVL02841;
  s.cargo.CONDOS = CPOR.KVL02842;
  s.unit.OPERADOR = CPOR.KVL02843;
  s.freight.RUTA = CPOR.KVL02844;
  // The form holds this as a whole number, and decimals are cut, not rounded: 4.75 becomes 4.
  s.freight.RETENCION = Truncate(Number(CPOR.KVL02845), 0).ToInteger<ULONG>();
  s.freight.IRETENCION = CPOR.KVL02846;
  s.freight.COBRAR = CPOR.KVL02847;
  // The waybill row has no client key of its own, so it is taken from the document. With another
  // COBRAR the client fields keep their earlier values.
  if (text::Clip(s.freight.COBRAR.View()) == "Cliente") {
    s.mod.NCLIENTE = doc.KVL02803;
    s.mod.ACLIENTE = doc.KVL02803A;
  }
  return true;
}

// False means the table could not be opened or the document has no invoice row yet; the form's
// variables are then unchanged. The series in KVL02873 is not loaded.
bool LoadInvoiceData(const KVL02800& doc, FormVariables& loc) {
  FileManager& invoice = *Access::KVL02860;
  if (invoice.UseFile() != Level::Benign) return false;
  invoice.ClearBuffer();
  FEDOC.KVL02861 = doc.KVL02801;
  FEDOC.KVL02862 = doc.KVL02802;
  if (invoice.TryFetch(KVL02860::PKID_DOCUMENTO) != Level::Benign) return false;
  loc.KVL02863 = FEDOC.KVL02863;
  loc.KVL02864 = FEDOC.KVL02864;
  loc.KVL02865 = FEDOC.KVL02865;
  loc.KVL02866 = FEDOC.KVL02866;
  loc.KVL02867 = FEDOC.KVL02867;
  loc.KVL02868 = FEDOC.KVL02868;
  loc.KVL02869 = FEDOC.KVL02869;
  loc.KVL02870 = FEDOC.KVL02870;
  loc.KVL02871 = FEDOC.KVL02871;
  loc.KVL02872 = FEDOC.KVL02872;
  return true;
}

// Text other than the two names, blank included, leads to the consignee's pair. The key is
// returned clipped, ready for the comparison in AgreementsInForce.
AgreementClient AgreementClientOf(const ModVariables& mod, std::string_view cobrar) {
  const std::string_view who = text::Clip(cobrar);
  if (who == "Cliente") return {mod.NCLIENTE, std::string(text::Clip(mod.ACLIENTE.View()))};
  if (who == "Remitente") return {mod.NORIGEN, std::string(text::Clip(mod.AORIGEN.View()))};
  return {mod.NDESTINO, std::string(text::Clip(mod.ADESTINO.View()))};
}

int AgreementsInForce(const AgreementClient& client) {
  FileManager& agreements = *Access::KVL02700;
  if (agreements.UseFile() != Level::Benign) return 0;
  storage::Table* rows = agreements.Scratch();
  if (rows == nullptr) return 0;
  auto& row = *static_cast<KVL02700*>(rows->record());
  row = KVL02700{};
  row.KVL02703 = client.number;
  row.KVL02703A = client.key;
  if (!rows->setAt(KVL02700::FKID_CLIENTE)) return 0;
  int count = 0;
  while (rows->next()) {
    if (row.KVL02703 != client.number || text::Fold(row.KVL02703A.Clip()) != text::Fold(client.key)) break;
    // A limit of 0 means no limit. With a limit of 10, an agreement that has reached 9 still
    // counts and one at 10 is left out; the next pair of fields follows the same rule.
    if (row.KVL02709 != 0 && row.KVL02709 <= row.KVL02710) continue;
    if (row.KVL02711 != 0 && row.KVL02711 <= row.KVL02712) continue;
    ++count;
  }
  return count;
}

// Expects the chosen agreement in MCCTE. Route, places and quota go into the form's sets and the
// rest into the document and its charges, all in memory; nothing is stored here.
std::optional<KVL02910> ApplyAgreement(WaybillSets& s, KVL02800& doc, std::vector<KVL02820>& charges) {
  s.freight.RUTA = MCCTE.KVL02704;
  s.mod.ORIGEN = MCCTE.KVL02705;
  s.mod.DESTINO = MCCTE.KVL02706;
  doc.KVL02810 = MCCTE.KVL02702.View();
  // A value of 14 gives 15. RaiseAgreements later passes this field to CountShipments.
  doc.KVL02836 = MCCTE.KVL02717 + 1;
  doc.KVL02835 = MCCTE.KVL02719.View();
  doc.KVL02837 = MCCTE.KVL02720.View();
  s.freight.CUOTA = MCCTE.KVL02715;
  FileManager& amounts = *Access::KVL02710;
  if (amounts.UseFile() == Level::Benign)
    if (storage::Table* rows = amounts.Scratch()) {
      auto& row = *static_cast<KVL02710*>(rows->record());
      row = KVL02710{};
      row.KVL02711 = MCCTE.KVL02701;
      if (rows->setAt(KVL02710::FKID_CONVENIO))
        while (rows->next() && row.KVL02711 == MCCTE.KVL02701)
          for (KVL02820& c : charges) {
            // Charges are matched by concept, and one the agreement does not mention keeps its
            // amount.
            if (c.KVL02823 != row.KVL02712) continue;
            c.KVL02824 = row.KVL02713;
            FileManager& concepts = *Access::KVL02200;
            concepts.ClearBuffer();
            VCON.KVL02201 = c.KVL02823;
            if (concepts.TryFetch(KVL02200::PKID_CONCEPTO) != Level::Benign) continue;
            FileManager& vat = *Access::KVL00600;
            vat.ClearBuffer();
            // The rate is reached in two steps, from the charge to its concept and from the
            // concept to its VAT row. It is a percentage: an amount of 200 at 16 gives a tax of
            // 32.
            IVA.KVL00601 = VCON.KVL02203;
            if (vat.TryFetch(KVL00600::PKID_IVA) == Level::Benign)
              c.KVL02825 = Number(c.KVL02824) * Number(IVA.KVL00603) / Number(100);
          }
    }
  // An agreement without a goods text yields no line, but the values set above still apply.
  // Otherwise the line is handed back for the caller to add.
  if (text::Clip(MCCTE.KVL02713.View()).empty()) return std::nullopt;
  KVL02910 line{};
  line.KVL02911 = doc.KVL02801;
  line.KVL02912 = doc.KVL02802;
  line.KVL02914 = MCCTE.KVL02713.View();
  line.KVL02920 = MCCTE.KVL02714;
  return line;
}

}  // namespace waybill

}  // namespace kvl
