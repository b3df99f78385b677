// The view over the million articles and over small tables: pages in order
// across marks, seeks, ranges, filters, joins and free orders.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "runtime/abc/browse/view_manager.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/storage/session.h"
#include "runtime/storage/storage.h"
#include "runtime/storage/table_access.h"
#include "runtime/storage/text_search.h"
#include "support/pg_server.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::view_test {
namespace {

// The types' ids, searched in their digits.
const storage::TextSearch kSearchedIds{BRW00400::F::BRW00401};

class ViewTest : public BrowseTest {
 protected:
  void OpenBig() {
    SetSlots(BigFolder());
    ASSERT_EQ(Relate::BRW00100->Open(), Level::Benign);
    ASSERT_EQ(Relate::BRW00200->Open(), Level::Benign);
  }
  void TearDown() override {
    Relate::BRW00200->Close();
    Relate::BRW00100->Close();
    BrowseTest::TearDown();
  }
  // Reads a page; each row as "id name".
  static std::vector<std::string> Page(ViewManager& v, int n, bool back, const ViewMark* from, bool at,
                                       ViewMark* last = nullptr, ViewMark* first = nullptr) {
    std::vector<std::string> out;
    v.Read(n, back, from, at, [&](const ViewMark& m) {
      if (first && out.empty()) *first = m;
      if (last) *last = m;
      out.push_back(std::to_string(ART.BRW00101) + " " + std::string(text::Clip(ART.BRW00102.View())));
      return true;
    });
    return out;
  }
  // Families 1 "FAMILIA A" and 2 "FAMILIA B".
  void AddFamiliesAAndB() {
    for (const auto& [id, name] : std::vector<std::pair<unsigned, std::string>>{{1, "FAMILIA A"}, {2, "FAMILIA B"}}) {
      FAM.BRW00201 = id;
      FAM.BRW00202 = name;
      ASSERT_EQ(Access::BRW00200->TryInsert(), Level::Benign);
    }
  }
  void AddArticles(const std::vector<std::tuple<unsigned, std::string, unsigned, int>>& rows) {
    SetSlots(folder);
    ASSERT_EQ(Relate::BRW00100->Open(), Level::Benign);
    ASSERT_EQ(Relate::BRW00200->Open(), Level::Benign);
    for (const auto& [id, name, fam, amount] : rows) {
      ART.BRW00101 = id;
      ART.BRW00102 = name;
      ART.BRW00103 = fam;
      ART.BRW00104.SetScaled(amount);
      ASSERT_EQ(Access::BRW00100->TryInsert(), Level::Benign);
    }
  }
};

TEST_F(ViewTest, NamePagesOverAMillionFollowTheKeyAndComeBackTheSameWay) {
  OpenBig();
  // The first 220 names are the "ACEITE" articles with the lowest numbers.
  std::vector<std::pair<std::string, int>> expect;
  for (int i = 1; i <= kBigRows; ++i)
    if (ArticleName(i).rfind("ACEITE", 0) == 0) expect.emplace_back(ArticleName(i), i);
  std::sort(expect.begin(), expect.end());
  expect.resize(220);

  ViewManager v(*Access::BRW00100);
  v.SetOrder(BRW00100::AKNOMBRE);
  std::vector<ViewMark> firsts, lasts;
  std::vector<std::string> all;
  ViewMark last, first;
  for (int p = 0; p < 11; ++p) {
    auto rows = Page(v, 20, false, p ? &last : nullptr, false, &last, &first);
    ASSERT_EQ(rows.size(), 20u);
    firsts.push_back(first);
    all.insert(all.end(), rows.begin(), rows.end());
  }
  for (std::size_t i = 0; i < expect.size(); ++i)
    EXPECT_EQ(all[i], std::to_string(expect[i].second) + " " + expect[i].first) << i;
  // Backward from the first row of page 11: page 10, reversed.
  auto back = Page(v, 20, true, &firsts[10], false);
  std::reverse(back.begin(), back.end());
  EXPECT_EQ(back, std::vector<std::string>(all.begin() + 180, all.begin() + 200));
}

TEST_F(ViewTest, SeekInTheMiddleAndRangeOnTheFamily) {
  OpenBig();
  ViewManager v(*Access::BRW00100);
  v.SetOrder(BRW00100::AKNOMBRE);
  ART.BRW00102 = "manguera";  // the key ignores case
  ViewMark seek = v.SeekMark(1);
  auto at = Page(v, 5, false, &seek, true);
  ASSERT_EQ(at.size(), 5u);
  for (const auto& r : at) EXPECT_NE(r.find(" MANGUERA "), std::string::npos) << r;
  auto before = Page(v, 1, true, &seek, false);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_NE(before[0].find(" LLANTA "), std::string::npos) << before[0];

  v.SetOrder(BRW00100::FKFAMILIA);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  v.AddRange(2, [] { return SqlValue{std::int64_t{7}}; });
  ViewMark last;
  std::string prev;
  for (int p = 0; p < 3; ++p) {
    int n = v.Read(20, false, p ? &last : nullptr, false, [&](const ViewMark& m) {
      last = m;
      EXPECT_EQ(ART.BRW00103, 7u);
      EXPECT_EQ(text::Clip(FAM.BRW00202.View()), "FAMILIA 7");  // joined
      std::string name(text::Clip(ART.BRW00102.View()));
      EXPECT_LT(prev, name);
      prev = name;
      return true;
    });
    EXPECT_EQ(n, 20);
  }
  // Nothing before the range's first row.
  ViewMark start;
  Page(v, 1, false, nullptr, false, nullptr, &start);
  EXPECT_TRUE(Page(v, 5, true, &start, false).empty());
}

// A number's "contains" and "starts with" are of its digits as written, on
// both stores (the server compares only texts: the column is read as one).
TEST_F(ViewTest, ContainsOfANumberFindsItsDigits) {
  OpenBig();
  const storage::FieldDesc& id = BRW00100::F::BRW00101.desc();
  for (const bool anywhere : {true, false}) {
    SCOPED_TRACE(anywhere ? "anywhere" : "at the start");
    std::vector<long long> expected;
    for (long long i = 1; i <= kBigRows && expected.size() < 8; ++i) {
      const std::size_t at = std::to_string(i).find("234");
      if (anywhere ? at != std::string::npos : at == 0) expected.push_back(i);
    }
    ViewManager v(*Access::BRW00100);
    v.SetOrder(BRW00100::PKID);
    v.SetFilter("3 Locator", std::make_shared<SqlFilter>([&](const ViewColumns& c, SqlCondition& out) {
                  out = ContainsCondition(c.Dialect(), ContainsColumn(id, "m"), "234", anywhere);
                  return true;
                }));
    std::vector<long long> ids;
    v.Read(8, false, nullptr, false, [&](const ViewMark&) {
      ids.push_back(ART.BRW00101);
      return true;
    });
    EXPECT_EQ(ids, expected);
  }
}

TEST_F(ViewTest, ContainsFilterCountsExactlyTheMatchingRows) {
  OpenBig();
  int expected = 0;
  for (int i = 1; i <= kBigRows; ++i)
    if (ArticleName(i).find("12345") != std::string::npos) ++expected;
  ViewManager v(*Access::BRW00100);
  v.SetOrder(BRW00100::AKNOMBRE);
  v.SetFilter("3 Locator", std::make_shared<SqlFilter>([](const ViewColumns& c, SqlCondition& out) {
                out = ContainsCondition(c.Dialect(), *c.Column("ART:BRW00102"), "12345");
                return true;
              }));
  int got = 0;
  ViewMark last;
  for (;;) {
    int n = v.Read(100, false, got ? &last : nullptr, false, [&](const ViewMark& m) {
      last = m;
      EXPECT_NE(std::string(ART.BRW00102.View()).find("12345"), std::string::npos);
      return true;
    });
    got += n;
    if (n < 100) break;
  }
  EXPECT_EQ(got, expected);
  EXPECT_GT(expected, 0);
}

TEST_F(ViewTest, FreeOrderWithTiesPagesForwardAndBackwardWithoutLosingRows) {
  std::vector<std::tuple<unsigned, std::string, unsigned, int>> rows;
  for (unsigned i = 1; i <= 53; ++i) rows.emplace_back(i, "N" + std::to_string(i % 5), i % 3, static_cast<int>(i % 4) * 100);
  AddArticles(rows);
  ViewManager v(*Access::BRW00100);
  ASSERT_TRUE(v.SetOrder("-BRW00104, ART:BRW00102"));
  EXPECT_FALSE(v.SetOrder("NOEXISTE"));
  // Expected: amount descending, name ascending, then stored position (= id order here).
  auto sorted = rows;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (std::get<3>(a) != std::get<3>(b)) return std::get<3>(a) > std::get<3>(b);
    return std::get<1>(a) < std::get<1>(b);
  });
  std::vector<std::string> want;
  for (const auto& r : sorted) want.push_back(std::to_string(std::get<0>(r)) + " " + std::get<1>(r));
  for (int page : {1, 7, 53, 60}) {
    std::vector<std::string> got;
    ViewMark last;
    for (;;) {
      auto p = Page(v, page, false, got.empty() ? nullptr : &last, false, &last);
      got.insert(got.end(), p.begin(), p.end());
      if (static_cast<int>(p.size()) < page) break;
    }
    EXPECT_EQ(got, want) << "page " << page;
    // And back from the end.
    std::vector<std::string> back;
    ViewMark low;
    for (;;) {
      auto p = Page(v, page, true, back.empty() ? nullptr : &low, false, &low);
      back.insert(back.end(), p.begin(), p.end());
      if (static_cast<int>(p.size()) < page) break;
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, want) << "page " << page;
  }
}

// Pages read from any row's mark of an order of two fields with many ties
// (so a page crosses from the row's own value pair to the next name, and to
// the next family), forward, backward and at the mark, give the rows that
// follow that row in the order of one read of the whole view: without a
// filter, under a condition of the statement and under a predicate that
// rejects most rows; and from marks that name only some of the values.
TEST_F(ViewTest, PagesFromEveryMarkCrossTiesAndValuesAsOneReadOfTheWhole) {
  std::vector<std::tuple<unsigned, std::string, unsigned, int>> rows;
  // 90 rows: families 0..2, names N0..N4 descending, 6 rows of each pair.
  for (unsigned i = 1; i <= 90; ++i) rows.emplace_back(i, "N" + std::to_string(i % 5), i % 3, static_cast<int>(i % 4) * 100);
  AddArticles(rows);
  for (unsigned fam : {1u, 2u}) {  // family 0 has no row
    FAM.BRW00201 = fam;
    FAM.BRW00202 = "FAMILIA " + std::to_string(fam);
    ASSERT_EQ(Access::BRW00200->TryInsert(), Level::Benign);
  }
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  ASSERT_TRUE(v.SetOrder("BRW00103, -BRW00102"));
  struct Case {
    const char* what;
    bool sqlFilter;  // amounts other than 100, in the statement
    bool predicate;  // every fifth id, checked on each row
  };
  const Case cases[] = {{"no filter", false, false}, {"a condition", true, false}, {"a predicate", false, true}};
  for (const Case& c : cases) {
    if (c.sqlFilter)
      v.SetFilter("amount", std::make_shared<SqlFilter>([](const ViewColumns& cols, SqlCondition& out) {
                    out.sql = *cols.Column("BRW00104") + " <> ?";
                    out.values = {SqlValue{std::int64_t{100}}};  // as stored (scaled)
                    return true;
                  }));
    else
      v.ClearFilter("amount");
    if (c.predicate)
      v.SetFilter("fifth", [] { return ART.BRW00101 % 5 == 0; });
    else
      v.ClearFilter("fifth");
    // The whole view in one read, from its start.
    std::vector<ViewMark> marks;
    std::vector<std::string> all;
    auto row = [] { return std::to_string(ART.BRW00101) + " " + std::to_string(ART.BRW00103) + " " +
                           std::string(text::Clip(ART.BRW00102.View())); };
    v.Read(1000, false, nullptr, false, [&](const ViewMark& m) {
      marks.push_back(m);
      all.push_back(row());
      return true;
    });
    std::vector<std::string> want;
    auto sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      if (std::get<2>(a) != std::get<2>(b)) return std::get<2>(a) < std::get<2>(b);
      return std::get<1>(a) > std::get<1>(b);
    });
    for (const auto& [id, name, fam, amount] : sorted)
      if ((!c.sqlFilter || amount != 100) && (!c.predicate || id % 5 == 0))
        want.push_back(std::to_string(id) + " " + std::to_string(fam) + " " + name);
    ASSERT_EQ(all, want) << c.what;
    auto read = [&](int n, bool back, const ViewMark& from, bool at) {
      std::vector<std::string> got;
      v.Read(n, back, &from, at, [&](const ViewMark&) {
        got.push_back(row());
        EXPECT_EQ(FAM.BRW00201, ART.BRW00103) << "the row's own family";
        return true;
      });
      return got;
    };
    auto slice = [&](std::size_t from, std::size_t to) {
      to = std::min(to, all.size());
      return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, to)),
                                      all.begin() + static_cast<std::ptrdiff_t>(to));
    };
    for (int page : {1, 4, 7, 100}) {
      const auto n = static_cast<std::size_t>(page);
      for (std::size_t r = 0; r < marks.size(); ++r) {
        EXPECT_EQ(read(page, false, marks[r], false), slice(r + 1, r + 1 + n)) << c.what << ", after " << all[r] << ", " << page;
        EXPECT_EQ(read(page, false, marks[r], true), slice(r, r + n)) << c.what << ", at " << all[r] << ", " << page;
        auto back = read(page, true, marks[r], false);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, slice(r >= n ? r - n : 0, r)) << c.what << ", before " << all[r] << ", " << page;
      }
    }
    // Marks of the values alone (no position): the family, or the family
    // and the name, at or after those values, and strictly after them.
    for (unsigned fam = 0; fam < 3; ++fam)
      for (const char* name : {"", "N3", "N0"}) {
        ViewMark m;
        m.values.push_back(SqlValue{std::int64_t{fam}});
        if (*name) m.values.push_back(SqlValue{std::string(name)});
        auto after = [&](bool inclusive) {
          std::size_t first = 0;
          while (first < all.size()) {
            const ViewMark& k = marks[first];
            const auto f = std::get<std::int64_t>(k.values[0]);
            const std::string& s = std::get<std::string>(k.values[1]);
            const bool past = *name ? (f > fam || (f == fam && (inclusive ? s <= name : s < name))) : inclusive ? f >= fam : f > fam;
            if (past) break;
            ++first;
          }
          return first;
        };
        for (int page : {2, 30}) {
          const auto n = static_cast<std::size_t>(page);
          EXPECT_EQ(read(page, false, m, true), slice(after(true), after(true) + n)) << c.what << ", at " << fam << name;
          EXPECT_EQ(read(page, false, m, false), slice(after(false), after(false) + n)) << c.what << ", after " << fam << name;
          auto back = read(page, true, m, false);
          std::reverse(back.begin(), back.end());
          const std::size_t end = after(true);
          EXPECT_EQ(back, slice(end >= n ? end - n : 0, end)) << c.what << ", before " << fam << name;
        }
      }
  }
}

// One view read again and again while its range's bounds and its filter's
// text change: every read follows the view as it stands then (a statement
// written for an earlier read is not run for a later one of another shape).
TEST_F(ViewTest, ReadsFollowRangesAndFiltersThatChangeBetweenThem) {
  std::vector<std::tuple<unsigned, std::string, unsigned, int>> rows;
  for (unsigned i = 1; i <= 40; ++i) rows.emplace_back(i, "N" + std::to_string(i % 5) + "X" + std::to_string(i % 3), i % 2, 0);
  AddArticles(rows);
  ViewManager v(*Access::BRW00100);
  v.SetOrder(BRW00100::AKNOMBRE);
  std::string low, high, contains;
  v.AddRange(1, [&] { return SqlValue{low}; }, [&] { return SqlValue{high}; });
  v.SetFilter("contains", std::make_shared<SqlFilter>([&](const ViewColumns& c, SqlCondition& out) {
                if (!contains.empty()) out = ContainsCondition(c.Dialect(), *c.Column("ART:BRW00102"), contains);
                return true;
              }));
  struct Case {
    const char* low;
    const char* high;  // "ÿÿÿ": no top bound
    const char* contains;
  };
  const Case cases[] = {{"N1", "ÿÿÿ", ""}, {"N1", "N2X9", ""}, {"N1", "ÿÿÿ", "X2"}, {"N3", "ÿÿÿ", ""},
                        {"N1", "N2X9", "X0"}, {"N1", "ÿÿÿ", ""}};
  for (const Case& c : cases) {
    low = c.low;
    high = c.high;
    contains = c.contains;
    const bool open = high == "ÿÿÿ";
    auto sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return std::get<1>(a) < std::get<1>(b); });
    std::vector<std::string> want;
    for (const auto& r : sorted) {
      const std::string& name = std::get<1>(r);
      if (name >= low && (open || name <= high) && name.find(contains) != std::string::npos)
        want.push_back(std::to_string(std::get<0>(r)) + " " + name);
    }
    for (int page : {3, 50}) {
      std::vector<std::string> got;
      ViewMark last;
      // Pages that do not end (a mark not followed) stop past the table's rows.
      while (got.size() <= rows.size()) {
        auto p = Page(v, page, false, got.empty() ? nullptr : &last, false, &last);
        got.insert(got.end(), p.begin(), p.end());
        if (static_cast<int>(p.size()) < page) break;
      }
      EXPECT_EQ(got, want) << c.low << ".." << c.high << " containing " << c.contains << ", pages of " << page;
    }
  }
}

// Tabs whose ranges have the same form over other fields (a tab held to a
// type, another to a number) each read their own rows, whichever read first.
TEST_F(ViewTest, RangesOfTheSameFormOverOtherFieldsReadTheirOwnRows) {
  std::vector<std::tuple<unsigned, std::string, unsigned, int>> rows;
  for (unsigned i = 1; i <= 12; ++i) rows.emplace_back(i, "N" + std::to_string(i), i % 3, 0);
  AddArticles(rows);
  ViewManager v(*Access::BRW00100);
  struct Case {
    int field;  // 0: the number, 2: the family
    std::int64_t value;
    std::vector<unsigned> ids;
  };
  const Case cases[] = {{2, 1, {1, 4, 7, 10}}, {0, 4, {4}}, {2, 1, {1, 4, 7, 10}}, {0, 7, {7}}, {2, 0, {3, 6, 9, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " = " + std::to_string(c.value));
    v.ClearRanges();
    v.AddRange(c.field, [value = c.value] { return SqlValue{value}; });
    std::vector<unsigned> got;
    ASSERT_GE(v.Read(20, false, nullptr, false, [&](const ViewMark&) {
      got.push_back(ART.BRW00101);
      return true;
    }), 0);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.ids);
  }
}

// The types stored with these descriptions, numbered from 1, of queries 1
// to 9 in turn.
void AddTips(const std::vector<std::string>& names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    Access::BRW00400->ClearBuffer();
    TIP.BRW00401 = static_cast<ULONG>(i + 1);
    TIP.BRW00402 = names[i];
    TIP.BRW00403 = static_cast<LONG>(i % 9 + 1);
    ASSERT_EQ(Access::BRW00400->TryInsert(), Level::Benign) << names[i];
  }
}

// A "contains" filter on the types' descriptions, of the text and through
// their index or not as the test sets them at each read.
void FilterTipsContaining(ViewManager& v, const std::string& text, const bool& indexed) {
  v.SetFilter("contains", std::make_shared<SqlFilter>([&text, &indexed](const ViewColumns& c, SqlCondition& out) {
                const auto index = storage::textSearchIndex(Access::BRW00400->File(), 1, "m._pos");
                out = ContainsCondition(c.Dialect(), "m.\"BRW00402\"", text, true, indexed && index ? &*index : nullptr);
                return true;
              }));
}

// Every page of 7 rows, forward from the start or backward from the end (in
// the order either way), each row as "id description"; at most past most rows.
std::vector<std::string> TipPages(ViewManager& v, std::size_t most, bool backward) {
  std::vector<std::string> got;
  ViewMark last;
  while (got.size() <= most) {
    const std::size_t before = got.size();
    v.Read(7, backward, got.empty() ? nullptr : &last, false, [&](const ViewMark& m) {
      last = m;
      got.push_back(std::to_string(TIP.BRW00401) + " " + std::string(text::Clip(TIP.BRW00402.View())));
      return true;
    });
    if (got.size() - before < 7) break;
  }
  if (backward) std::reverse(got.begin(), got.end());
  return got;
}

// The walk's steps as a test sets them; those it found put back after it.
struct WalkSteps {
  const std::uint64_t walk = ViewManager::SetScanSteps(0);
  ~WalkSteps() { ViewManager::SetScanSteps(walk); }
};

// A "contains" filter answered through the column's text index (the types'
// descriptions are searched) gives, page by page, the rows and order of the
// same filter without it, under a range of the order and a query: for texts
// held by many rows, by few, by none, in other case and accents, and holding
// %, _ and \; whether the walk of the order gives up at once, soon or late.
TEST_F(ViewTest, ContainsThroughTheIndexGivesTheScansRowsUnderARangeAndAQuery) {
  SetSlots(folder);
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  const char* const words[] = {"Rampa", "Carro", "Árbol", "muelle", "Tarima", "cable", "Polea"};
  std::vector<std::string> names;
  for (int i = 1; i <= 700; ++i) names.push_back(std::string(words[i % 7]) + " " + std::to_string(i * 37 % 1009));
  for (const char* special : {"ÁRBOL grande", "árbol chico", "Carro 50% ñandú", "Polea a_b\\c", "Rampa axb", "Tarima a\\c",
                              "Carro 12 Rampa"})
    names.push_back(special);
  AddTips(names);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(storage::textSearchIndex(Access::BRW00400->File(), 1, "m._pos")) << "the descriptions' index is there";

  ViewManager v(*Access::BRW00400);
  v.SetOrder(BRW00400::AKDESCRIPCION);
  v.AddRange(1, [] { return SqlValue{std::string("B")}; }, [] { return SqlValue{std::string("S")}; });
  v.SetFilter("query", std::make_shared<SqlFilter>([](const ViewColumns& c, SqlCondition& out) {
                out.sql = *c.Column("BRW00403") + " <= ?";
                out.values = {SqlValue{std::int64_t{5}}};
                return true;
              }));
  std::string text;
  bool indexed = false;
  FilterTipsContaining(v, text, indexed);
  auto all = [&] { return TipPages(v, names.size(), false); };
  const WalkSteps kept;
  const std::uint64_t walk = kept.walk;
  struct Case {
    const char* text;
    std::size_t least, most;  // rows shown
  };
  const Case cases[] = {
      {"rro", 40, 999},  {"rampa 1", 1, 999}, {"Carro 5", 1, 999}, {"ÁRBOL", 0, 999}, {"árbol 2", 0, 999},
      {"rbol", 0, 999},  {"Polea 9", 0, 999}, {"50%", 1, 1},        {"% ñ", 1, 1},      {"a_b", 1, 1},
      {"_b\\", 1, 1},    {"axb", 1, 1},       {"zzz", 0, 0},
      {"a\\c", 0, 0},    // only past the range's end
      {"Tarima", 0, 0},
      {"Rampa 12", 0, 999},  // "Carro 12 Rampa" holds its trigrams, not the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    text = c.text;
    indexed = false;
    ViewManager::SetScanSteps(walk);
    const std::vector<std::string> scanned = all();
    EXPECT_GE(scanned.size(), c.least);
    EXPECT_LE(scanned.size(), c.most);
    indexed = true;
    for (const std::uint64_t steps : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2000}, walk}) {
      SCOPED_TRACE("walk steps " + std::to_string(steps));
      ViewManager::SetScanSteps(steps);
      EXPECT_EQ(all(), scanned);
    }
  }
  Relate::BRW00400->Close();
}

// A "contains" filter over a number (the types' ids, read as text as the
// filter reads a number) answered through the column's index gives, page by
// page forward and backward, the ids holding the digits in the ids' order:
// digits leading an id, inside it or ending it, more digits than any id
// holds, one and two digits; whether the walk of the order gives up at once,
// soon or late.
TEST_F(ViewTest, ContainsOverANumberThroughTheIndexGivesTheIdsHoldingTheDigits) {
  SetSlots(folder);
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  constexpr int kIds = 1500;
  std::vector<std::string> names;
  for (int i = 1; i <= kIds; ++i) names.push_back("Tipo " + std::to_string(i * 37 % 1511));
  AddTips(names);
  if (HasFatalFailure()) return;
  const auto found = storage::textSearchIndex(Access::BRW00400->File(), 0, "m._pos");
  ASSERT_TRUE(found && found->number) << "the ids' index is there";

  std::string digits;
  bool indexed = false;
  ViewManager v(*Access::BRW00400);
  v.SetOrder(BRW00400::PKID);
  v.SetFilter("contains", std::make_shared<SqlFilter>([&](const ViewColumns& c, SqlCondition& out) {
                const auto index = storage::textSearchIndex(Access::BRW00400->File(), 0, "m._pos");
                const storage::FieldDesc& id = Access::BRW00400->Stored().fields[0];
                out = ContainsCondition(c.Dialect(), ContainsColumn(id, "m"), digits, true, indexed && index ? &*index : nullptr);
                return true;
              }));
  const WalkSteps kept;
  const std::uint64_t walk = kept.walk;
  for (const char* typed : {"123", "1234", "150", "1500", "15000", "999", "4711", "12", "7", "0", "1%3", "12a"}) {
    SCOPED_TRACE(std::string("\"") + typed + "\"");
    digits = typed;
    std::vector<std::string> expected;
    for (int i = 1; i <= kIds; ++i)
      if (std::to_string(i).find(typed) != std::string::npos) expected.push_back(std::to_string(i) + " " + names[i - 1]);
    for (const bool through : {false, true}) {
      indexed = through;
      for (const std::uint64_t steps : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2000}, walk}) {
        SCOPED_TRACE(std::string(through ? "indexed" : "scanned") + ", walk steps " + std::to_string(steps));
        ViewManager::SetScanSteps(steps);
        EXPECT_EQ(TipPages(v, names.size(), false), expected);
        EXPECT_EQ(TipPages(v, names.size(), true), expected);
      }
    }
  }
  Relate::BRW00400->Close();
}

// The statements that ran on a connection while it was watched, by their
// text as written.
struct Statements {
  sqlite3* db;
  std::vector<std::string> ran;
  explicit Statements(storage::Table& t) : db(storage::internal::session().route(storage::TableAccess::database(t)).conn->db) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Note, this);
  }
  ~Statements() { sqlite3_trace_v2(db, 0, nullptr, nullptr); }
  static int Note(unsigned, void* self, void* st, void*) {
    static_cast<Statements*>(self)->ran.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(st)));
    return 0;
  }
  // Those that walk the order without the index.
  std::size_t Walks() const {
    return static_cast<std::size_t>(std::count_if(ran.begin(), ran.end(), [](const std::string& sql) {
      return sql.find(" LIKE ") != std::string::npos && sql.find("__fts_") == std::string::npos;
    }));
  }
};

// A number's digits that rows spread thinly over the order hold are read
// through the index alone: a walk from the order's start would spend its
// steps without reaching a page of them. Digits many rows hold are walked
// first, as before. Either way the page holds the ids holding the digits.
TEST_F(ViewTest, AThinlyHeldNumberIsReadThroughTheIndexWithoutAWalk) {
  // The server reads through its index without a walk, always.
  if (test::onServer()) GTEST_SKIP() << "SQLite's walk of the order";
  SetSlots(folder);
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  constexpr int kIds = 30000;
  {
    storage::Table& t = Access::BRW00400->File();
    storage::logout(60, {&t});
    std::vector<std::string> names;
    for (int i = 1; i <= kIds; ++i) names.push_back("Tipo " + std::to_string(i));
    AddTips(names);
    ASSERT_TRUE(storage::commit());
  }
  if (HasFatalFailure()) return;
  std::string digits;
  ViewManager v(*Access::BRW00400);
  v.SetOrder(BRW00400::PKID);
  v.SetFilter("contains", std::make_shared<SqlFilter>([&](const ViewColumns& c, SqlCondition& out) {
                const auto index = storage::textSearchIndex(Access::BRW00400->File(), 0, "m._pos");
                if (!index) return false;
                const storage::FieldDesc& id = Access::BRW00400->Stored().fields[0];
                out = ContainsCondition(c.Dialect(), ContainsColumn(id, "m"), digits, true, &*index);
                return true;
              }));
  struct Case {
    const char* digits;
    bool walked;
  };
  const Case cases[] = {
      {"23456", false},  // one id of 30,000
      {"2999", false},   // thirteen
      {"123", true},     // some hundred and sixty, one in under two hundred ids
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    digits = c.digits;
    std::vector<std::string> expected;
    for (int i = 1; i <= kIds && expected.size() < 20; ++i)
      if (std::to_string(i).find(c.digits) != std::string::npos) expected.push_back(std::to_string(i));
    std::vector<std::string> got;
    Statements watched(Access::BRW00400->File());
    ASSERT_GE(v.Read(20, false, nullptr, false, [&](const ViewMark&) {
      got.push_back(std::to_string(TIP.BRW00401));
      return true;
    }), 0);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(watched.Walks() > 0, c.walked);
  }
  Relate::BRW00400->Close();
}

// Once the server has statistics of the descriptions, the rows of a text
// few of them hold are sorted by the stored fold: pages forward and backward
// (each after the last one's mark) give the rows and order of the filter
// without the index, descriptions whose fold is not their upper case ("ş" is
// left as it is) where the fold puts them, in the order of the descriptions
// and in the order of the exact descriptions (not folded, kept as written).
TEST_F(ViewTest, ContainsOfARareTextPagesInTheFoldsOrder) {
  SetSlots(folder);
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  const char* const words[] = {"Rampa", "Carro", "Polea", "Tarima", "Cable", "Muelle", "Ancla"};
  std::vector<std::string> names;
  for (int i = 1; i <= 700; ++i) names.push_back(std::string(words[i % 7]) + " " + std::to_string(i * 37 % 1009));
  for (const char* special : {"şampa 12", "Şampa 12", "RAMPA 12 ş", "rampa 12 Ş", "Rampa 125 a", "xrampa 12", "Rampa 12"})
    names.push_back(special);
  AddTips(names);
  if (HasFatalFailure()) return;
  const auto index = storage::textSearchIndex(Access::BRW00400->File(), 1, "m._pos");
  ASSERT_TRUE(index) << "the descriptions' index is there";
  if (test::onServer()) {
    storage::pg::ServerPlace place;
    storage::pg::Connection c;
    storage::Error err;
    ASSERT_TRUE(storage::pg::readConnectionFile(folder, place, err) && c.open(place, err) &&
                c.exec("ANALYZE " + storage::pg::quoteName(place.schema, "BRW00400"), err))
        << err.text;
  }
  std::string text;
  bool indexed = false;
  const WalkSteps kept;
  for (const storage::KeyDesc* order : {&BRW00400::AKDESCRIPCION, &BRW00400::AKEXACTA}) {
    ViewManager v(*Access::BRW00400);
    v.SetOrder(*order);
    FilterTipsContaining(v, text, indexed);
    for (const char* t : {"ampa 12", "Rampa 12", "AMPA 12 ş", "Carro 5"}) {
      SCOPED_TRACE(std::string("\"") + t + "\" in the order " + order->name);
      text = t;
      indexed = false;
      const std::vector<std::string> forward = TipPages(v, names.size(), false);
      EXPECT_EQ(TipPages(v, names.size(), true), forward);
      indexed = true;
      EXPECT_EQ(TipPages(v, names.size(), false), forward);
      EXPECT_EQ(TipPages(v, names.size(), true), forward);
    }
    if (order == &BRW00400::AKDESCRIPCION) {
      text = "ampa 12";
      indexed = false;
      EXPECT_EQ(TipPages(v, names.size(), false),
                (std::vector<std::string>{"707 Rampa 12", "704 rampa 12 Ş", "703 RAMPA 12 ş", "705 Rampa 125 a",
                                          "706 xrampa 12", "702 Şampa 12", "701 şampa 12"}))
          << "the descriptions' fold's order";
    }
  }
  if (test::onServer()) {
    const storage::SqlDialect& dialect = *storage::dialectOf(Access::BRW00400->File());
    EXPECT_EQ(dialect.orderedAs("m.\"BRW00402\"", "ampa 12", *index), "m.\"_fold_BRW00402\"") << "the stored fold sorts";
  }
  Relate::BRW00400->Close();
}

// Through the index the walk of the order starts where the first row holding
// the text may be: pages forward and backward give the rows and order of the
// filter without the index, for texts held together at the start of the
// order, in its middle, at its end, spread over it (by more rows than the
// walk looks up before it starts, and by fewer), held at the start of some
// rows and further in others before them, typed in another case or with
// leading blanks; whether the walk gives up at once, soon or never.
TEST_F(ViewTest, ContainsWalksTheOrderFromWhereTheTextMayFirstBe) {
  SetSlots(folder);
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  const char* const words[] = {"Ancla", "Carro", "Polea", "Tarima", "Zapata"};
  const char* const colours[] = {"Roja", "Azul", "Gris"};
  std::vector<std::string> names;
  for (int i = 1; i <= 600; ++i)
    names.push_back(std::string(words[i % 5]) + " " + std::to_string(i * 37 % 1009) +
                    (i % 2 ? "" : std::string(" ") + colours[i % 3]));
  for (const char* special : {"Carro y Polea 3", "  Polea 35", "Ancla Verde 1", "Verde Zapata", "Polea verde 9",
                              "ancla polea 3x", "Zapata Ancla 26", "  Ancla Roja"})
    names.push_back(special);
  AddTips(names);
  if (HasFatalFailure()) return;
  ViewManager v(*Access::BRW00400);
  v.SetOrder(BRW00400::AKDESCRIPCION);
  std::string text;
  bool indexed = false;
  FilterTipsContaining(v, text, indexed);
  auto pages = [&](bool backward) { return TipPages(v, names.size(), backward); };
  const WalkSteps kept;
  const std::uint64_t walk = kept.walk;
  struct Case {
    const char* text;
    std::size_t least, most;  // rows shown
  };
  const Case cases[] = {
      {"Ancla 1", 10, 999},  // together at the start, and "Zapata Ancla 26" further in
      {"Polea 3", 5, 999},   // in the middle, and two rows holding it further in before it
      {"zapata 9", 5, 999},  // at the end, typed in another case
      {"Roja", 40, 999},     // spread, held further in by more rows than are looked up
      {"verde", 3, 3},       // spread, by a few
      {"  Polea", 1, 1},     // leading blanks
      {"Tarima 1000", 0, 0},  // none holds it
      {"a 10", 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    text = c.text;
    indexed = false;
    ViewManager::SetScanSteps(walk);
    const std::vector<std::string> alone = pages(false);
    EXPECT_GE(alone.size(), c.least);
    EXPECT_LE(alone.size(), c.most);
    EXPECT_EQ(pages(true), alone);
    indexed = true;
    for (const std::uint64_t steps : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2000}, walk}) {
      SCOPED_TRACE("walk steps " + std::to_string(steps));
      ViewManager::SetScanSteps(steps);
      EXPECT_EQ(pages(false), alone);
      EXPECT_EQ(pages(true), alone);
    }
  }
  Relate::BRW00400->Close();
}

TEST_F(ViewTest, PredicateFiltersJoinsAndLiteralFilterText) {
  AddArticles({{1, "D'ARTAGNAN; --X", 1, 100}, {2, "PLAIN", 2, 200}, {3, "100% ALGODÓN", 9, 300},
               {4, "100 ALGODÓN", 1, 400}, {5, "A_B", 2, 500}, {6, "AXB", 1, 600}});
  FAM.BRW00201 = 1;
  FAM.BRW00202 = "UNO";
  ASSERT_EQ(Access::BRW00200->TryInsert(), Level::Benign);
  FAM.BRW00201 = 2;
  FAM.BRW00202 = "DOS";
  ASSERT_EQ(Access::BRW00200->TryInsert(), Level::Benign);
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  auto contains = [&](const std::string& t) {
    v.SetFilter("3 Locator", std::make_shared<SqlFilter>([t](const ViewColumns& c, SqlCondition& out) {
                  out = ContainsCondition(c.Dialect(), *c.Column("BRW00102"), t);
                  return true;
                }));
    std::vector<unsigned> ids;
    v.Read(50, false, nullptr, false, [&](const ViewMark&) {
      ids.push_back(ART.BRW00101);
      return true;
    });
    return ids;
  };
  // Quotes, semicolons, comments and LIKE's own characters are plain text.
  EXPECT_EQ(contains("'; --"), std::vector<unsigned>{});
  EXPECT_EQ(contains("N; --"), std::vector<unsigned>{1});
  EXPECT_EQ(contains("100%"), std::vector<unsigned>{3});
  EXPECT_EQ(contains("A_B"), std::vector<unsigned>{5});
  EXPECT_EQ(contains("*"), std::vector<unsigned>{});
  EXPECT_EQ(contains("[ab]"), std::vector<unsigned>{});
  EXPECT_EQ(contains("ó*"), std::vector<unsigned>{});
  EXPECT_EQ(contains("ó%"), std::vector<unsigned>{});
  // Without regard to case, accented letters too.
  EXPECT_EQ(contains("algodón"), (std::vector<unsigned>{3, 4}));
  EXPECT_EQ(contains("d'artagnan"), std::vector<unsigned>{1});
  EXPECT_EQ(contains("' OR 1=1 --"), std::vector<unsigned>{});
  EXPECT_EQ(Access::BRW00100->Records(), 6);
  v.ClearFilter("3 Locator");

  // A predicate sees the joined row; a missing family gives a blank one.
  std::vector<std::string> fams;
  v.SetFilter("par", [] { return ART.BRW00101 % 2 == 1; });
  v.Read(50, false, nullptr, false, [&](const ViewMark&) {
    fams.push_back(std::to_string(ART.BRW00101) + ":" + std::string(text::Clip(FAM.BRW00202.View())));
    return true;
  });
  EXPECT_EQ(fams, (std::vector<std::string>{"1:UNO", "3:", "5:DOS"}));
  // A predicate that rejects most rows still fills the page.
  v.SetFilter("par", [] { return ART.BRW00101 >= 6; });
  EXPECT_EQ(v.Read(1, false, nullptr, false, [](const ViewMark&) { return true; }), 1);
  EXPECT_EQ(ART.BRW00101, 6u);
}

// Another station's write to the folder, committed without waiting for a
// lock: true when nothing was in its way.
bool OtherStationCommitsAtOnce(const std::string& folder) {
  if (test::onServer()) {
    storage::pg::ServerPlace place;
    storage::pg::Connection c;
    storage::Error err;
    if (!storage::pg::readConnectionFile(folder, place, err) || !c.open(place, err)) return false;
    const std::string table = storage::pg::quoteName(place.schema, "other_station");
    return c.exec("SET lock_timeout = '50ms'; BEGIN; CREATE TABLE IF NOT EXISTS " + table + "(x integer); INSERT INTO " +
                      table + " VALUES(1); COMMIT",
                  err);
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder + "/Kavrel.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS other_station(x); "
                              "INSERT INTO other_station VALUES(1); COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  return rc == SQLITE_OK;
}

// A page's rows and joined rows are read under one lock, released before the
// rows are handed over: while the caller works on each row, another station
// commits. Each row still has its own joined row.
TEST_F(ViewTest, RowsAreHandedOverWithNoLockHeldEachWithItsJoinedRow) {
  AddArticles({{1, "UNO", 1, 100}, {2, "DOS", 2, 200}, {3, "TRES", 9, 300}, {4, "CUATRO", 1, 400}});
  AddFamiliesAAndB();
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  for (const bool filtered : {false, true}) {
    if (filtered) v.SetFilter("par", [] { return ART.BRW00101 != 2; });
    std::vector<std::string> rows;
    int committed = 0;
    ASSERT_EQ(v.Read(10, false, nullptr, false, [&](const ViewMark&) {
      rows.push_back(std::to_string(ART.BRW00101) + ":" + std::string(text::Clip(FAM.BRW00202.View())));
      committed += OtherStationCommitsAtOnce(folder);
      return true;
    }), filtered ? 3 : 4);
    EXPECT_EQ(committed, static_cast<int>(rows.size()));
    const std::vector<std::string> expect =
        filtered ? std::vector<std::string>{"1:FAMILIA A", "3:", "4:FAMILIA A"}
                 : std::vector<std::string>{"1:FAMILIA A", "2:FAMILIA B", "3:", "4:FAMILIA A"};
    EXPECT_EQ(rows, expect);
    EXPECT_TRUE(OtherStationCommitsAtOnce(folder));
  }
}

// A page read while this station writes in a transaction reads its
// uncommitted rows and leaves the transaction open: the rollback undoes them.
TEST_F(ViewTest, APageInsideTheStationsTransactionSeesItsWritesAndLeavesItOpen) {
  AddArticles({{1, "UNO", 1, 100}, {2, "DOS", 3, 200}});
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  auto families = [&] {
    std::vector<std::string> out;
    EXPECT_EQ(v.Read(10, false, nullptr, false, [&](const ViewMark&) {
      out.push_back(std::to_string(ART.BRW00101) + ":" + std::string(text::Clip(FAM.BRW00202.View())));
      return true;
    }), 2);
    return out;
  };
  ASSERT_TRUE(storage::logout(5, {&Access::BRW00100->File(), &Access::BRW00200->File()})) << storage::lastError().text;
  FAM.BRW00201 = 3;
  FAM.BRW00202 = "SIN CONFIRMAR";
  ASSERT_EQ(Access::BRW00200->TryInsert(), Level::Benign);
  EXPECT_EQ(families(), (std::vector<std::string>{"1:", "2:SIN CONFIRMAR"}));
  EXPECT_TRUE(storage::inTransaction());
  ASSERT_TRUE(storage::rollback()) << storage::lastError().text;
  EXPECT_EQ(families(), (std::vector<std::string>{"1:", "2:"}));
  EXPECT_TRUE(OtherStationCommitsAtOnce(folder));
}

// The families in a folder of their own: a transaction over both folders
// reads them through one connection, so the page's statement joins them
// (under the names that transaction gives them); outside one, or in one over
// the articles alone, each row's family is read by key. Every page, read as
// transactions begin and end, gives every row its own family.
TEST_F(ViewTest, JoinedTableNamesFollowTheTransactionsAsTheyBeginAndEnd) {
  AddArticles({{1, "UNO", 1, 100}, {2, "DOS", 2, 200}, {3, "TRES", 9, 300}});
  Relate::BRW00200->Close();
  const std::string families = folder + "-familias";
  std::filesystem::remove_all(families);
  std::filesystem::create_directories(families);
  if (test::onServer()) test::putOnServer(families);
  GLO.COM[2] = families + "/BRW00200.Kdt";
  ASSERT_EQ(Relate::BRW00200->Open(), Level::Benign);
  AddFamiliesAAndB();
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  enum class Then { Nothing, BeginBoth, BeginArticles, Commit, Rollback };
  struct Step {
    Then then;
    bool joinedInStatement;  // on SQLite, where only a transaction over both folders shares a connection
  };
  const Step steps[] = {{Then::Nothing, false},  {Then::BeginBoth, true}, {Then::Commit, false},
                        {Then::BeginBoth, true}, {Then::Rollback, false}, {Then::BeginArticles, false},
                        {Then::Commit, false},   {Then::BeginBoth, true}, {Then::Commit, false}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    switch (steps[i].then) {
      case Then::Nothing: break;
      case Then::BeginBoth:
        ASSERT_TRUE(storage::logout(5, {&Access::BRW00100->File(), &Access::BRW00200->File()}))
            << storage::lastError().text;
        break;
      case Then::BeginArticles:
        ASSERT_TRUE(storage::logout(5, {&Access::BRW00100->File()})) << storage::lastError().text;
        break;
      case Then::Commit: ASSERT_TRUE(storage::commit()) << storage::lastError().text; break;
      case Then::Rollback: ASSERT_TRUE(storage::rollback()) << storage::lastError().text; break;
    }
    std::vector<std::string> rows;
    EXPECT_EQ(v.Read(10, false, nullptr, false, [&](const ViewMark&) {
      rows.push_back(std::to_string(ART.BRW00101) + ":" + std::string(text::Clip(FAM.BRW00202.View())));
      return true;
    }), 3);
    EXPECT_EQ(rows, (std::vector<std::string>{"1:FAMILIA A", "2:FAMILIA B", "3:"}));
    if (!test::onServer()) EXPECT_EQ(v.RowCellOf(*Access::BRW00200) >= 0, steps[i].joinedInStatement);
  }
  EXPECT_FALSE(storage::inTransaction());
}

TEST_F(ViewTest, TextsOrderAsTheirKeyComparesThem) {
  SetSlots(folder);
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  unsigned id = 1;
  for (const char* d : {"b", "A", "c", "Ba"}) {
    TIP.BRW00401 = id++;
    TIP.BRW00402 = d;
    TIP.BRW00403 = 10;
    ASSERT_EQ(Access::BRW00400->TryInsert(), Level::Benign);
  }
  ViewManager v(*Access::BRW00400);
  auto order = [&] {
    std::string out;
    v.Read(10, false, nullptr, false, [&](const ViewMark&) {
      out += std::string(text::Clip(TIP.BRW00402.View())) + ",";
      return true;
    });
    return out;
  };
  v.SetOrder(BRW00400::AKEXACTA);
  EXPECT_EQ(order(), "A,Ba,b,c,");
  v.SetOrder(BRW00400::AKDESCRIPCION);
  EXPECT_EQ(order(), "A,b,Ba,c,");
  Relate::BRW00400->Close();
}


// Joins hanging off a joined row: an article's family, and the type whose
// description is the family's name. Families: 1 "Uno", 2 "dos", 3 a blank
// name, 4 "CUATRO"; family 9 is missing. Types: "UNO" 10 days, "DOS" 20,
// a blank description 30, "2" 2 days. An article's amount is its number
// modulo 5 (as a whole amount).
class NestedJoinTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::vector<std::tuple<unsigned, std::string, unsigned, int>> rows;
    for (unsigned i = 1; i <= kArticles; ++i)
      rows.emplace_back(i, "N" + std::to_string(100 + (i * 37) % 101), FamilyOf(i), static_cast<int>(i % 5) * 100);
    AddArticles(rows);
    const std::pair<unsigned, const char*> families[] = {{1, "Uno"}, {2, "dos"}, {3, ""}, {4, "CUATRO"}};
    for (const auto& [id, name] : families) {
      FAM.BRW00201 = id;
      FAM.BRW00202 = name;
      ASSERT_EQ(Access::BRW00200->TryInsert(), Level::Benign);
    }
    ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
    const std::tuple<unsigned, const char*, int> types[] = {{1, "UNO", 10}, {2, "DOS", 20}, {3, "", 30}, {4, "2", 2}};
    for (const auto& [id, description, days] : types) {
      TIP.BRW00401 = id;
      TIP.BRW00402 = description;
      TIP.BRW00403 = days;
      ASSERT_EQ(Access::BRW00400->TryInsert(), Level::Benign);
    }
  }
  void TearDown() override {
    Relate::BRW00400->Close();
    ViewTest::TearDown();
  }
  static constexpr unsigned kArticles = 60;
  static unsigned FamilyOf(unsigned article) {
    constexpr unsigned cycle[] = {1, 2, 3, 4, 9};
    return cycle[article % 5];
  }
  // The view's family and type joins; the type by its description, without
  // regard to case (a unique key without blanks) or exactly (duplicates and
  // blanks allowed).
  static void Join(ViewManager& v, const storage::KeyDesc& typeKey) {
    v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
    ASSERT_TRUE(v.AddJoin(*Access::BRW00400, typeKey, {{1, 1}}, *Access::BRW00200));
  }
  // "article:family name:type days" of the row in the buffers.
  static std::string Row() {
    return std::to_string(ART.BRW00101) + ":" + std::string(text::Clip(FAM.BRW00202.View())) + ":" +
           std::to_string(TIP.BRW00403);
  }
  static std::vector<std::string> All(ViewManager& v, int page, bool backward) {
    std::vector<std::string> got;
    ViewMark last;
    for (;;) {
      const std::size_t before = got.size();
      const int n = v.Read(page, backward, got.empty() ? nullptr : &last, false, [&](const ViewMark& m) {
        last = m;
        got.push_back(Row());
        return true;
      });
      EXPECT_GE(n, 0);
      if (n < page || got.size() == before) break;
    }
    if (backward) std::reverse(got.begin(), got.end());
    return got;
  }
};

TEST_F(NestedJoinTest, AJoinThroughAJoinedRowAndAMissingMiddleRowAsATable) {
  struct Case {
    const storage::KeyDesc* key;
    int days[5];  // by family 1, 2, 3 (blank name), 4, 9 (missing)
  };
  // Without regard to case "dos" finds "DOS"; the blank name finds no type
  // by a key that leaves blanks out, but the blank type by the exact key;
  // the missing family finds none by either (not the blank type).
  const Case cases[] = {{&BRW00400::AKDESCRIPCION, {10, 20, 0, 0, 0}}, {&BRW00400::AKEXACTA, {0, 0, 30, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key->name);
    ViewManager v(*Access::BRW00100);
    Join(v, *c.key);
    const auto expected = [&](unsigned article) {
      const unsigned family = FamilyOf(article);
      const int slot = family == 9 ? 4 : static_cast<int>(family) - 1;
      const char* names[] = {"Uno", "dos", "", "CUATRO", ""};
      return std::to_string(article) + ":" + names[slot] + ":" + std::to_string(c.days[slot]);
    };
    std::vector<std::int64_t> positions;
    std::vector<std::string> rows;
    ASSERT_EQ(v.Read(20, false, nullptr, false, [&](const ViewMark& m) {
      rows.push_back(Row());
      EXPECT_EQ(rows.back(), expected(ART.BRW00101));
      positions.push_back(m.position);
      // A missing row leaves no current record in its table.
      if (TIP.BRW00403 == 0) {
        EXPECT_EQ(storage::TableAccess::position(Access::BRW00400->File()), 0);
      }
      return true;
    }), 20);
    // A row read again by position has the same joined rows.
    for (std::size_t i = 0; i < positions.size(); ++i) {
      ASSERT_TRUE(v.Reget(positions[i]));
      EXPECT_EQ(Row(), rows[i]);
    }
  }
}

// Conditions on the fields of joined rows, one through the other, are part
// of the page statement; with a row check beside them the pages still
// follow each other both ways without losing or repeating rows.
TEST_F(NestedJoinTest, ConditionsOnJoinedFieldsPageBothWays) {
  ViewManager v(*Access::BRW00100);
  v.SetOrder(BRW00100::AKNOMBRE);
  Join(v, BRW00400::AKDESCRIPCION);
  v.JoinedFiltersInStatement();
  ASSERT_NE(v.Field("TIP:BRW00403"), nullptr);
  struct Case {
    const char* label;
    std::string sql;
    SqlValue value;
    bool evenOnly;
    std::function<bool(unsigned family)> keeps;
  };
  const Case cases[] = {
      {"TIP:BRW00403", " >= ?", std::int64_t{10}, false, [](unsigned f) { return f == 1 || f == 2; }},
      {"TIP:BRW00403", " = ?", std::int64_t{0}, false, [](unsigned f) { return f >= 3; }},
      {"FAM:BRW00202", " = ?", std::string("DOS"), true, [](unsigned f) { return f == 2; }},
      {"FAM:BRW00202", " = ?", std::string(""), false, [](unsigned f) { return f == 3 || f == 9; }},
  };
  // Every article in name order, then those kept.
  std::vector<std::pair<std::string, unsigned>> byName;
  for (unsigned i = 1; i <= kArticles; ++i) byName.emplace_back("N" + std::to_string(100 + (i * 37) % 101), i);
  std::sort(byName.begin(), byName.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + c.sql);
    ASSERT_TRUE(v.Column(c.label).has_value());
    v.SetFilter("joined", std::make_shared<SqlFilter>([&c](const ViewColumns& columns, SqlCondition& out) {
                  const std::optional<std::string> column = columns.Column(c.label);
                  if (!column) return false;
                  out.sql = *column + c.sql;
                  out.values = {c.value};
                  return true;
                }));
    if (c.evenOnly)
      v.SetFilter("even", [] { return ART.BRW00101 % 2 == 0; });
    else
      v.ClearFilter("even");
    std::vector<unsigned> want;
    for (const auto& [name, id] : byName)
      if (c.keeps(FamilyOf(id)) && (!c.evenOnly || id % 2 == 0)) want.push_back(id);
    ASSERT_FALSE(want.empty());
    for (int page : {1, 4, 7, 100}) {
      for (bool backward : {false, true}) {
        std::vector<unsigned> got;
        for (const std::string& r : All(v, page, backward)) got.push_back(static_cast<unsigned>(std::stoul(r)));
        EXPECT_EQ(got, want) << "page " << page << (backward ? " backward" : " forward");
      }
    }
  }
}

// Joins the statement cannot take (a whole amount linked to a number) are
// read by key for each row, and so are those hanging off them: the type
// numbered by the article's amount, and the family numbered by its days.
TEST_F(NestedJoinTest, JoinsReadPerRowHangOffEachOtherToo) {
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00400, BRW00400::PKID, {{3, 0}});
  ASSERT_TRUE(v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}}, *Access::BRW00400));
  EXPECT_FALSE(v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{0, 0}}, *Access::BRW00100));  // not joined
  v.JoinedFiltersInStatement();
  EXPECT_FALSE(v.Column("TIP:BRW00403").has_value());
  EXPECT_FALSE(v.Column("FAM:BRW00202").has_value());
  // By amount modulo 5: the type's days and the family's name.
  const std::pair<int, const char*> expected[] = {{0, ""}, {10, ""}, {20, ""}, {30, ""}, {2, "dos"}};
  int rows = 0;
  EXPECT_EQ(v.Read(15, false, nullptr, false, [&](const ViewMark&) {
    const auto& [days, family] = expected[ART.BRW00101 % 5];
    EXPECT_EQ(Row(), std::to_string(ART.BRW00101) + ":" + family + ":" + std::to_string(days));
    ++rows;
    return true;
  }), 15);
  EXPECT_EQ(rows, 15);
}

// A filter that takes nothing but the view's columns is written once for
// them and again when they change: here the order's key, whose rule on
// letter case decides whether "dos" finds "DOS". One that takes values of
// its own is written at every read. Each read sets the filter again, as a
// tab's ranges do when the tab is picked: the same filter keeps what was
// written for it, another one of the same name is written anew.
TEST_F(NestedJoinTest, AFilterOfTheColumnsAloneIsWrittenAgainOnlyWhenTheyChange) {
  struct Case {
    SqlFilter::Writes writes;
    int written;  // over the reads below
  };
  const Case cases[] = {{SqlFilter::Writes::SameForSameColumns, 4}, {SqlFilter::Writes::Anew, 5}};
  // The order of each read and the types it finds. SQLite compares the
  // folded column with the plain value without regard to case; the server
  // folds the column alone, so there "dos" finds no type by either key.
  const std::vector<unsigned> folded = test::onServer() ? std::vector<unsigned>{} : std::vector<unsigned>{2};
  const std::pair<const storage::KeyDesc*, std::vector<unsigned>> reads[] = {{&BRW00400::AKDESCRIPCION, folded},
                                                                              {&BRW00400::AKDESCRIPCION, folded},
                                                                              {&BRW00400::AKEXACTA, {}},
                                                                              {&BRW00400::AKEXACTA, {}},
                                                                              {&BRW00400::AKDESCRIPCION, folded}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ViewManager v(*Access::BRW00400);
    int written = 0;
    const auto make = [&] {
      return std::make_shared<SqlFilter>(
          [&written](const ViewColumns& columns, SqlCondition& out) {
            ++written;
            out.sql = *columns.Column("TIP:BRW00402") + " = ?";
            out.values = {SqlValue{std::string("dos")}};
            return true;
          },
          c.writes);
    };
    const FilterPtr filter = make();
    for (std::size_t i = 0; i < std::size(reads); ++i) {
      const auto& [key, want] = reads[i];
      // The fourth read's filter is another one (written anew, once).
      v.SetFilter("dos", i == 3 ? make() : filter);
      v.SetOrder(*key);
      std::vector<unsigned> got;
      ASSERT_GE(v.Read(10, false, nullptr, false, [&](const ViewMark&) {
        got.push_back(TIP.BRW00401);
        return true;
      }), 0);
      EXPECT_EQ(got, want) << key->name;
    }
    EXPECT_EQ(written, c.written);
  }
}
}  // namespace
}  // namespace kvl::browse_schema
