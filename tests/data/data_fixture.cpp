#include "data_fixture.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <string>

#include "kavrel_schema.h"
#include "support/pg_server.h"

namespace kvl::test {

FileSlot* SlotOf(std::string_view slotName) { return GlobalSlot(slotName); }

void BindSlots(const std::string& folder, bool contacts) {
  const std::string vorn = folder + "Vorn/";
  const char* siblings[] = {"Ordel/SBA0100.Kdt",  "Pravin/SBB5000.Kdt", "Quismo/SBC4100.Kdt",
                            "Rendal/SBD0100.Kdt", "Rendal/SBD0900.Kdt", "Rendal/SBD0910.Kdt",
                            "Sutrak/SBE0100.Kdt"};
  for (int i = 0; i < 7; ++i) {
    GLO.VORN[i + 1] = vorn + siblings[i];
    std::filesystem::create_directories(std::filesystem::path(vorn + siblings[i]).parent_path());
  }
  for (const storage::TableDesc* table : schemaTables()) {
    std::string_view slot = table->slotName;
    if (slot.starts_with("GLO:VORN")) continue;
    if (slot.starts_with("GLO:CRM") && !contacts) continue;
    FileSlot* element = SlotOf(slot);
    if (element == nullptr) continue;
    std::string label = table->stored().label;
    if (label == "KVL04500") label = "KVL04510";
    *element = folder + label + ".Kdt";
    EXPECT_EQ(std::string(*element), folder + label + ".Kdt") << "the folder name is too long";
  }
}

void FillRecord(const storage::TableDesc& table, void* rec) {
  const storage::KeyDesc* autoKey = nullptr;
  for (const storage::KeyDesc& key : table.keys)
    if (key.autoPart >= 0) autoKey = &key;
  for (std::size_t i = 0; i < table.fields.size(); ++i) {
    if (autoKey != nullptr && autoKey->parts[autoKey->autoPart].field == static_cast<int>(i)) continue;
    const storage::FieldDesc& f = table.fields[i];
    if (storage::IsText(f.type)) {
      f.setText(rec, std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i));
    } else {
      f.setInt(rec, static_cast<std::int64_t>(i % 100) + 1);
    }
  }
}

void ClearSlots() {
  for (const storage::TableDesc* table : schemaTables()) {
    if (FileSlot* element = SlotOf(table->slotName)) *element = "";
  }
}

void DataTest::SetUp() {
  // A short folder name (a slot holds 100 characters), one per test: the test
  // runner runs tests of this program in parallel processes, the run on the
  // test server ("pg.") beside the one on SQLite. A test run again in the same
  // process gets a folder of its own too: connections that threads keep open
  // know a folder by its path.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::size_t id = std::hash<std::string>{}(std::string(test->test_suite_name()) + "." + test->name());
  static int runs = 0;
  folder = kvl::test::testOutput() + "/data/t" + std::to_string(id % 100000000) + "-" +
           std::to_string(++runs) + "/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // Settings files named without a folder (the libraries' INI files) are the
  // test's own, not shared with tests running beside it.
  savedCwd = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  BindSlots(folder, true);
  // On the test server (the "pg." run) the folder and the sibling systems'
  // folders each keep their tables in a schema of their own.
  if (onServer()) {
    ASSERT_NO_FATAL_FAILURE(putOnServer(std::filesystem::path(folder).parent_path()));
    for (const auto& sibling : std::filesystem::directory_iterator(folder + "Vorn"))
      ASSERT_NO_FATAL_FAILURE(putOnServer(sibling.path()));
  }
  errors.SetSink(&sink);
  errors.SetHaltHandler([](int) {});
  errors.ClearError();
  DictionaryKill();
  SetErrorsInUse(&errors);
  DictionaryInit();
}

void DataTest::TearDown() {
  DictionaryKill();
  SetErrorsInUse(&KvlGenLoad().OwnErrors());
  DictionaryInit();
  ClearSlots();
  std::filesystem::current_path(savedCwd);
}

std::int64_t DataTest::Count(const AccessRef& table) {
  storage::Table* scratch = table->Scratch();
  return scratch ? scratch->records() : -1;
}

}  // namespace kvl::test
