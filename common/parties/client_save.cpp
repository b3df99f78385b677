// What the client form writes beside the client record.
#include "common/parties/client_save.h"

#include "common/catalog/catalog.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {


template <typename Number, typename Key>
void SetClient(Number& number, Key& key) {
  number = CTE.KVL00101;
  key = CTE.KVL00101A.View();
}

// Reads the row of a table keyed by client: by the client's key, or, when
// the key was changed, by the key it had (the row then takes the new one).
// A miss leaves the buffer cleared but for the client's key: a new row.
template <typename Number, typename Key>
bool FetchClientRow(FileManager& table, const storage::KeyDesc& key, Number& number, Key& alpha,
                    const ClientStoredKey& stored) {
  table.ClearBuffer();
  SetClient(number, alpha);
  if (table.TryFetch(key) == Level::Benign) return true;
  const bool keyChanged = stored.number != CTE.KVL00101 || stored.key.Clip() != CTE.KVL00101A.Clip();
  if (keyChanged && (stored.number != 0 || !stored.key.Blank())) {
    table.ClearBuffer();
    number = stored.number;
    alpha = stored.key.View();
    if (table.TryFetch(key) == Level::Benign) {
      SetClient(number, alpha);
      return true;
    }
  }
  table.ClearBuffer();
  SetClient(number, alpha);
  return false;
}

bool Write(FileManager& file, bool update, ClientWriteFailure& failure) {
  if ((update ? file.TryUpdate() : file.TryInsert()) == Level::Benign) return true;
  failure = {&file, update};
  return false;
}

}  // namespace

ClientTerms ReadClientTerms() {
  ClientTerms terms;
  if (FetchClientRow(*Access::KVL00120, KVL00120::PKID_CLIENTE, VCTE.KVL00121, VCTE.KVL00121A, {})) {
    terms.creditDays = VCTE.KVL00122;
    terms.creditLimit = VCTE.KVL00123;
    terms.balance = VCTE.KVL00124;
    terms.priceList = VCTE.KVL00125;
    terms.salesCollaborator = VCTE.KVL00126;
    terms.discount = VCTE.KVL00127;
    terms.addenda = VCTE.KVL00128;
  }
  if (FetchClientRow(*Access::KVL00130, KVL00130::PKID_CLIENTE, CCLI.KVL00131, CCLI.KVL00131A, {})) {
    terms.collectionCollaborator = CCLI.KVL00132;
    terms.lateInterest = CCLI.KVL00133;
  }
  const bool found = FetchClientRow(*Access::KVL00150, KVL00150::PKID_CLIENTE, FCTE.KVL00151, FCTE.KVL00151A, {});
  // A blank invoicing name would blank the client's name on saving.
  terms.fullName = found && !FCTE.KVL00156.Blank() ? FCTE.KVL00156.View() : CTE.KVL00102.View();
  terms.cpac = found ? FCTE.KVL00157 : BYTE{0};
  return terms;
}

bool WriteClientTerms(const ClientTerms& terms, const ClientStoredKey& stored, ClientWriteFailure& failure) {
  FileManager& sales = *Access::KVL00120;
  const bool hasSales = FetchClientRow(sales, KVL00120::PKID_CLIENTE, VCTE.KVL00121, VCTE.KVL00121A, stored);
  VCTE.KVL00122 = terms.creditDays;
  VCTE.KVL00123 = terms.creditLimit;
  VCTE.KVL00125 = terms.priceList;
  VCTE.KVL00126 = terms.salesCollaborator;
  VCTE.KVL00127 = terms.discount;
  VCTE.KVL00128 = terms.addenda;
  if (!Write(sales, hasSales, failure)) return false;  // a new row starts with balance 0

  FileManager& collection = *Access::KVL00130;
  const bool hasCollection =
      FetchClientRow(collection, KVL00130::PKID_CLIENTE, CCLI.KVL00131, CCLI.KVL00131A, stored);
  CCLI.KVL00132 = terms.collectionCollaborator;
  CCLI.KVL00133 = terms.lateInterest;
  if (!Write(collection, hasCollection, failure)) return false;

  FileManager& invoicing = *Access::KVL00150;
  const bool hasInvoicing = FetchClientRow(invoicing, KVL00150::PKID_CLIENTE, FCTE.KVL00151, FCTE.KVL00151A, stored);
  if (!hasInvoicing) FCTE.KVL00152 = 1;
  FCTE.KVL00156 = terms.fullName.View();
  FCTE.KVL00157 = terms.cpac;
  return Write(invoicing, hasInvoicing, failure);
}

bool RaiseClientCounter(ClientWriteFailure& failure) {
  FileManager& settings = *Access::KVL01000;
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return true;
  if (!catalog::NumericKind(CCAR.KVL01001.View()) || CCAR.KVL01002 == 0 || CTE.KVL00101 <= CCAR.KVL01003) return true;
  CCAR.KVL01003 = CTE.KVL00101;
  return Write(settings, true, failure);
}

}  // namespace kvl
