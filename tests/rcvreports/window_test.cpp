// The aging and recovery windows driven as a user drives them: what they
// offer at opening, the client range message, an order's picker cancelled,
// the run that finds nothing and the run that prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rcvreports/rcvreports_fixture.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"

namespace kvl::test::window_test {
namespace {

// The window title is the key of each server call in this file, so these two texts have to match
// the titles on screen letter for letter, accents included; a changed title makes WaitWindow in
// Open fail first.
constexpr const char* kAging = "Reporte de Antigüedad de Saldos";
constexpr const char* kRecovery = "Reporte de Recuperación de Cartera";

class AgingWindowTest : public ReceivablesReportTest {
 protected:
  // A failed ASSERT inside a helper returns from the helper alone, so the test body goes on after
  // a window that did not open, and its later checks fail too.
  void Open(void (*procedure)(), const char* title) {
    ui::START(procedure);
    ASSERT_TRUE(server->WaitWindow(title));
  }
  // Waits up to five seconds for the window threads to end, not just for this window to go. It
  // therefore belongs to the last open window: called while a second one is still up, the wait
  // could not succeed.
  void Close(const char* title) {
    ASSERT_TRUE(server->Press(title, "&Cierra").ok);
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
  // Looks the control up by its use name in a snapshot of the window, at any depth. A window that
  // is not there and a control that is not found both give an empty list, so compare the result
  // with a list that has entries.
  std::vector<std::string> Items(const char* title, const std::string& use) {
    const auto model = server->Snapshot(title);
    if (!model) return {};
    std::vector<std::string> items;
    // A std::function and not auto, because the lambda calls itself by name for the children of a
    // control.
    const std::function<void(const std::vector<ui::Control>&)> walk = [&](const std::vector<ui::Control>& cs) {
      for (const ui::Control& c : cs) {
        // The walk does not stop at a match: were two controls to share a use name, the items of
        // the one visited last would be returned.
        if (c.use == use) items = c.items;
        walk(c.children);
      }
    };
    walk(model->controls);
    return items;
  }
};

TEST_F(AgingWindowTest, TheAgingWindowOpensWithItsValuesAndEveryParentType) {
  MovementType(8, "Zeta Cargo de Nombre Muy Largo");  // a long name, offered whole
  Settings("Numérica", 0);
  Open(AntiguedadSaldos, kAging);
  // The setting is passed as "Numérica", while the order list offers "Numérico"; the window has to
  // land on the entry's own spelling.
  EXPECT_EQ(Shown(kAging, "LOC:FILTRO"), "Numérico");
  EXPECT_EQ(Shown(kAging, "LOC:TXTPARAMETRO"), "");
  EXPECT_TRUE(StateOf(kAging, "LOC:PARAMETRO").disabled);
  EXPECT_TRUE(StateOf(kAging, "?BuscaParametro").disabled);
  EXPECT_EQ(Shown(kAging, "LOC:CTEINITXT"), "Inicial");
  EXPECT_EQ(Shown(kAging, "LOC:CTEFINTXT"), "Final");
  EXPECT_EQ(Shown(kAging, "LOC:FECHA"), Format(kDay, Picture::Of("@d06")));
  EXPECT_EQ(Shown(kAging, "LOC:TIPOMONEDA"), "Pesos");
  // Dollar movements off: the currency stays "Pesos"; the rate is off too.
  EXPECT_TRUE(StateOf(kAging, "LOC:TIPOMONEDA").disabled);
  EXPECT_TRUE(StateOf(kAging, "LOC:CDOLAR").disabled);
  EXPECT_TRUE(StateOf(kAging, "¿ Recalcula Saldos ?").checked);
  EXPECT_EQ(Shown(kAging, "LOC:TIPO"), "Detalle");
  EXPECT_EQ(Items(kAging, "LOC:TIPO"), (std::vector<std::string>{"Detalle", "Totales"}));
  // Comparing whole vectors checks order and count as well as names, so an extra, missing or moved
  // entry fails here.
  EXPECT_EQ(Items(kAging, "LOC:CONCEPTO"), (std::vector<std::string>{"Todos", "Factura", "Factura Dolares",
                                                                      "Nota de Crédito",
                                                                      "Zeta Cargo de Nombre Muy Largo"}));
  const std::vector<std::string> orders = Items(kAging, "LOC:FILTRO");
  EXPECT_EQ(orders, (std::vector<std::string>{"Numérico", "Alfabético", "Ciudad", "Estado", "Colaborador de Ventas",
                                              "Colaborador de Cobranza", "Zona", "Giro"}));
  Close(kAging);
}

TEST_F(AgingWindowTest, EveryClassifierTypeIsOfferedHoweverLongTheirNamesRunTogether) {
  std::vector<std::string> expected{"Numérico", "Alfabético", "Ciudad", "Estado", "Colaborador de Ventas",
                                    "Colaborador de Cobranza", "Zona", "Giro"};
  // Twenty types, ids 3 to 22. Their names are 21 or 22 characters long, 433 in all before any
  // separator, so a list assembled in a short buffer would lose its tail.
  for (ULONG id = 3; id < 23; ++id) {
    const std::string name = "Clasificador numero " + std::to_string(id);
    Store(Access::KVL01100, [&] {
      TCLA.KVL01101 = id;
      TCLA.KVL01102 = name;
    });
    // Expected in id order after the eight fixed orders, 28 entries together. Sorting by name
    // would put "Clasificador numero 10" ahead of "Clasificador numero 3" and fail.
    expected.push_back(name);
  }
  Open(AntiguedadSaldos, kAging);
  EXPECT_EQ(Items(kAging, "LOC:FILTRO"), expected);
  Close(kAging);
}

TEST_F(AgingWindowTest, AClientRangeTheWrongWayRoundIsRefusedAndItsLastEndCleared) {
  Client(20, "Cliente 20");
  Client(30, "Cliente 30");
  Open(AntiguedadSaldos, kAging);
  ASSERT_TRUE(server->Type(kAging, "LOC:CTEINI", "30").ok);
  EXPECT_EQ(Shown(kAging, "LOC:CTEINITXT"), "Cliente 30");
  // 30 to 20 is the reversed range. The message is looked for after the report button is pressed,
  // not on leaving this field.
  ASSERT_TRUE(server->Type(kAging, "LOC:CTEFIN", "20").ok);
  ASSERT_TRUE(server->Press(kAging, "&Reporte").ok);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "El cliente inicial debe ser menor o igual al cliente final . . . ");
  EXPECT_EQ(m.caption, " A V I S O ");
  EXPECT_EQ(m.icon, ui::MessageIcon::Asterisk);
  // The last end goes blank, its text falls back to the "Final" it had at opening, and the focus
  // lands there, ready for a new number.
  EXPECT_EQ(Shown(kAging, "LOC:CTEFIN"), "");
  EXPECT_EQ(Shown(kAging, "LOC:CTEFINTXT"), "Final");
  EXPECT_TRUE(server->HasFocus(kAging, "LOC:CTEFIN"));
  Close(kAging);
}

TEST_F(AgingWindowTest, AGroupingOrderOpensItsPickerAndACancelMeansEveryValue) {
  Open(AntiguedadSaldos, kAging);
  // Chosen before the order so that the return to "Detalle" checked below proves something;
  // "Detalle" is also the value at opening.
  ASSERT_TRUE(server->PickEntry(kAging, "LOC:TIPO", "Totales").ok);
  ASSERT_TRUE(server->PickEntry(kAging, "LOC:FILTRO", "Ciudad").ok);
  ASSERT_TRUE(server->WaitWindow("Ciudades"));
  ASSERT_TRUE(server->Press("Ciudades", "&Cierra").ok);
  ASSERT_TRUE(server->WaitWindow(kAging));
  // The picker's answer is applied after the window is back, so the checks wait for the pending
  // work to finish.
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAging, "LOC:TXTPARAMETRO"), "TODOS");
  EXPECT_FALSE(StateOf(kAging, "LOC:PARAMETRO").disabled);
  EXPECT_EQ(Shown(kAging, "LOC:TIPO"), "Detalle");
  // "Resumen" is offered under a grouping order and taken away again under an ungrouped one, as
  // the end of this test shows.
  EXPECT_EQ(Items(kAging, "LOC:TIPO"), (std::vector<std::string>{"Detalle", "Totales", "Resumen"}));
  // Nothing to report: said, and the window stays.
  ASSERT_TRUE(server->Press(kAging, "&Reporte").ok);
  const ui::ShownMessage m = Box();
  EXPECT_EQ(m.text, "No hay registros para el reporte . . .");
  EXPECT_EQ(m.caption, "A V I S O");
  EXPECT_TRUE(server->IsOpen(kAging));
  // Back to an ungrouped order: the parameter is off and blank again.
  ASSERT_TRUE(server->PickEntry(kAging, "LOC:FILTRO", "Alfabético").ok);
  EXPECT_EQ(Shown(kAging, "LOC:TXTPARAMETRO"), "");
  EXPECT_TRUE(StateOf(kAging, "LOC:PARAMETRO").disabled);
  EXPECT_EQ(Items(kAging, "LOC:TIPO"), (std::vector<std::string>{"Detalle", "Totales"}));
  Close(kAging);
}

TEST_F(AgingWindowTest, AValueChosenInTheOrdersPickerLimitsTheReportToItsGroup) {
  City(6, "Saltillo");
  // The two clients differ in city, 5 against 6, and both have a movement, so that limiting the
  // report to city 6 has something to leave out.
  Client(10, "Cliente 10", 5);
  Client(20, "Cliente 20", 6);
  Store({.client = 10, .folio = 1, .amount = "100.00"});
  Store({.client = 20, .folio = 2, .amount = "70.00"});
  Open(AntiguedadSaldos, kAging);
  ASSERT_TRUE(server->PickEntry(kAging, "LOC:FILTRO", "Ciudad").ok);
  ASSERT_TRUE(server->WaitWindow("Ciudades"));
  // The row is chosen by position. The two checks after the picker closes confirm that the second
  // row was city 6; another city sorted ahead of it would move the row and fail there.
  ASSERT_TRUE(server->PickRow("Ciudades", "", 2).ok);
  ASSERT_TRUE(server->Press("Ciudades", "&Selecciona").ok);
  ASSERT_TRUE(server->WaitWindow(kAging));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAging, "LOC:PARAMETRO"), "6");
  EXPECT_EQ(Shown(kAging, "LOC:TXTPARAMETRO"), "Saltillo");
  // Possible only after a grouping order has been picked, since the type list lacks this entry
  // before that.
  ASSERT_TRUE(server->PickEntry(kAging, "LOC:TIPO", "Resumen").ok);
  const std::vector<std::string> texts = PrintReport(kAging);
  EXPECT_TRUE(Has(texts, "Saltillo")) << testing::PrintToString(texts);
  EXPECT_FALSE(Has(texts, "Monterrey")) << testing::PrintToString(texts);
  // The heading still speaks of the whole client range: the city chosen limits the rows, while no
  // client number was typed.
  EXPECT_TRUE(Has(texts, "Del Cliente Inicial al Final ordenado por Ciudad"));
  Close(kAging);
}

TEST_F(AgingWindowTest, TheRecoveryWindowKeepsItsCurrencyAndPrintsItsOwnTitle) {
  // The same settings under which the aging window disables currency and rate. Here the currency
  // has to stay open, and the rate with it once "Todas" is picked.
  Settings("Numérica", 0);
  Client(10, "Cliente 10");
  Store({.folio = 1});
  Open(RecuperaCartera, kRecovery);
  EXPECT_FALSE(StateOf(kRecovery, "LOC:TIPOMONEDA").disabled);
  ASSERT_TRUE(server->PickEntry(kRecovery, "LOC:TIPOMONEDA", "Todas").ok);
  EXPECT_FALSE(StateOf(kRecovery, "LOC:CDOLAR").disabled);
  const std::vector<std::string> texts = PrintReport(kRecovery);
  EXPECT_TRUE(Has(texts, "Reporte de Recuperación de Cartera, (Detalle), al " + rcvreports::DayText(kDay)))
      << testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "(Todas las Monedas)")) << testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "Del Cliente Inicial al Final en orden Numérico"));
  Close(kRecovery);
}

TEST_F(AgingWindowTest, TwoWindowsOpenAtOnceEachPrintTheirOwnRowsAndHeadings) {
  Client(10, "Cliente 10");
  // Due ten days after the report's day, which falls within the recovery band "8 a  14" expected
  // below. The band texts are compared with their two blanks.
  Store({.folio = 1, .due = kDay + 10});
  Open(AntiguedadSaldos, kAging);
  Open(RecuperaCartera, kRecovery);
  // Changed in the recovery window alone. The aging window, opened first and printed last, must
  // still say "Detalle", which it would not if the two threads shared their choices.
  ASSERT_TRUE(server->PickEntry(kRecovery, "LOC:TIPO", "Totales").ok);
  std::vector<std::string> texts = PrintReport(kRecovery);
  EXPECT_TRUE(Has(texts, "Reporte de Recuperación de Cartera, (Totales), al " + rcvreports::DayText(kDay)));
  EXPECT_TRUE(Has(texts, "8 a  14")) << testing::PrintToString(texts);
  texts = PrintReport(kAging);
  EXPECT_TRUE(Has(texts, "Reporte de Antigüedad de Saldos, (Detalle), al " + rcvreports::DayText(kDay)));
  EXPECT_TRUE(Has(texts, "31 a  60")) << testing::PrintToString(texts);
  // The recovery report ran just before, so one of its bands here would mean that headings leaked
  // from one window to the other.
  EXPECT_FALSE(Has(texts, "8 a  14"));
  EXPECT_TRUE(Has(texts, "Flete")) << testing::PrintToString(texts);
  // Pressed directly instead of through Close, which would wait for the recovery window's thread
  // as well.
  ASSERT_TRUE(server->Press(kAging, "&Cierra").ok);
  Close(kRecovery);
}

}  // namespace
}  // namespace kvl::test
