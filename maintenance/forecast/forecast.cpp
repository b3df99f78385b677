// The forecast's run: the due tasks of the units and trailers in service,
// the status filter by the open work orders, and the parts of the due
// tasks summed per supplier and article against the stock.
#include "maintenance/forecast/forecast.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "common/articles/articles.h"
#include "common/fleet/equipment_kind.h"
#include "common/nouns/nouns.h"
#include "data/frame/globals.h"
#include "maintenance/plans/plans.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/drivers_routes.h"
#include "tables/maintenance_plans.h"
#include "tables/stock.h"
#include "tables/suppliers.h"
#include "tables/units.h"
#include "tables/work_orders.h"

namespace kvl::forecast {

// The comparison is strict and done in signed 64 bits, so a difference below zero does not wrap.
// With period 100 and anticipation 10, since 91 gives -9 > -10 and is due, while since 90 gives
// -10 > -10 and is not. Anticipation -5 delays the task until since is 106.
bool Due(std::int64_t since, ULONG period, LONG anticipation) {
  return period != 0 && since - static_cast<std::int64_t>(period) > -static_cast<std::int64_t>(anticipation);
}

// A last value of 0 counts as no distance rather than as the whole reference: 45000 against 44900
// gives 100, against 0 gives 0. Due may still accept that 0 when the anticipation exceeds the
// period. A last value beyond the reference gives a negative distance.
std::int64_t Since(std::int64_t reference, ULONG last) {
  return last == 0 ? 0 : reference - static_cast<std::int64_t>(last);
}

namespace {

std::string Cut(std::string_view text, std::size_t width) {
  return std::string(text::Clip(text::Truncate(text, width)));
}

// Pads but never cuts: 5 in width 4 gets three blanks before it, 12345 stays whole.
std::string RightAligned(std::int64_t value, std::size_t width) {
  std::string s = std::to_string(value);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// The periods and notices a due test needs, of every task.
struct Task {
  ULONG days = 0, kilometres = 0, noticeDays = 0, noticeKilometres = 0;
};
struct Plan {
  std::string kind;
  ULONG days = 0, kilometres = 0;
  std::vector<ULONG> tasks;
};
struct Part {
  ULONG number = 0;
  std::string key;
  Decimal<11, 3> quantity{};
};

// The small catalogs read once per run.
struct Catalogs {
  std::unordered_map<ULONG, Task> tasks;
  std::unordered_map<ULONG, Plan> plans;

  void Read() {
    FileManager& t = *Access::KVL09100;
    t.ClearBuffer();
    if (t.Set(&KVL09100::PKID_TAREA) == Level::Benign)
      while (t.TryNext() == Level::Benign)
        tasks[TMTO.KVL09101] = {TMTO.KVL09105, TMTO.KVL09106, TMTO.KVL09112, TMTO.KVL09113};
    FileManager& p = *Access::KVL09400;
    p.ClearBuffer();
    if (p.Set(&KVL09400::PKID_PLAN) == Level::Benign)
      while (p.TryNext() == Level::Benign)
        plans[PMTO.KVL09401] = {std::string(text::Clip(PMTO.KVL09403.View())), PMTO.KVL09405, PMTO.KVL09406, {}};
    // Has to come after the plans are read, because each line is attached to a plan already in the
    // map; a line whose plan is not there is dropped.
    FileManager& pt = *Access::KVL09410;
    pt.ClearBuffer();
    if (pt.Set(&KVL09410::FKID_PLAN) == Level::Benign)
      while (pt.TryNext() == Level::Benign) {
        const auto plan = plans.find(TPMTO.KVL09422);
        if (plan != plans.end()) plan->second.tasks.push_back(TPMTO.KVL09423);
      }
  }
};

// Walks the equipment and appends due tasks to QTAREAS. It keeps references to the selection, the
// catalogs and the data, so all three must outlive it.
class DueFinder {
 public:
  DueFinder(const Selection& s, const Catalogs& c, Data& d) : s_(s), c_(c), d_(d) {}

  bool InRange(ULONG task) const { return task >= s_.taskFrom && (s_.taskTo == 0 || task <= s_.taskTo); }

  // A task due both through a plan and through its own last service is listed once per equipment.
  // Another unit with the same task gets its own entry, because Equipment empties seen_ first;
  // SumParts relies on that to count the parts for each.
  void Add(ULONG task, const std::string& kind, ULONG equipment) {
    if (!seen_.insert(task).second) return;
    d_.QTAREAS.push_back({task, kind, equipment});
  }

  // One piece of equipment: its plans, then its tasks' last services.
  void Equipment(bool units, ULONG id, LONG date, std::int64_t reading) {
    seen_.clear();
    const std::string kind(fleet::StoredWord(units ? fleet::EquipmentKind::Unit : fleet::EquipmentKind::Trailer));
    ReadEqual(*Access::KVL09420, KVL09420::FKID_EQUIPO, 1, [&] { PMEPO.KVL09422 = id; }, [&] {
      const auto plan = c_.plans.find(PMEPO.KVL09421);
      // Associations are read by equipment id alone, and a unit and a trailer may both have id 12.
      // The plan's kind tells whose association this is.
      if (plan == c_.plans.end() || maintenance::IsUnitKind(plan->second.kind) != units) return true;
      if (PMEPO.KVL09423 == 0 && PMEPO.KVL09424 == 0) return true;
      // One measure past its limit makes the whole plan due, so its tasks in range are added
      // whatever their own periods say. Kilometres count for units alone.
      const bool due = Due(Since(date, PMEPO.KVL09423), plan->second.days, s_.days) ||
                       (units && Due(Since(reading, PMEPO.KVL09424), plan->second.kilometres, s_.kilometres));
      if (due)
        for (const ULONG task : plan->second.tasks)
          if (InRange(task)) Add(task, kind, id);
      return true;
    });
    const auto service = [&](ULONG task, ULONG lastDate, ULONG lastKilometres) {
      if (!InRange(task)) return;
      const auto t = c_.tasks.find(task);
      if (t == c_.tasks.end()) return;
      // Without a recorded service there is nothing to measure from. A unit needs a date or
      // kilometres, a trailer a date.
      if (units ? lastDate == 0 && lastKilometres == 0 : lastDate == 0) return;
      const Task& k = t->second;
      // The task's own notice acts as a switch here: at 0 the measure is ignored, but any other
      // value gives way to the anticipation of the selection. A plan has no such switch.
      const bool byDays = k.days != 0 && k.noticeDays != 0 && Due(Since(date, lastDate), k.days, s_.days);
      const bool byKilometres = units && k.kilometres != 0 && k.noticeKilometres != 0 &&
                                Due(Since(reading, lastKilometres), k.kilometres, s_.kilometres);
      if (byDays || byKilometres) Add(task, kind, id);
    };
    if (units)
      ReadEqual(*Access::KVL09110, KVL09110::FKID_UNIDAD, 1, [&] { TMUNI.KVL09112 = id; }, [&] {
        service(TMUNI.KVL09111, TMUNI.KVL09113, TMUNI.KVL09114);
        return true;
      });
    else
      ReadEqual(*Access::KVL09120, KVL09120::FKID_REMOLQUE, 1, [&] { TMREM.KVL09112 = id; }, [&] {
        service(TMREM.KVL09111, TMREM.KVL09113, 0);
        return true;
      });
  }

  void Units() {
    FileManager& f = *Access::KVL03210;
    const auto take = [&] {
      // Applies to a unit asked for by id as well as to the full scan, so a chosen unit with this
      // field set yields no tasks.
      if (UNI.KVL03232 != 0) return;
      Equipment(true, UNI.KVL03211, GLO.KVLFECHA, UNI.KVL03238);
    };
    if (s_.equipment != 0) {
      if (Fetch(KVL03210::PKID_UNIDAD, s_.equipment)) take();
      return;
    }
    f.ClearBuffer();
    if (f.Set(&KVL03210::PKID_UNIDAD) == Level::Benign)
      while (f.TryNext() == Level::Benign) take();
  }

  void Trailers() {
    FileManager& f = *Access::KVL03310;
    const auto take = [&] {
      if (REM.KVL03324 != 0) return;
      // The reading is passed as 0 because Equipment tests no kilometres for trailers.
      Equipment(false, REM.KVL03311, GLO.KVLFECHA, 0);
    };
    if (s_.equipment != 0) {
      if (Fetch(KVL03310::PKID_REMOLQUE, s_.equipment)) take();
      return;
    }
    f.ClearBuffer();
    if (f.Set(&KVL03310::PKID_REMOLQUE) == Level::Benign)
      while (f.TryNext() == Level::Benign) take();
  }

 private:
  const Selection& s_;
  const Catalogs& c_;
  Data& d_;
  std::unordered_set<ULONG> seen_;  // the tasks listed for the equipment being read
};

// The tasks named by the open work orders of one piece of equipment.
std::unordered_set<ULONG> Programmed(const std::string& kind, ULONG equipment) {
  std::vector<ULONG> orders;
  ReadEqual(*Access::KVL09800, KVL09800::FKID_EQUIPO, 1, [&] { EMAN.KVL09806 = equipment; }, [&] {
    // The key holds the equipment id without its kind, so orders of a trailer with the same number
    // must be left out here. Both words go through KindOfEquipment to compare kinds rather than
    // spellings.
    if (EMAN.KVL09804 == 0 && fleet::KindOfEquipment(EMAN.KVL09805.View()) == fleet::KindOfEquipment(kind))
      orders.push_back(EMAN.KVL09801);
    return true;
  });
  std::unordered_set<ULONG> tasks;
  for (const ULONG order : orders)
    ReadEqual(*Access::KVL09910, KVL09910::FKID_ORDEN, 1, [&] { TMAN.KVL09911 = order; }, [&] {
      tasks.insert(TMAN.KVL09912);
      return true;
    });
  return tasks;
}

void FilterByStatus(const Selection& s, Data& d) {
  const std::string status(text::Clip(s.status));
  // "Todas", or a status not known here, leaves the due tasks as found.
  if (status != "Programadas" && status != "Pendientes") return;
  const bool keepProgrammed = status == "Programadas";
  // Open orders are read once per kind and equipment, however many due tasks that equipment has.
  std::map<std::pair<std::string, ULONG>, std::unordered_set<ULONG>> programmed;
  std::erase_if(d.QTAREAS, [&](const DueTask& t) {
    auto at = programmed.find({t.kind, t.equipment});
    if (at == programmed.end()) at = programmed.emplace(std::pair{t.kind, t.equipment}, Programmed(t.kind, t.equipment)).first;
    // Erases on a mismatch: under "Pendientes" a task found in an open order gives true != false
    // and goes, while under "Programadas" it stays.
    return at->second.contains(t.task) != keepProgrammed;
  });
}

// An article as the forecast prints it, read once.
struct Article {
  LONG supplierNumber = 0;
  std::string supplierKey, description;
  Decimal<11, 2> cost{};
  Decimal<14, 3> stock{};
};

std::optional<Article> ReadArticle(ULONG number, const std::string& key) {
  if (!Fetch(KVL05100::PKID_ARTICULO, number, key)) return std::nullopt;
  Article a;
  a.supplierNumber = static_cast<LONG>(ART.KVL05120);
  a.supplierKey = std::string(text::Clip(ART.KVL05120A.View()));
  a.description = Cut(ART.KVL05103.View(), 50);
  a.cost = ART.KVL05119;
  // ReadStockSummary is handed no article, so keep it after the Fetch that puts this one in the
  // buffer.
  a.stock = ReadStockSummary().finalUnits;
  return a;
}

// Turns due tasks into one row per supplier and article. Parts are cached by task and articles by
// number and key, including articles not found, so a repeated task costs no further reads.
void SumParts(const Selection& s, Data& d) {
  std::unordered_map<ULONG, std::vector<Part>> parts;
  std::map<std::pair<ULONG, std::string>, std::optional<Article>> articles;
  using Key = std::tuple<LONG, std::string, LONG, std::string>;
  // The key order is the print order: supplier number, supplier key, article number, article key.
  std::map<Key, Row> rows;
  const std::string chosenKey(text::Clip(s.supplierKey));
  for (const DueTask& t : d.QTAREAS) {
    auto lines = parts.find(t.task);
    if (lines == parts.end()) {
      lines = parts.emplace(t.task, std::vector<Part>{}).first;
      ReadEqual(*Access::KVL09130, KVL09130::FKID_TAREA, 1, [&] { TREF.KVL09131 = t.task; }, [&] {
        lines->second.push_back({TREF.KVL09132, std::string(text::Clip(TREF.KVL09132A.View())), TREF.KVL09133});
        return true;
      });
    }
    for (const Part& p : lines->second) {
      auto found = articles.find({p.number, p.key});
      if (found == articles.end()) found = articles.emplace(std::pair{p.number, p.key}, ReadArticle(p.number, p.key)).first;
      if (!found->second) continue;
      const Article& a = *found->second;
      if (s.supplierNumber != 0 && s.supplierNumber != a.supplierNumber) continue;
      if (!chosenKey.empty() && chosenKey != a.supplierKey) continue;
      const Key key{a.supplierNumber, a.supplierKey, static_cast<LONG>(p.number), p.key};
      auto row = rows.find(key);
      if (row == rows.end()) {
        Row r;
        r.QNPROVEE = a.supplierNumber;
        r.QAPROVEE = a.supplierKey;
        r.QPROVEE = a.supplierNumber != 0 ? std::to_string(a.supplierNumber) : a.supplierKey;
        // The supplier is looked up when its row is first made; one that is not found still
        // prints, under kUndefined.
        r.QNOMBRE = Fetch(KVL00400::PKID_PROVEEDOR, a.supplierNumber, a.supplierKey) ? Cut(PRO.KVL00402.View(), 50)
                                                                                      : std::string(kUndefined);
        r.QNREFACCION = static_cast<LONG>(p.number);
        r.QAREFACCION = p.key;
        r.QDESCRIP = a.description;
        r.QCOSTO = a.cost;
        r.QEXIST = a.stock;
        row = rows.emplace(key, std::move(r)).first;
      }
      Row& r = row->second;
      r.QCANTIDAD += p.quantity;
      // Difference and total are worked out anew from the running quantity, so the last pass
      // leaves the final figures and rounding does not pile up. A task needing 2 parts, due on 3
      // units, gives 6; with stock 4 and cost 10.50 the difference is -2 and the total 63.00.
      r.QDIFER = Number(r.QEXIST) - Number(r.QCANTIDAD);
      r.QTOTAL = Round(Number(r.QCANTIDAD) * Number(r.QCOSTO), 2);
    }
  }
  for (auto& [key, row] : rows) d.QIMPRIME.Add(row);
}

}  // namespace

void FillHeading(const Selection& s, Data& d) {
  d.ENCAB[0] = "Pronóstico de Compras de Refacciones ordenado por proveedor, (" + std::string(text::Clip(s.status)) + ")";
  // An end of 0 is written as a word: from 3 to 0 reads as task 3 to "Final", and from 0 starts at
  // "Inicial".
  d.ENCAB[1] = "( Días de Anticipación: " + RightAligned(s.days, 4) + " ), de la Tarea" +
               (s.taskFrom != 0 ? " " + RightAligned(s.taskFrom, 3) : std::string(" Inicial")) + " a la Tarea" +
               (s.taskTo != 0 ? " " + RightAligned(s.taskTo, 3) : std::string(" Final"));
  std::string third;
  const std::string supplier(text::Clip(s.supplierName));
  const bool chosenSupplier = s.supplierNumber != 0 || !text::Clip(s.supplierKey).empty();
  if (chosenSupplier) third = "Del proveedor " + supplier;
  // The capital depends on whether the supplier already opened the line; with neither chosen the
  // third line is empty.
  if (s.equipment != 0) third += third.empty() ? "De " + s.equipmentText : ", de " + s.equipmentText;
  d.ENCAB[2] = third;
}

void FindDue(const Selection& s, Data& d) {
  d.QTAREAS.clear();
  Catalogs catalogs;
  catalogs.Read();
  DueFinder finder(s, catalogs, d);
  const fleet::EquipmentKind kind = fleet::KindOfEquipment(s.kind);
  if (kind != fleet::EquipmentKind::Trailer) finder.Units();
  if (kind != fleet::EquipmentKind::Unit) finder.Trailers();
  FilterByStatus(s, d);
}

// The data may hold an earlier run, so the queue is freed here and the due tasks are cleared in
// FindDue. SumParts reads those tasks and has to come last.
void Fill(const Selection& s, Data& d) {
  d.QIMPRIME.Free();
  FillHeading(s, d);
  FindDue(s, d);
  SumParts(s, d);
}

}  // namespace kvl::forecast
