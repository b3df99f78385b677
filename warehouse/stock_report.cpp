#include "warehouse/stock_report.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "common/services/lookup.h"
#include "common/stock/movement_lines.h"
#include "common/stock/stock.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/lookups.h"
#include "warehouse/reports/selection.h"

namespace kvl::existencias {

namespace {

using text::Clipped;

std::string Cut(std::string_view s, std::size_t n) { return std::string(text::Truncate(s, n)); }

bool Grouped(const Selection& s) { return s.order != kNumeric && s.order != kAlphabetic; }

// The article shown in the second heading, unset as `unset`.
std::string ArticleNamed(const Selection& s, ULONG number, const std::string& key, const char* unset) {
  if (s.numeric) return number != 0 ? std::to_string(number) : unset;
  return text::Clip(key).empty() ? unset : Clipped(key);
}

struct Stock {
  Number units{0}, value{0};
};

// What one run reads once and keeps: the stock records and lines through
// one reader each, the descriptions of units and classifier values by key.
struct Run {
  explicit Run(const Selection& s) : s(s) {
    if (s.recompute) lineReader.OnlyDated(0, std::max<LONG>(s.cutOff, 0));
  }

  // The article's stock: its warehouse-0 record, else the sum of its
  // records; recomputed, their initial figures and the lines up to the
  // cut-off.
  Stock StockOf(const stock::Article& a) {
    const whreports::Records r = stockReader.Read(a);
    if (!s.recompute) return r.hasZero ? Stock{r.zeroUnits, r.zeroValue} : Stock{r.units, r.value};
    Stock held = r.hasZero ? Stock{r.zeroInitialUnits, r.zeroInitialValue} : Stock{r.initialUnits, r.initialValue};
    lineReader.Read(a, [&](const stock::ArticleLine& l) {
      if (!l.found) return;
      const bool entry = stock::IsEntry(l.nature);
      held.units = entry ? held.units + Number(l.quantity) : held.units - Number(l.quantity);
      held.value = entry ? held.value + Number(l.total) : held.value - Number(l.total);
    });
    return held;
  }

  const std::string& UnitName(ULONG key) { return units.Of(desc::KVL00900, key); }

  const std::string& ValueName(ULONG key) {
    auto [at, fresh] = values.try_emplace(key);
    if (fresh) at->second = BuscaClasificadorAlmacen(key, s.order);
    return at->second;
  }

  // The article's group: key and text; false when the parameter leaves it out.
  bool GroupOf(ULONG& key, std::string& text) {
    key = 0;
    text.clear();
    if (!Grouped(s)) return true;
    if (s.order == kUnits) {
      key = ART.KVL05106;
      if (s.parameter != 0 && key != s.parameter) return false;
      text = key == 0 ? kUndefined : Clipped(UnitName(key));
      return true;
    }
    if (type) {
      const bool has = Fetch(KVL05140::PKCLASIFICADOR, ART.KVL05101, Clipped(ART.KVL05101A.View()), *type);
      if (!has && s.parameter != 0) return false;
      if (has) {
        if (s.parameter != 0 && ACLA.KVL05143 != s.parameter) return false;
        key = ACLA.KVL05143;
      }
    }
    text = key == 0 ? kUndefined : Clipped(ValueName(key));
    return true;
  }

  // The classifier type of a grouped order by description, read once a run.
  void FindType() {
    if (!Grouped(s) || s.order == kUnits) return;
    Access::KVL05200->ClearBuffer();
    ATCLA.KVL05202 = s.order;
    if (Access::KVL05200->Fetch(KVL05200::AKDESCRIPCION) == Level::Benign) type = ATCLA.KVL05201;
  }

  const Selection& s;
  whreports::StockReader stockReader;
  // Of the lines only the quantity and total, of the headers the date (the
  // cut-off is left to the statement).
  static constexpr storage::FieldId kUses[] = {KVL05810::F::KVL05814, KVL05810::F::KVL05816, KVL05800::F::KVL05804};
  stock::LineReader lineReader{kUses};
  std::optional<ULONG> type;
  KeptDescriptions units;
  std::unordered_map<ULONG, std::string> values;
};

}  // namespace

std::vector<std::string> Orders() {
  std::vector<std::string> orders = {kNumeric, kAlphabetic, kUnits};
  FileManager& types = *Access::KVL05200;
  OpenTables open({&types});
  const RecordCopy kept = types.SaveBuffer();
  // Every type, however many: the list is not cut to a fixed length.
  if (types.SetAt(KVL05200::AKDESCRIPCION) == Level::Benign)
    while (types.TryNext() == Level::Benign) orders.push_back(Clipped(ATCLA.KVL05202.View()));
  types.RestoreBuffer(kept);
  return orders;
}

std::string Heading1(const Selection& s) {
  std::string h = s.order == kNumeric      ? "Reporte de Existencias en orden Numérico"
                  : s.order == kAlphabetic ? "Reporte de Existencias en orden Alfabético"
                                           : "Reporte de Existencias Ordenado por " + Clipped(s.order);
  return h + ", (" + Clipped(s.type) + ")";
}

std::string Heading2(const Selection& s) {
  std::string h = "De la Refacción " + ArticleNamed(s, s.from, s.fromKey, "Inicial") + " a la Refacción " +
                  ArticleNamed(s, s.to, s.toKey, "Final");
  if (s.recompute) h = Clipped(h) + ", (al " + Format(s.cutOff, "@d06") + ") ";
  return Clipped(h) + (s.zeros ? ", Refacciones sin existencia." : ".");
}

std::size_t Fill(const Selection& s, Data& data) {
  data.QEXISTENCIA.Free();
  // Whole: the widest keys, the cut-off and the closing words run past 100
  // characters.
  data.ENCAB = Heading1(s);
  data.ENCAB2 = Heading2(s);
  data.order = Cut(s.order, 20);
  data.type = Cut(s.type, 20);
  const bool grouped = Grouped(s);
  std::vector<Row> rows;
  FileManager& articles = *Access::KVL05100;
  // Held open for the whole run: each article's reads would open them again.
  const std::vector<FileManager*> lookups = {&*Access::KVL05140, &*Access::KVL05200, &*Access::KVL05210,
                                             &*Access::KVL00900, &*Access::KVL05400, &*Access::KVL05830,
                                             &*Access::KVL05820, &*Access::KVL05710};
  OpenTables open({&articles, lookups[0], lookups[1], lookups[2], lookups[3], lookups[4], lookups[5], lookups[6],
                   lookups[7]});
  Run run(s);
  run.FindType();
  articles.ClearBuffer();
  ART.KVL05101 = s.numeric ? s.from : 0;
  ART.KVL05101A = s.numeric ? std::string() : s.fromKey;
  // Of the articles only the keys, the description and the unit.
  static constexpr storage::FieldId kArticleFields[] = {KVL05100::F::KVL05101, KVL05100::F::KVL05101A,
                                                        KVL05100::F::KVL05103, KVL05100::F::KVL05106};
  const std::string last = Clipped(s.toKey);
  if (articles.SetAt(KVL05100::PKID_ARTICULO) == Level::Benign)
    ReadOn(
        articles,
        [&] {
          const stock::Article a{ART.KVL05101, Clipped(ART.KVL05101A.View())};
          if (s.numeric ? (s.to != 0 && a.number > s.to) : (!last.empty() && a.key > last)) return false;
          Row r;
          if (!run.GroupOf(r.QNIVEL, r.QSTRNIVEL)) return true;
          // The group's look-ups read other tables; the article stays in ART.
          r.QARTNUM = s.numeric ? a.number : 0;
          if (!s.numeric) r.QARTALFA = a.key;
          r.QDESCRIP = Clipped(ART.KVL05103.View());
          r.QUDEM = Clipped(Cut(run.UnitName(ART.KVL05106), 5));
          const Stock held = run.StockOf(a);
          if (!s.zeros && held.units == Number(0) && held.value == Number(0)) return true;
          r.QUNIDADES = held.units;
          r.QVALORES = held.value;
          r.QCOSTO = held.units == Number(0) ? Number(0) : Round(held.value / held.units, 2);
          if (r.QNIVEL != 0 || !r.QSTRNIVEL.empty())
            r.QTOTNIVEL = Cut(s.type == kSummary ? r.QSTRNIVEL : "Total de " + r.QSTRNIVEL, 40);
          rows.push_back(std::move(r));
          return true;
        },
        lookups, kArticleFields);
  const auto before = [&](const Row& a, const Row& b) {
    if (s.order == kAlphabetic) return a.QDESCRIP < b.QDESCRIP;
    if (grouped) return std::tie(a.QNIVEL, a.QARTNUM, a.QARTALFA) < std::tie(b.QNIVEL, b.QARTNUM, b.QARTALFA);
    return std::tie(a.QARTNUM, a.QARTALFA) < std::tie(b.QARTNUM, b.QARTALFA);
  };
  // The walk already gives the key order most runs ask for.
  if (!std::is_sorted(rows.begin(), rows.end(), before)) std::stable_sort(rows.begin(), rows.end(), before);
  for (Row& r : rows) data.QEXISTENCIA.Add(std::move(r));
  return data.QEXISTENCIA.Records();
}

}  // namespace kvl::existencias
