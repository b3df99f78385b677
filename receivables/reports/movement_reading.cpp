/*
 * Reads clients with their movements and keeps the lookups that go with them. EachClient walks the
 * clients and hands each one over with its group; ReadParents and ReadChildren then read the
 * movements of such a client. Types and Parents remember what they fetched, misses included. The
 * reads go through the shared records TMCAR, MPCAR and MHCAR, so a value needed after the next
 * read has to be copied.
 */
#include "receivables/reports/movement_reading.h"

#include <algorithm>

#include "common/ledger/ledger.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/receivables.h"

namespace kvl::rcvreports {

// byMovement is null unless the parameters group by movement. It points to a local that uses walk,
// so it is good only while EachClient runs.
void EachClient(const Parameters& p,
                const std::function<void(const ClientOf&, const Group&, const ParentGroup* byMovement)>& each) {
  const Walk walk(p);
  const ParentGroup byMovement = [&walk](const KVL01800& parent) { return walk.OfMovement(parent); };
  // The client fields copied in the callback below; the two have to change together.
  static constexpr storage::FieldId kClient[] = {KVL00100::F::KVL00101, KVL00100::F::KVL00101A,
                                                 KVL00100::F::KVL00102};
  walk.Clients(
      [&](const KVL00100& c, const Group& group) {
        ClientOf client;
        client.number = c.KVL00101;
        client.key = c.KVL00101A.View();
        client.name = c.KVL00102.View();
        each(client, group, p.GroupByMovement() ? &byMovement : nullptr);
      },
      kClient, {&*Access::KVL01800, &*Access::KVL01820, &*Access::KVL01700});
}

// Any other choice, blank included, means All.
Currency CurrencyOf(std::string_view choice) {
  const std::string_view c = text::Clip(choice);
  if (c == "Pesos") return Currency::Pesos;
  if (c == "Dolares") return Currency::Dollars;
  return Currency::All;
}

// An id that is not found is stored as an empty optional, so it is fetched once and answers null
// from then on.
const TypeOf* Types::Find(ULONG id) {
  auto at = types_.find(id);
  if (at == types_.end()) {
    std::optional<TypeOf> t;
    if (Fetch(KVL01700::PKID_TIPOMOVIMIENTO, {id})) {
      t.emplace();
      t->name = text::Clip(TMCAR.KVL01702.View());
      t->charge = ledger::Sign(TMCAR.KVL01703.View()) > 0;
      t->monetary = TMCAR.KVL01706 != 0;
      t->controlsVat = TMCAR.KVL01709 != 0;
      t->dollars = TMCAR.KVL01710 != 0;
    }
    at = types_.emplace(id, t).first;
  }
  return at->second ? &*at->second : nullptr;
}

bool Types::Passes(const TypeOf& t, Currency c) {
  switch (c) {
    case Currency::Pesos: return !t.dollars;
    case Currency::Dollars: return t.dollars;
    case Currency::All: break;
  }
  return true;
}

// sorted_ must go back to 0 with the rows. Left at 3, it would equal the size after three new
// rows, and Find would never index them.
void Parents::Clear() {
  own_.clear();
  keys_.clear();
  sorted_ = 0;
  others_.clear();
}

// Stores a copy and leaves the indexing to the next Find.
void Parents::Keep(const KVL01800& parent) { own_.push_back(parent); }

const KVL01800* Parents::Find(ULONG type, std::string_view series, ULONG folio) {
  // Indexes just the rows kept since the last search: with 5 indexed and 7 kept, positions 5 and 6
  // are added and the whole index is sorted again. Among equal keys the lowest position sorts
  // first, so the row kept earliest is found.
  if (sorted_ != own_.size()) {
    for (std::size_t i = sorted_; i < own_.size(); ++i)
      keys_.push_back({{own_[i].KVL01802, text::Fold(own_[i].KVL01803.View()), own_[i].KVL01804}, i});
    std::sort(keys_.begin(), keys_.end());
    sorted_ = own_.size();
  }
  Key key{type, text::Fold(series), folio};
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key,
                                   [](const std::pair<Key, std::size_t>& k, const Key& v) { return k.first < v; });
  if (at != keys_.end() && at->first == key) return &own_[at->second];
  auto other = others_.find(key);
  if (other == others_.end()) {
    std::optional<KVL01800> p;
    // This fetch loads MPCAR, so a caller still using that record must take its values before
    // calling Find.
    if (Fetch(KVL01800::PKMPASEFO, {type, series, folio})) p = MPCAR;
    other = others_.emplace(std::move(key), p).first;
  }
  return other->second ? &*other->second : nullptr;
}

// The field limit lasts as long as only does, so each may rely just on the fields listed. It
// cannot end the read early, since the callback returns true whatever it does.
void ReadParents(const ClientOf& client, std::span<const storage::FieldId> fields,
                 const std::function<void(const KVL01800&)>& each) {
  const ReadFieldsOnly only(*Access::KVL01800, fields, ReadFieldsOnly::Alone);
  ReadEqual(*Access::KVL01800, KVL01800::FKID_CLIENTE, 2, [&] {
    MPCAR.KVL01801 = client.number;
    MPCAR.KVL01801A = client.key;
  }, [&] {
    each(MPCAR);
    return true;
  });
}

void ReadChildren(const ClientOf& client, std::span<const storage::FieldId> fields,
                  const std::function<void(const KVL01820&)>& each) {
  const ReadFieldsOnly only(*Access::KVL01820, fields, ReadFieldsOnly::Alone);
  ReadEqual(*Access::KVL01820, KVL01820::FKID_CLIENTE, 2, [&] {
    MHCAR.KVL01821 = client.number;
    MHCAR.KVL01821A = client.key;
  }, [&] {
    each(MHCAR);
    return true;
  });
}

// grouped_ adds the fields the walk names for movement groups, for reads whose parents are also
// grouped.
ParentFields::ParentFields(std::initializer_list<storage::FieldId> fields) : plain_(fields), grouped_(fields) {
  const std::span<const storage::FieldId> groups = Walk::MovementGroupFields();
  grouped_.insert(grouped_.end(), groups.begin(), groups.end());
}

// A zero date leaves that end open and prints its placeholder: with both zero, title A and kind B
// give "A, (B), ( Fecha Inicial - Fecha Final )".
std::string PeriodHeading(std::string_view title, std::string_view kind, LONG from, LONG to) {
  const auto date = [](LONG d) { return text::Trimmed(Format(d, Picture::Of("@d06"))); };
  std::string line(text::Clip(title));
  line += ", (" + std::string(text::Clip(kind)) + ")";
  line += from ? ", ( " + date(from) + " -" : std::string(", ( Fecha Inicial -");
  line += to ? " " + date(to) + " )" : std::string(" Fecha Final )");
  return line;
}

// Without a due date the answer is 0, not minus the operation date; a due date before the
// operation gives a negative count.
LONG DaysToDue(LONG operation, LONG due) { return due ? due - operation : 0; }

}  // namespace kvl::rcvreports
