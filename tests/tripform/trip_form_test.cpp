// The trip report form opened as the trip list opens it (insert, change,
// view) and driven as a user drives it: the number offered and a taken one
// replaced, a unit that needs trailers switching the layout and bringing its
// trailers, driver and odometer, the unit and driver refusals, the arrival
// checks, waybills typed and picked, the save with its lines and stamps,
// termination and view mode.
#include <gtest/gtest.h>

#include <string>

#include "common/trips/trips.h"
#include "runtime/abc/error/request.h"
#include "support/outcome.h"
#include "support/scoped_procedure.h"
#include "tests/tripform/trip_form_driving.h"
#include "traffic/trip_context.h"
#include "traffic/trip_form.h"
#include "traffic/trip_printouts.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/trips.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::test::trip_form_test {
namespace {

// The window title is also the handle by which the server calls find the form, so each test passes
// the title that belongs to the request it opened.
const std::string kAdd = "Agrega Informe de Viaje", kChange = "Modifica Informe de Viaje",
                  kView = "Consulta Informe de Viaje";

// The base stores office OF1 with counter 41, route 3, driver 5, units 4 and 6, trailers 11 to 13
// and user 7 before each test, so numbers such as 42 and 400.00 below follow from that setup.
class TripFormTest : public TripFormDriving {
 protected:
  // Trailers 21 and 22 belong to no unit of the base setup, so when one shows in a slot it cannot
  // have come from unit 4.
  TripFormTest() : TripFormDriving(UpdateKVL03910, {21, 22}) {}
  void SetUp() override {
    TripFormDriving::SetUp();
    // Stored under OF9 so that OF1's numbering is untouched. The 1500 is what the form later
    // brings as unit 4's departure odometer.
    Trip("OF9", 1, 4, "Cargado", 1500);  // the unit's last trip
  }
};

TEST_F(TripFormTest, NewTripOffersTheCounterAndReplacesATakenNumber) {
  // These trips are stored without moving the counter, which stays at 41. The form therefore still
  // offers 42, a number already taken, and the clash shows only on accepting.
  for (ULONG n = 42; n <= 45; ++n) Trip("OF1", n);
  Office("OF2", 7);
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Shown(kAdd, kNumber), "42");
  KVL_OK(server->PickEntry(kAdd, "TVIA:KVL03911", "OF2"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kNumber), "8") << "the chosen office's counter + 1";
  KVL_OK(server->PickEntry(kAdd, "TVIA:KVL03911", "OF1"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kNumber), "42");
  EXPECT_EQ(Shown(kAdd, "TVIA:KVL03913"), "Cargado");
  EXPECT_FALSE(StateOf(kAdd, "?GrupoFlete").hidden) << "the single layout until a unit needs trailers";
  EXPECT_TRUE(StateOf(kAdd, "Primer Remolque").hidden);
  EXPECT_EQ(Shown(kAdd, "TVIA:KVL03917"), "7") << "the documenting collaborator is the user";
  // An empty trip on unit 6, which has no trailers, is priced from the route's emptySingle of 150.
  // The default "Cargado" would have used another rate.
  KVL_OK(server->PickEntry(kAdd, "TVIA:KVL03913", "Vacio"));
  ASSERT_TRUE(server->Settle());
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "6");
  EXPECT_EQ(Shown(kAdd, "LOC:COMISION"), "150.00") << "the route's empty commission";

  // A number typed by hand that is taken: the box and the next free one.
  TypeIn(kAdd, kNumber, "43");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // The search passes over every taken number: 43 was typed, 44 and 45 are stored too, so 46 is
  // proposed and not 44.
  EXPECT_EQ(Told(), "El folio ya está registrado:  OF1     43\n Folio Nuevo:         OF1     46");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, kNumber), "46");
  EXPECT_TRUE(server->HasFocus(kAdd, kNumber));
  EXPECT_FALSE(StoredTrip("OF1", 46)) << "nothing saved yet";
  // The refused accept must leave the counter alone as well as the trip. It moves only with the
  // save.
  EXPECT_EQ(Counter("OF1"), 41u);

  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_TRUE(StoredTrip("OF1", 46));
  // The counter jumps from 41 straight to the number saved, so the next trip of OF1 would be
  // offered 47.
  EXPECT_EQ(Counter("OF1"), 46u);
  // A trip in the single layout still stores one line, with a blank document type, folio 0 and
  // trailer 0. The leading space is the blank type followed by the separator that Lines puts in.
  EXPECT_EQ(Lines("OF1", 46), (std::vector<std::string>{" 0 0 Vacio 0.00 150.00 0.000"}));
}

// The number the form offered, taken by trips stored meanwhile: the save
// takes the office's next free number without a box.
TEST_F(TripFormTest, AnOfferedNumberTakenMeanwhileGivesWayToTheNextFreeOne) {
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Shown(kAdd, kNumber), "42");
  // The order matters: the form must already hold 42 when these trips appear. Stored earlier, they
  // would not show what happens to an offer that goes stale while the window is open.
  for (ULONG n = 42; n <= 45; ++n) Trip("OF1", n);
  KVL_OK(server->PickEntry(kAdd, "TVIA:KVL03913", "Vacio"));
  ASSERT_TRUE(server->Settle());
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "6");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  // A box would keep the form from returning, so this wait of up to ten seconds would already fail
  // if the save had asked something.
  ASSERT_TRUE(Ended());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(StoredTrip("OF1", 46));
  EXPECT_EQ(Counter("OF1"), 46u);
}

TEST_F(TripFormTest, AUnitNeedingTrailersBringsThemItsDriverAndOdometer) {
  Driver({.id = 8, .name = "Otro"});
  OpenAndWait(kAdd, Request::Insert);
  // The driver is entered before the unit on purpose: only then can the later check show that unit
  // 4's driver 5 overwrites an entry already made.
  TypeIn(kAdd, kDriverEntry, "8");
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "4");
  EXPECT_TRUE(StateOf(kAdd, "?GrupoFlete").hidden);
  EXPECT_FALSE(StateOf(kAdd, "Primer Remolque").hidden);
  EXPECT_FALSE(StateOf(kAdd, "Segundo Remolque").hidden);
  EXPECT_EQ(Shown(kAdd, "LOC:REMUNO"), "11");
  // In unit 4 the link trailer is 13 and the second is 12, so a mix-up of the two slots would show
  // here.
  EXPECT_EQ(Shown(kAdd, "LOC:REMDOS"), "12") << "the unit's second trailer";
  EXPECT_EQ(Shown(kAdd, "LOC:REMENLACE"), "13") << "the unit's link trailer";
  EXPECT_EQ(Shown(kAdd, "LOC:TXTREMUNO"), "T11");
  EXPECT_EQ(Shown(kAdd, kDriverEntry), "5") << "the unit's driver replaces the one entered";
  EXPECT_EQ(Shown(kAdd, "TVIA:KVL03920"), "1,500") << "the unit's highest arrival odometer";
  EXPECT_EQ(Shown(kAdd, "LOC:TIPOUNO"), "Cargado");
  // This is route 3's loadedSingle rate. The loadedFull rate of 600 appears in the waybill test,
  // once the second slot also holds a waybill.
  EXPECT_EQ(Shown(kAdd, "LOC:COMUNO"), "400.00");
  EXPECT_TRUE(StateOf(kAdd, "LOC:FOLIOUNO").required) << "a loaded trailer's folio";

  // Arrival: before the departure refused; on it, the route's kilometres
  // give the arrival odometer; a smaller arrival odometer refused.
  TypeIn(kAdd, kArrival, "01/01/2000");
  EXPECT_EQ(Told(), "La fecha de llegada es incorrecta . . . ");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, kArrival));
  // Read back from the window, so the arrival typed next equals the departure in the window's own
  // date format. An arrival on the departure day is accepted.
  const std::string departure = Shown(kAdd, "TVIA:KVL03915");
  TypeIn(kAdd, kArrival, departure);
  EXPECT_FALSE(server->PendingMessage());
  // Departure odometer 1,500 plus the 200 kilometres of route 3.
  EXPECT_EQ(Shown(kAdd, kArrivalKm), "1,700");
  TypeIn(kAdd, kArrivalKm, "100");
  EXPECT_EQ(Told(), "Verifique los kilometrajes de salida y de llegada ... ");
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, kArrivalKm));

  // Back to a unit without trailers: the single layout, no trailers.
  TypeIn(kAdd, kArrivalKm, "1700");
  // Changing to a unit without trailers empties the slots, unlike a change between two units with
  // trailers, where filled slots are kept.
  TypeIn(kAdd, kUnitEntry, "6");
  EXPECT_FALSE(StateOf(kAdd, "?GrupoFlete").hidden);
  EXPECT_EQ(Shown(kAdd, "LOC:REMUNO"), "");
  Abandon(kAdd);
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_FALSE(StoredTrip("OF1", 42));
}

// A unit taken fills only the trailers still 0; those entered stay.
TEST_F(TripFormTest, TakingAUnitFillsOnlyTheTrailersNotEntered) {
  // Unit 7 has a different trailer from unit 4 in every slot (22, 12 and 11 against 11, 13 and
  // 12), so the value shown tells which unit or entry it came from.
  Unit({.id = 7, .economic = "ECO-7", .driver = 5, .trailers = true, .one = 22, .link = 12, .two = 11});
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "4");
  TypeIn(kAdd, "LOC:REMUNO", "21");
  TypeIn(kAdd, "LOC:REMDOS", "0");
  // At this point the slots hold 21, 0 and link 13. Unit 7 offers 22, 11 and 12, and only the 0
  // gives way. Trailers left by unit 4 count as entered, just like the 21 typed by hand.
  TypeIn(kAdd, kUnitEntry, "7");
  EXPECT_EQ(Shown(kAdd, "LOC:REMUNO"), "21") << "entered: kept";
  EXPECT_EQ(Shown(kAdd, "LOC:TXTREMUNO"), "T21");
  EXPECT_EQ(Shown(kAdd, "LOC:REMDOS"), "11") << "0: the unit's second trailer";
  EXPECT_EQ(Shown(kAdd, "LOC:REMENLACE"), "13") << "entered with unit 4: kept";
  Abandon(kAdd);
}

TEST_F(TripFormTest, UnitsAndDriversAreRefusedWithTheirNotice) {
  Settings("0", "0", 0, 1);  // policies checked
  // Drivers are measured against the sales date, 80010, and units against the traffic date, 80000.
  // A date equal to the limit already refuses. Were this driver measured against 80000, the drop
  // at 80010 would still lie ahead and he would pass.
  Driver({.id = 30, .name = "Baja", .dropped = kSales});
  Driver({.id = 31, .name = "Estatal", .state = kSales});
  Driver({.id = 32, .name = "Federal", .federal = kSales});
  Unit({.id = 20, .economic = "BAJA", .dropped = kTraffic});
  Unit({.id = 21, .economic = "POLIZA", .policy = kTraffic});
  Unit({.id = 22, .economic = "TALLER"});
  // Unit 22 itself carries no drop or policy date, so this work order is the only thing that can
  // refuse it.
  Store(Access::KVL09800, [] {
    EMAN.KVL09806 = 22;
    EMAN.KVL09805 = "Unidad";
    EMAN.KVL09802 = kTraffic;  // on the departure date
  });
  // The unit is acceptable by itself but brings driver 31, whose state licence ends on the sales
  // date. That is why this case expects the driver entry cleared, not the unit entry.
  Unit({.id = 23, .economic = "LICENCIA", .driver = 31});
  // One day past the traffic date, 80001 against 80000, so the unit is accepted. Compared with the
  // sales date 80010 it would be refused, which shows which of the two dates applies.
  Unit({.id = 24, .economic = "BIEN", .driver = 5, .dropped = kTraffic + 1});
  struct Case {
    const char* what;
    std::string entry, value, notice, cleared;
  } cases[] = {
      {"unit dropped on the traffic date", kUnitEntry, "20", "Verifique fecha de baja de la unidad . . . ", kUnitEntry},
      {"policy expired", kUnitEntry, "21", "Verifique vencimiento de poliza de seguro de la unidad . . . ", kUnitEntry},
      {"open work order", kUnitEntry, "22", "La unidad es encuentra en mantenimiento, verifique . . . ", kUnitEntry},
      {"the unit's driver's licence", kUnitEntry, "23", "Verifique licencia estatal del operador . . . ", kDriverEntry},
      {"driver dropped on the sales date", kDriverEntry, "30", "Verifique la fecha de baja del operador . . . ",
       kDriverEntry},
      {"federal licence", kDriverEntry, "32", "Verifique licencia federal del operador . . . ", kDriverEntry},
  };
  OpenAndWait(kAdd, Request::Insert);
  // One open form serves all the cases in turn, so each refusal must leave the window usable for
  // the next entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KVL_OK(server->Type(kAdd, c.entry, c.value, ui::key::Enter));
    EXPECT_EQ(Told(), c.notice);
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, c.cleared), "");
    EXPECT_TRUE(server->HasFocus(kAdd, c.cleared));
  }
  TypeIn(kAdd, kUnitEntry, "24");
  EXPECT_FALSE(server->PendingMessage()) << "dropped after the traffic date: accepted";
  EXPECT_EQ(Shown(kAdd, kDriverEntry), "5");
  Abandon(kAdd);
}

// Waybills typed into the trailer slots: refusals, a waybill naming two
// trailers filling the second slot, "Busca Documento" through the picker,
// then the save with its lines and stamps and the termination question.
TEST_F(TripFormTest, WaybillsFillTheSlotsAndTheSaveStampsThem) {
  // Trailers 21 and 22 differ from unit 4's own 11 and 12, so the checks below can tell that the
  // waybill's trailers replace those the unit brought.
  Waybill({.folio = 1, .subtotal = "1000.00", .route = 3, .unit = 4, .driver = 5, .one = 21, .two = 22, .link = "13",
           .client = "Aceros del Norte"});
  // Unit and driver match the trip and only route 9 differs, which isolates the route refusal.
  Waybill({.folio = 2, .subtotal = "100.00", .route = 9, .unit = 4, .driver = 5});
  Waybill({.folio = 3, .subtotal = "300.00", .rate = "20", .route = 3, .unit = 4, .driver = 5, .one = 11});
  Trip("OF1", 10);
  Line("OF1", 10, {.type = "CP", .folio = 5});
  // It matches the trip in route, unit and driver, so the assignment to trip 10 is the only ground
  // for refusing it. The trip, its line and this stamp agree with each other.
  Waybill({.folio = 5, .route = 3, .unit = 4, .driver = 5, .stampOffice = "OF1", .stampTrip = 10});

  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "4");
  struct Refusal {
    const char* folio;
    std::string notice;
  } refusals[] = {
      {"99", "La Carta Porte no esta registrada . . . "},
      {"2", "La Carta Porte no corresponde a la ruta Monterrey - Laredo . . . "},
      {"5", "La Carta Porte esta asignada al viaje OF1    10 . . . "},
  };
  // The series is typed once for the whole loop: a refusal clears the folio and the series stays,
  // so each pass types only a folio.
  KVL_OK(server->Type(kAdd, "LOC:SERIEUNO", "CP"));
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.folio);
    KVL_OK(server->Type(kAdd, "LOC:FOLIOUNO", r.folio, ui::key::Enter));
    EXPECT_EQ(Told(), r.notice);
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kAdd, "LOC:FOLIOUNO"), "");
    EXPECT_TRUE(server->HasFocus(kAdd, "LOC:FOLIOUNO"));
  }
  TypeIn(kAdd, "LOC:FOLIOUNO", "1");
  EXPECT_EQ(Shown(kAdd, "LOC:REMUNO"), "21");
  EXPECT_EQ(Shown(kAdd, "LOC:FOLIODOS"), "1") << "the second slot takes the same waybill";
  EXPECT_EQ(Shown(kAdd, "LOC:REMDOS"), "22");
  EXPECT_EQ(Shown(kAdd, "LOC:TXTCTEDOS"), "Aceros del Norte");
  EXPECT_EQ(Shown(kAdd, "LOC:FLEUNO"), "1,000.00");
  // The waybill's freight is charged once, in the first slot. With 1,000.00 in both, the trip's
  // total would come to 2,000.00.
  EXPECT_EQ(Shown(kAdd, "LOC:FLEDOS"), "0.00");
  EXPECT_EQ(Shown(kAdd, "LOC:COMDOS"), "600.00") << "route full on a double trip";
  EXPECT_EQ(Shown(kAdd, "TVIA:KVL03922"), "1,000.00");

  // The second slot freed and filled through the picker, which reads the
  // trip as the form publishes it.
  traffic::TripContext seen;
  // Takes the place of the picker. The context is copied before the choice is written over it, so
  // the copy holds what the form published. The completed response tells the form that a waybill
  // was chosen.
  ScopedProcedure picker("SeleccionaCartaPorte", [&seen] {
    seen = traffic::Mod();
    traffic::Mod().TipoDocto = "CP";
    traffic::Mod().FolioDocto = 3;
    GLOBALRESPONSE = Response::Completed;
  });
  KVL_OK(server->Press(kAdd, "?BuscaDocumentoDOS"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(seen.Unidad, 4u);
  EXPECT_EQ(seen.Ruta, 3u);
  EXPECT_EQ(seen.Operador, 5u);
  EXPECT_EQ(seen.Oficina.Clip(), "OF1");
  // The number is the one offered in the window. No trip 42 is stored yet.
  EXPECT_EQ(seen.Viaje, 42u);
  EXPECT_EQ(seen.Economico.Clip(), "ECO-4");
  EXPECT_EQ(Shown(kAdd, "LOC:FOLIODOS"), "3");
  EXPECT_EQ(Shown(kAdd, "LOC:REMDOS"), "11");
  // Subtotal 300.00 times the rate of 20. The line saved below holds the converted amount as well.
  EXPECT_EQ(Shown(kAdd, "LOC:FLEDOS"), "6,000.00") << "a dollar waybill";

  const std::string departure = Shown(kAdd, "TVIA:KVL03915");
  // The arrival is what leads to the termination question: the tests that save without one end
  // with no box.
  TypeIn(kAdd, kArrival, departure);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  const auto question = server->PendingMessage();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->text, "¿ Desea dar por terminado el viaje ?");
  EXPECT_EQ(question->caption, "CONFIRMACION");
  EXPECT_EQ(question->defaultButton, ui::button::No);
  // Saved before the question is asked.
  EXPECT_EQ(Stamp("CP", 1), "OF1 42");
  // The form is still waiting on the question while the stamps are read, so they cannot depend on
  // the answer.
  EXPECT_EQ(Stamp("CP", 3), "OF1 42");
  KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  // Both slots carry the double trip's 600.00, and the link trailer follows as a third line of
  // type "Enlace" with no document, freight or commission.
  EXPECT_EQ(Lines("OF1", 42), (std::vector<std::string>{"CP 1 21 Cargado 1000.00 600.00 0.000",
                                                        "CP 3 11 Cargado 6000.00 600.00 0.000",
                                                        " 0 13 Enlace 0.00 0.00 0.000"}));
  EXPECT_EQ(StoredTrip("OF1", 42)->KVL03927, 1) << "terminated";
  EXPECT_EQ(Counter("OF1"), 42u);
}

// The completion accepts every control again: the unit checks made when the
// unit was entered do not run again (another station dropped it since), the
// rule that a loaded trip carries a loaded trailer does and stops the save.
TEST_F(TripFormTest, CompletionRepeatsOnlyTheChecksThatBelongToIt) {
  Waybill({.folio = 1, .subtotal = "100.00", .route = 3, .unit = 4, .driver = 5, .one = 11});
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kRouteEntry, "3");
  TypeIn(kAdd, kUnitEntry, "4");
  // An empty second trailer raises nothing while the first is still loaded. Emptying the first as
  // well breaks the rule.
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPODOS", "Vacio"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPOUNO", "Vacio"));
  EXPECT_EQ(Told(), "Por lo menos un remolque deber ir cargado ...");
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Told(), "Por lo menos un remolque deber ir cargado ...") << "checked again at completion";
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kAdd, "LOC:TIPOUNO"));
  EXPECT_FALSE(StoredTrip("OF1", 42));

  {
    FileManager& units = *Access::KVL03210;
    units.Open();
    units.ClearBuffer();
    UNI.KVL03211 = 4;
    // The row is fetched first so that the update changes the drop date alone and writes the other
    // columns back as they were.
    ASSERT_EQ(units.TryFetch(KVL03210::PKID_UNIDAD), Level::Benign);
    // The same date that refuses unit 20 when it is entered in the refusals test. If completion
    // repeated that check, the save below would stop.
    UNI.KVL03232 = kTraffic;  // dropped by another station meanwhile
    ASSERT_EQ(units.TryUpdate(), Level::Benign);
    units.Close();
  }
  KVL_OK(server->PickEntry(kAdd, "LOC:TIPOUNO", "Cargado"));
  ASSERT_TRUE(server->Settle());
  TypeIn(kAdd, "LOC:SERIEUNO", "CP");
  TypeIn(kAdd, "LOC:FOLIOUNO", "1");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed) << "the unit is not checked again";
  EXPECT_EQ(Lines("OF1", 42).size(), 3u);
}

// "&Reporte" prints the letter of the trip as the window holds it, saved or
// not.
TEST_F(TripFormTest, TheLetterShowsTheWindowUnsaved) {
  // The letter takes the route text from the names of cities 1 and 2, so it is expected to read
  // "Monterrey - Laredo" and not this route's own name, "Norte".
  Route({.id = 8, .name = "Norte", .origin = 1, .destination = 2});
  Store(Access::KVL01200, [] { CCIU.KVL01201 = 1; CCIU.KVL01202 = "Monterrey"; });
  Store(Access::KVL01200, [] { CCIU.KVL01201 = 2; CCIU.KVL01202 = "Laredo"; });
  Store(Access::KVL01600, [] {
    COL.KVL01601 = 9;
    COL.KVL01602 = "Beto";
    COL.KVL01604 = "BETOLOPEZ";
  });
  // Declared before the replacement procedure, which captures them by reference, so they outlive
  // it.
  std::vector<TripLetter> letters;
  std::string title;
  ScopedProcedure print("ReporteViaje", [&] {
    // The rows are counted from 1 and the loop ends at the first one missing. They are copied
    // during the call, as this is when the form has them ready for printing.
    for (std::size_t i = 1; TripLetters().Get(i); ++i) letters.push_back(*TripLetters());
    title = std::string(traffic::ModValues().ENCAB.Clip());
  });
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kRouteEntry, "8");
  TypeIn(kAdd, kUnitEntry, "6");
  TypeIn(kAdd, "TVIA:KVL03917", "9");
  // No Enter is sent after the text, so the letter must also pick up an entry still being edited
  // when the button is pressed.
  KVL_OK(server->Type(kAdd, "TVIA:KVL03928", "Entregar antes de las 8"));
  KVL_OK(server->Press(kAdd, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(letters.size(), 1u);
  const TripLetter& l = letters[0];
  EXPECT_EQ(title, "CARTA DE INSTRUCCIONES DE VIAJE");
  EXPECT_EQ(l.QOFICINA.Clip(), "OF1");
  EXPECT_EQ(l.QFOLIO, 42u);
  EXPECT_EQ(l.QCOLABORADOR.Clip(), "BETO");
  EXPECT_EQ(l.QTXTRUTA.Clip(), "Monterrey - Laredo");
  EXPECT_EQ(l.QNUM_ECONOMICO.Clip(), "ECO-6");
  EXPECT_EQ(l.QNOPERADOR.Clip(), "Juan Pérez");
  // Unit 6 has no trailers, and the letter says so with this text where a trailer would be named.
  EXPECT_EQ(l.QREMUNO.Clip(), "S/REMOLQUE");
  EXPECT_EQ(l.QTVIAJEUNO.Clip(), "Cargado");
  EXPECT_EQ(l.QINSTRUCCIONES.Clip(), "Entregar antes de las 8");
  EXPECT_FALSE(StoredTrip("OF1", 42));
  Abandon(kAdd);
}

// A change loads the lines into the slots and touches no counter; a view
// shows them with nothing to act on.
TEST_F(TripFormTest, ChangeAndViewLoadTheStoredSlots) {
  Store(Access::KVL03910, [] {
    TVIA.KVL03911 = "OF1";
    TVIA.KVL03912 = 7;
    TVIA.KVL03913 = "Cargado";
    TVIA.KVL03918 = 4;
    TVIA.KVL03925 = 5;
    TVIA.KVL03919 = 3;
  });
  Waybill({.folio = 1, .route = 3, .unit = 4, .driver = 5, .client = "Aceros del Norte"});
  Line("OF1", 7, {.type = "CP", .folio = 1, .trailer = 11, .freight = "900", .commission = "90"});
  // The link line is stored between the two trailers on purpose. Loading by position would put
  // trailer 13 in the second slot, so the slots must be told apart by the line's type.
  Line("OF1", 7, {.trailer = 13, .tripType = "Enlace"});
  Line("OF1", 7, {.type = "CP", .folio = 1, .trailer = 12, .freight = "0", .commission = "45"});

  OpenAndWait(kView, Request::View, "OF1", 7);
  EXPECT_EQ(Shown(kView, "LOC:FOLIOUNO"), "1");
  EXPECT_EQ(Shown(kView, "LOC:REMDOS"), "12") << "the link line stored second is not the second trailer";
  EXPECT_EQ(Shown(kView, "LOC:REMENLACE"), "13");
  EXPECT_EQ(Shown(kView, "LOC:TXTCTEUNO"), "Aceros del Norte");
  // The sum of the stored commissions, 90 and 45. The link line adds nothing.
  EXPECT_EQ(Shown(kView, "TVIA:KVL03923"), "135.00");
  for (const char* c : {"&Acepta", "&Reporte", "Casetas de Cobro", "?BuscaDocumentoUNO", "?BuscaRemolqueUNO",
                        "LOC:TIPOUNO", "TVIA:KVL03913"})
    EXPECT_TRUE(StateOf(kView, c).disabled) << c;
  // Cancelling a view ends it directly, with no question about dropping changes.
  KVL_OK(server->Press(kView, "&Cancela"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);

  OpenAndWait(kChange, Request::Change, "OF1", 7);
  // Office and number are the key by which the trip's lines are found, so a change keeps both
  // fixed.
  EXPECT_TRUE(StateOf(kChange, kNumber).disabled);
  EXPECT_TRUE(StateOf(kChange, "TVIA:KVL03911").disabled);
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Counter("OF1"), 41u);
  // Accepting without an edit must give back the lines as stored: the link line stays second, and
  // the commissions stay 90 and 45 instead of being worked out again from the route's 400 or 600.
  EXPECT_EQ(Lines("OF1", 7), (std::vector<std::string>{"CP 1 11 Cargado 900.00 90.00 0.000",
                                                       " 0 13 Enlace 0.00 0.00 0.000",
                                                       "CP 1 12 Cargado 0.00 45.00 0.000"}));
  // The waybill was stored without a stamp, so this one comes from the change: saving stamps
  // waybills on a change as well as on an insert.
  EXPECT_EQ(Stamp("CP", 1), "OF1 7");
}

}  // namespace
}  // namespace kvl::test
