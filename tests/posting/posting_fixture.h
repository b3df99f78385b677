// Posting documents: the catalog fixture with the documents' and the
// receivables' tables open (the sibling system's two tables stored as that
// system stores them), and small builders of the rows a posting reads.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "common/ledger/ledger.h"
#include "documents/posting/posting.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/sibling_systems.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/storage/storage.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"

namespace kvl::test {

// Builds the rows a posting reads and reads back what it wrote, all through the tables' global
// record buffers. A builder fills its buffer in the lambda given to Store; a reader clears the
// same buffer, sets the key fields and fetches, which leaves the row found there for the test to
// inspect or change. The own tables are open after SetUp, but those of the sibling system need
// StoreSiblingTables before any row is stored or read. Own and Sibling call the posting directly,
// without a dialog, and return its Outcome. Date takes the month first, so kDay is 10 March 2026.
inline const LONG kDay = Date(3, 10, 2026);

struct Doc {
  const char* type = "FA";
  ULONG folio = 1;
  LONG date = kDay;
  ULONG client = 10;
  const char* key = "";
  const char* subtotal = "1000.00";
  const char* discount = "0";
  const char* ieps = "0";
  const char* vat = "160.00";
  const char* total = "1160.00";
  const char* cost = "0";
  const char* commission = "0";
  BYTE dollars = 0;
  const char* rate = "0";
  BYTE printed = 1, cancelled = 0;
  // Holds a movement type's number, not a yes or no: 0 is unposted, and any other value means the
  // document was already posted.
  ULONG posted = 0;
};

class PostingTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // The sibling's tables are absent here because their files do not exist until
    // StoreSiblingTables makes them.
    for (AccessRef t : {Access::KVL02800, Access::KVL02100, Access::KVL02830, Access::KVL02820, Access::KVL02000,
                        Access::KVL00100, Access::KVL00120, Access::KVL00130, Access::KVL01700, Access::KVL01800,
                        Access::KVL01820})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  // The sibling system's clients and movements, created as that system
  // creates them (this system never does), then opened.
  void StoreSiblingTables() {
    // Pairs each slot of GLO.VORN, which holds the database name, with the description and record
    // buffer of the table that belongs there.
    const std::pair<int, std::pair<const storage::TableDesc*, void*>> stored[] = {{1, {&desc::SBA0100, &CTE1}},
                                                                               {2, {&desc::SBB5000, &MOV1}}};
    for (const auto& [slot, table] : stored) {
      const std::string name(GLO.VORN[slot].Clip());
      std::filesystem::create_directories(std::filesystem::path(path::Native(name)).parent_path());
      // Works on a copy, so that the shared description keeps its own create setting and the code
      // under test still cannot create these tables.
      storage::TableDesc creatable = *table.first;
      creatable.create = true;
      // This local table only brings the stored one into being. It is gone at the end of the pass,
      // and the Access objects open the result below. The folder has to exist first, hence the
      // step above.
      storage::Table t(creatable, table.second);
      ASSERT_TRUE(t.open(name)) << name << ": " << t.error().text;
    }
    ASSERT_EQ(Access::SBA0100->TryOpen(), Level::Benign);
    ASSERT_EQ(Access::SBB5000->TryOpen(), Level::Benign);
  }

  // pesos and dollars are the movement type numbers used for documents in each currency; 0 means
  // there is none, and a sibling posting passes over a type without a peso one. waybill lets the
  // waybill data decide who pays.
  static void Type(const char* code, ULONG pesos, ULONG dollars = 0, BYTE requiresPrint = 0, BYTE waybill = 0,
                   const char* description = nullptr) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      // The temporary string lives until the whole assignment ends, so its c_str() is still valid
      // when it is read.
      TDOC.KVL02102 = description ? description : (std::string("Tipo ") + code).c_str();
      TDOC.KVL02110 = pesos;
      TDOC.KVL02152 = dollars;
      TDOC.KVL02113 = requiresPrint;
      TDOC.KVL02112 = waybill;
    });
  }
  // Stores the rows that the numbers given to Type refer to. Postings to the sibling system work
  // without them, as they take the sign from the number itself.
  static void MovementType(ULONG id, const char* nature, BYTE parent = 1, BYTE dollar = 0, BYTE consecutive = 0,
                           ULONG last = 0) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = (std::string("Movimiento ") + std::to_string(id)).c_str();
      TMCAR.KVL01703 = nature;
      TMCAR.KVL01704 = parent;
      TMCAR.KVL01710 = dollar;
      TMCAR.KVL01711 = consecutive;
      TMCAR.KVL01712 = last;
    });
  }
  // A client with city and state, its sales terms (balance, collaborator)
  // unless terms is false, its collection terms when collector is not 0.
  static void Client(ULONG number, const char* key = "", bool terms = true, const char* balance = "0",
                     ULONG collector = 0) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = (std::string("Cliente ") + std::to_string(number)).c_str();
      // City and state derive from the client's number, 110 and 210 for client 10, so a value
      // copied from the wrong client or field shows up.
      CTE.KVL00109 = 100 + number;
      CTE.KVL00110 = 200 + number;
    });
    // Without this row the client exists but has no balance, and Balance answers "none".
    if (terms)
      Store(Access::KVL00120, [&] {
        VCTE.KVL00121 = number;
        VCTE.KVL00121A = key;
        VCTE.KVL00124 = Decimal<11, 2>(balance);
        VCTE.KVL00126 = 300 + number;
      });
    if (collector)
      Store(Access::KVL00130, [&] {
        CCLI.KVL00131 = number;
        CCLI.KVL00131A = key;
        CCLI.KVL00132 = collector;
      });
  }
  static void SiblingClient(ULONG number, const char* balance = "0") {
    Store(Access::SBA0100, [&] {
      CTE1.SBA0101 = number;
      CTE1.SBA0102 = (std::string("Cliente ") + std::to_string(number)).c_str();
      CTE1.SBA0107 = 100 + number;
      CTE1.SBA0108 = 200 + number;
      // Wider than the own balance: 13 digits with 2 decimals reach 99999999999.99, against
      // 999999999.99 for Decimal<11, 2>. A test that overflows this one needs a larger amount.
      CTE1.SBA0137 = Decimal<13, 2>(balance);
      // Four different values, so that a movement which swaps two of these fields when copying
      // them can be told from a right one.
      CTE1.SBA0141 = 1;
      CTE1.SBA0142 = 2;
      CTE1.SBA0143 = 3;
      CTE1.SBA0144 = 4;
    });
  }
  static void Document(const Doc& d) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02803 = d.client;
      MDOC.KVL02803A = d.key;
      MDOC.KVL02805 = d.date;
      // Always 30 days after the document's date; the sibling movement is expected to carry it as
      // kDay + 30.
      MDOC.KVL02806 = d.date + 30;
      // Longer than the 20 characters the sibling movement keeps, so the cut can be tested.
      MDOC.KVL02810 = "Flete de Monterrey a Saltillo ida";
      MDOC.KVL02811 = d.dollars;
      MDOC.KVL02812 = Decimal<11, 6>(d.rate);
      MDOC.KVL02821 = Decimal<11, 2>(d.subtotal);
      MDOC.KVL02822 = Decimal<11, 2>(d.discount);
      MDOC.KVL02823 = Decimal<11, 2>(d.ieps);
      MDOC.KVL02824 = Decimal<11, 2>(d.vat);
      MDOC.KVL02825 = Decimal<11, 2>(d.total);
      MDOC.KVL02826 = Decimal<11, 2>(d.cost);
      MDOC.KVL02827 = Decimal<11, 2>(d.commission);
      MDOC.KVL02828 = d.printed;
      MDOC.KVL02830 = d.posted;
      MDOC.KVL02831 = d.cancelled;
      MDOC.KVL02832 = 16;
    });
  }
  // type and folio must match a stored document. origin and destination are client numbers, and
  // whoPays picks between them: "Remitente" the origin, "Destinatario" or blank the destination,
  // "Cliente" the document's own client.
  static void WaybillData(const char* type, ULONG folio, const char* whoPays, ULONG origin, ULONG destination,
                          const char* withholding = "0") {
    Store(Access::KVL02830, [&] {
      CPOR.KVL02831 = type;
      CPOR.KVL02832 = folio;
      CPOR.KVL02833 = origin;
      CPOR.KVL02834 = destination;
      CPOR.KVL02846 = Decimal<11, 2>(withholding);
      CPOR.KVL02847 = whoPays;
    });
  }
  static void Concept(const char* type, ULONG folio, ULONG item, const char* amount) {
    Store(Access::KVL02820, [&] {
      VDOC.KVL02821 = type;
      VDOC.KVL02822 = folio;
      VDOC.KVL02823 = item;
      VDOC.KVL02824 = Decimal<11, 2>(amount);
    });
  }
  static void SalesSettings(ULONG cashClient, BYTE autoCredit, ULONG childType) {
    Store(Access::KVL02000, [&] {
      CVTA.KVL02003 = cashClient;
      CVTA.KVL02004 = autoCredit;
      CVTA.KVL02005 = childType;
    });
  }

  // Reads back what the posting wrote.
  static ULONG PostedMark(const char* type, ULONG folio) {
    // Clearing first keeps values of the last row used out of the lookup; only the key fields set
    // here take part.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    // A missing document gives 0xFFFFFFFF, not 0, so it cannot pass for an unposted one.
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign ? MDOC.KVL02830 : 0xFFFFFFFFu;
  }
  static bool Parent(ULONG movementType, const char* series, ULONG folio) {
    Access::KVL01800->ClearBuffer();
    MPCAR.KVL01802 = movementType;
    MPCAR.KVL01803 = series;
    MPCAR.KVL01804 = folio;
    return Access::KVL01800->TryFetch(KVL01800::PKMPASEFO) == Level::Benign;
  }
  static std::string Balance(ULONG client, const char* key = "") {
    Access::KVL00120->ClearBuffer();
    VCTE.KVL00121 = client;
    VCTE.KVL00121A = key;
    // "none" sets a client without sales terms apart from one whose balance is "0.00".
    return Access::KVL00120->TryFetch(KVL00120::PKID_CLIENTE) == Level::Benign ? VCTE.KVL00124.ToString() : "none";
  }
  // Also leaves the client's row in CTE1, ready to be changed and updated.
  static std::string SiblingBalance(ULONG client) {
    Access::SBA0100->ClearBuffer();
    CTE1.SBA0101 = client;
    return Access::SBA0100->TryFetch(SBA0100::PKCLAVE) == Level::Benign ? CTE1.SBA0137.ToString() : "none";
  }
  static ULONG LastFolio(ULONG movementType) {
    Access::KVL01700->ClearBuffer();
    TMCAR.KVL01701 = movementType;
    return Access::KVL01700->TryFetch(KVL01700::PKID_TIPOMOVIMIENTO) == Level::Benign ? TMCAR.KVL01712 : 0;
  }

  // An upper bound of 0 is open, so the default dates take documents of every date.
  static posting::Outcome Own(const char* type, LONG from, LONG to, LONG dateFrom = 0, LONG dateTo = 0) {
    return posting::PostOwn({type, from, to, dateFrom, dateTo}, {1, false});
  }
  static posting::Outcome Sibling(const char* type, LONG from, LONG to, LONG dateFrom = 0, LONG dateTo = 0) {
    return posting::PostSibling({type, from, to, dateFrom, dateTo}, {1, false});
  }

  // SQL on a folder's database, as another program would run it.
  void Exec(const std::string& sql, const std::string& database = "") {
    // An empty name stands for the company's own database. folder is joined as it is, so it has to
    // end in a separator.
    ExecOutside(database.empty() ? folder + "Kavrel.db" : database, sql);
  }
};

}  // namespace kvl::test
