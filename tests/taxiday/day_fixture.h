// The taxi office's day: the taxi fixture with the settings, the drivers'
// taxi data, movement types, remittances, tickets, cuts and their lines
// stored as another station stores them, and readers of what was stored.
#pragma once

#include <string>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/password.h"
#include "tables/maintenance_plans.h"
#include "tables/taxi_receipts.h"
#include "taxi/taxi_fixture.h"
#include "taxis/rent_rules.h"

namespace kvl::test {

// Tuesday 14 December 2027.
inline const LONG kTuesday = Date(12, 14, 2027);

// The numbers under which SetUp stores the movement types. The settings name the rent and savings
// types by them, and ledger texts begin with them, so "1:150.00/0.00/0.00" is a rent row.
inline constexpr ULONG kRentType = 1, kSavingsType = 2, kFineType = 3, kBonusType = 4;

// The defaults give a driver with taxi data but no rent day, no savings and no absences. A rent of
// "0" means he has none of his own, and the unit's or the settings' rent applies.
struct DriverTaxi {
  ULONG driver = 0;
  // Seven characters of "0" or "1": "0010000" marks Tuesday, the weekday of kTuesday.
  // StoreDriverTaxi reads seven without checking the length.
  const char* days = "0000000";  // Sunday to Saturday
  const char* rent = "0";
  bool savings = false;
  const char* ownSavings = "0";
  ULONG absences = 0;
};

// Serves both remittances and tickets. A ticket takes neither `paid` nor `unit`, so setting them
// for StoreTicket has no effect.
struct StoredPaper {
  ULONG number = 0;
  ULONG driver = 0;
  // 0 is stored as kTuesday, so a paper without a date cannot be made this way.
  ULONG date = 0;
  const char* rent = "0";
  const char* savings = "0";
  const char* paid = "0";
  // The date of the cut that took the paper in; 0 means uncut, and the next gathering will find
  // it.
  ULONG closed = 0;
  BYTE printed = 0;
  ULONG unit = 0;
};

// Short form for amounts written as text, which keeps decimals out of binary floating point.
inline Number N(const char* text) { return Number::Parse(text); }

class DayTest : public TaxiTest {
 protected:
  // The date is set after the base SetUp, which puts its own. The settings stored last name the
  // rent and savings types by number, and those rows are in place by then.
  void SetUp() override {
    TaxiTest::SetUp();
    GLO.KVLFECHA = kTuesday;
    StoreMovementType(kRentType, "Renta Diaria");
    StoreMovementType(kSavingsType, "Fondo de Ahorro");
    StoreMovementType(kFineType, "Multas de Transito");
    StoreMovementType(kBonusType, "Bonificación", "Crédito");
    StoreTaxiSettings();
  }

  // Rent days and savings days Sunday to Saturday as "0"/"1" texts.
  void StoreTaxiSettings(const char* rentDays = "1111111", const char* rent = "150", const char* savingsDays = "0011000",
                         const char* savings = "20") {
    // Emptied first so that a test can call this again and replace the settings instead of adding
    // a second row.
    Empty(Access::KVL20000);
    Store(Access::KVL20000, [&] {
      // The weekdays are separate fields, so an array of their addresses lets position i of the
      // text, 0 for Sunday, reach the field of that day. The order of the addresses is the order
      // of the week.
      BYTE* r[] = {&TCTRL.KVL20001, &TCTRL.KVL20002, &TCTRL.KVL20003, &TCTRL.KVL20004,
                   &TCTRL.KVL20005, &TCTRL.KVL20006, &TCTRL.KVL20007};
      BYTE* s[] = {&TCTRL.KVL20012, &TCTRL.KVL20013, &TCTRL.KVL20014, &TCTRL.KVL20015,
                   &TCTRL.KVL20016, &TCTRL.KVL20017, &TCTRL.KVL20018};
      for (int i = 0; i < 7; ++i) {
        *r[i] = rentDays[i] == '1';
        *s[i] = savingsDays[i] == '1';
      }
      TCTRL.KVL20008 = N(rent);
      TCTRL.KVL20009 = N(savings);
      TCTRL.KVL20010 = kRentType;
      TCTRL.KVL20011 = kSavingsType;
    });
  }
  void StoreDriverTaxi(const DriverTaxi& t) {
    Store(Access::KVL20400, [&] {
      DAOPE.KVL20401 = t.driver;
      // Same mapping as in the settings, Sunday first. A day must be a rent day there as well,
      // since the cut refuses a date the settings exclude.
      BYTE* d[] = {&DAOPE.KVL20403, &DAOPE.KVL20404, &DAOPE.KVL20405, &DAOPE.KVL20406,
                   &DAOPE.KVL20407, &DAOPE.KVL20408, &DAOPE.KVL20409};
      for (int i = 0; i < 7; ++i) *d[i] = t.days[i] == '1';
      DAOPE.KVL20411 = N(t.rent);
      DAOPE.KVL20402 = t.savings;
      DAOPE.KVL20410 = N(t.ownSavings);
      DAOPE.KVL20425 = t.absences;
    });
  }
  void StoreUnitRent(ULONG unit, const char* rent) {
    // Gives the unit a rent that stands before the settings' 150 but behind a rent of the driver's
    // own.
    Store(Access::KVL20100, [&] {
      DAUNI.KVL20101 = unit;
      DAUNI.KVL20102 = N(rent);
    });
  }
  // Hides the TaxiTest method of the same name and also fills KVL20704, which is 1 unless the call
  // says otherwise.
  void StoreMovementType(ULONG id, const char* text, const char* nature = "Cargo", BYTE balance = 1) {
    Store(Access::KVL20700, [&] {
      TTMOV.KVL20701 = id;
      TTMOV.KVL20702 = text;
      TTMOV.KVL20703 = nature;
      TTMOV.KVL20704 = balance;
    });
  }
  void StoreRemittance(const StoredPaper& p) {
    Store(Access::KVL20800, [&] {
      MREM.KVL20801 = p.number;
      // The fallback keeps most calls short; a test about another day passes it, as with kTuesday
      // - 1 for a payment made on Monday.
      MREM.KVL20802 = p.date ? p.date : kTuesday;
      MREM.KVL20803 = 7;
      MREM.KVL20804 = p.driver;
      MREM.KVL20805 = p.unit;
      MREM.KVL20809 = N(p.rent);
      MREM.KVL20810 = N(p.savings);
      MREM.KVL20808 = N(p.paid);
      MREM.KVL20815 = p.closed;
      MREM.KVL20811 = p.printed;
    });
  }
  void StoreTicket(const StoredPaper& p) {
    // A table apart from the remittances, though its fields carry the same numbers. The prefix
    // PMREM instead of MREM is what tells them apart, and it is easily mistyped.
    Store(Access::KVL20850, [&] {
      PMREM.KVL20801 = p.number;
      PMREM.KVL20802 = p.date ? p.date : kTuesday;
      PMREM.KVL20803 = 7;
      PMREM.KVL20804 = p.driver;
      PMREM.KVL20809 = N(p.rent);
      PMREM.KVL20810 = N(p.savings);
      PMREM.KVL20815 = p.closed;
      PMREM.KVL20811 = p.printed;
    });
  }
  void StoreCut(ULONG date) {
    // No totals are filled. The row's date is enough to have a later gathering or closing of that
    // date refused.
    Store(Access::KVL20900, [&] {
      TMCOR.KVL20901 = date;
      TMCOR.KVL20902 = 7;
    });
  }
  // Rent, absences and debt are stored as given, without looking at the ledger or the driver's
  // data.
  void StoreCutLine(ULONG date, ULONG driver, const char* rent, ULONG absences, const char* debt) {
    Store(Access::KVL20910, [&] {
      TDCOR.KVL20911 = date;
      TDCOR.KVL20912 = driver;
      TDCOR.KVL20913 = N(rent);
      TDCOR.KVL20914 = absences;
      TDCOR.KVL20915 = N(debt);
    });
  }
  // Passes on to StoreMovement with charges and credits of "0" by default, so a plain debt needs
  // just its initial amount.
  void StoreLedger(ULONG id, ULONG driver, ULONG type, const char* initial, const char* charges = "0",
                   const char* credits = "0") {
    StoreMovement(id, driver, type, initial, charges, credits);
  }
  // A collaborator who logs in with the password (supervisor or not).
  void StoreUser(ULONG id, const char* name, const char* login, const char* password, BYTE supervisor) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      COL.KVL01603 = 1;
      COL.KVL01604 = login;
      // The row keeps the hash, so a test logs in with the plain text it passed here and cannot
      // read it back from the table.
      COL.KVL01607 = password::Hash(password).value();
      COL.KVL01608 = supervisor;
    });
  }
  void MaintenanceSupervisor(ULONG id) {
    Empty(Access::KVL09000);
    Store(Access::KVL09000, [&] { MCTRL.KVL09006 = id; });
  }

  // The driver's ledger rows as "type:initial/charges/credits" in key order.
  std::vector<std::string> Ledger(ULONG driver) {
    std::vector<std::string> rows;
    FileManager& f = *Access::KVL20600;
    OpenTables open({&f});
    // Clearing leaves the key's other parts empty, so the position falls at the start of the
    // driver's rows.
    f.ClearBuffer();
    TSADE.KVL20605 = driver;
    // Positioning reads no row; TryNext does. The key runs on into the next driver's rows, so the
    // loop stops when the driver changes or the rows end.
    if (f.SetAt(KVL20600::FKID_OPERADOR) == Level::Benign)
      while (f.TryNext() == Level::Benign && TSADE.KVL20605 == driver)
        rows.push_back(std::to_string(TSADE.KVL20606) + ":" + Number(TSADE.KVL20608).ToString(2) + "/" +
                       Number(TSADE.KVL20609).ToString(2) + "/" + Number(TSADE.KVL20610).ToString(2));
    return rows;
  }
  std::string LedgerNote(ULONG driver) {
    FileManager& f = *Access::KVL20600;
    OpenTables open({&f});
    f.ClearBuffer();
    TSADE.KVL20605 = driver;
    // The driver is compared again because, when he has no rows, the first one read may belong to
    // the next driver. Only his first row is looked at.
    if (f.SetAt(KVL20600::FKID_OPERADOR) == Level::Benign && f.TryNext() == Level::Benign && TSADE.KVL20605 == driver)
      return std::string(TSADE.KVL20607.Clip());
    return "";
  }
  // The driver's absences; -1 without taxi data.
  long Absences(ULONG driver) {
    OpenTables open({&*Access::KVL20400});
    return Fetch(KVL20400::PKID_OPERADOR, driver) ? static_cast<long>(DAOPE.KVL20425) : -1;
  }
  ULONG RemittanceCut(ULONG number) {
    OpenTables open({&*Access::KVL20800});
    // 0 stands both for an uncut remittance and for a missing one, so a test expecting 0 has to
    // know the remittance was stored.
    return Fetch(KVL20800::PKID_REMISION, number) ? MREM.KVL20815 : 0;
  }
  ULONG ExpenseCut(ULONG id) {
    OpenTables open({&*Access::KVL20830});
    // Gives 0 for a missing expense too, the same value an uncut one has.
    return Fetch(KVL20830::PKMOVIMIENTO, id) ? OGTO.KVL20841 : 0;
  }
};

}  // namespace kvl::test
