// Fresh table files with the catalogs a waybill is priced and numbered from.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "../data/data_fixture.h"
#include "documents/waybill/freight.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "runtime/core/decimal.h"

namespace kvl::test {

// Answers questions in turn from a script (missing answers: the default)
// and keeps every question and notice.
struct ScriptedDialogue {
  std::deque<bool> answers;
  // Nothing here clears these lists, so they grow over the object's whole life: a size checked
  // after several presses counts the notices of all of them.
  std::vector<std::string> asked, told;
  // Both callbacks hold this object's address, so it must outlive the returned dialogue and stay
  // where it is. Dialogues taken from the same object share one script and one record.
  waybill::Dialogue Get() {
    waybill::Dialogue d;
    d.ask = [this](const std::string& q, bool yes) {
      asked.push_back(q);
      // With answers holding only false, the first question gets false and the second gets its own
      // default, yes.
      if (answers.empty()) return yes;
      const bool a = answers.front();
      answers.pop_front();
      return a;
    };
    d.notify = [this](const std::string& n) { told.push_back(n); };
    return d;
  }
};

// The helpers write through the tables' global record buffers and leave the row they stored in
// them, so a test must fill a buffer after its last helper call on that table. An ASSERT that
// fails inside a helper ends the helper, not the test that called it.
class WaybillTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    for (AccessRef t : {Access::KVL00160, Access::KVL00600, Access::KVL01200, Access::KVL02000, Access::KVL02100,
                        Access::KVL02110, Access::KVL02200, Access::KVL02400, Access::KVL02800, Access::KVL02850,
                        Access::KVL03400, Access::KVL03420})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  static void AddRoute(ULONG id, const char* name, ULONG km, const char* tonFee, const char* tripFee,
                       const char* fullFee = "0", BYTE roundTrip = 0, ULONG origin = 0, ULONG destination = 0) {
    // Fields not set below would otherwise keep values from the row last held in the buffer.
    Access::KVL03400->ClearBuffer();
    RUTA.KVL03401 = id;
    RUTA.KVL03402 = name;
    RUTA.KVL03403 = origin;
    RUTA.KVL03404 = destination;
    RUTA.KVL03405 = roundTrip;
    RUTA.KVL03406 = km;
    RUTA.KVL03408 = Decimal<7, 2>(tonFee);
    RUTA.KVL03409 = Decimal<11, 2>(tripFee);
    RUTA.KVL03414 = Decimal<11, 2>(fullFee);
    ASSERT_EQ(Access::KVL03400->TryInsert(), Level::Benign);
  }
  static void AddTariff(ULONG client, ULONG route, const char* ton, const char* trip, const char* fullTon,
                        const char* fullTrip) {
    Access::KVL00160->ClearBuffer();
    TCTE.KVL00161 = client;
    TCTE.KVL00162 = route;
    TCTE.KVL00163 = Decimal<7, 2>(ton);
    TCTE.KVL00164 = Decimal<11, 2>(trip);
    TCTE.KVL00165 = Decimal<7, 2>(fullTon);
    TCTE.KVL00166 = Decimal<11, 2>(fullTrip);
    ASSERT_EQ(Access::KVL00160->TryInsert(), Level::Benign);
  }
  // The percentage is a whole number and also gives the name: 16 is stored as "IVA 16".
  static void AddVatType(ULONG id, LONG percent) {
    Access::KVL00600->ClearBuffer();
    IVA.KVL00601 = id;
    IVA.KVL00602 = "IVA " + std::to_string(percent);
    IVA.KVL00603 = percent;
    ASSERT_EQ(Access::KVL00600->TryInsert(), Level::Benign);
  }
  // vatType is the id of a row stored by AddVatType, not a percentage.
  static void AddConcept(ULONG id, const char* name, ULONG vatType, BYTE retained = 0) {
    Access::KVL02200->ClearBuffer();
    VCON.KVL02201 = id;
    VCON.KVL02202 = name;
    VCON.KVL02203 = vatType;
    VCON.KVL02204 = retained;
    ASSERT_EQ(Access::KVL02200->TryInsert(), Level::Benign);
  }
  static void AddPackaging(ULONG id, const char* name, const char* fee) {
    Access::KVL02400->ClearBuffer();
    TEMB.KVL02401 = id;
    TEMB.KVL02402 = name;
    TEMB.KVL02404 = Decimal<7, 2>(fee);
    ASSERT_EQ(Access::KVL02400->TryInsert(), Level::Benign);
  }
  static void AddRoutePackaging(ULONG route, ULONG packaging, const char* fee) {
    Access::KVL03420->ClearBuffer();
    CEMB.KVL03421 = route;
    CEMB.KVL03422 = packaging;
    CEMB.KVL03423 = Decimal<7, 2>(fee);
    ASSERT_EQ(Access::KVL03420->TryInsert(), Level::Benign);
  }
  // A document of the type and folio in the documents' master.
  static void AddDocument(const char* type, ULONG folio) {
    // Stores the header alone, without goods or waybill data, and leaves the type's counter as it
    // was. Tests use this to put stored folios ahead of the counter: with the counter at 0 and 5,
    // 6 and 9 stored, a save that offered 5 must take 10.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    ASSERT_EQ(Access::KVL02800->TryInsert(), Level::Benign);
  }
  // The company's general counter row.
  static void SetGeneralCounter(ULONG counter) {
    // This inserts and never updates, so a test that needs another value empties the table first.
    Access::KVL02000->ClearBuffer();
    CVTA.KVL02015 = counter;
    ASSERT_EQ(Access::KVL02000->TryInsert(), Level::Benign);
  }
  // The stored row of a document type.
  static KVL02100 StoredType(const char* code) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failed
    // fetch the caller still gets whatever the buffer holds.
    EXPECT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    return TDOC;
  }
  // The general counter as stored; 0 when there is no row.
  static ULONG StoredGeneralCounter() {
    // Reads the first row from the file instead of trusting the buffer, which it overwrites. A
    // result of 0 can also be a stored counter of 0.
    Access::KVL02000->Set();
    return Access::KVL02000->TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
  }
  static void AddCity(ULONG id, const char* name) {
    Access::KVL01200->ClearBuffer();
    CCIU.KVL01201 = id;
    CCIU.KVL01202 = name;
    ASSERT_EQ(Access::KVL01200->TryInsert(), Level::Benign);
  }
};

// Must stay inline, since a header included by several test sources would otherwise define it more
// than once.
inline std::string Text(const Number& n, int places = 2) { return n.ToString(places); }

}  // namespace kvl::test
