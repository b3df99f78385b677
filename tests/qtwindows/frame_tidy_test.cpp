// The windows of the start-up and of the frame's own menus on the Qt server:
// each shown with no control over another and all inside the window, every
// tab of it in turn. The pictures are written for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalogs/collaborators.h"
#include "common/journals/journal_transfer.h"
#include "documents/cancellation/cancellation.h"
#include "documents/shipment_invoicing/shipment_dialog.h"
#include "formats/reprint_dialog.h"
#include "frame/about.h"
#include "frame/access_permissions.h"
#include "frame/admin_lists.h"
#include "frame/capture_date.h"
#include "frame/expiry.h"
#include "frame/parameters.h"
#include "frame/passwords.h"
#include "frame/social_security.h"
#include "qtwindows/qt_windows_fixture.h"
#include "qtwindows/schedule_windows.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/ui/thread.h"
#include "startup/companies.h"
#include "startup/login.h"
#include "startup/program.h"
#include "tests/frame/frame_fixture.h"
#include "tests/frame/program_started.h"
#include "tables/collaborators.h"
#include "tables/payroll.h"
#include "tables/sales.h"
#include "tables/trips.h"

namespace kvl::test::frame_tidy_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectFitsFrame;
using ui::qt::testing::ExpectTidy;
using ui::qt::testing::OutputPath;

struct WindowCase {
  const char* name;                // of the pictures
  std::function<void()> open;      // run on a procedure thread of its own
  const char* title;
  std::vector<const char*> tabs;   // each picked and checked in turn
  const char* opens = nullptr;     // a button that opens a form from the window
  std::vector<const char*> formTabs = {};
  // Controls the window lays over another on purpose (a mouse-sensitive
  // area over the line it makes clickable).
  std::vector<ui::ControlId> layered = {};
  // Controls (by name) a list adds for one of its tabs: they stand in a tab.
  std::vector<const char*> onTabs = {};
  // A form whose "&Acepta" and "&Cancela" stand below all its other controls.
  bool buttonsAtFoot = false;
};

// The cancellation dialogs as a list opens them, on a document type stored
// for them.
void CancellationDialog(void (*dialog)()) {
  {
    const OpenTables open({Access::KVL02100});
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "FA";
    TDOC.KVL02102 = "Facturas";
    TDOC.KVL02105 = 41;
    Access::KVL02100->TryInsert();
  }
  cancellation::ModValues& mod = cancellation::Mod();
  mod.TDOCTO = "FA";
  mod.FOLIO = 125000;
  mod.IALM = 1;
  dialog();
}

// Shown by its name in the test runner's lines.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// The social-security branch form adding a branch, as the parameters' list
// opens it.
void AddBranch() {
  Relate::KVL07500->Open();
  Access::KVL07500->ClearBuffer();
  CallWithRequest(Request::Insert, UpdateKVL07500);
  Relate::KVL07500->Close();
}

// The collaborator form, as the collaborators list adds with it.
void AddCollaborator() {
  Relate::KVL01600->Open();
  Access::KVL01600->ClearBuffer();
  CallWithRequest(Request::Insert, UpdateKVL01600);
  Relate::KVL01600->Close();
}

// A new trip waybill line, as a caller opens its form on its own thread.
void AddTripLine() {
  Relate::KVL03920->Open();
  Access::KVL03920->ClearBuffer();
  CallWithRequest(Request::Insert, ui::FindProcedure("UpdateKVL03920"));
  Relate::KVL03920->Close();
}

// The password form on the logged-in user, as the passwords list opens it.
void ChangeUserPassword() {
  Relate::KVL01600->Open();
  Access::KVL01600->ClearBuffer();
  COL.KVL01601 = 7;
  if (Access::KVL01600->TryFetch(KVL01600::PKID_COLABORADOR) == Level::Benign)
    CallWithRequest(Request::Change, UpdateKVL01600PAS);
  Relate::KVL01600->Close();
}

class QtFrameTidyTest : public QtWindowsTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    StartProgramOnce();
    QtWindowsTest::SetUp();
    GLO.USUANOMENTRO = "ANA";
    GLO.SIS[3] = 1;
    // The user logged in, as the frame's windows read it.
    StoreSettings(*Access::KVL01600, [] {
      COL.KVL01601 = 7;
      COL.KVL01602 = "ANA LOPEZ";
      COL.KVL01604 = "ANA";
    });
  }

  // Checks the window as it shows now and each of its tabs; `what` names
  // the pictures.
  static void CheckEveryTab(ui::WindowId window, const std::string& what, const std::vector<const char*>& tabs,
                            const WindowCase& c) {
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_frame_" + what + ".png")));
    ASSERT_NO_FATAL_FAILURE(ExpectTidy(window, true, c.layered));
    ASSERT_NO_FATAL_FAILURE(ExpectTabsAboveList(window));
    ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
    int n = 1;
    for (const char* tab : tabs) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(probe::Click(window, Named(window, tab)));
      Settle();
      ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_frame_" + what + "_tab" + std::to_string(++n) + ".png")));
      ASSERT_NO_FATAL_FAILURE(ExpectTidy(window, true, c.layered));
      ASSERT_NO_FATAL_FAILURE(ExpectTabsAboveList(window));
      ASSERT_NO_FATAL_FAILURE(ExpectFitsFrame(window));
    }
  }

  // A list window's tabs, and what each holds, stand above the list they
  // order, not below it.
  static void ExpectTabsAboveList(ui::WindowId window) {
    const std::vector<ui::ControlId> shown = probe::ShownControls(window);
    const auto has = [&](ui::ControlId id) { return std::find(shown.begin(), shown.end(), id) != shown.end(); };
    using catalog::kListControl;
    using catalog::kTabSheet;
    if (!has(kTabSheet) || !has(kListControl) || probe::TabRect(window, kTabSheet, 1).w == 0) return;
    const ui::Rect sheet = probe::ControlRect(window, kTabSheet), list = probe::ControlRect(window, kListControl);
    EXPECT_LE(sheet.y + sheet.h, list.y) << "the tabs stand at " << sheet.y << ", the list at " << list.y;
  }
};

TEST_P(QtFrameTidyTest, WindowShowsEveryControlInItsOwnPlace) {
  const WindowCase& c = GetParam();
  Drive([&] {
    ui::START(c.open);
    const ui::WindowId window = WaitWindow(c.title);
    ASSERT_NE(window, 0u) << c.title;
    ASSERT_NO_FATAL_FAILURE(CheckEveryTab(window, c.name, c.tabs, c));
    if (c.buttonsAtFoot) {
      const ui::ControlId ok = Named(window, "&Acepta"), cancel = Named(window, "&Cancela");
      const int top = std::min(probe::ControlRect(window, ok).y, probe::ControlRect(window, cancel).y);
      for (ui::ControlId id : probe::ShownControls(window)) {
        const ui::Rect r = probe::ControlRect(window, id);
        if (id != ok && id != cancel && r.y > 0) { EXPECT_LE(r.y + r.h, top) << "control " << id << " below the buttons"; }
      }
    }
    for (const char* name : c.onTabs) {
      const ui::ControlId tab = probe::Parent(window, Named(window, name));
      EXPECT_TRUE(tab != 0 && probe::Parent(window, tab) != 0) << name << " stands outside the tabs";
    }
    if (c.opens) {
      ASSERT_TRUE(probe::Click(window, Named(window, c.opens)));
      const ui::WindowId form = NewerThan(window);
      ASSERT_NE(form, 0u);
      ASSERT_NO_FATAL_FAILURE(CheckEveryTab(form, std::string(c.name) + "_form", c.formTabs, WindowCase{}));
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    StartupAndFrame, QtFrameTidyTest,
    ::testing::Values(
        WindowCase{"companies", BrowseKVL00000, "Empresas", {"&2) Por Denominación"}, "&Agrega",
                   {"&2) Observaciones"}},
        WindowCase{"login", Password_Acceso, "Usuario y Password", {}},
        WindowCase{"control_folder", [] { Control(); }, "Base de Datos", {}},
        WindowCase{"capture_date", ActualizaFechaDocumento, "Fecha de Captura", {}},
        WindowCase{"posting_dialog", [] { ui::FindProcedure("ParametrosAfectacion")(); }, "Afectación de Documentos", {}},
        WindowCase{"cancellation", [] { CancellationDialog(ParametrosCancelacion); }, "Cancelación de Documentos", {}},
        WindowCase{"cancellation_sibling", [] { CancellationDialog(ParametrosCancelacionCxC); },
                   "Cancelación de Documentos", {}},
        WindowCase{"summary_dialog", [] { ui::FindProcedure("ParametrosConcentrado")(); }, "Concentrado de Documentos", {}},
        WindowCase{"summary_header", [] { ui::FindProcedure("EncabezadoConcentrado")(); }, "Encabezado de Concentrado", {}},
        WindowCase{"summary_footer", [] { ui::FindProcedure("PieConcentrado")(); }, "Pie de Concentrado", {}},
        WindowCase{"time_statistics", [] { ui::FindProcedure("ParametrosTiempos")(); }, "Estadístico de Tiempos", {}},
        WindowCase{"shipment_invoicing", [] { ui::FindProcedure("GeneraDocumentos")(); }, "Generación de Documentos",
                   {"&2) Embarques"}},
        WindowCase{"discount_dialog", ModificaDescuentos, "Descuentos", {}},
        WindowCase{"reprint", ParametrosCartasPorte, "Impresión de Documentos", {}},
        WindowCase{"reprint_restricted", ParametrosDoctos, "Impresión de Documentos", {}},
        WindowCase{"parameters",
                   UpdateKVL02000,
                   "Parámetros del sistema",
                   {"&2) Ventas", "&4) Cuentas por Cobrar", "&5) Mantenimiento", "&6) Taxis"}},
        WindowCase{"parameters_traffic", UpdateKVL02000, "Parámetros del sistema", {"&3) Tráfico"}},
        WindowCase{"parameters_reduced", UpdateKVL12000, "Parámetros del sistema", {"&2) Taxis"}},
        WindowCase{"social_security", AddBranch, "Agrega Ramos del IMSS", {}},
        WindowCase{"collaborator_form", AddCollaborator, "Agrega Colaborador", {}, nullptr, {}, {}, {}, true},
        WindowCase{"passwords", BrowseKVL01600PAS, "Actualiza Claves de Acceso", {}},
        WindowCase{"password_form", ChangeUserPassword, "Modifica Registro", {}},
        WindowCase{"own_password", CambiaPassword, "Cambia Password", {}},
        WindowCase{"options", BrowseKVL91000, "Opciones del Sistema", {"&3) Por Módulo"}, "&Agrega", {}, {},
                   {"Módulo:"}},
        WindowCase{"permissions", BrowseKVL91100, "Permisos de Accesos", {"&2) Por Colaborador", "&3) Por Opción"},
                   "&Agrega", {}, {}, {"Selecciona Colaborador", "Selecciona Opción"}},
        WindowCase{"access_log", BrowseKVL91300, "Bitácora de Accesos", {"&3) Por Colaborador"}, nullptr, {}, {},
                   {"Selecciona Colaborador"}},
        WindowCase{"access_log_purge", EliminaBitacora, "Elimina Bitácora", {}},
        WindowCase{"about", AcercadeKavrel, "Acerca de Kavrel", {}, nullptr, {}, {5}},
        WindowCase{"expiry", ConsultaVencimientos, "Consulta Vencimientos", {}},
        WindowCase{"journal_transfer", journals::TransfierePolizas, "Transferencia de Pólizas", {}},
        WindowCase{"journal_copy", journals::CopiaLigas, "Copiar Información", {}},
        WindowCase{"document_types", [] { ui::FindProcedure("BrowseKVL02100")(); }, "Tipos de Documentos", {"&2) Por Descripción"}, "&Agrega",
                   {"&2) Configuración de Impresión", "&3) Facturación Electrónica", "&4) Certificado y Llaves",
                    "&5) Definición Contable", "&6) Cuentas por Párametro"},
                   {}},
        WindowCase{"traffic_settings", [] { ui::FindProcedure("UpdateKVL03000")(); }, "Parametros del Sistema", {}},
        WindowCase{"traffic_capture_date", [] { ui::FindProcedure("ActualizaFechaTrafico")(); }, "Fecha de Captura",
                   {}},
        WindowCase{"trip_waybill_picker",
                   [] {
                     GLOBALREQUEST = Request::Select;
                     ui::FindProcedure("SeleccionaCartaPorte")();
                   },
                   "Selecciona Documento", {"&2) Por Documento"}},
        WindowCase{"trip_waybill_line", AddTripLine, "Agrega Detalle de Viajes", {}},
        WindowCase{"trip_toll_query", [] { ui::FindProcedure("ConsultaCasetas")(); }, "Consulta Casetas de Cobro", {}},
        WindowCase{"waybill_schedule", WaybillSchedule, "Parametros de Horarios", {}},
        WindowCase{"trip_schedule_waybill", [] { TripSchedule(0); }, "Parametros de Horarios", {}},
        WindowCase{"trip_schedule_two_waybills", [] { TripSchedule(kSecondScheduledWaybill); },
                   "Parametros de Horarios", {}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvl::test
