// A small receivables ledger for the daily movements and statement rows:
// the client, type and movement tables open, builders of their rows.
#pragma once

#include <string>

#include "data/data_fixture.h"
#include "data/frame/globals.h"
#include "receivables/reports/frame.h"
#include "receivables/reports/movement_reading.h"
#include "runtime/core/datetime.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::test {

// Goes through text so that values such as 1.60 or 0.000001 are given in decimal; a double could
// not hold either exactly.
inline Number N(const char* text) { return Number::Parse(text); }

// The defaults describe a charge that can be a parent. The credit types in the tests set both
// nature and parent 0.
struct TypeRow {
  ULONG id = 1;
  const char* name = nullptr;  // "Tipo <id>" when null
  const char* nature = "Cargo";
  BYTE parent = 1, monetary = 0, controlsVat = 0, dollars = 0;
};

struct ParentRow {
  ULONG client = 10;
  const char* key = "";
  ULONG type = 1;
  const char* series = "A";
  ULONG folio = 1;
  LONG date = 0, due = 0;
  const char* pesos = "0";
  const char* dollars = "0";
  const char* rate = "0";
  const char* vat = "0";
  const char* retention = "0";
  ULONG city = 0;
};

// The defaults tie the row to client 10's movement of type 1, series A, folio 1. The client and
// the three parent fields must together name the stored parent, so a child of another client has
// to give its client as well.
struct ChildRow {
  ULONG client = 10;
  const char* key = "";
  ULONG parentType = 1;
  const char* parentSeries = "A";
  ULONG parentFolio = 1;
  ULONG type = 2;
  ULONG folio = 1;
  LONG date = 0;
  const char* pesos = "0";
  const char* dollars = "0";
  const char* rate = "0";
  const char* vat = "0";
  const char* retention = "0";
  ULONG receipt = 0;
};

class ReceivablesTest : public DataTest {
 protected:
  // An ASSERT leaves only the function it stands in, so a derived SetUp goes on after a failure
  // here; gtest then skips the test body because a fatal failure was recorded.
  void SetUp() override {
    DataTest::SetUp();
    for (AccessRef t : {Access::KVL00100, Access::KVL01700, Access::KVL01710, Access::KVL01800, Access::KVL01820})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  // Takes the day first, while Date wants the month first.
  static LONG Day(int day, int month = 1, int year = 2009) { return Date(month, day, year); }

  static void Type(const TypeRow& t) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = t.id;
      TMCAR.KVL01702 = t.name ? std::string(t.name) : "Tipo " + std::to_string(t.id);
      TMCAR.KVL01703 = t.nature;
      TMCAR.KVL01704 = t.parent;
      TMCAR.KVL01706 = t.monetary;
      TMCAR.KVL01709 = t.controlsVat;
      TMCAR.KVL01710 = t.dollars;
    });
  }
  // Returns the same number, key and name that it stores, so a test can pass the client on without
  // reading the table. The default name joins number and key, which keeps clients sharing a number
  // apart.
  static rcvreports::ClientOf Client(ULONG number, const char* key = "", const char* name = nullptr) {
    rcvreports::ClientOf c;
    c.number = number;
    c.key = key;
    c.name = name ? std::string(name) : "Cliente " + std::to_string(number) + key;
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = c.number;
      CTE.KVL00101A = c.key;
      CTE.KVL00102 = c.name;
    });
    return c;
  }
  // The column numbers do not follow the order of the fields: dollars go to 01810 and the rate to
  // 01809, which keeps six decimals against two for the amounts. KVL01822 is the retention here
  // but the parent's type in MHCAR.
  static void Parent(const ParentRow& p) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = p.client;
      MPCAR.KVL01801A = p.key;
      MPCAR.KVL01802 = p.type;
      MPCAR.KVL01803 = p.series;
      MPCAR.KVL01804 = p.folio;
      MPCAR.KVL01805 = p.date;
      MPCAR.KVL01806 = p.due;
      MPCAR.KVL01807 = "Parent " + std::to_string(p.folio);
      MPCAR.KVL01808 = Decimal<11, 2>(p.pesos);
      MPCAR.KVL01810 = Decimal<11, 2>(p.dollars);
      MPCAR.KVL01809 = Decimal<11, 6>(p.rate);
      MPCAR.KVL01815 = Decimal<11, 2>(p.vat);
      MPCAR.KVL01822 = Decimal<11, 2>(p.retention);
      MPCAR.KVL01819 = p.city;
    });
  }
  // Columns 01822 to 01824 point at the parent, 01825 and 01826 hold the child's own type and
  // folio; mixing them up would apply the movement to another parent.
  static void Child(const ChildRow& c) {
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = c.client;
      MHCAR.KVL01821A = c.key;
      MHCAR.KVL01822 = c.parentType;
      MHCAR.KVL01823 = c.parentSeries;
      MHCAR.KVL01824 = c.parentFolio;
      MHCAR.KVL01825 = c.type;
      MHCAR.KVL01826 = c.folio;
      MHCAR.KVL01827 = c.date;
      MHCAR.KVL01828 = "Child " + std::to_string(c.folio);
      MHCAR.KVL01829 = Decimal<11, 2>(c.pesos);
      MHCAR.KVL01838 = Decimal<11, 2>(c.dollars);
      MHCAR.KVL01837 = Decimal<11, 6>(c.rate);
      MHCAR.KVL01830 = Decimal<11, 2>(c.vat);
      MHCAR.KVL01841 = Decimal<11, 2>(c.retention);
      MHCAR.KVL01840 = c.receipt;
    });
  }
};

// The ledger with what the report windows read besides: the settings, the
// clients' terms and classifiers, the group catalogs.
class ReportsTest : public ReceivablesTest {
 protected:
  void SetUp() override {
    ReceivablesTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00120, Access::KVL00130, Access::KVL00140, Access::KVL01100,
                        Access::KVL01110, Access::KVL01840, Access::KVL01200, Access::KVL01300, Access::KVL01600})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    GLO.CARFECHA = Day(5);
    GLO.NOMBRE = "Transportes Kavrel";
    // Runs after the tables are open, because it reads and writes KVL01000.
    Settings();
  }

  // The settings record: key kind, where classifiers are held.
  static void Settings(const char* keys = "Numérica", const char* classifiers = "Clientes") {
    FileManager& f = *Access::KVL01000;
    f.ClearBuffer();
    // Keeps the table at one settings record: when a first record can be read it is updated,
    // otherwise one is inserted. The fields are assigned after the read, which would overwrite
    // them in CCAR.
    const bool stored = f.Set() == Level::Benign && f.TryNext() == Level::Benign;
    CCAR.KVL01001 = keys;
    CCAR.KVL01017 = 1;
    CCAR.KVL01021 = classifiers;
    ASSERT_EQ(stored ? f.TryUpdate() : f.TryInsert(), Level::Benign);
  }
  static void City(ULONG id, const char* name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  // The window's parameters as it opens over a period, with the settings stored.
  static rcvreports::Parameters Opening(LONG from, LONG to, const char* kind = "Detalle") {
    rcvreports::Parameters p;
    p.settings = rcvreports::ReadSettings();
    p.clients.byNumber = p.settings.byNumber;
    p.dateFrom = from;
    p.dateTo = to;
    p.currency = rcvreports::kAllCurrencies;
    p.kind = kind;
    return p;
  }
};

}  // namespace kvl::test
