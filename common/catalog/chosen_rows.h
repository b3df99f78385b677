// Chosen-row tabs of the lists held to a row of a noun's catalog.
//
// Namespace kvl::catalog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/catalog/catalog.h"

namespace kvl::catalog {

// Held, until a row is picked, to the row its table's buffer holds: button
// "Selecciona " + noun, tip "Busca " + noun (the noun may be a noun mark,
// "{Unidad}").
inline ChosenRow ChosenFromBuffer(const std::string& noun, std::string picker, FieldRef description,
                                  std::vector<std::pair<storage::FieldName, FieldRef>> links, std::string title) {
  ChosenRow r{"Selecciona " + noun, std::move(picker), description, std::move(links), std::move(title)};
  r.tip = "Busca " + noun;
  r.fromBuffer = true;
  return r;
}

}  // namespace kvl::catalog
