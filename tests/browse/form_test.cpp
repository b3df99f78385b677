// The catalog list and its standard form: reserved insert and cancel, field
// checks on accept, the history key, the busy row, view mode.
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"
#include "tests/browse/browse_procedures.h"

namespace kvl::browse_schema::form_test {
namespace {

// Drives the list and its form through the test server the way a user would, by pressing buttons,
// typing and sending keys, then compares what the windows show with what storage holds. The list
// runs on a thread that ui::START begins, while the test thread looks at the same records through
// its own table. Each test therefore waits for a window, a dialog or a settled server before it
// checks an outcome. The fixture seeds ids 1 and 2, so an insert reserves id 3, and many checks
// rest on that number.
const std::string kList = "Tipos";

class FormTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    table = std::make_unique<storage::Table>(desc::BRW00400, &rec);
    ASSERT_TRUE(table->open());
    // Both rows get 10 days, which differs from the 30 the form primes, so a reserved record can't
    // be mistaken for a seeded one.
    for (auto [id, d] : {std::pair{1u, "UNO"}, std::pair{2u, "DOS"}}) {
      rec.BRW00401 = id;
      rec.BRW00402 = d;
      rec.BRW00403 = 10;
      ASSERT_TRUE(table->add());
    }
  }
  void TearDown() override {
    BrowseTest::TearDown();
    table.reset();
  }
  // The stored description of id, or "-" when there is no such record.
  std::string Stored(unsigned id) {
    // The lookup goes through rec, so a call overwrites its key and, when the record is found, its
    // other fields. A test that needs rec on a certain record must fetch it again afterwards. Id 1
    // as seeded gives "UNO/10"; a blank description with 30 days gives "/30".
    rec.BRW00401 = id;
    return table->get(BRW00400::PKID) ? std::string(text::Clip(rec.BRW00402.View())) + "/" +
                                            std::to_string(rec.BRW00403)
                                      : "-";
  }
  void OpenList() {
    // The list runs on the new thread, so the wait is needed before any event is sent to its
    // window.
    ui::START([] { BrowseTipos(); });
    ASSERT_TRUE(server->WaitWindow(kList));
  }
  // The table is built over the address of rec, so rec is declared first and outlives it.
  BRW00400 rec;
  std::unique_ptr<storage::Table> table;
};

TEST_F(FormTest, InsertReservesTheIdAndCancelFreesIt) {
  OpenList();
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Tipo"));
  EXPECT_EQ(table->records(), 3);  // the reserved record
  EXPECT_EQ(Stored(3), "/30");     // primed, numbered
  KVL_OK(server->Type("Agrega Tipo", "Descripción:", "TRES"));
  KVL_OK(server->Press("Agrega Tipo", "&Cancela"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "Se perderán los cambios!");
  EXPECT_EQ(server->PendingMessage()->text, "¿Esta seguro de cancelar?");
  KVL_OK(server->Answer(ui::button::No));
  EXPECT_TRUE(server->IsOpen("Agrega Tipo"));  // no keeps it open
  KVL_OK(server->Press("Agrega Tipo", "&Cancela"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Agrega Tipo"));
  // Back to two records: cancelling deletes the reserved record from storage rather than leaving
  // it blank.
  EXPECT_EQ(table->records(), 2);
  EXPECT_EQ(Stored(3), "-");
  EXPECT_EQ(server->RowCount(kList, ""), 2);

  // The same id is reserved again, and saved.
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Tipo"));
  EXPECT_EQ(Stored(3), "/30");
  KVL_OK(server->Type("Agrega Tipo", "Descripción:", "TRES"));
  KVL_OK(server->Type("Agrega Tipo", "Días:", "15"));
  KVL_OK(server->Press("Agrega Tipo", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Agrega Tipo"));
  EXPECT_EQ(Stored(3), "TRES/15");
  EXPECT_EQ(server->RowCount(kList, ""), 3);
  EXPECT_EQ(server->State(kList, "?Lista")->selected, 3);  // on the new row
}

TEST_F(FormTest, AcceptedFieldIsCheckedAndHistoryKeyBringsTheLastSaved) {
  OpenList();
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Tipo"));
  KVL_OK(server->Type("Agrega Tipo", "Descripción:", "TRES"));
  KVL_OK(server->Type("Agrega Tipo", "Días:", "150"));
  // Out of range: no box, the focus stays on the field, OK does not save.
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_TRUE(server->HasFocus("Agrega Tipo", "Días:"));
  KVL_OK(server->Press("Agrega Tipo", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen("Agrega Tipo"));
  // "TRES" was already typed, yet the record still has its primed values: one refused field keeps
  // the whole form from being saved.
  EXPECT_EQ(Stored(3), "/30");
  KVL_OK(server->Type("Agrega Tipo", "Días:", "99"));  // the limit itself is accepted
  KVL_OK(server->Press("Agrega Tipo", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(3), "TRES/99");

  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Tipo"));
  // A new insert starts from the primed 30, not from the 99 just saved; earlier values come only
  // on request.
  EXPECT_EQ(text::TrimLeft(server->Text("Agrega Tipo", "Días:").text), "30");
  // Ctrl+H acts on one field at a time: the days turn to 99 while the description stays empty
  // until it gets the key itself.
  KVL_OK(server->Key("Agrega Tipo", ui::key::CtrlH, "Días:"));
  EXPECT_EQ(text::TrimLeft(server->Text("Agrega Tipo", "Días:").text), "99");
  EXPECT_EQ(text::Clip(server->Text("Agrega Tipo", "Descripción:").text), "");
  KVL_OK(server->Key("Agrega Tipo", ui::key::CtrlH, "Descripción:"));
  EXPECT_EQ(text::Clip(server->Text("Agrega Tipo", "Descripción:").text), "TRES");
}

// The menu starts a form's list on a thread of its own each time: what the
// form saved under one start is there for Ctrl+H under the next.
TEST_F(FormTest, TheHistoryKeyBringsWhatTheFormSavedUnderAnEarlierStart) {
  OpenList();
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Tipo"));
  KVL_OK(server->Type("Agrega Tipo", "Descripción:", "CUATRO"));
  KVL_OK(server->Type("Agrega Tipo", "Días:", "45"));
  KVL_OK(server->Press("Agrega Tipo", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(3), "CUATRO/45");
  KVL_OK(server->Press(kList, "&Cierra"));
  // The first list's thread must be over before the list is opened again, so that the second start
  // really is a separate one.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));

  OpenList();
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow("Agrega Tipo"));
  KVL_OK(server->Key("Agrega Tipo", ui::key::CtrlH, "Días:"));
  EXPECT_EQ(text::TrimLeft(server->Text("Agrega Tipo", "Días:").text), "45");
  KVL_OK(server->Key("Agrega Tipo", ui::key::CtrlH, "Descripción:"));
  EXPECT_EQ(text::Clip(server->Text("Agrega Tipo", "Descripción:").text), "CUATRO");
}

TEST_F(FormTest, ChangeOfARowAnotherThreadHoldsShowsTheBusyMessage) {
  OpenList();
  // The record is fetched first so that the hold falls on id 1, the row the list is about to
  // change. The hold belongs to the test thread and the form runs on the list's thread, so the two
  // collide.
  rec.BRW00401 = 1;
  ASSERT_TRUE(table->get(BRW00400::PKID));
  ASSERT_TRUE(table->hold(0));
  KVL_OK(server->PickRow(kList, "", 1));
  // The clock starts before the button is pressed. At least 2.9 seconds must pass before the box
  // shows, which proves that the form waits for the row instead of giving up at once.
  const auto start = std::chrono::steady_clock::now();
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
  EXPECT_EQ(server->PendingMessage()->text, "El Registro está ocupado por otro usuario ...");
  EXPECT_EQ(server->PendingMessage()->caption, "A V I S O");
  EXPECT_EQ(server->PendingMessage()->icon, ui::MessageIcon::Exclamation);
  KVL_OK(server->Answer(ui::button::Ok));
  EXPECT_FALSE(server->IsOpen("Modifica Tipo"));
  table->release();
  // Free again: the form opens on the row.
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Tipo"));
  EXPECT_EQ(text::Clip(server->Text("Modifica Tipo", "Descripción:").text), "UNO");
  KVL_OK(server->Type("Modifica Tipo", "Descripción:", "UNO BIS"));
  KVL_OK(server->Press("Modifica Tipo", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Stored(1), "UNO BIS/10");
  // The list's own cell is checked as well as storage, so the row must be refreshed once the form
  // closes.
  EXPECT_EQ(text::Clip(server->Cell(kList, "", 1, 2).text), "UNO BIS");
}

// Typed or pasted text the storage cannot take: accepting the entry shows a
// box naming the entry's prompt and keeps the focus there; OK refuses the
// same; the stored record keeps its text until the entry holds good text.
TEST_F(FormTest, TextThatCannotBeStoredIsRefusedByTheEntrysCaption) {
  using namespace std::string_literals;
  OpenList();
  KVL_OK(server->PickRow(kList, "", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Tipo"));
  struct Case {
    std::string typed;
    const char* what;
  };
  // The s suffix keeps the whole literal, since a plain char pointer would end at the null and
  // type just "UNO". Positions count from 1: the null follows three letters, so it is at 4; the
  // \xC3 follows "UNO" and a space, so it is at 5. That byte opens a two-byte UTF-8 sequence that
  // never ends, and \xED\xA0\x80 encodes a surrogate, which UTF-8 doesn't allow.
  const Case cases[] = {{"UNO\0BIS"s, "un carácter nulo en la posición 4"},
                        {"UNO \xC3"s, "un carácter no válido en la posición 5"},
                        {"\xED\xA0\x80UNO"s, "un carácter no válido en la posición 1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The box quotes the prompt without its closing colon.
    const std::string box = std::string("El campo \"Descripción\" contiene ") + c.what + ". Corríjalo para continuar.";
    KVL_OK(server->Type("Modifica Tipo", "Descripción:", c.typed));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, "Texto no válido");
    EXPECT_EQ(server->PendingMessage()->text, box);
    KVL_OK(server->Answer(ui::button::Ok));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->HasFocus("Modifica Tipo", "Descripción:"));
    // The form stays open after each refusal, so the next case types over the same entry.
    KVL_OK(server->Press("Modifica Tipo", "&Acepta"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->text, box);
    KVL_OK(server->Answer(ui::button::Ok));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen("Modifica Tipo"));
    EXPECT_EQ(Stored(1), "UNO/10");
  }
  KVL_OK(server->Type("Modifica Tipo", "Descripción:", "UNO BIS"));
  KVL_OK(server->Press("Modifica Tipo", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Modifica Tipo"));
  EXPECT_EQ(Stored(1), "UNO BIS/10");
}

TEST_F(FormTest, ViewModeIsReadOnlyAndAnswersCancelled) {
  // The started thread writes this and the test thread reads it, hence the atomic. Being static,
  // it stays valid even if a failed ASSERT leaves the test while that thread runs.
  static std::atomic<int> response{-1};
  ui::START([] {
    // The form is called without its list here, so the thread itself opens the file and fetches
    // record 2 before the call.
    Relate::BRW00400->Open();
    TIP.BRW00401 = 2;
    Access::BRW00400->Fetch(BRW00400::PKID);
    response = CallWithRequest(Request::View, UpdateTipo);
    Relate::BRW00400->Close();
  });
  ASSERT_TRUE(server->WaitWindow("View Record"));
  EXPECT_EQ(text::Clip(server->Text("View Record", "Descripción:").text), "DOS");
  EXPECT_TRUE(server->State("View Record", "Descripción:")->readOnly);
  EXPECT_TRUE(server->State("View Record", "Días:")->readOnly);
  KVL_OK(server->Press("View Record", "&Acepta"));
  // The response is read only once the thread has ended, when it has surely been stored. Even
  // "&Acepta" answers Cancelled in view mode, as nothing was changed.
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Stored(2), "DOS/10");
}

TEST_F(FormTest, DeleteFromTheListAsksOnceAndRemovesTheRow) {
  OpenList();
  KVL_OK(server->PickRow(kList, "", 2));
  KVL_OK(server->Key(kList, ui::key::Delete, "?Lista"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "Confirmar Eliminación");
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(server->Settle());
  // No second box follows the first Yes, so the list and the form don't both ask.
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Stored(2), "-");
  EXPECT_EQ(server->RowCount(kList, ""), 1);
}

TEST_F(FormTest, NextFromTheFormSavesAndOpensOnTheFollowingRow) {
  OpenList();
  KVL_OK(server->PickRow(kList, "", 1));
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow("Modifica Tipo"));
  KVL_OK(server->Type("Modifica Tipo", "Descripción:", "PRIMERO"));
  KVL_OK(server->Press("Modifica Tipo", "&Siguiente"));
  ASSERT_TRUE(server->WaitWindow("Modifica Tipo"));
  // The form shows row 2 under the same title, so the description is what tells that it moved on.
  EXPECT_EQ(text::Clip(server->Text("Modifica Tipo", "Descripción:").text), "DOS");
  EXPECT_EQ(Stored(1), "PRIMERO/10");
  KVL_OK(server->Press("Modifica Tipo", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->IsOpen("Modifica Tipo"));
  // The selection follows the form to the last row it showed, not the row it was first opened on.
  EXPECT_EQ(server->State(kList, "?Lista")->selected, 2);
  EXPECT_EQ(text::Clip(server->Cell(kList, "", 1, 2).text), "PRIMERO");
}

TEST_F(FormTest, ListOpenedForViewingOffersNoChanges) {
  // OpenList sets no request, so the test starts the list itself and sets View on the same thread
  // just before the call.
  ui::START([] {
    GLOBALREQUEST = Request::View;
    BrowseTipos();
  });
  ASSERT_TRUE(server->WaitWindow(kList));
  for (const char* b : {"&Agrega", "&Modifica", "&Elimina"}) EXPECT_TRUE(server->State(kList, b)->disabled) << b;
  // Disabled buttons alone don't prove that the keys are refused, so Insert and Delete are sent to
  // the list too.
  KVL_OK(server->Key(kList, ui::key::Insert, "?Lista"));
  KVL_OK(server->Key(kList, ui::key::Delete, "?Lista"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->Titles(), std::vector<std::string>{kList});
  EXPECT_FALSE(server->PendingMessage());
  // An insert would have reserved a third record as soon as its form opened, so a count of two
  // shows that none was begun.
  EXPECT_EQ(table->records(), 2);
}

}  // namespace
}  // namespace kvl::browse_schema
