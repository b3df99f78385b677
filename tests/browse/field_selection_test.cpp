// The fields a view reads: only those selected and those it needs itself,
// the others blank or marked as unread; a list selects what its columns and
// hooks name, and a column that reads a field left unread is caught.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/abc/browse/browse.h"
#include "runtime/abc/files/dictionary.h"
#include "runtime/core/format_into.h"
#include "runtime/core/picture.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::field_selection_test {
namespace {

class FieldSelectionTest : public BrowseTest {
 protected:
  // Articles from..to, each named "ART" and its id, of family id % 3, priced
  // id hundredths.
  static void StoreNumberedArticles(unsigned from, unsigned to) {
    for (unsigned id = from; id <= to; ++id) {
      ART.BRW00101 = id;
      ART.BRW00102 = "ART" + std::to_string(id);
      ART.BRW00103 = id % 3;
      ART.BRW00104.SetScaled(id);
      ASSERT_EQ(Access::BRW00100->TryInsert(), Level::Benign);
    }
  }
  // The first count rows of the list from its first page on, scrolling a
  // page at a time (the rows a scroll reads end the page), each row's cells
  // joined by "|".
  static std::vector<std::string> RowsByPages(BrowseClass& list, std::size_t count) {
    std::vector<std::string> got;
    auto take = [&](std::size_t from) {
      for (std::size_t i = from; i < list.Rows().size(); ++i) {
        std::string row;
        for (const std::string& cell : list.Rows()[i].cells) row += (row.empty() ? "" : "|") + cell;
        got.push_back(row);
      }
    };
    take(0);
    while (got.size() < count) {
      list.ScrollPage(true);
      const std::size_t fresh = std::min(list.Rows().size(), count - got.size());
      if (fresh == 0) break;
      take(list.Rows().size() - fresh);
    }
    return got;
  }
  void SetUp() override {
    BrowseTest::SetUp();
    SetSlots(folder);
    ASSERT_EQ(Relate::BRW00100->Open(), Level::Benign);
    ASSERT_EQ(Relate::BRW00200->Open(), Level::Benign);
    // Articles 1..4 of families 1, 2, 9 (missing) and 1.
    const std::tuple<unsigned, const char*, unsigned, int> articles[] = {
        {1, "ANCLA", 1, 150}, {2, "BOYA", 2, 250}, {3, "CABO", 9, 350}, {4, "DRIZA", 1, 450}};
    for (const auto& [id, name, family, amount] : articles) {
      ART.BRW00101 = id;
      ART.BRW00102 = name;
      ART.BRW00103 = family;
      ART.BRW00104.SetScaled(amount);
      ASSERT_EQ(Access::BRW00100->TryInsert(), Level::Benign);
    }
    for (const auto& [id, name] : {std::pair<unsigned, const char*>{1, "PESCA"}, {2, "VELA"}}) {
      FAM.BRW00201 = id;
      FAM.BRW00202 = name;
      ASSERT_EQ(Access::BRW00200->TryInsert(), Level::Benign);
    }
    wasMarking = ViewManager::MarkingUnread();
  }
  void TearDown() override {
    ViewManager::MarkUnread(wasMarking);
    Relate::BRW00200->Close();
    Relate::BRW00100->Close();
    BrowseTest::TearDown();
  }
  // Each row as the buffers hold it: "id|name|family|amount|family name".
  static std::vector<std::string> Rows(ViewManager& v) {
    std::vector<std::string> out;
    v.Read(10, false, nullptr, false, [&](const ViewMark&) {
      out.push_back(std::to_string(ART.BRW00101) + "|" + std::string(text::Clip(ART.BRW00102.View())) + "|" +
                    std::to_string(ART.BRW00103) + "|" + std::to_string(static_cast<long long>(ART.BRW00104.Scaled())) + "|" +
                    std::string(text::Clip(FAM.BRW00202.View())));
      return true;
    });
    return out;
  }
  bool wasMarking = false;
};

constexpr const char* kMark = ViewManager::kUnreadText;
// The marks of an id (ULONG) and of an amount (DECIMAL(9,2)) left unread.
const std::string kIdMark = std::to_string(0x5A5A5A5A);
const std::string kAmountMark = "999999999";

TEST_F(FieldSelectionTest, APageReadsTheSelectedFieldsAndWhatTheViewNeedsItself) {
  // Selected: the name and the family's name. Read too: the id (the key's
  // order) and the family (the join's link). Left: the amount.
  for (const bool marking : {true, false}) {
    SCOPED_TRACE(marking ? "marked" : "blank");
    ViewManager::MarkUnread(marking);
    ViewManager v(*Access::BRW00100);
    v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
    ASSERT_TRUE(v.Select(*Access::BRW00100, 1));
    ASSERT_TRUE(v.Select(*Access::BRW00200, 1));
    EXPECT_FALSE(v.Select(*Access::BRW00400, 1));  // not a table of the view
    EXPECT_TRUE(v.Reads(*Access::BRW00100, 0));
    EXPECT_TRUE(v.Reads(*Access::BRW00100, 2));
    EXPECT_FALSE(v.Reads(*Access::BRW00100, 3));
    EXPECT_FALSE(v.Reads(*Access::BRW00200, 0));
    const std::string amount = marking ? kAmountMark : "0";
    // A missing family leaves its buffer blank, not marked.
    EXPECT_EQ(Rows(v), (std::vector<std::string>{"1|ANCLA|1|" + amount + "|PESCA", "2|BOYA|2|" + amount + "|VELA",
                                                 "3|CABO|9|" + amount + "|", "4|DRIZA|1|" + amount + "|PESCA"}));
    // The joined table's field not selected.
    if (marking)
      EXPECT_EQ(FAM.BRW00201, 0x5A5A5A5Au);
    else
      EXPECT_EQ(FAM.BRW00201, 0u);
    // A read by position reads the whole row.
    ASSERT_TRUE(v.Reget(Access::BRW00100->Position()));
    EXPECT_EQ(ART.BRW00104.Scaled(), 450);
    EXPECT_EQ(FAM.BRW00201, 1u);
  }
}

// A joined row a page reads in part is the joined table's current record
// but is not written back or removed from there (its fields not read would
// be written blank) until it is read whole; a joined table read whole is.
TEST_F(FieldSelectionTest, AJoinedRowReadInPartIsNotWrittenBackUntilReadWhole) {
  storage::Table& families = Access::BRW00200->File();
  const auto storedName = [&] {
    FAM.BRW00201 = 1;
    EXPECT_TRUE(families.get(BRW00200::PKID));
    return std::string(text::Clip(FAM.BRW00202.View()));
  };
  for (const bool marking : {true, false}) {
    SCOPED_TRACE(marking ? "marked" : "blank");
    ViewManager::MarkUnread(marking);
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(whole ? "family read whole" : "family read in part");
      ViewManager v(*Access::BRW00100);
      v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
      ASSERT_TRUE(v.Select(*Access::BRW00100, 1));
      ASSERT_TRUE(whole ? v.SelectEvery(*Access::BRW00200) : v.Select(*Access::BRW00200, 1));
      // The last row, DRIZA, leaves its family PESCA in the buffer.
      ASSERT_EQ(Rows(v).back(), "4|DRIZA|1|" + std::string(marking ? kAmountMark : "0") + "|PESCA");
      FAM.BRW00202 = "REDES";
      if (!whole) {
        EXPECT_FALSE(families.put());
        EXPECT_EQ(families.error().code, storage::ErrorCode::NotSupported);
        EXPECT_FALSE(families.remove());
        EXPECT_EQ(families.error().code, storage::ErrorCode::NotSupported);
        EXPECT_EQ(storedName(), "PESCA");
        FAM.BRW00202 = "REDES";
      }
      // Read whole (or read so by the page), the row is written.
      EXPECT_TRUE(families.put()) << families.error().text;
      EXPECT_EQ(storedName(), "REDES");
      FAM.BRW00202 = "PESCA";
      ASSERT_TRUE(families.put());
    }
  }
}

TEST_F(FieldSelectionTest, OrderRangesWholeTablesAndPredicatesWidenWhatIsRead) {
  ViewManager::MarkUnread(true);
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  // Nothing selected: every field, as before.
  EXPECT_EQ(Rows(v)[0], "1|ANCLA|1|150|PESCA");
  ASSERT_TRUE(v.Select(*Access::BRW00100, 1));
  // The amount read while it orders the view (the id, outside the order, is not).
  ASSERT_TRUE(v.SetOrder("-BRW00104"));
  EXPECT_EQ(Rows(v)[0], kIdMark + "|DRIZA|1|450|" + kMark);
  // And while a range holds it.
  v.SetOrder(BRW00100::AKNOMBRE);
  v.AddRange(3, [] { return SqlValue(std::int64_t{250}); }, [] { return SqlValue(std::int64_t{350}); });
  EXPECT_EQ(Rows(v), (std::vector<std::string>{kIdMark + "|BOYA|2|250|" + kMark, kIdMark + "|CABO|9|350|"}));
  v.ClearRanges();
  // A table selected whole.
  ASSERT_TRUE(v.SelectEvery(*Access::BRW00200));
  EXPECT_EQ(Rows(v)[0], kIdMark + "|ANCLA|1|" + kAmountMark + "|PESCA");
  // A predicate may read anything: every field while it is in force.
  v.SetFilter("par", [] { return ART.BRW00104.Scaled() > 300; });
  EXPECT_EQ(Rows(v), (std::vector<std::string>{"3|CABO|9|350|", "4|DRIZA|1|450|PESCA"}));
  v.ClearFilter("par");
  EXPECT_EQ(Rows(v)[3], kIdMark + "|DRIZA|1|" + kAmountMark + "|PESCA");
  // Every field of every table again.
  v.SelectAll();
  EXPECT_EQ(Rows(v)[3], "4|DRIZA|1|450|PESCA");
}

// Orders and ranges that read no other fields keep what the view read
// before; each read still follows the order and the ranges now in force,
// also when an order comes back.
TEST_F(FieldSelectionTest, OrdersAndRangesOverTheSameFieldsReadInTheirOwnOrder) {
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  ASSERT_TRUE(v.Select(*Access::BRW00100, 1));
  ASSERT_TRUE(v.Select(*Access::BRW00100, 3));
  auto names = [&] {
    std::string out;
    v.Read(10, false, nullptr, false, [&](const ViewMark&) {
      out += std::string(text::Clip(ART.BRW00102.View())) + " ";
      return true;
    });
    return out;
  };
  const struct {
    const char* order;  // empty: the name key
    bool ranged;        // amounts 250 to 350 only
    const char* names;
  } cases[] = {
      {"-BRW00104", false, "DRIZA CABO BOYA ANCLA "}, {"+BRW00104", false, "ANCLA BOYA CABO DRIZA "},
      {"-BRW00104", true, "CABO BOYA "},              {"", true, "BOYA CABO "},
      {"-BRW00104", false, "DRIZA CABO BOYA ANCLA "}, {"", false, "ANCLA BOYA CABO DRIZA "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.order) + (c.ranged ? " ranged" : ""));
    v.ClearRanges();
    if (*c.order)
      ASSERT_TRUE(v.SetOrder(c.order));
    else
      v.SetOrder(BRW00100::AKNOMBRE);
    if (c.ranged) v.AddRange(3, [] { return SqlValue(std::int64_t{250}); }, [] { return SqlValue(std::int64_t{350}); });
    EXPECT_EQ(names(), c.names);
  }
}

TEST_F(FieldSelectionTest, AListReadsWhatItsColumnsAndHooksNameAndCatchesAColumnReadingMore) {
  ViewManager::MarkUnread(true);
  std::vector<std::string> caught;
  const ViewManager::UnreadHandler previous =
      ViewManager::OnUnreadMark([&](const std::string& what) { caught.push_back(what); });
  struct Restore {
    const ViewManager::UnreadHandler& handler;
    ~Restore() { ViewManager::OnUnreadMark(handler); }
  } restore{previous};

  auto cells = [](BrowseClass& list) {
    list.ResetFromStart();
    std::vector<std::string> out;
    for (const auto& r : list.Rows()) {
      std::string row;
      for (const std::string& c : r.cells) row += (row.empty() ? "" : "|") + c;
      out.push_back(row);
    }
    return out;
  };
  auto familyName = [] { return std::string(text::Clip(FAM.BRW00202.View())); };
  auto amount = [] { return std::to_string(static_cast<long long>(ART.BRW00104.Scaled())); };
  struct Case {
    const char* what;
    std::function<void(BrowseClass&)> declare;
    std::string first;       // the first row's cells
    std::string lastAmount;  // as the buffer holds it after the page
    bool caught;
  };
  const std::vector<Case> cases = {
      // The amount is read for the hook that names it.
      {"columns and a hook's field",
       [&](BrowseClass& l) {
         l.AddField(*Access::BRW00100, 1);
         l.AddField(familyName, {BRW00200::F::BRW00202});
         l.Reads({BRW00100::F::BRW00104});
       },
       "ANCLA|PESCA", "450", false},
      // A computed column that names nothing: every field.
      {"a column naming nothing",
       [&](BrowseClass& l) {
         l.AddField(*Access::BRW00100, 1);
         l.AddField(amount);
       },
       "ANCLA|150", "450", false},
      // A column reading a field the list does not name shows the mark, and is caught.
      {"a column reading more than it names",
       [&](BrowseClass& l) {
         l.AddField(*Access::BRW00100, 1);
         l.AddField(familyName, {BRW00100::F::BRW00103});
       },
       std::string("ANCLA|") + kMark, kAmountMark, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    caught.clear();
    ViewManager v(*Access::BRW00100);
    v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
    WindowManager wm;
    BrowseClass list(v, wm, 0);
    list.LinesInPage = 10;
    c.declare(list);
    list.AddSortOrder(BRW00100::AKNOMBRE);
    list.ResetSort(true);
    const std::vector<std::string> got = cells(list);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], c.first);
    EXPECT_EQ(amount(), c.lastAmount);
    // Every row but the missing family's shows the mark.
    EXPECT_EQ(caught.size(), c.caught ? 3u : 0u);
    if (!caught.empty()) {
      EXPECT_NE(caught[0].find("column 2"), std::string::npos) << caught[0];
    }
    // Every row read for a print queue reads the same fields.
    std::vector<std::string> amounts;
    EXPECT_EQ(list.ReadAll([&] {
      amounts.push_back(amount());
      return true;
    }), 4);
    EXPECT_EQ(amounts.back(), c.lastAmount);
  }
}

TEST_F(FieldSelectionTest, AListsCellsAndTheRowLeftInTheBuffersAreTheSameWhereverItsCellsComeFrom) {
  // Columns of fields take their cells from the statement; a computed column
  // or a predicate has the rows put in the buffers. Each way the cells, the
  // rows' marks and the row the buffers hold after the page are the same.
  auto familyId = [] { return std::to_string(FAM.BRW00201); };
  auto seen = [] {
    return std::to_string(ART.BRW00101) + "|" + std::string(text::Clip(ART.BRW00102.View())) + "|" +
           std::string(text::Clip(FAM.BRW00202.View())) + "|" + std::to_string(FAM.BRW00201);
  };
  struct Case {
    const char* what;
    std::function<void(BrowseClass&, ViewManager&)> declare;
  };
  const std::vector<Case> cases = {
      {"fields only",
       [](BrowseClass& l, ViewManager&) {
         l.AddField(*Access::BRW00100, 0, "n_4");
         l.AddField(*Access::BRW00100, 1);
         l.AddField(*Access::BRW00100, 3, "n9.2");
         l.AddField(*Access::BRW00200, 1, "@s8");
         l.AddField(*Access::BRW00200, 0);
       }},
      {"with a computed column",
       [&](BrowseClass& l, ViewManager&) {
         l.AddField(*Access::BRW00100, 0, "n_4");
         l.AddField(*Access::BRW00100, 1);
         l.AddField(*Access::BRW00100, 3, "n9.2");
         l.AddField(*Access::BRW00200, 1, "@s8");
         l.AddField(familyId, {BRW00200::F::BRW00201});
       }},
      {"with a predicate",
       [](BrowseClass& l, ViewManager& v) {
         l.AddField(*Access::BRW00100, 0, "n_4");
         l.AddField(*Access::BRW00100, 1);
         l.AddField(*Access::BRW00100, 3, "n9.2");
         l.AddField(*Access::BRW00200, 1, "@s8");
         l.AddField(*Access::BRW00200, 0);
         v.SetFilter("todos", [] { return true; });
       }},
  };
  // By family, then id: the last row's family (9) is missing.
  const std::vector<std::string> page = {"   1|ANCLA|     1.50|PESCA   |1", "   4|DRIZA|     4.50|PESCA   |1",
                                         "   2|BOYA|     2.50|VELA    |2", "   3|CABO|     3.50|        |0"};
  for (const bool marking : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (marking ? ", marked" : ", blank"));
      ViewManager::MarkUnread(marking);
      ViewManager v(*Access::BRW00100);
      v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
      WindowManager wm;
      BrowseClass list(v, wm, 0);
      list.LinesInPage = 4;
      c.declare(list, v);
      list.AddSortOrder("BRW00103, BRW00101");
      list.ResetSort(true);
      list.ResetFromStart();
      std::vector<std::string> got;
      for (const auto& r : list.Rows()) {
        std::string row;
        for (const std::string& cell : r.cells) row += (row.empty() ? "" : "|") + cell;
        got.push_back(row);
      }
      EXPECT_EQ(got, page);
      ASSERT_EQ(list.Rows().size(), 4u);
      EXPECT_EQ(list.Rows()[1].mark, (ViewMark{{std::int64_t{1}, std::int64_t{4}}, list.Rows()[1].mark.position}));
      // The buffers hold the page's last row, its missing family blank.
      EXPECT_EQ(seen(), "3|CABO||0");
      // Read backward from the end, the last row handed over is the first.
      list.ResetFromEnd();
      EXPECT_EQ(seen(), "1|ANCLA|PESCA|1");
      // The marks lead on: a page of two, then the next two after it.
      list.LinesInPage = 2;
      list.ResetFromStart();
      list.ScrollPage(true);
      ASSERT_EQ(list.Rows().size(), 2u);
      EXPECT_EQ(list.Rows()[0].cells[1], "BOYA");
      EXPECT_EQ(list.Rows()[1].cells[1], "CABO");
      EXPECT_EQ(seen(), "3|CABO||0");
    }
}

// A join hanging off a joined table: the joined table's link to it is a
// condition of the statement only (left unread), unless the join is read by
// key; a joined key field equal to its parent's number is the parent's cell
// (blank for a missing row). A read again by position may load only the
// joins some tables need.
TEST_F(FieldSelectionTest, AJoinedTablesLinksAndKeyFieldsAreReadOnlyWhereNeeded) {
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  struct Close {
    ~Close() { Relate::BRW00400->Close(); }
  } close;
  for (const auto& [id, name, days] :
       {std::tuple<unsigned, const char*, int>{1, "PESCA", 10}, {2, "VELA", 20}}) {
    TIP.BRW00401 = id;
    TIP.BRW00402 = name;
    TIP.BRW00403 = days;
    ASSERT_EQ(Access::BRW00400->TryInsert(), Level::Benign);
  }
  ViewManager::MarkUnread(true);
  const std::string mark = ViewManager::kUnreadText;
  struct Case {
    const char* what;
    storage::LinkDesc link;  // of the family's field to the type's id
    bool familyId;           // selected
    bool linkRead;           // the family's linked field
    std::vector<std::string> rows;  // "family id|family name|type id|type days" by article
  };
  const std::vector<Case> cases = {
      // By number: the family's id links the type in the statement.
      {"a link in the statement", {0, 0}, false, false,
       {kIdMark + "|" + mark + "|1|10", kIdMark + "|" + mark + "|2|20", "0||0|0", kIdMark + "|" + mark + "|1|10"}},
      // Selected, the family's id is the article's family cell, and the type's id the same.
      {"key fields from the parent's cell", {0, 0}, true, true,
       {"1|" + mark + "|1|10", "2|" + mark + "|2|20", "0||0|0", "1|" + mark + "|1|10"}},
      // A name linked to a number: the type read by key from the family's buffer.
      {"a link read by key", {1, 0}, false, true,
       {kIdMark + "|PESCA|0|0", kIdMark + "|VELA|0|0", "0||0|0", kIdMark + "|PESCA|0|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewManager v(*Access::BRW00100);
    v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
    ASSERT_TRUE(v.AddJoin(*Access::BRW00400, BRW00400::PKID, {c.link}, *Access::BRW00200));
    if (c.familyId) { ASSERT_TRUE(v.Select(*Access::BRW00200, 0)); }
    ASSERT_TRUE(v.Select(*Access::BRW00400, 0));
    ASSERT_TRUE(v.Select(*Access::BRW00400, 2));
    std::vector<std::string> got;
    ASSERT_EQ(v.Read(10, false, nullptr, false, [&](const ViewMark&) {
      got.push_back(std::to_string(FAM.BRW00201) + "|" + std::string(text::Clip(FAM.BRW00202.View())) + "|" +
                    std::to_string(TIP.BRW00401) + "|" + std::to_string(TIP.BRW00403));
      return true;
    }), 4);
    EXPECT_EQ(got, c.rows);
    EXPECT_EQ(v.Reads(*Access::BRW00200, c.link.parentField), c.linkRead);
    if (c.familyId) {
      EXPECT_EQ(v.CellOf(*Access::BRW00200, 0), v.CellOf(*Access::BRW00100, 2));
      EXPECT_EQ(v.CellOf(*Access::BRW00400, 0), v.CellOf(*Access::BRW00100, 2));
    }
  }
  // Article 2 read again with its family only: the type's buffer stays as
  // the page left it; a table the view does not join reads nothing.
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  ASSERT_TRUE(v.AddJoin(*Access::BRW00400, BRW00400::PKID, {{0, 0}}, *Access::BRW00200));
  std::int64_t second = 0;
  v.Read(10, false, nullptr, false, [&](const ViewMark& m) {
    if (ART.BRW00101 == 2) second = m.position;
    return true;
  });
  ASSERT_NE(second, 0);
  EXPECT_EQ(TIP.BRW00401, 1u);  // article 4's
  TIP.BRW00403 = 99;
  ASSERT_TRUE(v.Reget(second, {Access::BRW00200.get()}));
  EXPECT_EQ(ART.BRW00101, 2u);
  EXPECT_EQ(ART.BRW00104.Scaled(), 250);
  EXPECT_EQ(std::string(text::Clip(FAM.BRW00202.View())), "VELA");
  EXPECT_EQ(TIP.BRW00403, 99);
  // The type wanted: the family it hangs off is loaded with it.
  Access::BRW00200->ClearBuffer();
  ASSERT_TRUE(v.Reget(second, {Access::BRW00400.get()}));
  EXPECT_EQ(FAM.BRW00201, 2u);
  EXPECT_EQ(TIP.BRW00403, 20);
  ART.BRW00101 = 0;
  EXPECT_FALSE(v.Reget(second, {Access::BRW00300.get()}));
  EXPECT_EQ(ART.BRW00101, 0u);
}

// A cell read from the statement shows its own row's value however the rows
// before it stood: the same value again, a few in turn, more than a few, a
// missing joined row's blank, and across pages; each as its picture
// formats the value on its own.
TEST_F(FieldSelectionTest, ACellShowsItsOwnValueWhateverTheRowsBeforeItHeld) {
  // Articles 5..28: amounts and families repeating, coming back and changing
  // beyond a few; every third name the same.
  const int amounts[] = {1, 2, 3, 4, 5, 1, 6, 2, 7, 1, 1, 8, 3, 4, 5, 6, 7, 8, 2, 1, 9, 9, 1, 0};
  const unsigned families[] = {1, 1, 2, 9, 1, 2, 9, 9, 1, 2, 2, 1, 9, 2, 1, 1, 2, 9, 1, 2, 9, 1, 1, 2};
  std::vector<std::string> want = {"   1|ANC|     1.50|1|PES", "   2|BOY|     2.50|2|VEL", "   3|CAB|     3.50|0|   ",
                                   "   4|DRI|     4.50|1|PES"};
  const Picture& id = Picture::Of("n_4");
  const Picture& amount = Picture::Of("n9.2");
  const Picture& three = Picture::Of("@s3");
  for (unsigned k = 0; k < std::size(amounts); ++k) {
    const unsigned article = 5 + k;
    const std::string name = k % 3 == 0 ? "REPETIDO" : "NOMBRE" + std::to_string(k);
    ART.BRW00101 = article;
    ART.BRW00102 = name;
    ART.BRW00103 = families[k];
    ART.BRW00104.SetScaled(amounts[k] * 111);
    ASSERT_EQ(Access::BRW00100->TryInsert(), Level::Benign);
    const bool found = families[k] == 1 || families[k] == 2;
    std::string a, b, c, d;
    FormatScaledInto(a, article, 0, id);
    FormatInto(b, name, three);
    FormatScaledInto(c, amounts[k] * 111, 2, amount);
    FormatInto(d, found ? (families[k] == 1 ? "PESCA" : "VELA") : "", three);
    want.push_back(a + "|" + b + "|" + c + "|" + std::to_string(found ? families[k] : 0) + "|" + d);
  }
  for (const int page : {40, 3, 5}) {
    SCOPED_TRACE("pages of " + std::to_string(page));
    ViewManager v(*Access::BRW00100);
    v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
    WindowManager wm;
    BrowseClass list(v, wm, 0);
    list.LinesInPage = page;
    list.AddField(*Access::BRW00100, 0, "n_4");
    list.AddField(*Access::BRW00100, 1, "@s3");
    list.AddField(*Access::BRW00100, 3, "n9.2");
    list.AddField(*Access::BRW00200, 0);
    list.AddField(*Access::BRW00200, 1, "@s3");
    list.AddSortOrder("BRW00101");
    list.ResetSort(true);
    list.ResetFromStart();
    EXPECT_EQ(RowsByPages(list, want.size()), want);
  }
}

// Computed columns naming the fields they read: over rows whose values
// repeat, alternate, come back past a few and change, with joined rows
// missing, each row shows the text computed from its own values; what else
// a text depends on is taken again on every read. With the unread fields
// marked or not (a column then gets only the fields it names), the read
// leaves its last row whole in the buffers.
TEST_F(FieldSelectionTest, AComputedCellShowsItsOwnRowsTextWhateverTheRowsBeforeItHeld) {
  const int amounts[] = {1, 1, 2, 1, 2, 3, 4, 5, 6, 1, 1, 8, 3, 4, 5, 6, 7, 8, 2, 1, 9, 9, 1, 0};
  const unsigned families[] = {1, 1, 2, 9, 1, 2, 9, 9, 1, 2, 2, 1, 9, 2, 1, 1, 2, 9, 1, 2, 9, 1, 1, 2};
  std::vector<std::tuple<unsigned, std::string, unsigned, int>> rows = {
      {1, "ANCLA", 1, 150}, {2, "BOYA", 2, 250}, {3, "CABO", 9, 350}, {4, "DRIZA", 1, 450}};
  for (unsigned k = 0; k < std::size(amounts); ++k) {
    const unsigned article = 5 + k;
    const std::string name = k % 3 == 0 ? "REPETIDO" : k % 3 == 1 ? "OTRO" : "NOMBRE" + std::to_string(k);
    ART.BRW00101 = article;
    ART.BRW00102 = name;
    ART.BRW00103 = families[k];
    ART.BRW00104.SetScaled(amounts[k] * 100);
    ASSERT_EQ(Access::BRW00100->TryInsert(), Level::Benign);
    rows.emplace_back(article, name, families[k], amounts[k] * 100);
  }
  std::string suffix = "*";
  const auto family = [] { return std::string(text::Clip(FAM.BRW00202.View())) + "/" + std::to_string(FAM.BRW00201); };
  const auto amount = [] {
    return std::to_string(ART.BRW00103) + ":" + std::to_string(static_cast<long long>(ART.BRW00104.Scaled()));
  };
  const auto name = [&suffix] { return std::string(text::Clip(ART.BRW00102.View())) + suffix; };
  const auto want = [&](std::size_t i) {
    const auto& [id, n, f, cents] = rows[i];
    const std::string familyName = f == 1 ? "PESCA/1" : f == 2 ? "VELA/2" : "/0";
    return std::to_string(id) + "|" + familyName + "|" + std::to_string(f) + ":" + std::to_string(cents) + "|" + n +
           suffix;
  };
  // The buffers as the read left them: the page's last row, every field.
  const auto lastInBuffers = [&](const BrowseClass& list) {
    ASSERT_FALSE(list.Rows().empty());
    const auto last = std::find_if(rows.begin(), rows.end(), [&](const auto& w) {
      return std::to_string(std::get<0>(w)) == list.Rows().back().cells[0];
    });
    ASSERT_NE(last, rows.end());
    const auto& [id, n, f, cents] = *last;
    EXPECT_EQ(ART.BRW00101, id);
    EXPECT_EQ(std::string(text::Clip(ART.BRW00102.View())), n);
    EXPECT_EQ(ART.BRW00103, f);
    EXPECT_EQ(ART.BRW00104.Scaled(), cents);
    EXPECT_EQ(FAM.BRW00201, f == 9 ? 0u : f);
    EXPECT_EQ(std::string(text::Clip(FAM.BRW00202.View())), f == 1 ? "PESCA" : f == 2 ? "VELA" : "");
  };
  for (const auto& [marking, page] : {std::pair{true, 40}, {true, 3}, {true, 5}, {false, 40}, {false, 3}, {false, 5}}) {
    SCOPED_TRACE(std::string(marking ? "marked, " : "not marked, ") + "pages of " + std::to_string(page));
    ViewManager::MarkUnread(marking);
    ViewManager v(*Access::BRW00100);
    v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
    WindowManager wm;
    BrowseClass list(v, wm, 0);
    list.LinesInPage = page;
    list.AddField(*Access::BRW00100, 0);
    list.AddField(family, {BRW00200::F::BRW00202, BRW00200::F::BRW00201});
    list.AddField(amount, {BRW00100::F::BRW00103, BRW00100::F::BRW00104});
    list.AddField(name, {BRW00100::F::BRW00102});
    list.AddSortOrder("BRW00101");
    list.ResetSort(true);
    suffix = "*";
    list.ResetFromStart();
    lastInBuffers(list);
    const std::vector<std::string> got = RowsByPages(list, rows.size());
    std::vector<std::string> wanted;
    for (std::size_t i = 0; i < rows.size(); ++i) wanted.push_back(want(i));
    EXPECT_EQ(got, wanted);
    // Rows read again after what the text also shows has changed, by
    // scrolling as by reading the page anew.
    const auto shownAfterChange = [&](const char* now) {
      for (const auto& r : list.Rows()) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const auto& w) { return std::to_string(std::get<0>(w)) == r.cells[0]; });
        ASSERT_NE(row, rows.end()) << r.cells[0];
        EXPECT_EQ(r.cells[3], std::get<1>(*row) + now) << r.cells[0];
      }
    };
    suffix = "+";
    list.ResetFromEnd();
    shownAfterChange("+");
    // Read backward: its last row read is the page's first.
    ASSERT_FALSE(list.Rows().empty());
    EXPECT_EQ(std::to_string(ART.BRW00101), list.Rows().front().cells[0]);
    if (static_cast<std::size_t>(page) < rows.size()) {
      suffix = "-";
      list.ScrollPage(false);
      shownAfterChange("-");
    }
    suffix = "=";
    list.ResetFromStart();
    shownAfterChange("=");
  }
}

// A page read again takes back the texts of the rows whose cells are the
// same: a row whose own fields or joined row changed in between shows what
// it holds now, a row read again under another order goes on from its place
// in that order, and a column added since shows on every row.
TEST_F(FieldSelectionTest, ARowReadAgainShowsWhatItHoldsNowAndGoesOnFromItsPlaceInTheOrder) {
  // Articles 5..8 of family 2, named after the first four.
  for (const auto& [id, name] : {std::pair<unsigned, const char*>{5, "ESTROBO"}, {6, "FARO"}, {7, "GRILLETE"}, {8, "HELICE"}}) {
    ART.BRW00101 = id;
    ART.BRW00102 = name;
    ART.BRW00103 = 2;
    ART.BRW00104.SetScaled(100 * id);
    ASSERT_EQ(Access::BRW00100->TryInsert(), Level::Benign);
  }
  ViewManager v(*Access::BRW00100);
  v.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  WindowManager wm;
  BrowseClass list(v, wm, 0);
  list.LinesInPage = 4;
  list.AddField(*Access::BRW00100, 0, "n_4");
  list.AddField(*Access::BRW00100, 1);
  list.AddField(*Access::BRW00100, 3, "n9.2");
  list.AddField(*Access::BRW00200, 1);
  list.AddSortOrder("BRW00101");
  list.ResetSort(true);
  const auto page = [&] {
    std::vector<std::string> got;
    for (const auto& r : list.Rows()) {
      std::string row;
      for (const std::string& cell : r.cells) row += (row.empty() ? "" : "|") + std::string(text::Clip(cell));
      got.push_back(row);
    }
    return got;
  };
  list.ResetFromStart();
  ASSERT_EQ(page(), (std::vector<std::string>{"   1|ANCLA|     1.50|PESCA", "   2|BOYA|     2.50|VELA",
                                              "   3|CABO|     3.50|", "   4|DRIZA|     4.50|PESCA"}));
  // Article 2's own fields change, family 1 (joined to 1 and 4) is renamed,
  // article 4 now names a missing family; article 3 stays as it was.
  ART.BRW00101 = 2;
  ASSERT_EQ(Access::BRW00100->Fetch(BRW00100::PKID), Level::Benign);
  ART.BRW00102 = "BALSA";
  ART.BRW00104.SetScaled(999);
  ASSERT_EQ(Access::BRW00100->TryUpdate(), Level::Benign);
  ART.BRW00101 = 4;
  ASSERT_EQ(Access::BRW00100->Fetch(BRW00100::PKID), Level::Benign);
  ART.BRW00103 = 9;
  ASSERT_EQ(Access::BRW00100->TryUpdate(), Level::Benign);
  FAM.BRW00201 = 1;
  ASSERT_EQ(Access::BRW00200->Fetch(BRW00200::PKID), Level::Benign);
  FAM.BRW00202 = "RED";
  ASSERT_EQ(Access::BRW00200->TryUpdate(), Level::Benign);
  list.ResetFromStart();
  EXPECT_EQ(page(), (std::vector<std::string>{"   1|ANCLA|     1.50|RED", "   2|BALSA|     9.99|VELA",
                                              "   3|CABO|     3.50|", "   4|DRIZA|     4.50|"}));
  // By name the same four rows come first; the row after them is the next by name.
  v.SetOrder(BRW00100::AKNOMBRE);
  list.ResetFromStart();
  EXPECT_EQ(page(), (std::vector<std::string>{"   1|ANCLA|     1.50|RED", "   2|BALSA|     9.99|VELA",
                                              "   3|CABO|     3.50|", "   4|DRIZA|     4.50|"}));
  list.SetSelection(4);
  list.ScrollOne(true);
  EXPECT_EQ(page(), (std::vector<std::string>{"   2|BALSA|     9.99|VELA", "   3|CABO|     3.50|",
                                              "   4|DRIZA|     4.50|", "   5|ESTROBO|     5.00|VELA"}));
  // A column added while rows made before it are still shown: a scroll
  // reads a row, and those shown before are never taken back once given up.
  list.AddField(*Access::BRW00100, 2);
  list.ScrollOne(true);
  list.ResetFromStart();
  EXPECT_EQ(page(), (std::vector<std::string>{"   1|ANCLA|     1.50|RED|1", "   2|BALSA|     9.99|VELA|2",
                                              "   3|CABO|     3.50||9", "   4|DRIZA|     4.50||9"}));
  // Many more rows, their pages read at scattered places again and again
  // (rows kept, taken back and giving way by the hundred): each page holds
  // the rows from its mark on, every text its own row's.
  StoreNumberedArticles(9, 400);
  v.SetOrder(BRW00100::PKID);
  list.LinesInPage = 25;
  unsigned at = 7;
  for (int read = 0; read < 120; ++read) {
    at = (at * 37 + 11) % 367 + 9;
    list.ResetFromMark(ViewMark{{std::int64_t{at}}, 0});
    ASSERT_EQ(list.Rows().size(), 25u) << at;
    for (unsigned k = 0; k < 25; ++k) {
      const unsigned id = at + k;
      std::string amount;
      FormatScaledInto(amount, id, 2, Picture::Of("n9.2"));
      const std::string family = id % 3 == 1 ? "RED" : id % 3 == 2 ? "VELA" : "";
      ASSERT_EQ(page()[k], (id < 10 ? "   " : id < 100 ? "  " : " ") + std::to_string(id) + "|ART" +
                               std::to_string(id) + "|" + amount + "|" + family + "|" + std::to_string(id % 3))
          << "read " << read << " at " << at;
    }
  }
}

TEST_F(FieldSelectionTest, RowsTakenBackAcrossOrdersAndLongScrollsShowTheirOwnTexts) {
  // Many more rows given up than the list keeps, and than it keeps their
  // places for: orders chosen in turn (as tabs are), a scroll through every
  // row, then marks scattered over them; every row shown holds its own
  // texts, in its order.
  StoreNumberedArticles(5, 700);
  ViewManager v(*Access::BRW00100);
  WindowManager wm;
  BrowseClass list(v, wm, 0);
  list.LinesInPage = 20;
  list.AddField(*Access::BRW00100, 0, "n_4");
  list.AddField(*Access::BRW00100, 1);
  list.AddField(*Access::BRW00100, 3, "n9.2");
  list.AddSortOrder("BRW00101");
  list.ResetSort(true);
  const auto ownTexts = [&](const std::string& when) {
    for (const auto& r : list.Rows()) {
      ASSERT_EQ(r.cells.size(), 3u) << when;
      const unsigned id = static_cast<unsigned>(std::stoul(std::string(text::Trimmed(r.cells[0]))));
      const std::tuple<unsigned, const char*, int> first[] = {{1, "ANCLA", 150}, {2, "BOYA", 250}, {3, "CABO", 350}, {4, "DRIZA", 450}};
      std::string name = "ART" + std::to_string(id);
      int scaled = static_cast<int>(id);
      for (const auto& [k, n, a] : first)
        if (k == id) name = n, scaled = a;
      std::string amount;
      FormatScaledInto(amount, scaled, 2, Picture::Of("n9.2"));
      EXPECT_EQ(std::string(text::Clip(r.cells[1])), name) << when << ", id " << id;
      EXPECT_EQ(r.cells[2], amount) << when << ", id " << id;
    }
  };
  const auto firstIds = [&] {
    std::vector<std::string> ids;
    for (const auto& r : list.Rows()) ids.emplace_back(text::Trimmed(r.cells[0]));
    return ids;
  };
  list.ResetFromStart();
  const std::vector<std::string> byId = firstIds();
  v.SetOrder(BRW00100::AKNOMBRE);
  list.ResetFromStart();
  const std::vector<std::string> byName = firstIds();
  for (int turn = 0; turn < 6; ++turn) {
    const bool name = turn % 2 == 1;
    if (name) v.SetOrder(BRW00100::AKNOMBRE);
    else v.SetOrder(BRW00100::PKID);
    list.ResetFromStart();
    EXPECT_EQ(firstIds(), name ? byName : byId) << "turn " << turn;
    ownTexts("turn " + std::to_string(turn));
  }
  // Every row scrolled through by id, a page at a time.
  v.SetOrder(BRW00100::PKID);
  list.ResetFromStart();
  for (unsigned next = 1; next <= 700;) {
    ASSERT_FALSE(list.Rows().empty()) << next;
    for (const auto& r : list.Rows()) {
      const std::string id(text::Trimmed(r.cells[0]));
      if (std::stoul(id) < next) continue;  // the end of the rows: the page keeps rows before
      ASSERT_EQ(id, std::to_string(next));
      ++next;
    }
    ownTexts("scrolled to " + std::to_string(next));
    if (next > 700) break;
    list.ScrollPage(true);
  }
  unsigned at = 3;
  for (int read = 0; read < 40; ++read) {
    at = (at * 53 + 17) % 660 + 1;
    list.ResetFromMark(ViewMark{{std::int64_t{at}}, 0});
    ASSERT_EQ(list.Rows().size(), 20u) << at;
    EXPECT_EQ(std::string(text::Trimmed(list.Rows()[0].cells[0])), std::to_string(at)) << "read " << read;
    ownTexts("read " + std::to_string(read) + " at " + std::to_string(at));
  }
}

}  // namespace
}  // namespace kvl::browse_schema
