// The taxi list reports: one design for the seven lists of the taxi office.
// Each list's member takes its report from here: the base title, the print
// queue fields copied from the list's rows, the columns and the totals band
// (the count and the sums of its amounts). Amounts keep the table's width
// and sign in the queue, and print in a picture wide enough for any stored
// amount and for their sums, so a total never prints as "#".
//
// The lists of remittances, provisional tickets and cash cuts print through
// the report members declared here, filling the queue of the fields named.
//
// Namespace kvl::taxis.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl::taxis {

// The box of a taxi list with nothing to print.
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir ... ";
inline constexpr const char* kNotice = "A V I S O";

// The picture of the amounts, detail lines and sums alike: wide enough for
// any stored amount and for the sum of many.
inline constexpr const char* kAmountPicture = "n-17.2";

// The report parts of each list, set on its member.
void AssignmentReport(catalog::Member& m);  // ReporteKVL20500
void MovementReport(catalog::Member& m);    // ReporteKVL20600
void ConceptReport(catalog::Member& m);     // ReporteKVL20720
void ExpenseReport(catalog::Member& m);     // ReporteKVL20830

// The report members of the lists that fill their queue elsewhere.
const catalog::Member& RemittanceReport();  // ReporteKVL20800
const catalog::Member& TicketReport();      // ReporteKVL20850
const catalog::Member& CashCutReport();     // ReporteKVL20900

// A taxi list's box when its report finds no rows.
void NothingToPrintBox(catalog::Member& m);

}  // namespace kvl::taxis
