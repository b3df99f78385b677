// What the tyre reports read of a tyre: the register row, its mountings in
// the order recorded and its service-order lines with their orders. Each
// is copied out of the record buffers, so the look-ups a report makes
// afterwards disturb nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/core/types.h"

namespace kvl::tyrereports {

struct TyreRow {
  ULONG id = 0;
  std::string economic;
  ULONG brand = 0, model = 0, size = 0, tread = 0;
  ULONG minDepth = 0, purchased = 0, lastDepth = 0, writtenOff = 0, reason = 0;
  ULONG supplier = 0;
  std::string supplierKey;
  Number cost{0};
};

struct MountingRow {
  std::string kind;  // without trailing blanks
  ULONG equipment = 0;
  ULONG mounted = 0, dismounted = 0;
  std::string place;   // axle, side and position joined by single blanks
  std::string reason;  // of the dismounting
};

struct LineRow {
  ULONG order = 0;
  ULONG depth = 0;  // when sent
  ULONG delivered = 0, receipt = 0;
  Number cost{0};
  bool orderFound = false;  // the fields below are the order's
  ULONG operated = 0, orderDelivered = 0, serviceType = 0, collaborator = 0, supplier = 0;
  std::string supplierKey;
  // Neither delivered nor received, of an order that exists.
  bool Pending() const { return orderFound && delivered == 0 && receipt == 0; }
};

// The tyres from `from` (0: the first) up to `to` (0: the last), by id.
std::vector<TyreRow> TyresInRange(ULONG from, ULONG to);
// The tyre's id in the catalog of a grouping order; 0 for another order.
ULONG GroupOf(const TyreRow& t, const std::string& order);
std::vector<MountingRow> MountingsOf(ULONG tyre);
std::vector<LineRow> LinesOf(ULONG tyre);
// The service type's description, "Mantenimiento" when there is none.
std::string ServiceTypeText(ULONG type);
// The noun in use for a stored kind word; another text as it stands.
std::string ShownKind(const std::string& kind);
// At most n bytes, never splitting a character.
std::string Cut(std::string_view s, std::size_t n);
// A text without its trailing blanks.
using text::Clipped;

}  // namespace kvl::tyrereports
