// "Browse the KVL20100 File": the taxi data of the units (daily rent,
// taximeter, radio frequency, last assignment and delivery), looked at or
// picked; nothing is added, changed or deleted here. Each tab holds to the
// unit, taximeter or frequency picked with its button.
#include "common/catalog/catalog.h"
#include "tables/taxis.h"
#include "tables/units.h"

namespace kvl {

using namespace catalog;

namespace {

// Builds one tab's button for picking the row it holds to. `picker + 6` steps over the six letters
// of "Browse", so "BrowseKVL03210" gives the button text "Selecciona KVL03210". A picker name must
// therefore start with that word; one shorter than six characters would send the pointer past its
// end.
ChosenRow Held(const char* picker, FieldRef description, storage::FieldName field, FieldRef id) {
  ChosenRow r = Chosen(std::string("Selecciona ") + (picker + 6), picker, description, field, id, "");
  r.fromBuffer = true;
  r.inTitle = false;
  return r;
}

}  // namespace

// The member is built on the first call and kept, so the registration and BrowseKVL20100 work from
// the same object.
const Member& DatosDeUnidadesTaxi() {
  static const Member m = [] {
    Member c{Access::KVL20100, Relate::KVL20100};
    c.title = "Browse the KVL20100 File";
    c.asksPermission = false;
    c.holdsRow = false;
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.popupMenu = false;
    c.rowColours = false;
    c.tipSelect = "Selecciona Registro";
    c.tipClose = "Cierra la ventana";
    using F = KVL20100::F;
    const auto own = [](storage::FieldName f) { return FieldRef{Access::KVL20100, f}; };
    using ui::Align;
    c.columns = {{"Identificador", 80, Align::Right, "n_6", own(F::KVL20101)},
                 {"Renta Diaria", 52, Align::Right, "n-10.2", own(F::KVL20102)},
                 {"Taximetro", 80, Align::Right, "n_3", own(F::KVL20103)},
                 {"Frecuencia", 80, Align::Right, "n_3", own(F::KVL20104)},
                 {"Ultima Asignación", 80, Align::Right, "d06b", own(F::KVL20105)},
                 {"Ultima Entrega", 80, Align::Right, "d06b", own(F::KVL20106)}};
    // In each tab the sort key and the held field go together: the unit key with KVL20101, the
    // taximeter key with KVL20103, the frequency key with KVL20104. The last argument of Held is
    // the id in the picker's own table that this field is paired with, so a tab changed in one
    // place needs the others changed too.
    c.tabs = {{"&1) Por Unidad", &KVL20100::PKID_UNIDAD, "", "", LocatorKind::Step, {},
               Held("BrowseKVL03210", {Access::KVL03210, KVL03210::F::KVL03212}, F::KVL20101,
                    {Access::KVL03210, KVL03210::F::KVL03211})},
              {"&2) Por Taximetro", &KVL20100::FKID_TAXIMETRO, "", "", LocatorKind::Step, {},
               Held("BrowseKVL20200", {Access::KVL20200, KVL20200::F::KVL20202}, F::KVL20103,
                    {Access::KVL20200, KVL20200::F::KVL20201})},
              {"&3) Por Frecuencia", &KVL20100::FKID_FRECUENCIA, "", "", LocatorKind::Step, {},
               Held("BrowseKVL20300", {Access::KVL20300, KVL20300::F::KVL20302}, F::KVL20104,
                    {Access::KVL20300, KVL20300::F::KVL20301})}};
    return c;
  }();
  return m;
}

void BrowseKVL20100() { BrowseCatalog(DatosDeUnidadesTaxi()); }

namespace {
// The name in quotes is what ties the text "BrowseKVL20100" to the function.
const Registration registration(DatosDeUnidadesTaxi, {{"BrowseKVL20100", BrowseKVL20100}});
}  // namespace

}  // namespace kvl
