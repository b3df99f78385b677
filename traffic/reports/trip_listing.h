// "Listado de Informes": the trip reports of one office in a folio, driver
// and departure-date range, each waybill they carry on two lines (sender,
// addressee, origin, destination, value, subtotal, the amounts by sales
// concept, VAT, retention, total), then a block with the trip's driver,
// folio, departure date and every advance handed for it.
//
// The six concept columns: the document type's allowed concepts label them
// first; the document's own amounts then fill columns 1 to 6 with their
// labels, and from the seventh on column 6 sums them as "Otros Cargos".
// A trip without a route takes its origin from the "Origen" party's city
// (and state), as its destination comes from the "Destino" party's.
//
// The rows and heading lines belong to the calling thread (Data()).
//
// Namespace kvl (the procedures), kvl::triplisting (rows, run, report).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl::triplisting {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kFoliosWrong = "El rango de informes no procede . . .";
inline constexpr const char* kDriversWrong = "El rango de operadores no procede . . .";
inline constexpr const char* kUndefined = "* * * NO DEFINIDO";
inline constexpr const char* kOtherCharges = "Otros Cargos";

// "Informe", "Operador", "Unidad", "Origen", "Destino", "Socio".
enum class Order { Trip, Driver, Unit, Origin, Destination, Partner };
Order OrderOf(std::string_view name);
const char* OrderName(Order o);

using Amount = Decimal<15, 2>;

struct Advance {
  Decimal<11, 2> amount;
  Str<20> reference;
};

// One waybill line of a listed trip report.
struct ListingRow {
  ULONG QNORDEN = 0;  // key of the chosen order
  Str<4> QDOCTO;
  ULONG QFOLIO = 0;
  LONG QFSALIDA = 0;
  Str<20> QORIGEN, QDESTINO;
  Str<40> QNOPERADOR;
  Str<10> QGUIA;  // type (4) and folio in 6 positions
  Str<40> QREMITENTE, QDESTINATARIO;
  Amount QVALOR, QIMPORTE;
  Str<10> QETIQUETA[6];
  Amount QCONCEPTO[6];
  Amount QIVA, QRETENCION, QTOTAL;
  std::vector<Advance> anticipos;  // the trip's, in key order
};

struct ListingData {
  Str<100> ENCAB_1, ENCAB_2;
  Queue<ListingRow> QIMPRIME;
};

ListingData& Data();

struct Selection {
  Order order = Order::Trip;
  std::string office;
  ULONG folioFrom = 0, folioTo = 0;    // 0: no bound
  ULONG driverFrom = 0, driverTo = 0;  // 0: no bound
  LONG dateFrom = 0, dateTo = 0;       // 0: no bound
};

// "Listado de Informes ordenado por " + the order.
std::string Title(Order o);
// "( d1 - d2 ) del Operador nnnnnn al nnnnnn" ("Inicial"/"Final" for 0).
std::string RangeLine(const Selection& s);

// Empties the rows, sets the heading lines and fills the rows; the tables
// read must be open.
void Fill(const Selection& s, ListingData& data);

report::Band& Build(report::Report<ListingRow>& report, const ListingData& data);
report::ReportRunResult Print(ListingData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::triplisting

namespace kvl {

void ListadoInformes();
// The dialog "Listado de Informes".
void ParametrosInformes();

}  // namespace kvl
