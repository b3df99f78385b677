// Fixture of the file-manager tests.
#include "files_fixture.h"

#include <mutex>

#include "support/pg_server.h"

namespace kvl::files_schema {

// Gives each test a clean set of tables: a folder of its own, buffers bound to the table
// descriptions, name slots pointing into the folder, and an error manager whose boxes go to a
// sink. Buffers are bound once per process, the rest is renewed by each SetUp. The dictionary is
// built last, when the slots and the error manager are in place, and TearDown ends it first.
void BindTestRecords() {
  static std::once_flag once;
  std::call_once(once, [] {
    kvl::BindRecord(desc::FIL00100, []() -> void* { return &CLI; });
    kvl::BindRecord(desc::FIL90100, []() -> void* { return &ACLI; });
    kvl::BindRecord(desc::FIL00110, []() -> void* { return &LIG; });
    kvl::BindRecord(desc::FIL00120, []() -> void* { return &DET; });
    kvl::BindRecord(desc::FIL00130, []() -> void* { return &RES; });
    kvl::BindRecord(desc::FIL00140, []() -> void* { return &NOT; });
    kvl::BindRecord(desc::FIL00600, []() -> void* { return &SEQ; });
    kvl::BindRecord(desc::FIL00700, []() -> void* { return &VER; });
  });
}

void SetSlots(const std::string& folder) {
  const char* files[] = {"FIL00100.Kdt", "FIL00110.Kdt", "FIL00120.Kdt",
                         "FIL00130.Kdt", "FIL00140.Kdt", "FIL00600.Kdt", "FIL00700.Kdt"};
  // Slots count from 1 and the array from 0: FIL00600.Kdt, at index 5, goes to slot 6.
  for (int i = 0; i < 7; ++i) GLO.COM[i + 1] = folder + "/" + files[i];
}

void FilesTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder = std::string(KAVREL_TEST_OUTPUT) + "/files/" + kvl::test::runFolderTag() + info->test_suite_name() +
           "." + info->name();
  // Rows left by an earlier run would upset the tests that expect numbering from 1.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  if (kvl::test::onServer()) {
    // A fatal failure inside a called function ends only that function; the macro makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(kvl::test::putOnServer(folder));
  }
  BindTestRecords();
  SetSlots(folder);
  errors.SetSink(&sink);
  errors.SetHaltHandler([](int) {});
  errors.ClearError();
  kvl::SetErrorsInUse(&errors);
  kvl::DictionaryInit();
}

void FilesTest::TearDown() {
  kvl::DictionaryKill();
  // The error manager is a member of the fixture and dies with it, so the global pointer must not
  // outlast the test.
  kvl::SetErrorsInUse(nullptr);
}

void FilesTest::OpenAll() {
  for (const kvl::RelateRef* r : {&Relate::FIL00100, &Relate::FIL90100, &Relate::FIL00110,
                                  &Relate::FIL00120, &Relate::FIL00130, &Relate::FIL00140,
                                  &Relate::FIL00600, &Relate::FIL00700}) {
    ASSERT_EQ((*r)->Open(), kvl::Level::Benign) << (*r)->Me().FileNameValue() << ": " << LastText();
  }
}

std::int64_t FilesTest::Count(const kvl::AccessRef& table) {
  kvl::storage::Table* scratch = table->Scratch();
  // No real count is negative, so -1 fails the comparison in a test that expected rows.
  return scratch ? scratch->records() : -1;
}

}  // namespace kvl::files_schema
