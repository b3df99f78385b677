// Row styles after a record's dates.
#include "common/catalog/expiry_rows.h"

#include <charconv>

#include "common/catalog/fields.h"
#include "tables/traffic_catalogs.h"
#include "runtime/core/text.h"

namespace kvl::catalog {

// Turns a record's dates into list styles and form colours. ExpiryStyle decides, and ExpiryColour
// asks it with nothing out of service, so lists and forms judge a date alike. DayInCell and
// TrafficWarningDays read day numbers and warning periods from cells and settings. An expiry of 0
// counts as not set.
int ExpiryStyle(LONG out, std::initializer_list<LONG> expiries, LONG today, int warningDays) {
  if (out != 0) return kOutOfService;
  for (const LONG day : expiries)
    if (day != 0 && day < today) return kExpired;
  // A second pass, so a passed date wins over a near one listed before it. With today 100 and 10
  // warning days, 109 warns and 110 does not.
  for (const LONG day : expiries)
    if (day != 0 && day >= today && static_cast<long long>(day) - today < warningDays) return kExpiring;
  return kInService;
}

std::vector<ui::ListStyle> ExpiryStyles() {
  const auto style = [](int number, ui::Colour colour) {
    return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
  };
  return {style(kInService, ui::Rgb(0, 0, 160)), style(kOutOfService, ui::Rgb(192, 192, 192)),
          style(kExpired, ui::Rgb(255, 0, 0)), style(kExpiring, ui::Rgb(128, 0, 128))};
}

ui::Colour ExpiryColour(LONG expiry, LONG day, int warningDays) {
  switch (ExpiryStyle(0, {expiry}, day, warningDays)) {
    case kExpired: return ui::Rgb(255, 0, 0);
    case kExpiring: return ui::Rgb(128, 0, 128);
    default: return ui::None;
  }
}

LONG DayInCell(const std::vector<std::string>& cells, std::size_t column) {
  if (column >= cells.size()) return 0;
  const std::string_view v = text::Clip(text::TrimLeft(cells[column]));
  LONG day = 0;
  // Without leading digits, day keeps its 0.
  std::from_chars(v.data(), v.data() + v.size(), day);
  return day;
}

int TrafficWarningDays(storage::FieldName field) {
  FileManager& settings = *Access::KVL03000;
  if (settings.Open() != Level::Benign) return 0;
  int days = 0;
  if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign)
    days = static_cast<int>(FieldOf({Access::KVL03000, field}).getInt(settings.Buffer()));
  settings.Close();
  return days;
}

}  // namespace kvl::catalog
