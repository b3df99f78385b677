// Many stations on one company kept on the database server: several
// processes, each with several threads (every thread a station with its own
// connections and managers), numbering documents, changing one record at
// once, and a station killed in the middle of a document save.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/folios/folios.h"
#include "common/trips/local_movements.h"
#include "../data/data_fixture.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "support/child_process.h"
#include "support/pg_server.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/driver_catalogs.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "tables/trip_movements.h"

namespace kvl::test::stations_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr LONG kToday = 80000;
constexpr int kProcesses = 8;
constexpr int kThreads = 4;

class Stations : public DataTest {
 protected:
  void SetUp() override {
    if (!onServer()) GTEST_SKIP() << "sin servidor de prueba (KAVREL_PG_CLUSTER): se corre con ctest";
    DataTest::SetUp();
    setUp = true;
    ASSERT_NO_FATAL_FAILURE(putOnServer(folder));
    for (AccessRef t : {Access::KVL00500, Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02820})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label << ": " << LastText();
  }

  void TearDown() override {
    if (setUp) DataTest::TearDown();
  }
  bool setUp = false;  // skipped without a server

  static void AddType(const char* code, ULONG counter, BYTE general = 0) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    TDOC.KVL02102 = std::string("Tipo ") + code;
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02104 = general;
    TDOC.KVL02105 = counter;
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  static KVL02100 StoredType(const char* code) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    EXPECT_EQ(Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO), Level::Benign);
    return TDOC;
  }
  // Every value of field (a number) stored in table, in key order.
  static std::vector<std::int64_t> Stored(const AccessRef& table, const storage::KeyDesc& key, int field) {
    std::vector<std::int64_t> values;
    storage::Table* t = table->Scratch();
    if (t == nullptr || !t->set(&key)) return values;
    const storage::FieldDesc& f = table.table().fields[static_cast<std::size_t>(field)];
    while (t->next()) values.push_back(f.getInt(t->record()));
    return values;
  }

  // Runs station(process, thread) on kThreads threads in each of kProcesses
  // child processes at once; true when every station answered true.
  static bool RunStations(const std::function<bool(int, int)>& station) {
    std::vector<std::unique_ptr<Child>> children;
    for (int p = 0; p < kProcesses; ++p) {
      children.push_back(std::make_unique<Child>(
          [&station, p] {
            std::atomic<int> failed{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
              threads.emplace_back([&, t] {
                DictionaryInit();
                if (!station(p, t)) ++failed;
                DictionaryKill();
              });
            for (std::thread& t : threads) t.join();
            return failed == 0;
          },
          false));
    }
    bool all = true;
    for (auto& c : children) all = c->finished() && all;
    return all;
  }
};

bool Fail(const char* what, const std::string& why) {
  std::fprintf(stderr, "station: %s: %s\n", what, why.c_str());
  return false;
}

bool OpenAll(std::initializer_list<AccessRef> tables) {
  for (AccessRef t : tables)
    if (t->TryOpen() != Level::Benign) return Fail("open", t.table().label);
  return true;
}

// A new document of type "CP" as the form saves it: the folio offered from
// the counter, a taken one replaced by the highest + 1, the counter step and
// a reason record numbered by its table inside the save's transaction.
// Every station saves kEach such documents; a folio another station stored
// meanwhile is refused by the key and the station completes again. None may
// fail for its number.
TEST_F(Stations, FoliosAndAutonumbersOfManyStationsAtOnceHaveNoDuplicate) {
  constexpr int kEach = 3;
  constexpr int kAll = kProcesses * kThreads * kEach;
  for (BYTE general : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(general ? "general counter" : "own counter");
    Access::KVL02000->ClearBuffer();
    ASSERT_EQ(Access::KVL02000->TryInsert(), Level::Benign);
    AddType("CP", 0, general);
    const auto start = Clock::now();
    const bool ok = RunStations([](int p, int t) {
      if (!OpenAll({Access::KVL00500, Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02850}))
        return false;
      static const DocumentTables tables{Relate::KVL02800};
      for (int n = 0; n < kEach; ++n) {
        Access::KVL02000->Set();
        const ULONG generalAtOpening = Access::KVL02000->TryNext() == Level::Benign ? CVTA.KVL02015 : 0;
        Access::KVL02100->ClearBuffer();
        TDOC.KVL02101 = "CP";
        if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) return Fail("type", "CP");
        ULONG folio = folios::NextFolio(TDOC, generalAtOpening);
        const std::string reason = "P" + std::to_string(p) + "-T" + std::to_string(t) + "-" + std::to_string(n);
        bool done = false;
        SaveFailure failure;
        for (int attempt = 0; attempt < 400 && !done; ++attempt) {
          if (auto replacement = folios::TakenFolioReplacement("CP", folio)) folio = *replacement;
          Document doc(tables);
          doc.AddFurther(*Access::KVL02100);
          doc.AddFurther(*Access::KVL02000);
          doc.AddFurther(*Access::KVL00500);
          Access::KVL02800->ClearBuffer();
          MDOC.KVL02801 = "CP";
          MDOC.KVL02802 = folio;
          MDOC.KVL02805 = kToday;
          const std::function<bool(SaveFailure&)> within = [folio, &reason](SaveFailure& f) {
            if (!folios::RaiseFolioCounter({"CP", folio, kToday, 1}, f)) return false;
            Access::KVL00500->PrimeRecord();
            MOT.KVL00502 = reason;
            return SaveWrite(*Access::KVL00500, false, f);
          };
          failure = SaveFailure{};
          done = SaveDocument(doc, failure, &within);
          if (!done && failure.file == &*Access::KVL00500)
            return Fail("reason numbered", reason + ": " + failure.error.text);
        }
        if (!done) return Fail("save", reason + ", folio " + std::to_string(folio) + ": " + failure.text + failure.error.text);
      }
      return true;
    });
    ASSERT_TRUE(ok) << "a station could not save (its reason is on the error output)";
    std::printf("%d stations saved %d documents in %.2f s\n", kProcesses * kThreads, kAll,
                std::chrono::duration<double>(Clock::now() - start).count());
    std::vector<std::int64_t> expected(kAll);
    for (int i = 0; i < kAll; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(Stored(Access::KVL02800, KVL02800::PKDOCUMENTO, 2), expected) << "folios 1 .. N, each once";
    EXPECT_EQ(Stored(Access::KVL00500, KVL00500::PKID_MOTIVOBAJA, 0), expected) << "numbers 1 .. N, each once";
    if (general) {
      Access::KVL02000->Set();
      ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
      EXPECT_EQ(CVTA.KVL02015, static_cast<ULONG>(kAll));
    } else {
      EXPECT_EQ(StoredType("CP").KVL02105, static_cast<ULONG>(kAll));
    }
    for (AccessRef t : {Access::KVL00500, Access::KVL02000, Access::KVL02100, Access::KVL02800})
      ASSERT_TRUE(t->File().empty()) << t.table().label;
  }
}

// Local movements of one office numbered from its counter by every station
// at once: each saved at its first try, numbers 1 .. N each once, the
// counter at N.
TEST_F(Stations, LocalMovementsNumberedFromTheCounterAtOnceAreNeverRefused) {
  constexpr int kEach = 3;
  constexpr int kAll = kProcesses * kThreads * kEach;
  ASSERT_EQ(Access::KVL03810->TryOpen(), Level::Benign);
  ASSERT_EQ(Access::KVL43920->TryOpen(), Level::Benign);
  Access::KVL03810->ClearBuffer();
  TOFI.KVL03811 = "OF1";
  ASSERT_EQ(Access::KVL03810->TryInsert(), Level::Benign);
  const bool ok = RunStations([](int p, int t) {
    if (!OpenAll({Access::KVL03810, Access::KVL43920})) return false;
    for (int n = 0; n < kEach; ++n) {
      Access::KVL43920->ClearBuffer();
      MPAT.KVL43921 = "OF1";
      MPAT.KVL43929 = trips::kLoading;
      SaveFailure failure;
      if (!trips::SaveNewLocalMovement(trips::Numbering::FromCounter, failure))
        return Fail("movement", "P" + std::to_string(p) + "-T" + std::to_string(t) + ": " + failure.text +
                                    failure.error.text);
    }
    return true;
  });
  ASSERT_TRUE(ok) << "a station could not save (its reason is on the error output)";
  std::vector<std::int64_t> expected(kAll);
  for (int i = 0; i < kAll; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(Stored(Access::KVL43920, KVL43920::PKMOVIMIENTO, KVL43920::F::KVL43922.index), expected) << "numbers 1 .. N, each once";
  Access::KVL03810->ClearBuffer();
  TOFI.KVL03811 = "OF1";
  ASSERT_EQ(Access::KVL03810->TryFetch(KVL03810::PKID_OFICINA), Level::Benign);
  EXPECT_EQ(TOFI.KVL03816, static_cast<ULONG>(kAll));
}

// A document saved with the first free folio from the one it asked for,
// taken under its type's counter lock (as the saves that number without
// asking the clerk take theirs): every station asks for folio 1 each time,
// so without the lock two stations would find the same folio free and one
// of them would be refused by the key. Each save is kept at its first try.
TEST_F(Stations, SavesTakingTheFirstFreeFolioUnderTheCounterLockAreNeverRefused) {
  constexpr int kEach = 3;
  constexpr int kAll = kProcesses * kThreads * kEach;
  for (BYTE general : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(general ? "general counter" : "own counter");
    Access::KVL02000->ClearBuffer();
    ASSERT_EQ(Access::KVL02000->TryInsert(), Level::Benign);
    AddType("CP", 0, general);
    const bool ok = RunStations([](int p, int t) {
      if (!OpenAll({Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02850})) return false;
      static const DocumentTables tables{Relate::KVL02800};
      for (int n = 0; n < kEach; ++n) {
        Document doc(tables);
        doc.AddFurther(*Access::KVL02100);
        doc.AddFurther(*Access::KVL02000);
        Access::KVL02800->ClearBuffer();
        MDOC.KVL02801 = "CP";
        MDOC.KVL02802 = 1;
        MDOC.KVL02805 = kToday;
        // Before the header is stored, as the folio goes into it.
        const std::function<bool(SaveFailure&)> before = [](SaveFailure& f) {
          const std::optional<ULONG> folio = folios::LockFreeFolio("CP", 1, f);
          if (!folio) return false;
          MDOC.KVL02802 = *folio;
          return folios::RaiseFolioCounter({"CP", *folio, kToday, 1}, f);
        };
        SaveFailure failure;
        if (!SaveDocument(doc, failure, nullptr, &before))
          return Fail("save", "P" + std::to_string(p) + "-T" + std::to_string(t) + "-" + std::to_string(n) +
                                  ", folio " + std::to_string(MDOC.KVL02802) + ": " + failure.text +
                                  failure.error.text);
      }
      return true;
    });
    ASSERT_TRUE(ok) << "a save was refused (its reason is on the error output)";
    std::vector<std::int64_t> expected(kAll);
    for (int i = 0; i < kAll; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(Stored(Access::KVL02800, KVL02800::PKDOCUMENTO, 2), expected) << "folios 1 .. N, each once";
    if (general) {
      Access::KVL02000->Set();
      ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
      EXPECT_EQ(CVTA.KVL02015, static_cast<ULONG>(kAll));
    } else {
      EXPECT_EQ(StoredType("CP").KVL02105, static_cast<ULONG>(kAll));
    }
    for (AccessRef t : {Access::KVL02000, Access::KVL02100, Access::KVL02800}) ASSERT_TRUE(t->File().empty());
  }
}

// Every station raises one number of one record many times, each a read and
// a write: either as it read (a write over a change made since the read, or
// while another station holds the record, is refused and the station reads
// again) or holding the record first and reading it again; all stations one
// way, or half of them each. The record ends with every raise, no write gets
// in between a holder's read and its write, and a station writing as it read
// is never told the record is held unless some station really was holding it
// meanwhile.
TEST_F(Stations, ManyStationsChangingOneRecordLoseNoUpdate) {
  constexpr int kRaises = 10;
  // Kept by the stations of every process: the holds begun and ended, and
  // the refusals as held that no hold explains.
  struct Shared {
    std::atomic<int> holdsBegun, holdsEnded, unexplainedHeld, held;
  };
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  struct Unmap {
    void* m;
    ~Unmap() { munmap(m, sizeof(Shared)); }
  } unmap{memory};
  Shared& shared = *new (memory) Shared{};
  enum class Holding { None, All, Half };
  struct Case {
    const char* what;
    Holding holding;
  };
  const Case cases[] = {{"as read", Holding::None}, {"held first", Holding::All}, {"half held first, half as read", Holding::Half}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AddType("CP", 0);
    shared.unexplainedHeld = 0;
    shared.held = 0;
    const Holding holding = c.holding;
    const bool ok = RunStations([holding, &shared](int p, int t) {
      const bool holds = holding == Holding::All || (holding == Holding::Half && (p + t) % 2 == 0);
      KVL02100 type{};
      storage::Table table(desc::KVL02100, &type);
      if (!table.open()) return Fail("open", table.error().text);
      for (int n = 0; n < kRaises;) {
        type.KVL02101 = "CP";
        if (!table.get(KVL02100::PKID_TIPODOCTO)) return Fail("get", table.error().text);
        if (holds) {
          ++shared.holdsBegun;
          bool put = false;
          if (table.hold(20)) {
            if (!table.getPosition(table.position())) return Fail("get again", table.error().text);
            ++type.KVL02105;
            put = table.put();
            if (!put) Fail("put when held", table.error().text);
            table.release();
          } else {
            Fail("hold", table.error().text);
          }
          ++shared.holdsEnded;
          if (!put) return false;
          ++n;
          continue;
        }
        // No hold was under way from before the write to after it when none
        // had begun and not ended before it and none began until after it.
        const int endedBefore = shared.holdsEnded;
        const int begunBefore = shared.holdsBegun;
        ++type.KVL02105;
        const bool put = table.put();
        const bool noHold = endedBefore == begunBefore && shared.holdsBegun == begunBefore;
        if (put) {
          ++n;
        } else if (table.error().code == storage::ErrorCode::RecordHeld) {
          ++shared.held;
          if (noHold) ++shared.unexplainedHeld;
        } else if (table.error().code != storage::ErrorCode::ChangedByOther) {
          return Fail("put", table.error().text);
        }
      }
      return true;
    });
    ASSERT_TRUE(ok);
    std::printf("%s: %d writes refused as held\n", c.what, shared.held.load());
    EXPECT_EQ(StoredType("CP").KVL02105, static_cast<ULONG>(kProcesses * kThreads * kRaises));
    EXPECT_EQ(shared.unexplainedHeld.load(), 0) << "writes refused as held while nobody held the record, of "
                                                << shared.held.load() << " refused as held";
    if (holding == Holding::None) {
      EXPECT_EQ(shared.held.load(), 0);
    }
    ASSERT_TRUE(Access::KVL02100->File().empty());
  }
}

// A station saves a document (header, lines, counter step) and is killed
// after its lines are written, before the commit. Meanwhile the document is
// not seen; afterwards nothing of it is stored, the counter is as it was, and
// the same document saves at once from another station.
TEST_F(Stations, AStationKilledInTheMiddleOfADocumentSaveLeavesNothingOfIt) {
  AddType("CP", 7);
  static const DocumentTables tables = [] {
    DocumentTables d{Relate::KVL02800};
    d.lines = {LineTable{Relate::KVL02820, &KVL02820::FKID_DOCTO}};
    return d;
  }();
  // Header CP-8 with three charge lines, the counter raised inside the save;
  // hook runs once the lines are written.
  const auto save = [](const std::function<bool(SaveFailure&)>& hook, SaveFailure& failure) {
    Document doc(tables);
    doc.AddFurther(*Access::KVL02100);
    doc.AddFurther(*Access::KVL02000);
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = 8;
    MDOC.KVL02805 = kToday;
    for (ULONG salesConcept = 1; salesConcept <= 3; ++salesConcept) {
      KVL02820 line{};
      line.KVL02823 = salesConcept;
      line.KVL02824 = Decimal<11, 2>("1500.25");
      doc.Add(0, &line);
    }
    const std::function<bool(SaveFailure&)> within = [](SaveFailure& f) {
      return folios::RaiseFolioCounter({"CP", 8, kToday, 1}, f);
    };
    return SaveDocument(doc, failure, &within, nullptr, &hook);
  };
  Child station([&save] {
    std::atomic<bool> inside{false};
    // The saving thread stays inside its transaction until the process dies.
    std::thread([&] {
      DictionaryInit();
      if (!OpenAll({Access::KVL02000, Access::KVL02100, Access::KVL02800, Access::KVL02820})) return;
      SaveFailure failure;
      save(
          [&](SaveFailure&) {
            inside = true;
            for (;;) pause();
            return true;
          },
          failure);
    }).detach();
    for (int i = 0; i < 1000 && !inside; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return inside.load();
  });
  ASSERT_TRUE(station.ready()) << "the station did not reach the middle of its save";
  EXPECT_EQ(Count(Access::KVL02800), 0);
  EXPECT_EQ(Count(Access::KVL02820), 0);
  station.kill();
  EXPECT_EQ(Count(Access::KVL02800), 0);
  EXPECT_EQ(Count(Access::KVL02820), 0);
  const KVL02100 type = StoredType("CP");
  EXPECT_EQ(type.KVL02105, 7u);
  EXPECT_EQ(type.KVL02130, 0u) << "no date of a last document";
  // The killed station's locks went with it: the same save goes through.
  const auto start = Clock::now();
  SaveFailure failure;
  EXPECT_TRUE(save([](SaveFailure&) { return true; }, failure)) << failure.text << failure.error.text;
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(Count(Access::KVL02800), 1);
  EXPECT_EQ(Count(Access::KVL02820), 3);
  EXPECT_EQ(StoredType("CP").KVL02105, 8u);
}

}  // namespace
}  // namespace kvl::test
