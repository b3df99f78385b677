// The document lists' report by tab (titles, the chosen row kept, amounts
// in pesos, nothing to print), the article list's waybill types left out
// and its form found by name, and two lists on two threads keeping their
// own hand-over values and queues.
#include <gtest/gtest.h>

#include <algorithm>

#include "documents/article_sales/list.h"
#include "documents/workshop/list.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "wslists/wslists_fixture.h"

namespace kvl::test::list_report_test {
namespace {

class ListReportTest : public WsListsTest {
 protected:
  // Picks the first row of a picker opened with the tab's button.
  // (The collaborators' picker lists them under their type.)
  void Pick(const std::string& title, const std::string& button, const std::string& picker, int row = 1) {
    KVL_OK(server->Press(title, button));
    ASSERT_TRUE(server->WaitWindow(picker));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow(picker, picker == "Colaboradores" ? "?Browse:2" : kList, row));
    KVL_OK(server->Press(picker, "&Selecciona"));
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  void Prepare() {
    Type("FA", "Factura A");
    Type("NC", "Nota de Cargo");
    Client(1, "", "Aceros del Norte");
    Client(2, "", "Cementos de Coahuila");
    Collaborator(4, "Juan Pérez");
    Collaborator(5, "Pedro López");
    Document({.folio = 1, .date = 80001, .client = 1, .collaborator = 4, .subtotal = "100"});
    Document({.folio = 2, .date = 80003, .client = 2, .collaborator = 5, .subtotal = "200"});
    Document({.type = "NC", .folio = 1, .date = 80002, .client = 1, .collaborator = 5, .subtotal = "300"});
  }
};

// Each tab's report: its title, only the documents of the tab in its order,
// and the tab still on the chosen row afterwards.
TEST_F(ListReportTest, TheReportIsTitledByTheTabAndLeavesTheTabOnItsRow) {
  Prepare();
  struct Case {
    const char* tab;
    const char* button;  // the tab's picker button, blank for none
    const char* picker;
    const char* title;
    std::vector<std::string> folios;  // column 3, in the list's order
  };
  const Case cases[] = {
      {"&1) Por Fecha de Operación", "", "", "Relación de Documentos ordenado por fecha de operación", {"2", "1", "1"}},
      {"&2) Por Documento", "", "", "Relación de Documentos ordenado por documento", {"1", "2", "1"}},
      {"&3) Por Tipo de Documento", "Selecciona Tipo de Documento", "Tipos de Documentos",
       "Relación de Documentos del tipo de documento Factura A", {"2", "1"}},
      {"&4) Por Cliente", "Selecciona Clientes", "Clientes", "Relación de Documentos del cliente Aceros del Norte",
       {"1", "1"}},
      {"&5) Por Colaborador", "Selecciona Colaborador", "Colaboradores",
       "Relación de Documentos del colaborador Juan Pérez", {"1"}},
  };
  Open(BrowseTaller, kCapture);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kCapture, c.tab));
    ASSERT_TRUE(server->Settle());
    if (*c.button) {
      EXPECT_EQ(server->RowCount(kCapture, kList), 0) << "nothing until a row is picked";
      Pick(kCapture, c.button, c.picker);
    }
    // The order among the documents of one type or client is the key's.
    const bool unordered = c.tab[1] == '3' || c.tab[1] == '4';
    const auto shown = [&] {
      std::vector<std::string> folios = Column(kCapture, 3);
      if (unordered) std::sort(folios.begin(), folios.end());
      return folios;
    };
    std::vector<std::string> expected = c.folios;
    if (unordered) std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown(), expected);
    const std::vector<std::string> texts = PrintReport(kCapture);
    const std::string all = Joined(texts);
    EXPECT_NE(all.find(c.title), std::string::npos) << all;
    const auto printedTypes = std::count_if(texts.begin(), texts.end(), [](const std::string& t) {
      return t == "FA" || t == "NC";
    });
    EXPECT_EQ(printedTypes, static_cast<long>(c.folios.size())) << all;
    // The tab stays on the row chosen.
    EXPECT_EQ(shown(), expected);
    if (*c.button) {
      const std::vector<std::string> again = PrintReport(kCapture);
      EXPECT_NE(Joined(again).find(c.title), std::string::npos) << "the chosen row was put back";
    }
  }
  Close(kCapture);
}

// A dollar document's amount is its subtotal less discount at its own rate,
// printed as the list opens and again once it read its pages on another tab.
TEST_F(ListReportTest, TheReportPrintsDollarAmountsInPesos) {
  struct Case {
    const char* subtotal;
    const char* discount;
    BYTE dollars;
    const char* rate;
    const char* printed;
  };
  const Case cases[] = {
      {"1000", "100", 0, "0", "900.00"},
      {"100", "10", 1, "17.5", "1,575.00"},
      {"10.01", "0", 1, "17.123456", "171.41"},
      {"50", "0", 0, "20", "50.00"},  // a rate alone converts nothing
  };
  ULONG folio = 0;
  for (const Case& c : cases)
    Document({.folio = ++folio, .subtotal = c.subtotal, .discount = c.discount, .dollars = c.dollars, .rate = c.rate});
  for (void (*list)() : {BrowseTaller, BrowseKVL02800}) {
    Open(list, kCapture);
    for (const char* tab : {"", "&2) Por Documento", "&1) Por Fecha de Operación"}) {
      SCOPED_TRACE(tab);
      if (*tab) {
        KVL_OK(server->PickTab(kCapture, tab));
        ASSERT_TRUE(server->Settle());
      }
      const std::vector<std::string> shown = Column(kCapture, 8);
      const std::vector<std::string> texts = PrintReport(kCapture);
      for (const Case& c : cases) EXPECT_TRUE(Has(texts, c.printed)) << c.printed << "\n" << Joined(texts);
      EXPECT_EQ(Column(kCapture, 8), shown);
    }
    Close(kCapture, list == BrowseTaller ? "&Cierra" : "&Cerrar");
  }
}

// Documents gone since the list was read: nothing to print, said so.
TEST_F(ListReportTest, AReportWithNoDocumentLeftSaysSo) {
  Document({.folio = 1});
  Open(ConsultaTaller, kEnquiry);
  ASSERT_EQ(server->RowCount(kEnquiry, kList), 1);
  Exec("DELETE FROM KVL02800");
  KVL_OK(server->Press(kEnquiry, "&Reporte"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No hay registros para imprimir . . . ");
  EXPECT_EQ(box.caption, "");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Preliminar"));
  {
    std::lock_guard l(printed.lock);
    EXPECT_TRUE(printed.jobs.empty());
  }
  Close(kEnquiry);
}

// The article list never shows a waybill type's document, on any tab, and
// opens its form by name with the guarded request.
TEST_F(ListReportTest, TheArticleListLeavesOutWaybillTypes) {
  Prepare();
  Type("CP", "Carta Porte", 1);
  Document({.type = "CP", .folio = 7, .date = 80009, .client = 1, .collaborator = 4});
  Document({.type = "XX", .folio = 8, .date = 80000, .client = 2, .collaborator = 4});  // a type not on file
  Document({.folio = 9, .date = 80008, .client = 2, .collaborator = 4, .warehouse = 1});
  ProcedureDouble form(article_sales::kFormName);
  Open(BrowseKVL02800, kCapture);
  EXPECT_EQ(Column(kCapture, 3), (std::vector<std::string>{"9", "2", "1", "1", "8"}));
  KVL_OK(server->PickTab(kCapture, "&2) Por Documento"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kCapture, 2), (std::vector<std::string>{"FA", "FA", "FA", "NC", "XX"}));
  KVL_OK(server->PickTab(kCapture, "&4) Por Cliente"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kCapture, kList), 0) << "nothing until a client is picked";
  Pick(kCapture, "Clientes", "Clientes", 1);
  EXPECT_EQ(Column(kCapture, 2), (std::vector<std::string>{"FA", "NC"}));
  KVL_OK(server->PickTab(kCapture, "&5) Por Colaborador de Ventas"));
  ASSERT_TRUE(server->Settle());
  Pick(kCapture, "Colaborador de Ventas", "Colaboradores", 1);
  std::vector<std::string> folios = Column(kCapture, 3);
  std::sort(folios.begin(), folios.end());
  EXPECT_EQ(folios, (std::vector<std::string>{"1", "8", "9"}));
  // The report prints what the tab shows.
  const std::string all = Joined(PrintReport(kCapture));
  EXPECT_NE(all.find("Relación de Documentos del colaborador Juan Pérez"), std::string::npos) << all;
  EXPECT_EQ(all.find("CP"), std::string::npos) << all;
  // Change of the document posted to the warehouse is a view; "&Ver" views.
  KVL_OK(server->PickTab(kCapture, "&1) Por Fecha de Operación"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kCapture, kList, 1));
  KVL_OK(server->Press(kCapture, "&Editar"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kCapture, kList, 2));
  KVL_OK(server->Press(kCapture, "&Editar"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kCapture, "&Ver"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(form.Requests(), (std::vector<BYTE>{Request::View, Request::Change, Request::View}));
  Close(kCapture, "&Cerrar");
}

// Without its form in the program the article list changes nothing.
TEST_F(ListReportTest, TheArticleListWithoutItsFormOnlyShows) {
  Document({.folio = 1});
  ScopedProcedure none(article_sales::kFormName, {});
  Open(BrowseKVL02800, kCapture);
  KVL_OK(server->PickRow(kCapture, kList, 1));
  for (const char* button : {"&Insertar", "&Editar", "&Borrar", "&Ver"}) EXPECT_TRUE(Disabled(kCapture, button)) << button;
  EXPECT_FALSE(Disabled(kCapture, "&Reporte"));
  Close(kCapture, "&Cerrar");
}

// The capture list's cancellation dialog stays on its document while the
// enquiry list, on another thread, prints another client's documents.
TEST_F(ListReportTest, TwoListsOnTwoThreadsKeepTheirOwnValues) {
  Prepare();
  Open(BrowseTaller, kCapture);
  Open(ConsultaTaller, kEnquiry);
  const std::string dialog = "Cancelación de Documentos";
  KVL_OK(server->PickRow(kCapture, kList, 3));  // FA 1
  KVL_OK(server->Press(kCapture, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(dialog)) << (server->PendingMessage() ? server->PendingMessage()->text : "");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(dialog, "MOD:TDOCTO"), "FA");
  EXPECT_EQ(Shown(dialog, "MOD:FOLIO"), "1");

  KVL_OK(server->PickTab(kEnquiry, "&4) Por Cliente"));
  Pick(kEnquiry, "Selecciona Clientes", "Clientes", 2);
  const std::vector<std::string> texts = PrintReport(kEnquiry);
  EXPECT_TRUE(Has(texts, "Cementos de Coahuila")) << Joined(texts);
  EXPECT_FALSE(Has(texts, "Aceros del Norte"));
  EXPECT_NE(Joined(texts).find("Relación de Documentos del cliente Cementos de Coahuila"), std::string::npos);

  // The capture list's values are still its own.
  EXPECT_EQ(Shown(dialog, "MOD:TDOCTO"), "FA");
  EXPECT_EQ(Shown(dialog, "MOD:FOLIO"), "1");
  KVL_OK(server->Press(dialog, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kCapture));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> mine = PrintReport(kCapture);
  EXPECT_NE(Joined(mine).find("Relación de Documentos ordenado por fecha de operación"), std::string::npos);
  EXPECT_TRUE(Has(mine, "Aceros del Norte"));
  KVL_OK(server->Press(kEnquiry, "&Cierra"));
  Close(kCapture);
}

// The article form opened from the list: a cancelled document read only
// however it is asked for, an open one deleted after the form's question.
TEST_F(ListReportTest, TheArticleListViewsAndDeletesThroughTheArticleForm) {
  Type("FA", "Factura A");
  Document({.folio = 1, .date = 80002});
  Document({.folio = 2, .date = 80001, .cancelled = 1});
  Open(BrowseKVL02800, kCapture);
  const std::string view = "Consulta Documentos";
  for (const char* button : {"&Borrar", "&Editar", "&Ver"}) {
    SCOPED_TRACE(button);
    KVL_OK(server->PickRow(kCapture, kList, 2));
    KVL_OK(server->Press(kCapture, button));
    ASSERT_TRUE(server->WaitWindow(view)) << (server->PendingMessage() ? server->PendingMessage()->text : "");
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(view, "&Cancelar"));
    ASSERT_TRUE(server->WaitWindow(kCapture));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->IsOpen(view));
  }
  KVL_OK(server->PickRow(kCapture, kList, 1));
  KVL_OK(server->Press(kCapture, "&Borrar"));
  ASSERT_TRUE(server->WaitDialog());
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kCapture, 3), (std::vector<std::string>{"2"}));
  Close(kCapture, "&Cerrar");
}

}  // namespace
}  // namespace kvl::test
