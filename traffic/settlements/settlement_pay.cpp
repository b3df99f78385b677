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
#include "traffic/settlements/withholdings.h"

namespace kvl::settlements {

namespace {

// Turns a settlement's rows, driver and settings into its amounts. The rows feed the record's
// credits, charges and cash fuel, the trips feed the commission base, and CalculaTotales combines
// them into the commission and the net. The IMSS, ISSS and INFONAVIT routines each end in
// CalculaTotales, so the net follows every change, and CalculaDeducciones runs them in the order
// their inputs need. LoanTotals stands apart: it reads the loan, movement and settlement files and
// writes the loans itself.
std::string_view Clip(std::string_view s) { return text::Clip(s); }

const Number kHundred = 100;

// Series and number must both match: a movement with the loan's number under another series is not
// an instalment.
bool IsLoanInstalment(const KVL03930& m, ULONG loan) {
  return Clip(m.KVL03936.View()) == kLoanSeries && m.KVL03937 == loan;
}

// Every movement of a chargeConcept, in the chargeConcept key's order; visit answers
// false to stop.
template <class Visit>
void EachMovementOf(ULONG chargeConcept, Visit visit) {
  // KVL03930 and its buffer MVIA are the cursor of this loop, so visit must not read or move that
  // file; LoanTotals looks settlements up through KVL13900 instead.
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
  // A last end of 100 and a capture date of 110 propose 101 to 110; a last end of 110 with a
  // capture date of 105 proposes 111 to 111, so the end never falls before the start.
  const LONG start = lastEnd != 0 ? lastEnd + 1 : captureDate;
  return {start, std::max(start, captureDate)};
}

Decimal<5, 2> CommissionPercentage(const KVL03000& settings, const KVL03600& driver) {
  // A zero percentage in the settings wins: the driver's own rate then has no effect and the
  // result is 0.
  if (!settings.KVL03004.IsZero() && !driver.KVL03664.IsZero()) return driver.KVL03664;
  return settings.KVL03004;
}

// The form's working wages as the withholding computation keeps them.
static withholdings::Wages WagesOf(const PayValues& v) { return {v.smdf, v.vecessm, v.smarea}; }

void ObtieneSalariosMinimos(Pay& pay) {
  PayValues& v = pay.values;
  withholdings::Wages w = WagesOf(v);
  withholdings::MinimumWages(withholdings::Mode::Settlement, pay.settings, pay.driver, &pay.driverType,
                             static_cast<LONG>(pay.settlement.KVL03914), w);
  v.smdf = w.smdf;
  v.vecessm = w.factor;
  v.smarea = w.areaWage;
}

void ClearDetailAmounts(KVL03900& s) {
  s.KVL03905.Clear();
  s.KVL03906.Clear();
  s.KVL03907.Clear();
  s.KVL03908.Clear();
}

void AddMovement(KVL03900& s, const KVL03930& m, const KVL03800* chargeConcept) {
  if (!chargeConcept || Clip(chargeConcept->KVL03808.View()) != kCash) return;
  // Whatever is not kCharge counts as a credit, not only an exact credit text; KVL03804 then
  // splits the charges.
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
  // TripTotals leaves a trip with its own commission out of the base, so a deduction for it would
  // lower the commission earned on the other trips.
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

// With a base of 10000, deductions of 1000, 10 percent and own commissions of 500, KVL03904 is 900
// + 500 = 1400. Against a base salary of 1200 the net starts from 1400, before the rows and
// withholdings move it.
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
  // INFONAVIT (KVL03911) has already come off without a condition; IMSS here and ISSS below are
  // stored whatever the settings say, but lower the net only when their flag is set.
  if (pay.settings.KVL03012 != 0) net = net - Number(s.KVL03910);
  if (pay.settings.KVL03013 != 0) net = net - Number(s.KVL03909);
  v.total = net;
}

void CalculaIMSS(Pay& pay) {
  KVL03900& s = pay.settlement;
  const withholdings::Wages w = WagesOf(pay.values);
  s.KVL03910 = withholdings::Imss(withholdings::WorkerRates(), withholdings::ContributionBase(pay.settings, pay.driver, w),
                                  w, static_cast<LONG>(s.KVL03913), static_cast<LONG>(s.KVL03914));
  CalculaTotales(pay);
}

void CalculaISSS(Pay& pay) {
  KVL03900& s = pay.settlement;
  s.KVL03909 = withholdings::Isss(pay.settings, pay.driver, pay.values.dias, s.KVL03904, s.KVL03917);
  CalculaTotales(pay);
}

void CalculaINFONAVIT(Pay& pay) {
  if (const auto amount = withholdings::Infonavit(withholdings::Mode::Settlement, pay.settings, pay.driver,
                                                  WagesOf(pay.values), pay.values.dias, 0))
    pay.settlement.KVL03911 = *amount;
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
  // ISSS needs both this base salary and the commission in KVL03904, which the CalculaTotales
  // inside CalculaINFONAVIT has just brought up to date; hence the order of the calls.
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
      // The cheap tests come first, so a settlement is fetched only for instalments that carry
      // one. Instalments of 200 and 300 in terminated settlements and 100 in an open one give 500.
      if (IsLoanInstalment(m, loan.KVL03611) && m.KVL03945 != 0 && Fetch(Access::KVL13900, KVL03900::PKID_LIQUIDACION, m.KVL03945) &&
          ALIQ.KVL03912 != 0)
        discounted = discounted + Number(m.KVL03944);
      return true;
    });
    if (Number(loan.KVL03620) == discounted) continue;
    // The loan is read again under its lock so that only KVL03620 changes and the older copy in
    // the list is not written back; a loan that cannot be read again ends the run with false.
    if (!FetchForUpdate(KVL03610::PKID_PRESTAMO, loan.KVL03611)) return false;
    POPE.KVL03620 = discounted;
    if (loans.TryUpdate() != Level::Benign) return false;
  }
  return true;
}

}  // namespace kvl::settlements
