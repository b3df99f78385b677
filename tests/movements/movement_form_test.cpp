// The trip movement form as a user fills it: the trips it refuses (typed,
// under another office, and again in the save) and what a trip fixes, a
// withdrawn unit, the checks as the fields are typed and again on "&Acepta"
// (nothing saved while one refuses), the VAT of a concept that contains it,
// the supplier entry the installation keys by, a change within the limit,
// viewing and deleting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "support/outcome.h"
#include "support/scoped_procedure.h"
#include "tests/movements/movements_fixture.h"
#include "traffic/movements/movements.h"

namespace kvl::test::movement_form_test {
namespace {

const std::string kAdd = "Agrega Movimientos de Viaje", kChange = "Modifica Movimientos de Viaje",
                  kView = "Consulta Movimientos de Viaje";
const std::string kOffice = "MVIA:KVL03931", kTrip = "MVIA:KVL03932", kUnit = "MVIA:KVL03941",
                  kDriver = "MVIA:KVL03942", kConcept = "MVIA:KVL03934", kNumber = "MVIA:KVL03935",
                  kKey = "MVIA:KVL03935A", kSeries = "MVIA:KVL03936", kFolio = "MVIA:KVL03937",
                  kDate = "MVIA:KVL03940", kTotal = "MVIA:KVL03944", kRate = "LOC:AIVA", kVat = "MVIA:KVL03943";

std::string DateText(LONG day) { return Format(day, "@d06"); }

class MovementFormTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    StoreOffice("MTY", "Monterrey");
    StoreRoute(1, "Monterrey - Laredo", 200);
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    StoreUnit(1, "T-101", 1);
    StoreUnit(2, "T-202", 2);
    StoreUnit(3, "T-303", 1, 79000);  // withdrawn before the capture date
    StoreSupplier(5, "", "Autopistas del Norte");
    StoreSupplier(6, "AB", "Hoteles del Sur");
    StoreConcept({.id = 7, .name = "Casetas", .voucher = 1});
    StoreConcept({.id = 8, .name = "Comidas", .limit = "100", .kind = "Por Viaje"});
    StoreConcept({.id = 9, .name = "Hotel", .vat = 1});
    StoreVatType(91, 16);
    StoreVatType(92, 10);
    StoreSalesSettings(91);
    StoreTrip({.number = 42, .departure = 80000});
    StoreSupplierSettings("Numérica");
  }
  // The form on its own thread (insert, or the first stored movement).
  void Open(BYTE request, const std::string& title) {
    response = -1;
    ui::START([this, request] {
      Relate::KVL03930->Open();
      Access::KVL03930->ClearBuffer();
      if (request != Request::Insert) {
        Access::KVL03930->Set();
        Access::KVL03930->TryNext();
      }
      response = CallWithRequest(request, UpdateKVL03930);
      Relate::KVL03930->Close();
    });
    if (title.empty()) return;
    ASSERT_TRUE(server->WaitWindow(title)) << title;
    ASSERT_TRUE(server->Settle());
  }
  bool Ended() {
    for (int i = 0; i < 1000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  void TypeIn(const std::string& title, const std::string& control, const std::string& value) {
    KVL_OK(server->Type(title, control, value, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // The box waiting, answered with OK; blank when none is.
  std::string Told() {
    if (!server->PendingMessage()) return {};
    return Box().text;
  }
  std::string Entry(const std::string& title, const std::string& control) { return Shown(title, control); }
  ui::ControlState StateOf(const std::string& title, const std::string& control) {
    return server->State(title, control).value_or(ui::ControlState{});
  }
  void Abandon(const std::string& title) {
    KVL_OK(server->Press(title, "&Cancela"));
    ASSERT_TRUE(server->Settle());
    if (server->PendingMessage()) Box("Yes");
    ASSERT_TRUE(Ended());
  }
  std::atomic<int> response{-1};
};

// A trip not stored, cancelled or in a terminated settlement is refused and
// cleared; one terminated or in an open settlement fixes unit, driver and
// the operation date.
TEST_F(MovementFormTest, TheTripsRefusedAndWhatATripFixes) {
  StoreSettlement(5, 81000);
  StoreSettlement(6, 0);
  StoreTrip({.number = 43, .cancelled = 1});
  StoreTrip({.number = 44, .settlement = 5});
  StoreTrip({.number = 45, .departure = 80010, .arrival = 80020, .unit = 2, .driver = 2, .settlement = 6});
  StoreTrip({.number = 46, .departure = 80011, .unit = 2, .driver = 2});
  {
    FileManager& f = *Access::KVL03910;  // trip 46 is terminated
    f.Open();
    ASSERT_TRUE(Fetch(KVL03910::PKVIAJE, "MTY", 46));
    TVIA.KVL03927 = 1;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  const struct {
    ULONG trip;
    const char* told;
    const char* unit;
    const char* driver;
    LONG date;
  } cases[] = {{99, "Viaje no registrado . . .", "0", "0", 80000},
               {43, "Viaje cancelado . . .", "0", "0", 80000},
               {44, "Viaje Liquidado . . .", "0", "0", 80000},
               {45, "", "2", "2", 80010},
               {46, "", "2", "2", 80011}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trip);
    Open(Request::Insert, kAdd);
    KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
    ASSERT_TRUE(server->Settle());
    TypeIn(kAdd, kTrip, std::to_string(c.trip));
    EXPECT_EQ(Told(), c.told);
    ASSERT_TRUE(server->Settle());
    const bool refused = *c.told != '\0';
    EXPECT_EQ(Entry(kAdd, kTrip), refused ? "0" : std::to_string(c.trip));
    if (refused) { EXPECT_TRUE(server->HasFocus(kAdd, kTrip)); }
    EXPECT_EQ(Entry(kAdd, kUnit), c.unit);
    EXPECT_EQ(Entry(kAdd, kDriver), c.driver);
    EXPECT_EQ(Entry(kAdd, kDate), DateText(c.date));
    EXPECT_EQ(StateOf(kAdd, kUnit).disabled, !refused);
    EXPECT_EQ(StateOf(kAdd, kDriver).disabled, !refused);
    Abandon(kAdd);
  }
}

// Another office chosen under a trip number names that office's trip of
// the number: it is checked as a typed trip is, refused and cleared when
// missing or cancelled, and fixes unit, driver and date when it passes.
TEST_F(MovementFormTest, AnotherOfficeUnderTheTripNumberChecksThatTrip) {
  StoreOffice("SAL", "Saltillo");
  StoreOffice("NLD", "Nuevo Laredo");
  StoreOffice("TOR", "Torreón");
  StoreTrip({.office = "SAL", .number = 42, .cancelled = 1});
  StoreTrip({.office = "TOR", .number = 42, .departure = 80010, .unit = 2, .driver = 2});
  const struct {
    const char* office;
    const char* told;
  } cases[] = {{"NLD", "Viaje no registrado . . ."}, {"SAL", "Viaje cancelado . . ."}, {"TOR", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.office);
    Open(Request::Insert, kAdd);
    KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
    ASSERT_TRUE(server->Settle());
    TypeIn(kAdd, kTrip, "42");
    ASSERT_EQ(Told(), "");
    KVL_OK(server->PickEntry(kAdd, kOffice, c.office));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Told(), c.told);
    ASSERT_TRUE(server->Settle());
    const bool refused = *c.told != '\0';
    EXPECT_EQ(Entry(kAdd, kOffice), refused ? "" : c.office);
    EXPECT_EQ(Entry(kAdd, kTrip), refused ? "0" : "42");
    if (refused) { EXPECT_TRUE(server->HasFocus(kAdd, kTrip)); }
    EXPECT_EQ(Entry(kAdd, kUnit), refused ? "1" : "2");
    EXPECT_EQ(Entry(kAdd, kDate), DateText(refused ? 80000 : 80010));
    EXPECT_EQ(StateOf(kAdd, kUnit).disabled, !refused);
    Abandon(kAdd);
  }
  EXPECT_TRUE(Movements().empty());
}

// A trip cancelled at another station after the form took it: the save
// refuses it, the form stays open on the trip number, nothing is written.
TEST_F(MovementFormTest, TheSaveRefusesATripCancelledMeanwhile) {
  Open(Request::Insert, kAdd);
  KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
  ASSERT_TRUE(server->Settle());
  TypeIn(kAdd, kTrip, "42");
  TypeIn(kAdd, kConcept, "8");
  TypeIn(kAdd, kTotal, "10.00");
  ASSERT_EQ(Told(), "");
  {
    FileManager& f = *Access::KVL03910;
    f.Open();
    ASSERT_TRUE(Fetch(KVL03910::PKVIAJE, "MTY", 42));
    TVIA.KVL03926 = 1;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Told(), "Viaje cancelado . . .");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  EXPECT_TRUE(server->HasFocus(kAdd, kTrip));
  Abandon(kAdd);
  EXPECT_TRUE(Movements().empty());
}

// Without a trip, a unit withdrawn before the operation date is refused;
// one in service brings its driver.
TEST_F(MovementFormTest, AWithdrawnUnitIsRefusedAnotherBringsItsDriver) {
  Open(Request::Insert, kAdd);
  TypeIn(kAdd, kUnit, "3");
  EXPECT_EQ(Told(), "La unidad esta dada de baja ...");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Entry(kAdd, kUnit), "0");
  TypeIn(kAdd, kUnit, "2");
  EXPECT_EQ(Told(), "");
  EXPECT_EQ(Entry(kAdd, kDriver), "2");
  Abandon(kAdd);
}

// Each check refuses as its field is typed and again on "&Acepta", the
// cursor on its field; nothing is saved.
TEST_F(MovementFormTest, TheChecksRefuseAsTypedAndOnAcepta) {
  StoreMovement({.charge = 7, .total = "5.00", .series = "A", .folio = 12, .supplier = 5});
  StoreMovement({.charge = 8, .total = "80.00"});
  const std::vector<std::string> before = Movements();
  const struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> typed;  // in window order
    std::string told, focus;
  } cases[] = {
      {"a note registered under the same concept and supplier",
       {{kConcept, "7"}, {kNumber, "5"}, {kSeries, "A"}, {kFolio, "12"}, {kTotal, "5.00"}},
       "La nota ya esta registrada en el viaje MTY    42 ...", kFolio},
      {"a date after the departure of a trip not arrived",
       {{kConcept, "8"}, {kDate, DateText(80001)}, {kTotal, "1.00"}},
       "La fecha de operación es incorrecta . . . ", kDate},
      {"a total past the trip's limit",
       {{kConcept, "8"}, {kTotal, "20.01"}},
       "Ha excedido el limite autorizado:     100.00", kTotal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(Request::Insert, kAdd);
    KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
    ASSERT_TRUE(server->Settle());
    TypeIn(kAdd, kTrip, "42");
    std::string told;
    for (const auto& [control, value] : c.typed) {
      TypeIn(kAdd, control, value);
      if (std::string t = Told(); !t.empty()) told = t;
      ASSERT_TRUE(server->Settle());
    }
    EXPECT_EQ(told, c.told) << "as typed";
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Told(), c.told) << "on Acepta";
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->HasFocus(kAdd, c.focus));
    EXPECT_TRUE(server->IsOpen(kAdd));
    Abandon(kAdd);
    EXPECT_EQ(Movements(), before);
  }
}

// The VAT a total holds at the rate proposed: the general one, or the
// supplier's once one is entered (the VAT already worked out stays until
// the total is typed again); a concept without VAT has none.
TEST_F(MovementFormTest, TheVatOfAConceptThatContainsIt) {
  StoreSupplier(10, "", "Hotel Plaza", 92);
  StoreConcept({.id = 10, .name = "Varios"});
  Open(Request::Insert, kAdd);
  TypeIn(kAdd, kConcept, "9");
  TypeIn(kAdd, kTotal, "116.00");
  EXPECT_EQ(Entry(kAdd, kVat), "16.00");
  EXPECT_EQ(Entry(kAdd, kRate), "16%");
  TypeIn(kAdd, kNumber, "10");
  EXPECT_EQ(Entry(kAdd, kVat), "16.00") << "not recomputed by the supplier";
  TypeIn(kAdd, kTotal, "110.00");
  EXPECT_EQ(Entry(kAdd, kVat), "10.00");
  EXPECT_EQ(Entry(kAdd, kRate), "10%");
  TypeIn(kAdd, kConcept, "10");
  EXPECT_EQ(Entry(kAdd, kVat), "0.00");
  EXPECT_TRUE(StateOf(kAdd, kVat).disabled);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Movements(), (std::vector<std::string>{"0:10:110.00:0"}));
  Rows<int>(Access::KVL03930, KVL03930::FKID_VIAJE, [] {
    EXPECT_EQ(MVIA.KVL03938.ToString(), "110.00");
    EXPECT_EQ(MVIA.KVL03943.ToString(), "0.00");
    EXPECT_EQ(MVIA.KVL03933, 80000);
    return 0;
  });
}

// The installation's supplier key decides the entry shown; a concept that
// requires a voucher requires it and the folio.
TEST_F(MovementFormTest, TheSupplierEntryOfTheInstallationsKind) {
  const struct {
    const char* kind;
    std::string entry, hidden, typed;
    const char* saved;
  } cases[] = {{"Numérica", kNumber, kKey, "5", "5:"}, {"Alfanumérica", kKey, kNumber, "AB", "0:AB"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Empty(Access::KVL06000);
    Empty(Access::KVL03930);
    StoreSupplierSettings(c.kind);
    Open(Request::Insert, kAdd);
    EXPECT_TRUE(StateOf(kAdd, c.hidden).hidden);
    EXPECT_FALSE(StateOf(kAdd, c.entry).hidden);
    TypeIn(kAdd, kConcept, "7");
    EXPECT_TRUE(StateOf(kAdd, c.entry).required);
    EXPECT_TRUE(StateOf(kAdd, kFolio).required);
    TypeIn(kAdd, c.entry, c.typed);
    TypeIn(kAdd, kSeries, "B");
    TypeIn(kAdd, kFolio, "3");
    TypeIn(kAdd, kTotal, "9.00");
    KVL_OK(server->Press(kAdd, "&Acepta"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Completed);
    const auto saved = Rows<std::string>(Access::KVL03930, KVL03930::FKID_VIAJE, [] {
      return (MVIA.KVL03935 ? std::to_string(MVIA.KVL03935) : std::string("0")) + ":" +
             std::string(MVIA.KVL03935A.Clip());
    });
    EXPECT_EQ(saved, (std::vector<std::string>{c.saved}));
  }
}

// "Busca Viaje" takes the trip the picker leaves chosen; a cancelled picker
// changes nothing.
TEST_F(MovementFormTest, TheTripChosenInThePicker) {
  StoreTrip({.number = 45, .departure = 80010, .unit = 2, .driver = 2});
  std::atomic<int> answer{Response::Cancelled};
  ScopedProcedure picker("SeleccionaViajeMovimientos", [&] {
    EXPECT_EQ(GLOBALREQUEST, Request::Select);
    if (answer == Response::Completed) Fetch(KVL03910::PKVIAJE, {KeyValue("MTY"), KeyValue(45)});
    GLOBALRESPONSE = static_cast<BYTE>(answer.load());
  });
  Open(Request::Insert, kAdd);
  KVL_OK(server->Press(kAdd, "?BuscaViaje"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Entry(kAdd, kTrip), "0");
  answer = Response::Completed;
  KVL_OK(server->Press(kAdd, "?BuscaViaje"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Told(), "");
  EXPECT_EQ(Entry(kAdd, kOffice), "MTY");
  EXPECT_EQ(Entry(kAdd, kTrip), "45");
  EXPECT_EQ(Entry(kAdd, kUnit), "2");
  EXPECT_EQ(Entry(kAdd, kDate), DateText(80010));
  EXPECT_TRUE(StateOf(kAdd, kUnit).disabled);
  Abandon(kAdd);
}

// A movement of 80.00 changed to 90.00 under a trip limit of 100.00: its own
// stored amount is not counted with the new one.
TEST_F(MovementFormTest, AChangeWithinTheLimitIsSaved) {
  StoreMovement({.charge = 8, .total = "80.00"});
  Open(Request::Change, kChange);
  TypeIn(kChange, kTotal, "90.00");
  EXPECT_EQ(Told(), "");
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Movements(), (std::vector<std::string>{"MTY42:8:90.00:0"}));
}

// Viewed: every entry read-only, no picker, "&Acepta" only closes; deleted:
// the standard confirmation without a window.
TEST_F(MovementFormTest, ViewAndDelete) {
  StoreMovement({.charge = 8, .total = "80.00"});
  std::atomic<int> pickers{0};
  ScopedProcedure units("BrowseKVL03210", [&] { ++pickers; });
  Open(Request::View, kView);
  for (const std::string& e : {kTrip, kUnit, kConcept, kTotal}) {
    const ui::ControlState s = StateOf(kView, e);
    EXPECT_TRUE(s.readOnly || s.disabled) << e;
  }
  EXPECT_TRUE(StateOf(kView, "?BuscaUnidad").disabled);
  KVL_OK(server->Press(kView, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(pickers, 0);
  EXPECT_EQ(Movements(), (std::vector<std::string>{"MTY42:8:80.00:0"}));

  Open(Request::Delete, "");
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_TRUE(server->Titles().empty() || !server->IsOpen(kChange));
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(Movements().empty());
}

}  // namespace
}  // namespace kvl::test
