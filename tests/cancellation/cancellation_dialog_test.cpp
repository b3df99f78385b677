// "Cancelación de Documentos" opened as a list opens it (the document in the
// thread's values), driven on the headless server: with and without a
// substitute, the locked check box, the receivables refusals, the trip
// question, the substitute opened for change, and the sibling dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "cancellation/cancellation_fixture.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/trips.h"
#include "tables/sibling_systems.h"

namespace kvl::test::cancellation_dialog_test {
namespace {

constexpr const char* kTitle = "Cancelación de Documentos";
constexpr const char* kChange = "Modifica Documento";

class CancellationDialogTest : public CancellationTest {
 protected:
  void SetUp() override {
    CancellationTest::SetUp();
    GLO.SIS[3] = 1;
    MovementType(1, "Cargo");
    MovementType(60, "Crédito", 0);
    DocType("FA", 1, 10);
    DocType("FB", 1, 40);
    Client(10, "", true, "1160.00");
    Client(20);
    Client(11);
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    Store(Access::KVL02000, [] { CVTA.KVL02014 = 20; });
    Document({.folio = 5, .posted = 1});
    PostedParent(1, "FA", 5, 10, "1160.00", "1160.00");
    WaybillData("FA", 5, "Cliente", 10, 11);
  }
  void Open(const char* type, ULONG folio, BYTE locked = 0, bool sibling = false) {
    ui::START([type = std::string(type), folio, locked, sibling] {
      cancellation::ModValues& m = cancellation::Mod();
      m.TDOCTO = type;
      m.FOLIO = folio;
      m.SUSTITUYE = locked;
      m.IALM = 1;
      if (sibling)
        ParametrosCancelacionCxC();
      else
        ParametrosCancelacion();
    });
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState StateOf(const std::string& control) {
    const auto s = server->State(kTitle, control);
    EXPECT_TRUE(s) << control;
    return s.value_or(ui::ControlState{});
  }
  bool Ended() { return ui::activity::WaitThreadsEnded(std::chrono::seconds(10)); }
  static BYTE Cancelled(const char* type, ULONG folio) { return ReadDocument(type, folio).KVL02831; }
};

// What the dialog proposes when it opens, and the substitution switched off
// and on again.
TEST_F(CancellationDialogTest, OpensWithTheProposalsAndCancelsWithoutSubstitute) {
  Open("FA", 5);
  EXPECT_EQ(Shown(kTitle, "MOD:TDOCTO"), "FA");
  EXPECT_EQ(Shown(kTitle, "MOD:FOLIO"), "5");
  EXPECT_EQ(Shown(kTitle, "LOC:CCAN"), "20") << "the client for cancelled sales of the settings";
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCTE"), "Cliente 20");
  EXPECT_TRUE(StateOf("LOC:CCANALFA").hidden) << "numeric client keys";
  EXPECT_EQ(Shown(kTitle, "MOD:FECHA"), "15/03/2026") << "the sales capture date";
  EXPECT_TRUE(StateOf("¿ Sustituye ?").checked);
  EXPECT_FALSE(StateOf("¿ Sustituye ?").disabled);
  EXPECT_EQ(Shown(kTitle, "LOC:FOLIO"), "11") << "the type's counter + 1";
  EXPECT_TRUE(StateOf("MOD:ATMOV").disabled) << "called from a waybill list";
  KVL_OK(server->PickEntry(kTitle, "LOC:SERIE", "FB"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "LOC:FOLIO"), "41");
  KVL_OK(server->SetCheck(kTitle, "¿ Sustituye ?", false));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "LOC:FOLIO"), "0");
  EXPECT_TRUE(StateOf("LOC:FOLIO").disabled);
  EXPECT_TRUE(StateOf("LOC:SERIE").disabled);
  KVL_OK(server->Type(kTitle, "MOD:MOTIVO", "Error de captura"));
  KVL_OK(server->Press(kTitle, "Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage());
  const KVL02800 d = ReadDocument("FA", 5);
  EXPECT_EQ(d.KVL02831, 1);
  EXPECT_EQ(d.KVL02803, 20u);
  EXPECT_EQ(Balance(10), "0.00");
  EXPECT_EQ(Count(Access::KVL02800), 1) << "no substitute";
  Access::KVL02860->ClearBuffer();
  FEDOC.KVL02861 = "FA";
  FEDOC.KVL02862 = 5;
  ASSERT_EQ(Access::KVL02860->TryFetch(KVL02860::PKID_DOCUMENTO), Level::Benign);
  EXPECT_EQ(std::string(FEDOC.KVL02872.View()), "Error de captura");
  EXPECT_EQ(FEDOC.KVL02870, static_cast<ULONG>(GLO.VENFECHA));
}

// The substitute opens for change in the waybill form, and in workshop
// mode in the workshop form (without it the substitute stays and the user
// is told).
TEST_F(CancellationDialogTest, TheSubstituteOpensForChange) {
  Open("FA", 5);
  KVL_OK(server->Press(kTitle, "Acepta"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_TRUE(server->Settle());
  if (const auto m = server->PendingMessage()) ADD_FAILURE() << m->text;
  EXPECT_FALSE(server->IsOpen(kTitle));
  EXPECT_EQ(Shown(kChange, "MDOC:KVL02802"), "11");
  KVL_OK(server->Press(kChange, "&Cancela"));
  ASSERT_TRUE(server->Settle());
  if (server->PendingMessage()) Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Cancelled("FA", 5), 1);
  EXPECT_EQ(std::string(ReadDocument("FA", 11).KVL02820.View()),
            "ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO FA     5");

  GLO.SIS[3] = 0;
  Document({.folio = 6});
  Open("FA", 6);
  KVL_OK(server->Press(kTitle, "Acepta"));
  if (!ui::FindProcedure("UpdateTaller")) {
    const ui::ShownMessage m = Box();
    EXPECT_EQ(m.text, cancellation::kWorkshopFormMissing);
  } else {
    // The workshop form opens the substitute for change.
    ASSERT_TRUE(server->WaitWindow(kChange));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kChange, "MDOC:KVL02802"), "12");
    KVL_OK(server->Press(kChange, "&Cancela"));
    ASSERT_TRUE(server->Settle());
    if (server->PendingMessage()) Box("Yes");
  }
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Cancelled("FA", 6), 1);
  EXPECT_TRUE(DocumentExists("FA", 12));
}

// Locked on by the list: the check box cannot be cleared, and a folio of 0
// only takes the focus back.
TEST_F(CancellationDialogTest, TheLockedSubstitutionDemandsAFolio) {
  Open("FA", 5, 1);
  EXPECT_TRUE(StateOf("¿ Sustituye ?").checked);
  EXPECT_TRUE(StateOf("¿ Sustituye ?").disabled);
  KVL_OK(server->Type(kTitle, "LOC:FOLIO", "0"));
  KVL_OK(server->Press(kTitle, "Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_TRUE(server->HasFocus(kTitle, "LOC:FOLIO"));
  EXPECT_TRUE(server->IsOpen(kTitle));
  EXPECT_EQ(Cancelled("FA", 5), 0);
  KVL_OK(server->Press(kTitle, "&Cierra"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Cancelled("FA", 5), 0);
}

// Without a cancellation type a parent linked to accounting or carrying
// child movements is refused and the window stays; with one it goes on.
TEST_F(CancellationDialogTest, ReceivablesRefusalsKeepTheWindowOpen) {
  const struct {
    const char* what;
    const char* sql;
    const char* message;
  } cases[] = {
      {"accounting", "UPDATE KVL01800 SET KVL01826 = 9", "El documento esta afectado a contabilidad . . ."},
      {"children", "UPDATE KVL01800 SET KVL01826 = 0", "El documento tiene movimientos hijos registrados . . ."},
  };
  Store(Access::KVL01820, [] {
    MHCAR.KVL01822 = 1;
    MHCAR.KVL01823 = "FA";
    MHCAR.KVL01824 = 5;
    MHCAR.KVL01825 = 60;
  });
  Open("FA", 5);
  KVL_OK(server->SetCheck(kTitle, "¿ Sustituye ?", false));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(c.sql);
    KVL_OK(server->Press(kTitle, "Acepta"));
    const ui::ShownMessage m = Box();
    EXPECT_EQ(m.text, c.message);
    EXPECT_EQ(m.caption, "A V I S O");
    EXPECT_EQ(m.icon, ui::MessageIcon::Exclamation);
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kTitle));
    EXPECT_EQ(Cancelled("FA", 5), 0);
  }
  KVL_OK(server->Type(kTitle, "MOD:CTMOV", "60"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kTitle, "LOC:TXTCTMOV"), "Movimiento 60");
  KVL_OK(server->Press(kTitle, "Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Cancelled("FA", 5), 1);
  EXPECT_EQ(Children().size(), 2u);
}

// A document on a trip report asks; No keeps everything, Yes cancels.
TEST_F(CancellationDialogTest, TheTripQuestion) {
  ChangeDocument("FA", 5, [] {
    MDOC.KVL02833 = "MTY";
    MDOC.KVL02834 = 3;
  });
  Trip("MTY", 3, 0);
  TripLine("MTY", 3, "FA", 5);
  Open("FA", 5);
  KVL_OK(server->SetCheck(kTitle, "¿ Sustituye ?", false));
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    KVL_OK(server->Press(kTitle, "Acepta"));
    const ui::ShownMessage m = Box(answer);
    EXPECT_EQ(m.text, "El documento está asignado en el informe MTY     3, desea Continuar ?");
    EXPECT_EQ(m.caption, "CONFIRMACION");
    EXPECT_EQ(m.icon, ui::MessageIcon::Question);
    ASSERT_TRUE(server->Settle());
  }
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Cancelled("FA", 5), 1);
  EXPECT_EQ(TripLines(), std::vector<std::string>{"FA 5 900.00"}) << "a regular trip report is left as it is";
}

// Another station cancels the document while the dialog is open: Acepta
// finds it cancelled inside its transaction, says so and writes nothing.
TEST_F(CancellationDialogTest, ADocumentCancelledMeanwhileIsRefused) {
  Open("FA", 5);
  KVL_OK(server->SetCheck(kTitle, "¿ Sustituye ?", false));
  cancellation::Request other;
  other.type = "FA";
  other.folio = 5;
  other.date = kDay;
  ASSERT_TRUE(cancellation::Cancel(other, cancellation::Kind::Dialog).kept);
  const std::string before = Dump();
  KVL_OK(server->Press(kTitle, "Acepta"));
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, cancellation::kAlreadyCancelled);
  EXPECT_EQ(m.caption, "A V I S O");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Balance(10), "0.00") << "reversed once";
}

// A type that is not stored says so and opens nothing.
TEST_F(CancellationDialogTest, AnUnregisteredTypeOpensNothing) {
  ui::START([] {
    cancellation::Mod().TDOCTO = "ZZ";
    ParametrosCancelacion();
  });
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El tipo de documento ZZ no esta registrado . . . ");
  EXPECT_EQ(m.caption, "A V I S O");
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->IsOpen(kTitle));
}

// The sibling dialog: no substitute; a regular trip report refuses, a
// pre-trip report is cleared.
TEST_F(CancellationDialogTest, TheSiblingDialogRefusesARegularTripReport) {
  StoreSiblingTables();
  SiblingClient(10, "1160.00");
  Store(Access::SBB5000, [] {
    MOV1.SBB5001 = 10;
    MOV1.SBB5002 = 1;
    MOV1.SBB5003 = "F";
    MOV1.SBB5004 = 5;
    MOV1.SBB5010 = Decimal<13, 2>("1160.00");
    MOV1.SBB5013 = Decimal<13, 2>("1160.00");
  });
  ChangeDocument("FA", 5, [] {
    MDOC.KVL02833 = "MTY";
    MDOC.KVL02834 = 3;
  });
  Trip("MTY", 3, 0);
  Open("FA", 5, 0, true);
  EXPECT_FALSE(server->State(kTitle, "¿ Sustituye ?")) << "no substitute";
  KVL_OK(server->Press(kTitle, "Acepta"));
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El documento asignado en un informe de viaje . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kTitle));
  Exec("UPDATE KVL03910 SET KVL03931 = 1");
  KVL_OK(server->Press(kTitle, "Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(Cancelled("FA", 5), 1);
  EXPECT_EQ(SiblingBalance(10), "0.00");
  EXPECT_EQ(TripWaybill("MTY", 3), " 0 0.00");
}

// Not run by default (--gtest_also_run_disabled_tests): how long the dialog
// takes to open, as a list opens it, over a company of many documents.
TEST_F(CancellationDialogTest, DISABLED_TheOpeningTimeOverManyDocuments) {
  {
    Transaction t({Access::KVL02800});
    ASSERT_TRUE(t.Begun());
    for (ULONG folio = 100; folio < 20100; ++folio) {
      Access::KVL02800->ClearBuffer();
      MDOC.KVL02801 = "FA";
      MDOC.KVL02802 = folio;
      MDOC.KVL02803 = 10;
      ASSERT_EQ(Access::KVL02800->TryInsert(), Level::Benign);
    }
    ASSERT_EQ(t.Commit(), Level::Benign);
  }
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    Open("FA", 5);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("Cancelación de Documentos opened in %lld ms\n", static_cast<long long>(ms.count()));
    KVL_OK(server->Press(kTitle, "&Cierra"));
    ASSERT_TRUE(Ended());
  }
}

}  // namespace
}  // namespace kvl::test
