// The warehouse's periodic work on the stock records of warehouse 0: the
// consistency check of each article's record against its movement lines,
// the closing that folds the movements up to a date into the records'
// initial figures and deletes them, and the review that can repair the
// entered and issued figures.
//
// A line is an entry when its header's type is of nature "Entrada", an exit
// otherwise; a line whose header or type is missing is reported and counts
// nothing. Nothing here shows a window or a message.
//
// Namespace kvl::stockcheck.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/stock/stock.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::stockcheck {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kNoticeBlank = " A V I S O ";
inline constexpr const char* kAfterClose = "La fecha de cierre debe ser mayor a la fecha de ultimo cierre ...";
inline constexpr const char* kNoDate = "Indique la fecha de cierre ...";
inline constexpr const char* kInconsistent = "Existe inconsistencia en la información registrada . . . ";
inline constexpr const char* kHeading = "Reporte de inconsistencias en la información registrada";
inline constexpr const char* kClosed = "Proceso terminado ... ";
inline constexpr const char* kReviewed = "Revisión terminada . . . ";
inline constexpr const char* kRangeWrong = "El rango de Refacciones no procede . . . ";
inline constexpr const char* kNotBegun =
    "No se pudo iniciar el proceso: otra estación está grabando en el almacén.|"
    "No se modificó ningún registro; intente de nuevo . . .";
inline constexpr const char* kNotClosed = "No se pudo completar el cierre de almacén.|No se cerró nada: las "
                                          "existencias, los movimientos y la fecha de cierre quedan como estaban . . .";
inline constexpr const char* kNotRepaired = "No se pudo corregir la tabla de Existencias.|No se corrigió ninguna "
                                            "existencia . . .";
// Followed by the database's reason, then by the second line of kNotRepaired
// or of kNotClosed.
inline constexpr const char* kStockNotRead = "No se pudieron leer todos los movimientos del almacén: ";
inline constexpr const char* kChangedMeanwhile = "Otra estación modificó un movimiento durante el cierre";
inline constexpr const char* kGeneralWarehouse = "Almacén General";

// The longest finding text kept.
inline constexpr std::size_t kFindingWidth = 80;

// One inconsistency: its text, the figure on the stock record and the one
// the lines give (both 0 where the finding has no amounts).
struct Finding {
  std::string text;
  Number stored, computed;
};

// Told as the work goes on: how many so far of how many.
using Progress = std::function<void(std::size_t done, std::size_t total)>;

// What a closing did.
struct ClosingRun {
  // The date is not after the last close, or is 0: the message; nothing read.
  std::optional<std::string> refused;
  std::vector<Finding> findings;  // the check found these; nothing was written
  bool closed = false;            // folded, deleted and the date stored, committed
  std::optional<std::string> failure;  // why nothing was closed
  std::size_t folded = 0;         // lines folded and deleted
};

// The closing at date: inside one transaction over the movements, the stock
// records and the warehouses, the last close is read again under its lock,
// every article checked, and only when nothing is found the lines of the
// movements dated up to date (as the check read them) folded into the
// stock records of warehouse 0 and deleted, then their headers, and the
// date stored in warehouse 0 ("Almacén General", created when missing).
// Any failed write, or a movement another station changed meanwhile, undoes
// the whole closing. checking is told per article, folding per header.
ClosingRun Close(ULONG date, const Progress& checking = {}, const Progress& folding = {});

// The last close of warehouse 0; none without the record.
std::optional<ULONG> LastClose();

// A range of articles by number or by key; 0 or blank sets no end.
struct ArticleRange {
  bool numeric = true;
  ULONG from = 0, to = 0;
  std::string fromKey, toKey;
  // The first end after the last one.
  bool Wrong() const;
  // The ends as the review's heading names them: the number in nine places
  // or the key, "Inicial" and "Final" for open ends.
  std::string FromText() const;
  std::string ToText() const;
};

struct ReviewRun {
  std::vector<Finding> findings;
  std::size_t repaired = 0;            // stock records rewritten
  std::optional<std::string> failure;  // why no repair stands
};

// The review of the articles of the range inside one transaction over the
// stock records: each article checked; with repair, the record of every
// mismatched article gets the entered and issued sums of its lines
// (inserted with them when missing). A failed write undoes every repair and
// ends the review; the findings so far stand.
ReviewRun Review(const ArticleRange& range, bool repair, const Progress& progress = {});

// The second heading line of the inconsistency report.
std::string RangeHeading(const std::string& from, const std::string& to);

}  // namespace kvl::stockcheck
