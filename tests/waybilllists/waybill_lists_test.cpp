// The waybill capture and enquiry lists: their joins hanging off the
// waybill data, row styles by state, the tabs held to a driver or a unit
// by joined fields, the request guard, the substitution a cancellation
// forces, the schedule's permission, the report of every row of a tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "common/catalog/catalog.h"
#include "documents/cancellation/cancellation.h"
#include "documents/waybill_lists/waybill_lists.h"
#include "common/catalog/main_list.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/xplore/queries.h"
#include "tripform/trip_fixture.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/trips.h"

namespace kvl::test::waybill_lists_test {
namespace {

using waybill_lists::RowState;
using waybill_lists::Variant;

// The window titles are also the handles by which the tests find a window, and some tests choose
// the expected values by comparing a title with kCapture.
const std::string kCapture = "Captura Documentos";
const std::string kEnquiry = "Consulta Documentos";
// The driver picker uses this same control name, so a call on the list needs the right window
// title to reach the right rows.
const std::string kList = "?Browse:1";

// Holds what both lists need before they open, and helpers that store one document or drive one
// window. An ASSERT inside a helper leaves that helper, not the test that called it.
class WaybillListsTest : public TripTest {
 protected:
  // The base runs first. The two nouns become the tab captions "&7) Por Tractor" and "&6) Por
  // Chofer" and the button "Selecciona Chofer". KVL02013 = 1 makes "&Cancela" available; a test
  // that wants it hidden has to replace this record.
  void SetUp() override {
    TripTest::SetUp();
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[3] = "Chofer";
    Store(Access::KVL02000, [] { CVTA.KVL02013 = 1; });
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
  }
  // Runs the list on a thread of its own, as the program does, and returns once its window is up
  // and idle. The request is cleared inside the lambda, on the thread that will run the list, and
  // the procedure pointer is copied in because the thread outlives this call.
  void Open(void (*list)(), const std::string& title) {
    ui::START([list] {
      GLOBALREQUEST = 0;
      list();
    });
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // Waits up to ten seconds for the threads to end, so it suits the last window open. With two
  // lists open, the first is closed by a plain Press and the second by this.
  void Close(const std::string& title) {
    KVL_OK(server->Press(title, "&Cierra"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  }
  // The first cell stands for the whole row. Rows count from 1, and a missing row or one without
  // cells gives -1, which matches no expected style.
  int RowStyle(const std::string& title, int row) {
    const auto r = server->Row(title, kList, row);
    return r && !r->cells.empty() ? r->cells[0].style : -1;
  }
  // A control that is not in the window counts as not disabled, while Hidden counts it as hidden.
  // A true result here therefore also shows that the control exists.
  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  // True both for a control present but hidden and for one the window does not have.
  bool Hidden(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return !s || s->hidden;
  }
  // A document "CP" in the state given, with its waybill data unless told.
  struct Doc {
    // The tests fill this with designated initialisers, which must follow the order of
    // declaration: folio, then route, unit, driver, and client last. Every default is the open
    // state, so a test names just what differs.
    ULONG folio = 0;
    BYTE cancelled = 0;
    // The posting number, 0 while not posted. A parent movement with the same number in KVL01802
    // belongs to this posting.
    ULONG posted = 0;
    // Zero means that the step has not happened. Loading and unloading are separate because a
    // style needs both.
    LONG received = 0, loading = 0, unloading = 0;
    bool data = true;
    ULONG route = 0, unit = 0, driver = 0, shipper = 0, consignee = 0;
    ULONG client = 0;
  };
  // Stores the document and then its waybill data, tied by the same type "CP" and folio. KVL02830
  // appears twice with different meanings: as a field of MDOC it is the posting, as a member of
  // Access it is the waybill data's table.
  void Document(const Doc& d) {
    Store(Access::KVL02800, [&] {
      MDOC.KVL02801 = "CP";
      MDOC.KVL02802 = d.folio;
      MDOC.KVL02831 = d.cancelled;
      MDOC.KVL02830 = d.posted;
      MDOC.KVL02840 = d.received;
      MDOC.KVL02845 = d.loading;
      MDOC.KVL02846 = d.unloading;
      MDOC.KVL02803 = d.client;
    });
    // Without this record the document still shows in the lists. Its joined names are blank and
    // its joined numbers, the driver among them, read as 0.
    if (d.data)
      Store(Access::KVL02830, [&] {
        CPOR.KVL02831 = "CP";
        CPOR.KVL02832 = d.folio;
        CPOR.KVL02844 = d.route;
        CPOR.KVL02838 = d.unit;
        CPOR.KVL02843 = d.driver;
        CPOR.KVL02833 = d.shipper;
        CPOR.KVL02834 = d.consignee;
      });
  }
  // The entries of the query drop list.
  std::vector<std::string> Queries(const std::string& title) {
    // The control found points into the snapshot, so the entries are copied out before the
    // snapshot goes. A missing window or control gives an empty vector, which no test expects.
    const std::optional<ui::WindowModel> m = server->Snapshot(title);
    const ui::Control* c = m ? ui::FindControl(*m, ui::ControlId{catalog::MainListLayers::kQuery}) : nullptr;
    return c ? c->items : std::vector<std::string>{};
  }
  // A new query of one condition, saved from the list under a description.
  void SaveQuery(const std::string& title, const char* field, const char* op, const char* value,
                 const char* description) {
    // The condition is built from the field, the comparison and the value, and is added to the
    // query before the description is typed and the query saved. The field is picked by its
    // prompt, such as "Subtotal", not by its label. After saving, the list already applies the new
    // query, so callers check the rows without picking it.
    const std::string wizard = "Asistente de Consultas";
    KVL_OK(server->PickEntry(title, "Query:", "Crear Query..."));
    ASSERT_TRUE(server->WaitWindow(wizard));
    KVL_OK(server->PickEntry(wizard, "Campo:", field));
    KVL_OK(server->PickEntry(wizard, "Condición:", op));
    KVL_OK(server->Type(wizard, "Valor:", value));
    KVL_OK(server->Choose(wizard, "Y"));
    KVL_OK(server->Press(wizard, "Agregar Condición"));
    KVL_OK(server->Type(wizard, "Descripción:", description));
    KVL_OK(server->Press(wizard, "Guardar"));
    ASSERT_TRUE(server->Settle());
  }
  // A document of type "CP" with its amounts (no waybill data).
  void Amounts(ULONG folio, const char* subtotal, const char* discount, BYTE dollars, const char* rate,
               ULONG posted = 0) {
    // The amounts come as text, so a value such as 17.123456 reaches its decimal exactly, with two
    // places for money and six for the rate.
    Store(Access::KVL02800, [&] {
      MDOC.KVL02830 = posted;
      MDOC.KVL02801 = "CP";
      MDOC.KVL02802 = folio;
      MDOC.KVL02821 = Decimal<11, 2>(subtotal);
      MDOC.KVL02822 = Decimal<11, 2>(discount);
      MDOC.KVL02811 = dollars;
      MDOC.KVL02812 = Decimal<11, 6>(rate);
    });
  }
};

// The style of a state, first test that holds, in both lists.
TEST(WaybillListStyles, StyleByStateAsATable) {
  struct Case {
    RowState row;
    int capture, enquiry;
  };
  // The states are tried in the order cancelled, posted, received back, loaded. The second row
  // sets several of them at once and still gives 3. The same number can mean different things: 6
  // is received back in the capture list but paid in the enquiry list, where received back is 7.
  // Unloading counts only together with loading: both give 5, unloading alone stays at 1.
  const Case cases[] = {
      {{}, 1, 1},
      {{.cancelled = true, .posted = 5, .receivedBack = 1, .loading = 1}, 3, 3},
      {{.posted = 5}, 2, 2},
      {{.posted = 5, .paid = true}, 2, 6},
      {{.paid = true}, 1, 1},  // no posting: never paid
      {{.posted = 5, .receivedBack = 1}, 2, 2},
      {{.receivedBack = 1, .loading = 1}, 6, 7},
      {{.loading = 1}, 4, 4},
      {{.loading = 1, .unloading = 1}, 5, 5},
      {{.unloading = 1}, 1, 1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The rows have no name, so a failure is found by its index in the table.
    SCOPED_TRACE(i);
    EXPECT_EQ(waybill_lists::StyleOf(Variant::Capture, cases[i].row), cases[i].capture);
    EXPECT_EQ(waybill_lists::StyleOf(Variant::Enquiry, cases[i].row), cases[i].enquiry);
  }
}

// The permission lets a user cancel without substitution, never on a trip.
TEST(WaybillListStyles, SubstitutionByPermissionAndTrip) {
  // The result is 0 only with the permission and no trip; a trip such as 12 forces the
  // substitution even on a user who has the permission.
  EXPECT_EQ(waybill_lists::ForcedSubstitution(true, 0), 0);
  EXPECT_EQ(waybill_lists::ForcedSubstitution(true, 12), 1);
  EXPECT_EQ(waybill_lists::ForcedSubstitution(false, 0), 1);
  EXPECT_EQ(waybill_lists::ForcedSubstitution(false, 12), 1);
}

TEST_F(WaybillListsTest, NestedJoinsShowTheWaybillsPartiesRouteUnitAndDriver) {
  // City 4 is reached through the consignee alone: the waybill names client 2, and client 2 names
  // the city. The shipper, client 1, has no city, so "Saltillo" in column 9 shows that the city
  // hangs off the right party, although both parties come from the same table.
  Store(Access::KVL01200, [] {
    CCIU.KVL01201 = 4;
    CCIU.KVL01202 = "Saltillo";
  });
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 1;
    CTE.KVL00102 = "Aceros del Norte";
  });
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 2;
    CTE.KVL00102 = "Cementos de Coahuila";
    CTE.KVL00109 = 4;
  });
  Route({.id = 3, .name = "Monterrey - Saltillo"});
  Unit({.id = 7, .economic = "T-07"});
  Driver({.id = 12, .name = "Juan Pérez"});
  Document({.folio = 1, .route = 3, .unit = 7, .driver = 12, .shipper = 1, .consignee = 2});
  Document({.folio = 2, .data = false});
  Open(BrowseCartaPorte, kCapture);
  // Both documents must be there: a join that dropped unmatched rows would lose folio 2, which has
  // no waybill data.
  ASSERT_EQ(server->RowCount(kCapture, kList), 2);
  // Folio descending: 2 first, with every joined name blank.
  EXPECT_EQ(Cell(kCapture, 1, 3), "2");
  EXPECT_EQ(Cell(kCapture, 1, 4), "");
  EXPECT_EQ(Cell(kCapture, 1, 10), "");
  EXPECT_EQ(Cell(kCapture, 2, 4), "Aceros del Norte");
  EXPECT_EQ(Cell(kCapture, 2, 5), "Cementos de Coahuila");
  EXPECT_EQ(Cell(kCapture, 2, 9), "Saltillo");
  EXPECT_EQ(Cell(kCapture, 2, 10), "Monterrey - Saltillo");
  EXPECT_EQ(Cell(kCapture, 2, 23), "T-07");
  EXPECT_EQ(Cell(kCapture, 2, 26), "Juan Pérez");
  // Captions of the configured nouns.
  EXPECT_EQ(Shown(kCapture, "&6) Por Chofer"), "&6) Por Chofer");
  EXPECT_EQ(Shown(kCapture, "&7) Por Tractor"), "&7) Por Tractor");
  Close(kCapture);
}

TEST_F(WaybillListsTest, RowsAreStyledByTheDocumentsState) {
  struct Case {
    Doc doc;
    int capture, enquiry;
  };
  // The folios run from 1 to 7 without a gap, because the row of each case is worked out from its
  // folio further down.
  const Case cases[] = {
      {{.folio = 1}, 1, 1},
      {{.folio = 2, .cancelled = 1, .posted = 5}, 3, 3},
      {{.folio = 3, .posted = 5}, 2, 6},  // its parent movement is paid
      {{.folio = 4, .posted = 5}, 2, 2},  // a balance remains
      {{.folio = 5, .received = 80000}, 6, 7},
      {{.folio = 6, .loading = 80000}, 4, 4},
      {{.folio = 7, .loading = 80000, .unloading = 80001}, 5, 5},
  };
  for (const Case& c : cases) Document(c.doc);
  // Folios 3 and 4 are stored alike except for the balance in KVL01813. A balance of 0 makes folio
  // 3 paid, style 6 in the enquiry list, while 40 leaves folio 4 at 2. The capture list shows 2
  // for both.
  for (ULONG folio : {3u, 4u})
    Store(Access::KVL01800, [folio] {
      MPCAR.KVL01802 = 5;
      MPCAR.KVL01803 = "CP";
      MPCAR.KVL01804 = folio;
      MPCAR.KVL01808 = Decimal<11, 2>("100");
      MPCAR.KVL01813 = Decimal<11, 2>(folio == 3 ? "0" : "40");
    });
  for (const auto& [procedure, title] :
       {std::pair{&BrowseCartaPorte, kCapture}, std::pair{&ConsultaCartaPorte, kEnquiry}}) {
    SCOPED_TRACE(title);
    Open(procedure, title);
    ASSERT_EQ(server->RowCount(title, kList), 7);
    for (const Case& c : cases) {
      // With seven rows, folio 7 is row 1 and folio 1 is row 7. The cancelled folio 2 is therefore
      // row 6, the one picked below to find "&Cancela" disabled.
      const int row = 8 - static_cast<int>(c.doc.folio);  // folio descending
      EXPECT_EQ(RowStyle(title, row), title == kCapture ? c.capture : c.enquiry) << "folio " << c.doc.folio;
    }
    // "&Cancela" disabled on a cancelled row, enabled on an open one.
    KVL_OK(server->PickRow(title, kList, 6));
    EXPECT_TRUE(Disabled(title, "&Cancela"));
    KVL_OK(server->PickRow(title, kList, 7));
    EXPECT_FALSE(Disabled(title, "&Cancela"));
    Close(title);
  }
}

// Folios 1 and 3 belong to driver 12, folio 2 to driver 13, and folio 4 has no waybill data. Each
// possible hold of the tab, to a driver or to none, thus shows a different set of rows.
TEST_F(WaybillListsTest, TheDriverTabHoldsToTheChosenDriverAndACancelledPickerToNone) {
  Driver({.id = 12, .name = "Juan Pérez"});
  Driver({.id = 13, .name = "Pedro López"});
  Waybill({.folio = 1, .driver = 12});
  Waybill({.folio = 2, .driver = 13});
  Waybill({.folio = 3, .driver = 12});
  Waybill({.folio = 4, .data = false});
  Open(BrowseCartaPorte, kCapture);
  KVL_OK(server->PickTab(kCapture, "&6) Por Chofer"));
  ASSERT_TRUE(server->Settle());
  // Driver 0 until one is chosen: the document without waybill data.
  EXPECT_EQ(Column(kCapture, 3), (std::vector<std::string>{"4"}));
  const std::string picker = "Choferes";
  KVL_OK(server->Press(kCapture, "Selecciona Chofer"));
  ASSERT_TRUE(server->WaitWindow(picker));
  // The first row of the picker is driver 12; the second is driver 13, as the two-thread test uses
  // it.
  KVL_OK(server->PickRow(picker, kList, 1));
  KVL_OK(server->Press(picker, "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kCapture));
  ASSERT_TRUE(server->Settle());
  // Under this tab the folios rise, unlike the first tab, which starts with the highest.
  EXPECT_EQ(Column(kCapture, 3), (std::vector<std::string>{"1", "3"}));
  // The report prints every row of the tab under the driver's heading.
  const std::vector<std::string> lines = PrintListReport(*server, printed, kCapture, "Preliminar", "Reporte");
  // The lines are joined so that a missing heading prints the whole report in the failure message.
  const std::string all = [&] {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }();
  EXPECT_NE(all.find("Relación de Documentos de Chofer Juan Pérez"), std::string::npos) << all;
  // A cancelled picker holds the tab to no driver again.
  KVL_OK(server->Press(kCapture, "Selecciona Chofer"));
  ASSERT_TRUE(server->WaitWindow(picker));
  KVL_OK(server->Press(picker, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kCapture));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kCapture, 3), (std::vector<std::string>{"4"}));
  Close(kCapture);
}

// The guard on the document in the buffers, as a table.
TEST_F(WaybillListsTest, ChangeAndDeleteOfAClosedDocumentBecomeAViewAndAnElectronicDeleteIsRefused) {
  Trip("CEN", 40);
  // The value 3 in KVL03924 is what closes the documents of trip 40. Trip 41 is stored the same
  // way but left as it was, so the two trip cases differ in this field alone.
  Exec("UPDATE KVL03910 SET KVL03924 = 3 WHERE KVL03912 = 40");
  Trip("CEN", 41);
  struct Case {
    const char* what;
    // The last two members are the requests expected back for a change and for a delete. A result
    // of 0 means that the request is refused outright.
    ULONG posted = 0;
    BYTE cancelled = 0;
    ULONG reference = 0;
    const char* office = "";
    ULONG trip = 0;
    bool electronic = false;
    BYTE change, remove;
  };
  // A closed document becomes a view before its electronic certificate is considered, so
  // "electronic posted" gives a view and no box. The delete of "electronic" is the one call that
  // shows a box, which is why a single box is awaited after the thread starts.
  const Case cases[] = {
      {"open", 0, 0, 0, "", 0, false, Request::Change, Request::Delete},
      {"posted", 5, 0, 0, "", 0, false, Request::View, Request::View},
      {"cancelled", 0, 1, 0, "", 0, false, Request::View, Request::View},
      {"referenced", 0, 0, 9, "", 0, false, Request::View, Request::View},
      {"settled trip", 0, 0, 0, "CEN", 40, false, Request::View, Request::View},
      {"open trip", 0, 0, 0, "CEN", 41, false, Request::Change, Request::Delete},
      {"electronic", 0, 0, 0, "", 0, true, Request::Change, 0},
      {"electronic posted", 5, 0, 0, "", 0, true, Request::View, Request::View},
  };
  // On a thread of its own, as the list runs it: the refusal is a box.
  ui::START([&cases] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Both buffers are emptied first, so the posting or certificate of one case does not carry
      // over into the next.
      MDOC = KVL02800();
      TDOC = KVL02100();
      MDOC.KVL02830 = c.posted;
      MDOC.KVL02831 = c.cancelled;
      MDOC.KVL02808 = c.reference;
      MDOC.KVL02833 = c.office;
      MDOC.KVL02834 = c.trip;
      if (c.electronic) TDOC.KVL02121 = "certificado.cer";
      // The trip table is open around the calls because the guard depends on the state of the trip
      // named by office and number.
      Access::KVL03910->Open();
      EXPECT_EQ(waybill_lists::GuardedRequest(Request::Change), c.change);
      EXPECT_EQ(waybill_lists::GuardedRequest(Request::Delete), c.remove);
      // An insert passes unchanged in every case, since it does not touch the document in the
      // buffers.
      EXPECT_EQ(waybill_lists::GuardedRequest(Request::Insert), Request::Insert);
      Access::KVL03910->Close();
    }
  });
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Un comprobante fiscal digital no puede ser eliminado ...");
  EXPECT_EQ(box.caption, "A V I S O");
  EXPECT_EQ(box.icon, ui::MessageIcon::Exclamation);
  // The thread reads the table of cases by reference, so it has to end before the test returns.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

TEST_F(WaybillListsTest, TheEnquiryListOffersNoChangesAndTheScheduleNeedsItsPermission) {
  Waybill({.folio = 1});
  GLO.ENTROSUPER = 0;
  Open(ConsultaCartaPorte, kEnquiry);
  // Hidden also accepts a button that the window lacks, so the enquiry list may either hide these
  // or leave them out.
  for (const char* hidden : {"&Agrega", "Horarios"}) EXPECT_TRUE(Hidden(kEnquiry, hidden)) << hidden;
  Close(kEnquiry);
  Open(BrowseCartaPorte, kCapture);
  KVL_OK(server->PickRow(kCapture, kList, 1));
  KVL_OK(server->Press(kCapture, "Horarios"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "Verifique sus Permisos de Accesos...");
  EXPECT_EQ(box.caption, "AVISO");
  Close(kCapture);
}

TEST_F(WaybillListsTest, CancellationIsHiddenWhenTheSalesSettingsDoNotEnableIt) {
  // SetUp has already stored a settings record with 1, so it is removed before the one with 0 goes
  // in.
  Empty(Access::KVL02000);
  Store(Access::KVL02000, [] { CVTA.KVL02013 = 0; });
  Waybill({.folio = 1});
  Open(BrowseCartaPorte, kCapture);
  EXPECT_TRUE(Hidden(kCapture, "&Cancela"));
  KVL_OK(server->PickRow(kCapture, kList, 1));
  // Checked again after a row is picked, because picking an open row is what enables the button;
  // it must not bring a hidden one back.
  EXPECT_TRUE(Hidden(kCapture, "&Cancela"));
  EXPECT_TRUE(Disabled(kCapture, "&Cancela"));
  Close(kCapture);
}

// The capture list's cancellation dialog stays on its document while the
// enquiry list, on another thread, prints the waybills of another driver.
TEST_F(WaybillListsTest, TheTwoListsOnTwoThreadsKeepTheirOwnValues) {
  Driver({.id = 12, .name = "Juan Pérez"});
  Driver({.id = 13, .name = "Pedro López"});
  Store(Access::KVL02100, [] {
    TDOC.KVL02101 = "CP";
    TDOC.KVL02102 = "Carta Porte";
    TDOC.KVL02112 = 1;
  });
  // Folio 1 goes with client 1 and driver 12, folio 2 with client 2 and driver 13. A value that
  // crossed from one list to the other would show as the wrong name or folio.
  for (ULONG folio : {1u, 2u}) {
    Store(Access::KVL00100, [folio] {
      CTE.KVL00101 = folio;
      CTE.KVL00102 = folio == 1 ? "Cliente Uno" : "Cliente Dos";
    });
    Document({.folio = folio, .driver = folio == 1 ? 12u : 13u, .client = folio});
  }
  Open(BrowseCartaPorte, kCapture);
  Open(ConsultaCartaPorte, kEnquiry);
  const std::string dialog = "Cancelación de Documentos";
  KVL_OK(server->PickRow(kCapture, kList, 2));  // folio 1
  KVL_OK(server->Press(kCapture, "&Cancela"));
  // If the dialog does not open, the text of a box that came up instead is printed with the
  // failure.
  ASSERT_TRUE(server->WaitWindow(dialog)) << (server->PendingMessage() ? server->PendingMessage()->text : "");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(dialog, "MOD:FOLIO"), "1");

  KVL_OK(server->PickTab(kEnquiry, "&6) Por Chofer"));
  KVL_OK(server->Press(kEnquiry, "Selecciona Chofer"));
  ASSERT_TRUE(server->WaitWindow("Choferes"));
  KVL_OK(server->PickRow("Choferes", kList, 2));
  KVL_OK(server->Press("Choferes", "&Selecciona"));
  ASSERT_TRUE(server->WaitWindow(kEnquiry));
  ASSERT_TRUE(server->Settle());
  const std::vector<std::string> texts = PrintListReport(*server, printed, kEnquiry, "Preliminar", "Reporte");
  const auto has = [&](const std::string& t) {
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& x) { return x.find(t) != std::string::npos; });
  };
  EXPECT_TRUE(has("Cliente Dos"));
  EXPECT_FALSE(has("Cliente Uno"));
  EXPECT_TRUE(has("Relación de Documentos de Chofer Pedro López"));

  // Read again after the other list has chosen driver 13 and printed: the dialog must still be on
  // folio 1.
  EXPECT_EQ(Shown(dialog, "MOD:FOLIO"), "1");
  KVL_OK(server->Press(dialog, "&Cierra"));
  ASSERT_TRUE(server->WaitWindow(kCapture));
  // Close would wait here for the capture list's thread too, which is still running.
  KVL_OK(server->Press(kEnquiry, "&Cierra"));
  Close(kCapture);
}

// A query saved in one list is offered and applied in the other; one over
// a table the other list's view lacks is refused there, and no query holds.
TEST_F(WaybillListsTest, AQuerySavedInOneListIsOfferedInTheOther) {
  Amounts(1, "100", "0", 0, "0");
  Amounts(2, "900", "0", 0, "0", 5);
  // The posting 5, the type and the folio tie this movement to folio 2. Its balance of 40 is what
  // "Con saldo" will match; folio 1 has no movement at all.
  Store(Access::KVL01800, [] {
    MPCAR.KVL01802 = 5;
    MPCAR.KVL01803 = "CP";
    MPCAR.KVL01804 = 2;
    MPCAR.KVL01813 = Decimal<11, 2>("40");
  });
  Open(BrowseCartaPorte, kCapture);
  EXPECT_EQ(Queries(kCapture), (std::vector<std::string>{"Todos los Registros", "Crear Query..."}));
  SaveQuery(kCapture, "Subtotal", "Es Mayor que", "500", "Grandes");
  // 900 is above 500 and 100 is not, so folio 2 alone remains.
  EXPECT_EQ(Column(kCapture, 3), (std::vector<std::string>{"2"}));
  Close(kCapture);

  Open(ConsultaCartaPorte, kEnquiry);
  EXPECT_EQ(Queries(kEnquiry), (std::vector<std::string>{"Todos los Registros", "Crear Query...", "Grandes"}));
  KVL_OK(server->PickEntry(kEnquiry, "Query:", "Grandes"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kEnquiry, 3), (std::vector<std::string>{"2"}));
  // Over the parent movement, which only the enquiry list reads.
  SaveQuery(kEnquiry, "Saldo del Padre", "Es Mayor que", "0", "Con saldo");
  EXPECT_EQ(Column(kEnquiry, 3), (std::vector<std::string>{"2"}));
  Close(kEnquiry);

  Open(BrowseCartaPorte, kCapture);
  EXPECT_EQ(Queries(kCapture),
            (std::vector<std::string>{"Todos los Registros", "Crear Query...", "Con saldo", "Grandes"}));
  KVL_OK(server->PickEntry(kCapture, "Query:", "Con saldo"));
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, catalog::kQueryRefused);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->State(kCapture, "Query:")->selected, 1);
  EXPECT_EQ(Column(kCapture, 3), (std::vector<std::string>{"2", "1"}));
  Close(kCapture);
}

// The client is shown by number or by key as the receivables settings say.
TEST_F(WaybillListsTest, TheClientColumnFollowsTheKeyKind) {
  Store(Access::KVL02800, [] {
    MDOC.KVL02801 = "CP";
    MDOC.KVL02802 = 1;
    MDOC.KVL02803 = 15;
    MDOC.KVL02803A = "AC15";
  });
  struct Case {
    const char* kind;  // null: no settings record
    bool number;
  };
  // The number is shown for "Numérica" alone. Any other kind, an empty one or no settings record
  // at all shows the key.
  const Case cases[] = {{"Numérica", true}, {"Alfanumérica", false}, {"", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind ? c.kind : "no settings");
    Empty(Access::KVL01000);
    if (c.kind) Store(Access::KVL01000, [&c] { CCAR.KVL01001 = c.kind; });
    // The client's number is in column 6 of the capture list and 7 of the enquiry list, with the
    // key in the column right after it.
    for (const auto& [procedure, title, column] :
         {std::tuple{&BrowseCartaPorte, kCapture, 6}, std::tuple{&ConsultaCartaPorte, kEnquiry, 7}}) {
      SCOPED_TRACE(title);
      Open(procedure, title);
      const std::optional<ui::WindowModel> m = server->Snapshot(title);
      const ui::Control* list = m ? ui::FindControl(*m, catalog::kListControl) : nullptr;
      ASSERT_TRUE(list);
      // Columns count from 1 in the tests but from 0 in the vector. The size check that follows
      // covers the key's column as well.
      const auto i = static_cast<std::size_t>(column - 1);
      ASSERT_GT(list->columns.size(), i + 1);
      EXPECT_EQ(list->columns[i].header, "Cliente");
      // Both columns are filled whatever the setting; the one not wanted gets width 0. That is why
      // the cells can be read below in every case.
      EXPECT_EQ(list->columns[i].width, c.number ? 32 : 0);
      EXPECT_EQ(list->columns[i + 1].width, c.number ? 0 : 32);
      EXPECT_EQ(Cell(title, 1, column), "15");
      EXPECT_EQ(Cell(title, 1, column + 1), "AC15");
      Close(title);
    }
  }
}

// The report prints each document's amount in pesos: subtotal less
// discount, times the exchange rate for a dollar document, to 2 places.
TEST_F(WaybillListsTest, TheReportPrintsDollarAmountsInPesos) {
  struct Case {
    const char* subtotal;
    const char* discount;
    BYTE dollars;
    const char* rate;
    const char* printed;
  };
  // The discount comes off before the rate is applied: (100 - 10) x 17.5 gives 1,575.00, while
  // converting first would give 1,740.00. A discount larger than the subtotal keeps its sign: (80
  // - 100) x 10 is -200.00.
  const Case cases[] = {
      {"1000", "100", 0, "0", "900.00"},
      {"100", "10", 1, "17.5", "1,575.00"},
      {"10.01", "0", 1, "17.123456", "171.41"},  // 171.4057… rounds up
      {"50", "0", 0, "20", "50.00"},             // a rate alone converts nothing
      {"80", "100", 1, "10", "-200.00"},
  };
  ULONG folio = 0;
  for (const Case& c : cases) Amounts(++folio, c.subtotal, c.discount, c.dollars, c.rate);
  Open(BrowseCartaPorte, kCapture);
  const std::vector<std::string> texts = PrintListReport(*server, printed, kCapture, "Preliminar", "Reporte");
  for (const Case& c : cases) EXPECT_TRUE(Has(texts, c.printed)) << c.printed;
  Close(kCapture);
}

// Documents gone since the list was read: the report says so and prints nothing.
TEST_F(WaybillListsTest, AReportWithNoDocumentLeftSaysSo) {
  Amounts(1, "100", "0", 0, "0");
  Open(BrowseCartaPorte, kCapture);
  ASSERT_EQ(server->RowCount(kCapture, kList), 1);
  // Deleted behind the list's back: the row is still on screen, but the report reads the table
  // afresh and finds nothing.
  Exec("DELETE FROM KVL02800");
  std::size_t jobs;
  {
    // The lock is held just long enough to read the count and is released before the button is
    // pressed, so that printing is free to take it.
    std::lock_guard l(printed.lock);
    jobs = printed.jobs.size();
  }
  KVL_OK(server->Press(kCapture, "Reporte"));
  ASSERT_TRUE(server->WaitDialog());
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.text, "No hay registros para imprimir . . . ");
  EXPECT_EQ(box.caption, "");
  EXPECT_EQ(box.icon, ui::MessageIcon::None);
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Preliminar"));
  {
    std::lock_guard l(printed.lock);
    EXPECT_EQ(printed.jobs.size(), jobs);
  }
  Close(kCapture);
}

// Saved queries on the joined waybill data's fields narrow both lists in
// their page statement (a document without waybill data reads them as 0);
// one naming a field the lists do not offer is refused and every row shows.
TEST_F(WaybillListsTest, SavedQueriesOnJoinedFieldsNarrowBothLists) {
  xplore::SetQueryStore(folder + "KvlQuerys.INI");
  Route({.id = 3, .name = "Monterrey - Saltillo"});
  Driver({.id = 12, .name = "Juan Pérez"});
  Document({.folio = 1, .route = 3, .driver = 12});
  Document({.folio = 2, .driver = 12});
  Document({.folio = 3, .data = false});
  struct Case {
    const char* description;
    const char* filter;
    std::vector<std::string> folios;  // empty: refused
  };
  const std::vector<std::string> all = {"3", "2", "1"};
  // Folio 2 has waybill data but route 0, so the route query leaves folio 1 alone. The query for
  // driver 0 finds folio 3, which has no waybill data. The route's name is a column of the list
  // but not a field offered to queries, so the last case is refused.
  const Case cases[] = {
      {"Por ruta", "CPOR:KVL02844 = 3", {"1"}},
      {"Por chofer", "CPOR:KVL02843 = 12", {"2", "1"}},
      {"Sin chofer", "CPOR:KVL02843 = 0", {"3"}},
      {"Nombre de ruta", "RUTA:KVL03402 = 'Monterrey - Saltillo'", {}},
  };
  // The filters go straight into the store, past the wizard, under the class both lists read. This
  // is how a field that the wizard does not offer can get into a saved query.
  for (const Case& c : cases) ASSERT_GT(xplore::Queries().Save(waybill_lists::kQueriesClass, 0, c.description, c.filter), 0);
  for (const auto& [procedure, title] :
       {std::pair{&BrowseCartaPorte, kCapture}, std::pair{&ConsultaCartaPorte, kEnquiry}}) {
    Open(procedure, title);
    for (const Case& c : cases) {
      SCOPED_TRACE(title + ": " + c.description);
      KVL_OK(server->PickEntry(title, "Query:", c.description));
      // The refusal box has to be answered before the list can settle.
      if (c.folios.empty()) {
        ASSERT_TRUE(server->WaitDialog());
        ASSERT_TRUE(server->PendingMessage());
        EXPECT_EQ(server->PendingMessage()->text, catalog::kQueryRefused);
        KVL_OK(server->Answer("OK"));
      }
      ASSERT_TRUE(server->Settle());
      // The refused query follows one that left a single row, so all three folios here show that
      // the earlier filter was dropped too.
      EXPECT_EQ(Column(title, 3), c.folios.empty() ? all : c.folios);
    }
    Close(title);
  }
}

}  // namespace
}  // namespace kvl::test
