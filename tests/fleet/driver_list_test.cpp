// The driver list as a user works it: rows coloured by leaving date and
// licences, titles after the driver noun with the permission option fixed,
// the tabs of each installation mode, the six tabs held to a chosen row,
// the name locator, the picker's refusals, and the fields offered to the
// saved queries. The driver form and report stand in under their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "classifiers/catalog_fixture.h"
#include "common/drivers/driver_list.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/xplore/queries.h"
#include "runtime/core/datetime.h"
#include "runtime/ui/registry.h"
#include "support/procedure_double.h"

namespace kvl::test::driver_list_test {
namespace {

// Stores drivers and settings, opens the driver list through the UI server, acts on it as a user
// would, and compares the rows, colours, titles, messages and report requests that come back. GLO
// carries the driver noun, the installation mode, the day and the supervisor flag, so a test sets
// these before the window starts. Doubles registered under the names of the form and the report
// record what the list asked of them. Two tests need no window: one calls the row-style rule
// directly, the other parses the field definitions offered to the queries.
const std::string kTitle = "Operadores";

class DriverListTest : public ClassifierWindowsTest {
 protected:
  // The base fixture is set up first, then the globals the list reads. Noun slot 3 must hold
  // "Operador" for the window title to match kTitle, and SIS[3] = 1 selects waybill mode, in which
  // the sheet has its eight tabs.
  void SetUp() override {
    ClassifierWindowsTest::SetUp();
    GLO.NOMBRES[3] = "Operador";
    GLO.SIS[3] = 1;
    // The working day is pinned to kToday, so expiry dates written as offsets from it give the
    // same colours whenever the tests run.
    GLO.KVLFECHA = kToday;
  }
  // Dates are day numbers, and zero means the date is absent: a driver with leaving = 0 is still
  // working, and one with a licence date of 0 has no such licence to expire.
  struct Driver {
    ULONG id;
    std::string name;
    LONG stateExpiry = 0, federalExpiry = 0, leaving = 0;
  };
  // The optional callback runs last, inside the same store, so it can add fields or replace the
  // ones set here before the row is written. "Ninguno" is one of the four values the table accepts
  // for KVL03636.
  void StoreDriver(const Driver& d, const std::function<void()>& more = {}) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = d.id;
      TOPE.KVL03402 = d.name;
      TOPE.KVL03621 = d.stateExpiry;
      TOPE.KVL03624 = d.federalExpiry;
      TOPE.KVL03630 = d.leaving;
      TOPE.KVL03636 = "Ninguno";
      if (more) more();
    });
  }
  // The settings table is emptied first so that it holds one row, and a second call replaces the
  // period instead of adding a rival row.
  void WarningDays(SHORT days) {
    Empty({Access::KVL03000});
    Store(Access::KVL03000, [&] { CTRA.KVL03016 = days; });
  }
  void Open() {
    ui::START(BrowseKVL03600);
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
  }
  // Column 2 of the list is the driver's name. Names come back in row order, so comparing with a
  // vector checks the sort as well as the filter.
  std::vector<std::string> Names() { return Column(kTitle, "?Browse:1", 2); }
  // Collects the column headers of the list control from a snapshot of the window, in column
  // order. The result is empty when the window gives no snapshot, so callers check the size before
  // indexing.
  std::vector<std::string> Headers(const std::string& title) {
    std::vector<std::string> headers;
    if (const auto model = server->Snapshot(title))
      ui::ForEachControl(*model, [&](const ui::Control& k) {
        if (k.kind == ui::ControlKind::List && k.name == "?Browse:1")
          for (const ui::Column& col : k.columns) headers.push_back(col.header);
        return true;
      });
    return headers;
  }

  // Far enough from zero that an offset such as kToday - 10 stays a real past date and is not
  // taken for the "no date" value.
  static constexpr LONG kToday = 80000;
};

// Fixes the precedence of the colours: having left beats an expired licence, an expired licence
// beats one about to expire, and blue is what remains. Both licences are tested for expiry before
// either is tested for the warning period.
TEST(DriverRowStyle, FirstMatchWins) {
  constexpr LONG today = 80000;
  // These are the style numbers DriverRowStyle returns; the next test checks the colours they are
  // drawn in.
  constexpr int grey = 2, red = 3, purple = 4, blue = 1;
  struct Case {
    const char* what;
    LONG leaving, state, federal;
    int warning, style;
  };
  // A licence warns when its expiry is less than today plus the warning days. With today 80000 and
  // 30 days the limit is 80030, so 80029 is purple and 80030 blue. With 0 days the limit is today
  // itself, so a licence expiring today is blue, while one from 79999 is red whatever the period.
  // A date of 0 must be skipped, or it would count as long expired.
  const Case cases[] = {
      {"no licences", 0, 0, 0, 30, blue},
      {"left, licences expired", today - 5, today - 10, today - 10, 30, grey},
      {"left, licences valid", today - 5, today + 100, today + 100, 30, grey},
      {"state expired yesterday", 0, today - 1, 0, 30, red},
      {"federal expired yesterday, state valid", 0, today + 100, today - 1, 30, red},
      {"state expired, federal about to", 0, today - 1, today + 3, 30, red},
      {"federal expired, state about to", 0, today + 3, today - 1, 30, red},
      {"state expires today", 0, today, 0, 30, purple},
      {"state in 29 days", 0, today + 29, 0, 30, purple},
      {"state in 30 days", 0, today + 30, 0, 30, blue},
      {"federal in 29 days", 0, 0, today + 29, 30, purple},
      {"federal in 30 days", 0, 0, today + 30, 30, blue},
      {"state in 30, federal in 29", 0, today + 30, today + 29, 30, purple},
      {"warning 0, expires today", 0, today, today, 0, blue},
      {"warning 0, state expired", 0, today - 1, 0, 0, red},
      {"warning 1, expires today", 0, today, 0, 1, purple},
      {"warning 1, expires tomorrow", 0, 0, today + 1, 1, blue},
      {"negative warning", 0, today, 0, -5, blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DriverRowStyle(c.leaving, c.state, c.federal, today, c.warning), c.style);
  }
}

// The list draws each row in its driver's colour, the warning period read
// from the traffic settings.
TEST_F(DriverListTest, RowsAreDrawnInTheColourOfTheirDriver) {
  WarningDays(30);
  // Identifiers 1 to 5 fix the row order on the opening tab, so driver n is expected in row n and
  // matched with expected[n - 1].
  StoreDriver({1, "Activo", kToday + 400, kToday + 400});
  // Both licences expired as well, so this row shows that the leaving date decides before they do.
  StoreDriver({2, "Baja", kToday - 10, kToday - 10, kToday - 3});
  StoreDriver({3, "Federal Vencida", kToday + 400, kToday - 1});
  StoreDriver({4, "Estatal Por Vencer", kToday + 29, kToday + 400});
  StoreDriver({5, "Estatal Al Limite", kToday + 30, 0});
  Open();
  const ui::Colour expected[] = {ui::Rgb(0, 0, 160), ui::Rgb(192, 192, 192), ui::Rgb(255, 0, 0), ui::Rgb(128, 0, 128),
                                 ui::Rgb(0, 0, 160)};
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    const auto shown = server->Row(kTitle, "?Browse:1", row);
    ASSERT_TRUE(shown);
    // The selected background carries the same colour as the text, so a row still tells its
    // driver's state while it is highlighted. Every cell is checked because the colour belongs to
    // the whole row.
    for (const ui::Cell& cell : shown->cells) {
      EXPECT_EQ(cell.textColour, expected[row - 1]);
      EXPECT_EQ(cell.selectedBackground, expected[row - 1]);
    }
  }
  Close(kTitle);

  // Without a warning period nobody is about to expire.
  WarningDays(0);
  // The window is opened again after the settings row is replaced. Row 4 has a licence that
  // expires on day 80029: below 80030 it was purple, but with 0 days the limit is 80000 and it
  // turns blue.
  Open();
  const auto soon = server->Row(kTitle, "?Browse:1", 4);
  ASSERT_TRUE(soon);
  EXPECT_EQ(soon->cells.at(0).textColour, ui::Rgb(0, 0, 160));
  Close(kTitle);
}

// Titles, the seventh tab, its button and the driver-type column follow the
// driver noun; the report names it in the singular; the permission option
// stays "Operadores".
TEST_F(DriverListTest, TitlesFollowTheDriverNounAndTheOptionStaysFixed) {
  // One stored driver is enough to keep the report button enabled; on an empty view it is disabled
  // and the press below would fail.
  StoreDriver({1, "Juan Pérez"});
  struct Case {
    const char* noun;
    std::string title, tab, button, tip, header, report;
  };
  // The plural depends on the ending of the noun: "Chofer" ends in a consonant and takes "es",
  // "Conductora" ends in a vowel and takes "s". The tab, button, tip, column header and report
  // keep the singular.
  const Case cases[] = {
      {"Operador", "Operadores", "&7) Por Tipo de Operador", "Tipo de Operador", "Busca Tipo de Operador",
       "Tipo de Operador", "Reporte de Operador en orden numérico"},
      {"Chofer", "Choferes", "&7) Por Tipo de Chofer", "Tipo de Chofer", "Busca Tipo de Chofer", "Tipo de Chofer",
       "Reporte de Chofer en orden numérico"},
      {"Conductora", "Conductoras", "&7) Por Tipo de Conductora", "Tipo de Conductora", "Busca Tipo de Conductora",
       "Tipo de Conductora", "Reporte de Conductora en orden numérico"},
  };
  // Both doubles live across all the nouns, so their records build up from one pass to the next.
  ProcedureDouble report("ReporteKVL03600");
  ProcedureDouble form("UpdateKVL03600");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noun);
    // The noun is changed before the window starts, since its title, by which the window is then
    // found, is built from it.
    GLO.NOMBRES[3] = c.noun;
    GLO.ENTROSUPER = 1;
    ui::START(BrowseKVL03600);
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    ASSERT_TRUE(server->State(c.title, c.tab));
    ASSERT_TRUE(server->State(c.title, c.button));
    const std::vector<std::string> headers = Headers(c.title);
    // Asserted before headers[10] and headers[11] are read, which need at least twelve columns.
    ASSERT_GE(headers.size(), 12u);
    EXPECT_EQ(headers[10], c.header);
    EXPECT_EQ(headers[11], "Area Greográfica");
    // The button is found by its text, which already follows the noun. If no button matches, the
    // tip stays empty and the comparison fails.
    std::string tip;
    if (const auto model = server->Snapshot(c.title))
      ui::ForEachControl(*model, [&](const ui::Control& k) {
        if (k.kind == ui::ControlKind::Button && k.text == c.button) tip = k.tip;
        return true;
      });
    EXPECT_EQ(tip, c.tip);
    KVL_OK(server->Press(c.title, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.report);
    Close(c.title);

    // A user who is no supervisor, granted the fixed option, works the picker.
    GLO.ENTROSUPER = 0;
    // Emptying the permission tables leaves the grant that follows as the user's one right, so a
    // form that opens proves "Operadores" is the option asked for even when the window is titled
    // "Choferes".
    Empty({Access::KVL91000, Access::KVL91100});
    Grant("Operadores");
    PickerRun picker;
    picker.Start(BrowseKVL03600, [] { return static_cast<long>(TOPE.KVL03601); });
    ASSERT_TRUE(server->WaitWindow(c.title));
    ASSERT_TRUE(server->Settle());
    // The form double still holds the requests of earlier nouns, so the check is for one more than
    // before and not for a total of one.
    const std::size_t before = form.Requests().size();
    KVL_OK(server->Press(c.title, "&Agrega"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(form.Requests().size(), before + 1) << "the form opened";
    // Leaving the picker without choosing a row must report Cancelled, as opposed to the Completed
    // that "&Selecciona" gives.
    KVL_OK(server->Press(c.title, "&Cierra"));
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, Response::Cancelled);
    // The picker's thread has to be gone before the permissions are emptied and the next noun is
    // set, as both are shared with it.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
    Empty({Access::KVL91000, Access::KVL91100});
  }
}

// The bank, driver-type and wage-area tabs are shown in waybill mode only.
TEST_F(DriverListTest, WorkshopModeShowsFiveTabs) {
  // The labels stand in sheet order, not numeric order: "&6)" comes before "&5)". The first five
  // entries are therefore the tabs numbered 1, 2, 3, 4 and 6, which is the set workshop mode
  // keeps.
  const std::vector<std::string> tabs = {"&1) Por Identificador",    "&2) Por Nombre",
                                         "&3) Por Ciudad",           "&4) Por Estado",
                                         "&6) Por Motivo de Baja",   "&5) Por Banco de Depósito",
                                         "&7) Por Tipo de Operador", "&8) Por Area Geográfica"};
  for (const BYTE waybill : {1, 0}) {
    SCOPED_TRACE(waybill ? "waybill" : "workshop");
    GLO.SIS[3] = waybill;
    Open();
    // The tabs of the sheet not hidden (the state of one not selected reads hidden).
    std::vector<std::string> shown;
    const auto model = server->Snapshot(kTitle);
    ASSERT_TRUE(model);
    ui::ForEachControl(*model, [&](const ui::Control& k) {
      if (k.kind == ui::ControlKind::Tab && !k.hidden) shown.push_back(k.text);
      return true;
    });
    // Comparing whole vectors checks the order too. In workshop mode the expected list is cut
    // after "&6) Por Motivo de Baja", leaving out 5, 7 and 8.
    EXPECT_EQ(shown, waybill ? tabs : std::vector<std::string>(tabs.begin(), tabs.begin() + 5));
    Close(kTitle);
  }
}

// Each chosen-row tab lists the drivers without a reference until a row is
// chosen in its picker, then the drivers of that row; the report prints
// those under a title naming the row, and the list keeps the row after it.
TEST_F(DriverListTest, EachChosenRowTabHoldsTheListToTheRowChosen) {
  // One chosen-row tab: its button opens the picker, storeRow fills the catalog behind that
  // picker, and reference writes the matching field of the driver's record.
  struct Case {
    const char* tab;
    const char* button;
    std::string picker;
    std::function<void()> storeRow;       // row 1 of the catalog, "Uno"
    std::function<void(ULONG)> reference;  // the driver's reference to it
    std::string title;
  };
  // The city is stored with two trailing blanks while its title expects plain "Saltillo", so the
  // name must be trimmed before it goes into the title.
  const Case cases[] = {
      {"&3) Por Ciudad", "Selecciona Ciudad", "Ciudades",
       [&] { Store(Access::KVL01200, [] { CCIU.KVL01201 = 1; CCIU.KVL01202 = "Saltillo  "; }); },
       [](ULONG id) { TOPE.KVL03607 = id; }, "Reporte de Operador de la ciudad Saltillo"},
      {"&4) Por Estado", "Selecciona Estado", "Estados",
       [&] { Store(Access::KVL01300, [] { CEST.KVL01301 = 1; CEST.KVL01302 = "Coahuila"; }); },
       [](ULONG id) { TOPE.KVL03608 = id; }, "Reporte de Operador del estado Coahuila"},
      {"&6) Por Motivo de Baja", "Selecciona Motivo de Baja", "Motivos de Baja",
       [&] { Store(Access::KVL00500, [] { MOT.KVL00501 = 1; MOT.KVL00502 = "Renuncia"; }); },
       [](ULONG id) { TOPE.KVL03631 = id; }, "Reporte de Operador del motivo de baja Renuncia"},
      {"&5) Por Banco de Depósito", "Selecciona Banco", "Banco de Depósito",
       [&] { Store(Access::KVL03700, [] { BDEP.KVL03701 = 1; BDEP.KVL03702 = "Banco Norte"; }); },
       [](ULONG id) { TOPE.KVL03625 = id; }, "Reporte de Operador del banco de depósito Banco Norte"},
      {"&7) Por Tipo de Operador", "Tipo de Operador", "Tipos de Operadores",
       [&] { Store(Access::KVL03620, [] { TCTA.KVL03621 = 1; TCTA.KVL03622 = "Foraneo"; }); },
       [](ULONG id) { TOPE.KVL03643 = id; }, "Reporte de Operador del tipo de operador Foraneo"},
      {"&8) Por Area Geográfica", "Selecciona Area Geográfica", "Areas Geográficas",
       [&] { Store(Access::KVL07420, [] { TAGE.KVL07421 = 1; TAGE.KVL07422 = "Zona A"; }); },
       [](ULONG id) { TOPE.KVL03644 = id; }, "Reporte de Operador del área geográfica Zona A"},
  };
  ProcedureDouble report("ReporteKVL03600");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // The same three identifiers are stored again for each tab, so the drivers of the previous
    // pass have to go first.
    Empty({Access::KVL03600});
    c.storeRow();
    StoreDriver({1, "Con Referencia"}, [&] { c.reference(1); });
    StoreDriver({2, "Sin Referencia"});
    // This driver refers to row 2, which the catalog does not hold. He must be missing both before
    // a choice is made and after row 1 is chosen, which tells an exact match from a mere test for
    // having a reference.
    StoreDriver({3, "Otra Referencia"}, [&] { c.reference(2); });
    Open();
    KVL_OK(server->PickTab(kTitle, c.tab));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Names(), std::vector<std::string>{"Sin Referencia"}) << "nothing chosen yet";

    KVL_OK(server->Press(kTitle, c.button));
    ASSERT_TRUE(server->WaitWindow(c.picker));
    ASSERT_TRUE(server->Settle());
    KVL_OK(server->PickRow(c.picker, "?Browse:1", 1));
    KVL_OK(server->Press(c.picker, "&Selecciona"));
    ASSERT_TRUE(server->WaitWindow(kTitle));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Names(), std::vector<std::string>{"Con Referencia"});

    KVL_OK(server->Press(kTitle, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), c.title);
    // The report double gives back the rows it was handed, so this checks that the tab's
    // restriction reaches the printed rows and not just the screen.
    EXPECT_EQ(report.Printed(kDriverPrintName), std::vector<std::string>{"Con Referencia"});
    EXPECT_EQ(Names(), std::vector<std::string>{"Con Referencia"}) << "the tab keeps its row after the report";
    Close(kTitle);
    // The catalogs are emptied for the next pass; the drivers are emptied at its start.
    Empty({Access::KVL01200, Access::KVL01300, Access::KVL00500, Access::KVL03700, Access::KVL03620,
           Access::KVL07420});
  }
}

// The name tab keeps the drivers whose full name holds the typed text, in
// any capitals; the report prints only those, the name cut to 50
// characters, with the fields of the print queue.
TEST_F(DriverListTest, NameLocatorAndTheReportOfWhatIsShown) {
  const std::string longName = "Garcia Villarreal de la Fuente Maximiliano Adalberto";  // 52 characters
  // The two licence dates differ, 80010 and 80020, so a report that swapped them would be noticed.
  StoreDriver({1, longName, kToday + 10, kToday + 20}, [] {
    TOPE.KVL03612 = "GAVM800101AB1";
    TOPE.KVL03614 = "12345678901";
    TOPE.KVL03610 = 844;
    TOPE.KVL03611 = 4151234;
  });
  // The typed text falls in the middle of this name, so it is kept only if the locator searches
  // the whole name and not just its beginning.
  StoreDriver({2, "Luis Garcilaso"});
  StoreDriver({3, "Pedro Treviño"});
  ProcedureDouble report("ReporteKVL03600");
  Open();
  KVL_OK(server->PickTab(kTitle, "&2) Por Nombre"));
  KVL_OK(server->Type(kTitle, "Nombre:", "GARC"));
  ASSERT_TRUE(server->Settle());
  // The list shows the long name in full; the cut to 50 characters applies to the print queue
  // alone.
  EXPECT_EQ(Names(), (std::vector<std::string>{longName, "Luis Garcilaso"}));
  KVL_OK(server->Press(kTitle, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Title(), "Reporte de Operador en orden alfabético");
  EXPECT_EQ(report.Printed(kDriverPrintId), (std::vector<std::string>{"1", "2"}));
  const std::vector<std::string> names = report.Printed(kDriverPrintName);
  // Asserted before names[0] is read, and it confirms that "Pedro Treviño" was left out.
  ASSERT_EQ(names.size(), 2u);
  // Of the 52 characters the last two are lost, so the printed name ends in "Adalber".
  EXPECT_EQ(names[0], longName.substr(0, 50));
  EXPECT_EQ(report.Printed(kDriverPrintRfc)[0], "GAVM800101AB1");
  EXPECT_EQ(report.Printed(kDriverPrintImss)[0], "12345678901");
  EXPECT_EQ(report.Printed(kDriverPrintArea)[0], "844");
  EXPECT_EQ(report.Printed(kDriverPrintPhone)[0], "4151234");
  // The queue carries dates as bare day numbers, here "80010", and not as formatted dates.
  EXPECT_EQ(report.Printed(kDriverPrintStateLicence)[0], std::to_string(kToday + 10));
  EXPECT_EQ(report.Printed(kDriverPrintFederalLicence)[0], std::to_string(kToday + 20));

  // An empty entry lifts the restriction; the identifier tab locates.
  KVL_OK(server->Type(kTitle, "Nombre:", ""));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Names().size(), 3u);
  Close(kTitle);
}

// Nothing to print: the box, and the report is not called.
TEST_F(DriverListTest, AnEmptyViewPrintsNothing) {
  // The table does hold a driver, so the empty view comes from the locator and not from an empty
  // file.
  StoreDriver({1, "Juan"});
  ProcedureDouble report("ReporteKVL03600");
  Open();
  KVL_OK(server->PickTab(kTitle, "&2) Por Nombre"));
  KVL_OK(server->Type(kTitle, "Nombre:", "zzz"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kTitle, "?Browse:1"), 0);
  // These three buttons act on a row, so they are disabled together once the view has none.
  for (const char* button : {"&Reporte", "&Modifica", "&Elimina"}) {
    const auto state = server->State(kTitle, button);
    ASSERT_TRUE(state) << button;
    EXPECT_TRUE(state->disabled) << button;
  }
  Close(kTitle);
  EXPECT_TRUE(report.Requests().empty());
}

// As a picker, a user without "Operadores" is refused the four actions and
// still chooses a driver; from the menu the same user changes freely.
TEST_F(DriverListTest, PickerRefusesTheActionsButChoosesADriver) {
  // Two drivers, so that choosing the second shows the picked row was returned and not simply the
  // first.
  StoreDriver({1, "Ana"});
  StoreDriver({2, "Beto"});
  GLO.ENTROSUPER = 0;
  ProcedureDouble form("UpdateKVL03600");
  ProcedureDouble report("ReporteKVL03600");
  PickerRun run;
  // The function given to the picker reads the identifier from the driver's record buffer, and its
  // result ends up in run.chosen.
  run.Start(BrowseKVL03600, [] { return static_cast<long>(TOPE.KVL03601); });
  ASSERT_TRUE(server->WaitWindow(kTitle));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage()) << "nothing said as it opens";
  for (const char* action : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"}) {
    SCOPED_TRACE(action);
    KVL_OK(server->Press(kTitle, action));
    const ui::ShownMessage box = Box();
    EXPECT_EQ(box.text, "Verifique sus Permisos de Accesos...");
    EXPECT_EQ(box.caption, "AVISO");
    ASSERT_TRUE(server->Settle());
  }
  // The warning alone would not prove a refusal; the doubles show that neither procedure was
  // reached.
  EXPECT_TRUE(form.Requests().empty());
  EXPECT_TRUE(report.Requests().empty());
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Selecciona"));
  ASSERT_TRUE(run.Wait());
  EXPECT_EQ(run.response, Response::Completed);
  EXPECT_EQ(run.chosen, 2);
  // The list opened next bears the same title, so the picker must be gone before the window is
  // looked up again.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

  Open();
  KVL_OK(server->Press(kTitle, "&Agrega"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->PickRow(kTitle, "?Browse:1", 2));
  KVL_OK(server->Press(kTitle, "&Modifica"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  // The form double has been in place since the picker was open, so exactly two requests means the
  // refused presses added nothing and the menu list passed on one insert and one change, in that
  // order.
  EXPECT_EQ(form.Requests(), (std::vector<BYTE>{Request::Insert, Request::Change}));
  Close(kTitle);
}

// The saved queries are offered every field of the drivers' table once, in
// record order; the six checked texts as drop lists of exactly the values
// the table accepts, the two switches as check boxes.
TEST(DriverListQueries, EveryFieldOfTheTableInRecordOrder) {
  const catalog::Member& m = Operadores();
  // Asserted because the lines below dereference it.
  ASSERT_TRUE(m.mainList);
  EXPECT_EQ(m.mainList->className, "BROWSEKVL03600");
  std::vector<xplore::QueryField> fields;
  // Zero is the parser's success result; the parsed fields are left in definition order.
  ASSERT_EQ(xplore::ParseFieldDefinitions(m.mainList->definitions, fields), 0);

  // Record order: the notes (stored first) where the descriptions place them.
  const storage::TableDesc& table = Access::KVL03600.table();
  std::vector<std::string> labels;
  for (const storage::FieldDesc& f : table.fields)
    if (std::string(f.label) != "KVL03633") labels.push_back(std::string("TOPE:") + f.label);
  // The notes field was skipped in the loop above and is put back directly before KVL03634, where
  // the definitions list it.
  labels.insert(std::find(labels.begin(), labels.end(), "TOPE:KVL03634"), "TOPE:KVL03633");
  std::vector<std::string> offered;
  for (const xplore::QueryField& f : fields) offered.push_back(f.label);
  // Equality of the two lists rules out a missing field, a repeated one and a wrong order at once.
  EXPECT_EQ(offered, labels);

  struct Expected {
    const char* label;
    xplore::ValueControl control;
    std::vector<std::string> choices;
  };
  // Eight fields have a control other than a plain entry. The choices must match in order as well,
  // and a check box has its caption as its single choice.
  const Expected special[] = {
      {"TOPE:KVL03636", xplore::ValueControl::DropList, {"Ninguno", "Porcentaje", "Monetaria", "Veces SMDF"}},
      {"TOPE:KVL03650", xplore::ValueControl::DropList, {"Masculino", "Femenino"}},
      {"TOPE:KVL03651", xplore::ValueControl::DropList, {"Soltero", "Casado", "Viudo", "Divorciado", "Unión libre"}},
      {"TOPE:KVL03652", xplore::ValueControl::DropList, {"Fijo", "Variable", "Mixto"}},
      {"TOPE:KVL03653", xplore::ValueControl::DropList, {"Permanente", "Eventual", "Eventual de la Construcción"}},
      {"TOPE:KVL03660", xplore::ValueControl::DropList, {"Ninguna", "Invalidez y Vida", "Cesantía y Vejez"}},
      {"TOPE:KVL03645", xplore::ValueControl::Check, {"¿ Aplica Tabla de Impuestos Anual ?"}},
      {"TOPE:KVL03646", xplore::ValueControl::Check, {"¿ Aplica Tabla de Subsisio para el Empleo ?"}},
  };
  int entries = 0;
  for (const xplore::QueryField& f : fields) {
    SCOPED_TRACE(f.label);
    const auto s = std::find_if(std::begin(special), std::end(special),
                                [&](const Expected& e) { return f.label == e.label; });
    // A field not named in the table above has to be a plain entry, so a new drop list fails here
    // until it is added there.
    if (s == std::end(special)) {
      EXPECT_EQ(f.control, xplore::ValueControl::Entry);
      ++entries;
      continue;
    }
    EXPECT_EQ(f.control, s->control);
    EXPECT_EQ(f.choices, s->choices);
  }
  // Counting the plain entries confirms that the eight special labels were each met; a misspelt
  // one would fall among the entries and raise the count.
  EXPECT_EQ(entries, static_cast<int>(fields.size()) - 8);

  // A text field is offered as text with its length; numbers and dates as
  // numbers of 4; the notes with their 10,000.
  const auto field = [&](const std::string& label) {
    return *std::find_if(fields.begin(), fields.end(), [&](const xplore::QueryField& f) { return f.label == label; });
  };
  EXPECT_EQ(field("TOPE:KVL03601").prompt, "Identificador del Operador");
  EXPECT_EQ(field("TOPE:KVL03601").picture, "@n_3");
  EXPECT_EQ(field("TOPE:KVL03402").kind, xplore::FieldKind::Text);
  EXPECT_EQ(field("TOPE:KVL03402").size, 60);
  EXPECT_EQ(field("TOPE:KVL03621").kind, xplore::FieldKind::Number);
  EXPECT_EQ(field("TOPE:KVL03621").size, 4);
  // The picture shows 255 characters although the field holds 10,000, so the two are checked
  // apart.
  EXPECT_EQ(field("TOPE:KVL03633").picture, "@s255");
  EXPECT_EQ(field("TOPE:KVL03633").size, 10000);
}

}  // namespace
}  // namespace kvl::test
