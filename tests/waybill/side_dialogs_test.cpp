// The document forms' small dialogs driven as a user drives them: what
// accepting and cancelling leave in the form's values, the due date kept in
// step, the cancellation data enabled and checked, the movement type looked
// up, and the trip fields of waybill mode.
#include "documents/waybill/side_dialogs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "support/catalog_fixture.h"
#include "support/outcome.h"

namespace kvl::test::side_dialogs_test {
namespace {

using waybill::ModVariables;

constexpr const char* kParameters = "Parámetros del Documento";
constexpr const char* kMovementList = "Tipos de Movimientos";
const LONG kOperation = Date(3, 10, 2026);

std::string Typed(LONG date) { return Format(date, Picture::Of("@d06b")); }

class SideDialogs : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    GLO.SIS[3] = 1;
    for (AccessRef t : {Access::KVL02000, Access::KVL01700}) ASSERT_EQ(t->TryOpen(), Level::Benign);
    const struct {
      ULONG id;
      const char* name;
      const char* nature;
      BYTE parent;
    } types[] = {{3, "Factura", "Cargo", 1}, {4, "Intereses", "Cargo", 0}, {5, "Abono", "Crédito", 1}};
    for (const auto& t : types) {
      Access::KVL01700->ClearBuffer();
      TMCAR.KVL01701 = t.id;
      TMCAR.KVL01702 = t.name;
      TMCAR.KVL01703 = t.nature;
      TMCAR.KVL01704 = t.parent;
      ASSERT_EQ(Access::KVL01700->TryInsert(), Level::Benign);
    }
    Cancelling(true);
  }
  // The sales setting "¿ Cancelación de documentos ?".
  static void Cancelling(bool on) {
    FileManager& settings = *Access::KVL02000;
    settings.Set();
    const bool found = settings.TryNext() == Level::Benign;
    if (!found) settings.ClearBuffer();
    CVTA.KVL02013 = on ? 1 : 0;
    ASSERT_EQ(found ? settings.TryUpdate() : settings.TryInsert(), Level::Benign);
  }

  // Opens a dialog over mod on a procedure thread of its own.
  void Open(void (*dialog)(ModVariables&), const std::string& title) {
    finished = false;
    ui::START([this, dialog] {
      dialog(mod);
      finished = true;
    });
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  bool Finished() {
    for (int i = 0; i < 500 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return finished;
  }
  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    return s && s->disabled;
  }
  bool HiddenControl(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    return s && s->hidden;
  }

  ModVariables mod;
  std::atomic<bool> finished{false};
};

// "Impuestos" and "Informes": "&Acepta" raises the flag; "&Cancela" leaves
// it 0, the values typed in the variables all the same.
TEST_F(SideDialogs, AcceptRaisesTheFlagAndCancelLeavesItDown) {
  struct Case {
    const char* title;
    void (*dialog)(ModVariables&);
    std::function<void(ModVariables&)> before;
    std::vector<std::pair<const char*, const char*>> typed;
    std::function<void(const ModVariables&)> check;
    BYTE ModVariables::*flag;
  };
  const Case cases[] = {
      {"Impuestos", waybill::MImpuestos,
       [](ModVariables& m) {
         m.IMPIVA = Decimal<11, 2>("16.00");
         m.IMPRETENCION = Decimal<11, 2>("4.00");
       },
       {{"Importe de I.V.A.", "1,600.50"}, {"Importe de Retención", "-40.25"}},
       [](const ModVariables& m) {
         EXPECT_EQ(m.IMPIVA.ToString(), "1600.50");
         EXPECT_EQ(m.IMPRETENCION.ToString(), "-40.25");
       },
       &ModVariables::APORCENTAJES},
      {"Informes", waybill::MInformes, [](ModVariables& m) { m.TRAMO = "Guadalajara - Colima"; },
       {{"MOD:INFORMEUNO", "GDL-000123"}, {"MOD:INFORMEDOS", "COL-9"}},
       [](const ModVariables& m) {
         EXPECT_EQ(m.INFORMEUNO.Clip(), "GDL-000123");
         EXPECT_EQ(m.INFORMEDOS.Clip(), "COL-9");
         EXPECT_EQ(m.TRAMO.Clip(), "Guadalajara - Colima");
       },
       &ModVariables::ACEPTA},
  };
  for (const Case& c : cases) {
    for (const char* button : {"&Acepta", "&Cancela"}) {
      SCOPED_TRACE(std::string(c.title) + " " + button);
      mod = ModVariables{};
      c.before(mod);
      ASSERT_NO_FATAL_FAILURE(Open(c.dialog, c.title));
      if (c.dialog == waybill::MImpuestos) {
        EXPECT_EQ(Shown(c.title, "Importe de I.V.A."), "16.00");
      } else {
        EXPECT_EQ(Shown(c.title, "Tramo:"), "Guadalajara - Colima");
      }
      for (const auto& [control, text] : c.typed) KVL_OK(server->Type(c.title, control, text));
      KVL_OK(server->Press(c.title, button));
      ASSERT_TRUE(Finished());
      EXPECT_EQ(mod.*c.flag, std::string(button) == "&Acepta" ? 1 : 0);
      c.check(mod);
    }
  }
}

// "Detalle de Documento" keeps the edited text when accepted and gives the
// text back exactly as it came in when cancelled or closed.
TEST_F(SideDialogs, DescriptionLinesComeBackWholeUnlessAccepted) {
  const std::string original = "Primera línea\nSegunda línea  \n\nCuarta";
  const std::string edited = "Otra descripción\ncon dos líneas";
  const struct {
    const char* how;
    std::string expected;
  } cases[] = {{"&Acepta", edited}, {"&Cancela", original}, {"close box", original}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    mod.RENGLONES = original;
    ASSERT_NO_FATAL_FAILURE(Open(waybill::DetalleRenglones, "Detalle de Documento"));
    EXPECT_EQ(server->Text("Detalle de Documento", "MOD:RENGLONES").text, original);
    KVL_OK(server->Type("Detalle de Documento", "MOD:RENGLONES", edited));
    if (std::string(c.how) == "close box")
      KVL_OK(server->CloseBox("Detalle de Documento"));
    else
      KVL_OK(server->Press("Detalle de Documento", c.how));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(std::string(mod.RENGLONES.View()), c.expected);
  }
}

// The due date follows the operation date and the credit days, typed or
// picked; one typed by hand stays until either changes.
TEST_F(SideDialogs, DueDateFollowsOperationDateAndCreditDays) {
  mod.FECHA = kOperation;
  mod.DCREDITO = 30;
  mod.VFECHA = kOperation + 30;
  ASSERT_NO_FATAL_FAILURE(Open(waybill::MParametros, kParameters));
  EXPECT_EQ(Shown(kParameters, "Fecha de Vencimiento:"), Typed(kOperation + 30));
  KVL_OK(server->Type(kParameters, "Fecha de Vencimiento:", Typed(kOperation + 45)));
  KVL_OK(server->Type(kParameters, "MOD:TREFER", "FAC"));  // another field: the typed due date stays
  EXPECT_EQ(Shown(kParameters, "Fecha de Vencimiento:"), Typed(kOperation + 45));
  KVL_OK(server->Type(kParameters, "Días de Crédito:", "10"));
  EXPECT_EQ(Shown(kParameters, "Fecha de Vencimiento:"), Typed(kOperation + 10));
  KVL_OK(server->Type(kParameters, "Fecha de Operación:", Typed(kOperation + 1)));
  EXPECT_EQ(Shown(kParameters, "Fecha de Vencimiento:"), Typed(kOperation + 11));
  // The calendar: a cancelled pick changes nothing, a date picked moves both.
  KVL_OK(server->Type(kParameters, "Fecha de Vencimiento:", Typed(kOperation + 99)));
  KVL_OK(server->Press(kParameters, "?CalendarioOperacion"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingDialog(), "date");
  KVL_OK(server->AnswerDate(std::nullopt));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kParameters, "Fecha de Vencimiento:"), Typed(kOperation + 99));
  KVL_OK(server->Press(kParameters, "?CalendarioOperacion"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerDate(ui::CivilDate{2026, 4, 1}));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kParameters, "Fecha de Operación:"), Typed(Date(4, 1, 2026)));
  EXPECT_EQ(Shown(kParameters, "Fecha de Vencimiento:"), Typed(Date(4, 11, 2026)));
  // The other calendars set their own dates only.
  KVL_OK(server->Press(kParameters, "?CalendarioRecepcion"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->AnswerDate(ui::CivilDate{2026, 4, 20}));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kParameters, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(mod.APARAMETROS, 1);
  EXPECT_EQ(mod.FECHA, Date(4, 1, 2026));
  EXPECT_EQ(mod.DCREDITO, 10u);
  EXPECT_EQ(mod.VFECHA, Date(4, 11, 2026));
  EXPECT_EQ(mod.RECEPCION, Date(4, 20, 2026));
}

// The cancelled box only with the sales setting; the cancellation data only
// while the box is ticked, its values kept when it is cleared.
TEST_F(SideDialogs, CancellationDataIsOpenOnlyWhileTheDocumentIsCancelled) {
  const char* const data[] = {"Fecha de Cancelación:", "Hora:", "Motivo:", "?CalendarioCancelacion"};
  mod.FCANCELA = kOperation;
  mod.MCANCELA = "Error de captura";
  ASSERT_NO_FATAL_FAILURE(Open(waybill::MParametros, kParameters));
  EXPECT_FALSE(Disabled(kParameters, "¿ Documento Cancelado ?"));
  for (const char* c : data) EXPECT_TRUE(Disabled(kParameters, c)) << c;
  KVL_OK(server->SetCheck(kParameters, "¿ Documento Cancelado ?", true));
  ASSERT_TRUE(server->Settle());
  for (const char* c : data) EXPECT_FALSE(Disabled(kParameters, c)) << c;
  KVL_OK(server->SetCheck(kParameters, "¿ Documento Cancelado ?", false));
  ASSERT_TRUE(server->Settle());
  for (const char* c : data) EXPECT_TRUE(Disabled(kParameters, c)) << c;
  KVL_OK(server->Press(kParameters, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(mod.CANCELA, 0);
  EXPECT_EQ(mod.FCANCELA, kOperation);
  EXPECT_EQ(mod.MCANCELA.Clip(), "Error de captura");

  // Without the setting the status cannot change; the printed flag and the
  // dates still can.
  Cancelling(false);
  mod = ModVariables{};
  mod.CANCELA = 1;
  mod.FCANCELA = kOperation;
  mod.HCANCELA = 100;
  ASSERT_NO_FATAL_FAILURE(Open(waybill::MParametros, kParameters));
  EXPECT_TRUE(Disabled(kParameters, "¿ Documento Cancelado ?"));
  EXPECT_FALSE(Disabled(kParameters, "¿ Documento Impreso ?"));
  EXPECT_FALSE(Disabled(kParameters, "Fecha de Cancelación:")) << "a cancelled document shows its data open";
  KVL_OK(server->SetCheck(kParameters, "¿ Documento Impreso ?", true));
  KVL_OK(server->Type(kParameters, "Fecha de Operación:", Typed(kOperation - 2)));
  KVL_OK(server->Press(kParameters, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(mod.APARAMETROS, 1);
  EXPECT_EQ(mod.CANCELA, 1);
  EXPECT_EQ(mod.IMPRESO, 1);
  EXPECT_EQ(mod.FECHA, kOperation - 2);
}

// "&Acepta" refuses incomplete cancellation data and an operation date after
// the cancellation date (also with the box clear), with the cursor placed and
// the dialog open; equal dates pass.
TEST_F(SideDialogs, AcceptRefusesIncompleteOrEarlierCancellation) {
  const std::string incomplete = "Teclee fecha y hora de cancelación ...";
  const std::string earlier = "La fecha de operación no puede ser mayor a la fecha de cancelación ...";
  const struct {
    const char* what;
    BYTE cancelled;
    LONG date, time;
    std::string message;  // blank: accepted
    const char* cursor;
  } cases[] = {
      {"cancelled without date or time", 1, 0, 0, incomplete, "Fecha de Cancelación:"},
      {"cancelled without date", 1, 0, 360001, incomplete, "Fecha de Cancelación:"},
      {"cancelled without time", 1, kOperation, 0, incomplete, "Hora:"},
      {"cancelled before the operation", 1, kOperation - 1, 360001, earlier, "Fecha de Cancelación:"},
      {"box clear, date before the operation", 0, kOperation - 1, 0, earlier, "Fecha de Cancelación:"},
      {"cancelled on the operation day", 1, kOperation, 360001, "", nullptr},
      {"box clear, no cancellation data", 0, 0, 0, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mod = ModVariables{};
    mod.FECHA = kOperation;
    mod.CANCELA = c.cancelled;
    mod.FCANCELA = c.date;
    mod.HCANCELA = c.time;
    ASSERT_NO_FATAL_FAILURE(Open(waybill::MParametros, kParameters));
    KVL_OK(server->Press(kParameters, "&Acepta"));
    if (!c.message.empty()) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, c.message);
      EXPECT_EQ(shown.caption, "A V I S O");
      ASSERT_TRUE(server->Settle());
      EXPECT_TRUE(server->IsOpen(kParameters));
      if (c.cancelled) {
        EXPECT_TRUE(server->HasFocus(kParameters, c.cursor)) << server->Focused(kParameters);
      }
      KVL_OK(server->Press(kParameters, "&Cancela"));
    }
    ASSERT_TRUE(Finished());
    EXPECT_EQ(mod.APARAMETROS, c.message.empty() ? 1 : 0);
  }
}

// Only a parent "Cargo" movement type is taken, typed or picked from the
// list, which the button always opens after the notice; its description
// stands beside it.
TEST_F(SideDialogs, MovementTypeMustBeAParentCharge) {
  mod.CCAR = 3;
  ASSERT_NO_FATAL_FAILURE(Open(waybill::MParametros, kParameters));
  EXPECT_EQ(Shown(kParameters, "LOC:DESCRIPCION"), "Factura");
  const auto pick = [this](int row) {
    const ui::ShownMessage notice = Box();
    EXPECT_EQ(notice.text, "Seleccione un tipo de movimiento Cargo Padre");
    ASSERT_TRUE(server->WaitWindow(kMovementList));
    ASSERT_TRUE(server->Settle());
    if (row == 0) {
      KVL_OK(server->CloseBox(kMovementList));
    } else {
      KVL_OK(server->PickRow(kMovementList, "?Browse:1", row));
      KVL_OK(server->Press(kMovementList, "&Selecciona"));
    }
    ASSERT_TRUE(server->Settle());
  };
  // A child charge typed: the list opens; choosing the child again gives 0.
  KVL_OK(server->Type(kParameters, "Cuentas por Cobrar:", "4"));
  ASSERT_NO_FATAL_FAILURE(pick(2));
  EXPECT_EQ(Shown(kParameters, "Cuentas por Cobrar:"), "0");
  EXPECT_EQ(Shown(kParameters, "LOC:DESCRIPCION"), "");
  // The button opens the list even for a valid id; a parent credit gives 0,
  // a cancelled list too, the parent charge is taken.
  KVL_OK(server->Type(kParameters, "Cuentas por Cobrar:", "3"));
  EXPECT_EQ(Shown(kParameters, "LOC:DESCRIPCION"), "Factura");
  KVL_OK(server->Press(kParameters, "?BuscaMovimiento"));
  ASSERT_NO_FATAL_FAILURE(pick(3));
  EXPECT_EQ(Shown(kParameters, "Cuentas por Cobrar:"), "0");
  KVL_OK(server->Press(kParameters, "?BuscaMovimiento"));
  ASSERT_NO_FATAL_FAILURE(pick(0));
  EXPECT_EQ(Shown(kParameters, "Cuentas por Cobrar:"), "0");
  KVL_OK(server->Press(kParameters, "?BuscaMovimiento"));
  ASSERT_NO_FATAL_FAILURE(pick(1));
  EXPECT_EQ(Shown(kParameters, "Cuentas por Cobrar:"), "3");
  EXPECT_EQ(Shown(kParameters, "LOC:DESCRIPCION"), "Factura");
  KVL_OK(server->Press(kParameters, "&Cancela"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(mod.APARAMETROS, 0);
  EXPECT_EQ(mod.CCAR, 3u) << "cancelling leaves what was chosen; the form discards it";
}

// The trip report and reception date belong to waybill mode; the reference
// document stays in both.
TEST_F(SideDialogs, TripFieldsShowOnlyInWaybillMode) {
  const char* const trip[] = {"Informe de Viaje:", "MOD:TINFORME", "MOD:FINFORME", "Fecha de Recepción:",
                              "MOD:RECEPCION", "?CalendarioRecepcion"};
  for (BYTE mode : {BYTE{1}, BYTE{0}}) {
    SCOPED_TRACE(int(mode));
    GLO.SIS[3] = mode;
    mod = ModVariables{};
    mod.TINFORME = "GDL";
    mod.FINFORME = 77;
    ASSERT_NO_FATAL_FAILURE(Open(waybill::MParametros, kParameters));
    for (const char* c : trip) EXPECT_EQ(HiddenControl(kParameters, c), mode == 0) << c;
    EXPECT_FALSE(HiddenControl(kParameters, "MOD:TREFER"));
    EXPECT_FALSE(HiddenControl(kParameters, "MOD:FREFER"));
    KVL_OK(server->Type(kParameters, "MOD:TREFER", "FAC"));
    KVL_OK(server->Type(kParameters, "MOD:FREFER", "15"));
    KVL_OK(server->Press(kParameters, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(mod.TREFER.Clip(), "FAC");
    EXPECT_EQ(mod.FREFER, 15u);
    EXPECT_EQ(mod.FINFORME, 77u);
  }
}

}  // namespace
}  // namespace kvl::test
