// "Asignación de Recursos": the orders not cancelled, delivered ones in grey,
// each opened in the assignment form; a delivered order only to be seen.
// No add and no delete. Its report prints the orders of the view.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "common/catalog/catalog.h"
#include "data/frame/globals.h"
#include "maintenance/work_orders/assignment.h"
#include "maintenance/work_orders/work_order_list.h"
#include "runtime/abc/browse/view_filter.h"
#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/work_orders.h"

namespace kvl::workorders {

inline constexpr const char* kDelivered = "La orden de mantenimiento ya está entregada ...";

const catalog::Member& AsignacionDeRecursos() {
  static const catalog::Member m = [] {
    OrderListVariant v;
    v.title = "Asignación de Recursos";
    v.listProcedure = "AsignaRecursos";
    v.reportProcedure = "ReporteKVL09820";
    v.formProcedure = "UpdateAsignaRecursos";
    v.reportTitle = "Reporte de Ordenes de Mantenimiento";
    v.showsHours = false;
    v.kindWidth = 48;
    v.kindPicture = "s10";
    v.kilometresWidth = 56;
    v.openColour = ui::Rgb(0, 128, 0);
    v.cancelledStyle = false;
    catalog::Member c = OrderList(v);
    c.canInsert = c.canDelete = false;
    // The equipment id is not printed: the economic number stands for it.
    std::erase_if(c.print, [](const catalog::PrintField& p) { return std::string_view(p.name) == "QID_EQUIPO"; });
    // Every tab leaves cancelled orders out; delivered ones stay.
    for (catalog::SortTab& tab : c.tabs) {
      auto shared = std::move(tab.ranges);
      tab.ranges = [shared](ViewManager& view, const catalog::ListWindow& w) {
        if (shared) shared(view, w);
        view.SetFilter("NoCanceladas", std::make_shared<SqlFilter>([](const ViewColumns& columns, SqlCondition& out) {
                         const auto cancelled = columns.Column(FieldRef(KVL09800::F::KVL09819));
                         if (!cancelled) return false;
                         out.sql = *cancelled + " = 0";
                         return true;
                       }));
      };
    }
    // A delivered order opens only to be seen.
    c.beforeForm = [](catalog::ListWindow&) {
      if (GLOBALREQUEST != Request::Change || EMAN.KVL09804 == 0) return;
      ui::MESSAGE(kDelivered, "A V I S O", ui::MessageIcon::Asterisk);
      GLOBALREQUEST = Request::View;
    };
    return c;
  }();
  return m;
}

}  // namespace kvl::workorders

namespace kvl {

void AsignaRecursos() { catalog::BrowseCatalog(workorders::AsignacionDeRecursos()); }
void ReporteKVL09820() { catalog::ReportCatalog(workorders::AsignacionDeRecursos()); }

namespace {
const catalog::Registration registration(workorders::AsignacionDeRecursos,
                                         {{"AsignaRecursos", AsignaRecursos}, {"ReporteKVL09820", ReporteKVL09820}});
}  // namespace

}  // namespace kvl
