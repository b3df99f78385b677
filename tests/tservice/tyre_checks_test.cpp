// The tyre checks of an order line across the tyre's states and the type's
// required status, and the order's save repeating them inside its
// transaction: a tyre another order took meanwhile, a stored row changed to
// a refused tyre, and a delivered line changed are refused with nothing
// stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "tables/traffic_aliases.h"
#include "tests/tservice/tservice_fixture.h"

namespace kvl::test::tyre_checks_test {
namespace {

using tservice::CheckTyre;

// Shared stock for both suites: nine tyres, each put into one state by the mountings and lines
// stored in SetUp. Tyre 1 is left without either, so it stands for the never mounted one, and
// tests refer to tyres by these ids.
class TyreChecks : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Nouns other than the stored words: the kind still reads from the word.
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
    StoreUnit(4, "U-12");
    StoreTrailer(7, "R-3");
    for (ULONG id = 1; id <= 9; ++id) StoreTyre({.id = id, .serial = "S-" + std::to_string(id)});
    // The last argument, where given, is the date that ends the mounting: tyre 4 has one and
    // counts as dismounted, tyres 2 and 3 have none and count as mounted.
    StoreMounting(2, "Unidad", 4);
    StoreMounting(3, "Remolque", 7);
    StoreMounting(4, "Unidad", 4, Date(2, 20, 2026));
    StoreMounting(8, "Unidad", 99);  // its unit no longer stored
    StoreOrder(12, 0);
    StoreOrder(13, 0);
    StoreOrder(20, 0);
    // Tyre 7 gets open lines in two orders, and tyre 6 a dated line, which the cases treat as
    // delivered.
    StoreLine(12, 5);
    StoreLine(12, 6, Date(3, 3, 2026), 1);
    StoreLine(12, 7);
    StoreLine(13, 7);
    StoreLine(20, 9);
  }
};

TEST_F(TyreChecks, EachStateOfTheTyreAgainstEachRequiredStatus) {
  // The blanks before the number belong to the message, so these texts must match them exactly.
  const std::string in12 = "La llanta esta incluida en la orden        12";
  const std::string in13 = "La llanta esta incluida en la orden        13";
  const std::string onUnit = "La llanta esta montada, Tractor U-12", onTrailer = "La llanta esta montada, Caja R-3";
  struct Case {
    const char* state;
    ULONG tyre;
    const char* status;
    bool refused;
    std::vector<std::string> boxes;
  };
  // Refusal and notices are expected separately: tyre 8 is refused with no box at all because its
  // unit cannot be named. An open line elsewhere also ends the check early: tyre 5 under "Montada"
  // gives only the order's notice, not the one about mounting.
  const std::vector<Case> cases = {
      {"never mounted", 1, "", false, {}},
      {"never mounted", 1, "En Almacén", false, {}},
      {"never mounted", 1, "Montada", true, {"La llanta debe estar montada en un Equipo ... "}},
      {"on a unit, no type yet", 2, "", false, {}},
      {"on a unit", 2, "Cualquiera", false, {}},
      {"on a unit", 2, "En Almacén", true, {onUnit}},
      {"on a unit", 2, "Montada", false, {}},
      {"on a trailer", 3, "En Almacén", true, {onTrailer}},
      {"dismounted", 4, "En Almacén", false, {}},
      {"dismounted", 4, "Montada", true, {"La llanta debe estar montada en un Equipo ... "}},
      {"open line elsewhere", 5, "", true, {in12}},
      {"open line elsewhere, mounting not looked at", 5, "Montada", true, {in12}},
      {"earlier line delivered", 6, "Cualquiera", false, {}},
      {"open lines in two orders", 7, "Cualquiera", true, {in12, in13}},
      {"on a unit no longer stored", 8, "En Almacén", true, {}},
      {"open line on this order", 9, "Cualquiera", false, {}},
  };
  OpenTables open({&*Access::KVL04830, &*Access::KVL04910, &*Access::KVL03210, &*Access::KVL03310});
  for (const Case& c : cases) {
    // Order 20 is the one being edited, so tyre 9's open line on it does not count against it,
    // while tyre 7 is reported once for order 12 and once for 13.
    const tservice::TyreCheck got = CheckTyre(c.tyre, 20, c.status);
    EXPECT_EQ(got.refused, c.refused) << c.state << " / " << c.status;
    EXPECT_EQ(got.boxes, c.boxes) << c.state << " / " << c.status;
  }
}

// Adds two service types, one taking any tyre and one only tyres in store, and keeps the tables
// open for the whole test, since the saves and the reads between them run on this thread.
class OrderSave : public TyreChecks {
 protected:
  void SetUp() override {
    TyreChecks::SetUp();
    StoreServiceType(1, "Reparación", "Cualquiera", "Interno");
    StoreServiceType(2, "Renovado", "En Almacén", "Externo");
    for (AccessRef t : {Access::KVL04100, Access::KVL04830, Access::KVL04910, Access::KVL04700, Access::KVL03210,
                        Access::KVL03310})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    ASSERT_EQ(Relate::KVL04800->Open(), Level::Benign);
  }
  void TearDown() override {
    Relate::KVL04800->Close();
    for (AccessRef t : {Access::KVL04100, Access::KVL04830, Access::KVL04910, Access::KVL04700, Access::KVL03210,
                        Access::KVL03310})
      t->Close();
    TyreChecks::TearDown();
  }
  // Fills the single header buffer that SaveDocument reads, so it must be called again before a
  // save whenever another order's header has been there since.
  static void NewHeader(ULONG number, ULONG type) {
    Access::KVL04800->ClearBuffer();
    MMOVL.KVL04801 = number;
    MMOVL.KVL04802 = MMOVL.KVL04803 = static_cast<ULONG>(Date(3, 10, 2026));
    MMOVL.KVL04805 = type;
    MMOVL.KVL04807 = 1;
  }
  // The line's order number stays zero here; the stored row reads "30:1", so the save supplies it
  // from the header.
  static void AddLine(Document& doc, ULONG tyre) {
    KVL04810 line{};
    line.KVL04812 = tyre;
    line.KVL04815 = static_cast<ULONG>(Date(3, 12, 2026));
    doc.Add(0, &line);
  }
  // Leaves the order's header in the shared buffer as well as loading its lines, so a test can
  // change header fields there before saving. The checks are EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  std::unique_ptr<Document> Stored(ULONG number) {
    Access::KVL04800->ClearBuffer();
    MMOVL.KVL04801 = number;
    EXPECT_EQ(Access::KVL04800->TryFetch(KVL04800::PKORDEN), Level::Benign);
    auto doc = std::make_unique<Document>(tables);
    EXPECT_TRUE(doc->Load());
    return doc;
  }
  // Gives each stored line as "order:tyre" in key order, for example "12:5".
  std::vector<std::string> Lines() {
    return Rows<std::string>(Access::KVL04810, KVL04810::PKDETALLE, [] {
      return std::to_string(DMOVL.KVL04811) + ":" + std::to_string(DMOVL.KVL04812);
    });
  }
  const DocumentTables tables = tservice::OrderTables();
};

// Two orders built from the same checks at two stations: the one saved
// second finds the first's open line inside its transaction.
TEST_F(OrderSave, ATyreTakenByAnotherOrderSinceItsCheckIsRefused) {
  // Both documents are built before either is saved, and type 1 accepts any status, so only the
  // first order's open line can refuse the second.
  NewHeader(30, 1);
  Document first(tables);
  AddLine(first, 1);
  NewHeader(31, 1);
  Document second(tables);
  AddLine(second, 1);

  SaveFailure failure;
  // The buffer holds order 31 by now, so header 30 is set again before its save.
  NewHeader(30, 1);
  ASSERT_TRUE(SaveDocument(first, failure));
  NewHeader(31, 1);
  EXPECT_FALSE(SaveDocument(second, failure));
  EXPECT_EQ(failure.text, "La llanta esta incluida en la orden        30");
  EXPECT_EQ(failure.caption, "A V I S O");
  const std::vector<std::string> stored = Lines();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), "30:1"), 1);
  EXPECT_EQ(std::count(stored.begin(), stored.end(), "31:1"), 0);
  Access::KVL04800->ClearBuffer();
  MMOVL.KVL04801 = 31;
  EXPECT_NE(Access::KVL04800->TryFetch(KVL04800::PKORDEN), Level::Benign) << "the header is undone too";
}

TEST_F(OrderSave, AStoredRowChangedToARefusedTyreOrADeliveredRowChangedIsRefused) {
  // Order 20 under a type asking for tyres in store: its row's tyre changed
  // to a mounted one.
  {
    std::unique_ptr<Document> doc = Stored(20);
    // Changed only in the buffer: type 2 wants a tyre in store, and tyre 2, put on the row below,
    // is mounted on U-12.
    MMOVL.KVL04805 = 2;
    MMOVL.KVL04807 = 0;
    KVL04810 line = *static_cast<const KVL04810*>(doc->Lines(0)[0].record.data());
    line.KVL04812 = 2;
    // Change counts rows from 1 while Lines is indexed from 0, so row 1 here is the record copied
    // from index 0.
    ASSERT_TRUE(doc->Change(0, 1, &line));
    SaveFailure failure;
    EXPECT_FALSE(SaveDocument(*doc, failure));
    EXPECT_EQ(failure.text, "La llanta esta montada, Tractor U-12");
  }
  {
    // The same row kept on its tyre saves: the check follows a changed tyre only.
    std::unique_ptr<Document> doc = Stored(20);
    KVL04810 line = *static_cast<const KVL04810*>(doc->Lines(0)[0].record.data());
    // Another field changes while tyre 9 stays; Stored has just read the header again, replacing
    // the type set in the block above.
    line.KVL04813 = 9;
    ASSERT_TRUE(doc->Change(0, 1, &line));
    SaveFailure failure;
    EXPECT_TRUE(SaveDocument(*doc, failure)) << failure.text;
  }
  {
    // Order 12's delivered line (tyre 6) changed.
    std::unique_ptr<Document> doc = Stored(12);
    for (int n = 1; n <= static_cast<int>(doc->Lines(0).size()); ++n) {
      KVL04810 line = *static_cast<const KVL04810*>(doc->Lines(0)[static_cast<std::size_t>(n) - 1].record.data());
      // Finds the delivered row by its tyre, so the test does not depend on the order in which
      // lines load.
      if (line.KVL04812 != 6) continue;
      line.KVL04814 = Decimal<11, 2>("1");
      ASSERT_TRUE(doc->Change(0, n, &line));
    }
    SaveFailure failure;
    EXPECT_FALSE(SaveDocument(*doc, failure));
    EXPECT_EQ(failure.text, tservice::kDeliveredLine);
  }
  // Row "20:9" shows that the refused move to tyre 2 left the stored line on its tyre.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"12:5", "12:6", "12:7", "13:7", "20:9"}));
}

}  // namespace
}  // namespace kvl::test
