// "Cierre de Ordenes de Mantenimiento": the orders waiting to be closed
// (neither cancelled nor delivered), each opened in the closing form; no
// add and no delete. Its report lists the pending orders of the view.
#include "common/catalog/catalog.h"
#include "maintenance/work_orders/work_order_list.h"

namespace kvl::workorders {

const catalog::Member& CierreDeOrdenes() {
  static const catalog::Member m = [] {
    OrderListVariant v;
    v.title = "Cierre de Ordenes de Mantenimiento";
    v.listProcedure = "CierreOrdenes";
    v.reportProcedure = "ReporteKVL09810";
    v.formProcedure = "UpdateCierreOrdenes";
    v.reportTitle = "Reporte de Ordenes de Mantenimiento Pendientes";
    v.openOnly = true;
    v.showsHours = false;
    v.cancelledStyle = false;
    v.reportsDelivery = false;
    catalog::Member c = OrderList(v);
    c.canInsert = c.canDelete = false;
    return c;
  }();
  return m;
}

}  // namespace kvl::workorders

namespace kvl {

void CierreOrdenes() { catalog::BrowseCatalog(workorders::CierreDeOrdenes()); }
void ReporteKVL09810() { catalog::ReportCatalog(workorders::CierreDeOrdenes()); }

namespace {
const catalog::Registration registration(workorders::CierreDeOrdenes,
                                         {{"CierreOrdenes", CierreOrdenes}, {"ReporteKVL09810", ReporteKVL09810}});
}  // namespace

}  // namespace kvl
