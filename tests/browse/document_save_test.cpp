// The document form's further writes: a form writing another table inside
// the save's transaction. Whatever fails, in that step or after it, leaves
// the header, the lines and the other table as they were.
#include <memory>
#include <string>
#include <vector>

#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/error/request.h"
#include "runtime/core/text.h"
#include "runtime/storage/storage.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema::document_save_test {
namespace {

namespace d = kvl::ui::declare;

const std::string kForm = "Modifica Documento";

// What the form does on saving, set before it opens.
struct Plan {
  std::string line;     // a new line added when the form opens
  std::string type;     // the type row the further step inserts
  std::string refusal;  // not blank: the step refuses with this text
  std::string ownWords;  // not blank: a failed insert of the step told in these words
};
Plan plan;

// A document form that also writes a type row when it is saved.
struct TypedDocument : DocumentForm {
  using DocumentForm::DocumentForm;
  int Init() override {
    const int level = DocumentForm::Init();
    if (level == Level::Benign) {
      BRW00310 line;
      line.BRW00312 = 9;
      line.BRW00313 = plan.line;
      line.BRW00314 = 1;
      AddLine(&line);
    }
    return level;
  }
  int SaveWithin(SaveFailure& failure) override {
    Access::BRW00400->ClearBuffer();
    TIP.BRW00402 = plan.type;
    TIP.BRW00403 = 30;
    if (!SaveWrite(*Access::BRW00400, false, failure)) {
      if (!plan.ownWords.empty()) {
        failure = {};
        failure.text = plan.ownWords;
        NoteReason(failure);
      }
      return Level::Notify;
    }
    if (plan.refusal.empty()) return Level::Benign;
    failure.text = plan.refusal;
    return Level::Notify;
  }
};

void UpdateTypedDocument() {
  ui::WindowModel m;
  m.controls = {d::Prompt(1, "Documento:"), d::Entry(2, "DOC:BRW00302", "@s30"),
                d::Button(5, "&Acepta", true), d::Button(6, "&Cancela")};
  ui::Window window(m);
  window.Use(2, ui::Bind(DOC.BRW00302));
  Relate::BRW00310->Open();
  Relate::BRW00400->Open();
  TypedDocument form(*Relate::BRW00300, *Relate::BRW00310, BRW00310::PKLINEA, {{0, 0}});
  form.Win = &window;
  form.Entity = "Documento";
  form.ProcedureName = "UpdateTypedDocument";
  form.OkControl = 5;
  form.CancelControl = 6;
  form.AddSaveFile(*Access::BRW00400);
  form.Run();
  Relate::BRW00400->Close();
  Relate::BRW00310->Close();
}

class DocumentSaveTest : public BrowseTest {
 protected:
  void SetUp() override {
    BrowseTest::SetUp();
    doc = std::make_unique<storage::Table>(desc::BRW00300, &dr);
    lin = std::make_unique<storage::Table>(desc::BRW00310, &lr);
    tip = std::make_unique<storage::Table>(desc::BRW00400, &tr);
    ASSERT_TRUE(doc->open());
    ASSERT_TRUE(lin->open());
    ASSERT_TRUE(tip->open());
    for (unsigned id : {1u, 2u}) {
      dr.BRW00301 = id;
      dr.BRW00302 = "DOCUMENTO " + std::to_string(id);
      ASSERT_TRUE(doc->add());
      lr.BRW00311 = id;
      lr.BRW00312 = 1;
      lr.BRW00313 = id == 1 ? "A" : "OTRO";
      lr.BRW00314 = 1;
      ASSERT_TRUE(lin->add());
    }
    tr.BRW00402 = "EXISTE";
    tr.BRW00403 = 30;
    ASSERT_TRUE(tip->add());
  }
  void TearDown() override {
    BrowseTest::TearDown();
    tip.reset();
    lin.reset();
    doc.reset();
  }
  std::vector<std::string> Lines(unsigned docId) {
    std::vector<std::string> out;
    lin->set(&BRW00310::PKLINEA);
    while (lin->next())
      if (lr.BRW00311 == docId) out.emplace_back(text::Clip(lr.BRW00313.View()));
    return out;
  }
  std::vector<std::string> Types() {
    std::vector<std::string> out;
    tip->set(&BRW00400::PKID);
    while (tip->next()) out.emplace_back(text::Clip(tr.BRW00402.View()));
    return out;
  }
  std::string Header() {
    dr.BRW00301 = 1;
    return doc->get(BRW00300::PKID) ? std::string(text::Clip(dr.BRW00302.View())) : "-";
  }
  void OpenAndAccept() {
    ui::START([] {
      Relate::BRW00300->Open();
      DOC.BRW00301 = 1;
      Access::BRW00300->Fetch(BRW00300::PKID);
      CallWithRequest(Request::Change, UpdateTypedDocument);
      Relate::BRW00300->Close();
    });
    ASSERT_TRUE(server->WaitWindow(kForm));
    KVL_OK(server->Type(kForm, "Documento:", "DOCUMENTO UNO"));
    KVL_OK(server->Press(kForm, "&Acepta"));
  }
  BRW00300 dr;
  BRW00310 lr;
  BRW00400 tr;
  std::unique_ptr<storage::Table> doc, lin, tip;
};

TEST_F(DocumentSaveTest, TheFurtherStepIsSavedWithTheDocument) {
  plan = {"NUEVA", "NUEVO", ""};
  OpenAndAccept();
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  EXPECT_TRUE(server->Messages().empty()) << server->Messages().back().text;
  EXPECT_EQ(Header(), "DOCUMENTO UNO");
  EXPECT_EQ(Lines(1), (std::vector<std::string>{"A", "NUEVA"}));
  EXPECT_EQ(Types(), (std::vector<std::string>{"EXISTE", "NUEVO"}));
}

// A failure in the step or in a line written after it: the form stays open
// with the failure's message and nothing of the save is stored.
TEST_F(DocumentSaveTest, AFailureUndoesHeaderLinesAndTheFurtherWrites) {
  struct Case {
    const char* what;
    Plan plan;
    const char* caption;
    const char* text;  // nullptr: the storage layer's own text; ending in "|": the start of it
  };
  const Case cases[] = {
      {"the step's insert is a duplicate", {"NUEVA", "EXISTE", ""}, "Error de llave duplicada", nullptr},
      {"the step refuses after its insert", {"NUEVA", "NUEVO", "Paso rechazado"}, "Error!", "Paso rechazado"},
      {"a line after the step is a duplicate", {"OTRO", "NUEVO", ""}, "Error de llave duplicada", nullptr},
      // The storage's reason beside the step's own words.
      {"the step tells its failed insert in its own words", {"NUEVA", "EXISTE", "", "Tipo no guardado . . . "}, "Error!",
       "Tipo no guardado . . . \n\n|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plan = c.plan;
    OpenAndAccept();
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingMessage()->caption, c.caption);
    const std::string expected = c.text ? c.text : "";
    if (!expected.empty() && expected.back() == '|') {
      const std::string told = server->PendingMessage()->text;
      EXPECT_EQ(told.rfind(expected.substr(0, expected.size() - 1), 0), 0u) << told;
      EXPECT_GT(told.size(), expected.size()) << told;
    } else if (c.text) {
      EXPECT_EQ(server->PendingMessage()->text, c.text);
    }
    KVL_OK(server->Answer(ui::button::Ok));
    ASSERT_TRUE(server->Settle());
    EXPECT_TRUE(server->IsOpen(kForm));
    EXPECT_EQ(Header(), "DOCUMENTO 1");
    EXPECT_EQ(Lines(1), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Lines(2), (std::vector<std::string>{"OTRO"}));
    EXPECT_EQ(Types(), (std::vector<std::string>{"EXISTE"}));
    KVL_OK(server->Press(kForm, "&Cancela"));
    ASSERT_TRUE(server->WaitDialog());
    KVL_OK(server->Answer(ui::button::Yes));
    ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(5)));
  }
}

}  // namespace
}  // namespace kvl::browse_schema
