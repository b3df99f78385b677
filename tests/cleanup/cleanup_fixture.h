// The clean-up runs: the catalog windows' fixture with the documents, their
// detail rows, the review batches, the document types, the sales and
// receivables settings and the clients open, and builders of their rows.
#pragma once

#include <string>
#include <vector>

#include "support/catalog_fixture.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "support/outside_sql.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "utilities/cleanup/cleanup.h"

namespace kvl::test {

// Date takes the month first, so Jan(10) is Date(1, 10, 2024), the tenth of January.
inline LONG Jan(int day) { return Date(1, day, 2024); }

// Tests fill this with designated initialisers and name only what differs from the defaults. C++
// wants those names in declaration order, so moving a field breaks the calls that use it.
struct DocAt {
  const char* type = "FA";
  ULONG folio = 1;
  LONG date = Jan(10);
  BYTE cancelled = 0, stock = 0;
  ULONG receivable = 0;    // movement type it was posted with
  ULONG client = 12;
  const char* total = "1160.00";
  std::string notes{};
  bool details = true;     // a party header, item line, goods line, waybill and invoice data
};

// The builders and readers share the global record buffers (MDOC, TDOC, CVTA and the rest). A
// later Store or Fetch on the same table replaces what its buffer holds, so read the fields right
// after the Fetch that loaded them.
class CleanupTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // The sink is set before the tables open, so messages from a failing open are recorded too.
    errors.SetSink(&sink);  // the file layer's messages recorded, not shown
    for (AccessRef t : {Access::KVL00100, Access::KVL01000, Access::KVL02000, Access::KVL02100, Access::KVL02800,
                        Access::KVL02850, Access::KVL02810, Access::KVL02820, Access::KVL02830, Access::KVL02840,
                        Access::KVL02860, Access::KVL02870, Access::KVL02880, Access::KVL02900, Access::KVL02910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // Client 12 and type FA are the defaults of DocAt, so a plain Doc({}) refers to rows that
    // exist.
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 12;
      CTE.KVL00102 = "Cementos del Norte";
    });
    Type("FA", "Factura de Flete");
  }

  static void Type(const char* code, const char* description, ULONG counter = 0, BYTE general = 0) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = description;
      TDOC.KVL02105 = counter;
      TDOC.KVL02104 = general;
    });
  }
  // Stores the document and, unless details is false, exactly one row in each of the seven detail
  // tables, all under the same type and folio. Tests subtract whole documents from DetailCounts on
  // that basis.
  static void Doc(const DocAt& d) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = d.type;
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02803 = d.client;
      MDOC.KVL02805 = d.date;
      MDOC.KVL02825 = Number::Parse(d.total);
      MDOC.KVL02829 = d.stock;
      MDOC.KVL02830 = d.receivable;
      MDOC.KVL02831 = d.cancelled;
      MDOC.KVL02820 = d.notes;
    });
    if (!d.details) return;
    Store(Access::KVL02830, [&] {
      CPOR.KVL02831 = d.type;
      CPOR.KVL02832 = d.folio;
    });
    Store(Access::KVL02840, [&] {
      ENCA.KVL02841 = d.type;
      ENCA.KVL02842 = d.folio;
      ENCA.KVL02843 = "Origen";
    });
    Store(Access::KVL02860, [&] {
      FEDOC.KVL02861 = d.type;
      FEDOC.KVL02862 = d.folio;
    });
    Store(Access::KVL02900, [&] {
      DDOC.KVL02901 = d.type;
      DDOC.KVL02902 = d.folio;
      DDOC.KVL02903 = 1;
    });
    GoodsLine(d.type, d.folio, "CEMENTO");
    Store(Access::KVL02810, [&] {
      DCLA.KVL02811 = d.type;
      DCLA.KVL02812 = d.folio;
      DCLA.KVL02813 = 1;
    });
    Store(Access::KVL02820, [&] {
      VDOC.KVL02821 = d.type;
      VDOC.KVL02822 = d.folio;
      VDOC.KVL02823 = 1;
    });
  }
  // The type and folio go in before PrimeRecord and the description after it; the argument true
  // keeps the buffer from being cleared in between.
  static void GoodsLine(const char* type, ULONG folio, const char* description) {
    Access::KVL02910->ClearBuffer();
    DCPOR.KVL02911 = type;
    DCPOR.KVL02912 = folio;
    ASSERT_EQ(Access::KVL02910->PrimeRecord(true), Level::Benign);
    DCPOR.KVL02914 = description;
    ASSERT_EQ(Access::KVL02910->TryInsert(), Level::Benign);
  }
  // A review batch line that names the document.
  static void InBatch(const char* type, ULONG folio) {
    Store(Access::KVL02880, [&] {
      DDREV.KVL02881 = 1;
      DDREV.KVL02882 = type;
      DDREV.KVL02883 = folio;
    });
  }
  // On success the document is also left in MDOC, which Notes and many checks read next.
  static bool Exists(const char* type, ULONG folio) { return Fetch(KVL02800::PKDOCUMENTO, {type, folio}); }
  // "(none)" tells a missing document from one whose notes are empty.
  static std::string Notes(const char* type, ULONG folio) {
    return Exists(type, folio) ? std::string(text::Clip(MDOC.KVL02820.View())) : "(none)";
  }
  // Rows of every detail table, in the order they are deleted.
  std::vector<std::int64_t> DetailCounts() {
    std::vector<std::int64_t> n;
    for (AccessRef t : {Access::KVL02840, Access::KVL02810, Access::KVL02860, Access::KVL02820, Access::KVL02900,
                        Access::KVL02910, Access::KVL02830})
      n.push_back(Count(t));
    return n;
  }
  // Keeps a single settings row: the first row is read and rewritten with only its date changed,
  // and a row is inserted only when there is none.
  static void LastDeletion(LONG date) {
    Access::KVL02000->ClearBuffer();
    if (Access::KVL02000->Set() == Level::Benign && Access::KVL02000->TryNext() == Level::Benign) {
      CVTA.KVL02002 = date;
      ASSERT_EQ(Access::KVL02000->TryUpdate(), Level::Benign);
      return;
    }
    Store(Access::KVL02000, [&] { CVTA.KVL02002 = date; });
  }
  // The last deletion date stored (0 without settings).
  static LONG LastDeletion() {
    Access::KVL02000->ClearBuffer();
    if (Access::KVL02000->Set() != Level::Benign || Access::KVL02000->TryNext() != Level::Benign) return 0;
    return CVTA.KVL02002;
  }
  // Runs SQL on the test's database outside the file layer. Tests use it to add triggers that make
  // one chosen row fail.
  void ExecOwn(const std::string& sql) { ExecOutside(folder + "Kavrel.db", sql); }
};

}  // namespace kvl::test
