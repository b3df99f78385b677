// "Concentrado de Documentos": client by client, the documents of the types
// flagged for the summary, with origin and destination, amounts and totals
// per client, between the header and footer texts of the sales settings.
//
// The rows and texts belong to the calling thread (SummaryData): the
// parameter window and the review batch form each fill their own and print
// them through ConcentradoCartas on that thread.
//
// Namespace kvl (the procedures), kvl::summary (the rows, builders, report).
#pragma once

#include <string>
#include <string_view>

#include "formats/format_frame.h"
#include "runtime/core/decimal.h"
#include "runtime/core/queue.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "runtime/report/procedure.h"

namespace kvl::summary {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir . . .";
inline constexpr const char* kClientRangeWrong = "El rango de clientes no procede . . . ";
inline constexpr const char* kClientRangeCaption = " A V I S O ";
inline constexpr const char* kUndefined = "NO DEFINIDO";
inline constexpr const char* kTextNotSaved = "No se pudo guardar el texto en la configuración de ventas . . .";

// One document of the summary. Amounts in pesos where the document's rate
// converts them (see Entry); widths hold any sum of stored amounts.
struct SummaryEntry {
  ULONG QNCTE = 0;
  Str<6> QACTE;
  Str<40> QNOMBRE;
  Str<80> QDIRECCION1, QDIRECCION2, QDIRECCION3, QDIRECCION4;
  Str<40> QORIGEN, QDESTINO;
  Str<4> QTDOCTO;
  ULONG QFOLIO = 0;
  LONG QFOPER = 0;
  Decimal<15, 2> QSUBTOTAL, QOCARGOS, QIMPUESTOS, QRETENCION, QTOTAL;
  Str<100> QORDEN;
};

struct SummaryData {
  Str<100> ENCAB_1, ENCAB_2;
  std::string ENCABEZADO, PIE;  // up to 5,000 characters each
  Queue<SummaryEntry> QRELACION;
};

// The rows and texts of the calling thread.
SummaryData& Data();

enum class Order { Date, Document };  // "Fecha", "Documento"

// Where the origin and destination names come from.
enum class Places {
  Headers,       // the document's party headers "Origen" and "Destino"
  RouteHeaders,  // the route's cities, then a header for a name still blank
};

// The entry of the document in MDOC (its waybill data, when it has some, in
// CPOR): the paying client with name and address, places and amounts.
SummaryEntry Entry(bool hasWaybill, Places places);

// Adds the entry in its sorted place for the order.
void Add(Queue<SummaryEntry>& rows, const SummaryEntry& entry, Order order);

// The documents of the summary window.
struct Selection {
  Order order = Order::Date;
  LONG dateFrom = 0, dateTo = 0;
  ULONG clientFrom = 0, clientTo = 0;  // 0: no bound
  std::string keyFrom, keyTo;          // blank: no bound
};
// Empties the rows and fills them with the documents selected; the tables
// read must be open.
void Fill(const Selection& selection, SummaryData& data);

// "( dd/mm/yy - dd/mm/yy )" and the title by the order's word.
std::string Title(Order order);
std::string DatesLine(LONG from, LONG to);

// The header and footer texts as the sales settings hold them now.
void ReadTexts(SummaryData& data);

// Writes one text of the sales settings (KVL02022 the header, KVL02023 the
// footer) and nothing else of the record, re-read inside a transaction, so
// counters raised meanwhile by another station stay. False when it could
// not be written (the previous text stays).
bool SaveText(storage::FieldName field, std::string_view text);

// The report over the rows (for the page model's tests); returns the detail.
report::Band& Build(report::Report<SummaryEntry>& report, const SummaryData& data);
report::ReportRunResult Print(SummaryData& data, report::ReportUi& ui, report::PrinterDevice& printer);

}  // namespace kvl::summary

namespace kvl {

// Prints the calling thread's summary rows with its titles and texts.
void ConcentradoCartas();
// The parameter window "Concentrado de Documentos".
void ParametrosConcentrado();
// The windows that edit the header and the footer text.
void EncabezadoConcentrado();
void PieConcentrado();

}  // namespace kvl
