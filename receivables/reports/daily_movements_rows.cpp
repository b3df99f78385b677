/*
 * Makes the rows of the daily movements report from one client's movements at a time. AddDailyRows
 * reads the parent movements first and keeps them in Parents, then reads the children, which may
 * take their group and missing taxes from the kept parent. Each movement that passes the choice
 * becomes a row: DailyValues works out its amounts and AddDailyOrdered puts it in its place in the
 * queue. The order of the two reads matters, as a child without a kept parent gives no row.
 */
#include "receivables/reports/daily_movements_rows.h"

#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

namespace {

// a / b held with two decimals; 0 when b is 0. Most rows are in pesos, a
// rate of 1: a itself, without the division.
Number Quotient(const Number& a, const Number& b) {
  // The test comes before the division, so a rate of 0 or a parent of 0 pesos gives an amount of
  // 0.
  if (b == Number()) return Number();
  return Round(b == Number(1) ? a : a / b, 2);
}

bool Grouping(std::string_view order) {
  const std::string_view o = text::Clip(order);
  return o != "Numérico" && o != "Alfabético";
}

bool InPeriod(LONG date, const DailyChoice& c) { return date >= c.from && (c.to == 0 || date <= c.to); }

void Client(DailyRow& r, const ClientOf& client, const Group& group) {
  r.QCTENUM = client.number;
  r.QCTEALFA = client.key;
  r.QNOMBRE = client.name;
  r.QNIVEL1C = group.value;
  r.QNIVEL1 = group.description;
  r.QNIVEL1TOT = GroupTotalText(group, {});
}

// The fields of the movements the rows name; a parent's also give its
// children's shares.
using MP = KVL01800::F;
using MH = KVL01820::F;
// This list and the next name the fields AddDailyRows and AmountsOf use; a field newly used there
// belongs here as well.
const ParentFields kParentFields{MP::KVL01802, MP::KVL01803, MP::KVL01804, MP::KVL01805,
                                 MP::KVL01806, MP::KVL01807, MP::KVL01808, MP::KVL01809,
                                 MP::KVL01810, MP::KVL01815, MP::KVL01822};
constexpr storage::FieldId kChildFields[] = {MH::KVL01822, MH::KVL01823, MH::KVL01824, MH::KVL01825, MH::KVL01826,
                                             MH::KVL01827, MH::KVL01828, MH::KVL01829, MH::KVL01830, MH::KVL01837,
                                             MH::KVL01838, MH::KVL01840, MH::KVL01841};

MovementAmounts AmountsOf(const KVL01800& p) {
  // Filled by position, so the order is the one MovementAmounts declares; the braces for a child
  // in AddDailyRows follow the same order.
  return {p.KVL01808, p.KVL01810, p.KVL01809, p.KVL01815, p.KVL01822};
}

}  // namespace

void DailyValues(DailyRow& row, const TypeOf& type, Currency currency, const MovementAmounts& own,
                 const MovementAmounts* parent) {
  const bool dollars = currency == Currency::Dollars;
  const Number s = type.charge ? Number(1) : Number(-1);
  // With a rate of 1 for pesos the same formulas serve both currencies. The total in dollars is
  // the stored one, while VAT and retention are converted from pesos.
  const Number R = dollars ? own.rate : Number(1);
  const Number A = dollars ? own.dollars : own.pesos;
  const Number& T = own.pesos;
  const Number& V = own.vat;
  const Number& W = own.retention;
  const Number vat = Quotient(V, R);

  row.QIMPORTE = A;
  row.QCARGOS = type.charge ? A : Number();
  row.QCREDITOS = type.charge ? Number() : A;
  row.QIVACAR = type.charge ? vat : Number();
  row.QIVACRE = type.charge ? Number() : vat;
  row.QCREMON = type.monetary ? A : Number();
  row.QIVAMON = row.QRETMON = row.QIVAOMOV = row.QRETOMOV = Number();

  if (parent == nullptr) {
    // The formula takes the pesos as including VAT and net of retention: 1060 with a VAT of 160
    // and a retention of 100 gives a subtotal of 1000.
    const Number sub = Quotient(T - V + W, R);
    row.QSUBCAR = type.charge ? sub : Number();
    row.QSUBCRE = type.charge ? Number() : sub;
    row.QIVA = s * vat;
    row.QRETENCION = Quotient(W, R);
    if (type.controlsVat) (type.monetary ? row.QIVAMON : row.QIVAOMOV) = vat;
  } else {
    const Number sub = Quotient(T - V, R);
    row.QSUBCAR = type.charge ? sub : Number();
    row.QSUBCRE = type.charge ? Number() : sub;
    row.QIVA = s * vat;
    row.QRETENCION = s * Quotient(W, R);
    // The shares are worked out in pesos and then divided by the rate: a payment of 580 on a
    // parent of 1160 with a VAT of 160 takes 580 * 160 / 1160 = 80, which at a rate of 10 is 8
    // dollars. A VAT below zero is replaced as well, while a negative retention is kept.
    if (type.controlsVat) {
      // A payment without VAT or retention of its own takes its parent's,
      // in proportion of its pesos to the parent's.
      const Number vatShare = V > Number() ? V : Quotient(T * parent->vat, parent->pesos);
      const Number retShare = W != Number() ? W : Quotient(T * parent->retention, parent->pesos);
      if (type.monetary) {
        row.QIVAMON = Quotient(vatShare, R);
        row.QRETMON = Quotient(retShare, R);
        row.QIVA = row.QIVAMON;
        row.QRETENCION = row.QRETMON;
      } else {
        row.QIVAOMOV = s * Quotient(vatShare, R);
        row.QRETOMOV = s * Quotient(retShare, R);
        row.QIVA = row.QIVAOMOV;
        row.QRETENCION = row.QRETOMOV;
      }
    }
  }

  // QIVA and QRETENCION must be final here, since the branches above may have replaced them. A
  // payment of 580 pesos with a monetary type and a VAT share of 80 gives 580 - 80 + 0 = 500.
  row.QSUBTOTAL = Number(row.QIMPORTE) - Number(row.QIVA) + Number(row.QRETENCION);
  row.QSALDO = s * Number(row.QIMPORTE);
  row.QSALDOSUB = s * Number(row.QSUBTOTAL);
  row.QSALDOIVA = s * Number(row.QIVA);
  row.QSALDORET = s * Number(row.QRETENCION);
}

std::string DailyLongDate(LONG date) {
  static const char* const days[] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};
  static const char* const months[] = {"Enero",  "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                       "Julio",  "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  // Rejecting bad dates first keeps the two table lookups in range. 15/12/2010 gives "Mie 15 de
  // Diciembre de 2010".
  if (date <= 0 || !IsValidDate(date)) return std::string();
  return std::string(days[DayOfWeek(date)]) + " " + std::to_string(Day(date)) + " de " + months[Month(date) - 1] +
         " de " + std::to_string(Year(date));
}

std::string DailyHeading(const DailyConcept& entry, std::string_view kind, LONG from, LONG to) {
  // The number decides, not the text: an entry with type 0 gets the general title whatever it
  // says.
  const std::string title = entry.type ? "Reporte Diario de " + std::string(text::Clip(entry.text))
                                         : std::string("Reporte Diario de Movimientos");
  return PeriodHeading(title, kind, from, to);
}

// The summary by type sorts the type ahead of the day; the detail and the summary by day do the
// reverse. A grouping order puts the group before both, so that each group's rows stand together.
// Client number and key, or the name, come last.
void AddDailyOrdered(Queue<DailyRow>& q, const DailyRow& row, const DailyChoice& choice) {
  const bool byType = text::Clip(choice.kind) == kDailyByType;
  const std::string_view order = text::Clip(choice.order);
  if (order == "Numérico") {
    if (byType)
      q.AddOrdered(row, &DailyRow::QTMOV, &DailyRow::QFOPER, &DailyRow::QCTENUM, &DailyRow::QCTEALFA);
    else
      q.AddOrdered(row, &DailyRow::QFOPER, &DailyRow::QTMOV, &DailyRow::QCTENUM, &DailyRow::QCTEALFA);
  } else if (order == "Alfabético") {
    if (byType)
      q.AddOrdered(row, &DailyRow::QTMOV, &DailyRow::QFOPER, &DailyRow::QNOMBRE);
    else
      q.AddOrdered(row, &DailyRow::QFOPER, &DailyRow::QTMOV, &DailyRow::QNOMBRE);
  } else if (byType) {
    q.AddOrdered(row, &DailyRow::QNIVEL1C, &DailyRow::QTMOV, &DailyRow::QFOPER, &DailyRow::QCTENUM,
                 &DailyRow::QCTEALFA);
  } else {
    q.AddOrdered(row, &DailyRow::QNIVEL1C, &DailyRow::QFOPER, &DailyRow::QTMOV, &DailyRow::QCTENUM,
                 &DailyRow::QCTEALFA);
  }
}

void AddDailyRows(const ClientOf& client, const Group& group, const ParentGroup* byMovement,
                  const DailyChoice& choice, Types& types, Parents& parents, Queue<DailyRow>& queue) {
  const bool movementGroups = byMovement != nullptr && Grouping(choice.order);
  parents.Clear();

  ReadParents(client, kParentFields.Listed(movementGroups), [&](const KVL01800& p) {
    // Kept before any test, because a child inside the period may belong to a parent outside it or
    // of a type not chosen.
    parents.Keep(p);
    // Incomes come from children alone, so in that case the parents are only collected.
    if (choice.incomes || !InPeriod(p.KVL01805, choice)) return;
    if (choice.type && p.KVL01802 != choice.type) return;
    Group g = group;
    if (movementGroups) {
      const std::optional<Group> of = (*byMovement)(p);
      if (!of) return;
      g = *of;
    }
    const TypeOf* type = types.Find(p.KVL01802);
    if (type == nullptr || !Types::Passes(*type, choice.currency)) return;
    DailyRow r;
    Client(r, client, g);
    r.QTMOV = p.KVL01802;
    r.QREFER = type->name;
    r.QSERIE = p.KVL01803;
    r.QFOLIO = p.KVL01804;
    r.QFOPER = p.KVL01805;
    r.QDVEN = DaysToDue(p.KVL01805, p.KVL01806);
    r.QDESCRIP = p.KVL01807;
    r.QFECHALARGA = r.QFECHALARGARES = DailyLongDate(p.KVL01805);
    DailyValues(r, *type, choice.currency, AmountsOf(p), nullptr);
    AddDailyOrdered(queue, r, choice);
  });

  ReadChildren(client, kChildFields, [&](const KVL01820& c) {
    if (!InPeriod(c.KVL01827, choice)) return;
    if (choice.incomes && c.KVL01840 == 0) return;
    if (choice.type && c.KVL01825 != choice.type) return;
    const KVL01800* parent = parents.Find(c.KVL01822, c.KVL01823.View(), c.KVL01824);
    if (parent == nullptr) return;
    Group g = group;
    if (movementGroups) {
      // When groups go by movement, the parent's group decides for the child, and without one the
      // child is left out.
      const std::optional<Group> of = (*byMovement)(*parent);
      if (!of) return;
      g = *of;
    }
    const TypeOf* type = types.Find(c.KVL01825);
    if (type == nullptr || !Types::Passes(*type, choice.currency)) return;
    DailyRow r;
    Client(r, client, g);
    r.QTMOV = c.KVL01825;
    r.QREFER = type->name;
    r.QFOLIO = c.KVL01826;
    r.QMOVPADRE = c.KVL01822;
    r.QSERIEPADRE = c.KVL01823;
    r.QFOLIOPADRE = c.KVL01824;
    r.QFOPER = c.KVL01827;
    r.QDESCRIP = c.KVL01828;
    r.QFECHALARGA = r.QFECHALARGARES = DailyLongDate(c.KVL01827);
    const MovementAmounts parentAmounts = AmountsOf(*parent);
    DailyValues(r, *type, choice.currency, {c.KVL01829, c.KVL01838, c.KVL01837, c.KVL01830, c.KVL01841},
                &parentAmounts);
    AddDailyOrdered(queue, r, choice);
  });
}

}  // namespace kvl::rcvreports
