// The settlement analysis: which settlements each order and status takes
// and how they group, what a row adds up (signs, cash, concepts, waybill
// lines), "Gastos.csv" byte for byte, the file's failures, the printed page
// and the window's range refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "settlefollow/settlefollow_fixture.h"
#include "traffic/reports/date_caption.h"
#include "traffic/settlements/settlement_analysis.h"

namespace kvl::test::analysis_test {
namespace {

using settleanalysis::AnalysisRow;

// The window tests address the window by this exact title, which has no accent on "Analisis",
// while the report heading checked below is spelled "Análisis". The two texts are separate and
// must not be unified.
const std::string kWindow = "Analisis de Liquidaciones";

// The tests share one path: store rows, fill `data` through Run or Only, then check `data` itself,
// the text from CsvText or the printed page. `data` is a member and is refilled by each Run, so a
// check always speaks of the latest selection.
class AnalysisTest : public SettleFollowTest {
 protected:
  // For selections expected to give a single row. The reference points into `data`, so everything
  // needed from it has to be read before the next Run or Only. The count is checked with EXPECT
  // because gtest's ASSERT macros cannot be used in a function that returns a value.
  const AnalysisRow& Only(const settleanalysis::Selection& s) {
    Run(s);
    EXPECT_EQ(data.QIMPRIME.Records(), 1u);
    return data.QIMPRIME.At(1);
  }
  void Run(const settleanalysis::Selection& s) {
    // The tables are held open by a local, so they are open for the Fill alone. What a test does
    // afterwards with `data` must open its own tables, as CsvText and the export test do with
    // KVL03800.
    const OpenTables open({Access::KVL03900, Access::KVL03910, Access::KVL03920, Access::KVL03400, Access::KVL03950,
                           Access::KVL03930, Access::KVL03800, Access::KVL03940, Access::KVL03600, Access::KVL01200});
    settleanalysis::Fill(s, data);
  }
  std::string CsvText() {
    const OpenTables open({Access::KVL03800});
    std::string bytes, error;
    EXPECT_TRUE(settleanalysis::Csv(data).Bytes(bytes, error)) << error;
    // The file is in Windows-1252 (Latin-1 for these texts): read as UTF-8.
    std::string utf8;
    // A Latin-1 byte has the same number as its Unicode code point, so a byte from 0x80 up becomes
    // two UTF-8 bytes: the top two bits go in the lead byte and the low six in the second. For
    // example "é" is 0xE9 and becomes 0xC3 0xA9, which then matches the UTF-8 literals of the
    // tests.
    for (unsigned char c : bytes) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return utf8;
  }
  settleanalysis::AnalysisData data;
};

// Five settlements differ in driver, paid day and terminated day, so that each case below drops or
// reorders a different subset. Folio 14 is paid on day 80013, outside the range 80002 to 80008,
// and shows up only where the dates are left open with zeros.
TEST_F(AnalysisTest, EachOrderAndStatusTakesItsSettlementsInTheirGroups) {
  StoreSettlementRow({.folio = 10, .driver = 1, .paid = 80003, .terminated = 80004});
  StoreSettlementRow({.folio = 11, .driver = 2, .paid = 80003});
  StoreSettlementRow({.folio = 12, .driver = 1, .paid = 80004, .terminated = 80005});
  StoreSettlementRow({.folio = 13, .driver = 0, .paid = 80002});
  StoreSettlementRow({.folio = 14, .driver = 2, .paid = 80013, .terminated = 80013});  // after the dates
  const std::string sunday = traffic::DateCaption(80003), monday = traffic::DateCaption(80004),
                    saturday = traffic::DateCaption(80002);
  // Pins the calendar before the captions are used as expected values: day 80003 has to be a
  // Sunday. Without this, a wrong weekday in DateCaption would appear on both sides of the
  // comparisons and go unnoticed.
  ASSERT_EQ(sunday.rfind("Domingo ", 0), 0u) << sunday;
  struct Case {
    settleanalysis::Selection s;
    std::vector<std::string> rows;  // key|title|folio
  };
  // The order decides the key and the title: none for the settlement order, the paid day and its
  // caption for "Fecha", the driver and his name for "Operador", with folios ascending inside a
  // group. "Terminadas" takes those with a terminated day (10 and 12), "En Proceso" those without
  // one (11 and 13). A zero at either end of a range leaves that end open, so folios 12 to 0 give
  // 12, 13 and 14. Driver 0 still gets a group, titled as undefined.
  const Case cases[] = {
      {{.dateFrom = 80002, .dateTo = 80008}, {"0||10", "0||11", "0||12", "0||13"}},
      {{.status = "Terminadas", .dateFrom = 80002, .dateTo = 80008}, {"0||10", "0||12"}},
      {{.status = "En Proceso", .dateFrom = 80002, .dateTo = 80008}, {"0||11", "0||13"}},
      {{.order = "Fecha", .dateFrom = 80002, .dateTo = 80008},
       {"80002|" + saturday + "|13", "80003|" + sunday + "|10", "80003|" + sunday + "|11", "80004|" + monday + "|12"}},
      {{.order = "Operador", .dateFrom = 0, .dateTo = 0},
       {"0|(0) * * * NO DEFINIDO|13", "1|(1) Juan Pérez|10", "1|(1) Juan Pérez|12", "2|(2) Pedro López|11",
        "2|(2) Pedro López|14"}},
      {{.order = "Operador", .driver = 2, .dateFrom = 0, .dateTo = 0}, {"2|(2) Pedro López|11", "2|(2) Pedro López|14"}},
      // The driver parameter serves the order "Operador" alone.
      {{.order = "Liquidación", .driver = 2, .folioFrom = 11, .folioTo = 12, .dateFrom = 0, .dateTo = 0},
       {"0||11", "0||12"}},
      {{.folioFrom = 12, .folioTo = 0, .dateFrom = 0, .dateTo = 0}, {"0||12", "0||13", "0||14"}},
      {{.dateFrom = 80023, .dateTo = 0}, {}},
  };
  for (const Case& c : cases) {
    Run(c.s);
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const AnalysisRow& r = data.QIMPRIME.At(i);
      rows.push_back(std::to_string(r.QLLAVE) + "|" + std::string(text::Clip(r.QORDEN.View())) + "|" +
                     std::to_string(r.QLIQUIDA));
    }
    EXPECT_EQ(rows, c.rows) << c.s.order << " " << c.s.status << " " << c.s.driver << " " << c.s.folioFrom << "-"
                            << c.s.folioTo;
  }
  // The last case above selected nothing, so this also shows that the heading is set when there
  // are no rows. That case named neither order nor status, and the heading shows what they default
  // to.
  EXPECT_EQ(text::Clip(data.ENCAB_1.View()), "Análisis de Liquidaciones ordenado por Liquidación, ( Todas )");
  // The helper Date takes month, day and year, while the line prints day/month/year, so Date(3, 1,
  // 2026) reads 01/03/2026. A folio is right-aligned in six places, hence the run of blanks before
  // 5 and 120, and a zero end is replaced by "Inicial" or "Final".
  settleanalysis::Selection s{.folioFrom = 5, .folioTo = 0, .dateFrom = Date(3, 1, 2026), .dateTo = Date(3, 31, 2026)};
  EXPECT_EQ(settleanalysis::RangeLine(s), "( 01/03/2026 - 31/03/2026 ) de la Liquidación      5 a la Final");
  s.folioFrom = 0;
  s.folioTo = 120;
  EXPECT_EQ(settleanalysis::RangeLine(s), "( 01/03/2026 - 31/03/2026 ) de la Liquidación Inicial a la    120");
}

// The amounts are all different so that a row counted in the wrong sum changes a visible figure.
// Charges and fuel name no settlement and fall to folio 10 by the fixture's default; folio 11
// exists to give a negative total.
TEST_F(AnalysisTest, ARowSumsChargesWithTheirSignsAndKeepsTheTotalsSign) {
  // The nature of a concept gives its charges their sign: "Crédito" subtracts and "Cargo" adds.
  // The payment form decides separately whether the amount counts as cash, so concept 3, a charge
  // paid on credit, enters the totals but not the cash.
  StoreNamedConcept(2, "Casetas", "Crédito", 0, "Contado", 0);
  StoreNamedConcept(3, "Maniobras", "Cargo", 0, "Crédito", 0);
  StoreSettlementRow({.folio = 10, .commission = "1000.00"});
  StoreSettlementRow({.folio = 11, .commission = "100.00"});
  StoreAdvanceRow(1, 10, "300.00", "A1");
  StoreAdvanceRow(2, 10, "200.00", "");
  StoreAdvanceRow(3, 10, "0.00", "B2");
  StoreCharge({.charge = 1, .folio = 1, .subtotal = "100.00", .vat = "16.00", .total = "116.00"});
  StoreCharge({.charge = 2, .folio = 2, .subtotal = "300.00", .total = "300.00"});
  StoreCharge({.charge = 2, .folio = 3, .subtotal = "100.00", .total = "100.00"});
  StoreCharge({.charge = 3, .folio = 4, .subtotal = "50.00", .total = "50.00"});
  StoreCharge({.charge = 99, .folio = 5, .subtotal = "7.00", .total = "7.00"});  // no such concept
  StoreFuelRow({.folio = 1, .net = "500.00", .vat = "80.00", .total = "580.00"});
  StoreFuelRow({.folio = 2, .net = "200.00", .vat = "32.00", .total = "232.00", .payment = "Crédito"});
  StoreFuelRow({.folio = 3, .net = "100.00", .vat = "16.00", .total = "116.00", .internal = 1});
  StoreAdvanceRow(4, 11, "500.00", "");

  const AnalysisRow& r = Only({.folioFrom = 10, .folioTo = 10, .dateFrom = 0, .dateTo = 0});
  const auto sums = [](const settleanalysis::Sums& s) {
    return s.subtotal.ToString() + " " + s.vat.ToString() + " " + s.total.ToString() + " " + s.cash.ToString();
  };
  // The three advances add up to 300 + 200 + 0. References are gathered independently of the
  // amounts: the advance without a reference adds nothing to the list, while the one of 0.00 still
  // contributes "B2".
  EXPECT_EQ(r.QANTICIPOS.ToString(), "500.00");
  EXPECT_EQ(text::Clip(r.QANTREFER.View()), "A1, B2");
  EXPECT_EQ(sums(r.QGASTOS), "100.00 16.00 116.00 116.00");
  // Concept 2 gives -(300 + 100) and concept 3 gives +50, so the total is -350. The cash is -400
  // because concept 3 is on credit.
  EXPECT_EQ(sums(r.QSINCOMPROBAR), "-350.00 0.00 -350.00 -400.00");
  // All three fuel rows enter the subtotal, the VAT and the total: 500 + 200 + 100 is 800, and 580
  // + 232 + 116 is 928. Only the first counts as cash, since the second is on credit and the third
  // is internal.
  EXPECT_EQ(sums(r.QCOMBUSTIBLE), "800.00 128.00 928.00 580.00");
  EXPECT_EQ(r.QPORCONCEPTO.at(2).total.ToString(), "-400.00");
  // The charge of 7.00 with an unknown concept leaves no entry and is in none of the sums. The
  // marked set likewise holds just the stored concepts that were used, and it covers the whole
  // selection, not one row.
  EXPECT_EQ(r.QPORCONCEPTO.count(99), 0u);
  EXPECT_EQ(data.marked, (std::set<ULONG>{1, 2, 3}));
  // 1000 - 500 + (-400) + 116 + 580.
  EXPECT_EQ(r.QTOTAL.ToString(), "796.00");
  EXPECT_EQ(r.QCONCOMISION, 0);  // no trip report
  // Advances above what the settlement pays: the driver owes.
  EXPECT_EQ(Only({.folioFrom = 11, .folioTo = 11, .dateFrom = 0, .dateTo = 0}).QTOTAL.ToString(), "-400.00");
}

// Trip 1 has a stored route and two waybills, trip 2 an unknown route and an arrival reading below
// its departure. The line with folio 0 between the two waybills of trip 1 checks that a skipped
// row disturbs neither the numbering nor the kilometres.
TEST_F(AnalysisTest, WaybillLinesAreCountedOverTheSettlementWithTheKilometresOnceATrip) {
  StoreCity(10, "Monterrey");
  StoreCity(20, "Saltillo");
  StoreRouteOf(5, 10, 20);
  StoreSettlementRow({.folio = 10, .commission = "50.00"});
  StoreTripRow({.number = 1, .settlement = 10, .route = 5, .departureKm = 1000, .arrivalKm = 1350});
  StoreTripRow({.number = 2, .settlement = 10, .route = 77, .departureKm = 500, .arrivalKm = 400});
  StoreLineRow({.trip = 1, .folio = 1, .freight = "1000.00"});
  StoreLineRow({.trip = 1, .type = "", .folio = 0, .kind = "Enlace"});  // the dolly's row
  StoreLineRow({.trip = 1, .folio = 2, .freight = "500.00"});
  StoreLineRow({.trip = 2, .folio = 3, .freight = "700.00"});
  StoreAdvanceRow(1, 10, "10.00", "A1");
  const AnalysisRow& r = Only({.dateFrom = 0, .dateTo = 0});
  std::vector<std::string> lines;
  for (const auto& l : r.lines)
    lines.push_back(std::string(l.QLGUIA.View()) + "|" + l.QLIMPORTE.ToString() + "|" + std::to_string(l.QLKMS) + "|" +
                    std::string(text::Clip(l.QLORIGEN.View())) + "|" + std::string(text::Clip(l.QLDESTINO.View())));
  // Trip 1 ran 1350 - 1000 = 350 km, given to its first waybill; the second shows 0, so adding up
  // the column does not count the trip twice. Trip 2 would give 400 - 500, a negative distance,
  // and shows 0. Its route 77 is not stored, so both cities stay empty.
  EXPECT_EQ(lines, (std::vector<std::string>{"CP     1|1000.00|350|Monterrey|Saltillo", "CP     2|500.00|0|Monterrey|Saltillo",
                                             "CP     3|700.00|0||"}));
  EXPECT_EQ(r.QGUIA, "Guías:  CP     1 CP     2 CP     3 Refer: A1");
  // The settlement has both a trip report and a commission, which sets this mark. The printed page
  // test further down depends on the same condition for its commission column.
  EXPECT_EQ(r.QCONCOMISION, 1);
}

// More than twenty waybill lines and a concept id above 999 are all kept.
TEST_F(AnalysisTest, ManyWaybillsAndWideConceptIdsAreKeptWhole) {
  StoreNamedConcept(1500, "Pensión", "Cargo", 1, "Contado", 0);
  StoreSettlementRow({.folio = 10});
  StoreTripRow({.number = 1, .settlement = 10});
  for (ULONG f = 1; f <= 25; ++f) StoreLineRow({.trip = 1, .folio = f, .freight = "1.00"});
  StoreCharge({.charge = 1500, .subtotal = "5.00", .total = "5.00"});
  const AnalysisRow& r = Only({.dateFrom = 0, .dateTo = 0});
  EXPECT_EQ(r.lines.size(), 25u);
  EXPECT_NE(r.QGUIA.find("CP    25"), std::string::npos);
  EXPECT_EQ(r.QPORCONCEPTO.at(1500).total.ToString(), "5.00");
  std::istringstream csv(CsvText());
  std::vector<std::string> lines;
  for (std::string l; std::getline(csv, l);) lines.push_back(l);
  // Two heading lines, the settlement's own line carrying the first waybill, and one line for each
  // of the other 24.
  ASSERT_EQ(lines.size(), 2u + 1u + 24u);
  EXPECT_NE(lines[0].find("\"Pensión\","), std::string::npos);
  // Four empty fields place a further waybill under "Guía", the fifth column. Zero kilometres are
  // written as six blanks, not as 0, and the trip has no route, so both cities are empty quoted
  // texts. The final \r remains because getline removes only the \n of each line end.
  EXPECT_EQ(lines.back(), ",,,,\"CP    25\",      1.00,      ,\"\",\"\"\r");
}

// Ids wider than their columns are written whole, and a line of many
// concept columns is not cut at 8,000 characters.
TEST_F(AnalysisTest, WideIdsAndLongLinesAreWrittenWhole) {
  StoreDriver(12345, "Operador Ancho");
  StoreSettlementRow({.folio = 1234567, .driver = 12345, .commission = "1.00"});
  // 250 concepts with tax take three columns each. With amounts ten characters wide plus a comma
  // that is 250 × 33 = 8,250 characters in the row, and the long names do the same for the first
  // heading line, so both pass the limit the test is about.
  for (ULONG id = 100; id < 350; ++id) {
    StoreNamedConcept(id, "Concepto con nombre largo " + std::to_string(id), "Cargo", 1, "Contado", 1);
    StoreCharge({.settlement = 1234567, .charge = id, .folio = id, .subtotal = "1.00", .vat = "0.16", .total = "1.16"});
  }
  Run({.dateFrom = 0, .dateTo = 0});
  std::istringstream csv(CsvText());
  std::vector<std::string> lines;
  for (std::string l; std::getline(csv, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GT(lines[0].size(), 8000u);
  EXPECT_GT(lines[2].size(), 8000u);
  // The usual widths are six places for the settlement and three for the driver, as in "    10,
  // 3,". Seven and five digits overflow them and must push the line wider instead of losing
  // digits.
  EXPECT_EQ(lines[2].rfind("1234567,12345,\"Operador Ancho\",", 0), 0u) << lines[2].substr(0, 60);
  // 1.00 + 250 × 1.16 paid in cash.
  EXPECT_EQ(lines[2].substr(lines[2].size() - 12), ",    291.00\r");
}

// The names carry the characters that could break the format: a comma, quotes and a leading equals
// sign. Concept 5 has tax and concept 2 has none, which changes their number of columns, and
// concept 6 is never charged.
TEST_F(AnalysisTest, TheFileHoldsTheConceptColumnsQuotedTextsAndFurtherWaybills) {
  StoreDriver(3, "Pérez, \"El Güero\"");
  StoreDriver(4, "=SUMA(A1)");
  StoreNamedConcept(2, "Casetas", "Crédito", 0, "Contado", 0);
  StoreNamedConcept(5, "Hospedaje", "Cargo", 1, "Contado", 1);
  StoreNamedConcept(6, "Sin uso", "Cargo", 1, "Contado", 1);
  StoreCity(10, "Monterrey");
  StoreCity(20, "San Luis, Potosí");
  StoreRouteOf(5, 10, 20);
  StoreSettlementRow({.folio = 10, .driver = 3, .paid = Date(1, 5, 2010), .commission = "1500.00", .reference = "REF-0001-LARGA"});
  StoreSettlementRow({.folio = 11, .driver = 4, .paid = 0});
  StoreTripRow({.number = 1, .settlement = 10, .route = 5, .departureKm = 100, .arrivalKm = 180});
  StoreLineRow({.trip = 1, .folio = 7, .freight = "1200.50"});
  StoreLineRow({.trip = 1, .type = "CPN", .folio = 8, .freight = "300.00"});
  StoreAdvanceRow(1, 10, "400.00", "ANT-1");
  StoreCharge({.charge = 2, .folio = 1, .subtotal = "300.00", .total = "300.00"});
  StoreCharge({.charge = 2, .folio = 2, .subtotal = "100.00", .total = "100.00"});
  StoreCharge({.charge = 5, .folio = 3, .subtotal = "100.00", .vat = "16.00", .total = "116.00"});
  StoreFuelRow({.folio = 1, .net = "431.03", .vat = "68.97", .total = "500.00"});
  Run({.dateFrom = 0, .dateTo = 0});
  // Concept 2 takes a Total column alone, concept 5 takes Subtotal, IVA and Total, and the unused
  // concept 6 takes none. Inner quotes are doubled, and a text starting with "=" gets an
  // apostrophe so that a spreadsheet does not read it as a formula. The reference is cut to ten
  // characters, and a paid day of 0 gives nine blanks. The first total is 1500 - 400 - 400 + 116 +
  // 500 = 1316.
  const std::string expected =
      ",,,,,,,,,,,,Combustible,,,\"Casetas\",\"Hospedaje\",,,\r\n"
      "Liquidación,Id_Operador,Nombre Operador,Fecha,Guía,Importe,Kilometros,Origen,Destino,Referencia,Comision,"
      "Anticipos,Subtotal,IVA,Total,Total,Subtotal,IVA,Total,Referencia,Total Liquidación\r\n"
      "    10,  3,\"Pérez, \"\"El Güero\"\"\",05-Ene-10,\"CP     7\",   1200.50,    80,\"Monterrey\",\"San Luis, "
      "Potosí\",\"ANT-1\",   1500.00,    400.00,    431.03,     68.97,    500.00,   -400.00,    100.00,     16.00,"
      "    116.00,\"REF-0001-L\",   1316.00\r\n"
      ",,,,\"CPN     8\",    300.00,      ,\"Monterrey\",\"San Luis, Potosí\"\r\n"
      "    11,  4,\"'=SUMA(A1)\",         ,\"\",      0.00,      ,\"\",\"\",\"\",      0.00,      0.00,      0.00,      0.00,"
      "      0.00,      0.00,      0.00,      0.00,      0.00,\"\",      0.00\r\n";
  EXPECT_EQ(CsvText(), expected);
}

TEST_F(AnalysisTest, TheFileReplacesTheOldOneAndAnUnwritableFileIsReported) {
  StoreSettlementRow({.folio = 10});
  Run({.dateFrom = 0, .dateTo = 0});
  const std::filesystem::path dir = std::filesystem::path(folder) / "salida";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "Gastos.csv").string();
  {
    // The old file is far longer than the new one and filled with a letter that the new text does
    // not contain. If the export wrote over it without truncating, the tail of x would remain. The
    // inner block closes the stream before the export starts.
    std::ofstream old(file);
    old << std::string(5000, 'x');
  }
  std::vector<std::string> opened;
  const OpenTables open({Access::KVL03800});
  // The callback stands in for opening the file in a program. It records the path, so the test can
  // tell that it was called once after a good write and not at all after a failed one.
  settleanalysis::ExportResult r = settleanalysis::Export(data, file, [&](const std::string& f) {
    opened.push_back(f);
    return true;
  });
  EXPECT_TRUE(r.written);
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(opened, std::vector<std::string>{file});
  // Read in binary so that \r\n is compared as written. With no charges stored there are no
  // concept columns, and the first heading line ends right after the fuel group.
  std::ifstream in(file, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written.find('x'), std::string::npos);
  EXPECT_EQ(written.rfind(",,,,,,,,,,,,Combustible,,,\r\n", 0), 0u);
  // A folder in the file's place: nothing written, nothing opened, and why.
  opened.clear();
  const std::string blocked = (dir / "Bloqueado.csv").string();
  std::filesystem::create_directories(blocked);
  r = settleanalysis::Export(data, blocked, [&](const std::string& f) {
    opened.push_back(f);
    return true;
  });
  EXPECT_FALSE(r.written);
  EXPECT_TRUE(opened.empty());
  // The bar separates the lines of the message; the window test at the end sees a line break in
  // the same place. What follows it is the system's reason, which varies, so only the start is
  // compared.
  EXPECT_EQ(r.failure.rfind("No se pudo escribir el archivo " + blocked + "|", 0), 0u) << r.failure;
}

TEST_F(AnalysisTest, ThePageGroupsSumsAndHidesTheCommissionWithoutTrips) {
  StoreSettlementRow({.folio = 10, .driver = 1, .commission = "1000.50"});
  StoreSettlementRow({.folio = 11, .driver = 1, .commission = "250.25"});
  StoreSettlementRow({.folio = 12, .driver = 2, .commission = "10.00"});
  StoreAdvanceRow(1, 12, "60.00", "");
  StoreTripRow({.number = 1, .settlement = 10});
  // Each call refills `data` and prints with a new ui and printer, so pages of an earlier order
  // cannot leak into the counts. Texts are trimmed on both sides because amounts are padded to
  // their columns, and `count` below compares whole strings.
  const auto printed = [&](const char* order) {
    Run({.order = order, .dateFrom = 0, .dateTo = 0});
    ScriptedUi ui;
    ui.answers = {1};
    RecordingPrinter printer;
    settleanalysis::Print(data, ui, printer);
    std::vector<std::string> texts;
    for (const report::Page& p : ui.previewed)
      for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
    return texts;
  };
  std::vector<std::string> texts = printed("Operador");
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  // Labels must be spelled exactly as the page prints them, "Comisiòn" included. The later check
  // that this column is gone counts the same string, and with another spelling it would find zero
  // even if the column were still there.
  for (const char* t : {"Análisis de Liquidaciones ordenado por Operador, ( Todas )", "= = = Combustible = = =",
                        "= = = Gastos Comprobados= = =", "Liq.", "Fecha", "Operador", "Comisiòn", "Anticipos",
                        "s/comprobar", "Refer.", "LIQUIDACION", "(1) Juan Pérez", "Juan Pérez", "1,000.50"})
    EXPECT_GE(count(t), 1) << t;
  EXPECT_EQ(count("Total de (1) Juan Pérez"), 1);
  EXPECT_EQ(count("Total de (2) Pedro López"), 1);
  EXPECT_EQ(count("TOTAL GENERAL"), 1);
  // Driver 1 has 1000.50 + 250.25 = 1250.75 and no deductions, so his commission and his total
  // print the same figure. Driver 2 has 10 - 60 = -50, and the grand total is 1250.75 - 50 =
  // 1200.75.
  EXPECT_EQ(count("1,250.75"), 2);  // driver 1's commission and total
  EXPECT_EQ(count("1,260.75"), 1);  // all commissions
  EXPECT_EQ(count("-50.00"), 2);    // driver 2's total and its group's
  EXPECT_EQ(count("1,200.75"), 1);
  // `count` captures `texts` by reference, so after this assignment it counts on the new page. The
  // settlement order has no groups, hence no group totals, but the general total remains.
  texts = printed("Liquidación");
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("Total de", 0) == 0; }), 0);
  EXPECT_EQ(count("TOTAL GENERAL"), 1);
  // Without a settlement of trips with commission the column goes.
  Exec("DELETE FROM \"KVL03910\"");
  texts = printed("Liquidación");
  EXPECT_EQ(count("Comisiòn"), 0);
  EXPECT_EQ(count("1,000.50"), 1);  // the settlement's total still shows it
}

// Adds the parameter window to the fixture, so these tests work on the same stored tables but
// drive the analysis through its controls.
class AnalysisWindowTest : public AnalysisTest {
 protected:
  void Open() {
    // The window runs on its own thread, so the helper waits until it exists and then until it has
    // no work pending. Checking a control earlier would race with its opening.
    ui::START(ParametrosAnalisisLiquidacion);
    ASSERT_TRUE(server->WaitWindow(kWindow));
    ASSERT_TRUE(server->Settle());
  }
  bool Disabled(const std::string& control) { return server->State(kWindow, control)->disabled; }
};

TEST_F(AnalysisWindowTest, TheDriverParameterServesTheOrderByDriver) {
  Open();
  EXPECT_TRUE(Disabled("Parámetro:"));
  EXPECT_TRUE(Disabled("LOC:PARAMETRO"));
  EXPECT_TRUE(Disabled("?BuscaParametro"));
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "");
  // Choosing this order enables the field and its search button. The text beside the field
  // explains that 0 means all drivers, and gives way to the driver's name once a number is typed.
  KVL_OK(server->PickEntry(kWindow, "LOC:ORDEN", "Operador"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Disabled("LOC:PARAMETRO"));
  EXPECT_FALSE(Disabled("?BuscaParametro"));
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "( 0 = TODOS )");
  KVL_OK(server->Type(kWindow, "LOC:PARAMETRO", "2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "Pedro López");
  // Leaving the order disables the field and also puts it back to 0, so that a driver chosen
  // before does not linger unseen in the window.
  KVL_OK(server->PickEntry(kWindow, "LOC:ORDEN", "Fecha"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Disabled("LOC:PARAMETRO"));
  EXPECT_EQ(Shown(kWindow, "LOC:PARAMETRO"), "0");
  EXPECT_EQ(Shown(kWindow, "LOC:TXTPARAMETRO"), "");
  CloseList(kWindow, "&Cierra");
}

TEST_F(AnalysisWindowTest, RangesUpsideDownAreRefusedAndAnEmptyRunPrintsNothing) {
  const struct {
    const char* name;
    const char *fromControl, *from, *toControl, *to;
    const char* message;
    const char* corrected;
    const char* shown;
  } cases[] = {
      {"folios", "Liquidación Inicial:", "9", "Liquidación Final:", "4", "El rango de liquidaciones no procede . . .",
       "Liquidación Inicial:", "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    KVL_OK(server->Type(kWindow, c.fromControl, c.from));
    KVL_OK(server->Type(kWindow, c.toControl, c.to));
    ASSERT_TRUE(server->Settle());
    // The folios may be upside down while they are being typed: the check waits for the report
    // button. There the initial folio 9 takes the final one, 4, and receives the focus.
    EXPECT_FALSE(server->PendingMessage());
    KVL_OK(server->Press(kWindow, "&Reporte"));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kWindow, c.corrected), c.shown);
    EXPECT_TRUE(server->HasFocus(kWindow, c.corrected));
    CloseList(kWindow, "&Cierra");
  }
  // A final date before the initial one: the date left takes the other.
  Open();
  // Unlike the folios, the dates are checked as soon as the field is completed, without the
  // button. Here the final date is the one corrected, as it was typed last.
  KVL_OK(server->Type(kWindow, "Fecha Final:", "01/01/2010"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "El rango de fechas no procede . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Text(kWindow, "Fecha Final:").text, server->Text(kWindow, "Fecha Inicial:").text);
  // The corrected range is valid and no settlement is stored, so the run ends with the message for
  // an empty selection and leaves the window open.
  KVL_OK(server->Press(kWindow, "&Reporte"));
  EXPECT_EQ(Box().text, "No hay registros para imprimir . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kWindow));
  CloseList(kWindow, "&Cierra");
}

// To "Archivo" where "Gastos.csv" cannot be written: the window says so
// and stays.
TEST_F(AnalysisWindowTest, AFileThatCannotBeWrittenIsReported) {
  StoreSettlementRow({.folio = 10, .paid = 80040});
  const std::filesystem::path was = std::filesystem::current_path();
  const std::filesystem::path here = std::filesystem::path(folder) / "trabajo";
  // A folder named like the output file makes the write fail on any platform. The name is
  // relative, so the working directory has to be changed before the run. It belongs to the whole
  // process and is restored at the end for the tests that follow.
  std::filesystem::create_directories(here / "Gastos.csv");
  std::filesystem::current_path(here);
  Open();
  KVL_OK(server->PickEntry(kWindow, "LOC:TIPO", "Archivo"));
  KVL_OK(server->Press(kWindow, "&Reporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text.rfind("No se pudo escribir el archivo Gastos.csv\n", 0), 0u) << box.text;
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kWindow));
  CloseList(kWindow, "&Cierra");
  std::filesystem::current_path(was);
}

}  // namespace
}  // namespace kvl::test
