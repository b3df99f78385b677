// Maintenance plans: the list (also the plan picker, request 4), its
// report, the plan form with its task lines and the plan's printed
// checklist, which the form fills and prints.
//
// Namespace kvl.
#pragma once

#include <string>
#include <string_view>

#include "common/catalog/catalog.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl {

const catalog::Member& PlanesDeMantenimiento();
void BrowseKVL09400();
void ReporteKVL09400();
void UpdateKVL09400();
void ReporteKVL09400Detalle();

namespace maintenance {

// A plan's (or order's) equipment kind names units when it reads as a unit
// kind (fleet::KindOfEquipment); any other text names trailers.
bool IsUnitKind(std::string_view kind);
// The catalog of the equipment types of a kind: "KVL03200" or "KVL03300".
const char* TypeCatalog(std::string_view kind);

// The plan in PMTO kept to its rules for what is saved: a measure whose
// period is 0 keeps no notice and no tolerance, and with its switch off a
// notice or a tolerance is 0.
void KeepPlanMeasures();

// One task of the checklist.
// A task: its id, description, classification and the title of the
// classification's group.
struct ChecklistRow {
  ULONG QKVL09423 = 0;
  std::string QKVL09102;
  ULONG QKVL09104 = 0;
  std::string QKVL09302;
};

// The checklist of one plan: its description and periods, and its tasks
// by classification (0 first; tasks of one classification in the order
// they were added).
struct Checklist {
  std::string QKVL09402;                 // the plan's description
  ULONG QKVL09405 = 0, QKVL09406 = 0;    // its periods: days, kilometres
  Queue<ChecklistRow> rows;
};

// The title of a classification's group: "MANTENIMIENTO GENERAL" for none
// (0), else the classification's description (blank when it is missing).
std::string GroupTitle(ULONG classification);
inline constexpr const char* kGeneralGroup = "MANTENIMIENTO GENERAL";
// Adds the task in its classification's place.
void AddToChecklist(Checklist& list, ChecklistRow row);

// The checklist printed: the page model.
report::ReportRunResult PrintChecklist(Checklist& list, report::ReportUi& ui, report::PrinterDevice& printer);

// Makes a checklist the one ReporteKVL09400Detalle prints on this thread,
// for the object's life.
class ChecklistInUse {
 public:
  explicit ChecklistInUse(Checklist& list);
  ~ChecklistInUse();
  ChecklistInUse(const ChecklistInUse&) = delete;
  ChecklistInUse& operator=(const ChecklistInUse&) = delete;

 private:
  Checklist* previous_;
};

}  // namespace maintenance

}  // namespace kvl
