// Posting order parts and assigning them: work orders and their part lines,
// movement types, warehouse 0 and its close, stock records and movements
// stored as another station stores them; what a run wrote read back as text.
#pragma once

#include <string>
#include <vector>

#include "maintenance/work_orders/posting.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"
#include "tests/maintenance/maintenance_fixture.h"

namespace kvl::test {

// The working date and the usual delivery date; worlds place closes and movements before or after
// it by adding or taking away days.
inline constexpr LONG kDay = 80'000;
// The movement type the settings name for posting. It is also the stamp a run leaves on a posted
// part, which is why posted lines end in 20.
inline constexpr ULONG kPosting = 20;

// Tests name just the fields that matter to them, in the order declared here, as designated
// initializers require. Amounts are text so that they are parsed as decimals and not rounded
// through floating point.
struct PartAt {
  ULONG order = 1;
  ULONG article = 10;
  const char* key = "";
  const char* quantity = "1.000";
  const char* unit = "10.00";
  const char* total = "10.00";
  // 0 is a part not yet posted; a run skips any other value.
  ULONG stamp = 0;
  ULONG task = 0;
};

// Filled by position, as in {10, "4.000", "100.00", 3}. Quantity and total have no default and
// must be given.
struct MoveLine {
  ULONG article = 10;
  const char* quantity;
  const char* total;
  ULONG warehouse = 0;
};

// The helpers store through the global record buffers, such as EMAN for orders and RMAN for parts,
// and the readers at the end turn the tables into text lines that a test compares whole.
class WorkOrderPostingTest : public MaintenanceTest {
 protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.KVLFECHA = kDay;
  }

  // Emptying first leaves a single settings record, so a test may call this again after Basics to
  // name another type.
  void Settings(ULONG type) {
    Empty(Access::KVL09000);
    Store(Access::KVL09000, [&] { MCTRL.KVL09004 = type; });
  }
  // The nature decides whether movements of the type add to the stock ("Entrada") or take from it
  // ("Salida"). With values a posting uses the average cost, without them it keeps the captured
  // one. With consecutive folios the first posting takes lastFolio + 1.
  void Type(ULONG id, const char* nature, bool values, bool consecutive = false, ULONG lastFolio = 0) {
    Store(Access::KVL05700, [&] {
      TMALM.KVL05701 = id;
      TMALM.KVL05702 = "Tipo " + std::to_string(id);
      TMALM.KVL05703 = nature;
      TMALM.KVL05707 = values ? 1 : 0;
      TMALM.KVL05711 = consecutive ? 1 : 0;
      TMALM.KVL05712 = lastFolio;
    });
  }
  // A part delivered on the closing date is refused; the day after it can be posted.
  void Warehouse(ULONG id, LONG closed) {
    Store(Access::KVL05300, [&] {
      ALM.KVL05301 = id;
      ALM.KVL05302 = "Almacén " + std::to_string(id);
      ALM.KVL05303 = static_cast<ULONG>(closed);
    });
  }
  // Sets the opening units and value only. What runs enter or issue goes to other fields, the ones
  // Stock0() shows.
  void Initial(ULONG article, ULONG warehouse, const char* units, const char* value) {
    Store(Access::KVL05400, [&] {
      EXIS.KVL05401 = article;
      EXIS.KVL05402 = warehouse;
      EXIS.KVL05411 = Number::Parse(units);
      EXIS.KVL05414 = Number::Parse(value);
    });
  }
  // Writes the movement and its lines but leaves the stock records alone, so a run sees these
  // units through the movements and Stock0() does not show them.
  void Movement(ULONG number, ULONG type, LONG date, const std::vector<MoveLine>& lines) {
    Store(Access::KVL05800, [&] {
      AMMOV.KVL05801 = number;
      AMMOV.KVL05802 = type;
      AMMOV.KVL05804 = static_cast<ULONG>(date);
      // This is a field of the movement's header; the table of the same number, used below, holds
      // the lines.
      AMMOV.KVL05810 = 1;
    });
    ULONG n = 0;
    for (const MoveLine& l : lines)
      Store(Access::KVL05810, [&] {
        ADMOV.KVL05811 = number;
        ADMOV.KVL05812 = ++n;
        ADMOV.KVL05813 = l.article;
        ADMOV.KVL05814 = Number::Parse(l.quantity);
        ADMOV.KVL05816 = Number::Parse(l.total);
        ADMOV.KVL05817 = static_cast<LONG>(l.warehouse);
      });
  }
  // A delivered date of 0 leaves the order open. Supplier and amount are not set here.
  void Order(ULONG id, LONG delivered, const char* kind = "Unidad", ULONG equipment = 4, BYTE cancelled = 0) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = id;
      EMAN.KVL09802 = static_cast<ULONG>(kDay - 10);
      EMAN.KVL09803 = static_cast<ULONG>(kDay + 10);
      EMAN.KVL09804 = static_cast<ULONG>(delivered);
      EMAN.KVL09805 = kind;
      EMAN.KVL09806 = equipment;
      EMAN.KVL09819 = cancelled;
    });
  }
  // Stores the values as given, without checking that the order exists or that the total equals
  // quantity times unit.
  void Part(const PartAt& p) {
    Store(Access::KVL09900, [&] {
      RMAN.KVL09901 = p.order;
      RMAN.KVL09902 = p.task;
      RMAN.KVL09903 = p.article;
      RMAN.KVL09903A = p.key;
      RMAN.KVL09904 = Number::Parse(p.quantity);
      RMAN.KVL09905 = Number::Parse(p.unit);
      RMAN.KVL09906 = Number::Parse(p.total);
      RMAN.KVL09907 = p.stamp;
    });
  }
  // A world every case starts from: the posting type issuing with values,
  // named by the settings, warehouse 0 closed long ago.
  void Basics(const char* nature = "Salida", bool values = true, bool consecutive = false, ULONG lastFolio = 0) {
    Settings(kPosting);
    Type(kPosting, nature, values, consecutive, lastFolio);
    // Types 1 and 2 are there for Movement(), so that worlds can add or take stock without using
    // the posting type.
    Type(1, "Entrada", true);
    Type(2, "Salida", true);
    Warehouse(0, kDay - 100);
  }

  // "order:article qty unit total stamp", in the order key's order.
  std::vector<std::string> Parts() {
    return Rows<std::string>(Access::KVL09900, KVL09900::FKID_ORDEN, [] {
      return std::to_string(RMAN.KVL09901) + ":" + std::to_string(RMAN.KVL09903) + " " + RMAN.KVL09904.ToString() +
             " " + RMAN.KVL09905.ToString() + " " + RMAN.KVL09906.ToString() + " " + std::to_string(RMAN.KVL09907);
    });
  }
  // The movements of the posting type: "folio date doc/order desc wh moved kind eq".
  std::vector<std::string> Headers() {
    std::vector<std::string> out = Rows<std::string>(Access::KVL05800, KVL05800::PKID_MOVIMIENTO, [] {
      // Movements a world stored itself come back empty and are erased below, so a test sees what
      // runs wrote.
      if (AMMOV.KVL05802 != kPosting) return std::string();
      return std::to_string(AMMOV.KVL05803) + " " + std::to_string(AMMOV.KVL05804) + " " +
             std::string(AMMOV.KVL05806.Clip()) + "/" + std::to_string(AMMOV.KVL05807) + " " +
             std::string(AMMOV.KVL05808.Clip()) + " " + std::to_string(AMMOV.KVL05809) + " " +
             std::to_string(AMMOV.KVL05810) + " " + std::string(AMMOV.KVL05811.Clip()) + " " +
             std::to_string(AMMOV.KVL05812);
    });
    std::erase(out, std::string());
    return out;
  }
  // The lines of the posting type's movements: "order#line article qty unit total".
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    FileManager& h = *Access::KVL05800;
    const OpenTables open({Access::KVL05800, Access::KVL05810});
    for (const std::string& l : Rows<std::string>(Access::KVL05810, KVL05810::PKDETALLE, [&] {
           std::string doc = "?";
           // The line's buffer is saved before its header is looked up and put back before the
           // text is built, so the fields printed are those of the line being read.
           const RecordCopy keep = Access::KVL05810->SaveBuffer();
           const ULONG movement = ADMOV.KVL05811;
           // A line whose header is missing is kept and shown with "?", so a half-undone run would
           // show up in the comparison.
           if (Fetch(KVL05800::PKID_MOVIMIENTO, movement)) {
             if (AMMOV.KVL05802 != kPosting) return std::string();
             doc = std::to_string(AMMOV.KVL05807);
           }
           Access::KVL05810->RestoreBuffer(keep);
           return doc + "#" + std::to_string(ADMOV.KVL05812) + " " + std::to_string(ADMOV.KVL05813) + " " +
                  ADMOV.KVL05814.ToString() + " " + ADMOV.KVL05815.ToString() + " " + ADMOV.KVL05816.ToString() +
                  " " + std::to_string(ADMOV.KVL05817);
         }))
      if (!l.empty()) out.push_back(l);
    (void)h;
    return out;
  }
  // Warehouse 0's records: "article in units/value out units/value".
  std::vector<std::string> Stock0() {
    // Opening units are left out, and an article without a record in warehouse 0 has no entry,
    // which lets a test tell a missing record from one at zero.
    std::vector<std::string> out = Rows<std::string>(Access::KVL05400, KVL05400::PKARTICULO_ALMACEN, [] {
      if (EXIS.KVL05402 != 0) return std::string();
      return std::to_string(EXIS.KVL05401) + " in " + EXIS.KVL05412.ToString() + "/" + EXIS.KVL05415.ToString() +
             " out " + EXIS.KVL05413.ToString() + "/" + EXIS.KVL05416.ToString();
    });
    std::erase(out, std::string());
    return out;
  }
  // Gives 0 both for a counter at 0 and for a posting type not on file.
  ULONG LastFolio() {
    const OpenTables open({Access::KVL05700});
    return Fetch(KVL05700::PKID_TMALMACEN, kPosting) ? TMALM.KVL05712 : 0;
  }
};

}  // namespace kvl::test
