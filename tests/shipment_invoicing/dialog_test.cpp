// "Generación de Documentos" driven as a user drives it: the client with its
// agreement, "&Embarques", the discount edited by double-click, "&Reporte",
// "&Genera" with "Proceso Terminado ..." only after a kept run.
#include <gtest/gtest.h>

#include "documents/shipment_invoicing/shipment_dialog.h"
#include "documents/shipment_invoicing/shipment_report.h"
#include "runtime/ui/registry.h"
#include "shipment_invoicing/shipments_fixture.h"
#include "tables/receivables.h"
#include "tables/trips.h"

namespace kvl::test::dialog_test {
namespace {

using namespace shipments;

// Drives the invoicing window as a user would: a test starts the procedure, waits for its window,
// types, presses and double-clicks by control name, then reads back what is shown. SetUp stores
// one client with two shipments on two units, and Search turns them into the plan that the
// editing, report and writing tests start from. Settle lets the window finish its work before rows
// and values are read after a button, and Close ends each run.
constexpr const char* kTitle = "Generación de Documentos";
constexpr const char* kDocs = "?Facturas";
// The list "?Embarques" is not the button "&Embarques": lists are addressed here by a name with
// "?", buttons and check boxes by their caption, entry fields by "LOC:" names.
constexpr const char* kShips = "?Embarques";

class DialogTest : public ShipmentsTest {
 protected:
  // Document type FA has used no folio and FB has used 30, so the window proposes 1 and 31. The
  // two shipments ride on different units: planning by unit gives two documents although a type
  // allows five shipments in each.
  void SetUp() override {
    ShipmentsTest::SetUp();
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    Vat(1, 16);
    Settings(0, 1);
    Type("FA", 5, 0, 0);
    Type("FB", 5, 0, 30);
    Product("GAS", 1);
    UnitType(1, 3);
    Unit(1);
    Unit(2);
    Route(1, "Monterrey - Saltillo");
    City(300, 0);
    Client(10, "Persona Moral", 0, 15);
    Agreement({.id = 1, .reference = "CONVENIO GAS", .relation = 40});
    Shipment({.number = 45, .freight = "1000.00", .shortage = "-20.00"});
    Shipment({.number = 46, .unit = 2, .freight = "500.00"});
    GLO.NOMBRES[1] = "Tractor";
  }
  // The procedure runs on a thread of its own, so the window has to be awaited before a control is
  // touched.
  void Open() {
    ui::START(GeneraDocumentos);
    ASSERT_TRUE(server->WaitWindow(kTitle));
  }
  // The discount switch goes on before "&Embarques" because the plan takes the shortages as
  // discounts only while it is ticked; the 20.00 expected later depends on it.
  void Search() {
    ASSERT_TRUE(server->Type(kTitle, "LOC:NCLIENTE", "10").ok);
    ASSERT_TRUE(server->SetCheck(kTitle, "¿ Aplica Descuentos ?", true).ok);
    ASSERT_TRUE(server->Press(kTitle, "&Embarques").ok);
    ASSERT_TRUE(server->Settle());
  }
  // Rows count from 1 and cells from 0. A missing row or cell gives "none", so a comparison fails
  // with a readable value instead of reading past the end.
  std::string DocCell(int row, std::size_t cell) {
    const auto r = server->Row(kTitle, kDocs, row);
    return r && cell < r->cells.size() ? std::string(text::Clip(text::TrimLeft(r->cells[cell].text))) : "none";
  }
  bool Disabled(const char* control) {
    const auto s = server->State(kTitle, control);
    return s && s->disabled;
  }
  // Waits until the window's thread has ended, so that it does not run on into the next test's
  // data.
  void Close() {
    ASSERT_TRUE(server->Press(kTitle, "&Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
};

TEST_F(DialogTest, OpensOnTheCaptureDateWithTheFirstTypesFolioAndNothingToPrintOrWrite) {
  Open();
  EXPECT_EQ(Shown(kTitle, "LOC:FECHA"), "10/03/2026");
  EXPECT_EQ(Shown(kTitle, "LOC:FECHAINI"), "10/03/2026");
  EXPECT_EQ(Shown(kTitle, "LOC:FOLIO"), "1");
  EXPECT_EQ(Shown(kTitle, "LOC:TXTUNIDAD"), "( 0 = TODOS )");
  EXPECT_EQ(Shown(kTitle, "Tractor:"), "0");  // the unit noun as prompt
  EXPECT_TRUE(server->State(kTitle, "LOC:ACLIENTE")->hidden);
  EXPECT_TRUE(Disabled("&Reporte"));
  EXPECT_TRUE(Disabled("&Genera"));
  EXPECT_TRUE(Disabled("LOC:CPEAJE"));
  EXPECT_TRUE(Disabled("LOC:PDESCTO"));
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Incluye Peaje ?", true).ok);
  EXPECT_FALSE(Disabled("LOC:CPEAJE"));
  // Another type proposes its own next folio.
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TDOCTO", "FB").ok);
  EXPECT_EQ(Shown(kTitle, "LOC:FOLIO"), "31");
  // A representative is needed to plan by unit: the focus goes there.
  ASSERT_TRUE(server->SetCheck(kTitle, "¿ Incluye Peaje ?", false).ok);
  ASSERT_TRUE(server->Type(kTitle, "LOC:NCLIENTE", "10").ok);
  // Blanked after the client is typed, since the client's look-up fills in the representative. The
  // tolls were switched off before, because by unit tolls without a concept stop the search at
  // another field.
  ASSERT_TRUE(server->Type(kTitle, "LOC:DESCRIPCION", "").ok);
  ASSERT_TRUE(server->Press(kTitle, "&Embarques").ok);
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:DESCRIPCION")) << server->Focused(kTitle);
  EXPECT_EQ(server->RowCount(kTitle, kDocs), 0);
  Close();
}

TEST_F(DialogTest, TheClientsAgreementThenTheShipmentsPlannedAndTheDiscountEdited) {
  Open();
  Search();
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCLIENTE"), "Cliente 10");
  EXPECT_EQ(Shown(kTitle, "LOC:CONVENIO"), "CONVENIO GAS");
  EXPECT_EQ(Shown(kTitle, "LOC:DESCRIPCION"), "Lic. Pérez");
  // The agreement's last relation, 40, plus one.
  EXPECT_EQ(Shown(kTitle, "LOC:RELACION"), "41");
  EXPECT_EQ(Shown(kTitle, "LOC:IVA"), "16");
  ASSERT_EQ(server->RowCount(kTitle, kDocs), 2);
  EXPECT_EQ(server->RowCount(kTitle, kShips), 2);
  EXPECT_FALSE(Disabled("&Reporte"));
  EXPECT_FALSE(Disabled("&Genera"));
  EXPECT_EQ(DocCell(1, 0), "FA      1");
  EXPECT_EQ(DocCell(1, 7), "1,000.00");
  EXPECT_EQ(DocCell(1, 8), "20.00");
  EXPECT_EQ(DocCell(1, 15), "1,136.80");  // 1000 − 20 + 156.80 VAT

  // Accepted, the discount recomputes the document.
  ASSERT_TRUE(server->ActivateRow(kTitle, kDocs, 1).ok);
  ASSERT_TRUE(server->WaitWindow("Descuentos"));
  EXPECT_EQ(Shown("Descuentos", "Descuento:"), "20.00");
  ASSERT_TRUE(server->Type("Descuentos", "Descuento:", "100").ok);
  ASSERT_TRUE(server->Press("Descuentos", "&Acepta").ok);
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Descuentos"));
  // The base is now 1000 − 100 = 900, its VAT at 16 % is 144, and the total 900 + 144 = 1,044.
  EXPECT_EQ(DocCell(1, 8), "100.00");
  EXPECT_EQ(DocCell(1, 12), "144.00");
  EXPECT_EQ(DocCell(1, 15), "1,044.00");
  // Cancelled, a typed value changes nothing.
  ASSERT_TRUE(server->ActivateRow(kTitle, kDocs, 1).ok);
  ASSERT_TRUE(server->WaitWindow("Descuentos"));
  ASSERT_TRUE(server->Type("Descuentos", "Descuento:", "7").ok);
  ASSERT_TRUE(server->Press("Descuentos", "&Cancela").ok);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(DocCell(1, 8), "100.00");

  // By route a double-click does nothing.
  ASSERT_TRUE(server->PickEntry(kTitle, "LOC:TIPO", kRoute).ok);
  ASSERT_TRUE(server->Press(kTitle, "&Embarques").ok);
  ASSERT_TRUE(server->Settle());
  // By route the unit no longer separates the shipments, so the two that made two documents by
  // unit now share one.
  ASSERT_EQ(server->RowCount(kTitle, kDocs), 1);
  ASSERT_TRUE(server->ActivateRow(kTitle, kDocs, 1).ok);
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Descuentos"));
  Close();
}

TEST_F(DialogTest, ReporteListsTheShipmentsUnderTheirDocuments) {
  Open();
  Search();
  const std::vector<std::string> texts = PrintReport(kTitle);
  auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(has("Relación de Conocimientos de Embarque por Documento"));
  EXPECT_TRUE(has("Transportes de Prueba"));
  EXPECT_TRUE(has("000045-0007-2026"));
  EXPECT_TRUE(has("000046-0007-2026"));
  EXPECT_TRUE(has("Documento"));
  EXPECT_TRUE(has("=== FLETE ==="));
  EXPECT_TRUE(has("160.00"));    // the freight's VAT at the dialog's percentage
  EXPECT_TRUE(has("1,500.00"));  // the report's freight total
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Embarques:"), 3);  // two documents and the report
  Close();
}

TEST_F(DialogTest, GeneraWritesAndResetsOnlyAfterTheCommit) {
  Open();
  Search();
  // A failed write: its message, nothing kept, the plan still there.
  Exec("CREATE TRIGGER refuse BEFORE UPDATE ON KVL03960 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  // The trigger aborts updates of the shipments table. The run must then leave no document behind
  // and keep both planned rows on screen, so that the user can try again without a new search.
  ASSERT_TRUE(server->Press(kTitle, "&Genera").ok);
  EXPECT_EQ(Box("Yes").text, "¿ Desea generar los documentos ?");
  const ui::ShownMessage failed = Box();
  EXPECT_EQ(failed.text, "No se pudo actualizar tabla de embarques ...\nNo se grabó ningún documento.");
  EXPECT_EQ(failed.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_FALSE(HasDocument("FA", 1));
  EXPECT_EQ(server->RowCount(kTitle, kDocs), 2);
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCLIENTE"), "Cliente 10");
  Exec("DROP TRIGGER refuse");
  // No to the question writes nothing.
  ASSERT_TRUE(server->Press(kTitle, "&Genera").ok);
  EXPECT_EQ(Box("No").text, "¿ Desea generar los documentos ?");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(HasDocument("FA", 1));
  // Kept: "Proceso Terminado ...", the dialog ready for the next client.
  ASSERT_TRUE(server->Press(kTitle, "&Genera").ok);
  EXPECT_EQ(Box("Yes").text, "¿ Desea generar los documentos ?");
  const ui::ShownMessage done = Box();
  EXPECT_EQ(done.text, "Proceso Terminado ...");
  EXPECT_EQ(done.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(HasDocument("FA", 1));
  EXPECT_TRUE(HasDocument("FA", 2));
  // Shipment 46 was planned into the second document and now carries its folio, 2.
  EXPECT_EQ(StoredShipment(46).KVL03979, 2u);
  EXPECT_EQ(server->RowCount(kTitle, kDocs), 0);
  EXPECT_TRUE(Disabled("&Genera"));
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCLIENTE"), "");
  EXPECT_EQ(Shown(kTitle, "LOC:NCLIENTE"), "0");
  // Folios 1 and 2 are used up, so the reset window proposes 3.
  EXPECT_EQ(Shown(kTitle, "LOC:FOLIO"), "3");
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:FOLIO")) << server->Focused(kTitle);
  Close();
}

TEST_F(DialogTest, RegisteredByNameForTheMenu) { EXPECT_TRUE(ui::FindProcedure("GeneraDocumentos")); }

}  // namespace
}  // namespace kvl::test
