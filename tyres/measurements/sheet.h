// The measurement sheet: its rows, one per tyre in service, worked out for
// a range of tyres and printed by ReporteMediciones for the window that
// filled them.
//
// Namespace kvl (procedures), kvl::sheet (rows).
#pragma once

#include <string>

#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

void FormatoMediciones();
void ReporteMediciones();

namespace sheet {

// Where a tyre is, in the order the sheet groups them.
enum : USHORT { kWarehouse = 1, kOnUnit, kOnTrailer, kInternal, kExternal };

struct SheetRow {
  USHORT QESTADO = kWarehouse;
  Str<30> QTXTESTADO;
  Str<42> QTXTTOTAL;
  ULONG QID_LLANTA = 0;
  Str<10> QTXTLLANTA;
  ULONG QFECHA = 0;
  ULONG QID_NASIGNA = 0;
  Str<6> QID_AASIGNA;
  Str<30> QTXTASIGNA;
  Str<30> QPOSICION;
  ULONG QPROFMINIMA = 0, QPROFACTUAL = 0;
  LONG QDIFERENCIA = 0;
  ULONG QPRESION = 0;
  ULONG QNORDEN = 0;
  Str<40> QTXTORDEN;
};

struct SheetData {
  Queue<SheetRow> QIMPRIME;
  Str<100> ENCAB_1, ENCAB_2;
  Str<20> ORDEN;
};

struct SheetFilter {
  ULONG first = 0, last = 0;  // tyre ids; 0: from the first, to the last
  int margin = 0;             // depth margin, mm; 0: none
  std::string state = "TODOS";
  std::string order = "Numérico";
};

std::string FirstHeading(const std::string& order);
std::string SecondHeading(const SheetFilter& filter);
// The tyres in range, not written off, with their place, selected and
// sorted by order id, state, assignee and tyre.
void FillSheet(const SheetFilter& filter, SheetData& data);

// The data of the sheet window whose report runs on this thread.
SheetData* CurrentSheet();
class SheetInUse {
 public:
  explicit SheetInUse(SheetData& data);
  ~SheetInUse();
  SheetInUse(const SheetInUse&) = delete;
  SheetInUse& operator=(const SheetInUse&) = delete;

 private:
  SheetData* previous_;
};

}  // namespace sheet

}  // namespace kvl
