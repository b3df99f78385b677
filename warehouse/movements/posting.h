// The save of a warehouse movement and its effect on stock, in one
// transaction: header and lines, the stock effect of the lines as stored
// taken out (when the movement was posted) and that of the new lines added,
// the articles' last purchase, the type's folio counter, the re-costing of
// every article the movement had or has (once each) and the posted flag.
// Nothing is written when a movement is opened; a failure at any write
// leaves movement and stock as they were.
//
// Inside the save the movement's exits are checked against the stock again,
// all its lines of one article together, after the article's row is locked,
// so that two stations cannot both issue the last units.
//
// The save itself is the document kind WarehouseMovementDocument (warehouse_movement_document.h).
//
// Namespace: kvl::movement.
#pragma once

#include <string>
#include <vector>

#include "common/stock/stock.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl::movement {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kClosed = "La fecha del movimiento debe ser mayor a la fecha de ultimo cierre ...";
inline constexpr const char* kStockNotSaved = "No se pudo actualizar tabla de Existencias ...";
inline constexpr const char* kTypeNotSaved = "No se pudo actualizar tabla de tipos de movimiento ...";
inline constexpr const char* kArticleNotSaved = "No se pudo actualizar tabla de Refacciones ...";
inline constexpr const char* kMovementNotSaved = "No se pudo actualizar archivo de Movimientos ...";

// The switches of a movement type that the movement form and its save use.
struct TypeRules {
  bool found = false;
  std::string nature;  // trailing blanks cut
  bool purchase = false, units = false, values = false, computes = false, isReturn = false, bySupplier = false,
       consecutive = false;
  ULONG lastFolio = 0, order = 0;
  // A plain exit, a return entry or a type that computes its cost: its
  // quantities are checked against the stock on hand.
  bool ChecksStock() const;
  // An equipment movement (else a supplier movement).
  bool Equipment() const;
  // The supplier is required.
  bool SupplierRequired() const;
};
// The type by number, read through the alias KVL05710.
TypeRules ReadType(ULONG type);
// From the type buffer TMALM.
TypeRules TypeInBuffer();

// The last warehouse close (warehouse 0), 0 when there is none.
ULONG LastClose();
// "Existencia Actual " with the units, ", no hay suficiente existencia ...".
std::string ShortStockText(const Number& units);

// The stock on hand an exit of the article may take in the movement in
// AMMOV's buffer: initial of its warehouse plus entries minus exits of the
// movements of that warehouse dated up to it (and, for a type with a
// re-costing order, not of a later order), but for movement leaveOut.
stock::Held Available(const stock::Article& article, ULONG order, ULONG leaveOut);
// The same through a counter kept over several articles.
stock::Held Available(stock::StockCounter& counter, const stock::Article& article, ULONG order, ULONG leaveOut);

// Deletes the stored movement number with its lines in one transaction:
// its effect taken out when it was posted, its articles re-costed.
bool DeleteMovement(ULONG number, SaveFailure& failure);

}  // namespace kvl::movement
