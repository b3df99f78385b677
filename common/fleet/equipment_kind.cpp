#include "common/fleet/equipment_kind.h"

#include <string>
#include <vector>

#include "runtime/abc/browse/view_filter.h"

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"

namespace kvl::fleet {

namespace {

bool Names(std::string_view text, const std::string& noun, std::string_view fixed, std::string_view fixedPlural) {
  const std::string plural = NounPlural(noun);
  for (std::string_view word : {std::string_view(noun), std::string_view(plural), fixed, fixedPlural})
    if (text::CompareFolded(text, word) == 0) return true;
  return false;
}

}  // namespace

EquipmentKind KindOfEquipment(std::string_view stored) {
  const std::string_view text = text::Clip(stored);
  if (text.empty()) return EquipmentKind::None;
  if (Names(text, Noun(1), "Unidad", "Unidades")) return EquipmentKind::Unit;
  if (Names(text, Noun(2), "Remolque", "Remolques")) return EquipmentKind::Trailer;
  return EquipmentKind::None;
}

std::shared_ptr<CompiledFilter> KindFilter(const FieldRef& kindField, EquipmentKind kind) {
  const bool unit = kind == EquipmentKind::Unit;
  const std::string noun = Noun(unit ? 1 : 2);
  const std::vector<std::string> words = {noun, NounPlural(noun), unit ? "Unidad" : "Remolque",
                                          unit ? "Unidades" : "Remolques"};
  return std::make_shared<SqlFilter>([words, kindField](const ViewColumns& columns, SqlCondition& out) {
    const auto column = columns.Column(kindField);
    if (!column) return false;
    out.sql = *column + " IN (";
    for (std::size_t i = 0; i < words.size(); ++i) {
      out.sql += (i ? ", " : "") + columns.Dialect().foldedOperand("?");
      out.values.push_back(words[i]);
    }
    out.sql += ")";
    return true;
  });
}

}  // namespace kvl::fleet
