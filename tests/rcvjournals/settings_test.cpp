// The receivables settings: the rules of the record as a table, the form
// (the record made on first opening, the key kind locked once clients
// exist, the rules as the user changes the switches, the range checks,
// movement types of the wrong nature refused), the capture date window and
// the library's About entry.
#include <gtest/gtest.h>

#include <chrono>

#include "receivables/kvlcar.h"
#include "receivables/settings/settings.h"
#include "receivables/settings/settings_rules.h"
#include "rcvjournals/rcvjournals_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/thread.h"
#include "support/outcome.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "runtime/abc/files/fetch.h"

namespace kvl::test::settings_test {
namespace {

namespace rs = rcvsettings;

// The server finds a window by its title, so these must match the titles exactly.
const std::string kForm = "Parámetros del Sistema", kDate = "Fecha de Captura";

TEST(ReceivableSettingsRules, WhatEachSwitchEnablesRequiresAndClears) {
  struct Key {
    const char* kind;
    BYTE suggest;
    ULONG last;
    bool suggestOn, lastOn;
    BYTE suggestAfter;
    ULONG lastAfter;
  };
  // The key rule is a chain: the proposal needs a numeric key, and the last key needs the
  // proposal. Trailing blanks don't matter, since a fixed-length field returns them. A blank kind
  // acts like "Alfanumérica" and clears both values.
  for (const Key& c : {Key{"Numérica", 1, 40, true, true, 1, 40}, Key{"Numérica  ", 0, 40, true, false, 0, 0},
                       Key{"Alfanumérica", 1, 40, false, false, 0, 0}, Key{"", 1, 40, false, false, 0, 0}}) {
    SCOPED_TRACE(std::string(c.kind) + std::to_string(c.suggest));
    BYTE suggest = c.suggest;
    ULONG last = c.last;
    // The rule changes its arguments in place as well as returning what to enable, so it gets
    // copies and the case keeps its inputs.
    const rs::KeyLocks l = rs::ApplyKeyRule(c.kind, suggest, last);
    EXPECT_EQ(l.suggestEnabled, c.suggestOn);
    EXPECT_EQ(l.lastEnabled, c.lastOn);
    EXPECT_EQ(suggest, c.suggestAfter);
    EXPECT_EQ(last, c.lastAfter);
  }
  struct Dollar {
    BYTE dollars, exchange;
    bool exchangeOn, typesOn;
    BYTE exchangeAfter;
    ULONG typesAfter;
  };
  // Exchange differences need dollars, and their two types need both switches. The third case
  // shows the cascade: with dollars off, an exchange switch of 1 is turned to 0 and both types go
  // from 7 to 0.
  for (const Dollar& c : {Dollar{1, 1, true, true, 1, 7}, Dollar{1, 0, true, false, 0, 0},
                          Dollar{0, 1, false, false, 0, 0}, Dollar{0, 0, false, false, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.dollars) + std::to_string(c.exchange));
    BYTE exchange = c.exchange;
    ULONG loss = 7, gain = 7;
    const rs::DollarLocks l = rs::ApplyDollarRule(c.dollars, exchange, loss, gain);
    EXPECT_EQ(l.exchangeEnabled, c.exchangeOn);
    EXPECT_EQ(l.typesEnabled, c.typesOn);
    EXPECT_EQ(exchange, c.exchangeAfter);
    EXPECT_EQ(loss, c.typesAfter);
    EXPECT_EQ(gain, c.typesAfter);
  }
  for (const BYTE handled : {BYTE{0}, BYTE{1}}) {
    ULONG a = 3, b = 4, c = 5;
    EXPECT_EQ(rs::ApplyAdvanceRule(handled, a, b, c), handled != 0);
    // The three types are kept together, 3 + 4 + 5 = 12, or cleared together.
    EXPECT_EQ(a + b + c, handled ? 12u : 0u);
  }
}

// The form runs on its own thread while the test drives it through the server. A typical test
// calls Open, works the controls, presses a button, calls Closed and then reads the saved record
// with Stored.
class SettingsFormTest : public ReceivableJournalsTest {
 protected:
  // The added types match the three advance entries: 3 is a parent credit, 4 a child charge and 5
  // a child credit. Type 4 therefore also serves as a wrong choice for the first entry.
  void SetUp() override {
    ReceivableJournalsTest::SetUp();
    Type(3, "Anticipo", "Crédito", 1);
    Type(4, "Aplicación", "Cargo", 0);
    Type(5, "Crédito Anticipo", "Crédito", 0);
  }
  void Open() {
    ui::START(UpdateKVL01000);
    ASSERT_TRUE(server->WaitWindow(kForm));
    // The window can exist before its opening work is finished; settling first keeps later checks
    // from reading a half-prepared form.
    ASSERT_TRUE(server->Settle());
  }
  // Call this before checking what the form saved or set on closing, because its thread may still
  // be writing after the button press returns.
  void Closed() { ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10))); }
  // A control that isn't found reads as a default state.
  ui::ControlState State(const std::string& control) {
    const std::optional<ui::ControlState> s = server->State(kForm, control);
    return s ? *s : ui::ControlState{};
  }
  std::string Value(const std::string& control) { return Shown(kForm, control); }
  // The buffer is cleared and the first record read again from the start of the table, so the
  // checks on CCAR that follow see stored values and not what was left in memory.
  bool Stored() {
    FileManager& f = *Access::KVL01000;
    f.ClearBuffer();
    return f.Set() == Level::Benign && f.TryNext() == Level::Benign;
  }
};

TEST_F(SettingsFormTest, AnEmptyTableGetsItsFirstRecordAndTheFormFollowsItsRules) {
  Open();
  // The form is still open here: the first record is written on opening, not when the user
  // accepts.
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Count(Access::KVL01000), 1);
  EXPECT_EQ(std::string(CCAR.KVL01001.Clip()), "Numérica");
  EXPECT_EQ(CCAR.KVL01002, 1);
  EXPECT_EQ(std::to_string(CCAR.KVL01004) + "/" + std::to_string(CCAR.KVL01005) + "/" +
                std::to_string(CCAR.KVL01006) + " " + std::to_string(CCAR.KVL01007) + "/" +
                std::to_string(CCAR.KVL01008) + "/" + std::to_string(CCAR.KVL01009),
            "30/60/90 7/14/21");
  EXPECT_EQ(std::string(CCAR.KVL01021.Clip()), "Clientes");
  EXPECT_FALSE(State("CCAR:KVL01001").disabled) << "no client on file";
  EXPECT_FALSE(State("CCAR:KVL01003").disabled);
  // Advances and dollars start off: their types cleared and disabled.
  for (const char* c : {"CCAR:KVL01014", "CCAR:KVL01015", "CCAR:KVL01016", "CCAR:KVL01019", "CCAR:KVL01020",
                        "CCAR:KVL01018"})
    EXPECT_TRUE(State(c).disabled) << c;

  // Choosing the other kind and coming back doesn't restore the proposal. The last key stays
  // disabled because it depends on that proposal.
  KVL_OK(server->PickEntry(kForm, "CCAR:KVL01001", "Alfanumérica"));
  EXPECT_TRUE(State("CCAR:KVL01002").disabled);
  EXPECT_TRUE(State("CCAR:KVL01003").disabled);
  KVL_OK(server->PickEntry(kForm, "CCAR:KVL01001", "Numérica"));
  EXPECT_FALSE(State("CCAR:KVL01002").disabled);
  EXPECT_FALSE(State("CCAR:KVL01002").checked) << "the proposal was cleared";
  EXPECT_TRUE(State("CCAR:KVL01003").disabled);

  // Advances on: the three types open and required, each by its nature.
  KVL_OK(server->SetCheck(kForm, "¿ Manejo de Anticipos?", true));
  EXPECT_FALSE(State("CCAR:KVL01014").disabled);
  EXPECT_TRUE(State("CCAR:KVL01014").required);
  {
    // The search button asks with no type: told, and the type chosen in the
    // list is taken with its name.
    ScopedProcedure picker("BrowseKVL01700", [] {
      Fetch(KVL01700::PKID_TIPOMOVIMIENTO, {3});
      GLOBALRESPONSE = Response::Completed;
    });
    KVL_OK(server->Press(kForm, "?BuscaAnticipo"));
    EXPECT_EQ(Box().text, "Seleccione un tipo de movimiento Crédito Padre");
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Value("CCAR:KVL01014"), "3");
    EXPECT_EQ(Value("LOC:TXTANTICIPO"), "Anticipo");
  }
  {
    // A child type as the advance: told, the list opens, cancelled gives 0.
    ProcedureDouble picker("BrowseKVL01700");
    // Type 4 exists but is a child charge, so existence isn't enough. The double chooses nothing,
    // and the refused number must not stay in the entry.
    KVL_OK(server->Type(kForm, "CCAR:KVL01014", "4"));
    const ui::ShownMessage told = Box();
    EXPECT_EQ(told.text, "Seleccione un tipo de movimiento Crédito Padre");
    ASSERT_TRUE(server->Settle());
    // The wrong number opens the list once; a second request would mean that the check ran again
    // on the emptied entry.
    EXPECT_EQ(picker.Requests().size(), 1u);
    EXPECT_EQ(Value("CCAR:KVL01014"), "");
    EXPECT_EQ(Value("LOC:TXTANTICIPO"), "");
  }
  // Now the three entries get types of the right nature, so the later clearing has something to
  // clear.
  KVL_OK(server->Type(kForm, "CCAR:KVL01014", "3"));
  KVL_OK(server->Type(kForm, "CCAR:KVL01015", "4"));
  KVL_OK(server->Type(kForm, "CCAR:KVL01016", "5"));
  EXPECT_EQ(Value("LOC:TXTCREDITO"), "Crédito Anticipo");
  // Off again: the types and their names cleared.
  KVL_OK(server->SetCheck(kForm, "¿ Manejo de Anticipos?", false));
  // The name beside an entry isn't part of the record, so it has to be cleared along with the
  // number.
  EXPECT_EQ(Value("LOC:TXTAPLICA"), "");
  EXPECT_TRUE(State("CCAR:KVL01015").disabled);
  EXPECT_FALSE(State("CCAR:KVL01015").required);

  // Dollars off also turns exchange differences off.
  KVL_OK(server->SetCheck(kForm, "¿ Manejo de Movimientos en Dólares ?", true));
  KVL_OK(server->SetCheck(kForm, "¿ Genera Utilidad o Pérdida Cambiaria ?", true));
  EXPECT_TRUE(State("CCAR:KVL01019").required);
  // A type is entered before dollars go off, so that the empty value afterwards proves the cascade
  // through the exchange switch.
  KVL_OK(server->Type(kForm, "CCAR:KVL01019", "5"));
  KVL_OK(server->SetCheck(kForm, "¿ Manejo de Movimientos en Dólares ?", false));
  EXPECT_FALSE(State("CCAR:KVL01018").checked);
  EXPECT_TRUE(State("CCAR:KVL01018").disabled);
  EXPECT_EQ(Value("CCAR:KVL01019"), "");

  // The brackets take 0 .. 999, the late interest 0 .. 99.99: more is
  // refused with a message and the entry keeps the focus.
  for (const auto& [control, typed] : std::vector<std::pair<const char*, const char*>>{
           {"CCAR:KVL01006", "1000"}, {"CCAR:KVL01007", "1000"}, {"CCAR:KVL01010", "100"}}) {
    SCOPED_TRACE(control);
    KVL_OK(server->Type(kForm, control, typed));
    // The message must be there before it is answered; otherwise the press of OK would have
    // nothing to act on.
    ASSERT_TRUE(server->PendingMessage());
    KVL_OK(server->Answer("OK"));
    EXPECT_TRUE(server->HasFocus(kForm, control));
  }
  // The upper limit itself is accepted: 99.99 passes where 100 was refused, and 999 passes below
  // where 1000 was.
  KVL_OK(server->Type(kForm, "CCAR:KVL01010", "99.99"));
  EXPECT_FALSE(server->PendingMessage());
  // The refused values are still in the entries, so valid ones have to be typed before the form
  // can be accepted.
  KVL_OK(server->Type(kForm, "CCAR:KVL01007", "7"));
  KVL_OK(server->Type(kForm, "CCAR:KVL01006", "999"));
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->Type(kForm, "CCAR:KVL01022", "15/03/2019"));
  const LONG capture = GLO.CARFECHA;
  KVL_OK(server->Press(kForm, "&Acepta"));
  Closed();
  ASSERT_TRUE(Stored());
  EXPECT_EQ(CCAR.KVL01006, 999u);
  EXPECT_EQ(CCAR.KVL01007, 7u);
  EXPECT_EQ(CCAR.KVL01010.ToString(), "99.99");
  EXPECT_EQ(CCAR.KVL01013, 0);
  // The types cleared on screen must reach the table as 0, together with their switches.
  EXPECT_EQ(CCAR.KVL01015, 0u);
  EXPECT_EQ(CCAR.KVL01017, 0);
  EXPECT_EQ(CCAR.KVL01019, 0u);
  EXPECT_EQ(CCAR.KVL01022, Mar(15));
  EXPECT_EQ(GLO.CARFECHA, capture) << "the running program keeps its date";
  // Accepting updates the record made on opening and adds no second one.
  EXPECT_EQ(Count(Access::KVL01000), 1);
}

TEST_F(SettingsFormTest, ARecordThatCannotBeMadeIsToldAndTheFormDoesNotOpen) {
  // The trigger makes the database refuse the insert, which is the write that opening on an empty
  // table depends on.
  ExecOwn("CREATE TRIGGER refused BEFORE INSERT ON KVL01000 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  ui::START(UpdateKVL01000);
  const ui::ShownMessage told = Box();
  EXPECT_EQ(told.text, "Parámetros del sistema no actualizados . . . ");
  EXPECT_EQ(told.caption, "A V I S O ");
  // The procedure has to end by itself after the message, since there is no window to close.
  Closed();
  EXPECT_FALSE(server->IsOpen(kForm));
  EXPECT_EQ(Count(Access::KVL01000), 0);
}

TEST_F(SettingsFormTest, WithClientsOnFileTheKeyKindStays) {
  Store(Access::KVL00100, [] {
    CTE.KVL00101 = 1;
    CTE.KVL00102 = "Cliente Uno";
  });
  const KVL01000 stored = [] {
    // Advances are on but just the first of the three types is filled, which leaves the other two
    // at 0 for the check on accepting.
    KVL01000 r = rs::PrimedSettings();
    r.KVL01013 = 1;
    r.KVL01014 = 3;
    return r;
  }();
  Store(Access::KVL01000, [&] { CCAR = stored; });
  Open();
  // One stored client is enough to lock the kind.
  EXPECT_TRUE(State("CCAR:KVL01001").disabled);
  // The name was not stored; the form looked it up from type 3 on opening.
  EXPECT_EQ(Value("LOC:TXTANTICIPO"), "Anticipo");
  EXPECT_TRUE(State("CCAR:KVL01015").required);
  // The advance types left at 0 keep the form open on the first of them.
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kForm));
  // The first type is valid, so the focus goes to the second, the first that is required and still
  // 0.
  EXPECT_TRUE(server->HasFocus(kForm, "CCAR:KVL01015"));
  KVL_OK(server->Press(kForm, "&Cancela"));
  // Cancelling may ask for confirmation; the answer is given just when a question is waiting, and
  // the form closes either way.
  if (server->PendingMessage()) Box("Yes");
  Closed();
}

TEST_F(SettingsFormTest, TheCaptureDateWindow) {
  // The window updates an existing settings record, so one is stored first.
  Store(Access::KVL01000, [] { CCAR = rs::PrimedSettings(); });
  GLO.CARFECHA = Mar(1);
  ui::START(ActualizaFecha);
  ASSERT_TRUE(server->WaitWindow(kDate));
  EXPECT_EQ(Shown(kDate, "Fecha de Captura:"), "01/03/2019");
  // Accepted empty: the entry keeps the focus.
  KVL_OK(server->Type(kDate, "Fecha de Captura:", ""));
  KVL_OK(server->Press(kDate, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  // The window is still open after this, so the next date can be typed without starting it again.
  EXPECT_TRUE(server->HasFocus(kDate, "Fecha de Captura:"));
  KVL_OK(server->Type(kDate, "Fecha de Captura:", "20/03/2019"));
  KVL_OK(server->Press(kDate, "&Acepta"));
  Closed();
  // Unlike the settings form, this window changes the date of the running program as well as the
  // record.
  EXPECT_EQ(GLO.CARFECHA, Mar(20));
  ASSERT_TRUE(Stored());
  EXPECT_EQ(CCAR.KVL01022, Mar(20));

  // A write that fails is told; the record keeps its date, the program takes the new one.
  ExecOwn("CREATE TRIGGER refused BEFORE UPDATE ON KVL01000 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  // The trigger now blocks updates, so the two places can be told apart: the program moves to the
  // 25th while the record stays at the 20th.
  ui::START(ActualizaFecha);
  ASSERT_TRUE(server->WaitWindow(kDate));
  KVL_OK(server->Type(kDate, "Fecha de Captura:", "25/03/2019"));
  KVL_OK(server->Press(kDate, "&Acepta"));
  const ui::ShownMessage failed = Box();
  EXPECT_EQ(failed.text, "No se pudo actualizar fecha de captura . . . ");
  EXPECT_EQ(failed.caption, "AVISO");
  Closed();
  EXPECT_EQ(GLO.CARFECHA, Mar(25));
  ASSERT_TRUE(Stored());
  EXPECT_EQ(CCAR.KVL01022, Mar(20));
  // Without the trigger a write would succeed again, so the unchanged date below is due to the
  // cancel.
  ExecOwn("DROP TRIGGER refused");

  // Cancelled: nothing changes.
  ui::START(ActualizaFecha);
  ASSERT_TRUE(server->WaitWindow(kDate));
  KVL_OK(server->Type(kDate, "Fecha de Captura:", "28/03/2019"));
  KVL_OK(server->Press(kDate, "&Cancela"));
  Closed();
  EXPECT_EQ(GLO.CARFECHA, Mar(25));
}

TEST_F(SettingsFormTest, TheAboutEntryGivesTheVersionAndClearsTheType) {
  // Both globals start with other values so that the call has to change them.
  GLO.VERSION = 0;
  GLO.TIPO = "Otro";
  AcercaDeKvlCar();
  EXPECT_EQ(GLO.VERSION, 6);
  EXPECT_TRUE(GLO.TIPO.Blank());
  // Menus and START-like callers can reach a procedure by name just if it is registered, so both
  // names are looked up.
  EXPECT_TRUE(ui::FindProcedure("UpdateKVL01000"));
  EXPECT_TRUE(ui::FindProcedure("ActualizaFecha"));
}

}  // namespace
}  // namespace kvl::test
