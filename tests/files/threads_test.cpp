// Per-thread managers and request variables, and two processes numbering the
// same table at once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

#include "files_fixture.h"
#include "support/pg_server.h"
#include "runtime/abc/files/request.h"
#include "runtime/core/process.h"

namespace kvl::files_schema::threads_test {
namespace {

namespace Level = kvl::Level;

// Checks what a thread keeps to itself and what processes share. The first two tests start a
// second thread, let it use the same names as the test thread, and compare addresses and values
// once it has ended. The numbering test starts this same test program twice, filtered to
// FilesChild.InsertNumbered, and passes the folder and a tag on the command line. Both children
// insert into one table, which the parent then reads back to check the numbers.
class ThreadsTest : public FilesTest {};

TEST_F(ThreadsTest, EachThreadHasItsOwnManagersBuffersAndRequests) {
  kvl::FileManager* mine = Access::FIL00100;
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Buffer(), &CLI);
  EXPECT_EQ(&Relate::FIL00100->Me(), mine);
  kvl::GLOBALREQUEST = kvl::Request::Change;

  kvl::FileManager* theirs = nullptr;
  void* theirBuffer = nullptr;
  int theirRequest = -1;
  bool nullAfterKill = false;
  kvl::ErrorClass* theirErrors = nullptr;
  std::thread other([&] {
    // Read before anything in this thread sets it, so it shows the thread's own initial 0 and not
    // the Change stored above.
    theirRequest = kvl::GLOBALREQUEST;
    kvl::DictionaryInit();
    theirs = Access::FIL00100;
    theirBuffer = theirs->Buffer();
    theirErrors = &theirs->Errors();
    EXPECT_EQ(theirBuffer, &CLI);
    kvl::DictionaryKill();
    nullAfterKill = Access::FIL00100.get() == nullptr && Relate::FIL00100.get() == nullptr;
  });
  // The captured locals are plain variables, so they may be read only after the join.
  other.join();
  // By now the other thread has run DictionaryKill, so these pointers are only compared, never
  // followed.
  EXPECT_NE(theirs, mine);
  EXPECT_NE(theirBuffer, static_cast<void*>(&CLI));
  EXPECT_EQ(theirRequest, 0);
  EXPECT_TRUE(nullAfterKill);
  // Managers built on any thread report to the error manager in use.
  EXPECT_EQ(theirErrors, &errors);
  // This thread's managers are untouched.
  EXPECT_EQ(Access::FIL00100.get(), mine);
  EXPECT_EQ(kvl::GLOBALREQUEST, kvl::Request::Change);
  kvl::GLOBALREQUEST = 0;
}

TEST_F(ThreadsTest, AttachErrorsReachesThisThreadsManagersOnly) {
  kvl::ErrorClass program;
  kvl::AttachErrors(program);
  EXPECT_EQ(&Access::FIL00600->Errors(), &program);
  kvl::ErrorClass* other = nullptr;
  std::thread t([&] {
    other = &Access::FIL00600->Errors();  // built on first use
    kvl::DictionaryKill();
  });
  t.join();
  EXPECT_EQ(other, &errors);
}

// Run by the test below in a child process: inserts records numbered by the
// table into the folder given on the command line.
std::string ChildArgument(const char* name) {
  // For "folder" the prefix is "--kvl-folder=", so "--kvl-folder=/tmp/a" gives "/tmp/a". A missing
  // argument gives an empty string.
  const std::string prefix = std::string("--kvl-") + name + "=";
  for (const std::string& arg : ::testing::internal::GetArgvs()) {
    if (arg.starts_with(prefix)) return arg.substr(prefix.size());
  }
  return {};
}

// A plain TEST without the fixture: the folder comes from the parent, so records, slots and error
// sink are set up here by hand.
TEST(FilesChild, InsertNumbered) {
  const std::string folder = ChildArgument("folder");
  const std::string tag = ChildArgument("tag");
  if (folder.empty()) GTEST_SKIP() << "run by ConcurrentProcessesGetDistinctNumbers";
  if (kvl::test::onServer()) kvl::storage::internal::registerServerDriver(&kvl::storage::pg::serverDriver());
  BindTestRecords();
  SetSlots(folder);
  kvl::RecordingSink sink;
  kvl::ErrorClass errors;
  errors.SetSink(&sink);
  kvl::SetErrorsInUse(&errors);
  kvl::DictionaryInit();
  ASSERT_EQ(Relate::FIL00600->Open(), Level::Benign);
  for (int i = 0; i < 500; ++i) {
    Access::FIL00600->PrimeRecord();
    // The tag keeps the two children's keys apart: P0-0 to P0-499 and P1-0 to P1-499.
    SEQ.FIL00602 = tag + "-" + std::to_string(i);
    ASSERT_EQ(Access::FIL00600->Insert(), Level::Benign) << sink.Last().text;
  }
  EXPECT_EQ(sink.Count(), 0u) << (sink.Count() ? sink.Last().title + ": " + sink.Last().text : "");
  kvl::DictionaryKill();
}

TEST_F(ThreadsTest, ConcurrentProcessesGetDistinctNumbers) {
  const std::string program = std::string(KAVREL_BIN_DIR) + "/kvl_files_tests";
  // Create the table before the two start.
  ASSERT_EQ(Relate::FIL00600->Open(), Level::Benign);
  Relate::FIL00600->Close();
  kvl::process::Result results[2];
  std::thread runs[2];
  for (int p = 0; p < 2; ++p) {
    // p is captured by value because the loop goes on changing it; each thread writes only its own
    // element of results.
    runs[p] = std::thread([&, p] {
      kvl::process::Options options;
      options.timeout = std::chrono::seconds(240);
      results[p] = kvl::process::Run(
          program,
          {"--gtest_filter=FilesChild.InsertNumbered", "--kvl-folder=" + folder,
           "--kvl-tag=P" + std::to_string(p)},
          options);
    });
  }
  for (std::thread& t : runs) t.join();
  for (const auto& r : results) {
    ASSERT_TRUE(r.Ok()) << r.error << r.output << r.errors;
    // A skipped test still counts as a successful run, so Ok() alone would not reveal a child that
    // inserted nothing.
    EXPECT_EQ(r.output.find("[  SKIPPED ]"), std::string::npos);
  }
  ASSERT_EQ(Relate::FIL00600->Open(), Level::Benign);
  std::set<kvl::ULONG> ids;
  std::set<std::string> keys;
  int records = 0;
  ASSERT_EQ(Access::FIL00600->Set(&FIL00600::PKID), Level::Benign);
  while (Access::FIL00600->Next() == Level::Benign) {
    ++records;
    ids.insert(SEQ.FIL00601);
    keys.insert(SEQ.FIL00602.Get());
  }
  EXPECT_EQ(records, 1000);
  EXPECT_EQ(ids.size(), 1000u);
  EXPECT_EQ(keys.size(), 1000u);
  // With 1000 distinct numbers, a lowest of 1 and a highest of 1000 leave no gaps.
  EXPECT_EQ(*ids.begin(), 1u);
  EXPECT_EQ(*ids.rbegin(), 1000u);
}

}  // namespace
}  // namespace kvl::files_schema
