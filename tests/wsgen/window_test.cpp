// "Generación de Documentos" on the headless server, as a user works it:
// the month of the capture date, the load and its filters, the documents'
// type checked typed or picked, moving orders in and out with each refusal,
// and the generation that seals, asks to print and closes.
#include <gtest/gtest.h>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/ui/registry.h"
#include "wsgen/wsgen_fixture.h"

namespace kvl::test::window_test {
namespace {

// Works the window by its title through the headless server and reads lists, fields, focus and
// messages back from it. Tests first write settings and catalog rows through the fixture's
// builders, then open the window, which takes its starting values from them. Loaded() carries most
// of the setup and stops with two pending orders listed. Two of the after-save procedures are
// swapped for recorders, so calls holds, in order, what a run set off once it had saved. Results
// of a run are then read from the tables, not from the window.
constexpr const char* kWin = "Generación de Documentos";

class GenerationWindowTest : public WorkshopGenerationTest {
 protected:
  // The base SetUp goes first because it opens the tables that Store writes to. NOMBRES[4]
  // supplies the noun of the "Socio:" prompt looked for in the first test.
  void SetUp() override {
    WorkshopGenerationTest::SetUp();
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[2] = "Caja";
    GLO.NOMBRES[4] = "Socio";
    GLO.SIS[3] = 0;
    // A copy, taken before the reference below changes the installed set in place; taken later, it
    // would hold the recorders.
    kept_ = waybill::InstalledAfterSaveProcedures();
    waybill::AfterSaveProcedures& after = waybill::InstalledAfterSaveProcedures();
    // The recorder captures this, so it must not stay installed after the fixture is gone;
    // TearDown sees to that.
    after.generaCFD = [this](std::string_view t, LONG a, LONG b) {
      calls.push_back("GeneraCFD " + std::string(t) + " " + std::to_string(a) + " " + std::to_string(b));
    };
    // The two unnamed LONG arguments are not recorded. An entry reads "LlenadoDoctos FA 42 43
    // Pendientes 1": type, first and last folio, then the text and number passed.
    after.llenadoDoctos = [this](std::string_view t, ULONG a, ULONG b, LONG, LONG, std::string_view w, int n) {
      calls.push_back("LlenadoDoctos " + std::string(t) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                      std::string(w) + " " + std::to_string(n));
    };
  }
  void TearDown() override {
    waybill::InstalledAfterSaveProcedures() = kept_;
    WorkshopGenerationTest::TearDown();
  }
  // A failed ASSERT returns from Open alone. The calling test runs on, so its later steps fail too
  // when the window never came up.
  void Open() {
    ui::START(ConsolidaMtto);
    ASSERT_TRUE(server->WaitWindow(kWin));
  }
  void Type(const char* control, const std::string& text) { KVL_OK(server->Type(kWin, control, text)); }
  // Reads column 2, the order number, from row 1 to the last in the order shown. Cells are trimmed
  // on both sides so that a padded number equals "1".
  std::vector<std::string> Orders(const char* list) {
    std::vector<std::string> out;
    for (int r = 1; r <= server->RowCount(kWin, list); ++r)
      out.push_back(std::string(text::Clip(text::TrimLeft(server->Cell(kWin, list, r, 2).text))));
    return out;
  }
  // Looks for a pending message before calling Box(), so a test can expect "" when nothing was
  // said.
  std::string Said() { return server->PendingMessage() ? Box().text : ""; }
  // Units 5 and 6 and trailer 8, of partners 1 and 2; partner 2 invoices
  // to client 21.
  static void Fleet() {
    // Partner 2 owns both unit 6 and trailer 8, so a filter by that partner has to look in both
    // catalogs. Partner 1 gets no record of its own.
    for (const auto& [id, eco, partner] : {std::tuple{5u, "T-05", 1u}, std::tuple{6u, "T-06", 2u}})
      Store(Access::KVL03210, [&] {
        UNI.KVL03211 = id;
        UNI.KVL03212 = eco;
        UNI.KVL03219 = partner;
      });
    Store(Access::KVL03310, [] {
      REM.KVL03311 = 8;
      REM.KVL03312 = "C-08";
      REM.KVL03317 = 2;
    });
    Store(Access::KVL03100, [] {
      SOC.KVL03101 = 2;
      SOC.KVL03102 = "Socio Dos";
      // The link from partner to client: typing partner 2 in the window brings up client 21.
      SOC.KVL03118 = 21;
    });
    Client(20);
    Client(21);
  }
  // The rows must be stored before Open and the load. The result is pending row 1 with order 1
  // (100.00) and row 2 with order 2 (200.00 + 50.00 = 250.00), and no client or type chosen yet.
  void Loaded() {
    Settings(kJun10);
    // Id 1 is the VAT type Settings names by default, so 16 percent applies: 250.00 carries 40.00.
    Vat(1, 16);
    // A counter of 41 makes 42 the next folio of FA. RE keeps a format other than "Factura", which
    // is what gets it refused.
    DocType("FA", "Factura", 41);
    DocType("RE", "Remisión");
    Fleet();
    WorkOrder({.id = 1}, {"100.00"});
    WorkOrder({.id = 2, .equipment = 6}, {"200.00", "50.00"});
    Open();
    KVL_OK(server->Press(kWin, "Mantenimientos"));
  }
  // Filled by the recorders in the order they are called, so comparing the whole vector also
  // checks the sequence.
  std::vector<std::string> calls;

 private:
  waybill::AfterSaveProcedures kept_;
};

TEST_F(GenerationWindowTest, TheDatesSpanTheMonthOfTheCaptureDateByTheCalendar) {
  // 2028 is a leap year, giving February 29 days, and 2027 is a common one. The April case starts
  // on the last day of its month, which must not push either date into May.
  const struct {
    LONG capture, first, last;
  } cases[] = {{Date(2, 3, 2028), Date(2, 1, 2028), Date(2, 29, 2028)},
               {Date(2, 3, 2100), Date(2, 1, 2100), Date(2, 28, 2100)},  // divisible by 4, not a leap year
               {Date(2, 3, 2027), Date(2, 1, 2027), Date(2, 28, 2027)},
               {Date(4, 30, 2026), Date(4, 1, 2026), Date(4, 30, 2026)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Format(c.capture, "@d10"));
    // Settings adds a row, so the previous case's row is removed first and the window finds just
    // the one with this capture date.
    Exec("DELETE FROM KVL02000");
    Settings(c.capture);
    Open();
    EXPECT_EQ(server->Text(kWin, "LOC:FECHAINI").text, Format(c.first, "@d06b"));
    EXPECT_EQ(server->Text(kWin, "LOC:FECHAFIN").text, Format(c.last, "@d06b"));
    EXPECT_EQ(server->Text(kWin, "LOC:FECOPERFAC").text, Format(c.capture, "@d06b"));
    EXPECT_EQ(server->Text(kWin, "LOC:TEQUIPO").text, "Tractor");
    EXPECT_TRUE(server->State(kWin, "Socio:"));
    EXPECT_FALSE(server->State(kWin, "LOC:CLAVEFACNUM")->hidden);
    EXPECT_TRUE(server->State(kWin, "LOC:CLAVEFACALFA")->hidden);
    // Closed within the loop so that the next Open starts a new window, which reads the new
    // capture date.
    KVL_OK(server->Press(kWin, "&Cierra"));
  }
}

TEST_F(GenerationWindowTest, TheLoadListsThePendingOrdersWithinTheFilters) {
  Settings(kJun10);
  Fleet();
  WorkOrder({.id = 1}, {"100.00", "25.50"});
  // The supplier decides the "Externo" expected further down; order 1 has supplier 0 and is
  // expected as "Interno".
  WorkOrder({.id = 2, .kind = "Caja", .equipment = 8, .supplier = 4}, {"10.00"});
  WorkOrder({.id = 3, .equipment = 6}, {"10.00"});
  WorkOrder({.id = 4, .delivered = 0}, {"10.00"});
  WorkOrder({.id = 5, .cancelled = 1}, {"10.00"});
  WorkOrder({.id = 6, .saleType = "FA"}, {"10.00"});
  WorkOrder({.id = 7, .saleFolio = 3}, {"10.00"});
  WorkOrder({.id = 8, .date = Date(7, 1, 2026)}, {"10.00"});
  WorkOrder({.id = 9, .equipment = 99}, {"10.00"});  // its unit does not exist
  Open();
  const struct {
    const char* what;
    const char* kind;
    const char* equipment;
    const char* partner;
    std::vector<std::string> orders;
  } cases[] = {
      {"units", "Tractor", nullptr, nullptr, {"1", "3"}},
      {"all kinds", "TODOS", nullptr, nullptr, {"1", "2", "3"}},
      {"trailers", "Caja", nullptr, nullptr, {"2"}},
      {"one unit", "Tractor", "6", nullptr, {"3"}},
      {"one partner", "TODOS", nullptr, "2", {"2", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KVL_OK(server->PickEntry(kWin, "LOC:TEQUIPO", c.kind));
    if (c.equipment) Type("LOC:UNIDAD", c.equipment);
    Type("LOC:CVENUM", c.partner ? c.partner : "0");
    KVL_OK(server->Press(kWin, "Mantenimientos"));
    EXPECT_EQ(Orders("?Pendientes"), c.orders);
    // While a load is on screen its filters are locked, so the list keeps matching them.
    // Cancelling empties the list and unlocks the load again, which the next case needs.
    EXPECT_TRUE(server->State(kWin, "?CargaMantenimientos")->disabled);
    EXPECT_TRUE(server->State(kWin, "LOC:FECHAINI")->disabled);
    KVL_OK(server->Press(kWin, "Cancelar Generación de Documentos"));
    EXPECT_EQ(server->RowCount(kWin, "?Pendientes"), 0);
    EXPECT_FALSE(server->State(kWin, "?CargaMantenimientos")->disabled);
  }
  // Each row with its own equipment's partner and number.
  Type("LOC:CVENUM", "0");
  KVL_OK(server->PickEntry(kWin, "LOC:TEQUIPO", "TODOS"));
  EXPECT_TRUE(server->State(kWin, "LOC:UNIDAD")->disabled);
  KVL_OK(server->Press(kWin, "Mantenimientos"));
  // 125.50 is the sum of the order's task lines, 100.00 + 25.50. The 999.00 in the last column is
  // the fixed amount WorkOrder writes on the order itself.
  const std::vector<std::string> row1 = {"1", "1", Format(kJun10, "@d06b"), "125.50", "Tractor", "T-05", "Interno", "999.00"};
  const std::vector<std::string> row2 = {"2", "2", Format(kJun10, "@d06b"), "10.00", "Caja", "C-08", "Externo", "999.00"};
  for (const auto& [row, want] : {std::pair{1, row1}, std::pair{2, row2}}) {
    // List columns matched one to one with the wanted values; 4, 6 and 10 are not compared.
    const int columns[] = {2, 3, 5, 7, 8, 9, 11, 12};
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_EQ(std::string(text::Clip(text::TrimLeft(server->Cell(kWin, "?Pendientes", row, columns[i]).text))),
                want[i])
          << row << ":" << columns[i];
  }
  // The partner names the documents' client.
  KVL_OK(server->Press(kWin, "Cancelar Generación de Documentos"));
  Type("LOC:CVENUM", "2");
  EXPECT_EQ(Shown(kWin, "LOC:NOMBRE"), "Socio Dos");
  EXPECT_EQ(Shown(kWin, "LOC:CLAVEFACNUM"), "21");
  EXPECT_EQ(Shown(kWin, "LOC:NOMBREFAC"), "Cliente 21");
  // Nothing pending: told, the selection stays open.
  Exec("UPDATE KVL09800 SET KVL09804 = 0");
  KVL_OK(server->Press(kWin, "Mantenimientos"));
  EXPECT_EQ(Said(), "No se encontraron mantenimientos pendientes de documentar ...");
  EXPECT_FALSE(server->State(kWin, "?CargaMantenimientos")->disabled);
}

TEST_F(GenerationWindowTest, TheTypeMustPrintAsAnInvoiceTypedOrPicked) {
  Loaded();
  // FA has to stay last: the folio check after the loop and the picked RE that follows both start
  // from FA being accepted.
  const struct {
    const char* typed;
    const char* message;
    const char* type;  // the type then shown
  } cases[] = {{"", "Los tipos de documentos no pueden ser iguales ...", ""},
               {"RE", "La consolidación que desea hacer no procede ,Verifique los tipos de documentos ...", ""},
               {"FA", "", "FA"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type("LOC:SERIEFAC", c.typed);
    EXPECT_EQ(Said(), c.message);
    EXPECT_EQ(Shown(kWin, "LOC:SERIEFAC"), c.type);
  }
  EXPECT_EQ(Shown(kWin, "LOC:FOLIOFAC"), "42");  // the type's own counter + 1
  // The list's choice is checked the same way.
  for (const char* chosen : {"RE", "FA"}) {
    SCOPED_TRACE(chosen);
    const std::string code = chosen;
    const ui::Procedure saved = ui::FindProcedure("BrowseKVL02100");
    // Stands in for the type picker during one press: it fetches the type and answers Completed if
    // it is on file. The real picker is put back before the checks.
    ui::RegisterProcedure("BrowseKVL02100", [code] {
      GLOBALRESPONSE = Fetch(KVL02100::PKID_TIPODOCTO, code) ? Response::Completed : Response::Cancelled;
    });
    KVL_OK(server->Press(kWin, "?BuscaTipo"));
    ui::RegisterProcedure("BrowseKVL02100", saved);
    if (code == "RE") {
      EXPECT_EQ(Said(), "La consolidación que desea hacer no procede ,Verifique los tipos de documentos ...");
      // FA was in the field before this pick, so a refused choice also clears the type that was
      // there and does not fall back to it.
      EXPECT_EQ(Shown(kWin, "LOC:SERIEFAC"), "");
      EXPECT_TRUE(server->HasFocus(kWin, "LOC:SERIEFAC"));
    } else {
      EXPECT_EQ(Said(), "");
      EXPECT_EQ(Shown(kWin, "LOC:SERIEFAC"), "FA");
    }
  }
}

TEST_F(GenerationWindowTest, OrdersAreMovedInAndOutAndEachRefusalIsTold) {
  Loaded();
  // The steps build on each other: each value typed clears one refusal so that the next can be
  // reached. FA has no message because it also brings folio 42, and it takes a typed 0 to be
  // refused for the folio.
  const struct {
    const char* control;
    const char* value;
    const char* message;
    const char* focus;
  } steps[] = {{nullptr, nullptr, "Teclee el cliente del documento a generar ...", "LOC:CLAVEFACNUM"},
               {"LOC:CLAVEFACNUM", "20", "Teclee el tipo de documento a generar ...", "LOC:SERIEFAC"},
               {"LOC:SERIEFAC", "FA", nullptr, nullptr},
               {"LOC:FOLIOFAC", "0", "El Folio del documento a generar no puede ser cero ...", "LOC:FOLIOFAC"}};
  for (const auto& s : steps) {
    if (s.control) Type(s.control, s.value);
    if (!s.message) continue;
    KVL_OK(server->DragRow(kWin, "?Pendientes", 1, "?Documentos"));
    EXPECT_EQ(Said(), s.message);
    EXPECT_TRUE(server->HasFocus(kWin, s.focus));
    EXPECT_EQ(server->RowCount(kWin, "?Documentos"), 0);
  }
  // A refused move leaves the next one working.
  Type("LOC:FOLIOFAC", "50");
  // Row 2 goes first to show that the documents keep the order of the moves, 2 then 1, not that of
  // the pending list.
  KVL_OK(server->DragRow(kWin, "?Pendientes", 2, "?Documentos"));
  KVL_OK(server->DragRow(kWin, "?Pendientes", 1, "?Documentos"));
  KVL_OK(server->DragRow(kWin, "?Pendientes", 2, "?Documentos"));  // once only
  EXPECT_EQ(Orders("?Documentos"), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(Said(), "");
  // The bin takes rows from the documents' list alone; here the drag itself fails, without a
  // message.
  EXPECT_FALSE(server->DragRow(kWin, "?Pendientes", 1, "?Papelera").ok);
  KVL_OK(server->DragRow(kWin, "?Documentos", 1, "?Papelera"));
  EXPECT_EQ(Orders("?Documentos"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(server->RowCount(kWin, "?Pendientes"), 2);  // never changed by the moves
  // The buttons do the same; moving all replaces the list.
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  EXPECT_EQ(Orders("?Documentos"), (std::vector<std::string>{"1", "2"}));
  KVL_OK(server->PickRow(kWin, "?Documentos", 2));
  KVL_OK(server->Press(kWin, "?EliminaSeleccionado"));
  EXPECT_EQ(Orders("?Documentos"), (std::vector<std::string>{"1"}));
  KVL_OK(server->Press(kWin, "?EliminaTodos"));
  EXPECT_EQ(server->RowCount(kWin, "?Documentos"), 0);
  // An order deleted meanwhile is not moved.
  ASSERT_TRUE(Fetch(KVL09800::PKID_ORDEN, 2));
  ASSERT_EQ(Access::KVL09800->TryDelete(), Level::Benign);
  KVL_OK(server->PickRow(kWin, "?Pendientes", 2));
  // Moving the selected row adds nothing, and moving all then adds just order 1. The one check
  // after both presses covers the two of them.
  KVL_OK(server->Press(kWin, "?ConsolidaSeleccionado"));
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  EXPECT_EQ(Orders("?Documentos"), (std::vector<std::string>{"1"}));
}

TEST_F(GenerationWindowTest, GeneratingWritesSealsAsksToPrintAndCloses) {
  Loaded();
  KVL_OK(server->Press(kWin, "Generar Documentos"));
  EXPECT_EQ(Said(), "No se selecciono información para generar los documentos ... ");
  EXPECT_TRUE(server->HasFocus(kWin, "?ConsolidaSeleccionado"));
  // DocType does not set these columns. They are filled before the run because it is expected to
  // call GeneraCFD for the type.
  Exec("UPDATE KVL02100 SET KVL02121 = 'cert.cer', KVL02128 = 1, KVL02129 = 999 WHERE KVL02101 = 'FA'");
  Type("LOC:CLAVEFACNUM", "20");
  Type("LOC:SERIEFAC", "FA");
  // With a description typed, order 2's tasks of 200.00 and 50.00 come out as a single line named
  // "Servicio".
  Type("LOC:DESCRIPCION", "Servicio");
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  KVL_OK(server->Press(kWin, "Generar Documentos"));
  const ui::ShownMessage asked = Box("Yes");
  EXPECT_EQ(asked.text, "¿ Desea imprimir el documento ?");
  EXPECT_EQ(asked.caption, "C O N F I R M A");
  // The window goes on working after the answer, so calls and the tables are read once it has
  // settled.
  server->Settle();
  EXPECT_FALSE(server->IsOpen(kWin));
  EXPECT_EQ(calls, (std::vector<std::string>{"GeneraCFD FA 42 43", "LlenadoDoctos FA 42 43 Pendientes 1"}));
  // One document per order from folio 42, so order 2 is FA 43: 250.00 plus 16 percent, 40.00,
  // makes 290.00.
  EXPECT_EQ(Lines("FA", 43), (std::vector<std::string>{"1:2:Servicio:250.00:250.00:40.00:290.00"}));
  EXPECT_EQ(Stamp(1), "FA 42");
  EXPECT_EQ(Stamp(2), "FA 43");
}

TEST_F(GenerationWindowTest, AFailedRunSaysNothingWasGeneratedAndCloses) {
  Loaded();
  Type("LOC:CLAVEFACNUM", "20");
  Type("LOC:SERIEFAC", "FA");
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  // Refuses folio 43, the second order's document, so the run fails after the first has been
  // worked on. That makes the checks below prove that FA 42 is undone as well.
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON KVL02860 WHEN NEW.KVL02862 = 43 "
       "BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kWin, "Generar Documentos"));
  const ui::ShownMessage told = Box();
  EXPECT_EQ(told.text, "No se actualizo carta porte . . . \nNo se generó ningún documento.");
  EXPECT_EQ(told.caption, "A V I S O");
  server->Settle();
  EXPECT_FALSE(server->IsOpen(kWin));
  Exec("DROP TRIGGER refuse");
  // Neither recorder ran: what follows a save must wait until the whole run has succeeded.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Count(Access::KVL02800), 0);
  // The order has no type or folio and the counter is still 41, so the same orders can be
  // generated again from folio 42.
  EXPECT_EQ(Stamp(1), " 0");
  EXPECT_EQ(Counter("FA"), 41u);
}

}  // namespace
}  // namespace kvl::test
