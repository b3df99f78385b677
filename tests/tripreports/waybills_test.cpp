// Waybills without trip report: which documents are free, their groups and
// captions, the title lines and the printed totals.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_fixture.h"
#include "runtime/core/datetime.h"
#include "traffic/reports/date_caption.h"
#include "traffic/tripreports/waybills_without_trip.h"
#include "tripreports/tripreports_fixture.h"

namespace kvl::test::waybills_test {
namespace {

using freewaybills::WaybillRow;

// Stores documents and trip lines, has the report collect the documents that no line carries, and
// compares the rows, title lines and printed page with expected text. SetUp stores the catalogs
// that the captions are taken from. Listed closes what an earlier call left open, reopens the
// tables, fills data and returns type and folio for each row, so a test can change the stored
// records and call it again. Tests of groups and places then read data.QIMPRIME, and the page test
// passes the same data to Print.
class WaybillsTest : public TripReportsTest {
 protected:
  void SetUp() override {
    TripReportsTest::SetUp();
    StoreDocumentType("CP", "Carta Porte");
    // A type code made of digits, which the Documento grouping turns into a number for its key.
    StoreDocumentType("12", "Traslado");
    StoreClient(1, "Aceros del Norte");
    StoreCity(10, "Monterrey");
    StoreCity(20, "Saltillo");
    StoreDriver(7, "Juan Pérez");
    StoreUnit({.id = 1, .number = "T-01"});
    StoreUnit({.id = 2, .number = "T-02", .partner = 5});
    // Partner 9 is never stored, so this unit leads to the not-defined caption when grouping by
    // Socio.
    StoreUnit({.id = 3, .number = "T-03", .partner = 9});
    StorePartner(5, "Fletes Garza");
  }
  std::vector<std::string> Listed(const freewaybills::Selection& s) {
    // On the first call opened is empty and nothing is closed. Clearing it keeps TearDown from
    // closing an old opening twice.
    for (FileManager* f : opened) f->Close();
    opened.clear();
    OpenReadTables();
    freewaybills::Fill(s, data);
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const WaybillRow& r = data.QIMPRIME.At(i);
      // Type and folio are joined without a separator: folio 8 of type 12 reads 128.
      out.push_back(Clip(r.QDOCTO.View()) + std::to_string(r.QFOLIO));
    }
    return out;
  }
  freewaybills::WaybillData data;
};

TEST_F(WaybillsTest, OnlyDocumentsNoTripLineNamesAreFree) {
  StoreWaybill({.folio = 1});                                         // free
  StoreWaybill({.folio = 2});                                         // on a trip
  StoreLine({.trip = 1, .type = "CP", .folio = 2});
  StoreWaybill({.folio = 3, .stampOffice = "MTY", .stampTrip = 4});   // stamped, but no line: free
  StoreWaybill({.folio = 4, .cancelled = 1});                         // cancelled
  StoreWaybill({.folio = 5, .data = false});                          // no waybill data
  StoreWaybill({.folio = 6, .date = 79999});                          // before the dates
  StoreWaybill({.folio = 7, .date = 80002});                          // after them
  StoreWaybill({.type = "12", .folio = 8});                           // another type
  // Type and folio must both match before a line takes a document, so this one leaves folio 1 of
  // CP free.
  StoreLine({.trip = 1, .type = "12", .folio = 1});                   // names 12-1, not CP-1
  struct Case {
    freewaybills::Selection s;
    std::vector<std::string> listed;
  };
  // A zero end is open: folios from 2 to 0 mean 2 and above, which drops CP1 but keeps CP6 and
  // CP3. The dates include both ends, and 80000 to 80001 leaves out CP6 and CP7. Without a
  // grouping the rows come by date, then by folio, so CP6 of day 79999 leads. A type without
  // documents gives an empty list.
  const Case cases[] = {
      {{.type = "CP", .dateFrom = 80000, .dateTo = 80001}, {"CP1", "CP3"}},
      {{.type = "CP", .dateFrom = 0, .dateTo = 0}, {"CP6", "CP1", "CP3", "CP7"}},  // by date
      {{.type = "CP", .folioFrom = 3, .folioTo = 3, .dateFrom = 0, .dateTo = 0}, {"CP3"}},
      {{.type = "CP", .folioFrom = 2, .folioTo = 0, .dateFrom = 0, .dateTo = 80000}, {"CP6", "CP3"}},
      {{.type = "CP", .dateFrom = 80002, .dateTo = 80002}, {"CP7"}},
      {{.type = "12", .dateFrom = 0, .dateTo = 0}, {"128"}},
      {{.type = "XX", .dateFrom = 0, .dateTo = 0}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Listed(c.s), c.listed) << c.s.type << " " << c.s.folioFrom << "-" << c.s.folioTo;
}

// Free documents close together and far apart among carried ones: each
// keeps its own waybill data and places, whichever way they were read.
TEST_F(WaybillsTest, FreeDocumentsAmongManyCarriedKeepTheirOwnDataAndPlaces) {
  // Five of the sixty folios stay free: two neighbours, two far inside the carried ones and the
  // last. Unit and places change with the folio, so data taken from a neighbour would show in the
  // row.
  for (ULONG folio = 1; folio <= 60; ++folio) {
    const bool free = folio == 1 || folio == 2 || folio == 30 || folio == 45 || folio == 60;
    StoreWaybill({.folio = folio,
                  .data = folio != 30,
                  .unit = folio % 3 + 1,
                  .driver = folio == 45 ? 0u : 7u,
                  .origin = folio % 2 ? 10u : 20u,
                  .destination = folio == 45 ? 0u : (folio % 2 ? 20u : 10u)});
    if (!free) StoreLine({.trip = folio, .type = "CP", .folio = folio});
  }
  // All rows share the one document type, so inside this grouping they come by folio.
  Listed({.grouping = "Documento", .type = "CP", .dateFrom = 0, .dateTo = 0});
  std::vector<std::string> rows;
  for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
    const WaybillRow& r = data.QIMPRIME.At(i);
    rows.push_back(std::to_string(r.QFOLIO) + "|" + Clip(r.QUNIDAD.View()) + "|" + Clip(r.QNOPERADOR.View()) + "|" +
                   Clip(r.QORIGEN.View()) + "|" + Clip(r.QDESTINO.View()));
  }
  // Folio 45 has driver 0 and no destination header: the driver becomes the not-defined text,
  // while the place stays blank.
  EXPECT_EQ(rows, (std::vector<std::string>{"1|T-02|Juan Pérez|Monterrey|Saltillo",
                                            "2|T-03|Juan Pérez|Saltillo|Monterrey",
                                            "45|T-01|* * * NO DEFINIDO|Monterrey|",
                                            "60|T-01|Juan Pérez|Saltillo|Monterrey"}));
}

// Documents among stretches of carried folios, long and short, at the ends
// of the range, the type and the folios: exactly those no line carries.
TEST_F(WaybillsTest, FreeDocumentsAmongStretchesOfCarriedFolios) {
  // The largest value of a 32-bit ULONG; adding 1 to it wraps to 0, so a step past a stretch that
  // ends here has no next folio.
  constexpr ULONG kTop = 4294967295u;  // the highest folio
  struct Case {
    const char* what;
    std::vector<ULONG> documents, carried;  // folios of the type
    std::vector<std::string> listed;
    // Zero leaves that end of the folio range open, so most cases can omit both.
    ULONG folioFrom = 0, folioTo = 0;
    const char* type = "CP";
  };
  // Appends first to last to the folios passed in also, which therefore come first: folios(1, 4,
  // folios(6, 9)) gives 6 to 9 and then 1 to 4. The second condition ends the loop when f wraps to
  // 0 after the highest folio, where f <= last alone would hold forever.
  const auto folios = [](ULONG first, ULONG last, std::vector<ULONG> also = {}) {
    for (ULONG f = first; f <= last && f >= first; ++f) also.push_back(f);
    return also;
  };
  // Each list is the documents minus the carried folios, cut to the asked range. Starting at 2
  // inside the stretch 1 to 4 gives 5 and 10; ending at 5 inside the stretch 2 to 9 gives only 1.
  // In the case with a gap, folio 7 has neither a document nor a line and must not appear.
  const Case cases[] = {
      {"one folio between long stretches", folios(1, 14), {2, 3, 4, 5, 7, 8, 9, 10, 12, 13},
       {"CP1", "CP6", "CP11", "CP14"}},
      {"a stretch up to the last document", folios(1, 10), folios(3, 10), {"CP1", "CP2"}},
      {"the first folio inside a stretch", folios(1, 10), folios(1, 4, folios(6, 9)), {"CP5", "CP10"}, 2},
      {"the last folio inside a stretch", folios(1, 10), folios(2, 9), {"CP1"}, 0, 5},
      {"no document between two stretches", folios(1, 5, folios(7, 12)), folios(2, 5, folios(7, 11)), {"CP1", "CP12"}},
      {"a folio on several lines", folios(1, 6), {2, 2, 3, 3, 3, 4, 5}, {"CP1", "CP6"}},
      {"short stretches", folios(1, 7), {2, 3, 5, 6}, {"CP1", "CP4", "CP7"}},
      {"several folios between stretches, one without document", folios(1, 1, {6, 8, 9, 10, 11, 12, 13}),
       folios(2, 5, folios(10, 13)), {"CP1", "CP6", "CP8", "CP9"}},
      {"a stretch up to the last of the type", folios(1, 6), folios(3, 6), {"121", "122"}, 0, 0, "12"},
      {"a stretch up to the highest folio", folios(kTop - 5, kTop), folios(kTop - 4, kTop),
       {"CP" + std::to_string(kTop - 5)}, kTop - 5},
      {"the highest folio after a stretch", folios(kTop - 5, kTop), folios(kTop - 5, kTop - 1),
       {"CP" + std::to_string(kTop)}, kTop - 5},
  };
  for (const Case& c : cases) {
    // The cases reuse the same folios, so the documents, their data and headers, and the lines of
    // the case before are removed first.
    for (AccessRef t : {Access::KVL02800, Access::KVL02830, Access::KVL02840, Access::KVL03920}) Empty(t);
    const bool other = std::string_view(c.type) != "CP";
    for (ULONG folio : c.documents) {
      StoreWaybill({.type = c.type, .folio = folio});
      // CP sorts after 12, and no line carries these documents. Reading on past the last folio of
      // type 12 would therefore add them to the list and fail the case.
      if (other) StoreWaybill({.folio = folio});  // free CP documents after the type's
    }
    // The trip takes the folio's number, so a folio given twice becomes two lines of one trip.
    for (ULONG folio : c.carried) StoreLine({.trip = folio, .type = c.type, .folio = folio});
    EXPECT_EQ(Listed({.type = c.type, .folioFrom = c.folioFrom, .folioTo = c.folioTo, .dateFrom = 0, .dateTo = 0}),
              c.listed)
        << c.what;
  }
}

TEST_F(WaybillsTest, AWaybillOfACancelledTripIsFreeAgain) {
  StoreWaybill({.folio = 1});
  StoreTrip({.number = 1, .cancelled = 1});
  StoreLine({.trip = 1, .type = "CP", .folio = 1});
  // The cancelled flag on the trip does not free the document while a line still names it.
  EXPECT_TRUE(Listed({.type = "CP", .dateFrom = 0, .dateTo = 0}).empty());
  // Cancelling the trip deleted its lines.
  Empty(Access::KVL03920);
  // With the line gone the same document is listed, although the trip record is still stored.
  EXPECT_EQ(Listed({.type = "CP", .dateFrom = 0, .dateTo = 0}), std::vector<std::string>{"CP1"});
}

TEST_F(WaybillsTest, GroupsTakeTheirKeysAndCaptions) {
  // The folios are stored out of order and the dates run against them, so both the order of the
  // groups and the order by folio inside each one are put to the test.
  StoreWaybill({.folio = 3, .date = 80001, .unit = 2, .driver = 7, .origin = 20, .destination = 10});
  StoreWaybill({.folio = 1, .date = 80001, .unit = 0, .driver = 0, .origin = 10});  // no destination header
  // Client 44 is not stored and there is no origin header; the single-row check at the end uses
  // this document for both.
  StoreWaybill({.folio = 2, .date = 80000, .client = 44, .unit = 3, .driver = 7, .destination = 20});
  StoreWaybill({.folio = 4, .date = 80000, .unit = 1, .driver = 0, .origin = 10, .destination = 10});
  StoreWaybill({.type = "12", .folio = 5, .unit = 1});
  struct Case {
    const char* grouping;
    const char* type = "CP";
    std::vector<std::string> rows;  // key|caption|folio
  };
  const std::string sunday = traffic::DateCaption(80000), monday = traffic::DateCaption(80001);
  // The Documento key is the number read from the type code: 0 for CP, 12 for 12. A unit that is
  // not stored shows only the first ten characters of the not-defined text. A missing place has
  // key 0 and a caption with nothing after the number. For Socio, folio 1 without a unit and folio
  // 4 with unit 1 both fall under the company's name.
  const Case cases[] = {
      {"Fecha", "CP", {"80000|" + sunday + "|2", "80000|" + sunday + "|4", "80001|" + monday + "|1", "80001|" + monday + "|3"}},
      {"Documento", "CP", {"0|(CP) Carta Porte|1", "0|(CP) Carta Porte|2", "0|(CP) Carta Porte|3", "0|(CP) Carta Porte|4"}},
      {"Documento", "12", {"12|(12) Traslado|5"}},
      {"Operador", "CP",
       {"0|(0) * * * NO DEFINIDO|1", "0|(0) * * * NO DEFINIDO|4", "7|(7) Juan Pérez|2", "7|(7) Juan Pérez|3"}},
      {"Unidad", "CP", {"0|(0) * * * NO D|1", "1|(1) T-01|4", "2|(2) T-02|3", "3|(3) T-03|2"}},
      {"Origen", "CP", {"0|(0)|2", "10|(10) Monterrey|1", "10|(10) Monterrey|4", "20|(20) Saltillo|3"}},
      {"Destino", "CP", {"0|(0)|1", "10|(10) Monterrey|3", "10|(10) Monterrey|4", "20|(20) Saltillo|2"}},
      {"Socio", "CP",
       {"0|Transportes del Norte|1", "0|Transportes del Norte|4", "5|(5) Fletes Garza|3", "9|(9) *** NO DEFINIDA|2"}},
  };
  for (const Case& c : cases) {
    Listed({.grouping = c.grouping, .type = c.type, .dateFrom = 0, .dateTo = 0});
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= data.QIMPRIME.Records(); ++i) {
      const WaybillRow& r = data.QIMPRIME.At(i);
      rows.push_back(std::to_string(r.QNORDEN) + "|" + Clip(r.QORDEN.View()) + "|" + std::to_string(r.QFOLIO));
    }
    EXPECT_EQ(rows, c.rows) << c.grouping;
  }
  // The row's texts: a client not stored, a missing header blank.
  Listed({.type = "CP", .folioFrom = 2, .folioTo = 2, .dateFrom = 0, .dateTo = 0});
  // Stops the test before At(1) if the folio range did not leave exactly one row.
  ASSERT_EQ(data.QIMPRIME.Records(), 1u);
  const WaybillRow& r = data.QIMPRIME.At(1);
  EXPECT_EQ(Clip(r.QRAZONSOCIAL.View()), "* * * NO DEFINIDO");
  EXPECT_EQ(Clip(r.QORIGEN.View()), "");
  EXPECT_EQ(Clip(r.QDESTINO.View()), "Saltillo");
  // The amount is the default subtotal of a Waybill, as this document sets none.
  EXPECT_EQ(r.QIMPORTE.ToString(), "100.00");
}

TEST_F(WaybillsTest, TheTitleLinesNameTheOrderTypeAndRanges) {
  freewaybills::Selection s{.grouping = "Socio", .type = "CP", .dateFrom = Date(3, 1, 2026), .dateTo = Date(3, 31, 2026)};
  EXPECT_EQ(freewaybills::Title(s), "Relación de documentos sin informe ordenado por Socio");
  EXPECT_EQ(freewaybills::RangeLine(s),
            "( 01/03/2026 - 31/03/2026 ),  Tipo de Documento CP del Folio Inicial al Final");
  // Folios are right-aligned in six places, which puts four blanks of padding before 15 and three
  // before 120; unset ends are worded as first and last.
  s.folioFrom = 15;
  s.folioTo = 120;
  EXPECT_EQ(freewaybills::RangeLine(s),
            "( 01/03/2026 - 31/03/2026 ),  Tipo de Documento CP del Folio     15 al    120");
}

TEST_F(WaybillsTest, ThePagePrintsGroupCountsAndSumsAndTheGrandTotal) {
  StoreWaybill({.folio = 1, .subtotal = "1000.50", .driver = 7});
  StoreWaybill({.folio = 2, .subtotal = "250.25", .driver = 7});
  // A negative amount lowers the grand total instead of being left out: 1,250.75 - 50.00 is
  // 1,200.75.
  StoreWaybill({.folio = 3, .subtotal = "-50.00", .driver = 0});
  Listed({.grouping = "Operador", .type = "CP", .dateFrom = 0, .dateTo = 0});
  ScriptedUi ui;
  // The answer is queued before Print runs, and the page is then read from the preview that the ui
  // recorded.
  ui.answers = {1};
  RecordingPrinter printer;
  freewaybills::Print(data, ui, printer);
  ASSERT_EQ(ui.previewed.size(), 1u);
  std::vector<std::string> texts;
  // Trims the column padding so that whole texts can be compared; blanks between type and folio
  // remain.
  for (const std::string& t : ui.previewed[0].Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  const auto count = [&](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
  const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  for (const char* t : {"Relación de documentos sin informe ordenado por Operador", "Carta Porte", "Fecha", "Cliente",
                        "Origen", "Destino", "Operador", "Importe", "CP      1", "1,000.50", "Aceros del Norte"})
    EXPECT_GE(count(t), 1) << t;
  // One count line for each driver's group; the grand total has a wording of its own.
  EXPECT_EQ(count("Total de Movimientos:"), 2);
  EXPECT_EQ(count("TOTAL GENERAL DE MOVIMIENTOS:"), 1);
  // Driver 0: one row of -50.00; driver 7: two rows, 1,250.75; all: three, 1,200.75.
  EXPECT_LT(at("(0) * * * NO DEFINIDO"), at("(7) Juan Pérez"));
  // Driver 0 has a single row, so its amount is printed once in the row and once more as the sum
  // of the group.
  EXPECT_GE(count("-50.00"), 2);
  // No row has this amount, so the one match is the sum of driver 7's group.
  EXPECT_EQ(count("1,250.75"), 1);
  EXPECT_EQ(count("1,200.75"), 1);
  // The counts stand as texts of their own: 2 rows for driver 7 and 3 in all.
  EXPECT_GE(count("2"), 1);
  EXPECT_GE(count("3"), 1);
}

}  // namespace
}  // namespace kvl::test
