/*
 * Holds the one GLO and finds file name slots inside it. A bracketed name is split into array and
 * element and passed on to the two-argument GlobalSlot. The pointer returned points into GLO
 * itself, so a write through it changes the name for the whole process. NounPlural stands apart
 * and does not use GLO.
 */
#include "data/frame/globals.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "runtime/core/text.h"

namespace kvl {

Globals GLO;

FileSlot* GlobalSlot(std::string_view array, int element) {
  auto pick = [element](auto& a) -> FileSlot* {
    // Array counts from 1, so the last valid element equals size(): COM takes 1 to 30.
    if (element < 1 || element > static_cast<int>(a.size())) return nullptr;
    return &a[element];
  };
  if (array == "GEN") return pick(GLO.GEN);
  if (array == "COM") return pick(GLO.COM);
  if (array == "CAR") return pick(GLO.CAR);
  if (array == "PRO") return pick(GLO.PRO);
  if (array == "VEN") return pick(GLO.VEN);
  if (array == "KVL") return pick(GLO.KVL);
  if (array == "ALM") return pick(GLO.ALM);
  if (array == "NOM") return pick(GLO.NOM);
  if (array == "CON") return pick(GLO.CON);
  if (array == "LLAN") return pick(GLO.LLAN);
  if (array == "MAN") return pick(GLO.MAN);
  if (array == "TAX") return pick(GLO.TAX);
  if (array == "CRM") return pick(GLO.CRM);
  if (array == "VORN") return pick(GLO.VORN);
  return nullptr;
}

FileSlot* GlobalSlot(std::string_view slotName) {
  if (slotName.substr(0, 4) != "GLO:") return nullptr;
  const std::size_t open = slotName.find('[');
  const std::size_t close = slotName.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return nullptr;
  int element = 0;
  const auto [end, error] = std::from_chars(slotName.data() + open + 1, slotName.data() + close, element);
  // The number must fill the brackets: "[]", "[1x]" and an overflowing value are refused here,
  // while "[-1]" parses and is refused by pick.
  if (error != std::errc() || end != slotName.data() + close) return nullptr;
  return GlobalSlot(slotName.substr(4, open - 4), element);
}

std::string NounPlural(std::string_view noun) {
  std::string n(text::Clip(noun));
  if (n.empty()) return n;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(n.back())));
  return n + (std::strchr("AEIOU", last) != nullptr ? "s" : "es");
}

}  // namespace kvl
