// The receivables' pickers as a caller's window opens them (request 4 on a
// thread of its own): the movement-type picker with its colours, narrowing
// and report, and the collaborator picker; what a choice and a close answer.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "receivables/lists/lists.h"
#include "runtime/report/output.h"
#include "runtime/ui/registry.h"
#include "support/catalog_fixture.h"
#include "support/keeping_pdf.h"
#include "tables/collaborators.h"
#include "tables/receivables.h"

namespace kvl::test::pickers_test {
namespace {

// The server finds a window by its exact title and a control by its text or name, so a caption
// changed in a picker must be changed here too.
constexpr const char* kTypes = "Tipos de Movimientos";
constexpr const char* kCollaborators = "Selecciona KVL01600";
constexpr const char* kList = "?Browse:1";

// Each window test stores its rows, opens a picker on a thread of its own and drives it from the
// test thread through the server. Cells, colours and button states are read while the window is
// open. The choice and the answer exist only once the picker has returned, so tests wait on picker
// before reading them.
class PickersTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // An ASSERT that fails in SetUp keeps the test body from running, and the label says which
    // table did not open.
    for (AccessRef t : {Access::KVL01700, Access::KVL01600}) ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
  }

  static void StoreType(ULONG id, const char* name, const char* nature, BYTE parent) {
    Store(Access::KVL01700, [&] {
      TMCAR.KVL01701 = id;
      TMCAR.KVL01702 = name;
      TMCAR.KVL01703 = nature;
      // This switch decides the row's colour in the picker: 1 gives purple, 0 dark blue.
      TMCAR.KVL01704 = parent;
      TMCAR.KVL01711 = 1;
      // Shown in column 12, which is hidden; the first test reads it back as "500" to prove that
      // hidden columns are filled too.
      TMCAR.KVL01712 = 500;
    });
  }
  static void StoreCollaborator(ULONG id, const char* name, ULONG type, const char* initials, BYTE supervisor) {
    Store(Access::KVL01600, [&] {
      COL.KVL01601 = id;
      COL.KVL01602 = name;
      COL.KVL01603 = type;
      COL.KVL01604 = initials;
      // Initials "ZCA" give "/fotos/ZCA.jpg", the text the collaborators test expects in column 5.
      COL.KVL01605 = std::string("/fotos/") + initials + ".jpg";
      // A text easy to recognise: the collaborators test searches the cells for "argon2" to prove
      // that this field never reaches the list.
      COL.KVL01607 = "$argon2id$secreto";
      COL.KVL01608 = supervisor;
    });
  }

  // The movement-type picker over a caller holding type `held` in the
  // KVL01700 buffer: the id chosen in KVL01710, and whether the caller's
  // buffer still holds its type afterwards.
  void OpenTypes(ULONG held) {
    // held is captured by value because OpenTypes returns while the picker is still open, when a
    // reference to its parameter would dangle.
    ui::START([this, held] {
      // The caller's row is set on the picker's own thread, since each thread has its own record
      // buffers; set from the test thread, it would not be the buffer the picker sees.
      TMCAR.KVL01701 = held;
      TMCAR.KVL01702 = "Del llamador";
      GLOBALREQUEST = Request::Select;
      BrowseKVL01710();
      callerKept = TMCAR.KVL01701 == held && TMCAR.KVL01702.Clip() == "Del llamador";
      // The choice is read from ATMCAR, the second buffer, because TMCAR must still hold the
      // caller's row.
      picker.chosen = static_cast<long>(ATMCAR.KVL01701);
      // Stored last, so that whoever waits for the answer finds callerKept and chosen already set.
      picker.response = GLOBALRESPONSE;
    });
    ASSERT_TRUE(server->WaitWindow(kTypes));
    ASSERT_TRUE(server->Settle());
  }
  void OpenCollaborators() {
    // This picker has no second buffer: the choice is read from COL, the record of the file it
    // lists.
    picker.Start(BrowseKVL01600, [] { return static_cast<long>(COL.KVL01601); });
    ASSERT_TRUE(server->WaitWindow(kCollaborators));
    ASSERT_TRUE(server->Settle());
  }

  // The main list's column captions and widths, hidden columns included.
  std::vector<ui::Column> Columns(const std::string& title) {
    // Stays empty when the window or its list is not found, so the comparison of captions in the
    // calling test fails instead of passing unnoticed.
    std::vector<ui::Column> columns;
    if (const auto model = server->Snapshot(title))
      ui::ForEachControl(*model, [&](const ui::Control& k) {
        if (k.kind == ui::ControlKind::List && k.name == kList) columns = k.columns;
        return true;
      });
    return columns;
  }
  std::vector<std::string> Headers(const std::string& title) {
    std::vector<std::string> headers;
    for (const ui::Column& c : Columns(title)) headers.push_back(c.header);
    return headers;
  }
  void OnTab(const std::string& title, const std::string& tab) {
    KVL_OK(server->PickTab(title, tab));
    ASSERT_TRUE(server->Settle());
  }
  // False both for a hidden button and for one the window does not have. A disabled button still
  // counts as shown, so that state is checked apart, through disabled.
  bool Shows(const std::string& title, const std::string& button) {
    const auto s = server->State(title, button);
    return s && !s->hidden;
  }

  PickerRun picker;
  // Written on the picker's thread and read on the test's, hence atomic.
  std::atomic<bool> callerKept{false};
};

// The types are stored as 2, 1, 12, so the order shown cannot be the order of storing. The 12 also
// tells numeric order from text order, which would put it before 2.
TEST_F(PickersTest, MovementTypesShowNumberNameAndNatureWithTheSwitchesUnseen) {
  StoreType(2, "Abono", "Crédito", 0);
  StoreType(1, "Factura", "Cargo", 1);
  StoreType(12, "Nota de cargo", "Cargo", 0);
  OpenTypes(1);
  const std::vector<ui::Column> columns = Columns(kTypes);
  ASSERT_EQ(Headers(kTypes),
            (std::vector<std::string>{"Iden.", "Descripción", "Tipo de Movimiento", "¿ Es Padre ?", "¿Contiene I.V.A?",
                                      "¿Es Crédito Monetario?", "¿Afecta Estadisticas de Ventas?",
                                      "¿Afecta Est. Costo de Vtas. Net.?", "¿Controla IVA?", "¿Concepto en Dolares?",
                                      "¿Desea Folio Consecutivo?", "Ultimo Folio Consecutivo",
                                      "¿ Aplica Retención ?"}));
  // The index counts from zero: columns 0 to 2 must have a width and columns 3 to 12 must have
  // none. The ASSERT on the captions comes first, as with no columns this loop would check
  // nothing.
  for (std::size_t i = 0; i < columns.size(); ++i)
    EXPECT_EQ(columns[i].width == 0, i >= 3) << columns[i].header;
  // The hidden columns carry the row's own values.
  EXPECT_EQ(Cell(kTypes, 1, 12), "500");
  // Only picked and printed here.
  EXPECT_TRUE(Shows(kTypes, "&Selecciona"));
  EXPECT_TRUE(Shows(kTypes, "&Reporte"));
  for (const char* absent : {"&Agrega", "&Modifica", "&Elimina"}) EXPECT_FALSE(Shows(kTypes, absent)) << absent;

  const struct {
    const char* tab;
    std::vector<std::string> names;
  } tabs[] = {{"&1) Por Identificador", {"Factura", "Abono", "Nota de cargo"}},
              {"&2) Por Descripción", {"Abono", "Factura", "Nota de cargo"}}};
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    // Both tabs are walked in one window, so the colours are checked again after the rows have
    // been reordered.
    OnTab(kTypes, t.tab);
    EXPECT_EQ(Column(kTypes, 2), t.names);
    // Parent types in purple, the others in dark blue, by each row's own switch.
    for (int row = 1; row <= 3; ++row) {
      const auto r = server->Row(kTypes, kList, row);
      ASSERT_TRUE(r);
      // Factura is the only row stored with the parent switch on, so its name is enough to tell
      // which colour the row should have.
      const ui::Colour expected = Cell(kTypes, row, 2) == "Factura" ? ui::Rgb(128, 0, 128) : ui::Rgb(0, 0, 160);
      for (const ui::Cell& c : r->cells) EXPECT_EQ(c.textColour, expected) << row;
    }
  }
  CloseList(kTypes, "&Cierra");
}

// A choice (button, double click) answers 1 with the type in KVL01710 and
// the caller's KVL01700 buffer as it was; a close answers 2.
TEST_F(PickersTest, AChosenTypeIsLeftInTheSecondBufferAndACloseAnswersCancelled) {
  StoreType(1, "Factura", "Cargo", 1);
  StoreType(2, "Abono", "Crédito", 0);
  StoreType(3, "Nota de crédito", "Crédito", 0);
  const struct {
    const char* how;
    // -1 marks a close: no id is compared then, only the answer and the caller's buffer.
    long chosen;
    int response;
  } cases[] = {{"&Selecciona", 3, Response::Completed},
               {"double click", 3, Response::Completed},
               {"&Cierra", -1, Response::Cancelled}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // One picker object serves all the cases; without the reset, the answer of the case before
    // would still be there when this one is waited for.
    picker.response = -1;
    OpenTypes(1);
    OnTab(kTypes, "&2) Por Descripción");
    // Capitals from the middle of the name: "DE CR" must find "Nota de crédito", so the narrowing
    // ignores case and does not match only from the start.
    KVL_OK(server->Type(kTypes, "Descripción:", "DE CR"));
    ASSERT_TRUE(server->Settle());
    ASSERT_EQ(Column(kTypes, 2), (std::vector<std::string>{"Nota de crédito"}));
    if (std::string(c.how) == "double click") {
      KVL_OK(server->ActivateRow(kTypes, kList, 1));
    } else {
      // A row is picked before "&Cierra" as well, so the cancelled answer comes from the button
      // and not from having nothing selected.
      KVL_OK(server->PickRow(kTypes, kList, 1));
      KVL_OK(server->Press(kTypes, c.how));
    }
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, c.response);
    if (c.chosen > 0) {
      EXPECT_EQ(picker.chosen, c.chosen);
    }
    // The caller holds type 1 while the list stands on type 3, so a picker that left its own row
    // in TMCAR would be noticed.
    EXPECT_TRUE(callerKept);
    // The answer is set before the thread has ended. Waiting here keeps the old picker from
    // overlapping the next case, which opens a window of the same title.
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

// The report prints the rows the list shows, in its order and narrowing,
// under the title of the tab.
TEST_F(PickersTest, TheReportPrintsTheTypesShownUnderTheTabsTitle) {
  StoreType(1, "Factura", "Cargo", 1);
  StoreType(2, "Abono", "Crédito", 0);
  StoreType(3, "Nota de cargo", "Cargo", 0);
  OpenTypes(1);
  std::vector<std::string> page = PrintReport(kTypes, "PRELIMINAR");
  EXPECT_TRUE(Has(page, "Transportes Uno"));
  EXPECT_TRUE(Has(page, "Reporte de tipos de movimientos de cuentas por cobrar en orden numérico"));
  for (const char* caption : {"Iden.", "Nombre", "Tipo de Movimiento"}) EXPECT_TRUE(Has(page, caption)) << caption;
  const auto at = [&](const std::string& t) { return std::find(page.begin(), page.end(), t) - page.begin(); };
  // std::find gives the end position for a missing text, which would pass as "printed after" in
  // the comparisons below, so presence is asserted first.
  ASSERT_TRUE(Has(page, "Factura") && Has(page, "Abono") && Has(page, "Nota de cargo"));
  EXPECT_LT(at("Factura"), at("Abono"));
  EXPECT_LT(at("Abono"), at("Nota de cargo"));
  EXPECT_TRUE(Has(page, "Crédito"));

  OnTab(kTypes, "&2) Por Descripción");
  // "ota" occurs only in "Nota de cargo", so the other two types must be missing from the second
  // report.
  KVL_OK(server->Type(kTypes, "Descripción:", "ota"));
  ASSERT_TRUE(server->Settle());
  page = PrintReport(kTypes, "PRELIMINAR");
  EXPECT_TRUE(Has(page, "Reporte de tipos de movimientos de cuentas por cobrar en orden alfabético"));
  EXPECT_TRUE(Has(page, "Nota de cargo"));
  EXPECT_FALSE(Has(page, "Factura"));
  EXPECT_FALSE(Has(page, "Abono"));
  // The list is read again after the report, its narrowing kept.
  EXPECT_EQ(Column(kTypes, 2), (std::vector<std::string>{"Nota de cargo"}));
  CloseList(kTypes, "&Cierra");
}

// Previewed, the report may be written to a PDF file proposed under the
// report's name.
TEST_F(PickersTest, APreviewedReportMayBeWrittenToAPdfFile) {
  StoreType(1, "Factura", "Cargo", 1);
  KeptPdfOutput pdf;
  KeptFile& kept = pdf.kept;
  OpenTypes(1);
  KVL_OK(server->Press(kTypes, "&Reporte"));
  ASSERT_TRUE(server->WaitWindow("PRELIMINAR"));
  KVL_OK(server->Press("PRELIMINAR", "&Yes"));
  ASSERT_TRUE(server->WaitWindow("Destino del Reporte"));
  KVL_OK(server->Press("Destino del Reporte", "PDF"));
  ASSERT_TRUE(server->WaitWindow("Presentación preliminar"));
  // The file dialog is waited for only after the preview has been closed; the PDF is written from
  // there.
  KVL_OK(server->Press("Presentación preliminar", "&Cerrar"));
  ASSERT_TRUE(server->WaitDialog());
  const auto dialog = server->PendingFileDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->file, "ReporteKVL01710.PDF");
  // Given without an extension: the output is expected to add ".PDF" itself.
  const std::string file = folder + "tipos";
  KVL_OK(server->AnswerFile(file));
  ASSERT_TRUE(server->Settle());
  {
    // kept is filled on another thread, so it is read under its lock; the inner block releases the
    // lock before the window is closed.
    std::lock_guard l(kept.lock);
    EXPECT_EQ(kept.file, file + ".PDF");
    EXPECT_EQ(kept.title, "Reporte de tipos de movimientos de cuentas por cobrar en orden numérico");
    EXPECT_TRUE(Has(kept.texts, "Factura"));
  }
  CloseList(kTypes, "&Cierra");
}

TEST_F(PickersTest, NoTypeToPrintLeavesTheReportDisabled) {
  // No type is stored here. The button must still exist, since State has to find it, but be
  // disabled.
  OpenTypes(0);
  const auto report = server->State(kTypes, "&Reporte");
  ASSERT_TRUE(report);
  EXPECT_TRUE(report->disabled);
  CloseList(kTypes, "&Cierra");
}

// Ids, names, types and initials are chosen so that each of the four tabs gives a different order;
// a tab that kept the order of another would fail. By type, for example, 1, 2, 3 gives 012, 003,
// 007.
TEST_F(PickersTest, CollaboratorsByEachTabWithoutTheirPasswords) {
  StoreCollaborator(7, "Ana Ruiz", 3, "BLU", 0);
  StoreCollaborator(3, "Beatriz Luna", 2, "ZCA", 1);  // a supervisor
  StoreCollaborator(12, "Carlos Ávila", 1, "ARU", 0);
  OpenCollaborators();
  EXPECT_EQ(Headers(kCollaborators),
            (std::vector<std::string>{"Identificador del Colaborador", "Nombre del Colaborador", "Tipo de Colaborador",
                                      "Iniciales del Colaborador", "Fotografía del Colaborador", "KVL 01608"}));
  EXPECT_TRUE(Shows(kCollaborators, "&Selecciona"));
  for (const char* absent : {"&Agrega", "&Modifica", "&Elimina", "&Reporte"})
    EXPECT_FALSE(Shows(kCollaborators, absent)) << absent;
  const struct {
    const char* tab;
    std::vector<std::string> ids;
  } tabs[] = {{"&1) Por Clave", {"003", "007", "012"}},
              {"&2) Por Nombre", {"007", "003", "012"}},
              {"&3) Por Tipo de Colaborador", {"012", "003", "007"}},
              {"&4) Por Nombre Corto", {"012", "007", "003"}}};
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    OnTab(kCollaborators, t.tab);
    EXPECT_EQ(Column(kCollaborators, 1), t.ids);
  }
  // The loop ends on the fourth tab, where row 1 is 012. Going back to the first makes row 1
  // collaborator 003, whose cells are compared next.
  OnTab(kCollaborators, "&1) Por Clave");
  EXPECT_EQ((std::vector<std::string>{Cell(kCollaborators, 1, 2), Cell(kCollaborators, 1, 3),
                                      Cell(kCollaborators, 1, 4), Cell(kCollaborators, 1, 5),
                                      Cell(kCollaborators, 1, 6)}),
            (std::vector<std::string>{"Beatriz Luna", "2", "ZCA", "/fotos/ZCA.jpg", "1"}));
  for (int row = 1; row <= 3; ++row) {
    const auto shown = server->Row(kCollaborators, kList, row);
    ASSERT_TRUE(shown);
    for (const ui::Cell& c : shown->cells) EXPECT_EQ(c.text.find("argon2"), std::string::npos) << row;
  }
  CloseList(kCollaborators, "&Cierra");
}

// A choice answers 1 with the collaborator in the KVL01600 buffer, the
// supervisor as any other; a close answers 2.
TEST_F(PickersTest, AChosenCollaboratorIsLeftInItsBufferAndACloseAnswersCancelled) {
  // The order by name (7, 3) is the reverse of the order by id, so taking a row by its place in
  // the id order would answer the wrong collaborator.
  StoreCollaborator(7, "Beatriz Luna", 2, "BLU", 0);
  StoreCollaborator(3, "Carlos Ávila", 1, "ZCA", 1);  // a supervisor
  const struct {
    const char* how;
    int row;
    long chosen;
    int response;
  } cases[] = {{"&Selecciona", 2, 3, Response::Completed},
               {"double click", 1, 7, Response::Completed},
               {"&Cierra", 1, -1, Response::Cancelled}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    picker.response = -1;
    OpenCollaborators();
    OnTab(kCollaborators, "&2) Por Nombre");
    if (std::string(c.how) == "double click") {
      KVL_OK(server->ActivateRow(kCollaborators, kList, c.row));
    } else {
      KVL_OK(server->PickRow(kCollaborators, kList, c.row));
      KVL_OK(server->Press(kCollaborators, c.how));
    }
    ASSERT_TRUE(picker.Wait());
    EXPECT_EQ(picker.response, c.response);
    if (c.chosen > 0) {
      EXPECT_EQ(picker.chosen, c.chosen);
    }
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

// Needs no window or table: it only asks the registry for each name, as a renamed procedure would
// still compile but no longer be found by its text.
TEST(ReceivablePickers, RegisteredUnderTheNamesTheirCallersUse) {
  for (const char* name : {"BrowseKVL01710", "ReporteKVL01710", "BrowseKVL01600"})
    EXPECT_TRUE(ui::FindProcedure(name)) << name;
}

}  // namespace
}  // namespace kvl::test
