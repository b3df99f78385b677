// The movement lines of an article as the line reader hands them over: each
// field of the line, its header and its type; lines without header or type;
// articles of many pages of lines; and the types as stored when a reader
// begins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/stock/movement_lines.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "whmove_fixture.h"

namespace kvl::test::line_reader_test {
namespace {

class LineReaderTest : public WarehouseTest {
 protected:
  // n lines of the article in a movement numbered as the article, quantity
  // 1 each, numbered from 1.
  void ManyLines(ULONG article, int n) {
    StoreHeader(article, 1, 100);
    OpenTables open({&*Access::KVL05810});
    Transaction t({Access::KVL05810});
    ASSERT_TRUE(t.Begun());
    for (int i = 1; i <= n; ++i) StoreLine(article, static_cast<ULONG>(i), article, "1", "1", "1");
    t.Commit();
  }
  // The type's nature changed, or the type deleted (nature null).
  void ChangeType(ULONG type, const char* nature) {
    FileManager& f = *Access::KVL05700;
    OpenTables open({&f});
    ASSERT_TRUE(Fetch(KVL05700::PKID_TMALMACEN, type));
    if (!nature) {
      ASSERT_EQ(f.TryDelete(), Level::Benign);
      return;
    }
    TMALM.KVL05703 = nature;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
  }
  static std::string Text(const stock::ArticleLine& l) {
    const stock::ArticleLine::Header& h = l.header;
    return std::to_string(l.movement) + "/" + std::to_string(l.line) + " " + std::to_string(l.article.number) + "/" +
           l.article.key + " " + l.quantity.ToString() + " " + l.unitCost.ToString() + " " +
           l.total.ToString() + " | " + (l.found ? "found " : "none ") + std::to_string(l.date) + " " +
           std::to_string(l.warehouse) + " " + std::to_string(l.type) + " " + l.typeName + "/" + l.nature + " " +
           std::to_string(l.order) + (l.computes ? " costed" : "") + " | " + (h.found ? "header " : "no header ") +
           std::to_string(h.date) + " " + std::to_string(h.type) + " " + std::to_string(h.supplier) + "/" +
           h.supplierKey + " " + h.documentType + " " + std::to_string(h.folio) + " " + h.description + " " +
           h.equipmentKind + " " + std::to_string(h.equipment);
  }
  static std::vector<std::string> Lines(const stock::Article& a) {
    std::vector<std::string> out;
    stock::ArticleLines(a, [&out](const stock::ArticleLine& l) { out.push_back(Text(l)); });
    return out;
  }
};

// Every field as stored; a header without its type, a type numbered 0 with
// neither name nor nature, and a line without header count as not found.
TEST_F(LineReaderTest, EachLineComesWithItsHeaderAndType) {
  StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada", .order = 1});
  StoreMovementType({.id = 2, .name = "Consumo", .nature = "Salida", .cost = 1, .order = 2});
  StoreMovementType({.id = 0, .name = "", .nature = ""});
  Store(Access::KVL05800, [] {
    AMMOV.KVL05801 = 10;
    AMMOV.KVL05802 = 1;
    AMMOV.KVL05804 = 100;
    AMMOV.KVL05805 = 7;
    AMMOV.KVL05805A = "P-1";
    AMMOV.KVL05806 = "FAC";
    AMMOV.KVL05807 = 55;
    AMMOV.KVL05808 = "Compra de llantas";
    AMMOV.KVL05811 = "Unidades";
    AMMOV.KVL05812 = 12;
  });
  StoreHeader(11, 2, 101, 3);
  StoreHeader(12, 9, 102);  // no such type
  StoreHeader(13, 0, 103);  // the blank type
  StoreLine(10, 1, 5, "4", "10", "40");
  StoreLine(11, 2, 5, "1.5", "12.5", "18.75");
  StoreLine(12, 1, 5, "2", "1", "2");
  StoreLine(13, 1, 5, "3", "1", "3");
  StoreLine(14, 1, 5, "5", "1", "5");  // no header
  StoreLine(10, 2, 5, "6", "2", "12", "B");  // another key
  const std::vector<std::string> expected = {
      "10/1 5/ 4.000 10.00 40.00 | found 100 0 1 Compra/Entrada 1 | header 100 1 7/P-1 FAC 55 Compra de llantas "
      "Unidades 12",
      "11/2 5/ 1.500 12.50 18.75 | found 101 3 2 Consumo/Salida 2 costed | header 101 2 0/  0  Ninguno 0",
      "12/1 5/ 2.000 1.00 2.00 | none 0 0 0 / 0 | header 102 9 0/  0  Ninguno 0",
      "13/1 5/ 3.000 1.00 3.00 | none 0 0 0 / 0 | header 103 0 0/  0  Ninguno 0",
      "14/1 5/ 5.000 1.00 5.00 | none 0 0 0 / 0 | no header 0 0 0/  0   0",
  };
  EXPECT_EQ(Lines({5, ""}), expected);
  EXPECT_EQ(Lines({5, "B"}), std::vector<std::string>{"10/2 5/B 6.000 2.00 12.00 | found 100 0 1 Compra/Entrada 1 | "
                                                      "header 100 1 7/P-1 FAC 55 Compra de llantas Unidades 12"});
  EXPECT_TRUE(Lines({8, ""}).empty());
}

// The lines of an article over several pages of a read, each once, in
// stored order, up to the last one.
TEST_F(LineReaderTest, ManyPagesOfLinesAreReadOnceEach) {
  StoreMovementType({.id = 1, .name = "Compra", .nature = "Entrada", .order = 1});
  ULONG article = 20;
  for (const int n : {1999, 2000, 2001, 4001}) {
    SCOPED_TRACE(n);
    ManyLines(++article, n);
    OpenTables open({&*Access::KVL05830, &*Access::KVL05820, &*Access::KVL05710});
    stock::LineReader reader;
    for (int pass = 0; pass < 2; ++pass) {
      int count = 0;
      bool inOrder = true;
      reader.Read({article, ""}, [&](const stock::ArticleLine& l) {
        inOrder = inOrder && l.line == static_cast<ULONG>(count + 1) && l.found;
        ++count;
      });
      EXPECT_EQ(count, n);
      EXPECT_TRUE(inOrder);
    }
    EXPECT_EQ(stock::StockAt({.article = {article, ""}}).units, Number(n));
  }
}

// A reader takes the types as they are stored when it begins: one begun
// after a type changed sees the change; types past the first few hundred
// are found too.
TEST_F(LineReaderTest, ReadersTakeTheTypesAsStoredWhenTheyBegin) {
  {
    OpenTables open({&*Access::KVL05700});
    Transaction t({Access::KVL05700});
    ASSERT_TRUE(t.Begun());
    for (ULONG id = 1; id <= 700; ++id) {
      const std::string name = "Tipo " + std::to_string(id);
      StoreMovementType({.id = id, .name = name.c_str(), .nature = id == 1 ? "Entrada" : "Salida", .order = 1});
    }
    t.Commit();
  }
  StoreHeader(1, 1, 100);
  StoreLine(1, 1, 5, "10", "1", "10");
  StoreHeader(2, 700, 100);
  StoreLine(2, 1, 5, "3", "1", "3");
  const stock::StockQuery q{.article = {5, ""}};
  EXPECT_EQ(stock::StockAt(q).units, Number(7));
  stock::StockCounter before;
  EXPECT_EQ(before.At(q).units, Number(7));
  ChangeType(700, "Entrada");
  EXPECT_EQ(stock::StockAt(q).units, Number(13));
  ChangeType(700, nullptr);
  EXPECT_EQ(stock::StockAt(q).units, Number(10));  // its line counts nothing now
}

}  // namespace
}  // namespace kvl::test
