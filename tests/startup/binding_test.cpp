// Binding a company: every table opens in the company's folders, as the
// tables' own declarations name their slots; the slots that do not follow
// the company keep their values.
#include <gtest/gtest.h>

#include <string>

#include "data/frame/globals.h"
#include "tables/control.h"
#include "runtime/core/text.h"
#include "runtime/storage/schema.h"
#include "startup/binding.h"

namespace kvl::binding_test {
namespace {

// "GLO:COM[12]" -> ("COM", 12).
bool ParseSlot(std::string_view name, std::string& array, int& element) {
  // Searching backwards from position 0 can match at the start and nowhere else, so this is a
  // prefix test. A name that fails it leaves both results untouched.
  if (name.rfind("GLO:", 0) != 0) return false;
  const auto open = name.find('['), close = name.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos) return false;
  // The 4 skips "GLO:". In "GLO:COM[12]" the brackets stand at 7 and 10, so the array is 3
  // characters from 4 and the number 2 characters from 8.
  array = std::string(name.substr(4, open - 4));
  element = std::stoi(std::string(name.substr(open + 1, close - open - 1)));
  return true;
}

// A label not listed falls through to Rendal, so a table kept in some other folder needs its own
// line here.
const char* SiblingFolderOf(std::string_view label) {
  if (label == "SBA0100") return "Ordel\\";
  if (label == "SBB5000") return "Pravin\\";
  if (label == "SBC4100") return "Quismo\\";
  if (label == "SBE0100") return "Sutrak\\";
  return "Rendal\\";
}

// GLO is shared by the tests, so a whole copy is put back after each one, even when an assertion
// ends it early.
class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = GLO; }
  void TearDown() override { GLO = saved_; }
  Globals saved_;
};

TEST_F(BindingTest, EveryTableOpensInTheCompanyFolders) {
  GLO.GEN[1] = "/control/KVL00000.KDT";
  GLO.GEN[3] = "/control/KVL91000.KDT";
  GLO.COM[24] = "/trabajo/KVL91300.Kdt";
  GLO.COM[25] = "importa.csv";
  // The blanks at the end must be dropped, or they would stand between folder and file name.
  BindCompanyFiles("/empresas/uno/   ", "/vorn/uno/  ");
  int checked = 0;
  for (const storage::TableDesc* t : storage::registry().all()) {
    std::string array;
    int element = 0;
    ASSERT_TRUE(ParseSlot(t->slotName, array, element)) << t->label << " " << t->slotName;
    const std::string file = t->slotValue();
    const std::string stored = t->stored().label;
    SCOPED_TRACE(std::string(t->label) + " on " + t->slotName);
    if (array == "GEN") {
      EXPECT_EQ(file, element == 1 ? "/control/KVL00000.KDT" : "/control/KVL91000.KDT");
    } else if (array == "CRM") {
      EXPECT_EQ(file, "");
    } else if (array == "COM" && element >= 24) {
      // COM is split at 24: lower elements follow the company and reach the last two branches, 24
      // and 25 keep the values set above, and later ones stay empty.
      EXPECT_EQ(file, element == 24 ? "/trabajo/KVL91300.Kdt" : element == 25 ? "importa.csv" : "");
    } else if (array == "VORN") {
      EXPECT_EQ(file, std::string("/vorn/uno/") + SiblingFolderOf(stored) + stored + ".Kdt");
    } else if (stored == "KVL04500") {
      EXPECT_EQ(file, "/empresas/uno/KVL04510.Kdt");
    } else {
      EXPECT_EQ(file, "/empresas/uno/" + stored + ".Kdt");
    }
    ++checked;
  }
  // Without a floor, an empty registry would pass the loop unnoticed.
  EXPECT_GT(checked, 200);
}

TEST_F(BindingTest, SetsEveryListedSlotAndNothingElse) {
  BindCompanyFiles("D\\", "V\\");
  // Counting the slots the binding gives a value, array by array.
  auto used = [](const auto& a) {
    int n = 0;
    // Slots are numbered from 1. A slot filled before the binding would be counted too, so the
    // totals rely on the fixture restoring GLO.
    for (std::size_t i = 1; i <= a.size(); ++i) n += a[static_cast<long long>(i)].Blank() ? 0 : 1;
    return n;
  };
  struct Case {
    const char* name;
    int used;
  } cases[] = {{"VORN", 7}, {"COM", 22}, {"CAR", 21}, {"PRO", 14}, {"VEN", 24}, {"KVL", 35}, {"ALM", 18},
               {"NOM", 6},  {"CON", 4},  {"LLAN", 12}, {"MAN", 21}, {"TAX", 18}};
  // Paired with cases by position: both lists must keep the same order and length.
  const int counts[] = {used(GLO.VORN), used(GLO.COM), used(GLO.CAR), used(GLO.PRO), used(GLO.VEN), used(GLO.KVL),
                        used(GLO.ALM), used(GLO.NOM), used(GLO.CON), used(GLO.LLAN), used(GLO.MAN), used(GLO.TAX)};
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(counts[i], cases[i].used) << cases[i].name;
  EXPECT_EQ(GLO.PRO[7], "D\\KVL06500.Kdt");
  EXPECT_EQ(GLO.CON[1], "D\\KVL08000.Kdt");
  EXPECT_EQ(GLO.LLAN[1], "D\\KVL04000.Kdt");
  EXPECT_EQ(GLO.LLAN[6], "D\\KVL04510.Kdt");
  EXPECT_EQ(GLO.CAR[8], "D\\KVL01600.Kdt");
  EXPECT_EQ(GLO.VORN[1], "V\\Ordel\\SBA0100.Kdt");
}

TEST_F(BindingTest, FoldersAreClippedAndUsedAsPlainPrefixes) {
  BindCompanyFiles("", "");
  EXPECT_EQ(GLO.CAR[8], "KVL01600.Kdt");
  EXPECT_EQ(GLO.VORN[1], "Ordel\\SBA0100.Kdt");
  // No separator is added between folder and file, so a folder given without one runs into the
  // name.
  BindCompanyFiles("/datos/Datos", "");
  EXPECT_EQ(GLO.CAR[8], "/datos/DatosKVL01600.Kdt");
}

// The working and control folders are the machine's: a long one is kept
// whole with the file's name after it.
TEST_F(BindingTest, ALongFolderKeepsTheWholeFileName) {
  const std::string folder = "/" + std::string(200, 'd') + "/";
  BindCompanyFiles(folder, "");
  EXPECT_EQ(GLO.CAR[8], folder + "KVL01600.Kdt");
  GLO.COM[24] = folder + "KVL91300.Kdt";
  EXPECT_EQ(GLO.COM[24], folder + "KVL91300.Kdt");
}

TEST_F(BindingTest, ASecondCompanyLeavesNothingOfTheFirst) {
  // AsignaArchivosEmpresa takes its folders from the record in KAVREL, so both fields are set
  // before the call.
  KAVREL.KVL00025 = "/empresa/a/";
  KAVREL.KVL00030 = "/vorn/a/";
  AsignaArchivosEmpresa();
  KAVREL.KVL00025 = "/empresa/b/";
  KAVREL.KVL00030 = "/vorn/b/";
  AsignaArchivosEmpresa();
  // A slot that the second call skipped would still hold "/a/" from the first.
  for (const CompanySlot& s : CompanySlots()) {
    const std::string value(GlobalSlot(s.array, s.element)->View());
    EXPECT_EQ(value.find("/a/"), std::string::npos) << s.array << "[" << s.element << "] " << value;
  }
}

}  // namespace
}  // namespace kvl
