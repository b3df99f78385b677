// "Estadístico de Tiempos": per document of a date and client range, the
// dates and times its local movements record for its loading and its
// unloading, the departure of its trip, its unit, driver, cities and goods,
// under its paying client; printed as the report ReporteTiempos or written
// to the file "Tiempos.csv".
//
// The rows and title lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::timestats (rows, run, outputs).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/csv.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::timestats {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kUndefined = "NO DEFINIDO";
inline constexpr const char* kFileName = "Tiempos.csv";
inline constexpr const char* kSubstitutionMark = "ESTE DOCUMENTO CANCELA Y SUSTITUYE AL DOCUMENTO";

// One listed document. Dates are day numbers, times time-of-day values; a
// day/month text is "dd/mm" or five blanks.
struct TimesRow {
  Str<4> QTDOCTO;
  ULONG QFOLIO = 0;
  ULONG QNCTE = 0;
  Str<6> QACTE;
  Str<40> QNOMBRE;
  Str<100> QORDEN;
  Str<10> QUNIDAD;
  Str<30> QOPERADOR;
  Str<40> QORIGEN, QDESTINO;
  Str<50> QPRODUCTO;
  Decimal<11, 3> QCANTIDAD;
  ULONG QTONELADAS = 0;
  Str<8> QEMBALAJE;
  LONG QFCITA = 0, QHCITA = 0;
  Str<10> QENVIO;
  Str<2> QODESCARGA;
  Str<5> QLCFECHA;
  LONG QLCFFECHA = 0, QLCHORA = 0;
  Str<5> QECFECHA;
  LONG QECHORA = 0;
  Str<5> QTCFECHA;
  LONG QTCFFECHA = 0, QTCHORA = 0;
  Str<10> QREMISION[6];
  Str<5> QSDFECHA;
  LONG QSDHORA = 0;
  Str<5> QLDFECHA;
  LONG QLDFFECHA = 0, QLDHORA = 0;
  Str<5> QEDFECHA;
  LONG QEDHORA = 0;
  Str<5> QTDFECHA;
  LONG QTDFFECHA = 0, QTDHORA = 0;
  Str<10> QCRA[2];
  BYTE QRECHAZADO = 0;
  Str<10> QFRECHAZO;
  Decimal<11, 3> QCANTRECHAZO, QPESORECHAZO;
  Str<50> QLENTREGA;
  LONG QFENTREGA = 0, QHENTREGA = 0;
  Str<1000> QMRECHAZO;
};

struct TimesData {
  Str<100> ENCAB_1, ENCAB_2;
  Queue<TimesRow> QRELACION;
};

// The rows and titles of the calling thread.
TimesData& Data();

// "Cargas", "Descargas", "Pendientes de Carga", "Pendientes de Descarga".
enum class Kind { Loadings, Unloadings, PendingLoading, PendingUnloading };
Kind KindOf(std::string_view text);

struct Selection {
  Kind kind = Kind::Loadings;
  std::string kindText = "Cargas";
  LONG dateFrom = 0, dateTo = 0;       // inclusive at both ends
  ULONG clientFrom = 0, clientTo = 0;  // 0: no bound
  std::string keyFrom, keyTo;          // blank: no bound
};

// The two title lines of a run.
std::string Title(std::string_view kindText);
std::string RangeLine(const Selection& s);

// The replaced document a substitute's notes name after the substitution
// mark, wherever the mark stands; false when the notes hold none.
bool ReplacedDocument(std::string_view notes, std::string& type, ULONG& folio);

// Empties the rows, sets the titles and fills the rows with the documents
// selected; the tables read must be open.
void Fill(const Selection& s, TimesData& data);

// Rows done of the total, while a file is built.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// The file's lines: company name and titles, captions, headings, one line
// per row.
csv::Document Csv(const TimesData& data, const Progress& progress = {});

struct ExportResult {
  bool written = false;
  bool opened = false;
  std::string failure;  // for the user, when not written
};
// Writes the file whole (an earlier one is replaced only by a complete new
// one) and, when written, opens it with open.
ExportResult Export(const TimesData& data, std::string_view file,
                    const std::function<bool(const std::string&)>& open, const Progress& progress = {});

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<TimesRow>& report, const TimesData& data);
report::ReportRunResult Print(TimesData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::timestats

namespace kvl {

// Prints the calling thread's rows with its titles.
void ReporteTiempos();
// The dialog "Estadístico de Tiempos".
void ParametrosTiempos();

}  // namespace kvl
