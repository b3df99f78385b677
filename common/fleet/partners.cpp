// Partners: the catalog trio named after the partner noun, joined to city,
// state and country; tabs 3 to 5 hold the list to the city, state or country
// chosen with their button. The form keys the client to invoice by the part
// of the client key the installation uses and stores both parts of the
// client found.
#include "common/fleet/fleet_catalogs.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"
#include "runtime/storage/text_search.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedNames{KVL03100::F::KVL03102};

using namespace catalog;

namespace {

// The receivables settings key clients by number.
bool ClientsByNumber() { return NumericKeys(Access::KVL01000, KVL01000::F::KVL01001); }

}  // namespace

// Builds the partner catalog as one Member that the list, report and form procedures registered at
// the end of the file share. The value is made on the first call and kept in a static, so later
// calls return the same object and must treat it as read-only. Field references are named first
// because columns, tabs, print items and form fields point at the same ones. The choice between
// the two client fields is not settled here: it is stored as tests that are called later, so
// building the member reads no settings.
const Member& Socios() {
  static const Member m = [] {
    Member c{Access::KVL03100, Relate::KVL03100};
    c.title = "{Socios}";
    c.entity = "{Socio}";
    c.viewTitle = "Consulta {Socio}";
    // References without a table belong to the partner's own row. One local per field keeps the
    // column, the print item and the form entry on the same field when it is changed.
    const FieldRef id = KVL03100::F::KVL03101, name = KVL03100::F::KVL03102, contact = KVL03100::F::KVL03103, rfc = KVL03100::F::KVL03111,
                   phone = KVL03100::F::KVL03116, city = KVL03100::F::KVL03107, state = KVL03100::F::KVL03108, country = KVL03100::F::KVL03109;
    // These names live in other tables, so the reference carries its table. The first three can be
    // listed only because of the joins below; clientName has no join and serves the form's lookups
    // alone.
    const FieldRef cityName{Access::KVL01200, KVL01200::F::KVL01202}, stateName{Access::KVL01300, KVL01300::F::KVL01302},
        countryName{Access::KVL01400, KVL01400::F::KVL01402}, clientName{Access::KVL00100, KVL00100::F::KVL00102};
    c.joins = {Related(Access::KVL01200, KVL03100::FKID_CIUDAD),
               Related(Access::KVL01300, KVL03100::FKID_ESTADO),
               Related(Access::KVL01400, KVL03100::FKID_PAIS)};
    // A width of 0 keeps a column in the list without showing it. City, state and country appear
    // twice for this reason: the id from the partner's row with width 0, then the joined name with
    // width 120.
    c.columns = {{"Iden.", 24, ui::Align::Right, "n_3", id},
                 {"Razón Social", 120, ui::Align::Left, "s50", name},
                 {"Contacto", 120, ui::Align::Left, "s50", contact},
                 {"R.F.C.", 65, ui::Align::Left, "s15", rfc},
                 {"Calle y Número", 0, ui::Align::Left, "s40", KVL03100::F::KVL03104},
                 {"Entre Calles", 0, ui::Align::Left, "s40", KVL03100::F::KVL03105},
                 {"Colonia", 0, ui::Align::Left, "s40", KVL03100::F::KVL03106},
                 {"Teléfono", 44, ui::Align::Right, "P<<##-##-##P", phone},
                 {"Id Ciudad", 0, ui::Align::Left, "n3", city},
                 {"Ciudad", 120, ui::Align::Left, "s30", cityName},
                 {"Id. Estado", 0, ui::Align::Left, "n3", state},
                 {"Estado", 120, ui::Align::Left, "s30", stateName},
                 {"Id País", 0, ui::Align::Left, "n_3", country},
                 {"País", 120, ui::Align::Left, "s30", countryName}};
    // No locator prompt or picture is given, since this tab is narrowed by a chosen city and not
    // by typed text. The key must be the one on the city field, the same field Chosen filters by.
    SortTab byCity{"&3) Por Ciudad", &KVL03100::FKID_CIUDAD, "", "", LocatorKind::Incremental};
    byCity.chosen = Chosen("Selecciona Ciudad", "BrowseKVL01200", cityName, KVL03100::F::KVL03107, {Access::KVL01200, KVL01200::F::KVL01201},
                           " de la ciudad ");
    // The tip is set through chosen, so the assignment above has to come first; the tab is then
    // copied into c.tabs, so a change made to byCity after that point would not reach the list.
    byCity.chosen->tip = "Busca Ciudad";
    SortTab byState{"&4) Por Estado", &KVL03100::FKID_ESTADO, "", "", LocatorKind::Incremental};
    byState.chosen = Chosen("Selecciona Estado", "BrowseKVL01300", stateName, KVL03100::F::KVL03108,
                            {Access::KVL01300, KVL01300::F::KVL01301}, " del estado ");
    byState.chosen->tip = "Busca Estado";
    SortTab byCountry{"&5) Por Pais", &KVL03100::FKID_PAIS, "", "", LocatorKind::Incremental};
    byCountry.chosen = Chosen("Selecciona Pais", "BrowseKVL01400", countryName, KVL03100::F::KVL03109,
                              {Access::KVL01400, KVL01400::F::KVL01401}, " del país ");
    byCountry.chosen->tip = "Busca Pais";
    // Only the name tab searches with Contains, and its column KVL03102 is the one declared in
    // kSearchedNames. Moving Contains to another column calls for a matching declaration there.
    c.tabs = {{"&1) Por Identificador", &KVL03100::PKID_SOCIO, "Identficador:", "n_3b", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL03100::AKNOMBRE, "Nombre:", "s50", LocatorKind::Contains},
              byCity, byState, byCountry};
    c.reportTitle = "Reporte de {Socio}";
    // The Q names tie the two lists together: a report column finds its value by the name given
    // here, so a renamed item must be renamed in both.
    c.print = {{"QIDENTIFICADOR", id}, {"QNOMBRE", name, 50}, {"QRFC", rfc, 15}, {"QCONTACTO", contact, 50}};
    // The second and third numbers are position and width, and the columns must not overlap: the
    // name starts at 600 and is 3000 wide, ending at 3600, and the R.F.C. starts at 3700.
    c.reportColumns = {{"Iden.", 0, 450, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Nombre", 600, 3000, "s50", "QNOMBRE"},
                       {"R.F.C.", 3700, 1100, "s15", "QRFC"},
                       {"Contacto", 4900, 2600, "s50", "QCONTACTO"}};

    // The client to invoice: the part of its key the installation uses is
    // shown; a key typed changes only its own part, the search button sets
    // (or, cancelled, clears) both.
    Lookup byNumber{Access::KVL00100, KVL00100::F::KVL00101, &KVL00100::AKNUM, "BrowseKVL00100", "Busca Cliente", clientName, "s30"};
    byNumber.cancelled = WhenCancelled::ClearAndRefuse;
    // The pair crosses over to the other half of the key. If the button picks a client with number
    // 12 and letters AB, the entry itself receives 12 and this line puts AB in KVL03118A.
    byNumber.takes = {{KVL03100::F::KVL03118A, KVL00100::F::KVL00101A}};
    byNumber.takesWhenTyped = false;
    Lookup byKey{Access::KVL00100, KVL00100::F::KVL00101A, &KVL00100::AKALFA, "BrowseKVL00100", "Busca Cliente", clientName, "s30"};
    byKey.cancelled = WhenCancelled::ClearAndRefuse;
    // Mirror of the pair above: here the letters are the entry's own value and the number is the
    // part carried along.
    byKey.takes = {{KVL03100::F::KVL03118, KVL00100::F::KVL00101}};
    byKey.takesWhenTyped = false;
    c.form = {{"Identificador:", id, "n_3", "Identificador de {Socio}"},
              {"Nombre o Razón Social:", name, "s50", "Nombre o Razón Social"},
              {"Contacto:", contact, "s50", "Contacto"},
              {"R.F.C.:", rfc, "s15", "Registro Federal de Contribuyentes"},
              {"Porteador:", KVL03100::F::KVL03117, "n05", "Clave del Porteador"},
              {"Cliente:", KVL03100::F::KVL03118, "n_6", "Cliente a Facturar", false, true, byNumber},
              {"Cliente:", KVL03100::F::KVL03118A, "s6", "Cliente a Facturar", false, true, byKey},
              {"Calle y Número:", KVL03100::F::KVL03104, "s40", "Dirección (Calle y Número)"},
              {"Entre Calles:", KVL03100::F::KVL03105, "s40", "Dirección (Entre Calles)"},
              {"Colonia:", KVL03100::F::KVL03106, "s40", "Dirección (Colonia)"},
              {"Ciudad:", city, "n4", "Identificador de Ciudad", false, true,
               Lookup{Access::KVL01200, KVL01200::F::KVL01201, &KVL01200::PKID_CIUDAD, "BrowseKVL01200", "Busca Ciudad", cityName,
                      "s30"}},
              {"Estado:", state, "n3", "Identificador de Estado", false, true,
               Lookup{Access::KVL01300, KVL01300::F::KVL01301, &KVL01300::PKID_ESTADO, "BrowseKVL01300", "Busca Estado", stateName,
                      "s30"}},
              {"País:", country, "n_3", "Identificador del País", false, true,
               Lookup{Access::KVL01400, KVL01400::F::KVL01401, &KVL01400::PKID_PAIS, "BrowseKVL01400", "Busca País", countryName,
                      "s30"}},
              {"Código Postal:", KVL03100::F::KVL03110, "n05", "Código Postal"},
              {"", KVL03100::F::KVL03115, "P(<<#)Pb", "Clave de Larga Distancia"},
              {"Teléfono:", phone, "P<<##-##-##P", "Teléfono"}};
    // The form is addressed by position from here on: 1 is the name, 5 the client by number and 6
    // the client by letters. A field inserted earlier in the list shifts these three indexes.
    c.form[1].required = true;
    // The two tests are exact opposites, so one client entry is shown and the other is not. They
    // ask ClientsByNumber when called, which lets the static member follow the settings and not a
    // value fixed at first use.
    c.form[5].shownWhen = [] { return ClientsByNumber(); };
    c.form[6].shownWhen = [] { return !ClientsByNumber(); };
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(Socios, BrowseKVL03100, ReporteKVL03100, UpdateKVL03100);

}  // namespace kvl
