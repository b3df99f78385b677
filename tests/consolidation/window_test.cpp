// "Consolidación de Documentos" on the headless server, as a user works it:
// the month of the capture date, the candidates and their filter, dragging
// sources in and out with each refusal, the currency of the first source,
// the target-type rules, the unit's checks, and the generation that opens
// the new document and cancels sources of the same type.
#include <gtest/gtest.h>

#include "consolidation/consolidation_fixture.h"
#include "data/frame/globals.h"
#include "runtime/core/picture.h"
#include "support/procedure_double.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"
#include "tables/units.h"

namespace kvl::test::window_test {
namespace {

// The caption doubles as the window's key: the server calls below find the window by this exact
// text.
constexpr const char* kWin = "Consolidación de Documentos";

// Tests store their settings, and any sources, before Open, and then drive the window by control
// names, button texts and row numbers. Lists are read back with Rows and messages with Said, so
// the checks compare what a user would see; stored results are read with Fetch and Reference.
class ConsolidationWindowTest : public ConsolidationTest {
 protected:
  void SetUp() override {
    ConsolidationTest::SetUp();
    // Makes the clients numeric: LOC:CLIENTE is shown and LOC:CLIENTEALFA hidden, which the tests
    // rely on when they type 20 or 11.
    Store(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    // The noun itself becomes a prompt of the window, "Tractor:", which the date test looks up.
    GLO.NOMBRES[1] = "Tractor";
    GLO.NOMBRES[3] = "Chofer";
    // With 1 here a generated document opens in UpdateCartaPorte; the workshop test sets 0 after
    // this has run.
    GLO.SIS[3] = 1;
  }
  // The wait is there because the window need not be up when START returns. A failed ASSERT leaves
  // just this helper, so the calling test still goes on to its next line.
  void Open() {
    ui::START(ConsolidaDoctos);
    ASSERT_TRUE(server->WaitWindow(kWin));
  }
  // Hides the base's static Type, which stores a document type. In this class and its tests a
  // plain Type enters text in a control, and the other has to be written ConsolidationTest::Type.
  void Type(const char* control, const std::string& text) { KVL_OK(server->Type(kWin, control, text)); }
  // The filter of type RE listed, the consolidated client 20 and type FA.
  void ListAndTarget() {
    // The origin type comes before the press, which refuses without it and afterwards locks the
    // filter. Client and target type follow because the drags demand them; typing FA also proposes
    // folio 42, so the folio needs no entry.
    Type("LOC:TIPOORIGEN", "RE");
    KVL_OK(server->Press(kWin, "Documentos"));
    Type("LOC:CLIENTE", "20");
    Type("LOC:TIPODOCTO", "FA");
  }
  std::vector<std::string> Rows(const char* list) {
    std::vector<std::string> out;
    // Rows count from 1, and column 1 holds type and folio together. Clip takes off trailing
    // blanks while the padding between the two stays, so expected texts must carry it.
    for (int r = 1; r <= server->RowCount(kWin, list); ++r)
      out.push_back(std::string(text::Clip(server->Cell(kWin, list, r, 1).text)));
    return out;
  }
  std::string Said() {
    // No message gives "", so comparing Said() with "" checks that nothing was told. Tests that
    // need the caption, or have to answer "Yes", call Box directly.
    if (!server->PendingMessage()) return "";
    return Box().text;
  }
  static void Catalogs() {
    ConsolidationTest::Type("RE", "Remisión");
    // 41 is the type's counter, from which the window proposes folio 42. PE is stored without one,
    // and its proposed backup folio is 1.
    ConsolidationTest::Type("FA", "Factura", 41);
    ConsolidationTest::Type("PE", "Pedido");
    Client(20);
  }
};

// Both ends follow from the stored capture date, not from today. 2028 divides by 4, so its
// February ends on the 29th; 2100 divides by 100 but not by 400, so it ends on the 28th. The April
// case captures on the last day itself, which must not roll over into May.
TEST_F(ConsolidationWindowTest, TheDatesSpanTheMonthOfTheCaptureDateByTheCalendar) {
  const struct {
    LONG capture;
    LONG first, last;
  } cases[] = {{Date(5, 10, 2026), Date(5, 1, 2026), Date(5, 31, 2026)},
               {Date(2, 3, 2028), Date(2, 1, 2028), Date(2, 29, 2028)},
               {Date(2, 3, 2100), Date(2, 1, 2100), Date(2, 28, 2100)},  // not a leap year
               {Date(4, 30, 2026), Date(4, 1, 2026), Date(4, 30, 2026)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Format(c.capture, "@d10"));
    // The previous case's settings must go, or its capture date could still be the one the window
    // reads.
    Exec("DELETE FROM KVL02000");
    SalesSettings(c.capture);
    Open();
    EXPECT_EQ(server->Text(kWin, "LOC:FECHAINI").text, Format(c.first, "@d06b"));
    EXPECT_EQ(server->Text(kWin, "LOC:FECHAFIN").text, Format(c.last, "@d06b"));
    EXPECT_EQ(server->Text(kWin, "LOC:FECHA").text, Format(c.capture, "@d06b"));
    EXPECT_FALSE(server->State(kWin, "LOC:CLIENTE")->hidden);
    EXPECT_TRUE(server->State(kWin, "LOC:CLIENTEALFA")->hidden);
    EXPECT_EQ(server->Text(kWin, "?Unidad:Prompt").ok, false);  // no such label: the noun is the prompt
    EXPECT_TRUE(server->State(kWin, "Tractor:"));
    KVL_OK(server->Press(kWin, "Cierra"));
  }
}

// The window opens with 1 to 31 May as its range and no client, so documents of clients 10 and 11
// alike could pass. Of the seven, folio 2 is a day late, 3 lacks waybill data, 4 is cancelled, 5
// already consolidated and 7 of another type, which leaves 1 and 6.
TEST_F(ConsolidationWindowTest, CandidatesAreTheOpenDocumentsOfTheTypeWithinTheFilter) {
  Catalogs();
  SalesSettings(kMay10);
  Source({.folio = 1, .date = Date(5, 31, 2026)});               // on the last day
  Source({.folio = 2, .date = Date(6, 1, 2026)});                // the day after
  Source({.folio = 3}, {}, false);                               // no waybill data
  Source({.folio = 4});
  Source({.folio = 5});
  Source({.folio = 6, .client = 11});
  Source({.type = "FA", .folio = 7});
  Change("RE", 4, [] { MDOC.KVL02831 = 1; });  // cancelled
  Change("RE", 5, [] { MDOC.KVL02808 = 9; });  // consolidated already
  Open();
  // Pressed on purpose before a type is given: the refusal also has to put the focus where the
  // entry is missing.
  KVL_OK(server->Press(kWin, "Documentos"));
  EXPECT_EQ(Said(), "Falta definir el tipo de documento ...");
  EXPECT_TRUE(server->HasFocus(kWin, "LOC:TIPOORIGEN"));
  Type("LOC:TIPOORIGEN", "RE");
  EXPECT_EQ(server->Text(kWin, "LOC:DESCTIPOORIGEN").text, "Tipo RE");
  KVL_OK(server->Press(kWin, "Documentos"));
  EXPECT_EQ(Rows("?Candidatos"), (std::vector<std::string>{"RE       1", "RE       6"}));
  // While candidates are listed their filter is locked, so the list keeps matching the values
  // shown above it. The origin unit stays open to entry.
  for (const char* c : {"LOC:CLIENTEN", "LOC:FECHAINI", "LOC:FECHAFIN", "LOC:TIPOORIGEN", "Documentos"})
    EXPECT_TRUE(server->State(kWin, c)->disabled) << c;
  EXPECT_FALSE(server->State(kWin, "LOC:UNIDADORIGEN")->disabled);
  // "Cancela" opens the filter again; a client narrows it.
  KVL_OK(server->Press(kWin, "Cancela"));
  // Unlocking also empties the list, since its rows would no longer answer to a filter that can be
  // edited.
  EXPECT_EQ(server->RowCount(kWin, "?Candidatos"), 0);
  Client(11);
  Type("LOC:CLIENTEN", "11");
  // Ten characters are exactly the length of "Cliente 11"; whatever follows in the field is left
  // out of the comparison.
  EXPECT_EQ(server->Text(kWin, "LOC:NOMBREORIGEN").text.substr(0, 10), "Cliente 11");
  KVL_OK(server->Press(kWin, "Documentos"));
  EXPECT_EQ(Rows("?Candidatos"), (std::vector<std::string>{"RE       6"}));
}

TEST_F(ConsolidationWindowTest, SourcesAreDraggedInAndOutAndEachRefusalIsTold) {
  Catalogs();
  SalesSettings(kMay10);
  Source({.folio = 1});
  Source({.folio = 2});
  Open();
  Type("LOC:TIPOORIGEN", "RE");
  KVL_OK(server->Press(kWin, "Documentos"));
  // Each missing parameter refuses the drag, the field focused.
  const struct {
    const char* control;
    const char* value;
    const char* message;
    const char* focus;
  } steps[] = {{nullptr, nullptr, "Falta definir el cliente del documento ...", "LOC:CLIENTE"},
               {"LOC:CLIENTE", "20", "Falta definir el tipo de documento ...", "LOC:TIPODOCTO"}};
  // The steps build on each other: the first types nothing, so the client is missing; the second
  // supplies client 20, and the check moves on to the target type. The folio is checked after
  // both.
  for (const auto& s : steps) {
    if (s.control) Type(s.control, s.value);
    KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));
    EXPECT_EQ(Said(), s.message);
    EXPECT_TRUE(server->HasFocus(kWin, s.focus));
    EXPECT_EQ(server->RowCount(kWin, "?Consolidados"), 0);
  }
  Type("LOC:TIPODOCTO", "FA");
  EXPECT_EQ(server->Text(kWin, "LOC:FOLIO").text, "    42");  // the type's counter + 1
  // The proposed 42 would pass, so zero has to be typed to reach the folio's own refusal.
  Type("LOC:FOLIO", "0");
  KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));
  EXPECT_EQ(Said(), "El Folio del documento no puede ser cero ...");
  EXPECT_TRUE(server->HasFocus(kWin, "LOC:FOLIO"));
  Type("LOC:FOLIO", "50");
  // Row 2 goes first, yet the list below reads 1, 2: sources are kept in document order, not in
  // the order dragged. Candidates keep their rows after a drag, which is why row 1 can be dragged
  // twice, the second time without effect or message.
  KVL_OK(server->DragRow(kWin, "?Candidatos", 2, "?Consolidados"));
  KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));
  KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));  // once only
  EXPECT_EQ(Rows("?Consolidados"), (std::vector<std::string>{"RE       1", "RE       2"}));
  // Column 6 shows the document to be made, with the typed folio 50 in place of the proposed 42.
  EXPECT_EQ(std::string(text::Clip(server->Cell(kWin, "?Consolidados", 1, 6).text)), "FA      50");
  EXPECT_EQ(Said(), "");
  // A candidate does not go into the bin, a source does.
  EXPECT_FALSE(server->DragRow(kWin, "?Candidatos", 1, "?Papelera").ok);
  KVL_OK(server->DragRow(kWin, "?Consolidados", 1, "?Papelera"));
  EXPECT_EQ(Rows("?Consolidados"), (std::vector<std::string>{"RE       2"}));
  // The buttons do the same.
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  // RE 2 is still in the list when all are taken, so a count of 2 shows that it was not added
  // again.
  EXPECT_EQ(server->RowCount(kWin, "?Consolidados"), 2);
  KVL_OK(server->PickRow(kWin, "?Consolidados", 2));
  // Acts on the row picked just before: row 2 is RE 2, which leaves RE 1.
  KVL_OK(server->Press(kWin, "?EliminaSeleccionado"));
  EXPECT_EQ(Rows("?Consolidados"), (std::vector<std::string>{"RE       1"}));
  KVL_OK(server->Press(kWin, "?EliminaTodos"));
  EXPECT_EQ(server->RowCount(kWin, "?Consolidados"), 0);
  KVL_OK(server->PickRow(kWin, "?Candidatos", 2));
  KVL_OK(server->Press(kWin, "?ConsolidaSeleccionado"));
  EXPECT_EQ(Rows("?Consolidados"), (std::vector<std::string>{"RE       2"}));
}

// A refused press of "Consolida Documentos" leaves nothing behind: the next
// drag, once the client is given, adds its document.
TEST_F(ConsolidationWindowTest, ARefusedPressDoesNotSwallowTheNextDrag) {
  Catalogs();
  SalesSettings(kMay10);
  Source({.folio = 1});
  Open();
  Type("LOC:TIPOORIGEN", "RE");
  KVL_OK(server->Press(kWin, "Documentos"));
  // The button makes the same client check as a drag, and the refusal comes before any source is
  // added.
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  EXPECT_EQ(Said(), "Falta definir el cliente del documento ...");
  Type("LOC:CLIENTE", "20");
  Type("LOC:TIPODOCTO", "FA");
  KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));
  EXPECT_EQ(server->RowCount(kWin, "?Consolidados"), 1);
}

// The currency starts as pesos, and a pesos source does not fix it: RE 1 is taken and RE 2 can
// still turn it to dollars at 17.50. From then on RE 3 fails for being in pesos and RE 4 for its
// rate of 18.00, while RE 5 matches both.
TEST_F(ConsolidationWindowTest, TheFirstSourceTakenDecidesPesosOrDollarsForGood) {
  Catalogs();
  SalesSettings(kMay10);
  Source({.folio = 1});                                           // pesos
  Source({.folio = 2, .dollars = 1, .rate = "17.500000"});
  Source({.folio = 3});                                           // pesos
  Source({.folio = 4, .dollars = 1, .rate = "18.000000"});
  Source({.folio = 5, .dollars = 1, .rate = "17.500000"});
  Open();
  ListAndTarget();
  KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));  // pesos taken, flag stays pesos
  KVL_OK(server->DragRow(kWin, "?Candidatos", 2, "?Consolidados"));  // a dollar one turns it to dollars
  KVL_OK(server->DragRow(kWin, "?Candidatos", 3, "?Consolidados"));  // pesos: not taken
  KVL_OK(server->DragRow(kWin, "?Candidatos", 4, "?Consolidados"));  // another rate: not taken
  KVL_OK(server->DragRow(kWin, "?Candidatos", 5, "?Consolidados"));
  EXPECT_EQ(Rows("?Consolidados"), (std::vector<std::string>{"RE       1", "RE       2", "RE       5"}));
  // Sources of the wrong currency or rate are passed over without a message, unlike the missing
  // parameters.
  EXPECT_EQ(Said(), "");
  // Emptying the list does not turn it back to pesos.
  KVL_OK(server->Press(kWin, "?EliminaTodos"));
  // RE 3 is in pesos and the list is empty, so a refusal here can come only from the currency kept
  // since RE 2.
  KVL_OK(server->DragRow(kWin, "?Candidatos", 3, "?Consolidados"));
  EXPECT_EQ(server->RowCount(kWin, "?Consolidados"), 0);
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  EXPECT_EQ(Rows("?Consolidados"), (std::vector<std::string>{"RE       2", "RE       5"}));
}

TEST_F(ConsolidationWindowTest, MovingEveryCandidateWithADollarOneFirstTakesThatRateOnly) {
  Catalogs();
  SalesSettings(kMay10);
  Source({.folio = 1, .dollars = 1, .rate = "17.500000"});
  Source({.folio = 2});
  Source({.folio = 3, .dollars = 1, .rate = "18.000000"});
  Source({.folio = 4, .dollars = 1, .rate = "17.500000"});
  Open();
  ListAndTarget();
  // One press walks the candidates in order, so RE 1 sets dollars at 17.50 before the others are
  // looked at. RE 2 in pesos and RE 3 at 18.00 are skipped, and RE 4 still gets in after them.
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  EXPECT_EQ(Rows("?Consolidados"), (std::vector<std::string>{"RE       1", "RE       4"}));
  EXPECT_EQ(std::string(text::Clip(server->Cell(kWin, "?Consolidados", 1, 5).text)), "D");
}

TEST_F(ConsolidationWindowTest, TheTargetTypeMustSuitTheSourcesFormat) {
  Catalogs();
  // FX shares "Factura" with FA, which gives a pair of different types with the same format; FA to
  // FX is then accepted without a question.
  ConsolidationTest::Type("FX", "Factura");
  SalesSettings(kMay10);
  const struct {
    const char* source;
    const char* target;
    bool question;  // the same type as the sources': asked, answered yes
    const char* refusal;
  } cases[] = {
      {"RE", "FA", false, nullptr},
      {"RE", "RE", true, nullptr},
      {"RE", "PE", false, "La consolidación que desea hacer no procede, Verifique los tipos de documentos ..."},
      {"FA", "FX", false, nullptr},
      {"FA", "RE", false, "La consolidación que desea hacer no procede ,Verifique los tipos de documentos ..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
    Open();
    Type("LOC:TIPOORIGEN", c.source);
    KVL_OK(server->Type(kWin, "LOC:TIPODOCTO", c.target));
    // The question has to be answered before anything else is read, since the window waits on it.
    // "Yes" keeps the type, as the check of the entry below shows.
    if (c.question) {
      const ui::ShownMessage asked = Box("Yes");
      EXPECT_EQ(asked.text, "Los tipos de documentos son iguales, Desea Continuar ?");
      EXPECT_EQ(asked.caption, "CONFIRMACION");
    }
    if (c.refusal) {
      const ui::ShownMessage refused = Box();
      // The two refusals differ only in where the blank stands around the comma, so the exact text
      // tells the RE case from the FA one. Keep both as they are.
      EXPECT_EQ(refused.text, c.refusal);
      EXPECT_EQ(refused.caption, "A V I S O");
      // A refused type is wiped and the focus stays on it, so it cannot be carried along into a
      // generation.
      EXPECT_EQ(Shown(kWin, "LOC:TIPODOCTO"), "");
      EXPECT_TRUE(server->HasFocus(kWin, "LOC:TIPODOCTO"));
    } else {
      EXPECT_EQ(Shown(kWin, "LOC:TIPODOCTO"), c.target);
    }
    EXPECT_EQ(Said(), "");
    KVL_OK(server->Press(kWin, "Cierra"));
  }
  // The backup type may not be the consolidated type.
  Open();
  Type("LOC:TIPOORIGEN", "RE");
  Type("LOC:TIPODOCTO", "FA");
  // The target FA is entered first, as the backup type is compared with it.
  Type("LOC:RESPALDO", "FA");
  EXPECT_EQ(Said(), "Los tipos de documentos no pueden ser iguales ...");
  EXPECT_EQ(Shown(kWin, "LOC:RESPALDO"), "");
  Type("LOC:RESPALDO", "PE");
  EXPECT_EQ(server->Text(kWin, "LOC:FOLIORESPALDO").text, "     1");
}

TEST_F(ConsolidationWindowTest, AUnitDeregisteredByTheTrafficDateIsRefused) {
  Catalogs();
  SalesSettings(kMay10);
  GLO.KVLFECHA = kMay10;
  Store(Access::KVL03600, [] {
    TOPE.KVL03601 = 8;
    TOPE.KVL03402 = "Juan Pérez";
  });
  // The two units straddle the limit: unit 1 is deregistered on the traffic date itself and
  // refused, unit 2 one day later and accepted. Dates are day numbers, so adding 1 gives the next
  // day.
  for (const auto& [id, deregistered] : {std::pair<ULONG, LONG>{1, kMay10}, {2, kMay10 + 1}})
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = ("T-" + std::to_string(id)).c_str();
      UNI.KVL03232 = deregistered;
      UNI.KVL03220 = 8;
    });
  Open();
  Type("LOC:UNIDAD", "1");
  EXPECT_EQ(Said(), "Verifique la fecha de baja de la unidad . . . ");
  // The refusal resets the entry to 0, so the refused unit does not stay behind in the field.
  EXPECT_EQ(server->Text(kWin, "LOC:UNIDAD").text, "  0");
  EXPECT_TRUE(server->HasFocus(kWin, "LOC:UNIDAD"));
  Type("LOC:UNIDAD", "2");
  EXPECT_EQ(Said(), "");
  EXPECT_EQ(server->Text(kWin, "LOC:OPERADOR").text, "  8");  // the unit's driver
  EXPECT_EQ(std::string(text::Clip(server->Text(kWin, "LOC:NOMBREOPERADOR").text)), "Juan Pérez");
}

// Runs RE into RE, the case in which the sources are cancelled as well. Genera is pressed after
// each correction to show the order of its checks: sources, description, backup type. The FA runs
// further down, with one source, give neither of the last two and are not stopped by them.
TEST_F(ConsolidationWindowTest, GeneratingOpensTheNewDocumentAndCancelsSourcesOfTheSameType) {
  Catalogs();
  SalesSettings(kMay10, 99);
  Source({.folio = 1, .date = Date(5, 2, 2026)});
  Source({.folio = 2, .date = Date(4, 28, 2026)});
  std::vector<consolidation::SourceCancel> asked;
  // Stands in for the real cancellation: it notes each request and lets folio 1 through while
  // folio 2 fails with a reason, so one run covers both outcomes.
  consolidation::SetCancelSource([&](const consolidation::SourceCancel& c) {
    asked.push_back(c);
    return consolidation::CancelResult{c.folio == 1, c.folio == 1 ? "" : "Tiene movimientos hijos"};
  });
  ProcedureDouble form("UpdateCartaPorte");
  Open();
  Type("LOC:TIPOORIGEN", "RE");
  // RE 2 dates from 28 April, before the range the window opens with, so the start is moved back
  // to list both.
  Type("LOC:FECHAINI", Format(Date(4, 1, 2026), "@d06b"));
  KVL_OK(server->Press(kWin, "Documentos"));
  KVL_OK(server->Press(kWin, "Genera"));
  EXPECT_EQ(Said(), "No se selecciono información para generar los documentos ... ");
  Type("LOC:CLIENTE", "20");
  KVL_OK(server->Type(kWin, "LOC:TIPODOCTO", "RE"));
  Box("Yes");
  KVL_OK(server->Press(kWin, "?ConsolidaTodos"));
  KVL_OK(server->Press(kWin, "Genera"));
  EXPECT_EQ(Said(), "Necesita teclear una descripción general ...");
  EXPECT_TRUE(server->HasFocus(kWin, "LOC:DESCRIPCION"));
  Type("LOC:DESCRIPCION", "Fletes de mayo");
  KVL_OK(server->Press(kWin, "Genera"));
  EXPECT_EQ(Said(), "Defina el tipo de documento de respaldo ...");
  Type("LOC:RESPALDO", "PE");
  KVL_OK(server->Press(kWin, "Genera"));
  const ui::ShownMessage left = Box();
  // The hook writes to the local list asked, so it must be gone before this test returns.
  consolidation::SetCancelSource(nullptr);
  // Only the source that failed is listed. The failure undoes nothing: the window closes and the
  // new document is stored all the same.
  EXPECT_EQ(left.text, "No se cancelaron los documentos de origen:\nRE       2: Tiene movimientos hijos");
  EXPECT_FALSE(server->IsOpen(kWin));
  // The document already exists when the form is called, so the form gets one Change request and
  // no Insert.
  EXPECT_EQ(form.Requests(), (std::vector<BYTE>{Request::Change}));
  ASSERT_TRUE(Fetch("RE", 3));  // the first free folio of the type
  EXPECT_EQ(MDOC.KVL02825.ToString(), "2320.00");
  // The source now points at the document that took it in. Without a consolidation this reads "
  // 0", as the failed generation shows.
  EXPECT_EQ(Reference("RE", 1), "RE 3");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].movementType, 0);
  EXPECT_EQ(asked[0].client, 99u);
  EXPECT_EQ(asked[1].movementType, 63);
  EXPECT_EQ(asked[1].backupType, "PE");
}

TEST_F(ConsolidationWindowTest, AFailedGenerationIsToldAndLeavesTheWindowOpen) {
  Catalogs();
  SalesSettings(kMay10);
  Source({.folio = 1});
  ProcedureDouble form("UpdateCartaPorte");
  Open();
  ListAndTarget();
  KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));
  // ABORT makes every insert into KVL02860 fail, which breaks the generation from inside the
  // database without touching the program's code.
  Exec("CREATE TRIGGER refuse BEFORE INSERT ON KVL02860 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kWin, "Genera"));
  Exec("DROP TRIGGER refuse");
  EXPECT_EQ(Said(), "No se pudo actualizar tabla de documentos ...\nNo se generó el documento consolidado.");
  EXPECT_TRUE(server->IsOpen(kWin));
  EXPECT_TRUE(form.Requests().empty());
  // Neither the new document nor the mark on its source may remain, or RE 1 would drop out of the
  // candidates with nothing to show for it.
  EXPECT_FALSE(Fetch("FA", 42));
  EXPECT_EQ(Reference("RE", 1), " 0");
}

}  // namespace
}  // namespace kvl::test

namespace kvl::test::window_test {
namespace {

// In workshop mode the new document opens in the workshop form, reached by
// its name; while the program has none, the user is told and the document
// stays stored.
TEST_F(ConsolidationWindowTest, InWorkshopModeAMissingWorkshopFormIsToldCleanly) {
  ConsolidationWindowTest::Catalogs();
  SalesSettings(kMay10);
  Source({.folio = 1});
  GLO.SIS[3] = 0;
  ProcedureDouble waybillForm("UpdateCartaPorte");
  // The registration is kept and put back at the end because the registry outlives this test;
  // otherwise later tests would find no workshop form.
  const ui::Procedure workshop = ui::FindProcedure("UpdateTaller");
  ui::RegisterProcedure("UpdateTaller", {});
  Open();
  ListAndTarget();
  KVL_OK(server->DragRow(kWin, "?Candidatos", 1, "?Consolidados"));
  KVL_OK(server->Press(kWin, "Genera"));
  EXPECT_EQ(Said(),
            "El formulario de documentos de taller no está disponible; el documento quedó registrado . . . \nFA      42");
  ui::RegisterProcedure("UpdateTaller", workshop);
  EXPECT_FALSE(server->IsOpen(kWin));
  // The waybill form is not used as a substitute when the workshop form is absent.
  EXPECT_TRUE(waybillForm.Requests().empty());
  EXPECT_EQ(Reference("RE", 1), "FA 42");
}

}  // namespace
}  // namespace kvl::test
