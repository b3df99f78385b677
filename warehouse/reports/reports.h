// The warehouse's report windows over the shared selection: their print
// queues, what fills them (reading only) and the reports that print them.
// A run's queue and headings belong to the window that filled them; its
// report prints them on the same thread (DataInUse).
//
// Namespace kvl::whreports.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"
#include "warehouse/reports/selection.h"

namespace kvl {
void ParametrosDiarioAlmacen();
void ReporteDiarioAlmacen();
void ParametrosAuxiliarAlmacen();
void ReporteAuxiliarTotales();
void ReporteAuxiliarDetalle();
void ParametrosFormasInventario();
void ReporteFormasInventario();
void ParametrosInventarioTeorico();
void ParametrosSugerenciaCompras();
void ReporteSugerenciaCompras();
}  // namespace kvl

namespace kvl::whreports {

using Units14 = Decimal<14, 3>;
using Money14 = Decimal<14, 2>;

// The data a report prints, for the object's life, on this thread.
template <class Data>
class DataInUse {
 public:
  explicit DataInUse(Data& data) : previous_(current) { current = &data; }
  ~DataInUse() { current = previous_; }
  DataInUse(const DataInUse&) = delete;
  DataInUse& operator=(const DataInUse&) = delete;
  static inline thread_local Data* current = nullptr;

 private:
  Data* previous_;
};

// ---- daily movements ----
namespace daily {

inline constexpr const char* kByDate = "Resumen por Fecha";
inline constexpr const char* kByType = "Resumen por Concepto";
inline constexpr const char* kUnknownType = "NO DEFINIDO";

struct Row {
  LONG QFECHA = 0;
  std::string QDESCFECHA, QTOTFECHA;
  std::string QTMOVTO;  // the type's nature; blank when the type is missing
  ULONG QCONC = 0;
  std::string QDESCCONC;
  std::string QARTIC;
  ULONG QARTICNUM = 0;
  std::string QDESARTIC;
  std::string QCTEPROV;
  ULONG QCTEPROVNUM = 0;
  std::string QTEQUIPO;
  ULONG QEQUIPO = 0;  // the movement
  std::string QSERIE;
  ULONG QFACTURA = 0;
  Units14 QCANT{};
  Money14 QCOSTOUNI{}, QCOSTOTOT{}, QCOSTOTOTSAL{};
  ULONG QNIVEL = 0;
  std::string QSTRNIVEL, QTOTNIVEL;
};

struct Data {
  Queue<Row> QDIARIO;
  std::string ENCAB, ENCAB2, order, type;
};

// "Ninguno", "Proveedor", the two nouns, "Unidad de Medida", the classifiers.
std::vector<std::string> Orders();
// "TODOS" and every movement type's description, in description order.
std::vector<std::string> Concepts();
// The type a "Concepto:" choice names; 0 for all (or none of that name).
ULONG ConceptId(const std::string& movementType);
std::size_t Fill(const Selection& s, const std::string& movementType, Data& data);
report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace daily

// ---- ledger ----
namespace ledger {

inline constexpr const char* kSummary = "Resumen";

struct Row {
  LONG QFECHA = 0;
  ULONG QCONC = 0;
  std::string QDESCCONC;
  std::string QREFACCION, QARTIC;
  ULONG QARTICNUM = 0;
  std::string QDESARTIC;
  std::string QCTEPROV;
  ULONG QCTEPROVNUM = 0;
  std::string QTEQUIPO;
  ULONG QEQUIPO = 0;
  std::string QSERIE;
  ULONG QFACTURA = 0;
  Units14 QUSALINI{}, QUENTRADAS{}, QUSALIDAS{}, QUSALFIN{};
  Money14 QVSALINI{}, QVENTRADAS{}, QVSALIDAS{}, QVSALFIN{};
  ULONG QNIVEL = 0;
  std::string QSTRNIVEL, QTOTNIVEL;
  bool summary = false;  // the article's own record, no line of the period
};

struct Data {
  Queue<Row> QDIARIO;
  std::string ENCAB, ENCAB2, order, type;
  // Over every article of the range and filters, listed or not.
  Units14 USALINI{}, USALFIN{};
  Money14 VSALINI{}, VSALFIN{};
};

std::vector<std::string> Orders();
std::size_t Fill(const Selection& s, bool zeros, Data& data);
report::ReportRunResult PrintSummary(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);
report::ReportRunResult PrintDetail(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace ledger

// ---- count sheets and purchase suggestion ----
struct StockRow {
  ULONG QARTNUM = 0;
  std::string QARTALFA, QDESCRIP, QUDEM;
  Units14 QMINIMO{}, QMAXIMO{}, QRORDEN{}, QCOMPRAS{}, QUNIDADES{};
  Money14 QVALORES{};
  // Wide enough for any estimate (the stock's own fields are narrower).
  Decimal<18, 2> QCOSTO{};
  ULONG QNIVEL = 0;
  std::string QSTRNIVEL, QTOTNIVEL;
};

struct StockData {
  Queue<StockRow> QEXISTENCIA;
  std::string ENCAB, ENCAB2, order, kind;
};

// "Numérico", "Alfabético", "Unidad de Medida", the classifiers.
std::vector<std::string> ArticleOrders();

namespace sheets {
std::size_t Fill(const Selection& s, StockData& data);
report::ReportRunResult Print(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer);
}  // namespace sheets

namespace suggestion {
inline constexpr const char* kToMinimum = "Al mínimo";
inline constexpr const char* kToMaximum = "Al máximo";
inline constexpr const char* kToReorder = "Al punto de reorden";
inline constexpr const char* kAverageCost = "Costo Promedio";
inline constexpr const char* kLastCost = "Costo Ultima Compra";
std::size_t Fill(const Selection& s, const std::string& kind, const std::string& valuation, StockData& data);
report::ReportRunResult Print(StockData& data, report::ReportUi& ui, report::PrinterDevice& printer);
}  // namespace suggestion

// ---- theoretical inventory ----
namespace theoretical {
inline constexpr const char* kWriteFailed = "No se pudo actualizar tabla de existencias ...";
inline constexpr const char* kDone = "Proceso Terminado ...";
inline constexpr const char* kNothingSaved = "No se actualizó ninguna existencia: el proceso se deshizo por completo.";
// Told when a movement line or stock record could not be read; the
// database's reason follows.
inline constexpr const char* kStockNotRead = "No se pudieron leer todos los movimientos del almacén: ";
// Writes the cut-off, the theoretical units and (resetCounts) a physical
// count of 0 into the warehouse-0 stock records of the selection's articles,
// all in one transaction. False: nothing was written (the failure told).
bool Run(const Selection& s, LONG cutOff, bool resetCounts);
}  // namespace theoretical

}  // namespace kvl::whreports
