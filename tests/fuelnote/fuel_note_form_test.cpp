// The fuel note form opened as the notes list opens it and driven as a user
// drives it: the control states, the trip and its refusals, the unit's
// write-off and the date checks, duplicate notes, the readings of the unit's
// notes, the voucher imported and filled, the writes that follow the save
// (or none of them), two stations at once, and the printed voucher.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fuelnote/fuel_note_fixture.h"
#include "support/outside_sql.h"
#include "support/scoped_procedure.h"
#include "traffic/fuel/fuel.h"
#include "traffic/trip_picker.h"

namespace kvl::test::fuel_note_form_test {
namespace {

const std::string kOffice = "CVIA:KVL03941", kTrip = "CVIA:KVL03942", kUnit = "CVIA:KVL03956",
                  kDriver = "CVIA:KVL03957", kFuel = "CVIA:KVL03944", kLitres = "CVIA:KVL03945",
                  kPrice = "CVIA:KVL03946", kPrevious = "CVIA:KVL03948", kCurrent = "CVIA:KVL03949",
                  kYield = "CVIA:KVL03950", kSupplierNumber = "CVIA:KVL03951", kSupplierKey = "CVIA:KVL03952",
                  kSeries = "CVIA:KVL03953", kFolio = "CVIA:KVL03954", kDate = "CVIA:KVL03955",
                  kVat = "CVIA:KVL03958", kTotal = "CVIA:KVL03959", kPayment = "CVIA:KVL03962",
                  kIeps = "CVIA:KVL03965", kInternal = "¿ Combustible Interno ?", kPrint = "?ImprimeVale",
                  kImport = "?ImportaVale";

class FuelNoteFormTest : public FuelNoteTest {
 protected:
  void Internal(const std::string& title, bool on) {
    KVL_OK(server->SetCheck(title, kInternal, on));
    ASSERT_TRUE(server->Settle());
  }
  // The message shown, answered; its caption is the form's.
  std::string Warning() {
    const ui::ShownMessage shown = Box();
    EXPECT_EQ(shown.caption, "A V I S O") << shown.text;
    EXPECT_TRUE(server->Settle());
    return shown.text;
  }
};

// The supplier key kind, the receipt setting and the internal flag decide
// which controls are shown, enabled and required.
TEST_F(FuelNoteFormTest, ControlStatesFollowTheSupplierKindTheReceiptSettingAndTheInternalFlag) {
  struct Case {
    const char* kind;
    bool receipt;
  };
  for (const Case& c : {Case{"Numérica", true}, Case{"Numérica", false}, Case{"Alfanumérica", true},
                        Case{"Alfanumérica", false}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.receipt ? " with receipt" : " without receipt"));
    SupplierKeys(c.kind);
    Settings(c.receipt, 15);
    const bool numeric = std::string(c.kind) == "Numérica";
    const std::string shown = numeric ? kSupplierNumber : kSupplierKey, other = numeric ? kSupplierKey : kSupplierNumber;
    OpenAndWait(kAdd, Request::Insert);
    EXPECT_TRUE(StateOf(kAdd, other).hidden);
    EXPECT_FALSE(StateOf(kAdd, shown).hidden);
    EXPECT_EQ(StateOf(kAdd, shown).disabled, !c.receipt);
    EXPECT_EQ(StateOf(kAdd, shown).required, c.receipt);
    EXPECT_EQ(StateOf(kAdd, kFolio).required, c.receipt);
    for (const std::string& control : {kSeries, kFolio, std::string("?BuscaProveedor")})
      EXPECT_EQ(StateOf(kAdd, control).disabled, !c.receipt) << control;
    EXPECT_TRUE(StateOf(kAdd, kPrint).disabled);
    EXPECT_FALSE(StateOf(kAdd, kImport).disabled);
    EXPECT_FALSE(StateOf(kAdd, kPayment).disabled);
    EXPECT_EQ(Shown(kAdd, kPayment), "Contado");

    // Internal: numbered from the counter, paid cash, its voucher printable.
    Internal(kAdd, true);
    EXPECT_EQ(Shown(kAdd, kFolio), "16");
    EXPECT_FALSE(StateOf(kAdd, kPrint).disabled);
    EXPECT_TRUE(StateOf(kAdd, kImport).disabled);
    EXPECT_TRUE(StateOf(kAdd, kPayment).disabled);
    for (const std::string& control : {kSeries, kFolio, shown}) EXPECT_FALSE(StateOf(kAdd, control).disabled) << control;
    EXPECT_TRUE(StateOf(kAdd, kFolio).required);
    EXPECT_FALSE(StateOf(kAdd, shown).required);
    TypeIn(kAdd, kSeries, "I");

    // External again: without the receipt setting nothing of a supplier's note stays.
    Internal(kAdd, false);
    EXPECT_TRUE(StateOf(kAdd, kPrint).disabled);
    EXPECT_FALSE(StateOf(kAdd, kImport).disabled);
    EXPECT_FALSE(StateOf(kAdd, kPayment).disabled);
    EXPECT_EQ(StateOf(kAdd, kFolio).required, c.receipt);
    EXPECT_EQ(StateOf(kAdd, shown).required, c.receipt);
    for (const std::string& control : {kSeries, kFolio, shown})
      EXPECT_EQ(StateOf(kAdd, control).disabled, !c.receipt) << control;
    EXPECT_EQ(Shown(kAdd, kFolio), c.receipt ? "16" : "0");
    EXPECT_EQ(Shown(kAdd, kSeries), c.receipt ? "I" : "");
    Cancel(kAdd);
  }
}

TEST_F(FuelNoteFormTest, AStoredInternalNoteOpensWithItsVoucherPrintableAlsoInView) {
  StoreNote({.folio = 16, .internal = 1});
  OpenAndWait(kView, Request::View, PositionOf(16));
  EXPECT_FALSE(StateOf(kView, kPrint).disabled);
  EXPECT_TRUE(StateOf(kView, kImport).disabled);
  for (const char* c : {"?BuscaUnidad", "?BuscaProveedor", "?Calendario", "?BuscaViaje"})
    EXPECT_TRUE(StateOf(kView, c).disabled) << c;
  EXPECT_TRUE(StateOf(kView, kTotal).readOnly);
  KVL_OK(server->Press(kView, "&Acepta"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
}

TEST_F(FuelNoteFormTest, DeleteAsksAndDeletesWithoutAWindow) {
  StoreNote({.folio = 16, .internal = 1});
  for (const char* answer : {"No", "Yes"}) {
    Open(Request::Delete, PositionOf(16));
    EXPECT_EQ(Box(answer).text, "Esta seguro que desea eliminar el registro seleccionado?");
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, std::string(answer) == "Yes" ? Response::Completed : Response::Cancelled);
    EXPECT_EQ(Notes().size(), std::string(answer) == "Yes" ? 0u : 1u);
  }
}

// Each trip refusal sets the trip number to 0 and keeps the office; a trip
// that passes gives its unit, driver, departure date and odometer and locks
// the crew.
TEST_F(FuelNoteFormTest, TheTripIsRefusedOrGivesItsUnitDriverDateAndReading) {
  StoreOffice("LRD", "Laredo");
  StoreSettlement(20, 0);      // open
  StoreSettlement(21, 81000);  // terminated
  StoreTripRecord({.number = 120, .departure = 79990, .unit = 2, .odometer = 7000, .driver = 2});
  StoreTripRecord({.number = 121, .departure = 79990, .unit = 2, .settlement = 20, .driver = 2, .cancelled = 1});
  StoreTripRecord({.number = 122, .departure = 79990, .unit = 2, .settlement = 21, .driver = 2});
  StoreTripRecord({.number = 123, .departure = 79995, .arrival = 79998, .unit = 2, .odometer = 7000,
                   .settlement = 20, .driver = 2});
  StoreTripRecord({.number = 124, .departure = 79995, .unit = 2, .settlement = 99, .driver = 2});
  {
    FileManager& f = *Access::KVL03910;  // trip 123 arrived with its odometer
    f.Open();
    f.ClearBuffer();
    TVIA.KVL03911 = "MTY";
    TVIA.KVL03912 = 123;
    ASSERT_EQ(f.TryFetch(KVL03910::PKVIAJE), Level::Benign);
    TVIA.KVL03921 = 7400;
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  struct Case {
    const char* trip;
    const char* refusal;  // "" passes
    const char* date;
    const char* current;
  };
  const Case cases[] = {{"999", "Viaje no registrado . . .", "", ""},
                        {"121", "Viaje cancelado . . .", "", ""},
                        {"122", "Viaje Liquidado . . .", "", ""},
                        {"120", "", "30/12/2019", "7,000"},
                        {"123", "", "04/01/2020", "7,400"},
                        {"124", "", "04/01/2020", "0"}};
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
  ASSERT_TRUE(server->Settle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trip);
    TypeIn(kAdd, kTrip, c.trip);
    if (*c.refusal) {
      EXPECT_EQ(Warning(), c.refusal);
      EXPECT_EQ(Shown(kAdd, kTrip), "0");
      EXPECT_EQ(Shown(kAdd, kOffice), "MTY");
      EXPECT_TRUE(server->HasFocus(kAdd, kTrip));
      EXPECT_FALSE(StateOf(kAdd, kUnit).disabled);
    } else {
      EXPECT_FALSE(server->PendingMessage());
      EXPECT_EQ(Shown(kAdd, kUnit), "2");
      EXPECT_EQ(Shown(kAdd, kDriver), "2");
      EXPECT_EQ(Shown(kAdd, "TOPE:KVL03402"), "Pedro López");
      EXPECT_EQ(Shown(kAdd, kDate), c.date);
      EXPECT_EQ(Shown(kAdd, kCurrent), c.current);
      EXPECT_EQ(Shown(kAdd, kPrevious), "9,000") << "the unit's last recorded odometer";
      EXPECT_EQ(Shown(kAdd, kFuel), "1");
      for (const std::string& control : {kUnit, kDriver, std::string("?BuscaUnidad"), std::string("?BuscaOperador")})
        EXPECT_TRUE(StateOf(kAdd, control).disabled) << control;
    }
  }
  // Another office under the number names another trip, checked the same way.
  TypeIn(kAdd, kTrip, "120");
  KVL_OK(server->PickEntry(kAdd, kOffice, "LRD"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Warning(), "Viaje no registrado . . .");
  EXPECT_EQ(Shown(kAdd, kTrip), "0");
  Cancel(kAdd);
  EXPECT_TRUE(Notes().empty());
}

TEST_F(FuelNoteFormTest, BuscaViajeTakesTheTripThePickerChose) {
  StoreTripRecord({.number = 120, .departure = 79990, .unit = 2, .driver = 2});
  std::atomic<int> asked{0};
  ScopedProcedure picker("SeleccionaViajeCombustible", [&] {
    asked = GLOBALREQUEST;
    PickedTripOfThread() = {Str<4>("MTY"), 120};
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = Response::Completed;
  });
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->Press(kAdd, "?BuscaViaje"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(asked, Request::Select);
  EXPECT_EQ(Shown(kAdd, kOffice), "MTY");
  EXPECT_EQ(Shown(kAdd, kTrip), "120");
  EXPECT_EQ(Shown(kAdd, kUnit), "2");
  Cancel(kAdd);
}

TEST_F(FuelNoteFormTest, InWorkshopModeNoTripIsShownAndTheFocusStartsOnTheUnit) {
  GLO.SIS[3] = 0;
  OpenAndWait(kAdd, Request::Insert);
  for (const std::string& control : {kOffice, kTrip, std::string("?BuscaViaje"), std::string("Informe de Viaje:")})
    EXPECT_TRUE(StateOf(kAdd, control).hidden) << control;
  EXPECT_TRUE(server->HasFocus(kAdd, kUnit));
  Cancel(kAdd);
}

// A unit written off on the note's date is still taken; the day before, it
// is refused and cleared with its fuel and reading.
TEST_F(FuelNoteFormTest, AUnitWrittenOffBeforeTheDateIsRefused) {
  StoreFuelUnit(3, "T-303", 1, 4000, 80000);
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kUnit, "3");
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Shown(kAdd, kPrevious), "4,000");
  EXPECT_EQ(Shown(kAdd, kDriver), "1") << "the unit's driver";
  TypeIn(kAdd, kDate, "10/01/2020");
  TypeIn(kAdd, kUnit, "3");
  EXPECT_EQ(Warning(), "La unidad esta dada de baja ...");
  EXPECT_EQ(Shown(kAdd, kUnit), "0");
  EXPECT_EQ(Shown(kAdd, kFuel), "0");
  EXPECT_EQ(Shown(kAdd, kPrevious), "0");
  Cancel(kAdd);
}

// A trip not yet arrived admits its departure day alone; an arrived one
// every day from departure to arrival. "&Acepta" checks the date again.
TEST_F(FuelNoteFormTest, TheOperationDateMustFallWithinTheTrip) {
  StoreTripRecord({.number = 120, .departure = 79995, .unit = 2, .driver = 2});
  StoreTripRecord({.number = 123, .departure = 79995, .arrival = 79998, .unit = 2, .driver = 2});
  struct Case {
    const char* trip;
    const char* date;
    bool refused;
  };
  const Case cases[] = {{"120", "04/01/2020", false}, {"120", "05/01/2020", true}, {"120", "03/01/2020", true},
                        {"123", "04/01/2020", false}, {"123", "07/01/2020", false}, {"123", "08/01/2020", true},
                        {"123", "03/01/2020", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trip) + " " + c.date);
    OpenAndWait(kAdd, Request::Insert);
    KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
    ASSERT_TRUE(server->Settle());
    TypeIn(kAdd, kTrip, c.trip);
    TypeIn(kAdd, kDate, c.date);
    if (c.refused) {
      EXPECT_EQ(Warning(), "La fecha de operación es incorrecta . . . ");
      EXPECT_TRUE(server->HasFocus(kAdd, kDate));
      KVL_OK(server->Press(kAdd, "&Acepta"));
      EXPECT_EQ(Warning(), "La fecha de operación es incorrecta . . . ");
      EXPECT_EQ(response, -1) << "nothing saved";
      Cancel(kAdd);
    } else {
      EXPECT_FALSE(server->PendingMessage());
      Accept(kAdd);
    }
  }
  EXPECT_EQ(Notes().size(), 3u);
}

// With the receipt setting, the supplier's note is registered once: a note
// changed keeps its own folio; another note's folio is refused, typed and
// on "&Acepta", naming that note's date. Without the setting an external
// note is not checked.
TEST_F(FuelNoteFormTest, ANoteIsRegisteredOnce) {
  Settings(true, 0);
  StoreSupplier(3, "", "Gasolinera Uno");
  StoreNote({.date = 79995, .supplier = 3, .series = "A", .folio = 500});
  StoreNote({.date = 79996, .supplier = 3, .series = "A", .folio = 501});
  OpenAndWait(kChange, Request::Change, PositionOf(500));
  TypeIn(kChange, kFolio, "500");
  EXPECT_FALSE(server->PendingMessage()) << "its own folio";
  TypeIn(kChange, kFolio, "501");
  EXPECT_EQ(Warning(), "La nota ya esta registrada el día 05/01/2020 ...");
  EXPECT_TRUE(server->HasFocus(kChange, kFolio));
  KVL_OK(server->Press(kChange, "&Acepta"));
  EXPECT_EQ(Warning(), "La nota ya esta registrada el día 05/01/2020 ...");
  EXPECT_EQ(response, -1);
  TypeIn(kChange, kSeries, "B");
  Accept(kChange);

  Settings(false, 0);
  StoreNote({.supplier = 0, .folio = 0});
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kUnit, "1");
  Accept(kAdd);
  EXPECT_EQ(Notes().size(), 4u) << "two external notes without a supplier's note";
}

// The VAT rate typed gives net and VAT without the IEPS; "&Acepta" stores
// the split of the total less the IEPS. A supplier's VAT type gives the rate
// and its notes memo the payment form of a new note.
TEST_F(FuelNoteFormTest, TheSavedNoteCarriesTheTaxSplitAtTheRateInForce) {
  StoreVat(21, 16);
  StoreVat(22, 8);
  StoreRow(Access::KVL02000, [] { CVTA.KVL02018 = 21; });
  Settings(true, 0);
  StoreSupplier(3, "", "Gasolinera Uno");
  StoreSupplier(4, "", "Gasolinera Dos", "Crédito", 22);
  const auto stored = [this] {
    return StoredRows<std::string>(Access::KVL03940, KVL03940::PKNOTA, [] {
      return std::to_string(CVIA.KVL03951) + ":" + CVIA.KVL03947.ToString() + ":" + CVIA.KVL03958.ToString() + ":" +
             CVIA.KVL03965.ToString() + ":" + std::string(text::Clip(CVIA.KVL03962.View()));
    });
  };
  OpenAndWait(kAdd, Request::Insert);
  EXPECT_EQ(Shown(kAdd, "LOC:PIVA"), "16%");
  TypeIn(kAdd, kSupplierNumber, "3");
  TypeIn(kAdd, kFolio, "1");
  TypeIn(kAdd, kTotal, "116.00");
  TypeIn(kAdd, kIeps, "10.00");
  EXPECT_EQ(Shown(kAdd, kVat), "14.62");
  TypeIn(kAdd, "LOC:PIVA", "16");
  EXPECT_EQ(Shown(kAdd, kVat), "16.00") << "the rate typed leaves the IEPS out";
  Accept(kAdd);
  EXPECT_EQ(stored(), (std::vector<std::string>{"3:91.38:14.62:10.00:Contado"}));

  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kTotal, "118.00");
  TypeIn(kAdd, kSupplierNumber, "4");
  EXPECT_EQ(Shown(kAdd, "LOC:PIVA"), "8%");
  EXPECT_EQ(Shown(kAdd, kPayment), "Crédito");
  EXPECT_EQ(Shown(kAdd, kVat), "16.28") << "not worked out again when the supplier is taken";
  TypeIn(kAdd, kFolio, "1");
  Accept(kAdd);
  EXPECT_EQ(stored(), (std::vector<std::string>{"3:91.38:14.62:10.00:Contado", "4:109.26:8.74:0.00:Crédito"}));
}

// Notes stored out of date order: the reading before is that of the latest
// earlier note, and the save rewrites the earliest later one.
TEST_F(FuelNoteFormTest, TheReadingsComeFromTheNotesBeforeAndAfterByDate) {
  StoreNote({.date = 79996, .previous = "1000", .current = "1500", .litres = "50.000", .yield = "10.0000",
             .folio = 2});                                           // B, day 5
  StoreNote({.date = 79992, .current = "1000", .folio = 1});         // A, day 1
  StoreNote({.date = 79999, .previous = "1500", .current = "1800", .litres = "30.000", .yield = "10.0000",
             .folio = 3});                                           // day 8
  StoreNote({.unit = 2, .date = 79993, .current = "1100", .folio = 9});  // another unit's
  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kUnit, "1");
  EXPECT_EQ(Shown(kAdd, kPrevious), "5,000") << "the unit's last recorded odometer";
  TypeIn(kAdd, kDate, "03/01/2020");
  EXPECT_EQ(Shown(kAdd, kPrevious), "1,000");
  TypeIn(kAdd, kLitres, "20.000");
  TypeIn(kAdd, kCurrent, "1200");
  EXPECT_EQ(Shown(kAdd, kYield), "10.0000");
  TypeIn(kAdd, kDate, "01/01/2020");
  EXPECT_EQ(Shown(kAdd, kPrevious), "1,000") << "a note of the same day counts";
  TypeIn(kAdd, kDate, "31/12/2019");
  EXPECT_EQ(Shown(kAdd, kPrevious), "0") << "no earlier note";
  TypeIn(kAdd, kDate, "03/01/2020");
  Accept(kAdd);
  EXPECT_EQ(Notes(), (std::vector<std::string>{"1:79996:2:1200:1500:6.0000", "1:79992:1:0:1000:0.0000",
                                               "1:79999:3:1500:1800:10.0000", "1:79994:0:1000:1200:10.0000",
                                               "2:79993:9:0:1100:0.0000"}));
  EXPECT_EQ(UnitReading(1), "5000:0.0000") << "a reading below the unit's leaves it";
}

// The yield follows the readings however they came: the trip's reading is
// never retyped, the litres typed before or after the trip; the note and the
// unit store it.
TEST_F(FuelNoteFormTest, TheYieldOfTheTripsReadingIsStoredWithTheNoteAndTheUnit) {
  StoreTripRecord({.number = 130, .departure = 79990, .unit = 1, .odometer = 5600, .driver = 1});
  StoreTripRecord({.number = 131, .departure = 79990, .unit = 2, .odometer = 9900, .driver = 2});
  const struct {
    const char* trip;
    bool litresFirst;
    const char* litres;
    ULONG unit;
    const char* yield;
    std::string note, unitReading;
  } cases[] = {{"130", true, "40.000", 1, "15.0000", "1:79990:0:5000:5600:15.0000", "5600:15.0000"},
               {"131", false, "60.000", 2, "15.0000", "2:79990:0:9000:9900:15.0000", "9900:15.0000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trip);
    OpenAndWait(kAdd, Request::Insert);
    if (c.litresFirst) TypeIn(kAdd, kLitres, c.litres);
    KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
    ASSERT_TRUE(server->Settle());
    TypeIn(kAdd, kTrip, c.trip);
    if (!c.litresFirst) TypeIn(kAdd, kLitres, c.litres);
    EXPECT_EQ(Shown(kAdd, kYield), c.yield);
    Accept(kAdd);
    const std::vector<std::string> notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), c.note), notes.end()) << testing::PrintToString(notes);
    EXPECT_EQ(UnitReading(c.unit), c.unitReading);
  }
}

// What a saved note leads to: the internal counter only raised, the unit's
// reading and yield, a price from the note's day when its price is new.
TEST_F(FuelNoteFormTest, TheSaveRaisesTheCounterTheUnitAndThePrices) {
  Settings(false, 15);
  StorePrice(80001, "20.00000", "0.50");  // day 10
  struct Case {
    ULONG folio;       // internal, typed over the proposal
    const char* date;  // of the note
    const char* price;
    ULONG counter;     // after the save
    std::vector<std::string> prices;
  };
  const Case cases[] = {
      {15 + 1, "13/01/2020", "21.00000", 16, {"80001:20.00000:0.50", "80004:21.00000:0.50"}},
      {12, "10/01/2020", "22.00000", 16, {"80001:20.00000:0.50", "80004:21.00000:0.50"}},
      {20, "14/01/2020", "21.00000", 20, {"80001:20.00000:0.50", "80004:21.00000:0.50"}},
  };
  LONG reading = 6000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folio);
    OpenAndWait(kAdd, Request::Insert);
    Internal(kAdd, true);
    TypeIn(kAdd, kFolio, std::to_string(c.folio));
    TypeIn(kAdd, kUnit, "1");
    TypeIn(kAdd, kDate, c.date);
    TypeIn(kAdd, kPrice, c.price);
    TypeIn(kAdd, kLitres, "40.000");
    TypeIn(kAdd, kCurrent, std::to_string(reading));
    Accept(kAdd);
    EXPECT_EQ(StoredCounter(), c.counter);
    EXPECT_EQ(Prices(), c.prices);
    reading += 400;
  }
  EXPECT_EQ(UnitReading(1), "6800:20.0000") << "800 km since the note of the 13th, on 40 litres";
}

// A voucher chosen in the vouchers list gives the note its supplier, unit,
// driver and litres; the note saved fills it. A note saved without an import
// touches no voucher.
TEST_F(FuelNoteFormTest, AnImportedVoucherIsFilledByTheNote) {
  Settings(true, 0);
  StoreSupplier(3, "", "Gasolinera Uno");
  StorePrice(79990, "20.00000", "0.50");
  StoreVoucher({.folio = 5, .supplier = 3, .unit = 2, .driver = 2, .litres = "40.000"});
  StoreVoucher({.folio = 6, .supplier = 3, .unit = 1, .driver = 1, .litres = "10.000"});
  OpenAndWait(kAdd, Request::Insert);
  ImportVoucher(kAdd, 1);
  EXPECT_EQ(Shown(kAdd, kSupplierNumber), "3");
  EXPECT_EQ(Shown(kAdd, kUnit), "2");
  EXPECT_EQ(Shown(kAdd, kDriver), "2");
  EXPECT_EQ(Shown(kAdd, kFuel), "1");
  EXPECT_EQ(Shown(kAdd, kPrevious), "9,000");
  EXPECT_EQ(Shown(kAdd, kLitres), "40.000");
  EXPECT_EQ(Shown(kAdd, kPrice), "20.00000");
  EXPECT_EQ(Shown(kAdd, kTotal), "800.00");
  EXPECT_EQ(Shown(kAdd, kIeps), "20.00");
  TypeIn(kAdd, kSeries, "A");
  TypeIn(kAdd, kFolio, "77");
  Accept(kAdd);
  EXPECT_EQ(Vouchers(), (std::vector<std::string>{"MTY 5:7:80000:A:77:40.000:800.00", "MTY 6:0:0::0:0.000:0.00"}));

  OpenAndWait(kAdd, Request::Insert);
  TypeIn(kAdd, kSupplierNumber, "3");
  TypeIn(kAdd, kFolio, "78");
  TypeIn(kAdd, kUnit, "1");
  TypeIn(kAdd, kLitres, "10.000");
  Accept(kAdd);
  EXPECT_EQ(Vouchers(), (std::vector<std::string>{"MTY 5:7:80000:A:77:40.000:800.00", "MTY 6:0:0::0:0.000:0.00"}));
}

// The last of the writes refused: the note and every write before it are
// undone, the user is told, and the form stays open.
TEST_F(FuelNoteFormTest, AWriteRefusedMidSaveLeavesNothingSaved) {
  Settings(false, 15);
  StorePrice(79990, "20.00000");
  StoreVoucher({.folio = 5, .unit = 1, .driver = 1, .litres = "40.000"});
  StoreNote({.date = 80005, .previous = "5000", .current = "5600", .litres = "60.000", .yield = "10.0000",
             .folio = 3});
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE UPDATE ON KVL43940 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  const std::vector<std::string> notesBefore = Notes();
  OpenAndWait(kAdd, Request::Insert);
  ImportVoucher(kAdd, 1);
  Internal(kAdd, false);  // external, imported
  TypeIn(kAdd, kPrice, "23.00000");
  TypeIn(kAdd, kCurrent, "7000");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Warning(), "No se pudo actualizar tabla de vales de combustible ...\n" + std::string(fuel::kNothingSaved));
  EXPECT_EQ(response, -1) << "the form stays open";
  Cancel(kAdd);
  EXPECT_EQ(Notes(), notesBefore) << "neither the note nor the following one";
  EXPECT_EQ(UnitReading(1), "5000:0.0000");
  EXPECT_EQ(Prices(), (std::vector<std::string>{"79990:20.00000:0.00"}));
  EXPECT_EQ(StoredCounter(), 15u);
}

// Another station filled the voucher, or took the internal folio, while the
// form was open: "&Acepta" reads them as stored and refuses.
TEST_F(FuelNoteFormTest, AVoucherOrFolioAnotherStationTookIsRefused) {
  Settings(false, 15);
  StoreVoucher({.folio = 5, .unit = 1, .driver = 1, .litres = "40.000"});
  OpenAndWait(kAdd, Request::Insert);
  ImportVoucher(kAdd, 1);
  {  // the other station's note fills the voucher
    FileManager& f = *Access::KVL43940;
    f.Open();
    f.ClearBuffer();
    VCOM.KVL43941 = "MTY";
    VCOM.KVL43942 = 5;
    ASSERT_EQ(f.TryFetch(KVL43940::PKID_VALE), Level::Benign);
    VCOM.KVL43955 = Number::Parse("38.000");
    ASSERT_EQ(f.TryUpdate(), Level::Benign);
    f.Close();
  }
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Warning(), "El vale está  surtido  ...");
  EXPECT_EQ(response, -1);
  Cancel(kAdd);
  EXPECT_TRUE(Notes().empty());

  OpenAndWait(kAdd, Request::Insert);
  Internal(kAdd, true);
  EXPECT_EQ(Shown(kAdd, kFolio), "16");
  StoreNote({.date = 79999, .folio = 16, .internal = 1});  // the other station's internal note
  TypeIn(kAdd, kUnit, "1");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  EXPECT_EQ(Warning(), "La nota ya esta registrada el día 08/01/2020 ...");
  EXPECT_EQ(response, -1);
  TypeIn(kAdd, kFolio, "17");
  Accept(kAdd);
  EXPECT_EQ(StoredCounter(), 17u);
}

// The pages of the last print job, line by line, without empty lines.
std::vector<std::string> PrintedLines(PrintedJobs& printed, std::size_t* pages = nullptr) {
  std::lock_guard l(printed.lock);
  std::vector<std::string> lines;
  if (printed.jobs.empty()) return lines;
  if (pages) *pages = printed.jobs.back().size();
  for (const report::Page& p : printed.jobs.back()) {
    const std::string page = report::ReadingText(p);
    std::size_t from = 0;
    while (from <= page.size()) {
      const std::size_t end = std::min(page.find('\n', from), page.size());
      const std::string line(text::Clip(page.substr(from, end - from)));
      if (!line.empty()) lines.push_back(line);
      from = end + 1;
    }
  }
  return lines;
}

std::size_t CountOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Two equal copies of what the screen shows, unsaved: the trip's loaded
// waybills and their trailers, the date and the amount in words, the nouns.
TEST_F(FuelNoteFormTest, TheVoucherPrintsTwoCopiesOfWhatTheScreenShows) {
  GLO.NOMBRE = "Transportes Uno";
  GLO.NOMBRES[2] = "Caja";
  StoreRow(Access::KVL00000, [] {
    KAVREL.KVL00003 = "Transportes Uno";
    KAVREL.KVL00004 = "Av. Juárez 100   ";
    KAVREL.KVL00005 = "Centro";
    KAVREL.KVL00006 = "Monterrey, N.L.";
  });
  StoreRow(Access::KVL03310, [] {
    REM.KVL03311 = 10;
    REM.KVL03312 = "R-10";
  });
  StoreRow(Access::KVL03310, [] {
    REM.KVL03311 = 12;
    REM.KVL03312 = "R-12";
  });
  StoreTripRecord({.number = 120, .departure = 79995, .arrival = 79998, .unit = 1, .driver = 1});
  StoreTripLine("MTY", 120, "CP01", 120, 10, "Cargado");
  StoreTripLine("MTY", 120, "", 0, 11, "Enlace");
  StoreTripLine("MTY", 120, "CP01", 121, 12, "Cargado");
  OpenAndWait(kAdd, Request::Insert);
  KVL_OK(server->PickEntry(kAdd, kOffice, "MTY"));
  ASSERT_TRUE(server->Settle());
  TypeIn(kAdd, kTrip, "120");
  TypeIn(kAdd, kDate, "05/01/2020");
  Internal(kAdd, true);
  TypeIn(kAdd, kTotal, "1500.50");
  TypeIn(kAdd, kCurrent, "5230");
  PrintListReport(*server, printed, kAdd, "Preliminar", kPrint);
  std::size_t pages = 0;
  const std::vector<std::string> lines = PrintedLines(printed, &pages);
  EXPECT_EQ(pages, 1u);
  for (const std::string line : {"Transportes Uno", "Av. Juárez 100 Centro Monterrey, N.L.", "Vale de Combustible"})
    EXPECT_EQ(CountOf(lines, line), 1u) << line;
  const std::vector<std::string> copy = {
      "Viaje: MTY    120 Folio: 1",
      "Fecha: 5 de Enero de 2020 Vale por: $1,500.50",
      "(**UN MIL QUINIENTOS PESOS 50/100 M.N.**)",
      "Observaciones:",
      "Caja R-10/R-12 Guías: CP01   120/CP01   121",
      "Unidad T-101 Kilometraje: 5,230",
      "Recibió Autorizó",
      "Juan Pérez Ana Ruiz"};
  for (const std::string& line : copy) EXPECT_EQ(CountOf(lines, line), 2u) << line;
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Kavrel", 0) == 0; }),
            1);
  EXPECT_EQ(response, -1) << "the form stays open";
  Cancel(kAdd);
  EXPECT_TRUE(Notes().empty()) << "printing saves nothing";
}

}  // namespace
}  // namespace kvl::test
