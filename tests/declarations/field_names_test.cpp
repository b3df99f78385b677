// Business code names a table's field by its generated descriptor
// (KVL01200::F::KVL01201), never by a string: a string is found misspelt only
// when its window opens, a descriptor when the code compiles. This walks the
// program's sources and fails on every string literal that is the label of a
// declared field ("KVL01201", "KVL00501[2]") or its USE name ("CCIU:KVL01201").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kavrel_schema.h"

namespace kvl::field_names_test {
namespace {

namespace fs = std::filesystem;

// "SEG[2].KVL01739" -> "KVL01739", "KVL00501[3]" -> "KVL00501".
std::string BareLabel(std::string label) {
  if (auto dot = label.rfind('.'); dot != std::string::npos) label = label.substr(dot + 1);
  if (auto bracket = label.find('['); bracket != std::string::npos) label = label.substr(0, bracket);
  return label;
}

struct Schema {
  std::set<std::string> fields, prefixes;
  Schema() {
    for (const storage::TableDesc* t : schemaTables()) {
      prefixes.insert(t->prefix);
      for (const storage::FieldDesc& f : t->stored().fields) fields.insert(BareLabel(f.label));
    }
  }
};

// The literal names a field: its label, an element's or a group field's, or
// a USE name with a table's prefix.
bool NamesField(const Schema& schema, const std::string& literal) {
  static const std::regex field(R"(^(?:([A-Za-z][A-Za-z0-9_]*):)?(?:[A-Za-z][A-Za-z0-9_]*\[\d+\]\.)?(KVL\d{5}[A-Za-z0-9_]*?)(?:\[\d+\])?$)");
  std::smatch m;
  if (!std::regex_match(literal, m, field)) return false;
  if (m[1].matched && !schema.prefixes.count(m[1].str())) return false;  // LOC:, a local variable's name
  return schema.fields.count(m[2].str()) > 0;
}

std::vector<std::string> FieldStrings(const Schema& schema, const fs::path& file, const fs::path& root) {
  std::vector<std::string> found;
  std::ifstream in(file);
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::string code = line;
    // A comment may show a name as an example; only code counts. (A "//"
    // inside a literal ends the scan early, which only loses a hit.)
    if (auto comment = code.find("//"); comment != std::string::npos) code = code.substr(0, comment);
    for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it)
      if (NamesField(schema, (*it)[1].str()))
        found.push_back(fs::relative(file, root).string() + ":" + std::to_string(number) + ": \"" + (*it)[1].str() + "\"");
  }
  return found;
}

TEST(FieldNamesTest, BusinessCodeNamesNoFieldByAString) {
  const Schema schema;
  ASSERT_GT(schema.fields.size(), 500u);
  const fs::path root = fs::path(KAVREL_TEST_SOURCE).parent_path();
  std::vector<std::string> found;
  for (const char* folder : {"common", "documents", "formats", "frame", "startup", "traffic", "receivables", "maintenance",
                             "tyres", "warehouse", "taxis", "utilities"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      for (auto& hit : FieldStrings(schema, entry.path(), root)) found.push_back(std::move(hit));
    }
  }
  std::ostringstream list;
  for (const auto& hit : found) list << "\n  " << hit;
  EXPECT_TRUE(found.empty()) << found.size() << " field(s) named by a string; name each by its descriptor "
                             << "(KVLnnnnn::F::KVLnnnnm):" << list.str();
}

TEST(FieldNamesTest, TheCheckKnowsAFieldFromOtherNames) {
  const Schema schema;
  struct Case {
    const char* literal;
    bool field;
  } cases[] = {
      {"KVL01201", true},        {"KVL00101A", true},          {"CCIU:KVL01201", true}, {"LOC:KVL01722", false},
      {"KVL01200", false},       {"BrowseKVL01200", false},    {"KVL01201, KVL01202", false},
      {"Ciudad", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesField(schema, c.literal), c.field) << c.literal;
}

}  // namespace
}  // namespace kvl
