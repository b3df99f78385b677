/*
 * Turns one client's movements and applications into statement rows and, at print time, adds up
 * the balances for the footers. Parents are read before children, because a child takes its group
 * and its reference from its parent. Rows wait in a local list until everything is read, as only
 * then are the opening and final balance known; they then go to the shared queue in sorted order.
 * The balance counter relies on that order, since it compares each row with the one before it.
 */
#include "receivables/reports/statement_rows.h"

#include <vector>

#include "runtime/core/text.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

namespace {

// Every order other than these two counts as grouped, a blank one too.
bool Grouping(std::string_view order) {
  const std::string_view o = text::Clip(order);
  return o != "Numérico" && o != "Alfabético";
}

std::string First15(const Str<30>& name) { return std::string(text::Truncate(name.View(), 15)); }

// The fields of the movements the rows name.
using MP = KVL01800::F;
using MH = KVL01820::F;
// The reader fills in the listed fields and leaves the rest blank, so a field newly used in the
// parent callback of AddStatementRows must be added here as well, or it reads as blank.
const ParentFields kParentFields{MP::KVL01802, MP::KVL01803, MP::KVL01804, MP::KVL01805,
                                 MP::KVL01806, MP::KVL01807, MP::KVL01808, MP::KVL01810};
// The same holds for the child callback: what it reads has to be listed here.
constexpr storage::FieldId kChildFields[] = {MH::KVL01822, MH::KVL01823, MH::KVL01824, MH::KVL01825, MH::KVL01826,
                                             MH::KVL01827, MH::KVL01828, MH::KVL01829, MH::KVL01838};

// Under a grouped order the group value leads the sort, which keeps the rows of a group together.
// StatementBalances::Count needs this, as it restarts a group's sums whenever the group changes.
void AddOrdered(Queue<StatementRow>& q, const StatementRow& row, std::string_view order) {
  const std::string_view o = text::Clip(order);
  if (o == "Numérico")
    q.AddOrdered(row, &StatementRow::QCTENUM, &StatementRow::QCTEALFA, &StatementRow::QFOPER, &StatementRow::QTMOV);
  else if (o == "Alfabético")
    q.AddOrdered(row, &StatementRow::QNOMBRE, &StatementRow::QFOPER, &StatementRow::QTMOV);
  else
    q.AddOrdered(row, &StatementRow::QNIVEL1C, &StatementRow::QCTENUM, &StatementRow::QCTEALFA,
                 &StatementRow::QFOPER, &StatementRow::QTMOV);
}

}  // namespace

void AddStatementRows(const ClientOf& client, const Group& group, const ParentGroup* byMovement,
                      const StatementChoice& choice, Types& types, Parents& parents, Queue<StatementRow>& queue) {
  // Both conditions are needed: under the numeric and alphabetic orders the rows keep the client's
  // group even when a movement grouping is given.
  const bool movementGroups = byMovement != nullptr && Grouping(choice.order);
  const bool dollars = choice.currency == Currency::Dollars;
  Number opening, charges, credits;
  Group current = group;
  std::vector<StatementRow> rows;
  // Drops the parents of the client before, which the same object held.
  parents.Clear();

  const auto start = [&](StatementRow& r) {
    r.QCLIENTE = choice.numericKeys ? std::to_string(client.number) : std::string(client.key.View());
    r.QCTENUM = r.QCTENUMRES = client.number;
    r.QCTEALFA = r.QCTEALFARES = client.key;
    r.QNOMBRE = r.QNOMBRETOT = client.name;
  };
  // The group of a movement: false when it lies outside the chosen value.
  const auto groupOf = [&](const KVL01800& parent) {
    // Besides answering, this leaves the group in current, from which count() fills the row, so it
    // has to run before count() for each movement.
    if (!movementGroups) return true;
    const std::optional<Group> of = (*byMovement)(parent);
    current = of ? *of : Group{};
    return of.has_value();
  };
  // A movement dated before the period moves the opening balance, one in it
  // makes a row.
  const auto count = [&](StatementRow& r, const TypeOf& type, const Number& amount) {
    // Say 01/03 starts the period, and a charge of 500 and a credit of 200 come earlier: the
    // opening balance becomes 300 and neither makes a row. A from of 0 lets no date through here.
    if (r.QFOPER < choice.from) {
      opening = opening + (type.charge ? amount : -amount);
      return;
    }
    r.QIMPORTE = amount;
    r.QCARGOS = type.charge ? amount : Number();
    r.QCREDITOS = type.charge ? Number() : amount;
    // Adds the amount as the row holds it, so the final balance agrees with the charges and
    // credits printed.
    charges = charges + Number(r.QCARGOS);
    credits = credits + Number(r.QCREDITOS);
    r.QNIVEL1C = current.value;
    r.QNIVEL1 = current.description;
    r.QNIVEL1TOT = GroupTotalText(current, {});
    rows.push_back(r);
  };

  ReadParents(client, kParentFields.Listed(movementGroups), [&](const KVL01800& p) {
    // Kept before any test, because a parent left out by date, group or currency may still have
    // applications that count.
    parents.Keep(p);
    if (choice.to != 0 && p.KVL01805 > choice.to) return;
    if (!groupOf(p)) return;
    const TypeOf* type = types.Find(p.KVL01802);
    // A movement whose type is not found or fails the currency choice is left out of the opening
    // balance too, not just of the rows.
    if (type == nullptr || !Types::Passes(*type, choice.currency)) return;
    StatementRow r;
    start(r);
    r.QTMOV = p.KVL01802;
    r.QREFER = First15(type->name);
    r.QSERIE = p.KVL01803;
    r.QFOLIO = p.KVL01804;
    r.QFOPER = p.KVL01805;
    r.QDVEN = DaysToDue(p.KVL01805, p.KVL01806);
    r.QDESCRIP = p.KVL01807;
    // The dollar field is used for the dollars choice alone; pesos and all currencies both take
    // the other amount.
    count(r, *type, dollars ? Number(p.KVL01810) : Number(p.KVL01808));
  });

  ReadChildren(client, kChildFields, [&](const KVL01820& c) {
    if (choice.to != 0 && c.KVL01827 > choice.to) return;
    const KVL01800* parent = parents.Find(c.KVL01822, c.KVL01823.View(), c.KVL01824);
    // Without its parent an application has no group or reference, so it is skipped.
    if (parent == nullptr) return;
    if (!groupOf(*parent)) return;
    // The application's own type, not its parent's, decides the currency test and whether it is a
    // charge or a credit.
    const TypeOf* type = types.Find(c.KVL01825);
    if (type == nullptr || !Types::Passes(*type, choice.currency)) return;
    StatementRow r;
    start(r);
    r.QTMOV = c.KVL01825;
    r.QREFER = First15(type->name);
    r.QFOLIO = c.KVL01826;
    r.QMOVPADRE = c.KVL01822;
    // A parent type that is not found leaves this text blank and the row stays.
    if (const TypeOf* parentType = types.Find(c.KVL01822)) r.QREFPADRE = First15(parentType->name);
    r.QSERIEPADRE = c.KVL01823;
    r.QFOLIOPADRE = c.KVL01824;
    r.QFOPER = c.KVL01827;
    r.QDESCRIP = c.KVL01828;
    count(r, *type, dollars ? Number(c.KVL01838) : Number(c.KVL01829));
  });

  if (rows.empty()) {
    // Earlier movements that cancel out, such as a charge and a credit of 500, also end here.
    if (opening == Number()) return;
    StatementRow r;
    start(r);
    r.QNIVEL1C = current.value;
    r.QNIVEL1 = current.description;
    r.QNIVEL1TOT = GroupTotalText(current, {});
    rows.push_back(r);
  }
  // For example, 300 opening, 1000 in charges and 400 in credits give 900.
  const Number final = opening + charges - credits;
  for (StatementRow& r : rows) {
    r.QSALDOINICIAL = opening;
    r.QSALDOFINAL = final;
    AddOrdered(queue, r, choice.order);
  }
}

std::string StatementHeading(std::string_view kind, LONG from, LONG to) {
  return PeriodHeading("Reporte Auxiliar de Clientes", kind, from, to);
}

std::string StatementCurrencyPrefix(Currency c) {
  switch (c) {
    case Currency::Pesos: return "(Solo Pesos), ";
    case Currency::Dollars: return "(Solo Dolares), ";
    case Currency::All: break;
  }
  return std::string();
}

// Rows must come in print order. A client with an opening balance of 300 listed under two groups
// adds 300 to each group but 300 once to the report.
void StatementBalances::Count(const StatementRow& row) {
  const ClientKey client{row.QCTENUMRES, text::Fold(row.QCTEALFARES.View())};
  // Further rows of the same client in the same group repeat balances already counted.
  if (any_ && client == lastClient_ && row.QNIVEL1C == lastGroup_) return;
  if (!any_ || row.QNIVEL1C != lastGroup_) groupOpening = groupFinal = Number();
  groupOpening = groupOpening + Number(row.QSALDOINICIAL);
  groupFinal = groupFinal + Number(row.QSALDOFINAL);
  // insert() reports true the first time a client is seen in the whole report, whatever its group.
  if (counted_.insert(client).second) {
    totalOpening = totalOpening + Number(row.QSALDOINICIAL);
    totalFinal = totalFinal + Number(row.QSALDOFINAL);
  }
  any_ = true;
  lastClient_ = client;
  lastGroup_ = row.QNIVEL1C;
  // Stored at each change, so the entry is complete once the group's last client has been counted.
  groups_[row.QNIVEL1C] = {groupOpening, groupFinal};
}

// A group with no counted row gives 0.
Number StatementBalances::GroupOpening(ULONG group) const {
  auto at = groups_.find(group);
  return at == groups_.end() ? Number() : at->second.first;
}

Number StatementBalances::GroupFinal(ULONG group) const {
  auto at = groups_.find(group);
  return at == groups_.end() ? Number() : at->second.second;
}

}  // namespace kvl::rcvreports
