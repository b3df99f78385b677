// CSV imports: catalogs (routes with their cities and tolls, units,
// drivers, fuel notes, kilometre readings, spare parts) and open
// receivables read from comma-separated files the user picks.
//
// Every file is read in one import pass: the rows handed in file order to
// the file's row step inside one transaction over the tables it writes. A
// row step writes its row, leaves it out (with the reason, listed by line
// when the pass ends) or fails; a failure rolls the whole file back. The
// writes go through the tables' file managers with their field checks.
//
// Namespace kvl::imports (passes and readings), kvl (the windows).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/abc/files/file_manager.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl {

// "Importación de Catálogos" and "Importación de Cuentas por Cobrar".
void ImportaRutas();
void ImportaMovimiento();

namespace imports {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNoFiles = "No ha seleccionado ningun archivo a importar ...";
inline constexpr const char* kNoAsciiFile = "No ha seleccionado el Archivo ASCII a importar ...";
inline constexpr const char* kDone = "Proceso Terminado ...";
inline constexpr const char* kUnitTypes = "No se pudo actualizar tabla de Tipos de Unidades ...";
inline constexpr const char* kCities = "No se pudo actualizar tabla de Ciudades ";
inline constexpr const char* kRoutes = "No se pudo actualizar tabla de Rutas ...";
inline constexpr const char* kTolls = "No se pudo actualizar tabla de Peajes ...";
inline constexpr const char* kUnits = "No se pudo actualizar tabla de Unidades ...";
inline constexpr const char* kDrivers = "No se pudo actualizar tabla de Operadores ...";
inline constexpr const char* kFuelNotes = "No se pudo actualizar tabla de Notas de Combustible ...";
inline constexpr const char* kReadings = "No se pudo actualizar tabla de Kilometrajes ...";
inline constexpr const char* kSpareParts = "No se pudo actualizar tabla de Refacciones ...";
inline constexpr const char* kClients = "No se pudo actualizar tabla de Clientes ...";
inline constexpr const char* kSalesTerms = "No se pudo actualizar tabla de Datos de Ventas del Cliente ...";
inline constexpr const char* kParents = "No se pudo actualizar tabla de Movimientos Padres ...";
inline constexpr const char* kNothingSaved = "No se grabó nada de este archivo.";

inline constexpr std::size_t kColumns = 25;
inline constexpr std::size_t kWidth = 50;

// One line of a file: up to 25 values of up to 50 characters.
struct Row {
  std::size_t line = 0;  // where it starts in the file (1-based)
  std::array<std::string, kColumns> columns;
  // The clipped text of column n (1-based); blank beyond the line.
  std::string_view Text(std::size_t n) const;
  bool Blank(std::size_t n) const { return Text(n).empty(); }
};

// What a row step did with its row.
struct Step {
  enum Kind { Written, Stored, Skipped, LeftOut, End, Failed } kind = Written;
  std::string why;  // LeftOut: the reason; Failed: the message
  static Step Done() { return {}; }
  static Step Already() { return {Stored, {}}; }  // the row is stored already
  static Step Skip() { return {Skipped, {}}; }     // a row the file's layout gives nothing to import
  static Step Out(std::string why) { return {LeftOut, std::move(why)}; }
  static Step Stop() { return {End, {}}; }  // the rows after it are not read
  static Step Fail(std::string message) { return {Failed, std::move(message)}; }
};
using RowStep = std::function<Step(const Row&)>;

struct LeftOutRow {
  std::size_t line = 0;
  std::string why;
};

// How a pass ended.
struct Outcome {
  enum Kind { Committed, NotBegun, Unreadable, Failed } kind = Committed;
  std::size_t written = 0, stored = 0;
  std::vector<LeftOutRow> leftOut;
  std::string failure;  // the row step's message, with the file layer's reason
  std::size_t failedLine = 0;
  bool ok() const { return kind == Committed; }
};

// Seconds a pass waits for its transaction to begin.
inline constexpr int kWaitSeconds = 1;

// Reads the file at path row by row into step inside one transaction over
// tables; commits after the last row (or a step's End), rolls everything
// back on a failed step, an unreadable line or a failed commit. Shows
// nothing.
Outcome RunPass(std::string_view path, const std::vector<FileManager*>& tables, const RowStep& step,
                int waitSeconds = kWaitSeconds);

// The closing text of one file's pass: its failure and that nothing of it
// was saved, or the rows left out by line; blank when all went in.
std::string Summary(std::string_view caption, const Outcome& outcome);

// The path a file dialog answers (blank when cancelled), and whether a
// path names a comma-separated file (it ends in "csv", any case).
std::string ChooseFile(const std::string& title, std::string_view current, const std::string& masks);
bool EndsInCsv(std::string_view path);

// --- Readings of a column's text ---------------------------------------------------

// A number: the trimmed text as an optional sign, digits and an optional
// decimal part; blank reads 0. nullopt for any other text ("1e5", "12 km",
// "1.2.3"), which is not read as some part of it.
std::optional<Number> ColumnNumber(std::string_view text);
// An amount: an optional "$", digits with commas only between groups of
// three before the point, and an optional decimal part; a minus sign before
// the digits or parentheses around it make it negative. Rounded to 2
// places; blank reads 0. nullopt for any other text ("12,5", "1.2E+11").
std::optional<Number> Amount(std::string_view text);

// The reason a row is left out for the first of its number columns, then
// of its amount columns, whose text does not read: "número no válido: 1e5",
// "importe no válido: 12,5"; blank when all read.
std::string BadNumber(const Row& row, std::initializer_list<std::size_t> numbers,
                      std::initializer_list<std::size_t> amounts = {});

// A toll: an amount whose sign is dropped ("-75" is 75.00).
std::optional<Number> Toll(std::string_view text);

// A telephone as the driver form keeps it: long-distance area code and
// number. Blanks, dashes, dots and a "+52" or "52" country prefix are
// ignored; an area code may be given in parentheses. Ten digits split into
// a two-digit area code (33, 55, 56, 81) or a three-digit one and the rest;
// eight digits or fewer are a number without area code; blank is 0 and 0.
// nullopt for any other text.
struct Phone {
  ULONG area = 0;
  LONG number = 0;
};
std::optional<Phone> PhoneNumber(std::string_view text);

// Dates; nullopt for an impossible one (no such day or month, letters where
// digits go). A blank text reads 0 where blankZero. Two-digit years are
// 2000 to 2069 for 00 to 69, 1970 to 1999 otherwise.
std::optional<LONG> DayFirstDate(std::string_view text, bool blankZero = true);   // 15/03/2010
std::optional<LONG> MonthFirstDate(std::string_view text, bool blankZero = true); // 03/15/2010
std::optional<LONG> MonthNameDate(std::string_view text);                         // 05-ene-10
std::optional<LONG> DayNumberDate(std::string_view text);                         // 76500

// The city number of a routes row side: a city-group code ("ASA" 1000,
// "CFE" 2000, "PEP" 0) plus the number before the first "-" of the name
// column; otherwise the code read as a number. nullopt for a group code
// whose name has no number before a "-", or a number out of 0..9999.
std::optional<ULONG> CityNumber(std::string_view code, std::string_view name);

// The description an article takes: base when free, else base (cut to
// leave room), "-" and the first free character of codes 64 to 100;
// nullopt when all are taken.
std::optional<std::string> UniqueDescription(std::string_view base, std::size_t width,
                                             const std::function<bool(const std::string&)>& taken);

// Stores a number into a whole-number field or a decimal field: false when
// it does not fit (negative for an unsigned field).
template <class I>
  requires std::is_integral_v<I>
bool Put(I& field, const Number& value) {
  const Number whole = Round(value, 0);
  if (whole < Number(std::numeric_limits<I>::min()) || whole > Number(std::numeric_limits<I>::max())) return false;
  field = whole.ToInteger<I>();
  return true;
}
template <int D, int P>
bool Put(Decimal<D, P>& field, const Number& value) {
  return field.Assign(Round(value, P)) == DecimalStatus::Ok;
}
// A reading that gave no number stores nothing.
template <class F>
bool Put(F& field, const std::optional<Number>& value) {
  return value && Put(field, *value);
}

// --- The passes -----------------------------------------------------------------

// The files of one catalog import; a blank path is not read.
struct CatalogFiles {
  std::string routes, fee;  // fee: "Por Tonelada", "Por Viaje", "Por Litro 1", "Por Litro 2" or blank
  std::string units, drivers, fuelNotes, readings, spareParts;
};

// One pass of the catalog import with its caption.
struct PassResult {
  std::string caption;
  Outcome outcome;
};

struct CatalogResult {
  std::vector<PassResult> passes;
  bool stopped = false;  // unit type 1 could not be added: no later pass ran
};

// The passes of every chosen file, in the order routes, units, drivers,
// fuel notes, readings, spare parts.
CatalogResult ImportCatalogs(const CatalogFiles& files);

Outcome ImportRoutes(std::string_view path, std::string_view fee, bool& stop);
Outcome ImportUnits(std::string_view path, bool& stop);
Outcome ImportDrivers(std::string_view path);
Outcome ImportFuelNotes(std::string_view path);
Outcome ImportReadings(std::string_view path);
Outcome ImportSpareParts(std::string_view path);

// The receivables file: clients found by name or added, parent movements
// of the type added or their amounts replaced, the clients' balances moved
// by the change of each movement's balance.
Outcome ImportReceivables(std::string_view path, ULONG movementType);

}  // namespace imports
}  // namespace kvl
