// Cancelling documents: the posting fixture with every table a cancellation
// reads or writes open, builders of the rows a document links to, and a
// dump of every such table to show that an undone cancellation left nothing.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "documents/cancellation/cancellation.h"
#include "posting/posting_fixture.h"
#include "tables/articles.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/sibling_systems.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"
#include "tables/trips.h"
#include "tables/work_orders.h"

namespace kvl::test {

// Builders fill a table's shared record buffer (MDOC, MPCAR, EMB and the like) and store it
// through Store; readers clear the same buffer, set the key fields, fetch, and hand back a copy or
// a short text such as "FB 120". Since a buffer holds one row at a time, a result kept across
// another read has to be a copy. Scalar and Dump take another path: they open the database files
// through their own SQLite connection, so they see what was really committed and leave the record
// buffers alone. SetUp has to run before any builder, because it opens the tables they write to.
class CancellationTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    for (AccessRef t : {Access::KVL02850, Access::KVL02900, Access::KVL02810, Access::KVL02840, Access::KVL02860, Access::KVL02910,
                        Access::KVL02700, Access::KVL03910, Access::KVL03920, Access::KVL03960, Access::KVL09800,
                        Access::KVL43920, Access::KVL01000, Access::KVL05700})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // The working date lies five days after kDay, the day documents are posted on, so a test can
    // tell which of the two a substitute was dated with. User 7 is likewise expected back in the
    // substitute's KVL02838.
    GLO.VENFECHA = kDay + 5;
    GLO.USUACLAENTRO = 7;
  }

  // A document type with its counters.
  static void DocType(const char* code, ULONG movement, ULONG counter = 0, BYTE general = 0,
                      const char* certificate = "", ULONG approvedFrom = 0, ULONG approvedTo = 0) {
    // The row is stored first; an approved folio range is added by a second fetch and update, and
    // only when one of its ends is not zero. A failed ASSERT here leaves this helper alone, not
    // the calling test.
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = (std::string("Tipo ") + code).c_str();
      TDOC.KVL02110 = movement;
      TDOC.KVL02104 = general;
      TDOC.KVL02105 = counter;
      TDOC.KVL02121 = certificate;
      TDOC.KVL02161 = "SER";
    });
    if (approvedFrom || approvedTo) {
      Access::KVL02100->ClearBuffer();
      TDOC.KVL02101 = code;
      ASSERT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
      SetApproved(approvedFrom, approvedTo);
      ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
    }
  }
  // Sets the buffer only. The caller must already hold the fetched row in TDOC and must write it
  // back itself.
  static void SetApproved(ULONG from, ULONG to) {
    TDOC.KVL02128 = from;
    TDOC.KVL02129 = to;
  }

  // Changes a stored document.
  static void ChangeDocument(const char* type, ULONG folio, const std::function<void()>& change) {
    // The change runs between the fetch and the update, so it should do no more than set MDOC
    // fields. Reading another document inside it would replace the row about to be written.
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    ASSERT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign);
    change();
    ASSERT_EQ(Access::KVL02800->TryUpdate(), Level::Benign);
  }
  static KVL02800 ReadDocument(const char* type, ULONG folio) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. After
    // a failed fetch the caller still gets whatever the buffer holds, with the failure already
    // recorded under the document's type and folio.
    EXPECT_EQ(Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO), Level::Benign) << type << folio;
    return MDOC;
  }
  static bool DocumentExists(const char* type, ULONG folio) {
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    // Any result but Benign counts as "does not exist", so a read error looks the same as a free
    // folio.
    return Access::KVL02800->TryFetch(KVL02800::PKDOCUMENTO) == Level::Benign;
  }

  // A parent movement as posting writes it (amount in pesos, signed balance).
  static void PostedParent(ULONG type, const char* series, ULONG folio, ULONG client, const char* amount,
                           const char* balance, const char* vat = "0") {
    // The due date 30 days on and the 5.00 in KVL01811 are there to be noticed: a zeroed parent
    // must end with its due date equal to its operation date and 0.00 in that field, which could
    // not be seen if they started that way.
    Store(Access::KVL01800, [&] {
      MPCAR.KVL01801 = client;
      MPCAR.KVL01802 = type;
      MPCAR.KVL01803 = series;
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01805 = kDay;
      MPCAR.KVL01806 = kDay + 30;
      MPCAR.KVL01808 = Decimal<11, 2>(amount);
      MPCAR.KVL01813 = Decimal<11, 2>(balance);
      MPCAR.KVL01815 = Decimal<11, 2>(vat);
      MPCAR.KVL01811 = Decimal<11, 2>("5.00");
    });
  }
  static KVL01800 ReadParent(ULONG type, const char* series, ULONG folio) {
    EXPECT_TRUE(Parent(type, series, folio));
    return MPCAR;
  }
  // The child movements, in stored order.
  static std::vector<KVL01820> Children() {
    std::vector<KVL01820> rows;
    // With no key given to Set the rows come in stored order, so the newest child is the last
    // element. Each row is copied out before the next read overwrites MHCAR.
    Access::KVL01820->ClearBuffer();
    Access::KVL01820->Set();
    while (Access::KVL01820->TryNext() == Level::Benign) rows.push_back(MHCAR);
    return rows;
  }
  static std::vector<SBB5000> SiblingMovements() {
    std::vector<SBB5000> rows;
    Access::SBB5000->ClearBuffer();
    Access::SBB5000->Set();
    while (Access::SBB5000->TryNext() == Level::Benign) rows.push_back(MOV1);
    return rows;
  }

  static void Shipment(ULONG number, const char* type, ULONG folio, const char* reType = "", ULONG reFolio = 0) {
    Store(Access::KVL03960, [&] {
      EMB.KVL03961 = number;
      EMB.KVL03965 = 1;
      EMB.KVL03978 = type;
      EMB.KVL03979 = folio;
      EMB.KVL03990 = reType;
      EMB.KVL03991 = reFolio;
    });
  }
  // Invoice and re-invoice links of a shipment, "type folio" or " 0".
  static std::pair<std::string, std::string> ShipmentLinks(ULONG number) {
    Access::KVL03960->ClearBuffer();
    EMB.KVL03965 = 1;
    EMB.KVL03961 = number;
    EXPECT_EQ(Access::KVL03960->TryFetch(KVL03960::PKID_EMBARQUE), Level::Benign);
    // An empty type clips to nothing but the separating space stays, which is why a released link
    // reads " 0" and not "0".
    return {std::string(text::Clip(EMB.KVL03978.View())) + " " + std::to_string(EMB.KVL03979),
            std::string(text::Clip(EMB.KVL03990.View())) + " " + std::to_string(EMB.KVL03991)};
  }
  // Both dates at zero make an agreement without a period; the tests expect such an agreement to
  // be lowered like one whose period includes the document's day.
  static void Agreement(ULONG client, const char* reference, ULONG shipments, ULONG from = 0, ULONG to = 0) {
    Store(Access::KVL02700, [&] {
      MCCTE.KVL02702 = reference;
      MCCTE.KVL02703 = client;
      MCCTE.KVL02707 = from;
      MCCTE.KVL02708 = to;
      MCCTE.KVL02710 = shipments;
    });
  }
  static std::vector<ULONG> AgreementCounts() {
    std::vector<ULONG> counts;
    Access::KVL02700->ClearBuffer();
    // The counts come back in the order of the PKID_CONVENIO key, and the tests compare them by
    // position with the agreements they stored.
    Access::KVL02700->Set(&KVL02700::PKID_CONVENIO);
    while (Access::KVL02700->TryNext() == Level::Benign) counts.push_back(MCCTE.KVL02710);
    return counts;
  }
  // The freight of 900.00 is fixed and not zero so that a release which clears the amounts
  // ("0.00") differs from one that only clears the link.
  static void Trip(const char* office, ULONG trip, BYTE preTrip, const char* type = "", ULONG folio = 0) {
    Store(Access::KVL03910, [&] {
      TVIA.KVL03911 = office;
      TVIA.KVL03912 = trip;
      TVIA.KVL03931 = preTrip;
      TVIA.KVL03932 = type;
      TVIA.KVL03933 = folio;
      TVIA.KVL03922 = Decimal<11, 2>("900.00");
      TVIA.KVL03923 = Decimal<11, 2>("90.00");
    });
  }
  static void TripLine(const char* office, ULONG trip, const char* type, ULONG folio) {
    Store(Access::KVL03920, [&] {
      DVIA.KVL03921 = office;
      DVIA.KVL03922 = trip;
      DVIA.KVL03923 = type;
      DVIA.KVL03924 = folio;
      DVIA.KVL03927 = Decimal<11, 2>("900.00");
      DVIA.KVL03928 = Decimal<11, 2>("90.00");
    });
  }
  // Every trip line as "type folio freight".
  static std::vector<std::string> TripLines() {
    std::vector<std::string> lines;
    Access::KVL03920->ClearBuffer();
    Access::KVL03920->Set();
    // Lines of every trip are listed, not just those of one, so a line belonging to another
    // document also shows whether it was left untouched.
    while (Access::KVL03920->TryNext() == Level::Benign)
      lines.push_back(std::string(text::Clip(DVIA.KVL03923.View())) + " " + std::to_string(DVIA.KVL03924) + " " +
                      DVIA.KVL03927.ToString());
    return lines;
  }
  static std::string TripWaybill(const char* office, ULONG trip) {
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03911 = office;
    TVIA.KVL03912 = trip;
    EXPECT_EQ(Access::KVL03910->TryFetch(KVL03910::PKVIAJE), Level::Benign);
    return std::string(text::Clip(TVIA.KVL03932.View())) + " " + std::to_string(TVIA.KVL03933) + " " +
           TVIA.KVL03922.ToString();
  }
  static void LocalMovement(ULONG id, const char* type, ULONG folio) {
    Store(Access::KVL43920, [&] {
      MPAT.KVL43922 = id;
      MPAT.KVL43925 = type;
      MPAT.KVL43926 = folio;
    });
  }
  static std::string LocalLink(ULONG id) {
    Access::KVL43920->ClearBuffer();
    MPAT.KVL43922 = id;
    EXPECT_EQ(Access::KVL43920->TryFetch(KVL43920::PKMOVIMIENTO), Level::Benign);
    return std::string(text::Clip(MPAT.KVL43925.View())) + " " + std::to_string(MPAT.KVL43926);
  }
  static void WorkOrder(ULONG id, const char* type, ULONG folio) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = id;
      EMAN.KVL09823 = type;
      EMAN.KVL09824 = folio;
    });
  }
  static std::string WorkOrderLink(ULONG id) {
    Access::KVL09800->ClearBuffer();
    EMAN.KVL09801 = id;
    EXPECT_EQ(Access::KVL09800->TryFetch(KVL09800::PKID_ORDEN), Level::Benign);
    return std::string(text::Clip(EMAN.KVL09823.View())) + " " + std::to_string(EMAN.KVL09824);
  }
  static std::string Reference(const char* type, ULONG folio) {
    // The arguments name the document that refers, not the one referred to: Reference("NC", 1)
    // gives "FA 5" while credit note 1 points to invoice 5.
    const KVL02800 d = ReadDocument(type, folio);
    return std::string(text::Clip(d.KVL02807.View())) + " " + std::to_string(d.KVL02808);
  }
  // Rows of a document in a table keyed by type and folio.
  std::int64_t RowsOf(const char* table, const char* typeColumn, const char* folioColumn, const char* type,
                      ULONG folio, const std::string& database = "") {
    return Scalar("SELECT COUNT(*) FROM " + std::string(table) + " WHERE " + typeColumn + " = '" + type +
                      "' AND " + folioColumn + " = " + std::to_string(folio),
                  database);
  }
  std::int64_t Scalar(const std::string& sql, const std::string& database = "") {
    sqlite3* db = nullptr;
    // The value stays -1 when the file cannot be opened, the statement cannot be prepared or no
    // row comes back, so a failed query is not mistaken for a count of 0. A NULL column does read
    // as 0.
    std::int64_t value = -1;
    if (sqlite3_open((database.empty() ? folder + "Kavrel.db" : database).c_str(), &db) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
    }
    // Closed outside the condition because sqlite3_open normally hands out a handle even when it
    // fails, and that handle has to be released too.
    sqlite3_close(db);
    return value;
  }

  // Every row of the tables a cancellation writes, as text, to compare.
  std::string Dump() {
    std::string all;
    const auto dump = [&](const std::string& database, const std::vector<std::string>& tables) {
      sqlite3* db = nullptr;
      if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return;
      for (const std::string& t : tables) {
        sqlite3_stmt* st = nullptr;
        // Ordering by rowid makes two dumps of the same data identical text, so a plain string
        // comparison is enough. A table that cannot be read adds nothing, not even its name.
        if (sqlite3_prepare_v2(db, ("SELECT * FROM " + t + " ORDER BY rowid").c_str(), -1, &st, nullptr) !=
            SQLITE_OK)
          continue;
        all += t + ":";
        while (sqlite3_step(st) == SQLITE_ROW) {
          for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* v = sqlite3_column_text(st, c);
            // NULL is written as "~" so that it differs from an empty text; a field changed from
            // one to the other would otherwise go unnoticed.
            all += v ? reinterpret_cast<const char*>(v) : "~";
            all += '|';
          }
          all += '\n';
        }
        sqlite3_finalize(st);
      }
      sqlite3_close(db);
    };
    dump(folder + "Kavrel.db",
         {"KVL02800", "KVL02810", "KVL02820", "KVL02830", "KVL02840", "KVL02860", "KVL02900", "KVL02910",
          "KVL02100", "KVL02000", "KVL01700", "KVL01800", "KVL01820", "KVL00120", "KVL02700", "KVL03910",
          "KVL03920", "KVL03960", "KVL09800", "KVL43920"});
    // The sibling systems keep their rows in separate database files, so each one needs its own
    // connection.
    dump(SiblingDatabase(1), {"SBA0100"});
    dump(SiblingDatabase(2), {"SBB5000"});
    return all;
  }
  static std::string SiblingDatabase(int slot) {
    // Keeps the folder part of the configured path and puts the database name after it: "a/b/x"
    // gives "a/b/Kavrel.db". Without a slash find_last_of returns npos, npos + 1 wraps to 0, and
    // the result is just "Kavrel.db".
    const std::string name(GLO.VORN[slot].Clip());
    return name.substr(0, name.find_last_of('/') + 1) + "Kavrel.db";
  }

  static cancellation::Outcome Own(const cancellation::Request& r) {
    return cancellation::Cancel(r, cancellation::Kind::Dialog);
  }
};

}  // namespace kvl::test
