// Generating the consolidated document without a window: one source copied,
// several summed, the first free folio, the checks before writing, a failure
// at each kind of write undoing everything, sources another station took
// meanwhile refused, and the sources cancelled by month afterwards.
#include <gtest/gtest.h>

#include <thread>

#include "consolidation/consolidation_fixture.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::generation_test {
namespace {

using consolidation::Check;

// Runs consolidation::Generate, CheckRequest and CancelSources on records stored by the fixture
// and judges them by what the tables hold afterwards as well as by the returned outcome. A
// generation writes the document with its detail rows, marks the sources with the new type and
// folio and raises a counter. The refusal tests therefore look at all of these, since a partial
// write could hide in any one of them. Failures are provoked from outside the program's own table
// layer, with triggers, a renamed table and direct updates, or by two threads competing for one
// source.
TEST_F(ConsolidationTest, OneSourceIsCopiedUnderTheNewTypeFolioAndDate) {
  Type("RE", "Remisión");
  Type("FA", "Factura", 0);
  Client(10);
  Client(20);
  // Of the three concepts, the second has no amount and the third has number 0, so just the first
  // can reach the copy.
  Source({.folio = 3, .credit = 15}, {{1, "800.00"}, {2, "0"}, {0, "50.00"}});
  consolidation::Request r = Ask({Of(3)});
  r.unit = 9;  // replaces the source's unit; driver and route stay
  const consolidation::Outcome o = consolidation::Generate(r);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folio, 1u);
  ASSERT_TRUE(Fetch("FA", 1));
  EXPECT_EQ(MDOC.KVL02803, 10u);  // the source's client, not the window's
  EXPECT_EQ(MDOC.KVL02805, r.date);
  // The credit period is carried over, not the due date: the source falls due on May 25, the copy
  // on June 4.
  EXPECT_EQ(MDOC.KVL02806, r.date + 15);
  EXPECT_EQ(MDOC.KVL02813.ToString(), "5.00");  // discounts kept
  EXPECT_EQ(MDOC.KVL02825.ToString(), "1160.00");
  // Both long texts arrive cut to their first 20 characters.
  EXPECT_EQ(std::string(MDOC.KVL02820.View()), "Notas largas del doc");
  EXPECT_EQ(std::string(MDOC.KVL02835.View()), "Representante con no");
  // The source holds 1 and 4 in these two fields; the copy starts again from 0.
  EXPECT_EQ(MDOC.KVL02828, 0);
  EXPECT_EQ(MDOC.KVL02830, 0u);
  // The user comes from the request, where Ask puts 7.
  EXPECT_EQ(MDOC.KVL02838, 7u);
  // These fields point from a source to the document it went into. The new document has gone into
  // none, so its own reference must be blank.
  EXPECT_TRUE(MDOC.KVL02807.Blank());
  // Concepts of 0 or without amount are left out.
  EXPECT_EQ(Concepts("FA", 1), (std::vector<std::string>{"1:800.00:16.00"}));
  Access::KVL02830->ClearBuffer();
  CPOR.KVL02831 = "FA";
  CPOR.KVL02832 = 1;
  ASSERT_EQ(Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO), Level::Benign);
  EXPECT_EQ(CPOR.KVL02838, 9u);
  EXPECT_EQ(CPOR.KVL02843, 6u);
  EXPECT_EQ(CPOR.KVL02844, 7u);
  EXPECT_EQ(std::string(text::Clip(CPOR.KVL02847.View())), "Cliente");
  EXPECT_EQ(Count(Access::KVL02840), 2);  // the source's and its copy
  EXPECT_EQ(Count(Access::KVL02910), 2);
  Access::KVL02860->ClearBuffer();
  FEDOC.KVL02861 = "FA";
  FEDOC.KVL02862 = 1;
  ASSERT_EQ(Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO), Level::Benign);
  // The text comes from the "FA" type record, where the Type helper stored "S" plus the code.
  EXPECT_EQ(std::string(text::Clip(FEDOC.KVL02873.View())), "SFA");
  EXPECT_EQ(Reference("RE", 3), "FA 1");
  EXPECT_EQ(Counter("FA"), 1u);
}

TEST_F(ConsolidationTest, SeveralSourcesAreSummedIntoOneDocumentOfTheConsolidatedClient) {
  Type("RE", "Remisión");
  Type("FA", "Factura");
  // The name is given because it must appear later in the "Origen" header.
  Client(20, "Consolidado SA");
  // Concept 1 is in both sources, 2 and 3 in one each, so the sum has to merge one concept and
  // carry the others over. The concept amounts differ from the subtotals on purpose, which shows
  // where each total comes from.
  Source({.folio = 1, .client = 10, .subtotal = "1000.00", .vat = "160.00", .total = "1160.00"},
         {{1, "1000.00"}, {2, "500.00"}});
  Source({.folio = 2, .client = 11, .subtotal = "250.50", .vat = "40.08", .total = "290.58", .credit = 8},
         {{1, "200.00"}, {3, "300.00"}});
  const consolidation::Outcome o = consolidation::Generate(Ask({Of(1), Of(2, kMay10, 11)}));
  ASSERT_TRUE(o.kept) << o.failure;
  ASSERT_TRUE(Fetch("FA", 1));
  EXPECT_EQ(MDOC.KVL02803, 20u);
  // May 20 plus 30 is June 19; the second source's 8 days play no part.
  EXPECT_EQ(MDOC.KVL02806, Date(5, 20, 2026) + 30);  // the first source's credit days
  // Header amounts are the sums of the source headers: 1000.00 + 250.50 here, then 160.00 + 40.08
  // and 1160.00 + 290.58. They are not taken from the concepts, which add up to 2000.00.
  EXPECT_EQ(MDOC.KVL02821.ToString(), "1250.50");
  EXPECT_EQ(MDOC.KVL02824.ToString(), "200.08");
  EXPECT_EQ(MDOC.KVL02825.ToString(), "1450.58");
  // Each source has 5.00 here, yet a summed document gets neither that value nor the sum of 10.00.
  // The notes are left blank as well.
  EXPECT_EQ(MDOC.KVL02813.ToString(), "0.00");
  EXPECT_TRUE(MDOC.KVL02820.Blank());
  // Amount and vat columns are both added per concept: for concept 1, 1000.00 + 200.00 and 16.00 +
  // 16.00. A concept found in one source keeps its own values.
  EXPECT_EQ(Concepts("FA", 1), (std::vector<std::string>{"1:1200.00:32.00", "2:500.00:16.00", "3:300.00:16.00"}));
  Access::KVL02830->ClearBuffer();
  CPOR.KVL02831 = "FA";
  CPOR.KVL02832 = 1;
  ASSERT_EQ(Access::KVL02830->TryFetch(KVL02830::PKID_DOCUMENTO), Level::Benign);
  EXPECT_EQ(std::string(text::Clip(CPOR.KVL02847.View())), "Remitente");
  EXPECT_EQ(CPOR.KVL02833, 20u);
  // The 40.00 of each source's waybill row, added.
  EXPECT_EQ(CPOR.KVL02846.ToString(), "80.00");
  EXPECT_EQ(CPOR.KVL02838, 0u);  // no consolidated unit given
  Access::KVL02840->ClearBuffer();
  ENCA.KVL02841 = "FA";
  ENCA.KVL02842 = 1;
  ENCA.KVL02843 = "Origen";
  ASSERT_EQ(Access::KVL02840->TryFetch(KVL02840::PKENCABEZADO), Level::Benign);
  EXPECT_EQ(std::string(text::Clip(ENCA.KVL02844.View())), "Consolidado SA");
  // 100 plus the client number 20, as the Client helper stores it, so the header was filled from
  // the consolidated client's record.
  EXPECT_EQ(ENCA.KVL02847, 120u);
  // The two sources' "Destino" headers and the new one.
  EXPECT_EQ(Count(Access::KVL02840), 3);  // only the "Origen" header is added
  Access::KVL02910->ClearBuffer();
  DCPOR.KVL02911 = "FA";
  DCPOR.KVL02912 = 1;
  DCPOR.KVL02913 = 1;
  ASSERT_EQ(Access::KVL02910->TryFetch(KVL02910::PKDETALLE), Level::Benign);
  // One goods line stands for all sources: its text is the request's description and its amount
  // the summed subtotal.
  EXPECT_EQ(std::string(text::Clip(DCPOR.KVL02914.View())), "Fletes de mayo");
  EXPECT_EQ(DCPOR.KVL02920.ToString(), "1250.50");
  EXPECT_EQ(Reference("RE", 1), "FA 1");
  EXPECT_EQ(Reference("RE", 2), "FA 1");
}

TEST_F(ConsolidationTest, TheFolioIsTheFirstFreeOneAndCountersOnlyRise) {
  Type("RE", "Remisión");
  Type("FA", "Factura", 100);
  Type("FG", "Factura", 0, 1);  // numbers from the general counter
  SalesSettings(kMay10, 0, 500);
  Client(20);
  Source({.folio = 1});
  Source({.folio = 2});
  Source({.folio = 3});
  Source({.type = "FA", .folio = 120});
  Source({.type = "FA", .folio = 121});
  // Folios 120 and 121 are taken, so the search ends at 122, and the counter goes from 100
  // straight to the folio used.
  consolidation::Outcome o = consolidation::Generate(Ask({Of(1)}, "FA", 120));
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folio, 122u);
  EXPECT_EQ(Counter("FA"), 122u);
  o = consolidation::Generate(Ask({Of(2)}, "FA", 5));  // below the counter: the counter stays
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folio, 5u);
  EXPECT_EQ(Counter("FA"), 122u);
  // Folio 600 is above the general counter's 500, so that counter rises. It lies in the sales
  // settings and not in the type record, hence the read of that table below.
  o = consolidation::Generate(Ask({Of(3)}, "FG", 600));
  ASSERT_TRUE(o.kept) << o.failure;
  Access::KVL02000->Set();
  ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
  EXPECT_EQ(CVTA.KVL02015, 600u);
}

TEST_F(ConsolidationTest, TheChecksBeforeWritingComeInOrder) {
  Type("RE", "Remisión");
  // Stored directly because the Type helper does not set the certificate, the validity dates, the
  // approved range (1 to 100) or the date of the last document.
  Store(Access::KVL02100, [] {
    TDOC.KVL02101 = "FE";
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02121 = "certificado.cer";
    TDOC.KVL02126 = static_cast<ULONG>(Date(5, 1, 2026));
    TDOC.KVL02127 = static_cast<ULONG>(Date(12, 31, 2026));
    TDOC.KVL02128 = 1;
    TDOC.KVL02129 = 100;
    TDOC.KVL02130 = static_cast<ULONG>(Date(5, 20, 2026));
  });
  const auto ask = [](std::vector<consolidation::Source> s, const char* type, ULONG folio, LONG date,
                      const char* description, const char* backup) {
    consolidation::Request r = Ask(std::move(s), type, folio);
    r.date = date;
    r.description = description;
    r.backupType = backup;
    return r;
  };
  const LONG may20 = Date(5, 20, 2026);
  // No source document is stored in this test, yet some cases expect Ok: CheckRequest judges the
  // request against the type's record and leaves the state of the sources to Generate. Limits are
  // inclusive, as folio 100 and the last document's own date of May 20 pass, while folio 101 and
  // May 19 are refused.
  const struct {
    const char* what;
    consolidation::Request r;
    Check check;
  } cases[] = {
      {"nothing chosen", ask({}, "FE", 1, may20, "x", ""), Check::NothingChosen},
      {"two without description", ask({Of(1), Of(2)}, "FE", 1, may20, "", ""), Check::NeedsDescription},
      {"one needs none", ask({Of(1)}, "FE", 1, may20, "", ""), Check::Ok},
      {"same type without backup", ask({Of(1)}, "RE", 1, may20, "x", ""), Check::NeedsBackup},
      {"same type with backup", ask({Of(1)}, "RE", 1, may20, "x", "RB"), Check::Ok},
      {"before validity", ask({Of(1)}, "FE", 1, Date(4, 30, 2026), "x", ""), Check::OutsideValidity},
      {"after validity", ask({Of(1)}, "FE", 1, Date(1, 1, 2027), "x", ""), Check::OutsideValidity},
      {"above approved", ask({Of(1)}, "FE", 101, may20, "x", ""), Check::OutsideApproved},
      {"last document on the date", ask({Of(1)}, "FE", 100, may20, "x", ""), Check::Ok},
      {"last document a day later", ask({Of(1)}, "FE", 1, Date(5, 19, 2026), "x", ""), Check::EarlierThanLast},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(consolidation::CheckRequest(c.r), c.check);
  }
}

// The folio search may move past the approved range: the folio written is
// checked again and refused.
TEST_F(ConsolidationTest, AFolioMovedPastTheApprovedRangeIsRefused) {
  Type("RE", "Remisión");
  Store(Access::KVL02100, [] {
    TDOC.KVL02101 = "FE";
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02121 = "certificado.cer";
    TDOC.KVL02128 = 1;
    TDOC.KVL02129 = 120;
  });
  Client(20);
  Source({.folio = 1});
  // Takes the last approved folio. The requested 120 is itself within the range, but the search
  // moves on to 121, which is not.
  Source({.type = "FE", .folio = 120});
  const consolidation::Outcome o = consolidation::Generate(Ask({Of(1)}, "FE", 120));
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.failure, "El folio está fuera del rango de folios aprobados ...");
  EXPECT_FALSE(Fetch("FE", 121));
  EXPECT_EQ(Reference("RE", 1), " 0");
}

TEST_F(ConsolidationTest, AFailedWriteOfAnyKindLeavesNothing) {
  Type("RE", "Remisión");
  // The counters start at 3 and 9, below the requested folio 10, so a completed generation would
  // raise them and a leftover change would show.
  Type("FA", "Factura", 3);
  Type("FG", "Factura", 0, 1);
  SalesSettings(kMay10, 0, 9);
  Client(20);
  Source({.folio = 1});
  Source({.folio = 2});
  // Each trigger makes one kind of write fail. The first refuses just the mark on folio 2, so a
  // mark already put on folio 1 would have to be undone. The last case needs type "FG", since that
  // is the one that writes the general counter.
  const struct {
    const char* what;
    const char* type;
    const char* trigger;
    const char* message;
  } cases[] = {
      {"source mark", "FA", "BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02802 = 2",
       "No se pudo actualizar tabla de documentos ..."},
      {"header", "FA", "BEFORE INSERT ON KVL02800", "No se pudo actualizar tabla de documentos ..."},
      {"concepts", "FA", "BEFORE INSERT ON KVL02820 WHEN NEW.KVL02823 = 1",
       "No se pudo actualizar tabla de documentos ..."},
      {"waybill data", "FA", "BEFORE INSERT ON KVL02830", "No se pudo actualizar tabla de documentos ..."},
      {"party header", "FA", "BEFORE INSERT ON KVL02840", "No se pudo actualizar tabla de documentos ..."},
      {"goods line", "FA", "BEFORE INSERT ON KVL02910", "No se pudo actualizar tabla de documentos ..."},
      {"electronic-invoice row", "FA", "BEFORE INSERT ON KVL02860", "No se pudo actualizar tabla de documentos ..."},
      {"document type", "FA", "BEFORE UPDATE ON KVL02100", "No se pudo actualizar tabla de tipos de documentos ..."},
      {"sales settings", "FG", "BEFORE UPDATE ON KVL02000", "No se pudo actualizar tabla de parametros de ventas ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const consolidation::Outcome o = consolidation::Generate(Ask({Of(1), Of(2)}, c.type, 10));
    // Dropped before the checks because every pass creates a trigger of the same name, and because
    // the generation after the loop must run without one.
    Exec("DROP TRIGGER refuse");
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, c.message);
    // Every pass asks for folio 10 again, which also depends on the earlier passes having left
    // nothing there.
    EXPECT_FALSE(Fetch(c.type, 10));
    EXPECT_EQ(Reference("RE", 1), " 0");
    EXPECT_EQ(Reference("RE", 2), " 0");
    // Two sources with one row each in these five tables give 2. The electronic-invoice table
    // expects 0, since the source builder writes nothing to it.
    EXPECT_EQ(Count(Access::KVL02800), 2);
    EXPECT_EQ(Count(Access::KVL02820), 2);
    EXPECT_EQ(Count(Access::KVL02830), 2);
    EXPECT_EQ(Count(Access::KVL02840), 2);
    EXPECT_EQ(Count(Access::KVL02910), 2);
    EXPECT_EQ(Count(Access::KVL02860), 0);
    EXPECT_EQ(Counter("FA"), 3u);
    Access::KVL02000->Set();
    ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
    EXPECT_EQ(CVTA.KVL02015, 9u);
  }
  // The same sources go through once no trigger is in the way, so the refusals came from the
  // triggers, and the failed attempts left nothing that blocks a later one.
  const consolidation::Outcome o = consolidation::Generate(Ask({Of(1), Of(2)}, "FG", 10));
  ASSERT_TRUE(o.kept) << o.failure;
}

// A source's concepts the database fails to read would be a document short
// of them, the source marked as consolidated: nothing is written.
TEST_F(ConsolidationTest, ConceptsTheDatabaseCannotReadGenerateNothing) {
  Type("RE", "Remisión");
  Type("FA", "Factura");
  Client(20, "Consolidado SA");
  Source({.folio = 1, .client = 10, .subtotal = "1000.00", .vat = "160.00", .total = "1160.00"},
         {{1, "1000.00"}, {2, "500.00"}});
  Source({.folio = 2, .client = 11, .subtotal = "250.50", .vat = "40.08", .total = "290.58"}, {{1, "200.00"}});
  // Another program takes the concepts' table away beneath the open one,
  // and puts it back after.
  ASSERT_EQ(Access::KVL02820->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL02820\" RENAME TO \"KVL02820_away\"");
  const consolidation::Outcome o = consolidation::Generate(Ask({Of(1), Of(2, kMay10, 11)}));
  Exec("ALTER TABLE \"KVL02820_away\" RENAME TO \"KVL02820\"");
  // Closed once the table is back, so that the count below does not go through the access that was
  // open while the table was away.
  Access::KVL02820->Close();
  EXPECT_FALSE(o.kept);
  // Finding the text at position 0 means the message begins with it. The rest comes from the
  // database, so just its presence is checked, by length.
  EXPECT_EQ(o.failure.rfind(consolidation::kSourcesNotRead, 0), 0u) << o.failure;
  EXPECT_GT(o.failure.size(), std::string(consolidation::kSourcesNotRead).size()) << "the database's reason follows";
  EXPECT_FALSE(Fetch("FA", 1));
  EXPECT_EQ(Reference("RE", 1), " 0");
  EXPECT_EQ(Reference("RE", 2), " 0");
  // The two concepts of the first source and the one of the second, with no row added.
  EXPECT_EQ(Count(Access::KVL02820), 3);
}

TEST_F(ConsolidationTest, ASourceTakenMeanwhileRefusesTheGeneration) {
  Type("RE", "Remisión");
  Type("FA", "Factura");
  Client(20);
  Source({.folio = 1});
  Source({.folio = 2});
  Source({.folio = 3});
  // Folio 2 is taken by a real generation, folio 3 by the outside update below, so both ways of
  // losing a source are covered.
  ASSERT_TRUE(consolidation::Generate(Ask({Of(2)})).kept);
  // Another station cancelled folio 3 after the list was read.
  Exec("UPDATE KVL02800 SET KVL02831 = 1 WHERE KVL02802 = 3");
  for (ULONG taken : {2u, 3u}) {
    SCOPED_TRACE(taken);
    // The free source 1 comes first in the request, so its blank reference below shows that a
    // refusal over the second source leaves the first unmarked. Folio 5 is unused, which rules out
    // the folio as the cause.
    const consolidation::Outcome o = consolidation::Generate(Ask({Of(1), Of(taken)}, "FA", 5));
    EXPECT_FALSE(o.kept);
    EXPECT_EQ(o.failure, consolidation::SourceTakenNotice("RE", taken));
    EXPECT_FALSE(Fetch("FA", 5));
    EXPECT_EQ(Reference("RE", 1), " 0");
  }
}

// Two stations consolidating the same source at once: one document is
// written, the other station is refused and writes nothing.
TEST_F(ConsolidationTest, TwoStationsConsolidatingOneSourceWriteOneDocument) {
  Type("RE", "Remisión");
  Type("FA", "Factura");
  Client(20);
  Source({.folio = 1});
  // This thread's tables are closed before the two stations start and opened again after both have
  // ended, for the checks.
  for (AccessRef t : Tables()) t->Close();
  consolidation::Outcome outcomes[2];
  auto station = [&](int s) {
    // Each thread calls DictionaryInit before its work and DictionaryKill after it. It writes to
    // its own element of outcomes, which is read after the joins, so no lock is needed.
    DictionaryInit();
    outcomes[s] = consolidation::Generate(Ask({Of(1)}, "FA", 1), 5);
    DictionaryKill();
  };
  std::thread a(station, 0), b(station, 1);
  a.join();
  b.join();
  for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign);
  const int kept = int(outcomes[0].kept) + int(outcomes[1].kept);
  EXPECT_EQ(kept, 1);
  // Either thread may win, so the refused one is looked up instead of assumed. Both asked for
  // folio 1, and the notice must name the taken source, not the folio.
  const consolidation::Outcome& refused = outcomes[0].kept ? outcomes[1] : outcomes[0];
  EXPECT_EQ(refused.failure, consolidation::SourceTakenNotice("RE", 1));
  // The source and the one document generated from it.
  EXPECT_EQ(Count(Access::KVL02800), 2);
  EXPECT_EQ(Reference("RE", 1), "FA 1");
}

TEST_F(ConsolidationTest, SourcesOfTheSameTypeAreCancelledByMonth) {
  SalesSettings(kMay10, 99);
  std::vector<consolidation::SourceCancel> asked;
  // Replaces the cancellation by a recorder that refuses folio 2 and accepts the others. It holds
  // a reference to the local list, so it must be taken out before the test ends.
  consolidation::SetCancelSource([&](const consolidation::SourceCancel& c) {
    asked.push_back(c);
    return consolidation::CancelResult{c.folio != 2, c.folio == 2 ? "El documento está afectado" : ""};
  });
  // The request is dated May 20, 2026. The first source is of that month, the second of the month
  // before, and the third of May a year earlier, which tells a comparison of the month number
  // alone from one with the year.
  consolidation::Request r = Ask({Of(1, Date(5, 2, 2026)), Of(2, Date(4, 30, 2026)), Of(3, Date(5, 31, 2025))}, "RE");
  r.backupType = "RB";
  r.backupFolio = 40;
  const std::vector<consolidation::Cancelled> done = consolidation::CancelSources(r);
  // Puts the program's own cancellation back, which the last part of the test relies on.
  consolidation::SetCancelSource(nullptr);
  // Three calls show that the refusal of folio 2 did not stop folio 3 from being asked. The ASSERT
  // also protects the indexing below.
  ASSERT_EQ(asked.size(), 3u);
  const struct {
    ULONG folio;
    LONG movement;
    // Client 99 is the one stored in the sales settings; it goes with the source of the request's
    // month, and the other two get 0.
    ULONG client;
  } expected[] = {{1, 0, 99}, {2, 63, 0}, {3, 63, 0}};  // May of another year is another month
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(asked[i].folio, expected[i].folio);
    EXPECT_EQ(asked[i].movementType, expected[i].movement);
    EXPECT_EQ(asked[i].client, expected[i].client);
    EXPECT_EQ(asked[i].backupType, "RB");
    EXPECT_EQ(asked[i].backupFolio, 40u);
    EXPECT_EQ(asked[i].substitute, 1);
    EXPECT_EQ(asked[i].date, r.date);
  }
  // The notice names just the refused source with its reason; folios 1 and 3 were cancelled and do
  // not appear.
  EXPECT_EQ(consolidation::UncancelledNotice(done),
            "No se cancelaron los documentos de origen:|RE       2: El documento está afectado");
  // Of another type the sources stay. The document cancellation itself
  // refuses a source that is not stored, and the source is named.
  EXPECT_TRUE(consolidation::CancelSources(Ask({Of(1)}, "FA")).empty());
  const std::vector<consolidation::Cancelled> none = consolidation::CancelSources(Ask({Of(1)}, "RE"));
  ASSERT_EQ(none.size(), 1u);
  EXPECT_FALSE(none[0].kept);
  EXPECT_FALSE(none[0].failure.empty());
  EXPECT_NE(consolidation::UncancelledNotice(none).find("RE       1: "), std::string::npos);
}

}  // namespace
}  // namespace kvl::test
