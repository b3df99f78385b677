// Receivable journals: the company's account structure (levels of 4, 3 and
// 3 digits, three in use), small builders of movement types, accounting
// definitions, parameter accounts and movements, and what a run wrote read
// back as text.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/journals/journal_period.h"
#include "data/frame/globals.h"
#include "receivables/journals/receivable_journals.h"
#include "runtime/core/datetime.h"
#include "runtime/core/ini.h"
#include "runtime/core/text.h"
#include "smallcatalogs/small_catalogs.h"
#include "support/outside_sql.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/journals.h"
#include "tables/receivable_accounting.h"
#include "tables/receivables.h"

namespace kvl::test {

namespace rj = rcvjournals;

// 2019-03-01 .. 2019-03-31 and days around them.
inline const LONG kMar1 = Date(3, 1, 2019), kMar31 = Date(3, 31, 2019);
// Date takes the month before the day, so Mar(5) is the date that the description test expects as
// 05/03/2019.
inline LONG Mar(int day) { return Date(3, day, 2019); }

// The defaults give one journal for a whole run: with perMovement and perDay both 0, Grouping puts
// the rows in group 0. Type 12 is the parent type that SetUp stores, so a test names just the
// fields it varies.
struct HeaderAt {
  ULONG type = 12;
  BYTE perMovement = 0, perDay = 0, autoDescription = 1;
  const char* journalType = "DI";
  const char* consecutive = "Contable";
  const char* description = "";
};

// By default a line charges the peso total to account 1105. A level whose kind is "Cuenta" takes
// its number from the same position of fixed, so kinds, fixed and lookUp must stay aligned. For a
// kind taken from the movement, Segments ignores fixed.
struct LineAt {
  ULONG type = 12;
  USHORT number = 1;
  const char* nature = "Cargo";
  const char* amount = "Total en Pesos";
  const char* reference = "Ninguna";
  std::array<const char*, 5> kinds{"Cuenta", "Cuenta", "Cuenta", "Cuenta", "Cuenta"};
  std::array<ULONG, 5> fixed{1105, 0, 0, 0, 0};
  std::array<BYTE, 5> lookUp{};
  BYTE autoDescription = 0;
  const char* description = "Linea";
};

// The amounts agree with each other: 100.00 + 16.00 - 0 = 116.00. The date starts at 0, which is
// outside March, so a test that runs the generator over the default range has to set it.
struct ParentAt {
  ULONG type = 12;
  const char* series = "F";
  ULONG folio = 1;
  LONG date = 0;
  ULONG client = 5;
  const char* total = "116.00";
  const char* subtotal = "100.00";
  const char* vat = "16.00";
  const char* retention = "0";
  const char* rate = "0";
  const char* dollars = "0";
  ULONG sales = 3, collection = 4, city = 7, state = 9;
};

// The defaults are half of a default parent: 58.00 of 116.00, made of 50.00 and 8.00. parentType,
// series and folio must equal the parent's key, while type and own identify the child itself.
// There is no retention here because FromChild works it out from the parent.
struct ChildAt {
  ULONG type = 20;
  ULONG parentType = 12;
  const char* series = "F";
  ULONG folio = 1;  // the parent's
  ULONG own = 1;
  LONG date = 0;
  ULONG client = 5;
  const char* total = "58.00";
  const char* subtotal = "50.00";
  const char* vat = "8.00";
  const char* rate = "0";
  const char* dollars = "0";
};

// The records as another station stores them.
inline KVL01800 ParentRecord(const ParentAt& p) {
  KVL01800 r{};
  r.KVL01801 = p.client;
  r.KVL01802 = p.type;
  r.KVL01803 = p.series;
  r.KVL01804 = p.folio;
  r.KVL01805 = p.date;
  r.KVL01808 = Number::Parse(p.total);
  r.KVL01809 = Number::Parse(p.rate);
  r.KVL01810 = Number::Parse(p.dollars);
  r.KVL01815 = Number::Parse(p.vat);
  r.KVL01817 = p.sales;
  r.KVL01818 = p.collection;
  r.KVL01819 = p.city;
  r.KVL01820 = p.state;
  r.KVL01821 = Number::Parse(p.subtotal);
  r.KVL01822 = Number::Parse(p.retention);
  return r;
}
// The parent's key goes into KVL01822 to KVL01824 and the child's own type and number into
// KVL01825 and KVL01826. Mixing the two groups would tie the child to another parent.
inline KVL01820 ChildRecord(const ChildAt& c) {
  KVL01820 r{};
  r.KVL01821 = c.client;
  r.KVL01822 = c.parentType;
  r.KVL01823 = c.series;
  r.KVL01824 = c.folio;
  r.KVL01825 = c.type;
  r.KVL01826 = c.own;
  r.KVL01827 = c.date;
  r.KVL01829 = Number::Parse(c.total);
  r.KVL01830 = Number::Parse(c.vat);
  r.KVL01835 = Number::Parse(c.subtotal);
  r.KVL01837 = Number::Parse(c.rate);
  r.KVL01838 = Number::Parse(c.dollars);
  return r;
}

// A test fills the tables with the builders, calls Run and compares the texts from Journals and
// JournalLines. The builders write through the shared record buffers (TMCAR, ECCON, MPCAR and the
// rest), so a test that wants a record's values must read it again after calling one.
class ReceivableJournalsTest : public SmallCatalogTest {
 protected:
  // Where the company's tables are kept, before any is opened: the test's
  // folder, unless a test keeps them elsewhere.
  virtual void PlaceCompany() {}

  // The order matters: the base class comes first, PlaceCompany may then move the folder, and the
  // tables are opened after that. The records and account settings come last because they need the
  // open tables and the final folder.
  void SetUp() override {
    SmallCatalogTest::SetUp();
    PlaceCompany();
    // A failed ASSERT inside PlaceCompany leaves just that function, so the failure is checked
    // here before tables are opened in the wrong place.
    if (HasFatalFailure()) return;
    for (AccessRef t : {Access::KVL00000, Access::KVL00100, Access::KVL01000, Access::KVL01100, Access::KVL01700,
                        Access::KVL01720, Access::KVL01730, Access::KVL01740, Access::KVL01800, Access::KVL01820,
                        Access::KVL01840, Access::KVL01880, Access::KVL01890})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // The company record carries the same folder that AccountFile builds its path from, so both
    // point to one set of account settings.
    Store(Access::KVL00000, [this] {
      KAVREL.KVL00003 = "Transportes Uno";
      KAVREL.KVL00025 = folder;
    });
    // Levels 4 and 5 have no digits although definitions carry five values. The counter starts at
    // 0, so Counter() later equals the quantity of numbers taken from it.
    for (const auto& [key, value] : std::vector<std::pair<const char*, long>>{
             {"NIVELES", 3}, {"NIVEL1", 4}, {"NIVEL2", 3}, {"NIVEL3", 3}, {"NIVEL4", 0}, {"NIVEL5", 0},
             {"CONSECUTIVO", 0}})
      ASSERT_TRUE(ini::PutLong(AccountFile(), "CUENTAS", key, value));
    // A fixed capture date keeps the tests independent of the clock and of what an earlier test
    // left in the global.
    GLO.CARFECHA = Mar(15);
    // These two types are the ones the builders' defaults refer to: 12 is a parent charge and 20 a
    // child credit.
    Type(12, "Facturas", "Cargo", 1);
    Type(20, "Pagos", "Crédito", 0);
  }
  std::string AccountFile() const { return folder + "KVL01010.Kdt"; }
  // The -1 default tells a missing key apart from a counter that is still 0.
  long Counter() const { return static_cast<long>(ini::GetLong(AccountFile(), "CUENTAS", "CONSECUTIVO", -1)); }

  void Type(ULONG id, const char* name, const char* nature, BYTE parent) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = parent;
    });
  }
  void Header(const HeaderAt& h) {
    Store(Access::KVL01720, [&] {
      ECCON.KVL01721 = h.type;
      ECCON.KVL01722 = h.perMovement;
      ECCON.KVL01723 = h.perDay;
      ECCON.KVL01724 = h.journalType;
      ECCON.KVL01725 = h.consecutive;
      ECCON.KVL01726 = h.autoDescription;
      ECCON.KVL01727 = h.description;
    });
  }
  // The record has no arrays, so index i of kinds, fixed and lookUp goes to the field whose name
  // ends in i + 1.
  void Line(const LineAt& l) {
    Store(Access::KVL01730, [&] {
      DCCON.KVL01731 = l.type;
      DCCON.KVL01732 = l.number;
      DCCON.KVL01733 = l.nature;
      DCCON.KVL01734 = l.reference;
      DCCON.KVL01735 = l.autoDescription;
      DCCON.KVL01736 = l.description;
      DCCON.KVL01737 = l.amount;
      DCCON.KVL017381 = l.kinds[0];
      DCCON.KVL017382 = l.kinds[1];
      DCCON.KVL017383 = l.kinds[2];
      DCCON.KVL017384 = l.kinds[3];
      DCCON.KVL017385 = l.kinds[4];
      DCCON.KVL017391 = l.fixed[0];
      DCCON.KVL017392 = l.fixed[1];
      DCCON.KVL017393 = l.fixed[2];
      DCCON.KVL017394 = l.fixed[3];
      DCCON.KVL017395 = l.fixed[4];
      DCCON.KVL017401 = l.lookUp[0];
      DCCON.KVL017402 = l.lookUp[1];
      DCCON.KVL017403 = l.lookUp[2];
      DCCON.KVL017404 = l.lookUp[3];
      DCCON.KVL017405 = l.lookUp[4];
    });
  }
  // The row is found by type, kind and id. For a level that looks up its account, Segments takes
  // the number at that level's own position, so account[1] serves level 2.
  void Parameter(ULONG type, const char* kind, ULONG id, std::array<ULONG, 5> account) {
    Store(Access::KVL01740, [&] {
      PCCON.KVL01741 = type;
      PCCON.KVL01742 = kind;
      PCCON.KVL01743 = id;
      PCCON.KVL017441 = account[0];
      PCCON.KVL017442 = account[1];
      PCCON.KVL017443 = account[2];
      PCCON.KVL017444 = account[3];
      PCCON.KVL017445 = account[4];
    });
  }
  void Parent(const ParentAt& p) {
    // The record is built in full first and then assigned as a whole, so no field of MPCAR keeps a
    // value from an earlier movement.
    const KVL01800 r = ParentRecord(p);
    Store(Access::KVL01800, [&] { MPCAR = r; });
  }
  void Child(const ChildAt& c) {
    const KVL01820 r = ChildRecord(c);
    Store(Access::KVL01820, [&] { MHCAR = r; });
  }
  // A journal stored as an earlier run or the transfer left it, with one line.
  void StoredJournal(ULONG number, LONG date, const char* movement, BYTE transferred = 0,
                     const char* origin = rj::kOrigin) {
    // Type "PL" and account 9999 differ from the builders' "DI" and 1105, so what was there before
    // a run stands out from what the run wrote.
    Store(Access::KVL01880, [&] {
      MCPOL.KVL01881 = "PL";
      MCPOL.KVL01882 = number;
      MCPOL.KVL01883 = date;
      MCPOL.KVL01887 = transferred;
      MCPOL.KVL01890 = origin;
      MCPOL.KVL01891 = movement;
    });
    // The line repeats the header's type and number, which is what ties it to its journal.
    Store(Access::KVL01890, [&] {
      DCPOL.KVL01891 = "PL";
      DCPOL.KVL01892 = number;
      DCPOL.KVL01893 = 1;
      DCPOL.KVL01894 = "9999";
      DCPOL.KVL01897 = Number(1);
    });
  }

  // The journals stored, one text each.
  std::vector<std::string> Journals() {
    // The space after the number is part of the format: the stations test cuts the text there to
    // get a key such as "DI7".
    return Rows<std::string>(Access::KVL01880, KVL01880::PKID_POLIZA, [] {
      return std::string(MCPOL.KVL01881.Clip()) + std::to_string(MCPOL.KVL01882) + " " +
             journals::DayText(MCPOL.KVL01883) + " [" + std::string(MCPOL.KVL01884.Clip()) + "] " +
             MCPOL.KVL01885.ToString() + "/" + MCPOL.KVL01886.ToString() + " t" + std::to_string(MCPOL.KVL01887) +
             " " + std::string(MCPOL.KVL01888.Clip()) + std::to_string(MCPOL.KVL01889) + " " +
             std::string(MCPOL.KVL01890.Clip()) + ":" + std::string(MCPOL.KVL01891.Clip());
    });
  }
  // A line text starts with journal and line number, so the line of StoredJournal(7, ...) begins
  // "PL7/1 [9999]".
  std::vector<std::string> JournalLines() {
    return Rows<std::string>(Access::KVL01890, KVL01890::PKPOLIZA, [] {
      return std::string(DCPOL.KVL01891.Clip()) + std::to_string(DCPOL.KVL01892) + "/" +
             std::to_string(DCPOL.KVL01893) + " [" + std::string(DCPOL.KVL01894.Clip()) + "] " +
             std::to_string(DCPOL.KVL018941) + "," + std::to_string(DCPOL.KVL018942) + "," +
             std::to_string(DCPOL.KVL018943) + " [" + std::string(DCPOL.KVL01896.Clip()) + "] " +
             std::string(DCPOL.KVL01895.Clip()) + " " + DCPOL.KVL01897.ToString() + "/" +
             DCPOL.KVL01898.ToString();
    });
  }
  // The default range is the whole of March. Nothing is asserted here, so the caller has to check
  // the outcome.
  static rj::Outcome Run(ULONG type, bool deleteEarlier = false, LONG first = kMar1, LONG last = kMar31) {
    rj::Request r;
    r.type = type;
    r.first = first;
    r.last = last;
    r.deleteEarlier = deleteEarlier;
    return rj::Generate(r);
  }
  // The statement runs on the company's database from outside the program's own tables. Tests use
  // it to plant triggers that make a write fail; a trigger stays until it is dropped.
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
