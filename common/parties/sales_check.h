// The check of a client for a sale: whether the client exists and, for a
// new sale, whether the sales settings' restrictions refuse it (a
// deregistration before the capture date, the client kept for cancelled
// sales, a credit limit reached, overdue balances).
//
// It reads the clients (KVL00100), their sales terms (KVL00120), the
// receivable parent movements (KVL01800) and the sales settings (KVL02000)
// through the calling thread's buffers and file managers: the caller has
// them open. It shows nothing; the caller shows the box.
//
// Namespace kvl::party.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/types.h"

namespace kvl::party {

// The restrictions of the sales settings' first record (none when there is
// no record).
struct SalesRestrictions {
  bool creditLimit = false;   // refuses a client whose balance reached the credit limit
  bool overdue = false;       // refuses a client with overdue balances
  bool deregistered = false;  // refuses a client deregistered before the capture date
  ULONG cancelledClient = 0;  // the client of cancelled sales (always refused)
  std::string cancelledKey;
};
SalesRestrictions ReadSalesRestrictions();

// What refuses a client: one text per reason, blank when it does not.
struct ClientRefusal {
  std::string deregistered;  // also "not registered"
  std::string cancelled, credit, overdue;
  bool Accepted() const { return deregistered.empty() && cancelled.empty() && credit.empty() && overdue.empty(); }
  // The box's text: the reasons in the order deregistration, cancelled
  // sales, credit and overdue balances, each after the first on a line of
  // its own ("|"); no empty line for a reason that does not apply.
  std::string Text() const;
};

inline constexpr const char* kClientNotRegistered = "Cliente no registrado ...";
inline constexpr const char* kClientDeregistered = "Cliente con fecha de baja anterior a la fecha de operación ...";
inline constexpr const char* kClientForCancelledSales = "Cliente definido para ventas canceladas ...";
inline constexpr const char* kClientCreditExceeded = "Cliente con linea de crédito excedida ...";
inline constexpr const char* kClientOverdue = "Cliente con saldos vencidos ...";

// The client of that number and key: only looked up unless newSale; for a
// new sale also held to the restrictions on the capture date.
ClientRefusal CheckSaleClient(ULONG number, std::string_view key, bool newSale, const SalesRestrictions& rules,
                              LONG date);

}  // namespace kvl::party
