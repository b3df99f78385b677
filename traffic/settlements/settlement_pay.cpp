// The settlement computation.
#include "traffic/settlements/settlement_pay.h"

#include <algorithm>
#include <string_view>

#include "common/catalogs/driver_pay.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/text.h"
#include "tables/payroll.h"
#include "tables/traffic_aliases.h"
#include "traffic/settings.h"
#include "traffic/settlements/settlement_concepts.h"

namespace kvl::settlements {

namespace {

std::string_view Clip(std::string_view s) { return text::Clip(s); }

const Number kHundred = 100;
// Days of the month the housing-credit discount divides by.
const Number kMonthDays = Number::Parse("30.4");
// Minimum wages of the base on which the "Excedente" rates do not apply.
constexpr int kExcessWages = 3;

// Opens a table for a read and puts its buffer back afterwards, so the
// caller's row in it stays where it was.
class KeptRead {
 public:
  explicit KeptRead(FileManager& f) : f_(f), kept_(f.SaveBuffer()), open_(f.Open() == Level::Benign) {}
  ~KeptRead() {
    if (open_) f_.Close();
    f_.RestoreBuffer(kept_);
  }
  KeptRead(const KeptRead&) = delete;
  KeptRead& operator=(const KeptRead&) = delete;
  bool Open() const { return open_; }

 private:
  FileManager& f_;
  RecordCopy kept_;
  bool open_;
};

bool IsLoanInstalment(const KVL03930& m, ULONG loan) {
  return Clip(m.KVL03936.View()) == kLoanSeries && m.KVL03937 == loan;
}

// Every movement of a chargeConcept, in the chargeConcept key's order; visit answers
// false to stop.
template <class Visit>
void EachMovementOf(ULONG chargeConcept, Visit visit) {
  FileManager& moves = *Access::KVL03930;
  moves.ClearBuffer();
  MVIA.KVL03934 = chargeConcept;
  if (moves.SetAt(KVL03930::FKID_CONCEPTO) != Level::Benign) return;
  while (moves.TryNext() == Level::Benign && MVIA.KVL03934 == chargeConcept)
    if (!visit(MVIA)) return;
}

// Every loan of a driver, in the key's order, with the loan in the buffer.
template <class Visit>
void EachLoanOf(ULONG driver, Visit visit) {
  FileManager& loans = *Access::KVL03610;
  loans.ClearBuffer();
  POPE.KVL03616 = driver;
  if (loans.SetAt(KVL03610::FKID_OPERADOR) != Level::Benign) return;
  while (loans.TryNext() == Level::Benign && POPE.KVL03616 == driver)
    if (!visit()) return;
}

}  // namespace

LONG Days(LONG start, LONG end) { return end - start + 1; }

std::pair<LONG, LONG> ProposedPeriod(LONG lastEnd, LONG captureDate) {
  const LONG start = lastEnd != 0 ? lastEnd + 1 : captureDate;
  return {start, std::max(start, captureDate)};
}

Decimal<5, 2> CommissionPercentage(const KVL03000& settings, const KVL03600& driver) {
  if (!settings.KVL03004.IsZero() && !driver.KVL03664.IsZero()) return driver.KVL03664;
  return settings.KVL03004;
}

void ObtieneSalariosMinimos(Pay& pay) {
  const LONG end = static_cast<LONG>(pay.settlement.KVL03914);
  PayValues& v = pay.values;
  if (const auto wage = MinimumWageAt(pay.settings.KVL03011, end)) v.smdf = *wage;
  v.vecessm = pay.driverType.KVL03623.IsZero() ? Decimal<7, 3>(pay.settings.KVL03009) : pay.driverType.KVL03623;
  v.smarea = v.smdf;
  if (const auto wage = MinimumWageAt(pay.driver.KVL03644, end)) v.smarea = *wage;
}

void ClearDetailAmounts(KVL03900& s) {
  s.KVL03905.Clear();
  s.KVL03906.Clear();
  s.KVL03907.Clear();
  s.KVL03908.Clear();
}

void AddMovement(KVL03900& s, const KVL03930& m, const KVL03800* chargeConcept) {
  if (!chargeConcept || Clip(chargeConcept->KVL03808.View()) != kCash) return;
  if (Clip(chargeConcept->KVL03803.View()) != kCharge)
    s.KVL03905 += m.KVL03944;
  else if (chargeConcept->KVL03804 != 0)
    s.KVL03906 += m.KVL03944;
  else
    s.KVL03907 += m.KVL03944;
}

void AddFuel(KVL03900& s, const KVL03940& fuel) {
  if (Clip(fuel.KVL03962.View()) == kCash && fuel.KVL03963 == 0) s.KVL03908 += fuel.KVL03959;
}

void AddAdvance(KVL03900& s, const KVL03950& advance) { s.KVL03905 += advance.KVL03958; }

Money MovementDeduction(const KVL03930& m, const KVL03800* chargeConcept, const KVL03910* trip) {
  if (!chargeConcept || chargeConcept->KVL03811 == 0) return {};
  if (trip && !trip->KVL03923.IsZero()) return {};
  return chargeConcept->KVL03812 != 0 ? m.KVL03944 : m.KVL03938;
}

Money FuelDeduction(const KVL03940& fuel, const KVL03000& settings, const KVL03910* trip) {
  if (settings.KVL03031 == 0) return {};
  if (trip && !trip->KVL03923.IsZero()) return {};
  return settings.KVL03032 != 0 ? fuel.KVL03959 : fuel.KVL03947;
}

void TripTotals(PayValues& v, const std::vector<KVL03910>& trips) {
  Number own = 0, base = 0;
  for (const KVL03910& t : trips) {
    own = own + Number(t.KVL03923);
    if (t.KVL03923.IsZero()) base = base + Number(t.KVL03922);
  }
  v.comviajes = own;
  v.basecomision = base;
}

void CalculaTotales(Pay& pay) {
  PayValues& v = pay.values;
  KVL03900& s = pay.settlement;
  Number deductions = 0;
  for (const Money& d : v.movementDeductions) deductions = deductions + Number(d);
  for (const Money& d : v.fuelDeductions) deductions = deductions + Number(d);
  v.dedcomision = deductions;
  s.KVL03904 = (Number(v.basecomision) - Number(v.dedcomision)) * Number(v.porcomision) / kHundred + Number(v.comviajes);
  // He is paid his commission or his base salary, whichever is larger.
  Number net = std::max(Number(s.KVL03904), Number(s.KVL03917));
  net = net - Number(s.KVL03905) + Number(s.KVL03906) + Number(s.KVL03907) + Number(s.KVL03908) - Number(s.KVL03911);
  if (pay.settings.KVL03012 != 0) net = net - Number(s.KVL03910);
  if (pay.settings.KVL03013 != 0) net = net - Number(s.KVL03909);
  v.total = net;
}

namespace {

// The daily wage the withholdings apply to: times the area's minimum wage
// under the agreement with the institute, else the integrated salary.
Number WageBase(const Pay& pay) {
  if (pay.settings.KVL03008 != 0) return Number(pay.values.vecessm) * Number(pay.values.smarea);
  return pay.driver.KVL03635;
}

// The IMSS of one rate row over the days of the period it covers.
Number RateRowAmount(const Pay& pay, const KVL07510& row, LONG start, LONG end) {
  const LONG from = std::max<LONG>(start, row.KVL07512), to = std::min<LONG>(end, row.KVL07513);
  if (from > to) return 0;
  const Number smdf = pay.values.smdf;
  Number base = WageBase(pay);
  const Number cap = smdf * Number(row.KVL07516);
  if (base >= cap) base = cap;
  if (row.KVL07514 != 0) {
    const Number excess = smdf * Number(kExcessWages);
    base = excess < base ? base - excess : Number(0);
  }
  return base * Number(row.KVL07515) * Number(Days(from, to)) / kHundred;
}

}  // namespace

void CalculaIMSS(Pay& pay) {
  KVL03900& s = pay.settlement;
  s.KVL03910.Clear();
  const LONG start = static_cast<LONG>(s.KVL03913), end = static_cast<LONG>(s.KVL03914);
  FileManager& branches = *Access::KVL07500;
  FileManager& rates = *Access::KVL07510;
  {
    KeptRead branchRead(branches), rateRead(rates);
    if (branchRead.Open() && rateRead.Open()) {
      branches.ClearBuffer();
      if (branches.Set(&KVL07500::PKID_RAMO) == Level::Benign)
        while (branches.TryNext() == Level::Benign) {
          if (Clip(RIMS.KVL07505.View()) != "Trabajador") continue;
          const ULONG branch = RIMS.KVL07501;
          rates.ClearBuffer();
          DIMS.KVL07511 = branch;
          if (rates.SetAt(KVL07510::FKID_RAMO) != Level::Benign) continue;
          while (rates.TryNext() == Level::Benign && DIMS.KVL07511 == branch)
            s.KVL03910 += RateRowAmount(pay, DIMS, start, end);
        }
    }
  }
  CalculaTotales(pay);
}

void CalculaISSS(Pay& pay) {
  KVL03900& s = pay.settlement;
  if (pay.settings.KVL03008 != 0) {
    const Number income = s.KVL03904 > s.KVL03917 ? Number(s.KVL03904) : Number(s.KVL03917);
    s.KVL03909 = Number(pay.settings.KVL03010) / kHundred * income;
  } else {
    s.KVL03909 = Number(pay.values.dias) * Number(pay.driver.KVL03662);
  }
  CalculaTotales(pay);
}

void CalculaINFONAVIT(Pay& pay) {
  KVL03900& s = pay.settlement;
  const std::string_view kind = Clip(pay.driver.KVL03636.View());
  const Number base = pay.driver.KVL03637, days = pay.values.dias;
  if (kind == "Porcentaje")
    s.KVL03911 = WageBase(pay) * base * days / kHundred;
  else if (kind == "Monetaria")
    s.KVL03911 = base * days / kMonthDays;
  else if (kind == "Veces SMDF")
    s.KVL03911 = Number(pay.values.smdf) * base * days / kMonthDays;
  CalculaTotales(pay);
}

void CalculaDeducciones(Pay& pay) {
  // Read apart from the buffer, which may be the caller's pay.settings itself.
  std::optional<KVL03000> stored;
  {
    KeptRead read(*Access::KVL03000);
    if (read.Open() && ReadTrafficSettings()) stored = CTRA;
  }
  if (stored) pay.settings = *stored;
  pay.settlement.KVL03917 = Number(pay.values.dias) * Number(pay.driver.KVL03634);
  CalculaINFONAVIT(pay);
  CalculaISSS(pay);
  CalculaIMSS(pay);
}

bool LoanTotals(ULONG driver, LONG end) {
  FileManager& loans = *Access::KVL03610;
  KeptRead loanRead(loans), moveRead(*Access::KVL03930), settledRead(*Access::KVL13900);
  if (!loanRead.Open() || !moveRead.Open() || !settledRead.Open()) return false;
  // The loans to total, read first: the writes do not move the loop's place.
  std::vector<KVL03610> open;
  EachLoanOf(driver, [&] {
    if (static_cast<LONG>(POPE.KVL03615) <= end && POPE.KVL03617 > POPE.KVL03620) open.push_back(POPE);
    return true;
  });
  for (const KVL03610& loan : open) {
    Number discounted = 0;
    EachMovementOf(loan.KVL03618, [&](const KVL03930& m) {
      if (IsLoanInstalment(m, loan.KVL03611) && m.KVL03945 != 0 && Fetch(Access::KVL13900, KVL03900::PKID_LIQUIDACION, m.KVL03945) &&
          ALIQ.KVL03912 != 0)
        discounted = discounted + Number(m.KVL03944);
      return true;
    });
    if (Number(loan.KVL03620) == discounted) continue;
    if (!FetchForUpdate(KVL03610::PKID_PRESTAMO, loan.KVL03611)) return false;
    POPE.KVL03620 = discounted;
    if (loans.TryUpdate() != Level::Benign) return false;
  }
  return true;
}

}  // namespace kvl::settlements
