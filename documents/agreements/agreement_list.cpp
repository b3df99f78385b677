// The lists of freight agreements: "Captura Convenios", every agreement on
// five tabs, four of them held to a client, route, origin or destination
// city picked with the tab's button; and the agreement picker of the
// document forms, the agreements of one client on four tabs, three of them
// held to the route, origin or destination the caller's buffers hold until
// another is picked. Neither has a report or asks a permission.
#include "common/catalog/key_kind.h"
#include "documents/agreements/agreements.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/drivers_routes.h"
#include "tables/freight_agreements.h"
#include "tables/receivables.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {
const FieldRef kClientName{Access::KVL00100, KVL00100::F::KVL00102}, kRouteName{Access::KVL03400, KVL03400::F::KVL03402},
    kOriginName{Access::KVL01200, KVL01200::F::KVL01202}, kDestinationName{Access::KVL01210, KVL01200::F::KVL01202};
}  // namespace

namespace {

// What both lists of agreements show: every agreement with its client,
// route and cities, the client column of the installation's key kind, the
// rows tinted the other way round from the standard list; no report, no
// permission asked.
Member AgreementList(std::string title) {
  Member c{Access::KVL02700, Relate::KVL02700};
  c.title = std::move(title);
  c.asksPermission = false;
  c.holdsRow = false;
  c.canReport = false;
  c.popupMenu = false;
  c.joins = {Related(Access::KVL00100, KVL02700::FKID_CLIENTE),
             Related(Access::KVL03400, KVL02700::FKID_RUTA),
             Related(Access::KVL01200, KVL02700::FKID_ORIGEN),
             Related(Access::KVL01210, KVL02700::FKID_DESTINO)};
  using ui::Align;
  c.columns = {{"Convenio", 34, Align::Right, "n_6", KVL02700::F::KVL02701},
               {"Referencia", 80, Align::Left, "s30", KVL02700::F::KVL02702},
               {"Cliente", 32, Align::Right, "n_6", KVL02700::F::KVL02703},
               {"Cliente", 32, Align::Left, "s6", KVL02700::F::KVL02703A},
               {"Nombre del Cliente", 200, Align::Left, "s50", kClientName},
               {"Ruta", 0, Align::Right, "n_3", KVL02700::F::KVL02704},
               {"Ruta", 120, Align::Left, "s30", kRouteName},
               {"Origen", 0, Align::Right, "n_3", KVL02700::F::KVL02705},
               {"Origen", 120, Align::Left, "s30", kOriginName},
               {"Destino", 0, Align::Right, "n_3", KVL02700::F::KVL02706},
               {"Destino", 120, Align::Left, "s30", kDestinationName},
               {"F.Inicial", 48, Align::Right, "d06b", KVL02700::F::KVL02707},
               {"F. Final", 48, Align::Right, "d06b", KVL02700::F::KVL02708}};
  // Odd rows white, even rows tinted.
  c.opened = [](ListWindow& w) {
    w.list.Colours.oddRow = BrowseColours::EvenRow;
    w.list.Colours.evenRow = BrowseColours::OddRow;
  };
  c.afterEvent = [](ListWindow& w, const ui::Event& e) {
    // The client key kind, once the window has opened.
    if (e.kind == ui::EventKind::OpenWindow)
      ShowKeyPart(w, NumericKeys(Access::KVL01000, KVL01000::F::KVL01001), {.numberColumn = 2, .keyColumn = 3, .tabs = false});
  };
  c.entity = "Convenio";
  return c;
}

// The tabs held to a route, an origin city and a destination city (the
// destination through the cities' second buffer).
ChosenRow ByRoute() {
  ChosenRow r = Chosen("Selecciona Ruta", "BrowseKVL03400", kRouteName, KVL02700::F::KVL02704, {Access::KVL03400, KVL03400::F::KVL03401}, "");
  r.tip = "Busca Ruta";
  return r;
}
ChosenRow ByOrigin() {
  ChosenRow r =
      Chosen("Selecciona Origen", "BrowseKVL01200", kOriginName, KVL02700::F::KVL02705, {Access::KVL01200, KVL01200::F::KVL01201}, "");
  r.tip = "Busca Origen";
  return r;
}
ChosenRow ByDestination() {
  ChosenRow r = Chosen("Selecciona Destino", "BrowseKVL01210", kDestinationName, KVL02700::F::KVL02706,
                       {Access::KVL01210, KVL01200::F::KVL01201}, "");
  r.tip = "Busca Destino";
  return r;
}

}  // namespace

const Member& Convenios() {
  static const Member m = [] {
    Member c = AgreementList("Captura Convenios");
    ChosenRow byClient{"Selecciona Cliente",
                       "BrowseKVL00100",
                       kClientName,
                       {{KVL02700::F::KVL02703, {Access::KVL00100, KVL00100::F::KVL00101}}, {KVL02700::F::KVL02703A, {Access::KVL00100, KVL00100::F::KVL00101A}}},
                       ""};
    byClient.tip = "Busca Cliente";
    c.tabs = {{"&1) Por Convenio", &KVL02700::PKID_CONVENIO, "Convenio:", "n_6b", LocatorKind::Incremental},
              {"&2) Por Cliente", &KVL02700::FKID_CLIENTE, "", "", LocatorKind::Incremental, {}, byClient},
              {"&3) Por Ruta", &KVL02700::FKID_RUTA, "", "", LocatorKind::Incremental, {}, ByRoute()},
              {"&4) Por Origen", &KVL02700::FKID_ORIGEN, "", "", LocatorKind::Incremental, {}, ByOrigin()},
              {"&5) Por Destino", &KVL02700::FKID_DESTINO, "", "", LocatorKind::Incremental, {}, ByDestination()}};
    return c;
  }();
  return m;
}

void BrowseKVL02700() { BrowseCatalog(Convenios()); }

static const Registration reg(Convenios, {{"BrowseKVL02700", BrowseKVL02700}});

namespace agreements {

namespace {
thread_local PickValues* t_pick = nullptr;
}  // namespace

PickInUse::PickInUse(PickValues& values) : previous_(t_pick) { t_pick = &values; }
PickInUse::~PickInUse() { t_pick = previous_; }
PickValues* CurrentPick() { return t_pick; }

}  // namespace agreements

namespace {

// Every tab holds the list to the caller's client (with no caller, to the
// client 0 and blank, which no agreement names).
void CallersClient(ViewManager& view, const ListWindow&) {
  const storage::TableDesc& t = Access::KVL02700->Stored();
  view.AddRange(t.findField(KVL02700::F::KVL02703), [] {
    const agreements::PickValues* p = agreements::CurrentPick();
    return SqlValue(std::int64_t{p ? p->NCONVENIO : 0});
  });
  view.AddRange(t.findField(KVL02700::F::KVL02703A), [] {
    const agreements::PickValues* p = agreements::CurrentPick();
    return SqlValue(p ? std::string(text::Clip(p->ACONVENIO.View())) : std::string());
  });
}

}  // namespace

const Member& SeleccionaConvenios() {
  static const Member m = [] {
    Member c = AgreementList("Selecciona Convenios");
    c.listProcedure = "SeleccionaKVL02700";
    const auto held = [](ChosenRow r) {
      r.fromBuffer = true;
      return r;
    };
    c.tabs = {{"&1) Por Convenio", &KVL02700::PKID_CONVENIO, "Convenio:", "n_6b", LocatorKind::Incremental,
               CallersClient},
              {"&2) Por Ruta", &KVL02700::FKID_RUTA, "", "", LocatorKind::Incremental, CallersClient, held(ByRoute())},
              {"&3) Por Origen", &KVL02700::FKID_ORIGEN, "", "", LocatorKind::Incremental, CallersClient,
               held(ByOrigin())},
              {"&4) Por Destino", &KVL02700::FKID_DESTINO, "", "", LocatorKind::Incremental, CallersClient,
               held(ByDestination())}};
    return c;
  }();
  return m;
}

void SeleccionaKVL02700() {
  BrowseCatalog(SeleccionaConvenios());
  agreements::PickValues* p = agreements::CurrentPick();
  if (p && GLOBALRESPONSE == Response::Completed) p->CONVENIO = MCCTE.KVL02701;
}

static const Registration regPicker(SeleccionaConvenios, {{"SeleccionaKVL02700", SeleccionaKVL02700}});

}  // namespace kvl
