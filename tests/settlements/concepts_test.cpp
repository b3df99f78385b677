// The settlement concepts' windows driven as a user: the form's field rules
// (payables type ranges, the charge type a cash concept needs, the limit
// kind), the description locator, the report, the picker's permission and a
// concept in use that stays.
#include <gtest/gtest.h>

#include "runtime/abc/browse/browse.h"
#include "tables/driver_catalogs.h"
#include "tables/trip_movements.h"
#include "tests/smallcatalogs/small_catalogs.h"
#include "traffic/settlements/settlement_concepts.h"

namespace kvl::test::concepts_test {
namespace {

// Drives the concept list and its add, change and view forms by window title and control caption,
// then compares what is shown, printed or stored. A test seeds its records first, starts the
// window on a thread of its own, and after each action waits for the window or for the server to
// settle before it reads anything. These two titles are the keys for finding the windows, so they
// must match the captions exactly. The payables type ranges are also checked directly, without a
// window.
const std::string kConcepts = "Conceptos de Liquidación", kAdd = "Agrega Concepto de Liquidación";

class ConceptsTest : public SmallCatalogTest {
 protected:
  // Always stores a cash charge and sets no payables types or commission flag, so a test that
  // needs those writes the record itself.
  void StoreConcept(ULONG id, const char* name, BYTE voucher = 0, const char* limit = "0", const char* kind = "") {
    Store(Access::KVL03800, [&] {
      CLIQ.KVL03801 = id;
      CLIQ.KVL03802 = name;
      CLIQ.KVL03803 = "Cargo";
      CLIQ.KVL03804 = voucher;
      CLIQ.KVL03805 = Decimal<11, 2>(std::string_view(limit));
      CLIQ.KVL03806 = kind;
      CLIQ.KVL03808 = "Contado";
    });
  }
  // A control for which the server returns no state counts as not disabled.
  bool Disabled(const std::string& control) {
    const auto s = server->State(kAdd, control);
    return s && s->disabled;
  }
  // Leaves the empty add form open above the list. A failed ASSERT ends this helper alone, and the
  // calling test carries on.
  void OpenAdd() {
    ui::START(BrowseKVL03800);
    ASSERT_TRUE(server->WaitWindow(kConcepts));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kConcepts, "&Agrega"));
    ASSERT_TRUE(server->WaitWindow(kAdd));
    ASSERT_TRUE(server->Settle());
  }
  // A payables type typed and refused: the notice, the value kept, the focus back.
  void Refused(const std::string& control, const std::string& value, const std::string& text) {
    SCOPED_TRACE(control + " " + value);
    KVL_OK(server->Type(kAdd, control, value));
    // The notice is taken before settling, because the form goes on only once its message is
    // answered; focus and value are read after that.
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "A V I S O");
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->HasFocus(kAdd, control));
    EXPECT_EQ(Shown(kAdd, control), value);
  }
  // The check for a pending message comes after Settle, so the field's validation has had its
  // chance to complain.
  void Accepted(const std::string& control, const std::string& value) {
    SCOPED_TRACE(control + " " + value);
    KVL_OK(server->Type(kAdd, control, value));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage().has_value());
  }
};

// An empty text from the rule functions means accepted. Zero stands for no type and passes both; 1
// to 500 are credit types and 501 upwards charge types, so the cases sit on each side of the
// 500/501 boundary.
TEST(ConceptRules, PayablesTypeRanges) {
  const struct {
    ULONG type;
    bool creditRefused, chargeRefused;
  } cases[] = {{0, false, false}, {1, false, true}, {500, false, true}, {501, true, false}, {900, true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(!settlements::CreditTypeRefusal(c.type).empty(), c.creditRefused) << c.type;
    EXPECT_EQ(!settlements::ChargeTypeRefusal(c.type).empty(), c.chargeRefused) << c.type;
  }
}

// A new concept is a charge paid in cash with no limit; the limit gives the
// kind, the payables types keep their ranges, a cash concept with a credit
// type needs its charge type, and one bought on credit has none.
TEST_F(ConceptsTest, TheFormsFieldRules) {
  OpenAdd();
  // The table is empty at this point, so the first identifier offered is 1.
  EXPECT_EQ(Shown(kAdd, "Identificador:"), "1");
  EXPECT_EQ(Shown(kAdd, "Tipo de Concepto:"), "Cargo");
  EXPECT_EQ(Shown(kAdd, "Forma de Pago:"), "Contado");
  // Both depend on another field: the limit kind on a limit other than zero, the taxes box on the
  // commission box.
  EXPECT_TRUE(Disabled("Tipo de Limite:"));
  EXPECT_TRUE(Disabled("¿ Incluye Impuestos ?"));
  KVL_OK(server->Type(kAdd, "Descripción:", "Casetas"));

  // A limit other than zero enables the kind, fills in "Por Viaje" and moves the focus there.
  KVL_OK(server->Type(kAdd, "Limite Autorizado:", "250.00"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Disabled("Tipo de Limite:"));
  EXPECT_EQ(Shown(kAdd, "Tipo de Limite:"), "Por Viaje");
  EXPECT_TRUE(server->HasFocus(kAdd, "Tipo de Limite:"));
  // Choosing something other than the default first shows that a zero limit also wipes a kind the
  // user picked.
  KVL_OK(server->PickEntry(kAdd, "Tipo de Limite:", "Por Día"));
  KVL_OK(server->Type(kAdd, "Limite Autorizado:", "0"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Disabled("Tipo de Limite:"));
  EXPECT_EQ(Shown(kAdd, "Tipo de Limite:"), "");

  // The refused 501 stays in the field, so the next line types over it rather than starting from
  // an empty entry.
  Refused("Crédito a Proveedores:", "501", "El concepto de crédito debe ser menor a 500 ...");
  Accepted("Crédito a Proveedores:", "500");
  Refused("Cargo a Proveedores:", "500", "El concepto de cargo debe ser mayor a 500 ...");
  Accepted("Cargo a Proveedores:", "501");
  // Going back to zero also sets up the later step, where the charge type has to be missing.
  Accepted("Cargo a Proveedores:", "0");

  KVL_OK(server->SetCheck(kAdd, "¿ Afecta Comisión ?", true));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(Disabled("¿ Incluye Impuestos ?"));
  // Taxes are ticked once, here. The commission box is then cleared and ticked again, and the
  // stored row still ends in 11, so the tick outlives the time its box is disabled.
  KVL_OK(server->SetCheck(kAdd, "¿ Incluye Impuestos ?", true));
  KVL_OK(server->SetCheck(kAdd, "¿ Afecta Comisión ?", false));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Disabled("¿ Incluye Impuestos ?"));
  KVL_OK(server->SetCheck(kAdd, "¿ Afecta Comisión ?", true));

  // Cash, a credit type and no charge type: not completed.
  Accepted("Crédito a Proveedores:", "10");
  // Credit type 10 with charge type 0 on a cash concept keeps the form open and sends the focus to
  // the field still to be filled.
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, "Cargo a Proveedores:"));
  // Bought on credit: no charge type to give.
  KVL_OK(server->PickEntry(kAdd, "Forma de Pago:", "Crédito"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(Disabled("Cargo a Proveedores:"));
  // The same values that were held back a moment ago now go through, since the payment form is the
  // one thing that changed.
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitWindow(kConcepts));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen(kAdd));
  // One text per stored row makes any wrong field visible in the failure. In the expected row 0.00
  // is the cleared limit, [] its empty kind, 10 the credit type, 0 the charge type, and 11 the two
  // flags printed without a space.
  EXPECT_EQ(Rows<std::string>(Access::KVL03800, KVL03800::PKID_CONCEPTO,
                              [] {
                                return std::to_string(CLIQ.KVL03801) + " " + std::string(text::Clip(CLIQ.KVL03802.View())) +
                                       " " + std::string(text::Clip(CLIQ.KVL03803.View())) + " " +
                                       std::string(text::Clip(CLIQ.KVL03808.View())) + " " +
                                       CLIQ.KVL03805.ToString() + " [" + std::string(text::Clip(CLIQ.KVL03806.View())) +
                                       "] " + std::to_string(CLIQ.KVL03809) + " " + std::to_string(CLIQ.KVL03810) + " " +
                                       std::to_string(CLIQ.KVL03811) + std::to_string(CLIQ.KVL03812);
                              }),
            (std::vector<std::string>{"1 Casetas Cargo Crédito 0.00 [] 10 0 11"}));
  Finish(kConcepts);
}

// Opened on a stored concept the form shows its rules as the record
// stands; viewed, nothing can be changed.
TEST_F(ConceptsTest, ChangeAndViewOpenAsTheRecordStands) {
  StoreConcept(1, "Diesel", 1, "300.00", "Por Día");
  // Written directly because StoreConcept fixes the payment at "Contado" and cannot set the credit
  // type or the commission flag.
  Store(Access::KVL03800, [] {
    CLIQ.KVL03801 = 2;
    CLIQ.KVL03802 = "Refacciones";
    CLIQ.KVL03803 = "Cargo";
    CLIQ.KVL03808 = "Crédito";
    CLIQ.KVL03809 = 20;
    CLIQ.KVL03811 = 1;
  });
  const std::string change = "Modifica Concepto de Liquidación";
  const auto state = [&](const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    // A missing control is reported by the EXPECT and then replaced by a default state, so the
    // remaining checks still run.
    return s.value_or(ui::ControlState{});
  };
  ui::START(BrowseKVL03800);
  ASSERT_TRUE(server->WaitWindow(kConcepts));
  ASSERT_TRUE(server->Settle());
  // Row 1 has a limit and is paid in cash, so kind and charge type are open, but without
  // commission the taxes box is off. Row 2 is the reverse: no limit, bought on credit, commission
  // set.
  const struct {
    int row;
    bool kindOff, chargeOff, taxesOff;
  } rows[] = {{1, false, false, true}, {2, true, true, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    KVL_OK(server->PickRow(kConcepts, "?Browse:1", r.row));
    KVL_OK(server->Press(kConcepts, "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(change));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(state(change, "Tipo de Limite:").disabled, r.kindOff);
    EXPECT_EQ(state(change, "Cargo a Proveedores:").disabled, r.chargeOff);
    EXPECT_EQ(state(change, "¿ Incluye Impuestos ?").disabled, r.taxesOff);
    // Cancelling leaves the record as seeded, and the list must be back before the next row can be
    // picked.
    KVL_OK(server->Press(change, "&Cancela"));
    ASSERT_TRUE(server->WaitWindow(kConcepts));
    ASSERT_TRUE(server->Settle());
  }
  Finish(kConcepts);

  // The view is called without the list, so this thread does what the list would: it opens the
  // table, fetches concept 1 by its key into the record buffer the form shows, and closes the
  // table afterwards.
  ui::START([] {
    Access::KVL03800->Open();
    Access::KVL03800->ClearBuffer();
    CLIQ.KVL03801 = 1;
    Access::KVL03800->TryFetch(KVL03800::PKID_CONCEPTO);
    CallWithRequest(Request::View, UpdateKVL03800);
    Access::KVL03800->Close();
  });
  ASSERT_TRUE(server->WaitWindow("View Record"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown("View Record", "Descripción:"), "Diesel");
  for (const char* entry : {"Identificador:", "Descripción:", "Limite Autorizado:", "Crédito a Proveedores:",
                            "Cargo a Proveedores:"}) {
    const ui::ControlState s = state("View Record", entry);
    // An entry may be blocked either way, read-only or disabled; the lists further down have to be
    // disabled.
    EXPECT_TRUE(s.readOnly || s.disabled) << entry;
  }
  for (const char* list : {"Tipo de Concepto:", "Tipo de Limite:", "Forma de Pago:"})
    EXPECT_TRUE(state("View Record", list).disabled) << list;
  KVL_OK(server->Press("View Record", "&Cancela"));
  // No list window is left to finish here, so the test waits up to ten seconds for the started
  // thread to end before it returns.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
}

// The description tab holds the concepts that have the letters anywhere, in
// any case; the report prints the list as it stands.
TEST_F(ConceptsTest, DescriptionLocatorAndReport) {
  // The letters "gas" come at the start, at the end and in capitals, while "Casetas" lacks them.
  // Two concepts have limits and two have none, which exercises both forms of the report line.
  StoreConcept(1, "Gasolina", 1, "300.00", "Por Viaje");
  StoreConcept(2, "Casetas");
  StoreConcept(3, "Diesel y GAS");
  StoreConcept(4, "Pago de gas", 0, "45.50", "Por Día");
  ui::START(BrowseKVL03800);
  ASSERT_TRUE(server->WaitWindow(kConcepts));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kConcepts, 1), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_TRUE(Has(PrintReport(kConcepts), "Reporte de conceptos de liquidación en orden numérico"));
  const std::vector<std::string> lines = PrintedAfter("Limite Autorizado");
  ASSERT_GE(lines.size(), 4u);
  // Just the first four lines after the heading are compared. A concept without a limit prints
  // neither kind nor amount, so its line stops after the voucher's NO.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"1 Gasolina Cargo SI Por Viaje 300.00", "2 Casetas Cargo NO",
                                      "3 Diesel y GAS Cargo NO", "4 Pago de gas Cargo NO Por Día 45.50"}));

  KVL_OK(server->PickTab(kConcepts, "&2) Por Descripción"));
  KVL_OK(server->Type(kConcepts, "Descripción:", "gas"));
  ASSERT_TRUE(server->Settle());
  // The rows come in order of description, which puts the identifiers at 3, 1, 4.
  EXPECT_EQ(Column(kConcepts, 2), (std::vector<std::string>{"Diesel y GAS", "Gasolina", "Pago de gas"}));
  EXPECT_TRUE(Has(PrintReport(kConcepts), "Reporte de conceptos de liquidación en orden alfabético"));
  // The report follows the tab's order and the letters typed, so "Casetas" is not among the lines.
  const std::vector<std::string> held = PrintedAfter("Limite Autorizado");
  ASSERT_GE(held.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(held.begin(), held.begin() + 3),
            (std::vector<std::string>{"3 Diesel y GAS Cargo NO", "1 Gasolina Cargo SI Por Viaje 300.00",
                                      "4 Pago de gas Cargo NO Por Día 45.50"}));
  Finish(kConcepts);
}

// As a picker for a user who is no supervisor the list needs its option to
// change the concepts, never to choose one; from the menu it asks nothing.
TEST_F(ConceptsTest, PickerPermissionAndTheChosenConcept) {
  StoreConcept(1, "Casetas");
  StoreConcept(2, "Diesel");
  // Set before either opening, so the run from the menu and the picker runs all have a user who is
  // no supervisor.
  GLO.ENTROSUPER = 0;
  ui::START(BrowseKVL03800);
  ASSERT_TRUE(server->WaitWindow(kConcepts));
  KVL_OK(server->Press(kConcepts, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kConcepts));
  Finish(kConcepts);

  // The pass without the permission comes first, since nothing in the loop takes a grant back.
  for (const bool granted : {false, true}) {
    SCOPED_TRACE(granted ? "granted" : "not granted");
    if (granted) Grant(kConcepts);
    PickerRun picker;
    // The function reads the identifier from the record buffer, so the test learns which concept
    // was chosen and not merely that one was.
    picker.Start(BrowseKVL03800, [] { return static_cast<long>(CLIQ.KVL03801); });
    ASSERT_TRUE(server->WaitWindow(kConcepts));
    ASSERT_TRUE(server->Settle());
    if (granted) {
      KVL_OK(server->Press(kConcepts, "&Agrega"));
      ASSERT_TRUE(server->WaitWindow(kAdd));
      KVL_OK(server->Press(kAdd, "&Cancela"));
      ASSERT_TRUE(server->WaitWindow(kConcepts));
      EXPECT_TRUE(Has(PrintReport(kConcepts), "Reporte de conceptos de liquidación en orden numérico"));
    } else {
      for (const char* button : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"}) {
        SCOPED_TRACE(button);
        KVL_OK(server->Press(kConcepts, button));
        const ui::ShownMessage refused = Box();
        EXPECT_EQ(refused.text, "Verifique sus Permisos de Accesos...");
        EXPECT_EQ(refused.caption, "AVISO");
        ASSERT_TRUE(server->Settle());
        EXPECT_FALSE(server->IsOpen(kAdd));
      }
      // Both concepts are still there, so the refused "&Elimina" deleted nothing.
      EXPECT_EQ(Count(Access::KVL03800), 2);
    }
    // Runs in both passes, because choosing must work with or without the permission. Row 2 is
    // "Diesel", whose identifier is also 2.
    KVL_OK(server->PickRow(kConcepts, "?Browse:1", 2));
    KVL_OK(server->Press(kConcepts, "&Selecciona"));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Completed);
    EXPECT_EQ(picker.chosen, 2);
  }
}

// A concept a trip movement names cannot be deleted.
TEST_F(ConceptsTest, AConceptInUseStays) {
  StoreConcept(1, "Casetas");
  StoreConcept(2, "Diesel");
  // KVL03934 holds the concept's identifier, which ties this movement to "Casetas" and leaves
  // "Diesel" free.
  Store(Access::KVL03930, [] {
    MVIA.KVL03931 = "MTY";
    MVIA.KVL03932 = 1;
    MVIA.KVL03934 = 1;
  });
  ui::START(BrowseKVL03800);
  ASSERT_TRUE(server->WaitWindow(kConcepts));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kConcepts, "?Browse:1", 1));
  KVL_OK(server->Press(kConcepts, "&Elimina"));
  // Two boxes follow each other: the confirmation, answered with Yes, and then the refusal, whose
  // text names the table that still refers to the concept.
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  const ui::ShownMessage refused = Box();
  EXPECT_EQ(refused.caption, "Error de integridad referencial al eliminar un registro");
  EXPECT_NE(refused.text.find("KVL03930"), std::string::npos) << refused.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kConcepts, 2), (std::vector<std::string>{"Casetas", "Diesel"}));
  // One no movement names goes.
  KVL_OK(server->PickRow(kConcepts, "?Browse:1", 2));
  KVL_OK(server->Press(kConcepts, "&Elimina"));
  EXPECT_EQ(Box("Yes").caption, "Confirmar Eliminación");
  // With no movement in the way, the confirmation is the one box expected, and the list can be
  // read as soon as it settles.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kConcepts, 2), (std::vector<std::string>{"Casetas"}));
  Finish(kConcepts);
}

}  // namespace
}  // namespace kvl::test
