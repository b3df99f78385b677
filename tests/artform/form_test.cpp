// The article document form driven as a user drives it, opened by name as
// the article document list opens it: a new document from the type
// proposal to the print and post calls; the client refusals, cash client,
// consignee picker, terms and classifiers; lines by article, price list
// and free text with F9 and F10; currency and rate changes; the amount
// mode; a changed and a viewed document with F8; a refused save.
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <string>
#include <vector>

#include "../smallcatalogs/small_catalogs.h"
#include "../wsform/sales_form_test.h"
#include "common/parties/client_checks.h"
#include "data/frame/globals.h"
#include "documents/workshop/dialogs.h"
#include "documents/waybill/waybill_save.h"
#include "documents/workshop/form.h"
#include "formats/print_run.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "support/outside_sql.h"
#include "support/scoped_procedure.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/warehouse_movements.h"

namespace kvl::test::form_test {
namespace {

constexpr LONG kToday = 80000;
const std::string kAdd = "Insertando un registro", kChange = "Editando un registro", kView = "Consulta Documentos";
const std::string kItems = "?Partidas";

class ArticleFormTest : public SalesFormTest {
 protected:
  void SetUp() override {
    SalesFormTest::SetUp();
    GLO.VENFECHA = kToday;
    kept_ = waybill::InstalledAfterSaveProcedures();
    waybill::AfterSaveProcedures& after = waybill::InstalledAfterSaveProcedures();
    after = {};
    after.llenadoDoctos = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to,
                                 std::string_view which, int amounts) {
      calls.push_back("LlenadoDoctos " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last) +
                      " " + std::to_string(from) + " " + std::to_string(to) + " " + std::string(which) + " " +
                      std::to_string(amounts));
    };
    after.afectaDoctos = [this](std::string_view type, ULONG first, ULONG last, LONG from, LONG to) {
      calls.push_back("AfectaDoctos " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last) +
                      " " + std::to_string(from) + " " + std::to_string(to));
    };
    keptDialogs_ = workshop::Dialogs();
    workshop::Dialogs() = {};
    workshop::Dialogs().permitted = [this](std::string_view) { return permitted.load(); };

    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    Store(Access::KVL05000, [] { CALM.KVL05001 = "Numérica"; });
    Store(Access::KVL00600, [] {
      IVA.KVL00601 = 1;
      IVA.KVL00603 = 16;
    });
    Store(Access::KVL00610, [] {
      IEPS.KVL00611 = 2;
      IEPS.KVL00613 = Decimal<7, 2>("8");
    });
    Store(Access::KVL00900, [] {
      UDEM.KVL00901 = 1;
      UDEM.KVL00902 = "PZA";
    });
    Store(Access::KVL00700, [] {
      LTA.KVL00701 = 1;
      LTA.KVL00702 = "Mostrador";
    });
    Store(Access::KVL02000, [] {
      CVTA.KVL02015 = 500;
      CVTA.KVL02016 = "Porcentaje";
      CVTA.KVL02017 = 1;
      CVTA.KVL02018 = 1;
      CVTA.KVL02003 = 90;  // the cash-sale client
      CVTA.KVL02014 = 99;  // the client of cancelled sales
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 5;
      CTE.KVL00102 = "Refacciones del Norte";
      CTE.KVL00106 = "Hidalgo 12";
      CTE.KVL00108 = "Centro";
      CTE.KVL00112 = 6400;
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 6;
      CTE.KVL00102 = "Baja y Cancelados";
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 90;
      CTE.KVL00102 = "Venta de Contado";
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 99;
      CTE.KVL00102 = "Ventas Canceladas";
    });
    Store(Access::KVL00300, [] {
      DCTO.KVL00301 = 4;
      DCTO.KVL00303 = Decimal<5, 2>("10");
      DCTO.KVL00306 = Decimal<5, 2>("2");
    });
    Store(Access::KVL00120, [] {
      VCTE.KVL00121 = 5;
      VCTE.KVL00122 = 30;
      VCTE.KVL00126 = 3;
      VCTE.KVL00127 = 4;
    });
    Store(Access::KVL00140, [] {
      CCLA.KVL00141 = 5;
      CCLA.KVL00142 = 2;
      CCLA.KVL00143 = 8;
    });
    Store(Access::KVL02300, [] {
      CNSG.KVL02301 = 5;
      CNSG.KVL02302 = 2;
      CNSG.KVL02303 = "Sucursal Monterrey";
      CNSG.KVL02304 = "Ana Ruiz";
      CNSG.KVL02305 = "Madero 400";
    });
    // Article 11 on list 1 at 350 pesos; article 12 on no list.
    Store(Access::KVL05100, [] {
      ART.KVL05101 = 11;
      ART.KVL05103 = "Balata delantera";
      ART.KVL05106 = 1;
      ART.KVL05107 = 1;
      ART.KVL05108 = 2;
    });
    Store(Access::KVL05100, [] {
      ART.KVL05101 = 12;
      ART.KVL05103 = "Filtro de aire";
      ART.KVL05106 = 1;
    });
    Store(Access::KVL05110, [] {
      PART.KVL05111 = 11;
      PART.KVL05112 = 1;
      PART.KVL05113 = Decimal<13, 5>("350");
      PART.KVL05116 = "NO";
      PART.KVL05118 = Decimal<5, 2>("3");
    });
  }
  void TearDown() override {
    waybill::InstalledAfterSaveProcedures() = kept_;
    workshop::Dialogs() = keptDialogs_;
    SalesFormTest::TearDown();
  }

  void StoreType(const char* code, ULONG counter, BYTE waybill = 0, const char* certificate = "") {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = std::string("Tipo ") + code;
      TDOC.KVL02103 = 3;
      TDOC.KVL02105 = counter;
      TDOC.KVL02108 = 1;
      TDOC.KVL02109 = 1;
      TDOC.KVL02111 = 7;
      TDOC.KVL02112 = waybill;
      TDOC.KVL02121 = certificate;
    });
  }
  // A stored document of client 5 with one free line of 100.00 and 16 %
  // general VAT.
  void StoreDoc(const char* type, ULONG folio) { StoreDocument(type, folio, {.currency = "NO"}); }

  // Opened by name, as the list opens it.
  void Open(BYTE request, const char* type = "", ULONG folio = 0) {
    SalesFormTest::Open(ui::FindProcedure("UpdateKVL02800"), request, type, folio);
  }
  void OpenAndWait(const std::string& title, BYTE request, const char* type = "", ULONG folio = 0) {
    SalesFormTest::OpenAndWait(ui::FindProcedure("UpdateKVL02800"), title, request, type, folio);
  }
  void Cancel(const std::string& title) { CancelWith(title, "&Cancelar"); }
  // A new item line typed: its editors in their order, Enter on the last.
  void TypeLine(const std::string& title, std::vector<std::pair<std::string, std::string>> cells) {
    KVL_OK(server->Key(title, ui::key::Insert, kItems));
    for (const auto& [editor, value] : cells) KVL_OK(server->Type(title, editor, value));
    KVL_OK(server->Key(title, ui::key::Enter, "?EdCantidad"));
    ASSERT_TRUE(server->Settle());
  }

  waybill::AfterSaveProcedures kept_;
  workshop::FormDialogs keptDialogs_;
};

// Column positions of the item list as shown (numeric article keys, the
// percentage discount).
constexpr int kArticleColumn = 4, kUnitColumn = 6, kDescriptionColumn = 7, kListColumn = 8, kCurrencyColumn = 9,
              kPriceColumn = 10;

TEST_F(ArticleFormTest, ANewDocumentFromTheTypeProposalToPrintAndPost) {
  StoreType("CP", 10, 1);                 // a waybill type, first in order
  StoreType("FE", 10, 0, "factura.cer");  // issues electronic invoices
  StoreType("VA", 41);
  StoreType("VB", 7);
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Items(kAdd, "LOC:TIPODOCTO"), (std::vector<std::string>{"VA", "VB"}));
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02801"), "VA");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02802"), "42");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02832"), "16%");

  // A client refused for cancelled sales is cleared.
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "99"));
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Cliente definido para ventas canceladas . . .");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02803"), "0");

  // The client's terms, discounts and classifiers.
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kAdd, "MOD:RAZON"), "Refacciones del Norte");
  EXPECT_EQ(Shown(kAdd, "MOD:CPCDEDO"), "06400");
  EXPECT_EQ(Shown(kAdd, "LOC:DIAS"), "30");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02809"), "3");
  EXPECT_EQ(server->RowCount(kAdd, "?CHILDLIST:2"), 1) << "the client's classifier";

  // A consignee missing for the client opens the picker.
  int picked = 0;
  ScopedProcedure picker("BrowseKVL02300A", [&picked] {
    ++picked;
    EXPECT_EQ(workshop::LentValues().CLIENTE, 5u);
    CNSG.KVL02301 = 5;
    CNSG.KVL02302 = 2;
    GLOBALRESPONSE = Response::Completed;
  });
  KVL_OK(server->Type(kAdd, "MDOC:KVL02804", "7"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02804"), "2");
  EXPECT_EQ(Shown(kAdd, "MOD:NOMBRE"), "Sucursal Monterrey");
  EXPECT_EQ(Shown(kAdd, "MOD:RESPONSABLE"), "Ana Ruiz");

  // An article line priced from the proposed list: 2 × 350 less the
  // client's 10 %, IEPS 8 % and VAT 16 % of the line.
  TypeLine(kAdd, {{"?EdArticulo", "11"}, {"?EdCantidad", "2"}});
  ASSERT_EQ(server->RowCount(kAdd, kItems), 1);
  EXPECT_EQ(ItemCell(kAdd, 1, kDescriptionColumn), "Balata delantera");
  EXPECT_EQ(ItemCell(kAdd, 1, kUnitColumn), "PZA");
  EXPECT_EQ(ItemCell(kAdd, 1, kListColumn), "1");
  EXPECT_EQ(ItemCell(kAdd, 1, kPriceColumn), "350.00000");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02821"), "700.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02822"), "70.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02823"), "50.40");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02824"), "108.86");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02825"), "789.26");

  KVL_OK(server->Press(kAdd, "&Aceptar"));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(response, Response::Completed);
  const std::string day = std::to_string(kToday);
  EXPECT_EQ(calls, (std::vector<std::string>{"LlenadoDoctos VA 42 42 " + day + " " + day + " Pendientes 1",
                                             "AfectaDoctos VA 42 42 " + day + " " + day}));
  const KVL02800 header = StoredHeader("VA", 42);
  EXPECT_EQ(header.KVL02803, 5u);
  EXPECT_EQ(header.KVL02804, 2u);
  EXPECT_EQ(header.KVL02806, kToday + 30) << "due after the client's credit days";
  EXPECT_EQ(header.KVL02809, 3u);
  EXPECT_EQ(header.KVL02813, (Decimal<5, 2>("10")));
  EXPECT_EQ(header.KVL02816, (Decimal<5, 2>("2")));
  EXPECT_EQ(header.KVL02825, (Decimal<11, 2>("789.26")));
  OpenTables open({&*Access::KVL02840, &*Access::KVL02100, &*Access::KVL02900, &*Access::KVL02810});
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "VA", 42, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "Refacciones del Norte");
  EXPECT_EQ(std::string(ENCA.KVL02852.Clip()), "Sucursal Monterrey");
  ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "VA"));
  EXPECT_EQ(TDOC.KVL02105, 42u) << "the counter raised to the folio saved";
  EXPECT_EQ(Count(Access::KVL02900), 1);
  EXPECT_EQ(Count(Access::KVL02810), 1);
}

// One box names every refusal that applies, in the fixed order: client 6
// is deregistered before the capture date, kept for cancelled sales, over
// its credit limit and with a balance due on the capture date.
TEST_F(ArticleFormTest, AClientWithSeveralRefusalsGetsOneBox) {
  StoreType("VA", 41);
  {
    OpenTables open({&*Access::KVL00100, &*Access::KVL02000});
    ASSERT_TRUE(Fetch(KVL00100::PKCLAVE, 6, ""));
    CTE.KVL00120 = kToday - 1;
    ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
    ASSERT_EQ(Access::KVL02000->Set(), Level::Benign);
    ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
    CVTA.KVL02014 = 6;
    CVTA.KVL02008 = CVTA.KVL02009 = CVTA.KVL02011 = 1;
    ASSERT_EQ(Access::KVL02000->TryUpdate(), Level::Benign);
  }
  Store(Access::KVL00120, [] {
    VCTE.KVL00121 = 6;
    VCTE.KVL00123 = Decimal<11, 2>("1000");
    VCTE.KVL00124 = Decimal<11, 2>("1000");
  });
  Store(Access::KVL01800, [] {
    MPCAR.KVL01801 = 6;
    MPCAR.KVL01802 = 1;
    MPCAR.KVL01803 = "VA";
    MPCAR.KVL01804 = 3;
    MPCAR.KVL01806 = kToday;
    MPCAR.KVL01813 = Decimal<11, 2>("500");
  });
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "6"));
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text,
            "Cliente con fecha de baja anterior a la fecha de operación . . .\n"
            "Cliente definido para ventas canceladas . . .\n"
            "Cliente con linea de crédito excedida . . .\n"
            "Cliente con saldos vencidos . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02803"), "0");
  EXPECT_EQ(Shown(kAdd, "MOD:RAZON"), "");
  // A client whose limit is 0 and who owes nothing due passes.
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kAdd, "MOD:RAZON"), "Refacciones del Norte");
  Cancel(kAdd);
}

// The cash-sale client takes the buyer's data from its dialog into the
// party header.
TEST_F(ArticleFormTest, ACashSaleKeepsTheBuyersData) {
  StoreType("VA", 41);
  int asked = 0;
  workshop::Dialogs().cashClient = [&asked](waybill::ModVariables& mod) {
    ++asked;
    mod.RAZON = "Juan Pérez";
    mod.DIRECCION1 = "Reforma 1";
    mod.RFC = "PEPJ800101AAA";
  };
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "90"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Shown(kAdd, "MOD:RAZON"), "Juan Pérez");
  KVL_OK(server->Press(kAdd, "&Aceptar"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(asked, 1) << "the save does not ask again";
  {
    OpenTables open({&*Access::KVL02840});
    ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "VA", 42, "Cliente"));
    EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "Juan Pérez");
    EXPECT_EQ(std::string(ENCA.KVL02851.Clip()), "PEPJ800101AAA");
  }
  // Viewed, the buyer comes back from the party header without the dialog.
  OpenAndWait(kView, Request::View, "VA", 42);
  EXPECT_EQ(Shown(kView, "MOD:RAZON"), "Juan Pérez");
  EXPECT_EQ(Shown(kView, "MOD:RFC"), "PEPJ800101AAA");
  EXPECT_EQ(asked, 1);
  KVL_OK(server->Press(kView, "&Cancelar"));
  ASSERT_TRUE(Ended());
}

// A consignee picker cancelled leaves no consignee and the focus on its
// number; one of the client typed is shown.
TEST_F(ArticleFormTest, ACancelledConsigneePickerLeavesNoConsignee) {
  StoreType("VA", 41);
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  ScopedProcedure consignees("BrowseKVL02300A", [] { GLOBALRESPONSE = Response::Cancelled; });
  KVL_OK(server->Type(kAdd, "MDOC:KVL02804", "8"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02804"), "");
  EXPECT_EQ(Shown(kAdd, "MOD:NOMBRE"), "");
  EXPECT_TRUE(server->HasFocus(kAdd, "MDOC:KVL02804"));
  KVL_OK(server->Type(kAdd, "MDOC:KVL02804", "2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MOD:NOMBRE"), "Sucursal Monterrey") << "the client's consignee typed";
  Cancel(kAdd);
}

// Lines by article without a list price, by price list (its price kept
// against a typed one) and by free text; F10 toggles the currency, F9 the
// line's values; the type's three lines allowed.
TEST_F(ArticleFormTest, LinesByArticlePriceListAndFreeText) {
  StoreType("VA", 41);
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  // No price on the list: list 0, a free price typed.
  TypeLine(kAdd, {{"?EdArticulo", "12"}, {"?EdPrecio", "80"}, {"?EdCantidad", "1"}});
  EXPECT_EQ(ItemCell(kAdd, 1, kDescriptionColumn), "Filtro de aire");
  EXPECT_EQ(ItemCell(kAdd, 1, kListColumn), "");
  EXPECT_EQ(ItemCell(kAdd, 1, kPriceColumn), "80.00000");
  // A list price is not replaced by a typed one.
  TypeLine(kAdd, {{"?EdArticulo", "11"}, {"?EdPrecio", "1"}, {"?EdCantidad", "1"}});
  EXPECT_EQ(ItemCell(kAdd, 2, kPriceColumn), "350.00000");
  EXPECT_EQ(ItemCell(kAdd, 2, kCurrencyColumn), "NO");
  // A free-text line: its own unit, description and price, never a list.
  TypeLine(kAdd, {{"?EdUnidad", "SERV"}, {"?EdDescripcion", "Mano de obra"}, {"?EdLista", "1"},
                  {"?EdPrecio", "200"}, {"?EdCantidad", "1"}});
  EXPECT_EQ(ItemCell(kAdd, 3, kArticleColumn), "");
  EXPECT_EQ(ItemCell(kAdd, 3, kDescriptionColumn), "Mano de obra");
  EXPECT_EQ(ItemCell(kAdd, 3, kListColumn), "");
  EXPECT_EQ(ItemCell(kAdd, 3, kPriceColumn), "200.00000");
  EXPECT_EQ(Shown(kAdd, "LOC:RENTOTAL"), "03");
  KVL_OK(server->Key(kAdd, ui::key::Insert, kItems));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kAdd, kItems), 3) << "three lines allowed";

  // F10 flags the free line in dollars, its price as it was.
  KVL_OK(server->PickRow(kAdd, kItems, 3));
  KVL_OK(server->Key(kAdd, ui::key::F(10), kItems));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ItemCell(kAdd, 3, kCurrencyColumn), "SI");
  EXPECT_EQ(ItemCell(kAdd, 3, kPriceColumn), "200.00000");

  // F9: the line's values from its dialog; the free line at 50 % off.
  workshop::Dialogs().lineValues = [](waybill::ModVariables& mod) {
    mod.DESCUENTO = Decimal<7, 2>("50");
    mod.APORCENTAJES = 1;
  };
  KVL_OK(server->Key(kAdd, ui::key::F(9), kItems));
  ASSERT_TRUE(server->Settle());
  // 80 + 350 + 100 less the client's 10 %.
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02821"), "530.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02822"), "53.00");
  Cancel(kAdd);
  EXPECT_EQ(Count(Access::KVL02900), 0);
}

// "¿ Dólares ?" ticked with a rate converts the peso lines at the new rate;
// a new rate leaves dollar lines; cleared, every line back at the rate
// that was in force.
TEST_F(ArticleFormTest, CurrencyAndRateChangesConvertThePrices) {
  StoreType("VA", 41);
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  TypeLine(kAdd, {{"?EdDescripcion", "Servicio"}, {"?EdPrecio", "400"}, {"?EdCantidad", "1"}});
  KVL_OK(server->SetCheck(kAdd, "¿ Dólares ?", true));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kAdd, "MDOC:KVL02811")->disabled) << "until a rate is typed";
  EXPECT_TRUE(server->HasFocus(kAdd, "MDOC:KVL02812"));
  KVL_OK(server->Type(kAdd, "MDOC:KVL02812", "20"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ItemCell(kAdd, 1, kPriceColumn), "20.00000");
  EXPECT_EQ(ItemCell(kAdd, 1, kCurrencyColumn), "SI");
  KVL_OK(server->Type(kAdd, "MDOC:KVL02812", "25"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ItemCell(kAdd, 1, kPriceColumn), "20.00000");
  KVL_OK(server->SetCheck(kAdd, "¿ Dólares ?", false));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(ItemCell(kAdd, 1, kPriceColumn), "500.00000");
  EXPECT_EQ(ItemCell(kAdd, 1, kCurrencyColumn), "NO");
  Cancel(kAdd);
}

// The amount mode: the three percentages hidden, the discount typed and
// kept, the general VAT on the net; the totals follow the discount typed,
// so the total stored never ignores it.
TEST_F(ArticleFormTest, InAmountModeTheDiscountIsTypedAndKept) {
  {
    OpenTables open({&*Access::KVL02000});
    ASSERT_EQ(Access::KVL02000->Set(), Level::Benign);
    ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
    CVTA.KVL02016 = "Importe";
    ASSERT_EQ(Access::KVL02000->TryUpdate(), Level::Benign);
  }
  StoreType("VA", 41);
  OpenAndWait(kAdd, Request::Insert);
  TypeLine(kAdd, {{"?EdDescripcion", "Servicio"}, {"?EdPrecio", "100"}, {"?EdCantidad", "2"}});
  KVL_OK(server->PickTab(kAdd, "&2) Clasificadores y Descuentos"));
  EXPECT_TRUE(server->State(kAdd, "MDOC:KVL02813")->hidden);
  KVL_OK(server->Type(kAdd, "Importe de Descuento:", "20"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02821"), "200.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02822"), "20.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02824"), "28.80");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02825"), "208.80");
  // Another line recomputes everything: the discount typed is kept.
  TypeLine(kAdd, {{"?EdDescripcion", "Lavado"}, {"?EdPrecio", "50"}, {"?EdCantidad", "1"}});
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02822"), "20.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02825"), "266.80");
  Cancel(kAdd);
}

// A changed document: its title, its general VAT read back, F8 refused
// without permission and applied with the save; neither printed nor posted.
TEST_F(ArticleFormTest, AChangedDocumentTakesItsParametersWithTheSave) {
  StoreType("VA", 41);
  StoreDoc("VA", 7);
  workshop::Dialogs().parameters = [](waybill::ModVariables& mod) {
    mod.CANCELA = 1;
    mod.APARAMETROS = 1;
  };
  permitted = false;
  OpenAndWait(kChange, Request::Change, "VA", 7);
  EXPECT_TRUE(server->State(kChange, "MDOC:KVL02802")->disabled);
  EXPECT_EQ(Shown(kChange, "MDOC:KVL02832"), "16%");
  EXPECT_EQ(Shown(kChange, "MDOC:KVL02825"), "116.00");
  KVL_OK(server->Key(kChange, ui::key::F(8), "MDOC:KVL02805"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().text, "Verifique sus Permisos de Accesos...");
  ASSERT_TRUE(server->Settle());
  permitted = true;
  KVL_OK(server->Key(kChange, ui::key::F(8), "MDOC:KVL02805"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "LOC:CANCELA"), "SI");
  EXPECT_EQ(Shown(kChange, "MOD:RAZON"), "Ventas Canceladas");
  EXPECT_EQ(StoredHeader("VA", 7).KVL02831, 0) << "nothing written before the save";
  KVL_OK(server->Press(kChange, "&Aceptar"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(calls.empty());
  const KVL02800 header = StoredHeader("VA", 7);
  EXPECT_EQ(header.KVL02831, 1);
  EXPECT_EQ(header.KVL02803, 99u);
  OpenTables open({&*Access::KVL02840});
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "VA", 7, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "Ventas Canceladas");
}

// A viewed document: read only, F8 written at once with the lines' "CAA".
TEST_F(ArticleFormTest, AViewedDocumentWritesItsParametersAtOnce) {
  StoreType("VA", 41);
  StoreDoc("VA", 7);
  workshop::Dialogs().parameters = [](waybill::ModVariables& mod) {
    mod.IMPRESO = 1;
    mod.APARAMETROS = 1;
  };
  OpenAndWait(kView, Request::View, "VA", 7);
  EXPECT_TRUE(server->State(kView, "MDOC:KVL02805")->readOnly);
  EXPECT_TRUE(server->State(kView, "&Aceptar")->disabled);
  KVL_OK(server->Key(kView, ui::key::F(8), "MDOC:KVL02805"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredHeader("VA", 7).KVL02828, 1) << "written while the form stands open";
  KVL_OK(server->Press(kView, "&Cancelar"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
}

// A save refused by a line's table leaves nothing stored and the form open.
TEST_F(ArticleFormTest, ARefusedSaveKeepsTheFormOpen) {
  StoreType("VA", 41);
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  TypeLine(kAdd, {{"?EdDescripcion", "Servicio"}, {"?EdPrecio", "100"}, {"?EdCantidad", "1"}});
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE INSERT ON KVL02900 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kAdd, "&Aceptar"));
  ASSERT_TRUE(server->WaitDialog());
  Box();
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(Count(Access::KVL02800), 0);
  EXPECT_EQ(Count(Access::KVL02840), 0);
  EXPECT_TRUE(calls.empty());
  ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");
  Cancel(kAdd);
}

// Another station saved the folio proposed meanwhile: the save is refused
// by the duplicate key, the folio kept, nothing of this document stored
// and the form open.
TEST_F(ArticleFormTest, AFolioTakenMeanwhileIsRefusedNotReplaced) {
  StoreType("VA", 41);
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  TypeLine(kAdd, {{"?EdDescripcion", "Servicio"}, {"?EdPrecio", "100"}, {"?EdCantidad", "1"}});
  StoreDoc("VA", 42);
  KVL_OK(server->Press(kAdd, "&Aceptar"));
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de llave duplicada");
  EXPECT_NE(refused.text.find("Agregar este registro crearía un duplicado en la llave"), std::string::npos)
      << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02802"), "42");
  EXPECT_EQ(Count(Access::KVL02900), 1) << "the other station's line only";
  EXPECT_TRUE(calls.empty());
  Cancel(kAdd);
}

// A changed document allows 20 lines whatever its type says.
TEST_F(ArticleFormTest, AChangedDocumentAllowsTwentyLines) {
  StoreType("VA", 41);
  StoreDoc("VA", 7);
  OpenAndWait(kChange, Request::Change, "VA", 7);
  EXPECT_EQ(Shown(kChange, "LOC:RENGLONES"), "20");
  for (int n = 2; n <= 4; ++n)
    TypeLine(kChange, {{"?EdDescripcion", "Servicio " + std::to_string(n)}, {"?EdPrecio", "10"}, {"?EdCantidad", "1"}});
  EXPECT_EQ(server->RowCount(kChange, kItems), 4) << "more than the type's three";
  Cancel(kChange);
}

// Request 3 deletes the document with its lines without a window.
TEST_F(ArticleFormTest, DeleteRemovesTheDocumentAndItsRows) {
  StoreType("VA", 41);
  StoreDoc("VA", 7);
  Open(Request::Delete, "VA", 7);
  ASSERT_TRUE(server->WaitDialog());
  Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Count(Access::KVL02800), 0);
  EXPECT_EQ(Count(Access::KVL02900), 0);
}

}  // namespace
}  // namespace kvl::test
