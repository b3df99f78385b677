// "Cambios y Bajas a Movimientos": the clients, the parent movements of the
// highlighted client and the child movements of the highlighted parent,
// each list held to the row highlighted above it. A parent movement is
// changed or deleted through its change form; nothing is added here and the
// children only show.
#include <algorithm>
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "receivables/lists/lists.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl {

using namespace catalog;

namespace {

// A range tab held to the row its picker leaves, at first to the row the
// highlighted client joins.
ChosenRow HeldTo(const char* button, const char* picker, FieldRef description, storage::FieldName field, FieldRef id) {
  // The picked row's id is what the tab compares: on the city tab, picking city 7 leaves the
  // clients whose KVL00109 is 7. The description is the matching name field, the same one that the
  // list shows as a column.
  ChosenRow r = Chosen(button, picker, description, field, id, "");
  // This sets the starting row from the highlighted client, where the tabs of the parent movement
  // list set fromBuffer and start from whatever their table's buffer holds.
  r.fromHighlighted = true;
  r.inTitle = false;
  return r;
}

}  // namespace

// The description is built by the lambda on the first call and the same object is returned from
// then on. What depends on the settings or on one open window therefore cannot be decided here; it
// is left to the addControls and afterEvent hooks.
const Member& CambiosYBajasAMovimientos() {
  static const Member m = [] {
    Member c{Access::KVL00100, Relate::KVL00100};
    // The same text is registered with the function CambiosyBajas at the end of this file; change
    // both together.
    c.listProcedure = "CambiosyBajas";
    c.title = "Cambios y Bajas a Movimientos";
    c.asksPermission = false;
    // These switches are about the member's own list, the clients. Parent movements still reach
    // their form through parents.form below.
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.popupMenu = false;
    MainList layer;
    layer.iniFile = "KvlCar.INI";
    layer.reportInMenu = false;
    layer.queries = false;
    c.mainList = layer;
    using F = KVL00100::F;
    using ui::Align;
    // Each catalog gives a pair: the name, used both as a column and as a tab's description, and
    // the id, used as the value a tab is held to. The names come from other tables than the
    // clients', so each one needs its Related join below.
    const FieldRef city{Access::KVL01200, KVL01200::F::KVL01202}, cityId{Access::KVL01200, KVL01200::F::KVL01201},
        state{Access::KVL01300, KVL01300::F::KVL01302}, stateId{Access::KVL01300, KVL01300::F::KVL01301},
        country{Access::KVL01400, KVL01400::F::KVL01402}, countryId{Access::KVL01400, KVL01400::F::KVL01401},
        reason{Access::KVL00500, KVL00500::F::KVL00502}, reasonId{Access::KVL00500, KVL00500::F::KVL00501};
    // The client's balance from its sales terms, one row per client.
    c.joins = {Join{Access::KVL00120, &KVL00120::PKID_CLIENTE,
                    {{F::KVL00101, KVL00120::F::KVL00121}, {F::KVL00101A, KVL00120::F::KVL00121A}}},
               Related(Access::KVL00500, KVL00100::FKMBAJA), Related(Access::KVL01400, KVL00100::FKID_PAIS),
               Related(Access::KVL01300, KVL00100::FKESTADO), Related(Access::KVL01200, KVL00100::FKCIUDAD)};
    // The first two columns are the two parts of the client key, number and alphanumeric, under
    // one heading. Both are declared, and the afterEvent hook picks the one to show when the
    // window opens.
    c.columns = {{"Iden.", 32, Align::Right, "n_6", F::KVL00101},
                 {"Iden.", 32, Align::Left, "s6", F::KVL00101A},
                 {"Razón Social", 160, Align::Left, "s50", F::KVL00102},
                 {"Saldo Actual", 60, Align::Right, "n-15.2", {Access::KVL00120, KVL00120::F::KVL00124}},
                 {"Tipo de Cliente", 70, Align::Left, "s20", F::KVL00103},
                 {"Denominación", 70, Align::Left, "s20", F::KVL00104},
                 {"Grupo Empresarial", 80, Align::Left, "s30", F::KVL00105},
                 {"Colonia y Número", 80, Align::Left, "s40", F::KVL00106},
                 {"Entre calles", 80, Align::Left, "s40", F::KVL00107},
                 {"Colonia", 80, Align::Left, "s40", F::KVL00108},
                 {"Ciudad", 80, Align::Left, "s30", city},
                 {"Estado", 80, Align::Left, "s30", state},
                 {"País", 80, Align::Left, "s30", country},
                 {"F. Alta", 44, Align::Right, "d06b", F::KVL00116},
                 {"F. Baja", 44, Align::Right, "d06b", F::KVL00120},
                 {"Motivo de Baja", 80, Align::Left, "s30", reason}};
    // The key kind of the receivables settings shows one of the two first tabs.
    c.tabs = {{"&1) Por Cliente", &KVL00100::AKNUM, "Clave:", "n_6b", LocatorKind::Entry},
              {"&1) Por Cliente", &KVL00100::AKALFA, "Clave:", "s6", LocatorKind::Entry},
              {"&2) Por Razón Social", &KVL00100::AKNOMBRE, "Razón Social:", "s50", LocatorKind::Prefix},
              {"&3) Por Ciudad", &KVL00100::FKCIUDAD, "", "", LocatorKind::Incremental, {},
               HeldTo("Selecciona Ciudad", "BrowseKVL01200", city, F::KVL00109, cityId)},
              {"&4) Por Estado", &KVL00100::FKESTADO, "", "", LocatorKind::Incremental, {},
               HeldTo("Selecciona Estado", "BrowseKVL01300", state, F::KVL00110, stateId)},
              {"&5) Por País", &KVL00100::FKID_PAIS, "", "", LocatorKind::Incremental, {},
               HeldTo("Selecciona País", "BrowseKVL01400", country, F::KVL00111, countryId)},
              {"&6) Por Motivo de Baja", &KVL00100::FKMBAJA, "", "", LocatorKind::Incremental, {},
               HeldTo("Selecciona Motivo de Baja", "BrowseKVL00500", reason, F::KVL00121, reasonId)}};

    using P = KVL01800::F;
    // Second level of the window: its links take their values from the highlighted client, so this
    // list depends on nothing but the main list.
    DetailList parents{Access::KVL01800};
    parents.key = &KVL01800::FKID_CLIENTE;
    // Each pair is a field of the movement and the client field it must equal. Both parts of the
    // client key are linked, so the same links serve numeric and alphanumeric keys: client 12 with
    // key A7 shows the movements whose KVL01801 is 12 and whose KVL01801A is A7.
    parents.links = {{P::KVL01801, F::KVL00101}, {P::KVL01801A, F::KVL00101A}};
    parents.joins = {Related(Access::KVL01700, KVL01800::FKID_TIPOMOVIMIENTO)};
    // The last column has width 0. Its text is shown through shownPrompt and shownColumn instead,
    // so it has to stay in the list although it takes no room there.
    parents.columns = {{"Tipo", 24, Align::Right, "n_3", P::KVL01802, {}, "Movimiento"},
                       {"Serie", 22, Align::Left, "s4", P::KVL01803, {}, "Movimiento"},
                       {"Folio", 40, Align::Right, "n_9", P::KVL01804, {}, "Movimiento"},
                       {"F.Operación", 46, Align::Right, "d06b", P::KVL01805},
                       {"F.Vencimiento", 50, Align::Right, "d06b", P::KVL01806},
                       {"Saldo del Padre", 60, Align::Right, "n-15.2", P::KVL01813},
                       {"Importe", 60, Align::Right, "n-15.2", P::KVL01808},
                       {"Descripción", 90, Align::Left, "s20", P::KVL01807},
                       {"Tipo de Movimiento", 0, Align::Left, "s30", {Access::KVL01700, KVL01700::F::KVL01702}}};
    parents.at = {0, 0, 0, 66};
    parents.shownPrompt = "T.Movimiento Padre:";
    // An index counted from 0: Tipo is 0, Saldo del Padre is 5, Descripción is 7 and the
    // zero-width Tipo de Movimiento is 8. Adding or removing a column before it means changing
    // this number.
    parents.shownColumn = 8;
    // The only form named in this window; the children list below sets none.
    parents.form = "UpdateKVL01800CambiosyBajas";
    parents.columnLayer = true;

    using H = KVL01820::F;
    // Third level: its links read fields of the parent movement and not of the client, so it
    // follows the row highlighted in the list above.
    DetailList children{Access::KVL01820};
    children.key = &KVL01820::FKID_MOVIMIENTO;
    // A parent is identified by type, series and folio together. For a parent of type 3, series A,
    // folio 120, the children listed have KVL01822 = 3, KVL01823 = A and KVL01824 = 120. The
    // child's own type and folio are other fields, KVL01825 and KVL01826, shown as columns.
    children.links = {{H::KVL01822, P::KVL01802}, {H::KVL01823, P::KVL01803}, {H::KVL01824, P::KVL01804}};
    // The child's type is read through KVL01710, the second buffer of the types table, because the
    // parents list already joins its type through KVL01700. With one buffer for both, a child's
    // type would replace its parent's.
    children.joins = {Related(Access::KVL01710, KVL01820::FKID_TIPOMOVIMIENTO)};
    children.columns = {{"Tipo", 24, Align::Right, "n_3", H::KVL01825, {}, "Movimiento"},
                        {"Folio", 40, Align::Right, "n_9", H::KVL01826, {}, "Movimiento"},
                        {"F. Operación", 46, Align::Right, "d06b", H::KVL01827},
                        {"Importe", 60, Align::Right, "n-15.2", H::KVL01829},
                        {"Descripción", 90, Align::Left, "s20", H::KVL01828},
                        {"Tipo de Movimiento", 0, Align::Left, "s30", {Access::KVL01710, KVL01700::F::KVL01702}}};
    // The children get 50 where the parents get 66.
    children.at = {0, 0, 0, 50};
    children.shownPrompt = "T.Movimiento Hijo:";
    // Also counted from 0: five columns come before Tipo de Movimiento, so it is 5 here and not 8
    // as for the parents.
    children.shownColumn = 5;
    c.details = {parents, children};

    // Adjusts the finished window model. The width is only ever raised: a model 400 wide becomes
    // 530, one 600 wide stays at 600.
    c.addControls = [](ui::WindowModel& model) {
      // Three lists one under the other, inside a 1366 by 768 screen's frame.
      model.at.w = std::max(model.at.w, 530);
      // Whatever height the model brought is replaced by 0, unlike the width, which is kept when
      // it is larger.
      model.at.h = 0;
      // The clients' list is resized only if the model has it. The pointer must not be used after
      // this block: the erase and push_back below move the elements of the same vector.
      if (ui::Control* list = ui::FindControl(model.controls, kListControl)) {
        list->at.w = 525;
        list->at.h = 88;
      }
      // "&Cierra" under the last list, not between the clients and their movements.
      const auto close = std::find_if(model.controls.begin(), model.controls.end(),
                                      [](const ui::Control& c) { return c.text == "&Cierra"; });
      // The button is found by its exact caption, ampersand included. If the caption differs or
      // the button is absent, the controls keep their order.
      if (close != model.controls.end()) {
        // The copy has to come before the erase, which invalidates the iterator. Put back at the
        // end, the button comes after the other controls the model holds at this point.
        ui::Control kept = *close;
        model.controls.erase(close);
        model.controls.push_back(std::move(kept));
      }
    };
    // The hook receives other events too and acts only on OpenWindow, so the key kind is read from
    // the settings each time the window opens and not once for the shared member. Tabs 0 and 1 are
    // positions in c.tabs, counted from 0: 0 is the numeric key AKNUM and 1 the alphanumeric
    // AKALFA. Moving those tabs means changing these numbers.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // Only the tab and the column of the client key in use.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, NumericKeys(Access::KVL01000, KVL01000::F::KVL01001), {.numberTab = 0, .keyTab = 1});
    };
    c.entity = "Cliente";
    return c;
  }();
  return m;
}

// Takes no arguments, as the registration below needs, and works on the one shared description.
void CambiosyBajas() { BrowseCatalog(CambiosYBajasAMovimientos()); }

namespace {
// Built during static initialization, before main in an ordinary program. It is given the member
// function uncalled, so passing it does not build the description.
const Registration registerWindow(CambiosYBajasAMovimientos, {{"CambiosyBajas", CambiosyBajas}});
}  // namespace

}  // namespace kvl
