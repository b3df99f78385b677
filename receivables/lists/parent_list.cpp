// The parent movement list "Captura Movimientos Padres": every parent
// movement in ten orders, six of them held to a client, movement type,
// collaborator, city or state picked with the tab's button; three buttons
// open the detail lists of the movement under the cursor.
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/key_kind.h"
#include "receivables/lists/lists.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl {

using namespace catalog;

namespace {

// A detail list opened on this thread for the movement in MPCAR, which the
// row button has just read; the list is read again when it closes.
void OpenDetail(void (*detail)()) { CallWithRequest(0, detail); }

}  // namespace

const Member& MovimientosPadre() {
  static const Member m = [] {
    Member c{Access::KVL01800, Relate::KVL01800};
    c.title = "Captura Movimientos Padres";
    c.canReport = false;
    using F = KVL01800::F;
    const FieldRef clientName{Access::KVL00100, KVL00100::F::KVL00102},
        clientNumber{Access::KVL00100, KVL00100::F::KVL00101}, clientKey{Access::KVL00100, KVL00100::F::KVL00101A},
        typeName{Access::KVL01700, KVL01700::F::KVL01702}, typeId{Access::KVL01700, KVL01700::F::KVL01701},
        sales{Access::KVL01600, KVL01600::F::KVL01602}, salesId{Access::KVL01600, KVL01600::F::KVL01601},
        collection{Access::KVL01610, KVL01600::F::KVL01602}, collectionId{Access::KVL01610, KVL01600::F::KVL01601},
        city{Access::KVL01200, KVL01200::F::KVL01202}, cityId{Access::KVL01200, KVL01200::F::KVL01201},
        state{Access::KVL01300, KVL01300::F::KVL01302}, stateId{Access::KVL01300, KVL01300::F::KVL01301};
    c.joins = {Related(Access::KVL01700, KVL01800::FKID_TIPOMOVIMIENTO), Related(Access::KVL00100, KVL01800::FKID_CLIENTE)};
    using ui::Align;
    c.columns = {{"Cliente", 32, Align::Right, "n_6", F::KVL01801},
                 {"Cliente", 32, Align::Left, "s6", F::KVL01801A},
                 {"Nombre del Cliente", 120, Align::Left, "s50", clientName},
                 {"Tipo Movto. Padre", 30, Align::Right, "n_3", F::KVL01802},
                 {"Nombre del Tipo de Movimiento", 100, Align::Left, "s30", typeName},
                 {"Serie", 20, Align::Left, "s4", F::KVL01803},
                 {"Folio", 36, Align::Right, "n_9", F::KVL01804},
                 {"Fecha de Operación", 44, Align::Right, "d06b", F::KVL01805},
                 {"Fecha de Vencimiento", 44, Align::Right, "d06b", F::KVL01806},
                 {"Descripción", 80, Align::Left, "s20", F::KVL01807},
                 {"Importe en Pesos", 56, Align::Right, "n-15.2", F::KVL01808}};
    // A tab held to the row picked with its button, or to the row its
    // table's buffer holds as the list opens.
    const auto held = [](std::string button, std::string picker, FieldRef description,
                         std::vector<std::pair<storage::FieldName, FieldRef>> links, std::string title) {
      ChosenRow r{std::move(button), std::move(picker), description, std::move(links), std::move(title)};
      r.fromBuffer = true;
      return r;
    };
    c.tabs = {{"&1) pkMPaSeFo", &KVL01800::PKMPASEFO, "", "n_3", LocatorKind::Incremental},
              {"&2) akCliMPSeFo", &KVL01800::AKCLIMPSEFO, "", "n_6", LocatorKind::Incremental},
              {"&3) Por Cliente", &KVL01800::FKID_CLIENTE, "", "", LocatorKind::Step, {},
               held("Selecciona KVL00100", "BrowseKVL00100", clientName,
                    {{F::KVL01801, clientNumber}, {F::KVL01801A, clientKey}}, " del cliente ")},
              {"&4) Por Cliente Alfanumerico", &KVL01800::FKID_CLIENTEALFA, "", "s6", LocatorKind::Incremental},
              {"&5) Por Mov. Padre", &KVL01800::FKID_TIPOMOVIMIENTO, "", "", LocatorKind::Step, {},
               held("Selecciona KVL01700", "BrowseKVL01700", typeName, {{F::KVL01802, typeId}}, " del tipo ")},
              {"&6) Por Agente", &KVL01800::FKID_COLABORADORVENTAS, "", "", LocatorKind::Step, {},
               held("Selecciona KVL01600", "BrowseKVL01600", sales, {{F::KVL01817, salesId}}, " del agente ")},
              {"&7) Por Ciudad", &KVL01800::FKID_CIUDAD, "", "", LocatorKind::Step, {},
               held("Selecciona KVL01200", "BrowseKVL01200", city, {{F::KVL01819, cityId}}, " de la ciudad ")},
              {"&8) Por Estado", &KVL01800::FKID_ESTADO, "", "", LocatorKind::Step, {},
               held("Selecciona KVL01300", "BrowseKVL01300", state, {{F::KVL01820, stateId}}, " del estado ")},
              {"&9) Por Agente Cobrador", &KVL01800::FKID_COLABORADORCOBRANZA, "", "", LocatorKind::Step, {},
               held("Selecciona KVL01610", "BrowseKVL01610", collection, {{F::KVL01818, collectionId}},
                    " del agente cobrador ")},
              {"&10) Por Fecha de Operación", &KVL01800::AKFECHAOPER, "", "d06b", LocatorKind::Incremental}};
    c.rowButtons = {
        {"View KVL01840", "Clasificadores del movimiento",
         [](ListWindow&) { OpenDetail(BrowseKVL01840ByCMOVfkId_Movimiento); }, false},
        {"View KVL01810", "Seguimiento del movimiento", [](ListWindow&) { OpenDetail(BrowseKVL01810BySEGfkMovimiento); },
         false},
        {"View KVL01820", "Movimientos hijos", [](ListWindow&) { OpenDetail(BrowseKVL01820ByMHCARfkId_Movimiento); },
         false}};
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // Only the client column of the key kind in use has width.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, NumericKeys(Access::KVL01000, KVL01000::F::KVL01001), {.tabs = false});
    };
    c.entity = "Movimiento Padre";
    return c;
  }();
  return m;
}

void BrowseKVL01800() { BrowseCatalog(MovimientosPadre()); }

namespace {
const Registration registerList(MovimientosPadre, {{"BrowseKVL01800", BrowseKVL01800}});
}  // namespace

}  // namespace kvl
