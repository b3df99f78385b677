// The document type form driven as a user drives it.
#include "documents/doctypes/doctype_form.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "common/signing/signing_key.h"
#include "doctypes/certificate_fixture.h"
#include "documents/doctypes/certificate_import.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/document_accounting.h"
#include "tables/einvoice_design.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/core/secret.h"
#include "support/authority_design.h"
#include "support/catalog_fixture.h"
#include "support/outside_sql.h"
#include "support/scoped_procedure.h"

namespace kvl::test::doctype_form_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAdd = "Agrega Tipo de Documento";
constexpr const char* kChange = "Modifica Tipo de Documento";

// Runs the form as its own procedure while the test acts on it through server, naming windows by
// title. Rows travel through shared record buffers such as TDOC: a test clears the buffer, fills
// its fields and inserts, and a fetch overwrites whatever the buffer held. The result of the form
// comes back in response.
class DocumentTypeFormTest : public CatalogWindowsTest {
 protected:
  void SetUp() override {
    CatalogWindowsTest::SetUp();
    // Waybills are on by default here; with 0 the form clears and locks the waybill switch, which
    // one of the opening cases relies on.
    GLO.CARTAPORTE = 1;
    for (AccessRef t : {Access::KVL02100, Access::KVL02110, Access::KVL02120, Access::KVL02130, Access::KVL02140,
                        Access::KVL02200, Access::KVL01700, Access::KVL00000, Access::KVL01200, Access::KVL01000})
      ASSERT_EQ(t->TryOpen(), Level::Benign) << t.table().label;
    for (ULONG c : {1u, 2u}) {
      Access::KVL02200->ClearBuffer();
      VCON.KVL02201 = c;
      VCON.KVL02202 = "Concepto " + std::to_string(c);
      ASSERT_EQ(Access::KVL02200->TryInsert(), Level::Benign);
    }
    // Movement types: 3 a parent charge, 4 a child credit.
    const struct {
      // Type 4 fails both conditions for a typed pesos type, being a credit and not a parent; type
      // 3 meets both.
      ULONG id;
      const char* name;
      const char* nature;
      BYTE parent;
    } types[] = {{3, "Factura", "Cargo", 1}, {4, "Nota", "Abono", 0}};
    for (const auto& t : types) {
      Access::KVL01700->ClearBuffer();
      TMCAR.KVL01701 = t.id;
      TMCAR.KVL01702 = t.name;
      TMCAR.KVL01703 = t.nature;
      TMCAR.KVL01704 = t.parent;
      ASSERT_EQ(Access::KVL01700->TryInsert(), Level::Benign);
    }
    Access::KVL01200->ClearBuffer();
    CCIU.KVL01201 = 1;
    CCIU.KVL01202 = "Guadalajara";
    ASSERT_EQ(Access::KVL01200->TryInsert(), Level::Benign);
    // Electronic types are saved without a word about the design.
    StoreDesign(AuthorityDesign());
  }

  // The invoice design, replacing the stored one.
  static void StoreDesign(const std::vector<DesignRow>& rows) {
    // Empties the table before filling it. Set restarts the scan on each pass, so each round
    // deletes the first row left, and the loop ends when TryNext finds none.
    FileManager& design = *Access::KVL02500;
    ASSERT_EQ(design.TryOpen(), Level::Benign);
    while (design.Set() == Level::Benign && design.TryNext() == Level::Benign) ASSERT_EQ(design.TryDelete(), Level::Benign);
    ULONG order = 0;
    for (const DesignRow& r : rows) {
      TCFD = DesignRecord(r);
      // Numbered after the assignment above, which replaces the whole record and would wipe an
      // order set earlier. The rows get 1, 2, 3 and so on in vector order.
      TCFD.KVL02501 = ++order;
      ASSERT_EQ(design.TryInsert(), Level::Benign) << design.GetErrorText();
    }
  }

  void Open(BYTE request, const std::string& code = "") {
    // Reset before the form starts, so that Finished cannot mistake the result of an earlier run
    // for this one.
    response = -1;
    // request and code are captured by value because the procedure may still be running after Open
    // has returned.
    ui::START([this, request, code] {
      FileManager& types = *Access::KVL02100;
      types.Open();
      types.ClearBuffer();
      // A change works on the record already in the buffer, so it is fetched by its code first; an
      // insert starts from the cleared buffer.
      if (request != Request::Insert) {
        TDOC.KVL02101 = code;
        types.TryFetch(KVL02100::PKID_TIPODOCTO);
      }
      response = CallWithRequest(request, UpdateKVL02100);
      types.Close();
    });
  }
  bool Finished() {
    // Polls for at most 6000 × 10 ms, about 60 seconds. A false return means the form never ended,
    // for example because an unanswered box still holds it.
    for (int i = 0; i < 6000 && response < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return response >= 0;
  }
  // Inserts a type "FAC" directly, without the form. fill runs after the defaults, so a case can
  // override them or add fields of its own.
  void Store(const std::function<void()>& fill) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = "FAC";
    TDOC.KVL02102 = "Factura";
    TDOC.KVL02116 = "Factura";
    TDOC.KVL02103 = 20;
    fill();
    ASSERT_EQ(Access::KVL02100->TryInsert(), Level::Benign);
  }
  // Reads the table rather than the form, and returns a copy of the buffer, so a later fetch does
  // not alter a result already held. An unknown code gives nullopt.
  std::optional<KVL02100> Stored(const std::string& code) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = code;
    if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) != Level::Benign) return std::nullopt;
    return TDOC;
  }
  std::string Shown(const std::string& title, const std::string& control) {
    // Trimmed on both sides, so expectations can leave out the padding a control puts around its
    // value.
    return std::string(text::Clip(text::TrimLeft(server->Text(title, control).text)));
  }
  bool Disabled(const std::string& title, const std::string& control) {
    // Yields false when the control has no state at all. EXPECT_TRUE on this therefore also proves
    // the control exists, while EXPECT_FALSE does not.
    const auto s = server->State(title, control);
    return s && s->disabled;
  }
  bool Checked(const std::string& title, const std::string& control) {
    const auto s = server->State(title, control);
    return s && s->checked;
  }
  void AddConcept(const std::string& title, const std::string& number) {
    KVL_OK(server->Press(title, "?AgregaConcepto"));
    KVL_OK(server->Type(title, "?EdConcepto", number, ui::key::Enter));
    ASSERT_TRUE(server->Settle());
  }
  // The box shown next, answered with button.
  ui::ShownMessage NextBox(const std::string& button = "OK") {
    // Uses EXPECT throughout because gtest's ASSERT macros cannot leave a function that returns a
    // value. The message is copied before the button is pressed, since the answer closes the box;
    // if no box comes, the caller gets a default one and its text comparison fails.
    ui::ShownMessage shown;
    EXPECT_TRUE(server->WaitDialog(std::chrono::seconds(60)));
    if (auto m = server->PendingMessage()) shown = *m;
    EXPECT_TRUE(server->Answer(button).ok);
    return shown;
  }

  // Atomic because the form's procedure writes it while the test polls it. -1 means still running;
  // results are zero or above.
  std::atomic<int> response{-1};
};

// A picker stand-in choosing the movement type `id` (0: closed without a choice).
ui::Procedure ChoosesMovement(ULONG id) {
  // A picker answers through globals: the chosen record stays in TMCAR and GLOBALRESPONSE tells
  // whether there was a choice. An id with no row counts as closed without choosing.
  return [id] {
    if (id == 0) {
      GLOBALRESPONSE = Response::Cancelled;
      return;
    }
    Access::KVL01700->ClearBuffer();
    TMCAR.KVL01701 = id;
    GLOBALRESPONSE = Access::KVL01700->TryFetch(KVL01700::PKID_TIPOMOVIMIENTO) == Level::Benign ? Response::Completed
                                                                                               : Response::Cancelled;
  };
}

TEST_F(DocumentTypeFormTest, ANewTypeWithConceptsAndAnAccountingLineIsStoredOnlyByItsSave) {
  std::atomic<ULONG> offered{4};
  ScopedProcedure movements("BrowseKVL01700", [&] { ChoosesMovement(offered)(); });
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  // Defaults of a new type, checked before anything has been typed.
  EXPECT_EQ(Shown(kAdd, "TDOC:KVL02103"), "20");
  EXPECT_EQ(Shown(kAdd, "TDOC:KVL02116"), "Factura");
  KVL_OK(server->Type(kAdd, "TDOC:KVL02101", "FAC"));
  KVL_OK(server->Type(kAdd, "TDOC:KVL02102", "Factura"));
  KVL_OK(server->Type(kAdd, "TDOC:KVL02105", "100"));

  // Typed, the pesos type must be a parent charge: the credit chosen in the
  // list does not qualify and leaves 0.
  KVL_OK(server->Type(kAdd, "TDOC:KVL02110", "4", ui::key::Enter));
  const ui::ShownMessage box = NextBox();
  EXPECT_EQ(box.text, "Seleccione un tipo de movimiento Cargo Padre");
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "TDOC:KVL02110"), "0");
  KVL_OK(server->Type(kAdd, "TDOC:KVL02110", "3", ui::key::Enter));
  // A qualifying type brings its name from the movement table, and having a pesos type locks the
  // balance switch.
  EXPECT_EQ(Shown(kAdd, "LOC:TXTTMOV"), "Factura");
  EXPECT_TRUE(Disabled(kAdd, "¿ Incrementa Saldo del Cliente ?"));
  // By its button any type is taken.
  KVL_OK(server->Press(kAdd, "?BuscaDolares"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kAdd, "TDOC:KVL02152"), "4");
  EXPECT_EQ(Shown(kAdd, "LOC:TXTTMOVDLLS"), "Nota");

  AddConcept(kAdd, "1");
  AddConcept(kAdd, "2");
  ASSERT_EQ(server->RowCount(kAdd, "?Conceptos"), 2);
  // Rows and columns count from 1 here: row 2 of two holds the second concept, with its
  // description taken from the concept table filled in SetUp.
  EXPECT_EQ(text::Clip(server->Cell(kAdd, "?Conceptos", 2, 3).text), "Concepto 2");

  // The accounting header and a line: nothing is written yet.
  KVL_OK(server->PickTab(kAdd, "&5) Definición Contable"));
  KVL_OK(server->SetCheck(kAdd, "LOC:PolizaMovimiento", true));
  EXPECT_TRUE(Disabled(kAdd, "LOC:PolizaDia"));
  KVL_OK(server->Press(kAdd, "?AgregaPartida"));
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  // The first line of an empty definition is numbered 1.
  EXPECT_EQ(Shown("Agrega Registro", "Partida:"), "1");
  KVL_OK(server->Press("Agrega Registro", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  ASSERT_FALSE(server->IsOpen("Agrega Registro"));
  ASSERT_EQ(server->RowCount(kAdd, "?Partidas"), 1);
  EXPECT_EQ(Count(Access::KVL02130), 0) << "the line waits for the type's save";
  EXPECT_EQ(Count(Access::KVL02100), 0);

  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Completed);
  const std::optional<KVL02100> saved = Stored("FAC");
  // ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->KVL02105, 100u);
  EXPECT_EQ(saved->KVL02110, 3u);
  EXPECT_EQ(saved->KVL02152, 4u);
  // Stays 0 because a pesos type is set; the two exclude each other.
  EXPECT_EQ(saved->KVL02114, 0);
  // The single save wrote the type together with its two concepts, one accounting line and one
  // header, all of which were absent from the tables until then.
  EXPECT_EQ(Count(Access::KVL02110), 2);
  EXPECT_EQ(Count(Access::KVL02130), 1);
  EXPECT_EQ(Count(Access::KVL02120), 1);
}

// An accounting header that cannot be written: the file layer's report,
// then the form's own notice; the save is undone whole and the form stays
// open.
TEST_F(DocumentTypeFormTest, AHeaderThatCannotBeWrittenIsNoticedAndUndoesTheSave) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "TDOC:KVL02101", "FAC"));
  KVL_OK(server->Type(kAdd, "TDOC:KVL02102", "Factura"));
  KVL_OK(server->PickTab(kAdd, "&5) Definición Contable"));
  KVL_OK(server->Press(kAdd, "?AgregaPartida"));
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  KVL_OK(server->Press("Agrega Registro", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  // The trigger goes in after the line has been accepted, so the form works normally up to its
  // save and only the insert of the header row is refused.
  ExecOutside(folder + "Kavrel.db",
              "CREATE TRIGGER refused BEFORE INSERT ON KVL02120 BEGIN SELECT RAISE(ABORT, 'forzado'); END");
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ui::ShownMessage shown = NextBox();
  // The file layer's own report may come first. If the first box is not the form's notice, it has
  // been answered already and the next one is taken.
  if (shown.text != "No se pudo actulizar tabla de definición contable ...") shown = NextBox();
  EXPECT_EQ(shown.text, "No se pudo actulizar tabla de definición contable ...");
  EXPECT_EQ(shown.caption, "A V I S O");
  EXPECT_EQ(shown.icon, ui::MessageIcon::Asterisk);
  ASSERT_TRUE(server->Settle());
  EXPECT_TRUE(server->IsOpen(kAdd));
  // Neither the type nor its accounting line may remain, although only the header was refused: the
  // save is one unit.
  EXPECT_FALSE(Stored("FAC"));
  EXPECT_EQ(Count(Access::KVL02130), 0);
  // Dropped while the form is still open, so the refusal does not outlive the part of the test
  // that needs it.
  ExecOutside(folder + "Kavrel.db", "DROP TRIGGER refused");
  KVL_OK(server->Press(kAdd, "&Cancela"));
  NextBox("Yes");
  ASSERT_TRUE(Finished());
}

TEST_F(DocumentTypeFormTest, CancellingKeepsNothingOfWhatTheChildFormsTook) {
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "TDOC:KVL02101", "FAC"));
  KVL_OK(server->PickTab(kAdd, "&5) Definición Contable"));
  KVL_OK(server->Press(kAdd, "?AgregaPartida"));
  ASSERT_TRUE(server->WaitWindow("Agrega Registro"));
  KVL_OK(server->Press("Agrega Registro", "&Acepta"));
  ASSERT_TRUE(server->Settle());
  KVL_OK(server->Press(kAdd, "&Cancela"));
  // Cancel asks for confirmation first; without this answer the form would stay open and Finished
  // would run out of time.
  NextBox("Yes");
  ASSERT_TRUE(Finished());
  EXPECT_EQ(response, Response::Cancelled);
  for (AccessRef t : {Access::KVL02100, Access::KVL02110, Access::KVL02120, Access::KVL02130, Access::KVL02140})
    EXPECT_EQ(Count(t), 0) << t.table().label;
}

TEST_F(DocumentTypeFormTest, OpeningAppliesTheLocksOfTheStoredType) {
  // fill sets the stored record before the form opens, and expect looks at the open form, so each
  // case shows what opening alone does, with nothing typed.
  struct Case {
    const char* what;
    std::function<void()> fill;
    BYTE waybillMode;
    std::function<void(const std::string&)> expect;
  } cases[] = {
      {"a pesos type wins over the balance switch",
       [] {
         TDOC.KVL02110 = 3;
         TDOC.KVL02114 = 1;
       },
       1,
       [this](const std::string& t) {
         EXPECT_FALSE(Checked(t, "¿ Incrementa Saldo del Cliente ?"));
         EXPECT_TRUE(Disabled(t, "¿ Incrementa Saldo del Cliente ?"));
       }},
      {"the balance switch locks the movement types",
       [] { TDOC.KVL02114 = 1; }, 1,
       [this](const std::string& t) {
         EXPECT_TRUE(Disabled(t, "TDOC:KVL02110"));
         EXPECT_TRUE(Disabled(t, "TDOC:KVL02152"));
       }},
      {"without waybills the waybill switch is cleared and locked",
       [] { TDOC.KVL02112 = 1; }, 0,
       [this](const std::string& t) {
         EXPECT_FALSE(Checked(t, "¿ Es Carta Porte ?"));
         EXPECT_TRUE(Disabled(t, "¿ Es Carta Porte ?"));
       }},
      {"a certificate locks the general counter",
       [] {
         // The locks follow from the name being filled in; this test creates no such file.
         TDOC.KVL02121 = "sello.cer";
         TDOC.KVL02104 = 1;
       },
       1,
       [this](const std::string& t) {
         EXPECT_FALSE(Checked(t, "¿ Usa consecutivo general ?"));
         EXPECT_TRUE(Disabled(t, "¿ Usa consecutivo general ?"));
         EXPECT_FALSE(Disabled(t, "Párametros"));
       }},
      {"no certificate: the invoice controls are locked",
       [] { TDOC.KVL02158 = 1; }, 1,
       [this](const std::string& t) {
         EXPECT_TRUE(Disabled(t, "Párametros"));
         EXPECT_TRUE(Disabled(t, "TDOC:KVL02122"));
         // The certificate's own field has to stay enabled, since filling it in is what releases
         // the other invoice controls.
         EXPECT_FALSE(Disabled(t, "TDOC:KVL02121"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case left its "FAC" behind; it has to go before Store inserts the same code
    // again.
    while (Access::KVL02100->Set() == Level::Benign && Access::KVL02100->TryNext() == Level::Benign)
      Access::KVL02100->TryDelete();
    Store(c.fill);
    // Set before Open, because the form applies the waybill rule while opening.
    GLO.CARTAPORTE = c.waybillMode;
    Open(Request::Change, "FAC");
    ASSERT_TRUE(server->WaitWindow(kChange));
    c.expect(kChange);
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Finished());
  }
  // Saved, the waybill switch stays off.
  EXPECT_EQ(Stored("FAC")->KVL02112, 0);
}

TEST_F(DocumentTypeFormTest, TheAddressDialogsChangeTheTypeOnlyWhenAccepted) {
  // A stored certificate keeps the invoice controls from being locked for lack of one.
  Store([] { TDOC.KVL02121 = "sello.cer"; });
  // The order matters: both rounds change the same stored type, so cancelling has to come first,
  // while the address is still blank. After an accepted round the empty values expected for
  // "&Cancela" would no longer hold.
  for (const char* answer : {"&Cancela", "&Acepta"}) {
    SCOPED_TRACE(answer);
    Open(Request::Change, "FAC");
    ASSERT_TRUE(server->WaitWindow(kChange));
    KVL_OK(server->PickTab(kChange, "&3) Facturación Electrónica"));
    KVL_OK(server->Press(kChange, "Dirección Fiscal"));
    ASSERT_TRUE(server->WaitWindow("Captura Dirección Fiscal"));
    KVL_OK(server->Type("Captura Dirección Fiscal", "Calle:", "Juárez"));
    KVL_OK(server->Type("Captura Dirección Fiscal", "Número:", "12"));
    KVL_OK(server->Type("Captura Dirección Fiscal", "Ciudad:", "1", ui::key::Enter));
    // The name is looked up from the typed number 1, the city inserted in SetUp.
    EXPECT_EQ(Shown("Captura Dirección Fiscal", "LOC:NombreCiudad"), "Guadalajara");
    KVL_OK(server->Type("Captura Dirección Fiscal", "C.P.", "1000"));
    KVL_OK(server->Press("Captura Dirección Fiscal", answer));
    ASSERT_TRUE(server->Settle());
    const bool accepted = std::string(answer) == "&Acepta";
    EXPECT_EQ(Shown(kChange, "LOC:FDIR1"), accepted ? "Juárez     12" : "");
    // The postal code is typed as 1000 and shown with five digits, as 01000.
    EXPECT_EQ(Shown(kChange, "LOC:FDIR4"), accepted ? "01000 - Guadalajara" : "");
    // The type itself is saved in both rounds, so what reaches the table depends only on how the
    // address dialog was closed.
    KVL_OK(server->Press(kChange, "&Acepta"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Stored("FAC")->KVL02133.Clip(), accepted ? "Juárez" : "");
    EXPECT_EQ(Stored("FAC")->KVL02138, accepted ? 1u : 0u);
  }
}

// An electronic type saved while the invoice design cannot seal its
// documents is saved, and the user is told what the design lacks.
TEST_F(DocumentTypeFormTest, SavingAnElectronicTypeWarnsOfADesignThatCannotSeal) {
  std::vector<DesignRow> noTaxes = AuthorityDesign();
  // Removes each row of that node, which leaves a design that is filled but incomplete. It must be
  // reported by the missing node's name, unlike the empty design, which has a text of its own.
  std::erase_if(noTaxes, [](const DesignRow& r) { return r.node == std::string_view("Impuestos"); });
  constexpr const char* kMend =
      "Los documentos de este tipo no se podrán sellar hasta que se corrija el diseño (Ventas, Diseño de "
      "Comprobante Fiscal).";
  struct Case {
    const char* what;
    const char* certificate;
    std::vector<DesignRow> design;
    std::string warning;  // empty: none
  } cases[] = {
      {"electronic, empty design", "sello.cer", {}, std::string("El diseño del comprobante está vacío.\n") + kMend},
      {"electronic, no taxes", "sello.cer", noTaxes,
       std::string("El diseño del comprobante no incluye: Impuestos.\n") + kMend},
      {"electronic, the authority's design", "sello.cer", AuthorityDesign(), ""},
      {"not electronic, empty design", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (Access::KVL02100->Set() == Level::Benign && Access::KVL02100->TryNext() == Level::Benign)
      Access::KVL02100->TryDelete();
    StoreDesign(c.design);
    // The certificate is what makes the type electronic here; with it blank, even an empty design
    // raises no warning.
    Store([&] { TDOC.KVL02121 = c.certificate; });
    Open(Request::Change, "FAC");
    ASSERT_TRUE(server->WaitWindow(kChange));
    // The changed name is what later proves that the record was really written despite the
    // warning.
    KVL_OK(server->Type(kChange, "TDOC:KVL02102", "Factura Electrónica"));
    KVL_OK(server->Press(kChange, "&Acepta"));
    if (!c.warning.empty()) {
      const ui::ShownMessage box = NextBox();
      EXPECT_EQ(box.text, c.warning);
      EXPECT_EQ(box.caption, "A V I S O");
    }
    ASSERT_TRUE(Finished());
    // No further box may be waiting: at most one warning per save, and none for the cases with an
    // empty text.
    EXPECT_EQ(server->PendingMessage(), std::nullopt);
    EXPECT_EQ(response, Response::Completed);
    EXPECT_EQ(Stored("FAC")->KVL02102.Clip(), "Factura Electrónica") << "the save goes on";
  }
}

TEST_F(DocumentTypeFormTest, ATypedClientKeyOfAParameterAccountIsChecked) {
  ASSERT_EQ(Access::KVL00100->TryOpen(), Level::Benign);
  Access::KVL00100->ClearBuffer();
  CTE.KVL00101A = "ABC";
  CTE.KVL00102 = "Cliente ABC";
  ASSERT_EQ(Access::KVL00100->TryInsert(), Level::Benign);
  std::atomic<int> listed{0};
  ScopedProcedure clients("BrowseKVL00100", [&] {
    ++listed;
    // The list is closed without a choice, which is why the form empties the unknown key "ZZZ"
    // afterwards.
    GLOBALRESPONSE = Response::Cancelled;
  });
  constexpr const char* kParameter = "Agrega Definición Contable";
  Open(Request::Insert);
  ASSERT_TRUE(server->WaitWindow(kAdd));
  KVL_OK(server->Type(kAdd, "TDOC:KVL02101", "FAC"));
  KVL_OK(server->PickTab(kAdd, "&6) Cuentas por Párametro"));
  KVL_OK(server->Press(kAdd, "?AgregaParametro"));
  ASSERT_TRUE(server->WaitWindow(kParameter));
  // The installation keys its clients alphanumerically (no settings row).
  ASSERT_TRUE(server->State(kParameter, "PCDOC:KVL02143A"));
  // The form has two controls for the client key, one alphanumeric and one not, and shows just the
  // one that matches the installation.
  EXPECT_FALSE(server->State(kParameter, "PCDOC:KVL02143A")->hidden);
  EXPECT_TRUE(server->State(kParameter, "PCDOC:KVL02143")->hidden);
  KVL_OK(server->Type(kParameter, "PCDOC:KVL02143A", "ZZZ"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(listed, 1) << "a key that names no client opens the clients' list";
  EXPECT_EQ(Shown(kParameter, "PCDOC:KVL02143A"), "");
  KVL_OK(server->Type(kParameter, "PCDOC:KVL02143A", "ABC"));
  ASSERT_TRUE(server->Settle());
  // Still 1: a key that is found is accepted directly, without opening the list again.
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(Shown(kParameter, "LOC:DescripcionParametro"), "Cliente ABC");
  KVL_OK(server->Press(kParameter, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kAdd, "?Parametros"), 1);
  // Like the accounting lines, the parameter account is held by the form and written only by the
  // type's own save.
  EXPECT_EQ(Count(Access::KVL02140), 0);
  KVL_OK(server->Press(kAdd, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Count(Access::KVL02140), 1);
}

// The certificate import from the form, with the system's openssl replaced
// on the search path by a stand-in that records what it is given.
class DocumentTypeImportTest : public DocumentTypeFormTest {
 protected:
  void SetUp() override {
    DocumentTypeFormTest::SetUp();
    // Five runs of openssl on a loaded machine take their time.
    server->SetActionTimeout(std::chrono::seconds(60));
    // folder ends in a separator, as folder + "Kavrel.db" needs, so parent_path merely drops it:
    // "/x/data/" becomes "/x/data". root is thus the data folder itself, which is why the log
    // turns up among its files later.
    const fs::path root = fs::path(folder).parent_path();
    sat_ = root / "sat";
    files_ = MakeCertificate(sat_);
    log_ = (root / "openssl.log").string();
    RecordingOpenssl(root / "bin", log_);
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", ((root / "bin").string() + ":" + savedPath_).c_str(), 1);
    // Each temporary stream closes at its semicolon, so both lists are complete on disk before the
    // form reads them.
    std::ofstream(root / "certificados.txt") << "30001000000100000800|a|b|TPR850101AB1|A\n";
    // From this row the import is expected to take approval 12345, year 2010 and 5000 as KVL02129.
    // It carries the same identifier as the settings row below and the same "CP" that
    // StoreWithFiles puts in KVL02161.
    std::ofstream(root / "folios.txt") << "TPR850101AB1|12345|2010|CP|1|5000\n";
    Access::KVL00000->ClearBuffer();
    KAVREL.KVL00003 = GLO.NOMBRE.View();
    KAVREL.KVL00015 = "TPR850101AB1";
    // The settings row tells the form where the two lists are.
    KAVREL.KVL00050 = (root / "certificados.txt").string();
    KAVREL.KVL00051 = (root / "folios.txt").string();
    ASSERT_EQ(Access::KVL00000->TryInsert(), Level::Benign);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    DocumentTypeFormTest::TearDown();
  }
  // Only the password file varies between tests; certificate and key are the same matching pair.
  void StoreWithFiles(const std::string& passwordFile) {
    Store([&] {
      TDOC.KVL02121 = files_.certificate;
      TDOC.KVL02122 = files_.key;
      TDOC.KVL02123 = passwordFile;
      TDOC.KVL02161 = "CP";
      // A marker for the earlier certificate text: it shows whether an import replaced the stored
      // value or left it alone.
      TDOC.KVL02153 = "ANTERIOR";
    });
  }
  fs::path sat_;
  CertificateFiles files_;
  std::string log_, savedPath_;
};

TEST_F(DocumentTypeImportTest, ParametersFillTheTypeAndTheKeyIsStoredSealed) {
  StoreWithFiles(files_.passwordFile);
  // Listed before the form opens, so that a work file left behind by the import shows up as a
  // difference.
  const std::vector<std::string> satBefore = FilesUnder(sat_), dataBefore = FilesUnder(fs::path(folder));
  Open(Request::Change, "FAC");
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&3) Facturación Electrónica"));
  KVL_OK(server->Press(kChange, "Párametros"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->PendingMessage(), std::nullopt);
  EXPECT_EQ(Shown(kChange, "TDOC:KVL02154"), "30001000000100000800");
  EXPECT_EQ(Shown(kChange, "TDOC:KVL02125"), "12345");
  EXPECT_EQ(Shown(kChange, "LOC:EstadoLlave"), "(cifrada)");
  // npos means no character other than an asterisk was found.
  EXPECT_EQ(Shown(kChange, "LOC:LlavePrivada").find_first_not_of('*'), std::string::npos) << "the key is never shown";
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  ASSERT_EQ(response, Response::Completed);

  const std::optional<KVL02100> saved = Stored("FAC");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->KVL02153.Clip(), files_.certificateBody);
  EXPECT_EQ(saved->KVL02155.Clip(), files_.publicKeyBody);
  EXPECT_EQ(static_cast<LONG>(saved->KVL02126), doctypes::OpensslDate(files_.startLine));
  EXPECT_EQ(saved->KVL02124, 2010u);
  EXPECT_EQ(saved->KVL02129, 5000u);
  // The stored text must look sealed, must not contain the word from the key's header, and must
  // open with the installation key to exactly the original PEM. The three checks together show it
  // is both hidden and recoverable.
  const std::string stored(saved->KVL02156.Clip());
  EXPECT_TRUE(secret::IsSealed(stored));
  EXPECT_EQ(stored.find("PRIVATE"), std::string::npos);
  std::string error;
  const std::optional<secret::Key> key = signing::InstallationKey(false, error);
  ASSERT_TRUE(key) << error;
  EXPECT_EQ(secret::Open(stored, *key), files_.keyPem);

  // No work file anywhere; the password on no argument list.
  EXPECT_EQ(FilesUnder(sat_), satBefore);
  // In the data folder only the installation key is new (besides the
  // tables, their holds and the stand-in's log).
  for (const std::string& f : FilesUnder(fs::path(folder)))
    if (std::find(dataBefore.begin(), dataBefore.end(), f) == dataBefore.end()) {
      // The names allowed to be new: the installation key, the log, the holds and the table files.
      // Another name fails and is printed.
      EXPECT_TRUE(f == signing::kKeyFileName || f == "openssl.log" || f == "Kavrel.holds" ||
                  f.find(".Kdt") != std::string::npos)
          << f;
    }
  std::ifstream in(log_);
  std::string line;
  int runs = 0;
  while (std::getline(in, line))
    if (line.rfind("ARGS: ", 0) == 0) {
      // rfind with position 0 tests for a prefix, so only the argument lines count as runs, one
      // for each.
      ++runs;
      EXPECT_EQ(line.find(files_.password), std::string::npos) << line;
    }
  EXPECT_EQ(runs, 6);
}

TEST_F(DocumentTypeImportTest, AWrongPasswordIsShownAndKeepsTheStoredValues) {
  const std::string wrong = (fs::path(folder).parent_path() / "mala.txt").string();
  // Same form as a password file, but with a password that does not open the key.
  std::ofstream(wrong) << "clave=otra\n";
  StoreWithFiles(wrong);
  Open(Request::Change, "FAC");
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->PickTab(kChange, "&3) Facturación Electrónica"));
  KVL_OK(server->Press(kChange, "Párametros"));
  const ui::ShownMessage box = NextBox();
  // Only a phrase is looked for, so the rest of the message may vary.
  EXPECT_NE(box.text.find("No se pudo convertir la llave privada"), std::string::npos) << box.text;
  EXPECT_EQ(box.caption, "A V I S O");
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kChange, "LOC:EstadoLlave"), "");
  // The type is saved after the failed import, so the checks below show what the record keeps, not
  // merely what an abandoned form would have left alone.
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  EXPECT_EQ(Stored("FAC")->KVL02153.Clip(), "ANTERIOR");
  EXPECT_TRUE(Stored("FAC")->KVL02156.Blank());
  EXPECT_TRUE(Stored("FAC")->KVL02154.Blank()) << "the certificate's number is kept with the certificate";
  EXPECT_EQ(Stored("FAC")->KVL02125.Clip(), "12345") << "the approval comes from its own file";
}

TEST_F(DocumentTypeImportTest, AKeyPastedIntoTheMaskedBoxIsStoredSealed) {
  StoreWithFiles(files_.passwordFile);
  Open(Request::Change, "FAC");
  ASSERT_TRUE(server->WaitWindow(kChange));
  // Pasted into a one-line box the key's line breaks are lost.
  std::string oneLine = files_.keyPem;
  // The PEM header and footer contain spaces of their own, so the form cannot restore the key by
  // turning each space back into a line break.
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  KVL_OK(server->PickTab(kChange, "&4) Certificado y Llaves"));
  KVL_OK(server->Type(kChange, "LOC:LlavePrivada", oneLine));
  KVL_OK(server->Press(kChange, "&Acepta"));
  ASSERT_TRUE(Finished());
  std::string error;
  const std::optional<secret::Key> key = signing::InstallationKey(false, error);
  ASSERT_TRUE(key) << error;
  // Compared with the original, line breaks included: the form has to rebuild the PEM layout
  // before sealing it.
  EXPECT_EQ(secret::Open(std::string(Stored("FAC")->KVL02156.Clip()), *key), files_.keyPem);
}

}  // namespace
}  // namespace kvl::test
