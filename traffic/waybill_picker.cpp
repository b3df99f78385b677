/*
 * Lets the user pick a free waybill for the current trip and leaves its type and folio in the
 * thread's trip context. SeleccionaCartaPorte clears the context, runs the list that
 * SeleccionDeCartasPorte declares, and copies the choice from the MDOC buffer if the list
 * completes. The trip's unit, driver and route must be in the context beforehand, because
 * HoldToTrip filters both tabs by them.
 */
#include "traffic/waybill_picker.h"

#include "tables/clients.h"
#include "tables/collaborators.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/picture.h"
#include "traffic/trip_context.h"

namespace kvl {

using namespace catalog;

namespace {

// The client column shows the number or the key, as the installation keys
// clients; read as the picker opens.
thread_local bool clientsByNumber = true;

std::string YesNo(BYTE flag) { return flag != 0 ? "SI" : "NO"; }

// The trip's free waybills: the waybill data name the trip's unit, driver
// and route, and the document carries no trip. Values read at every read.
FilterPtr FreeWaybillsOfTrip() {
  // The function is kept by the filter and reads the trip context when it runs, so the shared
  // declaration holds no trip's values.
  return std::make_shared<SqlFilter>([](const ViewColumns& columns, SqlCondition& out) {
    const auto unit = columns.Column(KVL02830::F::KVL02838), driver = columns.Column(KVL02830::F::KVL02843),
               route = columns.Column(KVL02830::F::KVL02844), office = columns.Column(KVL02800::F::KVL02833),
               trip = columns.Column(KVL02800::F::KVL02834);
    // The condition needs columns of both the document and its joined waybill data. If the view
    // lacks one, false is returned before any SQL is written.
    if (!unit || !driver || !route || !office || !trip) return false;
    const traffic::TripContext& t = traffic::Mod();
    out.sql = *unit + " = ? AND " + *driver + " = ? AND " + *route + " = ? AND " + *office + " = '' AND " + *trip +
              " = 0";
    // The values fill the question marks from left to right, so their order must follow the text:
    // unit, driver, route. For unit 12, driver 7 and route 3, the statement asks for those three
    // numbers, a blank trip office and trip number 0.
    out.values = {static_cast<std::int64_t>(t.Unidad), static_cast<std::int64_t>(t.Operador),
                  static_cast<std::int64_t>(t.Ruta)};
    return true;
  });
}

void HoldToTrip(ViewManager& view, const ListWindow&) {
  // FreeWaybillsOfTrip tests columns of the joined KVL02830 as well as the document's own, which
  // is why joined filters are asked into the statement before the filter is set.
  view.JoinedFiltersInStatement();
  view.SetFilter("Viaje", FreeWaybillsOfTrip());
}

}  // namespace

const Member& SeleccionDeCartasPorte() {
  // One Member serves every thread, while clientsByNumber and the trip context belong to each
  // thread. The callbacks must therefore read them when called and not capture their values here.
  static const Member m = [] {
    Member c{Access::KVL02800, Relate::KVL02800};
    c.title = "Selecciona Documento";
    c.listProcedure = "SeleccionaCartaPorte";
    c.selectOnly = true;
    c.asksPermission = false;
    c.holdsRow = false;
    c.popupMenu = false;
    // The waybill data are matched on both parts of the document's key, type and folio, since a
    // folio alone does not name a document. The filter depends on this join for its unit, driver
    // and route columns.
    c.joins = {{Access::KVL02830, &KVL02830::PKID_DOCUMENTO, {{KVL02800::F::KVL02801, KVL02830::F::KVL02831}, {KVL02800::F::KVL02802, KVL02830::F::KVL02832}}},
               Related(Access::KVL01600, KVL02800::FKID_COLABORADORVENTAS),
               Related(Access::KVL02100, KVL02800::FKID_TIPODOCTO),
               Related(Access::KVL00100, KVL02800::FKID_CLIENTE)};
    ListColumn client{"Cliente", 32, ui::Align::Right, "s6", KVL02800::F::KVL02803};
    // The cell is worked out from the MDOC buffer, so the row's record must be in it when this
    // runs. The flag set in opened chooses between the number KVL02803 and the key KVL02803A.
    client.cell = [] {
      return clientsByNumber ? Format(Number(static_cast<std::int64_t>(MDOC.KVL02803)), Picture::Of("n_6"))
                             : std::string(MDOC.KVL02803A.Clip());
    };
    client.name = "Loc:Cliente";
    // The SI/NO columns turn flags into text for the reader; the same flags come again further
    // down with width 0 and their stored number.
    c.columns = {{"F.Oper.", 40, ui::Align::Left, "d06b", KVL02800::F::KVL02805},
                 {"Documento", 20, ui::Align::Left, "s4", KVL02800::F::KVL02801},
                 {"", 28, ui::Align::Right, "n_6", KVL02800::F::KVL02802},
                 client,
                 {"Razón Social", 160, ui::Align::Left, "s50", {Access::KVL00100, KVL00100::F::KVL00102}},
                 {"F.Ven.", 40, ui::Align::Left, "d06b", KVL02800::F::KVL02806},
                 {"Subtotal", 56, ui::Align::Right, "n-14.2", KVL02800::F::KVL02821},
                 {"¿DI?", 16, ui::Align::Left, "s2", KVL02800::F::KVL02828, [] { return YesNo(MDOC.KVL02828); }, "", "Loc:Impreso"},
                 {"¿DC?", 16, ui::Align::Left, "s2", KVL02800::F::KVL02831, [] { return YesNo(MDOC.KVL02831); }, "", "Loc:Cancelado"},
                 {"¿AA?", 16, ui::Align::Left, "s2", KVL02800::F::KVL02829, [] { return YesNo(MDOC.KVL02829); }, "", "Loc:AAlmacen"},
                 {"C.C.", 16, ui::Align::Right, "n_3", KVL02800::F::KVL02830},
                 {"Nombre del Colaborador", 120, ui::Align::Left, "s30", {Access::KVL01600, KVL01600::F::KVL01602}},
                 {"Unidad", 24, ui::Align::Right, "n_3", KVL02830::F::KVL02838},
                 {"Rem.", 20, ui::Align::Right, "n_3", KVL02830::F::KVL02839},
                 {"Rem.", 20, ui::Align::Right, "n_3", KVL02830::F::KVL02840},
                 {"Operador", 28, ui::Align::Right, "n_3", KVL02830::F::KVL02843},
                 {"Ruta", 20, ui::Align::Right, "n_3", KVL02830::F::KVL02844},
                 {"Informe", 20, ui::Align::Left, "s4", KVL02800::F::KVL02833},
                 {"", 28, ui::Align::Right, "n_6", KVL02800::F::KVL02834},
                 {"¿ Documento Impreso ?", 0, ui::Align::Left, "n1", KVL02800::F::KVL02828},
                 {"¿ Afectado a Inventarios ?", 0, ui::Align::Left, "n1", KVL02800::F::KVL02829},
                 {"Descripción", 0, ui::Align::Left, "s30", {Access::KVL02100, KVL02100::F::KVL02102}},
                 {"¿ Documento Cancelado ?", 0, ui::Align::Left, "n1", KVL02800::F::KVL02831},
                 {"¿ Carta Porte ?", 0, ui::Align::Left, "n1", {Access::KVL02100, KVL02100::F::KVL02112}}};
    // Each tab carries HoldToTrip itself. A tab added without it would list documents of other
    // trips and ones already taken.
    c.tabs = {{"&1) Por Fecha de Operación", &KVL02800::AKFECHAOPERACION, "Fecha de Operación:", "d06b",
               LocatorKind::Entry, HoldToTrip},
              {"&2) Por Documento", &KVL02800::PKDOCUMENTO, "Documento:", "s4", LocatorKind::Incremental, HoldToTrip}};
    // Runs as the list opens: it settles how clients are shown before their cells are worked out,
    // and clears the last choice even when the list is opened without SeleccionaCartaPorte.
    c.opened = [](ListWindow&) {
      clientsByNumber = NumericKeys(Access::KVL01000, KVL01000::F::KVL01001);
      traffic::Mod().TipoDocto = "";
      traffic::Mod().FolioDocto = 0;
    };
    return c;
  }();
  return m;
}

void SeleccionaCartaPorte() {
  traffic::TripContext& trip = traffic::Mod();
  // Cleared before browsing, so a list left without a choice cannot pass on the waybill picked the
  // time before.
  trip.TipoDocto = "";
  trip.FolioDocto = 0;
  BrowseCatalog(SeleccionDeCartasPorte());
  // MDOC is taken as the chosen document only on Completed; with any other response the context
  // stays blank and 0, which callers can read as no choice.
  if (GLOBALRESPONSE == Response::Completed) {
    trip.TipoDocto = MDOC.KVL02801;
    trip.FolioDocto = MDOC.KVL02802;
  }
}

namespace {
const Registration registration(SeleccionDeCartasPorte, {{"SeleccionaCartaPorte", SeleccionaCartaPorte}});
}  // namespace

}  // namespace kvl
