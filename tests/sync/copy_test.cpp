// The copies into the sibling tables: what each kind writes on a new row and
// on a replaced one, the phone slots and e-mail of the contact links, the
// asset numbers written back, and runs that fail leaving nothing of them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>

#include "runtime/abc/files/transaction.h"
#include "sync/sync_fixture.h"

namespace kvl::test::copy_test {
namespace {

// Stores source rows through the fixture's helpers, runs sync::Copy for one kind of record, and
// checks the Outcome together with the rows then found in the sibling tables. Fetch loads a row
// into its table's global buffer (CTE1, MPRO, ARTVORN, ACT), and the expectations read that
// buffer, so a Fetch has to precede each group of them. Changes to a source row work the same way:
// Fetch, assign to the buffer, TryUpdate. Tests of refused runs compare the tables with their
// state before the run, since a run is kept whole or not at all.
class CopyTest : public SyncTest {};

// Formats whatever row the CTE1 buffer holds as "area:six numbers e-mail", so the sibling client
// must be fetched first. A client without contact data gives "0:0,0,0,0,0,0 ", where the closing
// space stays because it stands before the e-mail.
std::string Phones() {
  return std::to_string(CTE1.SBA0115) + ":" + std::to_string(CTE1.SBA0116) + "," + std::to_string(CTE1.SBA0117) +
         "," + std::to_string(CTE1.SBA0118) + "," + std::to_string(CTE1.SBA0119) + "," +
         std::to_string(CTE1.SBA0120) + "," + std::to_string(CTE1.SBA0121) + " " +
         std::string(text::Clip(CTE1.SBA0122.View()));
}

// Two clients go through one run: client 10 has terms and client 11 is stored without them, so
// that the zeros expected for 11 also show that nothing of client 10's terms is carried over.
TEST_F(CopyTest, ANewClientTakesItsFieldsTermsAndNotesCut) {
  Client(10, "C10", "Cliente Diez");
  Client(11, "", "Cliente Once", false);
  // The fetch fills CTE with the complete row, so the update changes the notes and writes the
  // other fields back as they were.
  ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, {10, "C10"}));
  CTE.KVL00123 = std::string(1200, 'n');
  ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
  const sync::Outcome o = sync::Copy(sync::Clients(), false);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.inserted, 2);
  ASSERT_TRUE(Fetch(SBA0100::PKCLAVE, {10, "C10"}));
  EXPECT_EQ(CTE1.SBA0102.Clip(), "Cliente Diez");
  EXPECT_EQ(CTE1.SBA0103.Clip(), "Corto");
  EXPECT_EQ(CTE1.SBA0104.Clip(), "Grupo");
  EXPECT_EQ(CTE1.SBA0106.Clip(), "Centro");
  EXPECT_EQ(CTE1.SBA0107, 12u);
  EXPECT_EQ(CTE1.SBA0109, 1u) << "the country, not the ZIP code";
  EXPECT_EQ(CTE1.SBA0110.Clip(), "AAA010101AAA");
  EXPECT_EQ(CTE1.SBA0112, 30u);
  EXPECT_EQ(CTE1.SBA0124.ToString(), "15000.50");
  EXPECT_EQ(CTE1.SBA0125, 4u);
  EXPECT_EQ(CTE1.SBA0131, 2u);
  EXPECT_EQ(CTE1.SBA0133, 80000);
  EXPECT_EQ(CTE1.SBA0136, 80003);
  // The 1200 characters stored in the source end as 1000 here; the run is still kept, so overlong
  // notes are shortened, not refused.
  EXPECT_EQ(CTE1.SBA0146.View().size(), 1000u);
  EXPECT_EQ(Phones(), "0:0,0,0,0,0,0 ") << "no links: no phones, no e-mail";
  ASSERT_TRUE(Fetch(SBA0100::PKCLAVE, {11, ""}));
  // Client 11 has no terms row: its fields are 0, not the 30, 15000.50 and 4 of client 10.
  EXPECT_EQ(CTE1.SBA0112, 0u);
  EXPECT_EQ(CTE1.SBA0124.ToString(), "0.00");
  EXPECT_EQ(CTE1.SBA0125, 0u);
}

TEST_F(CopyTest, ContactLinksFillTheSlotsInTheirOrder) {
  struct Case {
    const char* what;
    std::vector<LinkAt> links;
    std::string expected;
  } cases[] = {
      {"eight phones", {{81, 1}, {82, 2}, {83, 3}, {84, 4}, {85, 5}, {86, 6}, {87, 7}, {88, 8}},
       "81:1,2,3,4,5,6 "},
      {"a blank e-mail link first", {{0, 0, ""}, {0, 0, "b@x.mx"}, {55, 9}}, "55:9,0,0,0,0,0 "},
      {"e-mail between phones", {{33, 7}, {0, 0, "a@x.mx"}, {44, 8}}, "33:7,8,0,0,0,0 a@x.mx"},
      {"an address cut to 40", {{0, 0, "abcdefghijabcdefghijabcdefghijabcdefghijXYZ"}},
       "0:0,0,0,0,0,0 abcdefghijabcdefghijabcdefghijabcdefghij"},
  };
  ULONG number = 1;
  for (const Case& c : cases) {
    Client(number, "", ("Cliente " + std::to_string(number)).c_str());
    for (const LinkAt& l : c.links) ClientLink(number, "", l);
    ++number;
  }
  // Links of another owner with the same number and another key are not its.
  ClientLink(1, "X", {99, 99, "otro@x.mx"});
  ASSERT_TRUE(sync::Copy(sync::Clients(), false).kept);
  // Numbering restarts so that the reading loop pairs case and client exactly as the storing loop
  // did.
  number = 1;
  for (const Case& c : cases) {
    ASSERT_TRUE(Fetch(SBA0100::PKCLAVE, {number++, ""}));
    EXPECT_EQ(Phones(), c.expected) << c.what;
  }
}

// Three runs over the same client: the first inserts it, the second must leave it alone although
// its source has changed, and the third replaces it. Name, terms and links all differ by then, so
// each expectation tells a replaced field from a kept one.
TEST_F(CopyTest, ReplacingOverwritesOnlyTheReplaceFields) {
  Client(10, "", "Cliente Diez");
  ClientLink(10, "", {81, 111});
  ClientLink(10, "", {81, 222});
  ClientLink(10, "", {0, 0, "diez@x.mx"});
  ASSERT_TRUE(sync::Copy(sync::Clients(), false).kept);
  // The client changes, loses its links, and its terms change.
  ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, {10, ""}));
  CTE.KVL00102 = "Cliente Diez Nuevo";
  CTE.KVL00118 = 81000;
  ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
  ASSERT_TRUE(Fetch(KVL00120::PKID_CLIENTE, {10, ""}));
  VCTE.KVL00122 = 60;
  ASSERT_EQ(Access::KVL00120->TryUpdate(), Level::Benign);
  // With the link rows gone, the phones and e-mail expected at the end can only come from what the
  // first run stored.
  ExecOwn("DELETE FROM KVL00110");

  // This run is kept although the row already exists: an existing sibling row is passed over, not
  // treated as a failure.
  ASSERT_TRUE(sync::Copy(sync::Clients(), false).kept);
  ASSERT_TRUE(Fetch(SBA0100::PKCLAVE, {10, ""}));
  EXPECT_EQ(CTE1.SBA0102.Clip(), "Cliente Diez") << "without replacing the row is untouched";

  const sync::Outcome o = sync::Copy(sync::Clients(), true);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.replaced, 1);
  ASSERT_TRUE(Fetch(SBA0100::PKCLAVE, {10, ""}));
  EXPECT_EQ(CTE1.SBA0102.Clip(), "Cliente Diez Nuevo");
  EXPECT_EQ(CTE1.SBA0112, 30u) << "terms are never replaced";
  EXPECT_EQ(CTE1.SBA0135, 80002) << "nor the last charge date";
  EXPECT_EQ(Phones(), "81:111,222,0,0,0,0 diez@x.mx") << "no links: stored phones and e-mail stay";
}

// Suppliers differ from clients in two mappings that are easy to mix up: SBD0109 takes the ZIP
// code where SBA0109 takes the country, and the notes arrive with all 5000 characters where a
// client's stop at 1000.
TEST_F(CopyTest, SuppliersTakeTheZipCodeTheirTermsAndWholeNotes) {
  Supplier(5, "P5", "Proveedor Cinco");
  ASSERT_TRUE(Fetch(KVL00400::PKID_PROVEEDOR, {5, "P5"}));
  PRO.KVL00423 = std::string(5000, 'p');
  ASSERT_EQ(Access::KVL00400->TryUpdate(), Level::Benign);
  Store(Access::KVL00410, [] {
    EPRO.KVL00411 = 5;
    EPRO.KVL00411A = "P5";
    EPRO.KVL00413 = 81;
    EPRO.KVL00414 = 8123;
  });
  ASSERT_TRUE(sync::Copy(sync::Suppliers(), false).kept);
  ASSERT_TRUE(Fetch(SBD0100::PKCLAVE, {5, "P5"}));
  EXPECT_EQ(MPRO.SBD0102.Clip(), "Proveedor Cinco");
  EXPECT_EQ(MPRO.SBD0109, 64000u) << "the ZIP code, not the country";
  EXPECT_EQ(MPRO.SBD0112, 45u);
  EXPECT_EQ(MPRO.SBD0124.ToString(), "900.25");
  EXPECT_EQ(MPRO.SBD0125.ToString(), "12.50");
  EXPECT_EQ(MPRO.SBD0126, 3u);
  EXPECT_EQ(MPRO.SBD0136, 80005);
  EXPECT_EQ(MPRO.SBD0140.View().size(), 5000u);
  EXPECT_EQ(MPRO.SBD0115, 81u);
  EXPECT_EQ(MPRO.SBD0116, 8123);
}

// Clients 1 and 2 can be written before client 3 meets the name already in use, so a count of 1
// afterwards, the row stored by hand, proves that the earlier inserts were undone too. Client 4 is
// there to show that reading stops: read is 3, not 4.
TEST_F(CopyTest, ARefusedWriteRollsBackTheWholeRunAndSaysWhy) {
  // A sibling client of another key already carries the name of client 3.
  Store(Access::SBA0100, [] {
    CTE1.SBA0101 = 99;
    CTE1.SBA0102 = "Cliente Tres";
  });
  Client(1, "", "Cliente Uno");
  Client(2, "", "Cliente Dos");
  Client(3, "", "Cliente Tres");
  Client(4, "", "Cliente Cuatro");
  const sync::Outcome o = sync::Copy(sync::Clients(), false);
  EXPECT_FALSE(o.kept);
  // Searching from position 0 tests how the message begins; whatever follows that opening is not
  // fixed by the test.
  EXPECT_EQ(o.failure.rfind("No se pudo actualizar tabla de clientes ...", 0), 0u) << o.failure;
  EXPECT_EQ(o.read, 3) << "the rows after the failure are not read";
  EXPECT_EQ(Count(Access::SBA0100), 1) << "nothing of the run remains";
  // Spare parts: a sibling article of another key carries the description.
  Store(Access::SBE0100, [] {
    ARTVORN.SBE0101 = 9;
    ARTVORN.SBE0103 = "Filtro de aceite";
  });
  // Article 1 ("Banda") has no conflict and article 2 repeats the stored description, so the run
  // fails only after it has had a row it could insert.
  for (ULONG n : {1u, 2u})
    Store(Access::KVL05100, [n] {
      ART.KVL05101 = n;
      ART.KVL05101A = "R" + std::to_string(n);
      ART.KVL05103 = n == 1 ? "Banda" : "Filtro de aceite";
    });
  const sync::Outcome parts = sync::Copy(sync::SpareParts(), false);
  EXPECT_FALSE(parts.kept);
  EXPECT_EQ(parts.failure.rfind("No se pudo actualizar tabla de Refacciones ...", 0), 0u) << parts.failure;
  EXPECT_EQ(Count(Access::SBE0100), 1) << "the article of the run is gone";
}

// Unlike clients, whose terms survive a replacement, an article takes its changed description and
// its price, 85.40 to 90.00, on the second run, while the unchanged fields still match the source.
TEST_F(CopyTest, SparePartsReplaceTheSameFieldsTheyInsert) {
  Store(Access::KVL05100, [] {
    ART.KVL05101 = 7;
    ART.KVL05101A = "FIL-7";
    ART.KVL05102 = "750100";
    ART.KVL05103 = "Filtro";
    ART.KVL05106 = 2;
    ART.KVL05109 = 1;
    ART.KVL05119 = Decimal<11, 2>("85.40");
    ART.KVL05120 = 5;
    ART.KVL05120A = "P5";
  });
  ASSERT_TRUE(sync::Copy(sync::SpareParts(), false).kept);
  ASSERT_TRUE(Fetch(KVL05100::PKID_ARTICULO, {7, "FIL-7"}));
  ART.KVL05103 = "Filtro de aire";
  ART.KVL05119 = Decimal<11, 2>("90.00");
  ASSERT_EQ(Access::KVL05100->TryUpdate(), Level::Benign);
  ASSERT_TRUE(sync::Copy(sync::SpareParts(), true).kept);
  ASSERT_TRUE(Fetch(SBE0100::PKCLAVE, {7, "FIL-7"}));
  EXPECT_EQ(ARTVORN.SBE0102.Clip(), "750100");
  EXPECT_EQ(ARTVORN.SBE0103.Clip(), "Filtro de aire");
  EXPECT_EQ(ARTVORN.SBE0106, 2u);
  EXPECT_EQ(ARTVORN.SBE0145, 1);
  EXPECT_EQ(ARTVORN.SBE0138.ToString(), "90.00");
  EXPECT_EQ(ARTVORN.SBE0119A.Clip(), "P5");
}

// Numbers follow the order of the depreciation rows by kind and then id, not the order of storing:
// the trailer is stored last but "Remolque" sorts before "Unidad", so it becomes asset 1 and the
// units 2 and 3.
TEST_F(CopyTest, NewAssetsAreNumberedAndTheNumbersWrittenBack) {
  Unit(1, "T-101", "International Harvester Navistar");
  Unit(2, "T-102");
  Trailer(1, "R-201");
  Depreciation("Unidad", 1);
  Depreciation("Unidad", 2, 0, "B", 0);
  Depreciation("Unidad", 3);  // its unit is gone: passed over, no number used
  Depreciation("Remolque", 1);
  const sync::Outcome o = sync::Copy(sync::Assets(), false);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"Remolque 1=1", "Unidad 1=2", "Unidad 2=3", "Unidad 3=0"}));
  EXPECT_EQ(Assets(), (std::vector<std::string>{"1 R-201", "2 T-101", "3 T-102"}));
  ASSERT_TRUE(Fetch(SBC4100::PKCLAVE, {2}));
  EXPECT_EQ(ACT.MARCA.Clip(), "International Harves") << "cut to 20";
  // Compared without clipping, so the spaces between series and folio are part of what is checked.
  EXPECT_EQ(ACT.FACTURA.View(), "A   123");
  EXPECT_EQ(ACT.ID.Clip(), "Otros");
  EXPECT_EQ(ACT.CDROM.Clip(), "NO");
  EXPECT_EQ(ACT.MONTO.ToString(), "250000.00");
  EXPECT_EQ(ACT.MONTODEPREC.ToString(), "200000.00");
  EXPECT_EQ(ACT.PJEDEPANUAL.ToString(), "25.00");
  EXPECT_EQ(ACT.CTADEPN1, 1201u);
  ASSERT_TRUE(Fetch(SBC4100::PKCLAVE, {3}));
  EXPECT_EQ(text::Clip(ACT.FACTURA.View()), "B") << "folio 0: the series alone";
  ASSERT_TRUE(Fetch(SBC4100::PKCLAVE, {1}));
  EXPECT_EQ(ACT.FECHABAJA, 80100);
  EXPECT_EQ(ACT.CVEBAJA, 3u);
  EXPECT_EQ(ACT.SERIE.Clip(), "SERIE-R");
}

// With assets 1 and 2 stored, the highest asset plus 1 would be 3, but unit 1 still holds 9. Its
// asset is created again under 9, and unit 2 gets 10. Unit 3 holds 2, which exists, so that asset
// is replaced and "Computadora" becomes "T-103".
TEST_F(CopyTest, AnAssetNumberAnotherEquipmentHoldsIsNeverTaken) {
  Unit(1, "T-101");
  Unit(2, "T-102");
  Unit(3, "T-103");
  Asset(1, "Escritorio");
  Asset(2, "Computadora");
  // Unit 1 had asset 9, removed in the sibling system; the highest asset is 2.
  Depreciation("Unidad", 1, 9);
  Depreciation("Unidad", 2);
  Depreciation("Unidad", 3, 2);  // its own asset 2 exists
  const sync::Outcome o = sync::Copy(sync::Assets(), true);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"Unidad 1=9", "Unidad 2=10", "Unidad 3=2"}));
  EXPECT_EQ(Assets(), (std::vector<std::string>{"1 Escritorio", "2 T-103", "9 T-101", "10 T-102"}));
  ASSERT_TRUE(Fetch(SBC4100::PKCLAVE, {2}));
  EXPECT_EQ(ACT.MONTODEPREC.ToString(), "0.00") << "a replaced asset keeps its depreciation terms";
  EXPECT_EQ(ACT.MONTO.ToString(), "250000.00");
}

// Asset 1 exists, so the six units would take 2 to 7. The first trigger refuses asset 6, the fifth
// insert; the second refuses writing number 4 back, the third one. One failure thus arises in the
// sibling database and the other in the program's own, and both tables must be unchanged after
// either.
TEST_F(CopyTest, AFailureMidRunLeavesBothFoldersAsTheyWere) {
  for (ULONG id = 1; id <= 6; ++id) {
    Unit(id, ("T-" + std::to_string(100 + id)).c_str());
    Depreciation("Unidad", id);
  }
  Asset(1, "Escritorio");
  struct Case {
    const char* what;
    std::string database;
    std::string trigger;
    const char* failure;
  } cases[] = {
      {"the fifth new asset", SiblingDatabase(3),
       "CREATE TRIGGER refused BEFORE INSERT ON SBC4100 WHEN NEW.CLAVE = 6 BEGIN SELECT RAISE(ABORT, 'forzado'); END",
       "No se pudo actualizar tabla de activos ..."},
      {"the third write-back", folder + "Kavrel.db",
       "CREATE TRIGGER refused BEFORE UPDATE ON KVL03230 WHEN NEW.KVL03245 = 4 BEGIN SELECT RAISE(ABORT, 'forzado'); END",
       "No se pudo actualizar tabla de activos ..."},
  };
  for (const Case& c : cases) {
    ExecOutside(c.database, c.trigger);
    const sync::Outcome o = sync::Copy(sync::Assets(), false);
    EXPECT_FALSE(o.kept) << c.what;
    EXPECT_EQ(o.failure.rfind(c.failure, 0), 0u) << o.failure;
    EXPECT_EQ(Assets(), (std::vector<std::string>{"1 Escritorio"})) << c.what;
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"Unidad 1=0", "Unidad 2=0", "Unidad 3=0", "Unidad 4=0",
                                                   "Unidad 5=0", "Unidad 6=0"}))
        << c.what;
    // The run after the loop uses numbers 4 and 6 again, so it can be kept only with both triggers
    // gone.
    ExecOutside(c.database, "DROP TRIGGER refused");
  }
  // The next run numbers them again from the highest asset plus 1.
  ASSERT_TRUE(sync::Copy(sync::Assets(), false).kept);
  // The failed runs used up no numbers: asset 1 is still the highest, so unit 1 gets 2 and unit 6
  // gets 7.
  EXPECT_EQ(Numbers().front(), "Unidad 1=2");
  EXPECT_EQ(Numbers().back(), "Unidad 6=7");
}

// Neighbouring rows are given different link counts, terms and units on purpose, so that a value
// read for one row and used for another shows up as a mismatch.
TEST_F(CopyTest, RunsLongerThanAReadPageGiveEveryRowItsOwnReads) {
  constexpr ULONG kRows = 250;
  {
    // Client n has n % 4 phone links and terms when n is even; unit 7 is gone.
    Transaction t({Access::KVL00100, Access::KVL00110, Access::KVL00120, Access::KVL03210, Access::KVL03230}, 5);
    ASSERT_TRUE(t.Begun());
    for (ULONG n = 1; n <= kRows; ++n) {
      Store(Access::KVL00100, [n] {
        CTE.KVL00101 = n;
        CTE.KVL00102 = "Cliente " + std::to_string(n);
      });
      // The phone is n * 10 + k with k at most 3, so no two links share a number: client 7 has 71,
      // 72 and 73, and client 8 has none.
      for (ULONG k = 1; k <= n % 4; ++k) ClientLink(n, "", {81, static_cast<LONG>(n * 10 + k)});
      if (n % 2 == 0)
        Store(Access::KVL00120, [n] {
          VCTE.KVL00121 = n;
          VCTE.KVL00122 = n;
        });
      if (n != 7) Unit(n, ("T-" + std::to_string(n)).c_str());
      Depreciation("Unidad", n);
    }
    // The stored rows have to be committed, and the block left, before Copy starts its own work on
    // these tables.
    ASSERT_EQ(t.Commit(), Level::Benign);
  }
  const sync::Outcome o = sync::Copy(sync::Clients(), false);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.read, kRows);
  EXPECT_EQ(o.inserted, kRows);
  for (ULONG n = 1; n <= kRows; ++n) {
    ASSERT_TRUE(Fetch(SBA0100::PKCLAVE, {n, ""})) << n;
    std::string phones = n % 4 ? "81:" : "0:";
    // Rebuilds the text Phones() gives, with 0 in the unused slots: client 6 has 6 % 4 = 2 links,
    // hence "81:61,62,0,0,0,0 ".
    for (ULONG k = 1; k <= 6; ++k) phones += (k > 1 ? "," : "") + std::to_string(k <= n % 4 ? n * 10 + k : 0);
    EXPECT_EQ(Phones(), phones + " ") << n;
    EXPECT_EQ(CTE1.SBA0112, n % 2 ? 0u : n) << n;
    EXPECT_EQ(CTE1.SBA0102.Clip(), "Cliente " + std::to_string(n));
  }
  // Each asset numbered is written back into its own depreciation row.
  const sync::Outcome assets = sync::Copy(sync::Assets(), false);
  ASSERT_TRUE(assets.kept) << assets.failure;
  EXPECT_EQ(assets.inserted, kRows - 1);
  EXPECT_EQ(assets.skipped, 1);
  std::vector<std::string> numbers, described;
  for (ULONG n = 1; n <= kRows; ++n) {
    // Unit 7 is missing, so its row keeps 0 and uses no number, and later units shift down by one:
    // unit 8 gets 7 and unit 250 gets 249.
    const ULONG number = n < 7 ? n : n == 7 ? 0 : n - 1;
    numbers.push_back("Unidad " + std::to_string(n) + "=" + std::to_string(number));
    if (number) described.push_back(std::to_string(number) + " T-" + std::to_string(n));
  }
  std::vector<std::string> stored = Numbers();
  // Both lists are sorted as text, where "Unidad 10" precedes "Unidad 2", so the comparison does
  // not depend on the order Numbers() returns. The assets are compared unsorted, in ascending
  // number.
  std::sort(numbers.begin(), numbers.end());
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, numbers);
  EXPECT_EQ(Assets(), described);
}

TEST_F(CopyTest, AnotherStationsWriteIsWaitedForThenReported) {
  Client(1, "", "Cliente Uno");
  // Another program holds the sibling database's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(SiblingDatabase(1).c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write, so the copy finds the
  // database busy from its start.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const sync::Outcome o = sync::Copy(sync::Clients(), false, {}, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(o.kept);
  // The whole message is compared here, not just its opening: the run never began, so the failure
  // names no table.
  EXPECT_EQ(o.failure, sync::kNotBegun);
  EXPECT_EQ(Count(Access::SBA0100), 0);
  EXPECT_TRUE(sync::Copy(sync::Clients(), false).kept) << "once it is free the copy runs";
}

}  // namespace
}  // namespace kvl::test
