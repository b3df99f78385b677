// The rows of the client statement: the movements and applications of each
// client dated in the period under charges or credits, the client's opening
// balance (what it owed before the period) and final balance on every row of
// the client, a balance-only row for a client with nothing in the period but
// a balance, and the balances the report adds once per client and group.
//
// Namespace kvl::rcvreports.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "receivables/reports/movement_reading.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::rcvreports {

inline constexpr const char* kStatementDetail = "Detalle";
inline constexpr const char* kStatementTotals = "Totales";

// Amounts in 15 digits: a client's balance over many movements never
// overflows the row.
using StatementAmount = Decimal<15, 2>;

struct StatementRow {
  Str<6> QCLIENTE;
  ULONG QCTENUM = 0, QCTENUMRES = 0;
  Str<6> QCTEALFA, QCTEALFARES;
  Str<50> QNOMBRE, QNOMBRETOT;
  ULONG QTMOV = 0;
  Str<30> QREFER;
  Str<4> QSERIE;
  ULONG QFOLIO = 0;
  ULONG QMOVPADRE = 0;
  Str<15> QREFPADRE;
  Str<4> QSERIEPADRE;
  ULONG QFOLIOPADRE = 0;
  LONG QFOPER = 0, QFVEN = 0, QDVEN = 0;
  Str<20> QDESCRIP;
  StatementAmount QIMPORTE;
  StatementAmount QSALDOINICIAL, QCARGOS, QCREDITOS, QSALDOFINAL;
  Str<30> QNIVEL1;
  ULONG QNIVEL1C = 0;
  Str<40> QNIVEL1TOT;
};

// The window's choices for one run.
struct StatementChoice {
  LONG from = 0, to = 0;  // 0: no opening balance / no upper bound
  Currency currency = Currency::All;
  std::string order = "Numérico";  // LOC:FILTRO
  bool numericKeys = true;         // CCAR:KVL01001 is "Numérica"
};

// Adds the client's rows to queue at their sorted places; nothing for a
// client with no movement in the period and an opening balance of 0. group
// is the client's group; byMovement, when given, takes each parent's group
// instead (a child's from its parent) and leaves out a movement outside it.
void AddStatementRows(const ClientOf& client, const Group& group, const ParentGroup* byMovement,
                      const StatementChoice& choice, Types& types, Parents& parents, Queue<StatementRow>& queue);

// The first heading line: "Reporte Auxiliar de Clientes, (Detalle), ( 01/03/2010 - 31/03/2010 )".
std::string StatementHeading(std::string_view kind, LONG from, LONG to);
// The second heading line's prefix: "(Solo Pesos), ", "(Solo Dolares), " or blank.
std::string StatementCurrencyPrefix(Currency c);

// The balances the report prints in its group and closing footers, from the
// rows in print order: a client's opening and final balance count once in
// its group (a client listed under two groups counts in each) and once in
// the whole report, whatever its number of rows.
class StatementBalances {
 public:
  // Before the row prints.
  void Count(const StatementRow& row);
  Number groupOpening, groupFinal;  // LOC:PARSDOINI, LOC:PARSDOFIN
  Number totalOpening, totalFinal;  // LOC:TOTSDOINI, LOC:TOTSDOFIN
  // A group's balances as its last row left them: its footer prints once
  // the next group's first row has been counted.
  Number GroupOpening(ULONG group) const;
  Number GroupFinal(ULONG group) const;

 private:
  std::map<ULONG, std::pair<Number, Number>> groups_;
  using ClientKey = std::tuple<ULONG, std::string>;
  bool any_ = false;
  ClientKey lastClient_;
  ULONG lastGroup_ = 0;
  std::set<ClientKey> counted_;
};

}  // namespace kvl::rcvreports
