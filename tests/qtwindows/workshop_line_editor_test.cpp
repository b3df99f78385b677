// The workshop document's item lines typed on the Qt widgets as a clerk
// types them, keys only: each cell keeps what was typed into it while the
// task proposes the line, and the description of a line with a task takes
// no typing (Tab passes over it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "documents/workshop/form.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/qt/qt_desk.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/receivables.h"
#include "tables/sales.h"

namespace kvl::test::workshop_line_editor_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
using ui::qt::testing::PressKeys;
using ui::qt::testing::TypeKeys;

constexpr const char* kForm = "Agrega Documento";
constexpr const char* kItems = "?Partidas";

class WorkshopLineEditorTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    QtWindowsTest::SetUp();
    GLO.VENFECHA = 80000;
    StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    StoreRow(Access::KVL00600, [] {
      IVA.KVL00601 = 1;
      IVA.KVL00603 = 16;
    });
    StoreRow(Access::KVL02000, [] {
      CVTA.KVL02015 = 500;
      CVTA.KVL02016 = "Porcentaje";
      CVTA.KVL02018 = 1;
    });
    StoreRow(Access::KVL02100, [] {
      TDOC.KVL02101 = "NC";
      TDOC.KVL02102 = "Nota de taller";
      TDOC.KVL02103 = 20;
      TDOC.KVL02105 = 40;
    });
    StoreRow(Access::KVL09100, [] {
      TMTO.KVL09101 = 3;
      TMTO.KVL09102 = "Afinación";
      TMTO.KVL09110 = Decimal<11, 2>("800.00");
    });
  }

  static ui::WindowId OpenForm() {
    ui::START([] {
      OpenTables open({&*Access::KVL02800});
      Access::KVL02800->PrimeRecord();
      GLOBALREQUEST = Request::Insert;
      UpdateTaller();
    });
    return WaitWindow(kForm);
  }
  static bool Press(int code) { return PressKeys(code) && Settle(); }
  // Typed key by key, the next key given before the procedure has taken the
  // last one, as a clerk types.
  static bool Type(const std::string& text) { return TypeKeys(text) && Settle(); }
  static bool Has(ui::WindowId form, const char* editor) { return probe::Focused(form) == Named(form, editor); }
  static std::string Shown(ui::WindowId form, const char* control) {
    const std::string s = probe::Text(form, Named(form, control));
    const std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
  }
  static std::vector<std::string> Column(ui::WindowId form, int column) {
    std::vector<std::string> shown;
    for (const std::string& s : probe::ColumnTexts(form, Named(form, kItems), column)) {
      const std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
      shown.push_back(first == std::string::npos ? "" : s.substr(first, last - first + 1));
    }
    return shown;
  }
  // A new line begun with Insert on the item list, reached as a clerk
  // reaches it.
  static void NewLine(ui::WindowId form) {
    const ui::Outcome o = ui::qt::MakeQtDesk()->Key(kForm, key::Insert, kItems);
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdTarea")) << "a new line starts on its task";
  }
};

// A free line: Tab from the empty task, then each cell typed right after
// the Tab that reached it; every text stays in the cell it was typed in, and
// Enter stores the line as typed.
TEST_F(WorkshopLineEditorTest, AFreeLineKeepsEachTextInItsCell) {
  Drive([&] {
    const ui::WindowId form = OpenForm();
    ASSERT_NE(form, 0u);
    ASSERT_NO_FATAL_FAILURE(NewLine(form));
    ASSERT_TRUE(PressKeys(key::Tab) && TypeKeys("SERV") && Settle());
    EXPECT_TRUE(Has(form, "?EdUnidad"));
    EXPECT_EQ(Shown(form, "?EdUnidad"), "SERV");
    EXPECT_EQ(Shown(form, "?EdTarea"), "") << "the empty task stays empty";
    ASSERT_TRUE(PressKeys(key::Tab) && TypeKeys("Lavado de motor") && Settle());
    EXPECT_TRUE(Has(form, "?EdDescripcion")) << "a line without a task takes its description";
    ASSERT_TRUE(PressKeys(key::Tab) && TypeKeys("150") && Settle());
    EXPECT_TRUE(Has(form, "?EdPrecio"));
    ASSERT_TRUE(Press(key::Tab));
    ASSERT_TRUE(PressKeys(key::Tab) && TypeKeys("2") && Settle());
    EXPECT_TRUE(Has(form, "?EdCantidad"));
    EXPECT_EQ(Shown(form, "?EdUnidad"), "SERV");
    EXPECT_EQ(Shown(form, "?EdDescripcion"), "Lavado de motor");
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, 4), std::vector<std::string>{""}) << "no task";
    EXPECT_EQ(Column(form, 5), std::vector<std::string>{"SERV"});
    EXPECT_EQ(Column(form, 6), std::vector<std::string>{"Lavado de motor"});
    EXPECT_EQ(Column(form, 9), std::vector<std::string>{"2.000"});
    EXPECT_EQ(Column(form, 10), std::vector<std::string>{"300.00"});
  });
}

// A task line: the task typed and left with Tab, the unit typed at once
// while the task proposes the line; the unit keeps what was typed, the
// description shows the task's and takes no typing, Tab passes over it to
// the price the task proposed. Back on the task, a task of 0 gives the
// description back to the clerk.
TEST_F(WorkshopLineEditorTest, ATaskLineDescribesItsTaskAndKeepsWhatWasTyped) {
  Drive([&] {
    const ui::WindowId form = OpenForm();
    ASSERT_NE(form, 0u);
    ASSERT_NO_FATAL_FAILURE(NewLine(form));
    ASSERT_TRUE(TypeKeys("3") && PressKeys(key::Tab) && TypeKeys("PZA") && Settle());
    EXPECT_TRUE(Has(form, "?EdUnidad"));
    EXPECT_EQ(Shown(form, "?EdUnidad"), "PZA") << "typed while the task proposed the line";
    EXPECT_EQ(Shown(form, "?EdDescripcion"), "Afinación");
    EXPECT_FALSE(probe::AcceptsInput(form, Named(form, "?EdDescripcion"))) << "a task line's description is the task's";
    ASSERT_TRUE(Press(key::Tab));
    EXPECT_TRUE(Has(form, "?EdPrecio")) << "Tab passes over the description";
    EXPECT_EQ(Shown(form, "?EdPrecio"), "800.00000");
    EXPECT_EQ(Shown(form, "?EdUnidad"), "PZA");
    ASSERT_TRUE(Press(key::Tab));
    ASSERT_TRUE(PressKeys(key::Tab) && TypeKeys("2") && Settle());
    ASSERT_TRUE(Has(form, "?EdCantidad"));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, 4), std::vector<std::string>{"3"});
    EXPECT_EQ(Column(form, 5), std::vector<std::string>{"PZA"});
    EXPECT_EQ(Column(form, 6), std::vector<std::string>{"Afinación"});
    EXPECT_EQ(Column(form, 10), std::vector<std::string>{"1,600.00"});

    // The stored task line changed: its description stays the task's; its
    // task taken away, the description is typed again.
    ASSERT_TRUE(probe::ClickRow(form, Named(form, kItems), 1, probe::Clicks::Double));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdTarea"));
    EXPECT_FALSE(probe::AcceptsInput(form, Named(form, "?EdDescripcion")));
    ASSERT_TRUE(TypeKeys("0") && PressKeys(key::Tab) && Settle());
    EXPECT_TRUE(probe::AcceptsInput(form, Named(form, "?EdDescripcion"))) << "a free line again";
    ASSERT_TRUE(PressKeys(key::Tab) && TypeKeys("Afinación mayor") && Settle());
    EXPECT_TRUE(Has(form, "?EdDescripcion"));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, 6), std::vector<std::string>{"Afinación mayor"});
  });
}

// Tab from the last cell ends the line: it is stored as typed and the
// editors go.
TEST_F(WorkshopLineEditorTest, TabFromTheLastCellEndsTheLine) {
  Drive([&] {
    const ui::WindowId form = OpenForm();
    ASSERT_NE(form, 0u);
    ASSERT_NO_FATAL_FAILURE(NewLine(form));
    ASSERT_TRUE(TypeKeys("3") && PressKeys(key::Tab) && Settle());
    ASSERT_TRUE(Press(key::Tab));
    ASSERT_TRUE(Press(key::Tab));
    ASSERT_TRUE(PressKeys(key::Tab) && TypeKeys("2") && Settle());
    ASSERT_TRUE(Has(form, "?EdCantidad"));
    ASSERT_TRUE(Press(key::Tab));
    EXPECT_EQ(Column(form, 6), std::vector<std::string>{"Afinación"}) << "the line stored";
    EXPECT_EQ(probe::ControlRect(form, Named(form, "?EdTarea")).w, 0) << "the line ended";
  });
}

}  // namespace
}  // namespace kvl::test::workshop_line_editor_test
