// The original string of a document, from the design rows with a position.
#include "common/cfd/original_string.h"

#include <gtest/gtest.h>

#include <functional>

#include "cfd/cfd_fixture.h"
#include "tables/documents.h"
#include "tables/einvoice_design.h"
#include "tables/sales.h"

namespace kvl::test::original_string_test {
namespace {

// Builds the design rows and lines of one document in the test tables, then compares the whole
// string that OriginalString makes of them. A case goes through Restart, its rows in Design, its
// own changes to the document, and last the call. The call takes no arguments, so it works on what
// the tables and the record buffers such as MDOC hold at that moment. Without Restart, the rows of
// one case would still be there for the next.
class OriginalStringTest : public CfdTest {
 protected:
  // Packing type 1, "Saco", is what goods lines with a 1 as fourth argument refer to. Restart
  // leaves its table alone, so one insert serves the whole table of cases.
  void SetUp() override {
    CfdTest::SetUp();
    Add(Access::KVL02400, TEMB, [](KVL02400& r) {
      r.KVL02401 = 1;
      r.KVL02402 = "Saco";
    });
  }
  // Empties the tables that cases fill, the lines and the sales concepts among them, and positions
  // the document again, because some cases also write to MDOC directly.
  void Restart() {
    for (const AccessRef& t : {Access::KVL02500, Access::KVL02910, Access::KVL02900, Access::KVL02820,
                               Access::KVL02200})
      Empty(t);
    PositionDocument();
  }
};

// The use falls back on "Requerido", so a case spells out just "Opcional", the use under which an
// empty or zero value is left out.
struct Row {
  const char* node;
  const char* source;
  const char* value;
  ULONG position;
  const char* use = "Requerido";
};

// A row under this node speaks for the lines. The first one by position brings in the lines, each
// with its values together, so two rows and two lines give 3.000|Cemento|2.500|Cal and not both
// quantities first.
constexpr const char* kLines = "Conceptos";
constexpr const char* kDetail = "Detalle de Documentos";

// An empty required value keeps its place between others: X, an empty GLN and Y give ||X||Y||. A
// single empty row gives just ||.
TEST_F(OriginalStringTest, RowsByPositionWithTheLinesOnce) {
  const auto twoGoods = [](CfdTest& t) {
    t.GoodsLine(1, "Cemento", "3", 1, "1000");
    t.GoodsLine(2, "Cal", "2.5", 0, "500");
  };
  const auto flete = [](CfdTest& t) { t.ConceptAmount(1, "Flete", "1500"); };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::function<void(CfdTest&)> document;
    const char* expected;
  } cases[] = {
      {"fixed values in order", {{"", "Fijo", "2.0", 1}, {"", "Fijo", "A", 2}, {"", "Fijo", "15", 3}}, {},
       "||2.0|A|15||"},
      {"by position, not by order", {{"", "Fijo", "15", 3}, {"", "Fijo", "2.0", 1}, {"", "Fijo", "A", 2}}, {},
       "||2.0|A|15||"},
      {"equal positions both enter", {{"", "Fijo", "B", 2}, {"", "Fijo", "A", 1}, {"", "Fijo", "C", 2}}, {},
       "||A|B|C||"},
      {"an optional 0 is left out",
       {{"", "Fijo", "X", 1}, {"", "Empresa", "Código Postal Fiscal", 2, "Opcional"}, {"", "Fijo", "Y", 3}}, {},
       "||X|Y||"},
      {"a required 0 enters", {{"", "Fijo", "X", 1}, {"", "Empresa", "Código Postal Fiscal", 2}}, {}, "||X|0||"},
      {"an optional empty value is left out", {{"", "Fijo", "X", 1}, {"", "Fijo", "  ", 2, "Opcional"}}, {},
       "||X||"},
      {"a required empty value is an empty field",
       {{"", "Fijo", "X", 1}, {"", "Empresa", "GLN", 2}, {"", "Fijo", "Y", 3}}, {}, "||X||Y||"},
      {"one required empty row", {{"", "Empresa", "GLN", 1}}, {}, "||"},
      {"position 0 never enters", {{"", "Fijo", "A", 1}, {"", "Fijo", "Z", 0}, {"", "Fijo", "W", 0, "Opcional"}}, {},
       "||A||"},
      {"values normalised for the string", {{"", "Fijo", "  Peña  &  <Cía>  ", 1}, {"Nodo", "Fijo", "Ávila", 2}},
       {}, "||Pena & <Cia>|Avila||"},
      {"tabs and line breaks are blanks",
       {{"", "Fijo", "\t\tA\tB\r\n", 1}, {kLines, kDetail, "Dice que contiene", 2}},
       [](CfdTest& t) { t.GoodsLine(1, "\r\nSacos\t\tde\n cal ", "1", 0, "1"); }, "||A B|Sacos de cal||"},
      {"an entity typed is text", {{"", "Fijo", "Juan &amp; Hijos", 1}}, {}, "||Juan &amp; Hijos||"},
      {"tax ids keep their Ñ and & ; other values lose the Ñ",
       {{"", "Empresa", "Reg.Fed.Contr.", 1}, {"", "Fijo", "Ñ&A", 2}}, {}, "||TÑA0101011|N&A||"},
      {"a sales concept's description is normalised", {{kLines, kDetail, "Cantidad", 1}},
       [](CfdTest& t) { t.ConceptAmount(1, "  Flete\t y  Maniobras ", "1500"); },
       "||1|SER|Flete y Maniobras|1500.00|1500.00||"},
      {"amounts with the places of their fields; an optional zero amount is left out",
       {{"", "Maestro de Documentos", "I.V.A.", 1}, {"", "Maestro de Documentos", "Descuento", 2, "Opcional"},
        {"", "Maestro de Documentos", "Total", 3}, {"", "Maestro de Documentos", "Descuento", 4}},
       [](CfdTest&) {
         // "40" comes out as 40.00 and "1750.5" as 1750.50, from the two places of the field. The
         // discount stays unset: its optional row vanishes, its required one gives 0.00.
         MDOC.KVL02824 = Decimal<11, 2>("40");
         MDOC.KVL02825 = Decimal<11, 2>("1750.5");
       },
       "||40.00|1750.50|0.00||"},
      {"two goods lines by two line rows",
       {{"", "Fijo", "A", 1}, {kLines, kDetail, "Cantidad", 2}, {kLines, kDetail, "Dice que contiene", 3},
        {"", "Fijo", "B", 4}},
       twoGoods, "||A|3.000|Cemento|2.500|Cal|B||"},
      {"line rows after the lines add nothing",
       {{kLines, kDetail, "Renglón", 1}, {"", "Fijo", "A", 2}, {kLines, kDetail, "Cantidad", 3}}, twoGoods,
       "||1|3.000|2|2.500|A||"},
      {"a line row at position 0 gives no value",
       {{kLines, kDetail, "Renglón", 1}, {kLines, kDetail, "Cantidad", 0}}, twoGoods, "||1|2||"},
      {"optional line values left out, required ones kept",
       {{kLines, kDetail, "Embalaje", 1, "Opcional"}, {kLines, kDetail, "Peso en Kgs.", 2, "Opcional"},
        {kLines, kDetail, "Volumen", 3}},
       twoGoods, "||Saco|0.000|0.000||"},
      {"fixed line values follow the freight",
       {{kLines, "Fijo", "Flete", 1}, {kLines, kDetail, "Dice que contiene", 2}},
       [](CfdTest& t) {
         // This line has a freight of 1000, so the fixed row gives its text and the contents after
         // it gain quantity and packing: 3 Saco Cemento.
         t.GoodsLine(1, "Cemento", "3", 1, "1000");
         // Without freight the required fixed row gives 0, and the contents stay plain: Cal.
         t.GoodsLine(2, "Cal", "0", 0, "0");
       },
       "||Flete|3 Saco Cemento|0|Cal||"},
      {"an empty goods line is no line: the item lines are used",
       {{kLines, kDetail, "Descripción", 1}, {kLines, kDetail, "Precio Unitario", 2}},
       [](CfdTest& t) {
         // Neither text nor quantity nor freight, so this line does not count and the item line
         // below is used. Its price 10.125 is rounded to 10.13.
         t.GoodsLine(1, "", "0", 0, "0");
         t.ItemLine(1, "Filtro", "2", "10.125", "20.25");
       },
       "||Filtro|10.13||"},
      {"goods lines win over item lines", {{kLines, kDetail, "Descripción", 1}, {kLines, kDetail, "Renglón", 2}},
       [](CfdTest& t) {
         // A quantity of 1 is enough to make this a line even without a text, and then the item
         // line is ignored.
         t.GoodsLine(7, "", "1", 0, "0");
         t.ItemLine(1, "Filtro", "2", "10.125", "20.25");
       },
       "||7||"},
      {"a sales concept alone", {{kLines, kDetail, "Cantidad", 1}}, flete, "||1|SER|Flete|1500.00|1500.00||"},
      {"lines, then concepts, then the discount",
       {{kLines, kDetail, "Dice que contiene", 1}},
       [](CfdTest& t) {
         t.GoodsLine(1, "Cemento", "3", 1, "1000");
         // Concept 2 goes in before concept 1 and also comes out first: the entries follow the
         // order of insertion, not the concept's number.
         t.ConceptAmount(2, "Maniobras", "300.5");
         t.ConceptAmount(1, "Flete", "1500");
         // The discount becomes one more entry after the concepts, with quantity 1 and the amount
         // negative, -200.00 as price and as total.
         MDOC.KVL02822 = Decimal<11, 2>("200");
       },
       "||Cemento|1|SER|Maniobras|300.50|300.50|1|SER|Flete|1500.00|1500.00|1|DESC|DESCUENTO PROPORCIONAL DEL "
       "FLETE|-200.00|-200.00||"},
      {"no discount entry with a discount percentage",
       {{"", "Fijo", "A", 1}, {kLines, kDetail, "Cantidad", 2}},
       [](CfdTest& t) {
         MDOC.KVL02822 = Decimal<11, 2>("200");
         // A percentage beside the amount suppresses the discount entry. With no line and no
         // concept either, the line row leaves one empty field after A, hence ||A|||.
         MDOC.KVL02814 = Decimal<5, 2>("5");
       },
       "||A|||"},
      {"a concept row whose concept is gone gives no entry",
       {{"", "Fijo", "A", 1}, {kLines, kDetail, "Cantidad", 2}},
       [](CfdTest& t) {
         t.ConceptAmount(1, "Flete", "1500");
         // The amount of the concept stays in its table while the concept itself goes, so the
         // lookup finds nothing and no entry is written.
         t.Empty(Access::KVL02200);
       },
       "||A|||"},
      {"no lines: every line row is an empty field",
       {{"", "Fijo", "A", 1}, {kLines, kDetail, "Cantidad", 2}, {kLines, kDetail, "Renglón", 3}, {"", "Fijo", "B", 4}},
       {}, "||A|||B||"},
  };
  for (const Case& c : cases) {
    Restart();
    // Rows go in as the case lists them, which need not be by position; the case with 15, 2.0 and
    // A relies on this to show that the position decides.
    for (const Row& r : c.rows) Design(r.node, r.source, r.value, r.position, r.use);
    // Most cases need no lines and leave the function empty; calling an empty std::function would
    // throw.
    if (c.document) c.document(*this);
    EXPECT_EQ(cfd::OriginalString(), c.expected) << c.what;
  }
}

// Joins 250 lines between two fixed values, to show that the length of the string has no limit
// near 10000 characters.
TEST_F(OriginalStringTest, ALongStringIsKeptWhole) {
  PositionDocument();
  Design("", "Fijo", "Inicio", 1);
  Design(kLines, kDetail, "Dice que contiene", 2);
  Design("", "Fijo", "Fin", 3);
  std::string expected = "||Inicio";
  const std::string contents(48, 'x');
  for (ULONG line = 1; line <= 250; ++line) {
    const std::string text = std::to_string(line) + contents;
    GoodsLine(line, text.c_str(), "1", 0, "1");
    expected += "|" + text.substr(0, 50);
  }
  expected += "|Fin||";
  const std::string got = cfd::OriginalString();
  // Guards the test itself: with shorter texts or fewer lines the comparison below would still
  // pass but prove little. The lines as built give 12755 characters.
  EXPECT_GT(got.size(), 10000u);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace kvl::test
