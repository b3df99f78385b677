#include "maintenance/work_orders/posting.h"

#include <cstdint>
#include <limits>
#include <map>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/stock/stock.h"
#include "maintenance/work_orders/closing.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/error_text.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/articles.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "tables/work_orders.h"

namespace kvl::wopost {

bool Covers(const Range& r, ULONG order, LONG delivered) {
  return order >= r.firstOrder && order <= r.lastOrder && delivered != 0 && delivered >= r.firstDate &&
         delivered <= r.lastDate;
}

bool Short(const Number& quantity, const Stock& stock) { return stock.units < quantity; }

Cost AverageCost(const Number& quantity, const Stock& stock) {
  Cost c;
  if (stock.units == Number()) return c;
  c.unit = Round(stock.value / stock.units, 2);
  c.total = Round(quantity * c.unit, 2);
  return c;
}

namespace {

// The posting type as read inside the run.
struct Type {
  ULONG id = 0;
  std::string nature;
  bool values = false, consecutive = false;
};

// The first record of the maintenance settings: its posting type, 0 when
// there is none.
ULONG SettingsType() {
  FileManager& f = *Access::KVL09000;
  f.ClearBuffer();
  if (f.Set() != Level::Benign || f.TryNext() != Level::Benign) return 0;
  return MCTRL.KVL09004;
}

// The initial units and value of the article's stock records of every
// warehouse but 0 (warehouse 0's the stock query counts).
Stock OtherInitials(const stock::Article& a) {
  Stock s;
  FileManager& f = *Access::KVL05400;
  const RecordCopy saved = f.SaveBuffer();
  f.ClearBuffer();
  EXIS.KVL05401 = a.number;
  EXIS.KVL05401A = a.key;
  if (f.SetAt(KVL05400::FKID_ARTICULO) == Level::Benign)
    while (f.TryNext() == Level::Benign && EXIS.KVL05401 == a.number && text::Clip(EXIS.KVL05401A.View()) == text::Clip(a.key))
      if (EXIS.KVL05402 != 0) {
        s.units = s.units + Number(EXIS.KVL05411);
        s.value = s.value + Number(EXIS.KVL05414);
      }
  f.RestoreBuffer(saved);
  return s;
}

// The article's stock at the date: every stock record's initial, then the
// lines of every warehouse dated on or before it.
Stock StockOn(const stock::Article& a, LONG date) {
  const stock::Held held = stock::StockAt({.article = a, .date = static_cast<ULONG>(date), .everyWarehouse = true});
  const Stock others = OtherInitials(a);
  return {held.units + others.units, held.value + others.value};
}

// One order's posting: each unposted line weighed against the stock at the
// delivery date less what the order's earlier lines of the same article
// took, then the movement with the lines that passed.
struct OrderPosting {
  const Type& type;
  ULONG order = 0;
  LONG delivered = 0;
  std::vector<stock::Line> lines{};
  std::map<stock::Article, Stock> taken{};
  int shortLines = 0;
  Number recosted{};  // what the costing added to the order's parts

  // The part line in RMAN, read again under its lock.
  std::optional<std::string> PostLine() {
    const stock::Article article{RMAN.KVL09903, std::string(RMAN.KVL09903A.View())};
    const Number quantity(RMAN.KVL09904);
    Stock at = StockOn(article, delivered);
    // The earlier lines of this order count as the movement will once written.
    const Stock& before = taken[article];
    const bool entry = stock::IsEntry(type.nature);
    at.units = at.units + (entry ? before.units : -before.units);
    at.value = at.value + (entry ? before.value : -before.value);
    if (Short(quantity, at)) {
      ++shortLines;
      return std::nullopt;
    }
    if (type.values) {
      const Cost c = AverageCost(quantity, at);
      recosted = recosted + Number(c.total) - Number(RMAN.KVL09906);
      RMAN.KVL09905 = c.unit;
      RMAN.KVL09906 = c.total;
    }
    RMAN.KVL09907 = type.id;
    if (Access::KVL09900->TryUpdate() != Level::Benign) return kPartsNotSaved;
    stock::Line l;
    l.article = article;
    l.quantity = RMAN.KVL09904;
    l.unitCost = RMAN.KVL09905;
    l.totalCost = RMAN.KVL09906;
    Stock& t = taken[article];
    t.units = t.units + Number(l.quantity);
    t.value = t.value + Number(l.totalCost);
    lines.push_back(std::move(l));
    return std::nullopt;
  }

  // The order's movement, its stock effect and the type's folio.
  std::optional<std::string> Finish(const std::string& kind, ULONG equipment) {
    if (lines.empty()) return std::nullopt;
    SaveFailure failure;
    ULONG folio = 0;
    if (type.consecutive) {
      const std::optional<ULONG> taken = stock::TakeFolio(type.id, 0, failure);
      if (!taken) return kTypeNotSaved;
      folio = *taken;
    }
    FileManager& headers = *Access::KVL05800;
    headers.ClearBuffer();
    AMMOV.KVL05801 = 0;
    AMMOV.KVL05802 = type.id;
    AMMOV.KVL05803 = folio;
    AMMOV.KVL05804 = static_cast<ULONG>(delivered);
    AMMOV.KVL05805 = 0;
    AMMOV.KVL05806 = "M";
    AMMOV.KVL05807 = order;
    AMMOV.KVL05808 = "MANTENIMIENTO";
    AMMOV.KVL05809 = 0;
    AMMOV.KVL05810 = 1;
    AMMOV.KVL05811 = text::Truncate(kind, 10);
    AMMOV.KVL05812 = equipment;
    if (!stock::InsertMovement(lines, failure)) return kMovementNotSaved;
    if (!stock::ApplyLines(lines, 0, type.nature, 1, failure)) return kPartsNotSaved;
    return std::nullopt;
  }
};

// The positions of the order's part lines not yet posted, in key order.
std::vector<std::int64_t> UnpostedLines(ULONG order) {
  std::vector<std::int64_t> out;
  FileManager& f = *Access::KVL09900;
  f.ClearBuffer();
  RMAN.KVL09901 = order;
  if (f.SetAt(KVL09900::FKID_ORDEN) != Level::Benign) return out;
  while (f.TryNext() == Level::Benign && RMAN.KVL09901 == order)
    if (RMAN.KVL09907 == 0) out.push_back(f.Position());
  return out;
}

struct Order {
  ULONG id = 0;
  LONG delivered = 0;
  std::string kind;
  ULONG equipment = 0;
};

std::vector<Order> OrdersIn(const Range& r) {
  std::vector<Order> out;
  FileManager& f = *Access::KVL09800;
  f.ClearBuffer();
  EMAN.KVL09801 = r.firstOrder;
  if (f.SetAt(KVL09800::PKID_ORDEN) != Level::Benign) return out;
  while (f.TryNext() == Level::Benign && EMAN.KVL09801 <= r.lastOrder)
    if (Covers(r, EMAN.KVL09801, static_cast<LONG>(EMAN.KVL09804)))
      out.push_back({EMAN.KVL09801, static_cast<LONG>(EMAN.KVL09804), std::string(EMAN.KVL09805.View()),
                     EMAN.KVL09806});
  return out;
}

// Posts one order; the run stops at the failure answered.
std::optional<std::string> PostOrder(const Type& type, const Order& o, Outcome& outcome) {
  OrderPosting p{type, o.id, o.delivered};
  FileManager& parts = *Access::KVL09900;
  for (const std::int64_t at : UnpostedLines(o.id)) {
    // Read again under its lock: another station may have posted it since.
    if (parts.TryReget(at) != Level::Benign) continue;
    if (!parts.File().lockCurrent()) {
      if (parts.File().error().code == storage::ErrorCode::NotFound) continue;
      return kPartsNotSaved;
    }
    if (RMAN.KVL09901 != o.id || RMAN.KVL09907 != 0) continue;
    std::optional<std::string> failure;
    if (const auto thrown = ErrorThrownBy([&] { failure = p.PostLine(); })) failure = thrown;
    if (failure) return failure;
  }
  std::optional<std::string> failure;
  if (const auto thrown = ErrorThrownBy([&] { failure = p.Finish(o.kind, o.equipment); })) failure = thrown;
  if (failure) return failure;
  // The amount of an order without a supplier holds its parts at their
  // posted cost, so labour and parts still add up to it.
  if (!p.recosted.IsZero()) {
    if (!FetchForUpdate(KVL09800::PKID_ORDEN, {o.id})) return kOrderNotSaved;
    if (EMAN.KVL09809 == 0 && EMAN.KVL09809A.Clip().empty()) {
      (void)EMAN.KVL09814.Assign(Number(EMAN.KVL09814) + p.recosted);
      if (Access::KVL09800->TryUpdate() != Level::Benign) return kOrderNotSaved;
    }
  }
  outcome.shortLines += p.shortLines;
  outcome.lines += static_cast<int>(p.lines.size());
  if (!p.lines.empty()) ++outcome.orders;
  return std::nullopt;
}

}  // namespace

Outcome Post(const Range& range, const Options& options) {
  Outcome outcome;
  const OpenTables open({Access::KVL09000, Access::KVL05700, Access::KVL05710, Access::KVL05300, Access::KVL05400, Access::KVL05820, Access::KVL05830,
                         Access::KVL05800, Access::KVL05810, Access::KVL09800, Access::KVL09900});
  const ULONG typeId = SettingsType();
  if (typeId == 0 || !Fetch(Access::KVL05710, KVL05700::PKID_TMALMACEN, typeId)) {
    outcome.typeMissing = true;
    outcome.kept = false;
    return outcome;
  }
  Transaction t({Access::KVL09800, Access::KVL05700, Access::KVL05710, Access::KVL05300, Access::KVL05800, Access::KVL05810,
                 Access::KVL05400, Access::KVL09900},
                options.waitSeconds, false);
  if (!t.Begun()) {
    outcome.kept = false;
    outcome.failure = kNotBegun;
    return outcome;
  }
  // An order or a part not read would be posted short, or not at all, in a
  // run that says it is done: nothing is kept then.
  const storage::FailureWatch reads;
  // The type's switches as committed now that the run holds the tables.
  std::optional<std::string> failure;
  Type type;
  type.id = typeId;
  if (!Fetch(Access::KVL05710, KVL05700::PKID_TMALMACEN, typeId)) {
    t.Rollback();
    outcome.typeMissing = true;
    outcome.kept = false;
    return outcome;
  }
  type.nature = std::string(AATMOV.KVL05703.View());
  type.values = AATMOV.KVL05707 != 0;
  type.consecutive = AATMOV.KVL05711 != 0;
  const bool closes = Fetch(KVL05300::PKID_ALMACEN, 0);
  const LONG closedOn = closes ? static_cast<LONG>(ALM.KVL05303) : 0;
  for (const Order& o : OrdersIn(range)) {
    if (closes && o.delivered <= closedOn) {
      outcome.closed.push_back(o.id);
      continue;
    }
    failure = PostOrder(type, o, outcome);
    if (failure) break;
  }
  if (!failure)
    if (const storage::Error* e = reads.first()) failure = kOrdersNotRead + e->text;
  if (failure) {
    t.Rollback();
    outcome.failure = *failure;
  } else if (t.Commit() != Level::Benign) {
    outcome.failure = kMovementNotSaved;
    failure = outcome.failure;
  }
  if (failure) {
    outcome.kept = false;
    outcome.orders = outcome.lines = outcome.shortLines = 0;
    outcome.closed.clear();
  }
  return outcome;
}

bool Report(const Outcome& outcome) {
  if (outcome.typeMissing) {
    ui::MESSAGE(kNoType, kNotice, ui::MessageIcon::Exclamation);
    return false;
  }
  for (std::size_t i = 0; i < outcome.closed.size(); ++i)
    ui::MESSAGE(kClosed, kNotice, ui::MessageIcon::Exclamation);
  if (!outcome.kept) {
    ui::MESSAGE(std::string(text::Clip(outcome.failure)) + "|" + kNothingPosted, kNoticePlain,
                ui::MessageIcon::Exclamation);
    return false;
  }
  if (outcome.shortLines != 0) ui::MESSAGE(kShort, kNoticePlain, ui::MessageIcon::Exclamation);
  return true;
}

}  // namespace kvl::wopost

namespace kvl {

void AfectaOrdenes(double firstOrder, double lastOrder, LONG firstDate, LONG lastDate) {
  const auto whole = [](double v) -> ULONG {
    if (!(v > 0)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<ULONG>::max())) return std::numeric_limits<ULONG>::max();
    return static_cast<ULONG>(v);
  };
  wopost::Report(wopost::Post({whole(firstOrder), whole(lastOrder), firstDate, lastDate}));
}

namespace {
const ui::FunctionRegistration<void(double, double, LONG, LONG)> registration("AfectaOrdenes", AfectaOrdenes);
// The closing of an order posts its parts once its closing step committed.
const bool closingPosts = [] {
  workorders::SetOrderPosting([](ULONG firstOrder, ULONG lastOrder, ULONG firstDate, ULONG lastDate) {
    AfectaOrdenes(firstOrder, lastOrder, static_cast<LONG>(firstDate), static_cast<LONG>(lastDate));
  });
  return true;
}();
}  // namespace

}  // namespace kvl
