/*
 * Turns a document type into the starting values, charge rows and required fields of a waybill.
 * BuscaTDocto leaves the fetched row in TDOC, while TipoDocto and ChargeRowsForType walk the table
 * through a scratch record. A table that cannot be opened yields no value or no added rows.
 */
#include "documents/waybill/document_type.h"

#include "common/folios/folios.h"
#include "runtime/core/text.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::waybill {

std::optional<TypeApplied> BuscaTDocto(std::string_view code, ULONG generalCounter) {
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() != Level::Benign) return std::nullopt;
  types.ClearBuffer();
  TDOC.KVL02101 = code;
  if (types.TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) return std::nullopt;
  TypeApplied a;
  a.code = std::string(TDOC.KVL02101.Clip());
  a.folio = folios::NextFolio(TDOC, generalCounter);
  a.tramos = TDOC.KVL02117;
  a.renglones = TDOC.KVL02103;
  if (TDOC.KVL02107 != 0) a.lista = TDOC.KVL02107;
  a.imprime = TDOC.KVL02108;
  a.afecta = TDOC.KVL02109;
  return a;
}

std::optional<std::string> TipoDocto() {
  FileManager& types = *Access::KVL02100;
  if (types.UseFile() != Level::Benign) return std::nullopt;
  storage::Table* all = types.Scratch();
  if (all == nullptr || !all->set(nullptr) || !all->next()) return std::nullopt;
  return std::string(static_cast<const KVL02100*>(all->record())->KVL02101.Clip());
}

void ChargeRowsForType(std::vector<KVL02820>& charges, std::string_view type, ULONG folio) {
  // Rows without an amount go first, so they are dropped even when the allowed concepts cannot be
  // read.
  std::erase_if(charges, [](const KVL02820& c) { return Number(c.KVL02824).IsZero(); });
  FileManager& allowed = *Access::KVL02110;
  if (allowed.UseFile() != Level::Benign) return;
  storage::Table* rows = allowed.Scratch();
  if (rows == nullptr) return;
  auto& row = *static_cast<KVL02110*>(rows->record());
  row = KVL02110{};
  row.KVL02111 = type;
  if (!rows->setAt(KVL02110::FKID_TIPODOCTO)) return;
  while (rows->next()) {
    // The rows are in type order, so the first row of another type ends the walk. Both codes are
    // folded to compare them alike.
    if (text::Fold(row.KVL02111.Clip()) != text::Fold(text::Clip(type))) break;
    KVL02820 charge{};
    charge.KVL02821 = type;
    charge.KVL02822 = folio;
    charge.KVL02823 = row.KVL02112;
    charges.push_back(charge);
  }
}

RequiredFields Requiere(const KVL02100& type, bool numericKeys) {
  RequiredFields r;
  // A zero here leaves all requirements off; otherwise just one of the two consignee flags is set.
  if (type.KVL02112 == 0) return r;
  r.unit = r.driver = r.origin = r.destination = true;
  (numericKeys ? r.consigneeNumber : r.consigneeAlpha) = true;
  return r;
}

}  // namespace kvl::waybill
