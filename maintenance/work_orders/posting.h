// Posting the part lines of delivered work orders to warehouse stock
// (AfectaOrdenes) and its dialog "Afectación de Ordenes" (AfecOrdenes).
//
// A run takes the orders of a range of ids whose delivery date lies in a
// range of dates and, each order inside the run's one transaction, issues
// its unposted part lines from warehouse 0 under the movement type of the
// maintenance settings: one movement header per order (written with its
// first posted line, so that later lines of the same article see the
// earlier ones), one movement line per part line, the stock record of
// warehouse 0, the type's last folio raised, and the part line stamped with
// the type. A line the stock at the delivery date does not cover is counted
// and left unposted. The first write that fails undoes the whole run.
//
// Namespace kvl::wopost (the run and its rules), kvl (the procedures).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::wopost {

inline constexpr const char* kNotice = " A V I S O ";
inline constexpr const char* kNoticePlain = "A V I S O";
inline constexpr const char* kNoType = "No está definido el concepto de afectación al almacén ... ";
inline constexpr const char* kClosed = "La fecha de entrega debe ser mayor a la fecha de ultimo cierre . . . ";
inline constexpr const char* kShort = "Algunos renglones no se afectaron por falta de existencia ...";
inline constexpr const char* kPartsNotSaved = "No se pudo actualizar la tabla de refacciones por orden ...";
inline constexpr const char* kMovementNotSaved = "No se pudo actualizar la tabla de movimientos de almacén ...";
inline constexpr const char* kOrderNotSaved = "No se pudo actualizar la tabla de ordenes de mantenimiento ...";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de movimiento ...";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar la afectación: otra estación ocupa las tablas; intente más tarde . . . ";
inline constexpr const char* kNothingPosted = "No se afectó ninguna orden . . . ";
// Followed by the database's reason: an order or a part of one the run could not read.
inline constexpr const char* kOrdersNotRead = "No se pudieron leer todas las órdenes y sus refacciones: ";
inline constexpr const char* kDone = "Proceso Terminado . . .";
inline constexpr const char* kOrderRangeWrong = "La Orden Final debe ser mayor que la Inicial";
inline constexpr const char* kDateRangeWrong = "La Fecha Final debe ser mayor que la Inicial";

// The orders a run covers, all bounds inclusive.
struct Range {
  ULONG firstOrder = 0, lastOrder = 0;
  LONG firstDate = 0, lastDate = 0;
};
// An order is posted when its id lies in the range and it is delivered on
// a date of the range.
bool Covers(const Range& r, ULONG order, LONG delivered);

// Units and value of an article at a date.
struct Stock {
  Number units, value;
};
// A line asks more than the stock holds.
bool Short(const Number& quantity, const Stock& stock);
// The average cost of the stock and the line's total at it, each to cents;
// a stock of no units gives cost 0.
struct Cost {
  Number unit, total;
};
Cost AverageCost(const Number& quantity, const Stock& stock);

struct Options {
  int waitSeconds = 1;  // for the transaction to begin
};

struct Outcome {
  bool typeMissing = false;  // the settings name no movement type: nothing begun
  bool kept = true;          // false: the run wrote nothing (undone or never begun)
  int orders = 0;            // orders that got a movement (0 when not kept)
  int lines = 0;             // part lines posted (0 when not kept)
  int shortLines = 0;        // part lines left unposted for want of stock
  std::vector<ULONG> closed;  // orders delivered on or before the last close
  std::string failure;        // why nothing was kept
};

Outcome Post(const Range& range, const Options& options = {});

// The run's messages: the missing type, each order refused by the close,
// then the failure or the shortage. True when the run was kept.
bool Report(const Outcome& outcome);

}  // namespace kvl::wopost

namespace kvl {

// Posts the orders from the first to the last id (whole parts) delivered
// from the first to the last date, and shows the run's messages.
void AfectaOrdenes(double firstOrder, double lastOrder, LONG firstDate, LONG lastDate);
// "Afectación de Ordenes": the ranges, a run per "&Acepta", open until closed.
void AfecOrdenes();

}  // namespace kvl
