// The advance form opened as its list opens it and driven as a user drives
// it: the defaults, the trip choices and their refusals, the deposit limit
// while typing and again inside the save, the driver's date of last deposit
// saved with the advance (or nothing saved at all), view and delete.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "advances/advance_fixture.h"
#include "runtime/abc/windows/window_manager.h"
#include "support/outside_sql.h"
#include "support/scoped_procedure.h"
#include "traffic/advances/advances.h"

namespace kvl::test::advance_form_test {
namespace {

// Opens the advance form on a thread of its own, as a list would, and drives it by window title
// and control from the test's thread. Open resets response to -1 and the form's thread sets it
// once the form returns, so -1 means "still open" and Ended waits for it to change. Typed values
// are completed with Enter and the server settles before anything is checked, because refusals
// come as message boxes that Box must answer. The outcome is read from the tables through Advances
// and LastDeposit, or from the captured print jobs through PrintedLines.
const std::string kAdd = "Agrega Anticipo de Viaje", kChange = "Modifica Anticipo de Viaje",
                  kView = "Consulta Anticipo de Viaje";
// These are the variables the entries are bound to; controls without one are found by caption or
// by their "?" name instead.
const std::string kOffice = "TANT:KVL03952", kTrip = "TANT:KVL03953", kDriver = "TANT:KVL03956",
                  kUnit = "TANT:KVL03957", kAmount = "TANT:KVL03958", kOperation = "TANT:KVL03955";

class AdvanceFormTest : public AdvanceTest {
 protected:
  // The form on its own thread, as the list calls it: a primed new advance,
  // or the stored advance id.
  void Open(BYTE request, ULONG id = 0) {
    // Reset before the thread starts; otherwise Ended could take the answer of the form opened
    // before, or a quick answer could be overwritten.
    response = -1;
    // request and id are captured by value because Open returns while the thread still runs. The
    // thread also uses the fixture, so a test waits for Ended before it finishes.
    ui::START([this, request, id] {
      Relate::KVL03950->Open();
      if (request == Request::Insert) {
        Access::KVL03950->PrimeRecord();
      } else {
        // The buffer is cleared and given the id alone, so the fetch by primary key starts without
        // values left from another record.
        Access::KVL03950->ClearBuffer();
        TANT.KVL03951 = id;
        Access::KVL03950->TryFetch(KVL03950::PKID_ANTICIPO);
      }
      response = CallWithRequest(request, UpdateKVL03950);
      Relate::KVL03950->Close();
    });
  }
  void OpenAndWait(const std::string& title, BYTE request, ULONG id = 0) {
    Open(request, id);
    ASSERT_TRUE(server->WaitWindow(title)) << title;
    ASSERT_TRUE(server->Settle());
  }
  bool Ended() {
    // Polls up to 1000 times with 10 ms between, about ten seconds, and then gives up with false,
    // so a form stuck behind a message fails the test instead of hanging it.
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  void TypeIn(const std::string& title, const std::string& control, const std::string& value) {
    // Enter completes the entry, which makes the form validate it. A message raised by that is
    // still waiting when this returns, for the caller to check or answer.
    KVL_OK(server->Type(title, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState StateOf(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    EXPECT_TRUE(s) << control;
    // A missing control fails the expectation and yields a default state, so callers can read its
    // fields without checking an optional.
    return s.value_or(ui::ControlState{});
  }
  bool CrewLocked(const std::string& title) {
    // The driver's entry sets the answer, and the unit's entry and both search buttons must agree
    // with it; one control left behind fails here whichever answer the caller expects.
    const bool locked = StateOf(title, kDriver).disabled;
    for (const char* c : {"?BuscaOperador", "?BuscaUnidad"}) EXPECT_EQ(StateOf(title, c).disabled, locked) << c;
    EXPECT_EQ(StateOf(title, kUnit).disabled, locked);
    return locked;
  }
  // A control's tip, found by its caption, label or variable.
  std::string TipOf(const std::string& title, const std::string& control) {
    const std::optional<ui::WindowModel> shown = server->Snapshot(title);
    std::string tip = "(no control)";
    if (shown)
      ui::ForEachControl(*shown, [&](const ui::Control& c) {
        // The first match ends the walk by returning false. "(no control)" tells a control that
        // was not found from one with an empty tip.
        if (c.text == control || c.name == control || c.use == control) {
          tip = c.tip;
          return false;
        }
        return true;
      });
    return tip;
  }
  void Cancel(const std::string& title) {
    KVL_OK(server->Press(title, "Cancela"));
    ASSERT_TRUE(server->Settle());
    // The form may ask before it drops the changes; a form that closes without asking passes as
    // well.
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(Ended());
  }
  // For saves that should pass: a refusal box is not answered here, so it shows up as Ended timing
  // out. Tests that expect a refusal press the button themselves.
  void Accept(const std::string& title) {
    KVL_OK(server->Press(title, "Acepta"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Completed);
  }

  // Atomic because the form's thread writes it while the test's thread polls it.
  std::atomic<int> response{-1};
};

// Collaborator 7 comes from SetUp, and driver 1 starts with a last deposit of 0, so accepting the
// proposed operation date must raise it to 80000.
TEST_F(AdvanceFormTest, ANewAdvanceProposesTheCaptureDateAndTheUser) {
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Shown(kAdd, "TANT:KVL03954"), "09/01/2020");
  EXPECT_EQ(Shown(kAdd, kOperation), "09/01/2020");
  EXPECT_EQ(Shown(kAdd, "TANT:KVL03961"), "7");
  EXPECT_EQ(Shown(kAdd, "COL:KVL01602"), "Ana Ruiz");
  EXPECT_FALSE(CrewLocked(kAdd));
  EXPECT_EQ(TipOf(kAdd, "Recibo"), "Imprime Recibo de Anticipo");
  // The driver's and unit's captions come from the nouns in use.
  EXPECT_EQ(TipOf(kAdd, kDriver), "Identificador de Operador");
  EXPECT_EQ(TipOf(kAdd, "?BuscaUnidad"), "Busca Unidad");
  TypeIn(kAdd, kDriver, "1");
  TypeIn(kAdd, kUnit, "2");
  TypeIn(kAdd, kAmount, "1500.50");
  Accept(kAdd);
  // The table was empty, so the advance gets number 1.
  EXPECT_EQ(Advances(), (std::vector<std::string>{"1:1:1500.50"}));
  EXPECT_EQ(LastDeposit(1), 80000) << "raised to the operation date";
}

// Each trip refusal clears the trip and unlocks the crew; a trip that passes
// brings its driver, unit and departure date and locks the crew.
TEST_F(AdvanceFormTest, TheTripIsRefusedOrGivesItsDriverUnitAndDate) {
  StoreSettlement(20, 0);      // open
  StoreSettlement(21, 81000);  // terminated
  StoreTrip("MTY", 120, 2, 2, 79990);
  StoreTrip("MTY", 121, 2, 2, 79990, 1);
  StoreTrip("MTY", 122, 2, 2, 79990, 0, 21);
  // Belongs to settlement 20, which is still open: belonging to a settlement does not refuse a
  // trip, a terminated settlement does.
  StoreTrip("MTY", 123, 2, 2, 79995, 0, 20);
  struct Case {
    const char* trip;
    const char* refusal;  // "" passes
  };
  // The order matters. The refusal of trip "0" comes after two trips that passed and locked the
  // crew, so that last case shows a refusal unlocking it again.
  const Case cases[] = {
      {"999", "Viaje no registrado . . ."}, {"121", "Viaje cancelado . . ."}, {"122", "Viaje Liquidado . . ."},
      {"120", ""},                          {"123", ""},                      {"0", "Viaje no registrado . . ."},
  };
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->PickEntry(kAdd, kOffice, "LRD"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "an office with trip 0 validates nothing";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trip);
    // A refusal clears the office too, so it is picked again for each case.
    KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
    ASSERT_TRUE(server->Settle());
    if (server->PendingMessage()) Box();  // the trip number still held from the case before
    TypeIn(kAdd, kTrip, c.trip);
    if (*c.refusal) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, c.refusal);
      EXPECT_EQ(shown.caption, "A V I S O");
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(kAdd, kTrip), "0");
      EXPECT_EQ(Shown(kAdd, kOffice), "");
      EXPECT_TRUE(server->HasFocus(kAdd, kTrip));
      EXPECT_FALSE(CrewLocked(kAdd));
    } else {
      EXPECT_FALSE(server->PendingMessage());
      EXPECT_EQ(Shown(kAdd, kDriver), "2");
      EXPECT_EQ(Shown(kAdd, "TOPE:KVL03402"), "Pedro López");
      EXPECT_EQ(Shown(kAdd, kUnit), "2");
      // Trip 120 left on day 79990 and trip 123 on day 79995, five days apart: 30/12/2019 and
      // 04/01/2020.
      EXPECT_EQ(Shown(kAdd, kOperation), std::string(c.trip) == "120" ? "30/12/2019" : "04/01/2020");
      EXPECT_TRUE(CrewLocked(kAdd));
      EXPECT_FALSE(StateOf(kAdd, kOperation).disabled) << "the operation date stays editable";
    }
  }
  Cancel(kAdd);
  EXPECT_TRUE(Advances().empty()) << "a cancelled insert frees its reserved advance";
}

TEST_F(AdvanceFormTest, BuscaViajeTakesTheTripThePickerChose) {
  StoreTrip("MTY", 120, 2, 2, 79990);
  std::atomic<int> asked{0};
  // Stands in for the trip picker while this object lives. It notes the request it was called
  // with, leaves the chosen trip fetched in the trips buffer and answers Completed, which is what
  // the form reads afterwards.
  ScopedProcedure picker("SeleccionaViajeMovimientos", [&] {
    asked = GLOBALREQUEST;
    Access::KVL03910->ClearBuffer();
    TVIA.KVL03911 = "MTY";
    TVIA.KVL03912 = 120;
    Access::KVL03910->TryFetch(KVL03910::PKVIAJE);
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = Response::Completed;
  });
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Press(kAdd, "Busca Viaje"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(asked, Request::Select);
  EXPECT_EQ(Shown(kAdd, kOffice), "MTY");
  EXPECT_EQ(Shown(kAdd, kTrip), "120");
  EXPECT_EQ(Shown(kAdd, kDriver), "2");
  EXPECT_TRUE(CrewLocked(kAdd));
  Accept(kAdd);
  // Driver 2 came from the trip and no amount was typed: an advance of zero is accepted.
  EXPECT_EQ(Advances(), (std::vector<std::string>{"1:2:0.00"}));
}

// Driver 1's limit is 10,000.00 with 9,000.00 unsettled, 500.00 of it
// advance 3's.
TEST_F(AdvanceFormTest, TheDepositLimitRefusesAnAmountAsTypedAndOnAcepta) {
  ChecksLimit(true);
  StoreAdvance({.id = 1, .driver = 1, .amount = "8500.00"});
  StoreAdvance({.id = 3, .driver = 1, .amount = "500.00"});
  // Carries a settlement, so its 3,000.00 stays out of the sum; counted, it would put the driver
  // over the limit at once.
  StoreAdvance({.id = 4, .driver = 1, .amount = "3000.00", .settlement = 15});
  const std::string refusal = "Los anticipos sin liquidar no deben exceder de $ 10,000.00";

  OpenAndWait(kChange, Request::Change, 3);
  // Advance 3's stored 500.00 is replaced, not added to: 8,500.00 + 1,500.01 = 10,000.01 is one
  // cent over, while 1,500.00 reaches the limit exactly and passes.
  TypeIn(kChange, kAmount, "1500.01");
  const ui::ShownMessage shown = Box();
  EXPECT_EQ(shown.text, refusal);
  EXPECT_EQ(shown.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, kAmount), "0.00");
  EXPECT_TRUE(server->HasFocus(kChange, kAmount));
  TypeIn(kChange, kAmount, "1500.00");
  EXPECT_FALSE(server->PendingMessage());
  Accept(kChange);
  EXPECT_EQ(Advances(), (std::vector<std::string>{"1:1:8500.00", "3:1:1500.00", "4:1:3000.00"}));

  // A new advance: the driver typed after the amount is checked too.
  OpenAndWait(kAdd, Request::Insert);
  // With no driver yet there is no limit to compare with, so the amount is taken. Typing driver 1
  // brings 10,000.00 already stored plus 0.01, and the refusal clears the amount though the driver
  // was the entry typed.
  TypeIn(kAdd, kAmount, "0.01");
  TypeIn(kAdd, kDriver, "1");
  EXPECT_EQ(Box().text, refusal);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kAmount), "0.00");
  Accept(kAdd);
  EXPECT_EQ(Advances().size(), 4u);
}

// Another station saved an advance of the driver while this form was open:
// "Acepta" checks the limit again over what is stored then.
TEST_F(AdvanceFormTest, AceptaChecksTheLimitAgainOverTheAdvancesStoredThen) {
  ChecksLimit(true);
  StoreAdvance({.id = 1, .driver = 1, .amount = "6000.00"});
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kDriver, "1");
  // 6,000.00 + 3,000.00 is within the limit as typed. The 2,000.00 stored next makes it 11,000.00,
  // which the save alone can notice.
  TypeIn(kAdd, kAmount, "3000.00");
  EXPECT_FALSE(server->PendingMessage());
  StoreAdvance({.id = 50, .driver = 1, .amount = "2000.00"});  // the other station
  KVL_OK(server->Press(kAdd, "Acepta"));
  EXPECT_EQ(Box().text, "Los anticipos sin liquidar no deben exceder de $ 10,000.00");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kAmount), "0.00");
  EXPECT_EQ(response, -1) << "the form stays open";
  EXPECT_EQ(LastDeposit(1), 0) << "nothing of the save was kept";
  // 6,000.00 + 2,000.00 + 2,000.00 is exactly the limit, so this save passes.
  TypeIn(kAdd, kAmount, "2000.00");
  Accept(kAdd);
  // The number is 2 and not 51 because the form reserved it on opening, before advance 50 was
  // stored.
  EXPECT_EQ(Advances(), (std::vector<std::string>{"1:1:6000.00", "2:1:2000.00", "50:1:2000.00"}));
}

TEST_F(AdvanceFormTest, TheLastDepositDateIsOnlyRaised) {
  struct Case {
    LONG stored;
    const char* operation;
    LONG expected;
  };
  // Day 80006 is 15/01/2020. An older date is raised to it, a later one (80010) stays, and an
  // operation one day earlier (80005) does not lower 80006.
  const Case cases[] = {{79000, "15/01/2020", 80006}, {80010, "15/01/2020", 80010}, {80006, "14/01/2020", 80006}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // SetUp already stored driver 1, so the table is emptied before he is stored again with this
    // case's date.
    Empty(Access::KVL03600);
    StoreDriver(1, "Juan Pérez", "0", c.stored);
    OpenAndWait(kAdd, Request::Insert);
    TypeIn(kAdd, kDriver, "1");
    TypeIn(kAdd, kOperation, c.operation);
    TypeIn(kAdd, kAmount, "100.00");
    Accept(kAdd);
    EXPECT_EQ(LastDeposit(1), c.expected);
  }
}

// The driver's row refuses the write: the advance is not saved either, and
// the user is told so.
TEST_F(AdvanceFormTest, ADriverThatCannotBeWrittenSavesNothing) {
  // The trigger blocks updates of the drivers table and leaves reads alone, so the form opens and
  // validates as usual and fails when it saves. In SQLite, ABORT undoes the failing statement but
  // not the whole transaction, so the advance has to be undone by the save itself.
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL03600 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kDriver, "1");
  TypeIn(kAdd, kAmount, "100.00");
  KVL_OK(server->Press(kAdd, "Acepta"));
  const ui::ShownMessage shown = Box();
  EXPECT_EQ(shown.text, "No se pudo actualizar tabla de operadores ...\n" + std::string(advances::kNothingSaved));
  EXPECT_EQ(shown.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(response, -1);
  Cancel(kAdd);
  // Empty also of the number reserved on opening, which the cancel gave back.
  EXPECT_TRUE(Advances().empty());
  EXPECT_EQ(LastDeposit(1), 0);
}

TEST_F(AdvanceFormTest, AStoredAdvanceWithATripOpensWithTheCrewLockedAndTheUserAsDocumenter) {
  StoreTrip("MTY", 120, 1, 1, 79990);
  StoreAdvance({.id = 3, .driver = 1, .amount = "500.00", .office = "MTY", .trip = 120});
  OpenAndWait(kChange, Request::Change, 3);
  EXPECT_EQ(Shown(kChange, "TANT:KVL03961"), "7");
  // The lock follows from the trip already in the stored advance; nothing was typed to cause it.
  EXPECT_TRUE(CrewLocked(kChange));
  Cancel(kChange);

  OpenAndWait(kView, Request::View, 3);
  // In view mode, buttons and the office list are disabled, while the typed entries below are
  // read-only.
  for (const char* c : {"Busca Viaje", "?Calendario", "?BuscaColaborador", "Recibo", kOffice.c_str()})
    EXPECT_TRUE(StateOf(kView, c).disabled) << c;
  for (const std::string& c : {kAmount, kTrip, std::string("TANT:KVL03959"), std::string("TANT:KVL03962")})
    EXPECT_TRUE(StateOf(kView, c).readOnly) << c;
  // Pressed directly and not through Accept: a view saves nothing, so even "Acepta" answers
  // Cancelled.
  KVL_OK(server->Press(kView, "Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
}

TEST_F(AdvanceFormTest, DeleteAsksAndDeletesWithoutAWindow) {
  StoreAdvance({.id = 3, .driver = 1, .amount = "500.00"});
  // Open and not OpenAndWait, since deleting shows just the question and there is no window title
  // to wait for.
  Open(Request::Delete, 3);
  const ui::ShownMessage asked = Box("No");
  EXPECT_EQ(asked.text, "Esta seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Advances().size(), 1u);
  Open(Request::Delete, 3);
  Box("Yes");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(Advances().empty());
}

// The pages of the last print job, line by line, without empty lines.
std::vector<std::string> PrintedLines(PrintedJobs& printed, std::size_t* pages = nullptr) {
  // The capturing printer fills the jobs from another thread, so they are read under its lock.
  // With no job yet the result is empty and pages keeps the caller's value.
  std::lock_guard l(printed.lock);
  std::vector<std::string> lines;
  if (printed.jobs.empty()) return lines;
  if (pages) *pages = printed.jobs.back().size();
  for (const report::Page& p : printed.jobs.back()) {
    const std::string page = report::ReadingText(p);
    std::size_t from = 0;
    while (from <= page.size()) {
      // When no line break is left, min turns npos into the page's size, so the last line is taken
      // too and from then passes the size and ends the loop. "a\n\nb" gives "a" and "b"; the empty
      // line between is dropped.
      const std::size_t end = std::min(page.find('\n', from), page.size());
      const std::string line(text::Clip(page.substr(from, end - from)));
      if (!line.empty()) lines.push_back(line);
      from = end + 1;
    }
  }
  return lines;
}

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  // Counts whole lines that are equal, not lines that contain the text.
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Two copies on one page, each with the amount and the date in words, the
// trip's waybills and trailers but not the dolly's row.
TEST_F(AdvanceFormTest, TheReceiptPrintsTwoCopiesOfWhatTheScreenShows) {
  StoreCompany();
  StoreTrailer(11, "R-11");
  StoreTrailer(13, "DOLLY");
  StoreTrip("MTY", 120, 1, 1, 79990);
  // Three lines for three cases: a waybill with a known trailer, a waybill whose trailer is not
  // stored and prints its number alone, and a dolly without a waybill that prints nothing.
  StoreTripLine("MTY", 120, "CP", 1, 11, "Cargado");
  StoreTripLine("MTY", 120, "CP", 2, 12, "Vacio");  // trailer 12 does not exist
  StoreTripLine("MTY", 120, "", 0, 13, "Enlace");
  StoreAdvance({.id = 3, .driver = 1, .amount = "500.00", .office = "MTY", .trip = 120, .operation = 80000});
  OpenAndWait(kChange, Request::Change, 3);
  TypeIn(kChange, kAmount, "1500.50");  // printed as shown, not yet saved
  TypeIn(kChange, "TANT:KVL03959", "Casetas y comidas");
  PrintListReport(*server, printed, kChange, "Preliminar", "Recibo");
  std::size_t pages = 0;
  const std::vector<std::string> lines = PrintedLines(printed, &pages);
  EXPECT_EQ(pages, 1u);
  const std::vector<std::string> copy = {
      "Transportes Uno",
      "Recibo de Anticipo de Viaje",
      "Viaje: MTY    120 Anticipo: 3",
      "Recibí de la empresa: Transportes Uno",
      "con domicilio en: Av. Juárez 100 Centro Monterrey, N.L.",
      "la cantidad de: 1,500.50",
      "(**UN MIL QUINIENTOS PESOS 50/100 M.N.**)",
      "por concepto de anticipo de viaje entregado el día 9 de Enero de 2020",
      "Observaciones: Casetas y comidas",
      "Unidad T-101 Remolque R-11 Guías: CP       1/CP       2",
      "Autorizó Recibió",
      "Ana Ruiz Juan Pérez"};
  for (const std::string& line : copy) EXPECT_EQ(CountOf(lines, line), 2u) << line;
  // rfind with position 0 matches at the start alone, so this counts lines by their beginning; the
  // rest of the line is not compared.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Kavrel Fecha:", 0) == 0; }),
            2);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(response, -1) << "the form stays open";
  // Printing from a change form does not save: the row still holds 500.00 although the receipt
  // shows 1,500.50.
  EXPECT_EQ(Advances(), (std::vector<std::string>{"3:1:500.00"}));
  Cancel(kChange);
}

TEST_F(AdvanceFormTest, AReceiptWithoutTripPrintsNoTripNorWaybills) {
  StoreAdvance({.id = 4, .driver = 1, .amount = "0", .operation = 80000});
  OpenAndWait(kChange, Request::Change, 4);
  PrintListReport(*server, printed, kChange, "Preliminar", "Recibo");
  const std::vector<std::string> lines = PrintedLines(printed);
  EXPECT_EQ(CountOf(lines, "Viaje: Anticipo: 4"), 2u);
  EXPECT_EQ(CountOf(lines, "la cantidad de: 0.00"), 2u);
  // For a zero amount no number is written out, just the currency and the cents.
  EXPECT_EQ(CountOf(lines, "(**PESOS 00/100 M.N.**)"), 2u);
  EXPECT_EQ(CountOf(lines, "Unidad T-101 Remolque Guías:"), 2u);
  EXPECT_EQ(CountOf(lines, "con domicilio en:"), 2u) << "no company record: no address";
  Cancel(kChange);
}

// "Recibo" on a new advance saves it as "Acepta" does, and then prints the
// receipt of the number stored; while a check of the save stops it,
// nothing is stored and nothing prints.
TEST_F(AdvanceFormTest, ReciboOnANewAdvanceSavesItThenPrintsTheStoredNumber) {
  StoreCompany();
  ChecksLimit(true);
  StoreAdvance({.id = 3, .driver = 1, .amount = "9500.00"});
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kDriver, "1");
  // 9,500.00 + 100.00 passes while typing. With the other station's 450.00 it comes to 10,050.00
  // and the save refuses it; the 50.00 typed later gives exactly 10,000.00.
  TypeIn(kAdd, kAmount, "100.00");
  EXPECT_FALSE(server->PendingMessage());
  // Another station's advance of the driver meanwhile: past the limit now.
  StoreAdvance({.id = 5, .driver = 1, .amount = "450.00"});
  KVL_OK(server->Press(kAdd, "Recibo"));
  EXPECT_EQ(Box().text, "Los anticipos sin liquidar no deben exceder de $ 10,000.00");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  {
    // The block gives the lock back before PrintedLines takes it again below.
    std::lock_guard l(printed.lock);
    EXPECT_TRUE(printed.jobs.empty());
  }
  // Only the number the form reserved as it opened.
  EXPECT_EQ(Advances(), (std::vector<std::string>{"3:1:9500.00", "4:0:0.00", "5:1:450.00"}));

  TypeIn(kAdd, kAmount, "50.00");
  PrintListReport(*server, printed, kAdd, "Preliminar", "Recibo");
  const std::vector<std::string> lines = PrintedLines(printed);
  EXPECT_EQ(CountOf(lines, "Viaje: Anticipo: 4"), 2u) << "the number stored";
  EXPECT_EQ(CountOf(lines, "la cantidad de: 50.00"), 2u);
  // On a new advance, "Recibo" ends the form with Completed after printing, unlike on a change,
  // where the form stays open.
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Advances(), (std::vector<std::string>{"3:1:9500.00", "4:1:50.00", "5:1:450.00"}));
}

}  // namespace
}  // namespace kvl::test
