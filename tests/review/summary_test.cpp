// The document summary: which documents it takes, under which paying client,
// with which places and amounts, in which order; its report's groups and
// totals; and its header text saved without undoing what another station
// wrote to the same settings record.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "report/report_fixture.h"
#include "review/review_fixture.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"

namespace kvl::test::summary_test {
namespace {

// Most tests store documents, call Run with a Selection and inspect the queue QRELACION of the
// result. The queue is read by position from 1, and Get(i) copies a record into its buffer, so
// values are read through the queue after each Get.
class SummaryTest : public ReviewTest {
 protected:
  void SetUp() override {
    ReviewTest::SetUp();
    MovementType(1, "Cargo");
    SummaryType("CP", 1);
    SummaryType("FA", 1, 0, 0);  // not summarised
    Client(10);
    Client(20);
    Client(30);
    // Two clients identified by a text key, needed for the ordering of text keys against numbers.
    for (const char* key : {"ALFA", "BETA"})
      Store(Access::KVL00100, [key] {
        CTE.KVL00101A = key;
        CTE.KVL00102 = std::string("Cliente ") + key;
      });
    City(5, "Monterrey");
    City(6, "Saltillo");
  }
  // Works on a copy of the selection and returns fresh data, so two runs in one test share no
  // lines.
  summary::SummaryData Run(summary::Selection s) {
    summary::SummaryData data;
    summary::Fill(s, data);
    return data;
  }
  // The client limits stay at their defaults; a test that needs them sets them on the result.
  static summary::Selection Days(LONG from, LONG to, summary::Order order = summary::Order::Date) {
    summary::Selection s;
    s.order = order;
    s.dateFrom = from;
    s.dateTo = to;
    return s;
  }
  // Gives each line as client:type and folio, for example "10:CP1". It moves the queue's position
  // to the last record, so a test needs its own Get before it reads single fields.
  static std::vector<std::string> Listed(summary::SummaryData& d) {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= d.QRELACION.Records(); ++i) {
      d.QRELACION.Get(i);
      out.push_back(text::Trimmed(d.QRELACION->QORDEN.View()) + ":" + text::Trimmed(d.QRELACION->QTDOCTO.View()) + std::to_string(d.QRELACION->QFOLIO));
    }
    return out;
  }
};

// "Cliente" charges the document's client and "Remitente" the sender; the other texts here, the
// empty one included, fall to the recipient. A document without waybill data keeps its own client.
TEST_F(SummaryTest, ThePayingClientFollowsTheWhoPaysText) {
  const struct {
    const char* whoPays;
    ULONG expected;
  } cases[] = {{"", 30}, {"Cliente", 10}, {"Remitente", 20}, {"Destinatario", 30}, {"Otro", 30}};
  ULONG folio = 1;
  for (const auto& c : cases) {
    Document({.type = "CP", .folio = folio});
    WaybillData("CP", folio, c.whoPays, 20, 30);
    ++folio;
  }
  Document({.type = "CP", .folio = folio});  // no waybill data: the document's client
  summary::SummaryData d = Run(Days(kDay, kDay));
  ASSERT_EQ(d.QRELACION.Records(), 6u);
  for (std::size_t i = 1; i <= d.QRELACION.Records(); ++i) {
    d.QRELACION.Get(i);
    // The lines come grouped by client, so position i says nothing about the folio. The folio read
    // from the line finds the case: folio 2 belongs to cases[1].
    const ULONG f = d.QRELACION->QFOLIO;
    const ULONG expected = f <= 5 ? cases[f - 1].expected : 10;
    EXPECT_EQ(d.QRELACION->QNCTE, expected) << "folio " << f;
    EXPECT_EQ(text::Trimmed(d.QRELACION->QNOMBRE.View()), "Cliente " + std::to_string(expected)) << f;
  }
}

// Both ends of the dates and of the client range are inclusive, and a client limit of 0 means no
// limit on that side: from 20 to 0 takes clients 20 and 30. Documents 4, 6 and 7 stay out of every
// case, as cancelled, of an unflagged type and of an unknown type.
TEST_F(SummaryTest, OnlySummarisedUncancelledDocumentsInTheDatesAndClientsCount) {
  Document({.type = "CP", .folio = 1, .client = 10});
  Document({.type = "CP", .folio = 2, .client = 20});
  Document({.type = "CP", .folio = 3, .client = 30});
  Document({.type = "CP", .folio = 4, .client = 10, .cancelled = 1});
  Document({.type = "CP", .folio = 5, .date = kDay + 1, .client = 10});
  Document({.type = "FA", .folio = 6, .client = 10});
  Document({.type = "XX", .folio = 7, .client = 10});  // type not stored
  const struct {
    LONG to;
    ULONG from, last;
    std::vector<std::string> listed;
  } cases[] = {
      {kDay, 0, 0, {"10:CP1", "20:CP2", "30:CP3"}},
      {kDay + 1, 0, 0, {"10:CP1", "10:CP5", "20:CP2", "30:CP3"}},
      {kDay, 20, 0, {"20:CP2", "30:CP3"}},
      {kDay, 0, 20, {"10:CP1", "20:CP2"}},
      {kDay, 20, 20, {"20:CP2"}},
      {0, 0, 0, {}},  // a last date of 0 takes nothing
  };
  for (const auto& c : cases) {
    summary::Selection s = Days(kDay, c.to);
    s.clientFrom = c.from;
    s.clientTo = c.last;
    summary::SummaryData d = Run(s);
    EXPECT_EQ(Listed(d), c.listed) << c.to << " " << c.from << "-" << c.last;
  }
}

// The client comes first in both orders, text keys before numbers. Only client 10 has two
// documents to tell the orders apart: CP3 is the earlier by date, CP1 the lower by folio.
TEST_F(SummaryTest, EitherOrderGroupsByClientAndSortsWithinIt) {
  Document({.type = "CP", .folio = 3, .date = kDay, .client = 10});
  Document({.type = "CP", .folio = 1, .date = kDay + 2, .client = 10});
  Document({.type = "CP", .folio = 2, .date = kDay + 1, .client = 0, .key = "BETA"});
  Document({.type = "CP", .folio = 4, .date = kDay, .client = 0, .key = "ALFA"});
  summary::SummaryData byDate = Run(Days(kDay, kDay + 5, summary::Order::Date));
  EXPECT_EQ(Listed(byDate), (std::vector<std::string>{"ALFA:CP4", "BETA:CP2", "10:CP3", "10:CP1"}));
  summary::SummaryData byDocument = Run(Days(kDay, kDay + 5, summary::Order::Document));
  EXPECT_EQ(Listed(byDocument), (std::vector<std::string>{"ALFA:CP4", "BETA:CP2", "10:CP1", "10:CP3"}));
}

// More documents than one read of the table gives, spread over several days
// so that a read ends within a day and the days' order is not the folios':
// every document in the dates comes once, with its own charges, place and
// paying client, in either order.
TEST_F(SummaryTest, ARunOfManyReadsTakesEveryDocumentOnceWithItsOwnData) {
  constexpr ULONG kDocuments = 1203;
  // 600 divides by 3, 4 and 5, so the cancelled document has a header, charges and waybill data as
  // well. None of them may turn up on another document's line.
  constexpr ULONG kCancelled = 600;
  // Dates run against the folios and repeat every seven: folio 1 gets kDay + 5, folio 2 kDay + 4,
  // folio 1203 kDay. An order by date therefore cannot come out right by reading in folio order.
  const auto dateOf = [](ULONG f) { return static_cast<LONG>(kDay + (kDocuments - f) % 7); };
  // Has to agree with the rows stored below: each fifth document has waybill data naming sender 30
  // as payer, the rest fall back on the document's client, 10 for odd and 20 for even folios.
  const auto payerOf = [](ULONG f) -> ULONG { return f % 5 == 0 ? 30 : f % 2 ? 10 : 20; };
  {
    // Names the four tables the loop writes to: documents, waybill data, concepts and party
    // headers.
    Transaction t({Access::KVL02800, Access::KVL02830, Access::KVL02820, Access::KVL02840}, 1);
    ASSERT_TRUE(t.Begun());
    for (ULONG f = 1; f <= kDocuments; ++f) {
      Document({.type = "CP", .folio = f, .date = dateOf(f), .client = f % 2 ? 10u : 20u,
                .cancelled = static_cast<BYTE>(f == kCancelled)});
      if (f % 5 == 0) WaybillData("CP", f, "Remitente", 30, 20);
      // The charge equals the folio, so an amount attached to the wrong document is recognisable.
      if (f % 4 == 0) Concept("CP", f, 1, (std::to_string(f) + ".00").c_str());
      if (f % 3 == 0) Header("CP", f, "Origen", 5);
    }
    ASSERT_EQ(t.Commit(), Level::Benign);
  }
  struct Expected {
    ULONG payer;
    LONG date;
    ULONG folio;
  };
  std::vector<Expected> taken;
  for (ULONG f = 1; f <= kDocuments; ++f)
    if (f != kCancelled) taken.push_back({payerOf(f), dateOf(f), f});
  // One text per line for both sides of the comparison. Folio 12 should give "20:12 12.00
  // Monterrey" and folio 1 "10:1 0.00 " with an empty place.
  const auto line = [](ULONG payer, ULONG folio, const std::string& charges, std::string_view origin) {
    return std::to_string(payer) + ":" + std::to_string(folio) + " " + charges + " " + std::string(origin);
  };
  for (const summary::Order order : {summary::Order::Date, summary::Order::Document}) {
    std::vector<Expected> sorted = taken;
    // Restates the required order independently: payer, then date if that order was asked for,
    // then folio to settle equal dates.
    std::sort(sorted.begin(), sorted.end(), [order](const Expected& a, const Expected& b) {
      if (a.payer != b.payer) return a.payer < b.payer;
      if (order == summary::Order::Date && a.date != b.date) return a.date < b.date;
      return a.folio < b.folio;
    });
    std::vector<std::string> expected;
    for (const Expected& e : sorted)
      expected.push_back(line(e.payer, e.folio, e.folio % 4 == 0 ? std::to_string(e.folio) + ".00" : "0.00",
                              e.folio % 3 == 0 ? "Monterrey" : ""));
    // kDay + 6 is the latest date dateOf can give, so the date limits cut off nothing and 1202
    // lines are expected.
    summary::SummaryData d = Run(Days(kDay, kDay + 6, order));
    std::vector<std::string> listed;
    for (std::size_t i = 1; i <= d.QRELACION.Records(); ++i) {
      d.QRELACION.Get(i);
      // Refers to the queue's own buffer, so it holds this record only until the next Get.
      const summary::SummaryEntry& e = *d.QRELACION;
      listed.push_back(line(e.QNCTE, e.QFOLIO, Number(e.QOCARGOS).ToString(), text::Trimmed(e.QORIGEN.View())));
    }
    EXPECT_EQ(listed, expected) << (order == summary::Order::Date ? "by date" : "by document");
  }
}

// At 17.5 the subtotal is (100.00 - 10.00) x 17.5 = 1575.00, the taxes (1.00 + 14.40) x 17.5 =
// 269.50 and the total 105.40 x 17.5 = 1844.50. Other charges are the plain sum 12.50 + 2.50, and
// the withholding stays at 4.00.
TEST_F(SummaryTest, DollarAmountsConvertButOtherChargesAndWithholdingStayAsStored) {
  Document({.type = "CP", .folio = 1, .subtotal = "100.00", .discount = "10.00", .ieps = "1.00", .vat = "14.40",
            .total = "105.40", .dollars = 1, .rate = "17.500000"});
  WaybillData("CP", 1, "Cliente", 20, 30, "4.00");
  Concept("CP", 1, 1, "12.50");
  Concept("CP", 1, 2, "2.50");
  Header("CP", 1, "Origen", 5);
  Header("CP", 1, "Destino", 6);
  Document({.type = "CP", .folio = 2});  // no party headers, no rate
  summary::SummaryData d = Run(Days(kDay, kDay));
  ASSERT_EQ(d.QRELACION.Records(), 2u);
  d.QRELACION.Get(1);
  EXPECT_EQ(d.QRELACION->QSUBTOTAL.ToString(), "1575.00");
  EXPECT_EQ(d.QRELACION->QIMPUESTOS.ToString(), "269.50");
  EXPECT_EQ(d.QRELACION->QTOTAL.ToString(), "1844.50");
  EXPECT_EQ(d.QRELACION->QOCARGOS.ToString(), "15.00");
  EXPECT_EQ(d.QRELACION->QRETENCION.ToString(), "4.00");
  EXPECT_EQ(text::Trimmed(d.QRELACION->QORIGEN.View()), "Monterrey");
  EXPECT_EQ(text::Trimmed(d.QRELACION->QDESTINO.View()), "Saltillo");
  d.QRELACION.Get(2);
  EXPECT_EQ(d.QRELACION->QSUBTOTAL.ToString(), "1000.00");
  EXPECT_EQ(d.QRELACION->QTOTAL.ToString(), "1160.00");
  // Both places are blank, so nothing is carried over from the document before, which had them.
  EXPECT_EQ(text::Trimmed(d.QRELACION->QORIGEN.View()), "");
  EXPECT_EQ(text::Trimmed(d.QRELACION->QDESTINO.View()), "");
}

// An unknown client does not drop the document: its line stays, with a fixed name and an empty
// address.
TEST_F(SummaryTest, AClientMissingFromTheCatalogShowsAsUndefined) {
  Document({.type = "CP", .folio = 1, .client = 99});
  summary::SummaryData d = Run(Days(kDay, kDay));
  ASSERT_EQ(d.QRELACION.Records(), 1u);
  d.QRELACION.Get(1);
  EXPECT_EQ(text::Trimmed(d.QRELACION->QNOMBRE.View()), "NO DEFINIDO");
  EXPECT_EQ(text::Trimmed(d.QRELACION->QDIRECCION1.View()), "");
}

TEST_F(SummaryTest, TheReportPrintsEachClientOnItsOwnPagesWithItsTotals) {
  for (ULONG f = 1; f <= 3; ++f) Document({.type = "CP", .folio = f, .client = 10});
  Document({.type = "CP", .folio = 4, .client = 20, .subtotal = "500.00", .vat = "80.00", .total = "580.00"});
  summary::SummaryData d = Run(Days(kDay, kDay));
  // The report prints these four texts as given; the test sets them on the data after the run and
  // before printing.
  d.ENCAB_1 = summary::Title(summary::Order::Date);
  d.ENCAB_2 = summary::DatesLine(kDay, kDay);
  d.ENCABEZADO = "Estimado cliente:";
  d.PIE = "Atentamente, Transportes Uno";
  ScriptedUi ui;
  ui.answers = {1};
  RecordingPrinter printer;
  summary::Print(d, ui, printer);
  const report::Pages& pages = ui.previewed;
  // Two clients make two pages although four lines would fit on one.
  ASSERT_EQ(pages.size(), 2u);
  const auto has = [](const report::Page& p, const std::string& t) {
    for (const std::string& s : p.Texts())
      if (text::Trimmed(s) == t) return true;
    return false;
  };
  EXPECT_TRUE(has(pages[0], "Concentrado de Documentos ordenado por Fecha"));
  EXPECT_TRUE(has(pages[0], "( " + Format(kDay, Picture::Of("@d06")) + " - " + Format(kDay, Picture::Of("@d06")) + " )"));
  EXPECT_TRUE(has(pages[0], "Cliente 10"));
  EXPECT_FALSE(has(pages[0], "Cliente 20"));
  EXPECT_TRUE(has(pages[1], "Cliente 20"));
  for (const report::Page& p : pages) {
    EXPECT_TRUE(has(p, "Estimado cliente:"));
    EXPECT_TRUE(has(p, "Atentamente, Transportes Uno"));
    EXPECT_TRUE(has(p, "TOTAL DE DOCUMENTOS:"));
  }
  EXPECT_TRUE(has(pages[0], "3"));
  // Client 10 has three default documents: 3 x 1000.00 and, with tax, 3 x 1160.00 = 3,480.00.
  // Totals are per client, so page two shows 580.00 and not a running sum.
  EXPECT_TRUE(has(pages[0], "3,000.00"));
  EXPECT_TRUE(has(pages[0], "3,480.00"));
  EXPECT_TRUE(has(pages[1], "580.00"));
  EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(SummaryTest, AHeaderTextSavedKeepsACounterRaisedMeanwhile) {
  Store(Access::KVL02000, [] {
    CVTA.KVL02015 = 100;
    CVTA.KVL02022 = "Texto anterior";
  });
  // The window read the record as it opened; another station raises the
  // general counter meanwhile.
  summary::SummaryData opened;
  summary::ReadTexts(opened);
  EXPECT_EQ(opened.ENCABEZADO, "Texto anterior");
  // Plain SQL goes round the record buffer, which still holds 100 from the read above. Saving that
  // whole buffer would put the counter back.
  Exec("UPDATE KVL02000 SET KVL02015 = 150");
  ASSERT_TRUE(summary::SaveText(KVL02000::F::KVL02022, "Texto nuevo"));
  // Clears the buffer and reads the first record again, so the checks see what is stored and not
  // what SaveText left behind.
  Access::KVL02000->ClearBuffer();
  Access::KVL02000->Set();
  ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
  EXPECT_EQ(CVTA.KVL02015, 150);
  EXPECT_EQ(text::Trimmed(CVTA.KVL02022.View()), "Texto nuevo");
  // The save changed the existing record instead of adding a second one.
  EXPECT_EQ(Count(Access::KVL02000), 1);
  // The footer alone changes the footer alone; a settings table without a
  // record gets one.
  ASSERT_TRUE(summary::SaveText(KVL02000::F::KVL02023, "Pie"));
  summary::SummaryData read;
  summary::ReadTexts(read);
  // Saving the footer leaves the header text from the earlier save in place.
  EXPECT_EQ(read.ENCABEZADO, "Texto nuevo");
  EXPECT_EQ(read.PIE, "Pie");
}

TEST_F(SummaryTest, AFailedTextWriteIsReportedAndTheOldTextStays) {
  Store(Access::KVL02000, [] { CVTA.KVL02022 = "Texto anterior"; });
  Exec("CREATE TRIGGER refuse BEFORE UPDATE ON KVL02000 BEGIN SELECT RAISE(ABORT, 'x'); END");
  // SaveText itself only returns false. The message comes from the window, which is tried next
  // against the same trigger.
  EXPECT_FALSE(summary::SaveText(KVL02000::F::KVL02022, "Texto nuevo"));
  ui::START(EncabezadoConcentrado);
  ASSERT_TRUE(server->WaitWindow("Encabezado de Concentrado"));
  ASSERT_TRUE(server->Type("Encabezado de Concentrado", "CVTA:KVL02022", "Otro texto").ok);
  ASSERT_TRUE(server->Press("Encabezado de Concentrado", "Acepta").ok);
  EXPECT_EQ(Box().text, summary::kTextNotSaved);
  // The window stays open after the failure, so the typed text is not lost and the user can retry
  // or leave.
  EXPECT_TRUE(server->IsOpen("Encabezado de Concentrado"));
  ASSERT_TRUE(server->Press("Encabezado de Concentrado", "&Cancela").ok);
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  // Read from the table after the window's thread has ended; neither failed save left a trace.
  summary::SummaryData read;
  summary::ReadTexts(read);
  EXPECT_EQ(read.ENCABEZADO, "Texto anterior");
}

// A batch's summary differs from one by dates: it takes the batch's lines and keeps cancelled
// documents, which Fill leaves out.
TEST_F(SummaryTest, ABatchSummaryNamesItsDateTakesRoutePlacesFirstAndKeepsCancelledDocuments) {
  const struct {
    LONG date;
    const char* line;
  } dates[] = {{Date(4, 7, 2009), "Martes 07 de Abril de 2009"},
               {Date(12, 31, 2028), "Domingo 31 de Diciembre de 2028"},
               {Date(2, 29, 2024), "Jueves 29 de Febrero de 2024"}};
  for (const auto& c : dates) EXPECT_EQ(review::ReviewDateLine(c.date), c.line);
  // The route has an origin, city 5, but a 0 as destination, so one document shows both the
  // route's place and the fallback.
  Store(Access::KVL03400, [] {
    RUTA.KVL03401 = 3;
    RUTA.KVL03402 = "Monterrey - Saltillo";
    RUTA.KVL03403 = 5;
    RUTA.KVL03404 = 0;
  });
  City(7, "Torreón");
  Document({.type = "CP", .folio = 2, .cancelled = 1});
  WaybillData("CP", 2, "Cliente", 20, 30);
  // Sets route 3 on each waybill stored so far, which is document 2 alone; document 1 comes later
  // and has no waybill data.
  Exec("UPDATE KVL02830 SET KVL02844 = 3");
  Header("CP", 2, "Origen", 6);
  Header("CP", 2, "Destino", 7);
  Document({.type = "CP", .folio = 1});
  Document({.type = "FA", .folio = 3});  // not summarised
  Batch(1, Date(4, 7, 2009), 10, 15);
  // Added out of order and with two that must not be listed: FA 3 is not summarised and CP 9 does
  // not exist. The results are ignored, because what counts is the summary built afterwards.
  for (const auto& [type, folio] : {std::pair{"CP", 2u}, std::pair{"CP", 1u}, std::pair{"FA", 3u}, std::pair{"CP", 9u}})
    review::AddLine(ReadBatch(1), type, folio);
  summary::SummaryData d;
  review::FillSummary(ReadBatch(1), d);
  EXPECT_EQ(text::Trimmed(d.ENCAB_1.View()), "Concentrado de Documentos, Referecia REF-1");
  EXPECT_EQ(text::Trimmed(d.ENCAB_2.View()), "Martes 07 de Abril de 2009");
  EXPECT_EQ(Listed(d), (std::vector<std::string>{"10:CP1", "10:CP2"}));
  // Position 2 is CP 2, the document with the route: its header says Saltillo as origin, but the
  // route's Monterrey wins.
  d.QRELACION.Get(2);
  EXPECT_EQ(text::Trimmed(d.QRELACION->QORIGEN.View()), "Monterrey");  // the route's
  EXPECT_EQ(text::Trimmed(d.QRELACION->QDESTINO.View()), "Torreón");   // none on the route: the header's
}

}  // namespace
}  // namespace kvl::test
