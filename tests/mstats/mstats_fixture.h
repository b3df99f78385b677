// The maintenance statistics' tests: work orders with amounts and part
// lines, units, trailers, partners, suppliers and collaborators stored as
// another station stores them; the statistics built with the tables the
// window opens kept open.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "maintenance/statistics/maintenance_statistics.h"
#include "runtime/core/datetime.h"
#include "runtime/core/text.h"
#include "tables/traffic_catalogs.h"
#include "tables/warehouse_movements.h"
#include "woreports/woreports_fixture.h"

namespace kvl::test {

// One delivered order (delivery 0: open) with its amount and parts.
struct Mtto {
  LONG operation = 0, delivery = 0;
  const char* kind = "Unidad";
  ULONG equipment = 1;
  const char* amount = "0";
  std::vector<const char*> parts{};
  ULONG supplier = 0;
  const char* supplierKey = "";
  ULONG collaborator = 0;
  BYTE cancelled = 0;
};

// Stores orders and catalogs, then builds statistics from them. A test stores its rows first and
// calls Run(), which opens the tables that mstats::Build reads; they stay open for later runs
// until TearDown closes them.
class MaintenanceStatsTest : public WorkOrdersTest {
 protected:
  void SetUp() override {
    WorkOrdersTest::SetUp();
    GLO.NOMBRES[4] = "Socio";
    GLO.NOMBRE = "Transportes del Norte";
  }
  void TearDown() override {
    // Closes what OpenReadTables opened, before the base class takes down its own state. The
    // pointers are not owned here.
    for (FileManager* f : opened) f->Close();
    WorkOrdersTest::TearDown();
  }
  void OpenReadTables() {
    // Later runs in one test find the tables open. Opening them again would add each to the list
    // twice.
    if (!opened.empty()) return;
    for (AccessRef t : {Access::KVL09800, Access::KVL09900, Access::KVL03210, Access::KVL03310, Access::KVL03100,
                        Access::KVL00400, Access::KVL01600, Access::KVL06000}) {
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
      // Recorded just after its own open succeeds, so if a later table fails, TearDown closes only
      // those that were opened.
      opened.push_back(&*t);
    }
  }

  // The order's number.
  ULONG StoreMtto(const Mtto& m) {
    // Numbers start at 1 in each test, in the order of the calls, and tie the part lines to their
    // order.
    const ULONG number = ++orders;
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = number;
      EMAN.KVL09802 = static_cast<ULONG>(m.operation);
      EMAN.KVL09804 = static_cast<ULONG>(m.delivery);
      EMAN.KVL09805 = m.kind;
      // An order has a supplier by number or by key. With both left at their defaults, 0 and
      // empty, it counts as the workshop's own.
      EMAN.KVL09806 = m.equipment;
      EMAN.KVL09808 = m.collaborator;
      EMAN.KVL09809 = m.supplier;
      EMAN.KVL09809A = m.supplierKey;
      EMAN.KVL09814 = Number::Parse(m.amount);
      EMAN.KVL09819 = m.cancelled;
    });
    ULONG line = 0;
    for (const char* p : m.parts) {
      ++line;
      StorePartLine(number, line, line, p);
    }
    return number;
  }
  void StoreUnitOf(ULONG id, const char* number, ULONG partner = 0, LONG leaving = 0) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03217 = (std::string("P") + number).c_str();
      UNI.KVL03219 = partner;
      // 0 means still in service. Such a unit keeps a row of zeros in a list per unit, while one
      // with a leaving date appears only if it has counted orders.
      UNI.KVL03232 = leaving;
    });
  }
  void StoreTrailerOf(ULONG id, const char* number, ULONG partner = 0, LONG leaving = 0) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
      REM.KVL03317 = partner;
      REM.KVL03324 = leaving;
    });
  }
  void StorePartner(ULONG id, const char* name) {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
    });
  }
  void SupplierKeys(const char* kind) {
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }

  // Each row as "key|description|amount|days|parts|labour".
  static std::vector<std::string> Lines(const statistics::Statistics& s) {
    std::vector<std::string> out;
    // At() counts from 1, while the vector returned counts from 0: the row of day 20 is element
    // 19.
    for (std::size_t i = 1; i <= s.QVENTAS.Records(); ++i) {
      const statistics::Row& r = s.QVENTAS.At(i);
      // QFECHA is the row's key whatever the rows stand for: an entity's number, a day, a month or
      // a year.
      out.push_back(std::to_string(r.QFECHA) + "|" + std::string(text::Clip(r.QDESCRIP.View())) + "|" +
                    Number(r.QIMPORTE).ToString() + "|" + std::to_string(r.QGASTOS) + "|" +
                    Number(r.QREFAC).ToString(2) + "|" + Number(r.QMDEO).ToString(2));
    }
    return out;
  }

  statistics::Statistics Run(const mstats::Selection& s) {
    OpenReadTables();
    statistics::Statistics out;
    mstats::Build(s, out);
    return out;
  }

  static mstats::Selection Of(const char* period, int month, ULONG year, const char* selection = "Unidad",
                              ULONG key = 0, const char* type = "Todos") {
    mstats::Selection s;
    s.p.period = period;
    // Month 3 takes kMonths[2], "Marzo". 0 leaves the name empty, for periods without a month; the
    // highest month allowed is 12.
    s.p.month = month > 0 ? statistics::kMonths[month - 1] : "";
    s.p.year = year;
    s.p.selection = selection;
    // 0 chooses no single entity and gives a row for each; another key gives that entity's days,
    // months or years. For alphanumeric suppliers the test sets alphaKey on the result instead.
    s.p.key = key;
    s.type = type;
    return s;
  }

  std::vector<FileManager*> opened;
  ULONG orders = 0;
};

}  // namespace kvl::test
