// The unit and trailer lists as a user works them: rows coloured by the
// write-off and the policy expiry, titles after the nouns with the
// permission options fixed, the report from every tab (its title, the rows
// the locator, the chosen row and a saved query leave), the printed reports
// with their boxes and totals, and the buttons while the forms are not
// there. The forms stand in under their names where a test needs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "classifiers/catalog_fixture.h"
#include "common/fleet/fleet_reports.h"
#include "common/fleet/trailer_list.h"
#include "common/fleet/unit_list.h"
#include "data/frame/globals.h"
#include "tables/control.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"
#include "runtime/abc/xplore/queries.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"

namespace kvl::test::unit_trailer_lists_test {
namespace {

// Dates in these tests are plain day counts, so a test moves through time by adding to or
// subtracting from this one number. A date of 0 stands for no date at all.
constexpr LONG kToday = 80000;
// The list control has this name in the browse windows and also in the catalog pickers they open,
// so one constant serves for reading rows and for choosing them.
constexpr const char* kList = "?Browse:1";

class FleetListsTest : public ClassifierWindowsTest {
 protected:
  // The nouns have to be in place before a list opens, because the window titles, tabs and
  // captions the tests look for are built from them: index 1 gives "Unidades" and index 2
  // "Remolques". A test that needs other nouns overwrites these four entries itself.
  void SetUp() override {
    ClassifierWindowsTest::SetUp();
    GLO.NOMBRES[1] = "Unidad";
    GLO.NOMBRES[2] = "Remolque";
    GLO.NOMBRES[3] = "Operador";
    GLO.NOMBRES[4] = "Socio";
    GLO.KVLFECHA = kToday;
    // Queries a test saves go to an INI file in the fixture's own folder.
    xplore::SetQueryStore(folder + "KvlQuerys.INI");
  }
  // The two dates default to 0, meaning no policy and not written off, so StoreUnit({1, "T-1",
  // "A1"}) gives an ordinary active unit. Mind the order when filling by position: the expiry
  // comes before the write-off here, while UnitRowStyle takes the write-off first.
  struct Unit {
    ULONG id;
    std::string number, plates;
    LONG expiry = 0, writtenOff = 0;
  };
  // The extra callback runs last, inside the same Store call, so it can fill further fields and
  // also replace the ones set here. The report test uses that to turn the model 2020 given to each
  // unit into 2018 for one of them.
  void StoreUnit(const Unit& u, const std::function<void()>& more = {}) {
    Store(Access::KVL03210, [&] {
      UNI.KVL03211 = u.id;
      UNI.KVL03212 = u.number;
      UNI.KVL03217 = u.plates;
      UNI.KVL03214 = 2020;
      // The expiry is signed in the helper so that tests can calculate with it, but the field is
      // unsigned. A negative day count would wrap to a huge date, so keep the value at 0 or above.
      UNI.KVL03229 = static_cast<ULONG>(u.expiry);
      UNI.KVL03232 = u.writtenOff;
      if (more) more();
    });
  }
  // There is no expiry parameter, because the colour of a trailer row does not depend on one. A
  // test that wants a policy date sets REM.KVL03322 through the callback.
  void StoreTrailer(ULONG id, const std::string& number, const std::string& plates, LONG writtenOff = 0,
                    const std::function<void()>& more = {}) {
    Store(Access::KVL03310, [&] {
      REM.KVL03311 = id;
      REM.KVL03312 = number;
      REM.KVL03313 = plates;
      REM.KVL03324 = writtenOff;
      if (more) more();
    });
  }
  // The catalogs a unit or trailer names, row 1 of each.
  void StoreCatalogs() {
    // These names are asserted word for word further on: the type's name ends the report title of
    // the type tab, and the driver's, partner's and insurer's names do the same on their tabs.
    // Changing one here means changing the expected titles too.
    Store(Access::KVL03200, [] { TUNI.KVL03201 = 1; TUNI.KVL03202 = "Tractocamión"; });
    Store(Access::KVL03300, [] { TREM.KVL03301 = 1; TREM.KVL03302 = "CAJA SECA"; });
    Store(Access::KVL03600, [] {
      TOPE.KVL03601 = 1;
      TOPE.KVL03402 = "Juan Pérez";
      TOPE.KVL03636 = "Ninguno";
    });
    Store(Access::KVL03100, [] { SOC.KVL03101 = 1; SOC.KVL03102 = "Fletes del Norte"; });
    Store(Access::KVL03500, [] { ASEG.KVL03501 = 1; ASEG.KVL03502 = "Seguros del Sur"; });
  }
  // The table is emptied first, so a second call replaces the settings instead of adding another
  // row. Call it before the list opens: a window already open goes on with the settings it read,
  // which is why the tests close and reopen the list after a change.
  void WarningDays(SHORT days, BYTE checksPolicies = 1) {
    Empty({Access::KVL03000});
    Store(Access::KVL03000, [&] {
      CTRA.KVL03017 = days;
      CTRA.KVL03006 = checksPolicies;
    });
  }
  // The list runs on its own and the test must not touch it until the window is there and has
  // settled. A failed ASSERT leaves only this helper, not the test that called it, so the steps
  // after it still run and report failures of their own.
  void Open(void (*list)(), const std::string& title) {
    ui::START(list);
    ASSERT_TRUE(server->WaitWindow(title));
    ASSERT_TRUE(server->Settle());
  }
  // Column 1 of the list holds the identifier, so this gives both which rows are shown and in what
  // order.
  std::vector<std::string> Ids(const std::string& title) { return Column(title, kList, 1); }
  // A control that cannot be found gives false. An expected true therefore also proves that the
  // control exists.
  bool Disabled(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  // The headings come in column order and the result is indexed from 0. A window that is not there
  // gives an empty result, which the caller has to check before it indexes.
  std::vector<std::string> Headers(const std::string& title) {
    std::vector<std::string> headers;
    if (const auto model = server->Snapshot(title))
      ui::ForEachControl(*model, [&](const ui::Control& k) {
        if (k.kind == ui::ControlKind::List && k.name == kList)
          for (const ui::Column& col : k.columns) headers.push_back(col.header);
        return true;
      });
    return headers;
  }
  // The button is found by its caption, and the last one with that caption wins. No window or no
  // such button gives an empty text, so comparing with a non-empty tip also proves that a button
  // with that caption is present.
  std::string TipOf(const std::string& title, const std::string& button) {
    std::string tip;
    if (const auto model = server->Snapshot(title))
      ui::ForEachControl(*model, [&](const ui::Control& k) {
        if (k.kind == ui::ControlKind::Button && k.text == button) tip = k.tip;
        return true;
      });
    return tip;
  }
  // The texts of the report's last page, in printing order.
  std::vector<std::string> LastTexts() {
    const std::vector<report::Page> pages = LastPages();
    return pages.empty() ? std::vector<std::string>{} : pages.back().Texts();
  }
  // The right-click menu of the list (closed again).
  std::vector<std::string> MenuOf(const std::string& title) {
    // A refused key gives an empty menu, so a caller should check for that before it looks at the
    // last entry.
    if (!server->Key(title, ui::key::MouseRight, kList).ok) return {};
    const std::vector<std::string> items = server->PopupItems();
    // The empty answer dismisses the menu without choosing an entry, so the list is free again for
    // the next key or button.
    EXPECT_TRUE(server->AnswerPopup("").ok);
    return items;
  }
};

// Unit rows: written off before anything else, then an expired policy, then
// one within the warning period (the capture date itself is 0 days away);
// trailer rows: written off or not, whatever their policy.
TEST(FleetRowStyles, FirstMatchWins) {
  // These are the style numbers the row rules return. The colours that belong to them are checked
  // on the drawn list in the next test.
  constexpr int blue = 1, grey = 2, red = 3, purple = 4;
  struct Case {
    const char* what;
    LONG writtenOff, expiry;
    int warning, unit, trailer;
  };
  // The warning limit is exclusive: with 15 days, an expiry in 14 days is purple because 14 < 15,
  // and one in 15 days is blue again. With 0 or a negative warning nothing can be purple, yet an
  // expired policy stays red. A write-off date counts by being non-zero, even when it lies 30 days
  // ahead, and an expiry of 0 is no policy rather than one long expired.
  const Case cases[] = {
      {"no policy", 0, 0, 15, blue, blue},
      {"written off, policy expired", kToday - 5, kToday - 10, 15, grey, grey},
      {"written off, policy valid", kToday - 5, kToday + 100, 15, grey, grey},
      {"written off later on", kToday + 30, kToday + 3, 15, grey, grey},
      {"expired yesterday", 0, kToday - 1, 15, red, blue},
      {"expires today", 0, kToday, 15, purple, blue},
      {"in 14 days", 0, kToday + 14, 15, purple, blue},
      {"in 15 days", 0, kToday + 15, 15, blue, blue},
      {"warning 0, expires today", 0, kToday, 0, blue, blue},
      {"warning 0, expired", 0, kToday - 1, 0, red, blue},
      {"warning 1, expires today", 0, kToday, 1, purple, blue},
      {"warning 1, expires tomorrow", 0, kToday + 1, 1, blue, blue},
      {"negative warning", 0, kToday, -3, blue, blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UnitRowStyle(c.writtenOff, c.expiry, kToday, c.warning), c.unit);
    // The trailer list's own rule, from the cells of its row.
    std::vector<std::string> cells(13);
    // Only cell 12, counted from 0, is filled, and the other twelve stay empty. The trailer rule
    // can thus decide by nothing but the write-off date, which it gets as text.
    cells[12] = std::to_string(c.writtenOff);
    EXPECT_EQ(Remolques().rowStyle(cells), c.trailer);
  }
}

// The list draws each row in its colour, the warning period read from the
// traffic settings as the list opens.
TEST_F(FleetListsTest, RowsAreDrawnInTheColourOfTheirUnitOrTrailer) {
  // The six units take one branch each way around the limits: far off, written off with an expired
  // policy, expired yesterday, 14 days ahead, 15 days ahead and today. They are numbered in that
  // order, so the expected colours below can be read against the identifiers.
  WarningDays(15);
  StoreUnit({1, "T-1", "A1", kToday + 400});
  StoreUnit({2, "T-2", "A2", kToday - 10, kToday - 3});
  StoreUnit({3, "T-3", "A3", kToday - 1});
  StoreUnit({4, "T-4", "A4", kToday + 14});
  StoreUnit({5, "T-5", "A5", kToday + 15});
  StoreUnit({6, "T-6", "A6", kToday});
  const ui::Colour blue = ui::Rgb(0, 0, 160), grey = ui::Rgb(192, 192, 192), red = ui::Rgb(255, 0, 0),
                   purple = ui::Rgb(128, 0, 128);
  // Gives one colour per row, taken from the first cell, and checks that the other cells of the
  // row agree with it. Rows count from 1. If a row cannot be read the result ends there, and the
  // comparison then fails on its length.
  const auto colours = [&](const std::string& title) {
    std::vector<ui::Colour> out;
    for (int row = 1; row <= server->RowCount(title, kList); ++row) {
      const auto shown = server->Row(title, kList, row);
      if (!shown) return out;
      ui::Colour c = shown->cells.at(0).textColour;
      for (const ui::Cell& cell : shown->cells) {
        EXPECT_EQ(cell.textColour, c) << "row " << row << ": every cell alike";
        // A selected row shows its text colour as the background, so the state of a unit can still
        // be told while its row is the chosen one.
        EXPECT_EQ(cell.selectedBackground, c) << "row " << row << ": selected inverted";
      }
      out.push_back(c);
    }
    return out;
  };
  Open(BrowseKVL03210, "Unidades");
  EXPECT_EQ(colours("Unidades"), (std::vector<ui::Colour>{blue, grey, red, purple, blue, purple}));
  Close("Unidades");
  // With a warning of 0 the rows of units 4 and 6, due in 14 days and today, turn from purple to
  // blue. The written-off unit 2 and the expired unit 3 keep their colours, since neither depends
  // on the warning.
  WarningDays(0);
  Open(BrowseKVL03210, "Unidades");
  EXPECT_EQ(colours("Unidades"), (std::vector<ui::Colour>{blue, grey, red, blue, blue, blue}));
  Close("Unidades");

  // This trailer's policy ran out 30 days ago and its row is still expected blue. On the unit list
  // the same date would make it red.
  StoreTrailer(1, "R-1", "B1", 0, [] { REM.KVL03322 = kToday - 30; });
  StoreTrailer(2, "R-2", "B2", kToday - 1);
  Open(BrowseKVL03310, "Remolques");
  EXPECT_EQ(colours("Remolques"), (std::vector<ui::Colour>{blue, grey}));
  Close("Remolques");
}

// Titles, tabs, buttons, tips and headings follow the nouns; the report
// names the unit or trailer in the singular with fixed phrases; a picker
// asks the fixed permission option whatever the noun.
TEST_F(FleetListsTest, TitlesFollowTheNounsAndTheOptionsStayFixed) {
  StoreCatalogs();
  StoreUnit({1, "T-1", "A1"}, [] { UNI.KVL03213 = 1; });
  StoreTrailer(1, "R-1", "B1", 0, [] { REM.KVL03314 = 1; });
  // One row holds the nouns and everything the window must then show. An empty list of buttons,
  // tabs or headings just leaves that check out, as for "Camión", whose row is there for the
  // plural "Camiónes" with the accent kept and for its report titles.
  struct Case {
    void (*list)();
    std::vector<const char*> nouns;  // unit, trailer, driver, partner
    std::string title, option, report;
    std::vector<std::pair<std::string, std::string>> buttons;  // caption, tip
    std::vector<std::string> tabs;
    // Column index from 0 and the heading expected there. Some headings stay fixed while their
    // neighbours take the noun: with "Tractor", column 3 still reads "Tipo de Unidad" and column 4
    // reads "Tipo de Tractor".
    std::vector<std::pair<std::size_t, std::string>> headers;
    std::string typeTab, typeReport;
  };
  const Case cases[] = {
      {BrowseKVL03210, {"Unidad", "Remolque", "Operador", "Socio"}, "Unidades", "Unidades",
       "Reporte de Unidad en orden numérico",
       {{"Tipo de Unidad", "Busca Tipo de Unidad"}, {"Operador", "Busca Operador"}, {"Socio", "Busca Socio"},
        {"Selecciona Aseguradora", "Busca Aseguradora"}},
       {"&4) Por Tipo de Unidad", "&5) Por Operador", "&6) Por Socio", "&7) Por Aseguradora"},
       {{3, "Tipo de Unidad"}, {4, "Tipo de Unidad"}, {9, "Socio"}, {10, "Socio"}, {11, "Operador"}},
       "&4) Por Tipo de Unidad", "Reporte de Unidad del tipo de unidad Tractocamión"},
      {BrowseKVL03210, {"Tractor", "Caja", "Chofer", "Dueño"}, "Tractores", "Unidades",
       "Reporte de Tractor en orden numérico",
       {{"Tipo de Tractor", "Busca Tipo de Tractor"}, {"Chofer", "Busca Chofer"}, {"Dueño", "Busca Dueño"}},
       {"&4) Por Tipo de Tractor", "&5) Por Chofer", "&6) Por Dueño"},
       {{3, "Tipo de Unidad"}, {4, "Tipo de Tractor"}, {9, "Socio"}, {10, "Dueño"}, {11, "Chofer"}},
       "&4) Por Tipo de Tractor", "Reporte de Tractor del tipo de unidad Tractocamión"},
      {BrowseKVL03210, {"Camión", "Caja", "Chofer", "Dueño"}, "Camiónes", "Unidades", "Reporte de Camión en orden numérico",
       {}, {}, {}, "&4) Por Tipo de Camión", "Reporte de Camión del tipo de unidad Tractocamión"},
      {BrowseKVL03310, {"Unidad", "Remolque", "Operador", "Socio"}, "Remolques", "Remolques",
       "Reporte de Remolque en orden numérico",
       {{"Tipo de Remolque", "Busca Tipo de Remolque"}, {"Socio", "Busca Socio"},
        {"Selecciona Aseguradora", "Busca Aseguradora"}},
       {"&4) Por Tipo de Remolque", "&5) Por Socio", "&6) Por Aseguradora"},
       {{3, "Tipo de Remolque"}, {4, "Tipo de Remolque"}, {8, "Socio"}, {9, "Aseguradora"}},
       "&4) Por Tipo de Remolque", "Reporte de Remolque del tipo de remolque CAJA SECA"},
      {BrowseKVL03310, {"Tractor", "Caja", "Chofer", "Dueño"}, "Cajas", "Remolques", "Reporte de Caja en orden numérico",
       {{"Tipo de Caja", "Busca Tipo de Caja"}, {"Dueño", "Busca Dueño"}},
       {"&4) Por Tipo de Caja", "&5) Por Dueño"},
       {{3, "Tipo de Remolque"}, {4, "Tipo de Caja"}, {7, "Socio"}, {8, "Dueño"}},
       "&4) Por Tipo de Caja", "Reporte de Caja del tipo de remolque CAJA SECA"},
  };
  // Both doubles live through the whole loop, so their requests add up from case to case. With
  // them in place the report button records a title and rows instead of printing.
  ProcedureDouble units("ReporteKVL03210"), trailers("ReporteKVL03310");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // GLO.NOMBRES is used from index 1 and the vector from 0, hence the shift. The nouns are set
    // before the list opens, while no window of the previous case is left.
    for (int n = 1; n <= 4; ++n) GLO.NOMBRES[n] = c.nouns[static_cast<std::size_t>(n - 1)];
    const ProcedureDouble& report = c.list == BrowseKVL03210 ? units : trailers;
    // The first half runs as a supervisor, so titles and captions are checked without any grant.
    // Permissions come in only with the second half of the case.
    GLO.ENTROSUPER = 1;
    Open(c.list, c.title);
    for (const auto& [caption, tip] : c.buttons) EXPECT_EQ(TipOf(c.title, caption), tip) << caption;
    for (const std::string& tab : c.tabs) EXPECT_TRUE(server->State(c.title, tab)) << tab;
    const std::vector<std::string> headers = Headers(c.title);
    for (const auto& [index, header] : c.headers) {
      // Stops the test here when a column is missing, because the next line would read past the
      // end of the vector.
      ASSERT_LT(index, headers.size());
      EXPECT_EQ(headers[index], header) << index;
    }
    KVL_OK(server->Press(c.title, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.report);
    // The type tab's phrase stays fixed.
    KVL_OK(server->PickTab(c.title, c.typeTab));
    // The button carries the tab's caption without its prefix: "&4) Por Tipo de Tractor" loses
    // "&4) Por " and leaves "Tipo de Tractor". The expected caption thus follows the noun with no
    // further column in the table.
    KVL_OK(server->Press(c.title, c.typeTab.substr(std::string("&4) Por ").size())));
    // The picker's title uses the plural of the list's own noun, the first for units and the
    // second for trailers, for instance "Tipos de Tractores" or "Tipos de Cajas".
    const std::string picker = c.list == BrowseKVL03210 ? "Tipos de " + NounPlural(c.nouns[0])
                                                         : "Tipos de " + NounPlural(c.nouns[1]);
    ASSERT_TRUE(server->WaitWindow(picker));
    // StoreCatalogs stores one type for units and one for trailers, so row 1 is the type whose
    // name ends the expected title.
    KVL_OK(server->PickRow(picker, kList, 1));
    KVL_OK(server->Press(picker, "&Selecciona"));
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.typeReport);
    Close(c.title);

    // A user who is no supervisor, granted the fixed option only, prints
    // from the picker.
    GLO.ENTROSUPER = 0;
    // Both tables are emptied so that the grant below is the only one. It is given under the fixed
    // name, "Unidades" even while the window is called "Tractores", and this is what shows that
    // the noun plays no part in the permission.
    Empty({Access::KVL91000, Access::KVL91100});
    Grant(c.option);
    // The double still holds the requests of the supervisor's half and of earlier cases, so only
    // the difference tells whether this press reached the report.
    const std::size_t before = report.Requests().size();
    PickerRun run;
    run.Start(c.list, [] { return 0L; });
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    // Both checks belong together: no message is waiting for an answer, and exactly one more
    // report was requested.
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(report.Requests().size(), before + 1);
    KVL_OK(server->Press(c.title, "&Cierra"));
    ASSERT_TRUE(run.Wait());
    // The next lines empty the permission tables and the next case changes the nouns. The picker's
    // thread has to be over by then, or it could still be reading them.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    Empty({Access::KVL91000, Access::KVL91100});
  }
}

// The report from each tab: its title, the rows of the view as the tab,
// its locator or its chosen row leave them, in the tab's order; the list
// keeps its rows and chosen row afterwards. A saved query limits the rows
// the same way, also by the traffic settings the list read.
TEST_F(FleetListsTest, TheUnitReportOfEachTab) {
  StoreCatalogs();
  // A second type gives unit 2 a type of its own. Choosing row 1 in the picker must then leave out
  // unit 2, which has the other type, and unit 3, which has none.
  Store(Access::KVL03200, [] { TUNI.KVL03201 = 2; TUNI.KVL03202 = "Torton"; });
  StoreTrailer(10, "R-10", "B10");
  StoreTrailer(11, "DOLLY-11", "B11");
  StoreTrailer(12, "R-12", "B12");
  // Unit 1 is the one linked to row 1 of each catalog, so each of the tabs with a picker leaves
  // just this unit. It also names all three trailers, which makes it the only row with trailer
  // columns to check.
  StoreUnit({1, "T-120", "ABC1234", kToday + 30}, [] {
    UNI.KVL03213 = 1;
    UNI.KVL03220 = 1;
    UNI.KVL03219 = 1;
    UNI.KVL03226 = 1;
    UNI.KVL03227 = "POL-1";
    UNI.KVL03215 = "Kenworth";
    UNI.KVL03234 = 1;
    UNI.KVL03235 = 10;
    UNI.KVL03236 = 11;
    UNI.KVL03237 = 12;
  });
  // The callback replaces the model 2020 with 2018, which is what the first saved query looks for.
  StoreUnit({2, "T-012", "XYZ12", 0, kToday - 2}, [] {
    UNI.KVL03213 = 2;
    UNI.KVL03214 = 2018;
  });
  StoreUnit({3, "C-300", "QWE99"});
  WarningDays(15);
  const std::string title = "Unidades";
  // The prompt and typed text are for tabs with a locator, the button and picker for tabs with a
  // chosen catalog row. A tab without either leaves all four empty. The suffix is the end of the
  // report title after "Reporte de Unidad".
  struct Case {
    std::string tab, prompt, typed, button, picker;
    std::vector<std::string> ids;
    std::string suffix;
  };
  // The locator matches anywhere in the text and ignores case. "12" is found in both "T-120" and
  // "T-012" but not in "C-300", and the order by number puts T-012 first, so the identifiers come
  // as 2, 1. "xyz" finds the plates "XYZ12".
  const Case cases[] = {
      {"&1) Por Identificador", "", "", "", "", {"1", "2", "3"}, " en orden numérico"},
      {"&2) Por No. Económico", "No. económico:", "12", "", "", {"2", "1"}, " ordenado por no. económico"},
      {"&3) Por Placas", "Placas:", "xyz", "", "", {"2"}, " ordenado por placas"},
      {"&4) Por Tipo de Unidad", "", "", "Tipo de Unidad", "Tipos de Unidades", {"1"},
       " del tipo de unidad Tractocamión"},
      {"&5) Por Operador", "", "", "Operador", "Operadores", {"1"}, " del operador Juan Pérez"},
      {"&6) Por Socio", "", "", "Socio", "Socios", {"1"}, " del socio Fletes del Norte"},
      {"&7) Por Aseguradora", "", "", "Selecciona Aseguradora", "Aseguradoras", {"1"},
       " de la aseguradora Seguros del Sur"},
  };
  ProcedureDouble report("ReporteKVL03210");
  Open(BrowseKVL03210, title);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(title, c.tab));
    ASSERT_TRUE(server->Settle());
    if (!c.prompt.empty()) KVL_OK(server->Type(title, c.prompt, c.typed));
    if (!c.button.empty()) {
      KVL_OK(server->Press(title, c.button));
      ASSERT_TRUE(server->WaitWindow(c.picker));
      ASSERT_TRUE(server->Settle());
      KVL_OK(server->PickRow(c.picker, kList, 1));
      KVL_OK(server->Press(c.picker, "&Selecciona"));
      ASSERT_TRUE(server->WaitWindow(title));
    }
    ASSERT_TRUE(server->Settle());
    // The rows are checked before the report as well, so a wrong filter on the tab is told apart
    // from a report that reads the wrong rows.
    EXPECT_EQ(Ids(title), c.ids);
    KVL_OK(server->Press(title, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), "Reporte de Unidad" + c.suffix);
    EXPECT_EQ(report.Printed(kUnitPrintId), c.ids);
    EXPECT_EQ(Ids(title), c.ids) << "the list keeps its rows after the report";
    // The locator is emptied again so that this tab is left without a filter before the next one
    // is chosen.
    if (!c.prompt.empty()) KVL_OK(server->Type(title, c.prompt, ""));
  }
  // What a unit prints: trailer one, trailer two, the link; the flags.
  KVL_OK(server->PickTab(title, "&1) Por Identificador"));
  // The loop ended on the insurer's tab with only unit 1 in view. Back on the first tab all three
  // units print in the order 1, 2, 3, and the columns below are listed in that order.
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(title, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Printed(kUnitPrintNumber), (std::vector<std::string>{"T-120", "T-012", "C-300"}));
  EXPECT_EQ(report.Printed(kUnitPrintDriver), (std::vector<std::string>{"Juan Pérez", "", ""}));
  // The three trailer fields do not print in the order of their numbers: KVL03235 is trailer one
  // (R-10), KVL03237 is trailer two (R-12), and KVL03236 between them is the link (DOLLY-11).
  // Units without trailers give empty texts, not a 0.
  EXPECT_EQ(report.Printed(kUnitPrintTrailerOne), (std::vector<std::string>{"R-10", "", ""}));
  EXPECT_EQ(report.Printed(kUnitPrintTrailerTwo), (std::vector<std::string>{"R-12", "", ""}));
  EXPECT_EQ(report.Printed(kUnitPrintLink), (std::vector<std::string>{"DOLLY-11", "", ""}));
  EXPECT_EQ(report.Printed(kUnitPrintPolicy), (std::vector<std::string>{"POL-1", "", ""}));
  // The report's queue holds the expiry as its day number, here 80030. It is not a formatted date
  // at this point.
  EXPECT_EQ(report.Printed(kUnitPrintExpiry)[0], std::to_string(kToday + 30));
  // The written-off and active columns are opposite flags, so each unit has a 1 in exactly one of
  // them. Unit 2 is the written-off one.
  EXPECT_EQ(report.Printed(kUnitPrintWrittenOff), (std::vector<std::string>{"0", "1", "0"}));
  EXPECT_EQ(report.Printed(kUnitPrintActive), (std::vector<std::string>{"1", "0", "1"}));
  // A trailer renamed between two reports prints its new number in the second.
  {
    FileManager& trailers = *Access::KVL03310;
    trailers.Open();
    // The fetch loads the whole record of trailer 10 before the number is changed, so the update
    // writes its other fields back as they were.
    ASSERT_TRUE(Fetch(KVL03310::PKID_REMOLQUE, 10));
    REM.KVL03312 = "R-10B";
    EXPECT_EQ(trailers.TryUpdate(), Level::Benign);
    trailers.Close();
  }
  KVL_OK(server->Press(title, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  // The list stayed open across the rename. A trailer number kept from the first report would show
  // up here as "R-10".
  EXPECT_EQ(report.Printed(kUnitPrintTrailerOne), (std::vector<std::string>{"R-10B", "", ""}));
  Close(title);

  // Saved queries: on a unit's field, and on the settings as the list read
  // them when it opened.
  struct Query {
    const char* description;
    const char* filter;
    BYTE checksPolicies;
    std::vector<std::string> ids;
  };
  // The last two queries have the same filter and differ only in the setting stored before the
  // list opens. With 1 the filter comes down to the model 2020 and gives units 1 and 3. With 0 its
  // first condition fails for each row and nothing is left.
  const Query queries[] = {
      {"Modelo 2018", "UNI:KVL03214 = 2018", 1, {"2"}},
      {"Con seguro vigilado", "CTRA:KVL03006 = 1 AND UNI:KVL03214 = 2020", 1, {"1", "3"}},
      {"Sin seguro vigilado", "CTRA:KVL03006 = 1 AND UNI:KVL03214 = 2020", 0, {}},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.description);
    // The settings are stored and the query saved while the list is closed, so that opening it
    // finds both.
    WarningDays(15, q.checksPolicies);
    ASSERT_GT(xplore::Queries().Save("BROWSEKVL03210", 0, q.description, q.filter), 0);
    Open(BrowseKVL03210, title);
    KVL_OK(server->PickEntry(title, "Querys:", q.description));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Ids(title), q.ids);
    // An empty list has its report button disabled, so the report is asked for only when rows are
    // expected.
    if (!q.ids.empty()) {
      KVL_OK(server->Press(title, "&Reporte"));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(report.Printed(kUnitPrintId), q.ids);
    }
    Close(title);
  }
}

// The trailer report from its tabs: the rows shown under the tab's title,
// with the fields of its queue.
TEST_F(FleetListsTest, TheTrailerReportOfEachTab) {
  StoreCatalogs();
  // Trailer 1 alone carries a type, a partner and an insurer, so the last three tabs leave just
  // this row. Its texts and policy are read back field by field at the end.
  StoreTrailer(1, "C-112", "PL1", 0, [] {
    REM.KVL03314 = 1;
    REM.KVL03317 = 1;
    REM.KVL03319 = 1;
    REM.KVL03315 = "Utility";
    REM.KVL03318 = "30 toneladas";
    REM.KVL03320 = "POL-9";
    REM.KVL03322 = kToday + 90;
  });
  StoreTrailer(2, "C-120", "PL2");
  StoreTrailer(3, "T-300", "XX3");
  const std::string title = "Remolques";
  struct Case {
    std::string tab, prompt, typed, button, picker;
    std::vector<std::string> ids;
    std::string suffix;
  };
  // "12" is in "C-112" and "C-120" but not in "T-300", and "pl" finds "PL1" and "PL2" whatever the
  // case. Both give trailers 1 and 2 in that order.
  const Case cases[] = {
      {"&1) Por Identificador", "", "", "", "", {"1", "2", "3"}, " en orden numérico"},
      {"&2) Por No. Económico", "No. económico:", "12", "", "", {"1", "2"}, " ordenado por no. económico"},
      {"&3) Por Placas", "Placas:", "pl", "", "", {"1", "2"}, " ordenado por placas"},
      {"&4) Por Tipo de Remolque", "", "", "Tipo de Remolque", "Tipos de Remolques", {"1"},
       " del tipo de remolque CAJA SECA"},
      {"&5) Por Socio", "", "", "Socio", "Socios", {"1"}, " del socio Fletes del Norte"},
      {"&6) Por Aseguradora", "", "", "Selecciona Aseguradora", "Aseguradoras", {"1"},
       " de la aseguradora Seguros del Sur"},
  };
  ProcedureDouble report("ReporteKVL03310");
  Open(BrowseKVL03310, title);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    KVL_OK(server->PickTab(title, c.tab));
    ASSERT_TRUE(server->Settle());
    if (!c.prompt.empty()) KVL_OK(server->Type(title, c.prompt, c.typed));
    if (!c.button.empty()) {
      KVL_OK(server->Press(title, c.button));
      ASSERT_TRUE(server->WaitWindow(c.picker));
      ASSERT_TRUE(server->Settle());
      KVL_OK(server->PickRow(c.picker, kList, 1));
      KVL_OK(server->Press(c.picker, "&Selecciona"));
      ASSERT_TRUE(server->WaitWindow(title));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Ids(title), c.ids);
    KVL_OK(server->Press(title, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), "Reporte de Remolque" + c.suffix);
    EXPECT_EQ(report.Printed(0), c.ids);
    EXPECT_EQ(Ids(title), c.ids) << "the list keeps its rows after the report";
    if (!c.prompt.empty()) KVL_OK(server->Type(title, c.prompt, ""));
  }
  // Identifier, economic number, make, plates, load, policy and expiry.
  const std::vector<std::string> first = {"1", "C-112", "Utility", "PL1", "30 toneladas", "POL-9",
                                          std::to_string(kToday + 90)};
  // The double answers for the latest report, the one of the insurer's tab, where trailer 1 was
  // the only row. Entry 0 of each column is therefore that trailer, and i is the position of the
  // field in the queue.
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(report.Printed(i).at(0), first[i]) << i;
  Close(title);
}

// The printed units report: a ticked box for each written-off unit, the
// link trailer under "Dolly" between the two trailers, and the totals of
// active and written-off units and of units.
TEST_F(FleetListsTest, TheUnitsReportTicksWrittenOffUnitsAndTotalsThem) {
  StoreTrailer(10, "R-10", "B10");
  StoreTrailer(11, "DOLLY-11", "B11");
  StoreTrailer(12, "R-12", "B12");
  struct Case {
    int active, writtenOff;
  };
  // The mixes cover both kinds together, written-off units alone and active units alone, so each
  // total is also seen at 0.
  for (const Case& c : {Case{3, 2}, Case{0, 1}, Case{2, 0}}) {
    SCOPED_TRACE(std::to_string(c.active) + " active, " + std::to_string(c.writtenOff) + " written off");
    Empty({Access::KVL03210});
    ULONG id = 0;
    // The counter runs on through both loops, so no identifier is used twice. The callback holds a
    // copy of it, and only the first active unit (id 0, stored as 1) gets the three trailers.
    for (int i = 0; i < c.active; ++i, ++id)
      StoreUnit({id + 1, "A-" + std::to_string(id + 1), "P"}, [id] {
        if (id == 0) {
          UNI.KVL03235 = 10;
          UNI.KVL03236 = 11;
          UNI.KVL03237 = 12;
        }
      });
    for (int i = 0; i < c.writtenOff; ++i, ++id) StoreUnit({id + 1, "B-" + std::to_string(id + 1), "P", 0, kToday});
    Open(BrowseKVL03210, "Unidades");
    PrintReport("Unidades");
    const std::vector<report::Page> pages = LastPages();
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> texts = pages[0].Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "X"), c.writtenOff) << "one ticked box per unit written off";
    int boxes = 0;
    // A tick box is told from the other frames on the page by its shape: a square less than 200
    // wide. If the report's box grows beyond that, this count drops to 0.
    for (const report::Item& item : pages[0].Items())
      if (const auto* b = std::get_if<report::BoxItem>(&item); b && b->box.w == b->box.h && b->box.w < 200) ++boxes;
    EXPECT_EQ(boxes, c.active + c.writtenOff) << "a box on every line";
    const std::string reading = report::ReadingText(pages[0]);
    // Gives the text from the caption to the end of its line, or nothing if the caption is
    // missing, so a missing total fails the comparison. On a last line without a line break it
    // takes the rest of the page.
    const auto line = [&](const std::string& caption) {
      const std::size_t at = reading.find(caption);
      return at == std::string::npos ? std::string() : reading.substr(at, reading.find('\n', at) - at);
    };
    EXPECT_EQ(line("ACTIVOS:"), "ACTIVOS: " + std::to_string(c.active));
    EXPECT_EQ(line("BAJAS:"), "BAJAS: " + std::to_string(c.writtenOff));
    // For 3 active and 2 written-off units the three lines read 3, 2 and 5, the last being the sum
    // of the other two.
    EXPECT_EQ(line("TOTAL DE UNIDADES:"), "TOTAL DE UNIDADES: " + std::to_string(c.active + c.writtenOff));
    const report::TextItem* total = Drawn(pages[0], "TOTAL DE UNIDADES:");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->font.weight, 700);
    // The trailers hang on the first active unit. In the case with written-off units only, no row
    // names a trailer and there is nothing to look for.
    if (c.active > 0) {
      EXPECT_NE(reading.find("Rem. Uno Dolly Rem. Dos"), std::string::npos);
      EXPECT_NE(reading.find("R-10 DOLLY-11 R-12"), std::string::npos) << reading;
    }
    Close("Unidades");
  }
}

// The trailer report and the two paperwork reports as printed.
TEST_F(FleetListsTest, TheTrailerAndPaperworkReportsPrintTheirQueues) {
  StoreTrailer(1, "C-112", "PL1", 0, [] {
    REM.KVL03315 = "Utility";
    REM.KVL03318 = "30 toneladas";
  });
  Open(BrowseKVL03310, "Remolques");
  PrintReport("Remolques");
  const std::string trailers = report::ReadingText(LastPages().at(0));
  EXPECT_NE(trailers.find("Reporte de Remolque en orden numérico"), std::string::npos);
  EXPECT_NE(trailers.find("- - - - - - Póliza - - - - - -"), std::string::npos);
  EXPECT_NE(trailers.find("Capacidad de carga Número Vencimiento"), std::string::npos) << trailers;
  EXPECT_NE(trailers.find("1 C-112 Utility PL1 30 toneladas"), std::string::npos) << trailers;
  Close("Remolques");

  // Three lines of paperwork count three, whatever their costs.
  struct Case {
    const catalog::Member& member;
    void (*report)();
    // The cost is only looked at for being empty or not: "0.00" means that the report must contain
    // that text, and empty means that it must not.
    std::string cost, count;
  };
  const Case cases[] = {{UnitPaperworkReport(), ReporteKVL03240, "0.00", "3"},
                        {TrailerPaperworkReport(), ReporteKVL03340, "", "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member.reportProcedure);
    catalog::PrintData print;
    print.ENCAB = "RELACION DE TRAMITES";
    for (int i = 1; i <= 3; ++i) {
      // The values are appended to the queue's buffer, which is used again for each line. Without
      // the clear, the second line would start with the values of the first.
      print.QIMPRIME->values.clear();
      for (const catalog::PrintField& f : c.member.print)
        print.QIMPRIME->values.push_back(std::string(f.name) == "QCOSTO"  ? report::Value(i == 2 ? 0 : i)
                                         : std::string(f.name) == "QIDEN" ? report::Value(i)
                                                                          : report::Value(std::string()));
      print.QIMPRIME.Add();
    }
    // The report runs on another thread and sets this flag when it returns. The flag and the print
    // data are locals captured by reference, so the loop must not move on before the flag is set.
    std::atomic<bool> done{false};
    ui::START([&] {
      // The report procedure takes no arguments and gets its data through this object, which
      // therefore has to live until the call is over.
      catalog::PrintInUse use(print);
      c.report();
      done = true;
    });
    ASSERT_TRUE(server->WaitWindow("Preliminar"));
    KVL_OK(server->Press("Preliminar", "&No"));
    // Waits at most 500 times 10 ms, that is 5 seconds, for the report to return once its preview
    // has been answered.
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(done);
    ASSERT_TRUE(server->Settle());
    const std::string reading = report::ReadingText(LastPages().at(0));
    // The line with cost 0 counts as well, so three lines give 3.
    EXPECT_NE(reading.find("TOTAL DE TRAMITES " + c.count), std::string::npos) << reading;
    // A cost of 0 prints as 0.00 for a unit and blank for a trailer.
    EXPECT_EQ(reading.find("0.00") != std::string::npos, !c.cost.empty()) << reading;
  }
}

// An empty list: the report button and its menu entry disabled. A list
// whose form is not there keeps insert, change and delete disabled; with
// its form they call it.
TEST_F(FleetListsTest, EmptyListsAndMissingForms) {
  struct Case {
    void (*list)();
    std::string title, form;
  };
  const Case cases[] = {{BrowseKVL03210, "Unidades", "UpdateKVL03210"},
                        {BrowseKVL03310, "Remolques", "UpdateKVL03310"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    {
      // An empty procedure under the form's name makes the form count as not there. The inner
      // block ends this before the double takes the same name below.
      ScopedProcedure missing(c.form, ui::Procedure());
      Open(c.list, c.title);
      EXPECT_TRUE(Disabled(c.title, "&Reporte"));
      const std::vector<std::string> menu = MenuOf(c.title);
      ASSERT_FALSE(menu.empty());
      // A leading "~" marks a disabled menu entry. The report is the last entry, and with a row in
      // the list the same entry comes back without the mark.
      EXPECT_EQ(menu.back(), "~&Reporte");
      for (const char* button : {"&Agrega", "&Modifica", "&Elimina"}) EXPECT_TRUE(Disabled(c.title, button)) << button;
      Close(c.title);
    }

    // One row is enough to enable the report, and it is also the row that the change button works
    // on.
    if (c.list == BrowseKVL03210)
      StoreUnit({1, "T-1", "A1"});
    else
      StoreTrailer(1, "R-1", "B1");
    ProcedureDouble form(c.form);
    Open(c.list, c.title);
    EXPECT_FALSE(Disabled(c.title, "&Reporte"));
    EXPECT_EQ(MenuOf(c.title).back(), "&Reporte");
    for (const char* button : {"&Agrega", "&Modifica", "&Elimina"}) EXPECT_FALSE(Disabled(c.title, button)) << button;
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->Press(c.title, "&Modifica"));
    ASSERT_TRUE(server->Settle());
    // The form was called twice, in the order of the presses, and each button passed its own
    // request. Delete is only checked for being enabled.
    EXPECT_EQ(form.Requests(), (std::vector<BYTE>{Request::Insert, Request::Change}));
    Close(c.title);
  }
}

}  // namespace
}  // namespace kvl::test
