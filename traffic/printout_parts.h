// The pieces traffic's printouts (the trip letter, the advance receipt)
// build their pages from.
//
// Namespace kvl::traffic.
#pragma once

#include <utility>

#include "runtime/report/report.h"

namespace kvl::traffic {

inline report::Font ArialOf(int size, int weight = 400) {
  report::Font f;
  f.name = "Arial";
  f.size = size;
  f.weight = weight;
  return f;
}

// A control's value that is the same on every row.
inline report::Getter Fixed(report::Value v) {
  return [v = std::move(v)](const void*) { return v; };
}

}  // namespace kvl::traffic
