// The workshop document form driven as a user drives it: a new document of
// a certified type from the type proposal to the seal, print and posting;
// the completion notices; a changed document sealed again only; the
// parameters key with and without permission; the client key on a posted
// document; and the consultation copy that only views.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "../smallcatalogs/small_catalogs.h"
#include "../wsform/sales_form_test.h"
#include "data/frame/globals.h"
#include "documents/waybill/waybill_save.h"
#include "common/parties/client_checks.h"
#include "documents/workshop/form.h"
#include "documents/workshop/form_steps.h"
#include "documents/workshop/save.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "support/refused_cells.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::test::form_test {
namespace {

constexpr LONG kToday = 80000;
const std::string kAdd = "Agrega Documento", kChange = "Modifica Documento", kView = "Consulta Documentos";
const std::string kItems = "?Partidas";

class WorkshopFormTest : public SalesFormTest {
 protected:
  void SetUp() override {
    SalesFormTest::SetUp();
    GLO.VENFECHA = kToday;
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[4] = "Socio";
    kept_ = waybill::InstalledAfterSaveProcedures();
    waybill::AfterSaveProcedures& after = waybill::InstalledAfterSaveProcedures();
    after = {};
    after.generaCFD = [this](std::string_view type, LONG first, LONG last) {
      calls.push_back("GeneraCFD " + std::string(type) + " " + std::to_string(first) + " " + std::to_string(last));
    };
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
    Store(Access::KVL00600, [] {
      IVA.KVL00601 = 1;
      IVA.KVL00603 = 16;
    });
    Store(Access::KVL02000, [] {
      CVTA.KVL02015 = 500;
      CVTA.KVL02016 = "Porcentaje";
      CVTA.KVL02018 = 1;
      CVTA.KVL02003 = 90;  // the cash-sale client
      CVTA.KVL02014 = 99;  // the client of cancelled sales
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 5;
      CTE.KVL00102 = "Fletes del Norte";
      CTE.KVL00106 = "Hidalgo";
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 90;
      CTE.KVL00102 = "Venta de Contado";
    });
    Store(Access::KVL00100, [] {
      CTE.KVL00101 = 99;
      CTE.KVL00102 = "Ventas Canceladas";
    });
    Store(Access::KVL03210, [] {
      UNI.KVL03211 = 12;
      UNI.KVL03212 = "T-12";
      UNI.KVL03215 = "Kenworth";
      UNI.KVL03217 = "ABC123";
    });
    Store(Access::KVL03210, [] {
      UNI.KVL03211 = 13;
      UNI.KVL03212 = "T-13";
      UNI.KVL03232 = kToday - 10;
    });
    Store(Access::KVL09100, [] {
      TMTO.KVL09101 = 3;
      TMTO.KVL09102 = "Afinación";
      TMTO.KVL09110 = Decimal<11, 2>("800.00");
    });
    Store(Access::KVL09800, [] {
      EMAN.KVL09801 = 70;
      EMAN.KVL09804 = kToday - 1;
      EMAN.KVL09805 = "Unidad";
      EMAN.KVL09806 = 12;
      EMAN.KVL09807 = 150000;
    });
    Store(Access::KVL09910, [] {
      TMAN.KVL09911 = 70;
      TMAN.KVL09912 = 3;
      TMAN.KVL09918 = Decimal<11, 2>("1000.00");
    });
  }
  void TearDown() override {
    waybill::InstalledAfterSaveProcedures() = kept_;
    workshop::Dialogs() = keptDialogs_;
    SalesFormTest::TearDown();
  }

  // A type numbering from its own counter; certified ones valid around
  // today with folios 1 to last approved; printing and posting on line.
  void StoreType(const char* code, ULONG counter, bool certified, ULONG last = 100) {
    Store(Access::KVL02100, [&] {
      TDOC.KVL02101 = code;
      TDOC.KVL02102 = std::string("Factura ") + code;
      TDOC.KVL02103 = 20;
      TDOC.KVL02105 = counter;
      TDOC.KVL02108 = 1;
      TDOC.KVL02109 = 1;
      TDOC.KVL02121 = certified ? "taller.cer" : "";
      TDOC.KVL02126 = certified ? kToday - 30 : 0;
      TDOC.KVL02127 = certified ? kToday + 30 : 0;
      TDOC.KVL02128 = certified ? 1 : 0;
      TDOC.KVL02129 = certified ? last : 0;
      TDOC.KVL02161 = "TA";
    });
  }
  // A stored document of client 5 with one free line of 100.00.
  void StoreDoc(const char* type, ULONG folio, ULONG posted = 0) {
    StoreDocument(type, folio, {.line = "Lavado", .party = "Fletes del Norte", .posted = posted});
  }

  void Cancel(const std::string& title) { CancelWith(title, "&Cancela"); }

  waybill::AfterSaveProcedures kept_;
  workshop::FormDialogs keptDialogs_;
};

// A new document of a certified type: the valid types offered, the folio
// proposed; the client's refusal, a deregistered unit refused, a work order
// typed bringing its equipment and task line; "&Acepta" saves everything
// and then seals, prints and posts the one folio in that order.
TEST_F(WorkshopFormTest, NewCertifiedDocumentIsSavedSealedPrintedAndPosted) {
  StoreType("FA", 9, true);
  StoreType("FB", 100, true, 100);  // its next folio is past the approved ones
  StoreType("NC", 40, false);
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  EXPECT_EQ(Items(kAdd, "LOC:TIPODOCTO"), (std::vector<std::string>{"FA", "NC"}));
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02801"), "FA");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02802"), "10");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02832"), "16%") << "the general VAT";

  // The client kept for cancelled sales is refused and cleared.
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "99"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().text, "Cliente definido para ventas canceladas . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02803"), "0");
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kAdd, "MOD:RAZON"), "Fletes del Norte");

  // A deregistered unit is refused on a new document.
  KVL_OK(server->PickEntry(kAdd, "LOC:TEQUIPO", "Unidad"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kAdd, "LOC:UNIDAD", "13"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().text, "La Unidad tiene fecha de baja ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "LOC:UNIDAD"), "0");

  // The work order brings its unit, reading and task line.
  KVL_OK(server->Type(kAdd, "MDOC:KVL02808", "70"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "LOC:UNIDAD"), "12");
  EXPECT_EQ(Shown(kAdd, "LOC:PLACAS"), "ABC123");
  ASSERT_EQ(server->RowCount(kAdd, kItems), 1);
  EXPECT_EQ(ItemCell(kAdd, 1, 6), "Afinación");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02825"), "1,160.00");

  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(savedFolio, 10u);
  const std::string date = std::to_string(kToday);
  EXPECT_EQ(calls, (std::vector<std::string>{"GeneraCFD FA 10 10",
                                             "LlenadoDoctos FA 10 10 " + date + " " + date + " Pendientes 1",
                                             "AfectaDoctos FA 10 10 " + date + " " + date}));
  const KVL02800 header = StoredHeader("FA", 10);
  EXPECT_EQ(header.KVL02803, 5u);
  EXPECT_EQ(header.KVL02808, 70u);
  EXPECT_EQ(header.KVL02825, (Decimal<11, 2>("1160.00")));
  OpenTables open({&*Access::KVL02830, &*Access::KVL02840, &*Access::KVL02860, &*Access::KVL02100,
                   &*Access::KVL09800, &*Access::KVL02900});
  ASSERT_TRUE(Fetch(KVL02830::PKID_DOCUMENTO, "FA", 10));
  EXPECT_EQ(CPOR.KVL02838, 12u);
  EXPECT_EQ(std::string(CPOR.KVL02841.Clip()), "Unidad");
  EXPECT_EQ(std::string(CPOR.KVL02836.Clip()), "150000");
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "FA", 10, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "Fletes del Norte");
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "FA", 10));
  EXPECT_EQ(std::string(FEDOC.KVL02873.Clip()), "TA");
  ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "FA"));
  EXPECT_EQ(TDOC.KVL02105, 10u) << "the counter raised to the folio saved";
  ASSERT_TRUE(Fetch(KVL09800::PKID_ORDEN, 70));
  EXPECT_EQ(std::string(EMAN.KVL09823.Clip()), "FA");
  EXPECT_EQ(EMAN.KVL09824, 10u);
  EXPECT_EQ(Count(Access::KVL02900), 1);
}

// A type typed in the type entry is the one whose checks and switches
// apply: typed "NC" numbers and saves without the certified checks, and is
// not sealed.
TEST_F(WorkshopFormTest, ATypedTypeIsTheTypeTheSaveFollows) {
  StoreType("FA", 9, true);
  StoreType("NC", 40, false);
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02801", "NC"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02802"), "41");
  EXPECT_EQ(Shown(kAdd, "LOC:TIPODOCTO"), "NC");
  // An unknown type typed takes the chosen type back.
  KVL_OK(server->Type(kAdd, "MDOC:KVL02801", "ZZ"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02801"), "NC");
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(savedFolio, 41u);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("LlenadoDoctos NC 41 41", 0), 0u) << "no seal for a type without certificate";
}

// "&Acepta" on a new document: the certified type's folio outside its
// approved ones, then a taken folio; each keeps the form open with its
// notice and nothing is stored.
TEST_F(WorkshopFormTest, CompletionNoticesKeepTheFormOpen) {
  StoreType("FA", 9, true, 50);
  StoreDoc("FA", 20);
  StoreDoc("FA", 30);
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "5"));
  ASSERT_TRUE(server->Settle());
  struct Case {
    const char* folio;
    std::string notice;
    const char* folioAfter;
  };
  for (const Case& c : {Case{"51", "El folio está fuera del rango de folios aprobados ...", "51"},
                        Case{"20", "El folio ya está registrado:  FA      20\n Folio Nuevo:         FA      31", "31"}}) {
    SCOPED_TRACE(c.folio);
    KVL_OK(server->Type(kAdd, "MDOC:KVL02802", c.folio));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kAdd, "?Acepta"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(Box().text, c.notice);
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kAdd));
    EXPECT_EQ(Shown(kAdd, "MDOC:KVL02802"), c.folioAfter);
    EXPECT_TRUE(server->HasFocus(kAdd, "MDOC:KVL02802"));
  }
  EXPECT_EQ(Count(Access::KVL02800), 2);
  EXPECT_TRUE(calls.empty());
  Cancel(kAdd);
}

// A work order typed by hand passes the picker's tests: one not delivered,
// one cancelled and one documented already are refused, nothing taken.
TEST_F(WorkshopFormTest, ATypedOrderIsTestedAsThePickerTestsItsOrders) {
  StoreType("NC", 40, false);
  struct Order {
    ULONG id;
    ULONG delivered;
    BYTE cancelled;
    ULONG saleFolio;
  };
  const std::vector<Order> orders = {{71, 0, 0, 0}, {72, kToday, 1, 0}, {73, kToday, 0, 5}};
  for (const Order& o : orders)
    Store(Access::KVL09800, [&o] {
      EMAN.KVL09801 = o.id;
      EMAN.KVL09804 = o.delivered;
      EMAN.KVL09805 = "Unidad";
      EMAN.KVL09806 = 12;
      EMAN.KVL09819 = o.cancelled;
      EMAN.KVL09823 = o.saleFolio ? "NC" : "";
      EMAN.KVL09824 = o.saleFolio;
    });
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  for (const Order& o : orders) {
    SCOPED_TRACE(o.id);
    KVL_OK(server->Type(kAdd, "MDOC:KVL02808", std::to_string(o.id)));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(Box().text, workshop::OrderNotAvailable(o.id));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, "MDOC:KVL02808"), "0");
    EXPECT_EQ(Shown(kAdd, "LOC:TEQUIPO"), "Ninguno");
    EXPECT_EQ(server->RowCount(kAdd, kItems), 0);
  }
  Cancel(kAdd);
}

// The cash-sale client on a new document: the buyer's data come from the
// cash-client dialog and are stored in the party header; the consultation
// of that document shows them again without the dialog.
TEST_F(WorkshopFormTest, ACashSaleKeepsTheBuyersData) {
  StoreType("NC", 40, false);
  int asked = 0;
  workshop::Dialogs().cashClient = [&asked](waybill::ModVariables& mod) {
    ++asked;
    mod.RAZON = "Juan Pérez";
    mod.DIRECCION1 = "Reforma 1";
    mod.RFC = "PEPJ800101AAA";
  };
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "90"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Shown(kAdd, "MOD:RAZON"), "Juan Pérez");
  KVL_OK(server->Press(kAdd, "?Acepta"));
  ASSERT_TRUE(Ended());
  {
    OpenTables open({&*Access::KVL02840});
    ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "NC", 41, "Cliente"));
    EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "Juan Pérez");
    EXPECT_EQ(std::string(ENCA.KVL02845.Clip()), "Reforma 1");
    EXPECT_EQ(std::string(ENCA.KVL02851.Clip()), "PEPJ800101AAA");
  }
  OpenAndWait(&ConsultaTallerForm, kView, Request::View, "NC", 41);
  EXPECT_EQ(Shown(kView, "MOD:RAZON"), "Juan Pérez");
  EXPECT_EQ(Shown(kView, "MOD:RFC"), "PEPJ800101AAA");
  EXPECT_EQ(asked, 1) << "no dialog when viewing";
  KVL_OK(server->Press(kView, "&Cancela"));
  ASSERT_TRUE(Ended());
}

// A changed document is saved and sealed again, neither printed nor posted.
TEST_F(WorkshopFormTest, AChangedDocumentIsOnlySealedAgain) {
  StoreType("FA", 9, true);
  StoreDoc("FA", 7);
  OpenAndWait(&UpdateTaller, kChange, Request::Change, "FA", 7);
  EXPECT_TRUE(server->State(kChange, "MDOC:KVL02802")->disabled);
  EXPECT_EQ(Shown(kChange, "MOD:RAZON"), "Fletes del Norte");
  EXPECT_EQ(Shown(kChange, "MDOC:KVL02825"), "116.00");
  KVL_OK(server->PickTab(kChange, "&2) Clasificadores y Descuentos"));
  KVL_OK(server->Type(kChange, "MDOC:KVL02810", "Servicio mayor"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kChange, "?Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(calls, (std::vector<std::string>{"GeneraCFD FA 7 7"}));
  EXPECT_EQ(std::string(StoredHeader("FA", 7).KVL02810.Clip()), "Servicio mayor");
}

// F8 on a changed document: refused without permission; with it the
// dialog's values go into the header with the save (a cancelled document
// passing to the cancelled-sales client), not before.
TEST_F(WorkshopFormTest, ParametersNeedPermissionAndGoWithTheSave) {
  StoreType("NC", 40, false);
  StoreDoc("NC", 7);
  workshop::Dialogs().parameters = [](waybill::ModVariables& mod) {
    mod.CANCELA = 1;
    mod.FCANCELA = kToday;
    mod.MCANCELA = "Error de captura";
    mod.APARAMETROS = 1;
  };
  permitted = false;
  OpenAndWait(&UpdateTaller, kChange, Request::Change, "NC", 7);
  KVL_OK(server->Key(kChange, ui::key::F(8), "MDOC:KVL02805"));
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.text, "Verifique sus Permisos de Accesos...");
  EXPECT_EQ(refused.caption, "AVISO");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "LOC:CANCELA"), "NO");

  permitted = true;
  KVL_OK(server->Key(kChange, ui::key::F(8), "MDOC:KVL02805"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kChange, "LOC:CANCELA"), "SI");
  EXPECT_EQ(Shown(kChange, "MOD:RAZON"), "Ventas Canceladas");
  EXPECT_EQ(StoredHeader("NC", 7).KVL02831, 0) << "nothing written before the save";
  KVL_OK(server->Press(kChange, "?Acepta"));
  ASSERT_TRUE(Ended());
  const KVL02800 header = StoredHeader("NC", 7);
  EXPECT_EQ(header.KVL02831, 1);
  EXPECT_EQ(header.KVL02803, 99u);
  OpenTables open({&*Access::KVL02840, &*Access::KVL02860});
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "NC", 7, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "Ventas Canceladas");
  ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "NC", 7));
  EXPECT_EQ(std::string(FEDOC.KVL02872.Clip()), "Error de captura");
}

// F9 on a document posted to receivables is refused; on one not posted it
// opens the client data, taken back into the form.
TEST_F(WorkshopFormTest, ClientDataKeyIsRefusedOnAPostedDocument) {
  StoreType("NC", 40, false);
  StoreDoc("NC", 7, 3);
  StoreDoc("NC", 8);
  int opened = 0;
  workshop::Dialogs().editClient = [&opened](waybill::ModVariables& mod) {
    ++opened;
    mod.CNOMBRE = "Fletes del Norte SA";
  };
  OpenAndWait(&UpdateTaller, kChange, Request::Change, "NC", 7);
  KVL_OK(server->Key(kChange, ui::key::F(9), "MDOC:KVL02805"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(Box().text, "El documento ya esta afectado a cuentas por cobrar ...");
  EXPECT_EQ(opened, 0);
  Cancel(kChange);

  OpenAndWait(&UpdateTaller, kChange, Request::Change, "NC", 8);
  KVL_OK(server->Key(kChange, ui::key::F(9), "MDOC:KVL02805"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(Shown(kChange, "MOD:RAZON"), "Fletes del Norte SA");
  KVL_OK(server->Press(kChange, "?Acepta"));
  ASSERT_TRUE(Ended());
  OpenTables open({&*Access::KVL02840});
  ASSERT_TRUE(Fetch(KVL02840::PKENCABEZADO, "NC", 8, "Cliente"));
  EXPECT_EQ(std::string(ENCA.KVL02844.Clip()), "Fletes del Norte SA");
}

// Item lines worked with the list's keys: a task line takes the task's
// description and price, a free line's price brings quantity 1, the totals
// follow; the type's lines allowed refuse one more line.
TEST_F(WorkshopFormTest, ItemLinesAreEditedInPlaceWithinTheLinesAllowed) {
  StoreType("NC", 40, false);
  {
    OpenTables open({&*Access::KVL02100});
    ASSERT_TRUE(Fetch(KVL02100::PKID_TIPODOCTO, "NC"));
    TDOC.KVL02103 = 2;
    ASSERT_EQ(Access::KVL02100->TryUpdate(), Level::Benign);
  }
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  EXPECT_TRUE(server->State(kAdd, "?Partidas:Agrega")->hidden) << "the list is worked with its keys";
  KVL_OK(server->Key(kAdd, ui::key::Insert, kItems));
  KVL_OK(server->Type(kAdd, "?EdTarea", "3"));
  KVL_OK(server->Type(kAdd, "?EdCantidad", "2"));
  KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdCantidad"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kAdd, kItems), 1);
  EXPECT_EQ(ItemCell(kAdd, 1, 6), "Afinación");
  EXPECT_EQ(ItemCell(kAdd, 1, 7), "800.00000");

  KVL_OK(server->Key(kAdd, ui::key::Insert, kItems));
  KVL_OK(server->Type(kAdd, "?EdDescripcion", "Lavado"));
  KVL_OK(server->Type(kAdd, "?EdPrecio", "200"));
  EXPECT_EQ(Shown(kAdd, "?EdCantidad"), "1.000") << "a price brings quantity 1";
  KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdCantidad"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kAdd, kItems), 2);
  EXPECT_EQ(Shown(kAdd, "LOC:RENTOTAL"), "02");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02821"), "1,800.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02824"), "256.00") << "only the task line carries its VAT";
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02825"), "2,056.00");

  // F9 on the free line: its discount from the line dialog, the totals follow.
  workshop::Dialogs().lineValues = [](waybill::ModVariables& mod) {
    EXPECT_EQ(mod.DESCUENTO, (Decimal<7, 2>()));
    mod.DESCUENTO = Decimal<7, 2>("10");
    mod.APORCENTAJES = 1;
  };
  KVL_OK(server->PickRow(kAdd, kItems, 2));
  KVL_OK(server->Key(kAdd, ui::key::F(9), kItems));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02821"), "1,780.00") << "10% off the free line";
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02825"), "2,036.00");

  KVL_OK(server->Key(kAdd, ui::key::Insert, kItems));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kAdd, "?EdDescripcion")->hidden) << "two lines allowed: no third";
  EXPECT_EQ(server->RowCount(kAdd, kItems), 2);
  Cancel(kAdd);
  EXPECT_EQ(Count(Access::KVL02900), 0);
}

// The number cells of the item and concept lines refuse what they cannot
// hold, each with its box and the focus kept; cancelled, nothing is stored.
TEST_F(WorkshopFormTest, NumberCellsRefuseWhatTheyCannotHold) {
  StoreType("NC", 40, false);
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  KVL_OK(server->Key(kAdd, ui::key::Insert, kItems));
  ExpectCellsRefuse(*server, kAdd, {"?EdTarea", "?EdPrecio", "?EdCantidad"});
  KVL_OK(server->Key(kAdd, ui::key::Esc, "?EdCantidad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kAdd, kItems), 0);
  KVL_OK(server->Key(kAdd, ui::key::Insert, "?CHILDLIST"));
  ExpectCellsRefuse(*server, kAdd, {"?EdConcepto", "?EdImporte"});
  KVL_OK(server->Key(kAdd, ui::key::Esc, "?EdImporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kAdd, "?CHILDLIST"), 0);
  Cancel(kAdd);
  EXPECT_EQ(Count(Access::KVL02900), 0);
  EXPECT_EQ(Count(Access::KVL02820), 0);
}

// One box names every refusal that applies, in the order deregistration,
// cancelled sales, credit line, overdue balances, worded as this form words
// them: client 6 is deregistered before the capture date, kept for
// cancelled sales, at its credit limit and with a balance overdue.
TEST_F(WorkshopFormTest, AClientWithEveryRefusalGetsOneBox) {
  StoreType("NC", 40, false);
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 6;
    CTE.KVL00102 = "Cliente Seis";
    CTE.KVL00120 = kToday - 1;
  });
  {
    OpenTables open({&*Access::KVL02000});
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
    MPCAR.KVL01803 = "NC";
    MPCAR.KVL01804 = 3;
    MPCAR.KVL01806 = kToday - 1;
    MPCAR.KVL01813 = Decimal<11, 2>("500");
  });
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "6"));
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text,
            "Cliente con fecha de baja anterior a la fecha de operación . . .\n"
            "Cliente definido para ventas canceladas . . .\n"
            "Cliente con linea de crédito excedida . . .\n"
            "Cliente con saldos vencidos . . .");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02803"), "0");
  Cancel(kAdd);
}

// A balance due on the capture date itself is overdue and refuses the
// client; one due the day after does not.
TEST_F(WorkshopFormTest, ABalanceDueOnTheCaptureDateIsOverdue) {
  StoreType("NC", 40, false);
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 7;
    CTE.KVL00102 = "Cliente Siete";
  });
  {
    OpenTables open({&*Access::KVL02000});
    ASSERT_EQ(Access::KVL02000->Set(), Level::Benign);
    ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
    CVTA.KVL02009 = 1;
    ASSERT_EQ(Access::KVL02000->TryUpdate(), Level::Benign);
  }
  const struct {
    const char* name;
    LONG due;
    bool refused;
  } cases[] = {{"due on the capture date", kToday, true}, {"due the day after", kToday + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      OpenTables open({&*Access::KVL01800});
      Access::KVL01800->ClearBuffer();
      ASSERT_EQ(Access::KVL01800->Set(), Level::Benign);
      while (Access::KVL01800->TryNext() == Level::Benign) ASSERT_EQ(Access::KVL01800->TryDelete(), Level::Benign);
    }
    Store(Access::KVL01800, [&c] {
      MPCAR.KVL01801 = 7;
      MPCAR.KVL01802 = 1;
      MPCAR.KVL01803 = "NC";
      MPCAR.KVL01804 = 9;
      MPCAR.KVL01806 = c.due;
      MPCAR.KVL01813 = Decimal<11, 2>("250");
    });
    OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
    KVL_OK(server->Type(kAdd, "MDOC:KVL02803", "7"));
    if (c.refused) {
      ASSERT_TRUE(server->WaitDialog());
      EXPECT_EQ(Box().text, "Cliente con saldos vencidos . . .");
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(kAdd, "MDOC:KVL02803"), "0");
    } else {
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(server->PendingDialog(), "");
      EXPECT_EQ(Shown(kAdd, "MDOC:KVL02803"), "7");
    }
    Cancel(kAdd);
  }
}

// The amount discount mode: the three percentages hidden, the document's
// discount typed as an amount and kept, the document VAT on the net.
TEST_F(WorkshopFormTest, InAmountModeTheDocumentDiscountIsTypedAndKept) {
  {
    OpenTables open({&*Access::KVL02000});
    ASSERT_EQ(Access::KVL02000->Set(), Level::Benign);
    ASSERT_EQ(Access::KVL02000->TryNext(), Level::Benign);
    CVTA.KVL02016 = "Importe";
    ASSERT_EQ(Access::KVL02000->TryUpdate(), Level::Benign);
  }
  StoreType("NC", 40, false);
  OpenAndWait(&UpdateTaller, kAdd, Request::Insert);
  KVL_OK(server->Key(kAdd, ui::key::Insert, kItems));
  KVL_OK(server->Type(kAdd, "?EdDescripcion", "Lavado"));
  KVL_OK(server->Type(kAdd, "?EdPrecio", "100"));
  KVL_OK(server->Type(kAdd, "?EdCantidad", "2"));
  KVL_OK(server->Key(kAdd, ui::key::Enter, "?EdCantidad"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickTab(kAdd, "&2) Clasificadores y Descuentos"));
  EXPECT_TRUE(server->State(kAdd, "MDOC:KVL02813")->hidden);
  KVL_OK(server->Type(kAdd, "Importe de Descuento:", "20"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02821"), "200.00");
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02824"), "28.80") << "16% of the net";
  EXPECT_EQ(Shown(kAdd, "MDOC:KVL02825"), "208.80");
  Cancel(kAdd);
}

// F8 on a document only viewed writes the parameters at once, header and
// electronic-invoice row together; nothing else of the form is saved.
TEST_F(WorkshopFormTest, ParametersOfAViewedDocumentAreWrittenAtOnce) {
  StoreType("NC", 40, false);
  StoreDoc("NC", 7);
  {
    OpenTables open({&*Access::KVL02860});
    Store(Access::KVL02860, [] {
      FEDOC.KVL02861 = "NC";
      FEDOC.KVL02862 = 7;
    });
  }
  workshop::Dialogs().parameters = [](waybill::ModVariables& mod) {
    mod.IMPRESO = 1;
    mod.MCANCELA = "Duplicado";
    mod.APARAMETROS = 1;
  };
  OpenAndWait(&UpdateTaller, kView, Request::View, "NC", 7);
  KVL_OK(server->Key(kView, ui::key::F(8), "MDOC:KVL02805"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredHeader("NC", 7).KVL02828, 1) << "written while the form stands open";
  {
    OpenTables open({&*Access::KVL02860});
    ASSERT_TRUE(Fetch(KVL02860::PKID_DOCUMENTO, "NC", 7));
    EXPECT_EQ(std::string(FEDOC.KVL02872.Clip()), "Duplicado");
  }
  KVL_OK(server->Press(kView, "&Cancela"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(calls.empty());
}

// The consultation refuses insert, change and delete with the file layer's
// messages before any window; viewing shows the document, no function key
// acts (a supervisor's neither), and closing asks nothing and writes nothing.
TEST_F(WorkshopFormTest, ConsultationOnlyViews) {
  StoreType("FA", 9, true);
  StoreDoc("FA", 7);
  struct Case {
    BYTE request;
    const char* text;
  };
  for (const Case& c : {Case{Request::Insert, "Esta forma no puede ser usada para agregar un registro"},
                        Case{Request::Change, "Esta forma no puede ser usada para modificar un registro"},
                        Case{Request::Delete, "Esta forma no puede ser usada para eliminar un registro"}}) {
    SCOPED_TRACE(c.text);
    Open(&ConsultaTallerForm, c.request, "FA", 7);
    ASSERT_TRUE(server->WaitDialog());
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.caption, "Operación Inválida");
    EXPECT_EQ(box.text, c.text);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Cancelled);
    EXPECT_FALSE(server->IsOpen(kView));
  }

  int dialogs = 0;
  workshop::Dialogs().parameters = [&dialogs](waybill::ModVariables&) { ++dialogs; };
  workshop::Dialogs().editClient = [&dialogs](waybill::ModVariables&) { ++dialogs; };
  workshop::Dialogs().lineValues = [&dialogs](waybill::ModVariables&) { ++dialogs; };
  OpenAndWait(&ConsultaTallerForm, kView, Request::View, "FA", 7);
  EXPECT_EQ(Shown(kView, "MDOC:KVL02825"), "116.00");
  EXPECT_TRUE(server->State(kView, "MDOC:KVL02805")->readOnly);
  EXPECT_TRUE(server->State(kView, "?Acepta")->disabled);
  for (int key : {ui::key::F(8), ui::key::F(9), ui::key::F(10)}) {
    EXPECT_FALSE(server->Key(kView, key, "MDOC:KVL02805").ok) << "not taken by the window";
    EXPECT_FALSE(server->Key(kView, key, kItems).ok) << "nor by the item list";
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
  }
  EXPECT_EQ(dialogs, 0);
  KVL_OK(server->Press(kView, "&Cancela"));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL02830), 0) << "nothing written";
  EXPECT_TRUE(calls.empty());
}

// Under nouns other than the fixed words, the serviced equipment stored with
// the fixed word or with the noun shows as the noun with its equipment, and
// the save writes the fixed word back.
TEST_F(WorkshopFormTest, TheEquipmentKindShowsAsTheNounAndIsSavedAsTheFixedWord) {
  GLO.NOMBRES[1] = "Tractocamión";
  GLO.NOMBRES[2] = "Caja";
  Store(Access::KVL03310, [] {
    REM.KVL03311 = 12;
    REM.KVL03312 = "C-12";
    REM.KVL03313 = "XYZ789";
  });
  StoreType("FA", 9, false);
  const struct {
    const char* stored;
    const char* shown;
    const char* plates;
    const char* saved;
  } cases[] = {{"Unidad", "Tractocamión", "ABC123", "Unidad"},
               {"Tractocamión", "Tractocamión", "ABC123", "Unidad"},
               {"Unidades", "Tractocamión", "ABC123", "Unidad"},
               {"Remolque", "Caja", "XYZ789", "Remolque"},
               {"Caja", "Caja", "XYZ789", "Remolque"}};
  ULONG folio = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    StoreDoc("FA", ++folio);
    Store(Access::KVL02830, [&] {
      CPOR.KVL02831 = "FA";
      CPOR.KVL02832 = folio;
      CPOR.KVL02836 = "150000";
      CPOR.KVL02838 = 12;
      CPOR.KVL02841 = c.stored;
    });
    OpenAndWait(&UpdateTaller, kChange, Request::Change, "FA", folio);
    EXPECT_EQ(Items(kChange, "LOC:TEQUIPO"), (std::vector<std::string>{"Ninguno", "Tractocamión", "Caja"}));
    EXPECT_EQ(Shown(kChange, "LOC:TEQUIPO"), c.shown);
    EXPECT_EQ(Shown(kChange, "LOC:PLACAS"), c.plates);
    KVL_OK(server->Press(kChange, "?Acepta"));
    ASSERT_TRUE(Ended()) << (server->PendingMessage() ? Box().text : std::string("no message"));
    EXPECT_EQ(response, Response::Completed);
    OpenTables open({&*Access::KVL02830});
    ASSERT_TRUE(Fetch(KVL02830::PKID_DOCUMENTO, "FA", folio));
    EXPECT_EQ(std::string(CPOR.KVL02841.Clip()), c.saved);
  }
}

}  // namespace
}  // namespace kvl::test
