// The checks a form that sells runs on a client before it takes it: not in
// the catalog, deregistered before the capture date, the client reserved for
// cancelled sales, overdue balances and an exceeded credit limit, as the
// sales settings restrict them. The notices go in one box in a fixed order;
// the caller shows it and drops the client.
//
// The checks read the thread's client catalog, sales terms and receivable
// movements (open by the caller) and write nothing.
//
// Namespace kvl::party.
#pragma once

#include <string>
#include <string_view>

#include "tables/sales.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::party {

inline constexpr const char* kClientNotRegistered = "Cliente no registrado ...";
inline constexpr const char* kClientDeregistered = "Cliente con fecha de baja anterior a la fecha de operación ...";
inline constexpr const char* kClientForCancelledSales = "Cliente definido para ventas canceladas ...";
inline constexpr const char* kClientOverdue = "Cliente con saldos vencidos ...";
inline constexpr const char* kClientCreditExceeded = "Cliente con linea de crédito excedida ...";

// The restrictions of the sales settings, as a form copies them when it
// opens.
struct SalesRestrictions {
  bool deregistered = false;  // "¿ Restringe ventas a clientes con fecha de baja ?"
  bool overdue = false;       // "¿ Restringe ventas a clientes con saldos vencidos ?"
  bool creditLimit = false;   // "¿ Restringe ventas a clientes con linea de crédito excedida ?"
  ULONG cancelledSalesClient = 0;  // "Cliente Ventas Canceladas"
  std::string cancelledSalesAlpha;
};
SalesRestrictions RestrictionsOf(const KVL02000& settings);
// Those of the settings' first record, through the thread's buffer (none
// when there is no record).
SalesRestrictions ReadSalesRestrictions();

// Whether a movement due on the capture date itself is overdue already.
enum class DueOnDate { Overdue, NotYet };

// The notices of the four refusals, as the form that checks spells them.
struct RefusalTexts {
  const char* deregistered = kClientDeregistered;
  const char* cancelledSales = kClientForCancelledSales;
  const char* creditLimit = kClientCreditExceeded;
  const char* overdue = kClientOverdue;
};

struct ClientCheck {
  bool newDocument = false;  // a stored document is only checked for the client's existence
  bool pays = false;         // balances and credit limit concern the paying client only
  LONG captureDate = 0;      // the sales capture date
  DueOnDate dueOnDate = DueOnDate::NotYet;
  RefusalTexts texts{};
};

// The notices of one check; blank when that check passed.
struct ClientNotices {
  std::string deregistered;  // also "not registered"
  std::string cancelledSales;
  std::string creditLimit;
  std::string overdue;

  bool Any() const;
  // The box text: the notices that are set, in the order deregistration,
  // cancelled sales, credit limit, overdue, each after the first on a line
  // of its own ("|"); no empty line for a check that passed.
  std::string Box() const;
};

// Checks the client (numeric, alphanumeric key). A client missing from the
// catalog gets the not-registered notice and no other check.
ClientNotices CheckClient(ULONG number, std::string_view alpha, const SalesRestrictions& restrictions,
                          const ClientCheck& check);

// The sum of the balances of the client's receivable movements due before
// date (with DueOnDate::Overdue, on date too); a movement without due date
// is never overdue. Balances in the client's favour reduce the sum.
Number OverdueBalance(ULONG number, std::string_view alpha, LONG date, DueOnDate dueOnDate);

}  // namespace kvl::party
