// The print run: the format a type names, the documents a range and a
// status select, and the printed mark, written only for documents that
// really were printed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "formats/kvlfor.h"
#include "formats/print_fixture.h"
#include "report/report_fixture.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/registry.h"
#include "support/outside_sql.h"
#include "tables/documents.h"
#include "tables/sales.h"

namespace kvl::test::print_run_test {
namespace {

using formats::PrintDocuments;
using formats::RunEnd;
using Folios = std::vector<ULONG>;

// Trailing blanks in the type are ignored, but case and accents count: "Factura   " is found,
// while "factura" and "Remision" yield an empty name. For "Factura" the certificate decides first.
// With one, waybillMode picks between the two CFD formats whatever cartaPorte says; without one,
// the result is the text print ImprimeCartaPorte.
TEST(FormatChoice, TheTypeFormatCertificateModeAndWaybillFlagPickTheFormat) {
  struct Case {
    const char* tipo;
    bool certificate, waybillMode, cartaPorte;
    const char* format;
  } cases[] = {
      {"Factura", true, true, false, "FormatoCFDCartaPorte"},
      {"Factura", true, false, true, "FormatoCFDFactura"},
      {"Factura", false, true, true, "ImprimeCartaPorte"},
      {"Factura   ", false, false, false, "ImprimeCartaPorte"},
      {"Pedido", true, true, true, "FormatoPedido"},
      {"Cotización", false, false, false, "FormatoCotiza"},
      {"Remisión", false, true, true, "FormatoRemCartaPorte"},
      {"Remisión", true, false, false, "FormatoRemision"},
      {"Nota de Crédito", false, true, false, "FormatoNota"},
      {"", true, true, true, ""},
      {"Remision", false, true, true, ""},
      {"factura", true, true, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formats::FormatFor(c.tipo, c.certificate, c.waybillMode, c.cartaPorte), c.format)
        << c.tipo << " " << c.certificate << c.waybillMode << c.cartaPorte;
}

// Adds a fixed set of five documents to the shared fixture, plus a reader of their marks, so that
// a case can state its result as a plain list of folios.
class PrintRunTest : public PrintTest {
 protected:
  // Folios 1 to 5 dated kDate + folio - 1; folio 4 already printed.
  void FiveDocuments() {
    for (ULONG folio = 1; folio <= 5; ++folio)
      Document(folio, [folio](KVL02800& r) {
        // The cast keeps the sum signed, since folio is unsigned: folio 1 falls on kDate, folio 3
        // on kDate + 2 and folio 5 on kDate + 4.
        r.KVL02805 = kDate + static_cast<LONG>(folio) - 1;
        r.KVL02828 = folio == 4 ? 1 : 0;
      });
  }
  // Folios come back in ascending order, so the result compares directly with a literal list.
  // Documents above folio 5 are not looked at.
  Folios Marks() {
    Folios marked;
    for (ULONG folio = 1; folio <= 5; ++folio)
      if (Printed(folio)) marked.push_back(folio);
    return marked;
  }
  // Type "CP" is fixed here. A zero limit leaves that end of the range open, so four zeros select
  // by type and status alone.
  formats::RunOutcome Run(LONG firstFolio, LONG lastFolio, LONG firstDate, LONG lastDate, const char* status,
                          BYTE tarifas = 1) {
    return PrintDocuments(queue, "CP", firstFolio, lastFolio, firstDate, lastDate, status, tarifas);
  }
};

TEST_F(PrintRunTest, RangesAndStatusSelectTheDocuments) {
  struct Case {
    LONG firstFolio, lastFolio, firstDate, lastDate;
    const char* status;
    Folios printed;
  } cases[] = {
      {0, 0, 0, 0, "Todos", {1, 2, 3, 4, 5}},
      {2, 0, 0, 0, "Todos", {2, 3, 4, 5}},
      {2, 3, 0, 0, "Todos", {2, 3}},
      {0, 0, kDate + 1, 0, "Todos", {2, 3, 4, 5}},
      {0, 0, kDate + 1, kDate + 2, "Todos", {2, 3}},
      {0, 0, 0, 0, "Pendientes", {1, 2, 3, 5}},
      {0, 0, 0, 0, "Impresos", {4}},
      {0, 0, 0, 0, "otro", {1, 2, 3, 4, 5}},
      {6, 0, 0, 0, "Todos", {}},
  };
  FiveDocuments();
  // If the selection left the type out, this document would show up as a second folio 1 in the
  // cases that start from the lowest folio.
  Document(1, [](KVL02800& r) { r.KVL02801 = "CQ"; });  // another type, same folio
  // The format answers that it did not print, so no case writes a mark and all of them can share
  // the same five documents.
  FakeFormat format("FormatoRemCartaPorte", false);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.firstFolio) + "-" + std::to_string(c.lastFolio) + " " + c.status);
    const formats::RunOutcome outcome = Run(c.firstFolio, c.lastFolio, c.firstDate, c.lastDate, c.status);
    EXPECT_EQ(outcome.folios, c.printed);
    EXPECT_EQ(outcome.end, c.printed.empty() ? RunEnd::NothingToPrint : RunEnd::NotPrinted);
    // An empty selection does not reach the format, whose folios then still hold the previous
    // case's list. That case therefore compares the list with itself.
    EXPECT_EQ(format.folios, c.printed.empty() ? format.folios : c.printed);
  }
  EXPECT_EQ(Marks(), Folios{4}) << "a run that printed nothing marks nothing";
}

TEST_F(PrintRunTest, OnlyPrintedDocumentsAreMarkedAndOnlyForPendingOrAll) {
  struct Case {
    const char* status;
    bool printed;
    RunEnd end;
    Folios marks;
  } cases[] = {
      {"Pendientes", true, RunEnd::Printed, {1, 2, 3, 4, 5}},
      {"Todos", true, RunEnd::Printed, {1, 2, 3, 4, 5}},
      {"Impresos", true, RunEnd::Printed, {4}},
      {"Pendientes", false, RunEnd::NotPrinted, {4}},
      {"Todos", false, RunEnd::NotPrinted, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + (c.printed ? " printed" : " cancelled"));
    // Marks written by the case before would change what "Pendientes" selects, so each case starts
    // again from fresh documents.
    Empty(Access::KVL02800);
    FiveDocuments();
    FakeFormat format("FormatoRemCartaPorte", c.printed);
    const formats::RunOutcome outcome = Run(0, 0, 0, 0, c.status);
    EXPECT_EQ(outcome.end, c.end);
    // The format is built anew for each case, so its count starts over. One run hands over the
    // whole selection at once, not one document at a time.
    EXPECT_EQ(format.runs, 1);
    EXPECT_EQ(Marks(), c.marks);
  }
}

TEST_F(PrintRunTest, APendingDocumentPrintsOnce) {
  Document(7);
  FakeFormat format("FormatoRemCartaPorte", true);
  // First and last limits are equal on purpose: a range of one folio and one day still contains
  // its document.
  EXPECT_EQ(Run(7, 7, kDate, kDate, "Pendientes").marked, Folios{7});
  const formats::RunOutcome again = Run(7, 7, kDate, kDate, "Pendientes");
  // The mark written by the first run takes folio 7 out of the pending ones, so the second run
  // ends before it calls the format.
  EXPECT_EQ(again.end, RunEnd::NothingToPrint);
  EXPECT_EQ(format.runs, 1);
}

TEST_F(PrintRunTest, ADroppedDocumentIsNeitherPrintedNorMarked) {
  Document(1);
  // The range and status do select folio 2; it falls out later, when the rows are built, because
  // no client 99 is found.
  Document(2, [](KVL02800& r) { r.KVL02803 = 99; });  // no client, no header
  FakeFormat format("FormatoRemCartaPorte", true);
  const formats::RunOutcome outcome = Run(0, 0, 0, 0, "Pendientes");
  EXPECT_EQ(outcome.folios, Folios{1});
  EXPECT_EQ(Printed(1), 1);
  // Its mark stays 0, so the document remains pending and can print once its client exists.
  EXPECT_EQ(Printed(2), 0);
  // Only dropped documents: nothing to print.
  Empty(Access::KVL02800);
  Document(3, [](KVL02800& r) { r.KVL02803 = 99; });
  EXPECT_EQ(Run(0, 0, 0, 0, "Pendientes").end, RunEnd::NothingToPrint);
  EXPECT_EQ(Printed(3), 0);
}

// The outcome names the format that was chosen even when nothing can run it, and the name is empty
// only when the type itself is unknown. That lets a caller tell the two apart.
TEST_F(PrintRunTest, AFormatNotAvailableOrUnknownPrintsAndMarksNothing) {
  struct Case {
    const char* tipo;
    const char* certificate;
    const char* format;
  } cases[] = {
      {"", "", ""},
      {"Desconocido", "", ""},
      {"Factura", "", "ImprimeCartaPorte"},
      {"Factura", "CP.cer", "FormatoCFDCartaPorte"},
      {"Pedido", "", "FormatoPedido"},
  };
  Document(1);
  // As if not built.
  ScopedFormat textPrintAway(formats::kTextPrint, {}), invoiceAway(formats::kFormatoCFDCartaPorte, {}),
      orderAway(formats::kFormatoPedido, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tipo);
    // Both fields are written in every case, otherwise the certificate of the "CP.cer" case would
    // still be in the record for the next one.
    CurrentType([&](KVL02100& r) {
      r.KVL02116 = c.tipo;
      r.KVL02121 = c.certificate;
    });
    const formats::RunOutcome outcome = Run(0, 0, 0, 0, "Pendientes");
    EXPECT_EQ(outcome.end, RunEnd::NoFormat);
    EXPECT_EQ(outcome.format, c.format);
    // The document is still pending after each case, which is why one document serves them all.
    EXPECT_EQ(Printed(1), 0);
  }
}

// A format that runs a real report through the report procedure, the
// previewer answered as the script says.
class ReportFormat {
 public:
  // The format keeps references to ui and printer, so both must be declared before this object and
  // outlive it.
  ReportFormat(ScriptedUi& ui, RecordingPrinter& printer)
      : scope_("FormatoRemCartaPorte", [&ui, &printer](const formats::PrintQueue& q) {
          // The queue arrives const, so the report works on a local queue made from its rows.
          Queue<formats::QFACTURA> rows = q.rows;
          report::ReportRunSettings settings;
          settings.procedure = "FormatoRemCartaPorte";
          // OutcomeOf turns the way the report ended into the printed or not printed answer on
          // which the run bases its marks.
          return formats::OutcomeOf(RunSampleList(
              rows, {Sample<formats::QFACTURA>("n_6", [](const formats::QFACTURA& r) { return r.QFOLIO; })}, ui,
              printer, settings));
        }) {}

 private:
  ScopedFormat scope_;
};

// Opening the preview is not enough for a mark. Answer 1 marks only if the user then prints from
// the preview, answer 2 prints directly and marks, and answer 3 does neither.
TEST_F(PrintRunTest, TheMarkFollowsWhatTheUserDidInThePreviewer) {
  struct Case {
    const char* name;
    std::vector<int> answers;  // the preview question: 1 yes, 2 no, 3 cancel
    bool printFromPreview;
    bool marked;
  } cases[] = {
      {"previewed and printed", {1}, true, true},
      {"previewed, closed", {1}, false, false},
      {"printed without preview", {2}, false, true},
      {"question cancelled", {3}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Empty(Access::KVL02800);
    Document(1);
    ScriptedUi ui;
    ui.answers.assign(c.answers.begin(), c.answers.end());
    ui.printFromPreview = c.printFromPreview;
    RecordingPrinter printer;
    ReportFormat format(ui, printer);
    Run(0, 0, 0, 0, "Pendientes");
    EXPECT_EQ(Printed(1), c.marked ? 1 : 0);
    // Ties the mark to the paper: a job is recorded in exactly the cases that leave the document
    // marked.
    EXPECT_EQ(printer.jobs.empty(), !c.marked);
  }
}

// A mark refused by the database, on the first document or a later one:
// the run says so and no document of the run keeps a mark, so all can be
// printed again as pending; the one printed before keeps its own.
TEST_F(PrintRunTest, ARefusedMarkLeavesNoDocumentOfTheRunMarked) {
  struct Case {
    const char* name;
    // With folio 5 refused, the marks of the folios before it have already been written and must
    // be undone; with folio 1 there is nothing to undo yet.
    ULONG refused;
  } cases[] = {{"the first", 1}, {"a later one", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty(Access::KVL02800);
    FiveDocuments();
    // RAISE(ABORT) undoes only the statement that fired the trigger. Earlier updates in the same
    // transaction survive it, so taking those back is up to the run.
    ExecOutside(folder + "Kavrel.db", "CREATE TRIGGER refused BEFORE UPDATE ON KVL02800 WHEN NEW.KVL02802 = " +
                                          std::to_string(c.refused) + " BEGIN SELECT RAISE(ABORT, 'forzado'); END");
    FakeFormat format("FormatoRemCartaPorte", true);
    const formats::RunOutcome outcome = Run(0, 0, 0, 0, "Todos");
    EXPECT_EQ(outcome.end, RunEnd::MarkFailed);
    EXPECT_EQ(outcome.folios, (Folios{1, 2, 3, 4, 5}));
    EXPECT_TRUE(outcome.marked.empty());
    EXPECT_EQ(Marks(), (Folios{4}));
    EXPECT_EQ(sink.Count(), 1u) << "the file layer reports the refused update";
    // The next case again expects exactly one report, so this one must not be left in the sink.
    sink.Clear();
    // The trigger has to go before the second run, and also before the next case creates one with
    // the same name.
    ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");
    // Only 1, 2, 3 and 5 are pending here; together with the old mark on 4 that makes all five.
    EXPECT_EQ(Run(0, 0, 0, 0, "Pendientes").end, RunEnd::Printed) << "printed again as pending";
    EXPECT_EQ(Marks(), (Folios{1, 2, 3, 4, 5}));
  }
}

// The documents are read under a read lock of their own, let go before the
// format runs: while the format shows them (a preview waits for the user)
// another station saves at once.
TEST_F(PrintRunTest, AnotherStationSavesWhileTheFormatShowsTheDocuments) {
  FiveDocuments();
  // SQLITE_OK is 0, so -1 makes the check fail if the connection never opened.
  int saved = -1;
  const ScopedFormat format("FormatoRemCartaPorte", [&](const formats::PrintQueue&) {
    sqlite3* db = nullptr;
    // A new connection has no busy timeout, so a lock in its way comes back as SQLITE_BUSY at once
    // instead of being waited out.
    if (sqlite3_open((folder + "Kavrel.db").c_str(), &db) == SQLITE_OK)
      saved = sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE KVL02800 SET KVL02828 = 1 WHERE KVL02802 = 5; COMMIT", nullptr,
                           nullptr, nullptr);
    // Closing is right after a failed open too: SQLite usually hands back a handle even then, and
    // closing a null one does nothing.
    sqlite3_close(db);
    return formats::PrintOutcome{false};
  });
  const formats::RunOutcome outcome = Run(0, 0, 0, 0, "Todos");
  EXPECT_EQ(outcome.folios, (Folios{1, 2, 3, 4, 5}));
  EXPECT_EQ(saved, SQLITE_OK) << "the other station's save met a lock";
  // The format answered that it did not print, so the mark on 5 can only come from the other
  // station's save.
  EXPECT_EQ(Marks(), (Folios{4, 5}));
}

// Goods lines the database fails to read would be a document printed
// without them and marked as printed: nothing is printed or marked, and
// the run says why.
TEST_F(PrintRunTest, LinesTheDatabaseCannotReadPrintNothing) {
  Document(1);
  GoodsLines(1, 2);
  FakeFormat format("FormatoRemCartaPorte", true);
  // Another program takes the goods lines' table away beneath the open one,
  // and puts it back after.
  ASSERT_EQ(Access::KVL02910->TryOpen(), Level::Benign);
  ExecOutside(folder + "Kavrel.db", "ALTER TABLE \"KVL02910\" RENAME TO \"KVL02910_away\"");
  const formats::RunOutcome outcome = Run(0, 0, 0, 0, "Pendientes");
  ExecOutside(folder + "Kavrel.db", "ALTER TABLE \"KVL02910_away\" RENAME TO \"KVL02910\"");
  // Closes the table that was open across both renames, so the next run begins with a fresh open.
  Access::KVL02910->Close();
  EXPECT_EQ(outcome.end, RunEnd::NotRead);
  EXPECT_FALSE(outcome.notRead.empty());
  // The read failure is found while the rows are gathered, before the format is called, so no
  // partial document reaches it.
  EXPECT_EQ(format.runs, 0);
  EXPECT_EQ(Printed(1), 0);
  // The same document prints once its lines can be read, which shows the failed run left it
  // pending.
  EXPECT_EQ(Run(0, 0, 0, 0, "Pendientes").end, RunEnd::Printed);
  EXPECT_EQ(Printed(1), 1);
}

TEST_F(PrintRunTest, ARefusedMarkIsSaid) {
  Document(1);
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL02800 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  FakeFormat format("FormatoRemCartaPorte", true);
  // The run is started on a thread of its own because it stops at its message box until the test
  // answers it through Box().
  ui::START(OnTypeThread([] { LlenadoDoctos("CP", 0, 0, 0, 0, "Pendientes", 1); }));
  EXPECT_EQ(Box().text, "No se pudo actualizar tabla de documentos . . .");
  // The run goes on after the box is answered, so the mark is read only once everything has
  // settled.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Printed(1), 0);
  sink.Clear();
}

TEST_F(PrintRunTest, TheEntryIsRegisteredByNameAndTellsHowTheRunEnded) {
  // The entry is looked up by its upper-case name and called through the typed pointer, as a
  // caller that knows only the name would do.
  const auto entry = ui::FindFunction<formats::LlenadoDoctosEntry>("LLENADODOCTOS");
  ASSERT_TRUE(entry);
  Document(1);
  FakeFormat format("FormatoRemCartaPorte", true);
  struct Case {
    const char* status;
    const char* message;
  } cases[] = {
      {"Pendientes", "Impresión Terminada ..."},
      {"Pendientes", "No hay registros para imprimir ..."},
  };
  for (const auto& c : cases) {
    // The lambda holds c and entry by reference, so the Settle below must see the run finished
    // before the loop moves on.
    ui::START(OnTypeThread([&] { entry("CP", 1, 1, kDate, kDate, c.status, 1); }));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_EQ(format.runs, 1);
  EXPECT_EQ(Printed(1), 1);
}

TEST_F(PrintRunTest, AFormatNotAvailableIsSaidSo) {
  Document(1);
  CurrentType([](KVL02100& r) { r.KVL02116 = "Pedido"; });
  const ScopedFormat orderAway(formats::kFormatoPedido, {});  // as if not built
  ui::START(OnTypeThread([] { LlenadoDoctos("CP", 0, 0, 0, 0, "Pendientes", 1); }));
  const ui::ShownMessage box = Box();
  // The message quotes the text of the type, "Pedido", and not the format name "FormatoPedido".
  EXPECT_EQ(box.text, "El Tipo de Formato \"Pedido\" no está disponible:\nno se imprimió ni se marcó ningún documento . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Printed(1), 0);
}

TEST(KvlForAbout, ReportsItsVersionAndClearsTheKind) {
  // GLO outlives the test, so it is copied here and put back at the end. The checks between are
  // EXPECT ones, which do not return early and skip the restore.
  const Globals saved = GLO;
  GLO.VERSION = 7;
  GLO.TIPO = "Facturas";
  AcercaDeKvlFor();
  EXPECT_EQ(GLO.VERSION, 30);
  EXPECT_TRUE(GLO.TIPO.Blank());
  GLO = saved;
}

}  // namespace
}  // namespace kvl::test
