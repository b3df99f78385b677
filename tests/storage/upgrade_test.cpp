// Structure upgrade: a table stored with an older layout is converted on open;
// one at the declared version opens untouched; a newer one is refused.
#include "fixture.h"

namespace kvl::storage_schema::upgrade_test {
namespace {

class Upgrade : public StorageTest {
 protected:
  // Records written with the version-1 layout (TST00400).
  void writeOld(const std::string& name, std::initializer_list<std::tuple<ULONG, const char*, LONG, const char*>> rows) {
    st::Table t(desc::TST00400, &VIE);
    ASSERT_TRUE(t.open(file(name))) << t.error().text;
    for (auto& [id, text, number, amount] : rows) {
      VIE = TST00400{};
      VIE.TST00401 = id;
      VIE.TST00402 = text;
      VIE.TST00403 = number;
      VIE.TST00404 = Decimal<7, 2>(Number::Parse(amount));
      VIE.TST00406 = 77;
      ASSERT_TRUE(t.add()) << t.error().text;
    }
  }
  std::string stored(const std::string& statement) { return storedValue(dir, statement); }
  std::string storedVersion(const std::string& table) {
    return stored("SELECT version FROM _kvl_tables WHERE name = '" + table + "'");
  }
};

TEST_F(Upgrade, AnOlderLayoutIsConvertedOnOpen) {
  writeOld("DATOS.Kdt", {{1, "ABCDEFGHIJ", 12345, "12.35"}, {2, "Ñandú", -7, "-12.35"}, {3, "", 0, "0.04"}, {9, "borrado", 0, "0"}});
  std::int64_t deletedAt = 0;
  {
    st::Table old(desc::TST00400, &VIE);
    ASSERT_TRUE(old.open(file("DATOS.Kdt")));
    VIE.TST00401 = 9;
    ASSERT_TRUE(old.get(TST00400::PKID));
    deletedAt = old.position();
    ASSERT_TRUE(old.remove());
  }
  EXPECT_EQ(storedVersion("DATOS"), "1");
  st::Table t(desc::TST00410, &NUE);
  ASSERT_TRUE(t.open(file("DATOS.Kdt"))) << t.error().text;
  EXPECT_EQ(storedVersion("DATOS"), "2");
  struct Expect {
    ULONG id;
    const char* text;     // STRING(10) -> STRING(4): cut
    const char* amount;   // DECIMAL(7,2) -> DECIMAL(9,1): rounded half away from zero
    const char* number;   // LONG -> STRING(8)
  } expect[] = {{1, "ABCD", "12.4", "12345"}, {2, "Ñand", "-12.4", "-7"}, {3, "", "0.0", "0"}};
  std::int64_t positions[3];
  t.set(&TST00410::PKID);
  for (const Expect& e : expect) {
    ASSERT_TRUE(t.next());
    EXPECT_EQ(NUE.TST00401, e.id);
    EXPECT_EQ(NUE.TST00402, e.text);
    EXPECT_EQ(st::fieldText(desc::TST00410.fields[2], &NUE), e.amount);
    EXPECT_EQ(NUE.TST00403, e.number);
    EXPECT_EQ(NUE.TST00405, 0);  // added: zero
    positions[e.id - 1] = t.position();
  }
  // Stored positions survive; the new layout's keys work.
  NUE.TST00402 = "ñand";
  ASSERT_TRUE(t.get(TST00410::AKNOMBRE));
  EXPECT_EQ(t.position(), positions[1]);
  NUE.TST00401 = 4;
  NUE.TST00402 = "Otro";
  EXPECT_TRUE(t.add());
  EXPECT_GT(t.position(), deletedAt);  // positions of deleted records are not given again
  t.close();
  // At the declared version it opens untouched; an older declaration is refused.
  ASSERT_TRUE(t.open(file("DATOS.Kdt")));
  EXPECT_EQ(t.records(), 4);
  st::Table old(desc::TST00400, &VIE);
  EXPECT_FALSE(old.open(file("DATOS.Kdt")));
  EXPECT_EQ(old.error().code, st::ErrorCode::InvalidLayout);
}

TEST_F(Upgrade, AConversionThatCannotKeepAValueLeavesTheOldTableWhole) {
  writeOld("ROTA.Kdt", {{1, "A", 1, "1.00"}});
  // An amount the new DECIMAL(9,1) cannot hold (written by another program)
  // stops the conversion: the old table stays as it was.
  stored("UPDATE \"ROTA\" SET \"TST00404\" = 999999999999 WHERE _pos = 1");
  st::Table t(desc::TST00410, &NUE);
  EXPECT_FALSE(t.open(file("ROTA.Kdt")));
  EXPECT_EQ(t.error().code, st::ErrorCode::InvalidLayout);
  EXPECT_NE(t.error().text.find("TST00404"), std::string::npos) << t.error().text;
  EXPECT_EQ(storedVersion("ROTA"), "1");
  st::Table old(desc::TST00400, &VIE);
  ASSERT_TRUE(old.open(file("ROTA.Kdt")));
  EXPECT_EQ(old.records(), 1);
}

TEST_F(Upgrade, AKeyTheConvertedRecordsRepeatLeavesTheOldTableWhole) {
  // Cut to four letters, two names become one under a unique key.
  writeOld("DOBLE.Kdt", {{1, "ABCDEFGHIJ", 1, "1.00"}, {2, "abcdz", 2, "2.00"}});
  st::Table t(desc::TST00420, &UNI);
  EXPECT_FALSE(t.open(file("DOBLE.Kdt")));
  EXPECT_EQ(t.error().code, st::ErrorCode::DuplicateKey);
  EXPECT_EQ(t.error().text, "Registros repetidos en la llave AKNOMBRE");
  EXPECT_EQ(storedVersion("DOBLE"), "1");
  st::Table old(desc::TST00400, &VIE);
  ASSERT_TRUE(old.open(file("DOBLE.Kdt"))) << old.error().text;
  EXPECT_EQ(old.records(), 2);
}

TEST_F(Upgrade, StationsOpeningAnOlderTableAtOnceConvertItOnce) {
  writeOld("JUNTOS.Kdt", {{1, "uno", 1, "1.00"}, {2, "dos", 2, "2.00"}, {3, "tres", 3, "3.00"}});
  std::vector<std::string> failures(4);
  std::vector<std::int64_t> counts(4, -1);
  std::vector<std::thread> stations;
  for (int i = 0; i < 4; ++i)
    stations.emplace_back([&, i] {
      TST00410 rec{};
      st::Table t(desc::TST00410, &rec);
      if (!t.open(file("JUNTOS.Kdt"))) failures[i] = t.error().text;
      else counts[i] = t.records();
    });
  for (std::thread& s : stations) s.join();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(failures[i], "") << "estación " << i;
    EXPECT_EQ(counts[i], 3) << "estación " << i;
  }
  EXPECT_EQ(storedVersion("JUNTOS"), "2");
  st::Table t(desc::TST00410, &NUE);
  ASSERT_TRUE(t.open(file("JUNTOS.Kdt")));
  EXPECT_EQ(walk(t, &TST00410::PKID, NUE, [](const TST00410& r) { return std::string(r.TST00402) + "=" + std::string(r.TST00403); }),
            "uno=1,dos=2,tres=3");
}

// This process checked the older table; another one upgrades it meanwhile.
// The next open here, on this thread or a new one, finds the newer table.
TEST_F(Upgrade, ATableUpgradedByAnotherProcessMeanwhileIsFoundOnTheNextOpen) {
  writeOld("DATOS.Kdt", {{1, "uno", 1, "1.00"}, {2, "dos", 2, "2.00"}});
  {
    st::Table old(desc::TST00400, &VIE);
    ASSERT_TRUE(old.open(file("DATOS.Kdt"))) << old.error().text;
  }
  const std::string name = file("DATOS.Kdt");
  Child upgrader([name] {
    st::Table t(desc::TST00410, &NUE);
    return t.open(name);
  }, false);
  ASSERT_TRUE(upgrader.finished());
  EXPECT_EQ(storedVersion("DATOS"), "2");
  auto refusedAsOlder = [&] {
    st::Table old(desc::TST00400, &VIE);
    EXPECT_FALSE(old.open(name));
    EXPECT_EQ(old.error().code, st::ErrorCode::InvalidLayout);
    EXPECT_NE(old.error().text.find("más nueva"), std::string::npos) << old.error().text;
  };
  refusedAsOlder();
  std::thread(refusedAsOlder).join();
  st::Table t(desc::TST00410, &NUE);
  ASSERT_TRUE(t.open(name)) << t.error().text;
  EXPECT_EQ(t.records(), 2);
}

}  // namespace
}  // namespace kvl::storage_schema
