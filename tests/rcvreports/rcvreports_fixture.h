// The receivables reports over a small ledger: settings, clients with their
// terms and classifiers, movement types, parents and children stored as the
// movement forms store them; the rows read as the reports read them.
#pragma once

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "rcvmovements/rcvmovements_fixture.h"
#include "receivables/reports/aging.h"
#include "runtime/core/datetime.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"

namespace kvl::test {

// Base for the tests of the reports: SetUp leaves settings, movement types and one city, and each
// test adds its own clients and movements. The helpers write through the global record buffers, so
// a call overwrites what the buffer held.
class ReceivablesReportTest : public MovementFormTest {
 protected:
  static constexpr LONG kDay = 46100;  // the report date

  void SetUp() override {
    MovementFormTest::SetUp();
    // A table that does not open ends SetUp with a fatal failure, and the test body is then not
    // run.
    for (AccessRef t : {Access::KVL01200, Access::KVL01300, Access::KVL01600})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    GLO.CARFECHA = kDay;
    GLO.NOMBRE = "Transportes Kavrel";
    Settings();
    MovementType(1, "Factura");
    MovementType(2, "Nota de Crédito", "Crédito");
    MovementType(3, "Pago", "Crédito", 0);
    MovementType(4, "Factura Dolares");
    // Type 4 must already be stored, because Dollars fetches the row and updates it.
    Dollars(4);
    City(5, "Monterrey");
  }

  // The settings record: key kind, dollars, where classifiers are held.
  static void Settings(const char* keys = "Numérica", BYTE dollars = 1, const char* classifiers = "Clientes") {
    FileManager& f = *Access::KVL01000;
    f.ClearBuffer();
    // The first record, if there is one, is read into the buffer and then updated; otherwise one
    // is inserted. A test can thus call Settings again to change the settings without creating a
    // second record.
    const bool stored = f.Set() == Level::Benign && f.TryNext() == Level::Benign;
    CCAR.KVL01001 = keys;
    // 30, 60 and 90 are the limits of the aging buckets; 7, 14 and 21 below are those of recovery.
    CCAR.KVL01004 = 30;
    CCAR.KVL01005 = 60;
    CCAR.KVL01006 = 90;
    CCAR.KVL01007 = 7;
    CCAR.KVL01008 = 14;
    CCAR.KVL01009 = 21;
    CCAR.KVL01017 = dollars;
    CCAR.KVL01021 = classifiers;
    ASSERT_EQ(stored ? f.TryUpdate() : f.TryInsert(), Level::Benign);
  }
  static void Dollars(ULONG type) {
    ASSERT_TRUE(Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type));
    TMCAR.KVL01710 = 1;
    ASSERT_EQ(Access::KVL01700->TryUpdate(), Level::Benign);
  }
  static void City(ULONG id, const char* name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  static void Client(ULONG number, const char* name, ULONG city = 0, const char* key = "") {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
      CTE.KVL00109 = city;
    });
  }
  static void SalesTerms(ULONG number, ULONG collaborator, const char* key = "") {
    Store(Access::KVL00120, [&] {
      VCTE.KVL00121 = number;
      VCTE.KVL00121A = key;
      VCTE.KVL00126 = collaborator;
    });
  }
  // The defaults describe an invoice of client 10, operated 40 days before the report date and 10
  // days overdue, so a test names only what matters to it. Designated initializers must follow the
  // order of these fields.
  struct Parent {
    ULONG client = 10;
    ULONG type = 1;
    ULONG folio = 1;
    LONG operated = kDay - 40;
    LONG due = kDay - 10;
    const char* amount = "100.00";
    const char* balance = nullptr;  // the amount when none
    const char* rate = "0";
    ULONG city = 0;
    const char* key = "";
  };
  // This overload hides those of the base class by name, which is why the using declaration after
  // it is needed for the calls that pass a table and a lambda.
  static void Store(const Parent& p) {
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = p.client;
      MPCAR.KVL01801A = p.key;
      MPCAR.KVL01802 = p.type;
      MPCAR.KVL01803 = "A";
      MPCAR.KVL01804 = p.folio;
      MPCAR.KVL01805 = p.operated;
      MPCAR.KVL01806 = p.due;
      MPCAR.KVL01807 = "Flete";
      MPCAR.KVL01808 = Decimal<11, 2>(p.amount);
      MPCAR.KVL01813 = Decimal<11, 2>(p.balance ? p.balance : p.amount);
      MPCAR.KVL01809 = Decimal<11, 6>(p.rate);
      MPCAR.KVL01819 = p.city;
    });
  }
  using MovementFormTest::Store;
  // A child of parent folio (type 1, series "A") of its own type.
  static void Child(ULONG folio, ULONG type, const char* amount, LONG date, ULONG parentType = 1, ULONG client = 10) {
    // The folio serves both as the parent's and as the child's own. No balance is worked out here:
    // a test that wants the parent partly paid gives the balance in Parent.
    Store(Access::KVL01820, [&] {
      MHCAR.KVL01821 = client;
      MHCAR.KVL01822 = parentType;
      MHCAR.KVL01823 = "A";
      MHCAR.KVL01824 = folio;
      MHCAR.KVL01825 = type;
      MHCAR.KVL01826 = folio;
      MHCAR.KVL01827 = date;
      MHCAR.KVL01829 = Decimal<11, 2>(amount);
    });
  }

  // The window's parameters as it opens, with the settings stored.
  static rcvreports::Parameters Opening() {
    // The settings are read at this moment, and whether clients go by number or by key follows
    // from them, so a test that changes the settings must do it before calling Opening.
    rcvreports::Parameters p;
    p.settings = rcvreports::ReadSettings();
    p.clients.byNumber = p.settings.byNumber;
    p.date = kDay;
    p.currency = rcvreports::kPesos;
    p.kind = "Detalle";
    return p;
  }
};

}  // namespace kvl::test
