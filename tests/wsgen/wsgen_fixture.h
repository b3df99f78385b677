// Documents generated from work orders: the catalog fixture with the tables
// of the run open, builders of work orders, their tasks and the catalogs
// they name, and readers of what a run wrote.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "documents/workshop/generation.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"

namespace kvl::test {

// Builds the rows a generation run reads and reads back the rows it writes, both through the
// tables' shared record buffers such as EMAN and TDOC. SetUp has to open the tables before a
// builder or reader is used. WorkOrder writes an order with its task lines and, where needed,
// their catalog rows, and Ask prepares a request naming such orders. Readers clear and refill the
// same buffers, so a record loaded earlier is lost when the next reader uses its table. Exec goes
// around the buffers and works on the database with SQL.
inline const LONG kJun10 = Date(6, 10, 2026);

// The defaults describe an order ready to be documented: delivered, not cancelled and without a
// sale document. Tests override fields by name, as in {.id = 2, .equipment = 6}, and C++ wants
// those names in declaration order, so moving a field breaks such calls.
struct Order {
  ULONG id = 1;
  LONG date = kJun10;       // operation date
  LONG delivered = kJun10;  // 0: still open
  const char* kind = "Tractor";
  ULONG equipment = 5;
  ULONG odometer = 123456;
  BYTE cancelled = 0;
  // Type and folio of the document made from the order. Either one being set is enough to keep the
  // order out of the pending list.
  const char* saleType = "";
  ULONG saleFolio = 0;
  ULONG supplier = 0;
};

class WorkshopGenerationTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // The nouns the orders' kinds are written in.
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
    // Stops at the first table that does not open and names it, before a test can fail for a less
    // obvious reason.
    for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }
  // The tables SetUp opens. A builder or reader for a further table needs it added here unless the
  // base fixture opens it.
  static std::vector<AccessRef> Tables() {
    return {Access::KVL02800, Access::KVL02810, Access::KVL02820, Access::KVL02830, Access::KVL02840,
            Access::KVL02860, Access::KVL02900, Access::KVL02100, Access::KVL02000, Access::KVL00100,
            Access::KVL00120, Access::KVL00140, Access::KVL00600, Access::KVL01000, Access::KVL03100,
            Access::KVL03210, Access::KVL03310, Access::KVL01600, Access::KVL09100, Access::KVL09800,
            Access::KVL09910};
  }

  // The counter is the last folio used, so 41 makes 42 the next. Name and series text derive from
  // the code: FA gives "Tipo FA" and "SFA".
  static void DocType(const char* code, const char* format = "Factura", ULONG counter = 0, ULONG lines = 20,
                      BYTE general = 0) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = (std::string("Tipo ") + code).c_str();
      TDOC.KVL02116 = format;
      TDOC.KVL02105 = counter;
      TDOC.KVL02103 = lines;
      TDOC.KVL02104 = general;
      TDOC.KVL02161 = (std::string("S") + code).c_str();
    });
  }
  static void Settings(LONG captureDate, ULONG vatType = 1, ULONG general = 0) {
    Store(Access::KVL02000, [&] {
      CVTA.KVL02001 = captureDate;
      CVTA.KVL02018 = vatType;
      CVTA.KVL02015 = general;
    });
  }
  static void Vat(ULONG id, LONG percent) {
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = id;
      IVA.KVL00603 = percent;
    });
  }
  // A creditDays of -1 writes no credit row, while 0 writes one with zero days. The collaborator
  // is stored on that row, so it is dropped when creditDays is negative.
  static void Client(ULONG number, LONG creditDays = -1, ULONG collaborator = 0) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00102 = (std::string("Cliente ") + std::to_string(number)).c_str();
    });
    if (creditDays >= 0)
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = number;
        VCTE.KVL00122 = creditDays;
        VCTE.KVL00126 = collaborator;
      });
  }
  static void Task(ULONG id, const std::string& description) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = description;
    });
  }
  // The order with one task line per cost, tasks 1, 2, ... (catalog rows
  // made as needed).
  static void WorkOrder(const Order& o, std::vector<const char*> costs, bool catalog = true) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = o.id;
      EMAN.KVL09802 = static_cast<ULONG>(o.date);
      EMAN.KVL09804 = static_cast<ULONG>(o.delivered);
      EMAN.KVL09805 = o.kind;
      EMAN.KVL09806 = o.equipment;
      EMAN.KVL09807 = o.odometer;
      EMAN.KVL09819 = o.cancelled;
      EMAN.KVL09823 = o.saleType;
      EMAN.KVL09824 = o.saleFolio;
      EMAN.KVL09809 = o.supplier;
      // The same amount whatever the costs, so a total taken from here and not from the task lines
      // stands out.
      EMAN.KVL09814 = Decimal<11, 2>("999.00");
    });
    // Task numbers restart at 1 for each order, so costs of 200.00 and 50.00 become tasks 1 and 2,
    // and different orders share catalog rows.
    ULONG task = 0;
    for (const char* cost : costs) {
      ++task;
      if (catalog) {
        Access::KVL09100->ClearBuffer();
        TMTO.KVL09101 = task;
        // Looked up first because an earlier order may have added the task; a description a test
        // stored beforehand is kept too.
        if (Access::KVL09100->TryFetch(KVL09100::PKID_TAREA) != Level::Benign)
          Task(task, "Tarea " + std::to_string(task));
      }
      Store(Access::KVL09910, [&] {
        TMAN.KVL09911 = o.id;
        TMAN.KVL09912 = task;
        TMAN.KVL09918 = Decimal<11, 2>(cost);
      });
    }
  }
  // On true the document stays in MDOC, where the caller can go on to check its fields.
  static bool Doc(const char* type, ULONG folio) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign;
  }
  // "type folio" stamped on the order; " 0" when none.
  static std::string Stamp(ULONG order) {
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09801 = order;
    // "none" tells a missing order from one that exists without a stamp.
    if (Access::KVL09800->TryFetch(KVL09800::PKID_ORDEN) != Level::Benign) return "none";
    return std::string(text::Clip(EMAN.KVL09823.View())) + " " + std::to_string(EMAN.KVL09824);
  }
  // Returns 0 for a type not on file as well as for a counter at zero.
  static ULONG Counter(const char* type) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = type;
    return Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign ? TDOC.KVL02105 : 0;
  }
  // Walks the table from its start, so the buffer no longer holds the record it had before.
  static int Count(AccessRef t) {
    t->ClearBuffer();
    int n = 0;
    if (t->Set() == Level::Benign)
      while (t->TryNext() == Level::Benign) ++n;
    return n;
  }
  // The lines of a document: "number:task:description:price:amount:vat:total".
  static std::vector<std::string> Lines(const char* type, ULONG folio) {
    std::vector<std::string> out;
    Access::KVL02900->ClearBuffer();
    DDOC.KVL02901 = type;
    DDOC.KVL02902 = folio;
    if (Access::KVL02900->SetAt(KVL02900::PKDETALLE) == Level::Benign)
      while (Access::KVL02900->TryNext() == Level::Benign && DDOC.KVL02902 == folio &&
             text::Clip(DDOC.KVL02901.View()) == type)
        out.push_back(std::to_string(DDOC.KVL02903) + ":" + std::to_string(DDOC.KVL02904) + ":" +
                      std::string(text::Clip(DDOC.KVL02905.View())) + ":" + Number(DDOC.KVL02910).ToString(2) + ":" +
                      DDOC.KVL02918.ToString() + ":" + DDOC.KVL02921.ToString() + ":" + DDOC.KVL02922.ToString());
    return out;
  }
  // Dated June 20, ten days after the orders' default date, so the two dates cannot be confused in
  // a result. The caller has to store client 20 and the type.
  static workshop::GenerationRequest Ask(std::vector<ULONG> orders, ULONG folio = 100, const char* type = "FA",
                                         const char* description = "") {
    workshop::GenerationRequest r;
    r.orders = std::move(orders);
    r.client = 20;
    r.type = type;
    r.folio = folio;
    r.date = Date(6, 20, 2026);
    r.description = description;
    return r;
  }

  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
