// Deleting old documents: what a trial lists is what a deletion removes,
// with every detail row; protected, too recent, out of range and still
// referenced documents stay; the last deletion date only moves forward; a
// failure part way leaves everything as it was.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "cleanup/cleanup_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/ui/thread.h"

namespace kvl::test::deletion_test {
namespace {

namespace cu = cleanup;

class DeletionTest : public CleanupTest {
 protected:
  // FA 1..8 and FB 2: what a deletion of FA 1-7 up to 20/01/2024 takes.
  void Fixture() {
    Type("FB", "Factura de Servicio");
    Doc({.folio = 1, .date = Jan(5)});                      // taken
    Doc({.folio = 2, .date = Jan(21)});                     // a day too recent
    Doc({.folio = 3, .date = Jan(20), .cancelled = 1});     // protected
    Doc({.folio = 4, .date = Jan(2), .stock = 1, .receivable = 5});  // posted to both: protected
    Doc({.folio = 5, .date = Jan(20), .receivable = 5});    // posted to receivables only: taken
    Doc({.folio = 6, .date = Jan(3)});                      // in a review batch: kept
    Doc({.folio = 7, .date = Jan(1), .client = 99, .details = false});  // no such client, no details
    Doc({.folio = 8, .date = Jan(1)});                      // past the range
    Doc({.type = "FB", .folio = 2, .date = Jan(1)});        // another type
    InBatch("FA", 6);
  }
  static cu::DeletionRequest Request(bool real, bool protect = true) {
    cu::DeletionRequest r;
    r.type = "FA";
    r.folioTo = 7;
    r.cutoff = Jan(20);
    r.protectAffected = protect;
    r.real = real;
    return r;
  }
  static std::vector<ULONG> Folios(const cu::DeletionRun& run) {
    std::vector<ULONG> f;
    for (const auto& d : run.documents) f.push_back(d.folio);
    return f;
  }
};

TEST_F(DeletionTest, ATrialListsExactlyWhatTheDeletionThenRemoves) {
  Fixture();
  LastDeletion(Jan(1));
  const std::vector<std::int64_t> before = DetailCounts();
  const cu::DeletionRun trial = cu::DeleteDocuments(Request(false));
  EXPECT_TRUE(trial.failure.empty()) << trial.failure;
  EXPECT_EQ(Folios(trial), (std::vector<ULONG>{1, 5, 7}));
  EXPECT_EQ(trial.kept, (std::vector<std::string>{"FA 6"}));
  ASSERT_EQ(trial.documents.size(), 3u);
  EXPECT_EQ(trial.documents[0].name, "Cementos del Norte");
  EXPECT_EQ(trial.documents[2].name, "NO DEFINIDO");
  EXPECT_EQ(trial.documents[0].total, Number::Parse("1160.00"));
  // The trial wrote nothing, not even the date.
  EXPECT_EQ(DetailCounts(), before);
  EXPECT_EQ(Count(Access::KVL02800), 9);
  EXPECT_EQ(LastDeletion(), Jan(1));

  const cu::DeletionRun real = cu::DeleteDocuments(Request(true));
  EXPECT_TRUE(real.failure.empty()) << real.failure;
  EXPECT_EQ(Folios(real), Folios(trial));
  EXPECT_EQ(real.kept, trial.kept);
  EXPECT_EQ(real.deleted, 3u);
  for (ULONG f : {1u, 5u, 7u}) EXPECT_FALSE(Exists("FA", f)) << f;
  for (ULONG f : {2u, 3u, 4u, 6u, 8u}) EXPECT_TRUE(Exists("FA", f)) << f;
  EXPECT_TRUE(Exists("FB", 2));
  // Each detail table lost the rows of the two documents that had them.
  std::vector<std::int64_t> expected = before;
  for (std::int64_t& n : expected) n -= 2;
  EXPECT_EQ(DetailCounts(), expected);
  EXPECT_EQ(Count(Access::KVL02880), 1) << "the batch line stays";
  EXPECT_EQ(LastDeletion(), Jan(20));
}

TEST_F(DeletionTest, WithoutProtectionCancelledAndPostedDocumentsGoToo) {
  Fixture();
  const cu::DeletionRun run = cu::DeleteDocuments(Request(true, false));
  EXPECT_EQ(Folios(run), (std::vector<ULONG>{1, 3, 4, 5, 7}));
  EXPECT_EQ(run.kept, (std::vector<std::string>{"FA 6"}));
}

TEST_F(DeletionTest, OpenEndsCoverTheWholeTypeAndABlankTypeFindsNothing) {
  Fixture();
  cu::DeletionRequest r = Request(false);
  r.folioTo = 0;
  EXPECT_EQ(Folios(cu::DeleteDocuments(r)), (std::vector<ULONG>{1, 5, 7, 8}));
  r.folioFrom = 5;
  EXPECT_EQ(Folios(cu::DeleteDocuments(r)), (std::vector<ULONG>{5, 7, 8}));
  r.type = "";
  r.real = true;
  const cu::DeletionRun none = cu::DeleteDocuments(r);
  EXPECT_TRUE(none.documents.empty() && none.failure.empty());
  EXPECT_EQ(Count(Access::KVL02800), 9);
}

TEST_F(DeletionTest, TheLastDeletionDateOnlyMovesForward) {
  struct Case {
    LONG stored, cutoff, kept;
  };
  for (const Case& c : {Case{Date(3, 15, 2024), Date(1, 31, 2024), Date(3, 15, 2024)},
                        Case{Date(1, 1, 2024), Date(1, 31, 2024), Date(1, 31, 2024)}}) {
    LastDeletion(c.stored);
    cu::DeletionRequest r = Request(true);
    r.cutoff = c.cutoff;
    EXPECT_TRUE(cu::DeleteDocuments(r).failure.empty());
    EXPECT_EQ(LastDeletion(), c.kept) << c.stored;
  }
}

TEST_F(DeletionTest, AFailurePartWayRestoresEveryDocumentAndSaysSo) {
  Fixture();
  LastDeletion(Jan(1));
  const std::vector<std::int64_t> before = DetailCounts();
  // The second document's item line cannot be deleted.
  ExecOwn("CREATE TRIGGER refused BEFORE DELETE ON KVL02900 WHEN OLD.KVL02902 = 5 "
          "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const cu::DeletionRun run = cu::DeleteDocuments(Request(true));
  ExecOwn("DROP TRIGGER refused");
  EXPECT_NE(run.failure.find("No se pudo eliminar el documento FA 5"), std::string::npos) << run.failure;
  EXPECT_NE(run.failure.find("No se eliminó ningún documento."), std::string::npos);
  EXPECT_EQ(run.deleted, 0u);
  EXPECT_TRUE(Exists("FA", 1));
  EXPECT_EQ(Count(Access::KVL02800), 9);
  EXPECT_EQ(DetailCounts(), before);
  EXPECT_EQ(LastDeletion(), Jan(1));
}

// Another station writing: a trial still lists (it takes no write lock); a
// deletion waits its time, then says it could not begin and deletes nothing.
TEST_F(DeletionTest, WhileAnotherStationWritesATrialListsAndADeletionSaysItCouldNotBegin) {
  Fixture();
  std::atomic<bool> holding{false}, release{false};
  ui::START([&] {
    OpenTables open({Access::KVL02000});
    Transaction t({Access::KVL02000}, 5);
    holding = t.Begun();
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    t.Rollback();
  });
  for (int i = 0; i < 500 && !holding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(holding);
  const cu::DeletionRun trial = cu::DeleteDocuments(Request(false));
  EXPECT_EQ(Folios(trial), (std::vector<ULONG>{1, 5, 7}));
  cu::DeletionRequest real = Request(true);
  real.waitSeconds = 1;
  const cu::DeletionRun refused = cu::DeleteDocuments(real);
  release = true;
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(30)));
  EXPECT_NE(refused.failure.find("No se pudo iniciar la eliminación de documentos"), std::string::npos)
      << refused.failure;
  EXPECT_NE(refused.failure.find("No se eliminó ningún documento."), std::string::npos);
  EXPECT_EQ(Count(Access::KVL02800), 9);
}

}  // namespace
}  // namespace kvl::test
