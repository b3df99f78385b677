// A run's reads of each tyre's mountings and lines in pages alongside the
// tyre walk give what one read per tyre gives, across page ends, for tyres
// passed over and for a walk that starts past the first tyre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/storage/table_access.h"
#include "tests/treports/treports_fixture.h"
#include "tyres/reports/reading.h"

namespace kvl::test::reads_test {
namespace {

using namespace tyrereports;

std::string Text(const std::vector<MountingRow>& rows, bool place = true, bool reason = true) {
  std::string t;
  for (const MountingRow& m : rows)
    t += m.kind + "/" + std::to_string(m.equipment) + "/" + std::to_string(m.mounted) + "/" +
         std::to_string(m.dismounted) + "/" + (place ? m.place : "") + "/" + (reason ? m.reason : "") + ";";
  return t;
}

std::string Text(const std::vector<LineRow>& rows) {
  std::string t;
  for (const LineRow& l : rows)
    t += std::to_string(l.order) + "/" + l.cost.ToString() + "/" + std::to_string(l.delivered) + "/" +
         (l.orderFound ? std::to_string(l.collaborator) : "-") + ";";
  return t;
}

class TyreReadsTest : public TyreReportsTest {};

TEST_F(TyreReadsTest, AlongTheWalkAsOneReadPerTyre) {
  // 130 tyres, 2 to 8 mountings each (more than one page in all), stored
  // round by round so a tyre's rows lie apart; tyre 0 names no tyre; every
  // third tyre has service lines, one of an order that does not exist.
  constexpr ULONG kTyres = 130;
  OpenTables open({&*Access::KVL04100, &*Access::KVL04900, &*Access::KVL04810, &*Access::KVL04800});
  Transaction filling({&*Access::KVL04100, &*Access::KVL04900, &*Access::KVL04810, &*Access::KVL04800});
  for (ULONG id = 1; id <= kTyres; ++id) StoreTyre({.id = id, .economic = "L-" + std::to_string(id)});
  StoreOrder(1, Day(3), 0, 5, 0);
  StoreOrder(2, Day(3), 0, 6, 0);
  for (int round = 0; round < 8; ++round)
    for (ULONG id = 1; id <= kTyres; ++id)
      if (round < 2 + static_cast<int>(id % 7))
        Mount(id, round % 2 ? "Remolque" : "Unidad", id % 5 + 1, Day(round + 1), round % 3 ? Day(round + 2) : 0,
              round % 2 ? "Trasero" : "Delantero", "r" + std::to_string(round));
  Mount(0, "Unidad", 1, Day(1));
  for (ULONG id = 3; id <= kTyres; id += 3) {
    StoreLine(1, id, std::to_string(id));
    StoreLine(id % 2 ? 99 : 2, id, "1", Day(4));
  }
  struct Walk {
    ULONG from;
    ULONG every;  // asks every n-th tyre of the walk
  };
  ASSERT_EQ(filling.Commit(), Level::Benign);
  // The walks alongside leave the dismounting's reason out, and the place
  // when not asked for.
  std::vector<std::string> placed(kTyres + 1), dated(kTyres + 1), lines(kTyres + 1);
  for (ULONG id = 1; id <= kTyres; ++id) {
    placed[id] = Text(MountingsOf(id), true, false);
    dated[id] = Text(MountingsOf(id), false, false);
    lines[id] = Text(LinesOf(id));
  }
  EXPECT_NE(Text(MountingsOf(1)), placed[1]) << "the fixture's mountings have reasons";
  for (const auto kind : {TyreReads::Mountings::WithPlace, TyreReads::Mountings::WithoutPlace})
    for (const Walk& w : std::vector<Walk>{{0, 1}, {1, 2}, {37, 1}, {37, 5}}) {
      const bool withPlace = kind == TyreReads::Mountings::WithPlace;
      SCOPED_TRACE(std::to_string(w.from) + " every " + std::to_string(w.every) + (withPlace ? " placed" : ""));
      TyreReads reads(kind);
      ULONG n = 0, asked = 0;
      EachTyre(w.from, 0, {&*Access::KVL04900, &*Access::KVL04810, &*Access::KVL04800}, [&](const TyreRow& t) {
        if (n++ % w.every != 0) return;
        ++asked;
        const std::vector<MountingRow> along = reads.MountingsOf(t.id);
        EXPECT_EQ(Text(along), (withPlace ? placed : dated).at(t.id)) << t.id;
        EXPECT_EQ(along.size(), 2 + t.id % 7) << t.id;
        EXPECT_EQ(Text(reads.LinesOf(t.id)), lines.at(t.id)) << t.id;
      });
      EXPECT_EQ(asked, (kTyres - (w.from == 0 ? 0 : w.from - 1) + w.every - 1) / w.every);
    }
  // The walks read a few fields of each table only while they read: later
  // reads fetch whole records again.
  for (const AccessRef& t : {Access::KVL04100, Access::KVL04900, Access::KVL04810})
    EXPECT_TRUE(storage::TableAccess::fieldsRead(t->File()).empty()) << t.table().label;
}

}  // namespace
}  // namespace kvl::test
