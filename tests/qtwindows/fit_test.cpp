// Every window the program registers, opened by its name (or from its
// caller) inside a frame of the smallest screen the program is made for: it
// stands whole in the frame's area, each control it shows is within reach
// (scrolled to where the window is higher than the room), its buttons and
// its tabs' captions are in view as it opens, and each caption is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/frame/globals.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "tables/traffic_catalogs.h"
#include "tables/collaborators.h"
#include "tables/trips.h"
#include "qtwindows/qt_windows_fixture.h"
#include "runtime/abc/error/request.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"
#include "support/store_row.h"

namespace kvl::test::fit_test {
namespace {

namespace probe = ui::qt::probe;
using ui::qt::testing::Eventually;
using ui::qt::testing::ExpectReachable;
using ui::qt::testing::OutputPath;

// The procedures that open a window; not the program, nor the frames of
// their own (the traffic desk), nor the reports, which ask where to print
// (their target box is checked with the report windows; some are named
// otherwise), nor the contacts' catalog, which has no window and says so,
// nor the windows that work on their caller's document and wait for it, or
// open only once their list's checks passed (their own tidy tests open
// them so).
std::vector<std::string> WindowProcedures() {
  const std::set<std::string> notAlone = {"Kavrel", "Trafico", "ConsultaCartaPorteForm", "ConsultaTallerForm",
                                          "ParametrosCancelacion", "ParametrosCancelacionCxC", "UpdateAsignaRecursos",
                                          "UpdateCierreOrdenes", "UpdateKVL09610", "UpdateDesmontajes",
                                          "AuxiliarRefacciones", "ImprimeOrden", "ImprimeOrdenMtto", "RelacionOrdenes",
                                          "RelacionTareas", "BrowseKVL30100"};
  std::vector<std::string> names;
  for (const std::string& n : ui::ProcedureNames())
    if (n.rfind("Reporte", 0) != 0 && !notAlone.count(n)) names.push_back(n);
  return names;
}

// A window opened only from its caller: what the caller has ready (stored
// before the frame opens), the caller itself (on a procedure thread), and
// what the user does in the caller's window to open it.
struct Caller {
  std::function<void()> ready;
  std::function<void()> start;
  std::function<void(ui::WindowId)> open;
};
const std::map<std::string, Caller>& Callers() {
  static const std::map<std::string, Caller> callers = {
      // The frame's menu, for the user logged in.
      {"CambiaPassword",
       {[] {
          StoreRow(Access::KVL01600, [] {
            COL.KVL01601 = GLO.USUACLAENTRO;
            COL.KVL01602 = "ANA LOPEZ";
            COL.KVL01604 = "ANA";
          });
        },
        [] { CallWithRequest(Request::Insert, ui::FindProcedure("CambiaPassword")); }, nullptr}},
      // F8 on a shipment viewed.
      {"ValidaNota",
       {nullptr,
        [] {
          Relate::KVL03960->Open();
          Access::KVL03960->ClearBuffer();
          Relate::KVL03960->Me().PrimeRecord();
          CallWithRequest(Request::View, ui::FindProcedure("UpdateKVL03960"));
          Relate::KVL03960->Close();
        },
        [](ui::WindowId form) {
          const std::vector<ui::ControlId> shown = probe::ShownControls(form);
          ASSERT_FALSE(shown.empty());
          probe::PressKey(form, probe::Focused(form) ? probe::Focused(form) : shown.front(), ui::key::F(8));
        }}},
  };
  return callers;
}

// A box answered yes; a notice, which offers no yes, taken with its OK.
void AnswerYes(const probe::Box& b) {
  if (!probe::AnswerBox(b.request, ui::button::Yes)) probe::AnswerBox(b.request, ui::button::Ok);
}

// Closes the window as the user does, saying yes to what it asks, until
// it is gone.
bool CloseAnswering(ui::WindowId window) {
  probe::PressCloseBox(window);
  return Eventually(
      [&] {
        for (const probe::Box& b : probe::Boxes()) AnswerYes(b);
        const std::vector<ui::WindowId> open = probe::OpenWindows();
        if (std::find(open.begin(), open.end(), window) == open.end()) return true;
        if (probe::Boxes().empty()) probe::PressCloseBox(open.back());
        return false;
      },
      std::chrono::seconds(20));
}

// What a window shows as it opens, without scrolling: its default button
// and the buttons on its row (its "&Acepta" and "&Cancela"), and the
// captions of its sheets' tabs.
void ExpectButtonsInView(ui::WindowId window) {
  const ui::ControlId ok = probe::DefaultButton(window);
  const ui::Rect okAt = ok ? probe::ControlRect(window, ok) : ui::Rect{};
  for (ui::ControlId id : probe::ShownControls(window)) {
    const ui::ControlKind kind = probe::KindOf(window, id);
    const ui::Rect at = probe::ControlRect(window, id);
    const bool besideOk = ok != 0 && okAt.h > 0 && at.y < okAt.y + okAt.h && okAt.y < at.y + at.h &&
                          probe::Parent(window, id) == probe::Parent(window, ok) &&
                          probe::InButtonStrip(window, id) == probe::InButtonStrip(window, ok);
    if (kind == ui::ControlKind::Button && (id == ok || besideOk))
      EXPECT_TRUE(probe::InView(window, id)) << "the button \"" << probe::Text(window, id) << "\" is out of view";
    if (kind != ui::ControlKind::Sheet) continue;
    // Its first tab shown.
    ui::Rect caption;
    for (int tab = 1; tab <= 20 && caption.w == 0; ++tab) caption = probe::TabRect(window, id, tab);
    EXPECT_TRUE(caption.w > 0 && probe::InView(window, id, caption)) << "the tabs of sheet " << id << " are out of view";
  }
}

// The forms laid out to stand whole in the frame's area of a small screen:
// all they show is in view as they open, with nothing to scroll to.
const std::set<std::string>& WholeWithoutScrolling() {
  static const std::set<std::string> whole = {"UpdateCartaPorte", "ConsultaCartaPorteForm", "UpdateKVL03400",
                                              "UpdateKVL00100", "UpdateKVL02100"};
  return whole;
}

class QtFitTest : public QtWindowsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(QtFitTest, WindowFitsASmallScreensFrame) {
  const std::string name = GetParam();
  if (const auto caller = Callers().find(name); caller != Callers().end() && caller->second.ready)
    caller->second.ready();
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    const auto caller = Callers().find(name);
    if (caller != Callers().end()) ui::START(caller->second.start);
    else ui::START([name] { CallWithRequest(Request::Insert, ui::FindProcedure(name)); });
    // What a procedure asks before its window opens (a document to work
    // on, a setting missing) is answered yes, a notice with OK.
    const auto newest = [](ui::WindowId after) {
      ui::WindowId window = 0;
      Eventually([&] {
        for (const probe::Box& b : probe::Boxes()) AnswerYes(b);
        const std::vector<ui::WindowId> open = probe::OpenWindows();
        window = !open.empty() && open.back() > after ? open.back() : 0;
        return window != 0;
      });
      return window;
    };
    ui::WindowId window = newest(frame);
    if (window != 0 && caller != Callers().end() && caller->second.open) {
      Settle();
      caller->second.open(window);
      window = newest(window);
    }
    if (window == 0) {
      ADD_FAILURE() << "it opens no window";
      EXPECT_TRUE(CloseAnswering(frame));
      Eventually([] {
        for (const probe::Box& b : probe::Boxes()) AnswerYes(b);
        return ui::activity::WaitThreadsEnded(std::chrono::milliseconds(100));
      }, std::chrono::seconds(10));
      return;
    }
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_fit_" + name + ".png")));
    ExpectReachable(window);
    ExpectButtonsInView(window);
    if (WholeWithoutScrolling().count(name)) {
      const ui::Rect scroll = probe::ScrollRange(window);
      EXPECT_TRUE(scroll.w == 0 && scroll.h == 0) << "it scrolls " << scroll.w << "x" << scroll.h;
      // A toolbar's buttons stand above the controls' area, always in view.
      const ui::Rect area = probe::ControlRect(window, 0);
      for (ui::ControlId id : probe::ShownControls(window))
        if (probe::ControlRect(window, id).y >= area.y)
          EXPECT_TRUE(probe::InView(window, id)) << "\"" << probe::Text(window, id) << "\" is out of view";
    }
    for (ui::ControlId id : probe::ShownControls(window)) {
      EXPECT_FALSE(probe::TextCut(window, id)) << "\"" << probe::Text(window, id) << "\" is cut";
      EXPECT_FALSE(probe::ValueCut(window, id)) << "\"" << probe::Text(window, id) << "\" is cut";
    }
    EXPECT_TRUE(CloseAnswering(window));
    EXPECT_TRUE(CloseAnswering(frame));
  });
}

// A form opened from a list the user has maximised opens at its own size
// over the list, which stays maximised behind it.
TEST_F(QtWindowsTest, FormOpensAtItsSizeOverAMaximisedList) {
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START(ui::FindProcedure("BrowseKVL00500"));
    const ui::WindowId list = WaitWindow("Motivos de Baja");
    ASSERT_NE(list, 0u);
    ASSERT_TRUE(probe::ShowAs(list, probe::Show::Maximized));
    Settle();
    const ui::Rect room = probe::Room(list);
    ASSERT_EQ(probe::Placement(list).w, room.w);
    ASSERT_TRUE(probe::Click(list, Named(list, "&Agrega")));
    const ui::WindowId form = NewerThan(list);
    ASSERT_NE(form, 0u);
    Settle();
    ASSERT_TRUE(probe::SavePng(frame, OutputPath("qt_fit_form_over_maximised_list.png")));
    const ui::Rect placed = probe::Placement(form);
    EXPECT_LT(placed.w, room.w / 2) << "the form fills the frame";
    EXPECT_LT(placed.h, room.h);
    EXPECT_EQ(probe::FrontWindow(), form);
    EXPECT_EQ(probe::Placement(list).w, room.w) << "the list is no longer maximised";
    ExpectReachable(form);
    EXPECT_TRUE(CloseAnswering(form));
    EXPECT_TRUE(CloseAnswering(list));
    EXPECT_TRUE(CloseAnswering(frame));
  });
}

// The waybill list, whose columns are many, maximised: the list takes the
// window's width, and the columns past it are reached by scrolling across.
TEST_F(QtWindowsTest, MaximisedListShowsAndScrollsItsColumns) {
  GLO.SIS[3] = 1;
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START(ui::FindProcedure("BrowseCartaPorte"));
    const ui::WindowId window = WaitWindow("Captura Documentos");
    ASSERT_NE(window, 0u);
    const ui::ControlId list = Named(window, "?Browse:1");
    const int before = probe::ControlRect(window, list).w;
    ASSERT_TRUE(probe::ShowAs(window, probe::Show::Maximized));
    // The window's own resizing reaches the list a moment later.
    Eventually([&] { return probe::ControlRect(window, list).w > before; });
    Settle();
    ASSERT_TRUE(probe::SavePng(window, OutputPath("qt_fit_maximised_waybill_list.png")));
    const ui::Rect area = probe::ControlRect(window, 0), at = probe::ControlRect(window, list);
    EXPECT_GE(at.x + at.w, area.x + area.w - 24) << "the list leaves the window's width unused: " << at.w << " of "
                                                 << area.w;
    int end = 0;
    for (int column = 1; column <= 100; ++column) {
      const ui::Rect r = probe::HeaderRect(window, list, column);
      if (r.w > 0) end = std::max(end, r.x + r.w);
    }
    const ui::Rect scroll = probe::ListScroll(window, list);
    EXPECT_LE(end, at.w + scroll.w + 4) << "columns past the list cannot be reached";
    EXPECT_GT(scroll.w, 0) << "its " << end << " pixels of columns fit in " << at.w;
    EXPECT_TRUE(CloseAnswering(window));
    EXPECT_TRUE(CloseAnswering(frame));
  });
}

// The accumulated hours of a unit and of a trailer: the minutes after the
// ":" on the hours' row, not on a row of their own labelled ":".
TEST_F(QtWindowsTest, MinutesStandBesideTheHours) {
  struct Case {
    const char* procedure;
    RelateRef table;
    const char* title;
    const char* tab;
    const char* hours;
  };
  const Case cases[] = {{"UpdateKVL03210", Relate::KVL03210, "Agrega Unidad", "&1) Datos Generales", "Horas Acum.:"},
                        {"UpdateKVL03310", Relate::KVL03310, "Agrega Remolque", "&1) Datos Generales",
                         "Horas Acumuladas:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    Drive([&] {
      const ui::WindowId frame = StartFrame();
      ASSERT_NE(frame, 0u);
      ui::START([c] {
        c.table->Open();
        c.table->Me().ClearBuffer();
        c.table->Me().PrimeRecord();
        CallWithRequest(Request::Insert, ui::FindProcedure(c.procedure));
        c.table->Close();
      });
      const ui::WindowId form = WaitWindow(c.title);
      ASSERT_NE(form, 0u);
      ASSERT_TRUE(probe::Click(form, Named(form, c.tab)));
      Settle();
      const ui::Rect hours = probe::ControlRect(form, Named(form, c.hours));
      ui::Rect mark;
      for (ui::ControlId id : probe::ShownControls(form))
        if (probe::Text(form, id) == ":") mark = probe::ControlRect(form, id);
      const ui::Rect minutes = probe::ControlRect(form, Named(form, ":"));
      ASSERT_GT(minutes.w, 0);
      EXPECT_NEAR(minutes.y + minutes.h / 2, hours.y + hours.h / 2, 3) << "the minutes stand on a row of their own";
      EXPECT_GE(mark.x, hours.x + hours.w);
      EXPECT_GE(minutes.x, mark.x + mark.w);
      EXPECT_TRUE(CloseAnswering(form));
      EXPECT_TRUE(CloseAnswering(frame));
    });
  }
}

// The system parameters, each tab: every control stands inside the group
// or sheet that holds it (a check box's caption as far as it goes).
TEST_F(QtWindowsTest, ParameterControlsStandInsideTheirGroups) {
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START([] { CallWithRequest(Request::Change, ui::FindProcedure("UpdateKVL02000")); });
    const ui::WindowId window = NewerThan(frame);
    ASSERT_NE(window, 0u);
    for (const char* tab : {"&1) Parámetros Generales", "&2) Ventas", "&3) Tráfico", "&4) Cuentas por Cobrar",
                            "&5) Mantenimiento", "&6) Taxis"}) {
      SCOPED_TRACE(tab);
      ASSERT_TRUE(probe::Click(window, Named(window, tab)));
      Settle();
      for (ui::ControlId id : probe::ShownControls(window)) {
        const ui::ControlId holder = probe::Parent(window, id);
        if (holder == 0) continue;
        const ui::Rect r = probe::ControlRect(window, id), outer = probe::ControlRect(window, holder);
        EXPECT_TRUE(ui::qt::testing::Inside(r, outer))
            << "\"" << probe::Text(window, id) << "\" ends at " << r.x + r.w << ", its holder at " << outer.x + outer.w;
      }
    }
    EXPECT_TRUE(CloseAnswering(window));
    EXPECT_TRUE(CloseAnswering(frame));
  });
}

INSTANTIATE_TEST_SUITE_P(Registered, QtFitTest, ::testing::ValuesIn(WindowProcedures()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Registered names may hold ":", which test names may not.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// A form higher than the frame's area, its tabs chosen by their mnemonics
// as a clerk does (Alt+1 … Alt+5): each time the tabs' captions and the
// form's buttons are in view.
TEST_F(QtWindowsTest, TabsAndButtonsStayInViewAsTabsChange) {
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START([] { CallWithRequest(Request::Insert, ui::FindProcedure("UpdateKVL03600")); });
    const ui::WindowId form = WaitWindow("Agrega Operador");
    ASSERT_NE(form, 0u);
    Settle();
    for (const char digit : {'2', '3', '4', '5', '1'}) {
      SCOPED_TRACE(std::string("Alt+") + digit);
      ASSERT_TRUE(ui::qt::testing::PressKeys(ui::key::Alt(digit)));
      Settle();
      ExpectButtonsInView(form);
    }
    ASSERT_TRUE(probe::SavePng(form, OutputPath("qt_fit_driver_form_tabs.png")));
    EXPECT_TRUE(CloseAnswering(form));
    EXPECT_TRUE(CloseAnswering(frame));
  });
}

// The fiscal address of the document types: each "..." stands right after
// its entry, the place's name after it, on the entry's row.
TEST_F(QtWindowsTest, FinderButtonsStandBesideTheirEntries) {
  Drive([&] {
    const ui::WindowId frame = StartFrame();
    ASSERT_NE(frame, 0u);
    ui::START([] { CallWithRequest(Request::Insert, ui::FindProcedure("CapturaDFiscal")); });
    const ui::WindowId form = WaitWindow("Captura Dirección Fiscal");
    ASSERT_NE(form, 0u);
    Settle();
    const struct {
      const char *entry, *button, *name;
    } rows[] = {{"Ciudad:", "?BuscaCiudad", "LOC:NombreCiudad"},
                {"Estado:", "?BuscaEstado", "LOC:NombreEstado"},
                {"País:", "?BuscaPais", "LOC:NombrePais"}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.entry);
      const ui::Rect entry = probe::ControlRect(form, Named(form, row.entry));
      const ui::Rect button = probe::ControlRect(form, Named(form, row.button));
      const ui::Rect name = probe::ControlRect(form, Named(form, row.name));
      EXPECT_GE(button.x, entry.x + entry.w);
      EXPECT_LE(button.x, entry.x + entry.w + 12) << "the button stands away from its entry";
      EXPECT_GE(name.x, button.x + button.w);
      EXPECT_NEAR(button.y + button.h / 2, entry.y + entry.h / 2, 3);
    }
    EXPECT_TRUE(CloseAnswering(form));
    EXPECT_TRUE(CloseAnswering(frame));
  });
}

// A looked-up description has its room from the start: typing a key into
// a form (a unit type's into the unit form, a unit's into the trip form)
// shows the row's description (whole, or cut with its whole text as its
// tip) and moves no control of the form, so a click aimed at the next field
// lands there.
TEST_F(QtWindowsTest, TypingALookedUpKeyMovesNoControl) {
  StoreRow(Access::KVL03200, [] {
    TUNI.KVL03201 = 1;
    TUNI.KVL03202 = "TRACTOCAMION 3 EJES";
  });
  StoreRow(Access::KVL03210, [] {
    UNI.KVL03211 = 1;
    UNI.KVL03212 = "ECO-1234";
    UNI.KVL03213 = 1;
  });
  struct Case {
    const char* procedure;
    RelateRef table;
    const char* title;
    const char* tab;  // nullptr: none
    const char* key;
    const char* shown;
    std::string whole;
  } cases[] = {{"UpdateKVL03210", Relate::KVL03210, "Agrega Unidad", "&1) Datos Generales", "Tipo de Unidad:",
                "TUNI:KVL03202", "TRACTOCAMION 3 EJES"},
               {"UpdateKVL03910", Relate::KVL03910, "Agrega Informe de Viaje", nullptr, "Unidad:", "UNI:KVL03212",
                "ECO-1234"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.procedure);
    Drive([&] {
      const ui::WindowId frame = StartFrame();
      ASSERT_NE(frame, 0u);
      ui::START([c] {
        c.table->Open();
        c.table->Me().ClearBuffer();
        c.table->Me().PrimeRecord();
        CallWithRequest(Request::Insert, ui::FindProcedure(c.procedure));
        c.table->Close();
      });
      const ui::WindowId form = WaitWindow(c.title);
      ASSERT_NE(form, 0u);
      if (c.tab) ASSERT_TRUE(probe::Click(form, Named(form, c.tab)));
      Settle();
      const ui::ControlId shown = Named(form, c.shown);
      std::vector<std::pair<ui::ControlId, ui::Rect>> before;
      for (ui::ControlId id : probe::ShownControls(form)) before.push_back({id, probe::ControlRect(form, id)});
      ASSERT_TRUE(probe::Type(form, Named(form, c.key), "1"));
      ASSERT_TRUE(Eventually([&] {
        for (const probe::Box& b : probe::Boxes()) AnswerYes(b);
        return probe::Text(form, shown).rfind(c.whole, 0) == 0;
      })) << probe::Text(form, shown);
      Settle();
      ASSERT_TRUE(probe::SavePng(form, OutputPath(std::string("qt_fit_described_") + c.procedure + ".png")));
      for (const auto& [id, at] : before) {
        const ui::Rect now = probe::ControlRect(form, id);
        EXPECT_TRUE(now.x == at.x && now.y == at.y && now.w == at.w && now.h == at.h)
            << "\"" << probe::Text(form, id) << "\" moved from " << at.x << "," << at.y << " " << at.w << "x" << at.h
            << " to " << now.x << "," << now.y << " " << now.w << "x" << now.h;
      }
      if (probe::ValueCut(form, shown))
        EXPECT_EQ(probe::Tip(form, shown), c.whole) << "the description is cut without a tip";
      ExpectReachable(form);
      EXPECT_TRUE(CloseAnswering(form));
      EXPECT_TRUE(CloseAnswering(frame));
    });
  }
}

}  // namespace
}  // namespace kvl::test
