// The withholding computation of both modes.
#include "traffic/settlements/withholdings.h"

#include <algorithm>
#include <string_view>

#include "common/catalogs/driver_pay.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/text.h"

namespace kvl::settlements::withholdings {

namespace {

const Number kHundred = 100;
// Days of the month the monthly housing-credit kinds divide by.
const Number kMonthDays = Number::Parse("30.4");
// Minimum wages of the base on which the "Excedente" rates do not apply.
constexpr int kExcessWages = 3;

// Both ends count, so the 1st to the 15th is 15 days and a single day is 1.
LONG DaysOf(LONG first, LONG last) { return last - first + 1; }

}  // namespace

// Looks up each pair of area and date once. An area with no wage on that date is remembered too,
// as an empty result, so it is not searched again; a wage changed in the table later is not
// noticed by this object.
std::optional<Decimal<7, 2>> KnownWages::At(ULONG area, LONG date) {
  const auto key = std::make_pair(area, date);
  if (auto at = known_.find(key); at != known_.end()) return at->second;
  return known_.emplace(key, MinimumWageAt(area, date)).first->second;
}

// When the settings' area has no wage on the date, w.smdf keeps the value it came with. The
// driver's area falls back on w.smdf, which is why that one is settled first.
void MinimumWages(Mode mode, const KVL03000& settings, const KVL03600& driver, const KVL03620* type, LONG reference,
                  Wages& w, KnownWages* known) {
  const auto wageAt = [&](ULONG area) { return known ? known->At(area, reference) : MinimumWageAt(area, reference); };
  if (const auto wage = wageAt(settings.KVL03011)) w.smdf = *wage;
  // The driver type's own factor wins unless it is 0 or no type was given.
  const Number factor = type && !type->KVL03623.IsZero() ? Number(type->KVL03623) : Number(settings.KVL03009);
  // The relation holds the factor to two decimals: 1.0432 becomes 1.04, so on a wage of 200 the
  // base is 208.00 instead of 208.64.
  w.factor = mode == Mode::Relation ? Number(Decimal<7, 2>(factor)) : factor;
  w.areaWage = w.smdf;
  if (const auto wage = wageAt(driver.KVL03644)) w.areaWage = *wage;
}

Number ContributionBase(const KVL03000& settings, const KVL03600& driver, const Wages& w) {
  // A nonzero KVL03008 derives the base from the wage, 1.05 * 200 = 210; otherwise the figure on
  // the driver's record is used as it stands.
  if (settings.KVL03008 != 0) return Number(w.factor) * Number(w.areaWage);
  return driver.KVL03635;
}

// The percentage goes by days in both modes: base 200, figure 20 and 15 days give 600. The other
// two kinds hold a monthly figure, which the relation multiplies by months and a settlement
// prorates by days: 912 for 15 days is 912 * 15 / 30.4 = 450, while three months in the relation
// make 2736.
std::optional<Amount> Infonavit(Mode mode, const KVL03000& settings, const KVL03600& driver, const Wages& w,
                                LONG days, LONG months) {
  const std::string_view kind = text::Clip(driver.KVL03636.View());
  const Number figure = driver.KVL03637;
  const bool perMonth = mode == Mode::Relation;
  if (kind == "Porcentaje") return Amount(ContributionBase(settings, driver, w) * figure * Number(days) / kHundred);
  if (kind == "Monetaria") return Amount(perMonth ? figure * Number(months) : figure * Number(days) / kMonthDays);
  if (kind == "Veces SMDF") {
    const Number monthly = Number(w.smdf) * figure;
    return Amount(perMonth ? monthly * Number(months) : monthly * Number(days) / kMonthDays);
  }
  // A blank or unknown kind gives no amount, which is distinct from 0: Settlement passes the
  // difference on to its caller, while Relation turns it into 0.
  return std::nullopt;
}

Amount Isss(const KVL03000& settings, const KVL03600& driver, LONG days, const Number& amount,
            const Number& baseSalary) {
  // The percentage applies to the larger of the two figures and the days play no part: 10 % on an
  // amount of 3000 with a base salary of 2500 is 300. In the other case only the days and the
  // driver's daily figure count.
  if (settings.KVL03008 != 0) return Number(settings.KVL03010) / kHundred * std::max(amount, baseSalary);
  return Number(days) * Number(driver.KVL03662);
}

std::vector<KVL07510> WorkerRates() {
  std::vector<KVL07510> rates;
  FileManager& branches = *Access::KVL07500;
  FileManager& rows = *Access::KVL07510;
  KeptRead branchRead(branches), rateRead(rows);
  // A table that does not open leaves the list empty, and Imss then returns 0.
  if (!branchRead.Open() || !rateRead.Open()) return rates;
  branches.ClearBuffer();
  if (branches.Set(&KVL07500::PKID_RAMO) != Level::Benign) return rates;
  while (branches.TryNext() == Level::Benign) {
    if (text::Clip(RIMS.KVL07505.View()) != "Trabajador") continue;
    const ULONG branch = RIMS.KVL07501;
    rows.ClearBuffer();
    DIMS.KVL07511 = branch;
    // Positions on the branch's first rate; the rates come in branch order, so the loop ends at
    // the first row of another branch.
    if (rows.SetAt(KVL07510::FKID_RAMO) != Level::Benign) continue;
    while (rows.TryNext() == Level::Benign && DIMS.KVL07511 == branch) rates.push_back(DIMS);
  }
  return rates;
}

Amount Imss(const std::vector<KVL07510>& rates, const Number& contributionBase, const Wages& w, LONG first,
            LONG last) {
  Amount imss;
  const Number smdf = w.smdf;
  for (const KVL07510& row : rates) {
    // The days on which both the period and the rate are in force. A rate starting on the 11th is
    // charged for 21 days of a period from the 1st to the 31st, and the rate before it for the
    // other 10.
    const LONG from = std::max<LONG>(first, row.KVL07512), to = std::min<LONG>(last, row.KVL07513);
    if (from > to) continue;
    Number base = contributionBase;
    const Number cap = smdf * Number(row.KVL07516);
    // The cap goes first, so the excess below is measured on the capped base.
    if (base >= cap) base = cap;
    // These rows charge just the part above three minimum wages: with a wage of 100, a base of 450
    // leaves 150 and a base of 250 leaves 0.
    if (row.KVL07514 != 0) {
      const Number excess = smdf * Number(kExcessWages);
      base = excess < base ? base - excess : Number(0);
    }
    imss += base * Number(row.KVL07515) * Number(DaysOf(from, to)) / kHundred;
  }
  return imss;
}

SettlementAmounts Settlement(const KVL03000& settings, const KVL03600& driver, const KVL03620* type,
                             const std::vector<KVL07510>& rates, LONG start, LONG end, const Number& amount,
                             const Number& baseSalary, KnownWages* known) {
  Wages w;
  // The wages are those of the settlement's last day and serve all its days, even if the wage
  // changed in between.
  MinimumWages(Mode::Settlement, settings, driver, type, end, w, known);
  const LONG days = DaysOf(start, end);
  SettlementAmounts s;
  // The months are passed as 0 because this mode prorates by days and never reads them.
  s.infonavit = Infonavit(Mode::Settlement, settings, driver, w, days, 0);
  s.isss = Isss(settings, driver, days, amount, baseSalary);
  s.imss = Imss(rates, ContributionBase(settings, driver, w), w, start, end);
  return s;
}

RelationAmounts Relation(const KVL03000& settings, const KVL03600& driver, const std::vector<KVL07510>& rates,
                         LONG first, LONG last, LONG months) {
  std::optional<KVL03620> type;
  {
    KeptRead typeRead(*Access::KVL03620);
    // A type number of 0 is not looked up. The record is copied out of the buffer TCTA, so it
    // outlives this block's read; without a type, the factor comes from the settings.
    if (typeRead.Open() && driver.KVL03643 != 0 && Fetch(KVL03620::PKID_TOPERA, {driver.KVL03643})) type = TCTA;
  }
  Wages w;
  MinimumWages(Mode::Relation, settings, driver, type ? &*type : nullptr, last, w);
  const Number base = ContributionBase(settings, driver, w);
  RelationAmounts r;
  r.base = base;
  r.infonavit = Infonavit(Mode::Relation, settings, driver, w, DaysOf(first, last), months).value_or(Amount());
  r.imss = Imss(rates, base, w, first, last);
  return r;
}

}  // namespace kvl::settlements::withholdings
