// Toll booths: the catalog trio over a view joined to the state, supplier,
// city and VAT type; tabs 4 to 7 hold the list to the row chosen with their
// button. The list asks no permission, holds no row and keeps the list's own
// colours; the report prints on a landscape page. The form keys the supplier
// by the part of its key the installation uses, and looks that part up
// whichever it is.
#include "common/routes/routes.h"
#include "tables/catalogs.h"
#include "tables/suppliers.h"
#include "tables/trip_movements.h"
#include "tables/warehouse_movements.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedCodes{KVL43400::F::KVL43401A};
const storage::TextSearch kSearchedDescriptions{KVL43400::F::KVL43402};

using namespace catalog;

namespace {

// The truck fees in order of axles, 2 to 9, so the index is axles - 2: 5 axles give kFees[3],
// KVL43412. The list, the print fields and the form all count through these eight entries, and a
// loop past 9 would read beyond the array.
constexpr storage::FieldId kFees[] = {KVL43400::F::KVL43409, KVL43400::F::KVL43410, KVL43400::F::KVL43411, KVL43400::F::KVL43412,
                             KVL43400::F::KVL43413, KVL43400::F::KVL43414, KVL43400::F::KVL43415, KVL43400::F::KVL43416};

bool SuppliersByNumber() { return NumericKeys(Access::KVL06000, KVL06000::F::KVL06001); }

}  // namespace

// The description is built once, on the first call, and serves list, report and form. Entries
// added by loops are later reached by index, in the report columns and the grid, so the order in
// which they are pushed must be kept.
const Member& CasetasDeCobro() {
  static const Member m = [] {
    Member c{Access::KVL43400, Relate::KVL43400};
    c.title = "Casetas de Cobro";
    c.entity = "Caseta de Cobro";
    c.asksPermission = false;
    c.holdsRow = false;
    c.rowColours = false;
    c.landscape = true;
    const FieldRef id = KVL43400::F::KVL43401, key = KVL43400::F::KVL43401A, description = KVL43400::F::KVL43402, length = KVL43400::F::KVL43403,
                   from = KVL43400::F::KVL43404, tag = KVL43400::F::KVL43417, vat = KVL43400::F::KVL43418, city = KVL43400::F::KVL43419,
                   state = KVL43400::F::KVL43420, supplier = KVL43400::F::KVL43421, supplierKey = KVL43400::F::KVL43421A;
    // A booth stores only the ids of these rows; the names and the VAT rate come from the tables
    // joined below.
    const FieldRef vatName{Access::KVL00600, KVL00600::F::KVL00602}, vatPercent{Access::KVL00600, KVL00600::F::KVL00603},
        cityName{Access::KVL01200, KVL01200::F::KVL01202}, stateName{Access::KVL01300, KVL01300::F::KVL01302},
        supplierName{Access::KVL00400, KVL00400::F::KVL00402};
    c.joins = {Related(Access::KVL01300, KVL43400::FKID_ESTADO),
               Related(Access::KVL00400, KVL43400::FKID_PROVEEDOR),
               Related(Access::KVL01200, KVL43400::FKID_CIUDAD),
               Related(Access::KVL00600, KVL43400::FLID_TIPOIVA)};
    c.columns = {{"Iden.", 28, ui::Align::Right, "n_6", id},
                 {"Clave", 28, ui::Align::Left, "s6", key},
                 {"Descripción", 160, ui::Align::Left, "s60", description},
                 {"Longitud", 44, ui::Align::Right, "n-11.3", length},
                 {"Inicio de Vigencia", 44, ui::Align::Right, "d06b", from},
                 {"Autos", 52, ui::Align::Right, "n-14.2", KVL43400::F::KVL43405}};
    for (int axles = 2; axles <= 4; ++axles)
      c.columns.push_back({"Autobuses (" + std::to_string(axles) + " Ejes)", 52, ui::Align::Right, "n-14.2",
                           axles == 2 ? KVL43400::F::KVL43406 : axles == 3 ? KVL43400::F::KVL43407 : KVL43400::F::KVL43408});
    for (int axles = 2; axles <= 9; ++axles)
      c.columns.push_back({"Camiones (" + std::to_string(axles) + " Ejes)", 52, ui::Align::Right, "n-14.2",
                           kFees[axles - 2]});
    c.columns.push_back({"¿ IAVE ?", 0, ui::Align::Right, "n1", tag});
    c.columns.push_back({"Tipo de I.V.A.", 80, ui::Align::Left, "s20", vatName});
    c.columns.push_back({"Ciudad", 120, ui::Align::Left, "s30", cityName});
    c.columns.push_back({"Estado", 120, ui::Align::Left, "s30", stateName});
    c.columns.push_back({"Nombre del Proveedor", 160, ui::Align::Left, "s50", supplierName});

    SortTab byVat{"&4) Por Tipo de I.V.A.", &KVL43400::FLID_TIPOIVA, "", "", LocatorKind::Incremental};
    byVat.chosen = Chosen("Selecciona Tipo de I.V.A.", "BrowseKVL00600", vatName, KVL43400::F::KVL43418,
                          {Access::KVL00600, KVL00600::F::KVL00601}, " del tipo de I.V.A. ");
    // The row has to be assigned to chosen before these two lines reach into it. They put the rate
    // in the title in place of the name, and the picture adds a percent sign, so a rate of 10
    // reads 10%.
    byVat.chosen->titled = vatPercent;
    byVat.chosen->titledPicture = "N_3~%~";
    SortTab byCity{"&5) Por Ciudad", &KVL43400::FKID_CIUDAD, "", "", LocatorKind::Incremental};
    byCity.chosen = Chosen("Selecciona Ciudad", "BrowseKVL01200", cityName, KVL43400::F::KVL43419, {Access::KVL01200, KVL01200::F::KVL01201},
                           " de la ciudad ");
    SortTab byState{"&6) Por Estado", &KVL43400::FKID_ESTADO, "", "", LocatorKind::Incremental};
    byState.chosen = Chosen("Selecciona Estado", "BrowseKVL01300", stateName, KVL43400::F::KVL43420,
                            {Access::KVL01300, KVL01300::F::KVL01301}, " del estado ");
    SortTab bySupplier{"&7) Por Proveedor", &KVL43400::FKID_PROVEEDOR, "", "", LocatorKind::Incremental};
    // A supplier is held by number and key together, so ChosenRow is filled directly with two
    // pairs of fields, where the other tabs give Chosen a single pair.
    bySupplier.chosen = ChosenRow{"Selecciona Proveedor", "BrowseKVL00400", supplierName,
                                  {{KVL43400::F::KVL43421, {Access::KVL00400, KVL00400::F::KVL00401}},
                                   {KVL43400::F::KVL43421A, {Access::KVL00400, KVL00400::F::KVL00401A}}},
                                  " del proveedor "};
    c.tabs = {{"&1) Por Identificador", &KVL43400::PKID_CASETA, "Identificador:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Clave", &KVL43400::AKALFA, "Clave:", "s6", LocatorKind::Contains},
              {"&3) Por Descripción", &KVL43400::AKDESCRIPCION, "Descripción:", "s60", LocatorKind::Contains},
              byVat, byCity, byState, bySupplier};
    // The order counts from 1 in the sequence of c.tabs. Orders 2 and 3 have texts of their own;
    // the tabs held to a chosen row, 4 to 7, share the text of the id.
    c.titleSuffix = [](int order, const ListWindow&) {
      return std::string(order == 2 ? " ordenado por clave" : order == 3 ? kAlphabeticOrder : kNumericOrder);
    };

    // The print fields hold what the booth holds: the whole description,
    // length and fees.
    c.reportTitle = "Reporte de Casetas de Cobro";
    // The report columns count on these being six entries: the fees are pushed behind them and
    // start at index 6, so a field added here would shift them. QIAVE takes its text from the
    // booth in CCOB, SI for 1 and NO for any other value.
    c.print = {{"QIDENTIFICADOR", id},
               {"QIDENALFA", key, 6},
               {"QLONGITUD", length},
               {"QDESCRIPCION", description, 60},
               {"QIVA", vatPercent},
               {"QIAVE", tag, 0, [] { return report::Value(std::string(CCOB.KVL43417 == 1 ? "SI" : "NO")); }}};
    // Of the fees, only those for trucks go to the report; the ones for cars and buses are seen in
    // the list and the form.
    for (int axles = 2; axles <= 9; ++axles)
      c.print.push_back({axles == 2 ? "QCUOTA2" : axles == 3 ? "QCUOTA3" : axles == 4 ? "QCUOTA4"
                         : axles == 5 ? "QCUOTA5" : axles == 6 ? "QCUOTA6" : axles == 7 ? "QCUOTA7"
                         : axles == 8 ? "QCUOTA8" : "QCUOTA9",
                         kFees[axles - 2]});
    c.reportColumns = {{"Iden.", 0, 500, "n_6b", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Clave", 550, 450, "s6", "QIDENALFA"},
                       {"Descripción", 1050, 2550, "s60", "QDESCRIPCION"},
                       {"Longitud", 3600, 700, "n-12.3b", "QLONGITUD", report::HAlign::Right},
                       {"IVA", 4300, 350, "N_3~%~b", "QIVA", report::HAlign::Right},
                       {"IAVE", 4700, 300, "s2", "QIAVE"}};
    // The fees start where the IAVE column ends, 4700 plus 300. Eight columns of 625 follow
    // without gaps, the last from 9375 to 10000.
    report::Units x = 5000;
    // The print field is found by position: 2 axles give 4 + 2 = 6, the first fee, and 9 axles
    // give 13, the last.
    for (int axles = 2; axles <= 9; ++axles, x += 625)
      c.reportColumns.push_back({std::to_string(axles) + " Ejes", x, 625, "n-15.2b",
                                 c.print[static_cast<std::size_t>(4 + axles)].name, report::HAlign::Right});

    // The supplier by number or by key: either found stores both.
    Lookup byNumber{Access::KVL00400, KVL00400::F::KVL00401, &KVL00400::AKNUM, "BrowseKVL00400", "Busca Proveedor",
                    supplierName, "s50"};
    // Just one of the two supplier entries is visible, so the hidden part must come from the
    // supplier found. Otherwise the booth could pair a new number with an old key, and tab 7,
    // which goes by both, would not list it under its supplier.
    byNumber.takes = {{KVL43400::F::KVL43421A, KVL00400::F::KVL00401A}};
    Lookup byKey{Access::KVL00400, KVL00400::F::KVL00401A, &KVL00400::AKALFA, "BrowseKVL00400", "Busca Proveedor",
                 supplierName, "s50"};
    byKey.takes = {{KVL43400::F::KVL43421, KVL00400::F::KVL00401}};
    // These eleven entries, 0 to 10, are reached by index below. The fees pushed after them take
    // 11 for cars, 12 to 14 for buses and 15 to 22 for trucks, so an entry added here also changes
    // the numbers in the grid.
    c.form = {{"Identificador:", id, "n_6", "Identificador de la Caseta de Cobro"},
              {"Clave:", key, "s6", "Clave de la Caseta de Cobro"},
              {"Descripción:", description, "s60", "Descripción de la Caseta de Cobro"},
              {"Longitud:", length, "n-11.3", "Longitud en Kilómetros"},
              {"Inicio de Vigencia:", from, "d06b", "Inicio de Vigencia de las Cuotas"},
              {"¿ IAVE ?", tag, "", "Caseta con IAVE"},
              {"Tipo de I.V.A.:", vat, "n_3", "Tipo de I.V.A.", false, true,
               Lookup{Access::KVL00600, KVL00600::F::KVL00601, &KVL00600::PKID_IVA, "BrowseKVL00600", "Busca Tipo de I.V.A.",
                      vatName, "s20"}},
              {"Ciudad:", city, "n4", "Ciudad", false, true,
               Lookup{Access::KVL01200, KVL01200::F::KVL01201, &KVL01200::PKID_CIUDAD, "BrowseKVL01200", "Busca Ciudad", cityName,
                      "s30"}},
              {"Estado:", state, "n3", "Estado", false, true,
               Lookup{Access::KVL01300, KVL01300::F::KVL01301, &KVL01300::PKID_ESTADO, "BrowseKVL01300", "Busca Estado",
                      stateName, "s30"}},
              {"Proveedor:", supplier, "n_6", "Proveedor", false, true, byNumber},
              {"Proveedor:", supplierKey, "s6", "Proveedor", false, true, byKey}};
    c.form[0].readOnly = true;
    c.form[5].checkBox = true;
    // Evaluated through a lambda, so the answer is not fixed when the member is built. The next
    // line holds the opposite condition, which leaves one supplier entry visible.
    c.form[9].shownWhen = [] { return SuppliersByNumber(); };
    c.form[10].shownWhen = [] { return !SuppliersByNumber(); };
    c.form.push_back({"Autos:", KVL43400::F::KVL43405, "n-14.2", "Cuota para Autos"});
    for (int axles = 2; axles <= 4; ++axles)
      c.form.push_back({"Autobuses (" + std::to_string(axles) + " Ejes):",
                        axles == 2 ? KVL43400::F::KVL43406 : axles == 3 ? KVL43400::F::KVL43407 : KVL43400::F::KVL43408, "n-14.2",
                        "Cuota para Autobuses de " + std::to_string(axles) + " Ejes"});
    for (int axles = 2; axles <= 9; ++axles)
      c.form.push_back({"Camiones (" + std::to_string(axles) + " Ejes):", kFees[axles - 2], "n-14.2",
                        "Cuota para Camiones de " + std::to_string(axles) + " Ejes"});
    // The fees by vehicle and axles, one row per vehicle.
    FormGrid fees{{}, {{"Autos:", {11}}, {"Autobuses:", {12, 13, 14}}, {"Camiones:", {}}}, "", 46};
    // Fills the truck row, left empty above. The form entry is 13 + axles, so 15 for 2 axles and
    // 22 for 9. The headings are made in the same pass; the three bus fees therefore stand under
    // 2, 3 and 4 axles, and the single car fee under 2.
    for (int axles = 2; axles <= 9; ++axles) {
      fees.columns.push_back(std::to_string(axles) + " Ejes");
      fees.rows[2].fields.push_back(static_cast<std::size_t>(13 + axles));
    }
    c.grids = {fees};
    return c;
  }();
  return m;
}

// Booths() in routes.cpp names BrowseKVL43400 as text, so a rename has to be made there by hand as
// well as in routes.h.
KVL_CATALOG_PROCEDURES(CasetasDeCobro, BrowseKVL43400, ReporteKVL43400, UpdateKVL43400);

}  // namespace kvl
