// The fuel notes list as a user works it: a settled note opens only to be
// viewed (also one settled at another station after the list was read),
// add, change and delete wait for the form, the supplier column the
// installation keys by, the workshop mode's tabs and columns, the report's
// title by tab with the tab's row kept after printing, the print queue, the
// count and amount so far at every page's foot, a saved query, and the
// column layer's fields beyond the columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "tests/fuellist/notes_fixture.h"
#include "traffic/fuel/fuel_notes_list.h"

namespace kvl::test::fuel_notes_list_test {
namespace {

const std::string kList = "Captura Notas de Combustible";

// A picker that leaves the row read in its table's buffer and answers
// completed.
ui::Procedure Choose(AccessRef table, std::function<void()> read) {
  return [table, read] {
    table->TryOpen();
    read();
    GLOBALRESPONSE = Response::Completed;
  };
}

class FuelNotesListTest : public FuelListTest {
 protected:
  void SetUp() override {
    FuelListTest::SetUp();
    StoreRoute(1, "Monterrey - Laredo", 200);
    StoreTripRecord({.office = "MTY", .number = 42, .route = 1});
    StoreTripRecord({.office = "MTY", .number = 43, .unit = 2, .route = 1, .driver = 2});
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    StoreUnit(1, "T-101", 1);
    StoreUnit(2, "T-202", 2);
    StoreSupplier(5, "", "Gasolinera del Norte");
    StoreSupplier(6, "", "Servicio Laredo");
    StoreFuelType(1, "Diesel");
    StoreFuelType(2, "Magna");
  }
  // Three notes: two of supplier 5 and fuel type 1, one without trip.
  void StoreThreeNotes() {
    StoreNote({.trip = 42, .fuelType = 1, .supplier = 5, .folio = 1, .date = 80001, .unit = 1, .driver = 1});
    StoreNote({.trip = 43, .fuelType = 2, .supplier = 6, .folio = 2, .date = 80002, .unit = 2, .driver = 2});
    StoreNote({.office = "", .trip = 0, .fuelType = 1, .supplier = 5, .folio = 3, .date = 80003, .unit = 1, .driver = 2});
  }
  void Open(BYTE request = 0) {
    ui::START([request] {
      GLOBALREQUEST = request;
      BrowseKVL03940();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  ui::ControlState State(const std::string& control) {
    return server->State(kList, control).value_or(ui::ControlState{});
  }
  // Whether a list column (1-based, hidden ones counted) shows.
  bool ColumnShown(std::size_t column) {
    const std::optional<ui::WindowModel> m = server->Snapshot(kList);
    const ui::Control* list = m ? ui::FindControl(m->controls, catalog::kListControl) : nullptr;
    if (!list || column > list->columns.size()) return false;
    const ui::Column& c = list->columns[column - 1];
    return !c.hidden && c.width > 0;
  }
  void Close() { CloseList(kList, "&Cierra"); }
};

// Change and delete of a settled note say which settlement holds it and
// open the form to view; an unsettled one opens for what was asked. The
// note is looked at as re-read, so one settled at another station after the
// list was read is caught as well.
TEST_F(FuelNotesListTest, ASettledNoteOpensOnlyToBeViewed) {
  const std::string view = "Consulta Nota de Combustible", change = "Modifica Nota de Combustible";
  const struct {
    ULONG settlement, settledMeanwhile;
    const char* button;
    const char* box;
    std::string opens;  // the form's window, or none for a delete's question
  } cases[] = {{12, 0, "&Modifica", "La nota esta incluida en la liquidación     12 . . . ", view},
               {12, 0, "&Elimina", "La nota esta incluida en la liquidación     12 . . . ", view},
               {0, 0, "&Modifica", "", change},
               {0, 0, "&Elimina", "", ""},
               {0, 123456, "&Modifica", "La nota esta incluida en la liquidación 123456 . . . ", view}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.settlement) + " " + std::to_string(c.settledMeanwhile));
    Empty(Access::KVL03940);
    StoreNote({.settlement = c.settlement});
    Open();
    if (c.settledMeanwhile) Exec("UPDATE KVL03940 SET KVL03960 = " + std::to_string(c.settledMeanwhile));
    KVL_OK(server->Press(kList, c.button));
    if (*c.box) {
      const ui::ShownMessage shown = Box();
      EXPECT_EQ(shown.text, c.box);
      EXPECT_EQ(shown.caption, "A V I S O");
      EXPECT_EQ(shown.icon, ui::MessageIcon::Asterisk);
    }
    if (c.opens.empty()) {
      EXPECT_EQ(Box("No").text, "Esta seguro que desea eliminar el registro seleccionado?");
    } else {
      ASSERT_TRUE(server->WaitWindow(c.opens));
      ASSERT_TRUE(server->Settle());
      KVL_OK(server->Press(c.opens, "&Cancela"));
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    Close();
  }
}

TEST_F(FuelNotesListTest, TheSupplierColumnFollowsTheInstallationsKeys) {
  const struct {
    const char* kind;
    bool number, key;
  } cases[] = {{"Numérica", true, false}, {"Alfanumérica", false, true}, {"", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Empty(Access::KVL06000);
    if (*c.kind) StoreSupplierSettings(c.kind);
    Open();
    EXPECT_EQ(ColumnShown(4), c.number);
    EXPECT_EQ(ColumnShown(5), c.key);
    Close();
  }
}

// The report's title names the tab's order or the row the tab is held to,
// by the tab whatever number it carries: in workshop mode the trip tab and
// the trip columns go and the tabs after it are numbered one less. After
// printing the tab still shows its row's notes.
TEST_F(FuelNotesListTest, ReportTitlesByTabInBothModesAndTheRowKept) {
  ProcedureDouble report("ReporteKVL03940");
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[3] = "Chofer";
  StoreThreeNotes();
  ScopedProcedure suppliers("BrowseKVL00400", Choose(Access::KVL00400, [] { Fetch(KVL00400::PKID_PROVEEDOR, {KeyValue(ULONG{5}), KeyValue("")}); }));
  ScopedProcedure trips("BrowseKVL03910", Choose(Access::KVL03910, [] { Fetch(KVL03910::PKVIAJE, {KeyValue("MTY"), KeyValue(ULONG{42})}); }));
  ScopedProcedure fuelTypes("BrowseKVL03820", Choose(Access::KVL03820, [] { Fetch(KVL03820::PKID_COMBUSTIBLE, ULONG{1}); }));
  ScopedProcedure units("BrowseKVL03210", Choose(Access::KVL03210, [] { Fetch(KVL03210::PKID_UNIDAD, ULONG{2}); }));
  ScopedProcedure drivers("BrowseKVL03600", Choose(Access::KVL03600, [] { Fetch(KVL03600::PKID_OPERADOR, ULONG{1}); }));
  const std::string start = "Reporte de Notas de Combustible";
  struct Case {
    const char* tab;
    const char* button;
    std::string title;
    int rows;
  };
  const std::vector<Case> waybill = {
      {"&1) Por Fecha", "", start + " Ordenado por fecha de operación", 3},
      {"&2) Por Nota", "", start + " ordenado por nota", 3},
      {"&3) Por Proveedor", "Selecciona Proveedor", start + " del proveedor Gasolinera del Norte", 2},
      {"&4) Por Informe", "Selecciona Informe", start + " ordenado por viaje", 1},
      {"&5) Por Tipo de Combustible", "Selecciona Tipo de Combustible", start + " del tipo de combustible Diesel", 2},
      {"&6) Por Tractor", "Selecciona Tractor", start + " de Tractor T-202", 1},
      {"&7) Por Chofer", "Selecciona Chofer", start + " de Chofer Juan Pérez", 1}};
  const std::vector<Case> workshop = {
      {"&3) Por Proveedor", "Selecciona Proveedor", start + " del proveedor Gasolinera del Norte", 2},
      {"&4) Por Tipo de Combustible", "Selecciona Tipo de Combustible", start + " del tipo de combustible Diesel", 2},
      {"&5) Por Tractor", "Selecciona Tractor", start + " de Tractor T-202", 1},
      {"&6) Por Chofer", "Selecciona Chofer", start + " de Chofer Juan Pérez", 1}};
  for (const bool waybillMode : {true, false}) {
    SCOPED_TRACE(waybillMode ? "waybill mode" : "workshop mode");
    GLO.SIS[3] = waybillMode ? 1 : 0;
    Open();
    EXPECT_EQ(State("&4) Por Informe").hidden, !waybillMode);
    EXPECT_EQ(ColumnShown(7), waybillMode);
    EXPECT_EQ(ColumnShown(8), waybillMode);
    for (const Case& c : waybillMode ? waybill : workshop) {
      SCOPED_TRACE(c.tab);
      KVL_OK(server->PickTab(kList, c.tab));
      ASSERT_TRUE(server->Settle());
      if (*c.button) {
        KVL_OK(server->Press(kList, c.button));
        ASSERT_TRUE(server->Settle());
      }
      KVL_OK(server->Press(kList, "&Reporte"));
      ASSERT_TRUE(server->Settle());
      EXPECT_EQ(report.Title(), c.title);
      EXPECT_EQ(static_cast<int>(report.Printed(0).size()), c.rows);
      EXPECT_EQ(server->RowCount(kList, "?Browse:1"), c.rows) << "the tab's row kept after printing";
    }
    Close();
  }
}

// The column layer holds ten fields of the rows besides the columns: the
// user's filter names them (the trip's number, the unit's and the fuel
// type's ids, the supplier's number), and "Ordenar por" offers them after
// the columns, only the note's own fuel type sorting (joined ones cannot).
TEST_F(FuelNotesListTest, TheLayerFiltersAndSortsByTheRowFieldsThatAreNoColumns) {
  StoreThreeNotes();
  Open();
  const auto menu = [&](const std::string& item, const std::string& sub = "") {
    KVL_OK(server->Key(kList, ui::key::Alt('M'), "?Browse:1"));
    KVL_OK(server->AnswerPopup(item));
    if (!sub.empty()) KVL_OK(server->AnswerPopup(sub));
  };
  const struct {
    const char* filter;
    std::vector<std::string> folios;
  } cases[] = {{"TVIA:KVL03912 = 43", {"2"}},
               {"UNI:KVL03211 = 1", {"1", "3"}},
               {"TCOM:KVL03821 = 1 AND PRO:KVL00401 = 5", {"1", "3"}},
               {"CVIA:KVL03944 = 2", {"2"}},
               {"TVIA:KVL03911 = 'mty'", {"1", "2"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    menu("Filtro", "Define Filtro Usuario");
    KVL_OK(server->Type("Filtro del Usuario", "Filtro:", c.filter));
    KVL_OK(server->Press("Filtro del Usuario", "&Acepta"));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Column(kList, 3), c.folios);
  }
  menu("Filtro", "Filtro Nulo");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 3).size(), 3u);
  menu("Ordenar por");
  ASSERT_TRUE(server->WaitDialog());
  const std::vector<std::string> items = server->PopupItems();
  const std::vector<std::string> rowFields = {
      "Tipo de Combustible", "~Liquidación",   "~Identificador", "~Identificador", "~Identificador",
      "~Identificador",      "~Identificador", "~Consecutivo",   "~Identificador", "~Identificador"};
  ASSERT_GE(items.size(), rowFields.size());
  EXPECT_EQ(std::vector<std::string>(items.end() - static_cast<std::ptrdiff_t>(rowFields.size()), items.end()),
            rowFields);
  KVL_OK(server->AnswerPopup(""));
  ASSERT_TRUE(server->Settle());
  Close();
}

// "&Reporte»" of the right-click menu prints as the button does.
TEST_F(FuelNotesListTest, TheRightClickMenuReportsAsTheButton) {
  ProcedureDouble report("ReporteKVL03940");
  StoreThreeNotes();
  Open();
  KVL_OK(server->Key(kList, ui::key::MouseRight, "?Browse:1"));
  ASSERT_TRUE(server->WaitDialog());
  const std::vector<std::string> items = server->PopupItems();
  EXPECT_NE(std::find(items.begin(), items.end(), "&Reporte»"), items.end());
  KVL_OK(server->AnswerPopup("&Reporte»"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Title(), "Reporte de Notas de Combustible Ordenado por fecha de operación");
  EXPECT_EQ(report.Printed(0).size(), 3u);
  Close();
}

// A note with a trip and one without, as listed and in the print queue:
// the office in four characters and the series without its blanks, each
// before a number in six positions, blank when 0; names cut to their fields.
TEST_F(FuelNotesListTest, ThePrintQueueRows) {
  ProcedureDouble report("ReporteKVL03940");
  StoreDriver(3, "Nombre de un operador mucho más largo que treinta");
  StoreFuelType(3, "Diesel de ultra bajo azufre UBA");
  StoreNote({.fuelType = 3, .litres = "1234.567", .price = "21.12345", .total = "26079.42", .yield = "1.2345",
             .series = "MTY", .folio = 42, .date = 80001});
  StoreNote({.office = "", .trip = 0, .series = "", .folio = 0, .date = 80002, .driver = 3});
  Open();
  // The note without trip shows an empty "Informe" group and route.
  for (int column : {7, 8, 18}) {
    EXPECT_NE(Cell(kList, 1, column), "") << column;
    EXPECT_EQ(Cell(kList, 2, column), "") << column;
  }
  EXPECT_EQ(Cell(kList, 1, 10), "1,234.567");
  EXPECT_EQ(Cell(kList, 1, 12), "26,079.42");
  KVL_OK(server->Press(kList, "&Reporte"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(report.Printed(0), (std::vector<std::string>{"MTY     42", "          "}));                   // QVIAJE
  EXPECT_EQ(report.Printed(1), (std::vector<std::string>{"Juan Pérez", "Nombre de un operador mucho má"}));  // OPERADOR
  EXPECT_EQ(report.Printed(2), (std::vector<std::string>{"T-101", "T-101"}));                            // QUNIDAD
  EXPECT_EQ(report.Printed(4), (std::vector<std::string>{"Diesel de ultra bajo", "Diesel"}));            // QCONCEPTO
  EXPECT_EQ(report.Printed(5), (std::vector<std::string>{"MTY    42", "      "}));                       // QREFER
  EXPECT_EQ(report.Printed(6), (std::vector<std::string>{"26079.42", "2050.00"}));                       // QIMPORTE
  EXPECT_EQ(report.Printed(7), (std::vector<std::string>{"1234.567", "100.000"}));                       // QLITROS
  EXPECT_EQ(report.Printed(8), (std::vector<std::string>{"21.12345", "20.50000"}));                      // QPRECIO
  EXPECT_EQ(report.Printed(9), (std::vector<std::string>{"1.2345", "2.5000"}));                          // QRENDIMIENTO
  Close();
}

// 250 notes over several pages: every page foot shows the notes and the
// amount printed so far, never restarting; the last the whole report's.
TEST_F(FuelNotesListTest, EveryPageFootShowsTheCountAndAmountSoFar) {
  GLO.NOMBRES[1] = "Tractor";
  GLO.NOMBRES[3] = "Chofer";
  constexpr int kNotes = 250;
  for (ULONG i = 1; i <= kNotes; ++i) StoreNote({.total = "1.50", .folio = i, .date = 80000 + i});
  Open();
  const std::vector<std::string> all = PrintReport(kList);
  for (const char* caption :
       {"Viaje", "Chofer", "Tractor", "F.Oper.", "T.Combustible", "Referencia", "Rendimiento", "Litros", "Precio", "Importe"})
    EXPECT_EQ(std::count(all.begin(), all.end(), caption), std::count(all.begin(), all.end(), "NOTAS:")) << caption;
  report::Pages pages;
  {
    std::lock_guard l(printed.lock);
    ASSERT_FALSE(printed.jobs.empty());
    pages = printed.jobs.back();
  }
  ASSERT_GT(pages.size(), 2u);
  int soFar = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    std::vector<std::string> texts;
    for (const std::string& t : pages[p].Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
    const auto has = [&texts](const std::string& t) { return std::count(texts.begin(), texts.end(), t); };
    soFar += static_cast<int>(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("A "); }));
    EXPECT_EQ(has("NOTAS:"), 1);
    EXPECT_EQ(has("IMPORTE TOTAL:"), 1);
    EXPECT_EQ(has(std::to_string(soFar)), 1);
    const int cents = soFar * 150;
    const std::string amount = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100);
    EXPECT_EQ(has(amount), 1) << amount;
  }
  EXPECT_EQ(soFar, kNotes);
  Close();
}

// A saved query over the note's fields limits the list; deleting the query
// in force shows every note again.
TEST_F(FuelNotesListTest, SavedQueriesLimitTheList) {
  StoreNote({.folio = 1});
  StoreNote({.folio = 2, .settlement = 7});
  StoreNote({.folio = 3});
  Open();
  const std::string wizard = "Asistente de Consultas";
  KVL_OK(server->PickEntry(kList, "Querys:", "Crear Query..."));
  ASSERT_TRUE(server->WaitWindow(wizard));
  KVL_OK(server->PickEntry(wizard, "Campo:", "Folio de la Liquidación"));
  KVL_OK(server->PickEntry(wizard, "Condición:", "Es Igual a"));
  KVL_OK(server->Type(wizard, "Valor:", "0"));
  KVL_OK(server->Choose(wizard, "Y"));
  KVL_OK(server->Press(wizard, "Agregar Condición"));
  KVL_OK(server->Type(wizard, "Descripción:", "Sin liquidar"));
  KVL_OK(server->Press(wizard, "Guardar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 3), (std::vector<std::string>{"1", "3"}));
  EXPECT_FALSE(State("?QueryDelete").disabled);
  KVL_OK(server->Press(kList, "?QueryDelete"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Column(kList, 3), (std::vector<std::string>{"1", "2", "3"}));
  Close();
}

}  // namespace
}  // namespace kvl::test
