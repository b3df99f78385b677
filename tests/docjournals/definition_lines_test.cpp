// The definition line reader over each owner's line table: every field the
// line form stores comes back in its member, only the owner's lines, in
// the order of the key the generator reads by.
#include <gtest/gtest.h>

#include <string>

#include "common/accounting/definition_lines.h"
#include "docjournals/docjournals_fixture.h"
#include "tables/receivable_accounting.h"

namespace kvl::test::definition_lines_test {
namespace {

namespace acc = accounting;

// One row of the test: a line table with its form and the key to read it by. Both are held by
// reference, so the descriptors must outlive the row. The lines of owner are read back; other
// names a second owner in the same table, whose line must not turn up among them.
struct Owner {
  const char* table;
  const acc::LineFields& fields;
  const storage::KeyDesc& order;
  const char* owner;
  const char* other;
};

// Writes v through the field's descriptor, as text or as a whole number. A null name stands for a
// field the form lacks and is passed over. For a number field v must start with digits, since
// std::stoll throws otherwise.
void SetField(const storage::TableDesc& t, storage::FieldName name, void* rec, const std::string& v) {
  if (!name) return;
  // The index found is used unchecked, so name must be a field of t.
  const storage::FieldDesc& f = t.stored().fields[static_cast<std::size_t>(t.findField(name))];
  if (storage::IsText(f.type)) f.setText(rec, v);
  else f.setInt(rec, std::stoll(v));
}

// A line whose every field tells its line number n: texts "<what><n>",
// numbers n and multiples of it.
acc::DefinitionLine Stored(const Owner& o, const char* owner, int n) {
  // Fills the record and the expected line from the same values, inserts the record and returns
  // the line for ExpectSame.
  const acc::LineFields& f = o.fields;
  const storage::TableDesc& t = f.table.table();
  FileManager& file = *AccessRef(t);
  file.ClearBuffer();
  void* rec = file.Buffer();
  const std::string k = std::to_string(n);
  acc::DefinitionLine l;
  // Leaves both sides alone when the form lacks the field: the member stays empty, which is what
  // the reader must give back.
  const auto text = [&](storage::FieldName name, std::string& member, const std::string& v) {
    if (!name) return;
    SetField(t, name, rec, v);
    member = v;
  };
  SetField(t, f.owner, rec, owner);
  SetField(t, f.number, rec, k);
  l.number = static_cast<USHORT>(n);
  text(f.nature, l.nature, "Na" + k);
  text(f.reference, l.reference, "Re" + k);
  SetField(t, f.autoDescription, rec, std::to_string(n % 2));
  l.autoDescription = static_cast<BYTE>(n % 2);
  text(f.description, l.description, "De" + k);
  text(f.movementKind, l.movement, "Mo" + k);
  text(f.amountKind, l.amount, "Am" + k);
  for (std::size_t i = 0; i < 5; ++i) {
    text(f.sources[i], l.sources[i], "So" + k + std::to_string(i));
    SetField(t, f.accounts[i], rec, std::to_string(n * 100 + static_cast<int>(i)));
    l.fixed[i] = static_cast<ULONG>(n * 100 + static_cast<int>(i));
    SetField(t, f.searches[i], rec, std::to_string((n + static_cast<int>(i)) % 2));
    l.lookUp[i] = static_cast<BYTE>((n + static_cast<int>(i)) % 2);
  }
  text(f.status, l.status, "St" + k);
  text(f.expense, l.expense, "Ex" + k);
  text(f.payment, l.payment, "Pa" + k);
  // An ASSERT macro does not compile here, as it returns without a value and this function returns
  // a line.
  EXPECT_EQ(file.TryInsert(), Level::Benign) << o.table << " line " << n;
  return l;
}

void ExpectSame(const acc::DefinitionLine& read, const acc::DefinitionLine& stored, const char* table) {
  EXPECT_EQ(read.number, stored.number) << table;
  EXPECT_EQ(read.nature, stored.nature) << table;
  EXPECT_EQ(read.reference, stored.reference) << table;
  EXPECT_EQ(read.autoDescription, stored.autoDescription) << table;
  EXPECT_EQ(read.description, stored.description) << table;
  EXPECT_EQ(read.movement, stored.movement) << table;
  EXPECT_EQ(read.amount, stored.amount) << table;
  EXPECT_EQ(read.sources, stored.sources) << table;
  EXPECT_EQ(read.fixed, stored.fixed) << table;
  EXPECT_EQ(read.lookUp, stored.lookUp) << table;
  EXPECT_EQ(read.status, stored.status) << table;
  EXPECT_EQ(read.expense, stored.expense) << table;
  EXPECT_EQ(read.payment, stored.payment) << table;
}

TEST_F(DocJournalsTest, EachOwnersLinesReadBackFieldByField) {
  const Owner owners[] = {
      {"KVL02130", acc::DocumentTypeLines(), KVL02130::FKID_TIPODOCTO, "FA", "NC"},
      {"KVL01730", acc::MovementTypeLines(), KVL01730::PKDETALLEDEFINICION, "7", "8"},
      {"KVL08110", acc::TrafficKindLines(), KVL08110::FKID_TMOVIMIENTO, "1004", "1005"},
  };
  for (const Owner& o : owners) {
    FileManager& file = *AccessRef(o.fields.table.table());
    // The fixture's SetUp has opened KVL02130 already; the other tables are opened here unless
    // something did so before.
    if (!file.Opened()) {
      ASSERT_EQ(file.TryOpen(), Level::Benign) << o.table;
    }
    // Stored out of number order, with a line of another owner between.
    const acc::DefinitionLine second = Stored(o, o.owner, 2);
    Stored(o, o.other, 3);
    const acc::DefinitionLine first = Stored(o, o.owner, 1);
    const std::vector<acc::DefinitionLine> lines = acc::ReadLines(o.fields, o.order, o.owner);
    ASSERT_EQ(lines.size(), 2u) << o.table;
    // By the key: the line number where it is a part, else as stored.
    const bool byNumber = o.order.parts.size() > 1;
    ExpectSame(lines[0], byNumber ? first : second, o.table);
    ExpectSame(lines[1], byNumber ? second : first, o.table);
    EXPECT_TRUE(acc::ReadLines(o.fields, o.order, "9999").empty()) << o.table;
  }
}

}  // namespace
}  // namespace kvl::test
