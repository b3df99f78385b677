// A document with two lists of lines: the save as a plain function and
// through its declared form, all or nothing; lines another station changed
// meanwhile refuse it; a routine's own transaction inside it is a savepoint.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/files/document.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"
#include "tests/browse/remision_form.h"

namespace kvl::browse_schema::document_lists_test {
namespace {

using Strings = std::vector<std::string>;
const std::string kForm = "Modifica Remisión";

class DocumentListsTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    for (auto* t : {&rem, &par, &car, &tip}) ASSERT_TRUE(t->open());
    Seed();
    ASSERT_EQ(Relate::BRW00500->Open(), Level::Benign);
    ASSERT_EQ(Relate::BRW00400->Open(), Level::Benign);
  }
  void TearDown() override {
    Relate::BRW00400->Close();
    Relate::BRW00500->Close();
    BrowseTest::TearDown();
  }
  // Documents 1 and 2 with their lines, and two types.
  void Seed() {
    RemisionStep = nullptr;
    ConceptOffered = nullptr;
    ConceptOpening = nullptr;
    AmountLeft = nullptr;
    for (auto* t : {&rem, &par, &car, &tip}) ASSERT_TRUE(t->empty());
    ULONG id = 0;
    for (const char* type : {"CAJA", "TARIMA"}) {
      tr.BRW00401 = ++id;
      tr.BRW00402 = type;
      tr.BRW00403 = 30;
      ASSERT_TRUE(tip.add());
    }
    for (unsigned id : {1u, 2u}) {
      rr.BRW00501 = id;
      rr.BRW00502 = "REMISION " + std::to_string(id);
      ASSERT_TRUE(rem.add());
    }
    AddItem(1, 1, "A", 1, 1);
    AddItem(1, 2, "B", 2, 0);
    AddItem(2, 1, "OTRA", 9, 0);
    AddCharge(1, 1, "FLETE", 10000);
    AddCharge(1, 2, "SEGURO", 2000);
    AddCharge(2, 1, "MANIOBRA", 500);
  }
  void AddItem(unsigned doc, unsigned n, const char* text, int qty, unsigned type) {
    pr = BRW00510{};
    pr.BRW00511 = doc;
    pr.BRW00512 = n;
    pr.BRW00513 = text;
    pr.BRW00514 = qty;
    pr.BRW00515 = type;
    ASSERT_TRUE(par.add());
  }
  void AddCharge(unsigned doc, unsigned n, const char* conceptName, std::int64_t cents) {
    cr = BRW00520{};
    cr.BRW00521 = doc;
    cr.BRW00522 = n;
    cr.BRW00523 = conceptName;
    cr.BRW00524 = Decimal<9, 2>::FromScaled(cents);
    ASSERT_TRUE(car.add());
  }
  // What is stored: "n:description:quantity:type", "n:conceptName:amount".
  Strings Items(unsigned doc) {
    Strings out;
    par.set(&BRW00510::PKPARTIDA);
    while (par.next())
      if (pr.BRW00511 == doc)
        out.push_back(std::to_string(pr.BRW00512) + ":" + std::string(pr.BRW00513.Clip()) + ":" +
                      std::to_string(pr.BRW00514) + ":" + std::to_string(pr.BRW00515));
    return out;
  }
  Strings Charges(unsigned doc) {
    Strings out;
    car.set(&BRW00520::PKCARGO);
    while (car.next())
      if (cr.BRW00521 == doc)
        out.push_back(std::to_string(cr.BRW00522) + ":" + std::string(cr.BRW00523.Clip()) + ":" +
                      cr.BRW00524.ToString());
    return out;
  }
  std::string Header(unsigned id) {
    rr.BRW00501 = id;
    return rem.get(BRW00500::PKID) ? std::string(rr.BRW00502.Clip()) : "-";
  }
  Strings Types() {
    Strings out;
    tip.set(&BRW00400::PKID);
    while (tip.next()) out.emplace_back(tr.BRW00402.Clip());
    return out;
  }
  // Document 1 read into the buffers and its lines loaded.
  std::unique_ptr<Document> LoadFirst() {
    REM.BRW00501 = 1;
    EXPECT_EQ(Access::BRW00500->Fetch(BRW00500::PKID), Level::Benign);
    auto doc = std::make_unique<Document>(Remision());
    EXPECT_TRUE(doc->Load());
    return doc;
  }
  static void AddLines(Document& doc, const char* conceptName) {
    PAR = BRW00510{};
    PAR.BRW00513 = "C";
    PAR.BRW00514 = 3;
    PAR.BRW00515 = 2;
    doc.Add(0, &PAR);
    CAR = BRW00520{};
    CAR.BRW00523 = conceptName;
    CAR.BRW00524 = Decimal<9, 2>::FromScaled(750);
    doc.Add(1, &CAR);
  }
  // The edits of every test: the header renamed, item 1 changed, item "C"
  // added, charge 2 removed, charge `conceptName` added.
  static void Edit(Document& doc, const char* conceptName) {
    REM.BRW00502 = "REMISION UNO";
    doc.Fetch(0, 1);
    PAR.BRW00514 = 10;
    doc.Change(0, 1, &PAR);
    doc.Remove(1, 2);
    AddLines(doc, conceptName);
  }
  void ExpectUntouched() {
    EXPECT_EQ(Header(1), "REMISION 1");
    EXPECT_EQ(Items(1), (Strings{"1:A:1:1", "2:B:2:0"}));
    EXPECT_EQ(Charges(1), (Strings{"1:FLETE:100.00", "2:SEGURO:20.00"}));
    EXPECT_EQ(Header(3), "-");
  }
  // Another station: a thread of its own, with its own connection.
  static void OtherStationChangesItem(unsigned doc, unsigned line) {
    std::thread([=] {
      BRW00510 item;
      storage::Table items(desc::BRW00510, &item);
      ASSERT_TRUE(items.open());
      item.BRW00511 = doc;
      item.BRW00512 = line;
      ASSERT_TRUE(items.get(BRW00510::PKPARTIDA));
      item.BRW00514 = 99;
      ASSERT_TRUE(items.put());
    }).join();
  }
  static void OtherStationRemovesCharge(unsigned doc, unsigned line) {
    std::thread([=] {
      BRW00520 charge;
      storage::Table charges(desc::BRW00520, &charge);
      ASSERT_TRUE(charges.open());
      charge.BRW00521 = doc;
      charge.BRW00522 = line;
      ASSERT_TRUE(charges.get(BRW00520::PKCARGO));
      ASSERT_TRUE(charges.remove());
    }).join();
  }
  void OpenForm() {
    ui::START([] {
      Relate::BRW00500->Open();
      REM.BRW00501 = 1;
      Access::BRW00500->Fetch(BRW00500::PKID);
      CallWithRequest(Request::Change, UpdateRemision);
      Relate::BRW00500->Close();
    });
    ASSERT_TRUE(server->WaitWindow(kForm));
    ASSERT_EQ(server->RowCount(kForm, "?Partidas"), 2);
    ASSERT_EQ(server->RowCount(kForm, "?Cargos"), 2);
  }
  // A line added in place to a list: the texts typed into its editors.
  void AddInPlace(const std::string& list, const std::vector<std::pair<std::string, std::string>>& typed) {
    KVL_OK(server->Key(kForm, ui::key::Insert, list));
    for (const auto& [editor, text] : typed) KVL_OK(server->Type(kForm, editor, text));
    KVL_OK(server->Key(kForm, ui::key::Enter, typed.back().first));
    ASSERT_TRUE(server->Settle());
  }
  // The form's edits, as the save-function tests make them.
  void EditInForm(const std::string& conceptName) {
    KVL_OK(server->PickRow(kForm, "?Partidas", 1));
    KVL_OK(server->Key(kForm, ui::key::CtrlEnter, "?Partidas"));
    EXPECT_EQ(text::Clip(server->Text(kForm, "?EdPartida").text), "A");
    KVL_OK(server->Type(kForm, "?EdCantidad", "10"));
    KVL_OK(server->Key(kForm, ui::key::Enter, "?EdCantidad"));
    AddInPlace("?Partidas", {{"?EdPartida", "C"}, {"?EdCantidad", "3"}, {"?EdTipo", "2"}});
    KVL_OK(server->PickRow(kForm, "?Cargos", 2));
    KVL_OK(server->Key(kForm, ui::key::Delete, "?Cargos"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, "CONFIRMACION");
    KVL_OK(server->Answer(ui::button::Yes));
    AddInPlace("?Cargos", {{"?EdConcepto", conceptName}, {"?EdImporte", "7.50"}});
    KVL_OK(server->Type(kForm, "Remisión:", "REMISION UNO"));
    EXPECT_EQ(server->RowCount(kForm, "?Partidas"), 3);
    EXPECT_EQ(server->RowCount(kForm, "?Cargos"), 2);
    EXPECT_EQ(text::Clip(server->Cell(kForm, "?Cargos", 2, 2).text), conceptName);
  }
  const Strings savedItems{"1:A:10:1", "2:B:2:0", "3:C:3:2"};
  const Strings savedCharges{"1:FLETE:100.00", "2:CASETA:7.50"};

  BRW00500 rr;
  BRW00510 pr;
  BRW00520 cr;
  BRW00400 tr;
  storage::Table rem{desc::BRW00500, &rr}, par{desc::BRW00510, &pr}, car{desc::BRW00520, &cr},
      tip{desc::BRW00400, &tr};
};

TEST_F(DocumentListsTest, TheSaveNeedsNoWindowAndWritesTheHeaderAndBothLists) {
  auto doc = LoadFirst();
  ASSERT_EQ(doc->Lines(0).size(), 2u);
  ASSERT_EQ(doc->Lines(1).size(), 2u);
  Edit(*doc, "CASETA");
  SaveFailure failure;
  ASSERT_TRUE(SaveDocument(*doc, failure)) << failure.text << failure.error.text;
  EXPECT_FALSE(storage::inTransaction());
  EXPECT_EQ(Header(1), "REMISION UNO");
  EXPECT_EQ(Items(1), savedItems);
  EXPECT_EQ(Charges(1), savedCharges);
  EXPECT_EQ(Items(2), (Strings{"1:OTRA:9:0"}));
  EXPECT_EQ(Charges(2), (Strings{"1:MANIOBRA:5.00"}));
  // The document now holds the lines as stored: saved again, nothing changes.
  EXPECT_FALSE(doc->Changed());
  ASSERT_TRUE(SaveDocument(*doc, failure));
  EXPECT_EQ(Items(1), savedItems);

  // A new header: inserted, its number given to the lines of both lists.
  Access::BRW00500->ClearBuffer();
  Document fresh(Remision());
  REM.BRW00502 = "NUEVA";
  AddLines(fresh, "CASETA NUEVA");
  ASSERT_TRUE(SaveDocument(fresh, failure)) << failure.text << failure.error.text;
  EXPECT_EQ(REM.BRW00501, 3u);
  EXPECT_EQ(Header(3), "NUEVA");
  EXPECT_EQ(Items(3), (Strings{"1:C:3:2"}));
  EXPECT_EQ(Charges(3), (Strings{"1:CASETA NUEVA:7.50"}));
}

// A new id for the header reaches the stored lines (carried by the header's
// relations) and the edited and new ones: no line counts as changed by
// another station for having followed its header.
TEST_F(DocumentListsTest, ANewHeaderIdTakesBothListsAlong) {
  auto doc = LoadFirst();
  Edit(*doc, "CASETA");
  REM.BRW00501 = 5;
  SaveFailure failure;
  ASSERT_TRUE(SaveDocument(*doc, failure)) << failure.text << failure.error.text << failure.message;
  EXPECT_EQ(Header(1), "-");
  EXPECT_EQ(Header(5), "REMISION UNO");
  EXPECT_EQ(Items(1), Strings{});
  EXPECT_EQ(Items(5), savedItems);
  EXPECT_EQ(Charges(5), savedCharges);
}

// The second list's new charge repeats another document's conceptName: nothing
// of the header, the first list or the second is stored, for a stored
// document and for a new one, and the document keeps the edits to retry.
TEST_F(DocumentListsTest, AFailureInTheSecondListLeavesNothing) {
  auto doc = LoadFirst();
  Edit(*doc, "MANIOBRA");
  SaveFailure failure;
  ASSERT_FALSE(SaveDocument(*doc, failure));
  EXPECT_FALSE(storage::inTransaction());
  EXPECT_EQ(failure.file, &doc->LineFile(1));
  EXPECT_EQ(failure.error.code, storage::ErrorCode::DuplicateKey);
  ExpectUntouched();
  EXPECT_TRUE(doc->Changed());
  EXPECT_EQ(REM.BRW00502, "REMISION UNO");  // the typed header kept

  Access::BRW00500->ClearBuffer();
  Document fresh(Remision());
  REM.BRW00502 = "NUEVA";
  AddLines(fresh, "MANIOBRA");
  ASSERT_FALSE(SaveDocument(fresh, failure));
  EXPECT_EQ(fresh.HeaderPosition, 0);
  ExpectUntouched();
  EXPECT_EQ(Items(3), Strings{});

  // Corrected, the same edits go through.
  doc = LoadFirst();
  Edit(*doc, "CASETA");
  ASSERT_TRUE(SaveDocument(*doc, failure));
  EXPECT_EQ(Items(1), savedItems);
  EXPECT_EQ(Charges(1), savedCharges);
}

// Another station changes or removes a line of document 1 (or of another
// document) between the load and the save.
TEST_F(DocumentListsTest, ALineAnotherStationChangedRefusesTheSave) {
  enum class Other { ChangeItem, RemoveCharge };
  struct Case {
    const char* what;
    Other other;
    unsigned doc, line;
    bool refused;
    Strings items, charges;  // of document 1 afterwards
  };
  const Case cases[] = {
      {"the item the form changed is changed", Other::ChangeItem, 1, 1, true,
       {"1:A:99:1", "2:B:2:0"}, {"1:FLETE:100.00", "2:SEGURO:20.00"}},
      {"the charge the form deleted is removed", Other::RemoveCharge, 1, 2, true,
       {"1:A:1:1", "2:B:2:0"}, {"1:FLETE:100.00"}},
      {"an item the form only showed is changed", Other::ChangeItem, 1, 2, true,
       {"1:A:1:1", "2:B:99:0"}, {"1:FLETE:100.00", "2:SEGURO:20.00"}},
      {"a charge the form only showed is removed", Other::RemoveCharge, 1, 1, true,
       {"1:A:1:1", "2:B:2:0"}, {"2:SEGURO:20.00"}},
      {"a line of another document changes", Other::ChangeItem, 2, 1, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seed();
    auto doc = LoadFirst();
    Edit(*doc, "CASETA");
    if (c.other == Other::ChangeItem) OtherStationChangesItem(c.doc, c.line);
    else OtherStationRemovesCharge(c.doc, c.line);
    SaveFailure failure;
    const bool saved = SaveDocument(*doc, failure);
    EXPECT_EQ(saved, !c.refused);
    if (!c.refused) {
      EXPECT_EQ(Items(1), savedItems);
      continue;
    }
    EXPECT_EQ(failure.error.code, storage::ErrorCode::ChangedByOther);
    EXPECT_EQ(failure.file, &doc->LineFile(c.other == Other::ChangeItem ? 0 : 1));
    EXPECT_EQ(Header(1), "REMISION 1");
    EXPECT_EQ(Items(1), c.items);
    EXPECT_EQ(Charges(1), c.charges);
  }
}

// A further step of the save opens a transaction of its own (as a re-costing
// inside a stock movement's save does): it joins the save's as a savepoint.
TEST_F(DocumentListsTest, AStepsOwnTransactionIsASavepointOfTheSave) {
  struct Case {
    const char* what;
    bool stepCommits;
    const char* conceptName;  // of the new charge; "MANIOBRA" fails the second list
    bool saved;
    Strings types;
  };
  const Case cases[] = {
      {"the step commits, the save commits", true, "CASETA", true, {"CAJA", "TARIMA", "RECOSTEO"}},
      {"the step fails alone, the save commits", false, "CASETA", true, {"CAJA", "TARIMA"}},
      {"the step commits, the second list fails", true, "MANIOBRA", false, {"CAJA", "TARIMA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seed();
    RemisionStep = [&c](SaveFailure&) {
      Transaction own({Access::BRW00400});
      if (!own.Begun() || !own.Nested()) return false;
      Access::BRW00400->ClearBuffer();
      TIP.BRW00402 = "RECOSTEO";
      TIP.BRW00403 = 30;
      if (Access::BRW00400->TryInsert() != Level::Benign) return false;
      if (c.stepCommits) return own.Commit() == Level::Benign;
      own.Rollback();  // its failure is its own: the save goes on
      return true;
    };
    auto doc = LoadFirst();
    Edit(*doc, c.conceptName);
    SaveFailure failure;
    EXPECT_EQ(SaveDocument(*doc, failure), c.saved) << failure.text << failure.error.text;
    EXPECT_EQ(Types(), c.types);
    EXPECT_EQ(Items(1), c.saved ? savedItems : (Strings{"1:A:1:1", "2:B:2:0"}));
  }
}

// The record checks run first inside the save, without a window: the header
// table's own field checks (a type's days, 1 to 99), then the kind's. A
// refused document stores nothing and the failure names what refused it.
TEST_F(DocumentListsTest, TheSaveRunsTheRecordChecksBeforeItWrites) {
  struct Case {
    const char* what;
    LONG days;
    bool kindPasses, saved;
    int checkedField;
    const char* text;
    int kindChecks;
  };
  const Case cases[] = {
      {"both pass", 30, true, true, 0, "", 1},
      {"the table's check refuses, the kind's is not asked", 0, true, false, 3, "", 0},
      {"the kind's check refuses", 30, false, false, 0, "Sin plazo", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int kindChecks = 0;
    DocumentTables types{Relate::BRW00400};
    types.checks = [&](const Document&, SaveFailure& failure) {
      ++kindChecks;
      EXPECT_TRUE(storage::inTransaction());
      if (!c.kindPasses) failure.text = "Sin plazo";
      return c.kindPasses;
    };
    const Strings before = Types();
    Access::BRW00400->ClearBuffer();
    TIP.BRW00402 = "ESTIBA";
    TIP.BRW00403 = c.days;
    Document doc(types);
    SaveFailure failure;
    EXPECT_EQ(SaveDocument(doc, failure), c.saved);
    EXPECT_FALSE(storage::inTransaction());
    EXPECT_EQ(failure.checkedField, c.checkedField);
    EXPECT_EQ(failure.file, c.checkedField ? &*Access::BRW00400 : nullptr);
    EXPECT_EQ(failure.text, c.text);
    EXPECT_EQ(kindChecks, c.kindChecks);
    EXPECT_EQ(Types().size(), before.size() + (c.saved ? 1 : 0));
  }
}

// The kind's steps after the commit run once the save's own transaction has
// committed; never after a refused save, nor inside another transaction
// (whose caller runs them), nor when the document leaves them to its window.
TEST_F(DocumentListsTest, TheStepsAfterTheCommitRunOnceTheSaveHasCommitted) {
  enum class Around { Alone, Refused, InsideAnother, LeftToTheWindow };
  struct Case {
    const char* what;
    Around around;
    int runs;
  };
  const Case cases[] = {
      {"a save of its own", Around::Alone, 1},
      {"a refused save", Around::Refused, 0},
      {"inside another transaction", Around::InsideAnother, 0},
      {"left to the window", Around::LeftToTheWindow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seed();
    int runs = 0;
    DocumentTables tables{Relate::BRW00500};
    tables.lines = {{Relate::BRW00510}, {Relate::BRW00520}};
    tables.afterCommit = [&runs] {
      EXPECT_FALSE(storage::inTransaction());
      EXPECT_EQ(REM.BRW00502, "REMISION UNO") << "the buffers as saved";
      ++runs;
    };
    REM.BRW00501 = 1;
    ASSERT_EQ(Access::BRW00500->Fetch(BRW00500::PKID), Level::Benign);
    Document doc(tables);
    ASSERT_TRUE(doc.Load());
    Edit(doc, c.around == Around::Refused ? "MANIOBRA" : "CASETA");
    doc.RunsAfterCommit = c.around != Around::LeftToTheWindow;
    SaveFailure failure;
    if (c.around == Around::InsideAnother) {
      Transaction outer({Access::BRW00500, Access::BRW00510, Access::BRW00520});
      ASSERT_TRUE(outer.Begun());
      EXPECT_TRUE(SaveDocument(doc, failure));
      EXPECT_EQ(outer.Commit(), Level::Benign);
    } else {
      EXPECT_EQ(SaveDocument(doc, failure), c.around != Around::Refused);
    }
    EXPECT_EQ(runs, c.runs);
  }
}

// The declared form, driven as a user does: both lists edited in place,
// nothing stored until OK, then all of it at once.
TEST_F(DocumentListsTest, TheDeclaredFormEditsBothListsInPlaceAndSavesThemTogether) {
  OpenForm();
  EditInForm("CASETA");
  ExpectUntouched();
  KVL_OK(server->Press(kForm, "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_EQ(server->Messages().size(), 1u);  // the confirmation only
  EXPECT_EQ(Header(1), "REMISION UNO");
  EXPECT_EQ(Items(1), savedItems);
  EXPECT_EQ(Charges(1), savedCharges);
}

// What refuses the save is shown once it is undone; the form stays open with
// the edits and nothing is stored.
TEST_F(DocumentListsTest, TheFormShowsARefusedSaveAndStaysOpen) {
  struct Case {
    const char* what;
    const char* conceptName;
    bool otherStation;
    const char* caption;
    const char* text;
    Strings items;
  };
  const Case cases[] = {
      {"the second list's new charge is a duplicate", "MANIOBRA", false, "Error de llave duplicada",
       "Agregar este registro crearía un duplicado en la llave: Por Concepto", {"1:A:1:1", "2:B:2:0"}},
      {"another station changed an item meanwhile", "CASETA", true, "El registro no fue actualizado",
       "Este registro fue actualizado por otro usuario.", {"1:A:1:1", "2:B:99:0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Seed();
    OpenForm();
    EditInForm(c.conceptName);
    if (c.otherStation) OtherStationChangesItem(1, 2);
    KVL_OK(server->Press(kForm, "&Acepta"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, c.caption);
    EXPECT_EQ(server->PendingMessage()->text, c.text);
    EXPECT_FALSE(storage::inTransaction());
    KVL_OK(server->Answer(ui::button::Ok));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kForm));
    EXPECT_EQ(Header(1), "REMISION 1");
    EXPECT_EQ(Items(1), c.items);
    EXPECT_EQ(Charges(1), (Strings{"1:FLETE:100.00", "2:SEGURO:20.00"}));
    KVL_OK(server->Press(kForm, "&Cancela"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, "Se perderán los cambios!");
    KVL_OK(server->Answer(ui::button::Yes));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

// The editors' hooks while a row is edited: an editor not offered is left
// out of the row; one that refuses as it opens abandons the row before the
// user edits it; one that changed the row once left shows the row again in
// every editor, and what was typed in the others is kept.
TEST_F(DocumentListsTest, EditorHooksShapeTheRowsEdit) {
  OpenForm();
  ConceptOffered = [](bool newRow) { return newRow; };
  KVL_OK(server->PickRow(kForm, "?Cargos", 1));
  KVL_OK(server->Key(kForm, ui::key::CtrlEnter, "?Cargos"));
  EXPECT_TRUE(server->State(kForm, "?EdConcepto")->hidden) << "a stored row keeps its concept";
  EXPECT_FALSE(server->State(kForm, "?EdImporte")->hidden);
  KVL_OK(server->Key(kForm, ui::key::Esc, "?EdImporte"));
  ASSERT_TRUE(server->Settle());

  AmountLeft = [](ui::Window&) {
    CAR.BRW00523 = std::string(text::Clip(CAR.BRW00523.View())) + " DOBLE";
    return true;
  };
  KVL_OK(server->Key(kForm, ui::key::Insert, "?Cargos"));
  KVL_OK(server->Type(kForm, "?EdConcepto", "CASETA"));
  KVL_OK(server->Type(kForm, "?EdImporte", "7.50"));
  EXPECT_EQ(text::Clip(server->Text(kForm, "?EdConcepto").text), "CASETA DOBLE");
  EXPECT_EQ(text::Clip(text::TrimLeft(server->Text(kForm, "?EdImporte").text)), "7.50");
  KVL_OK(server->Key(kForm, ui::key::Enter, "?EdImporte"));
  ASSERT_TRUE(server->Settle());
  ASSERT_EQ(server->RowCount(kForm, "?Cargos"), 3);
  EXPECT_EQ(text::Clip(server->Cell(kForm, "?Cargos", 3, 2).text), "CASETA DOBLE");

  int opened = 0;
  ConceptOpening = [&opened](ui::Window&) {
    ++opened;
    return false;
  };
  KVL_OK(server->Key(kForm, ui::key::Insert, "?Cargos"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(server->State(kForm, "?EdConcepto")->hidden) << "the row was abandoned as it opened";
  EXPECT_TRUE(server->State(kForm, "?EdImporte")->hidden);
  EXPECT_EQ(server->RowCount(kForm, "?Cargos"), 3);
  KVL_OK(server->Press(kForm, "&Cancela"));
  ASSERT_TRUE(server->WaitDialog());
  KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
}

// A text a cell's picture cannot hold is refused as it is typed, as an
// entry of the form refuses one: the same box, the cell showing what it
// showed, the focus kept on it. The Enter given behind the text takes the
// row with the kept value, never with the refused text, and the form
// stores nothing until "&Acepta".
TEST_F(DocumentListsTest, ACellRefusesATextItsPictureCannotHold) {
  struct Case {
    const char* cell;
    const char* typed;
    const char* hint;
    const char* kept;
    int column = 3;  // where the row shows the cell's field
  };
  const std::string wide(40, '9');
  const Case cases[] = {
      {"?EdCantidad", wide.c_str(), "Escriba un número sin signo de hasta 4 cifras.", "1"},
      {"?EdCantidad", "123456", "Escriba un número sin signo de hasta 4 cifras.", "1"},
      {"?EdCantidad", "-3", "Escriba un número sin signo de hasta 4 cifras.", "1"},
      {"?EdCantidad", "1e3", "Escriba un número sin signo de hasta 4 cifras.", "1"},
      {"?EdCantidad", "dos", "Escriba un número sin signo de hasta 4 cifras.", "1"},
      {"?EdTipo", "1.5e2", "Escriba un número sin signo de hasta 3 cifras.", "1", 4},
      {"?EdImporte", "99999999999999", "Escriba un número sin signo de hasta 5 enteros y 2 decimales.", "100.00"},
      {"?EdImporte", "1e308", "Escriba un número sin signo de hasta 5 enteros y 2 decimales.", "100.00"},
      {"?EdImporte", "-10", "Escriba un número sin signo de hasta 5 enteros y 2 decimales.", "100.00"},
      {"?EdImporte", "diez", "Escriba un número sin signo de hasta 5 enteros y 2 decimales.", "100.00"},
  };
  OpenForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " " + c.typed);
    const bool item = std::string(c.cell) != "?EdImporte";
    const std::string list = item ? "?Partidas" : "?Cargos";
    KVL_OK(server->PickRow(kForm, list, 1));
    KVL_OK(server->Key(kForm, ui::key::CtrlEnter, list));
    KVL_OK(server->Type(kForm, c.cell, c.typed));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, "Valor no válido");
    EXPECT_EQ(server->PendingMessage()->text, "El valor \"" + std::string(c.typed) + "\" no es válido para este campo.\n" +
                                                  c.hint + "\nSe conserva \"" + c.kept + "\".");
    KVL_OK(server->Answer(ui::button::Ok));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->HasFocus(kForm, c.cell));
    EXPECT_EQ(text::Trimmed(server->Text(kForm, c.cell).text), c.kept);
    // Enter takes the row as it stands.
    KVL_OK(server->Key(kForm, ui::key::Enter, c.cell));
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_TRUE(server->State(kForm, c.cell)->hidden) << "the row was taken";
    EXPECT_EQ(text::Trimmed(server->Cell(kForm, list, 1, c.column).text), c.kept);
  }
  KVL_OK(server->Press(kForm, "&Cancela"));
  if (server->WaitDialog()) KVL_OK(server->Answer(ui::button::Yes));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  ExpectUntouched();
}

}  // namespace
}  // namespace kvl::browse_schema
