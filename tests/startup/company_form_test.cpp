// The company form driven headless from the company list: the address
// dialogs, every field reaching the record, folder and file dialogs, the
// backup user's picker, and the messages that keep the form open.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "startup/binding.h"
#include "startup/company_form.h"
#include "tests/startup/startup_fixture.h"
#include "tables/collaborators.h"
#include "tables/control.h"

namespace kvl::company_form_test {
namespace {

using namespace test;

const std::string kAdd = "Insertando un registro";
// The blanks count: this title has two before "registro", the one for adding has one. The tests
// find their windows by these strings.
const std::string kEdit = "Editando un  registro";
const std::string kFiscal = "Captura Dirección Fiscal";
const std::string kIssue = "Captura Lugar de Expedición";

// Puts a procedure under a name for one test and gives the name back
// as it was (absent, or the program's own procedure).
class ProcedureStandIn {
 public:
  ProcedureStandIn(std::string name, ui::Procedure procedure)
      : name_(std::move(name)), saved_(ui::FindProcedure(name_)) {
    ui::RegisterProcedure(name_, std::move(procedure));
  }
  ~ProcedureStandIn() { ui::RegisterProcedure(name_, saved_); }

 private:
  // Must stay declared before saved_: members are initialised in declaration order, and the lookup
  // for saved_ reads name_.
  std::string name_;
  ui::Procedure saved_;
};

// The collaborator the stand-in picker chooses (0: the pick is cancelled),
// and the request it was opened with.
std::atomic<ULONG> g_pick{0};
// Written by the picker and read by the test body; being atomic, they may be used from different
// threads without a data race.
std::atomic<int> g_pickRequest{0};
std::atomic<int> g_picks{0};

// Keeps the contract the form expects of a picker: the outcome goes into GLOBALRESPONSE and the
// chosen row into ACOL. It also counts its calls and notes the request, so a test can tell whether
// and how it was opened.
void StandInPicker() {
  ++g_picks;
  g_pickRequest = GLOBALREQUEST;
  if (g_pick == 0) {
    GLOBALRESPONSE = Response::Cancelled;
    return;
  }
  // The picker leaves its row in the alias buffer.
  Access::KVL01610->ClearBuffer();
  // The number is set after the buffer is cleared, since clearing would wipe it, and then serves
  // as the key of the fetch. A number that is not in the table ends as a cancelled pick.
  ACOL.KVL01601 = g_pick;
  GLOBALRESPONSE = Access::KVL01610->TryFetch(KVL01610::PKID_COLABORADOR) == Level::Benign ? Response::Completed
                                                                                            : Response::Cancelled;
}

// Holds the values as they are typed. The street number and the postal code are text here but are
// stored and compared as numbers.
struct Address {
  const char* street;
  const char* number;
  const char* interior;
  const char* neighbourhood;
  const char* locality;
  const char* city;
  const char* state;
  const char* country;
  const char* postalCode;
};

// The postal code has four digits on purpose of the comparison: shown as "03100" or as "3100", it
// still reads back as 3100.
const Address kFiscalAddress{"Av. Insurgentes Sur", "1234", "4B", "Del Valle", "Benito Juárez", "Ciudad de México",
                             "CDMX", "México", "3100"};
// The empty interior covers a field left blank, which must come back blank and not with a value
// from the other address.
const Address kIssuePlace{"Carretera a Laredo", "77", "", "Industrial", "Escobedo", "Monterrey", "Nuevo León",
                          "México", "66050"};

// Drives the form through the headless server and then reads the stored record back through the
// tables. Several helpers contain ASSERT checks, which leave just the helper itself; a test stops
// with them when the call is wrapped in ASSERT_NO_FATAL_FAILURE.
class CompanyFormTest : public StartupTest {
 protected:
  void OpenList() {
    // The control folder has to be in place before Main starts, because the program runs against
    // it from then on.
    ASSERT_TRUE(WriteControlFolder(Control()));
    ui::START([] { Main(); });
    ASSERT_TRUE(server->WaitWindow("Empresas"));
  }

  // Fills the address dialog that a button of the form opens, and accepts it.
  void FillAddress(const std::string& form, const std::string& button, const std::string& dialog, const Address& a) {
    KVL_OK(server->Press(form, button));
    ASSERT_TRUE(server->WaitWindow(dialog));
    const std::pair<const char*, const char*> values[] = {
        {"Calle:", a.street},      {"Número:", a.number}, {"Interior:", a.interior}, {"Colonia:", a.neighbourhood},
        {"Localidad:", a.locality}, {"Ciudad:", a.city},   {"Estado:", a.state},       {"País:", a.country},
        {"C.P.", a.postalCode}};
    // The prompts pick out the controls, so they must match the dialog's texts exactly, accents
    // and colons included.
    for (const auto& [prompt, value] : values) KVL_OK(server->Type(dialog, prompt, value));
    KVL_OK(server->Press(dialog, "&Acepta"));
    ASSERT_TRUE(server->WaitWindow(form));
    // Seeing the form again does not prove that the dialog has gone, so that is checked on its
    // own.
    EXPECT_FALSE(server->IsOpen(dialog));
  }

  // The dialog shows the address.
  void ExpectAddressShown(const std::string& dialog, const Address& a) {
    // The street number and the postal code are left out of this list because they show under a
    // picture; their text need not equal what was typed.
    const std::pair<const char*, const char*> values[] = {
        {"Calle:", a.street},      {"Interior:", a.interior}, {"Colonia:", a.neighbourhood},
        {"Localidad:", a.locality}, {"Ciudad:", a.city},       {"Estado:", a.state},
        {"País:", a.country}};
    for (const auto& [prompt, value] : values) EXPECT_EQ(Value(dialog, prompt), value) << prompt;
    // Compared as numbers: leading blanks and zeros do not matter, so "  77" and "77" both give
    // 77.
    EXPECT_EQ(std::stoul(Value(dialog, "Número:")), std::stoul(a.number));
    EXPECT_EQ(std::stoul(Value(dialog, "C.P.")), std::stoul(a.postalCode));
  }

  // Reads the company stored under a legal name into KAVREL.
  bool ReadCompany(const std::string& legalName) {
    Access::KVL00000->Open();
    Access::KVL00000->ClearBuffer();
    // The legal name is the key of the lookup, so it goes in after the clear and before the fetch.
    // On success the whole record is in KAVREL and stays there after the table is closed, which is
    // where the callers check it.
    KAVREL.KVL00003 = legalName;
    const bool found = Access::KVL00000->TryFetch(KVL00000::AKRAZON) == Level::Benign;
    Access::KVL00000->Close();
    return found;
  }

  // Collaborators of the company whose data folder is Data(), numbered from 1.
  void AddCollaborators(std::initializer_list<const char*> names) {
    // Binding changes file slots throughout GLO, so the whole of it is kept and put back once the
    // rows are written. The program under test then starts from the slots it would have had.
    Globals kept = GLO;
    KAVREL.KVL00025 = Data();
    // Has to come after the folder is set and before the table is opened, since the slot decides
    // which file opens.
    AsignaArchivosEmpresa();
    Access::KVL01600->Open();
    for (const char* name : names) {
      // Clears the row just written, so that the next insert starts from an empty record. The
      // numbers follow the order of the names: for ADMINISTRADOR, JUAN PEREZ, ANA RUIZ they are 1,
      // 2 and 3, and the backup user test counts on that.
      Access::KVL01600->ClearBuffer();
      COL.KVL01602 = name;
      COL.KVL01604 = name;
      ASSERT_EQ(Access::KVL01600->TryInsert(), Level::Benign);
    }
    Access::KVL01600->Close();
    GLO = kept;
  }

  // Opens the only company for a change, on the tab given.
  void ChangeCompany(const std::string& tab) {
    // Row 1 is the right one only while the list holds a single company.
    KVL_OK(server->PickRow("Empresas", "", 1));
    KVL_OK(server->Press("Empresas", "&Modifica"));
    ASSERT_TRUE(server->WaitWindow(kEdit));
    KVL_OK(server->PickTab(kEdit, tab));
  }

  // What a control shows, without trailing blanks.
  std::string Value(const std::string& window, const std::string& control) const {
    std::optional<ui::ControlState> state = server->State(window, control);
    // A control that does not exist gives a text naming it, so a comparison fails with a readable
    // message instead of reading an empty optional.
    if (!state) return "<no control " + control + ">";
    std::string value = state->value;
    // For "UNO  " the last non-blank is at 2 and the erase starts at 3. For an empty or all-blank
    // value the search gives npos, and npos + 1 wraps to 0, so the whole string is erased.
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
  }

  // The backup user's name as the form shows it, without trailing blanks.
  std::string BackupName() const {
    // The name is shown as a text of the form, not as an entry field, so it is read with Text and
    // found by its variable.
    std::string name = server->Text(kEdit, "LOC:NombreRespaldo").text;
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
  }

  // Fails when a message keeps the form open, so it fits just those saves that are expected to
  // succeed.
  void Save(const std::string& form) {
    KVL_OK(server->Press(form, "&Aceptar"));
    ASSERT_TRUE(server->WaitWindow("Empresas"));
    EXPECT_FALSE(server->IsOpen(form));
  }
};

// Values go in through typing, address dialogs, file dialogs and a check box, and are then
// compared with the record read back from the table, not with what the form shows.
TEST_F(CompanyFormTest, AddsACompanyWithEveryFieldAndBothAddresses) {
  ASSERT_NO_FATAL_FAILURE(OpenList());
  KVL_OK(server->Press("Empresas", "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  const std::pair<const char*, const char*> typed[] = {
      {"GLN:", "7501234567890"},
      {"Denominación:", "UNO"},
      {"Razón social:", "Transportes Uno SA de CV"},
      {"KAVREL:KVL00015", "TUN010101AB1"},
      {"Rep. Legal:", "María López"},
      {"KAVREL:KVL00021", "LOMM700101XY2"},
      {"Porteador:", "4321"},
      {"C.U.R.P.:", "LOMM700101MDFPRR09"},
      {"Area:", "81"},
      {"KAVREL:KVL00008", "83001122"},
      {"KAVREL:KVL00009", "83001123"},
      {"KAVREL:KVL00010", "83001124"},
      {"KAVREL:KVL00011", "83001125"},
      {"KAVREL:KVL00012", "83001126"},
      {"Fax:", "83001127"},
      {"E-Mail:", "contacto@uno.mx"},
      {"Reg. de Ent.Fed.:", "NL-778"},
      {"Registro de INFONAVIT:", "INF-55"},
      {"Registro Patronal del IMSS:", "Y12-34567-10"},
      {"Registro ante la cámara:", "CANACAR-9"},
      {"Esquema de Emisión de Comprobantes Fiscales:", "3"},
  };
  // These controls are typed without picking a tab, so they must be on the one the form opens
  // with.
  for (const auto& [control, value] : typed) KVL_OK(server->Type(kAdd, control, value));
  ASSERT_NO_FATAL_FAILURE(FillAddress(kAdd, "Dirección Fiscal", kFiscal, kFiscalAddress));
  ASSERT_NO_FATAL_FAILURE(FillAddress(kAdd, "Lugar de Expedición", kIssue, kIssuePlace));
  // The dialog is answered without a final slash and the form is expected to add it, both on
  // screen and in the record.
  const std::string security = (root / "Seguridad").string() + "/";
  KVL_OK(server->Press(kAdd, "?BuscaUtilerias"));
  KVL_OK(server->AnswerFile((root / "Seguridad").string()));
  KVL_OK(server->Press(kAdd, "?BuscaCertificados"));
  KVL_OK(server->AnswerFile("/sat/certificados.txt"));
  KVL_OK(server->Press(kAdd, "?BuscaFolios"));
  KVL_OK(server->AnswerFile("/sat/folios.txt"));
  // Checked before saving, so the slash must be there as soon as the folder is chosen.
  EXPECT_EQ(Value(kAdd, "Directorio de Utilerías de Seguridad:"), security);

  KVL_OK(server->PickTab(kAdd, "&2) Observaciones"));
  // No sibling-systems folder yet: its receivables switch waits for one.
  EXPECT_TRUE(server->State(kAdd, "¿ Usa Cartera de Vorn ?")->disabled);
  KVL_OK(server->Press(kAdd, "?BuscaVorn"));
  KVL_OK(server->AnswerFile((root / "Vorn").string()));
  // Choosing the folder must release the switch at once; the next step could not set it otherwise.
  EXPECT_FALSE(server->State(kAdd, "¿ Usa Cartera de Vorn ?")->disabled);
  KVL_OK(server->SetCheck(kAdd, "¿ Usa Cartera de Vorn ?", true));
  KVL_OK(server->Press(kAdd, "?BuscaKavrel"));
  // Data() is expected back in the record exactly as given, whereas the Vorn folder gains its
  // slash.
  KVL_OK(server->AnswerFile(Data()));
  KVL_OK(server->Press(kAdd, "?BuscaLogotipo"));
  KVL_OK(server->AnswerFile("/img/logo.bmp"));
  KVL_OK(server->Type(kAdd, "Observaciones:", "Cliente desde 1998"));
  ASSERT_NO_FATAL_FAILURE(Save(kAdd));

  // From here on KAVREL holds what was stored, since the fetch replaces its contents.
  ASSERT_TRUE(ReadCompany("Transportes Uno SA de CV"));
  EXPECT_GT(KAVREL.KVL00001, 0);
  // The first of each pair is a view, not a copy, so KAVREL must not be cleared or refilled before
  // the loop has compared them.
  const std::pair<std::string_view, std::string> texts[] = {
      {KAVREL.KVL00053.Clip(), "7501234567890"},
      {KAVREL.KVL00002.Clip(), "UNO"},
      {KAVREL.KVL00015.Clip(), "TUN010101AB1"},
      {KAVREL.KVL00020.Clip(), "María López"},
      {KAVREL.KVL00021.Clip(), "LOMM700101XY2"},
      {KAVREL.KVL00022.Clip(), "LOMM700101MDFPRR09"},
      {KAVREL.KVL00014.Clip(), "contacto@uno.mx"},
      {KAVREL.KVL00016.Clip(), "NL-778"},
      {KAVREL.KVL00017.Clip(), "INF-55"},
      {KAVREL.KVL00018.Clip(), "Y12-34567-10"},
      {KAVREL.KVL00019.Clip(), "CANACAR-9"},
      {KAVREL.KVL00049.Clip(), security},
      {KAVREL.KVL00050.Clip(), "/sat/certificados.txt"},
      {KAVREL.KVL00051.Clip(), "/sat/folios.txt"},
      {KAVREL.KVL00030.Clip(), (root / "Vorn").string() + "/"},
      {KAVREL.KVL00025.Clip(), Data()},
      {KAVREL.KVL00023.Clip(), "/img/logo.bmp"},
      {KAVREL.KVL00026.Clip(), "Cliente desde 1998"},
      // fiscal address
      {KAVREL.KVL00004.Clip(), kFiscalAddress.street},
      {KAVREL.KVL00035.Clip(), kFiscalAddress.interior},
      {KAVREL.KVL00005.Clip(), kFiscalAddress.neighbourhood},
      {KAVREL.KVL00006.Clip(), kFiscalAddress.locality},
      {KAVREL.KVL00036.Clip(), kFiscalAddress.city},
      {KAVREL.KVL00037.Clip(), kFiscalAddress.state},
      {KAVREL.KVL00038.Clip(), kFiscalAddress.country},
      // place of issue
      {KAVREL.KVL00040.Clip(), kIssuePlace.street},
      {KAVREL.KVL00042.Clip(), kIssuePlace.interior},
      {KAVREL.KVL00043.Clip(), kIssuePlace.neighbourhood},
      {KAVREL.KVL00044.Clip(), kIssuePlace.locality},
      {KAVREL.KVL00045.Clip(), kIssuePlace.city},
      {KAVREL.KVL00046.Clip(), kIssuePlace.state},
      {KAVREL.KVL00047.Clip(), kIssuePlace.country},
  };
  // The failure message gives the position in the list, counted from 0.
  for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(texts[i].first, texts[i].second) << "text " << i;
  // Includes two values that were not typed: KVL00031 is 1 because the Vorn switch was checked,
  // and KVL00032 is 0 because no backup user was chosen.
  const std::pair<std::int64_t, std::int64_t> numbers[] = {
      {KAVREL.KVL00029, 4321},     {KAVREL.KVL00007.ToInteger<std::int64_t>(), 81},
      {KAVREL.KVL00008, 83001122}, {KAVREL.KVL00009, 83001123},
      {KAVREL.KVL00010, 83001124}, {KAVREL.KVL00011, 83001125},
      {KAVREL.KVL00012, 83001126}, {KAVREL.KVL00013, 83001127},
      {KAVREL.KVL00052, 3},        {KAVREL.KVL00031, 1},
      {KAVREL.KVL00034, 1234},     {KAVREL.KVL00039, 3100},
      {KAVREL.KVL00041, 77},       {KAVREL.KVL00048, 66050},
      {KAVREL.KVL00032, 0},
  };
  for (std::size_t i = 0; i < std::size(numbers); ++i)
    EXPECT_EQ(numbers[i].first, numbers[i].second) << "number " << i;
}

// Works in two rounds. The first stores addresses and files; the second opens the record again,
// cancels the dialogs and saves one real change, so that a value lost on cancelling would reach
// the record and be seen.
TEST_F(CompanyFormTest, ChangingKeepsWhatACancelledDialogWouldHaveChanged) {
  ASSERT_NO_FATAL_FAILURE(OpenList());
  ASSERT_NO_FATAL_FAILURE(AddCompany("UNO", "Transportes Uno SA"));
  ChangeCompany("&1) Datos Generales");
  ASSERT_NO_FATAL_FAILURE(FillAddress(kEdit, "Dirección Fiscal", kFiscal, kFiscalAddress));
  ASSERT_NO_FATAL_FAILURE(FillAddress(kEdit, "Lugar de Expedición", kIssue, kIssuePlace));
  KVL_OK(server->Press(kEdit, "?BuscaCertificados"));
  KVL_OK(server->AnswerFile("/sat/certificados.txt"));
  KVL_OK(server->PickTab(kEdit, "&2) Observaciones"));
  KVL_OK(server->Press(kEdit, "?BuscaLogotipo"));
  KVL_OK(server->AnswerFile("/img/logo.bmp"));
  ASSERT_NO_FATAL_FAILURE(Save(kEdit));

  // Open again: the dialogs show what is stored; cancelled dialogs change nothing.
  ChangeCompany("&1) Datos Generales");
  KVL_OK(server->Press(kEdit, "Dirección Fiscal"));
  ASSERT_TRUE(server->WaitWindow(kFiscal));
  ExpectAddressShown(kFiscal, kFiscalAddress);
  // A text and a number are both changed before cancelling, as the two kinds of field must be
  // given up alike. The record is checked for the old street and for 3100 at the end.
  KVL_OK(server->Type(kFiscal, "Calle:", "Otra calle"));
  KVL_OK(server->Type(kFiscal, "C.P.", "1"));
  KVL_OK(server->Press(kFiscal, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kEdit));
  KVL_OK(server->Press(kEdit, "Lugar de Expedición"));
  ASSERT_TRUE(server->WaitWindow(kIssue));
  ExpectAddressShown(kIssue, kIssuePlace);
  KVL_OK(server->Press(kIssue, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kEdit));

  struct Dialog {
    const char* tab;
    const char* button;
    const char* field;
    // Owns its text: Data() and the joined paths are built at run time, so a bare pointer could
    // outlive the string it came from.
    std::string stored;
    bool folder;  // a cancelled folder dialog leaves the focus on its button
  } const dialogs[] = {
      {"&1) Datos Generales", "?BuscaCertificados", "Archivo de Certificados Aprobados:", "/sat/certificados.txt", false},
      {"&1) Datos Generales", "?BuscaUtilerias", "Directorio de Utilerías de Seguridad:", "", true},
      {"&2) Observaciones", "?BuscaLogotipo", "Logotipo:", "/img/logo.bmp", false},
      {"&2) Observaciones", "?BuscaKavrel", "Directorio de KAVREL:", Data(), true},
  };
  for (const Dialog& d : dialogs) {
    // The four buttons are spread over two tabs, so the tab is picked again on each turn.
    KVL_OK(server->PickTab(kEdit, d.tab));
    KVL_OK(server->Press(kEdit, d.button));
    ASSERT_EQ(server->PendingDialog(), "file") << d.button;
    // An answer without a value stands for a cancelled dialog.
    KVL_OK(server->AnswerFile(std::nullopt));
    // The security folder was not chosen in the first round, so its field must stay empty; the
    // other three must keep their stored paths.
    EXPECT_EQ(Value(kEdit, d.field), d.stored) << d.button;
    if (d.folder) {
      EXPECT_TRUE(server->HasFocus(kEdit, d.button)) << d.button;
    }
  }
  // The stored logo shows in the image box.
  std::optional<ui::WindowModel> shown = server->Snapshot(kEdit);
  ASSERT_TRUE(shown);
  bool logoShown = false;
  ui::ForEachControl(*shown, [&](const ui::Control& c) {
    // Returning true keeps the walk going through the other controls. The flag starts as false, so
    // a form without an image box fails the check too.
    if (c.kind == ui::ControlKind::Image) logoShown = c.file == "/img/logo.bmp";
    return true;
  });
  EXPECT_TRUE(logoShown);
  // A real change next to the cancelled ones: finding "Cambiada" in the record shows that this
  // second save did write it.
  KVL_OK(server->Type(kEdit, "Observaciones:", "Cambiada"));
  ASSERT_NO_FATAL_FAILURE(Save(kEdit));

  ASSERT_TRUE(ReadCompany("Transportes Uno SA"));
  EXPECT_EQ(KAVREL.KVL00004.Clip(), kFiscalAddress.street);
  EXPECT_EQ(KAVREL.KVL00039, 3100u);
  EXPECT_EQ(KAVREL.KVL00040.Clip(), kIssuePlace.street);
  EXPECT_EQ(KAVREL.KVL00050.Clip(), "/sat/certificados.txt");
  EXPECT_EQ(KAVREL.KVL00023.Clip(), "/img/logo.bmp");
  EXPECT_EQ(KAVREL.KVL00025.Clip(), Data());
  EXPECT_EQ(KAVREL.KVL00026.Clip(), "Cambiada");
}

TEST_F(CompanyFormTest, BackupUserIsTakenFromTheCompanysCollaborators) {
  // The collaborators are written before the program starts, in the folder that the company is
  // later expected to have as its own.
  ASSERT_NO_FATAL_FAILURE(AddCollaborators({"ADMINISTRADOR", "JUAN PEREZ", "ANA RUIZ"}));
  ASSERT_NO_FATAL_FAILURE(OpenList());
  ASSERT_NO_FATAL_FAILURE(AddCompany("UNO", "Transportes Uno SA"));
  ChangeCompany("&2) Observaciones");
  EXPECT_FALSE(server->State(kEdit, "?BuscaColaborador")->disabled);
  g_picks = 0;

  enum Action { TypeId, PressButton };
  // The cases run one after another on the same open form, and some start from what the one before
  // left. The second, for instance, expects user 2 because the first typed it, so they cannot be
  // reordered freely.
  struct Case {
    const char* what;
    bool pickerPresent;
    ULONG pick;  // the collaborator the picker chooses, 0: cancelled
    Action action;
    const char* typed;
    ULONG id;
    const char* name;
    int picks;  // times the picker opened
  } const cases[] = {
      {"an existing id shows its name", false, 0, TypeId, "2", 2, "JUAN PEREZ", 0},
      {"the button without a picker keeps the user", false, 0, PressButton, "", 2, "JUAN PEREZ", 0},
      {"an unknown id without a picker is no user", false, 0, TypeId, "9", 0, "", 0},
      {"an unknown id opens the picker", true, 3, TypeId, "9", 3, "ANA RUIZ", 1},
      {"an existing id opens no picker", true, 1, TypeId, "1", 1, "ADMINISTRADOR", 0},
      {"the button opens the picker at once", true, 2, PressButton, "", 2, "JUAN PEREZ", 1},
      {"a cancelled pick clears the user", true, 0, PressButton, "", 0, "", 1},
      {"an unknown id and a cancelled pick", true, 0, TypeId, "9", 0, "", 1},
      {"the last choice", true, 2, PressButton, "", 2, "JUAN PEREZ", 1},
  };
  for (const Case& c : cases) {
    // Lives for one turn of the loop: its destructor puts the former procedure back before the
    // next case registers its own.
    std::optional<ProcedureStandIn> picker;
    // An empty procedure under the name stands for a program without a picker, even if one was
    // registered before.
    picker.emplace(kCollaboratorPicker, c.pickerPresent ? ui::Procedure(StandInPicker) : ui::Procedure());
    // Set before the action, because the picker reads the choice at the moment it is opened.
    g_pick = c.pick;
    g_picks = 0;
    g_pickRequest = 0;
    // Both ways lead to the same field. The collaborators are numbered 1 to 3, so typing 9 is the
    // unknown id that makes the form turn to the picker.
    if (c.action == TypeId)
      KVL_OK(server->Type(kEdit, "Responsable de Respaldos:", c.typed));
    else
      KVL_OK(server->Press(kEdit, "?BuscaColaborador"));
    EXPECT_EQ(g_picks.load(), c.picks) << c.what;
    // Without a pick the request is still the 0 set above, so there is nothing to compare.
    if (c.picks) {
      EXPECT_EQ(g_pickRequest.load(), Request::Select) << c.what;
    }
    // Read as a number because the field has a picture. With no user it has to show a zero: stoul
    // throws on a blank text.
    EXPECT_EQ(std::stoul(Value(kEdit, "Responsable de Respaldos:")), c.id) << c.what;
    EXPECT_EQ(BackupName(), c.name)
        << c.what;
  }
  ASSERT_NO_FATAL_FAILURE(Save(kEdit));
  ASSERT_TRUE(ReadCompany("Transportes Uno SA"));
  // The last case picked collaborator 2, and that number is what the save must have stored.
  EXPECT_EQ(KAVREL.KVL00032, 2u);

  // Opening again shows the stored user's name.
  ChangeCompany("&2) Observaciones");
  // Nothing is typed or picked this time, so the name has to come from the stored number alone.
  EXPECT_EQ(BackupName(), "JUAN PEREZ");
  KVL_OK(server->Press(kEdit, "&Cancelar"));
  ASSERT_TRUE(server->WaitWindow("Empresas"));
}

TEST_F(CompanyFormTest, MessagesKeepTheFormOpenUntilTheRecordIsSound) {
  ASSERT_NO_FATAL_FAILURE(OpenList());
  ASSERT_NO_FATAL_FAILURE(AddCompany("UNO", "Transportes Uno SA"));
  // Each row is refused for one reason. The first repeats the short name of the stored company,
  // the second its legal name, and the third has new names but an area of 10000, over the limit. A
  // null text means that only the caption is checked.
  struct Case {
    const char* shortName;
    const char* legalName;
    const char* area;
    const char* caption;
    const char* text;
  } const cases[] = {
      {"UNO", "Transportes Dos SA", "55", "Error de llave duplicada", nullptr},
      {"DOS", "Transportes Uno SA", "55", "Error de llave duplicada", nullptr},
      {"DOS", "Transportes Dos SA", "10000", "Error de rangos", "el valor de Area debe ser menor que 9999."},
  };
  KVL_OK(server->Press("Empresas", "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  for (const Case& c : cases) {
    KVL_OK(server->Type(kAdd, "Denominación:", c.shortName));
    KVL_OK(server->Type(kAdd, "Razón social:", c.legalName));
    KVL_OK(server->Type(kAdd, "Area:", c.area));
    // 55 is the valid area. The other value raises its message twice, on leaving the field and
    // again on accepting, so the first one must be answered before the button can be pressed.
    if (std::string(c.area) != "55") {
      ASSERT_TRUE(server->WaitDialog());  // on leaving the field
      KVL_OK(server->Answer("OK"));
    }
    KVL_OK(server->Press(kAdd, "&Aceptar"));
    ASSERT_TRUE(server->WaitDialog()) << c.legalName;
    // The message can be read here because the ASSERT above has made sure that a dialog is
    // waiting.
    EXPECT_EQ(server->PendingMessage()->caption, c.caption) << c.legalName;
    if (c.text) {
      EXPECT_EQ(server->PendingMessage()->text, c.text);
    }
    KVL_OK(server->Answer("OK"));
    EXPECT_TRUE(server->IsOpen(kAdd)) << c.legalName;
  }
  // A folder longer than the record holds is refused, not stored cut.
  KVL_OK(server->PickTab(kAdd, "&2) Observaciones"));
  KVL_OK(server->Press(kAdd, "?BuscaKavrel"));
  // "/datos/" has 7 characters and the x's add 90, which makes 97; the slash added at the end
  // gives the 98 of the message, against room for 80.
  KVL_OK(server->AnswerFile("/datos/" + std::string(90, 'x')));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "A V I S O");
  // A search held to position 0 compares the beginning, so the rest of the message may vary.
  EXPECT_EQ(server->PendingMessage()->text.rfind("La ruta elegida tiene 98 caracteres y aquí caben 80:", 0), 0u)
      << server->PendingMessage()->text;
  KVL_OK(server->Answer("OK"));
  // The refused folder must not stay on screen either, or the next save would try to store it.
  EXPECT_EQ(Value(kAdd, "Directorio de KAVREL:"), "");
  KVL_OK(server->PickTab(kAdd, "&1) Datos Generales"));
  // Cancelling a changed form asks first; "No" keeps it open.
  KVL_OK(server->Press(kAdd, "&Cancelar"));
  ASSERT_TRUE(server->WaitDialog());
  EXPECT_EQ(server->PendingMessage()->caption, "Se perderán los cambios!");
  // Refusing has to leave the typed values in place as well: the save below relies on the names
  // from the last case.
  KVL_OK(server->Answer("No"));
  EXPECT_TRUE(server->IsOpen(kAdd));
  // The area still holds 10000 from the last case and is the one thing left to correct; the names
  // DOS and Transportes Dos SA are already free of duplicates.
  KVL_OK(server->Type(kAdd, "Area:", "55"));
  ASSERT_NO_FATAL_FAILURE(Save(kAdd));
  // One company from AddCompany and one from this save: the refused attempts have added no rows.
  EXPECT_EQ(server->RowCount("Empresas", ""), 2);
  EXPECT_TRUE(ReadCompany("Transportes Dos SA"));
}

// The first company is saved so that its values become the ones on offer; a second form is then
// filled with Ctrl+H field by field and given up in the end.
TEST_F(CompanyFormTest, CtrlHOffersTheLastSavedCompanysValues) {
  ASSERT_NO_FATAL_FAILURE(OpenList());
  KVL_OK(server->Press("Empresas", "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  const std::pair<const char*, const char*> typed[] = {
      {"GLN:", "7501234567890"}, {"Denominación:", "UNO"}, {"Razón social:", "Transportes Uno SA"},
      {"Porteador:", "4321"},    {"Fax:", "83001127"},     {"Registro de INFONAVIT:", "INF-55"},
      {"Esquema de Emisión de Comprobantes Fiscales:", "2"}};
  for (const auto& [control, value] : typed) KVL_OK(server->Type(kAdd, control, value));
  KVL_OK(server->PickTab(kAdd, "&2) Observaciones"));
  KVL_OK(server->Press(kAdd, "?BuscaVorn"));
  KVL_OK(server->AnswerFile((root / "Vorn").string()));
  KVL_OK(server->Press(kAdd, "?BuscaLogotipo"));
  KVL_OK(server->AnswerFile("/img/logo.bmp"));
  KVL_OK(server->Type(kAdd, "Observaciones:", "Primera"));
  ASSERT_NO_FATAL_FAILURE(Save(kAdd));

  KVL_OK(server->Press("Empresas", "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kAdd));
  // Kept before any copying, to compare with it after Ctrl+H has been pressed on this field too.
  const std::string newId = Value(kAdd, "Identificador:");
  struct Copy {
    const char* tab;
    const char* control;
    // Searched for inside the value, not compared with it, because a picture may put blanks in
    // front: "4321" is found in "    4321".
    std::string shown;
  } const copies[] = {
      {"&1) Datos Generales", "GLN:", "7501234567890"},
      {"&1) Datos Generales", "Porteador:", "4321"},
      {"&1) Datos Generales", "Fax:", "83001127"},
      {"&1) Datos Generales", "Registro de INFONAVIT:", "INF-55"},
      {"&1) Datos Generales", "Esquema de Emisión de Comprobantes Fiscales:", "2"},
      {"&2) Observaciones", "Directorio de Vorn:", (root / "Vorn").string() + "/"},
      {"&2) Observaciones", "Logotipo:", "/img/logo.bmp"},
      {"&2) Observaciones", "Observaciones:", "Primera"},
  };
  for (const Copy& c : copies) {
    KVL_OK(server->PickTab(kAdd, c.tab));
    // numbers show under their pictures, right-aligned
    EXPECT_EQ(Value(kAdd, c.control).find(c.shown), std::string::npos) << c.control;
    // The value was shown to be absent just before, so finding it afterwards is the work of this
    // key.
    KVL_OK(server->Key(kAdd, ui::key::CtrlH, c.control));
    EXPECT_NE(Value(kAdd, c.control).find(c.shown), std::string::npos) << c.control << ": " << Value(kAdd, c.control);
  }
  // Copied values show where they act: the receivables switch and the logo.
  EXPECT_FALSE(server->State(kAdd, "¿ Usa Cartera de Vorn ?")->disabled);
  std::optional<ui::WindowModel> shown = server->Snapshot(kAdd);
  ASSERT_TRUE(shown);
  // Stays empty when the form has no image box, which then fails the comparison below.
  std::string image;
  ui::ForEachControl(*shown, [&](const ui::Control& c) {
    if (c.kind == ui::ControlKind::Image) image = c.file;
    return true;
  });
  EXPECT_EQ(image, "/img/logo.bmp");
  // The new company keeps its own number.
  KVL_OK(server->PickTab(kAdd, "&1) Datos Generales"));
  // The key must do nothing here: taking over the first company's number would give two records
  // the same one.
  KVL_OK(server->Key(kAdd, ui::key::CtrlH, "Identificador:"));
  EXPECT_EQ(Value(kAdd, "Identificador:"), newId);
  KVL_OK(server->Press(kAdd, "&Cancelar"));
  ASSERT_TRUE(server->WaitDialog());
  // Gives up the second company, so the list must still hold just the first.
  KVL_OK(server->Answer("Yes"));
  ASSERT_TRUE(server->WaitWindow("Empresas"));
  EXPECT_EQ(server->RowCount("Empresas", ""), 1);
}

}  // namespace
}  // namespace kvl
