// Scroll steps and the view's message when a filter cannot be applied, on a
// list with no window (the page is read all the same).
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/error/recording_sink.h"
#include "runtime/core/text.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::steps_test {
namespace {

// Sets up a browse on control 0. With no window to give the page its height, LinesInPage is set by
// hand to 10 rows.
class StepsTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    SetSlots(BigFolder());
    ASSERT_EQ(Relate::BRW00100->Open(), Level::Benign);
    view = std::make_unique<ViewManager>(*Access::BRW00100);
    list = std::make_unique<BrowseClass>(*view, wm, 0);
    list->LinesInPage = 10;
    list->AddField(*Access::BRW00100, 0);
    list->AddField(*Access::BRW00100, 1);
  }
  void TearDown() override {
    // The list was built on *view, so it is destroyed first, and the table closes only after both
    // are gone.
    list.reset();
    view.reset();
    Relate::BRW00100->Close();
    BrowseTest::TearDown();
  }
  WindowManager wm;
  std::unique_ptr<ViewManager> view;
  std::unique_ptr<BrowseClass> list;
};

TEST_F(StepsTest, ThumbPositionsLeadToTheValuesOfTheirStep) {
  StepLongClass byId;
  StepStringClass byName;
  StepCustomClass custom;
  // Three items divide the thumb's travel: the cases below expect 1 percent at the first, 50 at
  // the second and 99 at the third.
  for (const char* v : {"BALATA", "HULE", "TUERCA"}) custom.AddItem(std::string(v));
  struct Case {
    StepClass* step;
    int percent;
    std::string want;  // the id, or the start of the name, of the row the thumb leads to
  };
  // The expected ids are 10,000 for each percent: 25 leads to 250000 and 50 to 500000. Name steps
  // are checked only by how the row's name begins.
  const Case cases[] = {{&byId, 50, "500000"},  {&byId, 25, "250000"}, {&byId, 1, "10000"},
                        {&byName, 0, "ACEITE"}, {&byName, 60, "LLANTA"},    {&custom, 1, "BALATA"},
                        {&custom, 50, "HULE"},  {&custom, 99, "TUERCA"}};
  for (const Case& c : cases) {
    // A new browse for each case, so that no sort order or page is carried over from the one
    // before.
    BrowseClass probe(*view, wm, 0);
    probe.LinesInPage = 10;
    probe.AddField(*Access::BRW00100, 0);
    probe.AddField(*Access::BRW00100, 1);
    // The step must go with a key of its own kind: the numeric step with the id key, the two text
    // steps with the name key.
    probe.AddSortOrder(c.step == &byId ? BRW00100::PKID : BRW00100::AKNOMBRE, c.step);
    probe.ResetSort(true);
    probe.ScrollDrag(c.percent);
    ASSERT_FALSE(probe.Rows().empty());
    // Selection counts from 1 and the vector from 0, hence the subtraction; the page must not be
    // empty for it to hold.
    const auto& row = probe.Rows()[static_cast<std::size_t>(probe.Selection() - 1)];
    const std::string& cell = c.step == &byId ? row.cells[0] : row.cells[1];
    // Ids may be off by one row, which leaves room for rounding in the step. For names, rfind from
    // position 0 gives 0 only when the cell starts with the wanted text.
    if (c.step == &byId)
      EXPECT_NEAR(std::stod(cell), std::stod(c.want), 1.0) << c.percent;
    else
      EXPECT_EQ(cell.rfind(c.want, 0), 0u) << c.percent << ": " << cell;
  }
  // The ends of the thumb are the ends of the list.
  BrowseClass ends(*view, wm, 0);
  ends.LinesInPage = 10;
  ends.AddField(*Access::BRW00100, 0);
  ends.AddSortOrder(BRW00100::PKID, &byId);
  ends.ResetSort(true);
  // At 100 the last record must be the bottom row of the page, at 0 the first record its top row,
  // so the two checks look at opposite ends.
  ends.ScrollDrag(100);
  EXPECT_EQ(ends.Rows().back().cells[0], std::to_string(kBigRows));
  ends.ScrollDrag(0);
  EXPECT_EQ(ends.Rows().front().cells[0], "1");
}

TEST_F(StepsTest, AFilterTheViewCannotTakeIsReportedOnceAndIgnored) {
  RecordingSink sink;
  errors.SetSink(&sink);
  struct Broken : CompiledFilter {
    // Gives false when the view has no column NOEXISTE, which is how a compiled filter says it
    // cannot be turned into SQL.
    bool ToSql(const ViewColumns& c, SqlCondition&) const override { return c.Column("NOEXISTE").has_value(); }
  };
  list->AddSortOrder(BRW00100::PKID);
  // Two filters under separate names, so that dropping one can be told apart from dropping both.
  view->SetFilter("6 Query", std::make_shared<Broken>());
  view->SetFilter("par", [] { return ART.BRW00101 % 2 == 0; });
  list->ResetSort(true);
  list->ResetFromStart();
  ASSERT_EQ(list->Rows().size(), 10u);
  EXPECT_EQ(text::TrimLeft(list->Rows()[0].cells[0]), "2");  // the predicate still holds
  // A further read after the failure: the count of one below shows that the dropped filter is not
  // reported again.
  list->ScrollPage(true);
  EXPECT_EQ(sink.Count(), 1);
  EXPECT_EQ(sink.Last().title, "Error al abrir la vista");
  EXPECT_FALSE(view->HasFilter("6 Query"));
  EXPECT_TRUE(view->HasFilter("par"));
}

}  // namespace
}  // namespace kvl::browse_schema
