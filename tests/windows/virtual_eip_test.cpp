// The in-place form laid over a list row, and its keys.
#include <gtest/gtest.h>

#include "runtime/abc/windows/virtual_eip.h"
#include "runtime/ui/declare.h"

namespace kvl::virtual_eip_test {
namespace {

namespace d = ui::declare;

// Checks how a whole form window is turned into a one-row strip over a list's selected row, and
// how keys end the editing there. Strip joins the parts: a list window, a form window, a
// WindowManager whose Win is that form, and the eip set up with both. SaveBrowseInformation first
// measures the list, then SetupFormWindow lays the form out from those figures; the key tests also
// open the form and feed it posted events through Accept. Because wm points at a member, a Strip
// must stay where it was built.
struct Strip {
  ui::Window list;
  ui::Window form;
  WindowManager wm;
  VirtualEIPClass eip;
  Strip() : list(ListModel()), form(FormModel()) {
    wm.Win = &form;
    eip.Init(wm, 6, 7, true, true);
    eip.InitBrowse(list, 1);
  }
  static ui::WindowModel ListModel() {
    ui::WindowModel m;
    m.at = {5, 5, 300, 200};
    ui::Control l = d::At(d::List(1, {d::Col("Iden.", 40, "@n_3"), d::Col("Nombre", 60, "@s30"),
                                      d::Col("Activo", 100)}),
                          10, 20, 200, 60);
    // With the second row selected, the strip's top depends on both the header and the row above
    // it.
    l.selected = 2;
    m.controls = {l};
    return m;
  }
  static ui::WindowModel FormModel() {
    ui::WindowModel m;
    m.title = "Modifica Línea";
    // Entries 2, 3 and the check box 4 meet the three list columns in order; 6 and 7 are the
    // buttons named to Init; 1, 5 and 8 have no column.
    m.controls = {d::Prompt(1, "Iden.:"), d::Entry(2, "L:Id"), d::Entry(3, "L:Nombre"),
                  d::Check(4, "Activo"), d::String(5, "nota"), d::Button(6, "&Acepta"),
                  d::Button(7, "&Cancela"), d::Entry(8, "L:Sobra")};
    return m;
  }
};

TEST(VirtualEIP, FormBecomesAStripOverTheSelectedRow) {
  Strip s;
  s.eip.SaveBrowseInformation();
  EXPECT_EQ(s.eip.RowPos, 5 + 20 + VirtualEIPClass::kCaptionHeight + 3);
  EXPECT_EQ(s.eip.ListPos, 5 + 10 + 3);
  ASSERT_EQ(s.eip.NumberColumns, 3);
  // COLQ counts from 0: index 1 is the second column, which begins at 40, where the 40-wide first
  // one ends.
  EXPECT_EQ(s.eip.COLQ[1].XPos, 40);
  EXPECT_EQ(s.eip.COLQ[2].YPos, 20);  // under the header, second row

  s.eip.SetupFormWindow();
  EXPECT_EQ(s.form.Title(), "");
  EXPECT_EQ(s.form.Model().at, (ui::Rect{18, 40 + 20, 200, 10}));
  EXPECT_EQ(s.form.Find(2)->at, (ui::Rect{0, 0, 40, 10}));
  EXPECT_EQ(s.form.Find(3)->at, (ui::Rect{40, 0, 60, 10}));
  EXPECT_EQ(s.form.Find(3)->picture, "@s30");
  EXPECT_EQ(s.form.Find(4)->at, (ui::Rect{100, 0, 80, 10}));  // the last stretches to the buttons
  // The two buttons take the last 20 of the strip's 200, so the third column, 100 wide in the
  // list, keeps 100 to 180.
  EXPECT_EQ(s.form.Find(6)->at, (ui::Rect{180, 0, 10, 10}));
  EXPECT_EQ(s.form.Find(7)->at, (ui::Rect{190, 0, 10, 10}));
  EXPECT_EQ(s.form.Find(6)->icon, "~VEIP_OK.ico");
  EXPECT_EQ(s.form.Find(6)->text, "");
  EXPECT_FALSE(s.form.Hidden(6));
  EXPECT_TRUE(s.form.Hidden(5));  // no place on the strip
  EXPECT_TRUE(s.form.Hidden(1));
  EXPECT_EQ(s.eip.COLQ[2].ControlNum, 4);  // the extra entry gets no column
  EXPECT_EQ(s.wm.FirstField, 2);
}

TEST(VirtualEIP, KeysSaveOrCloseAndAskForTheNextRow) {
  struct Case {
    int key;
    BYTE enter, arrow;
    LONG vcr;
    ui::EventKind posted;
  } cases[] = {
      {ui::key::Enter, EIPAction::Complete | EIPAction::Continue, 0, VCR::Forward, ui::EventKind::Accepted},
      {ui::key::Down, 0, EIPAction::Continue, VCR::Forward, ui::EventKind::CloseWindow},
      {ui::key::Up, 0, EIPAction::Complete | EIPAction::Continue, VCR::Backward, ui::EventKind::Accepted},
      {ui::key::PgDn, 0, EIPAction::Continue, VCR::PageDown, ui::EventKind::CloseWindow},
      {ui::key::Up, 0, EIPAction::Complete, 0, ui::EventKind::Accepted},  // no move asked
  };
  for (const Case& c : cases) {
    Strip s;
    s.eip.InitActions(0, 0, c.arrow, c.enter);
    s.eip.SaveBrowseInformation();
    s.form.Open();
    s.eip.SetupFormWindow();
    ASSERT_TRUE(s.form.Accept());  // OpenWindow
    ui::Event e;
    e.kind = ui::EventKind::AlertKey;
    e.key = c.key;
    ui::PostToWindow(s.form.Id(), e);
    ASSERT_TRUE(s.form.Accept());
    // No case expects 12345, so the last one, which expects 0, shows that HandleAlertKeys sets the
    // variable even when no move is asked.
    VCRREQUEST = 12345;
    EXPECT_TRUE(s.eip.HandleAlertKeys());
    EXPECT_EQ(VCRREQUEST, c.vcr) << c.key;
    ASSERT_TRUE(s.form.Accept());
    EXPECT_EQ(s.form.Event(), c.posted) << c.key;
    s.form.Close();
    VCRREQUEST = 0;
  }
}

TEST(VirtualEIP, TabPastTheLastColumnSavesAndMovesOn) {
  Strip s;
  s.eip.InitActions(EIPAction::Complete | EIPAction::Continue, 0, 0, 0);
  s.eip.SaveBrowseInformation();
  s.form.Open();
  s.eip.SetupFormWindow();
  ASSERT_TRUE(s.form.Accept());  // OpenWindow
  // A failed ASSERT_TRUE in here leaves only the lambda, not the test.
  auto select = [&](ui::ControlId control, int key) {
    ui::Event e;
    e.kind = ui::EventKind::Selected;
    e.control = control;
    e.key = key;
    ui::PostToWindow(s.form.Id(), e);
    ASSERT_TRUE(s.form.Accept());
    s.eip.TrackCurrentColumn();
  };
  VCRREQUEST = 0;
  select(3, ui::key::Tab);
  select(4, ui::key::Tab);
  // CurrentColumn counts from 1, so control 4, at index 2 of COLQ, is column 3.
  EXPECT_EQ(s.eip.CurrentColumn, 3);
  EXPECT_EQ(VCRREQUEST, 0);
  select(2, ui::key::Tab);  // wrapped round to the first column
  EXPECT_EQ(VCRREQUEST, VCR::Forward);
  ASSERT_TRUE(s.form.Accept());
  EXPECT_EQ(s.form.Event(), ui::EventKind::Accepted);
  // 6 is the OK button, so the row is saved as if the user had pressed it.
  EXPECT_EQ(s.form.Field(), 6);
  s.form.Close();
  VCRREQUEST = 0;
}

}  // namespace
}  // namespace kvl
