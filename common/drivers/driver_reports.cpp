// The driver catalog report and a driver's paperwork report.
#include "common/drivers/driver_reports.h"

#include "common/paperwork/paperwork_lines.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"

namespace kvl {

using namespace catalog;

// The Member is built on the first call and kept in a static, so later calls return a reference to
// that same object instead of building it again.
const Member& DriverCatalogReport() {
  static const Member m = [] {
    Member c = QueueReport(Access::KVL03600, Relate::KVL03600);
    c.print = {{"QIDENTIFICADOR", KVL03600::F::KVL03601}, {"QNOMBRE", KVL03600::F::KVL03402, 50},
               {"QRFC", KVL03600::F::KVL03612},           {"QIMSS", KVL03600::F::KVL03614},
               {"QAREA", KVL03600::F::KVL03610},          {"QTELEFONO", KVL03600::F::KVL03611},
               {"QESTATAL", KVL03600::F::KVL03621},       {"QFEDERAL", KVL03600::F::KVL03624}};
    // Each column finds its value by the queue name, so a name changed here must change in print
    // as well. The area and phone columns print side by side, 5051 + 280 = 5331 against a start of
    // 5340, and share the heading of the first.
    c.reportColumns = {{"Iden.", 21, 380, "n_6", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Nombre", 417, 2800, "s50", "QNOMBRE"},
                       {"R.F.C.", 3239, 890, "s15", "QRFC"},
                       {"I.M.S.S.", 4145, 890, "s15", "QIMSS"},
                       {"Teléfono", 5051, 280, "P(<<#)PB", "QAREA"},
                       {"", 5340, 530, "P<<##-##-##PB", "QTELEFONO"},
                       {"Estatal", 5882, 620, "d06b", "QESTATAL", report::HAlign::Right},
                       {"Federal", 6515, 620, "d06b", "QFEDERAL", report::HAlign::Right}};
    // Spans both licence columns: from 5882 to the right edge of the last one, 6515 + 620 = 7135,
    // is 1253.
    c.overCaptions = {{"- - - Licencias - - -", 5882, 1253}};
    return c;
  }();
  return m;
}

const Member& DriverPaperworkReport() {
  static const Member m = paperwork::PaperworkReport(Access::KVL03640, Relate::KVL03640);
  return m;
}

void ReporteKVL03600() { ReportCatalog(DriverCatalogReport()); }
void ReporteKVL03640() { ReportCatalog(DriverPaperworkReport()); }

static const Registration regDriverCatalog(DriverCatalogReport, {{"ReporteKVL03600", ReporteKVL03600}});
static const Registration regDriverPaperwork(DriverPaperworkReport, {{"ReporteKVL03640", ReporteKVL03640}});

}  // namespace kvl
