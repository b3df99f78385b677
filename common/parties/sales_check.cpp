/*
 * Decides whether a client may be sold to and gathers the reasons against it.
 * ReadSalesRestrictions loads the switches from the settings record, CheckSaleClient applies them
 * to one client, and ClientRefusal::Text joins the messages for display. The checks read through
 * shared record buffers, so these hold other rows afterwards.
 */
#include "common/parties/sales_check.h"

#include "kavrel_managers.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"

namespace kvl::party {

namespace {

bool SameKey(std::string_view a, std::string_view b) { return text::Clip(a) == text::Clip(b); }

// The sum of the client's parent movements with a balance, due on or
// before the date: any sum but 0 is overdue (a negative one too).
bool HasOverdueBalance(ULONG number, std::string_view key, LONG date) {
  FileManager& movements = *Access::KVL01800;
  movements.ClearBuffer();
  MPCAR.KVL01801 = number;
  MPCAR.KVL01801A = key;
  Number sum;
  if (movements.SetAt(KVL01800::FKID_CLIENTE) == Level::Benign)
    while (movements.TryNext() == Level::Benign && MPCAR.KVL01801 == number && SameKey(MPCAR.KVL01801A.View(), key))
      if (!MPCAR.KVL01813.IsZero() && MPCAR.KVL01806 != 0 && MPCAR.KVL01806 <= date) sum = sum + MPCAR.KVL01813;
  // Credits offset debts: balances of 100 and -100, both due, sum to 0 and do not count as
  // overdue.
  return !sum.IsZero();
}

bool CreditExceeded(ULONG number, std::string_view key) {
  FileManager& terms = *Access::KVL00120;
  terms.ClearBuffer();
  VCTE.KVL00121 = number;
  VCTE.KVL00121A = key;
  if (terms.TryFetch(KVL00120::PKID_CLIENTE) != Level::Benign) return false;
  // A limit of 0 means no limit. Reaching it already counts, so 5000 against a limit of 5000 is
  // exceeded.
  return !VCTE.KVL00123.IsZero() && Number(VCTE.KVL00124) >= Number(VCTE.KVL00123);
}

}  // namespace

SalesRestrictions ReadSalesRestrictions() {
  SalesRestrictions r;
  FileManager& settings = *Access::KVL02000;
  settings.ClearBuffer();
  // Without a readable settings record the restrictions stay as constructed.
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return r;
  r.creditLimit = CVTA.KVL02008 != 0;
  r.overdue = CVTA.KVL02009 != 0;
  r.deregistered = CVTA.KVL02011 != 0;
  r.cancelledClient = CVTA.KVL02014;
  r.cancelledKey = std::string(text::Clip(CVTA.KVL02014A.View()));
  return r;
}

std::string ClientRefusal::Text() const {
  std::string box;
  // The messages keep this order whatever order the checks ran in, with "|" between two of them
  // and none at the ends.
  for (const std::string* t : {&deregistered, &cancelled, &credit, &overdue})
    if (!t->empty()) box += (box.empty() ? "" : "|") + *t;
  return box;
}

ClientRefusal CheckSaleClient(ULONG number, std::string_view key, bool newSale, const SalesRestrictions& rules,
                              LONG date) {
  ClientRefusal r;
  FileManager& clients = *Access::KVL00100;
  clients.ClearBuffer();
  CTE.KVL00101 = number;
  CTE.KVL00101A = key;
  if (clients.TryFetch(KVL00100::PKCLAVE) != Level::Benign) {
    r.deregistered = kClientNotRegistered;
    return r;
  }
  // An existing sale only needs its client to be registered; the rules below judge new sales.
  if (!newSale) return r;
  // Strictly earlier: a client deregistered on the given date itself still passes.
  if (rules.deregistered && CTE.KVL00120 != 0 && CTE.KVL00120 < date) r.deregistered = kClientDeregistered;
  if (number == rules.cancelledClient && SameKey(key, rules.cancelledKey)) r.cancelled = kClientForCancelledSales;
  if (rules.overdue && HasOverdueBalance(number, key, date)) r.overdue = kClientOverdue;
  if (rules.creditLimit && CreditExceeded(number, key)) r.credit = kClientCreditExceeded;
  return r;
}

}  // namespace kvl::party
