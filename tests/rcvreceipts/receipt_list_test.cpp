// The income receipts list: rows coloured by how much of each receipt is
// applied, the report of the bank tab printing only that bank's receipts,
// the client column following the client key setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/catalog_fixture.h"
#include "support/keeping_pdf.h"
#include "support/outcome.h"
#include "support/procedure_double.h"
#include "tables/clients.h"
#include "tables/collections.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"

namespace kvl::test::receipt_list_test {
namespace {

// Also the key by which the server finds the window, so it must match the list's caption exactly.
const std::string kTitle = "Captura Ingresos";

// SetUp stores the client, banks and receipts but no client key setting: each test calls Settings
// once and then Open, so that the list starts with the setting in place. The list and its report
// are then driven through server, and the expected rows and sums follow from the three receipts
// stored here.
class ReceiptListTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    for (AccessRef t : {Access::KVL01000, Access::KVL00100, Access::KVL03700, Access::KVL01700, Access::KVL01710,
                        Access::KVL01900, Access::KVL01910})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // The client has both a number and a key, so the same receipts can show either one, as the
    // setting asks.
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 10;
      CTE.KVL00101A = "ABC";
      CTE.KVL00102 = "Cliente Diez";
    });
    for (const auto& [id, name] : {std::pair{1u, "Banco Norte"}, std::pair{2u, "Banco Sur"}})
      Store(Access::KVL03700, [&] {
        BDEP.KVL03701 = id;
        BDEP.KVL03702 = name;
      });
    // Bank 1 has receipts 1 and 3 and bank 2 has receipt 2. One is applied in full, one in part
    // and one not at all.
    Receipt(1, 1, "100", "100", 5);
    Receipt(2, 2, "300", "120", 6);
    Receipt(3, 1, "50", "0", 7);
  }
  static void Settings(const char* keys) {
    Store(Access::KVL01000, [keys] { CCAR.KVL01001 = keys; });
  }
  static void Receipt(ULONG id, ULONG bank, const char* income, const char* applied, ULONG captured) {
    Store(Access::KVL01900, [&] {
      MING.KVL01901 = id;
      MING.KVL01902 = captured;
      // Dates rise with the id, 80001 to 80003, while the capture values 5 to 7 stay distinct from
      // both, so a mixed-up column would show.
      MING.KVL01904 = 80000 + id;
      MING.KVL01905 = bank;
      MING.KVL01906 = 10;
      MING.KVL01906A = "ABC";
      MING.KVL01909 = ("Ref " + std::to_string(id)).c_str();
      MING.KVL01910 = Decimal<11, 2>(income);
      MING.KVL01911 = Decimal<11, 2>(applied);
    });
  }
  void Open() {
    // The list is found by its registered name and called on the interface's side; the test goes
    // on once the window is up and settled.
    ui::START([] { ui::FindProcedure("BrowseKVL01900")(); });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
};

TEST_F(ReceiptListTest, RowsColouredByWhatIsApplied) {
  Settings("Numérica");
  Open();
  ASSERT_EQ(server->RowCount(kTitle, "?Browse:1"), 3);
  EXPECT_EQ(Column(kTitle, 1), (std::vector<std::string>{"1", "2", "3"}));
  const ui::Colour grey = ui::Rgb(192, 192, 192), blue = ui::Rgb(0, 0, 160);
  // Receipt 1 has 100 of 100 applied. Receipt 2 with 120 of 300 and receipt 3 with 0 of 50 share a
  // colour: partly applied and untouched are not told apart.
  const ui::Colour expected[] = {grey, blue, blue};  // the first applied to the cent
  for (int row = 1; row <= 3; ++row) {
    const auto r = server->Row(kTitle, "?Browse:1", row);
    ASSERT_TRUE(r);
    for (const ui::Cell& c : r->cells) EXPECT_EQ(c.textColour, expected[row - 1]) << row;
  }
  EXPECT_EQ(Cell(kTitle, 1, 3), "10") << "the client number under the numeric setting";
  CloseList(kTitle, "&Cierra");
}

TEST_F(ReceiptListTest, BankTabReportPrintsThatBanksReceipts) {
  Settings("Alfanumérica");
  // Set up before the list opens, so that "&Reporte" reaches the double, which records the title
  // and the columns it is given.
  ProcedureDouble report("ReporteKVL01900");
  Open();
  EXPECT_EQ(Cell(kTitle, 1, 4), "ABC") << "the client key under the other setting";
  KVL_OK(server->PickTab(kTitle, "&4) Por Banco"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "Selecciona Banco"));
  ASSERT_TRUE(server->WaitWindow("Banco de Depósito"));
  ASSERT_TRUE(server->Settle());
  // Row 1 of the bank list is Banco Norte, id 1; the report's title below confirms the choice.
  KVL_OK(server->PickRow("Banco de Depósito", "?Browse:1", 1));
  KVL_OK(server->Press("Banco de Depósito", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  // Receipt 2 belongs to the other bank and drops out of the list; the report must follow the same
  // filter.
  EXPECT_EQ(Column(kTitle, 1), (std::vector<std::string>{"1", "3"}));
  KVL_OK(server->Press(kTitle, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Title(), "Reporte de Ingresos del banco Banco Norte");
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(report.Printed(1), (std::vector<std::string>{"5", "7"})) << "the capture date";
  CloseList(kTitle, "&Cierra");
}

// A receipt held by another station is not opened for change; "&Consulta"
// shows the selected receipt with nothing to accept; the report prints the
// receipts shown with the totals of their amounts.
TEST_F(ReceiptListTest, HeldReceiptViewAndPrintedTotals) {
  Settings("Numérica");
  Open();
  FileManager& f = *Access::KVL01900;
  f.ClearBuffer();
  MING.KVL01901 = 2;
  // The record is fetched first so that the hold falls on receipt 2, the one picked in the list
  // below.
  ASSERT_EQ(f.TryFetch(KVL01900::PKID_INGRESO), Level::Benign);
  ASSERT_EQ(f.Hold(0), Level::Benign);
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Modifica"));
  EXPECT_EQ(Box().text, "El Registro está ocupado por otro usuario ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Modifica Ingreso"));
  // Released once the refusal has been seen, so that the hold plays no part in the steps that
  // follow.
  f.Release();

  KVL_OK(server->Press(kTitle, "&Consulta"));
  ASSERT_TRUE(server->WaitWindow("Consulta Ingreso"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("Consulta Ingreso", "MING:KVL01909"), "Ref 2");
  // Viewing leaves only "&Cancela" to press: neither accepting nor searching for movements is
  // possible.
  EXPECT_TRUE(server->State("Consulta Ingreso", "&Acepta")->disabled);
  EXPECT_TRUE(server->State("Consulta Ingreso", "&Busca Movimientos")->disabled);
  KVL_OK(server->Press("Consulta Ingreso", "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());

  const std::vector<std::string> texts = PrintReport(kTitle);
  const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Reporte de Ingresos ordenado por identificador"));
  EXPECT_TRUE(has("Totales:"));
  // 100 + 300 + 50 received, and 100 + 120 + 0 applied.
  EXPECT_TRUE(has("450.00")) << "the incomes' sum";
  EXPECT_TRUE(has("220.00")) << "the applied amounts' sum";
  CloseList(kTitle, "&Cierra");
}

// Previewed, the report may be written to a PDF file proposed as
// "ReporteIngresos"; receipts gone since the list showed them (another
// station deleted them) leave nothing to print, and the box says so.
TEST_F(ReceiptListTest, ThePdfFileNameAndNothingToPrint) {
  Settings("Numérica");
  // Made before the report runs, so that the file name and title given to the PDF output are kept
  // for the checks below.
  KeptPdfOutput pdf;
  Open();
  KVL_OK(server->Press(kTitle, "&Reporte"));
  ASSERT_TRUE(server->WaitWindow("Preliminar"));
  KVL_OK(server->Press("Preliminar", "&Yes"));
  ASSERT_TRUE(server->WaitWindow("Destino del Reporte"));
  KVL_OK(server->Press("Destino del Reporte", "PDF"));
  ASSERT_TRUE(server->WaitWindow("Presentación preliminar"));
  // The file name is asked for only when the preview is closed, so the dialog is awaited after
  // this press.
  KVL_OK(server->Press("Presentación preliminar", "&Cerrar"));
  ASSERT_TRUE(server->WaitDialog());
  const auto dialog = server->PendingFileDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->file, "ReporteIngresos.PDF");
  // Given without an extension on purpose: the output is expected to add ".PDF" itself.
  const std::string file = folder + "ingresos";
  KVL_OK(server->AnswerFile(file));
  ASSERT_TRUE(server->Settle());
  {
    // The kept values are guarded by this lock; the inner block lets it go before the test waits
    // on the windows again.
    std::lock_guard l(pdf.kept.lock);
    EXPECT_EQ(pdf.kept.file, file + ".PDF");
    EXPECT_EQ(pdf.kept.title, "Reporte de Ingresos ordenado por identificador");
  }
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());

  // The receipts are deleted straight from the table while the list still shows them, so the
  // report starts from rows that no longer exist.
  FileManager& f = *Access::KVL01900;
  f.ClearBuffer();
  f.Set();
  while (f.TryNext() == Level::Benign) ASSERT_EQ(f.TryDelete(), Level::Benign);
  KVL_OK(server->Press(kTitle, "&Reporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No hay registros para imprimir  .. ");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  CloseList(kTitle, "&Cierra");
}

}  // namespace
}  // namespace kvl::test
