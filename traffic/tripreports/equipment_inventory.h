// "Inventario de Equipo": where each unit and trailer stands (yard, on the
// road, in the workshop, withdrawn), from its withdrawal date, its open work
// orders and its last trip; printed in detail (ReporteInvEquipo) or as
// counts per type (ReporteInvEquipoResumen).
//
// Precedence: withdrawn, then an open work order, then the last trip that
// is not cancelled (on the road while it has no arrival date), then the
// yard. A work order is a unit's when its kind is the unit noun, a
// trailer's when it is the trailer noun (trailing blanks ignored), as the
// workshop writes them.
//
// The rows and title lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::inventory (rows, run, reports).
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::inventory {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kAll = "( 0 = TODOS )";

// The state codes and their group captions.
enum State : ULONG {
  kUnitYard = 1, kUnitTransit, kUnitWorkshop, kUnitWithdrawn,
  kTrailerYard, kTrailerTransit, kTrailerWorkshop, kTrailerWithdrawn
};
// "Unidades en Patio" … "Remolques dadas de Baja", with the nouns in use.
std::string StateCaption(ULONG state);

struct EquipmentRow {
  Str<40> QORDEN;
  ULONG QNORDEN = 0;
  ULONG QIDEN = 0;  // 1 unit, 2 trailer
  ULONG QCLASIF = 0;
  Str<30> QNCLASIF;
  LONG QFSALIDA = 0, QFLLEGADA = 0;
  Str<20> QDESTINO;
  Str<30> QORIGEN;
  ULONG QOPERADOR = 0;
  Str<40> QNOPERADOR;
  Str<10> QUNIDAD;
  Str<30> QREMOLQUES;
  Str<20> QGUIAS;
  Decimal<11, 2> QIMPORTE;
};

struct EquipmentData {
  Str<100> ENCAB_1, ENCAB_2;
  Queue<EquipmentRow> QIMPRIME;
};

// The rows and titles of the calling thread.
EquipmentData& Data();

// "TODOS", "Unidades", "Remolques".
enum class Equipment { All, Units, Trailers };
Equipment EquipmentOf(std::string_view text);

struct Selection {
  std::string equipment = "TODOS";
  ULONG unitType = 0, trailerType = 0, partner = 0;  // 0: all
  std::string unitTypeText, trailerTypeText, partnerText;  // their descriptions
  std::string state = "TODOS";  // "Patio", "Tránsito", "Mantenimiento", "Baja"
  std::string report = "Detalle";  // or "Resumen"
};

std::string Title(const Selection& s);
std::string RangeLine(const Selection& s);

// Whether a work order's kind names units (the unit noun) or trailers (the
// trailer noun), trailing blanks ignored.
bool UnitKind(std::string_view kind);
bool TrailerKind(std::string_view kind);

// Empties the rows, sets the titles and fills the rows in print order; the
// tables read must be open.
void Fill(const Selection& s, EquipmentData& data);

// The reports over the rows (for the page model's tests); each returns its
// detail.
report::Band& BuildDetail(report::Report<EquipmentRow>& report, const EquipmentData& data);
report::Band& BuildSummary(report::Report<EquipmentRow>& report, const EquipmentData& data);
report::ReportRunResult PrintDetail(EquipmentData& data, report::ReportUi& ui, report::PrinterDevice& printer);
report::ReportRunResult PrintSummary(EquipmentData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::inventory

namespace kvl {

void ReporteInvEquipo();
void ReporteInvEquipoResumen();
// The dialog "Inventario de Equipo".
void ParametrosInvEquipo();

}  // namespace kvl
