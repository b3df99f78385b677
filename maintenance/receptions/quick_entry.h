// "Agrega Registro" (AgregaArchivo): registers on the spot the vehicle whose
// plates a reception names, with its owner partner and the partner's client
// to invoice, on the reception's print values. "&Acepta" writes the partner
// and then the unit in one transaction and leaves MOD:IDUNI the unit's id;
// "&Cancela" leaves it 0.
//
// Namespace kvl.
#pragma once

#include <string>

#include "maintenance/receptions/reception_print.h"
#include "runtime/core/types.h"

namespace kvl {

void AgregaArchivo();

namespace receptions {

// What the window holds besides the print values (LOC:).
struct QuickEntry {
  std::string NECONO;  // economic number of a new unit
  ULONG TUNIDAD = 0;   // unit type
  std::string DTUNI;   // its description
  std::string D1, D2;  // the partner's street and neighbourhood
  ULONG CD = 0;        // the partner's city
};

// The fields "&Acepta" checks, in its order; None when all pass.
enum class QuickField { None, Plates, EconomicNumber, UnitType, Year, PartnerName, Phone, Partner };
QuickField FirstRefused(const ReceptionValues& v, const QuickEntry& e);

// The opening: from the unit with the plates (its partner and client when
// they exist), or everything blank with unit type 1.
void StartQuickEntry(ReceptionValues& v, QuickEntry& e);
// The partner's data into the values and the window's own fields.
void TakeQuickPartner(ReceptionValues& v, QuickEntry& e);
// The partner blanked (its id kept when asked).
void ClearQuickPartner(ReceptionValues& v, QuickEntry& e, bool keepId);
// The client's own values blanked (name, address, RFC, city).
void ClearQuickClient(ReceptionValues& v);

// Writes the partner (updated when its id exists, else added) and the unit
// (its partner set when the plates exist, else added) in one transaction,
// then sets MOD:SOCIO and MOD:IDUNI. A failed write undoes both and names
// the failing record (Partner or Plates); the values stay as they were.
QuickField SaveQuickEntry(ReceptionValues& v, const QuickEntry& e);

// The window on these values (MOD:IDUNI 0 unless "&Acepta" saved).
void RunQuickEntry(ReceptionValues& v);

}  // namespace receptions
}  // namespace kvl
