// The fields the trip report lists offer their saved queries: every field of
// the documents, of the trip reports and of their waybill lines. Both the
// trip list and the pre-trip list file their queries under one name, so they
// see the same saved queries.
//
// Namespace kvl.
#pragma once

#include <string>

namespace kvl {

// The name both trip lists file their saved queries under.
inline constexpr const char* kTripQueries = "BROWSEKVL03910";

// The field-definition text of the trip lists' saved queries.
const std::string& TripQueryDefinitions();

}  // namespace kvl
