// The settlement concepts: what each trip movement is (a charge or a credit,
// paid in cash or bought on credit, with or without a supplier note), its
// spending limit, its bearing on the driver's commission and the payables
// movement types its notes are posted under.
//
// BrowseKVL03800 lists them by id and by any part of the description; opened
// as a picker by a user who is no supervisor it asks the option "Conceptos de
// Liquidación" once and refuses insert, change, delete and report without it.
// UpdateKVL03800 keeps the payables types in their ranges (a credit type up to
// 500, a charge type from 501), needs the charge type of a cash concept that
// names a credit type, and gives the limit kind only to a concept with a
// limit. ReporteKVL03800 prints the list.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& ConceptosDeLiquidacion();
void BrowseKVL03800();
void ReporteKVL03800();
void UpdateKVL03800();

namespace settlements {

inline constexpr const char* kCharge = "Cargo";
inline constexpr const char* kCredit = "Crédito";
inline constexpr const char* kCash = "Contado";
inline constexpr const char* kOnCredit = "Crédito";

// The highest payables type that raises a supplier's balance; a charge type
// is above it.
inline constexpr ULONG kLastCreditType = 500;

// The refusal of a payables type typed into the concept form; blank when it
// is accepted (0 always is).
std::string CreditTypeRefusal(ULONG type);
std::string ChargeTypeRefusal(ULONG type);

}  // namespace settlements
}  // namespace kvl
