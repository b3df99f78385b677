// The amounts of an article sales document, in exact decimals: one item
// line (its subtotal, discount, IEPS, VAT and total), the prices of the
// lines converted when the exchange rate in force changes, a concept's VAT,
// and the document's totals.
//
// A line's discount is a percentage (with the document's three cascaded
// percentages on top) or an amount per unit, as the sales settings say;
// IEPS is taken on the net, VAT on the net and the IEPS. The general VAT
// percentage applies to the document's net only while no line carries a
// VAT percentage of its own.
//
// No window. Namespace kvl::artsales.
#pragma once

#include <optional>
#include <vector>

#include "documents/workshop/lines.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"
#include "tables/documents.h"

namespace kvl::artsales {

using workshop::DiscountMode;

// The line's amounts from its price, quantity, discount, IEPS and VAT
// percentages and the document's discount percentages, each with two
// places.
void RENGLON(KVL02900& line, DiscountMode mode, const KVL02800& doc);

// The line's unit price once the rate in force went from previous to the
// document's rate now: a peso document takes a dollar line at the previous
// rate into pesos, a dollar document a peso line at the new rate into
// dollars; a line already in the document's currency keeps its price. Every
// price is rounded to two places. Without a rate to convert at (0) the line
// is left as it is.
void ConvertLine(KVL02900& line, bool dollarDocument, const Number& previousRate, const Number& newRate);

// The general VAT percentage in force: none once a line carries its own.
ULONG GeneralVatInForce(const std::vector<KVL02900>& lines, ULONG generalVat);

// A concept line's VAT from its concept's VAT type, only while its VAT is
// 0 (a VAT set is kept; a concept or VAT type missing leaves 0). Reads the
// thread's sales concepts and VAT types.
void ConceptVat(KVL02820& row);

// The document recomputed: the prices converted when the header's rate
// differs from rateInForce (which then becomes the header's), every line
// priced and stored back, the header's subtotal, discount, IEPS, VAT and
// total set and its commission 0. The general VAT in force is the header's
// KVL02832 percentage. In amount mode the header's discount is the amount
// typed and is kept. Answers the sum of the concept amounts ("O.Cargos:");
// nothing, with the document, the lines and the rate as they were, when an
// amount does not fit its field (workshop::kAmountTooLarge).
std::optional<Decimal<11, 2>> PriceDocument(KVL02800& doc, std::vector<KVL02900>& lines,
                                            const std::vector<KVL02820>& concepts, DiscountMode mode,
                                            Decimal<11, 6>& rateInForce);

}  // namespace kvl::artsales
