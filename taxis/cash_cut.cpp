// The gathering and the closing of a cash cut.
#include "taxis/cash_cut.h"

#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/text_print.h"
#include "runtime/storage/storage.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/traffic_aliases.h"
#include "tables/units.h"
#include "taxis/rent_rules.h"

namespace kvl::taxis {

// Gives the reason a cut cannot be made on the date, or an empty text when it can. It looks
// through the alias KVL21900 and puts ATMCOR back, so the cut being edited in TMCOR is not
// disturbed. BUSCADATOS asks before gathering, and CloseCut asks again inside its transaction.
std::string CutRefusal(ULONG date) {
  OpenTables open({&*Access::KVL21900});
  const KVL20900 shown = ATMCOR;
  const bool cut = Fetch(Access::KVL21900, KVL20900::PKFCORTE, date);
  ATMCOR = shown;
  if (cut) return "El corte del día " + DateText(date) + " ya esta registrado ...";
  if (!RentDay(ReadSettings(), date)) return "El corte del día " + DateText(date) + " no procede ...";
  return "";
}

namespace {

// Reads the driver into the shared buffer TOPE and then restores it, so a caller in the middle of
// using a driver keeps its row. The name is cut to the width first and clipped afterwards, which
// also removes blanks left at the cut. An unknown driver gives "NO DEFINIDO".
std::string DriverName(ULONG driver, std::size_t width) {
  OpenTables open({&*Access::KVL03600});
  const KVL03600 shown = TOPE;
  std::string name = Fetch(KVL03600::PKID_OPERADOR, driver) ? std::string(text::Clip(text::Truncate(TOPE.KVL03402.View(), width))) : "NO DEFINIDO";
  TOPE = shown;
  return name;
}

// The rent of the driver's units with taxi data (the last one read wins).
Number UnitsRent(ULONG driver, Number rent) {
  // The rent passed in is the fallback and comes back unchanged when none of the units has a rent
  // of its own; a rent of zero counts as not set. With a fallback of 300 and units at 0, 350 and
  // 400, in that reading order, the result is 400.
  FileManager& units = *Access::KVL03220;
  OpenTables open({&units, &*Access::KVL20100});
  const KVL20100 shown = DAUNI;
  ReadEqual(units, KVL03220::FKID_OPERADOR, 1, [driver] { AUNI.KVL03220 = driver; }, [&rent] {
    if (Fetch(KVL20100::PKID_UNIDAD, AUNI.KVL03211) && Number(DAUNI.KVL20102) != Number(0)) rent = DAUNI.KVL20102;
    return true;
  });
  DAUNI = shown;
  return rent;
}

// Lists one remittance, adds its amount to the payments total and then lists its credit lines. The
// credits are detail only: their amounts do not enter any total.
void AddPayment(CutDay& day, const KVL20800& r) {
  day.QREMISIONES.push_back({r.KVL20801, DriverName(r.KVL20804, 30), r.KVL20808});
  day.paymentsTotal = day.paymentsTotal + Number(r.KVL20808);
  FileManager& credits = *Access::KVL20810;
  OpenTables open({&credits, &*Access::KVL20700});
  ReadEqual(credits, KVL20810::FKID_REMISION, 1, [&r] { DCREM.KVL20811 = r.KVL20801; }, [&] {
    // A copy of the credit line, so the values listed below come from this row and do not depend
    // on the buffer after the lookup of its movement type.
    const KVL20810 line = DCREM;
    const std::string description =
        Fetch(KVL20700::PKID_TMOVTO, line.KVL20812) ? std::string(TTMOV.KVL20702.Clip()) : std::string();
    day.QCREDITOS.push_back({line.KVL20811, r.KVL20802, line.KVL20812, description, line.KVL20814,
                           std::to_string(line.KVL20816), std::string(text::Truncate(line.KVL20817.View(), 50))});
    return true;
  });
}

void AddExpense(CutDay& day, const KVL20830& e) {
  OpenTables open({&*Access::KVL20720});
  // A zero number becomes six blanks instead of a printed 0, so the note keeps the same width with
  // or without a number.
  std::string note = report::FixedLine(e.KVL20835.View(), 4) +
                     (e.KVL20836 == 0 ? std::string(6, ' ') : Format(static_cast<std::int64_t>(e.KVL20836), Picture::Of("n_6")));
  const std::string kind =
      Fetch(KVL20720::PKID_TGASTO, e.KVL20833) ? std::string(text::Clip(text::Truncate(CGTO.KVL20722.View(), 20))) : std::string("NO DEFINIDO");
  day.QGASTOS.push_back({e.KVL20831, note, kind, e.KVL20840});
  day.expensesTotal = day.expensesTotal + Number(e.KVL20840);
}

// Every remittance and expense stamped with `stamp` (0: not yet cut).
void ReadTakenIn(CutDay& day, ULONG stamp) {
  {
    // The remittances are copied out first and handled after the scan has ended, because
    // AddPayment opens and reads several other tables for each of them.
    FileManager& rows = *Access::KVL20800;
    OpenTables open({&rows});
    std::vector<KVL20800> found;
    ReadEqual(rows, KVL20800::FKID_FCIERRE, 1, [stamp] { MREM.KVL20815 = stamp; }, [&found] {
      found.push_back(MREM);
      return true;
    });
    for (const KVL20800& r : found) AddPayment(day, r);
  }
  // Expenses follow the same pattern: the scan by stamp finishes before AddExpense looks up each
  // expense type.
  FileManager& rows = *Access::KVL20830;
  OpenTables open({&rows});
  std::vector<KVL20830> found;
  ReadEqual(rows, KVL20830::FKID_FCIERRE, 1, [stamp] { OGTO.KVL20841 = stamp; }, [&found] {
    found.push_back(OGTO);
    return true;
  });
  for (const KVL20830& e : found) AddExpense(day, e);
}

}  // namespace

// Gives the rent line a driver owes for the date, or nothing when he has no taxi data, when it is
// not one of his rent days, or when the rent is already paid. It only reads; CloseCut does the
// charging.
std::optional<CutRent> PendingRent(ULONG driver, ULONG date) {
  const KVL20000 settings = ReadSettings();
  const std::optional<KVL20400> taxi = DriverTaxi(driver);
  // Only a driver who rents a taxi (he has taxi data) owes rent, on his
  // own rent days; a freight driver owes none.
  if (!taxi || !DriverRentDay(*taxi, date)) return std::nullopt;
  if (RentPaidBy(driver, date) != 0) return std::nullopt;
  // The most specific rent wins: the driver's own, then that of his units, then the general one in
  // the settings. With 300 in the settings and 350 on the unit he owes 350, but 320 if his own
  // data say 320.
  Number rent = UnitsRent(driver, settings.KVL20008);
  if (Number(taxi->KVL20411) != Number(0)) rent = taxi->KVL20411;
  // The line already counts this day: the absences are the stored count plus one, and the debt is
  // the balance plus this rent. A driver with 2 absences and a balance of 900 who owes 300 gets 3
  // and 1200.
  CutRent line{date, driver, rent, taxi->KVL20425 + 1, rent + AccountBalance(driver, settings.KVL20010)};
  return line;
}

// Starts again from zero, so it can be called repeatedly after the rents change. The other totals
// are left alone.
void CutDay::CountPending() {
  pendingTotal = Number(0);
  for (const CutRent& r : rents) pendingTotal = pendingTotal + r.rent;
}

// Gathers a cut not yet made: the remittances and expenses without a stamp, and the rent each
// considered driver still owes. It writes nothing. The caller must look at refusal first, since a
// refused day carries only its date and the reason.
CutDay BUSCADATOS(ULONG date) {
  CutDay day;
  day.date = date;
  // A read the database failed would be a cut short of a payment, an
  // expense or a rent owed: nothing is gathered, and the cut is refused.
  const storage::FailureWatch reads;
  // On a failed read the partly filled day is thrown away and replaced by one with just the date
  // and the refusal, so incomplete totals cannot be taken for a cut.
  const auto notRead = [&] {
    const storage::Error* e = reads.first();
    if (e) {
      day = CutDay{};
      day.date = date;
      day.refusal = kCutNotRead + e->text;
    }
    return e != nullptr;
  };
  day.refusal = CutRefusal(date);
  // The read failure is tested before the refusal, because CutRefusal cannot tell a row that is
  // absent from one that could not be read.
  if (notRead() || !day.refusal.empty()) return day;
  ReadTakenIn(day, 0);
  FileManager& drivers = *Access::KVL03600;
  OpenTables open({&drivers});
  std::vector<ULONG> considered;
  drivers.ClearBuffer();
  if (drivers.SetAt(KVL03600::PKID_OPERADOR) == Level::Benign)
    ReadOn(drivers, [&] {
      // A driver dropped on the date itself is still considered; one dropped the day before is
      // not. Zero means he has not been dropped.
      if (TOPE.KVL03630 == 0 || TOPE.KVL03630 >= static_cast<LONG>(date)) considered.push_back(TOPE.KVL03601);
      return true;
    });
  // Runs after the scan of drivers has ended, as PendingRent reads other tables for each driver.
  for (ULONG driver : considered)
    if (const std::optional<CutRent> line = PendingRent(driver, date)) {
      day.rents.push_back(*line);
      day.pendingTotal = day.pendingTotal + line->rent;
    }
  // The last test covers everything read since the first one and empties the day if any of it
  // failed.
  notRead();
  return day;
}

// Rebuilds a cut already made from the rows stamped with its date. The rents come from the stored
// lines as they were charged and are not worked out again, so later changes of rent do not alter
// an old cut.
CutDay Stored(ULONG date) {
  CutDay day;
  day.date = date;
  ReadTakenIn(day, date);
  FileManager& lines = *Access::KVL20910;
  OpenTables open({&lines});
  ReadEqual(lines, KVL20910::PKCORTE, 1, [date] { TDCOR.KVL20911 = date; }, [&day] {
    day.rents.push_back({TDCOR.KVL20911, TDCOR.KVL20912, TDCOR.KVL20913, TDCOR.KVL20914, TDCOR.KVL20915});
    day.pendingTotal = day.pendingTotal + Number(TDCOR.KVL20913);
    return true;
  });
  return day;
}

// Pending rents take no part, since that money has not been received. With payments of 5000 and
// expenses of 1200 the cut should hold 3800; if 3750 is counted, Difference gives -50, a shortage.
Number Calculated(const CutDay& day) { return day.paymentsTotal - day.expensesTotal; }
Number Difference(const CutDay& day, const Number& counted) { return counted - Calculated(day); }

// Closes the cut whose header the caller has put in TMCOR, with its date and the money counted.
// Stamps, rent lines, absences, debts and the header are written in one transaction. On failure
// TMCOR holds what the caller entered and day is unchanged; on success both hold what was really
// stored.
bool CloseCut(CutDay& day, SaveFailure& failure) {
  failure = {};
  const auto fail = [&failure](std::string text) {
    failure.text = std::move(text);
    failure.caption = "A V I S O";
    return false;
  };
  FileManager &cuts = *Access::KVL20900, &lines = *Access::KVL20910, &remittances = *Access::KVL20800,
              &expenses = *Access::KVL20830, &taxi = *Access::KVL20400, &ledger = *Access::KVL20600;
  // Besides the tables written, the list holds the aliases and lookup tables that the checks and
  // rent rules read meanwhile. A helper called below that starts using another table may need it
  // added here.
  const std::vector<FileManager*> files{&cuts, &*Access::KVL21900, &lines, &remittances, &*Access::KVL21800,
                                        &expenses, &taxi, &ledger, &*Access::KVL03600, &*Access::KVL20850,
                                        &*Access::KVL20000, &*Access::KVL20100, &*Access::KVL03220,
                                        &*Access::KVL20810, &*Access::KVL20700, &*Access::KVL20720};
  OpenTables open(files);
  const KVL20900 cut = TMCOR;
  const ULONG date = cut.KVL20901;
  Transaction t(files, 1, false);
  if (!t.Begun()) {
    failure.file = t.FailedFile();
    failure.error = t.Failure();
    if (!failure.file) {
      failure.text = "Cannot LOGOUT files!";
      failure.reason = t.Failure().text;
    }
    return false;
  }
  // Every failure after the transaction has begun and before the commit leaves through here. In
  // undo(fail(text)) the message is set first, then the writes are undone and the header restored.
  const auto undo = [&](bool result) {
    t.Rollback();
    TMCOR = cut;
    return result;
  };
  if (const std::string why = CutRefusal(date); !why.empty()) return undo(fail(why));
  // All changes go to this copy, so a failed close leaves the caller's day as gathered.
  CutDay closed = day;
  closed.rents.clear();
  closed.pendingTotal = Number(0);
  // Each driver's row held, then his rent tested again: one who paid
  // meanwhile is not charged; one who pays now waits and finds the cut.
  for (const CutRent& line : day.rents) {
    const KVL03600 shown = TOPE;
    FetchForUpdate(KVL03600::PKID_OPERADOR, line.driver);
    TOPE = shown;
    if (RentPaidBy(line.driver, date) != 0) continue;
    closed.rents.push_back(line);
    closed.pendingTotal = closed.pendingTotal + line.rent;
  }
  // The cut takes in only what it stamps itself: a row another cut stamped
  // meanwhile is passed over, and the totals are those of the rows stamped,
  // each as its locked row holds it.
  closed.QGASTOS.clear();
  closed.QREMISIONES.clear();
  closed.QCREDITOS.clear();
  closed.expensesTotal = Number(0);
  closed.paymentsTotal = Number(0);
  for (const CutExpense& e : day.QGASTOS) {
    // Skips an expense that can no longer be read or that already carries a stamp; neither stops
    // the cut.
    if (!FetchForUpdate(KVL20830::PKMOVIMIENTO, e.QMOVTO) || OGTO.KVL20841 != 0) continue;
    OGTO.KVL20841 = date;
    const Number amount(OGTO.KVL20840);
    if (!SaveWrite(expenses, true, failure)) return undo(false);
    // The note and the type are those gathered earlier, but the amount is the one in the row just
    // stamped, so the total agrees with the table.
    closed.QGASTOS.push_back({e.QMOVTO, e.QNOTA, e.QCONCEPTO, amount});
    closed.expensesTotal = closed.expensesTotal + amount;
  }
  for (const CutPayment& p : day.QREMISIONES) {
    // The same rule as for expenses. If remittances of 100, 200 and 300 were gathered and another
    // cut stamped the second meanwhile, the payments total is 400.
    if (!FetchForUpdate(KVL20800::PKID_REMISION, p.QREMISION) || MREM.KVL20815 != 0) continue;
    MREM.KVL20815 = date;
    const Number amount(MREM.KVL20808);
    if (!SaveWrite(remittances, true, failure)) return undo(false);
    closed.QREMISIONES.push_back({p.QREMISION, p.QOPERADOR, amount});
    closed.paymentsTotal = closed.paymentsTotal + amount;
    // Credits follow their remittance: those of one passed over above are left out as well.
    for (const CutCredit& c : day.QCREDITOS)
      if (c.QREMISION == p.QREMISION) closed.QCREDITOS.push_back(c);
  }
  const KVL20000 settings = ReadSettings();
  for (const CutRent& line : closed.rents) {
    lines.ClearBuffer();
    TDCOR.KVL20911 = date;
    TDCOR.KVL20912 = line.driver;
    TDCOR.KVL20913 = line.rent;
    TDCOR.KVL20914 = line.absences;
    TDCOR.KVL20915 = line.debt;
    // Details of a failed write go here and are dropped, because the user is shown a fixed text
    // instead. Writes that pass failure itself report their own details.
    SaveFailure quiet;
    if (!SaveWrite(lines, false, quiet)) return undo(fail(kPendingNotUpdated));
    // Adds one absence to the count as the locked row holds it. A driver without a row gets one
    // that starts at 1.
    if (FetchForUpdate(KVL20400::PKID_OPERADOR, line.driver)) {
      DAOPE.KVL20425 = DAOPE.KVL20425 + 1;
      if (!SaveWrite(taxi, true, failure)) return undo(false);
    } else {
      taxi.ClearBuffer();
      DAOPE.KVL20401 = line.driver;
      DAOPE.KVL20425 = 1;
      if (!SaveWrite(taxi, false, failure)) return undo(false);
    }
    // When the driver already has an account, its row is read again for update before the rent is
    // added, so the sum starts from the current amount: 900 and a rent of 300 make 1200.
    if (Account(line.driver, settings.KVL20010)) {
      if (!FetchForUpdate(KVL20600::PKID_MOVIMIENTO, TSADE.KVL20601)) return undo(fail(kDebtsNotUpdated));
      TSADE.KVL20609 = Number(TSADE.KVL20609) + line.rent;
      if (!SaveWrite(ledger, true, quiet)) return undo(fail(kDebtsNotUpdated));
    } else {
      // Without an account a new ledger row is opened, dated with the cut and worded as its
      // pending rent.
      ledger.ClearBuffer();
      TSADE.KVL20602 = date;
      TSADE.KVL20603 = cut.KVL20902;
      TSADE.KVL20605 = line.driver;
      TSADE.KVL20606 = settings.KVL20010;
      TSADE.KVL20607 = "Renta pendiente al corte del día " + DateText(date);
      TSADE.KVL20608 = line.rent;
      if (!SaveWrite(ledger, false, quiet)) return undo(fail(kDebtsNotUpdated));
    }
  }
  // The header is written last because its totals are known only once the rows are stamped. It
  // starts from the entry copy, so the counted money is what the caller entered, whatever the
  // steps above did to the buffer.
  TMCOR = cut;
  TMCOR.KVL20904 = closed.paymentsTotal;
  TMCOR.KVL20905 = closed.expensesTotal;
  TMCOR.KVL20907 = Difference(closed, cut.KVL20906);
  TMCOR.KVL20908 = closed.pendingTotal;
  const KVL20900 saved = TMCOR;
  if (!SaveWrite(cuts, false, failure)) return undo(false);
  // A failed commit restores the entered header and returns before day is replaced, so the caller
  // does not see the cut as closed.
  if (t.Commit() != Level::Benign) {
    TMCOR = cut;
    failure.text = "Error Committing Update!";
    return false;
  }
  TMCOR = saved;
  // Only now does the caller's day change, to the rows and rents this cut really took in, which
  // may be fewer than those gathered.
  day = closed;
  return true;
}

}  // namespace kvl::taxis
