// A put writes the fields changed since the record was read and no others;
// the change counter guards it as it guards a whole record.
#include <thread>

#include "fixture.h"

namespace kvl::storage_schema::changed_fields_test {
namespace {

class ChangedFields : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open()) << t.error().text;
    AddCompanies(t, [](ULONG) { EMP.TST00105 = "Notas de la empresa"; });
  }
  std::string stored(const std::string& column, ULONG id) {
    return storedValue(dir, "SELECT \"" + column + "\" FROM \"TST00100\" WHERE \"TST00101\" = " + std::to_string(id));
  }
  // A change beneath the storage that leaves the change counter as it was:
  // only a write of that field itself can undo it.
  void changeBeneath(const std::string& column, const std::string& value, ULONG id) {
    storedValue(dir, "UPDATE \"TST00100\" SET \"" + column + "\" = '" + value + "' WHERE \"TST00101\" = " + std::to_string(id));
  }
  // Another station (a thread of its own) reads company id and puts it with
  // change() applied to its buffer.
  static void changeElsewhere(ULONG id, void (*change)()) {
    bool ok = false;
    std::thread([&] {
      st::Table t(desc::TST00100, &EMP);
      EMP.TST00101 = id;
      ok = t.open() && t.get(TST00100::PKID);
      if (ok) {
        change();
        ok = t.put();
      }
    }).join();
    ASSERT_TRUE(ok);
  }
};

// Whichever read brought the record, the put writes the name alone: a type
// changed beneath the storage after the read stays.
TEST_F(ChangedFields, APutWritesOnlyTheFieldsChangedSinceTheRecordWasRead) {
  struct Case {
    const char* read;
    std::function<bool(st::Table&, const std::function<bool()>& thenPut)> readAndPut;
  } cases[] = {
      {"get by key", [](st::Table& t, auto& thenPut) { EMP.TST00101 = 2; return t.get(TST00100::PKID) && thenPut(); }},
      {"next", [](st::Table& t, auto& thenPut) { return t.set(&TST00100::PKID) && t.next() && t.next() && thenPut(); }},
      {"a page, put while it is handed over",
       [](st::Table& t, auto& thenPut) {
         bool ok = false;
         t.set(&TST00100::PKID);
         t.nextPage(3, [&] {
           if (EMP.TST00101 == 2) ok = thenPut();
           return true;
         });
         return ok;
       }},
      {"by position",
       [](st::Table& t, auto& thenPut) {
         EMP.TST00101 = 2;
         if (!t.get(TST00100::PKID)) return false;
         const std::int64_t at = t.position();
         EMP = TST00100{};
         return t.getPosition(at) && thenPut();
       }},
      {"the record's own earlier put",
       [](st::Table& t, auto& thenPut) {
         EMP.TST00101 = 2;
         if (!t.get(TST00100::PKID)) return false;
         EMP.TST00106 = "C1";
         return t.put() && thenPut();
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    const std::string name = "Nombre " + std::to_string(++n);
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    const bool put = c.readAndPut(t, [&] {
      changeBeneath("TST00103", "Tipo " + std::to_string(n), 2);
      EMP.TST00102 = name;
      return t.put();
    });
    EXPECT_TRUE(put) << t.error().text;
    EXPECT_EQ(stored("TST00102", 2), name);
    EXPECT_EQ(stored("TST00103", 2), "Tipo " + std::to_string(n));
    EXPECT_EQ(stored("TST00104", 2), "10050");
    EXPECT_EQ(stored("TST00105", 2), "Notas de la empresa");
  }
}

// A put after another put of the same record writes against the row as the
// first one left it: a field set back to its value before is written back.
TEST_F(ChangedFields, AFieldSetBackAfterAPutIsWrittenBack) {
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  EMP.TST00101 = 1;
  ASSERT_TRUE(t.get(TST00100::PKID));
  EMP.TST00102 = "Otro nombre";
  EMP.TST00104 = Decimal<9, 2>(Number::Parse("7.25"));
  ASSERT_TRUE(t.put()) << t.error().text;
  EMP.TST00102 = "Empresa 1";
  ASSERT_TRUE(t.put()) << t.error().text;
  EXPECT_EQ(stored("TST00102", 1), "Empresa 1");
  EXPECT_EQ(stored("TST00104", 1), "725");
  // The buffer of another record, with this one's position and counter gone:
  // what it holds is written whole.
  EMP.TST00101 = 3;
  ASSERT_TRUE(t.get(TST00100::PKID));
  EMP.TST00105 = "Nota nueva";
  ASSERT_TRUE(t.put());
  EXPECT_EQ(stored("TST00105", 3), "Nota nueva");
  EXPECT_EQ(stored("TST00102", 3), "Empresa 3");
  EXPECT_EQ(stored("TST00105", 1), "Notas de la empresa");
}

// The change counter rules stay: a record another station put since it was
// read is refused, even when the two changed different fields.
TEST_F(ChangedFields, APutAfterAnotherStationChangedAnotherFieldIsRefused) {
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  EMP.TST00101 = 1;
  ASSERT_TRUE(t.get(TST00100::PKID));
  changeElsewhere(1, [] { EMP.TST00103 = "Persona Física"; });
  EMP.TST00102 = "Nombre aquí";
  EXPECT_FALSE(t.put());
  EXPECT_EQ(t.error().code, st::ErrorCode::ChangedByOther);
  EXPECT_EQ(stored("TST00102", 1), "Empresa 1");
  EXPECT_EQ(stored("TST00103", 1), "Persona Física");
  // Read again, the change goes in beside the other station's.
  ASSERT_TRUE(t.get(TST00100::PKID));
  EMP.TST00102 = "Nombre aquí";
  EXPECT_TRUE(t.put()) << t.error().text;
  EXPECT_EQ(stored("TST00102", 1), "Nombre aquí");
  EXPECT_EQ(stored("TST00103", 1), "Persona Física");
}

// A put that changes no field still moves the change counter and is still
// guarded by it.
TEST_F(ChangedFields, APutThatChangesNoField) {
  {
    SCOPED_TRACE("nobody else wrote");
    st::Table t(desc::TST00100, &EMP), other(desc::TST00100, &AEMP);
    ASSERT_TRUE(t.open() && other.open());
    EMP.TST00101 = 1;
    AEMP.TST00101 = 1;
    ASSERT_TRUE(t.get(TST00100::PKID) && other.get(TST00100::PKID));
    const std::string counter = storedValue(dir, "SELECT _chg FROM \"TST00100\" WHERE \"TST00101\" = 1");
    EXPECT_TRUE(t.put()) << t.error().text;
    EXPECT_EQ(storedValue(dir, "SELECT _chg FROM \"TST00100\" WHERE \"TST00101\" = 1"), std::to_string(std::stoll(counter) + 1));
    EXPECT_EQ(stored("TST00102", 1), "Empresa 1");
    EXPECT_EQ(stored("TST00105", 1), "Notas de la empresa");
    // One who read before it cannot put over it.
    AEMP.TST00102 = "Tarde";
    EXPECT_FALSE(other.put());
    EXPECT_EQ(other.error().code, st::ErrorCode::ChangedByOther);
    // And this one can put again.
    EXPECT_TRUE(t.put()) << t.error().text;
  }
  {
    SCOPED_TRACE("another station wrote since the read");
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    EMP.TST00101 = 2;
    ASSERT_TRUE(t.get(TST00100::PKID));
    changeElsewhere(2, [] { EMP.TST00106 = "X9"; });
    EXPECT_FALSE(t.put());
    EXPECT_EQ(t.error().code, st::ErrorCode::ChangedByOther);
    EXPECT_EQ(stored("TST00106", 2), "X9");
  }
}

// A key of a changed field still refuses a repeated value, and the buffer's
// record is left as it was stored.
TEST_F(ChangedFields, AChangedFieldThatRepeatsAUniqueKeyIsRefused) {
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  EMP.TST00101 = 1;
  ASSERT_TRUE(t.get(TST00100::PKID));
  EMP.TST00102 = "empresa 2";
  EXPECT_FALSE(t.put());
  EXPECT_EQ(t.error().code, st::ErrorCode::DuplicateKey);
  EXPECT_EQ(stored("TST00102", 1), "Empresa 1");
  EMP.TST00102 = "Empresa única";
  EXPECT_TRUE(t.put()) << t.error().text;
  EXPECT_EQ(stored("TST00102", 1), "Empresa única");
}

// A refused add leaves the record read before as the current one; a put of
// it then writes every field the buffer changed since that read, the ones
// the refused record carried as well.
TEST_F(ChangedFields, APutAfterARefusedAddWritesWhatTheBufferChanged) {
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open());
  EMP.TST00101 = 1;
  ASSERT_TRUE(t.get(TST00100::PKID));
  EMP.TST00102 = "empresa 2";
  EMP.TST00104 = Decimal<9, 2>(Number::Parse("7.25"));
  EMP.TST00106 = "Z1";
  EXPECT_FALSE(t.add());
  EXPECT_EQ(t.error().code, st::ErrorCode::DuplicateKey);
  EMP.TST00102 = "Empresa 1";
  ASSERT_TRUE(t.put()) << t.error().text;
  EXPECT_EQ(stored("TST00102", 1), "Empresa 1");
  EXPECT_EQ(stored("TST00104", 1), "725");
  EXPECT_EQ(stored("TST00106", 1), "Z1");
  EXPECT_EQ(stored("TST00105", 1), "Notas de la empresa");
  EXPECT_EQ(t.records(), 3);
}

}  // namespace
}  // namespace kvl::storage_schema
