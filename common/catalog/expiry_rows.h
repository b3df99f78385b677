// Rows of a catalog list drawn after the dates of their record: grey when
// the record is out of service, red when one of its expiries has passed,
// purple when one falls within the warning period, blue otherwise (the
// drivers with their licences, the units with their policy, the trailers).
//
// Namespace kvl::catalog.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/core/types.h"
#include "runtime/storage/schema.h"
#include "runtime/ui/model.h"

namespace kvl::catalog {

inline constexpr int kInService = 1, kOutOfService = 2, kExpired = 3, kExpiring = 4;

// The style of a row, first match wins: out of service when `out` is set;
// expired when an expiry is set and before `today`; expiring when one is
// set and fewer than `warningDays` days after it (today itself is 0 days,
// so a warning of 0 days never shows); else in service.
int ExpiryStyle(LONG out, std::initializer_list<LONG> expiries, LONG today, int warningDays);

// The four styles: text RGB(0,0,160), RGB(192,192,192), RGB(255,0,0) and
// RGB(128,0,128) in every cell, the selected row inverted in that colour.
std::vector<ui::ListStyle> ExpiryStyles();

// The colour a form draws an expiry date (and its prompt) in against `day`,
// by ExpiryStyle: red when passed, RGB(128,0,128) when expiring, else the
// default colour (ui::None).
ui::Colour ExpiryColour(LONG expiry, LONG day, int warningDays);

// The day number a list cell holds as digits (a hidden column); 0 when blank.
LONG DayInCell(const std::vector<std::string>& cells, std::size_t column);

// A warning period of the traffic settings' first record (KVL03000), read
// now: the field's value, 0 when there is no record.
int TrafficWarningDays(storage::FieldName field);

}  // namespace kvl::catalog
