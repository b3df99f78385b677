// Text that cannot be stored (bytes that are not UTF-8, or a NUL) is refused
// before any driver writes it, with the field named.
#include <fstream>
#include <functional>
#include <sstream>

#include "fixture.h"
#include "runtime/core/text.h"

namespace kvl::storage_schema::stored_text_test {
namespace {

using namespace std::string_literals;

struct BadText {
  const char* name;
  std::string value;
  const char* message;  // after the field's name
};

const BadText kBadTexts[] = {
    {"Continuation", "abc\x80"s "def", "contiene un carácter no válido en la posición 4"},
    {"Overlong2", "a\xC0\xAF"s, "contiene un carácter no válido en la posición 2"},
    {"Overlong3", "\xE0\x80\xAF"s "x", "contiene un carácter no válido en la posición 1"},
    {"Surrogate", "ñ\xED\xA0\x80"s, "contiene un carácter no válido en la posición 2"},
    {"PastMax", "\xF4\x90\x80\x80"s, "contiene un carácter no válido en la posición 1"},
    {"CutAtEnd", "Peña\xC3"s, "contiene un carácter no válido en la posición 5"},
    {"CutBeforeSpace", "\xE2\x82 €"s, "contiene un carácter no válido en la posición 1"},
    {"Nul", "ab\0cd"s, "contiene un carácter nulo en la posición 3"},
    {"NulFirst", "\0"s, "contiene un carácter nulo en la posición 1"},
    // Past the first eight bytes, at the end of a group of eight and after a
    // good accented letter (plain letters are looked at eight at a time; the
    // values fit the shortest field written, of ten).
    {"NinthByte", "abcdefgh\x80"s, "contiene un carácter no válido en la posición 9"},
    {"EighthByte", "abcdefg\xFF"s "hi", "contiene un carácter no válido en la posición 8"},
    {"LateNul", "abcdefgh\0x"s, "contiene un carácter nulo en la posición 9"},
    {"AfterAccent", "ñabcdefg\x80"s, "contiene un carácter no válido en la posición 9"},
};

void PrintTo(const BadText& b, std::ostream* os) { *os << b.name; }

class StoredText : public StorageTest, public ::testing::WithParamInterface<BadText> {
 protected:
  // The companies' names as stored, in id order.
  std::string names(st::Table& t) {
    return walk(t, &desc::TST00100.keys[0], EMP, [](const TST00100& r) { return std::string(r.TST00102.Clip()); });
  }
};

// (Short names: each test's folder is named by their first letters.)
// Refused on add and on put, in the name and in the memo, with the field and
// the place named; nothing of the record reaches the store, and the
// transaction it was tried in goes on.
TEST_P(StoredText, OnWrite) {
  const BadText& bad = GetParam();
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open()) << t.error().text;
  st::ClearRecord(desc::TST00100, &EMP);
  EMP.TST00101 = 1;
  EMP.TST00102 = "Primera";
  ASSERT_TRUE(t.add()) << t.error().text;

  struct Field {
    int index;
    const char* label;
    std::function<void(const std::string&)> set;
  };
  const Field fields[] = {
      {desc::TST00100.findField("TST00102"), "EMP:TST00102", [](const std::string& v) { EMP.TST00102 = v; }},
      {desc::TST00100.findField("TST00105"), "EMP:TST00105", [](const std::string& v) { EMP.TST00105 = v; }},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.label);
    const std::string expected = std::string("El campo \"") + f.label + "\" " + bad.message;
    ASSERT_TRUE(st::logout(0, {&t})) << st::lastError().text;
    st::ClearRecord(desc::TST00100, &EMP);
    EMP.TST00101 = 2;
    EMP.TST00102 = "Segunda";
    f.set(bad.value);
    ASSERT_NE(kvl::text::InvalidAt(bad.value), std::string_view::npos);
    EXPECT_FALSE(t.add());
    EXPECT_EQ(t.error().code, st::ErrorCode::InvalidText);
    EXPECT_EQ(t.error().field, f.index);
    EXPECT_EQ(t.error().text, expected);
    EXPECT_EQ(st::lastError().code, st::ErrorCode::InvalidText);
    // The same record, once its text is good, goes in the same transaction.
    f.set("bien");
    ASSERT_TRUE(t.add()) << t.error().text;
    ASSERT_TRUE(st::commit()) << st::lastError().text;

    // A change to the stored record: refused, the stored one kept.
    f.set(bad.value);
    EXPECT_FALSE(t.put());
    EXPECT_EQ(t.error().code, st::ErrorCode::InvalidText);
    EXPECT_EQ(t.error().text, expected);
    ASSERT_TRUE(t.getPosition(t.position())) << t.error().text;
    EXPECT_EQ(f.index == fields[0].index ? std::string(EMP.TST00102.View()) : std::string(EMP.TST00105.View()), "bien");
    ASSERT_TRUE(t.remove()) << t.error().text;
  }
  EXPECT_EQ(t.records(), 1);
  EXPECT_EQ(names(t), "Primera");
}

// Text tables refuse it too, and their file stays as it was.
TEST_P(StoredText, InCsv) {
  const BadText& bad = GetParam();
  std::ofstream(dir / "import.csv", std::ios::binary) << "uno,dos,1\r\n";
  st::Table t(desc::TST00500, &CSV);
  ASSERT_TRUE(t.open()) << t.error().text;
  CSV.TST00501 = "tres";
  CSV.TST00502 = bad.value;
  CSV.TST00503 = 2;
  EXPECT_FALSE(t.add());
  EXPECT_EQ(t.error().code, st::ErrorCode::InvalidText);
  EXPECT_EQ(t.error().text, std::string("El campo \"CSV:TST00502\" ") + bad.message);
  std::ifstream in(dir / "import.csv", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "uno,dos,1\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredText, ::testing::ValuesIn(kBadTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind of character the text can hold is stored and read back as it was.
TEST_F(StorageTest, ValidTextOfEveryWidthIsStoredAsItIs) {
  const std::string values[] = {"Ñandú Ángel ÿ", "€ 100", "camión 🚚", "\x7F\x01 tab\tsalto\nfin", "\xF4\x8F\xBF\xBF"};
  st::Table t(desc::TST00100, &EMP);
  ASSERT_TRUE(t.open()) << t.error().text;
  ULONG id = 0;
  for (const std::string& v : values) {
    SCOPED_TRACE(v);
    st::ClearRecord(desc::TST00100, &EMP);
    EMP.TST00101 = ++id;
    EMP.TST00102 = v;
    EMP.TST00105 = v + v;
    ASSERT_TRUE(t.add()) << t.error().text;
    const std::int64_t at = t.position();
    st::ClearRecord(desc::TST00100, &EMP);
    ASSERT_TRUE(t.getPosition(at)) << t.error().text;
    EXPECT_EQ(std::string(EMP.TST00102.View()), v);
    EXPECT_EQ(std::string(EMP.TST00105.View()), v + v);
  }
  EXPECT_EQ(t.records(), 5);
}

}  // namespace
}  // namespace kvl::storage_schema
