// The fee rule of the pre-trip reports: each trailer priced from the route's
// fees per trip, loaded or empty.
#include "traffic/pretrip/pretrip.h"
#include "runtime/core/text.h"

namespace kvl::pretrip {

namespace {

void Empty(FeeSlot& slot) {
  slot.serie.clear();
  slot.folio = 0;
  slot.party.clear();
  slot.freight.Clear();
}

}  // namespace

void ApplyFees(Fees& fees, bool requiresTrailers, std::string_view tripType, const RouteFees& route) {
  if (!requiresTrailers) {
    for (FeeSlot* slot : {&fees.first, &fees.second}) {
      slot->freight.Clear();
      slot->commission.Clear();
    }
    if (text::Clip(fees.feeKind).empty()) fees.feeKind = "Flete";
    return;
  }
  fees.freight.Clear();
  fees.commission.Clear();
  for (FeeSlot* slot : {&fees.first, &fees.second}) {
    if (slot->trailer == 0) {
      // No trailer carries nothing and earns nothing.
      Empty(*slot);
      slot->commission.Clear();
      slot->type.clear();
      slot->goodsEnabled = false;
      continue;
    }
    if (text::Clip(slot->type).empty()) slot->type = std::string(text::Clip(tripType));
    if (text::Clip(slot->type) == "Cargado") {
      slot->commission = route.loaded;
      slot->goodsEnabled = true;
    } else {
      Empty(*slot);
      slot->commission = route.empty;
    }
  }
}

Decimal<11, 2> FreightTotal(const Fees& fees) { return fees.first.freight + fees.second.freight + fees.freight; }

Decimal<11, 2> CommissionTotal(const Fees& fees) {
  return fees.first.commission + fees.second.commission + fees.commission;
}

}  // namespace kvl::pretrip
