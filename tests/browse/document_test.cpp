// The document form: lines edited in the form only, written in one
// transaction on completion; a failing line leaves nothing stored.
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"
#include "tests/browse/browse_procedures.h"

namespace kvl::browse_schema::document_test {
namespace {

const std::string kForm = "Modifica Documento";

class DocumentTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    doc = std::make_unique<storage::Table>(desc::BRW00300, &d);
    lin = std::make_unique<storage::Table>(desc::BRW00310, &l);
    ASSERT_TRUE(doc->open());
    ASSERT_TRUE(lin->open());
    for (unsigned id : {1u, 2u}) {
      d.BRW00301 = id;
      d.BRW00302 = "DOCUMENTO " + std::to_string(id);
      ASSERT_TRUE(doc->add());
    }
    AddLine(1, 1, "A", 1);
    AddLine(1, 2, "B", 2);
    AddLine(1, 3, "C", 3);
    AddLine(2, 1, "OTRO", 9);  // another document's line
  }
  void TearDown() override {
    BrowseTest::TearDown();
    lin.reset();
    doc.reset();
  }
  void AddLine(unsigned docId, unsigned n, const char* text, int qty) {
    l.BRW00311 = docId;
    l.BRW00312 = n;
    l.BRW00313 = text;
    l.BRW00314 = qty;
    ASSERT_TRUE(lin->add());
  }
  // The stored lines of a document: "n:text:qty".
  std::vector<std::string> StoredLines(unsigned docId) {
    std::vector<std::string> out;
    lin->set(&BRW00310::PKLINEA);
    while (lin->next())
      if (l.BRW00311 == docId)
        out.push_back(std::to_string(l.BRW00312) + ":" + std::string(text::Clip(l.BRW00313.View())) + ":" +
                      std::to_string(l.BRW00314));
    return out;
  }
  std::string Header(unsigned id) {
    d.BRW00301 = id;
    return doc->get(BRW00300::PKID) ? std::string(text::Clip(d.BRW00302.View())) : "-";
  }
  void OpenForm() {
    ui::START([] { OpenDocumento(1, Request::Change); });
    ASSERT_TRUE(server->WaitWindow(kForm));
    ASSERT_EQ(server->RowCount(kForm, ""), 3);
  }
  void TypeLine(const std::string& text, const std::string& qty) {
    KVL_OK(server->Type(kForm, "Descripción:", text));
    KVL_OK(server->Type(kForm, "Cantidad:", qty));
  }
  // Two lines added, line 1 changed, line 2 deleted; the table untouched so far.
  void EditLines(const std::string& secondNew) {
    TypeLine("D", "4");
    KVL_OK(server->Press(kForm, "Agregar Línea"));
    TypeLine(secondNew, "5");
    KVL_OK(server->Press(kForm, "Agregar Línea"));
    KVL_OK(server->PickRow(kForm, "", 1));
    EXPECT_EQ(text::Clip(server->Text(kForm, "Descripción:").text), "A");
    TypeLine("A2", "10");
    KVL_OK(server->Press(kForm, "Cambiar Línea"));
    KVL_OK(server->PickRow(kForm, "", 2));
    KVL_OK(server->Press(kForm, "Borrar Línea"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, "CONFIRMACION");
    EXPECT_EQ(server->PendingMessage()->text, "¿ Está seguro que desea eliminar el registro seleccionado ?");
    KVL_OK(server->Answer(ui::button::Yes));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(server->RowCount(kForm, ""), 4);
    EXPECT_EQ(text::Clip(server->Cell(kForm, "", 1, 2).text), "A2");
    KVL_OK(server->Type(kForm, "Documento:", "DOCUMENTO UNO"));
    EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A:1", "2:B:2", "3:C:3"}));
  }
  BRW00300 d;
  BRW00310 l;
  std::unique_ptr<storage::Table> doc, lin;
};

TEST_F(DocumentTest, CompletionWritesEveryChangeInOneGo) {
  OpenForm();
  EditLines("E");
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_TRUE(server->Messages().size() == 1) << server->Messages().back().text;  // the confirmation only
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A2:10", "3:C:3", "4:D:4", "5:E:5"}));
  EXPECT_EQ(StoredLines(2), (std::vector<std::string>{"1:OTRO:9"}));
  EXPECT_EQ(Header(1), "DOCUMENTO UNO");
}

TEST_F(DocumentTest, AFailingSecondInsertLeavesNothingStored) {
  OpenForm();
  EditLines("OTRO");  // the description is unique: the second new line cannot be stored
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "Error de llave duplicada");
  KVL_OK(server->Answer(ui::button::Ok));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kForm));
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A:1", "2:B:2", "3:C:3"}));
  EXPECT_EQ(Header(1), "DOCUMENTO 1");
  // Corrected, the same edits are written.
  KVL_OK(server->PickRow(kForm, "", 4));
  TypeLine("E", "5");
  KVL_OK(server->Press(kForm, "Cambiar Línea"));
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A2:10", "3:C:3", "4:D:4", "5:E:5"}));
  EXPECT_EQ(Header(1), "DOCUMENTO UNO");
}

TEST_F(DocumentTest, CancelledFormStoresNothing) {
  OpenForm();
  EditLines("E");
  KVL_OK(server->Press(kForm, "&Cancela"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "Se perderán los cambios!");
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A:1", "2:B:2", "3:C:3"}));
  EXPECT_EQ(Header(1), "DOCUMENTO 1");
}

TEST_F(DocumentTest, LinesEditedInPlaceWithTheColumnEditors) {
  OpenForm();
  EXPECT_TRUE(server->State(kForm, "?EdDesc")->hidden);
  KVL_OK(server->Key(kForm, ui::key::Insert, "?Lineas"));
  EXPECT_FALSE(server->State(kForm, "?EdDesc")->hidden);
  KVL_OK(server->Type(kForm, "?EdDesc", "F"));
  KVL_OK(server->PickEntry(kForm, "?EdCant", "5"));
  KVL_OK(server->Key(kForm, ui::key::Enter, "?EdCant"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->State(kForm, "?EdDesc")->hidden);
  ASSERT_EQ(server->RowCount(kForm, ""), 4);
  EXPECT_EQ(text::Clip(server->Cell(kForm, "", 4, 2).text), "F");
  // Line 2 changed in place, then Esc on a change of line 3 keeps it.
  KVL_OK(server->PickRow(kForm, "", 2));
  KVL_OK(server->Key(kForm, ui::key::CtrlEnter, "?Lineas"));
  EXPECT_EQ(text::Clip(server->Text(kForm, "?EdDesc").text), "B");
  EXPECT_EQ(server->State(kForm, "?EdCant")->selected, 2);
  KVL_OK(server->Type(kForm, "?EdDesc", "B2"));
  KVL_OK(server->Key(kForm, ui::key::Enter, "?EdDesc"));
  KVL_OK(server->PickRow(kForm, "", 3));
  KVL_OK(server->Key(kForm, ui::key::CtrlEnter, "?Lineas"));
  KVL_OK(server->Type(kForm, "?EdDesc", "NO"));
  KVL_OK(server->Key(kForm, ui::key::Esc, "?EdDesc"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A:1", "2:B:2", "3:C:3"}));
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A:1", "2:B2:2", "3:C:3", "4:F:5"}));
}

// Within a line's edit Tab and Shift+Tab go round its cells and the line
// stays in edit. Enter from any cell, Tab from the last one, Down and Up
// take what was typed into the form and highlight the line they go on to
// (Up: the one above; a line at either end stays highlighted), the keys
// back in the list; nothing is stored until "&Acepta".
TEST_F(DocumentTest, KeysThatTakeALineGoOnToTheNextOrTheOneAbove) {
  OpenForm();
  KVL_OK(server->PickRow(kForm, "", 1));
  KVL_OK(server->Key(kForm, ui::key::CtrlEnter, "?Lineas"));
  KVL_OK(server->Key(kForm, ui::key::Tab, "?EdDesc"));
  EXPECT_TRUE(server->HasFocus(kForm, "?EdCant"));
  KVL_OK(server->Key(kForm, ui::key::Shift(ui::key::Tab), "?EdDesc"));
  EXPECT_TRUE(server->HasFocus(kForm, "?EdCant")) << "Shift+Tab from the first cell goes round to the last";
  EXPECT_FALSE(server->State(kForm, "?EdDesc")->hidden) << "the line stays in edit";
  KVL_OK(server->Key(kForm, ui::key::Esc, "?EdCant"));

  struct Case {
    const char* what;
    int line;  // 0: a new line, the last once taken
    int key;
    const char* from;
    int next;  // the line highlighted then
  };
  const Case cases[] = {
      {"Enter on the first cell", 2, ui::key::Enter, "?EdDesc", 3},
      {"Tab on the last cell", 2, ui::key::Tab, "?EdCant", 3},
      {"Down", 2, ui::key::Down, "?EdDesc", 3},
      {"Up", 2, ui::key::Up, "?EdCant", 1},
      {"Up on the first line", 1, ui::key::Up, "?EdDesc", 1},
      {"Tab on a new line's last cell", 0, ui::key::Tab, "?EdCant", 4},
      {"Down on a new line", 0, ui::key::Down, "?EdDesc", 5},
      {"Down on the last line", 5, ui::key::Down, "?EdDesc", 5},
      {"Up on a new line", 0, ui::key::Up, "?EdDesc", 5},
  };
  int rows = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.line == 0) {
      KVL_OK(server->Key(kForm, ui::key::Insert, "?Lineas"));
      KVL_OK(server->PickEntry(kForm, "?EdCant", "1"));
    } else {
      KVL_OK(server->PickRow(kForm, "", c.line));
      KVL_OK(server->Key(kForm, ui::key::CtrlEnter, "?Lineas"));
    }
    const std::string typed = std::string("K") + std::to_string(c.key % 1000);
    KVL_OK(server->Type(kForm, "?EdDesc", typed));
    KVL_OK(server->Key(kForm, c.key, c.from));
    ASSERT_TRUE(server->Settle());
    if (c.line == 0) ++rows;
    EXPECT_TRUE(server->State(kForm, "?EdDesc")->hidden) << "the line was taken";
    ASSERT_EQ(server->RowCount(kForm, ""), rows);
    EXPECT_EQ(text::Clip(server->Cell(kForm, "", c.line == 0 ? rows : c.line, 2).text), typed);
    EXPECT_EQ(server->State(kForm, "?Lineas")->selected, c.next);
    EXPECT_TRUE(server->HasFocus(kForm, "?Lineas")) << "the keys are back in the list";
    EXPECT_FALSE(server->PendingMessage()) << "the document is not being saved";
  }

  // Line 3's quantity is none of the drop list's: Down is refused and the
  // edit waits on that cell.
  KVL_OK(server->PickRow(kForm, "", 3));
  KVL_OK(server->Key(kForm, ui::key::CtrlEnter, "?Lineas"));
  KVL_OK(server->Key(kForm, ui::key::Down, "?EdDesc"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->State(kForm, "?EdDesc")->hidden) << "refused: still in edit";
  EXPECT_TRUE(server->HasFocus(kForm, "?EdCant"));
  KVL_OK(server->Key(kForm, ui::key::Esc, "?EdCant"));
  EXPECT_TRUE(server->IsOpen(kForm));
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A:1", "2:B:2", "3:C:3"}));
}

TEST_F(DocumentTest, ATransactionThatCannotBeginIsReportedAndNothingIsWritten) {
  DocumentLogoutSeconds = 1;
  OpenForm();
  EditLines("E");
  // Another user is writing and does not finish.
  ASSERT_TRUE(storage::logout(1, {lin.get(), doc.get()}));
  AddLine(2, 2, "AJENA", 1);
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(server->WaitDialog(std::chrono::seconds(10)));
  EXPECT_EQ(server->PendingMessage()->caption, "Error!");
  // "|" breaks the line in a box; the storage's reason stands beside the text.
  const std::string told = server->PendingMessage()->text;
  EXPECT_EQ(told.rfind("Cannot LOGOUT files!\n\n(Error #48)\n\nNo se pudo iniciar la transacción: ", 0), 0u) << told;
  KVL_OK(server->Answer(ui::button::Ok));
  ASSERT_TRUE(storage::commit());
  DocumentLogoutSeconds = 10;
  EXPECT_TRUE(server->IsOpen(kForm));
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A:1", "2:B:2", "3:C:3"}));
  // The other user done, the same edits go through.
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(StoredLines(1), (std::vector<std::string>{"1:A2:10", "3:C:3", "4:D:4", "5:E:5"}));
}

}  // namespace
}  // namespace kvl::browse_schema
