// The catalog import's passes: routes with their cities and tolls, units,
// drivers, fuel notes, kilometre readings and spare parts.
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/meters_and_tools.h"
#include "tables/traffic_catalogs.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "traffic/fuel/fuel_note.h"
#include "traffic/movements/movements.h"
#include "utilities/imports/import_rows.h"
#include "utilities/imports/imports.h"

namespace kvl::imports {

namespace {

// Unit type 1 added when missing, with the values of the pass that runs
// first on a table without it.
bool EnsureUnitType(const char* description, USHORT axles, USHORT tyres, USHORT spares, std::string& why) {
  // An existing type 1 is kept whatever its values. When both files are imported into an empty
  // table, the routes pass comes first, so the type stays "Tractor" with 3 axles and 10 tyres, and
  // the units pass does not turn it into "Carros".
  if (Fetch(KVL03200::PKID_TUNIDAD, 1)) return true;
  FileManager& types = *Access::KVL03200;
  types.ClearBuffer();
  TUNI.KVL03201 = 1;
  TUNI.KVL03202 = description;
  TUNI.KVL03204 = axles;
  TUNI.KVL03205 = tyres;
  TUNI.KVL03206 = spares;
  return InsertChecked(types, why);
}

// --- Routes ------------------------------------------------------------------------

struct RoutesPass {
  // Compared word for word in PutFee, so it must hold one of the texts offered by the window's
  // list.
  std::string fee;
  ULONG highest = 0;  // the highest route number stored

  // Makes sure a city number is stored before a route refers to it. A number already stored keeps
  // its name, even when the file gives another. Done means here that the row may go on; the caller
  // passes back any other kind as the result of the whole row.
  Step City(ULONG number, std::string_view name) {
    if (Fetch(KVL01200::PKID_CIUDAD, number)) return Step::Done();
    FileManager& cities = *Access::KVL01200;
    cities.ClearBuffer();
    CCIU.KVL01201 = number;
    CCIU.KVL01202 = text::Truncate(name, 30);
    if (const std::string refused = CheckFailure(cities); !refused.empty()) return Step::Out(refused);
    // The name is looked up cut to 30 characters, as it would be stored, so two long names that
    // differ only after the thirtieth character count as the same.
    if (Fetch(KVL01200::AKDESCRIP, text::Truncate(name, 30)))
      return Step::Out("otra ciudad ya se llama " + std::string(text::Truncate(name, 30)));
    // The lookup by name works on the same record buffer, so the new city is filled in again
    // before it is inserted.
    cities.ClearBuffer();
    CCIU.KVL01201 = number;
    CCIU.KVL01202 = text::Truncate(name, 30);
    std::string why;
    if (!InsertChecked(cities, why)) return Step::Fail(WithReason(kCities + std::string(name) + " ...", why));
    return Step::Done();
  }

  // The route's fee field of the kind chosen.
  bool PutFee(const std::optional<Number>& value) {
    if (fee == "Por Tonelada") return Put(RUTA.KVL03408, value);
    if (fee == "Por Viaje") return Put(RUTA.KVL03409, value);
    if (fee == "Por Litro 1") return Put(RUTA.KVL03412, value);
    if (fee == "Por Litro 2") return Put(RUTA.KVL03413, value);
    // A fee kind that matches none of the four writes no fee field and is not an error; the route
    // is imported without it.
    return true;
  }

  // Handles one row: cities first, then the route that refers to them, then its three tolls.
  // Columns 1 to 4 hold the number and name of origin and destination, 5 the kilometres, 6 the
  // fee, and 7 to 9 the tolls. The numbers are checked before anything is stored.
  Step operator()(const Row& r) {
    if (const std::string bad = BadNumber(r, {5, 6}, {7, 8, 9}); !bad.empty()) return Step::Out(bad);
    const auto origin = CityNumber(r.Text(1), r.Text(2));
    const auto destination = CityNumber(r.Text(3), r.Text(4));
    if (!origin) return Step::Out("origen no válido: " + std::string(r.Text(1)) + " " + std::string(r.Text(2)));
    if (!destination)
      return Step::Out("destino no válido: " + std::string(r.Text(3)) + " " + std::string(r.Text(4)));
    // Each city is stored for its own sake, before the test that a route can be made. A row with
    // origin 12 and its name but no destination adds city 12 and is then skipped.
    if (*origin != 0 && !r.Blank(2))
      if (Step s = City(*origin, r.Text(2)); s.kind != Step::Written) return s;
    if (*destination != 0 && !r.Blank(4))
      if (Step s = City(*destination, r.Text(4)); s.kind != Step::Written) return s;
    if (*origin == 0 || r.Blank(2) || *destination == 0 || r.Blank(4)) return Step::Skip();

    const std::string description =
        std::string(text::Truncate(std::string(r.Text(2)) + " - " + std::string(r.Text(4)), 60));
    FileManager& routes = *Access::KVL03400;
    // The route of this origin and destination, when there is one.
    ULONG existing = 0;
    // Positions on the first route of this origin and reads on until the origin changes, comparing
    // destinations on the way. The first match is taken.
    routes.ClearBuffer();
    RUTA.KVL03403 = *origin;
    if (routes.SetAt(KVL03400::FKID_ORIGEN) == Level::Benign)
      while (routes.TryNext() == Level::Benign && RUTA.KVL03403 == *origin)
        if (RUTA.KVL03404 == *destination) {
          existing = RUTA.KVL03401;
          break;
        }
    // This lookup replaces the route in the buffer, which is why the number found above was kept
    // in a local. Finding the same route again is no conflict; for a new route existing is 0, so a
    // stored route with this description refuses the row.
    if (Fetch(KVL03400::AKDESCRIPCION, description) && RUTA.KVL03401 != existing)
      return Step::Out("otra ruta ya se describe " + description);
    const bool change = existing != 0 && FetchForUpdate(KVL03400::PKID_RUTA, existing);
    if (!change) {
      routes.ClearBuffer();
      // The number is only proposed here; highest moves up after the insert succeeds. With 40 as
      // the highest, a new route gets 41, and if its row is refused the next new route gets 41
      // again.
      RUTA.KVL03401 = highest + 1;
    }
    // Taken before the fields are set, so that a stored route is updated only when the row really
    // changes something.
    const RecordCopy before = routes.SaveBuffer();
    RUTA.KVL03402 = description;
    RUTA.KVL03403 = *origin;
    RUTA.KVL03404 = *destination;
    RUTA.KVL03405 = 0;
    if (!Put(RUTA.KVL03406, ColumnNumber(r.Text(5))) || !PutFee(ColumnNumber(r.Text(6))))
      return Step::Out("kilómetros o cuota fuera de rango");
    bool wrote = false;
    if (!change || !routes.EqualBuffer(before)) {
      std::string why;
      if (!(change ? UpdateChecked(routes, why) : InsertChecked(routes, why)))
        return Step::Fail(WithReason(kRoutes, why));
      if (!change) highest = RUTA.KVL03401;
      wrote = true;
    }
    // Holds the stored number of a changed route or the new number of an added one; the tolls
    // below are keyed by it.
    const ULONG route = RUTA.KVL03401;
    // Matches the toll columns by position: column 7 is the toll for 5 axles, column 8 for 6 and
    // column 9 for 9. Reordering one side without the other would store tolls under the wrong
    // axles.
    const USHORT axles[] = {5, 6, 9};
    for (int i = 0; i < 3; ++i) {
      const auto amount = Toll(r.Text(7 + i));
      const bool stored = FetchForUpdate(KVL03410::PKPEAJES, route, 1, axles[i]);
      // An equal toll is passed over without a write, so importing the same file again ends in
      // Already instead of Done.
      if (stored && amount == Number(PRUT.KVL03414)) continue;
      // Only a new toll needs its key fields; a stored one was fetched with them, and clearing it
      // would lose the record to be updated.
      if (!stored) {
        Access::KVL03410->ClearBuffer();
        PRUT.KVL03411 = route;
        PRUT.KVL03412 = 1;
        PRUT.KVL03413 = axles[i];
      }
      if (!Put(PRUT.KVL03414, amount)) return Step::Out("peaje fuera de rango");
      std::string why;
      if (!(stored ? UpdateChecked(*Access::KVL03410, why) : InsertChecked(*Access::KVL03410, why)))
        return Step::Fail(WithReason(kTolls, why));
      wrote = true;
    }
    // Done when the route or at least one toll was written, so a row that changes a single toll of
    // an unchanged route still counts.
    return wrote ? Step::Done() : Step::Already();
  }
};

}  // namespace

// Runs RoutesPass over the file. The pass object lives outside the callback because its highest
// number must carry over from row to row. stop is set only when the unit type could not be added;
// other failures stay in the outcome and do not hold back the later files.
Outcome ImportRoutes(std::string_view path, std::string_view fee, bool& stop) {
  stop = false;
  RoutesPass pass;
  pass.fee = std::string(text::Clip(fee));
  std::string typeWhy;
  bool typeFailed = false;
  bool first = true;
  Outcome o = RunPass(
      path, {&*Access::KVL01200, &*Access::KVL03400, &*Access::KVL03410, &*Access::KVL03200},
      [&](const Row& r) {
        // The preparation waits for the first row, so a file that gives no rows adds no unit type.
        if (first) {
          first = false;
          if (!EnsureUnitType("Tractor", 3, 10, 0, typeWhy)) {
            typeFailed = true;
            return Step::Fail(WithReason(kUnitTypes, typeWhy));
          }
          // Read from the table once; after that the pass counts its own additions, which is why
          // highest must rise with each insert.
          pass.highest = HighestNumber(*Access::KVL03400, KVL03400::PKID_RUTA, RUTA.KVL03401);
        }
        return pass(r);
      });
  if (typeFailed) stop = true;
  return o;
}

// --- Units -----------------------------------------------------------------------------

Outcome ImportUnits(std::string_view path, bool& stop) {
  stop = false;
  bool first = true, typeFailed = false;
  Outcome o = RunPass(path, {&*Access::KVL03210, &*Access::KVL03200}, [&](const Row& r) {
    // The first row only triggers this step; once the type is there, the same row goes on to be
    // imported below.
    if (first) {
      first = false;
      std::string why;
      if (!EnsureUnitType("Carros", 2, 4, 1, why)) {
        typeFailed = true;
        return Step::Fail(WithReason(kUnitTypes, why));
      }
    }
    if (r.Blank(2) || r.Blank(4)) return Step::Skip();
    if (const std::string bad = BadNumber(r, {2, 4, 7, 8, 11}); !bad.empty()) return Step::Out(bad);
    ULONG number = 0;
    // Converting into a local checks the range before the number is used as a key. Zero is refused
    // as well.
    if (!Put(number, ColumnNumber(r.Text(2))) || number == 0) return Step::Out("número de unidad no válido");
    // A stored unit is left as it is: unlike the routes, this pass only adds and does not update.
    if (Fetch(KVL03210::PKID_UNIDAD, number)) return Step::Already();
    const std::string economic(text::Truncate(r.Text(3), 10));
    // Only a filled economic number must be unique, so several units may be stored without one.
    if (!text::Clip(economic).empty() && Fetch(KVL03210::AKNECONOMICO, economic))
      return Step::Out("el número económico " + economic + " ya es de otra unidad");
    // This column is read month first, while the drivers, fuel notes and spare parts read their
    // dates day first.
    const auto expiry = MonthFirstDate(r.Text(10));
    if (!expiry) return Step::Out("fecha de vencimiento de póliza imposible: " + std::string(r.Text(10)));
    FileManager& units = *Access::KVL03210;
    // The lookups come before this line because they use the same buffer; one placed between here
    // and the insert could overwrite the unit being built.
    units.ClearBuffer();
    UNI.KVL03211 = number;
    UNI.KVL03212 = economic;
    UNI.KVL03213 = 1;
    UNI.KVL03218 = text::Truncate(r.Text(5), 20);
    UNI.KVL03217 = text::Truncate(r.Text(6), 7);
    UNI.KVL03227 = text::Truncate(r.Text(9), 20);
    UNI.KVL03229 = static_cast<ULONG>(*expiry);
    UNI.KVL03215 = text::Truncate(r.Text(12), 30);
    UNI.KVL03216 = text::Truncate(r.Text(13), 20);
    if (!Put(UNI.KVL03214, ColumnNumber(r.Text(4))) || !Put(UNI.KVL03220, ColumnNumber(r.Text(7))) ||
        !Put(UNI.KVL03226, ColumnNumber(r.Text(8))) || !Put(UNI.KVL03238, ColumnNumber(r.Text(11))))
      return Step::Out("número fuera de rango");
    // Checking before the insert tells two cases apart: a record the table refuses leaves out this
    // row with its reason, while an insert that fails is reported as a failure of the pass.
    if (const std::string refused = CheckFailure(units); !refused.empty()) return Step::Out(refused);
    std::string why;
    if (!InsertChecked(units, why)) return Step::Fail(WithReason(kUnits, why));
    return Step::Done();
  });
  if (typeFailed) stop = true;
  return o;
}

// --- Drivers -----------------------------------------------------------------------------

Outcome ImportDrivers(std::string_view path) {
  return RunPass(path, {&*Access::KVL03600}, [](const Row& r) {
    if (r.Blank(2) || r.Blank(3)) return Step::Skip();
    if (const std::string bad = BadNumber(r, {2}); !bad.empty()) return Step::Out(bad);
    ULONG number = 0;
    if (!Put(number, ColumnNumber(r.Text(2))) || number == 0) return Step::Out("número de operador no válido");
    // A stored driver is reported as left out, not as Already. The lookup has loaded the stored
    // record, so the message can name the driver who holds the number.
    if (Fetch(KVL03600::PKID_OPERADOR, number))
      return Step::Out("el operador " + std::to_string(number) + " ya está registrado: " +
                       std::string(TOPE.KVL03402.Clip()));
    const auto phone = PhoneNumber(r.Text(12));
    if (!phone) return Step::Out("teléfono no válido: " + std::string(r.Text(12)));
    // Each part is cut to 20 characters and joined with spaces. Three full parts make 20 + 1 + 20
    // + 1 + 20 = 62 characters, so the last two are lost at 60. The lookup below uses this same
    // joined form, which is also what gets stored.
    const std::string name(text::Truncate(std::string(text::Truncate(r.Text(3), 20)) + " " +
                                              std::string(text::Truncate(r.Text(4), 20)) + " " +
                                              std::string(text::Truncate(r.Text(5), 20)),
                                          60));
    if (Fetch(KVL03600::AKNOMBRE, name)) return Step::Out("otro operador ya se llama " + std::string(text::Clip(name)));
    // The expiry stays 0 when column 7 is blank, and column 8 is then not even read, so a bad date
    // there does not refuse the driver. With column 7 filled, an impossible date does.
    std::optional<LONG> expiry = 0;
    if (!r.Blank(7)) {
      expiry = DayFirstDate(r.Text(8));
      if (!expiry) return Step::Out("fecha de vencimiento de licencia imposible: " + std::string(r.Text(8)));
    }
    FileManager& drivers = *Access::KVL03600;
    // Priming comes first so that the values from the file replace whatever it put in the fields.
    drivers.PrimeRecord();
    TOPE.KVL03601 = number;
    TOPE.KVL034021 = text::Truncate(r.Text(3), 20);
    TOPE.KVL034022 = text::Truncate(r.Text(4), 20);
    TOPE.KVL036023 = text::Truncate(r.Text(5), 20);
    TOPE.KVL03402 = name;
    TOPE.KVL03603 = text::Truncate(r.Text(6), 40);
    TOPE.KVL03619 = text::Truncate(r.Text(7), 20);
    TOPE.KVL03620 = r.Blank(7) ? "" : "Chofer";
    TOPE.KVL03621 = *expiry;
    TOPE.KVL03604 = text::Truncate(r.Text(9), 40);
    TOPE.KVL03606 = text::Truncate(r.Text(10), 40);
    TOPE.KVL03605 = text::Truncate(r.Text(11), 40);
    TOPE.KVL03610 = phone->area;
    TOPE.KVL03611 = phone->number;
    if (!r.Blank(13)) TOPE.KVL03633 = "Celular: " + std::string(r.Text(13));
    TOPE.KVL03612 = text::Truncate(r.Text(14), 15);
    TOPE.KVL03614 = text::Truncate(r.Text(15), 15);
    TOPE.KVL03628 = Today();
    TOPE.KVL03636 = "Ninguno";
    if (const std::string refused = CheckFailure(drivers); !refused.empty()) return Step::Out(refused);
    std::string why;
    if (!InsertChecked(drivers, why)) return Step::Fail(WithReason(kDrivers, why));
    return Step::Done();
  });
}

// --- Fuel notes ----------------------------------------------------------------------------

Outcome ImportFuelNotes(std::string_view path) {
  // The VAT percentage of a note without a supplier, as the note form takes it.
  const long rate = movements::GeneralVatRate();
  return RunPass(path, {&*Access::KVL03940}, [rate](const Row& r) {
    if (r.Blank(2) || r.Blank(4)) return Step::Skip();
    if (const std::string bad = BadNumber(r, {2, 3, 5, 6, 7, 8, 9, 10, 11}); !bad.empty()) return Step::Out(bad);
    const auto date = DayFirstDate(r.Text(4), false);
    if (!date) return Step::Out("fecha de operación imposible: " + std::string(r.Text(4)));
    FileManager& notes = *Access::KVL03940;
    notes.ClearBuffer();
    // These two go into the buffer first, both to check their range and because the search for a
    // stored note starts from them.
    if (!Put(CVIA.KVL03954, ColumnNumber(r.Text(2))) || !Put(CVIA.KVL03956, ColumnNumber(r.Text(3))))
      return Step::Out("folio o unidad fuera de rango");
    // Kept in locals because reading through the stored notes replaces the buffer.
    const ULONG folio = CVIA.KVL03954, unit = CVIA.KVL03956;
    // A note of no supplier with this folio, unit and date is stored already.
    if (notes.SetAt(KVL03940::PKNOTA) == Level::Benign)
      while (notes.TryNext() == Level::Benign && CVIA.KVL03951 == 0 && CVIA.KVL03952 == "" && CVIA.KVL03953 == "" &&
             CVIA.KVL03954 == folio)
        if (CVIA.KVL03956 == unit && CVIA.KVL03955 == static_cast<ULONG>(*date)) return Step::Already();
    // The scan may have left another note in the buffer, so the record is started afresh from the
    // saved folio, unit and date.
    notes.ClearBuffer();
    CVIA.KVL03954 = folio;
    CVIA.KVL03956 = unit;
    CVIA.KVL03955 = static_cast<ULONG>(*date);
    CVIA.KVL03943 = GLO.KVLFECHA;
    CVIA.KVL03944 = 1;
    if (!Put(CVIA.KVL03957, ColumnNumber(r.Text(5))) || !Put(CVIA.KVL03948, ColumnNumber(r.Text(6))) ||
        !Put(CVIA.KVL03949, ColumnNumber(r.Text(7))) || !Put(CVIA.KVL03959, ColumnNumber(r.Text(8))) ||
        !Put(CVIA.KVL03945, ColumnNumber(r.Text(9))) || !Put(CVIA.KVL03946, ColumnNumber(r.Text(10))) ||
        !Put(CVIA.KVL03950, ColumnNumber(r.Text(11))))
      return Step::Out("número fuera de rango");
    // Works on the record itself, so it comes after the amounts are in place and before the
    // table's check sees them.
    fuel::TaxSplit(CVIA, rate);
    if (const std::string refused = CheckFailure(notes); !refused.empty()) return Step::Out(refused);
    std::string why;
    if (!InsertChecked(notes, why)) return Step::Fail(WithReason(kFuelNotes, why));
    return Step::Done();
  });
}

// --- Kilometre readings ------------------------------------------------------------------------

Outcome ImportReadings(std::string_view path) {
  // Declared outside the callback so that one copy serves all rows.
  RecordCopy row;  // the row being imported while its number is looked for
  return RunPass(path, {&*Access::KVL09700}, [&row](const Row& r) {
    if (r.Blank(2) || r.Blank(4)) return Step::Skip();
    if (const std::string bad = BadNumber(r, {2, 3, 5, 6, 7}); !bad.empty()) return Step::Out(bad);
    const auto date = DayNumberDate(r.Text(4));
    if (!date) return Step::Out("fecha imposible: " + std::string(r.Text(4)));
    FileManager& readings = *Access::KVL09700;
    readings.ClearBuffer();
    if (!Put(DKMS.KVL09702, ColumnNumber(r.Text(2))) || !Put(DKMS.KVL09701, ColumnNumber(r.Text(3))) ||
        !Put(DKMS.KVL09703, ColumnNumber(r.Text(5))) || !Put(DKMS.KVL09705, ColumnNumber(r.Text(6))) ||
        !Put(DKMS.KVL09706, ColumnNumber(r.Text(7))))
      return Step::Out("número fuera de rango");
    // Must come before the subtraction, because run is unsigned and a smaller current reading
    // would wrap to a huge distance. Equal readings pass and give 0.
    if (DKMS.KVL09706 < DKMS.KVL09705) return Step::Out("el kilometraje actual es menor al anterior");
    const ULONG run = DKMS.KVL09706 - DKMS.KVL09705;
    DKMS.KVL09704 = static_cast<ULONG>(*date);
    // The two flag columns are independent. Readings of 15000 and 15200 give a run of 200; with
    // "1" in column 8 and "0" in column 9, KVL09708 gets 200 and KVL09707 gets 0. Text other than
    // "1" counts as not set.
    DKMS.KVL09708 = r.Text(8) == "1" ? run : 0;
    DKMS.KVL09707 = r.Text(9) == "1" ? run : 0;
    // A reading whose number is stored is not added again.
    if (DKMS.KVL09701 != 0) {
      // The copy is set up from the table's description at the first row that needs it, then
      // reused.
      if (row.empty()) row = RecordCopy(readings.Desc());
      row.CopyFrom(readings.Buffer());
      if (Fetch(KVL09700::PKID_MOVIMIENTO, DKMS.KVL09701)) return Step::Already();
      // The lookup used the buffer that holds the new reading, so the reading is put back before
      // it is checked and inserted. Without this the imported values would be lost.
      readings.RestoreBuffer(row);
    }
    if (const std::string refused = CheckFailure(readings); !refused.empty()) return Step::Out(refused);
    std::string why;
    if (!InsertChecked(readings, why)) return Step::Fail(WithReason(kReadings, why));
    return Step::Done();
  });
}

// --- Spare parts ----------------------------------------------------------------------------

Outcome ImportSpareParts(std::string_view path) {
  return RunPass(path, {&*Access::KVL05100}, [](const Row& r) {
    if (const std::string bad = BadNumber(r, {1, 7, 8, 9, 10, 12, 16, 17}); !bad.empty()) return Step::Out(bad);
    ULONG number = 0;
    if (!Put(number, ColumnNumber(r.Text(1)))) return Step::Out("número de refacción no válido");
    // A part needs a number or an identifier. Number 0 with an identifier is accepted; number 0
    // without one is skipped.
    if (number == 0 && r.Blank(2)) return Step::Skip();
    const std::string id(text::Truncate(r.Text(2), 15));
    // Number and identifier form the key together, so number 5 with "A" and number 5 with "B" are
    // two parts. The identifier is cut to 15 characters beforehand, so the lookup compares what
    // would be stored.
    if (Fetch(KVL05100::PKID_ARTICULO, number, id)) return Step::Already();
    // The callback tells whether a description is already taken, and the result is empty when no
    // free one is left. Its lookups use the article buffer, so this step must stay ahead of
    // ClearBuffer.
    const auto description = UniqueDescription(r.Text(4), 50, [](const std::string& d) {
      return Fetch(KVL05100::AKDESCRIP, d);
    });
    if (!description) return Step::Out("no queda descripción libre para " + std::string(r.Text(4)));
    const auto bought = DayFirstDate(r.Text(13)), registered = DayFirstDate(r.Text(14)),
               changed = DayFirstDate(r.Text(15));
    if (!bought || !registered || !changed) return Step::Out("fecha imposible");
    FileManager& articles = *Access::KVL05100;
    articles.ClearBuffer();
    ART.KVL05101 = number;
    ART.KVL05101A = id;
    ART.KVL05102 = text::Truncate(r.Text(3), 16);
    ART.KVL05103 = *description;
    ART.KVL05104 = text::Truncate(r.Text(5), 20);
    ART.KVL05105 = text::Truncate(r.Text(6), 80);
    ART.KVL05120A = text::Truncate(r.Text(11), 6);
    ART.KVL05118 = static_cast<ULONG>(*bought);
    ART.KVL05112 = *registered;
    ART.KVL05113 = *changed;
    ART.KVL05111 = "Producto";
    // A value that does not fit ends the row before the insert; the half-filled buffer is cleared
    // when the next article is built.
    if (!Put(ART.KVL05106, ColumnNumber(r.Text(7))) || !Put(ART.KVL05107, ColumnNumber(r.Text(8))) ||
        !Put(ART.KVL05108, ColumnNumber(r.Text(9))) || !Put(ART.KVL05120, ColumnNumber(r.Text(10))) ||
        !Put(ART.KVL05119, ColumnNumber(r.Text(12))) || !Put(ART.KVL05109, ColumnNumber(r.Text(16))) ||
        !Put(ART.KVL05110, ColumnNumber(r.Text(17))))
      return Step::Out("número fuera de rango");
    if (const std::string refused = CheckFailure(articles); !refused.empty()) return Step::Out(refused);
    std::string why;
    if (!InsertChecked(articles, why)) return Step::Fail(WithReason(kSpareParts, why));
    return Step::Done();
  });
}

// --- The whole import -------------------------------------------------------------------------

CatalogResult ImportCatalogs(const CatalogFiles& f) {
  // Runs the passes one after another for the paths that are not blank. A pass that fails does not
  // keep the later ones from running; only a missing unit type that could not be added ends the
  // import early.
  CatalogResult result;
  bool stop = false;
  const auto blank = [](const std::string& p) { return text::Clip(p).empty(); };
  if (!blank(f.routes)) {
    result.passes.push_back({"Rutas", ImportRoutes(f.routes, f.fee, stop)});
    // The outcome was added to the list just before, so the pass that stopped the import is still
    // reported with its reason.
    if (stop) return result.stopped = true, result;
  }
  if (!blank(f.units)) {
    result.passes.push_back({"Unidades", ImportUnits(f.units, stop)});
    if (stop) return result.stopped = true, result;
  }
  // The remaining passes do not depend on the unit type step and take no stop flag.
  if (!blank(f.drivers)) result.passes.push_back({"Operadores", ImportDrivers(f.drivers)});
  if (!blank(f.fuelNotes)) result.passes.push_back({"Combustible", ImportFuelNotes(f.fuelNotes)});
  if (!blank(f.readings)) result.passes.push_back({"Movimientos", ImportReadings(f.readings)});
  if (!blank(f.spareParts)) result.passes.push_back({"Refacciones", ImportSpareParts(f.spareParts)});
  return result;
}

}  // namespace kvl::imports
