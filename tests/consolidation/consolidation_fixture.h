// Consolidating documents: the catalog fixture with the documents' tables
// open, builders of the sources a consolidation reads and readers of what
// it wrote.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "documents/consolidation/consolidation.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/work_orders.h"
#include "runtime/core/datetime.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"

namespace kvl::test {

// Opens the tables a consolidation works with, stores the records it reads and reads back what it
// wrote. A test stores types, clients and sources, builds a request with Ask and Of, runs it, and
// then looks at the result through Fetch, Concepts, Reference, Counter and Count. Builders and
// readers share the global record buffers with the tests' own checks, so a later read of the same
// table replaces the fields an earlier Fetch loaded. Exec goes to the database file by another
// way, to play the part of another program.
inline const LONG kMay10 = Date(5, 10, 2026);

// Tests name just the fields they change, in the order declared here, as designated initializers
// require. Amounts are texts that become decimals in Source. The default amounts agree (1000.00 +
// 160.00 = 1160.00), but nothing checks that, nor that the concept rows add up to the subtotal.
struct Src {
  const char* type = "RE";
  ULONG folio = 1;
  LONG date = kMay10;
  ULONG client = 10;
  const char* subtotal = "1000.00";
  const char* vat = "160.00";
  const char* total = "1160.00";
  const char* commission = "0";
  BYTE dollars = 0;
  const char* rate = "0";
  int credit = 30;  // days to the due date
};

class ConsolidationTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // The label in the message tells which table did not open. A failed ASSERT in SetUp keeps the
    // test body from running.
    for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }
  // The one list for opening the tables here and for closing and reopening them around the test
  // with two threads. A table that the consolidation starts to use belongs here too.
  static std::vector<AccessRef> Tables() {
    return {Access::KVL02800, Access::KVL02810, Access::KVL02820, Access::KVL02830, Access::KVL02840,
            Access::KVL02860, Access::KVL02910, Access::KVL02100, Access::KVL02000, Access::KVL00100,
            Access::KVL01000, Access::KVL03000, Access::KVL03210, Access::KVL03600, Access::KVL03400,
            Access::KVL09110, Access::KVL09100, Access::KVL09410, Access::KVL09400, Access::KVL09800,
            Access::KVL01700};
  }

  // The counter holds the highest folio given so far. With general set to 1 the type numbers from
  // the counter in the sales settings instead. The "S" plus code text, "SFA" for "FA", is
  // recognizable when it turns up in another table.
  static void Type(const char* code, const char* format, ULONG counter = 0, BYTE general = 0) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = (std::string("Tipo ") + code).c_str();
      TDOC.KVL02116 = format;
      TDOC.KVL02105 = counter;
      TDOC.KVL02104 = general;
      TDOC.KVL02161 = (std::string("S") + code).c_str();
    });
  }
  static void Client(ULONG number, const char* name = nullptr) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00102 = name ? name : (std::string("Cliente ") + std::to_string(number)).c_str();
      CTE.KVL00106 = "Av. Juárez 100";
      // Derived from the number so that a copied value can be traced to its client: client 20
      // gives 120.
      CTE.KVL00109 = 100 + number;
      CTE.KVL00113 = "XAXX010101000";
      CTE.KVL00103 = "Persona Moral";
    });
  }
  static void SalesSettings(LONG captureDate, ULONG cancelledClient = 0, ULONG general = 0) {
    Store(Access::KVL02000, [&] {
      CVTA.KVL02001 = captureDate;
      CVTA.KVL02014 = cancelledClient;
      CVTA.KVL02015 = general;
    });
  }
  // A source with its waybill data (payer "Cliente", unit 5, route 7), a
  // party header, a goods line and the given concept rows.
  static void Source(const Src& s, std::vector<std::pair<ULONG, const char*>> concepts = {{1, "1000.00"}},
                     bool waybill = true) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = s.type;
      MDOC.KVL02802 = s.folio;
      MDOC.KVL02803 = s.client;
      MDOC.KVL02805 = s.date;
      // Dates are day numbers, so credit days are simply added: May 10 plus 30 is June 9.
      MDOC.KVL02806 = s.date + s.credit;
      MDOC.KVL02810 = "Flete";
      MDOC.KVL02811 = s.dollars;
      MDOC.KVL02812 = Decimal<11, 6>(s.rate);
      MDOC.KVL02813 = Decimal<5, 2>("5.00");
      MDOC.KVL02821 = Decimal<11, 2>(s.subtotal);
      MDOC.KVL02824 = Decimal<11, 2>(s.vat);
      MDOC.KVL02825 = Decimal<11, 2>(s.total);
      MDOC.KVL02827 = Decimal<11, 2>(s.commission);
      // This text and the next are longer than 20 characters, so that a consolidated copy shows
      // where they are cut.
      MDOC.KVL02820 = "Notas largas del documento de origen";
      MDOC.KVL02835 = "Representante con nombre largo";
      // These two are set to something other than 0 so that a test can tell a reset field from one
      // that was copied.
      MDOC.KVL02828 = 1;
      MDOC.KVL02830 = 4;
    });
    // Rows are stored as given, even with concept 0 or amount 0, since leaving those out is the
    // consolidation's work.
    for (const auto& [item, amount] : concepts)
      Store(Access::KVL02820, [&] {
        VDOC.KVL02821 = s.type;
        VDOC.KVL02822 = s.folio;
        VDOC.KVL02823 = item;
        VDOC.KVL02824 = Decimal<11, 2>(amount);
        VDOC.KVL02825 = Decimal<11, 2>("16.00");
      });
    if (waybill)
      Store(Access::KVL02830, [&] {
        CPOR.KVL02831 = s.type;
        CPOR.KVL02832 = s.folio;
        CPOR.KVL02833 = s.client;
        CPOR.KVL02838 = 5;
        CPOR.KVL02843 = 6;
        CPOR.KVL02844 = 7;
        CPOR.KVL02846 = Decimal<11, 2>("40.00");
        CPOR.KVL02847 = "Cliente";
      });
    // The party is part of this table's key. Sources use "Destino", so a header written under
    // "Origen" can be told from a copied one.
    Store(Access::KVL02840, [&] {
      ENCA.KVL02841 = s.type;
      ENCA.KVL02842 = s.folio;
      ENCA.KVL02843 = "Destino";
      ENCA.KVL02844 = "Destinatario SA";
    });
    Store(Access::KVL02910, [&] {
      DCPOR.KVL02911 = s.type;
      DCPOR.KVL02912 = s.folio;
      DCPOR.KVL02913 = 1;
      DCPOR.KVL02914 = "Cemento";
      DCPOR.KVL02920 = Decimal<11, 2>(s.subtotal);
    });
  }

  // On success the document stays in MDOC for the caller to inspect. False stands for any result
  // but Benign, so a read error looks the same as an absent document.
  static bool Fetch(const char* type, ULONG folio) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign;
  }
  // Changes a stored document as another station would.
  static void Change(const char* type, ULONG folio, const std::function<void()>& change) {
    // The stored row is read first, so fields the callback leaves alone keep their stored values
    // in the update.
    ASSERT_TRUE(Fetch(type, folio));
    change();
    ASSERT_EQ(Access::KVL02800->TryUpdate(), Level::Benign);
  }
  // Gives "FA 1" for a source consolidated into FA 1, " 0" for one that is not marked (blank type,
  // folio 0), and "none" when the document cannot be fetched.
  static std::string Reference(const char* type, ULONG folio) {
    if (!Fetch(type, folio)) return "none";
    return std::string(text::Clip(MDOC.KVL02807.View())) + " " + std::to_string(MDOC.KVL02808);
  }
  // A type that cannot be fetched gives 0, the same as a counter still at 0.
  static ULONG Counter(const char* type) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = type;
    return Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign ? TDOC.KVL02105 : 0;
  }
  // Walks the whole table, so its record buffer no longer holds what was fetched before. A table
  // that cannot be read counts as 0.
  static int Count(AccessRef t) {
    t->ClearBuffer();
    int n = 0;
    if (t->Set() == Level::Benign)
      while (t->TryNext() == Level::Benign) ++n;
    return n;
  }
  // The concept rows of a document: "concept:amount:vat".
  static std::vector<std::string> Concepts(const char* type, ULONG folio) {
    std::vector<std::string> out;
    Access::KVL02820->ClearBuffer();
    VDOC.KVL02821 = type;
    VDOC.KVL02822 = folio;
    // The cleared buffer leaves the concept at 0, so reading starts at the document's first row.
    // The key groups rows by document, hence the loop ends at the first row of another folio or
    // type.
    if (Access::KVL02820->SetAt(KVL02820::PKCONCEPTODOCTO) == Level::Benign)
      while (Access::KVL02820->TryNext() == Level::Benign && VDOC.KVL02822 == folio &&
             text::Clip(VDOC.KVL02821.View()) == type)
        out.push_back(std::to_string(VDOC.KVL02823) + ":" + VDOC.KVL02824.ToString() + ":" + VDOC.KVL02825.ToString());
    return out;
  }

  // Client 20 differs from the sources' usual client 10, which shows whose client reached the new
  // document. The source type stays "RE", so asking for type "RE" makes a request whose source and
  // target types are equal.
  static consolidation::Request Ask(std::vector<consolidation::Source> sources, const char* type = "FA",
                                    ULONG folio = 1) {
    consolidation::Request r;
    r.sources = std::move(sources);
    r.sourceType = "RE";
    r.client = 20;
    r.type = type;
    r.folio = folio;
    r.date = Date(5, 20, 2026);
    r.description = "Fletes de mayo";
    r.user = 7;
    return r;
  }
  static consolidation::Source Of(ULONG folio, LONG date = kMay10, ULONG client = 10, const char* type = "RE") {
    return {type, folio, client, "", date};
  }

  void Exec(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
