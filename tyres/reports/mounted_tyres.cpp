// The mounted tyres' list: the tyres whose last recorded mounting is open on
// a unit of the range, or on a trailer that unit pulls, and that no pending
// service line holds. Written-off tyres are never listed.
#include <algorithm>
#include <tuple>

#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/open_tables.h"
#include "tables/drivers_routes.h"
#include "tables/tyres.h"
#include "tables/units.h"
#include "tyres/reports/reading.h"
#include "tyres/reports/tyre_reports.h"

namespace kvl::tyrereports::mounted {

namespace {

// An id of 0 is shown as the open-end word, other ids as digits.
std::string Bound(ULONG id, const char* open) { return id != 0 ? std::to_string(id) : open; }

// PlaceOf fills this by position in braces, so the order of the fields is part of its use; a
// default object means the tyre is not on a unit.
struct OnUnit {
  bool on = false;  // on a unit (else the warehouse, a trailer no unit pulls, or unknown)
  ULONG unit = 0, date = 0;
  std::string unitText, reference, place;
};

// Replays the mountings in the order read, and the last one decides. A dismounting resets the
// result, so an earlier unit does not survive it.
OnUnit PlaceOf(ULONG tyre, const PullerMap& pullers, TyreReads& reads, Texts& texts) {
  OnUnit p;
  for (const MountingRow& m : reads.MountingsOf(tyre)) {
    if (m.dismounted != 0) {
      p = OnUnit{};
      continue;
    }
    if (m.kind == kUnitKind) {
      p = OnUnit{true, m.equipment, m.mounted, texts.Description(m.equipment, "KVL03210"), {}, m.place};
      // On a unit directly, the reference is the unit itself; under a trailer it is the unit
      // followed by the trailer.
      p.reference = p.unitText;
    } else if (m.kind == kTrailerKind) {
      const std::string& trailer = texts.Description(m.equipment, "KVL03310");
      const auto puller = pullers.find(m.equipment);
      // A trailer that no unit pulls also resets the result, since the tyre has left whatever unit
      // an earlier mounting named.
      if (puller == pullers.end()) {
        p = OnUnit{};
        continue;
      }
      // Filed under the pulling unit, not the trailer, so the range and the grouping below treat
      // it as that unit's tyre.
      p = OnUnit{true, puller->second.unit, m.mounted, puller->second.economic,
                 puller->second.economic + " " + trailer, m.place};
    }
  }
  return p;
}

}  // namespace

// The type is joined with " a " for detail and with a comma for summary.
std::string Heading1(const Selection& s) {
  return Cut(std::string("Relación de Llantas Montadas en orden Numérico") + (s.type == kDetail ? " a " : ", ") +
                 s.type,
             100);
}

std::string Heading2(const Selection& s) {
  return Cut("De " + Noun(1) + " " + Bound(s.from, "Inicial") + " a la " + Bound(s.to, "Final"), 100);
}

// Reads tyres, places them and keeps those in the unit range. The returned count tells the window
// whether there is something to print.
std::size_t Fill(const Selection& s, Data& data) {
  data.QIMPRIME.Free();
  data.ENCAB_1 = Heading1(s);
  data.ENCAB_2 = Heading2(s);
  data.type = s.type;
  OpenTables open({&*Access::KVL04100, &*Access::KVL04900, &*Access::KVL03210, &*Access::KVL03310,
                   &*Access::KVL04810, &*Access::KVL04800});
  const PullerMap pullers = TrailerPullers();
  TyreReads reads;
  Texts texts;
  std::vector<Row> rows;
  // The tyre range is left open with 0, 0 because the user's range is over units, which are known
  // only after PlaceOf.
  EachTyre(0, 0, {&*Access::KVL04900, &*Access::KVL03210, &*Access::KVL03310, &*Access::KVL04810, &*Access::KVL04800},
           [&](const TyreRow& t) {
             if (t.writtenOff != 0) return;
             const OnUnit p = PlaceOf(t.id, pullers, reads, texts);
             // An end of 0 is open: from 5 to 0 keeps unit 9 and drops unit 4.
             if (!p.on || p.unit < s.from || (s.to != 0 && p.unit > s.to)) return;
             const std::vector<LineRow> lines = reads.LinesOf(t.id);
             // Service lines are read after the range test, so tyres already rejected cost no
             // further reading.
             if (std::any_of(lines.begin(), lines.end(), [](const LineRow& l) { return l.Pending(); })) return;
             Row r;
             r.QID_NASIGNA = p.unit;
             // The same unit text goes to two fields, cut to 30 for the group's header and to 42
             // for its footer.
             r.QTXTESTADO = Cut(p.unitText, 30);
             r.QTXTTOTAL = Cut(p.unitText, 42);
             r.QID_LLANTA = t.id;
             r.QTXTLLANTA = Cut(t.economic, 10);
             r.QFECHA = p.date;
             r.QTXTASIGNA = Cut(p.reference, 30);
             r.QPOSICION = Cut(p.place, 30);
             rows.push_back(std::move(r));
           });
  // The report breaks on the unit alone, so a unit's tyres must be adjacent.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.QID_NASIGNA, a.QID_LLANTA) < std::tie(b.QID_NASIGNA, b.QID_LLANTA);
  });
  for (Row& r : rows) data.QIMPRIME.Add(std::move(r));
  return data.QIMPRIME.Records();
}

}  // namespace kvl::tyrereports::mounted
