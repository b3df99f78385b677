// The tyre reports: where each tyre is now ("Inventario de Llantas"), the
// tyres on each unit ("Llantas Montadas"), each tyre's life events
// ("Histórico de Movimientos") and its kilometres and cost per kilometre
// ("Estadístico de Llantas"). Each report works out a tyre's place by its
// own rule; nothing is written.
//
// Mountings store the equipment kind as its fixed word ("Unidad",
// "Remolque"); the configured nouns are only shown.
//
// Namespace kvl (the windows and reports), kvl::tyrereports (their data).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/in_use.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl {

void InventarioLlantas();
void ReporteInventarioLlantas();
void ParametrosLlantasMontadas();
void ReporteLlantasMontadas();
void ParametrosHistorico();
void ReporteHistorico();
void EstadisticoLlantas();
void ReporteEstadisticoLlantas();

namespace tyrereports {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir ...";
inline constexpr const char* kTyreRangeWrong = "La llanta inicial debe ser menor a la final ...";
inline constexpr const char* kUnitRangeWrong = "La Unidad inicial debe ser menor a la final ...";
inline constexpr const char* kUndefined = "NO DEFINIDO";
inline constexpr const char* kAll = "( 0 = TODOS )";
inline constexpr const char* kDetail = "Detalle";
inline constexpr const char* kSummary = "Resumen";
inline constexpr const char* kNumeric = "Numérico";
// The stored kind words of a mounting.
inline constexpr const char* kUnitKind = "Unidad";
inline constexpr const char* kTrailerKind = "Remolque";

// The catalog label of a grouping order ("Marca" … "Tipo de Piso"); empty
// for any other.
std::string CatalogOf(const std::string& order);

// The unit that pulls each trailer: the first unit by id naming it as
// trailer one, link trailer or trailer two. Read once per run.
struct Puller {
  ULONG unit = 0;
  std::string economic;  // the unit's, without trailing blanks
};
using PullerMap = std::unordered_map<ULONG, Puller>;
PullerMap TrailerPullers();

// ---- "Inventario de Llantas" -------------------------------------------

namespace inventory {

struct Selection {
  std::string order = kNumeric;  // "Numérico", "Marca", "Modelo", "Medida", "Tipo de Piso"
  ULONG parameter = 0;
  ULONG from = 0, to = 0;  // tyre ids; 0: open end
  LONG depth = 0;          // 0: no depth filter
  std::string state = "TODOS";
  std::string type = kDetail;
};

struct Row {
  USHORT QESTADO = 0;
  std::string QTXTESTADO;  // 30
  std::string QTXTTOTAL;   // 42
  ULONG QID_LLANTA = 0;
  std::string QTXTLLANTA;  // 10
  ULONG QFECHA = 0;
  ULONG QID_NASIGNA = 0;
  std::string QID_AASIGNA;  // 6
  std::string QTXTASIGNA;   // 30
  std::string QPOSICION;    // 30
  ULONG QPROFMINIMA = 0, QPROFACTUAL = 0;
  LONG QDIFERENCIA = 0;
  ULONG QNORDEN = 0;
  std::string QTXTORDEN;  // 40
};

struct Data {
  Queue<Row> QIMPRIME;
  std::string ENCAB_1, ENCAB_2;
  std::string order, type;
};

// The state choices: "TODOS", "Almacén", the unit and trailer nouns,
// "Mantenimiento", "Baja".
std::vector<std::string> States();
std::string Heading1(const Selection& s);
std::string Heading2(const Selection& s);
std::size_t Fill(const Selection& s, Data& data);
report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace inventory

// ---- "Llantas Montadas" -------------------------------------------------

namespace mounted {

struct Selection {
  ULONG from = 0, to = 0;  // unit ids; 0: open end
  std::string type = kDetail;
};

struct Row {
  ULONG QID_NASIGNA = 0;
  std::string QTXTESTADO;  // 30
  std::string QTXTTOTAL;   // 42
  ULONG QID_LLANTA = 0;
  std::string QTXTLLANTA;  // 10
  ULONG QFECHA = 0;
  std::string QTXTASIGNA;  // 30
  std::string QPOSICION;   // 30
};

struct Data {
  Queue<Row> QIMPRIME;
  std::string ENCAB_1, ENCAB_2;
  std::string type;
};

std::string Heading1(const Selection& s);
std::string Heading2(const Selection& s);
std::size_t Fill(const Selection& s, Data& data);
report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace mounted

// ---- "Histórico de Movimientos" -----------------------------------------

namespace history {

struct Selection {
  std::string order = kNumeric;
  ULONG parameter = 0;
  std::string parameterText;
  ULONG from = 0, to = 0;
};

struct Row {
  ULONG QNORDEN = 0;
  std::string QTXTORDEN;  // 40
  ULONG QID_LLANTA = 0;
  std::string QTXTLLANTA;  // 10
  ULONG QFECHA = 0;
  std::string QTMOVTO;     // 20
  std::string QTXTESTADO;  // 30
  std::string QPOSICION;   // 50
  std::string QTXTTOTAL;   // 42
};

struct Data {
  Queue<Row> QIMPRIME;
  std::string ENCAB_1, ENCAB_2;
  std::string order;
};

std::string Heading1(const Selection& s);
std::string Heading2(const Selection& s);
std::size_t Fill(const Selection& s, Data& data);
report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace history

// ---- "Estadístico de Llantas" -------------------------------------------

namespace statistics {

inline constexpr const char* kByEconomic = "Núm. Económico";
inline constexpr const char* kEveryStatus = "Todos";

struct Selection {
  std::string order = kByEconomic;  // "Costo", "Días de Vida", "Kms. Recorridos", "Costo por Kms.", "Mantenimiento", "Núm. Económico"
  ULONG from = 0, to = 0;
  std::string status = kEveryStatus;  // "Almacen", the unit noun, the trailer noun, "Mantenimiento", "Baja", "Todos"
  ULONG equipment = 0;
  std::string equipmentText;
  std::string selection = "Ninguna";  // "Ninguna", "Marca", "Modelo", "Medida", "Tipo de Piso"
  ULONG parameter = 0;
  std::string parameterText;
};

struct Row {
  std::string QNUMECO;  // 10
  ULONG QFALTA = 0;
  std::string QSTATUS;  // 20
  ULONG QDIAS = 0;
  LONG QKMRECO = 0;
  Decimal<11, 2> QCOSTO{};
  Decimal<13, 2> QMANTENIMIENTO{};
  Decimal<13, 2> QCXKM{};
  std::string QEQUIPO;  // 10
};

struct Data {
  Queue<Row> QIMPRIME;
  std::string ENCAB_1, ENCAB_2;
};

std::vector<std::string> Orders();
// "Almacen", the unit and trailer nouns, "Mantenimiento", "Baja", "Todos".
std::vector<std::string> Statuses();
std::string Heading1(const Selection& s);
std::string Heading2(const Selection& s);
std::size_t Fill(const Selection& s, Data& data);
report::ReportRunResult Print(Data& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace statistics


}  // namespace tyrereports

}  // namespace kvl
