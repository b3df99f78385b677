// Fresh table files with what a workshop document is numbered, priced and
// saved from: document types, sales settings, tasks and work orders.
#pragma once

#include <string>

#include "../data/data_fixture.h"
#include "runtime/core/decimal.h"
#include "support/outside_sql.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/work_orders.h"

namespace kvl::test {

// Opens the sales and maintenance tables before each test and offers helpers that fill them and
// read them back. Every helper works through the table's one shared buffer: an Add helper clears
// it, sets some fields and inserts, while StoredType and StoredOrder clear it, set the key, fetch
// and return a copy. Calling a helper therefore replaces whatever row of that table the buffer
// held. A failed assertion inside an Add helper returns from that helper alone, so the test body
// carries on.
class WorkshopTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    GLO.CARVORN = 0;  // the system's own receivables unless a test says otherwise
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02810, Access::KVL02820,
                        Access::KVL02830, Access::KVL02840, Access::KVL02850, Access::KVL02860, Access::KVL02900,
                        Access::KVL09100, Access::KVL09800, Access::KVL09910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    ASSERT_EQ(Relate::KVL02800->Open(), Level::Benign);
  }

  // Runs SQL straight on the database file, for what the table buffers do not offer, such as
  // emptying a table, adding a trigger or renaming a table.
  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }

  // A type numbering from its own counter (or the general one), with a
  // certificate when given, valid from..to with approved folios first..last.
  static void AddType(const char* code, ULONG counter, const char* certificate = "", BYTE general = 0,
                      ULONG from = 0, ULONG to = 0, ULONG first = 0, ULONG last = 0, ULONG lastDate = 0) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    TDOC.KVL02102 = std::string("Factura ") + code;
    TDOC.KVL02103 = 20;
    TDOC.KVL02104 = general;
    TDOC.KVL02105 = counter;
    TDOC.KVL02121 = certificate;
    TDOC.KVL02126 = from;
    TDOC.KVL02127 = to;
    TDOC.KVL02128 = first;
    TDOC.KVL02129 = last;
    TDOC.KVL02130 = lastDate;
    TDOC.KVL02161 = "TA";
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  static KVL02100 StoredType(const char* code) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. After a miss the caller still gets the buffer, so the test fails but goes on.
    EXPECT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    return TDOC;
  }
  // Inserts a settings row and does not change one already there, so call it once per test;
  // StoredGeneralCounter reads just the first row it meets.
  static void SetGeneralCounter(ULONG counter) {
    Access::KVL02000->ClearBuffer();
    CVTA.KVL02015 = counter;
    ASSERT_EQ(Access::KVL02000->TryInsert(), Level::Benign);
  }
  // A result of 0 can mean a counter of 0 or no settings row at all.
  static ULONG StoredGeneralCounter() {
    Access::KVL02000->Set();
    return Access::KVL02000->TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
  }
  static void AddDocument(const char* type, ULONG folio) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    ASSERT_EQ(Access::KVL02800->TryInsert(), Level::Benign);
  }
  static void AddTask(ULONG id, const char* description, const char* price) {
    Access::KVL09100->ClearBuffer();
    TMTO.KVL09101 = id;
    TMTO.KVL09102 = description;
    TMTO.KVL09110 = Decimal<11, 2>(price);
    ASSERT_EQ(Access::KVL09100->TryInsert(), Level::Benign);
  }
  // A work order of a unit, delivered on delivered (0: open).
  static void AddOrder(ULONG id, ULONG delivered, BYTE cancelled = 0, const char* saleType = "", ULONG saleFolio = 0) {
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09801 = id;
    EMAN.KVL09804 = delivered;
    EMAN.KVL09805 = "Unidad";
    EMAN.KVL09806 = 12;
    EMAN.KVL09807 = 150000;
    EMAN.KVL09819 = cancelled;
    // A sale type and folio here make the order look already documented; the defaults leave it
    // unstamped.
    EMAN.KVL09823 = saleType;
    EMAN.KVL09824 = saleFolio;
    ASSERT_EQ(Access::KVL09800->TryInsert(), Level::Benign);
  }
  static void AddOrderTask(ULONG order, ULONG task, const char* realCost) {
    Access::KVL09910->ClearBuffer();
    TMAN.KVL09911 = order;
    TMAN.KVL09912 = task;
    TMAN.KVL09918 = Decimal<11, 2>(realCost);
    ASSERT_EQ(Access::KVL09910->TryInsert(), Level::Benign);
  }
  static KVL09800 StoredOrder(ULONG id) {
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09801 = id;
    EXPECT_EQ(Access::KVL09800->TryFetch(KVL09800::PKID_ORDEN), Level::Benign);
    return EMAN;
  }
};

}  // namespace kvl::test
