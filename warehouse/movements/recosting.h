// Weighted-average re-costing of one article over every movement line of it
// that still exists.
//
// The article's lines are taken in date, then "Orden para el recosteo:" of
// their type, then movement and line order. A line of a type with "¿ Desea
// Cálculo del Costo ?" is costed at the running average before it (value ÷
// units, from the initial of warehouse 0's stock record plus entered minus
// issued); other lines keep their cost and move the average. Warehouse 0's
// entered and issued fields are then replaced by the sums over every
// warehouse. Lines whose header or type is missing take no part.
//
// Running units of 0 give a unit cost of 0: the pass never fails on them.
// Costs are stored rounded half away from zero to 2 places.
//
// Everything is written in one Transaction over KVL05830 and KVL05400; begun
// inside another (the movement's save) it is a savepoint of it.
//
// Namespace: kvl.
#pragma once

#include <string_view>

#include "common/stock/stock.h"
#include "runtime/abc/files/document.h"
#include "runtime/core/types.h"

namespace kvl {

inline constexpr const char* kRecostFailed = "No se pudo realizar el recosteo ...";

// Re-costs the article; a failed write undoes the whole pass and answers
// false with failure filled (nothing shown).
bool Recost(const stock::Article& article, SaveFailure& failure);

// The exported procedure: re-costs the article (number, key compared over
// 15 characters), showing "No se pudo realizar el recosteo ..." once when a
// write fails. True when the pass stood.
bool Recosteo(LONG article, std::string_view key);

}  // namespace kvl
