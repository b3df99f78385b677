// "Reporte de Existencias": units, value and average cost of a range of
// articles, as the stock records hold them or recomputed from the movement
// lines up to a cut-off date; in article or description order, or grouped by
// unit of measure or by the value of a classifier type, in detail or one
// line per group. ParametrosExistencia is the window, ReporteExistencias its
// report; nothing is written.
//
// An article's stock is that of its warehouse-0 record, whose entered and
// issued figures the re-costing keeps over every warehouse; an article
// without one sums the records it has. Recomputed, the same initial figures
// plus every movement line of the article up to the cut-off, whatever its
// warehouse, each line once.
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

void ParametrosExistencia();
void ReporteExistencias();

namespace existencias {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kRangeWrong = "El rango de Articulos no procede . . . ";
inline constexpr const char* kBeforeClose = "La fecha de corte debe ser mayor a la fecha de ultimo cierre . . . ";
inline constexpr const char* kNothingToPrint = "No hay registros para Imprimir.";
inline constexpr const char* kUndefined = " *** NO DEFINIDO";
inline constexpr const char* kNumeric = "Numérico";
inline constexpr const char* kAlphabetic = "Alfabético";
inline constexpr const char* kUnits = "Unidad de Medida";
inline constexpr const char* kDetail = "Detalle";
inline constexpr const char* kSummary = "Resumen";

// The orders offered: the three fixed ones, then every classifier type's
// description in description order.
std::vector<std::string> Orders();

// The window's choices for one run.
struct Selection {
  std::string order = kNumeric;  // one of Orders()
  ULONG parameter = 0;           // unit of measure or classifier value; 0: all
  std::string type = kDetail;    // "Detalle" or "Resumen"
  bool numeric = true;           // the installation numbers its articles
  ULONG from = 0, to = 0;        // article numbers; 0: open end
  std::string fromKey, toKey;    // article keys; blank: open end
  LONG cutOff = 0;               // the last date counted when recomputing
  bool recompute = true;
  bool zeros = false;            // also the articles with no units and no value
};

struct Row {
  ULONG QARTNUM = 0;
  std::string QARTALFA;  // 15
  std::string QDESCRIP;  // 50
  std::string QUDEM;     // 5
  Decimal<11, 3> QMAXIMO{}, QMINIMO{};
  Decimal<14, 3> QUNIDADES{};
  Decimal<14, 2> QVALORES{};
  // Wide enough for any value over any units (value / units, to 2 places).
  Decimal<16, 2> QCOSTO{};
  ULONG QNIVEL = 0;
  std::string QSTRNIVEL;  // 40
  std::string QTOTNIVEL;  // 40
};

struct Data {
  Queue<Row> QEXISTENCIA;
  std::string ENCAB, ENCAB2;
  std::string order, type;    // of the run
};

// The two headings of a run.
std::string Heading1(const Selection& s);
std::string Heading2(const Selection& s);

// Empties the queue and fills it in the run's order (the headings too);
// answers how many entries it holds. Reads only.
std::size_t Fill(const Selection& s, Data& data);

// Prints the data (the thread's report windows and printer).
report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

// The data the report prints, for the object's life, on this thread.
class DataInUse {
 public:
  explicit DataInUse(Data& data);
  ~DataInUse();
  DataInUse(const DataInUse&) = delete;
  DataInUse& operator=(const DataInUse&) = delete;

 private:
  Data* previous_;
};

}  // namespace existencias

}  // namespace kvl
