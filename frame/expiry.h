// Expiry notices: insurance, licences, paperwork, maintenance, stock and
// folio ranges that are due or about to be.
//
// Llena builds the notice list from the tables without any window, in one of
// two modes: notice mode (the start-up window: only what falls inside its
// anticipation) and query mode (the menu's enquiry: every maintenance plan
// and task, and what remains of each before it falls due). The two windows
// and the report show that list.
//
// Namespace: kvl.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"

namespace kvl {

namespace report {
class ReportUi;
class PrinterDevice;
}  // namespace report

// A row of the notice list `qValida`.
struct Vencimiento {
  Str<20> qTipo;           // kind of notice
  ULONG qFecha = 0;        // due or expiry date; 0 when none
  ULONG qDias = 0;         // query mode: days remaining
  ULONG qKilometraje = 0;  // odometer reading at which it falls due
  ULONG qKms = 0;          // query mode: kilometres remaining
  ULONG qHoras = 0;        // hour-meter reading at which it falls due
  ULONG qHoras1 = 0;       // query mode: hours remaining
  Str<20> qEstatus;        // "Por vencer", "Vencido", or the stock notice kind
  Str<40> qDescripcion;    // what the notice is about
  Str<80> qObservaciones;  // plan or task description, stock or folio remark
};
using QValida = Queue<Vencimiento>;

enum class ExpiryMode { Notice, Query };

// The business areas whose notices the logged-in user sees: all for a
// supervisor, otherwise those of the user's whole-module access options.
struct ExpiryAreas {
  bool traffic = false, sales = false, maintenance = false, warehouse = false;
};
ExpiryAreas UserExpiryAreas();

// Empties the list and fills it from the tables under the class filter
// ("Todos", "Tipos de Documentos", "Mantenimientos", "Licencias", "Seguros",
// "Trámites", "Refacciones") and the status filter ("Todos", "Por vencer",
// "Vencido"). The tables of ExpiryTables must be open on the calling thread.
void Llena(QValida& list, ExpiryMode mode, std::string_view clasifica, std::string_view estatus);

// Opens, for its lifetime, every table Llena reads on the calling thread.
class ExpiryTables {
 public:
  ExpiryTables();
  ~ExpiryTables();
  ExpiryTables(const ExpiryTables&) = delete;
  ExpiryTables& operator=(const ExpiryTables&) = delete;
};

// The report title for a class filter.
std::string ExpiryReportTitle(std::string_view clasifica);

// Prints the rows of a notice list, in its order, under a title (the list
// keeps its rows and order).
void ReporteVencimiento(QValida& list, const std::string& title);
// The same through given report dialogs and printer; answers the response.
BYTE ReporteVencimiento(QValida& list, const std::string& title, report::ReportUi& ui,
                        report::PrinterDevice& printer);

// The start-up notices (shows nothing when nothing is due).
void ValidaVencimientos();
// The menu's enquiry of every expiry.
void ConsultaVencimientos();

}  // namespace kvl
