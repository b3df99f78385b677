// What the tyre reports read of a tyre: the register row, its mountings in
// the order recorded and its service-order lines with their orders. Each
// is copied out of the record buffers, so the look-ups a report makes
// afterwards disturb nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/text.h"
#include "runtime/core/types.h"

namespace kvl {
class FileManager;
}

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
// The tyres of the range by id, walked in pages: each page and what each()
// reads of the tables given share one read lock (each() only reads and
// shows nothing).
void EachTyre(ULONG from, ULONG to, const std::vector<FileManager*>& together,
              const std::function<void(const TyreRow&)>& each);
std::vector<MountingRow> MountingsOf(ULONG tyre);
std::vector<LineRow> LinesOf(ULONG tyre);

// The mountings and service lines of each tyre of a walk by id, read in
// pages alongside it: tyres are asked in ascending order, each at most
// once, and may be passed over. The same rows as MountingsOf and LinesOf,
// but for the mountings' dismounting reason (left blank) and, unless asked
// for, their place.
class TyreReads {
 public:
  enum class Mountings { WithPlace, WithoutPlace };
  explicit TyreReads(Mountings mountings = Mountings::WithPlace);
  ~TyreReads();
  TyreReads(const TyreReads&) = delete;
  TyreReads& operator=(const TyreReads&) = delete;
  std::vector<MountingRow> MountingsOf(ULONG tyre);
  std::vector<LineRow> LinesOf(ULONG tyre);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Catalog texts looked up once per run, clipped: a report's run changes no
// catalog, so each key's text is read the first time it is asked.
class Texts {
 public:
  // BuscaDescripcion's text.
  const std::string& Description(ULONG key, const std::string& label);
  // BuscaLlantas' text.
  const std::string& Tyres(ULONG key, const std::string& label);

 private:
  std::map<std::pair<std::string, ULONG>, std::string> descriptions_, tyres_;
};
// The service type's description, "Mantenimiento" when there is none.
std::string ServiceTypeText(ULONG type);
// The noun in use for a stored kind word; another text as it stands.
std::string ShownKind(const std::string& kind);
// At most n characters.
std::string Cut(std::string_view s, std::size_t n);
// A text without its trailing blanks.
using text::Clipped;

}  // namespace kvl::tyrereports
