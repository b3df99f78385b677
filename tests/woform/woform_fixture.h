// The work order form's tests: the work-order world of the list tests, and
// tasks with their periods and parts, last services, receptions with their
// diagnosed tasks, articles, and collaborators with passwords.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/password.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"
#include "tests/wolist/wolist_fixture.h"

namespace kvl::test {

// Builders and readers shared by the work order form's tests. The Store functions each fill a
// table's buffer inside a callback handed to Store, and the readers at the end turn stored rows
// into short strings that a test can compare as a whole list. References between tables aren't
// checked here, so tests can store a line whose task or article doesn't exist. Call the base SetUp
// first in a derived fixture, as it prepares the tables and names the rest relies on.
struct TaskRow {
  ULONG id = 10;
  const char* name = "Afinación";
  BYTE validates = 0;
  ULONG days = 0, kilometres = 0, hours = 0;           // periods
  ULONG toleranceDays = 0, toleranceKm = 0, toleranceHours = 0;
  // Kept as text and parsed when stored, so the decimals are exact. Labour is the cost taken for
  // work in the workshop, external the one for work by a supplier, and sale the real cost when a
  // reception gives no budget.
  const char* labour = "100.00", *external = "300.00", *sale = "150.00";
  ULONG estimatedHours = 2;
};

class WorkOrderFormTest : public WorkOrdersTest {
 protected:
  void SetUp() override {
    WorkOrdersTest::SetUp();
    // The two equipment kinds, spelled as the orders and plans in the tests spell them.
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
  }
  // Fields aren't in numerical order: the hours period sits in KVL09115, apart from days and
  // kilometres, and the external cost in KVL09121, apart from labour and sale.
  void StoreFullTask(const TaskRow& t) {
    Store(Access::KVL09100, [&] {
      TMTO.KVL09101 = t.id;
      TMTO.KVL09102 = t.name;
      TMTO.KVL09117 = t.validates;
      TMTO.KVL09105 = t.days;
      TMTO.KVL09106 = t.kilometres;
      TMTO.KVL09115 = t.hours;
      TMTO.KVL09118 = t.toleranceDays;
      TMTO.KVL09119 = t.toleranceKm;
      TMTO.KVL09120 = t.toleranceHours;
      TMTO.KVL09109 = Number::Parse(t.labour);
      TMTO.KVL09121 = Number::Parse(t.external);
      TMTO.KVL09110 = Number::Parse(t.sale);
      TMTO.KVL09108 = t.estimatedHours;
    });
  }
  void StoreTaskPart(ULONG task, ULONG article, const char* key, const char* quantity) {
    Store(Access::KVL09130, [&] {
      TREF.KVL09131 = task;
      TREF.KVL09132 = article;
      TREF.KVL09132A = key;
      TREF.KVL09133 = Number::Parse(quantity);
    });
  }
  void StoreArticle(ULONG number, const char* key, const char* name) {
    Store(Access::KVL05100, [&] {
      ART.KVL05101 = number;
      ART.KVL05101A = key;
      ART.KVL05103 = name;
    });
  }
  // Units and trailers are numbered separately, so equipment 1 can be either; `unit` picks the
  // table. Both buffers use the same field names, and only the prefix differs.
  void StoreLastService(bool unit, ULONG task, ULONG equipment, ULONG date, ULONG km, ULONG hours) {
    if (unit)
      Store(Access::KVL09110, [&] {
        TMUNI.KVL09111 = task;
        TMUNI.KVL09112 = equipment;
        TMUNI.KVL09113 = date;
        TMUNI.KVL09114 = km;
        TMUNI.KVL09115 = hours;
      });
    else
      Store(Access::KVL09120, [&] {
        TMREM.KVL09111 = task;
        TMREM.KVL09112 = equipment;
        TMREM.KVL09113 = date;
        TMREM.KVL09114 = km;
        TMREM.KVL09115 = hours;
      });
  }
  // Make, model and plates are fixed, and the printed order's test expects these very values;
  // changing them here breaks it.
  void StoreFullUnit(ULONG id, const char* number, ULONG odometer, ULONG hours, LONG writtenOff = 0) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = id;
      UNI.KVL03212 = number;
      UNI.KVL03215 = "Kenworth";
      UNI.KVL03216 = "T800";
      UNI.KVL03217 = "ABC1234";
      UNI.KVL03221 = "Cummins";
      UNI.KVL03238 = odometer;
      UNI.KVL03239 = hours;
      UNI.KVL03232 = writtenOff;
    });
  }
  // Takes no odometer and sets no model, in line with the blank model on a trailer's printed
  // order.
  void StoreFullTrailer(ULONG id, const char* number, ULONG hours, LONG writtenOff = 0) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
      REM.KVL03313 = "REM0001";
      REM.KVL03315 = "Fruehauf";
      REM.KVL03328 = hours;
      REM.KVL03324 = writtenOff;
    });
  }
  // A collaborator who may log in with `typed`.
  void StoreUser(ULONG id, const char* name, const char* login, const char* typed, BYTE supervisor) {
    // Only the hash is stored, not the typed password. If hashing gives no value, the stored hash
    // is empty.
    const std::string hash = password::Hash(typed).value_or("");
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      COL.KVL01604 = login;
      COL.KVL01607 = hash;
      COL.KVL01608 = supervisor;
    });
  }
  void StoreSettings(ULONG supervisor) {
    // Emptied first, so calling this again replaces the settings instead of adding a second row.
    Empty(Access::KVL09000);
    Store(Access::KVL09000, [&] {
      MCTRL.KVL09001 = "Unidad";
      MCTRL.KVL09002 = "Remolque";
      MCTRL.KVL09006 = supervisor;
    });
  }
  // With `order` left at 0 the reception is free to be taken; another number makes it already
  // linked, and a save from a different order is then refused.
  void StoreReception(ULONG folio, ULONG unit, ULONG promised, ULONG km, ULONG diagnoser, ULONG order = 0) {
    Store(Access::KVL09920, [&] {
      REU.KVL09921 = folio;
      REU.KVL09922 = 80000;
      REU.KVL09925 = unit;
      REU.KVL09926 = km;
      REU.KVL09928 = promised;
      REU.KVL09934 = diagnoser;
      REU.KVL09935 = order;
    });
  }
  // `required` decides whether LoadReception gives the task: "SI" does, "NO" doesn't. A budget of
  // 0.00 lets the task's sale price stand as real cost, so a default task gives 150.00, while a
  // budget of 750.00 is used itself.
  void StoreDiagnosis(ULONG folio, ULONG task, const char* required, const char* budget = "0.00") {
    Store(Access::KVL09930, [&] {
      TMAN1.KVL09931 = folio;
      TMAN1.KVL09932 = task;
      TMAN1.KVL09933 = "SI";
      TMAN1.KVL09934 = required;
      TMAN1.KVL09935 = Number::Parse(budget);
    });
  }
  // Every part line, "order/task:article key quantity".
  std::vector<std::string> PartLines() {
    // Rows come in the order of the key on the order number. An empty article key leaves two
    // spaces, as in "1/10:7  1.000".
    return Rows<std::string>(Access::KVL09900, KVL09900::FKID_ORDEN, [] {
      return std::to_string(RMAN.KVL09901) + "/" + std::to_string(RMAN.KVL09902) + ":" +
             std::to_string(RMAN.KVL09903) + " " + std::string(text::Clip(RMAN.KVL09903A.View())) + " " +
             Number(RMAN.KVL09904).ToString(3);
    });
  }
  // Every task line, "order/task mechanic promised labour sale hours authoriser".
  std::vector<std::string> TaskLines() {
    return Rows<std::string>(Access::KVL09910, KVL09910::PKDETALLE, [] {
      return std::to_string(TMAN.KVL09911) + "/" + std::to_string(TMAN.KVL09912) + " " +
             std::to_string(TMAN.KVL09913) + " " + std::to_string(TMAN.KVL09914) + " " +
             Number(TMAN.KVL09916).ToString(2) + " " + Number(TMAN.KVL09918).ToString(2) + " " +
             std::to_string(TMAN.KVL09917) + " " + std::to_string(TMAN.KVL09921);
    });
  }
  ULONG ReceptionOrder(ULONG folio) {
    // Stays 999999 if no such reception is stored, so a missing reception can't be mistaken for an
    // unlinked one, which gives 0.
    ULONG order = 999999;
    for (const auto& [f, o] : Rows<std::pair<ULONG, ULONG>>(Access::KVL09920, KVL09920::PKRECEPCION, [] {
           return std::make_pair(REU.KVL09921, REU.KVL09935);
         }))
      if (f == folio) order = o;
    return order;
  }
};

}  // namespace kvl::test
