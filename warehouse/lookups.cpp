#include "warehouse/lookups.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/services/lookup_support.h"
#include "runtime/abc/windows/window_manager.h"
#include "tables/articles.h"

namespace kvl {

namespace {

constexpr std::size_t kDescriptionWidth = 40;

// The type of that description (as a 30-character field) in its buffer.
bool FetchType(std::string_view description) {
  Access::KVL05200->ClearBuffer();
  ATCLA.KVL05202 = description;
  return Access::KVL05200->Fetch(KVL05200::AKDESCRIPCION) == Level::Benign;
}

// The value of the type in the buffer; a number that is no key reads nothing.
bool FetchValue(double value) {
  Access::KVL05210->ClearBuffer();
  std::int64_t whole = 0;
  if (!lookup::WholeKey(value, std::numeric_limits<ULONG>::max(), whole)) return false;
  AMCLA.KVL05211 = ATCLA.KVL05201;
  AMCLA.KVL05212 = static_cast<ULONG>(whole);
  return Access::KVL05210->Fetch(KVL05210::PKMCLASIFICADOR) == Level::Benign;
}

}  // namespace

double ValidaClasificadorAlmacen(double value, std::string_view type) {
  const double whole = std::isfinite(value) ? std::trunc(value) : 0;
  if (!FetchType(type)) return whole;
  if (FetchValue(whole)) return whole;
  const ULONG wanted = ATCLA.KVL05201;
  if (!OpenPicker("BrowseKVL05200")) return 0;
  // The list offers the values of every type; the number of another type's
  // value would name a different value of this one.
  if (AMCLA.KVL05211 != wanted) return 0;
  return AMCLA.KVL05212;
}

std::string BuscaClasificadorAlmacen(double value, std::string_view type) {
  if (!FetchType(type) || !FetchValue(std::isfinite(value) ? std::trunc(value) : 0))
    return lookup::Fit("", kDescriptionWidth);
  return lookup::Fit(AMCLA.KVL05213.View(), kDescriptionWidth);
}

}  // namespace kvl
