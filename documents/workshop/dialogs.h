// The small dialogs of the workshop and article document forms, over the
// exchange values of the one form that opens them:
// - MPorcentajes ("Porcentajes"): the VAT percentage, discount and cost of
//   the line edited (IVA, DESCUENTO, COSTO), the discount a percentage or
//   an amount as TDESCTO says; "&Acepta" sets APORCENTAJES to 1 and refuses
//   a discount the line cannot hold (above 999.99); "&Cancela" or closing
//   leaves the three values and the flag as they came;
// - CapturaCteContado ("Captura Datos de Cliente de Contado"): name,
//   address, city, state, RFC, postal code and phone of the buyer of a
//   cash sale, and the consignee lines; "&Acepta" rebuilds CPCDEDO;
//   "&Cancela" or closing puts back every value as the dialog found it.
//
// A form calls them directly with its own set, or by name while it lends
// its set to its thread (LendValues); neither writes a table and both leave
// GLOBALRESPONSE 2.
//
// Namespace kvl::workshop.
#pragma once

#include <string>
#include <string_view>

#include "documents/waybill/form_values.h"

namespace kvl::workshop {

inline constexpr const char* kDiscountTooLarge = "El descuento no puede ser mayor a 999.99 ...";

// The exchange values a form lends to the procedures it opens by name on
// its thread, for the object's life (nested loans give back the previous).
class LendValues {
 public:
  explicit LendValues(waybill::ModVariables& mod);
  ~LendValues();
  LendValues(const LendValues&) = delete;
  LendValues& operator=(const LendValues&) = delete;

 private:
  waybill::ModVariables* previous_;
};
// The set lent on this thread; while none is, a blank set of the thread's own.
waybill::ModVariables& LentValues();

// The line's discount field holds at most 999.99.
bool DiscountFitsLine(const Decimal<7, 2>& discount);

// The line of postal code ("n05B"), " - " when a name is set, city and
// state names, cut to 40 characters.
std::string PostalCityState(ULONG postalCode, std::string_view city, std::string_view state);

void MPorcentajes(waybill::ModVariables& mod);
void CapturaCteContado(waybill::ModVariables& mod);

// The registered procedures, over the lent set.
void MPorcentajes();
void CapturaCteContado();

}  // namespace kvl::workshop
