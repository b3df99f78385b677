// "Relación de Movimientos": the trips, expenses, fuel notes or advances of a
// period and a range of drivers, by settlement state, grouped, printed as
// one of four relations or written to its CSV file.
//
// The rows and heading lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::relations (rows, run, outputs).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "traffic/reports/date_caption.h"

#include "runtime/core/csv.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::relations {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kDriverRangeWrong = "El rango de operadores no procede . . .";
inline constexpr const char* kAllConcepts = "(0 = TODOS)";
inline constexpr const char* kUndefined = "* * * NO DEFINIDO";
inline constexpr const char* kNotFoundMale = "*** NO DEFINIDO";
inline constexpr const char* kNotFoundFemale = "*** NO DEFINIDA";
// The caption of a "Fecha" group whose date is 0.
inline constexpr const char* kNoDate = traffic::kNoDateCaption;

// One listed record.
struct Row {
  Str<40> QORDEN;
  LONG QCLAVE = 0;
  Str<6> QCLAVEALFA;
  Str<6> QGRUPO;
  ULONG QANTICIPO = 0;
  Str<4> QDOCTO;
  ULONG QFOLIO = 0;
  LONG QFSALIDA = 0;
  LONG QFLLEGADA = 0;
  Str<20> QRUTA;
  ULONG QIDOPERADOR = 0;
  Str<40> QNOPERADOR;
  Str<10> QUNIDAD;
  ULONG QIDSOCIO = 0;
  Str<40> QSOCIO;
  Str<20> QREMOLQUES;
  Str<10> QTVIAJE;
  Str<30> QCONCEPTO;
  Str<20> QREFER;
  ULONG QLIQUIDA = 0;
  Decimal<11, 4> QRENDIMIENTO;
  Decimal<11, 2> QIMPORTE;
  Decimal<11, 5> QPRECIO;
  Decimal<11, 3> QLITROS;
  Decimal<11, 2> QIVA;
  Decimal<11, 2> QIEPS;
};

enum class Kind { Departures, Arrivals, Expenses, Fuel, Advances };
// "Salidas", "Llegadas", "Gastos", "Combustible", "Anticipos".
Kind KindOf(std::string_view text);

struct RelationData {
  Kind kind = Kind::Departures;
  Str<100> ENCAB_1, ENCAB_2;
  Queue<Row> QIMPRIME;
};

// The rows and headings of the calling thread.
RelationData& Data();

struct Selection {
  std::string kind = "Salidas";
  std::string grouping = "Fecha";
  std::string payment{};           // "Contado", "Crédito", "Todos" (blank: all)
  std::string state = "Todos";     // "Todos", "Liquidados", "Pendientes"
  ULONG driverFrom = 0, driverTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;       // 0: no bound
  ULONG conceptId = 0;                   // expenses: 0 = all
  std::string conceptText{};           // its description
};

// The groupings a kind offers, "Fecha" first.
std::vector<std::string> Groupings(std::string_view kind);

// "Lunes 05 de Marzo de 2007"; kNoDate for 0.
using traffic::DateCaption;

// The two heading lines of a run.
std::string Heading1(const Selection& s);
std::string Heading2(const Selection& s);

// Sets the headings, empties the rows and fills them with the records
// selected, in their order; the tables read must be open.
void Fill(const Selection& s, RelationData& data);

// The file of a kind ("Viajes.csv", ...).
const char* FileName(Kind kind);
// The file's lines: headings, column header, one line per row.
csv::Document Csv(const RelationData& data);

struct ExportResult {
  bool written = false;
  bool opened = false;
  std::string failure;  // for the user, when not written
};
// Writes the kind's file whole in folder (the working folder when empty);
// an older file is replaced only by a complete new one and never opened in
// its place. When written, opens it with open.
ExportResult Export(const RelationData& data, const std::string& folder,
                    const std::function<bool(const std::string&)>& open);

// The relation of the data's kind over its rows (for the page model's
// tests); returns the detail band.
report::Band& Build(report::Report<Row>& report, const RelationData& data);
report::ReportRunResult Print(RelationData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::relations

namespace kvl {

// The printed relations over the calling thread's rows.
void ReporteDiarioViajes();
void ReporteDiarioGastos();
void ReporteDiarioCombustible();
void ReporteDiarioAnticipos();
// The window "Relación de Movimientos".
void ParametrosDiarioMovimientos();

}  // namespace kvl
