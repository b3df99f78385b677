// The amounts of a workshop document: each item line (a maintenance task
// or a free line) and the document's totals, in exact decimals, and the
// lines a task or a work order proposes.
//
// The discount mode of the sales settings decides how a line's discount
// reads: a percentage of the line (with the document's three cascaded
// percentages on top) or an amount per unit (the document's discount then
// typed as one amount and kept). The document's VAT percentage applies to
// the net only while no line carries a VAT percentage of its own.
//
// No window. Namespace kvl::workshop.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/work_orders.h"

namespace kvl::workshop {

enum class DiscountMode { Percentage, Amount };
// "Importe" (trailing blanks ignored) is the amount mode; anything else
// percentages.
DiscountMode DiscountModeOf(std::string_view setting);

// The lines allowed when the type names none.
inline constexpr ULONG kDefaultLinesAllowed = 20;

// One line's subtotal, discount, VAT and total from its price, quantity,
// discount and VAT percentage and the document's discount percentages.
void CalculateLine(KVL02900& line, DiscountMode mode, const KVL02800& doc);

// True when a line carries a VAT percentage of its own: the document's
// percentage then does not apply.
bool LinesCarryVat(const std::vector<KVL02900>& lines);

// The document's subtotal, discount, other charges, VAT (the lines' and
// the concepts'), total and commission put into doc from its lines' sums
// and its concept rows; answers the sum of the concept amounts. Throws
// DecimalError when an amount does not fit its field.
Number PutTotals(KVL02800& doc, const Number& subtotal, const Number& discount, const Number& others, Number vat,
                 const std::vector<KVL02820>& concepts);

// Every line recalculated (stored back into lines) and the document's
// subtotal, discount, other charges, VAT, total and commission set from
// them and from the concept amounts. In amount mode the document's
// discount is the amount typed and is kept. Answers the sum of the concept
// amounts ("O.Cargos:"); nothing, with the document and the lines left as
// they were, when an amount does not fit its field (kAmountTooLarge).
std::optional<Decimal<11, 2>> CalculateTotals(KVL02800& doc, std::vector<KVL02900>& lines,
                                              const std::vector<KVL02820>& concepts, DiscountMode mode);
inline constexpr const char* kAmountTooLarge = "El importe excede la capacidad del campo ...";

// A line given a task: the task's description, the document's VAT
// percentage, not in dollars, and the task's sale price unless a price was
// typed.
void ProposeFromTask(KVL02900& line, const KVL09100& task, const KVL02800& doc);

// The item lines a work order adds to the document: one per task line of
// the order whose task is still in the catalog, in the order's key order,
// priced at the task line's real cost, quantity 1. Reads the thread's task
// lines and tasks (their buffers are left as they were).
std::vector<KVL02900> OrderLines(ULONG order, const KVL02800& doc);

}  // namespace kvl::workshop
