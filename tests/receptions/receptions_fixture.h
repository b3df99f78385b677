// The reception tests: the work-order world of the form tests, and the
// catalogs a reception reads: task types, partners with their clients and
// cities, units by plates, the company and the maintenance settings.
#pragma once

#include <string>
#include <vector>

#include "maintenance/receptions/reception_print.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/receivables.h"
#include "tables/traffic_catalogs.h"
#include "tests/woform/woform_fixture.h"

namespace kvl::test {

// Adds to the work-order fixture the writers for catalog rows and two readers that turn stored
// rows into strings. Each writer fills a table's global record buffer inside the callback given to
// Store, takes the linking ids as parameters and fixes the remaining fields as literals that tests
// compare against. Units point to partners, partners to cities and clients, tasks to types; no
// helper checks that the target exists, so a test can store a unit whose partner is missing. A
// derived SetUp has to call this one before storing anything.
class ReceptionsTest : public WorkOrderFormTest {
 protected:
  void SetUp() override {
    WorkOrderFormTest::SetUp();
    // Has to be set before StoreCompany, which copies this name into the company record.
    GLO.NOMBRE = "TRANSPORTES DEL NORTE SA DE CV";
    // The object outlives a single test, so plates or partner values from an earlier one would
    // otherwise carry over.
    receptions::ReceptionPrint() = receptions::ServiceOrder{};
  }
  void StoreType(ULONG id, const char* name) {
    Store(Access::KVL09200, [&] {
      TTAR.KVL09201 = id;
      TTAR.KVL09202 = name;
    });
  }
  void StoreTypedTask(ULONG id, const char* name, ULONG type) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = id;
      TMTO.KVL09102 = name;
      TMTO.KVL09103 = type;
    });
  }
  void StoreCity(ULONG id, const char* name) {
    Store(Access::KVL01200, [&] {
      CCIU.KVL01201 = id;
      CCIU.KVL01202 = name;
    });
  }
  void StoreClient(ULONG number, const char* key, const char* name, ULONG city) {
    Store(Access::KVL00100, [&] {
      CTE.KVL00101 = number;
      CTE.KVL00101A = key;
      CTE.KVL00102 = name;
      CTE.KVL00106 = "Av. Juárez 10";
      CTE.KVL00108 = "Centro";
      CTE.KVL00109 = city;
      CTE.KVL00113 = "CLI010101AAA";
    });
  }
  // Client 0 with the default empty key makes a partner without a client.
  void StorePartner(ULONG id, const char* name, ULONG city, ULONG client, const char* clientKey = "") {
    Store(Access::KVL03100, [&] {
      SOC.KVL03101 = id;
      SOC.KVL03102 = name;
      SOC.KVL03104 = "Calle 5 de Mayo 3";
      SOC.KVL03106 = "Las Flores";
      SOC.KVL03107 = city;
      SOC.KVL03111 = "SOC010101BBB";
      SOC.KVL03116 = 83451234;
      SOC.KVL03118 = client;
      SOC.KVL03118A = clientKey;
    });
  }
  // Type, year and make are the same for each unit, so a test can tell from "Kenworth" that a save
  // left the unit's own data alone. Partner 0 means none.
  void StorePlatedUnit(ULONG id, const char* number, const char* plates, ULONG partner) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03213 = 1;
      UNI.KVL03214 = 2018;
      UNI.KVL03215 = "Kenworth";
      UNI.KVL03216 = "T800";
      UNI.KVL03217 = plates;
      UNI.KVL03218 = "SER123";
      UNI.KVL03219 = partner;
      UNI.KVL03231 = "Blanco con franjas azules y rojas";
    });
  }
  void StoreReceptionSettings(ULONG plan, ULONG receiver) {
    // Emptied first, so these settings replace the record already there instead of joining it.
    Empty(Access::KVL09000);
    Store(Access::KVL09000, [&] {
      MCTRL.KVL09001 = "Unidad";
      MCTRL.KVL09002 = "Remolque";
      MCTRL.KVL09007 = plan;
      MCTRL.KVL09008 = receiver;
    });
  }
  void StoreCompany() {
    Store(Access::KVL00000, [&] {
      KAVREL.KVL00003 = GLO.NOMBRE.View();
      KAVREL.KVL00004 = "Carretera Nacional 100 ";
      KAVREL.KVL00005 = "Km 5";
      KAVREL.KVL00006 = "Monterrey, N.L.";
      KAVREL.KVL00008 = 8333000;
      KAVREL.KVL00009 = 0;
      KAVREL.KVL00014 = "taller@norte.mx";
      KAVREL.KVL00015 = "TNO010101CCC";
    });
  }
  // Every reception, "folio unit receiver km diagnoser cancelled".
  std::vector<std::string> Receptions() {
    // The unit is printed before the receiver, against the order of their field numbers.
    return Rows<std::string>(Access::KVL09920, KVL09920::PKRECEPCION, [] {
      return std::to_string(REU.KVL09921) + " " + std::to_string(REU.KVL09925) + " " + std::to_string(REU.KVL09924) +
             " " + std::to_string(REU.KVL09926) + " " + std::to_string(REU.KVL09934) + " " +
             std::to_string(REU.KVL09936);
    });
  }
  // Every diagnosed task, "folio/task reviewed required".
  std::vector<std::string> Diagnosed() {
    // Lines come out by folio and then task number, not in the order the plan lists them.
    return Rows<std::string>(Access::KVL09930, KVL09930::PKDETALLE, [] {
      return std::to_string(TMAN1.KVL09931) + "/" + std::to_string(TMAN1.KVL09932) + " " +
             std::string(TMAN1.KVL09933.Clip()) + " " + std::string(TMAN1.KVL09934.Clip());
    });
  }
};

}  // namespace kvl::test
