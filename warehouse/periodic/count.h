// The physical count: the count table (KVL05420, one row per article in
// warehouse 0) brought up to date from the stock records when its list
// opens, and a count saved into the article's stock record.
//
// Namespace kvl::physical.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"

namespace kvl::physical {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir ... ";
inline constexpr const char* kTitle = "Reporte de Inventario Físico vs Teórico";
inline constexpr const char* kNotRefreshed =
    "No se pudo actualizar la tabla de Inventario Físico.|La lista muestra los registros como estaban . . .";
// Followed by the database's reason, then by the second line of kNotRefreshed.
inline constexpr const char* kStockNotRead =
    "No se pudieron leer todas las existencias, no se actualizó la tabla de Inventario Físico: ";
inline constexpr const char* kStockNotSaved = "No se pudo actualizar tabla de Existencias ...";
inline constexpr const char* kCountNotSaved = "No se pudo actualizar tabla de Inventario Físico ...";

struct RefreshRun {
  std::size_t inserted = 0, updated = 0;
  std::optional<std::string> failure;  // nothing was changed
};

// In one transaction over the count table: every article whose stock
// records (all warehouses) hold a theoretical or physical figure gets its
// row of warehouse 0 with their sums, the latest cut-off date, the
// accumulate flag cleared and the difference; a row already so is not
// written again. Articles whose figures are all 0 keep their rows as they
// are. A failed write undoes the whole refresh.
RefreshRun Refresh();

// Inside the form's save, after the count row in EFIS's buffer was
// written: the stock record of the row's article and warehouse takes its
// physical figure (added to the stored count when the row accumulates; a
// missing record is inserted with it). An accumulating row then holds the
// new count, its difference, and its flag cleared, so that saving it again
// adds nothing more. Writes KVL05400 and KVL05420.
bool WriteCount(SaveFailure& failure);

// The report's title: by the tab (numeric for the article tabs), and
// ", sólo diferencias" when only the differences are listed.
std::string ReportTitle(bool byDescription, bool onlyDifferences);

}  // namespace kvl::physical
