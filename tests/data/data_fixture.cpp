#include "data_fixture.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <string>

namespace kvl::test {

namespace {

template <std::size_t N>
FileSlot* Element(Array<FileSlot, N>& array, long index) {
  if (index < 1 || index > static_cast<long>(N)) return nullptr;
  return &array[index];
}

}  // namespace

FileSlot* SlotOf(std::string_view slotName) {
  if (slotName.substr(0, 4) != "GLO:") return nullptr;
  std::size_t open = slotName.find('[');
  std::size_t close = slotName.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos) return nullptr;
  std::string_view array = slotName.substr(4, open - 4);
  long index = 0;
  std::from_chars(slotName.data() + open + 1, slotName.data() + close, index);
  if (array == "GEN") return Element(GLO.GEN, index);
  if (array == "COM") return Element(GLO.COM, index);
  if (array == "CAR") return Element(GLO.CAR, index);
  if (array == "PRO") return Element(GLO.PRO, index);
  if (array == "VEN") return Element(GLO.VEN, index);
  if (array == "KVL") return Element(GLO.KVL, index);
  if (array == "ALM") return Element(GLO.ALM, index);
  if (array == "NOM") return Element(GLO.NOM, index);
  if (array == "CON") return Element(GLO.CON, index);
  if (array == "LLAN") return Element(GLO.LLAN, index);
  if (array == "MAN") return Element(GLO.MAN, index);
  if (array == "TAX") return Element(GLO.TAX, index);
  if (array == "CRM") return Element(GLO.CRM, index);
  if (array == "VORN") return Element(GLO.VORN, index);
  return nullptr;
}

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
  // runner runs tests of this program in parallel processes.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::size_t id = std::hash<std::string>{}(std::string(test->test_suite_name()) + "." + test->name());
  folder = std::string(KAVREL_TEST_OUTPUT) + "/data/t" + std::to_string(id % 100000000) + "/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  BindSlots(folder, true);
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
}

std::int64_t DataTest::Count(const AccessRef& table) {
  storage::Table* scratch = table->Scratch();
  return scratch ? scratch->records() : -1;
}

}  // namespace kvl::test
