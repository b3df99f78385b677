// What the workshop's grouped order reports share: the values of an order
// line (group, order, dates, equipment, collaborator), the queue kept in
// order of group number and group key with each order's lines together, the
// order counts per group and in all, the range pieces of their heading and
// the page: company and heading lines, column captions in a box, the group
// heading, the detail, the group footer "Total de" with its order count and
// sums and the report footer "Total de Ordenes de Mantenimiento:".
//
// Namespace kvl::woreports.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/ranges/document_range.h"
#include "runtime/core/queue.h"
#include "runtime/core/types.h"
#include "runtime/report/columns.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"

namespace kvl::woreports {

inline constexpr const char* kOrderRangeWrong = "Rango de ordenes de mantenimiento no procede ...";
inline constexpr const char* kDateRangeWrong = "Rango de fechas no procede ...";
inline constexpr const char* kNothingToPrint = "No hay registros para imprimir ... ";
inline constexpr const char* kUndefined = "NO DEFINIDA";
inline constexpr const char* kUnassigned = "NO ASIGNADO";
inline constexpr const char* kAll = "( 0 = TODOS )";

// The values every printed line of an order carries.
struct OrderLine {
  std::string QAPARAMETRO;    // group key (20); the report breaks its groups on it
  ULONG QPARAMETRO = 0;       // group number; first sort field
  std::string QTXTPARAMETRO;  // group heading (50)
  ULONG QORDEN = 0;
  ULONG QFECHA = 0, QFPROMESA = 0, QFENTREGA = 0;
  std::string QTEQUIPO;     // equipment kind, 10
  std::string QNECONOMICO;  // 10
  ULONG QID_EQUIPO = 0;
  ULONG QNCOLABORADOR = 0;
  std::string QTXTCOLABORADOR;  // 30
  // 1 on the first line of an order within its group: the counts sum it.
  BYTE QNUEVA = 0;
};

namespace detail {
template <class Row>
Row& RowOf(Row& r) {
  return r;
}
template <class Row>
Row& RowOf(std::unique_ptr<Row>& r) {
  return *r;
}
template <class Row>
void HandOver(Queue<Row>& queue, Row& r) {
  queue.Add(std::move(r));
}
template <class Row>
void HandOver(Queue<Row>& queue, std::unique_ptr<Row>& r) {
  queue.Adopt(std::move(r));
}
}  // namespace detail

// The rows (as read, moved out; or, held by pointer, handed over whole) into
// the queue in order of group number, then group key, rows of equal keys in
// the order they were added; then each group's first line of every order
// marked.
template <class Row, class Held>
void Arrange(std::vector<Held>& rows, Queue<Row>& queue) {
  using detail::RowOf;
  // Rows of one group number and key gathered in the order added (few
  // groups, many rows: each row is hashed once instead of compared in a
  // sort); then the groups in order of number and key.
  struct Group {
    ULONG number;
    std::string_view text;
    std::vector<Held*> rows;
  };
  struct Hash {
    std::size_t operator()(const std::pair<ULONG, std::string_view>& k) const {
      return std::hash<std::string_view>()(k.second) * 31 + k.first;
    }
  };
  std::unordered_map<std::pair<ULONG, std::string_view>, std::size_t, Hash> at;
  std::vector<Group> groups;
  Group* last = nullptr;
  for (Held& held : rows) {
    const Row& r = RowOf(held);
    if (last == nullptr || last->number != r.QPARAMETRO || last->text != r.QAPARAMETRO) {
      const auto [it, added] = at.try_emplace({r.QPARAMETRO, r.QAPARAMETRO}, groups.size());
      if (added) groups.push_back({r.QPARAMETRO, r.QAPARAMETRO, {}});
      last = &groups[it->second];
    }
    last->rows.push_back(&held);
  }
  std::vector<Group*> order;
  order.reserve(groups.size());
  for (Group& g : groups) order.push_back(&g);
  std::sort(order.begin(), order.end(), [](const Group* a, const Group* b) {
    if (a->number != b->number) return a->number < b->number;
    return a->text < b->text;
  });
  queue.Free();
  const Row* previous = nullptr;
  for (const Group* g : order)
    for (Held* held : g->rows) {
      Row& r = RowOf(*held);
      r.QNUEVA = previous == nullptr || previous->QAPARAMETRO != r.QAPARAMETRO || previous->QORDEN != r.QORDEN;
      previous = &r;
    }
  // The group keys viewed above live in the rows: they are handed over last.
  for (const Group* g : order)
    for (Held* held : g->rows) detail::HandOver(queue, *held);
}

// A value right-aligned in width positions (N_9, N_6, N_3 pictures).
std::string Padded(ULONG value, std::size_t width);
// The text cut to width characters and clipped.
std::string Cut(std::string_view text, std::size_t width);

// "( dd/mm/yyyy - dd/mm/yyyy )" with "00/00/0000" for an open end, then
// ", de la orden" with the first order (or " Inicial") and " a la orden"
// with the last (or " Final").
std::string RangeText(LONG dateFrom, LONG dateTo, ULONG orderFrom, ULONG orderTo);

// The economic number of the equipment of a kind: a trailer's when the
// kind is not the unit noun.
std::string EconomicNumber(std::string_view kind, ULONG equipment);

// The look-ups of one run, each key asked once.
template <class K, class V>
class Cached {
 public:
  template <class F>
  const V& Get(const K& key, F look) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(key, look()).first;
    return it->second;
  }

 private:
  std::map<K, V> values_;
};

// The page of a grouped order report.
struct Layout {
  std::string name;                       // the report procedure's
  std::vector<std::string> headings;      // the lines under the company
  std::vector<report::Column> captions;   // printed in the heading box
  std::vector<report::Column> sums;       // summed on the group and report footers
  report::Getter groupKey;                // QAPARAMETRO of the row
  report::Getter groupText;               // the group heading and footer text
  report::Getter count;                   // QNUEVA of the row
  bool groupTotals = true;                // false: the group footer prints nothing
  // The footers' captions; countsOrders false: no order counts on them.
  std::string groupCaption = "Total de";
  std::string endCaption = "Total de Ordenes de Mantenimiento:";
  bool countsOrders = true;
  // The group text's width on the group heading and footer.
  report::Units groupHeadingWidth = 5000, groupFooterWidth = 4000;
};

inline constexpr report::Units kWidth = 10000;

// Lays the page out in report and returns the group break; the caller adds
// its order bands and detail inside it.
report::Break& BuildPage(report::ReportEngine& report, const Layout& layout);
// The group footer and the report footer, added after the detail.
void AddFooters(report::ReportEngine& report, report::Break& group, const Layout& layout);
// Sets the run date and time of the page footer.
void StampRun(report::ReportEngine& report);

// Makes data the one its report procedure prints on this thread, for the
// object's life.
template <class Data>
class InUse {
 public:
  explicit InUse(Data& data) : previous_(current) { current = &data; }
  ~InUse() { current = previous_; }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;
  // The data in use on this thread; null when none.
  static Data* Current() { return current; }

 private:
  static inline thread_local Data* current = nullptr;
  Data* previous_;
};

// The run button's checks of the order range, then the date range, each
// refused with its message under the caption, the values left as typed.
inline std::vector<ranges::RangeCheck> OrderAndDateChecks(const char* caption) {
  return {{.of = ranges::RangeCheck::Of::Folios,
           .repair = ranges::Repair::Nothing,
           .message = kOrderRangeWrong,
           .caption = caption},
          {.of = ranges::RangeCheck::Of::Dates,
           .repair = ranges::Repair::Nothing,
           .message = kDateRangeWrong,
           .caption = caption}};
}

// A parameter window's run: the rows filled under the wait cursor, then,
// when there are any, printed by the report procedure (else `nothing`).
template <class Data, class Fill>
void FillAndPrint(ui::Window& w, Data& data, Fill fill, void (*report)(), const char* nothing = kNothingToPrint) {
  if (!ranges::RowsToPrint(w, [&] {
        fill(data);
        return data.QIMPRIME.Records();
      }, nothing))
    return;
  const InUse<Data> printing(data);
  report();
}

}  // namespace kvl::woreports
