// What a driver should have withheld for social security (IMSS), for his
// housing credit (INFONAVIT) and for ISSS, and the minimum wages these rest
// on. One computation serves two modes: the settlement (the settlement form
// and the open settlements generated in a run) and the tax relation, which
// compares a driver's computed amounts with those his settlements withheld.
// The modes differ only in:
// - the times-wage factor: four places in a settlement, two in the relation
//   (a "Veces SMAG" of three places loses its third there);
// - INFONAVIT of the monthly kinds: per day (figure / 30.4 × days) in a
//   settlement, per month (figure × months) in the relation;
// - ISSS, computed in a settlement only.
//
// IMSS: a rate row of a "Trabajador" branch counts for the days of the
// charged period its validity covers, the amount stored to two places after
// each row; a period across a change of rates is charged each row for its
// own days.
//
// The wages are the caller's working values: the D.F. wage keeps what the
// caller left when its area has no wage dated on or before the reference
// date; the relation starts every driver from 0.
//
// Every amount is exact (Decimal), rounded half away from zero when stored.
// Namespace kvl::settlements::withholdings.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/decimal.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/payroll.h"
#include "tables/traffic_catalogs.h"

namespace kvl::settlements {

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

}  // namespace kvl::settlements

namespace kvl::settlements::withholdings {

using Amount = Decimal<11, 2>;

enum class Mode { Settlement, Relation };

// The working values of the minimum wages.
struct Wages {
  Decimal<7, 2> smdf;      // minimum wage of the settings' (D.F.) area
  Decimal<7, 4> factor;    // times the minimum wage
  Decimal<7, 2> areaWage;  // minimum wage of the driver's area
};

// The minimum wages one run read, each area's at each date read once (a
// run that settles many drivers at one end date reads each area once).
class KnownWages {
 public:
  // MinimumWageAt(area, date), from what was read before when it was.
  std::optional<Decimal<7, 2>> At(ULONG area, LONG date);

 private:
  std::map<std::pair<ULONG, LONG>, std::optional<Decimal<7, 2>>> known_;
};

// SMDF, the times-wage factor and the area wage at the reference date
// (KVL07430 read on this thread). The factor is the settings' number of
// minimum wages, or the driver type's "Veces SMAG" when the type is given
// and its value is not 0. Without a wage of the driver's area the area wage
// is SMDF. known: the wages already read (nullptr: read afresh).
void MinimumWages(Mode mode, const KVL03000& settings, const KVL03600& driver, const KVL03620* type, LONG reference,
                  Wages& wages, KnownWages* known = nullptr);

// The daily wage the withholdings apply to: the factor times the area wage
// under the IMSS agreement, else the driver's integrated daily salary.
Number ContributionBase(const KVL03000& settings, const KVL03600& driver, const Wages& wages);

// INFONAVIT by the driver's kind of credit; none for "Ninguno" or any other
// kind (the caller's value stays).
std::optional<Amount> Infonavit(Mode mode, const KVL03000& settings, const KVL03600& driver, const Wages& wages,
                                LONG days, LONG months);

// ISSS of a settlement: under the IMSS agreement the settings' percentage
// of the larger of the settlement amount and the base salary; without it
// the days times the driver's daily ISSS.
Amount Isss(const KVL03000& settings, const KVL03600& driver, LONG days, const Number& amount,
            const Number& baseSalary);

// The rate rows of the "Trabajador" branches, branch by branch in id order
// (KVL07500 and KVL07510 read on this thread; their buffers are kept).
std::vector<KVL07510> WorkerRates();

// IMSS over the charged period (first and last day, both included).
Amount Imss(const std::vector<KVL07510>& rates, const Number& base, const Wages& wages, LONG first, LONG last);

// What a settlement withholds, computed afresh for it: the wages at its end
// (none carried over from another settlement), INFONAVIT (none for
// "Ninguno"), ISSS and IMSS over its days. For a settlement written
// without its form.
struct SettlementAmounts {
  std::optional<Amount> infonavit;
  Amount isss, imss;
};
SettlementAmounts Settlement(const KVL03000& settings, const KVL03600& driver, const KVL03620* type,
                             const std::vector<KVL07510>& rates, LONG start, LONG end, const Number& amount,
                             const Number& baseSalary, KnownWages* known = nullptr);

// What the relation computes for a driver.
struct RelationAmounts {
  Amount base;  // the contribution base, "S.D.I."
  Amount imss, infonavit;
};

// Relation mode: wages at the driver's last day, INFONAVIT over his days
// and the months of the relation, IMSS over his period (first to last).
// The driver's type is read on this thread (none when missing).
RelationAmounts Relation(const KVL03000& settings, const KVL03600& driver, const std::vector<KVL07510>& rates,
                         LONG first, LONG last, LONG months);

}  // namespace kvl::settlements::withholdings
