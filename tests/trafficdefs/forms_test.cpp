// The definition form, its line and parameter-account forms and the
// definitions window, driven as a user drives them.
#include "utilities/definitions/traffic_definitions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "data/frame/globals.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"
#include "support/scoped_procedure.h"
#include "tables/document_accounting.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/warehouse_movements.h"
#include "traffic/journals/traffic_journals.h"

namespace kvl::test::forms_test {
namespace {

// Each test stores its starting records from the test thread, starts the procedure under test on a
// thread of its own, and steers it through server by window title and control name. The atomic
// response joins the two threads: it is -1 while the procedure runs and takes its return value at
// the end, which Finished polls for. Results are then read from the tables with Count, or rebuilt
// with trafjournals::ReadDefinition. A window is read only after WaitWindow or Settle, and the
// final state of the tables only after Finished.
constexpr const char* kAdd = "Agrega Definición Contable";
constexpr const char* kChange = "Modifica Definición Contable";
constexpr const char* kWindow = "Definición Contable";

// A control of a window's model by its label.
const ui::Control* Named(const std::vector<ui::Control>& tree, const std::string& name) {
  // Depth first: a control is compared before its children and the first match wins. The result
  // points into the caller's tree, so the snapshot must outlive it.
  for (const ui::Control& c : tree) {
    if (c.name == name) return &c;
    if (const ui::Control* inner = Named(c.children, name)) return inner;
  }
  return nullptr;
}

// The helpers that store records go through the shared record buffers (ETCON, DTCON, CPRO) and
// open no table themselves, so they work only after SetUp has opened the tables.
class TrafficDefinitionsTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    GLO.SIS[3] = 1;
    for (AccessRef t : {Access::KVL08100, Access::KVL08110, Access::KVL08120, Access::KVL03800, Access::KVL06000,
                        Access::KVL00400, Access::KVL03600, Access::KVL02000})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    // The tests depend on these two ids: 3 is the lowest concept, 7 the one chosen by name, and 5
    // has to stay without a concept for the definitions window test.
    for (const auto& [id, name] : std::vector<std::pair<ULONG, const char*>>{{3, "Hospedaje"}, {7, "Casetas"}}) {
      Access::KVL03800->ClearBuffer();
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = name;
      CLIQ.KVL03803 = "Cargo";
      ASSERT_EQ(Access::KVL03800->TryInsert(), Level::Benign);
    }
  }

  // Adds a settings record and removes none. A test that changes the kind has to delete the
  // earlier record first.
  void SupplierKeys(const char* kind) {
    Access::KVL06000->ClearBuffer();
    CPRO.KVL06001 = kind;
    ASSERT_EQ(Access::KVL06000->TryInsert(), Level::Benign);
  }

  // The definition form on a thread of its own, over the stored header `id`.
  void Open(BYTE request, ULONG id = 0) {
    // Reset before the thread starts; otherwise a second Open in the same test would let Finished
    // return at once with the previous answer.
    response = -1;
    ui::START([this, request, id] {
      FileManager& headers = *Access::KVL08100;
      // The form gets no id as an argument: the header record reaches it through the table's
      // buffer. So it is fetched here for a change or a deletion, while an insertion starts from a
      // cleared buffer.
      headers.Open();
      headers.ClearBuffer();
      if (request != Request::Insert) {
        ETCON.KVL08101 = id;
        headers.TryFetch(KVL08100::PKID_TMOVIMIENTO);
      }
      response = CallWithRequest(request, UpdateKVL08100);
      headers.Close();
    });
  }
  bool Finished() {
    // Polls every 10 ms, at most 6000 times, so a procedure that does not end makes this return
    // false after about a minute instead of hanging the test.
    for (int i = 0; i < 6000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  static void StoreHeader(ULONG id, const char* numbering = "Contable") {
    Access::KVL08100->ClearBuffer();
    ETCON.KVL08101 = id;
    ETCON.KVL08104 = "TR";
    ETCON.KVL08105 = numbering;
    ETCON.KVL08106 = 1;
    ASSERT_EQ(Access::KVL08100->TryInsert(), Level::Benign);
  }
  // The caller gives the line number, so gaps can be stored. All five account levels are set to
  // Cuenta, and the movement kind KVL08117 is left blank.
  static void StoreLine(ULONG id, USHORT number) {
    Access::KVL08110->ClearBuffer();
    DTCON.KVL08111 = id;
    DTCON.KVL08112 = number;
    DTCON.KVL08113 = "Cargo";
    DTCON.KVL08114 = "Ninguna";
    DTCON.KVL08118 = "Total";
    for (auto* level : {&DTCON.KVL081191, &DTCON.KVL081192, &DTCON.KVL081193, &DTCON.KVL081194, &DTCON.KVL081195})
      *level = "Cuenta";
    DTCON.KVL08122 = "Todos";
    DTCON.KVL08123 = "Todas";
    ASSERT_EQ(Access::KVL08110->TryInsert(), Level::Benign) << Access::KVL08110->GetErrorText();
  }
  // A control the window does not know also reads as not disabled. A false answer therefore means
  // enabled only for a control that is known to be there; the same holds for Hidden.
  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  bool Hidden(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->hidden;
  }
  // Looks a control up by its use, not by its name as Named does. The window has to be open; an
  // unknown control gives an empty list.
  std::vector<std::string> Items(const std::string& title, const std::string& control) {
    const std::optional<ui::WindowModel> m = server->Snapshot(title);
    for (const ui::Control& c : m->controls)
      if (const ui::Control* found = c.use == control ? &c : nullptr) return found->items;
    // A std::function because the search calls itself for the children, which a plain lambda
    // cannot do by its own name.
    std::function<const ui::Control*(const std::vector<ui::Control>&)> find = [&](const std::vector<ui::Control>& t) {
      for (const ui::Control& c : t) {
        if (c.use == control) return &c;
        if (const ui::Control* inner = find(c.children)) return inner;
      }
      // The cast gives this return the same type as the two above; with a bare nullptr the
      // lambda's return type could not be deduced.
      return static_cast<const ui::Control*>(nullptr);
    };
    const ui::Control* c = find(m->controls);
    return c ? c->items : std::vector<std::string>{};
  }
  // The message is copied before the answer, since answering closes the box. Confirmations need
  // "Yes" passed in; the default suits plain messages.
  ui::ShownMessage NextBox(const std::string& button = "OK") {
    ui::ShownMessage shown;
    EXPECT_TRUE(server->WaitDialog(std::chrono::seconds(30)));
    if (auto m = server->PendingMessage()) shown = *m;
    EXPECT_TRUE(server->Answer(button).ok);
    return shown;
  }

  // Atomic because the procedure's thread writes it while the test thread polls it. Negative means
  // still running, so real responses have to be zero or more.
  std::atomic<int> response{-1};
};

// Header, lines and parameter accounts are written by the header's save
// alone, in the forms the traffic journal run reads them.
TEST_F(TrafficDefinitionsTest, ANewDefinitionIsStoredWhole_AndOnlyByItsSave) {
  // Numeric supplier keys make the account form show the number entry that is typed into further
  // down.
  SupplierKeys("Numérica");
  Access::KVL00400->ClearBuffer();
  PRO.KVL00401 = 12;
  PRO.KVL00402 = "Refacciones del Norte";
  ASSERT_EQ(Access::KVL00400->TryInsert(), Level::Benign);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "LOC:TIPO"), "Liquidaciones");
  // With no definition stored yet, the first kind is proposed, and its id follows the name shown.
  EXPECT_EQ(Shown(kAdd, "ETCON:KVL08101"), "1001");
  EXPECT_TRUE(Disabled(kAdd, "ETCON:KVL08107")) << "automatic description";
  // One journal per day and one per movement exclude each other: checking this one shuts the
  // other. It also brings the day numberings into the list, so it comes before the choice of
  // Día+Concepto.
  KVL_OK(server->SetCheck(kAdd, "¿ Genera una Póliza por Día ?", true));
  EXPECT_TRUE(Disabled(kAdd, "¿ Pôliza por movimiento ?"));
  KVL_OK(server->PickEntry(kAdd, "ETCON:KVL08105", "Día+Concepto"));
  KVL_OK(server->Type(kAdd, "ETCON:KVL08104", "TR"));

  // Two lines: a settlement line chooses its kind, numbered in turn.
  for (const char* kind : {"Comisión", "Casetas"}) {
    // The line form has the same title as the definition form. From here to its Acepta, kAdd means
    // the line form, and Settle is used because waiting for that title would succeed on the window
    // already open.
    KVL_OK(server->Press(kAdd, "?AgregaPartida"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(Disabled(kAdd, "DTCON:KVL08117"));
    KVL_OK(server->PickEntry(kAdd, "DTCON:KVL08117", kind));
    // A kind chosen does not free the payment form; opened again, a
    // concept's line has one.
    EXPECT_TRUE(Disabled(kAdd, "DTCON:KVL08122"));
    EXPECT_TRUE(Disabled(kAdd, "DTCON:KVL08123"));
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->Settle());
  }
  ASSERT_EQ(server->RowCount(kAdd, "?Partidas"), 2);
  // The number is right-aligned in three places and Clip takes off only the trailing blanks, hence
  // the two leading ones.
  EXPECT_EQ(text::Clip(server->Cell(kAdd, "?Partidas", 2, 2).text), "  2");
  // Comisión is no concept, so its payment form stays shut; Casetas is one, so it opens. The
  // expense kind is shut for both.
  for (const auto& [row, paid] : std::vector<std::pair<int, bool>>{{1, false}, {2, true}}) {
    KVL_OK(server->PickRow(kAdd, "?Partidas", row));
    KVL_OK(server->Press(kAdd, "?ModificaPartida"));
    ASSERT_TRUE(server->WaitWindow(kChange));
    EXPECT_EQ(!Disabled(kChange, "DTCON:KVL08123"), paid) << row;
    EXPECT_TRUE(Disabled(kChange, "DTCON:KVL08122")) << row;
    // Left by Cancela, so that looking at a line does not change what the save is going to write.
    KVL_OK(server->Press(kChange, "&Cancela"));
    ASSERT_TRUE(server->Settle());
  }

  KVL_OK(server->PickTab(kAdd, "&2) Cuentas por Parámetro"));
  KVL_OK(server->Press(kAdd, "?AgregaParametro"));
  ASSERT_TRUE(server->Settle());
  // A new account starts as a supplier's. Of its two key entries only the numeric one shows,
  // following the setting stored at the top of the test.
  EXPECT_EQ(Shown(kAdd, "PTCON:KVL08122"), "Proveedor");
  EXPECT_FALSE(Hidden(kAdd, "PTCON:KVL08123"));
  EXPECT_TRUE(Hidden(kAdd, "PTCON:KVL08123A"));
  KVL_OK(server->Type(kAdd, "PTCON:KVL08123", "12"));
  EXPECT_EQ(Shown(kAdd, "LOC:DescripcionParametro"), "Refacciones del Norte");
  KVL_OK(server->Type(kAdd, "PTCON:KVL081241", "1100"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kAdd, "?Parametros"), 1);
  // The line and account forms have been accepted by now, but the definition form is still open:
  // its lines and account are held outside the tables.
  for (AccessRef t : {Access::KVL08100, Access::KVL08110, Access::KVL08120}) EXPECT_EQ(Count(t), 0) << t.table().label;

  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  const std::optional<trafjournals::Definition> d = trafjournals::ReadDefinition(1001);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->perDay, 1);
  EXPECT_EQ(d->consecutiveKind, "Día+Concepto");
  EXPECT_EQ(d->journalType, "TR");
  ASSERT_EQ(d->lines.size(), 2u);
  EXPECT_EQ(d->lines[0].movement, "Comisión");
  EXPECT_EQ(d->lines[1].movement, "Casetas");
  // These two were never chosen, as their controls were shut while the line was added; they are
  // stored with the values that leave nothing out.
  EXPECT_EQ(d->lines[1].expense, "Todos");
  EXPECT_EQ(d->lines[1].payment, "Todas");
  EXPECT_EQ(d->lines[1].sources[0], "Cuenta");
  // The account is found by its three key fields: definition, parameter kind and parameter number.
  // Clearing the buffer first keeps leftovers of earlier records out of the fetch.
  Access::KVL08120->ClearBuffer();
  PTCON.KVL08121 = 1001;
  PTCON.KVL08122 = "Proveedor";
  PTCON.KVL08123 = 12;
  ASSERT_EQ(Access::KVL08120->TryFetch(KVL08120::PKPARAMETROCUENTA), Level::Benign);
  EXPECT_EQ(PTCON.KVL081241, 1100u);
}

// Lines and accounts taken by a new definition's forms go with it when it
// is cancelled: nothing is left under the proposed kind.
TEST_F(TrafficDefinitionsTest, CancellingANewDefinitionLeavesNoLinesOrAccounts) {
  SupplierKeys("Numérica");
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Press(kAdd, "?AgregaPartida"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickEntry(kAdd, "DTCON:KVL08117", "Anticipos"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  // Accepting the line gave it only to the definition form. Cancelling that form asks for a
  // confirmation, and "Yes" drops the line along with the header.
  KVL_OK(server->Press(kAdd, "&Cancela"));
  NextBox("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  for (AccessRef t : {Access::KVL08100, Access::KVL08110, Access::KVL08120}) EXPECT_EQ(Count(t), 0) << t.table().label;
}

// A parameter account that cannot be written undoes the whole save: no
// header and no lines are left, and the form stays open.
TEST_F(TrafficDefinitionsTest, AFailedWriteLeavesNoPartOfTheDefinition) {
  SupplierKeys("Numérica");
  Access::KVL00400->ClearBuffer();
  PRO.KVL00401 = 12;
  PRO.KVL00402 = "Refacciones del Norte";
  ASSERT_EQ(Access::KVL00400->TryInsert(), Level::Benign);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Press(kAdd, "?AgregaPartida"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickEntry(kAdd, "DTCON:KVL08117", "Anticipos"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickTab(kAdd, "&2) Cuentas por Parámetro"));
  KVL_OK(server->Press(kAdd, "?AgregaParametro"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Type(kAdd, "PTCON:KVL08123", "12"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  // Only inserts into the account table are refused. Nothing hinders the header and the line by
  // themselves, so finding neither afterwards shows that the save is undone as one.
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE INSERT ON KVL08120 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // One message is required; the loop after it answers further ones until none appears for 300 ms,
  // so the test does not depend on how many there are.
  NextBox();
  while (server->WaitDialog(std::chrono::milliseconds(300))) NextBox();
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  for (AccessRef t : {Access::KVL08100, Access::KVL08110, Access::KVL08120}) EXPECT_EQ(Count(t), 0) << t.table().label;
  ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");
  // The same form saves again without anything being typed anew. One record in each table shows
  // that it kept the line and the account through the failure and writes them once.
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Count(Access::KVL08100), 1);
  EXPECT_EQ(Count(Access::KVL08110), 1);
  EXPECT_EQ(Count(Access::KVL08120), 1);
}

// The kinds already defined are not proposed again; with all of them the
// lowest concept without one is.
TEST_F(TrafficDefinitionsTest, TheProposalSkipsDefinedKinds) {
  // Ids 1001 to 1007 are the fixed kinds. With all of them taken the proposal moves on to the
  // concepts, 3 and 7 here, and takes 3.
  for (ULONG id = 1001; id <= 1007; ++id) StoreHeader(id);
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "LOC:TIPO"), "Hospedaje");
  EXPECT_EQ(Shown(kAdd, "ETCON:KVL08101"), "3");
  // A chosen kind gives its id.
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPO", "Casetas"));
  EXPECT_EQ(Shown(kAdd, "ETCON:KVL08101"), "7");
  // A kind already defined is refused by the key, the form stays open.
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPO", "Mantenimiento"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage box = NextBox();
  EXPECT_NE(box.text.find("Por Tipo de Movimiento"), std::string::npos) << box.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  // The confirmation is optional here, so it is answered only if it turns up within half a second.
  if (server->WaitDialog(std::chrono::milliseconds(500))) NextBox("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Count(Access::KVL08100), 7);
}

// The switches replace the numbering kinds offered and take the kind back
// to the stored one, whatever was picked meanwhile.
TEST_F(TrafficDefinitionsTest, TheSwitchesOfferTheirNumberingKinds) {
  // Mes+Concepto is not the first entry of its list. That tells a return to the stored numbering
  // apart from a fall back to Contable, the first one.
  StoreHeader(1005, "Mes+Concepto");
  Open(Request::Change, 1005);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_EQ(Shown(kChange, "LOC:TIPO"), "Mantenimiento");
  EXPECT_TRUE(Disabled(kChange, "LOC:TIPO"));
  EXPECT_EQ(Items(kChange, "ETCON:KVL08105"), (std::vector<std::string>{"Contable", "Concepo+Mes", "Mes+Concepto"}));
  KVL_OK(server->SetCheck(kChange, "¿ Pôliza por movimiento ?", true));
  EXPECT_EQ(Items(kChange, "ETCON:KVL08105"), (std::vector<std::string>{"Contable", "Folio"}));
  // Mes+Concepto is not offered per movement, so the first entry of the new list is shown instead.
  EXPECT_EQ(Shown(kChange, "ETCON:KVL08105"), "Contable");
  EXPECT_TRUE(Disabled(kChange, "¿ Genera una Póliza por Día ?"));
  KVL_OK(server->PickEntry(kChange, "ETCON:KVL08105", "Folio"));
  KVL_OK(server->SetCheck(kChange, "¿ Pôliza por movimiento ?", false));
  // Folio is not offered any more, yet the result is not Contable either: the value the record was
  // opened with comes back.
  EXPECT_EQ(Shown(kChange, "ETCON:KVL08105"), "Mes+Concepto");
  EXPECT_FALSE(Disabled(kChange, "¿ Genera una Póliza por Día ?"));
  // A description of its own is required once it is not automatic.
  KVL_OK(server->SetCheck(kChange, "¿ Descripción General Automática ?", false));
  EXPECT_FALSE(Disabled(kChange, "ETCON:KVL08107"));
  // The description is still empty, so this Acepta must not close the form.
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kChange));
  KVL_OK(server->Type(kChange, "ETCON:KVL08107", "Mantenimiento de unidades"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  const std::optional<trafjournals::Definition> d = trafjournals::ReadDefinition(1005);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->consecutiveKind, "Mes+Concepto");
  EXPECT_EQ(d->description, "Mantenimiento de unidades");
}

// A maintenance line: its kind fixed, the expense kind chosen, the payment
// form free only for an expense that is not internal; the level rules.
TEST_F(TrafficDefinitionsTest, AMaintenanceLineChoosesItsExpenseKind) {
  StoreHeader(1005);
  StoreLine(1005, 1);
  StoreLine(1005, 2);
  // The gap after 2 matters: the next line has to be 6, one past the highest number, where
  // counting the three lines would give 4.
  StoreLine(1005, 5);
  Open(Request::Change, 1005);
  ASSERT_TRUE(server->WaitWindow(kChange));
  ASSERT_EQ(server->RowCount(kChange, "?Partidas"), 3);
  KVL_OK(server->Press(kChange, "?AgregaPartida"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "Partida:"), "6");
  EXPECT_EQ(Shown(kAdd, "DTCON:KVL08117"), "Mantenimiento");
  EXPECT_TRUE(Disabled(kAdd, "DTCON:KVL08117"));
  EXPECT_FALSE(Disabled(kAdd, "DTCON:KVL08122"));
  EXPECT_TRUE(Disabled(kAdd, "DTCON:KVL08123"));
  KVL_OK(server->PickEntry(kAdd, "DTCON:KVL08122", "Externo"));
  EXPECT_FALSE(Disabled(kAdd, "DTCON:KVL08123"));
  // Crédito is chosen so that the return to Interno has something to reset: the payment form must
  // be shut and also go back to Todas.
  KVL_OK(server->PickEntry(kAdd, "DTCON:KVL08123", "Crédito"));
  KVL_OK(server->PickEntry(kAdd, "DTCON:KVL08122", "Interno"));
  EXPECT_TRUE(Disabled(kAdd, "DTCON:KVL08123"));
  EXPECT_EQ(Shown(kAdd, "DTCON:KVL08123"), "Todas");
  // Level two looked up by the driver: no fixed segment to type.
  EXPECT_TRUE(Disabled(kAdd, "DTCON:KVL081212"));
  KVL_OK(server->PickEntry(kAdd, "DTCON:KVL081192", "Operador"));
  EXPECT_FALSE(Disabled(kAdd, "DTCON:KVL081212"));
  EXPECT_TRUE(Disabled(kAdd, "DTCON:KVL081202"));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  const std::optional<trafjournals::Definition> d = trafjournals::ReadDefinition(1005);
  ASSERT_TRUE(d);
  // Three stored lines and the new one. Numbered 6 after 1, 2 and 5, it is the last, at index 3;
  // sources[1] is its second account level.
  ASSERT_EQ(d->lines.size(), 4u);
  EXPECT_EQ(d->lines[3].expense, "Interno");
  EXPECT_EQ(d->lines[3].payment, "Todas");
  EXPECT_EQ(d->lines[3].sources[1], "Operador");
}

// The supplier settings decide the key entry of a supplier account and the
// "Prov." column; other kinds key by number.
TEST_F(TrafficDefinitionsTest, TheSupplierSettingsChooseTheKeyShown) {
  std::atomic<int> drivers{0};
  // Takes the place of the drivers' list, which would otherwise wait for a user. It counts its
  // calls and answers as if closed without a choice.
  ScopedProcedure list("BrowseKVL03600", [&] {
    ++drivers;
    GLOBALRESPONSE = Response::Cancelled;
  });
  for (const char* keys : {"Numérica", "Alfanumérica"}) {
    SCOPED_TRACE(keys);
    // Set goes back to the start on each round, because the record just read is deleted. The loop
    // ends when no settings are left, ready for the next kind of key.
    while (Access::KVL06000->Set() == Level::Benign && Access::KVL06000->TryNext() == Level::Benign)
      ASSERT_EQ(Access::KVL06000->TryDelete(), Level::Benign);
    SupplierKeys(keys);
    const bool alpha = std::string(keys) != "Numérica";
    Open(Request::Insert);
    ASSERT_TRUE(server->WaitWindow(kAdd));
    const std::optional<ui::WindowModel> m = server->Snapshot(kAdd);
    const ui::Control* accounts = Named(m->controls, "?Parametros");
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts->columns[3].header, "Prov.");
    // The column index counts from 0, so this is the fourth one. It shows only with alphanumeric
    // keys.
    EXPECT_EQ(accounts->columns[3].hidden, !alpha);
    KVL_OK(server->PickTab(kAdd, "&2) Cuentas por Parámetro"));
    KVL_OK(server->Press(kAdd, "?AgregaParametro"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Hidden(kAdd, "PTCON:KVL08123A"), !alpha);
    EXPECT_EQ(Hidden(kAdd, "PTCON:KVL08123"), alpha);
    // The count runs on through both rounds of the loop, so the check compares it with its value
    // just before the choice.
    const int before = drivers;
    KVL_OK(server->PickEntry(kAdd, "PTCON:KVL08122", "Operador"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(Hidden(kAdd, "PTCON:KVL08123"));
    EXPECT_TRUE(Hidden(kAdd, "PTCON:KVL08123A"));
    EXPECT_EQ(drivers, before + 1) << "no driver 0: the drivers' list opens";
    KVL_OK(server->Press(kAdd, "&Cancela"));
    NextBox("Yes");
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kAdd, "&Cancela"));
    if (server->WaitDialog(std::chrono::milliseconds(500))) NextBox("Yes");
    ASSERT_TRUE(Finished());
  }
}

// A definition with lines is not deleted; once they are gone it is.
TEST_F(TrafficDefinitionsTest, ADefinitionWithLinesIsNotDeleted) {
  StoreHeader(1004);
  StoreLine(1004, 1);
  Open(Request::Delete, 1004);
  ui::ShownMessage box = NextBox("Yes");
  // The refusal names the table that holds the lines. If the first box was only the confirmation,
  // the refusal is the next one.
  if (box.text.find("KVL08110") == std::string::npos) box = NextBox();
  EXPECT_NE(box.text.find("KVL08110"), std::string::npos) << box.text;
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Count(Access::KVL08100), 1);
  // TryDelete removes the record last read, so the single line is read first. With it gone the
  // same deletion must succeed.
  ASSERT_EQ(Access::KVL08110->Set() == Level::Benign && Access::KVL08110->TryNext() == Level::Benign, true);
  ASSERT_EQ(Access::KVL08110->TryDelete(), Level::Benign);
  Open(Request::Delete, 1004);
  NextBox("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Count(Access::KVL08100), 0);
}

// The window adds the sales settings it needs, and lists the lines of the
// highlighted definition only; a concept deleted since shows no name.
TEST_F(TrafficDefinitionsTest, TheWindowListsTheLinesOfTheHighlightedDefinition) {
  StoreHeader(5);  // no concept 5
  StoreHeader(1001);
  StoreLine(1001, 1);
  StoreLine(1001, 2);
  StoreHeader(1005);
  StoreLine(1005, 1);
  ASSERT_EQ(Count(Access::KVL02000), 0);
  // Open is not used for this window, so response is reset by hand before the thread starts.
  response = -1;
  ui::START([this] { response = CallWithRequest(Request::Change, UpdateKVL22000); });
  ASSERT_TRUE(server->WaitWindow(kWindow));
  ASSERT_EQ(Count(Access::KVL02000), 1);
  ASSERT_TRUE(Access::KVL02000->Set() == Level::Benign && Access::KVL02000->TryNext() == Level::Benign);
  EXPECT_EQ(CVTA.KVL02016.Clip(), "Porcentaje");
  EXPECT_EQ(CVTA.KVL02018, 1);
  EXPECT_EQ(CVTA.KVL02019, 1);
  EXPECT_EQ(CVTA.KVL02020.ToString(), "4.00");

  // The rows follow the ids: 5, 1001, 1005. Row 1 has no name, as only concepts 3 and 7 are
  // stored.
  ASSERT_EQ(server->RowCount(kWindow, "?Browse:1"), 3);
  EXPECT_EQ(text::Clip(server->Cell(kWindow, "?Browse:1", 1, 3).text), "");
  EXPECT_EQ(text::Clip(server->Cell(kWindow, "?Browse:1", 2, 3).text), "Liquidaciones");
  // Each step expects a different number of lines from the one before, so a list that did not
  // follow the highlight would fail. Definition 5, without lines, comes last and must empty it.
  const struct {
    int row, lines;
  } cases[] = {{2, 2}, {3, 1}, {1, 0}};
  for (const auto& c : cases) {
    KVL_OK(server->PickRow(kWindow, "?Browse:1", c.row));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(kWindow, "?Browse:2"), c.lines) << c.row;
  }
  KVL_OK(server->Press(kWindow, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
}

}  // namespace
}  // namespace kvl::test
