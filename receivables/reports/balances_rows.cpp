/*
 * Works out one client's balance, decides whether the client gets a row, and supplies the heading
 * texts and the sort rule. Movements::Read loads the types and the parents with their children
 * into maps, and Of hands out one client's parents. RowOf combines those with the sales terms, and
 * Recomputed adds up what Counted accepts from each parent. Read must have run before RowOf when
 * balances are recomputed, since an unread Movements gives every client an empty list and so a
 * balance of 0.
 */
#include "receivables/reports/balances_rows.h"

#include <cstdint>
#include <limits>

#include "common/ledger/ledger.h"
#include "receivables/reports/frame.h"
#include "runtime/abc/browse/scan_rows.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::balances {

namespace {

// Keys compare as the tables' keys do: trailing blanks and letter case aside.
std::string ClientKey(ULONG client, std::string_view key) {
  // The separator keeps number and key apart: client 1 with key "23" and client 12 with key "3"
  // would otherwise both become "123".
  return std::to_string(client) + '\x1f' + text::Fold(text::Clip(key));
}

// Parents and children must build this key in the same way, or a child does not find its parent in
// the single pass of Read.
std::string ParentKey(ULONG type, std::string_view series, ULONG folio) {
  return std::to_string(type) + '\x1f' + text::Fold(text::Clip(series)) + '\x1f' + std::to_string(folio);
}

// Joins a piece after the trailing blanks of what came before.
void Join(std::string& line, std::string_view piece) {
  line = text::Clipped(line);
  line += piece;
}

std::string DateText(LONG date) { return date != 0 ? Format(date, Picture::Of("@d06")) : std::string(); }

// The lowest 32-bit value as lower end leaves a date range with only its upper end in effect, so
// undated records (0) are not cut off from below.
constexpr std::int64_t kEarliest = std::numeric_limits<std::int32_t>::min();

}  // namespace

// The match is exact apart from trailing blanks. Any other text, an empty one included, gives All.
Currency CurrencyOf(std::string_view choice) {
  const std::string_view c = text::Clip(choice);
  if (c == "Pesos") return Currency::Pesos;
  if (c == "Dolares") return Currency::Dollars;
  return Currency::All;
}

const char* CurrencyText(Currency currency) {
  switch (currency) {
    case Currency::Pesos: return "Pesos";
    case Currency::Dollars: return "Dolares";
    case Currency::All: break;
  }
  return "Todas";
}

// Example: a dollar parent of 1160.00 with nature "Cargo" and rate 20, and a child of 580.00 whose
// type subtracts, leave a net of 580.00. Dollars gives 580 / 20 = 29.00; All with a typed rate of
// 18.5 gives 29 x 18.5 = 536.50; All without a typed rate gives 580.00.
std::optional<Number> Counted(const Parent& parent, const Types& types, const Options& options) {
  // A parent left out here takes its children with it, whatever their dates.
  if (parent.date > options.date) return std::nullopt;
  const auto type = types.find(parent.type);
  if (type == types.end()) return std::nullopt;
  // Only the parent's type decides the currency; the currency of a child's type is not looked at.
  if (options.currency == Currency::Pesos && type->second.dollars) return std::nullopt;
  if (options.currency == Currency::Dollars && !type->second.dollars) return std::nullopt;

  Number net = ledger::Signed(parent.amount, type->second.nature);
  for (const Child& child : parent.children) {
    // Read already drops later children. The test here keeps the result right for lists built in
    // another way.
    if (child.date > options.date) continue;
    const auto own = types.find(child.type);
    // A child of unknown type is skipped alone; its parent and the other children still count.
    if (own == types.end()) continue;
    net = net + ledger::Signed(child.amount, own->second.nature);
  }

  // Children carry no rate of their own, so the whole net is converted at the parent's rate.
  switch (options.currency) {
    case Currency::Pesos: return Round(net, 2);
    case Currency::Dollars:
      // A dollar movement without a rate has no amount in dollars.
      return parent.rate.IsZero() ? Number() : Round(net / parent.rate, 2);
    case Currency::All:
      if (options.rate.IsZero() || parent.rate.IsZero()) return Round(net, 2);
      // Rounding comes once, after the multiplication. With a net of 100 and both rates 3,
      // rounding the quotient first would give 33.33 x 3 = 99.99 instead of 100.00.
      return Round(net / parent.rate * options.rate, 2);
  }
  return std::nullopt;
}

// The sum is made of rounded amounts. Two parents of 1.00 at rate 3 give 0.33 + 0.33 = 0.66 in
// dollars, not the 0.67 of a sum rounded at the end.
Number Recomputed(const std::vector<Parent>& parents, const Types& types, const Options& options) {
  Number balance;
  for (const Parent& parent : parents)
    if (const std::optional<Number> counted = Counted(parent, types, options)) balance = balance + *counted;
  return balance;
}

std::string TitleLine(const Options& options) {
  std::string line = "Reporte de Saldos";
  Join(line, ", (Detalle)");
  if (options.recompute) Join(line, ", al " + DateText(options.date));
  return text::Clipped(line);
}

std::string CurrencyLine(const Options& options) {
  switch (options.currency) {
    case Currency::Pesos: return "(En Pesos)";
    case Currency::Dollars: return "(En Dolares)";
    case Currency::All: break;
  }
  std::string line = "(Todas las Monedas) ";
  if (!options.rate.IsZero()) line += "Cotización del Dolar " + Format(options.rate, Picture::Of("@n10.6"));
  return line;
}

// Each call replaces what was read before, so references obtained from Of do not outlive the next
// Read.
void Movements::Read(LONG date, ULONG first, ULONG last, std::size_t byParentUpTo) {
  types_.clear();
  byClient_.clear();

  using T = KVL01700::F;
  ScanRows(*Access::KVL01700, KVL01700::PKID_TIPOMOVIMIENTO, {T::KVL01701, T::KVL01703, T::KVL01710}, std::nullopt,
           [&] { types_[TMCAR.KVL01701] = {std::string(TMCAR.KVL01703.Clip()), TMCAR.KVL01710 != 0}; });

  // The parents first, each remembered by its key for its children.
  using P = KVL01800::F;
  std::vector<ScanRange> ranges{{P::KVL01805, kEarliest, std::int64_t{date}}};
  // Two zeros leave the clients unrestricted. A first of 100 with a last of 0 reads from client
  // 100 upwards.
  if (first != 0 || last != 0)
    ranges.push_back({P::KVL01801, std::int64_t{first}, last != 0 ? std::int64_t{last} : kNoTop});
  struct Read {
    std::string client, key;
    std::string series;
    ULONG folio = 0;
    Parent parent;
  };
  std::vector<Read> read;
  ScanRows(*Access::KVL01800, KVL01800::FKID_CLIENTE,
           {P::KVL01801, P::KVL01801A, P::KVL01802, P::KVL01803, P::KVL01804, P::KVL01805, P::KVL01808, P::KVL01809},
           ranges, [&] {
             const KVL01800& m = MPCAR;
             read.push_back({ClientKey(m.KVL01801, m.KVL01801A.View()),
                             ParentKey(m.KVL01802, m.KVL01803.View(), m.KVL01804), std::string(m.KVL01803.View()),
                             m.KVL01804, {m.KVL01802, m.KVL01805, Number(m.KVL01808), Number(m.KVL01809), {}}});
           });
  // Each list is complete before any pointer into it is taken.
  std::vector<std::pair<std::vector<Parent>*, std::size_t>> at;
  at.reserve(read.size());
  for (Read& r : read) {
    std::vector<Parent>& list = byClient_[r.client];
    at.emplace_back(&list, list.size());
    list.push_back(std::move(r.parent));
  }

  // The scan below is already limited by date, but the children reached through the parent's key
  // are not, so both ways pass through this test.
  const auto add = [date](Parent& parent, const KVL01820& h) {
    if (h.KVL01827 <= date) parent.children.push_back({h.KVL01825, h.KVL01827, Number(h.KVL01829)});
  };
  // With the default limit, 500 parents are still looked up one by one and 501 cause the single
  // pass.
  if (read.size() <= byParentUpTo) {
    // A few parents (a narrow range): their children through the key.
    for (std::size_t i = 0; i < read.size(); ++i) {
      // The parent was moved out of read, so its type comes from the list; series and folio were
      // kept in read for this key.
      Parent& parent = (*at[i].first)[at[i].second];
      KVL01800 key{};
      key.KVL01802 = parent.type;
      key.KVL01803 = read[i].series;
      key.KVL01804 = read[i].folio;
      for (const KVL01820& h : rcvreports::Walk::Children(key)) add(parent, h);
    }
    return;
  }
  // Many parents: one pass over the children, each found by its parent's key.
  std::unordered_map<std::string, Parent*> parents;
  // The addresses are stable now that no list grows any more. Emplace keeps the first parent of a
  // key, so type, series and folio are taken to identify one parent.
  for (std::size_t i = 0; i < read.size(); ++i) parents.emplace(read[i].key, &(*at[i].first)[at[i].second]);
  using C = KVL01820::F;
  ScanRows(*Access::KVL01820, KVL01820::FKID_MOVIMIENTO,
           {C::KVL01822, C::KVL01823, C::KVL01824, C::KVL01825, C::KVL01827, C::KVL01829},
           std::vector<ScanRange>{{C::KVL01827, kEarliest, std::int64_t{date}}}, [&] {
             const KVL01820& h = MHCAR;
             const auto parent = parents.find(ParentKey(h.KVL01822, h.KVL01823.View(), h.KVL01824));
             // Children whose parent was not read, being dated later or of a client outside the
             // range, are dropped.
             if (parent != parents.end()) add(*parent->second, h);
           });
}

const std::vector<Parent>& Movements::Of(ULONG client, std::string_view key) const {
  // Static because a reference is returned; the empty list must outlive the call.
  static const std::vector<Parent> kNone;
  const auto found = byClient_.find(ClientKey(client, key));
  return found != byClient_.end() ? found->second : kNone;
}

Terms TermsOf(ULONG client, std::string_view key) {
  Terms terms;
  // A missing record returns with found false, which tells it apart from stored amounts of 0.
  if (!Fetch(KVL00120::PKID_CLIENTE, client, key)) return terms;
  terms.found = true;
  terms.balance = VCTE.KVL00124;
  terms.limit = VCTE.KVL00123;
  return terms;
}

// The stored balance is returned as it is: the report date, currency and rate have no effect on
// it.
Number BalanceOf(const Options& options, const Terms& terms, const std::vector<Parent>& parents,
                 const Types& types) {
  if (!options.recompute) return terms.balance;
  return Recomputed(parents, types, options);
}

std::optional<Row> RowOf(const Client& client, const Options& options, const Movements& movements) {
  // The terms are read even when recomputing, since the row needs the credit limit.
  const Terms terms = TermsOf(client.number, client.key);
  const Number balance =
      BalanceOf(options, terms, movements.Of(client.number, client.key), movements.types());
  // Only an exact 0 drops the client; a negative balance is printed.
  if (balance.IsZero()) return std::nullopt;
  Row row;
  row.QCTENUM = row.QCTENUMRES = client.number;
  row.QCTEALFA = row.QCTEALFARES = client.key;
  row.QNOMBRE = row.QNOMBRERES = row.QNOMBRETOT = client.name;
  row.QSDOCLIENTE = balance;
  row.QLIMITECREDITO = terms.limit;
  row.QUCARGO = client.lastCharge;
  row.QUCREDITO = client.lastCredit;
  row.QNIVEL1 = client.groupText;
  row.QNIVEL1C = client.group;
  const std::string_view text = text::Clip(client.groupText);
  // Group 3 with text "Norte" gives "Total de Norte". The label stays empty only when the value is
  // 0 and the text is blank.
  if (client.group != 0 || !text.empty()) row.QNIVEL1TOT = "Total de " + std::string(text);
  return row;
}

// Any order other than the two names tested counts as a grouping order. There client 9 of group 1
// precedes client 4 of group 2, while "Numérico" puts client 4 first. Under "Alfabético" equal
// names compare as equal, so their relative order is not fixed here.
bool Before(std::string_view order, const Row& a, const Row& b) {
  const std::string_view o = text::Clip(order);
  if (o == "Alfabético") return text::CompareClipped(a.QNOMBRE.View(), b.QNOMBRE.View()) < 0;
  if (o != "Numérico" && a.QNIVEL1C != b.QNIVEL1C) return a.QNIVEL1C < b.QNIVEL1C;
  if (a.QCTENUM != b.QCTENUM) return a.QCTENUM < b.QCTENUM;
  return text::CompareClipped(a.QCTEALFA.View(), b.QCTEALFA.View()) < 0;
}

}  // namespace kvl::balances
