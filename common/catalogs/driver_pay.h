// The catalogs of driver pay: driver types with their times the area's
// minimum wage, wage areas with the dated history of their minimum wage, and
// deposit banks.
//
// BrowseKVL03620 is titled after the driver noun ("Tipos de Operadores");
// BrowseKVL07420 prints each area with its history, oldest line first, only
// the first line naming the area; UpdateKVL07420 edits the history with the
// area, listed by date, and saves both in one transaction. The bank list
// BrowseKVL03700 is titled in the singular while its permission option is
// "Bancos de Depósito"; opened as a picker for a user refused it, it says so
// once as it opens (selecting stays allowed). The bank form needs both its
// fields.
//
// Namespace kvl.
#pragma once

#include <optional>

#include "common/catalog/catalog.h"
#include "runtime/core/decimal.h"

namespace kvl {

const catalog::Member& TiposDeOperador();
void BrowseKVL03620();
void ReporteKVL03620();
void UpdateKVL03620();

const catalog::Member& AreasGeograficas();
void BrowseKVL07420();
void ReporteKVL07420();
void UpdateKVL07420();

const catalog::Member& BancosDeDeposito();
void BrowseKVL03700();
void ReporteKVL03700();
void UpdateKVL03700();

// The minimum wage of the area in force at the date (a day number): that of
// the area's latest history line dated on or before it; none when the area
// has no such line. Reads KVL07430 on this thread.
std::optional<Decimal<7, 2>> MinimumWageAt(ULONG area, LONG date);

}  // namespace kvl
