// The follow-up entry form: its prompts by kind, the kind fixed once the
// entry exists, the collaborator's range and the date and time stamp (F3).
#include <gtest/gtest.h>

#include "rcvfollowup/rcvfollowup_fixture.h"

namespace kvl::test::entry_form_test {
namespace {

const std::string kAdd = "Agrega Registro";
const std::string kChange = "Modifica Registro";
const std::string kView = "View Record";

class EntryFormTest : public FollowupTest {
 protected:
  void SetUp() override {
    FollowupTest::SetUp();
    Parent(3, "A", 12);
  }
  // The form on the entry stored at position (0: a new one) for movement
  // 3 A 12.
  void Open(BYTE request, std::int64_t position = 0) {
    Start([request, position] {
      FileManager& f = *Access::KVL01810;
      f.Open();
      f.ClearBuffer();
      if (position) f.TryReget(position);
      HandParentMovement({3, "A", 12});
      const int r = CallWithRequest(request, UpdateKVL01810);
      f.Close();
      return r;
    });
  }
  std::string Text(const std::string& title, const std::string& control) { return StateOf(title, control).text; }
};

// Each kind gives its prompts and enables its own extra entry; a change of
// kind sets the first date back to the capture date.
TEST_F(EntryFormTest, EachKindGivesItsPromptsAndItsEntry) {
  struct Case {
    const char* kind;
    const char* collaborator;
    const char* first;
    const char* second;
    const char* extra;  // the one entry enabled besides the general ones
  };
  const Case cases[] = {
      {"Entrega de documento", "Colaborador que entrega:", "Fecha de entrega:", "Fecha de revisión:", "SEG:KVL01820"},
      {"Labor de cobranza", "Colaborador de Cobranza:", "Fecha de operación:", "Fecha para confirmar pago:",
       "SEG:KVL01822"},
      {"Confirmación de pago", "Colaborador de Cobranza:", "Fecha de operación:", "Fecha para recoger pago:",
       "SEG:KVL01823"},
      {"Cobranza Detenida", "Colaborador para Seguimiento:", "Fecha de operación:", "Fecha de Liberación:", ""},
  };
  const std::vector<std::string> extras{"SEG:KVL01820", "SEG:KVL01822", "SEG:KVL01823"};
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  EXPECT_EQ(Shown(kAdd, "CTE:KVL00102"), "Transportes del Norte");
  EXPECT_EQ(Shown(kAdd, "TMCAR:KVL01702"), "Factura");
  for (const char* c : {"SEG:KVL01817", "SEG:KVL01818", "SEG:KVL01819", "SEG:KVL01816", "SEG:KVL01820"})
    EXPECT_TRUE(StateOf(kAdd, c).disabled) << c << " before a kind";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    KVL_OK(server->PickEntry(kAdd, "SEG:KVL01815", c.kind));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Text(kAdd, "?PromptColaborador"), c.collaborator);
    EXPECT_EQ(Text(kAdd, "?PromptFecha1"), c.first);
    EXPECT_EQ(Text(kAdd, "?PromptFecha2"), c.second);
    EXPECT_EQ(Shown(kAdd, "SEG:KVL01818"), "15/03/2026") << "back to the capture date";
    for (const char* on : {"SEG:KVL01817", "SEG:KVL01818", "SEG:KVL01819", "SEG:KVL01816"})
      EXPECT_FALSE(StateOf(kAdd, on).disabled) << on;
    for (const std::string& e : extras) EXPECT_EQ(StateOf(kAdd, e).disabled, e != c.extra) << e;
    // A date typed now is replaced by the next kind.
    KVL_OK(server->Type(kAdd, "SEG:KVL01818", "01/01/2026", ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"3 A 12 Cobranza Detenida"}));
}

// OK before a kind is chosen is refused by the table's check.
TEST_F(EntryFormTest, NoKindIsRefused) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Press(kAdd, "&Acepta"));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.caption, "Error de Valores");
  EXPECT_NE(box.text.find("Tipo de Seguimiento"), std::string::npos) << box.text;
  EXPECT_TRUE(server->IsOpen(kAdd));
  KVL_OK(server->Press(kAdd, "&Cancela"));
  if (server->WaitDialog(std::chrono::milliseconds(500))) Box("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_TRUE(Entries().empty());
}

// An existing entry opens under the general prompts with its kind fixed;
// a collaborator above 999 is refused by the table's check, 999 taken.
TEST_F(EntryFormTest, AnEntryKeepsItsKindAndItsMovement) {
  Parent(3, "B", 4);
  Collaborator(999, "Límite");
  Collaborator(1000, "Fuera");
  const std::int64_t other = Entry(3, "B", 4, "Labor de cobranza");
  Open(Request::Change, other);
  ASSERT_TRUE(server->WaitWindow(kChange));
  EXPECT_TRUE(StateOf(kChange, "SEG:KVL01815").disabled);
  EXPECT_EQ(Text(kChange, "?PromptColaborador"), "Colaborador:");
  EXPECT_EQ(Text(kChange, "?PromptFecha1"), "Fecha:");
  EXPECT_EQ(Text(kChange, "?PromptFecha2"), "Fecha:");
  for (const char* c : {"SEG:KVL01817", "SEG:KVL01820", "SEG:KVL01822", "SEG:KVL01823", "SEG:KVL01816"})
    EXPECT_FALSE(StateOf(kChange, c).disabled) << c;
  EXPECT_EQ(Shown(kChange, "COL:KVL01602"), "Ana Ruiz");
  KVL_OK(server->Type(kChange, "SEG:KVL01817", "1000", ui::key::Enter));
  const ui::ShownMessage box = Box();
  EXPECT_EQ(box.caption, "Error de rangos");
  EXPECT_NE(box.text.find("999"), std::string::npos) << box.text;
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->HasFocus(kChange, "SEG:KVL01817"));
  KVL_OK(server->Type(kChange, "SEG:KVL01817", "999", ui::key::Enter));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"3 B 4 Labor de cobranza"})) << "not the handed movement's";
  ASSERT_TRUE(Fetch(KVL01810::PKID_SEGUIMIENTO, SEG.KVL01811));
  EXPECT_EQ(SEG.KVL01817, 999u);

  Open(Request::View, other);
  ASSERT_TRUE(server->WaitWindow(kView));
  EXPECT_TRUE(StateOf(kView, "?BuscaColaborador").disabled);
  EXPECT_TRUE(StateOf(kView, "?Calendario1").disabled);
  KVL_OK(server->Press(kView, "&Acepta"));
  ASSERT_TRUE(Finished());
}

// The stamp: a four-digit year on empty notes, two digits after text, cut
// at the notes' size.
TEST(FollowupStamp, YearByNotesAndCutAtTheSize) {
  const LONG date = Date(3, 5, 2026);
  const LONG time = Time(9, 7, 3);
  EXPECT_EQ(followup::Stamped("", date, time, 60000), "FECHA: 05/03/2026  HORA: 09:07:03\r\n");
  EXPECT_EQ(followup::Stamped("Llamó   ", date, time, 60000), "Llamó\r\nFECHA: 05/03/26  HORA: 09:07:03\r\n");
  EXPECT_EQ(followup::Stamped("abc", date, time, 8), "abc\r\nFEC");
}

// F3 in the notes stamps them with the capture date.
TEST_F(EntryFormTest, F3StampsTheNotes) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->PickEntry(kAdd, "SEG:KVL01815", "Labor de cobranza"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Key(kAdd, ui::key::F(3), "SEG:KVL01816"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "SEG:KVL01816").rfind("FECHA: 15/03/2026  HORA: ", 0), 0u) << Shown(kAdd, "SEG:KVL01816");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  ASSERT_EQ(Entries().size(), 1u);
}

}  // namespace
}  // namespace kvl::test
