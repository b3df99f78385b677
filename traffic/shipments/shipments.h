// "Conocimientos de Embarque": the bulk shipments (KVL03960), their list
// with saved queries, seven sort orders and a colour per state, their form
// with the shortage, freight and trip look-up, the credit-note dialog and
// the list's report with the toll of each trip.
//
// A shipment already invoiced, or whose trip is settled, is only opened for
// viewing; there F8 records its credit note. Saving a shipment ties it to
// its trip in the save's one transaction (shipment_trip.h); deleting it
// takes its freight out of the trip in the delete's one transaction.
//
// Namespace kvl.
#pragma once

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl {

const catalog::Member& ConocimientosDeEmbarque();

void BrowseKVL03960();
void ReporteKVL03960();
void UpdateKVL03960();
// "Nota de Crédito": the credit note's series and folio of the open form.
void ValidaNota();

namespace shipments {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kCreditNoteNotSaved = "No se pudo grabar la nota de crédito . . . ";

// The form's part of the member: fields, events, save and delete.
void DeclareForm(catalog::Member& member);

// Why a shipment may only be viewed: its trip's settlement, else its
// invoice; blank when it is open.
std::string LockedNotice(std::string_view invoiceType, ULONG invoice, ULONG settlement);

// The style a shipment's row is painted in: 2 invoiced, 3 its trip settled,
// 4 with a credit note, 1 open (tested in that order).
int ShipmentStyle(ULONG invoice, ULONG settlement, std::string_view creditNote);

// The toll of a trip's first shipment: the toll row of route, the unit's
// type and the axles of the unit type plus those of the trailers the trip's
// lines carry (each trailer once); 0 when the unit, its type or the row is
// missing.
Decimal<11, 2> TripToll(ULONG route, ULONG unit, std::string_view office, ULONG trip);

}  // namespace shipments

}  // namespace kvl
