// The crib's windows driven as a user drives them: the tools list painted
// by status, the tool form's write-off rule and its unique description,
// the loan form refusing a lent tool and a returned line, the loans list
// painting its loans and viewing a returned one, the returns list of open
// loans and the capture's bound on the loan's return date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"
#include "tests/tools/tools_fixture.h"

namespace kvl::test::windows_test {
namespace {

const std::string kTools = "Herramientas", kLoans = "Préstamos de Herramientas", kReturns = "Devolución de Préstamos";

class CribWindows : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    StoreCollaborator(1, "Juan Pérez");
    StoreReason(2, "Rota");
  }
  void Open(void (*procedure)(), const std::string& title) {
    ui::START(procedure);
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  void OpenForm(const std::string& list, const std::string& button, const std::string& form) {
    KVL_OK(server->Press(list, button));
    ASSERT_TRUE(server->WaitWindow(form));
    ASSERT_TRUE(server->Settle());
  }
  void Type(const std::string& window, const std::string& control, const std::string& value) {
    KVL_OK(server->Type(window, control, value));
    ASSERT_TRUE(server->Settle());
  }
  void Press(const std::string& window, const std::string& button) {
    KVL_OK(server->Press(window, button));
    ASSERT_TRUE(server->Settle());
  }
  int RowStyle(const std::string& list, int row) {
    const auto r = server->Row(list, "?Browse:1", row);
    return r && !r->cells.empty() ? r->cells[0].style : -1;
  }
  std::string Message() {
    const std::vector<ui::ShownMessage> shown = server->Messages();
    return shown.empty() ? std::string() : shown.back().text;
  }
};

// In the crib blue, lent purple, written off grey (also while lent); a
// returned last loan leaves the tool in the crib.
TEST_F(CribWindows, ToolsArePaintedByTheirStatus) {
  StoreLoan(5, 0);
  StoreLoan(6, 79999);
  StoreTool(1, "En almacén");
  StoreTool(2, "Prestada", 5);
  StoreTool(3, "Devuelta", 6);
  StoreTool(4, "Baja prestada", 5, 79000, 2);
  StoreTool(5, "Préstamo borrado", 9);
  Open(BrowseKVL09500, kTools);
  const int expected[] = {1, 3, 1, 2, 3};
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowStyle(kTools, row), expected[row - 1]);
  }
  CloseList(kTools, "&Cierra");
}

// A write-off date asks for its reason before the tool is saved; cleared,
// the reason goes with it. Descriptions are unique whatever their case.
TEST_F(CribWindows, TheToolFormsWriteOffRuleAndItsUniqueDescription) {
  StoreTool(1, "Llave de cruz");
  Open(BrowseKVL09500, kTools);
  OpenForm(kTools, "&Agrega", "Agrega Herramienta");
  Type("Agrega Herramienta", "HER:KVL09503", "LLAVE DE CRUZ");
  Press("Agrega Herramienta", "&Acepta");
  EXPECT_NE(Message().find("Agregar este registro crearía un duplicado en la llave: Por Descripcón"), std::string::npos);
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->Settle());
  Type("Agrega Herramienta", "HER:KVL09503", "Taladro");
  EXPECT_TRUE(server->State("Agrega Herramienta", "HER:KVL09512")->disabled);
  Type("Agrega Herramienta", "HER:KVL09511", "03/05/2019");
  EXPECT_FALSE(server->State("Agrega Herramienta", "HER:KVL09512")->disabled);
  Press("Agrega Herramienta", "&Acepta");
  EXPECT_TRUE(server->WaitWindow("Agrega Herramienta")) << "not saved without a reason";
  Type("Agrega Herramienta", "HER:KVL09512", "2");
  Press("Agrega Herramienta", "&Acepta");
  ASSERT_TRUE(server->WaitWindow(kTools));
  ASSERT_TRUE(server->Settle());
  const std::string off = std::to_string(DateFromYmd({2019, 5, 3}));
  EXPECT_EQ(StoredTools(), (std::vector<std::string>{"1:0/0/0", "2:0/" + off + "/2"}));
  KVL_OK(server->PickRow(kTools, "?Browse:1", 2));
  ASSERT_TRUE(server->Settle());
  OpenForm(kTools, "&Modifica", "Modifica Herramienta");
  Type("Modifica Herramienta", "HER:KVL09511", "");
  EXPECT_TRUE(server->State("Modifica Herramienta", "HER:KVL09512")->disabled);
  Press("Modifica Herramienta", "&Acepta");
  ASSERT_TRUE(server->WaitWindow(kTools));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredTools(), (std::vector<std::string>{"1:0/0/0", "2:0/0/0"}));
  CloseList(kTools, "&Cierra");
}

// A new loan starts on the capture date; a tool in another open loan is
// refused naming it; saved, the loan lends its tool.
TEST_F(CribWindows, TheLoanFormRefusesALentTool) {
  StoreTool(1, "Llave");
  StoreTool(2, "Martillo", 5);
  StoreLoan(5, 0, 0, 1, {{2}});
  Open(BrowseKVL09600, kLoans);
  OpenForm(kLoans, "&Agrega", "Agrega Préstamo");
  const std::string form = "Agrega Préstamo";
  EXPECT_EQ(Shown(form, "MPHER:KVL09603"), Format(80000, "d06b"));
  Type(form, "MPHER:KVL09605", "1");
  Press(form, "&Agrega");
  Type(form, "?EdHerramienta", "2");
  EXPECT_EQ(Message(), tools::InOpenLoanText(5));
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->Settle());
  Type(form, "?EdHerramienta", "1");
  KVL_OK(server->Key(form, ui::key::Enter, "?EdPromesa"));
  ASSERT_TRUE(server->Settle());
  // The new line took the loan's promised date.
  EXPECT_EQ(ListCell(*server, form, 1, 5, "?Herramientas"), Format(80000, "d06b"));
  Press(form, "&Acepta");
  // The voucher is offered; not printed.
  EXPECT_EQ(Message(), "¿ Desea imprimir vale de préstamo ?");
  KVL_OK(server->Answer("No"));
  ASSERT_TRUE(server->WaitWindow(kLoans));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredLoans(), (std::vector<std::string>{"5:0", "6:0"}));
  EXPECT_EQ(StoredTools(), (std::vector<std::string>{"1:6/0/0", "2:5/0/0"}));
  CloseList(kLoans, "&Cierra");
}

// Open blue, overdue red (the promise before the capture date, not on it),
// returned grey; a returned loan opens only for viewing.
TEST_F(CribWindows, TheLoansListPaintsAndViewsReturnedLoans) {
  StoreLoan(1, 0, 80000);
  StoreLoan(2, 0, 79999);
  StoreLoan(3, 80001, 79000);
  StoreLoan(4, 0, 0);
  Open(BrowseKVL09600, kLoans);
  const int expected[] = {1, 2, 3, 1};
  for (int row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowStyle(kLoans, row), expected[row - 1]);
  }
  KVL_OK(server->PickRow(kLoans, "?Browse:1", 3));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kLoans, "&Elimina"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Message(), "El préstamo ya está entregado ... ");
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->WaitWindow("Consulta Préstamo de Herramienta"));
  ASSERT_TRUE(server->Settle());
  Press("Consulta Préstamo de Herramienta", "&Cancela");
  ASSERT_TRUE(server->WaitWindow(kLoans));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredLoans().size(), 4u);
  CloseList(kLoans, "&Cierra");
}

// The returns list shows open loans only; the capture's return date opens
// once every tool is back and refuses a date before the latest of them.
TEST_F(CribWindows, TheReturnCaptureBoundsTheLoansReturnDate) {
  StoreTool(1, "Llave", 7);
  StoreLoan(7, 0, 80010, 1, {{1, 80010, static_cast<ULONG>(DateFromYmd({2019, 5, 7}))}});
  StoreLoan(8, 79999, 0, 1);
  StoreLoan(9, 0, 79999, 1);
  Open(DevolucionPrestamos, kReturns);
  EXPECT_EQ(Column(kReturns, 1), (std::vector<std::string>{"7", "9"}));
  EXPECT_EQ(RowStyle(kReturns, 1), 1);
  EXPECT_EQ(RowStyle(kReturns, 2), 2) << "its promise before the capture date";
  KVL_OK(server->PickRow(kReturns, "?Browse:1", 1));
  ASSERT_TRUE(server->Settle());
  OpenForm(kReturns, "&Modifica", kReturns);
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kReturns, "MPHER:KVL09604")->disabled);
  Type(kReturns, "MPHER:KVL09604", "06/05/2019");
  EXPECT_EQ(Message(), "La fecha de entrega debe ser mayor o igual a 07/05/2019");
  KVL_OK(server->Answer("OK"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kReturns, "MPHER:KVL09604"), "");
  Type(kReturns, "MPHER:KVL09604", "07/05/2019");
  KVL_OK(server->Press(kReturns, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredLoans(),
            (std::vector<std::string>{"7:" + std::to_string(DateFromYmd({2019, 5, 7})), "8:79999", "9:0"}));
  EXPECT_EQ(Column(kReturns, 1), (std::vector<std::string>{"9"})) << "the returned loan left the list";
  CloseList(kReturns, "&Cierra");
}

// A line whose tool is back is neither changed nor deleted in the loan form.
TEST_F(CribWindows, TheLoanFormLocksReturnedLines) {
  StoreTool(1, "Llave", 5);
  StoreTool(2, "Martillo", 5);
  StoreLoan(5, 0, 80010, 1, {{1, 80010, 80003}, {2, 80010}});
  Open(BrowseKVL09600, kLoans);
  OpenForm(kLoans, "&Modifica", "Modifica Préstamo");
  const std::string form = "Modifica Préstamo";
  for (const char* button : {"&Modifica", "&Elimina"}) {
    SCOPED_TRACE(button);
    KVL_OK(server->PickRow(form, "?Herramientas", 1));
    ASSERT_TRUE(server->Settle());
    Press(form, button);
    EXPECT_EQ(Message(), "La Herramienta ya está entregada ...");
    KVL_OK(server->Answer("OK"));
    ASSERT_TRUE(server->Settle());
  }
  Press(form, "&Cancela");
  ASSERT_TRUE(server->WaitWindow(kLoans));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"5:1/80003/0", "5:2/0/0"}));
  CloseList(kLoans, "&Cierra");
}

// Each order titles the report with its words; a held tab names its row,
// and after the report the list still shows that row's tools.
TEST_F(CribWindows, TheToolsReportIsTitledByItsTab) {
  Store(Access::KVL09510, [] {
    CHER.KVL09511 = 4;
    CHER.KVL09512 = "Eléctricas";
  });
  StoreTool(1, "Taladro");
  StoreTool(2, "Esmeril");
  Store(Access::KVL09500, [] {
    HER.KVL09501 = 3;
    HER.KVL09503 = "Pulidora";
    HER.KVL09507 = 4;
  });
  Open(BrowseKVL09500, kTools);
  const struct {
    const char* tab;
    const char* title;
  } cases[] = {{"&1) Por Identificador", "Reporte de herramientas en orden numérico"},
               {"&2) Por Número Económico", "Reporte de herramientas ordenado por número económico"},
               {"&3) Por Descripción", "Reporte de herramientas en orden alfabético"},
               {"&4) Por Código de Barras", "Reporte de herramientas ordenado por código de barras"},
               {"&5) Por Número de Serie", "Reporte de herramientas ordenado por Número de Serie"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kTools, c.tab));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(Has(PrintReport(kTools), c.title));
  }
  // The contains locator: "ri" anywhere in the description.
  KVL_OK(server->PickTab(kTools, "&3) Por Descripción"));
  ASSERT_TRUE(server->Settle());
  Type(kTools, "Descripción:", "RI");
  EXPECT_EQ(Column(kTools, 3), (std::vector<std::string>{"Esmeril"}));
  Type(kTools, "Descripción:", "");
  KVL_OK(server->PickTab(kTools, "&7) Por Clasificación"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTools, "Selecciona Clasificación"));
  ASSERT_TRUE(server->WaitWindow("Clasificaciones"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press("Clasificaciones", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kTools));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTools, 3), (std::vector<std::string>{"Pulidora"}));
  EXPECT_TRUE(Has(PrintReport(kTools), "Reporte de herramientas de la Clasificación Eléctricas"));
  EXPECT_EQ(Column(kTools, 3), (std::vector<std::string>{"Pulidora"}));
  CloseList(kTools, "&Cierra");
}

// A cancelled file dialog keeps the picture the tool had; a file chosen
// replaces it.
TEST_F(CribWindows, ACancelledPictureDialogKeepsThePath) {
  Store(Access::KVL09500, [] {
    HER.KVL09501 = 1;
    HER.KVL09503 = "Taladro";
    HER.KVL09509 = "C:\\Fotos\\taladro.jpg";
  });
  Open(BrowseKVL09500, kTools);
  OpenForm(kTools, "&Modifica", "Modifica Herramienta");
  const std::string form = "Modifica Herramienta";
  KVL_OK(server->Press(form, "?BuscaFotografia"));
  ASSERT_TRUE(server->Settle());
  ASSERT_TRUE(server->PendingFileDialog().has_value());
  EXPECT_EQ(server->PendingFileDialog()->title, "Selecciona Archivos");
  KVL_OK(server->AnswerFile(std::nullopt));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(form, "?Fotografia"), "C:\\Fotos\\taladro.jpg");
  Press(form, "&Acepta");
  ASSERT_TRUE(server->WaitWindow(kTools));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> paths =
      Rows<std::string>(Access::KVL09500, KVL09500::PKID_HERRAMIENTA, [] { return std::string(HER.KVL09509.Clip()); });
  EXPECT_EQ(paths, (std::vector<std::string>{"C:\\Fotos\\taladro.jpg"}));
  CloseList(kTools, "&Cierra");
}

// Deleting a loan asks first; one that has lines is kept by the data layer.
TEST_F(CribWindows, DeletingALoan) {
  StoreTool(1, "Llave");
  StoreLoan(1, 0, 0, 1, {{1}});
  StoreLoan(2, 0, 0, 1);
  Open(BrowseKVL09600, kLoans);
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    KVL_OK(server->PickRow(kLoans, "?Browse:1", row));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kLoans, "&Elimina"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, "Confirmar Eliminación");
    KVL_OK(server->Answer("Yes"));
    ASSERT_TRUE(server->Settle());
    if (row == 1) {
      ASSERT_TRUE(server->WaitDialog());
      EXPECT_EQ(server->PendingMessage()->caption, "Error de integridad referencial al eliminar un registro");
      KVL_OK(server->Answer("OK"));
      ASSERT_TRUE(server->Settle());
    }
  }
  EXPECT_EQ(StoredLoans(), (std::vector<std::string>{"1:0"}));
  CloseList(kLoans, "&Cierra");
}

// The loan line's own form changes a line; it neither adds nor deletes one.
TEST_F(CribWindows, TheLoanLinesFormOnlyChanges) {
  StoreTool(1, "Llave");
  StoreLoan(5, 0, 0, 1, {{1, 80010}});
  for (BYTE request : {Request::Insert, Request::Delete}) {
    SCOPED_TRACE(request);
    ui::START([request] {
      GLOBALREQUEST = request;
      UpdateKVL09610();
    });
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->text, request == Request::Insert
                                                  ? "Esta forma no puede ser usada para agregar un registro"
                                                  : "Esta forma no puede ser usada para eliminar un registro");
    KVL_OK(server->Answer("OK"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  ui::START([] {
    OpenTables open({&*Access::KVL09610});
    Fetch(KVL09610::PKPRESTAMO, {5, 1});
    GLOBALREQUEST = Request::Change;
    UpdateKVL09610();
  });
  ASSERT_TRUE(server->WaitWindow("Modifica"));
  ASSERT_TRUE(server->Settle());
  Type("Modifica", "DPHER:KVL09614", "03/05/2019");
  Press("Modifica", "&Acepta");
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_EQ(StoredLines(), (std::vector<std::string>{"5:1/" + std::to_string(DateFromYmd({2019, 5, 3})) + "/0"}));
}

}  // namespace
}  // namespace kvl::test
