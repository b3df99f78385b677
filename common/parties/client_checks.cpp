/*
 * Decides which notices a client earns before a form sells to it. The form obtains the
 * restrictions from the settings once and hands them, with the client's key, to CheckClient, which
 * reads the client's row and, for a paying client, sums its movements and reads its sales terms.
 * The lookups go through shared record buffers, so a check replaces what the caller had in them.
 */
#include "common/parties/client_checks.h"

#include <array>

#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::party {

SalesRestrictions RestrictionsOf(const KVL02000& settings) {
  SalesRestrictions r;
  r.deregistered = settings.KVL02011 != 0;
  r.overdue = settings.KVL02009 != 0;
  r.creditLimit = settings.KVL02008 != 0;
  r.cancelledSalesClient = settings.KVL02014;
  r.cancelledSalesAlpha = std::string(text::Clip(settings.KVL02014A.View()));
  return r;
}

bool ClientNotices::Any() const {
  return !deregistered.empty() || !cancelledSales.empty() || !creditLimit.empty() || !overdue.empty();
}

SalesRestrictions ReadSalesRestrictions() {
  FileManager& settings = *Access::KVL02000;
  settings.ClearBuffer();
  // If positioning or reading fails, the default result comes back, with every restriction
  // switched off.
  if (settings.Set() != Level::Benign || settings.TryNext() != Level::Benign) return {};
  return RestrictionsOf(CVTA);
}

std::string ClientNotices::Box() const {
  std::string box;
  for (const std::string* notice : {&deregistered, &cancelledSales, &creditLimit, &overdue}) {
    const std::string_view text = text::Clip(*notice);
    if (text.empty()) continue;
    if (!box.empty()) box += "|";
    box += text;
  }
  return box;
}

// The balances are added as scaled integers and converted with the column's own decimal places:
// with two places, 12345 becomes 123.45. For date 80000 the due range is 1 to 79999 with NotYet
// and 1 to 80000 with Overdue. A failed open or sum gives zero.
Number OverdueBalance(ULONG number, std::string_view alpha, LONG date, DueOnDate dueOnDate) {
  FileManager& f = *Access::KVL01800;
  if (f.UseFile() != Level::Benign) return Number();
  storage::Table& movements = f.File();
  const storage::TableDesc& t = movements.desc().stored();
  // Must come before the key parts are set, or it would wipe them.
  f.ClearBuffer();
  MPCAR.KVL01801 = number;
  MPCAR.KVL01801A = std::string(alpha);
  // Summed by the database over the client's key: a client may have a great
  // many movements. A movement without a due date is never overdue.
  const storage::Table::FieldRange due{t.findField(KVL01800::F::KVL01806), 1, dueOnDate == DueOnDate::NotYet ? date - 1 : date};
  const int balance = t.findField(KVL01800::F::KVL01813);
  std::int64_t cents = 0;
  if (!movements.sum(KVL01800::FKID_CLIENTE, 2, balance, due, cents)) return Number();
  return Number::FromScaled(cents, t.fields[balance].places);
}

ClientNotices CheckClient(ULONG number, std::string_view alpha, const SalesRestrictions& restrictions,
                          const ClientCheck& check) {
  ClientNotices notices;
  // Copied first because the view may point into a record buffer that the fetch below overwrites.
  const std::string key(alpha);
  FileManager& clients = *Access::KVL00100;
  bool found = false;
  if (clients.UseFile() == Level::Benign) {
    found = Fetch(KVL00100::PKCLAVE, number, key);
  }
  if (!found) {
    notices.deregistered = kClientNotRegistered;
    return notices;
  }
  if (!check.newDocument) return notices;

  // A date of 0 means not deregistered, and a client deregistered on the capture date itself still
  // passes.
  if (restrictions.deregistered && CTE.KVL00120 != 0 && CTE.KVL00120 < check.captureDate)
    notices.deregistered = check.texts.deregistered;
  if (number == restrictions.cancelledSalesClient &&
      text::CompareClipped(key, restrictions.cancelledSalesAlpha) == 0)
    notices.cancelledSales = check.texts.cancelledSales;
  if (!check.pays) return notices;

  if (restrictions.overdue && !OverdueBalance(number, key, check.captureDate, check.dueOnDate).IsZero())
    notices.overdue = check.texts.overdue;
  if (restrictions.creditLimit) {
    FileManager& terms = *Access::KVL00120;
    if (terms.UseFile() == Level::Benign) {
      if (Fetch(KVL00120::PKID_CLIENTE, number, key)) {
        const Number limit(VCTE.KVL00123);
        // A limit of 0 means no limit. Reaching the limit is enough: with 1000.00, a balance of
        // 1000.00 gives the notice and 999.99 does not.
        if (!limit.IsZero() && Number(VCTE.KVL00124) >= limit) notices.creditLimit = check.texts.creditLimit;
      }
    }
  }
  return notices;
}

}  // namespace kvl::party
