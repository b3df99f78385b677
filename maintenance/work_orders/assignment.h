// Resource assignment: the spare parts an open work order consumes.
//
// The form (UpdateAsignaRecursos) shows the order's header and edits its
// part lines (KVL09900) in place; a posted line (its stamp the movement
// type it was posted with) is locked until F8 unposts it. The save writes
// the part lines alone, in one transaction; an unposted line's warehouse
// effect is taken out in that same save: its movement line, the issue it
// made from warehouse 0, and its movement when no line is left.
//
// Namespace kvl::assignment (its rules), kvl (the procedures).
#pragma once

#include <string>

#include "runtime/abc/files/document.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::assignment {

inline constexpr const char* kUnpostQuestion = "¿ Desea desafectar el artículo ?";
inline constexpr const char* kUnpostNotSaved = "No se pudo desafectar el artículo del almacén ...";

// A part line as it was posted.
struct Posted {
  ULONG order = 0;
  ULONG article = 0;
  std::string key;
  Number quantity, total;
  ULONG type = 0;  // the stamp: the movement type it was posted with
};

// Inside the caller's transaction: the movement line the posting wrote for
// the line deleted, its effect taken out of warehouse 0's stock and its
// movement deleted once it holds no line. A line whose movement line is not
// found has nothing to take out.
bool TakeOut(const Posted& line, SaveFailure& failure);

// The line's total: quantity × unit cost, to cents.
Number LineTotal(const Number& quantity, const Number& unitCost);

}  // namespace kvl::assignment

namespace kvl {

// The assignment form over the order in KVL09800's buffer: request 2
// changes its part lines, 6 shows them; 1 and 3 are refused.
void UpdateAsignaRecursos();
// "Asignación de Recursos": the orders not cancelled, opened in the form
// (a delivered one to be seen only); its report of the orders of the view.
void AsignaRecursos();
void ReporteKVL09820();

}  // namespace kvl
