// The windows of the warehouse's periodic work and their reports: the
// closing "Cierre de Almacén" (ParametrosCierreAlmacen), the review
// "Revisión de Almacén" (ParametrosRevisionAlmacen), the inconsistency
// report both print (ReporteRevisionAlmacen), the physical count list
// "Captura Inventario Físico" (BrowseKVL05420) with its form and report, and
// the movement line form (UpdateKVL05810).
//
// Each window keeps what its report prints in data of its own, made the
// report's for the print on the window's thread.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/report/procedure.h"
#include "warehouse/periodic/stock_check.h"

namespace kvl {

void ParametrosCierreAlmacen();
void ParametrosRevisionAlmacen();
void ReporteRevisionAlmacen();
void BrowseKVL05420();
void UpdateKVL05420();
void ReporteKVL05420();
void UpdateKVL05810();

namespace stockcheck {

// One row of the inconsistency report.
struct QREVISION {
  Str<80> QDESCRIPCION;
  Decimal<11, 2> QRIMPORTE, QCIMPORTE;
};

// The rows and the two heading lines of one run.
struct Inconsistencies {
  Queue<QREVISION> rows;
  std::string heading1, heading2;
};

// The findings as the report's rows, under the run's headings.
void Fill(const std::vector<Finding>& findings, const std::string& heading2, Inconsistencies& data);

// Prints the data (the thread's report windows and printer).
report::ReportRunResult PrintInconsistencies(Inconsistencies& data, report::ReportUi& ui,
                                             report::PrinterDevice& printer);

// The data ReporteRevisionAlmacen prints, for the object's life, on this thread.
class InconsistenciesInUse {
 public:
  explicit InconsistenciesInUse(Inconsistencies& data);
  ~InconsistenciesInUse();
  InconsistenciesInUse(const InconsistenciesInUse&) = delete;
  InconsistenciesInUse& operator=(const InconsistenciesInUse&) = delete;

 private:
  Inconsistencies* previous_;
};

}  // namespace stockcheck

}  // namespace kvl
