// The client list worked as a user works it: the key kind of the
// receivables settings, the tabs of a chosen city, state, country or reason,
// the links of the highlighted client, the grey deregistered clients, the
// picker, the form called by name, and the report of one line per link.
#include <gtest/gtest.h>

#include <algorithm>

#include "clientlist_fixture.h"
#include "common/catalog/catalog.h"
#include "common/parties/client_list.h"
#include "common/parties/client_list_parts.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"

namespace kvl::test::client_list_test {
namespace {

const std::string kTitle = "Clientes";

// Counts only texts equal to t as a whole: "101" does not match inside a longer text, and
// "Clientes" does not match "Reporte de Clientes".
long Occurrences(const std::vector<std::string>& texts, const std::string& t) {
  return std::count(texts.begin(), texts.end(), t);
}

// The rows are written straight to the tables before a list is opened. Names and numbers sort
// alike, 101 to 103, so row n of the unfiltered list is client 100 + n.
class ClientListTest : public PartyListTest {
 protected:
  // Three clients in two cities of two states; the second has left.
  void SetUp() override {
    PartyListTest::SetUp();
    AddLinkType(1, "Teléfono oficina", "Teléfono");
    AddLinkType(2, "Correo", "E-mail");
    AddCity(7, "Monterrey", 81);
    AddCity(8, "Saltillo", 844);
    AddClient(101, "", "Aceros del Norte", 7);
    AddClient(102, "", "Bodegas Unidas", 8);
    AddClient(103, "", "Cementos Regios", 7);
    // The cleared buffer gets the whole key, then the fetch loads the rest of the record, so the
    // update changes only the fields assigned after it.
    Access::KVL00100->ClearBuffer();
    CTE.KVL00101 = 102;
    CTE.KVL00101A = "";
    ASSERT_EQ(Access::KVL00100->TryFetch(KVL00100::PKCLAVE), Level::Benign);
    CTE.KVL00120 = 80000;  // deregistered
    // State 5 has no record of its own here. The test of chosen rows adds it and expects this
    // client under it.
    CTE.KVL00110 = 5;
    ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
  }

  // The pointer returned points into the snapshot member, and the next call replaces that
  // snapshot. Finish with one control before asking for another, or hold only values from it.
  const ui::Control* Control(ui::ControlId id) {
    snapshot = server->Snapshot(kTitle);
    return snapshot ? ui::FindControl(*snapshot, id) : nullptr;
  }
  std::optional<ui::WindowModel> snapshot;
};

// Exactly one of the two key tabs shows, and the matching column keeps its width. Having no
// settings record gives the same layout as "Alfanumérica".
TEST_F(ClientListTest, KeyKindHidesTheOtherKeyTabAndColumn) {
  struct Case {
    const char* kind;  // of the receivables settings; null: no settings record
    bool numeric;
  };
  const Case cases[] = {{"Numérica", true}, {"Alfanumérica", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind ? c.kind : "no settings");
    Access::KVL01000->Open();
    // An earlier case leaves its settings record behind, so the table is emptied first. Each round
    // goes back to the start with Set, reads a record with TryNext and deletes it.
    while (Count(Access::KVL01000) > 0) {
      ASSERT_EQ(Access::KVL01000->Set(), Level::Benign);
      ASSERT_EQ(Access::KVL01000->TryNext(), Level::Benign);
      ASSERT_EQ(Access::KVL01000->TryDelete(), Level::Benign);
    }
    // Only the first kind varies between cases. It is stored before the list opens, and each case
    // opens a new window, so no case depends on an open list noticing the change.
    if (c.kind) SetKeyKinds(c.kind, "Numérica");
    Open(BrowseKVL00100, kTitle);
    // Tab indexes count from zero: 1 is the number key's tab and 2 the text key's.
    const ui::Control* numberTab = Control(catalog::TabControlsOf(1).tab);
    ASSERT_TRUE(numberTab);
    EXPECT_EQ(numberTab->hidden, !c.numeric);
    EXPECT_EQ(Control(catalog::TabControlsOf(2).tab)->hidden, c.numeric);
    const ui::Control* list = Control(catalog::kListControl);
    ASSERT_TRUE(list);
    // The unused key column stays in the list at width 0 instead of being removed, so the name is
    // column 3 whichever kind is set.
    EXPECT_EQ(list->columns[0].width, c.numeric ? 32 : 0);
    EXPECT_EQ(list->columns[1].width, c.numeric ? 0 : 32);
    Close(kTitle);
  }
}

// Client 104 is the only one with a country and a reason, and it shares state 5 with 102. The four
// choices therefore give different row sets, except that country and reason both leave 104 alone.
TEST_F(ClientListTest, ChosenCityStateCountryAndReasonLimitTheRowsAndTheTitle) {
  AddClient(104, "", "Distribuidora Sur", 8);
  Access::KVL00100->ClearBuffer();
  CTE.KVL00101 = 104;
  ASSERT_EQ(Access::KVL00100->TryFetch(KVL00100::PKCLAVE), Level::Benign);
  CTE.KVL00110 = 5;
  CTE.KVL00111 = 3;
  CTE.KVL00121 = 9;
  ASSERT_EQ(Access::KVL00100->TryUpdate(), Level::Benign);
  AddRow(Access::KVL01300, [] {
    CEST.KVL01301 = 5;
    CEST.KVL01302 = "Coahuila";
  });
  AddRow(Access::KVL01400, [] {
    PAIS.KVL01401 = 3;
    PAIS.KVL01402 = "México";
  });
  AddRow(Access::KVL00500, [] {
    MOT.KVL00501 = 9;
    MOT.KVL00502 = "Cierre";
  });
  // The doubles take the pickers' names before the list opens. Each Choose sets just the key; the
  // names expected in the report titles come from the rows added above.
  PickerDouble cities("BrowseKVL01200", Access::KVL01200, KVL01200::PKID_CIUDAD);
  PickerDouble states("BrowseKVL01300", Access::KVL01300, KVL01300::PKID_ESTADO);
  PickerDouble countries("BrowseKVL01400", Access::KVL01400, KVL01400::PKID_PAIS);
  PickerDouble reasons("BrowseKVL00500", Access::KVL00500, KVL00500::PKID_MOTIVOBAJA);
  cities.Choose([] { CCIU.KVL01201 = 7; });
  states.Choose([] { CEST.KVL01301 = 5; });
  countries.Choose([] { PAIS.KVL01401 = 3; });
  reasons.Choose([] { MOT.KVL00501 = 9; });

  struct Case {
    const char* tab;
    const char* button;
    PickerDouble* picker;
    std::vector<std::string> names;
    std::string title;
  };
  const Case cases[] = {
      {"&3) Por Ciudad", "Selecciona Ciudad", &cities, {"Aceros del Norte", "Cementos Regios"},
       "Reporte de Clientes de la ciudad Monterrey"},
      {"&4) Por Estado", "Selecciona Estado", &states, {"Bodegas Unidas", "Distribuidora Sur"},
       "Reporte de Clientes del estado Coahuila"},
      {"&5) Por País", "Selecciona País", &countries, {"Distribuidora Sur"}, "Reporte de Clientes del país México"},
      {"&6) Por Motivo de Baja", "Selecciona Motivo de Baja", &reasons, {"Distribuidora Sur"},
       "Reporte de Clientes del motivo de baja Cierre"},
  };
  Open(BrowseKVL00100, kTitle);
  EXPECT_EQ(Column(kTitle, 3).size(), 4u);
  // Every client has a city: none is shown until one is chosen.
  KVL_OK(server->PickTab(kTitle, "&3) Por Ciudad"));
  ASSERT_TRUE(server->Settle());
  // A tab with nothing chosen shows no rows, rather than falling back to all four clients.
  EXPECT_TRUE(Column(kTitle, 3).empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(kTitle, c.tab));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(kTitle, c.button));
    ASSERT_TRUE(server->Settle());
    // One Select and nothing more: picking the tab does not call the picker, only the button does.
    // The city tab has been picked twice by now and still counts one request.
    EXPECT_EQ(c.picker->Requests(), std::vector<BYTE>{Request::Select});
    EXPECT_EQ(Column(kTitle, 3), c.names);
    const std::vector<std::string> texts = PrintReport(kTitle);
    // The title names the chosen row, so this also shows that its description reached the report.
    // The loop below then checks absent names too: for the city, Aceros and Cementos are expected
    // once, Bodegas and Distribuidora zero times.
    EXPECT_EQ(Occurrences(texts, c.title), 1);
    for (const char* name : {"Aceros del Norte", "Bodegas Unidas", "Cementos Regios", "Distribuidora Sur"})
      EXPECT_EQ(Occurrences(texts, name), std::count(c.names.begin(), c.names.end(), name)) << name;
    // The list still shows the chosen row's clients after printing.
    EXPECT_EQ(Column(kTitle, 3), c.names);
  }
  // A cancelled picker keeps the choice.
  KVL_OK(server->PickTab(kTitle, "&3) Por Ciudad"));
  // From here the double answers without choosing, and city 7 must still limit the rows.
  cities.Close();
  KVL_OK(server->Press(kTitle, "Selecciona Ciudad"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 3), (std::vector<std::string>{"Aceros del Norte", "Cementos Regios"}));
  Close(kTitle);
}

// Client 101 has three links, 103 has one and 102 none, which covers repeated lines, a single line
// and a client that must print even without links.
TEST_F(ClientListTest, ReportPrintsOneLinePerLinkWithKeyAndNameOnTheFirst) {
  AddClientLink(101, "", 1, 81, 83451200, "ventas@aceros.mx");
  AddClientLink(101, "", 2, 0, 0, "compras@aceros.mx");
  AddClientLink(101, "", 1, 81, 83451299, "");
  AddClientLink(103, "", 2, 0, 0, "info@cementos.mx");
  Open(BrowseKVL00100, kTitle);
  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_EQ(Occurrences(texts, "Reporte de Clientes en orden alfabético"), 1);
  // Every client once: three lines for the first, one without links.
  EXPECT_EQ(Occurrences(texts, "Aceros del Norte"), 1);
  EXPECT_EQ(Occurrences(texts, "Bodegas Unidas"), 1);
  EXPECT_EQ(Occurrences(texts, "Cementos Regios"), 1);
  // Both come from the two type 1 links of 101. "Correo" is also found twice, but once under 101
  // and once under 103.
  EXPECT_EQ(Occurrences(texts, "Teléfono oficina"), 2);
  EXPECT_EQ(Occurrences(texts, "Correo"), 2);
  EXPECT_EQ(Occurrences(texts, "ventas@aceros.mx"), 1);
  EXPECT_EQ(Occurrences(texts, "info@cementos.mx"), 1);
  // Repeating the key on every link line would give three here.
  EXPECT_EQ(Occurrences(texts, "101"), 1) << "the key on the first line only";
  EXPECT_EQ(Occurrences(texts, "103"), 1);
  // The lines in order: a client's links under its name.
  const auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
  // A text that is not found gets the index texts.size(), larger than any real one, so a missing
  // left side fails its comparison. The counts above already prove that the texts standing only on
  // the right are present.
  EXPECT_LT(at("Aceros del Norte"), at("compras@aceros.mx"));
  EXPECT_LT(at("compras@aceros.mx"), at("Bodegas Unidas"));
  EXPECT_LT(at("Bodegas Unidas"), at("Cementos Regios"));
  EXPECT_LT(at("Cementos Regios"), at("info@cementos.mx"));
  Close(kTitle);
}

// The query is built through the wizard and takes effect on saving, without being picked from the
// list afterwards. Printing must neither widen the rows nor drop the query.
TEST_F(ClientListTest, SavedQueryLimitsTheListAndThePrintedRows) {
  const std::string wizard = "Asistente de Consultas";
  Open(BrowseKVL00100, kTitle);
  KVL_OK(server->PickEntry(kTitle, "Query:", "Crear Query..."));
  ASSERT_TRUE(server->IsOpen(wizard));
  KVL_OK(server->PickEntry(wizard, "Campo:", "Nombre del Cliente"));
  KVL_OK(server->PickEntry(wizard, "Condición:", "Es Igual a"));
  KVL_OK(server->Type(wizard, "Valor:", "Bodegas Unidas"));
  KVL_OK(server->Choose(wizard, "Y"));
  // The condition has to be added before Guardar; until then the field, operator and value are
  // only entries in the wizard.
  KVL_OK(server->Press(wizard, "Agregar Condición"));
  KVL_OK(server->Type(wizard, "Descripción:", "bodegas"));
  KVL_OK(server->Press(wizard, "Guardar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kTitle, 3), std::vector<std::string>{"Bodegas Unidas"});
  const std::vector<std::string> texts = PrintReport(kTitle);
  EXPECT_EQ(Occurrences(texts, "Bodegas Unidas"), 1);
  EXPECT_EQ(Occurrences(texts, "Aceros del Norte"), 0);
  EXPECT_EQ(Occurrences(texts, "Cementos Regios"), 0);
  EXPECT_EQ(Column(kTitle, 3), std::vector<std::string>{"Bodegas Unidas"});
  Close(kTitle);
}

TEST_F(ClientListTest, LinksAndDetailFollowTheHighlightedClient) {
  AddClientLink(101, "", 1, 81, 83451200, "ventas@aceros.mx");
  AddClientLink(101, "", 2, 0, 0, "compras@aceros.mx");
  AddClientLink(103, "", 2, 0, 0, "info@cementos.mx");
  Open(BrowseKVL00100, kTitle);
  struct Case {
    int row;
    std::vector<std::string> emails;
    std::string city;
  };
  // Client 102 has no links and sits between two that do, so links left over from row 1 would show
  // up at row 2.
  const Case cases[] = {{1, {"ventas@aceros.mx", "compras@aceros.mx"}, "Monterrey"},
                        {2, {}, "Saltillo"},
                        {3, {"info@cementos.mx"}, "Monterrey"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    KVL_OK(server->PickRow(kTitle, "?Browse:1", c.row));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Column(kTitle, 4, "?Browse:2"), c.emails);
    // The offset comes to 7 from kDetailText, the control that shows the client's city.
    const ui::Control* city = Control(parties::kDetailText + 2 * 3 + 1);
    ASSERT_TRUE(city);
    EXPECT_EQ(text::Trimmed(city->text), c.city);
  }
  Close(kTitle);
}

TEST_F(ClientListTest, DeregisteredClientIsGrey) {
  Open(BrowseKVL00100, kTitle);
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    const auto r = server->Row(kTitle, "?Browse:1", row);
    ASSERT_TRUE(r);
    // Row 2 is client 102, given its deregistration date in SetUp. Every cell of a row is checked,
    // so a line that is only partly grey fails.
    const bool left = row == 2;
    for (const ui::Cell& cell : r->cells) {
      EXPECT_EQ(cell.style, left ? 2 : 1);
      EXPECT_EQ(cell.textColour, left ? ui::Rgb(192, 192, 192) : ui::Rgb(0, 0, 160));
    }
  }
  Close(kTitle);
}

TEST_F(ClientListTest, PickerReturnsTheChosenClient) {
  PickerRun run;
  // This lambda runs on the list's own thread once the list has returned, so it reads the buffers
  // as a caller of the picker would find them.
  StartPicker(run, BrowseKVL00100, [] { return std::to_string(CTE.KVL00101) + " " + text::Trimmed(CTE.KVL00102.View()); });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kTitle, "&Selecciona")->hidden);
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 3));
  KVL_OK(server->Press(kTitle, "&Selecciona"));
  // The response is stored after the chosen text, so waiting for it makes run.chosen ready to
  // read.
  ASSERT_TRUE(WaitResponse(run));
  EXPECT_EQ(run.response, Response::Completed);
  std::lock_guard l(run.lock);
  EXPECT_EQ(run.chosen, "103 Cementos Regios");
}

TEST_F(ClientListTest, FormIsCalledByNameWithTheRequestAndTheRow) {
  FormDouble form("UpdateKVL00100", [] { return std::to_string(CTE.KVL00101); });
  Open(BrowseKVL00100, kTitle);
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kTitle, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  // Each press was settled before the next, so the calls are in press order. Only the Change call
  // must find the highlighted client in the buffer; what Insert saw is not checked.
  const std::vector<FormDouble::Call> calls = form.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].request, Request::Change);
  EXPECT_EQ(calls[0].seen, "102");
  EXPECT_EQ(calls[1].request, Request::Insert);
  Close(kTitle);
}

TEST_F(ClientListTest, ViewRequestNeverOpensTheForm) {
  FormDouble form("UpdateKVL00100", [] { return std::string(); });
  // Open does not set a request, so the list is started here with View set on its own thread.
  ui::START([] {
    GLOBALREQUEST = Request::View;
    BrowseKVL00100();
  });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  // Whether a press is accepted does not matter and its result is dropped; the test only requires
  // that the form was never called.
  for (const char* button : {"&Agrega", "&Modifica"}) {
    (void)server->Press(kTitle, button);
    ASSERT_TRUE(server->Settle());
  }
  EXPECT_TRUE(form.Calls().empty());
  Close(kTitle);
}

}  // namespace
}  // namespace kvl::test
