// Lines edited in place on the Qt widgets, typed as a clerk types them: the
// editors stand over the cells of the row edited, inside the list, and the
// list's buttons stay where they were; the focus starts in the first editor;
// Tab and Shift+Tab go from cell to cell; Enter, Down and Up store what was
// typed; Esc undoes the row. The lists: a waybill's goods and charges (laid out by the
// window), a document type's concepts (on a tab), an insurance branch's
// rates (placed by the form), and two whose columns are wider than the list:
// a journal's lines and a route's fees per client (on a tab), where the list
// scrolls across to the editor that has the focus and an editor whose cell
// is out of sight stands over no other cell. Enter in a list of lines is the
// list's: it edits line after line and never saves the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/journals/journal_form.h"
#include "common/routes/routes.h"
#include "data/frame/globals.h"
#include "documents/waybill/waybill_form.h"
#include "frame/social_security.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/journals.h"
#include "tables/payroll.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "qtwindows/qt_windows_fixture.h"
#include "support/store_row.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/ui/thread.h"

namespace kvl {
void UpdateKVL02100();
}

namespace kvl::test::line_editing_test {
namespace {

namespace probe = ui::qt::probe;
namespace key = ui::key;
using ui::qt::testing::Inside;
using ui::qt::testing::OutputPath;
using ui::qt::testing::PressKeys;
using ui::qt::testing::TypeKeys;

// A list with editors and the window it stands in.
struct EditedList {
  const char* window;  // the window's title
  std::function<void()> open;
  const char* list;
  const char* insert;                                  // the list's button for a new line
  std::vector<const char*> buttons;                    // the list's buttons
  std::vector<std::pair<const char*, int>> editors;    // each editor's name and column
  const char* tab = nullptr;                           // the list's tab, when not the first
};

void OpenWaybill() {
  ui::START([] {
    OpenTables open({&*Access::KVL02800});
    Access::KVL02800->PrimeRecord();
    GLOBALREQUEST = Request::Insert;
    UpdateCartaPorte();
  });
}

void OpenDocumentType() {
  ui::START([] {
    Access::KVL02100->Open();
    Access::KVL02100->ClearBuffer();
    CallWithRequest(Request::Insert, UpdateKVL02100);
    Access::KVL02100->Close();
  });
}

void OpenBranch() {
  ui::START([] {
    Relate::KVL07500->Open();
    Access::KVL07500->PrimeRecord();
    CallWithRequest(Request::Insert, UpdateKVL07500);
    Relate::KVL07500->Close();
  });
}

void OpenJournal() {
  ui::START([] {
    Access::KVL01880->Open();
    Access::KVL01880->ClearBuffer();
    CallWithRequest(Request::Insert, UpdateKVL01880);
    Access::KVL01880->Close();
  });
}

void OpenRoute() {
  ui::START([] {
    Relate::KVL03400->Open();
    Access::KVL03400->PrimeRecord();
    CallWithRequest(Request::Insert, UpdateKVL03400);
    Relate::KVL03400->Close();
  });
}

const char* const kWaybill = "Agrega Documento";
const char* const kGoods = "?VISTADETALLE";
const char* const kCharges = "?CHILDLIST";

const EditedList kGoodsList{kWaybill,
                            OpenWaybill,
                            kGoods,
                            "?VISTADETALLE:Agrega",
                            {"?VISTADETALLE:Agrega", "?VISTADETALLE:Modifica", "?VISTADETALLE:Elimina"},
                            {{"?EdCantidad", 4},
                             {"?EdEmbalaje", 5},
                             {"?EdContiene", 8},
                             {"?EdPeso", 9},
                             {"?EdCubicos", 10},
                             {"?EdPesoEst", 11},
                             {"?EdFlete", 12}}};
const EditedList kChargeList{kWaybill,
                             OpenWaybill,
                             kCharges,
                             "?CHILDLIST:Agrega",
                             {"?CHILDLIST:Agrega", "?CHILDLIST:Modifica", "?CHILDLIST:Elimina"},
                             {{"?EdConcepto", 3}, {"?EdImporte", 5}, {"?EdIva", 6}}};
const EditedList kConceptList{"Agrega Tipo de Documento",
                              OpenDocumentType,
                              "?Conceptos",
                              "?AgregaConcepto",
                              {"?AgregaConcepto", "?ModificaConcepto", "?EliminaConcepto"},
                              {{"?EdConcepto", 2}}};
const EditedList kRateList{"Agrega Ramos del IMSS",
                           OpenBranch,
                           "?List",
                           "&Agrega",
                           {"&Agrega", "&Modifica", "&Elimina"},
                           {{"?EdDesde", 2}, {"?EdHasta", 3}, {"?EdExcedente", 4}, {"?EdPorcentaje", 5}, {"?EdTope", 6}}};
const EditedList kJournalLines{"Agrega Póliza",
                               OpenJournal,
                               "?Partidas",
                               "?Insert",
                               {"?Insert", "?Change", "?Delete"},
                               {{"?EdNivel1", 5},
                                {"?EdNivel2", 6},
                                {"?EdNivel3", 7},
                                {"?EdNivel4", 8},
                                {"?EdNivel5", 9},
                                {"?EdDescripcion", 10},
                                {"?EdReferencia", 11},
                                {"?EdCargo", 12},
                                {"?EdAbono", 13}}};
const EditedList kClientFees{"Agrega Ruta",
                             OpenRoute,
                             "?Clientes",
                             "?Clientes:Agrega",
                             {"?Clientes:Agrega", "?Clientes:Modifica", "?Clientes:Elimina"},
                             {{"?EdCliente", 1},
                              {"?EdTonSencillo", 5},
                              {"?EdViajeSencillo", 6},
                              {"?EdTonFull", 7},
                              {"?EdViajeFull", 8}},
                             "&3) Cuotas por Cliente"};

class LineEditingTest : public QtWindowsTest {
 protected:
  void SetUp() override {
    QtWindowsTest::SetUp();
    waybill::Seams() = {};
    GLO.VENFECHA = 80000;
    StoreRow(Access::KVL01000, [] { CCAR.KVL01001 = "Numérica"; });
    StoreRow(Access::KVL02000, [] {
      CVTA.KVL02015 = 500;
      CVTA.KVL02016 = "Porcentaje";
    });
    for (const auto& [id, name] : {std::pair<ULONG, const char*>{1, "Maniobras"}, {2, "Seguro"}, {10, "Fletes"}})
      StoreRow(Access::KVL02200, [id = id, name = name] {
        VCON.KVL02201 = id;
        VCON.KVL02202 = name;
      });
    // A waybill type whose one concept gives a new waybill its first charge.
    StoreRow(Access::KVL02100, [] {
      TDOC.KVL02101 = "CP";
      TDOC.KVL02102 = "Carta porte";
      TDOC.KVL02116 = "Factura";
      TDOC.KVL02103 = 10;
      TDOC.KVL02105 = 1;
      TDOC.KVL02129 = 999999;
    });
    StoreRow(Access::KVL02110, [] {
      CDOC.KVL02111 = "CP";
      CDOC.KVL02112 = 1;
    });
  }
  void TearDown() override {
    waybill::Seams() = {};
    QtWindowsTest::TearDown();
  }


 public:
  // Opens the list's window; 0 when it does not open.
  static ui::WindowId OpenWindow(const EditedList& l) {
    l.open();
    return WaitWindow(l.window);
  }
  static ui::Rect At(ui::WindowId window, const char* what) { return probe::ControlRect(window, Named(window, what)); }
  // A cell of a list where the window shows it.
  static ui::Rect CellAt(ui::WindowId window, const char* list, int row, int column) {
    const ui::Rect in = probe::CellRect(window, Named(window, list), row, column), l = At(window, list);
    return {l.x + in.x, l.y + in.y, in.w, in.h};
  }
  static std::vector<std::string> Column(ui::WindowId window, const char* list, int column) {
    std::vector<std::string> shown;
    for (const std::string& s : probe::ColumnTexts(window, Named(window, list), column)) {
      const std::size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
      shown.push_back(first == std::string::npos ? "" : s.substr(first, last - first + 1));
    }
    return shown;
  }
  static bool Press(int code) { return PressKeys(code) && Settle(); }
  static bool Type(const std::string& text) { return TypeKeys(text) && Settle(); }
  static bool Has(ui::WindowId window, const char* editor) { return probe::Focused(window) == Named(window, editor); }
};

// Where the editors of row `row` stand: an editor whose cell shows whole
// covers it from its start to its end (but a look-up button's room), one
// whose cell shows in part stands inside what shows of it, one whose cell
// is out of sight takes no room; none covers another, and the one with the
// focus has its whole cell in sight.
void ExpectEditorsOverTheirCells(ui::WindowId form, const EditedList& l, int row) {
  const ui::Rect list = LineEditingTest::At(form, l.list);
  std::vector<std::pair<const char*, ui::Rect>> standing;
  for (const auto& [editor, column] : l.editors) {
    SCOPED_TRACE(editor);
    const ui::Rect shown = LineEditingTest::At(form, editor), cell = LineEditingTest::CellAt(form, l.list, row, column);
    ASSERT_GT(cell.w, 0) << "the row has the cell";
    const bool focused = LineEditingTest::Has(form, editor);
    const int left = std::max(cell.x, list.x), right = std::min(cell.x + cell.w, list.x + list.w);
    if (right <= left) {
      EXPECT_FALSE(focused) << "the list shows the cell of the editor with the focus";
      EXPECT_TRUE(shown.w == 0 || shown.h == 0) << "its cell is out of sight: it takes no room";
      continue;
    }
    if (focused) {
      EXPECT_TRUE(Inside(cell, list)) << "the list shows the whole cell of the editor with the focus";
    }
    if (shown.w == 0 && right - left <= 2) continue;  // no more than the list's border shows of its cell
    ASSERT_GT(shown.w, 0) << "shown";
    EXPECT_TRUE(Inside(shown, list)) << "inside the list";
    EXPECT_TRUE(Inside(shown, cell)) << "over its own cell";
    if (Inside(cell, list)) {
      EXPECT_NEAR(shown.x, cell.x, 1) << "from the cell's start";
      EXPECT_GE(shown.x + shown.w, cell.x + cell.w - cell.h) << "to its end, or a look-up button's room before it";
    }
    standing.emplace_back(editor, shown);
  }
  for (std::size_t a = 0; a < standing.size(); ++a)
    for (std::size_t b = a + 1; b < standing.size(); ++b) {
      const ui::Rect &p = standing[a].second, &q = standing[b].second;
      EXPECT_FALSE(p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h)
          << standing[a].first << " and " << standing[b].first << " overlap";
    }
}

// Every list: a new row's editors over its cells, inside the list, the
// first one with the focus, the list's buttons where they were; Esc leaves
// the list as it was.
TEST_F(LineEditingTest, EditorsStandOverTheRowsCellsAndTheButtonsStay) {
  for (const EditedList* l : {&kGoodsList, &kChargeList, &kConceptList, &kRateList, &kJournalLines, &kClientFees}) {
    SCOPED_TRACE(std::string(l->window) + " " + l->list);
    Drive([&] {
      const ui::WindowId form = OpenWindow(*l);
      ASSERT_NE(form, 0u);
      if (l->tab) {
        ASSERT_TRUE(probe::Click(form, Named(form, l->tab)));
        ASSERT_TRUE(Settle());
      }
      const std::size_t rows = Column(form, l->list, 1).size();
      std::vector<ui::Rect> buttons;
      for (const char* b : l->buttons) buttons.push_back(At(form, b));
      ASSERT_TRUE(probe::Click(form, Named(form, l->insert)));
      ASSERT_TRUE(Settle());
      EXPECT_TRUE(Has(form, l->editors.front().first)) << "the focus is in the first editor";
      for (std::size_t b = 0; b < buttons.size(); ++b) {
        const ui::Rect now = At(form, l->buttons[b]);
        EXPECT_EQ(now.x, buttons[b].x) << l->buttons[b];
        EXPECT_EQ(now.y, buttons[b].y) << l->buttons[b];
      }
      ExpectEditorsOverTheirCells(form, *l, static_cast<int>(rows) + 1);
      ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_line_editing_") + (l->list + 1) + ".png")));
      ASSERT_TRUE(Press(key::Esc));
      for (const auto& [editor, column] : l->editors) EXPECT_EQ(At(form, editor).w, 0) << editor << " hidden again";
      EXPECT_EQ(Column(form, l->list, 1).size(), rows) << "no row left behind";
    });
  }
}

// A route's fees per client, wider than their list: Tab goes from cell to
// cell and Shift+Tab back, the list scrolling across to the cell of each
// editor that takes the focus; a value typed there is the line's.
TEST_F(LineEditingTest, RowWiderThanItsListFollowsTheFocus) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kClientFees);
    ASSERT_NE(form, 0u);
    ASSERT_TRUE(probe::Click(form, Named(form, kClientFees.tab)));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(probe::Click(form, Named(form, kClientFees.insert)));
    ASSERT_TRUE(Settle());
    const ui::Rect list = At(form, kClientFees.list);
    const ui::Rect last = CellAt(form, kClientFees.list, 1, kClientFees.editors.back().second);
    ASSERT_FALSE(Inside(last, list)) << "the row is wider than its list";
    std::vector<const char*> order;
    for (const auto& [editor, column] : kClientFees.editors) order.push_back(editor);
    const auto walk = [&](int code, const std::vector<const char*>& through) {
      for (const char* editor : through) {
        SCOPED_TRACE(editor);
        ASSERT_TRUE(Press(code));
        ASSERT_TRUE(Has(form, editor));
        ExpectEditorsOverTheirCells(form, kClientFees, 1);
      }
    };
    ASSERT_TRUE(Has(form, order.front()));
    walk(key::Tab, {order.begin() + 1, order.end()});
    ASSERT_TRUE(Type("2500"));
    walk(key::Shift(key::Tab), {order.rbegin() + 1, order.rend()});
    EXPECT_EQ(probe::Text(form, Named(form, "?EdViajeFull")), "2500") << "typed where the list showed it";
  });
}

// A goods line typed with the keyboard alone: the quantity, Tab to the
// packaging, Tab to the contents, Shift+Tab back and Tab again, the weight;
// Enter stores every value typed. A change of the line shows each value
// selected, so that what is typed replaces it; Esc keeps the line as it was.
TEST_F(LineEditingTest, GoodsLineTypedCellByCell) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kGoodsList);
    ASSERT_NE(form, 0u);
    ASSERT_TRUE(probe::Click(form, Named(form, "?VISTADETALLE:Agrega")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdCantidad"));
    ASSERT_TRUE(Type("4"));
    ASSERT_TRUE(Press(key::Tab));
    EXPECT_TRUE(Has(form, "?EdEmbalaje")) << "Tab passes over the look-up button";
    ASSERT_TRUE(Press(key::Tab));
    EXPECT_TRUE(Has(form, "?EdContiene"));
    ASSERT_TRUE(Type("Cajas de acero"));
    ASSERT_TRUE(Press(key::Shift(key::Tab)));
    EXPECT_TRUE(Has(form, "?EdEmbalaje")) << "Shift+Tab goes back";
    ASSERT_TRUE(Press(key::Tab));
    EXPECT_TRUE(Has(form, "?EdContiene"));
    EXPECT_EQ(probe::Text(form, Named(form, "?EdContiene")), "Cajas de acero");
    ASSERT_TRUE(Press(key::Tab));
    EXPECT_TRUE(Has(form, "?EdPeso"));
    ASSERT_TRUE(Type("1200"));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, kGoods, 4), std::vector<std::string>{"4.00"});
    EXPECT_EQ(Column(form, kGoods, 8), std::vector<std::string>{"Cajas de acero"});
    EXPECT_EQ(Column(form, kGoods, 9), std::vector<std::string>{"1,200.00"});
    EXPECT_EQ(At(form, "?EdCantidad").w, 0) << "the row ended";

    ASSERT_TRUE(probe::ClickRow(form, Named(form, kGoods), 1));
    ASSERT_TRUE(probe::Click(form, Named(form, "?VISTADETALLE:Modifica")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdCantidad"));
    EXPECT_TRUE(Inside(At(form, "?EdCantidad"), CellAt(form, kGoods, 1, 4))) << "over the line changed";
    ASSERT_TRUE(Type("9"));
    EXPECT_EQ(probe::Text(form, Named(form, "?EdCantidad")), "9") << "typed over the value shown";
    ASSERT_TRUE(Press(key::Esc));
    EXPECT_EQ(Column(form, kGoods, 4), std::vector<std::string>{"4.00"}) << "Esc undid the change";
  });
}

// A charge added with its concept and amount, and the amount of the type's
// own charge typed in: each stored as typed.
TEST_F(LineEditingTest, ChargeTypedWithItsAmount) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kChargeList);
    ASSERT_NE(form, 0u);
    ASSERT_EQ(Column(form, kCharges, 4), std::vector<std::string>{"Maniobras"});
    ASSERT_TRUE(probe::Click(form, Named(form, "?CHILDLIST:Agrega")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdConcepto"));
    ASSERT_TRUE(Type("2"));
    ASSERT_TRUE(Press(key::Tab));
    ASSERT_TRUE(Has(form, "?EdImporte"));
    ASSERT_TRUE(Type("150.00"));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, kCharges, 4), (std::vector<std::string>{"Maniobras", "Seguro"}));
    EXPECT_EQ(Column(form, kCharges, 5), (std::vector<std::string>{"0.00", "150.00"}));

    ASSERT_TRUE(probe::ClickRow(form, Named(form, kCharges), 1));
    ASSERT_TRUE(probe::Click(form, Named(form, "?CHILDLIST:Modifica")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdImporte")) << "a stored charge keeps its concept";
    ASSERT_TRUE(Type("250"));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, kCharges, 5), (std::vector<std::string>{"250.00", "150.00"}));
  });
}

// The concept's editor shows 0: the digits typed replace it.
TEST_F(LineEditingTest, ConceptTypedOverTheShownZero) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kConceptList);
    ASSERT_NE(form, 0u);
    ASSERT_TRUE(probe::Click(form, Named(form, "?AgregaConcepto")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdConcepto"));
    ASSERT_TRUE(Type("10"));
    EXPECT_EQ(probe::Text(form, Named(form, "?EdConcepto")), "10");
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, "?Conceptos", 2), std::vector<std::string>{"10"});
    EXPECT_EQ(Column(form, "?Conceptos", 3), std::vector<std::string>{"Fletes"});
  });
}

// Enter in a list of lines of a form with a default button, as a clerk
// edits line after line: Enter on a line begins its edit (the document is
// not saved, no question asked), Enter at its end takes it and highlights
// the next line, whose edit the next Enter begins; Up and Down move
// between the lines; on an empty list Enter begins a new line.
TEST_F(LineEditingTest, EnterInALineListEditsLineAfterLineAndNeverSavesTheDocument) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kChargeList);
    ASSERT_NE(form, 0u);
    const ui::ControlId charges = Named(form, kCharges);
    ASSERT_TRUE(probe::Click(form, Named(form, "?CHILDLIST:Agrega")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Type("2"));
    ASSERT_TRUE(Press(key::Tab));
    ASSERT_TRUE(Type("150.00"));
    ASSERT_TRUE(Press(key::Enter));
    ASSERT_EQ(Column(form, kCharges, 4), (std::vector<std::string>{"Maniobras", "Seguro"}));

    ASSERT_TRUE(probe::ClickRow(form, charges, 1));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_TRUE(probe::Boxes().empty()) << "no question: the document is not being saved";
    ASSERT_TRUE(Has(form, "?EdImporte")) << "Enter began the line's edit";
    EXPECT_TRUE(Inside(At(form, "?EdImporte"), CellAt(form, kCharges, 1, 5))) << "over the first line";
    ASSERT_TRUE(Type("75"));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, kCharges, 5), (std::vector<std::string>{"75.00", "150.00"}));
    EXPECT_EQ(At(form, "?EdImporte").w, 0) << "the line ended";
    EXPECT_EQ(probe::SelectedRow(form, charges), 2) << "on to the next line";
    EXPECT_EQ(probe::Focused(form), charges) << "the keys stay in the list";

    ASSERT_TRUE(Press(key::Enter));
    ASSERT_TRUE(Has(form, "?EdImporte")) << "the next Enter edits the next line";
    EXPECT_TRUE(Inside(At(form, "?EdImporte"), CellAt(form, kCharges, 2, 5))) << "over the second line";
    ASSERT_TRUE(Press(key::Esc));
    EXPECT_EQ(Column(form, kCharges, 5), (std::vector<std::string>{"75.00", "150.00"}));
    EXPECT_NE(probe::WindowTitled(kWaybill), 0u) << "Esc left the line, not the document";

    ASSERT_TRUE(probe::ClickRow(form, charges, 2));
    ASSERT_TRUE(Press(key::Up));
    EXPECT_EQ(probe::SelectedRow(form, charges), 1);
    ASSERT_TRUE(Press(key::Down));
    EXPECT_EQ(probe::SelectedRow(form, charges), 2);
    EXPECT_TRUE(probe::Boxes().empty());
  });
  // No waybill was saved.
  Access::KVL02800->Open();
  EXPECT_EQ(Access::KVL02800->Records(), 0);
  Access::KVL02800->Close();
}

// Down and Up pressed in a line's edit: each takes what was typed and
// highlights the line below or above, with the keys back in the list, and
// the next Enter edits that line; the document is not saved.
TEST_F(LineEditingTest, DownAndUpInALinesEditTakeItAndGoToTheLineBelowOrAbove) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kChargeList);
    ASSERT_NE(form, 0u);
    const ui::ControlId charges = Named(form, kCharges);
    ASSERT_TRUE(probe::Click(form, Named(form, "?CHILDLIST:Agrega")));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Type("2"));
    ASSERT_TRUE(Press(key::Tab));
    ASSERT_TRUE(Type("150.00"));
    ASSERT_TRUE(Press(key::Enter));
    ASSERT_EQ(Column(form, kCharges, 5), (std::vector<std::string>{"0.00", "150.00"}));

    ASSERT_TRUE(probe::ClickRow(form, charges, 1));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Press(key::Enter));
    struct Step {
      int key;
      const char* typed;
      std::vector<std::string> amounts;
      int next;  // the line highlighted, which the next Enter edits
    };
    for (const Step& step : {Step{key::Down, "75", {"75.00", "150.00"}, 2}, Step{key::Up, "80", {"75.00", "80.00"}, 1}}) {
      SCOPED_TRACE(step.typed);
      ASSERT_TRUE(Has(form, "?EdImporte"));
      ASSERT_TRUE(Type(step.typed));
      ASSERT_TRUE(Press(step.key));
      EXPECT_EQ(Column(form, kCharges, 5), step.amounts);
      EXPECT_EQ(At(form, "?EdImporte").w, 0) << "the line ended";
      EXPECT_EQ(probe::SelectedRow(form, charges), step.next);
      EXPECT_EQ(probe::Focused(form), charges) << "the keys are back in the list";
      EXPECT_TRUE(probe::Boxes().empty());
      ASSERT_TRUE(Press(key::Enter));
      ASSERT_TRUE(Has(form, "?EdImporte"));
      EXPECT_TRUE(Inside(At(form, "?EdImporte"), CellAt(form, kCharges, step.next, 5))) << "over the line gone to";
    }
    ASSERT_TRUE(Press(key::Esc));
  });
  Access::KVL02800->Open();
  EXPECT_EQ(Access::KVL02800->Records(), 0);
  Access::KVL02800->Close();
}

// An empty list of lines: Enter begins a new line there.
TEST_F(LineEditingTest, EnterOnAnEmptyLineListBeginsANewLine) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kConceptList);
    ASSERT_NE(form, 0u);
    const ui::ControlId concepts = Named(form, "?Conceptos");
    ASSERT_TRUE(Column(form, "?Conceptos", 2).empty());
    ASSERT_TRUE(probe::PressKey(form, concepts, key::Enter));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Has(form, "?EdConcepto")) << "Enter began a new line";
    EXPECT_TRUE(probe::Boxes().empty());
    ASSERT_TRUE(Type("10"));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_EQ(Column(form, "?Conceptos", 2), std::vector<std::string>{"10"});
    EXPECT_EQ(probe::Focused(form), concepts) << "the keys are back in the list";
  });
}

// "&Agrega" of a list of lines and the form's "&Acepta" share Alt+A: the
// key moves the focus between them and presses neither.
TEST_F(LineEditingTest, AMnemonicTwoButtonsShareMovesTheFocusAndPressesNothing) {
  Drive([&] {
    const ui::WindowId form = OpenWindow(kRateList);
    ASSERT_NE(form, 0u);
    const ui::ControlId add = Named(form, "&Agrega"), accept = Named(form, "&Acepta");
    std::vector<ui::ControlId> reached;
    for (int press = 0; press < 3; ++press) {
      ASSERT_TRUE(Press(key::Alt('A')));
      reached.push_back(probe::Focused(form));
    }
    EXPECT_TRUE(reached[0] == add || reached[0] == accept);
    EXPECT_NE(reached[1], reached[0]) << "the focus moved to the other one";
    EXPECT_TRUE(reached[1] == add || reached[1] == accept);
    EXPECT_EQ(reached[2], reached[0]) << "and back";
    EXPECT_NE(probe::WindowTitled(kRateList.window), 0u) << "\"&Acepta\" was not pressed";
    EXPECT_EQ(At(form, "?EdDesde").w, 0) << "\"&Agrega\" was not pressed";
    EXPECT_TRUE(probe::Boxes().empty());
    // Enter on the focused button presses it, as on any button.
    while (probe::Focused(form) != add) ASSERT_TRUE(Press(key::Alt('A')));
    ASSERT_TRUE(Press(key::Enter));
    EXPECT_TRUE(Has(form, "?EdDesde")) << "\"&Agrega\" pressed by Enter";
    ASSERT_TRUE(Press(key::Esc));
  });
}

}  // namespace
}  // namespace kvl::test
