// A record read by key or by position a second time gives the record as
// stored at that moment, whatever happened to it, to the buffer or to the
// table's reads since the first read; also when the second read comes under
// a read lock another read took already.
#include <functional>
#include <thread>

#include "fixture.h"
#include "runtime/storage/read_together.h"

namespace kvl::storage_schema::read_again_test {
namespace {

class ReadAgain : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    fill();
  }
  // Companies 1 to 3, in a table emptied first.
  static void fill() {
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open()) << t.error().text;
    ASSERT_TRUE(t.empty()) << t.error().text;
    AddCompanies(t, [](ULONG id) {
      EMP.TST00106 = "C" + std::to_string(id);
      EMP.TST00105 = "Notas de la empresa " + std::to_string(id);
    });
  }
  // Another station (a thread of its own) reads company id and puts it with
  // change() applied to its buffer, or deletes it.
  static bool elsewhere(ULONG id, const std::function<void()>& change, bool remove = false) {
    bool ok = false;
    std::thread([&] {
      st::Table t(desc::TST00100, &EMP);
      EMP.TST00101 = id;
      ok = t.open() && t.get(TST00100::PKID);
      if (ok && remove) {
        ok = t.remove();
      } else if (ok) {
        change();
        ok = t.put();
      }
    }).join();
    return ok;
  }
  // Every field of the buffer, for comparing whole records.
  static std::string shown() {
    return std::to_string(EMP.TST00101) + "|" + std::string(text::Clip(EMP.TST00102.View())) + "|" +
           std::string(text::Clip(EMP.TST00103.View())) + "|" + Number(EMP.TST00104).ToString() + "|" +
           std::string(text::Clip(EMP.TST00106.View())) + "|" + std::string(text::Clip(EMP.TST00105.View()));
  }
  // Company id read by another table of this thread (on the same
  // connection), put with change() applied to its own buffer.
  static void hereElsewhere(ULONG id, const std::function<void(TST00100&)>& change) {
    TST00100 rec{};
    st::Table t(desc::TST00100, &rec);
    ASSERT_TRUE(t.open()) << t.error().text;
    rec.TST00101 = id;
    ASSERT_TRUE(t.get(TST00100::PKID)) << t.error().text;
    change(rec);
    ASSERT_TRUE(t.put()) << t.error().text;
  }
  // read() alone, or under one read lock that a read of another table of
  // the folder took first.
  bool readAgain(st::Table& t, bool underLock, const std::function<bool()>& read) {
    if (!underLock) return read();
    st::Table* tables[] = {&t, &moves};
    st::ReadTogether together(tables);
    EXPECT_GE(moves.records(), 0);
    return read();
  }
  void openMoves() { ASSERT_TRUE(moves.isOpen() || moves.open()) << moves.error().text; }
  st::Table moves{desc::TST00200, &MOV};
  static void scribble() {
    EMP = TST00100{};
    EMP.TST00102 = "Garabato";
    EMP.TST00103 = "Persona Física";
    EMP.TST00104 = Decimal<9, 2>(Number::Parse("1.25"));
    EMP.TST00106 = "ZZ";
    EMP.TST00105 = "Otra nota";
  }
};

const std::string kStored2 = "2|Empresa 2|Persona Moral|100.50|C2|Notas de la empresa 2";

// Company 2 read whole, then something happens, then read again by its key
// or by its position (the buffer scribbled over first, as a list's other
// rows would leave it).
TEST_F(ReadAgain, ASecondReadGivesTheRecordAsStoredNow) {
  // Company 2 read again with its name alone (alone: nothing but it).
  const auto readNameInPart = [](bool alone) {
    return [alone](st::Table& t) {
      st::TableAccess::readFields(t, {TST00100::F::TST00102.index}, alone);
      EMP.TST00101 = 2;
      ASSERT_TRUE(t.get(TST00100::PKID));
      st::TableAccess::readFields(t, {});
    };
  };
  struct Case {
    const char* meanwhile;
    std::function<void(st::Table&)> happen;
    std::string expected;  // empty: the record is not found
  } cases[] = {
      {"nothing", [](st::Table&) {}, kStored2},
      {"another station renamed it",
       [](st::Table&) { ASSERT_TRUE(elsewhere(2, [] { EMP.TST00102 = "Empresa Dos"; })); },
       "2|Empresa Dos|Persona Moral|100.50|C2|Notas de la empresa 2"},
      {"another station deleted it", [](st::Table&) { ASSERT_TRUE(elsewhere(2, {}, true)); }, ""},
      // A write from outside the storage leaves the change counter as it was.
      {"changed from outside without moving its change counter",
       [this](st::Table&) { storedValue(dir, "UPDATE \"TST00100\" SET \"TST00105\" = 'Nota de fuera' WHERE \"TST00101\" = 2"); },
       "2|Empresa 2|Persona Moral|100.50|C2|Nota de fuera"},
      {"this table changed it",
       [](st::Table& t) {
         EMP.TST00105 = "Nota nueva";
         ASSERT_TRUE(t.put()) << t.error().text;
       },
       "2|Empresa 2|Persona Moral|100.50|C2|Nota nueva"},
      {"read in part (the name alone)", readNameInPart(false), kStored2},
      {"read in part alone (the name alone)", readNameInPart(true), kStored2},
      // Inside the transaction the record read is this station's change;
      // rolled back, another station's change takes the same change counter.
      {"changed and read in a transaction rolled back, then renamed by another station",
       [](st::Table& t) {
         ASSERT_TRUE(st::logout(1, {&t})) << st::lastError().text;
         EMP.TST00102 = "Nunca guardada";
         ASSERT_TRUE(t.put()) << t.error().text;
         EMP.TST00101 = 2;
         ASSERT_TRUE(t.get(TST00100::PKID));
         ASSERT_TRUE(st::rollback());
         ASSERT_TRUE(elsewhere(2, [] { EMP.TST00106 = "OTRA"; }));
       },
       "2|Empresa 2|Persona Moral|100.50|OTRA|Notas de la empresa 2"},
      {"read whole in a transaction that still runs",
       [](st::Table& t) {
         ASSERT_TRUE(st::logout(1, {&t})) << st::lastError().text;
         EMP.TST00101 = 2;
         ASSERT_TRUE(t.get(TST00100::PKID));
         EMP.TST00102 = "En la transacción";
         ASSERT_TRUE(t.put()) << t.error().text;
       },
       "2|En la transacción|Persona Moral|100.50|C2|Notas de la empresa 2"},
      // Another table of this thread writes on the same connection.
      {"another table of this thread changed it",
       [](st::Table&) { hereElsewhere(2, [](TST00100& r) { r.TST00105 = "Nota de aquí"; }); },
       "2|Empresa 2|Persona Moral|100.50|C2|Nota de aquí"},
      {"another table of this thread changed it in a transaction that still runs",
       [](st::Table& t) {
         ASSERT_TRUE(st::logout(1, {&t})) << st::lastError().text;
         hereElsewhere(2, [](TST00100& r) { r.TST00106 = "SIN"; });
       },
       "2|Empresa 2|Persona Moral|100.50|SIN|Notas de la empresa 2"},
      {"another table of this thread changed it in a transaction rolled back",
       [](st::Table& t) {
         ASSERT_TRUE(st::logout(1, {&t})) << st::lastError().text;
         hereElsewhere(2, [](TST00100& r) { r.TST00106 = "NUNCA"; });
         ASSERT_TRUE(st::rollback());
       },
       kStored2},
      {"another station renamed another company",
       [](st::Table&) { ASSERT_TRUE(elsewhere(3, [] { EMP.TST00102 = "Empresa Tres"; })); }, kStored2},
  };
  ASSERT_NO_FATAL_FAILURE(openMoves());
  for (const bool underLock : {false, true}) {
    for (const bool byPosition : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(underLock ? "under a read lock held already, " : "") +
                     (byPosition ? "by position, " : "by key, ") + c.meanwhile);
        ASSERT_NO_FATAL_FAILURE(fill());
        {
          st::Table t(desc::TST00100, &EMP);
          ASSERT_TRUE(t.open());
          EMP.TST00101 = 2;
          ASSERT_TRUE(t.get(TST00100::PKID));
          const std::int64_t at = t.position();
          ASSERT_NO_FATAL_FAILURE(c.happen(t));
          scribble();
          EMP.TST00101 = 2;
          const bool found =
              readAgain(t, underLock, [&] { return byPosition ? t.getPosition(at) : t.get(TST00100::PKID); });
          if (st::inTransaction()) EXPECT_TRUE(st::rollback());
          EXPECT_EQ(found, !c.expected.empty()) << t.error().text;
          if (found) {
            EXPECT_EQ(shown(), c.expected);
            EXPECT_EQ(t.position(), at);
          } else {
            EXPECT_EQ(t.error().code, st::ErrorCode::NotFound);
          }
        }
      }
    }
  }
}

// The key asked again may name another record than the one read last: a
// key that compares without regard to case, one that holds duplicates (the
// first in stored order), a record added meanwhile under a key no record
// held, a key that leaves out blank values asked with the blank ones of the
// record read last; and another unique key of that record names it.
TEST_F(ReadAgain, TheSameKeyValuesMayNameAnotherRecord) {
  ASSERT_NO_FATAL_FAILURE(openMoves());
  for (const bool underLock : {false, true}) {
    SCOPED_TRACE(underLock ? "under a read lock held already" : "alone");
    ASSERT_NO_FATAL_FAILURE(fill());
    st::Table t(desc::TST00100, &EMP);
    ASSERT_TRUE(t.open());
    const auto get = [&](const st::KeyDesc& key) { return readAgain(t, underLock, [&] { return t.get(key); }); };
    EMP.TST00101 = 2;
    ASSERT_TRUE(t.get(TST00100::PKID));
    scribble();
    EMP.TST00102 = "EMPRESA 2";
    ASSERT_TRUE(get(TST00100::AKNOMBRE));
    EXPECT_EQ(shown(), kStored2);
    scribble();
    EMP.TST00106 = "C2";
    ASSERT_TRUE(get(TST00100::AKCLAVE));
    EXPECT_EQ(shown(), kStored2);
    scribble();
    EMP.TST00103 = "Persona Moral";
    ASSERT_TRUE(get(TST00100::AKTIPO));
    EXPECT_EQ(shown(), "1|Empresa 1|Persona Moral|100.50|C1|Notas de la empresa 1");
    // Company 3 read whole, then its short name taken over by a new company 4.
    EMP.TST00101 = 3;
    ASSERT_TRUE(t.get(TST00100::PKID));
    ASSERT_TRUE(elsewhere(3, [] { EMP.TST00106 = "C9"; }));
    std::thread([] {
      st::Table other(desc::TST00100, &EMP);
      EMP = TST00100{};
      EMP.TST00101 = 4;
      EMP.TST00102 = "Empresa 4";
      EMP.TST00103 = "Persona Física";
      EMP.TST00106 = "C3";
      EXPECT_TRUE(other.open() && other.add());
    }).join();
    scribble();
    EMP.TST00106 = "C3";
    ASSERT_TRUE(get(TST00100::AKCLAVE));
    EXPECT_EQ(shown(), "4|Empresa 4|Persona Física|0.00|C3|");
    // Company 5 has no short name: the key that leaves blanks out finds none.
    EMP = TST00100{};
    EMP.TST00101 = 5;
    EMP.TST00102 = "Empresa 5";
    ASSERT_TRUE(t.add()) << t.error().text;
    EMP.TST00101 = 5;
    ASSERT_TRUE(t.get(TST00100::PKID));
    EXPECT_FALSE(get(TST00100::AKCLAVE));
    EXPECT_EQ(t.error().code, st::ErrorCode::NotFound);
  }
}

}  // namespace
}  // namespace kvl::storage_schema::read_again_test
