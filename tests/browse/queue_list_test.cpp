// One list over any row source: the same list declared over a table and
// over a queue of the same rows shows the same pages whatever the user does
// (paging, the thumb, tabs, incremental, step and contains locators, select
// mode); and a range's top bound of sentinel characters is no bound.
#include <memory>

#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/queue_source.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::queue_list_test {
namespace {

namespace d = ui::declare;

struct Tipo {
  ULONG id = 0;
  Str<30> descripcion;
  LONG dias = 0;
};

// The descriptions the contains locator searches, through their index.
const storage::TextSearch kSearchedDescriptions{BRW00400::F::BRW00402};

const char* const kFromTable = "Tipos en tabla";
const char* const kFromQueue = "Tipos en cola";

// Descriptions in mixed case with Spanish letters, out of order.
const std::vector<std::string> kDescriptions = {
    "martillo", "Banco", "árbol", "Zapata", "cable", "Ñandú", "Mesa", "arena", "zeta", "Barra",
    "Llanta", "muelle", "Carro", "ámbar", "Tarima", "polea", "Rueda", "eje", "Faro", "guante",
    "Hule", "imán", "Jaula", "kilo", "Lona", "nudo", "Ojal", "pala", "Queso", "rampa",
    "Sello", "tuerca", "Uña", "vela", "Yunque", "Marco", "mástil", "Malla", "marca", "Mazo", "€ Recargo"};

// The rows of the queue list, filled before it opens.
Queue<Tipo>& Rows() {
  static Queue<Tipo> rows;
  return rows;
}
std::atomic<unsigned> selectedFromTable{0}, selectedFromQueue{0};

// The list of the types over the table or over the queue: three tabs (by id
// with an incremental locator, by description with a step locator, by
// description with a "contains" locator), five rows a page.
void TiposList(bool fromQueue) {
  ui::WindowModel m;
  m.title = fromQueue ? kFromQueue : kFromTable;
  m.controls = {
      d::Sheet(10, {d::Tab(11, "&1) Por Identificador"), d::Tab(12, "&2) Por Descripción"), d::Tab(13, "&3) Contiene")}),
      d::Prompt(20, "Identificador:"), d::Entry(21, "", "n_7b"), d::Prompt(22, "Descripción:"), d::Entry(23, "", "s30"),
      d::Prompt(24, "Contiene:"), d::Entry(25, "", "s30"),
      d::At(d::List(30, {d::Col("Id", 40), d::Col("Descripción", 160), d::Col("Días", 30)}, "?Lista"), 0, 40, 320, 100),
      d::Button(43, "&Selecciona", true), d::Button(45, "&Cierra", false, ui::StdAction::Close)};
  ui::Window window(m);
  WindowManager wm;
  wm.Win = &window;
  wm.ProcedureName = m.title;
  wm.CancelControl = 45;
  Relate::BRW00400->Open();
  ViewManager view(*Access::BRW00400);
  QueueSource<Tipo> queue(Rows());
  queue.AddField("BRW00401", &Tipo::id).AddField("BRW00402", &Tipo::descripcion).AddField("BRW00403", &Tipo::dias);
  std::unique_ptr<BrowseClass> list;
  if (fromQueue) {
    list = std::make_unique<BrowseClass>(static_cast<RowSource&>(queue), wm, 30);
    list->AddField([] { return Format(Number(Rows()->id), Picture::Of("n_7")); });
    list->AddField([] { return std::string(text::Clip(Rows()->descripcion.View())); });
    list->AddField([] { return Format(Number(Rows()->dias), Picture::Of("n3")); });
  } else {
    list = std::make_unique<BrowseClass>(view, wm, 30);
    list->AddField(*Access::BRW00400, 0, "n_7");
    list->AddField(*Access::BRW00400, 1);
    list->AddField(*Access::BRW00400, 2, "n3");
  }
  list->LinesInPage = 5;
  StepRealClass byId;
  IncrementalLocatorClass idLocator;
  StepStringClass byName, byContains;
  StepLocatorClass nameLocator;
  FilterLocatorClass containsLocator;
  // The same orders: the table's keys, the queue's fields (the
  // descriptions without regard to case, as the key compares them).
  auto order = [&](const storage::KeyDesc& key, const char* field, StepClass* step) {
    fromQueue ? list->AddSortOrder(field, step) : list->AddSortOrder(key, step);
  };
  order(BRW00400::PKID, "BRW00401", &byId);
  list->AddLocator(idLocator, 21);
  order(BRW00400::AKDESCRIPCION, "BRW00402", &byName);
  list->AddLocator(nameLocator, 23);
  order(BRW00400::AKDESCRIPCION, "BRW00402", &byContains);
  list->AddLocator(containsLocator, 25);
  list->Sheet = 10;
  list->AddTab(11, 1);
  list->AddTab(12, 2);
  list->AddTab(13, 3);
  list->SelectControl = 43;
  wm.Run();
  if (GLOBALRESPONSE == Response::Completed)
    (fromQueue ? selectedFromQueue : selectedFromTable) = fromQueue ? Rows()->id : TIP.BRW00401;
  Relate::BRW00400->Close();
}

class QueueListTest : public BrowseTest {
 protected:
  void Fill() {
    ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
    Rows().Free();
    for (std::size_t i = 0; i < kDescriptions.size(); ++i) {
      Access::BRW00400->ClearBuffer();
      TIP.BRW00401 = static_cast<ULONG>(i + 1);
      TIP.BRW00402 = kDescriptions[i];
      TIP.BRW00403 = static_cast<LONG>(i % 9 + 1);
      ASSERT_EQ(Access::BRW00400->TryInsert(), Level::Benign) << Access::BRW00400->GetErrorText();
      Rows()->id = TIP.BRW00401;
      Rows()->descripcion = TIP.BRW00402;
      Rows()->dias = TIP.BRW00403;
      Rows().Add();
    }
    Relate::BRW00400->Close();
  }
  // The rows shown, one line each, and the highlighted row.
  std::string Shown(const char* title) {
    std::string out;
    for (int r = 1; r <= server->RowCount(title, ""); ++r) {
      for (int c = 1; c <= 3; ++c) out += std::string(text::TrimLeft(server->Cell(title, "", r, c).text)) + "|";
      out += "\n";
    }
    return out + "selected " + std::to_string(server->State(title, "?Lista")->selected);
  }
};

// The table list's contains pages come from the ordered walk alone, or from
// the walk giving up at once and the text index taking over: the same rows.
TEST_F(QueueListTest, AListOverAQueueShowsWhatTheSameListOverATableShows) {
  Fill();
  const std::uint64_t walk = ViewManager::SetScanSteps(1);
  struct Restore {
    std::uint64_t steps;
    ~Restore() { ViewManager::SetScanSteps(steps); }
  } restore{walk};
  for (const std::uint64_t walkSteps : {std::uint64_t{1}, walk}) {
    SCOPED_TRACE("walk steps " + std::to_string(walkSteps));
    ViewManager::SetScanSteps(walkSteps);
    selectedFromTable = 0;
    selectedFromQueue = 0;
    for (bool fromQueue : {false, true}) {
      ui::START([fromQueue] {
        GLOBALREQUEST = Request::Select;
        TiposList(fromQueue);
      });
      ASSERT_TRUE(server->WaitWindow(fromQueue ? kFromQueue : kFromTable));
    }
    using Step = std::function<ui::Outcome(const char* title)>;
    auto scroll = [this](ui::EventKind how) {
      return [this, how](const char* t) { return server->Scroll(t, "", how); };
    };
    auto keys = [this](std::string typed) {
      return [this, typed](const char* t) {
        if (ui::Outcome o = server->Enter(t, "?Lista"); !o) return o;
        for (char c : typed)
          if (ui::Outcome o = server->Key(t, c, "?Lista"); !o) return o;
        return ui::Outcome{true, {}, {}};
      };
    };
    const std::pair<const char*, Step> steps[] = {
        {"opened",
         [](const char*) {
           return ui::Outcome{true, {}, {}};
         }},
        {"page down twice",
         [this](const char* t) {
           (void)server->Scroll(t, "", ui::EventKind::PageDown);
           return server->Scroll(t, "", ui::EventKind::PageDown);
         }},
        {"one down", scroll(ui::EventKind::ScrollDown)},
        {"to the end", scroll(ui::EventKind::ScrollBottom)},
        {"one up", scroll(ui::EventKind::ScrollUp)},
        {"page up", scroll(ui::EventKind::PageUp)},
        {"id typed", keys("25")},
        {"description tab", [this](const char* t) { return server->PickTab(t, "&2) Por Descripción"); }},
        {"step key M", keys("M")},
        {"step key Z", keys("Z")},
        {"step entry", [this](const char* t) { return server->Type(t, "Descripción:", "ca"); }},
        {"contains tab", [this](const char* t) { return server->PickTab(t, "&3) Contiene"); }},
        {"contains ar", [this](const char* t) { return server->Type(t, "Contiene:", "AR"); }},
        {"contains, page down", scroll(ui::EventKind::PageDown)},
        {"contains á", [this](const char* t) { return server->Type(t, "Contiene:", "Á"); }},
        // Three characters and more: the index first.
        {"contains rre", [this](const char* t) { return server->Type(t, "Contiene:", "RRE"); }},
        {"contains ÁRB", [this](const char* t) { return server->Type(t, "Contiene:", "ÁRB"); }},
        {"contains ñan", [this](const char* t) { return server->Type(t, "Contiene:", "ñan"); }},
        {"contains mar", [this](const char* t) { return server->Type(t, "Contiene:", "mar"); }},
        {"contains mar, page down", scroll(ui::EventKind::PageDown)},
        {"contains none", [this](const char* t) { return server->Type(t, "Contiene:", "xyz"); }},
        {"contains cleared", [this](const char* t) { return server->Type(t, "Contiene:", ""); }},
        {"second row", [this](const char* t) { return server->PickRow(t, "", 2); }},
    };
    for (const auto& [what, step] : steps) {
      SCOPED_TRACE(what);
      KVL_OK(step(kFromTable));
      KVL_OK(step(kFromQueue));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(Shown(kFromQueue), Shown(kFromTable));
    }
    // Contains "ar" over the descriptions, in their order: both lists narrowed.
    KVL_OK(server->Type(kFromQueue, "Contiene:", "AR"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->Cell(kFromQueue, "", 1, 2).text, "arena");
    for (const char* t : {kFromTable, kFromQueue}) KVL_OK(server->Press(t, "&Selecciona"));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    EXPECT_NE(selectedFromTable, 0u);
    EXPECT_EQ(selectedFromQueue, 8u);  // "arena", the first row again after the narrowing
  }
}

// The thumb leads the queue list where it leads the table list: by the id
// between the first and the last, by the description's leading letter.
TEST_F(QueueListTest, TheThumbLeadsBothListsToTheSameRows) {
  Fill();
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  WindowManager wm;
  ViewManager view(*Access::BRW00400);
  QueueSource<Tipo> queue(Rows());
  queue.AddField("BRW00401", &Tipo::id).AddField("BRW00402", &Tipo::descripcion);
  StepLongClass byId;
  StepStringClass byName;
  for (const bool names : {false, true})
    for (const int percent : {0, 10, 50, 90, 100}) {
      SCOPED_TRACE(std::to_string(percent) + (names ? "% of the descriptions" : "% of the ids"));
      std::vector<std::string> shown[2];
      for (const bool fromQueue : {false, true}) {
        std::unique_ptr<BrowseClass> probe =
            fromQueue ? std::make_unique<BrowseClass>(static_cast<RowSource&>(queue), wm, 0)
                      : std::make_unique<BrowseClass>(view, wm, 0);
        probe->LinesInPage = 4;
        probe->AddField(fromQueue ? std::function<std::string()>([] { return std::to_string(Rows()->id); })
                                  : std::function<std::string()>([] { return std::to_string(TIP.BRW00401); }));
        StepClass* step = names ? static_cast<StepClass*>(&byName) : &byId;
        if (fromQueue)
          probe->AddSortOrder(names ? "BRW00402" : "BRW00401", step);
        else
          probe->AddSortOrder(names ? BRW00400::AKDESCRIPCION : BRW00400::PKID, step);
        probe->ResetSort(true);
        probe->ScrollDrag(percent);
        for (const auto& r : probe->Rows()) shown[fromQueue].push_back(r.cells[0]);
        shown[fromQueue].push_back("selected " + std::to_string(probe->Selection()));
      }
      EXPECT_EQ(shown[1], shown[0]);
      EXPECT_EQ(shown[0].size(), 5u);
    }
  Relate::BRW00400->Close();
}

// The colours of a page's cells come from the list's palette: the rows'
// backgrounds alternate, a selected row's colour of None takes the row's own
// background, and without row colours the cells carry none; each cell shows
// its column's text.
TEST_F(QueueListTest, CellsTakeTheListsPaletteRowByRow) {
  Fill();
  ui::WindowModel m;
  m.controls = {d::At(d::List(30, {d::Col("Id", 40), d::Col("Días", 30)}, "?Lista"), 0, 0, 200, 60)};
  ui::Window window(m);
  WindowManager wm;
  wm.Win = &window;
  QueueSource<Tipo> queue(Rows());
  queue.AddField("BRW00401", &Tipo::id).AddField("BRW00403", &Tipo::dias);
  constexpr ui::Colour odd = BrowseColours::OddRow, even = BrowseColours::EvenRow, text = BrowseColours::Text;
  constexpr ui::Colour blue = BrowseColours::SelectedBack, black = ui::Rgb(0, 0, 0), none = ui::None;
  struct Case {
    const char* palette;
    bool rowColours;
    ui::Colour selectedText, selectedBackground;
    ui::Cell oddCell, evenCell;  // the colours of the first and of the second row's cells
  };
  const auto drawn = [](ui::Colour fore, ui::Colour back, ui::Colour selectedFore, ui::Colour selectedBack) {
    ui::Cell c;
    c.textColour = fore;
    c.background = back;
    c.selectedText = selectedFore;
    c.selectedBackground = selectedBack;
    return c;
  };
  const Case cases[] = {
      {"standard", true, none, blue, drawn(text, odd, odd, blue), drawn(text, even, even, blue)},
      {"black on the row's own", true, black, none, drawn(text, odd, black, odd), drawn(text, even, black, even)},
      {"the list's own", false, black, blue, drawn(none, none, none, none), drawn(none, none, none, none)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palette);
    BrowseClass list(static_cast<RowSource&>(queue), wm, 30);
    list.LinesInPage = 3;
    list.AddField([] { return std::to_string(Rows()->id); });
    list.AddField([] { return Format(Number(Rows()->dias), Picture::Of("n_3")); });
    list.AddSortOrder("BRW00401");
    list.Colours.selectedText = c.selectedText;
    list.Colours.selectedBackground = c.selectedBackground;
    list.RowColours = c.rowColours;
    list.ResetSort(true);
    list.ResetFromStart();
    const std::vector<ui::ListRow>& shown = window.Rows(30);
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t r = 0; r < shown.size(); ++r) {
      ASSERT_EQ(shown[r].cells.size(), 2u);
      ui::Cell want = r % 2 == 0 ? c.oddCell : c.evenCell;
      want.text = std::to_string(r + 1);
      EXPECT_EQ(shown[r].cells[0], want) << "row " << r + 1;
      want.text = "  " + std::to_string(r + 1);  // the days of the first rows: 1, 2, 3
      EXPECT_EQ(shown[r].cells[1], want) << "row " << r + 1;
    }
  }
}

// A row as a line: each cell's text, colours, style and icon.
std::string Described(const ui::ListRow& row) {
  std::string out;
  for (const ui::Cell& c : row.cells)
    out += c.text + " " + std::to_string(c.textColour) + "/" + std::to_string(c.background) + "/" +
           std::to_string(c.selectedText) + "/" + std::to_string(c.selectedBackground) + " " +
           std::to_string(c.style) + " " + c.icon + "|";
  return out;
}

// A list that marks the rows whose id leaves 1 over 3 as it shows them: an
// icon and a style on the first cell, and a third cell.
class MarkedList : public BrowseClass {
 public:
  using BrowseClass::BrowseClass;

 protected:
  void ShapeShown(std::vector<ui::ListRow>& rows) override {
    for (ui::ListRow& r : rows)
      if (std::stoi(r.cells[0].text) % 3 == 1) {
        r.cells[0].icon = "nota";
        r.cells[0].style = 2;
        r.cells.push_back(ui::Cell{"*", ui::Rgb(255, 0, 0), ui::None, ui::None, ui::None, 0, {}});
      }
  }
};

// Page after page, up and down, each page shows its own rows alone: a page
// written over the room of one shown before keeps nothing of it (a mark, a
// cell, a colour, a longer text).
TEST_F(QueueListTest, EveryPageShowsItsOwnRowsWhateverPageWentBefore) {
  Fill();
  ui::WindowModel m;
  m.controls = {d::At(d::List(30, {d::Col("Id", 40), d::Col("Descripción", 160)}, "?Lista"), 0, 0, 200, 60)};
  ui::Window window(m);
  WindowManager wm;
  wm.Win = &window;
  QueueSource<Tipo> queue(Rows());
  queue.AddField("BRW00401", &Tipo::id).AddField("BRW00402", &Tipo::descripcion);
  MarkedList list(static_cast<RowSource&>(queue), wm, 30);
  list.LinesInPage = 4;
  list.AddField([] { return std::to_string(Rows()->id); });
  list.AddField([] { return std::string(text::Clip(Rows()->descripcion.View())); });
  list.AddSortOrder("BRW00401");
  list.ResetSort(true);
  const auto check = [&](const std::string& when, int firstId) {
    const std::vector<ui::ListRow>& shown = window.Rows(30);
    ASSERT_EQ(shown.size(), 4u) << when;
    for (std::size_t r = 0; r < shown.size(); ++r) {
      const int id = firstId + static_cast<int>(r);
      const ui::Colour back = r % 2 == 0 ? BrowseColours::OddRow : BrowseColours::EvenRow;
      const ui::Cell plain{"", BrowseColours::Text, back, back, BrowseColours::SelectedBack, 0, {}};
      ui::ListRow want{{plain, plain}};
      want.cells[0].text = std::to_string(id);
      want.cells[1].text = kDescriptions[static_cast<std::size_t>(id - 1)];
      if (id % 3 == 1) {
        want.cells[0].icon = "nota";
        want.cells[0].style = 2;
        want.cells.push_back(ui::Cell{"*", ui::Rgb(255, 0, 0), ui::None, ui::None, ui::None, 0, {}});
      }
      EXPECT_EQ(Described(shown[r]), Described(want)) << when << ", row " << r + 1;
    }
  };
  list.ResetFromStart();
  check("first page", 1);
  for (int page = 2; page <= 6; ++page) {
    list.ScrollPage(true);
    check("page " + std::to_string(page), 4 * page - 3);
  }
  list.SetSelection(4);
  list.ScrollOne(true);
  check("a row down from the last", 22);
  for (int page = 1; page <= 3; ++page) {
    list.ScrollPage(false);
    check(std::to_string(page) + " pages up", 22 - 4 * page);
  }
  list.ScrollEnd(true);
  check("the end", static_cast<int>(kDescriptions.size()) - 3);
}

// A top bound of the data's sentinel characters ("ÿ", or the single byte
// 0xFF) means no bound, whatever the collation: folded for the keys, "ÿ"
// sorts as "Ÿ", below a description that starts with "€".
TEST_F(QueueListTest, ASentinelTopBoundLeavesTheRangeOpen) {
  Fill();
  ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  struct Case {
    const storage::KeyDesc* key;
    std::string low, high;
    int rows;
  };
  const Case cases[] = {
      {&BRW00400::AKDESCRIPCION, "", "\xC3\xBF\xC3\xBF\xC3\xBF", 41},  // "ÿÿÿ": every description
      {&BRW00400::AKEXACTA, "", "\xC3\xBF\xC3\xBF\xC3\xBF", 41},       // the same under the exact key
      {&BRW00400::AKDESCRIPCION, "M", "\xC3\xBF", 27},                    // from "M" on, "€ Recargo" included
      {&BRW00400::AKDESCRIPCION, "", "\xFF\xFF", 41},                     // the single-byte sentinel
      {&BRW00400::AKDESCRIPCION, "", "ZZ", 37},   // a real bound: "ámbar", "árbol", "Ñandú" and "€" above it
      {&BRW00400::AKDESCRIPCION, "M", "MZ", 7},   // "mástil" above "MZ"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low + ".." + c.high);
    ViewManager v(*Access::BRW00400);
    v.SetOrder(*c.key);
    v.AddRange(1, [&] { return SqlValue(c.low); }, [&] { return SqlValue(c.high); });
    int n = 0, inView = 0;
    v.Read(100, false, nullptr, false, [&](const ViewMark&) {
      ++n;
      inView += v.RowInView() ? 1 : 0;
      return true;
    });
    EXPECT_EQ(n, c.rows);
    EXPECT_EQ(inView, n) << "the rows read pass the view's own check";
  }
  Relate::BRW00400->Close();
}

}  // namespace
}  // namespace kvl::browse_schema
