// The generation run without its window: documents split by the type's
// lines, one summed line with a description, first free folios, counters and
// stamps, orders left pending, sealing and printing only what was written,
// failures undoing everything, and several stations at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "wsgen/wsgen_fixture.h"

namespace kvl::test::run_test {
namespace {

using workshop::Generate;
using workshop::GenerationOutcome;

// Checks Generate, SealAndPrint and FolioRanges against real tables. A test stores settings, a
// document type and work orders, passes a request to Generate, and checks the outcome's kept flag,
// folios and failure text before reading the written rows back. Fetch and Doc load a row into the
// table's shared buffer, so the checks on MDOC, CPOR, FEDOC or TDOC hold for the row fetched last.
// Tests that loop over cases empty the tables at the start of a case or rely on a failed run
// leaving nothing. Tests with threads close the tables first and reopen them after the join,
// before reading any result.
std::vector<const char*> Costs(int n, const char* cost = "10.00") { return std::vector<const char*>(n, cost); }

// At 10 lines a document, 25 tasks of 10.00 make documents of 10, 10 and 5 lines. With VAT at 16
// the first two come to 100.00 + 16.00 = 116.00 and the last to 50.00 + 8.00 = 58.00.
TEST_F(WorkshopGenerationTest, AnOrderIsSplitByTheLinesOfTheTypeIntoDocumentsOfItsOwn) {
  Settings(kJun10);
  Vat(1, 16);
  DocType("FA", "Factura", 99, 10);
  Client(20, 15, 33);
  // Gives client 20 the classifier value 4/2, which every one of the three documents must carry as
  // a row of its own.
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 20;
    CCLA.KVL00142 = 4;
    CCLA.KVL00143 = 2;
  });
  WorkOrder({.id = 1}, Costs(25));
  const GenerationOutcome o = Generate(Ask({1}));
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folios, (std::vector<ULONG>{100, 101, 102}));
  const std::size_t sizes[] = {10, 10, 5};
  for (ULONG i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> lines = Lines("FA", 100 + i);
    ASSERT_EQ(lines.size(), sizes[i]);
    // Line numbers restart in each document while the tasks run on: for i = 2 the first line is
    // number 1 with task 21. After the description come the price, the amount, the VAT and the
    // total.
    EXPECT_EQ(lines.front(), "1:" + std::to_string(10 * i + 1) + ":Tarea " + std::to_string(10 * i + 1) +
                                 ":10.00:10.00:1.60:11.60");
    ASSERT_TRUE(Doc("FA", 100 + i));
    EXPECT_EQ(MDOC.KVL02803, 20u);
    EXPECT_EQ(MDOC.KVL02805, Date(6, 20, 2026));
    // Dates are day numbers, so the client's 15 days are simply added: 20 June gives 5 July.
    EXPECT_EQ(MDOC.KVL02806, Date(6, 20, 2026) + 15);
    EXPECT_EQ(MDOC.KVL02809, 33u);
    EXPECT_EQ(std::string(text::Clip(MDOC.KVL02810.View())), "MANTENIMIENTO");
    EXPECT_EQ(MDOC.KVL02821.ToString(), i < 2 ? "100.00" : "50.00");
    EXPECT_EQ(MDOC.KVL02824.ToString(), i < 2 ? "16.00" : "8.00");
    EXPECT_EQ(MDOC.KVL02825.ToString(), i < 2 ? "116.00" : "58.00");
    EXPECT_EQ(MDOC.KVL02832, 16u);
    EXPECT_EQ(MDOC.KVL02828, 0);
    EXPECT_EQ(MDOC.KVL02830, 0u);
    ASSERT_TRUE(Fetch(KVL02830::PKID_DOCUMENTO, "FA", 100 + i));
    EXPECT_EQ(CPOR.KVL02838, 5u);
    EXPECT_EQ(std::string(text::Clip(CPOR.KVL02841.View())), "Unidad") << "the fixed word, not the noun";
    EXPECT_EQ(std::string(text::Clip(CPOR.KVL02836.View())), "123456");
    // No origin client is written: the document's client pays.
    EXPECT_EQ(std::string(text::Clip(CPOR.KVL02847.View())), "Cliente");
    ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "FA", 100 + i));
    EXPECT_EQ(std::string(text::Clip(FEDOC.KVL02873.View())), "SFA");
    EXPECT_TRUE(Fetch(KVL02810::PKCLASIFICADOR, "FA", 100 + i, 4, 2));
  }
  // The third document's fifth line holds the last task, 2 * 10 + 5 = 25, so no task was dropped
  // or repeated at a split.
  EXPECT_EQ(Lines("FA", 102).back(), "5:25:Tarea 25:10.00:10.00:1.60:11.60");
  EXPECT_EQ(Stamp(1), "FA 102");  // the last document of the order
  EXPECT_EQ(Counter("FA"), 102u);
  EXPECT_EQ(Count(Access::KVL02840), 0);
  EXPECT_EQ(Count(Access::KVL02820), 0);
}

TEST_F(WorkshopGenerationTest, LinesPerDocumentDescriptionModeAndTheVatOfTheSettings) {
  const struct {
    const char* what;
    bool typeStored;
    ULONG lines;
    int tasks;
    const char* description;
    LONG vat;
    // Line counts of the expected documents in folio order. With 20 lines each, 21 tasks give {20,
    // 1}; a description gives {1} even for 25 tasks at 10 a document.
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"a type of 0 lines gives every task a document", true, 0, 3, "", 16, {1, 1, 1}},
      {"a type that does not exist takes 20", false, 0, 21, "", 16, {20, 1}},
      {"one summed line", true, 10, 25, "Servicio de junio", 16, {1}},
      {"a missing vat type is 0", true, 10, 3, "", 0, {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The VAT types are emptied too, since each case stores type 1 again.
    for (const char* t : {"KVL02800", "KVL02900", "KVL02830", "KVL02860", "KVL09800", "KVL09910", "KVL02100",
                          "KVL02000", "KVL00600"})
      Exec(std::string("DELETE FROM ") + t);
    // A case with VAT 0 points the settings at type 9, which is never stored. That counts as a
    // rate of 0 and not as a failure, unlike a VAT table that cannot be read.
    Settings(kJun10, c.vat ? 1 : 9);
    Vat(1, 16);
    if (c.typeStored) DocType("FA", "Factura", 0, c.lines);
    WorkOrder({.id = 1}, Costs(c.tasks));
    const GenerationOutcome o = Generate(Ask({1}, 1, "FA", c.description));
    ASSERT_TRUE(o.kept) << o.failure;
    // Must be fatal: the loop below indexes the folios by the expected sizes, and would read past
    // the end if fewer came back.
    ASSERT_EQ(o.folios.size(), c.sizes.size());
    for (std::size_t i = 0; i < c.sizes.size(); ++i) EXPECT_EQ(Lines("FA", o.folios[i]).size(), c.sizes[i]);
    ASSERT_TRUE(Doc("FA", o.folios[0]));
    EXPECT_EQ(MDOC.KVL02832, c.vat ? 16u : 0u);
  }
}

TEST_F(WorkshopGenerationTest, ADescriptionSumsTheOrderIntoOneLineOfItsLastTask) {
  Settings(kJun10);
  Vat(1, 16);
  DocType("FA");
  WorkOrder({.id = 1}, {"100.00", "50.00", "25.00"});
  const GenerationOutcome o = Generate(Ask({1}, 1, "FA", "Servicio completo"));
  ASSERT_TRUE(o.kept) << o.failure;
  // The costs add up to 100.00 + 50.00 + 25.00 = 175.00, the VAT is 28.00 and the total 203.00.
  // The line carries task 3, the last one, but the request's description in place of the task's.
  EXPECT_EQ(Lines("FA", 1), (std::vector<std::string>{"1:3:Servicio completo:175.00:175.00:28.00:203.00"}));
  ASSERT_TRUE(Fetch(KVL02900::PKDETALLE, "FA", 1, 1));
  // The summed line counts as a single unit, which is why its price and its amount are both
  // 175.00.
  EXPECT_EQ(DDOC.KVL02911.ToString(), "1.000");
  ASSERT_TRUE(Doc("FA", 1));
  EXPECT_EQ(MDOC.KVL02821.ToString(), "175.00");
  EXPECT_EQ(MDOC.KVL02824.ToString(), "28.00");
  EXPECT_EQ(MDOC.KVL02825.ToString(), "203.00");
  EXPECT_EQ(MDOC.KVL02806, Date(6, 20, 2026));  // no sales terms: due on the day
  EXPECT_EQ(MDOC.KVL02809, 0u);
}

// Lines left on file under a folio no document holds: the run's line of
// that number adds to the one stored, the others are written as new.
TEST_F(WorkshopGenerationTest, LinesLeftUnderAFreeFolioAreAddedTo) {
  Settings(kJun10);
  Vat(1, 16);
  DocType("FA");
  // Stores a line without a header. A folio is taken when KVL02800 has a row for it, so 100 still
  // counts as free.
  Store(Access::KVL02900, [] {
    DDOC.KVL02901 = "FA";
    DDOC.KVL02902 = 100;
    DDOC.KVL02903 = 1;
    DDOC.KVL02918 = Decimal<11, 2>("5.00");
  });
  WorkOrder({.id = 1}, {"10.00", "20.00"});
  const GenerationOutcome o = Generate(Ask({1}));
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folios, (std::vector<ULONG>{100}));
  EXPECT_EQ(Lines("FA", 100),
            (std::vector<std::string>{"1:1:Tarea 1:15.00:15.00:2.40:17.40", "2:2:Tarea 2:20.00:20.00:3.20:23.20"}));
  ASSERT_TRUE(Doc("FA", 100));
  // The header counts what the run itself charged, 10.00 + 20.00, and leaves out the 5.00 that was
  // already on file.
  EXPECT_EQ(MDOC.KVL02821.ToString(), "30.00");
}

TEST_F(WorkshopGenerationTest, OrdersOfNoCostStayPendingAndSkippedOrdersGiveNothing) {
  Settings(kJun10);
  Vat(1, 16);
  DocType("FA");
  WorkOrder({.id = 1}, {"0.00", "0.00"});
  WorkOrder({.id = 2}, {"30.00"});
  WorkOrder({.id = 3, .cancelled = 1}, {"30.00"});
  WorkOrder({.id = 4, .saleType = "FB", .saleFolio = 7}, {"30.00"});
  // A folio with a blank sale type is enough to mark the order as documented.
  WorkOrder({.id = 5, .saleFolio = 7}, {"30.00"});
  // Order 7 was reopened after the window listed it.
  WorkOrder({.id = 7, .delivered = 0}, {"30.00"});
  // Order 6's catalog is gone: its lines are left out, and so is its document.
  WorkOrder({.id = 6}, {"40.00"});
  Exec("DELETE FROM KVL09100");
  // Order 2 charges task 1, so that task has to be back in the catalog for its document to be
  // written.
  Task(1, "Tarea 1");
  Exec("DELETE FROM KVL09910 WHERE KVL09911 = 6");
  // Gives order 6 a cost of 40.00 under task 77, which the catalog does not hold, so it is the
  // missing task and not a zero cost that leaves it without a document.
  Store(Access::KVL09910, [] {
    TMAN.KVL09911 = 6;
    TMAN.KVL09912 = 77;
    TMAN.KVL09918 = Decimal<11, 2>("40.00");
  });
  // Numbers 0 and 99 match no stored order; they are passed over like the others and do not fail
  // the run.
  const GenerationOutcome o = Generate(Ask({0, 1, 2, 3, 4, 5, 6, 7, 99}));
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folios, (std::vector<ULONG>{100}));
  EXPECT_EQ(Lines("FA", 100), (std::vector<std::string>{"1:1:Tarea 1:30.00:30.00:4.80:34.80"}));
  // An unstamped order reads as a blank type and folio 0, hence the leading space.
  EXPECT_EQ(Stamp(1), " 0");
  EXPECT_EQ(Stamp(2), "FA 100");
  EXPECT_EQ(Stamp(3), " 0");
  EXPECT_EQ(Stamp(4), "FB 7");
  EXPECT_EQ(Stamp(6), " 0");
  EXPECT_EQ(Stamp(7), " 0");
  // A run where every order is skipped writes nothing.
  const GenerationOutcome none = Generate(Ask({1, 2}));
  // Order 1 still has no cost and order 2 now bears the stamp of the first run. Having nothing to
  // write is a kept run with no folios, so callers must check the folios as well as the flag.
  EXPECT_TRUE(none.kept);
  EXPECT_TRUE(none.folios.empty());
  EXPECT_EQ(Count(Access::KVL02800), 1);
}

TEST_F(WorkshopGenerationTest, DocumentsTakeTheFirstFreeFoliosAndOnlyThoseAreSealedAndPrinted) {
  Settings(kJun10);
  Vat(1, 16);
  DocType("FA", "Factura", 0, 20);
  // The approved folios 1 to 999 cover all that the run takes, so here the certificate affects
  // nothing but the sealing.
  Exec("UPDATE KVL02100 SET KVL02121 = 'cert.cer', KVL02128 = 1, KVL02129 = 999");
  // Two documents of someone else sit in the middle of the run's folios, so three orders starting
  // at 100 get 100, 103 and 104.
  for (ULONG f : {101u, 102u})
    Store(Access::KVL02800, [f] {
      MDOC.KVL02801 = "FA";
      MDOC.KVL02802 = f;
    });
  WorkOrder({.id = 1}, {"10.00"});
  WorkOrder({.id = 2}, {"20.00"});
  WorkOrder({.id = 3}, {"30.00"});
  const workshop::GenerationRequest r = Ask({1, 2, 3});
  const GenerationOutcome o = Generate(r);
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folios, (std::vector<ULONG>{100, 103, 104}));
  // The counter ends at the last folio taken, 104, and not at the start plus the number of
  // documents.
  EXPECT_EQ(Counter("FA"), 104u);
  std::vector<std::string> calls;
  waybill::AfterSaveProcedures p;
  p.generaCFD = [&](std::string_view t, LONG a, LONG b) {
    calls.push_back("sella " + std::string(t) + " " + std::to_string(a) + "-" + std::to_string(b));
  };
  p.llenadoDoctos = [&](std::string_view t, ULONG a, ULONG b, LONG d1, LONG d2, std::string_view which, int amounts) {
    EXPECT_EQ(d1, r.date);
    EXPECT_EQ(d2, r.date);
    calls.push_back("imprime " + std::string(t) + " " + std::to_string(a) + "-" + std::to_string(b) + " " +
                    std::string(which) + " " + std::to_string(amounts));
  };
  // The callback answers whether to print: true prints, false does not. It has no say in the
  // sealing.
  workshop::SealAndPrint(r, o, [] { return true; }, p);
  // The ranges break at the gap, so folios 101 and 102, which the run did not write, are neither
  // sealed nor printed.
  EXPECT_EQ(calls, (std::vector<std::string>{"sella FA 100-100", "sella FA 103-104",
                                             "imprime FA 100-100 Pendientes 1", "imprime FA 103-104 Pendientes 1"}));
  // Without a certificate nothing is sealed; "No" prints nothing.
  calls.clear();
  // The request and outcome are the same as before, so the sealing stops because SealAndPrint
  // looks at the stored type when it is called.
  Exec("UPDATE KVL02100 SET KVL02121 = ''");
  workshop::SealAndPrint(r, o, [] { return false; }, p);
  EXPECT_TRUE(calls.empty());
  workshop::SealAndPrint(r, o, [] { return true; }, p);
  // The two calls are the two print ranges; a seal would have made the count higher.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(WorkshopGenerationTest, CountersAreOnlyRaisedAndTheLastDocumentOnlyMovesForward) {
  const LONG later = Date(6, 25, 2026), earlier = Date(6, 1, 2026);
  // Times count hundredths of a second with midnight as 1, so the last moment of a day is 24 * 60
  // * 60 * 100 = 8640000.
  const ULONG kLastMoment = 8640000;  // 23:59:59.99
  const struct {
    const char* what;
    BYTE general;
    ULONG own, settings;  // counters before
    LONG lastDate;
    ULONG lastTime;
    ULONG ownAfter, settingsAfter;
    // Tells whether the type's last date becomes the document's, 20 June. It does over 1 June but
    // not over 25 June.
    bool dateMoves;
  } cases[] = {
      {"own counter raised", 0, 50, 0, earlier, 0, 100, 0, true},
      {"own counter kept higher", 0, 500, 0, earlier, 0, 500, 0, true},
      {"general counter raised, own kept", 1, 7, 60, earlier, 0, 7, 100, true},
      {"general counter kept higher", 1, 7, 900, earlier, 0, 7, 900, true},
      {"an earlier date keeps the date, raises the time", 0, 0, 0, later, 1, 100, 0, false},
      {"an earlier date keeps a later time", 0, 0, 0, later, kLastMoment, 100, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"KVL02800", "KVL02900", "KVL02830", "KVL02860", "KVL09800", "KVL09910", "KVL02100",
                          "KVL02000"})
      Exec(std::string("DELETE FROM ") + t);
    Settings(kJun10, 1, c.settings);
    DocType("FA", "Factura", c.own, 20, c.general);
    Exec("UPDATE KVL02100 SET KVL02130 = " + std::to_string(c.lastDate) + ", KVL02131 = " +
         std::to_string(c.lastTime));
    WorkOrder({.id = 1}, {"10.00"});
    // One order starting at folio 100 makes 100 the value each counter is compared with: 50 rises
    // to 100, while 500 stays.
    const GenerationOutcome o = Generate(Ask({1}, 100));
    ASSERT_TRUE(o.kept) << o.failure;
    ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "FA"));
    // For a type on the general counter its own must stay at 7 whatever happens to the settings.
    EXPECT_EQ(TDOC.KVL02105, c.ownAfter);
    EXPECT_EQ(static_cast<LONG>(TDOC.KVL02130), c.dateMoves ? Date(6, 20, 2026) : later);
    if (!c.dateMoves) {
      // The time stored is the later of the one kept and the document's.
      ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "FA", o.folios.front()));
      // The time is compared apart from the date: a stored 1 gives way to the document's time,
      // while the last moment of the day stays, although the date is kept in both cases.
      EXPECT_EQ(TDOC.KVL02131, std::max(c.lastTime, FEDOC.KVL02863));
      EXPECT_NE(TDOC.KVL02131, 1u);
    }
    // Starts reading from the beginning; the loop leaves a single settings row, so the first one
    // is the one wanted.
    Access::KVL02000->Set();
    ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
    EXPECT_EQ(CVTA.KVL02015, c.settingsAfter);
  }
}

TEST_F(WorkshopGenerationTest, ACertifiedTypeWritesOnlyValidApprovedFolios) {
  Settings(kJun10);
  Vat(1, 16);
  const struct {
    const char* what;
    // A 0 leaves that side open: with from at 21 June and to at 0, a document of 20 June fails
    // only for being too early.
    ULONG from, to;       // validity
    ULONG first, last;    // approved folios
    const char* failure;  // null: kept
  } cases[] = {
      {"within both", 0, 0, 100, 101, nullptr},
      {"the second folio beyond the approved", 0, 0, 100, 100, "El folio está fuera del rango de folios aprobados ..."},
      {"the date before the validity", static_cast<ULONG>(Date(6, 21, 2026)), 0, 100, 200,
       "El folio está fuera del rango de fechas de vigencia ..."},
      {"the date after the validity", 0, static_cast<ULONG>(Date(6, 19, 2026)), 100, 200,
       "El folio está fuera del rango de fechas de vigencia ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* t : {"KVL02800", "KVL02900", "KVL02830", "KVL02860", "KVL09800", "KVL09910", "KVL02100"})
      Exec(std::string("DELETE FROM ") + t);
    DocType("FA");
    Exec("UPDATE KVL02100 SET KVL02121 = 'cert.cer', KVL02126 = " + std::to_string(c.from) +
         ", KVL02127 = " + std::to_string(c.to) + ", KVL02128 = " + std::to_string(c.first) +
         ", KVL02129 = " + std::to_string(c.last));
    // Two orders starting at 100 need folios 100 and 101. With 100 as the last approved folio the
    // first document fits and the second does not.
    WorkOrder({.id = 1}, {"10.00"});
    WorkOrder({.id = 2}, {"10.00"});
    const GenerationOutcome o = Generate(Ask({1, 2}, 100));
    EXPECT_EQ(o.kept, c.failure == nullptr);
    if (c.failure) {
      EXPECT_EQ(o.failure, c.failure);
      // Not even the document at the permitted folio 100 may remain: one refused folio undoes the
      // whole run, with its stamps and its counter.
      EXPECT_EQ(Count(Access::KVL02800), 0);
      EXPECT_EQ(Stamp(1), " 0");
      EXPECT_EQ(Counter("FA"), 0u);
    } else {
      EXPECT_EQ(o.folios, (std::vector<ULONG>{100, 101}));
    }
  }
}

// The VAT rate the database fails to read would be documents without VAT:
// nothing is generated, and the run says why.
TEST_F(WorkshopGenerationTest, AVatTheDatabaseCannotReadGeneratesNothing) {
  Settings(kJun10, 1);
  Vat(1, 16);
  DocType("FA", "Factura", 0, 10);
  WorkOrder({.id = 1}, Costs(2));
  // Another program takes the VAT types' table away beneath the open one,
  // and puts it back after.
  ASSERT_EQ(Access::KVL00600->TryOpen(), Level::Benign);
  Exec("ALTER TABLE \"KVL00600\" RENAME TO \"KVL00600_away\"");
  const GenerationOutcome o = Generate(Ask({1}, 1, "FA"));
  // Put back before any check, because a fatal assertion would leave the test with the table still
  // renamed. Renaming keeps the rows, so the rate of 16 is there again for the second run.
  Exec("ALTER TABLE \"KVL00600_away\" RENAME TO \"KVL00600\"");
  Access::KVL00600->Close();
  EXPECT_FALSE(o.kept);
  EXPECT_TRUE(o.folios.empty());
  // Searching backwards from position 0 makes this a test of how the text begins; whatever follows
  // the fixed message is left open.
  EXPECT_EQ(o.failure.rfind(workshop::kSettingsNotRead, 0), 0u) << o.failure;
  EXPECT_EQ(Count(Access::KVL02800), 0);
  EXPECT_EQ(Stamp(1), " 0");
  // The same request now succeeds, which shows that the failed run left the order free to be
  // documented.
  const GenerationOutcome again = Generate(Ask({1}, 1, "FA"));
  ASSERT_TRUE(again.kept) << again.failure;
  ASSERT_TRUE(Doc("FA", again.folios.at(0)));
  EXPECT_EQ(MDOC.KVL02832, 16u);
}

TEST_F(WorkshopGenerationTest, AFailedWriteMidRunLeavesNoDocumentStampOrCounter) {
  Settings(kJun10, 1, 9);
  Vat(1, 16);
  DocType("FA", "Factura", 3);
  // The final 1 makes FG number from the general counter, set to 9 above. Without such a type the
  // run would not raise the settings' counter and that trigger would never fire.
  DocType("FG", "Factura", 3, 20, 1);
  // The client and its classifier value are needed for the run to insert into KVL02810 at all.
  Client(20);
  Store(Access::KVL00140, [] {
    CCLA.KVL00141 = 20;
    CCLA.KVL00142 = 4;
    CCLA.KVL00143 = 2;
  });
  WorkOrder({.id = 1}, {"10.00"});
  // The second order has two tasks so that a line number 2 exists in its document and nowhere
  // else.
  WorkOrder({.id = 2}, {"20.00", "5.00"});
  const struct {
    const char* what;
    const char* type;
    // The run starts at folio 10, so a condition on folio 11 or on order 2 lets the first document
    // be written before the failure. Refusing the first write would not show that earlier ones are
    // undone.
    const char* trigger;
    const char* message;  // null: the storage's own text
  } cases[] = {
      {"header of the second order", "FA", "BEFORE INSERT ON KVL02800 WHEN NEW.KVL02802 = 11", nullptr},
      {"a line of the second order", "FA", "BEFORE INSERT ON KVL02900 WHEN NEW.KVL02903 = 2", nullptr},
      {"classifier value", "FA", "BEFORE INSERT ON KVL02810 WHEN NEW.KVL02812 = 11", nullptr},
      {"waybill data", "FA", "BEFORE INSERT ON KVL02830 WHEN NEW.KVL02832 = 11", nullptr},
      {"electronic-invoice row", "FA", "BEFORE INSERT ON KVL02860 WHEN NEW.KVL02862 = 11",
       "No se actualizo carta porte . . . "},
      {"order stamp", "FA", "BEFORE UPDATE ON KVL09800 WHEN NEW.KVL09801 = 2", nullptr},
      {"document type", "FA", "BEFORE UPDATE ON KVL02100 WHEN NEW.KVL02105 = 11",
       "No se pudo actualizar tabla de tipos de documentos ..."},
      {"sales settings", "FG", "BEFORE UPDATE ON KVL02000 WHEN NEW.KVL02015 = 11",
       "No se pudo actualizar tabla de parametros de ventas ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // In SQLite, ABORT takes back the failing statement but leaves the transaction and its earlier
    // writes in place. Undoing the first document is therefore up to the run.
    Exec(std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    const GenerationOutcome o = Generate(Ask({1, 2}, 10, c.type));
    // Dropped before the checks, so the next case can create a trigger of the same name.
    Exec("DROP TRIGGER refuse");
    EXPECT_FALSE(o.kept);
    EXPECT_TRUE(o.folios.empty());
    if (c.message) EXPECT_EQ(o.failure, c.message);
    else EXPECT_FALSE(o.failure.empty());
    for (AccessRef t : {Access::KVL02800, Access::KVL02810, Access::KVL02830, Access::KVL02860, Access::KVL02900})
      EXPECT_EQ(Count(t), 0) << t.table().label;
    EXPECT_EQ(Stamp(1), " 0");
    EXPECT_EQ(Stamp(2), " 0");
    // Both counters must still hold their starting values, 3 and 9; a raised one would skip folios
    // that no document uses.
    EXPECT_EQ(Counter("FA"), 3u);
    Access::KVL02000->Set();
    ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
    EXPECT_EQ(CVTA.KVL02015, 9u);
  }
  // With no trigger in place the same orders go through from folio 10, so the refused runs left
  // neither folios nor orders taken.
  const GenerationOutcome o = Generate(Ask({1, 2}, 10, "FG"));
  ASSERT_TRUE(o.kept) << o.failure;
  EXPECT_EQ(o.folios, (std::vector<ULONG>{10, 11}));
}

// Two stations generating at once from overlapping folios: each document
// takes a folio of its own and each order is documented once.
TEST_F(WorkshopGenerationTest, TwoRunsWithOverlappingFoliosTakeDistinctFolios) {
  Settings(kJun10);
  Vat(1, 16);
  DocType("FA");
  for (ULONG id = 1; id <= 6; ++id) WorkOrder({.id = id}, {"10.00", "20.00"});
  // The tables are closed here because each station opens and closes its own on its thread,
  // between DictionaryInit and DictionaryKill.
  for (AccessRef t : Tables()) t->Close();
  GenerationOutcome outcomes[2];
  auto station = [&](int s) {
    DictionaryInit();
    // Orders 3 and 4 are in both requests, and the starting folios 100 and 101 overlap as well.
    outcomes[s] = Generate(s == 0 ? Ask({1, 2, 3, 4}, 100) : Ask({3, 4, 5, 6}, 101), 10);
    DictionaryKill();
  };
  std::thread a(station, 0), b(station, 1);
  a.join();
  b.join();
  for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign);
  ASSERT_TRUE(outcomes[0].kept) << outcomes[0].failure;
  ASSERT_TRUE(outcomes[1].kept) << outcomes[1].failure;
  // Eight orders are asked for but two are shared. Which run documents those depends on timing, so
  // the test checks the sum and not each share.
  EXPECT_EQ(outcomes[0].folios.size() + outcomes[1].folios.size(), 6u);
  EXPECT_EQ(Count(Access::KVL02800), 6);
  EXPECT_EQ(Count(Access::KVL02830), 6);
  for (ULONG id = 1; id <= 6; ++id) {
    const std::string s = Stamp(id);
    ASSERT_EQ(s.substr(0, 3), "FA ") << id;
    const ULONG folio = std::stoul(s.substr(3));
    ASSERT_TRUE(Fetch(KVL02830::PKID_DOCUMENTO, "FA", folio));
    EXPECT_EQ(CPOR.KVL02838, 5u);
  }
  // The order of the runs does not matter: 100-103 then 104-105, or 101-104 then 100 and 105, both
  // end at 105. A counter that could drop would show the lower last folio of the slower run.
  EXPECT_EQ(Counter("FA"), 105u);  // six folios from 100
}

// A run and another station's document stamping the same order at once:
// the order ends with one stamp, and the run documents it only when the
// stamp is its own.
TEST_F(WorkshopGenerationTest, AnOrderStampedByAnotherStationDuringARunKeepsOneStamp) {
  Settings(kJun10);
  Vat(1, 16);
  DocType("FA");
  WorkOrder({.id = 1}, {"10.00"});
  for (AccessRef t : Tables()) t->Close();
  GenerationOutcome run;
  bool stamped = false;
  std::thread a([&] {
    DictionaryInit();
    run = Generate(Ask({1}), 10);
    DictionaryKill();
  });
  std::thread b([&] {
    DictionaryInit();
    {
      // The inner block ends the transaction and closes the tables before DictionaryKill; the
      // transaction, declared last, goes first.
      const OpenTables open({Access::KVL09800});
      Transaction t({Access::KVL09800}, 10);
      // The order is fetched for update inside the transaction before its stamp is examined, so
      // the other run cannot stamp it between the look and the write.
      if (t.Begun() && FetchForUpdate(KVL09800::PKID_ORDEN, 1) && EMAN.KVL09823.Blank() && EMAN.KVL09824 == 0) {
        EMAN.KVL09823 = "FB";
        EMAN.KVL09824 = 7;
        // Counts as stamped only once the commit has gone through; an update alone could still be
        // lost.
        stamped = Access::KVL09800->TryUpdate() == Level::Benign && t.Commit() == Level::Benign;
      }
    }
    DictionaryKill();
  });
  a.join();
  b.join();
  for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign);
  // The run is kept whichever side wins, because finding the order already stamped skips it and is
  // no failure.
  ASSERT_TRUE(run.kept) << run.failure;
  // On two booleans, not equal means exactly one is true, which rules out both a double stamp and
  // an order nobody took.
  EXPECT_NE(stamped, !run.folios.empty());  // exactly one of them
  EXPECT_EQ(Stamp(1), stamped ? "FB 7" : "FA 100");
  EXPECT_EQ(Count(Access::KVL02800), stamped ? 0 : 1);
}

// Another station holding the documents beyond the run's second: nothing
// is written and the run says why.
TEST_F(WorkshopGenerationTest, ARunThatCannotBeginWritesNothing) {
  Settings(kJun10);
  DocType("FA");
  WorkOrder({.id = 1}, {"10.00"});
  for (AccessRef t : Tables()) t->Close();
  std::atomic<bool> holding{false}, done{false};
  std::thread other([&] {
    DictionaryInit();
    {
      const OpenTables open({Access::KVL02800});
      Transaction t({Access::KVL02800}, 5);
      // Raised after the transaction has begun. The test waits for this flag, so Generate surely
      // runs while the documents are held.
      holding = t.Begun();
      while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    DictionaryKill();
  });
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The limit of 1 second runs out while the other station still holds on, since done is set only
  // after this call returns.
  const GenerationOutcome o = Generate(Ask({1}), 1);
  done = true;
  other.join();
  for (AccessRef t : Tables()) ASSERT_EQ(t->TryOpen(), Level::Benign);
  EXPECT_FALSE(o.kept);
  EXPECT_EQ(o.failure, workshop::kNotBegun);
  EXPECT_EQ(Count(Access::KVL02800), 0);
  EXPECT_EQ(Stamp(1), " 0");
}

TEST(FolioRangesTest, ConsecutiveFoliosMakeOneRange) {
  using R = std::vector<std::pair<ULONG, ULONG>>;
  EXPECT_EQ(workshop::FolioRanges({}), R{});
  // The input need not be sorted: 103 and 104 join although 100 stands between them, and 100
  // becomes a range of one.
  EXPECT_EQ(workshop::FolioRanges({104, 100, 103}), (R{{100, 100}, {103, 104}}));
  // A repeated folio neither breaks a range nor adds another.
  EXPECT_EQ(workshop::FolioRanges({5, 6, 7, 7}), (R{{5, 7}}));
}

}  // namespace
}  // namespace kvl::test
