/*
 * Sorts a stored kind text into unit or trailer by comparing it with four words per kind, then
 * turns the result into the configured noun for display or the fixed word for storage. ShownKind,
 * StoredKind and the bindings go through KindOfEquipment, which keeps one EquipmentKinds per
 * thread and rebuilds it when a noun changes. KindFilter puts the same words from WordsOfKind into
 * a query, so a word added there reaches both paths.
 */
#include "common/fleet/equipment_kind.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "runtime/core/text.h"

namespace kvl::fleet {

EquipmentKind KindOfEquipment(std::string_view stored) {
  // The words of each kind follow the unit and trailer nouns in use alone:
  // taken again only when one of those has changed (a list asks row by row).
  struct Kept {
    std::string unit, trailer;
    std::optional<EquipmentKinds> kinds;
  };
  thread_local Kept kept;
  const std::string_view unit = GLO.NOMBRES[1].View(), trailer = GLO.NOMBRES[2].View();
  if (!kept.kinds || kept.unit != unit || kept.trailer != trailer) {
    // Built before the nouns are noted: if building throws, the optional stays empty and the next
    // call tries again.
    kept.kinds.emplace();
    kept.unit.assign(unit);
    kept.trailer.assign(trailer);
  }
  return kept.kinds->Of(stored);
}

EquipmentKinds::EquipmentKinds()
    : unit_(WordsOfKind(EquipmentKind::Unit)), trailer_(WordsOfKind(EquipmentKind::Trailer)) {}

EquipmentKind EquipmentKinds::Of(std::string_view stored) const {
  const std::string_view text = text::Clip(stored);
  // Leaves before the comparison, since a blank noun would put an empty word in the list and a
  // blank text would match it.
  if (text.empty()) return EquipmentKind::None;
  // Unit words are tried first, so a text that both lists hold reads as Unit.
  for (const auto& [kind, words] : {std::pair{EquipmentKind::Unit, &unit_}, std::pair{EquipmentKind::Trailer, &trailer_}})
    for (const std::string& word : *words)
      if (text::CompareFolded(text, word) == 0) return kind;
  return EquipmentKind::None;
}

std::vector<std::string> WordsOfKind(EquipmentKind kind) {
  if (kind == EquipmentKind::None) return {};
  const bool unit = kind == EquipmentKind::Unit;
  const std::string noun = Noun(unit ? 1 : 2);
  return {noun, NounPlural(noun), unit ? "Unidad" : "Remolque", unit ? "Unidades" : "Remolques"};
}

std::shared_ptr<SqlFilter> KindFilter(const FieldRef& field, EquipmentKind kind) {
  // The words are taken when the filter is made; a noun changed later does not reach it.
  return std::make_shared<SqlFilter>([field, words = WordsOfKind(kind)](const ViewColumns& columns, SqlCondition& out) {
    const auto column = columns.Column(field);
    if (!column || words.empty()) return false;
    out.sql = *column + " IN (";
    for (std::size_t i = 0; i < words.size(); ++i) {
      // One placeholder and one value per word, in the same order: four words give four operands
      // parted by commas.
      out.sql += (i ? ", " : "") + columns.Dialect().foldedOperand("?");
      out.values.push_back(words[i]);
    }
    out.sql += ")";
    return true;
  });
}

std::string_view StoredWord(EquipmentKind kind) {
  switch (kind) {
    case EquipmentKind::Unit: return "Unidad";
    case EquipmentKind::Trailer: return "Remolque";
    case EquipmentKind::None: break;
  }
  return {};
}

std::string ShownKind(std::string_view stored) {
  const EquipmentKind kind = KindOfEquipment(stored);
  if (kind == EquipmentKind::None) return std::string(text::Clip(stored));
  return Noun(kind == EquipmentKind::Unit ? 1 : 2);
}

std::string StoredKind(std::string_view shown) {
  const EquipmentKind kind = KindOfEquipment(shown);
  if (kind == EquipmentKind::None) return std::string(text::Clip(shown));
  return std::string(StoredWord(kind));
}

ui::Binding KindShownAsNoun(ui::Binding stored) {
  // With the unit noun "Tractor", a stored "Unidades" shows as "Tractor", and storing that text
  // writes "Unidad".
  return {[show = stored.show](const std::string& picture) { return ShownKind(show(picture)); },
          [store = stored.store](const std::string& text, const std::string& picture) {
            return store(StoredKind(text), picture);
          }};
}

FieldVar KindShownAsNoun(const FieldVar& stored) {
  return stored.Through([](ui::Binding b) { return KindShownAsNoun(std::move(b)); });
}

}  // namespace kvl::fleet
