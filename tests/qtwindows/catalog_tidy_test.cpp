// Each catalog list of the menu and the form it adds with, on the Qt server
// inside the frame: shown whole in the frame's room with no control over
// another, the controls all inside the window. The pictures are written for
// a person to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "tables/catalogs.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/einvoice_design.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "qtwindows/qt_windows_fixture.h"
#include "support/store_row.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"

namespace kvl::test::catalog_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectFitsFrame;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

// One run of the list test. The procedure is looked up by name, and the title is how its window is
// found on the server. Rows that leave out the third value get false, the ordinary mode.
struct ListCase {
  const char* procedure;
  const char* title;
  bool waybill = false;  // opened in waybill mode (the tabs of that mode shown)
};

class QtCatalogTidyTest : public QtWindowsTest, public ::testing::WithParamInterface<ListCase> {};

// Opens a frame, then the list, checks the list, then opens and checks its add form if there is
// one. Everything is closed again in reverse order, so the frame goes last.
TEST_P(QtCatalogTidyTest, ListAndItsFormShowEveryControlInItsOwnPlace) {
  const ListCase c = GetParam();
  // Looked up before any window opens, so a procedure that is not registered fails here under its
  // own name and not as a wait that runs out.
  ui::Procedure list = ui::FindProcedure(c.procedure);
  ASSERT_TRUE(list) << c.procedure;
  // The mode lives in a global that outlasts this test, so the old value is kept to be put back.
  const BYTE mode = GLO.SIS[3];
  GLO.SIS[3] = c.waybill ? 1 : 0;
  // The destructor puts the mode back on every way out of the test body. A plain assignment at the
  // end would be skipped when a fatal assertion returns early, and the next list would open in the
  // wrong mode.
  struct Restore {
    BYTE mode;
    ~Restore() { GLO.SIS[3] = mode; }
  } restore{mode};
  Drive([&] {
    // Written by the frame's thread and read by the driving one, hence atomic. Zero means the
    // frame is not open yet.
    std::atomic<ui::WindowId> frameId{0};
    ui::START([&frameId] {
      ui::Window frame(ui::qt::testing::DemoFrame());
      frame.Open();
      frameId = frame.Id();
      // The empty loop keeps the frame open and handling its events until its close box is pressed
      // at the end.
      while (frame.Accept()) {
      }
    });
    // The list must not start before the frame stands, since it is to open inside it and is
    // measured against its room.
    ASSERT_TRUE(Eventually([&] { return frameId != 0; }));
    ui::START(list);
    const ui::WindowId window = WaitWindow(c.title);
    ASSERT_NE(window, 0u) << c.title;
    // The picture is saved before the checks, so there is one to look at when they fail. The
    // suffix keeps the two runs of BrowseKVL03600 apart: qt_list_BrowseKVL03600.png and
    // qt_list_BrowseKVL03600_waybill.png.
    ASSERT_TRUE(probe::SavePng(window, OutputPath(std::string("qt_list_") + c.procedure + (c.waybill ? "_waybill" : "") + ".png")));
    // A fatal failure inside a helper returns only from the helper. The wrapper makes it stop this
    // body as well.
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
    // Each tab's locator stands in its tab, not under the tab strip.
    for (int i = 1;; ++i) {
      // Locators are numbered from 1 and the first missing number ends the loop. A list without
      // any passes with no check, and a gap in the numbers would hide the locators after it.
      const ui::ControlId locator = probe::ControlNamed(window, "?Locator" + std::to_string(i));
      if (locator == 0) break;
      const ui::ControlId tab = probe::Parent(window, locator);
      EXPECT_NE(tab, 0u) << "locator " << i << " stands on the window";
      // Climbs two steps. A parent of the locator is not enough, because that could be the tab
      // strip itself, standing straight on the window. A tab has a further parent that holds it.
      EXPECT_NE(probe::Parent(window, tab), 0u) << "locator " << i << " is not in a tab";
    }

    // The form, where it is built (a list may land before its form).
    const std::string formName = "Update" + std::string(c.procedure).substr(6);
    // The first six characters, the length of "Browse", give way to "Update": BrowseKVL00500 leads
    // to UpdateKVL00500. When no procedure is registered under the resulting name, the form part
    // is skipped and only the list is checked.
    if (ui::FindProcedure(formName)) {
      ASSERT_TRUE(probe::Click(window, Named(window, "&Agrega")));
      // The case gives no title for the form, so it is found as a window opened after the list.
      const ui::WindowId form = NewerThan(window);
      ASSERT_NE(form, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_form_") + c.procedure + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
      ASSERT_TRUE(probe::PressCloseBox(form));
      // A question about leaving unsaved is answered yes.
      Eventually([&] { return probe::OpenWindows().back() == window || !probe::Boxes().empty(); });
      // The wait above ends either with the form gone or with a question showing. With no question
      // this loop does nothing.
      for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
      // The check that counts: the wait before the answers ignores its result, so a form that
      // refuses to close is caught here.
      ASSERT_TRUE(Eventually([&] { return probe::OpenWindows().back() == window; }));
    }
    ASSERT_TRUE(probe::Click(window, Named(window, "&Cierra")));
    ASSERT_TRUE(WaitClosed(c.title));
    // Ends the frame's Accept loop, and with it the procedure that was started for the frame.
    EXPECT_TRUE(probe::PressCloseBox(frameId));
  });
}

// The article form's three tabs, each shown in turn: no control over another
// and every one inside the window.
TEST_F(QtWindowsTest, ArticleFormTabsAreTidy) {
  ui::Procedure form = ui::FindProcedure("UpdateKVL05100");
  ASSERT_TRUE(form);
  // Numbers proposed: the new article has its key.
  FileManager& settings = *Access::KVL05000;
  // The settings row is stored before the form starts, so that the form finds it when it proposes
  // the key of the new article.
  settings.Open();
  settings.ClearBuffer();
  CALM.KVL05001 = "Numérica";
  CALM.KVL05002 = 1;
  ASSERT_EQ(settings.TryInsert(), Level::Benign);
  settings.Close();
  Drive([&] {
    ui::START([form] {
      // Set inside the started procedure, right before the form is called, so the request and the
      // form that reads it are in the same thread.
      GLOBALREQUEST = Request::Insert;
      form();
    });
    const ui::WindowId window = WaitWindow("Agrega Refacción");
    ASSERT_NE(window, 0u);
    int n = 0;
    // The tabs are clicked by their full captions, ampersand included. n rises as each picture is
    // named, giving qt_article_form_tab1.png to tab3.png.
    for (const char* tab : {"&1) Datos Generales", "&2) Existencias y Clasificadores", "&3) Observaciones y Fotografía"}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(probe::Click(window, Named(window, tab)));
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_article_form_tab" + std::to_string(++n) + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window));
    }
    // The classifier line form, opened once the article has a description.
    ASSERT_TRUE(probe::Click(window, Named(window, "&1) Datos Generales")));
    // The loop above ended on the third tab, so the first is brought back before its entry is
    // typed in.
    ASSERT_TRUE(probe::Type(window, Named(window, "Descripción:"), "Filtro"));
    ASSERT_TRUE(probe::Click(window, Named(window, "&2) Existencias y Clasificadores")));
    Settle();
    ASSERT_TRUE(probe::Click(window, Named(window, "?AgregaClasificador")));
    const ui::WindowId line = NewerThan(window);
    ASSERT_NE(line, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(line, OutputPath("qt_article_classifier_line.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(line));
    ASSERT_TRUE(probe::PressCloseBox(line));
    // The line form must be gone before the article form is closed, or the close box would be
    // pressed on a window that still has another one over it.
    ASSERT_TRUE(Eventually([&] { return probe::OpenWindows().back() == window; }));
    ASSERT_TRUE(probe::PressCloseBox(window));
    // No frame is opened in this test, so an empty list of windows means the form has closed
    // without asking.
    Eventually([&] { return probe::OpenWindows().empty() || !probe::Boxes().empty(); });
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
    ASSERT_TRUE(WaitClosed("Agrega Refacción"));
  });
}

// The design row forms of the invoice and of an addenda with a row whose
// value is a name of its source: the drop list in the entry's place.
TEST_F(QtWindowsTest, DesignRowFormsShowTheValueNamesInTheEntrysPlace) {
  // Pairs a form with the code that fills the record it is to show. row runs later, in the form's
  // own thread, and not while this table is built.
  struct Form {
    const char* procedure;
    std::function<void()> row;
  };
  const Form forms[] = {{"UpdateKVL02500",
                         [] {
                           Relate::KVL02500->Open();
                           Access::KVL02500->ClearBuffer();
                           TCFD.KVL02501 = 1;
                           TCFD.KVL02503 = "Empresa";
                           TCFD.KVL02506 = "Razón Social";
                           TCFD.KVL02508 = "Requerido";
                         }},
                        {"UpdateKVL02520", [] {
                           Relate::KVL02520->Open();
                           Access::KVL02520->ClearBuffer();
                           // The addenda case fills two buffers: this name goes into ETADD, while
                           // the row itself is in DTADD.
                           ETADD.KVL02512 = "Soriana";
                           DTADD.KVL02521 = 1;
                           DTADD.KVL02522 = 1;
                           DTADD.KVL02524 = "Empresa";
                           DTADD.KVL02527 = "GLN";
                         }}};
  // Each form gets a Drive and a frame of its own, so nothing left open by the first can disturb
  // the second.
  for (const Form& f : forms) {
    SCOPED_TRACE(f.procedure);
    Drive([&] {
      std::atomic<ui::WindowId> frameId{0};
      ui::START([&frameId] {
        ui::Window frame(ui::qt::testing::DemoFrame());
        frame.Open();
        frameId = frame.Id();
        while (frame.Accept()) {
        }
      });
      ASSERT_TRUE(Eventually([&] { return frameId != 0; }));
      ui::START([&f] {
        // Fills the buffers first, then asks for a change. The test inserts no row, so the form
        // works from what the buffers hold at the call.
        f.row();
        CallWithRequest(Request::Change, ui::FindProcedure(f.procedure));
      });
      const ui::WindowId form = WaitWindow("Modifica Registro");
      ASSERT_NE(form, 0u);
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_form_") + f.procedure + "_names.png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
      // ExpectTidy says nothing about a control that is absent, so the drop list is asked for by
      // name.
      EXPECT_NE(probe::ControlNamed(form, "?Valores"), 0u);
      ASSERT_TRUE(probe::PressCloseBox(form));
      // Both forms carry the same title. Waiting for the first to close keeps the next round from
      // taking it for the second.
      ASSERT_TRUE(WaitClosed("Modifica Registro"));
      EXPECT_TRUE(probe::PressCloseBox(frameId));
    });
  }
}

// A row stored with what fill puts in the table's buffer.
// The forms with tabs of their own, each opened for a new record as its
// list opens it (the unit naming rows of its catalogs with long names):
// every tab shown with each control in its own place.
TEST_F(QtWindowsTest, DocumentFormsShowEachTabTidily) {
  // table is the file the new record belongs to, which is opened and primed before the form is
  // called. tabs lists the captions in the order they are visited. fill may be left out, and is
  // then empty and not called.
  struct FormCase {
    const char* procedure;
    RelateRef table;
    const char* title;
    std::vector<const char*> tabs;
    std::function<void()> fill{};  // the new record's values
  };
  // Thirty of a wide letter, so that the names shown beside the keys press on the room their
  // controls have.
  const std::string longName(30, 'W');
  // Each catalog row stored here has id 1, the value the unit's fill puts in its keys.
  StoreRow(Access::KVL03200, [&] { TUNI.KVL03201 = 1; TUNI.KVL03202 = longName; TUNI.KVL03203 = 1; });
  StoreRow(Access::KVL03820, [&] { TCOM.KVL03821 = 1; TCOM.KVL03822 = longName; });
  StoreRow(Access::KVL03100, [&] { SOC.KVL03101 = 1; SOC.KVL03102 = longName; });
  StoreRow(Access::KVL03600, [&] { TOPE.KVL03601 = 1; TOPE.KVL03402 = longName; });
  StoreRow(Access::KVL03500, [&] { ASEG.KVL03501 = 1; ASEG.KVL03502 = longName; });
  StoreRow(Access::KVL03310, [&] { REM.KVL03311 = 1; REM.KVL03312 = "WWWWWWWWWW"; REM.KVL03314 = 2020; });
  StoreRow(Access::KVL00500, [&] { MOT.KVL00501 = 1; MOT.KVL00502 = longName; });
  const FormCase cases[] = {
      {"UpdateKVL03600", Relate::KVL03600, "Agrega Operador",
       {"&1) Datos Generales", "&2) Datos Complementarios", "&3) Trámites", "&4) Datos del Aval", "&5) Observaciones"}},
      {"UpdateKVL03210", Relate::KVL03210, "Agrega Unidad",
       {"&1) Datos Generales", "&2) Datos de Depreciación", "&3) Trámites"}, [] {
         // Runs after the buffer is cleared and primed, so these values are the ones the form
         // opens with.
         UNI.KVL03213 = UNI.KVL03219 = UNI.KVL03220 = UNI.KVL03226 = 1;
         UNI.KVL03222 = 1;
         UNI.KVL03227 = "POLIZA";
         UNI.KVL03234 = 1;
         UNI.KVL03235 = UNI.KVL03236 = UNI.KVL03237 = 1;
         UNI.KVL03232 = 100;
         UNI.KVL03233 = 1;
       }},
      {"UpdateKVL03310", Relate::KVL03310, "Agrega Remolque",
       {"&1) Datos Generales", "&2) Datos de Depreciación", "&3) Trámites"}},
  };
  Drive([&] {
    std::atomic<ui::WindowId> frameId{0};
    ui::START([&frameId] {
      ui::Window frame(ui::qt::testing::DemoFrame());
      frame.Open();
      frameId = frame.Id();
      while (frame.Accept()) {
      }
    });
    ASSERT_TRUE(Eventually([&] { return frameId != 0; }));
    // The forms are opened one after another inside a single frame, so each must be closed before
    // the next starts.
    for (const FormCase& c : cases) {
      SCOPED_TRACE(c.procedure);
      // Takes a copy of the case, as the procedure runs in its own thread and uses the case again
      // after the form returns, to close the table.
      ui::START([c] {
        c.table->Open();
        // The order matters: clearing comes first because it would wipe the primed values, and
        // fill comes last so that its values stand over the primed ones.
        c.table->Me().ClearBuffer();
        c.table->Me().PrimeRecord();
        if (c.fill) c.fill();
        CallWithRequest(Request::Insert, ui::FindProcedure(c.procedure));
        c.table->Close();
      });
      // Generous waits: a loaded machine opens and closes them slowly.
      const std::chrono::seconds slow(30);
      ui::WindowId form = 0;
      // The condition also stores the id it finds. WindowTitled gives 0 while the window is not
      // there, which keeps the wait going.
      ASSERT_TRUE(Eventually([&] { return (form = probe::WindowTitled(c.title)) != 0; }, slow)) << c.title;
      int n = 0;
      for (const char* tab : c.tabs) {
        SCOPED_TRACE(tab);
        ASSERT_TRUE(probe::Click(form, Named(form, tab)));
        Settle();
        // n starts again at 0 for each form, so the operator's five tabs give pictures ending in
        // _1 to _5 and the unit's three end in _1 to _3.
        ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_form_") + c.procedure + "_" + std::to_string(++n) + ".png")));
        ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
      }
      ASSERT_TRUE(probe::PressCloseBox(form));
      Eventually([&] { return probe::OpenWindows().back() == frameId || !probe::Boxes().empty(); }, slow);
      for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
      // The frame being the newest window again means the form and its question are both gone, and
      // the next case can start.
      ASSERT_TRUE(Eventually([&] { return probe::OpenWindows().back() == frameId; }, slow));
    }
    EXPECT_TRUE(probe::PressCloseBox(frameId));
  });
}

// The receivable movement type form, each of its tabs, and the form of an
// accounting line of the type: every control in its own place.
TEST_F(QtWindowsTest, MovementTypeFormShowsEachTabTidily) {
  Drive([&] {
    // Opening the table, priming the record and running the form all happen in one started
    // procedure. The table is closed only after the form returns.
    ui::START([] {
      Relate::KVL01700->Open();
      Access::KVL01700->ClearBuffer();
      Access::KVL01700->PrimeRecord();
      CallWithRequest(Request::Insert, ui::FindProcedure("UpdateKVL01700"));
      Relate::KVL01700->Close();
    });
    const ui::WindowId form = WaitWindow("Agrega Tipo de Movimiento");
    ASSERT_NE(form, 0u);
    int n = 0;
    // Only looks at the tabs. The line forms behind the second and third are opened afterwards,
    // once every tab has been checked.
    for (const char* tab : {"&1) Datos Generales", "&2) Definición Contable", "&3) Cuentas por Parámetro"}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(probe::Click(form, Named(form, tab)));
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_form_UpdateKVL01700_" + std::to_string(++n) + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(form));
    }
    // The loop left the third tab showing, so the second is selected again to reach its add
    // button.
    ASSERT_TRUE(probe::Click(form, Named(form, "&2) Definición Contable")));
    Settle();
    ASSERT_TRUE(probe::Click(form, Named(form, "?AgregaPartida")));
    const ui::WindowId line = NewerThan(form);
    ASSERT_NE(line, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(line, OutputPath("qt_form_UpdateKVL01730.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(line));
    ASSERT_TRUE(probe::PressCloseBox(line));
    // The form has to be the front window again before the next tab can be clicked.
    ASSERT_TRUE(Eventually([&] { return probe::OpenWindows().back() == form; }));
    ASSERT_TRUE(probe::Click(form, Named(form, "&3) Cuentas por Parámetro")));
    Settle();
    ASSERT_TRUE(probe::Click(form, Named(form, "?AgregaParametro")));
    // The same search as for the accounting line. It finds the right window because that line has
    // already closed and the form is again the newest.
    const ui::WindowId parameter = NewerThan(form);
    ASSERT_NE(parameter, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(parameter, OutputPath("qt_form_UpdateKVL01740.png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(parameter));
    ASSERT_TRUE(probe::PressCloseBox(parameter));
    ASSERT_TRUE(Eventually([&] { return probe::OpenWindows().back() == form; }));
    ASSERT_TRUE(probe::PressCloseBox(form));
    // As there is no frame here, the form has closed when no window is left. Otherwise a question
    // is waiting and is answered below.
    Eventually([&] { return probe::OpenWindows().empty() || !probe::Boxes().empty(); });
    for (const probe::Box& b : probe::Boxes()) probe::AnswerBox(b.request, ui::button::Yes);
    ASSERT_TRUE(WaitClosed("Agrega Tipo de Movimiento"));
  });
}

// Titles may repeat, as "Tipos de Movimientos" does, because each case is a test of its own and
// opens a single list. A list that also has a waybill mode can be given twice, with true in the
// second row.
INSTANTIATE_TEST_SUITE_P(MenuCatalogs, QtCatalogTidyTest,
                         ::testing::Values(ListCase{"BrowseKVL00500", "Motivos de Baja"},
                                           ListCase{"BrowseKVL01200", "Ciudades"},
                                           ListCase{"BrowseKVL01300", "Estados"},
                                           ListCase{"BrowseKVL01400", "Países"},
                                           ListCase{"BrowseKVL00300", "Tipos de Descuento"},
                                           ListCase{"BrowseKVL00200", "Tipos de Enlace"},
                                           ListCase{"BrowseKVL01100", "Clasificadores"},
                                           ListCase{"BrowseKVL01500", "Colaboradores"},
                                           ListCase{"BrowseKVL00100", "Clientes"},
                                           ListCase{"BrowseKVL00400", "Proveedores"},
                                           ListCase{"BrowseKVL03620", "Tipos de Operadores"},
                                           ListCase{"BrowseKVL07420", "Areas Geográficas"},
                                           ListCase{"BrowseKVL02400", "Tipos de Embalaje"},
                                           ListCase{"BrowseKVL00600", "Tipos de IVA"},
                                           ListCase{"BrowseKVL00610", "Tipos de IEPS"},
                                           ListCase{"BrowseKVL00700", "Listas de Precios"},
                                           ListCase{"BrowseKVL00900", "Unidades de Medida"},
                                           ListCase{"BrowseKVL00800", "Tipos de Terceros"},
                                           ListCase{"BrowseKVL05700", "Tipos de Movimientos"},
                                           ListCase{"BrowseKVL03200", "Tipos de Unidades"},
                                           ListCase{"BrowseKVL03300", "Tipos de Remolques"},
                                           ListCase{"BrowseKVL03500", "Aseguradoras"},
                                           ListCase{"BrowseKVL03100", "Socios"},
                                           ListCase{"BrowseKVL20200", "Taximetros"},
                                           ListCase{"BrowseKVL20300", "Frecuencias"},
                                           ListCase{"BrowseKVL20700", "Tipos de Movimientos"},
                                           ListCase{"BrowseKVL20500", "Asignación de Unidades"},
                                           ListCase{"BrowseKVL20600", "Movimientos de Operadores"},
                                           ListCase{"BrowseKVL20720", "Conceptos de Gastos"},
                                           ListCase{"BrowseKVL20830", "Gastos de Oficina"},
                                           ListCase{"BrowseKVL20100", "Browse the KVL20100 File"},
                                           ListCase{"BrowseKVL03600", "Operadores"},
                                           ListCase{"BrowseKVL03600", "Operadores", true},
                                           ListCase{"BrowseKVL03210", "Unidades"},
                                           ListCase{"BrowseKVL03310", "Remolques"},
                                           ListCase{"BrowseKVL03700", "Banco de Depósito"},
                                           ListCase{"BrowseKVL03820", "Tipos de Combustible"},
                                           ListCase{"BrowseKVL03120", "Tipos de Trámites"},
                                           ListCase{"BrowseKVL05100", "Refacciones"},
                                           ListCase{"BrowseKVL05200", "Clasificadores"},
                                           ListCase{"BrowseKVL02100", "Tipos de Documentos"},
                                           ListCase{"BrowseKVL02200", "Conceptos de Venta"},
                                           ListCase{"BrowseKVL02300", "Consignatarios"},
                                           ListCase{"BrowseKVL01210", "Selecciona Ciudades"},
                                           ListCase{"BrowseKVL02700", "Captura Convenios", true},
                                           ListCase{"SeleccionaKVL02700", "Selecciona Convenios", true},
                                           ListCase{"BrowseKVL43400", "Casetas de Cobro"},
                                           ListCase{"BrowseKVL03400", "Rutas"},
                                           ListCase{"BrowseKVL02500", "Diseño de Comprobante Fiscal Digital"},
                                           ListCase{"BrowseKVL02510", "Tipos de Addendas"},
                                           ListCase{"BrowseKVL01700", "Tipos de Movimientos"},
                                           ListCase{"BrowseKVL01880", "Cambios y Bajas de Pólizas"},
                                           ListCase{"BrowseKVL02870", "Documentos a Revisión"},
                                           ListCase{"BrowseKVL03810", "Oficinas"},
                                           ListCase{"BrowseKVL03910Previo", "Captura Informes de Viajes Previos"},
                                           ListCase{"BrowseKVL03910", "Captura Informes de Viajes"},
                                           ListCase{"BrowseKVL43920", "Movimientos Locales"},
                                           ListCase{"BrowseCartaPorte", "Captura Documentos", true},
                                           ListCase{"ConsultaCartaPorte", "Consulta Documentos", true},
                                           ListCase{"BrowseKVL04100", "Llantas"},
                                           ListCase{"BrowseKVL04110", "Llantas"},
                                           ListCase{"BrowseKVL04200", "Marcas"},
                                           ListCase{"BrowseKVL04300", "Modelos de Llantas"},
                                           ListCase{"BrowseKVL04400", "Medidas de Llantas"},
                                           ListCase{"BrowseKVL04500", "Tipos de Piso"},
                                           ListCase{"BrowseKVL04700", "Tipos de Servicio"},
                                           ListCase{"BrowseKVL04900", "Montajes"},
                                           ListCase{"Desmontajes", "Cambios de Llantas"},
                                           ListCase{"BrowseKVL04600", "Mediciones de Llantas"},
                                           ListCase{"BrowseKVL04800", "Ordenes de Servicio"},
                                           ListCase{"ReciboOrdenes", "Recibo de Ordenes de Servicio"}),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                           // GoogleTest wants test names that are unique and made of letters,
                           // digits and underscores. Procedure names fit that, and the suffix
                           // tells the second BrowseKVL03600 from the first:
                           // BrowseKVL03600Waybill.
                           return std::string(info.param.procedure) + (info.param.waybill ? "Waybill" : "");
                         });

}  // namespace
}  // namespace kvl::test
