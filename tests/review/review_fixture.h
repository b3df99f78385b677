// Review batches and the summary and list reports: the posting fixture with
// the batches' tables, the party headers, cities, states, routes and the
// receivables' follow-up and classifier tables open, and builders of their rows.
#pragma once

#include <functional>
#include <string>

#include "documents/review/batches.h"
#include "documents/review/summary.h"
#include "posting/posting_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test {

class ReviewTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    for (AccessRef t : {Access::KVL02870, Access::KVL02880, Access::KVL01810, Access::KVL01840, Access::KVL02840,
                        Access::KVL01200, Access::KVL01300, Access::KVL03400, Access::KVL01000})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  // A type flagged for the summary (or not), with its movement types.
  static void SummaryType(const char* code, ULONG pesos, ULONG dollars = 0, BYTE flagged = 1, BYTE requiresPrint = 0) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = (std::string("Tipo ") + code).c_str();
      TDOC.KVL02110 = pesos;
      TDOC.KVL02152 = dollars;
      TDOC.KVL02113 = requiresPrint;
      TDOC.KVL02112 = 1;
      TDOC.KVL02119 = flagged;
    });
  }
  static void City(ULONG id, const char* name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  static void Header(const char* type, ULONG folio, const char* kind, ULONG city) {
    Store(Access::KVL02840, [&] {
      ENCA.KVL02841 = type;
      ENCA.KVL02842 = folio;
      ENCA.KVL02843 = kind;
      ENCA.KVL02858 = city;
    });
  }
  static void Batch(ULONG id, LONG date, ULONG client, LONG days, BYTE posted = 0, const char* key = "") {
    Store(Access::KVL02870, [&] {
      EDREV.KVL02871 = id;
      EDREV.KVL02872 = date;
      EDREV.KVL02873 = "REF-" + std::to_string(id);
      EDREV.KVL02874 = client;
      EDREV.KVL02874A = key;
      EDREV.KVL02875 = days;
      EDREV.KVL02876 = posted;
    });
  }
  static KVL02870 ReadBatch(ULONG id) {
    Access::KVL02870->ClearBuffer();
    EDREV.KVL02871 = id;
    EXPECT_EQ(Access::KVL02870->TryFetch(KVL02870::PKID_REVISION), Level::Benign) << id;
    return EDREV;
  }
  // The line's posted movement type; 0xFFFFFFFF when it is not stored.
  static ULONG LineMark(ULONG batch, const char* type, ULONG folio, LONG* due = nullptr) {
    Access::KVL02880->ClearBuffer();
    DDREV.KVL02881 = batch;
    DDREV.KVL02882 = type;
    DDREV.KVL02883 = folio;
    if (Access::KVL02880->TryFetch(KVL02880::PKMOVIMIENTO) != Level::Benign) return 0xFFFFFFFFu;
    if (due) *due = DDREV.KVL02884;
    return DDREV.KVL02885;
  }
  static LONG DueDate(const char* type, ULONG folio) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign ? MDOC.KVL02806 : -1;
  }

  // Runs body on a procedure thread of its own with the tables open there,
  // answering each box it shows with OK; the boxes' texts in order.
  std::vector<std::string> OnThread(const std::function<void()>& body, int boxes) {
    std::atomic<bool> done{false};
    ui::START([body, &done] {
      const OpenTables open({Access::KVL02800, Access::KVL02100, Access::KVL02830, Access::KVL02820, Access::KVL02000,
                             Access::KVL00100, Access::KVL00120, Access::KVL00130, Access::KVL01700, Access::KVL01800,
                             Access::KVL01820, Access::KVL01810, Access::KVL01840, Access::KVL02870, Access::KVL02880,
                             Access::KVL02900});
      body();
      done = true;
    });
    std::vector<std::string> texts;
    for (int i = 0; i < boxes; ++i) texts.push_back(Box().text);
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(done);
    return texts;
  }
};

}  // namespace kvl::test
