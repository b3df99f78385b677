#include "warehouse/stock_report.h"

#include <algorithm>
#include <tuple>

#include "common/services/lookup.h"
#include "common/stock/movement_lines.h"
#include "common/stock/stock.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/catalogs.h"
#include "tables/stock.h"
#include "tables/warehouse_movements.h"
#include "warehouse/lookups.h"

namespace kvl::existencias {

namespace {

using text::Clipped;

std::string Cut(std::string_view s, std::size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

bool Grouped(const Selection& s) { return s.order != kNumeric && s.order != kAlphabetic; }

// The article shown in the second heading, unset as `unset`.
std::string ArticleNamed(const Selection& s, ULONG number, const std::string& key, const char* unset) {
  if (s.numeric) return number != 0 ? std::to_string(number) : unset;
  return text::Clip(key).empty() ? unset : Clipped(key);
}

struct Stock {
  Number units{0}, value{0};
};

// The article's stock: its warehouse-0 record, else the sum of its records;
// recomputed, their initial figures and the lines up to the cut-off.
Stock StockOf(const stock::Article& a, const Selection& s) {
  Stock zero, others;
  bool hasZero = false;
  {
    FileManager& records = *Access::KVL05400;
    OpenTables open({&records});
    records.ClearBuffer();
    EXIS.KVL05401 = a.number;
    EXIS.KVL05401A = a.key;
    if (records.SetAt(KVL05400::FKID_ARTICULO) == Level::Benign)
      while (records.TryNext() == Level::Benign && EXIS.KVL05401 == a.number &&
             text::Clip(EXIS.KVL05401A.View()) == a.key) {
        Stock& to = EXIS.KVL05402 == 0 ? zero : others;
        if (EXIS.KVL05402 == 0) hasZero = true;
        if (s.recompute) {
          to.units = to.units + Number(EXIS.KVL05411);
          to.value = to.value + Number(EXIS.KVL05414);
        } else {
          to.units = to.units + Number(EXIS.KVL05411) + Number(EXIS.KVL05412) - Number(EXIS.KVL05413);
          to.value = to.value + Number(EXIS.KVL05414) + Number(EXIS.KVL05415) - Number(EXIS.KVL05416);
        }
      }
  }
  Stock held = hasZero ? zero : others;
  if (!s.recompute) return held;
  stock::ArticleLines(a, [&](const stock::ArticleLine& l) {
    if (!l.found || l.date > static_cast<ULONG>(std::max<LONG>(s.cutOff, 0))) return;
    const bool entry = stock::IsEntry(l.nature);
    held.units = entry ? held.units + Number(l.quantity) : held.units - Number(l.quantity);
    held.value = entry ? held.value + Number(l.total) : held.value - Number(l.total);
  });
  return held;
}

// The article's group: key and text; false when the parameter leaves it out.
bool GroupOf(const Selection& s, ULONG& key, std::string& text) {
  key = 0;
  text.clear();
  if (!Grouped(s)) return true;
  if (s.order == kUnits) {
    key = ART.KVL05106;
    if (s.parameter != 0 && key != s.parameter) return false;
    text = key == 0 ? kUndefined : Clipped(BuscaDescripcion(key, "KVL00900"));
    return true;
  }
  Access::KVL05200->ClearBuffer();
  ATCLA.KVL05202 = s.order;
  if (Access::KVL05200->Fetch(KVL05200::AKDESCRIPCION) == Level::Benign) {
    const bool has = Fetch(KVL05140::PKCLASIFICADOR, ART.KVL05101, Clipped(ART.KVL05101A.View()), ATCLA.KVL05201);
    if (!has && s.parameter != 0) return false;
    if (has) {
      if (s.parameter != 0 && ACLA.KVL05143 != s.parameter) return false;
      key = ACLA.KVL05143;
    }
  }
  text = key == 0 ? kUndefined : Clipped(BuscaClasificadorAlmacen(key, s.order));
  return true;
}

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
  OpenTables open({&articles, &*Access::KVL05140, &*Access::KVL05200, &*Access::KVL05210, &*Access::KVL00900,
                   &*Access::KVL05400, &*Access::KVL05830, &*Access::KVL05820, &*Access::KVL05710});
  articles.ClearBuffer();
  ART.KVL05101 = s.numeric ? s.from : 0;
  ART.KVL05101A = s.numeric ? std::string() : s.fromKey;
  if (articles.SetAt(KVL05100::PKID_ARTICULO) == Level::Benign)
    while (articles.TryNext() == Level::Benign) {
      const std::string key = Clipped(ART.KVL05101A.View());
      if (s.numeric ? (s.to != 0 && ART.KVL05101 > s.to) : (!text::Clip(s.toKey).empty() && key > Clipped(s.toKey)))
        break;
      Row r;
      if (!GroupOf(s, r.QNIVEL, r.QSTRNIVEL)) continue;
      // The group's look-ups read other tables; the article stays in ART.
      r.QARTNUM = s.numeric ? ART.KVL05101 : 0;
      r.QARTALFA = s.numeric ? std::string() : key;
      r.QDESCRIP = Clipped(ART.KVL05103.View());
      r.QUDEM = Clipped(Cut(BuscaDescripcion(ART.KVL05106, "KVL00900"), 5));
      const RecordCopy at = articles.SaveBuffer();
      const Stock held = StockOf({ART.KVL05101, key}, s);
      articles.RestoreBuffer(at);
      if (!s.zeros && held.units == Number(0) && held.value == Number(0)) continue;
      r.QUNIDADES = held.units;
      r.QVALORES = held.value;
      r.QCOSTO = held.units == Number(0) ? Number(0) : Round(held.value / held.units, 2);
      if (r.QNIVEL != 0 || !r.QSTRNIVEL.empty())
        r.QTOTNIVEL = Cut(s.type == kSummary ? r.QSTRNIVEL : "Total de " + r.QSTRNIVEL, 40);
      rows.push_back(std::move(r));
    }
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    if (s.order == kAlphabetic) return a.QDESCRIP < b.QDESCRIP;
    if (grouped) return std::tie(a.QNIVEL, a.QARTNUM, a.QARTALFA) < std::tie(b.QNIVEL, b.QARTNUM, b.QARTALFA);
    return std::tie(a.QARTNUM, a.QARTALFA) < std::tie(b.QARTNUM, b.QARTALFA);
  });
  for (const Row& r : rows) data.QEXISTENCIA.Add(r);
  return data.QEXISTENCIA.Records();
}

}  // namespace kvl::existencias
