// Fuel types with their dated prices: the catalog trio over KVL03820 whose
// form edits the price lines (KVL03830) in place, listed by date, and saves
// them with the fuel type in one transaction; the report prints each fuel
// type with its lines, naming it on its first line only.
#include "common/catalog/dated_lines.h"
#include "common/fleet/fleet_catalogs.h"
#include "tables/driver_catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL03820::F::KVL03822};

using namespace catalog;

namespace {

const FieldRef kFuel{Access::KVL03820, KVL03820::F::KVL03821}, kFuelName{Access::KVL03820, KVL03820::F::KVL03822};
const FieldRef kFrom{Access::KVL03830, KVL03830::F::KVL03832}, kPrice{Access::KVL03830, KVL03830::F::KVL03833};

// The entries of a fuel type: one per price line, by date; the fuel type
// alone (no date nor price) when it has none.
void FuelWithPrices(const std::function<void()>& add) {
  EachLineOrNone(*Access::KVL03830, KVL03830::PKID_TIPOFECHA, TCOM.KVL03821, add);
}

}  // namespace

const Member& TiposDeCombustible() {
  static const Member m = [] {
    Member c = MakeIdDescription(Access::KVL03820, Relate::KVL03820, {.title = "Tipos de Combustible",
        .entity = "Tipo de Combustible", .reportTitle = "Reporte de tipos de combustible",
        .byId = &KVL03820::PKID_COMBUSTIBLE, .byDescription = &KVL03820::AKDESCRIP, .idPicture = "n1",
        .idWidth = 25, .checkId = false});
    c.tabs[0].picture = "n1b";
    c.form[1].tip = "Descripción";
    for (FormField& f : c.form) f.required = true;
    // The price printed with two decimals, rounded.
    c.print = {{"QIDENTIFICADOR", kFuel},
               {"QDESCRIPCION", kFuelName, 30},
               {"QPRECIO", kPrice, 0, [] { return report::Value(Round(Number(PCOM.KVL03833), 2)); }},
               {"QVIGENCIA", kFrom}};
    c.printRows = FuelWithPrices;
    c.blankRepeats = 2;  // the fuel type named on its first line only
    c.reportColumns = {{"Iden.", 0, 500, "n1b", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Descripción", 700, 3000, "s30", "QDESCRIPCION"},
                       {"Inicio de Vigencia", 3900, 1400, "d06b", "QVIGENCIA", report::HAlign::Right},
                       {"Precio", 5500, 1200, "n-10.2B", "QPRECIO", report::HAlign::Right}};
    LineListForm prices{"?Precios",
                        {10, 46, 170, 100},
                        {{"Identificador", 0, KVL03830::F::KVL03831, "n1"},
                         {"Fecha", 60, KVL03830::F::KVL03832, "d06b", ui::Align::Right},
                         {"Precio", 60, KVL03830::F::KVL03833, "n-13.5", ui::Align::Right},
                         {"IEPS", 28, KVL03830::F::KVL03834, "n-7.2", ui::Align::Right}},
                        {{KVL03830::F::KVL03832, "@d06b", {}, {}, "?EdFecha", true},
                         {KVL03830::F::KVL03833, "@n-13.5", {}, {}, "?EdPrecio", true},
                         {KVL03830::F::KVL03834, "@n-7.2", {}, {}, "?EdIEPS"}},
                        LineButtons{"&Agrega", "&Modifica", "&Elimina", "Agrega Registro", "Modifica Registro",
                                    "Elimina Registro"}};
    // The save gives up when its transaction cannot begin within 2 seconds.
    c.lines = {FormLines{Relate::KVL03830, &KVL03830::PKID_TIPOFECHA, std::move(prices), 2}};
    c.lines[0].savingText = "Grabando...";
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(TiposDeCombustible, BrowseKVL03820, ReporteKVL03820, UpdateKVL03820);

std::optional<FuelPrice> FuelPriceAt(ULONG fuel, LONG date) {
  if (!LineInForce(*Access::KVL03830, KVL03830::PKID_TIPOFECHA, fuel, date)) return std::nullopt;
  return FuelPrice{PCOM.KVL03832, PCOM.KVL03833, PCOM.KVL03834};
}

}  // namespace kvl
