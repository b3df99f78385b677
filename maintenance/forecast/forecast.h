// The parts purchase forecast: which spare parts the services falling due
// will need, per supplier and article, against the stock over every
// warehouse. The dialog ParametrosPronostico takes the selection and prints
// the result with ReportePronostico; nothing is written to any table.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl {

void ParametrosPronostico();
void ReportePronostico();

namespace forecast {

inline constexpr const char* kRangeWrong = "Rango de tareas de mantenimiento no procede ...";
inline constexpr const char* kRangeCaption = "A V I S O ";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir ,,,";
inline constexpr const char* kUndefined = "NO DEFINIDO";

// The dialog's choices for one run.
struct Selection {
  ULONG taskFrom = 0, taskTo = 0;  // taskTo 0: no upper end
  LONG days = 0, kilometres = 0;   // anticipation; may be negative
  std::string status = "Todas";    // "Todas", "Programadas", "Pendientes"
  LONG supplierNumber = 0;         // 0: any (numeric installations)
  std::string supplierKey;         // blank: any (alphanumeric installations)
  std::string supplierName;        // for the heading
  std::string kind;                // "Todos", or a kind (fleet::KindOfEquipment): "Unidad", "Remolque"
  ULONG equipment = 0;             // 0: every one of the kind
  std::string equipmentText;       // its economic number, for the heading
};

// A measure since the last service is due when it has passed the period
// less the anticipation: since − period > − anticipation. A period of 0
// never falls due.
bool Due(std::int64_t since, ULONG period, LONG anticipation);
// The distance from a last value to the reference one; 0 when nothing was
// recorded (a last value of 0).
std::int64_t Since(std::int64_t reference, ULONG last);

// One due task on one piece of equipment.
struct DueTask {
  ULONG task = 0;
  std::string kind;  // "Unidad" or "Remolque"
  ULONG equipment = 0;
  bool operator==(const DueTask&) const = default;
};

// One supplier and article of the forecast.
struct Row {
  std::string QPROVEE;   // the supplier's number as text, or its key when the number is 0
  std::string QAPROVEE;  // 6
  LONG QNPROVEE = 0;
  std::string QNOMBRE;   // 50
  LONG QNREFACCION = 0;
  std::string QAREFACCION;  // 15
  std::string QDESCRIP;     // 50
  Decimal<14, 3> QCANTIDAD{};
  Decimal<11, 2> QCOSTO{};
  Decimal<16, 2> QTOTAL{};
  Decimal<14, 3> QEXIST{};
  Decimal<14, 3> QDIFER{};
};

// What one run builds: the due tasks, the rows in supplier and article
// order and the three heading lines.
struct Data {
  std::vector<DueTask> QTAREAS;
  Queue<Row> QIMPRIME;
  std::string ENCAB[3];
};

// The heading lines of a selection.
void FillHeading(const Selection& s, Data& data);
// The due tasks of the selection, after the status filter (the tables the
// run reads open on this thread).
void FindDue(const Selection& s, Data& data);
// The whole run: heading, due tasks and rows.
void Fill(const Selection& s, Data& data);

// The report over the data: the page model.
report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

// Makes data the one ReportePronostico prints on this thread, for the
// object's life.
class DataInUse {
 public:
  explicit DataInUse(Data& data);
  ~DataInUse();
  DataInUse(const DataInUse&) = delete;
  DataInUse& operator=(const DataInUse&) = delete;

 private:
  Data* previous_;
};

}  // namespace forecast
}  // namespace kvl
