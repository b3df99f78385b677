// The receivables import: one parent movement per row, its client found
// by name or added, the client's balance moved by what the row changed.
#include <limits>
#include <string>

#include "common/ledger/ledger.h"
#include "common/parties/client_save.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "utilities/imports/import_rows.h"
#include "utilities/imports/imports.h"

namespace kvl::imports {

namespace {

// Turns each receivables row into a parent movement identified by type, series and folio. The
// row's texts are read and range-checked before anything is written, so a bad one only leaves its
// row out, while a failed write ends the pass and rolls it back. An existing movement gets its
// amounts replaced; a new one first finds or adds its client. Either way the client's balance then
// moves by the difference. The steps share record buffers such as CTE and MPCAR, so the order of
// reads and writes matters.
inline constexpr const char* kSeries = "F";

struct ReceivablesPass {
  ULONG type = 0;
  std::string nature;
  ULONG counter = 0;  // the last client number given

  // The client named in column 1 into CTE, added when there is none.
  Step Client(std::string_view name) {
    // Found or added, the client is in CTE when this returns Done, and the caller reads its number
    // and key from there.
    if (Fetch(KVL00100::AKNOMBRE, name)) return Step::Done();
    FileManager& clients = *Access::KVL00100;
    clients.ClearBuffer();
    CTE.KVL00101 = counter + 1;
    CTE.KVL00102 = name;
    CTE.KVL00103 = "Persona Moral";
    std::string why;
    if (!InsertChecked(clients, why)) return Step::Fail(WithReason(kClients, why));
    // Advanced only once the insert has succeeded, so the next new client is numbered above the
    // one stored.
    counter = CTE.KVL00101;
    ClientWriteFailure failure;
    if (!RaiseClientCounter(failure)) return Step::Fail(WithReason(kClients, failure.file ? failure.file->GetErrorText() : ""));
    return Step::Done();
  }

  // The client's balance moved by delta; a client without sales terms gets
  // them with that balance.
  Step Balance(ULONG client, const std::string& key, const Number& delta) {
    const ledger::Write moved = ledger::MoveClientBalance(client, key, delta);
    if (moved == ledger::Write::Done) return Step::Done();
    if (moved == ledger::Write::Failed) return Step::Fail(WithReason(kSalesTerms, Access::KVL00120->GetErrorText()));
    FileManager& terms = *Access::KVL00120;
    // Neither Done nor Failed leaves the case of a client without sales terms, whose new row takes
    // delta as its whole balance.
    terms.ClearBuffer();
    VCTE.KVL00121 = client;
    VCTE.KVL00121A = key;
    if (!Put(VCTE.KVL00124, delta)) return Step::Fail(kSalesTerms);
    std::string why;
    if (!InsertChecked(terms, why)) return Step::Fail(WithReason(kSalesTerms, why));
    return Step::Done();
  }

  Step operator()(const Row& r) {
    // A row without a client name ends the import: later rows are not read and the earlier ones
    // are committed.
    if (r.Blank(1)) return Step::Stop();
    ULONG folio = 0;
    // Folio 0 is tested apart because a blank column reads as 0 and would fit the field.
    if (!Put(folio, ColumnNumber(r.Text(2))) || folio == 0) return Step::Out("folio no válido: " + std::string(r.Text(2)));
    const auto date = MonthNameDate(r.Text(3));
    if (!date) return Step::Out("fecha imposible: " + std::string(r.Text(3)));
    const auto read = Amount(r.Text(7)), amount = Amount(r.Text(4)), vat = Amount(r.Text(5)),
               retention = Amount(r.Text(6));
    // The columns are named in the order they were read above, so the balance in column 7 is
    // reported first.
    if (!read || !amount || !vat || !retention) return Step::Out(BadNumber(r, {}, {7, 4, 5, 6}));
    const Number balance = Signed(*read);
    const auto outOfRange = [&r](std::size_t n) { return Step::Out("importe fuera de rango: " + std::string(r.Text(n))); };
    // Collected in a record of its own, because fetching an existing movement fills MPCAR.
    KVL01800 values{};
    if (!Put(values.KVL01808, balance) || !Put(values.KVL01813, balance)) return outOfRange(7);
    if (!Put(values.KVL01821, *amount)) return outOfRange(4);
    if (!Put(values.KVL01815, *vat)) return outOfRange(5);
    if (!Put(values.KVL01822, *retention)) return outOfRange(6);

    if (ledger::ParentExists(type, kSeries, folio)) {
      // Its amounts replaced; it keeps its client, dates and VAT percentage.
      if (Fetch(KVL01820::FKID_MOVIMIENTO, type, kSeries, folio))
        return Step::Out("el movimiento " + std::to_string(folio) + " tiene movimientos hijos");
      if (!FetchForUpdate(KVL01800::PKMPASEFO, type, kSeries, folio)) return Step::Fail(kParents);
      // Has to be taken before the stored balance is overwritten below. A stored 1000.00 against a
      // row with 800.00 gives -200.00.
      const Number delta = balance - Number(MPCAR.KVL01813);
      const RecordCopy before = Access::KVL01800->SaveBuffer();
      MPCAR.KVL01808 = values.KVL01808;
      MPCAR.KVL01813 = values.KVL01813;
      MPCAR.KVL01815 = values.KVL01815;
      MPCAR.KVL01822 = values.KVL01822;
      MPCAR.KVL01821 = values.KVL01821;
      // With the same amounts nothing is written, so importing a file again leaves the movement
      // and the client's balance as they are.
      if (Access::KVL01800->EqualBuffer(before)) return Step::Already();
      const ULONG client = MPCAR.KVL01801;
      const std::string key(MPCAR.KVL01801A.View());
      std::string why;
      if (!UpdateChecked(*Access::KVL01800, why)) return Step::Fail(WithReason(kParents, why));
      // The other amounts may have changed without touching the balance, and then the client needs
      // no update.
      if (delta.IsZero()) return Step::Done();
      return Balance(client, key, delta);
    }

    const std::string name(text::Truncate(r.Text(1), 50));
    // Client answers Written for a client found or added; any other kind is its failure and ends
    // the pass.
    if (Step s = Client(name); s.kind != Step::Written) return s;
    const ULONG client = CTE.KVL00101;
    const std::string key(CTE.KVL00101A.View());
    Access::KVL01800->ClearBuffer();
    // Copies the whole record, so the client, type, series, folio and dates must be set after it.
    MPCAR = values;
    MPCAR.KVL01801 = client;
    MPCAR.KVL01801A = key;
    MPCAR.KVL01802 = type;
    MPCAR.KVL01803 = kSeries;
    MPCAR.KVL01804 = folio;
    MPCAR.KVL01805 = *date;
    MPCAR.KVL01806 = *date;
    // The whole percentage the VAT amount is of the amount.
    if (!amount->IsZero()) Put(MPCAR.KVL01814, Abs(*vat) * Number(100) / Abs(*amount));
    if (const std::string refused = CheckFailure(*Access::KVL01800); !refused.empty()) return Step::Out(refused);
    if (ledger::InsertParent() != ledger::Write::Done)
      return Step::Fail(WithReason(kParents, Access::KVL01800->GetErrorText()));
    // A new movement had no earlier balance, so the client's moves by all of it.
    return Balance(client, key, balance);
  }

  Number Signed(const Number& n) const { return ledger::Signed(n, nature); }
};

}  // namespace

Outcome ImportReceivables(std::string_view path, ULONG movementType) {
  ReceivablesPass pass;
  pass.type = movementType;
  // nature stays empty when the movement type is not found, and Signed passes it on as it is.
  if (Fetch(KVL01700::PKID_TIPOMOVIMIENTO, movementType)) pass.nature = std::string(text::Clip(TMCAR.KVL01703.View()));
  // Captured by reference like pass, so both keep their state from row to row.
  bool first = true;
  return RunPass(path, {&*Access::KVL00100, &*Access::KVL00120, &*Access::KVL01800, &*Access::KVL01000},
                 [&](const Row& r) {
                   if (first) {
                     // New clients numbered above every client and the settings' last number.
                     first = false;
                     // Runs with the first row and not before RunPass, so the numbers are read
                     // once the transaction has begun. With 120 as the highest client and 135 in
                     // the settings, the first new client gets 136.
                     pass.counter = HighestNumber(*Access::KVL00100, KVL00100::PKCLAVE, CTE.KVL00101);
                     FileManager& settings = *Access::KVL01000;
                     if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign &&
                         CCAR.KVL01003 > pass.counter)
                       pass.counter = CCAR.KVL01003;
                   }
                   return pass(r);
                 });
}

}  // namespace kvl::imports
