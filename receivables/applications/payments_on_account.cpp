/*
 * Lists a client's open documents as rows in memory, then posts the amounts found in KVL01858 of
 * the rows handed back. Apply opens the transaction, settles the VAT flag and the starting folio
 * once from the movement type, and passes each row with an amount to ApplyRow, which writes the
 * child records and moves the balances. Records travel through shared buffers (MPCAR, MHCAR, CCAR,
 * TMCAR) that a later read or clear overwrites, so what is needed afterwards is copied first.
 * ApplyRow reports a failure by its message and leaves the rollback to Apply.
 */
#include "receivables/applications/payments_on_account.h"

#include "common/ledger/ledger.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::applications {

namespace {

using Failure = std::optional<std::string>;

bool SameClient(const Payment& p, ULONG number, std::string_view key) {
  // Number and key must both match, since the one not in use is 0 or blank on both sides; clipping
  // keeps the padding of the stored field out of the comparison.
  return number == p.client && text::CompareFolded(text::Clip(key), text::Clip(p.key)) == 0;
}

// The receivables settings record into CCAR; false without one.
bool ReadSettings() {
  FileManager& settings = *Access::KVL01000;
  return settings.Set() == Level::Benign && settings.TryNext() == Level::Benign;
}

}  // namespace

std::vector<KVL01850> OpenDocuments(const Payment& p) {
  std::vector<KVL01850> rows;
  using F = KVL01800::F;
  FileManager& parents = *Access::KVL01800;
  // The client's movements in one statement of the client's key, only the
  // fields listed.
  const ReadFieldsOnly only(parents, {F::KVL01801, F::KVL01801A, F::KVL01802, F::KVL01803, F::KVL01804, F::KVL01805,
                                      F::KVL01806, F::KVL01807, F::KVL01809, F::KVL01810, F::KVL01813, F::KVL01816,
                                      F::KVL01817, F::KVL01818, F::KVL01819, F::KVL01820});
  // The field list above has to cover whatever the second callback reads from the record.
  ReadEqual(
      parents, KVL01800::FKID_CLIENTE, 2,
      [&] {
        MPCAR.KVL01801 = p.client;
        MPCAR.KVL01801A = text::Clip(p.key);
      },
      [&] {
        if (rows.capacity() == 0) rows.reserve(RecordsHanded(parents));
        const KVL01800& m = MPCAR;
        // A rejected record returns true just as an accepted one does, so it is passed over
        // without ending the read.
        if (!SameClient(p, m.KVL01801, m.KVL01801A.View())) return true;
        if (m.KVL01813.Scaled() <= 0 || m.KVL01805 > p.date) return true;
        if (p.dollars && m.KVL01810.IsZero()) return true;
        KVL01850& r = rows.emplace_back();
        r.KVL01851 = m.KVL01801;
        r.KVL01851A = m.KVL01801A;
        r.KVL01852 = m.KVL01802;
        r.KVL01853 = m.KVL01803;
        r.KVL01854 = m.KVL01804;
        r.KVL01855 = m.KVL01805;
        r.KVL01856 = m.KVL01806;
        r.KVL01857 = m.KVL01807;
        // The applied amount starts at zero, and Apply passes over a row where it is still zero.
        r.KVL01858.Clear();
        r.KVL01859 = m.KVL01809;
        r.KVL01860 = m.KVL01810;
        // In dollars at the document's own rate; a rate of 0 shows 0.
        if (!p.dollars)
          r.KVL01861 = m.KVL01813;
        else if (!m.KVL01809.IsZero())
          r.KVL01861 = Number(m.KVL01813) / Number(m.KVL01809);
        r.KVL01862 = m.KVL01816;
        r.KVL01863 = m.KVL01817;
        r.KVL01864 = m.KVL01818;
        r.KVL01865 = m.KVL01819;
        r.KVL01866 = m.KVL01820;
        return true;
      });
  return rows;
}

Number Proposal(const KVL01850& row, const Number& remainder) {
  if (remainder <= Number()) return Number();
  const Number balance = row.KVL01861;
  // Against a balance of 300, a remainder of 500 proposes 300 and a remainder of 200 proposes 200.
  return balance < remainder ? balance : remainder;
}

Number GeneralVat() {
  if (!ReadSettings()) return Number();
  return Number(ledger::GeneralVatPercent(CCAR));
}

Difference ExchangeOf(const Number& applied, bool dollars, const Number& paidRate, const Number& bookedRate) {
  Difference d;
  // With either rate at 0 the result is no amount and no gain, which also keeps the division by
  // paidRate below defined.
  if (paidRate.IsZero() || bookedRate.IsZero()) return d;
  // 100 dollars paid at 20 on a document booked at 18 give 2000 - 1800 = 200; 2000 pesos give 2000
  // - 2000 / 20 * 18, again 200.
  d.amount = dollars ? Abs(applied * paidRate - applied * bookedRate)
                     : Abs(applied - applied / paidRate * bookedRate);
  d.amount = Round(d.amount, 2);
  d.gain = bookedRate < paidRate;
  return d;
}

namespace {

// The children and balances of one row's applied amount.
Failure ApplyRow(const KVL01850& row, const Payment& p, bool vat, ULONG* folio) {
  const Number applied = row.KVL01858;
  // A document that cannot be fetched counts as success, so Apply goes on to the next row;
  // returning before the folio is advanced means it uses up no number.
  if (!Fetch(KVL01800::PKMPASEFO, row.KVL01852, row.KVL01853.View(), row.KVL01854)) return std::nullopt;
  const KVL01800 parent = MPCAR;
  const Number rate = p.rate;
  Number pesos = Round(p.dollars ? applied * rate : applied, 2);

  // Fields not set on every path, such as KVL01836 and KVL01838 for a peso payment, stay cleared
  // instead of keeping the previous child's values.
  Access::KVL01820->ClearBuffer();
  KVL01820& c = MHCAR;
  c.KVL01821 = row.KVL01851;
  c.KVL01821A = row.KVL01851A;
  c.KVL01822 = row.KVL01852;
  c.KVL01823 = row.KVL01853;
  c.KVL01824 = row.KVL01854;
  c.KVL01825 = p.type;
  // The counter belongs to Apply and runs on across the rows: from a last folio of 41 the children
  // get 42, 43 and so on.
  c.KVL01826 = folio ? ++*folio : 0;
  c.KVL01827 = p.date;
  c.KVL01828 = p.description.c_str();
  Number vatAmount;
  // The applied amount includes the VAT: 1160 pesos at 16 percent hold 1160 - 1160 / 1.16 = 160.
  // For dollars the result is turned into pesos before rounding.
  if (vat && !p.vatPercent.IsZero())
    vatAmount = Round((applied - applied / (Number(1) + p.vatPercent / Number(100))) * (p.dollars ? rate : Number(1)), 2);
  bool fits = c.KVL01829.Assign(pesos) == DecimalStatus::Ok && c.KVL01830.Assign(vatAmount) == DecimalStatus::Ok &&
              c.KVL01835.Assign(pesos - vatAmount) == DecimalStatus::Ok;
  if (p.dollars) {
    // The net in dollars: 116 dollars at 16 percent and a rate of 20 carry 320 pesos of VAT, so
    // 116 - 320 / 20 = 100.
    fits = fits && c.KVL01836.Assign(Round(applied - vatAmount / rate, 2)) == DecimalStatus::Ok &&
           c.KVL01837.Assign(rate) == DecimalStatus::Ok && c.KVL01838.Assign(applied) == DecimalStatus::Ok;
  } else if (!Number(parent.KVL01810).IsZero()) {
    fits = fits && c.KVL01837.Assign(rate) == DecimalStatus::Ok;
  }
  c.KVL01831 = parent.KVL01806 - p.date;
  if (!fits || Access::KVL01820->TryInsert() != Level::Benign) return std::string(kChildNotSaved);
  if (folio)
    if (Failure f = ledger::RaiseTypeCounter(p.type, *folio)) return std::string(kTypeNotSaved);

  // The exchange difference folds into what the balances move by: the
  // applied amount valued at the document's own rate.
  const Number booked = row.KVL01859;
  // ReadSettings fills CCAR, so it has to run before KVL01018 is tested and before the movement
  // types are taken from CCAR below.
  if (!booked.IsZero() && ReadSettings() && CCAR.KVL01018 != 0 && booked != rate && !rate.IsZero()) {
    const Difference d = ExchangeOf(applied, p.dollars, rate, booked);
    // The payment child still sits in MHCAR, so it is copied before ClearBuffer wipes that buffer
    // for the second child.
    const KVL01820 payment = MHCAR;
    Access::KVL01820->ClearBuffer();
    MHCAR.KVL01821 = payment.KVL01821;
    MHCAR.KVL01821A = payment.KVL01821A;
    MHCAR.KVL01822 = payment.KVL01822;
    MHCAR.KVL01823 = payment.KVL01823;
    MHCAR.KVL01824 = payment.KVL01824;
    MHCAR.KVL01825 = d.gain ? CCAR.KVL01020 : CCAR.KVL01019;
    MHCAR.KVL01827 = p.date;
    MHCAR.KVL01828 = d.gain ? "Utilidad Cambiaria" : "Perdida Cambiaria";
    MHCAR.KVL01831 = payment.KVL01831;
    const bool stored = MHCAR.KVL01829.Assign(d.amount) == DecimalStatus::Ok &&
                        MHCAR.KVL01835.Assign(d.amount) == DecimalStatus::Ok &&
                        Access::KVL01820->TryInsert() == Level::Benign;
    if (!stored) return std::string(kDifferenceNotSaved);
    // Against a booked rate of 18, 100 dollars paid at 20 move 2000 - 200 = 1800, and paid at 17
    // move 1700 + 100 = 1800.
    pesos = d.gain ? pesos - d.amount : pesos + d.amount;
  }

  // Days to payment, then the parent's and the client's balances.
  if (!FetchForUpdate(KVL01800::PKMPASEFO, row.KVL01852, row.KVL01853.View(), row.KVL01854))
    return std::string(kParentNotSaved);
  MPCAR.KVL01816 = p.date - MPCAR.KVL01805;
  if (Access::KVL01800->TryUpdate() != Level::Benign) return std::string(kParentNotSaved);
  // The sign is negative because a payment lowers the balances; the text of the failure only
  // decides which message the caller sees.
  if (Failure f = ledger::MoveByApplied(row.KVL01852, row.KVL01853.View(), row.KVL01854, -pesos))
    return std::string(*f == ledger::kClientsNotSaved ? kClientNotSaved : kParentNotSaved);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> Apply(const std::vector<KVL01850>& rows, const Payment& p) {
  Transaction t(std::vector<FileManager*>{Access::KVL01800, Access::KVL01820, Access::KVL00120, Access::KVL01700},
                1, false);
  if (!t.Begun()) return std::string(kNotBegun);
  bool vat = false;
  // Stays empty for a type without numbering; ApplyRow then gets a null pointer, writes folio 0
  // and leaves the type's counter alone.
  std::optional<ULONG> last;
  if (Fetch(KVL01700::PKID_TIPOMOVIMIENTO, p.type)) {
    vat = TMCAR.KVL01705 != 0;
    if (TMCAR.KVL01711 != 0) {
      // Numbered from the type's last folio, read under its lock.
      if (ledger::FetchTypeForNumbering(p.type) != ledger::Write::Done) {
        t.Rollback();
        return std::string(kTypeNotSaved);
      }
      last = TMCAR.KVL01712;
    }
  }
  for (const KVL01850& row : rows) {
    if (Number(row.KVL01858).IsZero()) continue;
    if (Failure f = ApplyRow(row, p, vat, last ? &*last : nullptr)) {
      t.Rollback();
      return f;
    }
  }
  if (t.Commit() != Level::Benign) return std::string(kNotCommitted);
  return std::nullopt;
}

}  // namespace kvl::applications
