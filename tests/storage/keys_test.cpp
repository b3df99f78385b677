// Keys: case-insensitive unique keys with Spanish letters, case-sensitive and
// descending components, duplicates, keys that leave out blank records, and
// keyset navigation across duplicates in both directions.
#include <string>
#include <vector>

#include "fixture.h"

namespace kvl::storage_schema::keys_test {
namespace {

class Keys : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(emp.open()) << emp.error().text;
    ASSERT_TRUE(mov.open()) << mov.error().text;
  }
  bool addEmp(ULONG id, std::string_view name, std::string_view tipo = "", const char* saldo = "0", std::string_view clave = "") {
    EMP = TST00100{};
    EMP.TST00101 = id;
    EMP.TST00102 = name;
    EMP.TST00103 = tipo;
    EMP.TST00104 = Decimal<9, 2>(Number::Parse(saldo));
    EMP.TST00106 = clave;
    return emp.add();
  }
  st::Table emp{desc::TST00100, &EMP};
  st::Table mov{desc::TST00200, &MOV};
};

// Inside a transaction a write refused for a repeated key names the key and
// keeps the table's position; the transaction goes on and commits the rest.
TEST_F(Keys, ARefusedWriteInsideATransactionLeavesTheRestToCommit) {
  ASSERT_TRUE(addEmp(1, "Norte", "", "0", "N1"));
  ASSERT_TRUE(st::logout(2, {&emp}));
  ASSERT_TRUE(addEmp(2, "Sur", "", "0", "S1"));
  const std::int64_t added = emp.position();
  struct Case {
    const char* what;
    ULONG id;
    const char* name;
    const char* clave;
    const char* key;  // the key repeated
  } cases[] = {
      {"the primary key", 2, "Este", "", "PKID"},
      {"a folded name", 3, "NORTE ", "", "AKNOMBRE"},
      {"a code", 4, "Oeste", "s1", "AKCLAVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(addEmp(c.id, c.name, "", "0", c.clave));
    EXPECT_EQ(emp.error().code, st::ErrorCode::DuplicateKey);
    ASSERT_NE(emp.error().key, nullptr);
    EXPECT_STREQ(emp.error().key->name, c.key);
    EXPECT_EQ(emp.position(), added);
  }
  EMP.TST00101 = 2;
  ASSERT_TRUE(emp.get(TST00100::PKID));
  EMP.TST00102 = "norte";
  EXPECT_FALSE(emp.put());
  ASSERT_NE(emp.error().key, nullptr);
  EXPECT_STREQ(emp.error().key->name, "AKNOMBRE");
  ASSERT_TRUE(addEmp(5, "Centro")) << emp.error().text;
  ASSERT_TRUE(addEmp(6, "Bajío")) << emp.error().text;  // a second blank code
  ASSERT_TRUE(st::commit()) << st::lastError().text;
  const auto name = [](TST00100& r) { return std::string(r.TST00102.Clip()); };
  EXPECT_EQ(walk(emp, &TST00100::PKID, EMP, name), "Norte,Sur,Centro,Bajío");
}

TEST_F(Keys, UniqueNamesCollideWithoutRegardToCaseOrTrailingSpaces) {
  ASSERT_TRUE(addEmp(1, "Compañía"));
  struct Case {
    const char* name;
    bool collides;
  } cases[] = {
      {"COMPAÑÍA", true},   // Spanish capitals fold onto the small letters
      {"compañía", true},
      {"Compañía   ", true},  // trailing spaces never count
      {"Compania", false},  // accents are letters of their own
      {"Compañías", false},
      {" Compañía", false},  // leading spaces do count
  };
  ULONG id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool added = addEmp(id++, c.name);
    EXPECT_EQ(!added, c.collides);
    if (c.collides) {
      EXPECT_EQ(emp.error().code, st::ErrorCode::DuplicateKey);
      ASSERT_NE(emp.error().key, nullptr);
      EXPECT_STREQ(emp.error().key->description, "Por Nombre");
    }
  }
  // get() finds the record whatever the letter case.
  EMP = TST00100{};
  EMP.TST00102 = "COMPAÑÍA";
  ASSERT_TRUE(emp.get(TST00100::AKNOMBRE));
  EXPECT_EQ(EMP.TST00101, 1u);
  EXPECT_EQ(EMP.TST00102, "Compañía");
}

TEST_F(Keys, PutThatWouldRepeatAUniqueKeyIsRefusedAndNamesTheKey) {
  ASSERT_TRUE(addEmp(1, "Norte"));
  ASSERT_TRUE(addEmp(2, "Sur"));
  EMP.TST00102 = "NORTE";
  EXPECT_FALSE(emp.put());
  EXPECT_EQ(emp.error().code, st::ErrorCode::DuplicateKey);
  ASSERT_NE(emp.error().key, nullptr);
  EXPECT_STREQ(emp.error().key->name, "AKNOMBRE");
  // The same record may keep its own name in another letter case.
  EMP.TST00101 = 1;
  ASSERT_TRUE(emp.get(TST00100::PKID));
  EMP.TST00102 = "NORTE";
  EXPECT_TRUE(emp.put()) << emp.error().text;
  EXPECT_EQ(emp.records(), 2);
}

TEST_F(Keys, OrderOfCaseSensitiveDescendingAndBlankLeavingKeys) {
  ASSERT_TRUE(addEmp(1, "Beta", "b", "10.00", "X2"));
  ASSERT_TRUE(addEmp(2, "alfa", "A", "250.50", ""));
  ASSERT_TRUE(addEmp(3, "Gama", "a", "10.00", "x1"));
  ASSERT_TRUE(addEmp(4, "Épsilon", "B", "-3.25", ""));
  auto name = [](TST00100& r) { return std::string(r.TST00102.Clip()); };
  // Case-insensitive, Spanish letters sort by their folded code points.
  EXPECT_EQ(walk(emp, &TST00100::AKNOMBRE, EMP, name), "alfa,Beta,Gama,Épsilon");
  EXPECT_EQ(walk(emp, &TST00100::AKNOMBRE, EMP, name, true), "Épsilon,Gama,Beta,alfa");
  // Case-sensitive: capitals before small letters, exact byte order.
  EXPECT_EQ(walk(emp, &TST00100::AKTIPO, EMP, name), "alfa,Épsilon,Gama,Beta");
  // Balance from the highest down, then name upwards within equal balances.
  EXPECT_EQ(walk(emp, &TST00100::AKSALDO, EMP, name), "alfa,Beta,Gama,Épsilon");
  EXPECT_EQ(walk(emp, &TST00100::AKSALDO, EMP, name, true), "Épsilon,Gama,Beta,alfa");
  // Blank codes are left out of the key; the rest case-insensitively.
  EXPECT_EQ(walk(emp, &TST00100::AKCLAVE, EMP, name), "Gama,Beta");
  // Stored order.
  EXPECT_EQ(walk(emp, nullptr, EMP, name), "Beta,alfa,Gama,Épsilon");
}

TEST_F(Keys, BlankRecordsNeverCollideOnAKeyThatLeavesThemOut) {
  ASSERT_TRUE(addEmp(1, "Uno", "", "0", ""));
  ASSERT_TRUE(addEmp(2, "Dos", "", "0", "  "));
  ASSERT_TRUE(addEmp(3, "Tres", "", "0", "K1"));
  EXPECT_FALSE(addEmp(4, "Cuatro", "", "0", "k1"));
  ASSERT_NE(emp.error().key, nullptr);
  EXPECT_STREQ(emp.error().key->name, "AKCLAVE");
  // get() on the key never finds a blank record.
  EMP = TST00100{};
  EXPECT_FALSE(emp.get(TST00100::AKCLAVE));
  EXPECT_EQ(emp.error().code, st::ErrorCode::NotFound);
}

TEST_F(Keys, SetAtPositionsAtOrAfterTheValuesInBothDirections) {
  for (ULONG i = 1; i <= 9; ++i) ASSERT_TRUE(addEmp(i * 10, "N" + std::to_string(i)));
  EMP.TST00101 = 45;
  ASSERT_TRUE(emp.setAt(TST00100::PKID));
  ASSERT_TRUE(emp.next());
  EXPECT_EQ(EMP.TST00101, 50u);
  EMP.TST00101 = 45;
  emp.setAt(TST00100::PKID);
  ASSERT_TRUE(emp.previous());
  EXPECT_EQ(EMP.TST00101, 40u);
  EMP.TST00101 = 50;  // equal values are included both ways
  emp.setAt(TST00100::PKID);
  ASSERT_TRUE(emp.next());
  EXPECT_EQ(EMP.TST00101, 50u);
  EMP.TST00101 = 50;
  emp.setAt(TST00100::PKID);
  ASSERT_TRUE(emp.previous());
  EXPECT_EQ(EMP.TST00101, 50u);
  EMP.TST00101 = 95;
  emp.setAt(TST00100::PKID);
  EXPECT_FALSE(emp.next());
  EXPECT_EQ(emp.error().code, st::ErrorCode::NotAvailable);
  // Navigation continues from the record read, turning round as asked.
  EMP.TST00101 = 30;
  emp.setAt(TST00100::PKID);
  std::vector<ULONG> seen;
  for (int step : {1, 1, 1, -1, -1, -1, -1})
    if (step > 0 ? emp.next() : emp.previous()) seen.push_back(EMP.TST00101);
  EXPECT_EQ(seen, (std::vector<ULONG>{30, 40, 50, 40, 30, 20, 10}));
}

// Movements of two companies, many sharing a date: the descending date key
// walks every record once in each direction, across the duplicates.
TEST_F(Keys, NavigationAcrossDuplicatesWithADescendingComponent) {
  struct M {
    ULONG emp;
    LONG date;
  };
  std::vector<M> rows;
  for (int i = 0; i < 30; ++i) rows.push_back({static_cast<ULONG>(1 + i % 2), static_cast<LONG>(80000 + i % 3)});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    MOV = TST00200{};
    MOV.TST00201 = rows[i].emp;
    MOV.TST00202 = rows[i].date;
    MOV.TST00203 = "F" + std::to_string(i);
    ASSERT_TRUE(mov.add()) << mov.error().text;
  }
  auto key = [](TST00200& r) { return std::to_string(r.TST00201) + "/" + std::to_string(r.TST00202) + "/" + std::string(r.TST00203.Clip()); };
  std::vector<std::string> fwd, back;
  mov.set(&TST00200::AKFECHA);
  while (mov.next()) fwd.push_back(key(MOV));
  mov.set(&TST00200::AKFECHA);
  while (mov.previous()) back.push_back(key(MOV));
  ASSERT_EQ(fwd.size(), rows.size());
  std::vector<std::string> rev(back.rbegin(), back.rend());
  EXPECT_EQ(fwd, rev);
  // Order: company up, date down, stored order within equal values.
  EXPECT_EQ(fwd.front(), "1/80002/F2");
  EXPECT_EQ(fwd[1], "1/80002/F8");
  EXPECT_EQ(fwd.back(), "2/80000/F27");
  // From the middle of a duplicate group, forwards then backwards again.
  MOV.TST00201 = 2;
  MOV.TST00202 = 80001;
  ASSERT_TRUE(mov.setAt(TST00200::AKFECHA));
  ASSERT_TRUE(mov.next());
  EXPECT_EQ(key(MOV), "2/80001/F1");
  ASSERT_TRUE(mov.next());
  EXPECT_EQ(key(MOV), "2/80001/F7");
  ASSERT_TRUE(mov.previous());
  EXPECT_EQ(key(MOV), "2/80001/F1");
  ASSERT_TRUE(mov.previous());
  EXPECT_EQ(key(MOV), "2/80002/F29");
  // Pages continue where the last page ended.
  mov.set(&TST00200::AKFECHA);
  std::vector<std::string> paged;
  int got;
  while ((got = mov.nextPage(7, [&] { paged.push_back(key(MOV)); return true; })) > 0) {
  }
  EXPECT_EQ(paged, fwd);
  // A page stopped early leaves the position at the last record handed over.
  mov.set(&TST00200::AKFECHA);
  int n = 0;
  EXPECT_EQ(mov.nextPage(10, [&] { return ++n < 3; }), 3);
  ASSERT_TRUE(mov.next());
  EXPECT_EQ(key(MOV), fwd[3]);
}

// A page that ends inside a duplicate group, or reaches past it into the
// next date or the next company, holds exactly the records next() gives
// from the same place, never more than asked for: from the start, from key
// values in the middle of a group, and from a record read.
TEST_F(Keys, PagesAcrossGroupsHoldWhatNextGivesAndNoMore) {
  for (int i = 0; i < 23; ++i) {
    MOV = TST00200{};
    MOV.TST00201 = static_cast<ULONG>(1 + i % 3);
    MOV.TST00202 = static_cast<LONG>(80000 + i % 4);
    MOV.TST00203 = "F" + std::to_string(i);
    ASSERT_TRUE(mov.add()) << mov.error().text;
  }
  auto key = [](TST00200& r) { return std::to_string(r.TST00201) + "/" + std::to_string(r.TST00202) + "/" + std::string(r.TST00203.Clip()); };
  enum class From { Start, KeyValues, Record };
  const auto place = [&](From from) {
    if (from == From::Start) return mov.set(&TST00200::AKFECHA);
    MOV = TST00200{};
    MOV.TST00201 = 2;
    MOV.TST00202 = 80002;
    if (!mov.setAt(TST00200::AKFECHA)) return false;
    if (from == From::KeyValues) return true;
    return mov.next() && mov.setAtCurrent(&TST00200::AKFECHA);
  };
  for (const From from : {From::Start, From::KeyValues, From::Record}) {
    ASSERT_TRUE(place(from));
    std::vector<std::string> one;
    while (mov.next()) one.push_back(key(MOV));
    ASSERT_FALSE(one.empty());
    for (const int count : {1, 2, 3, 5, 7, 8, 23, 40}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(from)) + " pages of " + std::to_string(count));
      ASSERT_TRUE(place(from));
      std::vector<std::string> paged;
      std::vector<int> sizes;
      int got;
      while ((got = mov.nextPage(count, [&] { paged.push_back(key(MOV)); return true; })) > 0) sizes.push_back(got);
      EXPECT_EQ(paged, one);
      for (std::size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], i + 1 < sizes.size() ? count : static_cast<int>(one.size() - i * count)) << i;
    }
  }
}

TEST_F(Keys, RemoveKeepsThePositionAndGetPositionReadsARecordAgain) {
  for (ULONG i = 1; i <= 5; ++i) ASSERT_TRUE(addEmp(i, "E" + std::to_string(i)));
  emp.set(&TST00100::PKID);
  ASSERT_TRUE(emp.next());
  ASSERT_TRUE(emp.next());
  std::int64_t second = emp.position();
  ASSERT_TRUE(emp.remove());
  ASSERT_TRUE(emp.next());
  EXPECT_EQ(EMP.TST00101, 3u);
  EXPECT_FALSE(emp.getPosition(second));
  EXPECT_EQ(emp.error().code, st::ErrorCode::NotFound);
  std::int64_t third = emp.position();
  EMP = TST00100{};
  ASSERT_TRUE(emp.getPosition(third));
  EXPECT_EQ(EMP.TST00102, "E3");
  EXPECT_EQ(emp.records(), 4);
}

}  // namespace
}  // namespace kvl::storage_schema
