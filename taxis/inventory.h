// The taxi unit inventory: where each unit stands (available, assigned, in
// the workshop, dropped), for a unit type and a partner, printed unit by
// unit or as the count of each unit type, grouped by status and type.
//
// Status, in order: dropped (a drop date); else assigned or available from
// its taxi data's dates and its driver; then in the workshop while a work
// order of the unit (its kind the stored unit word) is open and not
// cancelled. Nothing is written.
//
// Namespace kvl::taxis.
#pragma once

#include <string>

#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl::taxis {

enum InventoryStatus : ULONG { kAvailable = 1, kAssigned = 2, kWorkshop = 3, kDropped = 4 };

struct InventoryRow {
  Str<40> QORDEN;     // the status's title
  ULONG QNORDEN = 0;  // the status
  ULONG QIDEN = 1;    // kind of equipment: units
  ULONG QCLASIF = 0;  // unit type
  Str<30> QNCLASIF;
  Str<10> QUNIDAD;
  Str<7> QPLACAS;
  ULONG QANIO = 0;
  Str<30> QMARCA;
  Str<20> QMODELO;
  ULONG QFSALIDA = 0;  // date of the status; 0 none
  Str<40> QDESTINO;    // reference of the status
};

struct InventoryFilter {
  ULONG unitType = 0;         // 0: all
  ULONG partner = 0;          // 0: all
  std::string status = "TODOS";  // "Disponible", "Asignado", "Mantenimiento", "Baja"; any other: all
};

struct InventoryData {
  Queue<InventoryRow> QIMPRIME;
  Str<100> ENCAB_1, ENCAB_2;
};

// The status of the unit in its buffer, with its date and reference, in
// the row (the unit's fields already in it).
void DecideStatus(InventoryRow& row);
// The units in range, filtered, sorted by status, kind and unit type.
void FillInventory(const InventoryFilter& filter, InventoryData& data);
// The heading lines for the report kind ("Detalle" or "Resumen") and the
// filter's descriptions ("" when 0).
void InventoryHeadings(InventoryData& data, const std::string& kind, const std::string& typeText,
                       const std::string& partnerText);
std::string StatusTitle(ULONG status);

// The data of the inventory window whose report runs on this thread.
InventoryData* CurrentInventory();
class InventoryInUse {
 public:
  explicit InventoryInUse(InventoryData& data);
  ~InventoryInUse();
  InventoryInUse(const InventoryInUse&) = delete;
  InventoryInUse& operator=(const InventoryInUse&) = delete;

 private:
  InventoryData* previous_;
};

}  // namespace kvl::taxis
