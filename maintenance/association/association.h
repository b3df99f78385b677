// The plan association window and the last-services register window, and
// the reports they print from the rows they list.
//
// Namespace kvl.
#pragma once

#include <string>

#include "runtime/core/queue.h"
#include "runtime/core/types.h"

namespace kvl {

void AsociacionPlanes();
void ReporteAsociacionPlanes();
void UltimosMantenimientos();
void ReporteUltimosMto();

namespace maintenance {

// One printed row: the equipment (association) or the task (register),
// its economic number or description, and the last service.
struct ServiceReportRow {
  ULONG id = 0;
  std::string text;
  ULONG date = 0, kilometres = 0, hours = 0;
};

// What a window hands its report on this thread: two heading lines (the
// second may be blank) and the rows.
struct ServiceReport {
  std::string title, subtitle;
  Queue<ServiceReportRow> rows;
};
ServiceReport& ServicePrint();

}  // namespace maintenance

}  // namespace kvl
