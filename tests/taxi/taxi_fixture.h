// The taxi office's tests: the catalog fixture with the rows a taxi window
// names (drivers, units and their taxi data, collaborators, reasons,
// assignments, ledger rows, concepts, expenses, work orders) stored as
// another station stores them.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/core/decimal.h"
#include "runtime/ui/registry.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/suppliers.h"
#include "tables/taxis.h"
#include "tables/tools_and_taxi_expenses.h"
#include "tables/traffic_catalogs.h"
#include "tables/traffic_aliases.h"
#include "tables/units.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test {

// The fields are set by designated initializers, as in `{.id = 10, .number = "T-10", .driver =
// 1}`, and C++ requires those in declaration order, so moving a member breaks the callers. The
// text is a borrowed pointer and must live until StoreUnit has run.
struct StoredUnit {
  ULONG id = 0;
  const char* number = "";
  ULONG driver = 0;
  LONG dropped = 0;
  ULONG type = 1;
  ULONG partner = 0;
  ULONG reason = 0;
};

// Zero in `delivered` stands for an assignment without a delivery date. StoreAssignment writes
// `assigned` into two fields of the row, so a test cannot give them different values through this
// struct.
struct StoredAssignment {
  ULONG id = 0;
  ULONG driver = 0;
  ULONG unit = 0;
  ULONG assigned = 0;
  ULONG delivered = 0;
  ULONG reason = 0;
};

class TaxiTest : public TrafficTest {
 protected:
  // The base fixture comes first, then the working date is put over whatever it left. Collaborator
  // 7 is the number that the assignment and movement rows below carry as a fixed value. DayTest
  // replaces the date with its own after calling this.
  void SetUp() override {
    TrafficTest::SetUp();
    GLO.KVLFECHA = 80000;
    StoreCollaborator(7, "Ana Ruiz");
  }

  // `dropped` is a date rather than a flag: the cut tests pass the cut date itself or the day
  // before, and 0 for a driver who was not dropped.
  void StoreDriver(ULONG id, const char* name, LONG dropped = 0) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = name;
      TOPE.KVL03630 = dropped;
    });
  }
  void StoreUnit(const StoredUnit& u) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = u.id;
      UNI.KVL03212 = u.number;
      UNI.KVL03220 = u.driver;
      UNI.KVL03232 = u.dropped;
      UNI.KVL03213 = u.type;
      UNI.KVL03219 = u.partner;
      UNI.KVL03233 = u.reason;
      UNI.KVL03217 = "ABC123";
    });
  }
  // The unit's taxi data; assigned and delivered dates.
  void StoreTaxiData(ULONG unit, ULONG assigned, ULONG delivered) {
    // Fills the two dates and leaves the row's other fields alone. DayTest::StoreUnitRent stores a
    // row of this same table with the rent in KVL20102, under the same unit key.
    Store(Access::KVL20100, [&] {
      DAUNI.KVL20101 = unit;
      DAUNI.KVL20105 = assigned;
      DAUNI.KVL20106 = delivered;
    });
  }
  void StoreAssignment(const StoredAssignment& a) {
    Store(Access::KVL20500, [&] {
      TAUNI.KVL20501 = a.id;
      TAUNI.KVL20505 = a.driver;
      TAUNI.KVL20506 = a.unit;
      TAUNI.KVL20504 = a.assigned;
      TAUNI.KVL20502 = a.assigned;
      TAUNI.KVL20511 = a.delivered;
      TAUNI.KVL20512 = a.reason;
      TAUNI.KVL20503 = 7;
    });
  }
  void StoreReason(ULONG id, const char* text) {
    Store(Access::KVL00500, [&] {
      MOT.KVL00501 = id;
      MOT.KVL00502 = text;
    });
  }
  void StoreUnitType(ULONG id, const char* text) {
    Store(Access::KVL03200, [&] {
      TUNI.KVL03201 = id;
      TUNI.KVL03202 = text;
    });
  }
  void StoreSupplier(ULONG number, const char* key, const char* name) {
    Store(Access::KVL00400, [&] {
      PRO.KVL00401 = number;
      PRO.KVL00401A = key;
      PRO.KVL00402 = name;
    });
  }
  void StoreWorkOrder(ULONG id, ULONG equipment, const char* kind, ULONG operation, ULONG delivered = 0,
                             BYTE cancelled = 0, ULONG supplier = 0) {
    Store(Access::KVL09800, [&] {
      EMAN.KVL09801 = id;
      EMAN.KVL09806 = equipment;
      EMAN.KVL09805 = kind;
      EMAN.KVL09802 = operation;
      EMAN.KVL09804 = delivered;
      EMAN.KVL09819 = cancelled;
      EMAN.KVL09809 = supplier;
    });
  }
  // DayTest declares a four-parameter method of this name, which hides this one there. This
  // version leaves KVL20704 unset.
  void StoreMovementType(ULONG id, const char* text, const char* nature = "Cargo") {
    Store(Access::KVL20700, [&] {
      TTMOV.KVL20701 = id;
      TTMOV.KVL20702 = text;
      TTMOV.KVL20703 = nature;
    });
  }
  // The amounts go in as given, and the balance the cut works with is initial plus charges minus
  // credits: 100, 50 and 30 make 120. Date and collaborator are fixed, so the date stays 80000
  // even where a derived fixture moves the working date.
  void StoreMovement(ULONG id, ULONG driver, ULONG type, const char* initial, const char* charges,
                            const char* credits) {
    Store(Access::KVL20600, [&] {
      TSADE.KVL20601 = id;
      TSADE.KVL20602 = 80000;
      TSADE.KVL20603 = 7;
      TSADE.KVL20605 = driver;
      TSADE.KVL20606 = type;
      TSADE.KVL20608 = Number::Parse(initial);
      TSADE.KVL20609 = Number::Parse(charges);
      TSADE.KVL20610 = Number::Parse(credits);
    });
  }
  // `vat` and `receipt` are neighbouring BYTE parameters, so swapping them compiles without
  // complaint; name them at the call when only one is meant.
  void StoreConcept(ULONG id, const char* text, BYTE vat = 0, BYTE receipt = 0) {
    Store(Access::KVL20720, [&] {
      CGTO.KVL20721 = id;
      CGTO.KVL20722 = text;
      CGTO.KVL20723 = "Cargo";
      CGTO.KVL20727 = "Contado";
      CGTO.KVL20724 = receipt;
      CGTO.KVL20726 = vat;
    });
  }
  // Nothing is added up here: subtotal, VAT and total must agree in the call, as "150", "0", "150"
  // do. `cut` is the date of the cut that took the expense in, and 0 leaves it for the next one.
  void StoreExpense(ULONG id, ULONG conceptId, const char* subtotal, const char* vat, const char* total,
                           ULONG cut = 0, const char* series = "A", ULONG folio = 57) {
    Store(Access::KVL20830, [&] {
      OGTO.KVL20831 = id;
      OGTO.KVL20832 = 80000;
      OGTO.KVL20837 = 80000;
      OGTO.KVL20833 = conceptId;
      OGTO.KVL20835 = series;
      OGTO.KVL20836 = folio;
      OGTO.KVL20838 = Number::Parse(subtotal);
      OGTO.KVL20839 = Number::Parse(vat);
      OGTO.KVL20840 = Number::Parse(total);
      OGTO.KVL20841 = cut;
    });
  }
  // The sales settings with a general VAT type of the percentage.
  void GeneralVatOf(LONG percent) {
    // The VAT row and the settings row are tied by the number 3. Change it in one and the settings
    // point at a VAT type that was not stored here.
    Store(Access::KVL00600, [&] {
      IVA.KVL00601 = 3;
      IVA.KVL00603 = percent;
    });
    Store(Access::KVL02000, [] { CVTA.KVL02018 = 3; });
  }
  void SuppliersKeyedBy(const char* kind) {
    Store(Access::KVL06000, [&] { CPRO.KVL06001 = kind; });
  }

  // The stored row of a unit and of its taxi data ("" when none).
  ULONG UnitDriver(ULONG unit) {
    Access::KVL03210->Open();
    // Cleared before the key is set, so that values left by an earlier row do not linger in the
    // buffer beside it.
    Access::KVL03210->ClearBuffer();
    UNI.KVL03211 = unit;
    // A missing unit and a unit without a driver both give 0. The field is copied out before the
    // table is closed.
    const ULONG driver = Access::KVL03210->TryFetch(KVL03210::PKID_UNIDAD) == Level::Benign ? UNI.KVL03220 : 0;
    Access::KVL03210->Close();
    return driver;
  }
  std::string TaxiData(ULONG unit) {
    FileManager& f = *Access::KVL20100;
    f.Open();
    f.ClearBuffer();
    DAUNI.KVL20101 = unit;
    std::string shown;
    // The text is fields KVL20102 to KVL20106 joined by colons, so the rent comes first and the
    // assigned and delivered dates stand last. A test comparing it also notices a change in the
    // two fields between them.
    if (f.TryFetch(KVL20100::PKID_UNIDAD) == Level::Benign)
      shown = DAUNI.KVL20102.ToString() + ":" + std::to_string(DAUNI.KVL20103) + ":" + std::to_string(DAUNI.KVL20104) +
              ":" + std::to_string(DAUNI.KVL20105) + ":" + std::to_string(DAUNI.KVL20106);
    f.Close();
    return shown;
  }

  // A report of a print queue run on a thread of its own as its list runs
  // it, printed without preview: the texts of its pages.
  std::vector<report::Pages> RunQueued(catalog::PrintData& data, const ui::Procedure& report) {
    // `data` is held by reference and must outlive the report's thread, while `report` is copied.
    // The PrintInUse guard is built inside the lambda, so it is held on the report's own thread
    // for as long as the report runs.
    return RunPrinted([&data, report] {
      catalog::PrintInUse use(data);
      report();
    });
  }
  // A report run on a thread of its own, printed without preview.
  std::vector<report::Pages> RunPrinted(const ui::Procedure& run) {
    // The count is taken before the thread starts. Taken after, a quick report could already be in
    // it, and the wait below would miss that report's job.
    std::size_t before;
    {
      std::lock_guard l(printed.lock);
      before = printed.jobs.size();
    }
    ui::START(run);
    // The report stops at this question until it is answered; "&No" declines the preview and lets
    // it go on to print.
    EXPECT_TRUE(server->WaitWindow("Preliminar"));
    EXPECT_TRUE(server->Press("Preliminar", "&No").ok);
    // Polls 500 times with 10 ms between, about five seconds, and lets go of the lock during each
    // sleep so the printing thread can add its job.
    for (int i = 0; i < 500; ++i) {
      {
        std::lock_guard l(printed.lock);
        if (printed.jobs.size() > before) {
          // The job can be listed while the progress window is still up. Waiting for it to close,
          // up to about five more seconds, and then for the server to settle keeps the window out
          // of the test's next step.
          for (int j = 0; j < 500 && server->IsOpen("Printing Report"); ++j)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          EXPECT_TRUE(server->Settle());
          // Returns the jobs added since the count, in printing order; a run that printed twice
          // gives two entries.
          return {printed.jobs.begin() + static_cast<std::ptrdiff_t>(before), printed.jobs.end()};
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The failure is recorded without stopping the test, so a caller should check the size of the
    // result before indexing into it.
    ADD_FAILURE() << "nothing printed";
    return {};
  }
};

// The texts of a job's pages, blanks around each cut.
inline std::vector<std::string> TextsOf(const report::Pages& pages) {
  // The pages are flattened into one list, so page limits are lost. Blank texts are not filtered
  // out, and positions therefore still follow the order on the pages.
  std::vector<std::string> texts;
  for (const report::Page& p : pages)
    for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  return texts;
}

}  // namespace kvl::test
