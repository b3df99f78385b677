// The list of freight agreements: every agreement with its client, route
// and cities, on five tabs, four of them held to a client, route, origin or
// destination city picked with the tab's button. It has no report and asks
// no permission.
#include "common/catalog/key_kind.h"
#include "documents/agreements/agreements.h"
#include "kavrel_managers.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {
FieldRef F(const char* field) { return {Access::KVL02700, field}; }
}  // namespace

const Member& Convenios() {
  static const Member m = [] {
    Member c{Access::KVL02700, Relate::KVL02700};
    c.title = "Captura Convenios";
    c.asksPermission = false;
    c.holdsRow = false;
    c.canReport = false;
    c.popupMenu = false;
    const FieldRef clientName{Access::KVL00100, "KVL00102"}, routeName{Access::KVL03400, "KVL03402"},
        originName{Access::KVL01200, "KVL01202"}, destinationName{Access::KVL01210, "KVL01202"};
    c.joins = {{Access::KVL00100, &KVL00100::PKCLAVE, {{"KVL02703", "KVL00101"}, {"KVL02703A", "KVL00101A"}}},
               {Access::KVL03400, &KVL03400::PKID_RUTA, {{"KVL02704", "KVL03401"}}},
               {Access::KVL01200, &KVL01200::PKID_CIUDAD, {{"KVL02705", "KVL01201"}}},
               {Access::KVL01210, &KVL01210::PKID_CIUDAD, {{"KVL02706", "KVL01201"}}}};
    using ui::Align;
    c.columns = {{"Convenio", 34, Align::Right, "n_6", F("KVL02701")},
                 {"Referencia", 80, Align::Left, "s30", F("KVL02702")},
                 {"Cliente", 32, Align::Right, "n_6", F("KVL02703")},
                 {"Cliente", 32, Align::Left, "s6", F("KVL02703A")},
                 {"Nombre del Cliente", 200, Align::Left, "s50", clientName},
                 {"Ruta", 0, Align::Right, "n_3", F("KVL02704")},
                 {"Ruta", 120, Align::Left, "s30", routeName},
                 {"Origen", 0, Align::Right, "n_3", F("KVL02705")},
                 {"Origen", 120, Align::Left, "s30", originName},
                 {"Destino", 0, Align::Right, "n_3", F("KVL02706")},
                 {"Destino", 120, Align::Left, "s30", destinationName},
                 {"F.Inicial", 48, Align::Right, "d06b", F("KVL02707")},
                 {"F. Final", 48, Align::Right, "d06b", F("KVL02708")}};
    ChosenRow byClient{"Selecciona Cliente",
                       "BrowseKVL00100",
                       clientName,
                       {{"KVL02703", {Access::KVL00100, "KVL00101"}}, {"KVL02703A", {Access::KVL00100, "KVL00101A"}}},
                       ""};
    byClient.tip = "Busca Cliente";
    ChosenRow byRoute = Chosen("Selecciona Ruta", "BrowseKVL03400", routeName, "KVL02704",
                               {Access::KVL03400, "KVL03401"}, "");
    byRoute.tip = "Busca Ruta";
    ChosenRow byOrigin = Chosen("Selecciona Origen", "BrowseKVL01200", originName, "KVL02705",
                                {Access::KVL01200, "KVL01201"}, "");
    byOrigin.tip = "Busca Origen";
    // The destination is picked through the cities' second buffer.
    ChosenRow byDestination = Chosen("Selecciona Destino", "BrowseKVL01210", destinationName, "KVL02706",
                                     {Access::KVL01210, "KVL01201"}, "");
    byDestination.tip = "Busca Destino";
    c.tabs = {{"&1) Por Convenio", &KVL02700::PKID_CONVENIO, "Convenio:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Cliente", &KVL02700::FKID_CLIENTE, "", "", LocatorKind::Incremental, {}, byClient},
              {"&3) Por Ruta", &KVL02700::FKID_RUTA, "", "", LocatorKind::Incremental, {}, byRoute},
              {"&4) Por Origen", &KVL02700::FKID_ORIGEN, "", "", LocatorKind::Incremental, {}, byOrigin},
              {"&5) Por Destino", &KVL02700::FKID_DESTINO, "", "", LocatorKind::Incremental, {}, byDestination}};
    // Odd rows white, even rows tinted: the other way round from the standard list.
    c.opened = [](ListWindow& w) {
      w.list.Colours.oddRow = BrowseColours::EvenRow;
      w.list.Colours.evenRow = BrowseColours::OddRow;
    };
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // The client key kind, once the window has opened.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, NumericKeys(Access::KVL01000, "KVL01001"), {.numberColumn = 2, .keyColumn = 3, .tabs = false});
    };
    c.entity = "Convenio";
    return c;
  }();
  return m;
}

void BrowseKVL02700() { BrowseCatalog(Convenios()); }

static const Registration reg(Convenios, {{"BrowseKVL02700", BrowseKVL02700}});

}  // namespace kvl
