// Offices (KVL03810): the branches that number their own trip reports, fuel
// vouchers and local movements. The catalog's list (also the office picker,
// request 4), its report and its form with the collaborator who authorises
// the office's vouchers.
//
// Namespace kvl.
#pragma once

#include "common/catalog/catalog.h"

namespace kvl {

const catalog::Member& Oficinas();
void BrowseKVL03810();
void ReporteKVL03810();
// Request 4 (an office picked by another window) shows the record given,
// read-only: the form lists nothing and chooses nothing.
void UpdateKVL03810();

}  // namespace kvl
