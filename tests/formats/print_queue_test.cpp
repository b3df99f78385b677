// The print queue on small documents: how many rows a document gets and
// what each shows (lines, concept slots, fillers, seal slices) in both
// modes and with every with-amounts flag; the document-wide values from
// headers, client, consignee, waybill data and electronic data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "formats/print_fixture.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/units.h"

namespace kvl::test::print_queue_test {
namespace {

using formats::DocumentValues;

std::string Amount(const formats::Amount& a) { return a.ToString(); }

class PrintQueueTest : public PrintTest {
 protected:
  // States 1 (with its abbreviation) and 2 (without); cities 10 and 12 of
  // state 1, 11 of state 2.
  void Places() {
    // State 2 has no abbreviation, so texts that would show one fall back to its name:
    // "Guadalajara, JAL" but "Monterrey, Nuevo León".
    State(1, "Jalisco", "JAL");
    State(2, "Nuevo León", "");
    City(10, "Guadalajara", 1);
    City(11, "Monterrey", 2);
    City(12, "Zapopan", 1);
  }
  // Concepts 1 to 8 named by id; the type allows eight others (11 to 18)
  // whose amounts on folio 1 are 10, 20, ... 80.
  void EightConcepts() {
    // Concepts 1 to 8 are in the catalog but not allowed for the type, so their names must not
    // turn up in the rows. The eight allowed amounts add up to 360.
    for (ULONG id = 1; id <= 8; ++id) Concept(id, ("Concepto " + std::to_string(id)).c_str());
    for (ULONG id = 11; id <= 18; ++id) {
      Concept(id, ("Extra " + std::to_string(id)).c_str());
      Allowed(id);
      ConceptAmount(1, id, std::to_string((id - 10) * 10).c_str());
    }
  }
};

// Rows 1, 2, 7 and 9 are the telling ones: the freight, the first concept, the slot that collects
// the concepts from the sixth on, and the last row of the minimum of nine.
struct RowsCase {
  const char* name;
  bool waybill;
  int lines;
  BYTE tarifas;
  const char* firstLineAmount;
  std::size_t rows;
  // Expected (concept, amount) of rows 1, 2, 7 and 9.
  const char *c1, *a1, *c2, *a2, *c7, *a7, *c9, *a9;
};

// In waybill mode row 1 shows the freight, 1000 less the discount of 100, and not the 500 of the
// goods line; that line's amount only decides whether "FLETE" is named. Concept k goes to row k +
// 1, so row 7 holds 60 + 70 + 80 = 210 and row 9 keeps its label with zero. Once lines reach rows
// 7 and 9, their own amounts replace the concepts there. Workshop lines show their amounts from
// row 1 on.
TEST_F(PrintQueueTest, RowsOfADocumentByLinesModeAndFlag) {
  EightConcepts();
  Document(1);
  const RowsCase cases[] = {
      {"three lines, flag 1", true, 3, 1, "500", 9, "FLETE", "900.00", "Extra 11", "10.00", "Extra 16", "210.00",
       "Extra 18", "0.00"},
      {"three lines, flag 2", true, 3, 2, "500", 9, "FLETE", "0.00", "Extra 11", "10.00", "Extra 16", "210.00",
       "Extra 18", "0.00"},
      {"three lines, flag 0", true, 3, 0, "500", 9, "FLETE", "0.00", "Extra 11", "0.00", "Extra 16", "0.00",
       "Extra 18", "0.00"},
      {"first line without amount", true, 3, 1, "0", 9, "", "0.00", "Extra 11", "10.00", "Extra 16", "210.00",
       "Extra 18", "0.00"},
      {"nine lines", true, 9, 1, "500", 9, "FLETE", "900.00", "Extra 11", "10.00", "", "7.00", "", "9.00"},
      {"twelve lines", true, 12, 1, "500", 12, "FLETE", "900.00", "Extra 11", "10.00", "", "7.00", "", "9.00"},
      {"workshop, two lines", false, 2, 1, "", 9, "", "100.00", "", "200.00", "Extra 16", "210.00", "Extra 18",
       "0.00"},
      {"workshop, twelve lines", false, 12, 1, "", 12, "", "100.00", "", "200.00", "", "700.00", "", "900.00"},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    GLO.SIS[3] = c.waybill ? 1 : 0;
    // Both line tables are emptied because every case stores its lines under folio 1 again,
    // numbered from 1, and the mode may have changed. The concepts and the document are the same
    // for all cases and stay.
    Empty(Access::KVL02910);
    Empty(Access::KVL02900);
    if (c.waybill) GoodsLines(1, c.lines, c.firstLineAmount);
    else ItemLines(1, c.lines);
    queue.Clear();
    ASSERT_TRUE(Fill(1, c.tarifas));
    // The count is asserted before any row is read, since the checks below index rows up to 9.
    ASSERT_EQ(queue.rows.Records(), c.rows);
    const std::pair<std::size_t, std::pair<const char*, const char*>> checks[] = {
        {1, {c.c1, c.a1}}, {2, {c.c2, c.a2}}, {7, {c.c7, c.a7}}, {9, {c.c9, c.a9}}};
    for (const auto& [row, want] : checks) {
      EXPECT_EQ(text::Clipped(Row(row).QCONCEPTO), want.first) << "row " << row;
      EXPECT_EQ(Amount(Row(row).QIMPORTE), want.second) << "row " << row;
    }
    // Line fields only on line rows.
    const std::size_t lines = static_cast<std::size_t>(c.lines);
    // With three lines, rows 1 to 3 have a description and rows 4 to 9, present only to fill the
    // form, have none.
    for (std::size_t row = 1; row <= queue.rows.Records(); ++row)
      EXPECT_EQ(Row(row).QDESCRIPCION.Blank(), row > lines) << "row " << row;
  }
}

// The charges are the eight concepts, 10 + 20 + ... + 80 = 360, and QSUBCARTA is 900 + 360 = 1260.
// The total stays the stored 1044 and is not worked out again from these. Flag 3 differs from flag
// 1 only in hiding the withholding. Flag 0 clears every amount, the rate and the words, while the
// payment terms remain.
TEST_F(PrintQueueTest, DocumentAmountsFollowTheFlag) {
  EightConcepts();
  // A due date 30 days after the document's makes it a credit sale; equal dates would print
  // "CONTADO".
  Document(1, [](KVL02800& r) { r.KVL02806 = kDate + 30; });
  Waybill(1, [](KVL02830& r) { r.KVL02846 = Decimal<11, 2>("40"); });
  GoodsLines(1, 1);
  struct Case {
    BYTE tarifas;
    const char *subtotal, *charges, *subcarta, *vat, *total, *withholding;
    ULONG vatRate;
    bool words;
  } cases[] = {
      {1, "900.00", "360.00", "1260.00", "144.00", "1044.00", "40.00", 11, true},
      {3, "900.00", "360.00", "1260.00", "144.00", "1044.00", "0.00", 11, true},
      {0, "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.tarifas));
    // Fill appends, so without this Row(1) would still be the first case's row.
    queue.Clear();
    ASSERT_TRUE(Fill(1, c.tarifas));
    const DocumentValues& q = Row(1).Document();
    EXPECT_EQ(Amount(q.QSUBTOTAL), c.subtotal);
    EXPECT_EQ(Amount(q.QOCARGOS), c.charges);
    EXPECT_EQ(Amount(q.QSUBCARTA), c.subcarta);
    EXPECT_EQ(Amount(q.QIVA), c.vat);
    EXPECT_EQ(Amount(q.QTOTAL), c.total);
    EXPECT_EQ(Amount(q.QRETENCION), c.withholding);
    EXPECT_EQ(q.QPIVA, c.vatRate);  // 144 / 1260 rounded
    EXPECT_EQ(text::Clipped(q.QCANTLETRA), c.words ? "( UN MIL CUARENTA Y CUATRO PESOS 00/100 M.N. )" : "");
    EXPECT_EQ(text::Clipped(q.QCONDICIONES), "CREDITO 30 DIAS");
  }
}

TEST_F(PrintQueueTest, ConceptsBeyondTheTwentySlotsStayOutOfThem) {
  // Ids above 20 label nothing; 22 allowed concepts fill the 20 labels and
  // add every amount from the sixth on into slot 6.
  for (ULONG id = 1; id <= 22; ++id) {
    Concept(id + 20, ("Alto " + std::to_string(id + 20)).c_str());
    Allowed(id + 20);
    ConceptAmount(1, id + 20, "1");
  }
  Document(1);
  ASSERT_TRUE(Fill(1, 1));
  ASSERT_EQ(queue.rows.Records(), 9u);
  EXPECT_EQ(Amount(Row(1).Document().QOCARGOS), "22.00");
  EXPECT_EQ(text::Clipped(Row(7).QCONCEPTO), "Alto 26");
  EXPECT_EQ(Amount(Row(7).QIMPORTE), "17.00");
  EXPECT_EQ(text::Clipped(Row(9).QCONCEPTO), "Alto 28");
  EXPECT_EQ(Amount(Row(9).QIMPORTE), "0.00");
}

// Row n shows the concept with id n. Id 4 belongs to the type without an amount and is listed with
// 0.00; id 5 does not belong and is absent. Flag 0 hides the amounts but keeps the names.
TEST_F(PrintQueueTest, TheChargeColumnListsTheConceptsOfTheTypeOnceEach) {
  // Ids 2 to 4 belong to the type, 5 to another; 4 and 5 carry no amount.
  const char* names[] = {"FLETE", "Maniobras", "Seguro", "Estadías", "Refacciones"};
  for (ULONG id = 1; id <= 5; ++id) Concept(id, names[id - 1]);
  for (ULONG id : {2, 3, 4}) Allowed(id);
  ConceptAmount(1, 2, "350");
  ConceptAmount(1, 3, "120.50");
  Document(1);
  GoodsLines(1, 1);
  struct Case {
    BYTE tarifas;
    const char* amounts[3];
  } cases[] = {{1, {"350.00", "120.50", "0.00"}}, {0, {"0.00", "0.00", "0.00"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.tarifas));
    queue.Clear();
    ASSERT_TRUE(Fill(1, c.tarifas));
    ASSERT_EQ(queue.rows.Records(), 9u);
    for (std::size_t row = 2; row <= 4; ++row) {
      EXPECT_EQ(text::Clipped(Row(row).QCONCEPTO), names[row - 1]) << "row " << row;
      EXPECT_EQ(Amount(Row(row).QIMPORTE), c.amounts[row - 2]) << "row " << row;
    }
    // The column stops after the type's three concepts, so a name here would be a repeated or
    // foreign one.
    for (std::size_t row = 5; row <= 9; ++row) {
      EXPECT_EQ(text::Clipped(Row(row).QCONCEPTO), "") << "row " << row;
      EXPECT_EQ(Amount(Row(row).QIMPORTE), "0.00") << "row " << row;
    }
  }
}

// Concept 5 is charged though the type does not list it, so it takes the first row after the
// type's own: row 3 when the type has none, row 4 when it has two. Concept 4, outside the type and
// with amount zero, gets no row. The charges are 350 + 250 = 600 and the subtotal 900 + 600 =
// 1500. With flag 0 the added concept loses its row, while the type's concepts stay listed with
// zeros.
TEST_F(PrintQueueTest, ChargesOfConceptsOutsideTheTypeFollowItsConceptsAndAddToTheFigures) {
  // The type lists 2 and 3; the clerk added 5 and 4 besides (4 without an
  // amount) and the document's freight is 900.
  const char* names[] = {"FLETE", "Maniobras", "Seguro", "Estadías", "Refacciones"};
  for (ULONG id = 1; id <= 5; ++id) Concept(id, names[id - 1]);
  struct Case {
    const char* name;
    bool typeConcepts;
    BYTE tarifas;
    // Rows 2 to 5: concept and amount; then the other charges and subtotal.
    const char *c2, *a2, *c3, *a3, *c4, *a4, *c5, *a5, *charges, *subcarta;
  } cases[] = {
      {"type without concepts", false, 1, "Maniobras", "350.00", "Refacciones", "250.00", "", "0.00", "", "0.00",
       "600.00", "1500.00"},
      {"type with concepts", true, 1, "Maniobras", "350.00", "Seguro", "0.00", "Refacciones", "250.00", "", "0.00",
       "600.00", "1500.00"},
      {"without amounts", true, 0, "Maniobras", "0.00", "Seguro", "0.00", "", "0.00", "", "0.00", "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The type's concepts differ between cases and the other rows are stored again under the same
    // keys, so all four tables start empty. The catalog of concepts is shared and left alone.
    for (const AccessRef* table : {&Access::KVL02110, &Access::KVL02820, &Access::KVL02800, &Access::KVL02910})
      Empty(*table);
    if (c.typeConcepts)
      for (ULONG id : {2, 3}) Allowed(id);
    ConceptAmount(1, 2, "350");
    ConceptAmount(1, 4, "0");
    ConceptAmount(1, 5, "250");
    Document(1);
    GoodsLines(1, 1);
    queue.Clear();
    ASSERT_TRUE(Fill(1, c.tarifas));
    // The expectations start at row 2, hence the index row - 2.
    const std::pair<const char*, const char*> rows[] = {{c.c2, c.a2}, {c.c3, c.a3}, {c.c4, c.a4}, {c.c5, c.a5}};
    for (std::size_t row = 2; row <= 5; ++row) {
      EXPECT_EQ(text::Clipped(Row(row).QCONCEPTO), rows[row - 2].first) << "row " << row;
      EXPECT_EQ(Amount(Row(row).QIMPORTE), rows[row - 2].second) << "row " << row;
    }
    EXPECT_EQ(Amount(Row(1).Document().QOCARGOS), c.charges);
    EXPECT_EQ(Amount(Row(1).Document().QSUBCARTA), c.subcarta);
  }
}

// The number decides whether there is a telephone part at all: an area code without one prints
// nothing. A number without an area code drops only the brackets. The tax id is printed in every
// case.
TEST_F(PrintQueueTest, TheCompanyTelephoneLinePrintsOnlyTheNumbersItHas) {
  struct Case {
    LONG area, number;
    const char* line;
  } cases[] = {
      {55, 55123456, "TEL.: ( 55) 55-12-34-56, R.F.C.: TUN-010101-AB1"},
      {0, 55123456, "TEL.: 55-12-34-56, R.F.C.: TUN-010101-AB1"},
      {0, 0, "R.F.C.: TUN-010101-AB1"},
      {55, 0, "R.F.C.: TUN-010101-AB1"},
  };
  Document(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FileManager& companies = *Access::KVL00000;
    ASSERT_EQ(companies.Open(), Level::Benign);
    // Set and TryNext read the single company row SetUp stored into KAVREL; Update then writes it
    // back with only the two telephone fields changed.
    ASSERT_EQ(companies.Set(), Level::Benign);
    ASSERT_EQ(companies.TryNext(), Level::Benign);
    KAVREL.KVL00007 = Decimal<5, 0>(std::to_string(c.area));
    KAVREL.KVL00008 = c.number;
    ASSERT_EQ(companies.Update(), Level::Benign);
    companies.Close();
    queue.Clear();
    ASSERT_TRUE(Fill(1, 1));
    EXPECT_EQ(text::Clipped(queue.ENCAB[3]), c.line);
  }
}

// The postal code is padded to five digits, 6600 as 06600, and at zero its dash goes too. The
// interior keeps its dash even without a street number, which gives "-B".
TEST_F(PrintQueueTest, TheCompanyAddressLinesPrintOnlyThePartsItHas) {
  struct Case {
    ULONG number;
    const char* interior;
    ULONG postalCode;
    const char *line1, *line2;
  } cases[] = {
      {120, "B", 6600, "Av. Juárez 120-B Centro", "06600 - Cuauhtémoc México CDMX México"},
      {120, "", 0, "Av. Juárez 120 Centro", "Cuauhtémoc México CDMX México"},
      {0, "", 6600, "Av. Juárez Centro", "06600 - Cuauhtémoc México CDMX México"},
      {0, "B", 0, "Av. Juárez -B Centro", "Cuauhtémoc México CDMX México"},
  };
  Document(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    FileManager& companies = *Access::KVL00000;
    ASSERT_EQ(companies.Open(), Level::Benign);
    ASSERT_EQ(companies.Set(), Level::Benign);
    ASSERT_EQ(companies.TryNext(), Level::Benign);
    // All three fields are set in every case because the row keeps what the case before wrote.
    KAVREL.KVL00034 = c.number;
    KAVREL.KVL00035 = c.interior;
    KAVREL.KVL00039 = c.postalCode;
    ASSERT_EQ(companies.Update(), Level::Benign);
    companies.Close();
    queue.Clear();
    ASSERT_TRUE(Fill(1, 1));
    EXPECT_EQ(text::Clipped(queue.ENCAB[1]), c.line1);
    EXPECT_EQ(text::Clipped(queue.ENCAB[2]), c.line2);
  }
}

// A missing catalog entry costs only the name: the concept keeps its row and its amount of 12.50.
TEST_F(PrintQueueTest, AnAllowedConceptMissingFromTheCatalogIsNamedUndefined) {
  Allowed(5);
  ConceptAmount(1, 5, "12.50");
  Document(1);
  ASSERT_TRUE(Fill(1, 1));
  EXPECT_EQ(text::Clipped(Row(2).QCONCEPTO), "*** NO DEFINIDO");
  EXPECT_EQ(Amount(Row(2).QIMPORTE), "12.50");
}

// The expected rows are the usual 9, a heading, the slices of the original string, a second
// heading and the slices of the seal. A text of length L takes L / n + 1 slices, so 450 in slices
// of 200 takes 3 and a seal of exactly 200 takes 2, the last one blank.
struct SealCase {
  bool waybill;
  std::size_t original, seal;  // lengths; 0 original: no electronic data
  std::size_t rows;
};

// The slices are put together again and compared with the stored texts, so a lost, repeated or
// swapped piece fails the test. Waybills are read from QCADENA2 in slices of 200, workshop
// documents from QCADENACARTA in slices of 160.
TEST_F(PrintQueueTest, SealRowsSliceTheOriginalStringAndTheSeal) {
  Document(1);
  const SealCase cases[] = {
      {true, 0, 0, 9},
      {true, 400, 30, 9 + 1 + 3 + 1 + 1},  // an exact multiple of 200 ends with a blank slice
      {true, 450, 200, 9 + 1 + 3 + 1 + 2},
      {false, 320, 161, 9 + 1 + 3 + 1 + 2},  // slices of 160
      {false, 100, 0, 9},  // a string without a seal: not sealed, no seal rows
  };
  for (const SealCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.original) + (c.waybill ? " waybill" : " workshop"));
    GLO.SIS[3] = c.waybill ? 1 : 0;
    Empty(Access::KVL02860);
    std::string original, seal;
    // The letters run through the alphabet, and neither 200 nor 160 is a multiple of 26, so
    // neighbouring full slices differ. The seal uses capitals to tell the two texts apart, and
    // with no blanks in either, clipping a slice loses nothing.
    for (std::size_t i = 0; i < c.original; ++i) original += static_cast<char>('a' + i % 26);
    for (std::size_t i = 0; i < c.seal; ++i) seal += static_cast<char>('A' + i % 26);
    if (c.original) Invoice(1, original, seal);
    queue.Clear();
    ASSERT_TRUE(Fill(1, 1));
    ASSERT_EQ(queue.rows.Records(), c.rows);
    // Without both texts the document counts as unsealed, so not even the headings may appear.
    if (!c.original || !c.seal) {
      for (std::size_t row = 1; row <= c.rows; ++row)
        EXPECT_EQ(c.waybill ? text::Clipped(Row(row).QCADENA2) : text::Clipped(Row(row).QCADENACARTA), "") << row;
      continue;
    }
    const std::size_t n = c.waybill ? 200 : 160;
    auto slice = [&](std::size_t row) {
      return c.waybill ? text::Clipped(Row(row).QCADENA2) : text::Clipped(Row(row).QCADENACARTA);
    };
    // Row 9 is the last ordinary row and carries no slice; the heading follows directly in row 10.
    EXPECT_EQ(slice(9), "");
    EXPECT_EQ(slice(10), "CADENA ORIGINAL");
    std::string joined;
    std::size_t row = 11;
    for (; slice(row) != "SELLO DIGITAL"; ++row) {
      joined += slice(row);
      EXPECT_TRUE(Row(row).QDESCRIPCION.Blank());
      EXPECT_TRUE(Row(row).QIMPORTE.IsZero());
    }
    // For 450 characters the slices fill rows 11 to 13 and the loop stops on the heading in row
    // 14, so row - 11 is 3.
    EXPECT_EQ(row - 11, c.original / n + 1);
    EXPECT_EQ(joined, original);
    std::string sealJoined;
    // The increment first steps over the heading, so only pieces of the seal are joined.
    for (++row; row <= c.rows; ++row) sealJoined += slice(row);
    EXPECT_EQ(sealJoined, seal);
    // Every row of the document shares the one copy of its values.
    EXPECT_EQ(Row(1).Document().QCADENA, original);
    for (std::size_t r = 2; r <= c.rows; ++r) EXPECT_EQ(&Row(r).Document(), &Row(1).Document()) << "row " << r;
  }
}

struct PlaceCase {
  const char* name;
  bool clientHeader, origin, destination;
  const char *cd, *edo;
  ULONG cp;
  const char *tel, *cdedocp;
};

// Client, origin and destination write the same fields in that order, so with all of them present
// the destination's values remain. The origin replaces city, state and telephone but not QCP,
// which stays at the client's 6600 while 44100 goes to QORIGENCP. The client alone shows the
// state's full name, "Jalisco", where the origin shows "JAL".
TEST_F(PrintQueueTest, SharedPlaceFieldsEndWithTheLastPartThatWritesThem) {
  Places();
  // SetUp already stored client 20, so this only adds its city and state; the name "Cliente 20"
  // and the postal code 6600 come from there.
  Client(20, [](KVL00100& r) {
    r.KVL00109 = 12;
    r.KVL00110 = 1;
  });
  Add(Access::KVL00110, ECTE, [](KVL00110& r) {
    r.KVL00111 = 20;
    r.KVL00113 = 33;
    r.KVL00114 = 1234567;
  });
  const PlaceCase cases[] = {
      {"client only", false, false, false, "Zapopan", "Jalisco", 6600, "TEL. ( 33)  123-4567", "06600-Zapopan, Jalisco"},
      {"origin", false, true, false, "Guadalajara", "JAL", 6600, "3311", "06600-Guadalajara, JAL"},
      {"destination", false, false, true, "Monterrey", "Nuevo León", 64000, "8122", "64000-Monterrey, Nuevo León"},
      {"both", true, true, true, "Monterrey", "Nuevo León", 64000, "8122", "64000-Monterrey, Nuevo León"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case stores folio 1 again with other headers, and one left over from the case before
    // would still write its fields. Places and client are shared.
    Empty(Access::KVL02800);
    Empty(Access::KVL02840);
    Document(1);
    if (c.clientHeader)
      Header(1, "Cliente", [](KVL02840& r) {
        r.KVL02844 = "Cliente del encabezado";
        r.KVL02847 = 12;
        r.KVL02849 = 45000;
      });
    if (c.origin)
      Header(1, "Origen", [](KVL02840& r) {
        r.KVL02844 = "Remitente";
        r.KVL02846 = "Col. Americana";
        r.KVL02847 = 10;
        r.KVL02848 = 1;
        r.KVL02849 = 44100;
        r.KVL02850 = 3311;
        r.KVL02858 = 10;
      });
    if (c.destination)
      Header(1, "Destino", [](KVL02840& r) {
        r.KVL02844 = "Destinatario";
        r.KVL02847 = 11;
        r.KVL02848 = 2;
        r.KVL02849 = 64000;
        r.KVL02850 = 8122;
        r.KVL02858 = 11;
      });
    queue.Clear();
    ASSERT_TRUE(Fill(1, 1));
    const DocumentValues& q = Row(1).Document();
    EXPECT_EQ(text::Clipped(q.QCD), c.cd);
    EXPECT_EQ(text::Clipped(q.QEDO), c.edo);
    EXPECT_EQ(q.QCP, c.cp);
    EXPECT_EQ(text::Clipped(q.QTEL), c.tel);
    EXPECT_EQ(text::Clipped(q.QCDEDOCP), c.cdedocp);
    // The client header replaces the name only; the number in brackets is still the document's
    // client.
    EXPECT_EQ(text::Clipped(q.QNOMCLI), c.clientHeader ? "(     20 ) Cliente del encabezado" : "(     20 ) Cliente 20");
    if (c.origin) {
      EXPECT_EQ(text::Clipped(q.QORIGENCOLONIA), "Col. Americana, Guadalajara, JAL C.P. 44100");
      EXPECT_EQ(text::Clipped(q.QORIGEN), "Guadalajara, JAL");
      EXPECT_EQ(text::Clipped(q.QORIGENCP), "44100");
    }
    if (c.destination) {
      EXPECT_EQ(text::Clipped(q.QDESTINO), "Monterrey, Nuevo León");
    }
  }
}

// Client 99 is not stored, so the first Fill returns false and must leave no row behind. The same
// document passes once it has a "Cliente" header, and its number 99 is still printed beside the
// header's name.
TEST_F(PrintQueueTest, ADocumentWithoutClientHeaderOrClientIsDropped) {
  Document(1, [](KVL02800& r) { r.KVL02803 = 99; });
  EXPECT_FALSE(Fill(1, 1));
  EXPECT_EQ(queue.rows.Records(), 0u);
  // A "Cliente" header stands in for the missing client.
  Header(1, "Cliente", [](KVL02840& r) { r.KVL02844 = "Público en general"; });
  EXPECT_TRUE(Fill(1, 1));
  EXPECT_EQ(text::Clipped(Row(1).Document().QNOMCLI), "(     99 ) Público en general");
}

TEST_F(PrintQueueTest, TextsKeptUnderOneReadLockGiveEveryDocumentItsOwnCatalogTexts) {
  // Four documents sharing some cities, states, clients and concepts and
  // missing others, filled with the catalog texts kept and read every time:
  // every row the same.
  Places();
  City(13, "Sin estado", 3);
  Concept(1, "Flete");
  Concept(2, "Maniobras");
  Allowed(1);
  Allowed(2);
  Allowed(3);  // not in the catalog
  Client(21, [](KVL00100& r) { r.KVL00102 = "Cliente 21"; });
  // The two telephones differ in the last digit, 1000020 and 1000021, so a text kept for one
  // client and given to the other would show.
  for (ULONG client : {20u, 21u})
    Add(Access::KVL00110, ECTE, [&](KVL00110& r) {
      r.KVL00111 = client;
      r.KVL00113 = 33;
      r.KVL00114 = 1000000 + client;
    });
  struct Doc {
    ULONG folio, client, origin, originState, destination, destinationState;
  };
  // Folios 1 and 3 agree in everything looked up, so the second can be served from kept texts.
  // Folio 2 names city 99, which is not stored; folio 4 has a city whose state 3 is missing and a
  // destination with state 0. Failed lookups are thus compared as well.
  const Doc docs[] = {{1, 20, 10, 1, 11, 2}, {2, 21, 12, 1, 99, 2}, {3, 20, 10, 1, 11, 2}, {4, 21, 13, 3, 12, 0}};
  for (const Doc& d : docs) {
    Document(d.folio, [&](KVL02800& r) { r.KVL02803 = d.client; });
    ConceptAmount(d.folio, 1, std::to_string(d.folio * 10).c_str());
    for (const auto& [kind, city, state] : {std::tuple{"Origen", d.origin, d.originState},
                                           std::tuple{"Destino", d.destination, d.destinationState}})
      Header(d.folio, kind, [&](KVL02840& r) {
        r.KVL02844 = kind;
        r.KVL02847 = city;
        r.KVL02848 = state;
        r.KVL02858 = city;
      });
  }
  // Flattens the queue into one string per row so that two complete runs can be compared at once.
  // The texts are switched to being kept after the queue is cleared and before the first document
  // is added.
  const auto fill = [&](bool keep) {
    queue.Clear();
    if (keep) formats::KeepLookups(queue);
    std::vector<std::string> rows;
    for (const Doc& d : docs) EXPECT_TRUE(Fill(d.folio, 1)) << d.folio;
    for (const formats::QFACTURA& r : queue.rows.Rows()) {
      const DocumentValues& v = r.Document();
      // The folio leads the string, which lets a row be picked by its document with the prefix
      // "2|".
      std::string row = std::to_string(r.QFOLIO) + "|" + text::Clipped(r.QCONCEPTO) + "|" + Amount(r.QIMPORTE);
      for (std::string_view field : {v.QCD.View(), v.QEDO.View(), v.QTEL.View(), v.QCDEDOCP.View(), v.QORIGEN.View(),
                                     v.QDESTINO.View(), v.QORIGENCOLONIA.View(), v.QDESTINOCOLONIA.View(),
                                     v.QNOMCLI.View(), v.QAGENTE.View(), v.QNOMBREDOC.View()})
        row += "|" + text::Clipped(field);
      rows.push_back(row);
    }
    return rows;
  };
  // The run that reads the catalogs every time comes first and gives the expected rows.
  const std::vector<std::string> read = fill(false), kept = fill(true);
  EXPECT_EQ(kept, read);
  // Two empty results would be equal too, so the comparison counts only if there are rows. The
  // search below then makes sure that folio 2 really shows its own origin, Zapopan, and not the
  // Guadalajara of its neighbours.
  ASSERT_FALSE(read.empty());
  EXPECT_NE(std::find_if(read.begin(), read.end(),
                         [](const std::string& r) { return r.rfind("2|", 0) == 0 && r.find("|Zapopan, JAL|") != std::string::npos; }),
            read.end());
}

// Unit, trailer and driver are stored under ids 5, 8 and 3, and the waybill refers to them by
// these, so each expected text proves one lookup. The waybill names no second trailer, and its
// fields stay blank.
TEST_F(PrintQueueTest, IssuerLinesAndWaybillData) {
  Add(Access::KVL03210, UNI, [](KVL03210& r) {
    r.KVL03211 = 5;
    r.KVL03212 = "T-105";
    r.KVL03214 = 2019;
    r.KVL03215 = "Kenworth T680";
    r.KVL03217 = "ABC1234";
  });
  Add(Access::KVL03310, REM, [](KVL03310& r) {
    r.KVL03311 = 8;
    r.KVL03312 = "R-8";
    r.KVL03313 = "REM0008";
  });
  Add(Access::KVL03600, TOPE, [](KVL03600& r) {
    r.KVL03601 = 3;
    r.KVL03402 = "Juan Pérez López";
  });
  Document(1, [](KVL02800& r) { r.KVL02820 = "Entregar   en andén 4 antes de las nueve de la mañana sin falta"; });
  Waybill(1, [](KVL02830& r) {
    r.KVL02838 = 5;
    r.KVL02839 = 8;
    r.KVL02843 = 3;
    r.KVL02842 = "Dolly 7";
    r.KVL02837 = Decimal<11, 2>("250");
  });
  ASSERT_TRUE(Fill(1, 1));
  const DocumentValues& q = Row(1).Document();
  EXPECT_EQ(text::Clipped(queue.ENCAB[1]), "Av. Juárez 120-B Centro");
  EXPECT_EQ(text::Clipped(queue.ENCAB[2]), "06600 - Cuauhtémoc México CDMX México");
  EXPECT_EQ(text::Clipped(queue.ENCAB[3]), "TEL.: ( 55) 55-12-34-56, R.F.C.: TUN-010101-AB1");
  EXPECT_TRUE(queue.ENCAB[4].Blank());
  EXPECT_EQ(text::Clipped(q.QEXPEDICION), "México CDMX");
  EXPECT_EQ(text::Clipped(q.QUNIDAD), "T-105");
  // The field holds ten characters, so "Kenworth T680" is cut.
  EXPECT_EQ(text::Clipped(q.QMARCA), "Kenworth T");
  EXPECT_EQ(text::Clipped(q.QMODELO), "2019");
  EXPECT_EQ(text::Clipped(q.QPLACA1), "REM0008");
  EXPECT_TRUE(q.QREMOLQUE2.Blank());
  EXPECT_TRUE(q.QPLACA2.Blank());
  EXPECT_EQ(text::Clipped(q.QOPERADOR), "Juan Pérez López");
  EXPECT_EQ(text::Clipped(q.QDOLLY), "Dolly 7");
  EXPECT_EQ(Amount(q.QCUOTATON), "250.00");
  // Document leaves both dates at kDate, and without days between them the sale is for cash. The
  // same date is split into day, month name and year below.
  EXPECT_EQ(text::Clipped(q.QCONDICIONES), "CONTADO");
  EXPECT_EQ(text::Clipped(q.QDIA), "9");
  EXPECT_EQ(text::Clipped(q.QMES), "Enero");
  EXPECT_EQ(text::Clipped(q.QANIO), "2020");
  // The three blanks in the notes shrink to one, and each printed line begins with a blank because
  // every word brings its own along.
  EXPECT_EQ(text::Clipped(q.QOBSVDCP[1]), " Entregar en andén 4 antes");
  EXPECT_EQ(text::Clipped(q.QOBSVDCP[2]), " de las nueve de la mañana");
  EXPECT_EQ(text::Clipped(q.QOBSVDCP[3]), " sin falta");
}

TEST(WrapNotes, BreaksBetweenWordsAndDropsWhatDoesNotFit) {
  struct Case {
    const char* notes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"uno dos", {" uno dos"}},
      {"uno    dos", {" uno dos"}},
      {"aaaa bbbb cccc", {" aaaa", " bbbb", " cccc"}},
      {"aaa bbb", {" aaa bbb"}},
      {"aaaaaaaaaaaa", {"", " aaaaaaa"}},  // a word wider than the line is cut
      {"a b c d e f g h", {" a b c d", " e f g h"}},
      {"a1 b1 c1 d1 e1 f1 g1 h1", {" a1 b1", " c1 d1", " e1 f1", " g1 h1"}},
      {"a1a1 b2b2 c3c3 d4d4 e5e5 f6f6 g7g7", {" a1a1", " b2b2", " c3c3", " d4d4", " e5e5", " f6f6"}},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that no case sees lines written by the one before.
    Array<Str<8>, 6> lines;
    formats::WrapNotes(c.notes, lines);
    // All six lines are checked, so text left beyond the expected ones fails too. The array counts
    // from 1 and the vector from 0, hence i - 1.
    for (std::size_t i = 1; i <= 6; ++i)
      EXPECT_EQ(std::string(lines[i].View()), i <= c.lines.size() ? c.lines[i - 1] : "")
          << c.notes << " line " << i;
  }
}

}  // namespace
}  // namespace kvl::test
